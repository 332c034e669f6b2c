#include "platform/gfx/BmpCodec.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"

namespace qx {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiRle8 = 1;
constexpr uint32_t kBiRle4 = 2;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

[[noreturn]] void Fail(const std::string& what) { throw EImageError("BMP data is damaged: " + what); }

using ByteView = detail::TByteView;

// One channel of a colour mask: where its bits are and how to widen them to 8 bits.
struct MaskChannel {
  uint32_t Mask = 0;
  int Shift = 0;
  int Bits = 0;

  static MaskChannel From(uint32_t mask) {
    MaskChannel c;
    if (mask == 0) return c;
    c.Mask = mask;
    c.Shift = std::countr_zero(mask);
    c.Bits = std::popcount(mask);
    if ((mask >> c.Shift) != (uint32_t(-1) >> (32 - c.Bits))) Fail("a colour mask has gaps");
    return c;
  }
  uint8_t Extract(uint32_t pixel, uint8_t missing) const {
    if (Bits == 0) return missing;
    const uint32_t v = (pixel & Mask) >> Shift;
    if (Bits >= 8) return uint8_t(v >> (Bits - 8));
    const uint32_t max = (1u << Bits) - 1;
    return uint8_t((v * 255 + max / 2) / max);
  }
};

struct Masks {
  MaskChannel R, G, B, A;
  TColor32 Pixel(uint32_t v) const {
    return Color32(R.Extract(v, 0), G.Extract(v, 0), B.Extract(v, 0), A.Extract(v, 0xFF));
  }
};

struct Header {
  TBmpInfo Info;
  uint32_t HeaderSize = 0;
  uint32_t PixelOffset = 0;
  uint32_t Masks[4] = {0, 0, 0, 0};  // R, G, B, A
  bool HasMasks = false;
  uint64_t PaletteOffset = 0;
  uint32_t PaletteEntrySize = 4;
  uint32_t PaletteCount = 0;
};

bool ValidCombination(int bpp, uint32_t compression) {
  switch (compression) {
    case kBiRgb: return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
    case kBiRle8: return bpp == 8;
    case kBiRle4: return bpp == 4;
    case kBiBitfields:
    case kBiAlphaBitfields: return bpp == 16 || bpp == 32;
    default: return false;
  }
}

Header ReadHeader(const ByteView& in) {
  Header h;
  if (in.Size() < 2 || in.U8(0) != 'B' || in.U8(1) != 'M') throw EImageError("Not a BMP image (the signature is missing)");
  h.PixelOffset = in.U32(10);
  h.HeaderSize = in.U32(14);
  int64_t width = 0;
  int64_t height = 0;
  const uint64_t base = kFileHeaderSize;
  if (h.HeaderSize == kCoreHeaderSize) {
    width = in.U16(base + 4);
    height = in.U16(base + 6);
    h.Info.BitsPerPixel = in.U16(base + 10);
    h.PaletteEntrySize = 3;
  } else if (h.HeaderSize == 40 || h.HeaderSize == 52 || h.HeaderSize == 56 || h.HeaderSize == 108 ||
             h.HeaderSize == 124) {
    width = in.I32(base + 4);
    height = in.I32(base + 8);
    h.Info.BitsPerPixel = in.U16(base + 14);
    h.Info.Compression = in.U32(base + 16);
    h.PaletteCount = in.U32(base + 32);
  } else {
    Fail("unsupported header size " + std::to_string(h.HeaderSize));
  }
  if (!ValidCombination(h.Info.BitsPerPixel, h.Info.Compression))
    throw EImageError("Unsupported BMP format: " + std::to_string(h.Info.BitsPerPixel) + " bits per pixel, compression " +
                      std::to_string(h.Info.Compression));

  uint64_t next = base + h.HeaderSize;
  const bool masked = h.Info.Compression == kBiBitfields || h.Info.Compression == kBiAlphaBitfields;
  if (masked) {
    const int count = h.Info.Compression == kBiAlphaBitfields ? 4 : 3;
    if (h.HeaderSize == kInfoHeaderSize) {
      for (int i = 0; i < count; ++i) h.Masks[i] = in.U32(next + 4 * uint64_t(i));
      next += 4 * uint64_t(count);
    } else {
      for (int i = 0; i < 3; ++i) h.Masks[i] = in.U32(base + 40 + 4 * uint64_t(i));
      if (h.HeaderSize >= 56) h.Masks[3] = in.U32(base + 52);
    }
    h.HasMasks = true;
  }

  h.Info.TopDown = height < 0;
  if (h.Info.TopDown) height = -height;
  if (h.Info.TopDown && (h.Info.Compression == kBiRle8 || h.Info.Compression == kBiRle4))
    Fail("a compressed image cannot be stored top-down");
  detail::CheckImageSize("BMP", width, height);
  h.Info.Width = int(width);
  h.Info.Height = int(height);

  if (h.Info.BitsPerPixel <= 8) {
    const uint32_t full = 1u << h.Info.BitsPerPixel;
    if (h.PaletteCount == 0 || h.PaletteCount > full) h.PaletteCount = full;
    h.PaletteOffset = next;
    // A palette may be cut short by the pixel data; only entries before it count.
    if (h.PixelOffset > next && (h.PixelOffset - next) / h.PaletteEntrySize < h.PaletteCount)
      h.PaletteCount = uint32_t((h.PixelOffset - next) / h.PaletteEntrySize);
    next += uint64_t(h.PaletteCount) * h.PaletteEntrySize;
    if (h.PaletteCount == 0) Fail("the palette is missing");
    in.At(h.PaletteOffset, uint64_t(h.PaletteCount) * h.PaletteEntrySize);
  }
  // Some writers leave the pixel offset zero; the pixels then follow the headers.
  if (h.PixelOffset == 0) h.PixelOffset = uint32_t(std::min<uint64_t>(next, UINT32_MAX));
  if (h.PixelOffset < kFileHeaderSize + h.HeaderSize) Fail("the pixel data overlaps the header");
  return h;
}

std::vector<TColor32> ReadPalette(const ByteView& in, const Header& h) {
  std::vector<TColor32> palette(256, clBlack32);  // indexes past the palette read as black
  const uint8_t* p = in.At(h.PaletteOffset, uint64_t(h.PaletteCount) * h.PaletteEntrySize);
  for (uint32_t i = 0; i < h.PaletteCount; ++i, p += h.PaletteEntrySize) palette[i] = Color32(p[2], p[1], p[0]);
  return palette;
}

Masks MasksOf(const Header& h) {
  Masks m;
  if (h.HasMasks) {
    m.R = MaskChannel::From(h.Masks[0]);
    m.G = MaskChannel::From(h.Masks[1]);
    m.B = MaskChannel::From(h.Masks[2]);
    m.A = MaskChannel::From(h.Masks[3]);
  } else if (h.Info.BitsPerPixel == 16) {
    m.R = MaskChannel::From(0x7C00);
    m.G = MaskChannel::From(0x03E0);
    m.B = MaskChannel::From(0x001F);
  } else {
    m.R = MaskChannel::From(0x00FF0000);
    m.G = MaskChannel::From(0x0000FF00);
    m.B = MaskChannel::From(0x000000FF);
    m.A = MaskChannel::From(0xFF000000);  // plain 32-bit: see the alpha rule in DecodeUncompressed
  }
  return m;
}

uint64_t RowBytes(int width, int bitsPerPixel) { return ((uint64_t(width) * uint64_t(bitsPerPixel) + 31) / 32) * 4; }

// `data`: the stored rows, all present (checked by the caller before it allocated the image).
void DecodeUncompressed(const uint8_t* data, const ByteView& in, Header& h, detail::TDecodedImage& image) {
  const int w = h.Info.Width;
  const int bpp = h.Info.BitsPerPixel;
  const uint64_t stride = RowBytes(w, bpp);
  const std::vector<TColor32> palette = bpp <= 8 ? ReadPalette(in, h) : std::vector<TColor32>();
  const Masks masks = MasksOf(h);
  const bool plain32 = bpp == 32 && !h.HasMasks;
  bool anyAlpha = false;

  for (int y = 0; y < h.Info.Height; ++y) {
    const uint8_t* src = data + stride * uint64_t(h.Info.TopDown ? y : h.Info.Height - 1 - y);
    TColor32* dst = image.Row(y);
    switch (bpp) {
      case 1:
      case 4:
      case 8: {
        const int perByte = 8 / bpp;
        const uint32_t mask = (1u << bpp) - 1;
        for (int x = 0; x < w; ++x) {
          const int shift = 8 - bpp * (x % perByte + 1);
          dst[x] = palette[(src[x / perByte] >> shift) & mask];
        }
        break;
      }
      case 16:
        for (int x = 0; x < w; ++x) dst[x] = masks.Pixel(uint32_t(src[2 * x] | (src[2 * x + 1] << 8)));
        break;
      case 24:
        for (int x = 0; x < w; ++x) dst[x] = Color32(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
        break;
      case 32:
        for (int x = 0; x < w; ++x) {
          const uint8_t* p = src + 4 * x;
          dst[x] = masks.Pixel(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
          if (plain32) anyAlpha |= p[3] != 0;
        }
        break;
    }
  }
  // A plain 32-bit file's fourth byte is alpha only if some pixel uses it;
  // many writers leave it zero, which must not make the image invisible.
  if (plain32 && !anyAlpha)
    for (TColor32& c : image.Pixels) c |= 0xFF000000;
  h.Info.HasAlpha = plain32 ? anyAlpha : (bpp == 16 || bpp == 32) && masks.A.Bits > 0;
}

// Where the next RLE pixel goes: X from the left, Y counted from the bottom
// row. Every move saturates at the right edge and just past the top row, so no
// run of escapes, however long, can carry the position outside the image or
// overflow it; pixels that would land outside are dropped. The position only
// ever moves right or up, so each pixel is written at most once.
class RleCursor {
 public:
  RleCursor(int width, int height) : FWidth(width), FHeight(height) {}
  bool PastTop() const { return FY >= FHeight; }
  bool InRow() const { return FX < FWidth; }
  int X() const { return FX; }
  int RowFromTop() const { return FHeight - 1 - FY; }
  void Right(int dx) { FX += std::min(dx, FWidth - FX); }
  void Up(int dy) { FY += std::min(dy, FHeight - FY); }
  void NextLine() {
    FX = 0;
    Up(1);
  }

 private:
  const int FWidth;
  const int FHeight;
  int FX = 0;
  int FY = 0;
};

// RLE8/RLE4: runs and literal stretches of palette indexes, bottom-up, with
// end-of-line, end-of-bitmap and delta escapes. Pixels never written stay
// transparent; returns whether there are any.
bool DecodeRle(const ByteView& in, const Header& h, detail::TDecodedImage& image) {
  const std::vector<TColor32> palette = ReadPalette(in, h);
  const bool rle4 = h.Info.Compression == kBiRle4;
  RleCursor at(h.Info.Width, h.Info.Height);
  uint64_t written = 0;
  auto put = [&](uint8_t index) {  // only while at.InRow() and not at.PastTop()
    image.Row(at.RowFromTop())[at.X()] = palette[index];
    at.Right(1);
    ++written;
  };
  const uint64_t total = uint64_t(h.Info.Width) * uint64_t(h.Info.Height);
  uint64_t pos = h.PixelOffset;
  for (;;) {
    if (at.PastTop()) break;  // nothing more can be drawn
    const uint8_t count = in.U8(pos);
    const uint8_t value = in.U8(pos + 1);
    pos += 2;
    if (count > 0) {
      for (int i = 0; i < count && at.InRow(); ++i) put(rle4 ? uint8_t((i & 1) ? value & 0x0F : value >> 4) : value);
      continue;
    }
    if (value == 0) {  // end of line
      at.NextLine();
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta: right, then up
      at.Right(in.U8(pos));
      at.Up(in.U8(pos + 1));
      pos += 2;
    } else {  // a literal stretch of `value` indexes, padded to an even byte count
      const uint32_t bytes = rle4 ? (value + 1u) / 2 : value;
      const uint8_t* p = in.At(pos, bytes);
      for (int i = 0; i < value && at.InRow(); ++i) put(rle4 ? uint8_t((i & 1) ? p[i / 2] & 0x0F : p[i / 2] >> 4) : p[i]);
      pos += bytes + (bytes & 1);
    }
  }
  return written < total;
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint32_t HeaderSizeFor(int bitsPerPixel) { return bitsPerPixel == 32 ? kV4HeaderSize : kInfoHeaderSize; }

}  // namespace

bool IsBmpData(const uint8_t* data, size_t size) { return data && size >= 2 && data[0] == 'B' && data[1] == 'M'; }

TBmpInfo LoadBmpFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap) {
  const ByteView in(data, size, "BMP");
  Header h = ReadHeader(in);
  detail::TDecodedImage image;
  if (h.Info.Compression == kBiRle8 || h.Info.Compression == kBiRle4) {
    image.Allocate("BMP", h.Info.Width, h.Info.Height);
    h.Info.HasAlpha = DecodeRle(in, h, image);
  } else {
    // Every stored row must be there before memory is taken for the image.
    const uint8_t* rows = in.At(h.PixelOffset, RowBytes(h.Info.Width, h.Info.BitsPerPixel) * uint64_t(h.Info.Height));
    image.Allocate("BMP", h.Info.Width, h.Info.Height);
    DecodeUncompressed(rows, in, h, image);
  }
  image.MoveTo(bitmap);
  return h.Info;
}

TBmpInfo LoadBmpFromFile(const String& fileName, TBitmap32& bitmap) {
  const std::vector<uint8_t> bytes = detail::ReadWholeFile(fileName);
  try {
    return LoadBmpFromMemory(bytes.data(), bytes.size(), bitmap);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("load", fileName, e.what()));
  }
}

uint64_t BmpFileSize(int width, int height, int bitsPerPixel) {
  if (width <= 0 || height <= 0 || (bitsPerPixel != 24 && bitsPerPixel != 32)) return 0;
  return kFileHeaderSize + HeaderSizeFor(bitsPerPixel) + RowBytes(width, bitsPerPixel) * uint64_t(height);
}

uint64_t BmpFileSize(const TBitmap32& bitmap, int bitsPerPixel) {
  return BmpFileSize(bitmap.Width(), bitmap.Height(), bitsPerPixel);
}

std::vector<uint8_t> SaveBmpToMemory(const TBitmap32& bitmap, int bitsPerPixel) {
  if (bitsPerPixel != 24 && bitsPerPixel != 32)
    throw EImageError("BMP files are written with 24 or 32 bits per pixel, not " + std::to_string(bitsPerPixel));
  if (bitmap.Empty()) throw EImageError("Cannot save an empty bitmap as BMP");
  const uint64_t total = BmpFileSize(bitmap, bitsPerPixel);
  if (total > UINT32_MAX) throw EImageError("The bitmap is too large for a BMP file");
  const int w = bitmap.Width();
  const int hgt = bitmap.Height();
  const uint32_t headerSize = HeaderSizeFor(bitsPerPixel);
  const uint64_t stride = RowBytes(w, bitsPerPixel);

  std::vector<uint8_t> out;
  out.reserve(size_t(total));
  out.push_back('B');
  out.push_back('M');
  PutU32(out, uint32_t(total));
  PutU32(out, 0);                               // reserved
  PutU32(out, kFileHeaderSize + headerSize);    // pixel offset
  PutU32(out, headerSize);
  PutU32(out, uint32_t(w));
  PutU32(out, uint32_t(hgt));                   // positive: bottom-up
  PutU16(out, 1);                               // planes
  PutU16(out, uint16_t(bitsPerPixel));
  PutU32(out, bitsPerPixel == 32 ? kBiBitfields : kBiRgb);
  PutU32(out, uint32_t(stride * uint64_t(hgt)));
  PutU32(out, 3780);                            // 96 dots per inch, in pixels per metre
  PutU32(out, 3780);
  PutU32(out, 0);                               // colours used
  PutU32(out, 0);                               // colours important
  if (bitsPerPixel == 32) {
    PutU32(out, 0x00FF0000);
    PutU32(out, 0x0000FF00);
    PutU32(out, 0x000000FF);
    PutU32(out, 0xFF000000);
    PutU32(out, 0x73524742);                    // colour space 'sRGB'
    out.resize(out.size() + 36 + 12, 0);        // end points and gamma, unused with sRGB
  }
  for (int y = hgt - 1; y >= 0; --y) {
    const TColor32* row = bitmap.ScanLine(y);
    const size_t start = out.size();
    if (bitsPerPixel == 32) {
      for (int x = 0; x < w; ++x) PutU32(out, row[x]);
    } else {
      for (int x = 0; x < w; ++x) {
        out.push_back(BlueComponent(row[x]));
        out.push_back(GreenComponent(row[x]));
        out.push_back(RedComponent(row[x]));
      }
    }
    out.resize(start + size_t(stride), 0);
  }
  return out;
}

void SaveBmpToFile(const TBitmap32& bitmap, const String& fileName, int bitsPerPixel) {
  std::vector<uint8_t> bytes;
  try {
    bytes = SaveBmpToMemory(bitmap, bitsPerPixel);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("save", fileName, e.what()));
  }
  detail::WriteWholeFile(fileName, bytes);
}

}  // namespace qx
