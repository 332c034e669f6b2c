/*
 * Reads and writes Windows icon and cursor files, which hold a six-byte header, a directory of
 * 16-byte entries, then one PNG or BMP body per entry. Loading runs in three passes. First the
 * directory is read and each entry's range and non-overlap checked. Then each entry header is read
 * and its size charged against a pixel budget. Only after that are images decoded, so no pixel
 * memory is spent on a file that fails an earlier check. Saving encodes each image as PNG or as a
 * 32-bit BMP with an AND mask, and writes a directory of offsets into the concatenated bodies.
 */
#include "platform/gfx/IcoCodec.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/PngCodec.h"

namespace qx {
namespace {

constexpr uint32_t kDirHeaderSize = 6;
constexpr uint32_t kDirEntrySize = 16;
constexpr uint32_t kInfoHeaderSize = 40;

[[noreturn]] void Fail(const std::string& what) { throw EImageError("ICO data is damaged: " + what); }
[[noreturn]] void Truncated() { throw EImageError("ICO data is truncated"); }
[[noreturn]] void Unsupported(const std::string& what) { throw EImageError("Unsupported ICO format: " + what); }

using ByteView = detail::TByteView;

// Holds the directory's planes and bit-count words, which cursor files use for the hot spot
// instead.
struct DirEntry {
  uint16_t Planes = 0;    // cursor: hot spot x
  uint16_t BitCount = 0;  // cursor: hot spot y
  uint32_t Bytes = 0;
  uint32_t Offset = 0;
};

// Checks one image's declared size against the icon and process limits and
// charges it to the file's pixel budget.
void ChargeSize(int64_t width, int64_t height, int64_t& budget) {
  // Rejects sides past the icon limit first, then the process-wide image limits, then subtracts
  // the area. Example: a budget of 1000 pixels takes a 16 x 16 and a 24 x 24 image (256 + 576 =
  // 832) but throws on a further 16 x 16.
  if (width > TIcoLimits::MaxSide || height > TIcoLimits::MaxSide)
    throw EImageError("ICO image has an invalid or too large size " + std::to_string(width) + " x " +
                      std::to_string(height));
  detail::CheckImageSize("ICO", width, height);
  budget -= width * height;
  if (budget < 0) throw EImageError("ICO data declares too many pixels");
}

// PNG stores the header's width and height big-endian.
uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What an entry declares, read before anything is decoded.
struct EntryHeader {
  bool Png = false;
  int64_t Width = 0;
  int64_t Height = 0;
  uint32_t HeaderSize = 0;  // BMP entries from here on
  int Bpp = 0;
  uint64_t PaletteCount = 0;
};

// Only the header is examined: a PNG body is recognised by its signature, and anything else must
// start with a BMP info header.
EntryHeader ReadEntryHeader(const ByteView& in) {
  EntryHeader h;
  if (IsPngData(in.Data(), in.Size())) {
    // The size from the header chunk, checked before the PNG decoder allocates.
    if (in.Size() < 24 || std::memcmp(in.Data() + 12, "IHDR", 4) != 0) Fail("a PNG image has no header");
    h.Png = true;
    h.Width = ReadBigEndian32(in.Data() + 16);
    h.Height = ReadBigEndian32(in.Data() + 20);
    return h;
  }
  h.HeaderSize = in.U32(0);
  if (h.HeaderSize < kInfoHeaderSize) Unsupported("BMP image with a " + std::to_string(h.HeaderSize) + "-byte header");
  // The result is unused; the call is there for its range check that the whole declared header
  // lies inside the entry.
  in.At(0, h.HeaderSize);
  h.Width = in.I32(4);
  // The BMP height counts colour rows and mask rows together, e.g. 64 for a 32 x 32 icon.
  const int64_t doubleHeight = in.I32(8);  // colour rows and mask rows
  h.Bpp = in.U16(14);
  const uint32_t compression = in.U32(16);
  const uint32_t colorsUsed = in.U32(32);
  // A negative (top-down) height fails here, as does a width of zero or less.
  if (h.Width <= 0 || doubleHeight < 2) Fail("a BMP image has an invalid size");
  h.Height = doubleHeight / 2;
  if (h.Bpp != 1 && h.Bpp != 4 && h.Bpp != 8 && h.Bpp != 16 && h.Bpp != 24 && h.Bpp != 32)
    Unsupported("BMP image of " + std::to_string(h.Bpp) + " bits per pixel");
  if (compression != 0) Unsupported("compressed BMP image (compression " + std::to_string(compression) + ")");
  // Paletted depths only. A colours-used count of 0 means a full palette, e.g. 256 entries at 8
  // bits; more than 2^bpp counts as damage.
  if (h.Bpp <= 8) {
    const uint64_t full = uint64_t(1) << h.Bpp;
    if (colorsUsed > full) Fail("the palette is larger than the depth allows");
    h.PaletteCount = colorsUsed ? colorsUsed : full;
  }
  return h;
}

// Widens a five-bit channel to eight bits with rounding: 31 gives 255 and 16 gives 132.
uint8_t Widen5(uint32_t v) { return uint8_t((v * 255 + 15) / 31); }

// A BMP entry: the header, the palette, the colour rows (XOR) and the mask
// rows (AND), both bottom-up.
void DecodeBmpEntry(const ByteView& in, const EntryHeader& hd, TIcoImage& image) {
  const int bpp = hd.Bpp;
  const uint64_t paletteCount = hd.PaletteCount;
  // Palette entries are four bytes each: blue, green, red, unused.
  const uint8_t* palette = in.At(hd.HeaderSize, paletteCount * 4);
  // Rows are padded to 4 bytes. A 16-pixel row at 4 bits is (64 + 31) / 32 * 4 = 8 bytes, and its
  // mask row (16 + 31) / 32 * 4 = 4.
  const uint64_t xorStride = (uint64_t(hd.Width) * uint64_t(bpp) + 31) / 32 * 4;
  const uint64_t andStride = (uint64_t(hd.Width) + 31) / 32 * 4;
  const uint64_t xorOffset = uint64_t(hd.HeaderSize) + paletteCount * 4;
  const uint64_t andOffset = xorOffset + xorStride * uint64_t(hd.Height);
  const uint8_t* colors = in.At(xorOffset, xorStride * uint64_t(hd.Height));
  // A 32-bit image may leave its mask out (its alpha says everything); other depths need it.
  const bool hasMask = in.Has(andOffset, andStride * uint64_t(hd.Height));
  if (!hasMask && bpp != 32) Truncated();
  // A null mask is read below as fully opaque.
  const uint8_t* mask = hasMask ? in.Data() + andOffset : nullptr;

  detail::TDecodedImage out;
  out.Allocate("ICO", hd.Width, hd.Height);
  const int w = int(hd.Width), h = int(hd.Height);
  auto paletteColor = [&](uint32_t index) -> TColor32 {
    // An index past the palette gives black instead of reading outside the palette.
    if (index >= paletteCount) return clBlack32;
    const uint8_t* p = palette + index * 4;
    return Color32(p[2], p[1], p[0]);
  };
  bool anyAlpha = false;
  for (int y = 0; y < h; ++y) {
    // Rows are stored bottom-up, so output row y reads stored row h - 1 - y.
    const uint8_t* row = colors + uint64_t(h - 1 - y) * xorStride;
    TColor32* dst = out.Row(y);
    for (int x = 0; x < w; ++x) {
      switch (bpp) {
        // Pixels are packed most significant bits first, so at 4 bits the high nibble is the left
        // pixel.
        case 1: dst[x] = paletteColor((row[x >> 3] >> (7 - (x & 7))) & 1); break;
        case 4: dst[x] = paletteColor((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF); break;
        case 8: dst[x] = paletteColor(row[x]); break;
        case 16: {
          // 16-bit pixels are little-endian 5-5-5 with the top bit unused.
          const uint32_t v = uint32_t(row[2 * x] | (row[2 * x + 1] << 8));
          dst[x] = Color32(Widen5((v >> 10) & 31), Widen5((v >> 5) & 31), Widen5(v & 31));
          break;
        }
        case 24: dst[x] = Color32(row[3 * x + 2], row[3 * x + 1], row[3 * x]); break;
        default: {
          const uint8_t* p = row + 4 * x;
          dst[x] = Color32(p[2], p[1], p[0], p[3]);
          // Records whether any pixel has non-zero alpha; a 32-bit image whose alpha is all zero
          // is treated as having no alpha.
          anyAlpha = anyAlpha || p[3] != 0;
          break;
        }
      }
    }
  }
  // A 32-bit image with alpha is drawn by its alpha; otherwise the mask decides.
  if (!(bpp == 32 && anyAlpha)) {
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = mask ? mask + uint64_t(h - 1 - y) * andStride : nullptr;
      TColor32* dst = out.Row(y);
      for (int x = 0; x < w; ++x) {
        // A set mask bit makes the pixel fully transparent; every other pixel gets alpha 255,
        // replacing any alpha that was read.
        const bool transparent = row && ((row[x >> 3] >> (7 - (x & 7))) & 1);
        dst[x] = transparent ? clTransparent32 : SetAlpha(dst[x], 0xFF);
      }
    }
  }
  // The decoded pixels move into the image's bitmap; BitsPerPixel keeps the stored depth, not 32.
  out.MoveTo(*image.Bitmap);
  image.Format = TIcoEntryFormat::Bmp;
  image.BitsPerPixel = bpp;
}

// Little-endian writers, matching the reader's U16 and U32 layout.
void PutU16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}

void PutU32(std::vector<uint8_t>& b, uint32_t v) {
  PutU16(b, v & 0xFFFF);
  PutU16(b, v >> 16);
}

// Always writes an uncompressed 32-bit body, whatever the image was loaded from: a 40-byte header,
// bottom-up BGRA rows, then a mask with a bit set for each pixel of alpha 0.
std::vector<uint8_t> EncodeBmpEntry(const TBitmap32& bitmap) {
  const int w = bitmap.Width(), h = bitmap.Height();
  const uint32_t xorBytes = uint32_t(w) * 4 * uint32_t(h);
  const uint32_t andStride = (uint32_t(w) + 31) / 32 * 4;
  const uint32_t andBytes = andStride * uint32_t(h);
  std::vector<uint8_t> out;
  out.reserve(kInfoHeaderSize + xorBytes + andBytes);
  PutU32(out, kInfoHeaderSize);
  PutU32(out, uint32_t(w));
  // The header height counts colour and mask rows, as on reading.
  PutU32(out, uint32_t(h) * 2);
  PutU16(out, 1);   // planes
  PutU16(out, 32);  // bits per pixel
  PutU32(out, 0);   // no compression
  // The image-size field covers both pixel sections.
  PutU32(out, xorBytes + andBytes);
  for (int i = 0; i < 4; ++i) PutU32(out, 0);  // resolution and colour counts
  for (int y = h - 1; y >= 0; --y) {
    const TColor32* row = bitmap.ScanLine(y);
    for (int x = 0; x < w; ++x) {
      out.push_back(BlueComponent(row[x]));
      out.push_back(GreenComponent(row[x]));
      out.push_back(RedComponent(row[x]));
      out.push_back(AlphaComponent(row[x]));
    }
  }
  for (int y = h - 1; y >= 0; --y) {
    const TColor32* row = bitmap.ScanLine(y);
    const size_t start = out.size();
    // Each mask row starts as zero bytes, meaning opaque, padded to 4 bytes.
    out.resize(start + andStride, 0);
    for (int x = 0; x < w; ++x)
      if (AlphaComponent(row[x]) == 0) out[start + size_t(x >> 3)] |= uint8_t(0x80 >> (x & 7));
  }
  return out;
}

}  // namespace

TIcoImage::TIcoImage() : Bitmap(std::make_unique<TBitmap32>()) {}
TIcoImage::~TIcoImage() = default;
TIcoImage::TIcoImage(TIcoImage&&) noexcept = default;
TIcoImage& TIcoImage::operator=(TIcoImage&&) noexcept = default;

// Copies the pixels deeply. A source without a bitmap yields an image with an empty bitmap.
TIcoImage TIcoImage::Clone() const {
  TIcoImage copy;
  copy.Format = Format;
  copy.BitsPerPixel = BitsPerPixel;
  copy.HotSpot = HotSpot;
  if (Bitmap) copy.Bitmap->Assign(*Bitmap);
  return copy;
}

// A moved-from image has no bitmap and reports 0.
int TIcoImage::Width() const { return Bitmap ? Bitmap->Width() : 0; }
int TIcoImage::Height() const { return Bitmap ? Bitmap->Height() : 0; }

// A quick test that needs no decoding: the reserved word must be 0, the type 1 (icon) or 2
// (cursor), and the image count non-zero.
bool IsIcoData(const uint8_t* data, size_t size) {
  if (!data || size < kDirHeaderSize) return false;
  const uint16_t type = uint16_t(data[2] | (data[3] << 8));
  return data[0] == 0 && data[1] == 0 && (type == 1 || type == 2) && (data[4] | data[5]) != 0;
}

TIcoFile LoadIcoFromMemory(const uint8_t* data, size_t size) {
  const ByteView in(data, size, "ICO");
  if (in.Size() < kDirHeaderSize) Truncated();
  const uint16_t type = in.U16(2);
  if (in.U16(0) != 0 || (type != 1 && type != 2)) throw EImageError("Not an icon or cursor file (the header is wrong)");
  const uint32_t count = in.U16(4);
  if (count == 0) Fail("the file holds no images");
  const uint64_t directoryEnd = kDirHeaderSize + uint64_t(count) * kDirEntrySize;
  // Called only for its range check that the whole directory lies inside the data.
  in.At(0, directoryEnd);

  std::vector<DirEntry> entries(count);
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t at = kDirHeaderSize + uint64_t(i) * kDirEntrySize;
    DirEntry& e = entries[i];
    e.Planes = in.U16(at + 4);
    e.BitCount = in.U16(at + 6);
    e.Bytes = in.U32(at + 8);
    e.Offset = in.U32(at + 12);
    if (e.Bytes == 0) Fail("image " + std::to_string(i) + " is empty");
    // Image data may not start inside the header or the directory.
    if (e.Offset < directoryEnd) Fail("image " + std::to_string(i) + " lies inside the directory");
    in.At(e.Offset, e.Bytes);
  }
  // Images may not share bytes, so decoding costs no more than the file's size allows.
  std::vector<const DirEntry*> byOffset;
  for (const DirEntry& e : entries) byOffset.push_back(&e);
  // After sorting by offset, each image must end at or before the start of the next. Two entries
  // at the same offset therefore fail as well, since sizes are non-zero.
  std::sort(byOffset.begin(), byOffset.end(), [](const DirEntry* a, const DirEntry* b) { return a->Offset < b->Offset; });
  for (size_t i = 1; i < byOffset.size(); ++i)
    if (uint64_t(byOffset[i - 1]->Offset) + byOffset[i - 1]->Bytes > byOffset[i]->Offset) Fail("images overlap");

  // Every declared size is checked, and the total charged, before any image is decoded.
  std::vector<EntryHeader> headers;
  // A file as a whole holds no more pixels than one image of the process may.
  int64_t budget = std::min(TIcoLimits::MaxTotalPixels, ImageSizeLimits().MaxPixels);
  // Headers are read in directory order, so headers[i] belongs to entries[i].
  for (const DirEntry& e : entries) {
    headers.push_back(ReadEntryHeader(in.Sub(e.Offset, e.Bytes)));
    ChargeSize(headers.back().Width, headers.back().Height, budget);
  }

  TIcoFile file;
  file.Kind = type == 2 ? TIcoKind::Cursor : TIcoKind::Icon;
  for (size_t i = 0; i < entries.size(); ++i) {
    const DirEntry& e = entries[i];
    const ByteView entry = in.Sub(e.Offset, e.Bytes);
    TIcoImage image;
    if (headers[i].Png) {
      // A PNG body goes to the PNG decoder; its BitsPerPixel is recorded as 32, whatever depth the
      // PNG itself has.
      LoadPngFromMemory(entry.Data(), entry.Size(), *image.Bitmap);
      image.Format = TIcoEntryFormat::Png;
      image.BitsPerPixel = 32;
    } else {
      DecodeBmpEntry(entry, headers[i], image);
    }
    // Only cursors carry a hot spot, taken from the planes and bit-count words.
    if (file.Kind == TIcoKind::Cursor) image.HotSpot = {e.Planes, e.BitCount};
    file.Images.push_back(std::move(image));
  }
  return file;
}

TIcoFile LoadIcoFromFile(const String& fileName) {
  // Read errors from ReadWholeFile are outside the try and pass through unchanged; only the
  // empty-file and decoding errors get the file name added.
  const std::vector<uint8_t> bytes = detail::ReadWholeFile(fileName);
  try {
    if (bytes.empty()) throw EImageError("the file is empty");
    return LoadIcoFromMemory(bytes.data(), bytes.size());
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("load", fileName, e.what()));
  }
}

std::vector<uint8_t> SaveIcoToMemory(const TIcoFile& file) {
  if (file.Images.empty()) throw EImageError("An icon file needs at least one image");
  // The directory's image count is a 16-bit field.
  if (file.Images.size() > 0xFFFF) throw EImageError("An icon file holds at most 65535 images");
  std::vector<std::vector<uint8_t>> bodies;
  for (const TIcoImage& image : file.Images) {
    const int w = image.Width(), h = image.Height();
    if (w <= 0 || h <= 0 || w > TIcoLimits::MaxSide || h > TIcoLimits::MaxSide)
      throw EImageError("ICO image has an invalid or too large size " + std::to_string(w) + " x " +
                        std::to_string(h));
    // Each image keeps the format it was loaded with, but BMP entries are always re-encoded at 32
    // bits.
    bodies.push_back(image.Format == TIcoEntryFormat::Png ? SavePngToMemory(*image.Bitmap)
                                                          : EncodeBmpEntry(*image.Bitmap));
  }
  std::vector<uint8_t> out;
  PutU16(out, 0);
  // The kind's underlying value is written as the type word.
  PutU16(out, uint32_t(file.Kind));
  PutU16(out, uint32_t(file.Images.size()));
  // Bodies follow the directory back to back in image order, so the first one starts right after
  // it.
  uint64_t offset = kDirHeaderSize + uint64_t(file.Images.size()) * kDirEntrySize;
  for (size_t i = 0; i < file.Images.size(); ++i) {
    const TIcoImage& image = file.Images[i];
    // A side of 256 or more is written as 0; the body holds the real size.
    out.push_back(image.Width() >= 256 ? 0 : uint8_t(image.Width()));
    out.push_back(image.Height() >= 256 ? 0 : uint8_t(image.Height()));
    out.push_back(0);  // colour count: not paletted
    out.push_back(0);
    if (file.Kind == TIcoKind::Cursor) {
      PutU16(out, uint32_t(std::clamp(image.HotSpot.X, 0, 0xFFFF)));
      PutU16(out, uint32_t(std::clamp(image.HotSpot.Y, 0, 0xFFFF)));
    } else {
      // Icons store planes 1 and 32 bits per pixel in these two words.
      PutU16(out, 1);
      PutU16(out, 32);
    }
    // Offsets and sizes are 32-bit fields, so the running total must fit in them.
    if (offset + bodies[i].size() > 0xFFFFFFFFu) throw EImageError("An icon file cannot be larger than 4 GiB");
    PutU32(out, uint32_t(bodies[i].size()));
    PutU32(out, uint32_t(offset));
    offset += bodies[i].size();
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return out;
}

void SaveIcoToFile(const TIcoFile& file, const String& fileName) {
  std::vector<uint8_t> bytes;
  try {
    bytes = SaveIcoToMemory(file);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("save", fileName, e.what()));
  }
  detail::WriteWholeFile(fileName, bytes);
}

// The distance is |w - width| + |h - height|; ties go to more bits per pixel, then to the earlier
// image. Example: for a 32 x 32 request, a 16 x 16 and a 48 x 48 image both score 32, so the first
// wins unless the second is deeper. An empty file returns -1.
int BestIcoImage(const TIcoFile& file, int width, int height) {
  int best = -1;
  int64_t bestDiff = 0;
  for (size_t i = 0; i < file.Images.size(); ++i) {
    const TIcoImage& image = file.Images[i];
    const int64_t diff = std::abs(int64_t(image.Width()) - width) + std::abs(int64_t(image.Height()) - height);
    if (best < 0 || diff < bestDiff ||
        (diff == bestDiff && image.BitsPerPixel > file.Images[size_t(best)].BitsPerPixel)) {
      best = int(i);
      bestDiff = diff;
    }
  }
  return best;
}

}  // namespace qx
