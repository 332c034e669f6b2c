#include "platform/gfx/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"

// libpng reports errors by longjmp to the setjmp of the caller. Every function
// below that calls setjmp holds only plain data in its own frame (no object
// with a destructor), does its libpng calls and returns false when libpng
// jumped back; the C++ objects (buffers, the libpng structures' owner) live in
// the caller's frame, which a jump never crosses. Our callbacks never throw:
// they report through png_error, which jumps.

namespace qx {
namespace {

constexpr size_t kMessageSize = 200;

void CopyMessage(char (&dst)[kMessageSize], const char* text) {
  std::strncpy(dst, text ? text : "unknown error", kMessageSize - 1);
  dst[kMessageSize - 1] = '\0';
}

// The error pointer of both the read and the write structure.
struct PngErrorText {
  char Text[kMessageSize] = {};
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
  CopyMessage(error->Text, message);
  png_longjmp(png, 1);
}

// libpng reports reaching its size and memory limits as "benign" errors,
// which arrive here as warnings and let it carry on (allocating what a chunk
// claims to need). Those are errors here; other warnings are not.
bool IsLimitWarning(const char* message) {
  for (const char* text : {"too large", "exceeds", "memory", "chunk cache", "too long"})
    if (std::strstr(message, text)) return true;
  return false;
}

void OnPngWarning(png_structp png, png_const_charp message) {
  if (message && IsLimitWarning(message)) png_error(png, message);
}

// --- the chunk frames, walked before libpng sees the data

// The largest ancillary chunk libpng is allowed to read: larger ones are
// refused (the chunks a decode needs, PLTE and tRNS, hold at most 768 bytes;
// IDAT has its own limit, derived from the image size).
constexpr png_alloc_size_t kMaxChunkBytes = 8'000'000;
// Ancillary chunks libpng keeps; every one not needed for the pixels is skipped anyway.
constexpr png_uint_32 kMaxCachedChunks = 100;
// Deflate turns one input byte into at most 1032 output bytes (a 258-byte
// match in two bits), so image data this much shorter than the pixels it must
// hold cannot be a whole image.
constexpr uint64_t kMaxInflateRatio = 1032;

uint32_t BigEndian32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// What the chunk frames say: the header, when it is where it belongs and its
// checksum holds, and how many bytes of image data there are.
struct PngLayout {
  bool HasHeader = false;
  uint32_t Width = 0;
  uint32_t Height = 0;
  int BitDepth = 0;
  int ColorType = 0;
  uint64_t ImageDataBytes = 0;
};

// Walks the chunks from the signature to IEND. The data is all in memory, so
// a chunk that claims more bytes than follow it is a truncated file, refused
// here before libpng would allocate its claimed length.
PngLayout ScanPngChunks(const uint8_t* data, size_t size) {
  PngLayout layout;
  size_t pos = 8;
  for (bool first = true;; first = false) {
    if (size - pos < 8) throw EImageError("PNG data is truncated");
    const uint32_t length = BigEndian32(data + pos);
    const uint8_t* type = data + pos + 4;
    if (length > PNG_UINT_31_MAX)
      throw EImageError("PNG data is damaged: a chunk length of " + std::to_string(length) + " bytes is out of range");
    if (uint64_t(length) + 12 > size - pos)
      throw EImageError("PNG data is truncated: a chunk of " + std::to_string(length) +
                        " bytes runs past the end of the data");
    const uint8_t* body = type + 4;
    if (first && std::memcmp(type, "IHDR", 4) == 0 && length == 13 &&
        detail::Crc32(type, 4 + length) == BigEndian32(body + length)) {
      layout.HasHeader = true;
      layout.Width = BigEndian32(body);
      layout.Height = BigEndian32(body + 4);
      layout.BitDepth = body[8];
      layout.ColorType = body[9];
    }
    if (std::memcmp(type, "IDAT", 4) == 0) layout.ImageDataBytes += length;
    if (std::memcmp(type, "IEND", 4) == 0) return layout;
    pos += size_t(length) + 12;
  }
}

// The fewest bytes the pixels of a declared image take before compression
// (0 for a colour type libpng will refuse anyway).
uint64_t MinimumPixelBytes(const PngLayout& layout) {
  int channels = 0;
  switch (layout.ColorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: channels = 1; break;
    case PNG_COLOR_TYPE_GRAY_ALPHA: channels = 2; break;
    case PNG_COLOR_TYPE_RGB: channels = 3; break;
    case PNG_COLOR_TYPE_RGB_ALPHA: channels = 4; break;
    default: return 0;
  }
  const uint64_t bits = uint64_t(layout.Width) * layout.Height * uint64_t(channels) * uint64_t(layout.BitDepth);
  return bits / 8;
}

// The checks the chunk frames allow before anything is allocated: the declared
// size against the image limits, and enough image data for it.
void CheckPngLayout(const PngLayout& layout) {
  if (!layout.HasHeader) return;  // libpng reports what is wrong with the header
  detail::CheckImageSize("PNG", layout.Width, layout.Height);
  if (MinimumPixelBytes(layout) > kMaxInflateRatio * layout.ImageDataBytes)
    throw EImageError("PNG data is truncated: " + std::to_string(layout.ImageDataBytes) +
                      " bytes of image data cannot hold " + std::to_string(layout.Width) + " x " +
                      std::to_string(layout.Height) + " pixels");
}

// --- reading

struct PngReader {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  PngErrorText Error;
  const uint8_t* Data = nullptr;
  size_t Size = 0;
  size_t Pos = 0;
  bool Truncated = false;

  PngReader(const uint8_t* data, size_t size) : Data(data), Size(size) {
    Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &Error, OnPngError, OnPngWarning);
    if (Png) Info = png_create_info_struct(Png);
    if (!Png || !Info) throw EImageError("Not enough memory to read a PNG image");
  }
  ~PngReader() { png_destroy_read_struct(&Png, &Info, nullptr); }
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t count) {
  auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
  if (count > reader->Size - reader->Pos) {
    reader->Truncated = true;
    png_error(png, "the data ends early");
  }
  std::memcpy(out, reader->Data + reader->Pos, count);
  reader->Pos += count;
}

TPngTransparency TransparencyOf(png_structp png, png_infop info, int colorType) {
  if (colorType & PNG_COLOR_MASK_ALPHA) return TPngTransparency::AlphaChannel;
  if (!png_get_valid(png, info, PNG_INFO_tRNS)) return TPngTransparency::None;
  return colorType == PNG_COLOR_TYPE_PALETTE ? TPngTransparency::PaletteAlpha : TPngTransparency::TransparentColor;
}

// Reads the chunks up to the image data.
bool ReadPngInfo(PngReader& reader, TPngInfo& result) {
  if (setjmp(png_jmpbuf(reader.Png))) return false;
  png_structp png = reader.Png;
  png_infop info = reader.Info;
  png_set_read_fn(png, &reader, ReadFromMemory);
  // The caller checked the declared size against the same limits, with its own message.
  const TImageSizeLimits limits = ImageSizeLimits();
  const png_uint_32 side = png_uint_32(std::clamp<int64_t>(limits.MaxSide, 1, PNG_UINT_31_MAX));
  png_set_user_limits(png, side, side);
  png_set_chunk_malloc_max(png, kMaxChunkBytes);
  png_set_chunk_cache_max(png, kMaxCachedChunks);
  // Only IHDR, PLTE, tRNS, IDAT and IEND make the pixels; every other chunk
  // (text, profiles, unknown ones) is skipped without being stored.
  png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  png_read_info(png, info);
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
  result.Width = int(width);
  result.Height = int(height);
  result.BitDepth = bitDepth;
  result.ColorType = colorType;
  result.Interlaced = interlace != PNG_INTERLACE_NONE;
  result.Transparency = TransparencyOf(png, info, colorType);
  return true;
}

// Sets up the transformations to 8-bit B, G, R, A in memory, i.e. one TColor32 per pixel.
bool SetUpPngTransforms(PngReader& reader, const TPngInfo& file) {
  if (setjmp(png_jmpbuf(reader.Png))) return false;
  png_structp png = reader.Png;
  if (file.ColorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (file.ColorType == PNG_COLOR_TYPE_GRAY && file.BitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (file.Transparency == TPngTransparency::TransparentColor || file.Transparency == TPngTransparency::PaletteAlpha)
    png_set_tRNS_to_alpha(png);
  if (file.BitDepth == 16) png_set_scale_16(png);
  if (!(file.ColorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  if (file.Transparency == TPngTransparency::None) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, reader.Info);
  if (png_get_rowbytes(png, reader.Info) != size_t(file.Width) * 4) png_error(png, "unexpected row layout");
  return true;
}

// Reads every row (all passes when interlaced) and the chunks after the image data.
bool ReadPngRows(PngReader& reader, png_bytepp rows) {
  if (setjmp(png_jmpbuf(reader.Png))) return false;
  png_read_image(reader.Png, rows);
  png_read_end(reader.Png, nullptr);
  return true;
}

[[noreturn]] void ThrowReadError(const PngReader& reader) {
  if (reader.Truncated) throw EImageError("PNG data is truncated");
  throw EImageError(std::string("PNG data is damaged: ") + reader.Error.Text);
}

// --- writing

struct PngWriter {
  png_structp Png = nullptr;
  png_infop Info = nullptr;
  PngErrorText Error;
  std::vector<uint8_t> Out;

  PngWriter() {
    Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &Error, OnPngError, OnPngWarning);
    if (Png) Info = png_create_info_struct(Png);
    if (!Png || !Info) throw EImageError("Not enough memory to write a PNG image");
  }
  ~PngWriter() { png_destroy_write_struct(&Png, &Info); }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;
};

void WriteToMemory(png_structp png, png_bytep data, size_t count) {
  auto* writer = static_cast<PngWriter*>(png_get_io_ptr(png));
  bool stored = true;
  try {
    writer->Out.insert(writer->Out.end(), data, data + count);
  } catch (...) {
    stored = false;
  }
  if (!stored) png_error(png, "out of memory");
}

void FlushMemory(png_structp) {}

bool WritePngImage(PngWriter& writer, int width, int height, png_bytepp rows, const TPngSaveOptions& options) {
  if (setjmp(png_jmpbuf(writer.Png))) return false;
  png_structp png = writer.Png;
  png_infop info = writer.Info;
  png_set_write_fn(png, &writer, WriteToMemory, FlushMemory);
  png_set_compression_level(png, options.CompressionLevel);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
               options.SaveAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               options.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!options.SaveAlpha && options.TransparentColor) {
    png_color_16 key{};
    key.red = RedComponent(*options.TransparentColor);
    key.green = GreenComponent(*options.TransparentColor);
    key.blue = BlueComponent(*options.TransparentColor);
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  png_write_info(png, info);
  png_set_bgr(png);
  if (!options.SaveAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
  if (options.Interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

bool IsPngData(const uint8_t* data, size_t size) {
  return data && size >= 8 && png_sig_cmp(const_cast<png_bytep>(data), 0, 8) == 0;
}

TPngInfo LoadPngFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap) {
  if (!IsPngData(data, size)) throw EImageError("Not a PNG image (the signature is missing)");
  CheckPngLayout(ScanPngChunks(data, size));
  PngReader reader(data, size);
  TPngInfo info;
  if (!ReadPngInfo(reader, info)) ThrowReadError(reader);
  detail::TDecodedImage image;
  image.Allocate("PNG", info.Width, info.Height);
  if (!SetUpPngTransforms(reader, info)) ThrowReadError(reader);
  std::vector<png_bytep> rows(size_t(info.Height));
  for (int y = 0; y < info.Height; ++y) rows[size_t(y)] = reinterpret_cast<png_bytep>(image.Row(y));
  if (!ReadPngRows(reader, rows.data())) ThrowReadError(reader);
  image.MoveTo(bitmap);
  return info;
}

TPngInfo LoadPngFromFile(const String& fileName, TBitmap32& bitmap) {
  const std::vector<uint8_t> bytes = detail::ReadWholeFile(fileName);
  try {
    return LoadPngFromMemory(bytes.data(), bytes.size(), bitmap);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("load", fileName, e.what()));
  }
}

std::vector<uint8_t> SavePngToMemory(const TBitmap32& bitmap, const TPngSaveOptions& options) {
  if (bitmap.Empty()) throw EImageError("Cannot save an empty bitmap as PNG");
  if (options.CompressionLevel < 0 || options.CompressionLevel > 9)
    throw EImageError("PNG compression level must be 0 to 9, not " + std::to_string(options.CompressionLevel));
  PngWriter writer;
  std::vector<png_bytep> rows(size_t(bitmap.Height()));
  for (int y = 0; y < bitmap.Height(); ++y)
    rows[size_t(y)] = reinterpret_cast<png_bytep>(const_cast<TColor32*>(bitmap.ScanLine(y)));
  if (!WritePngImage(writer, bitmap.Width(), bitmap.Height(), rows.data(), options))
    throw EImageError(std::string("Cannot encode PNG: ") + writer.Error.Text);
  return std::move(writer.Out);
}

void SavePngToFile(const TBitmap32& bitmap, const String& fileName, const TPngSaveOptions& options) {
  std::vector<uint8_t> bytes;
  try {
    bytes = SavePngToMemory(bitmap, options);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("save", fileName, e.what()));
  }
  detail::WriteWholeFile(fileName, bytes);
}

// --- classic entry points

void LoadPNGintoBitmap32(TBitmap32& bitmap, const String& fileName, bool& AlphaChannelUsed) {
  AlphaChannelUsed = LoadPngFromFile(fileName, bitmap).Transparency != TPngTransparency::None;
}

void LoadPNGintoBitmap32(TBitmap32& bitmap, const String& fileName) {
  LoadPngFromFile(fileName, bitmap);
}

void LoadPNGintoBitmap32(TBitmap32& bitmap, const std::vector<uint8_t>& data, bool& AlphaChannelUsed) {
  AlphaChannelUsed = LoadPngFromMemory(data.data(), data.size(), bitmap).Transparency != TPngTransparency::None;
}

void LoadPNGintoBitmap32(TBitmap32& bitmap, const std::vector<uint8_t>& data) {
  LoadPngFromMemory(data.data(), data.size(), bitmap);
}

bool SaveBitmap32ToPNG(const TBitmap32& bitmap, bool SaveTransparency, std::optional<TColor32> TransparentColor,
                       const String& fileName, int CompressionLevel, bool Interlaced) {
  TPngSaveOptions options;
  options.CompressionLevel = CompressionLevel;
  options.Interlaced = Interlaced;
  options.SaveAlpha = SaveTransparency;
  options.TransparentColor = TransparentColor;
  try {
    SavePngToFile(bitmap, fileName, options);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool SaveBitmap32ToPNG(const TBitmap32& bitmap, std::vector<uint8_t>& png) {
  try {
    png = SavePngToMemory(bitmap, TPngSaveOptions{});
    return true;
  } catch (const Exception&) {
    return false;
  }
}

}  // namespace qx
