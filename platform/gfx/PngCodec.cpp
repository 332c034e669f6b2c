#include "platform/gfx/PngCodec.h"

#include <png.h>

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

void OnPngWarning(png_structp, png_const_charp) {}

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
  // Sizes are checked by the caller against the image limits, with their message.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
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
  PngReader reader(data, size);
  TPngInfo info;
  if (!ReadPngInfo(reader, info)) ThrowReadError(reader);
  detail::TDecodedImage image;
  image.Allocate("PNG", info.Width, info.Height);
  if (!SetUpPngTransforms(reader, info)) ThrowReadError(reader);
  std::vector<png_bytep> rows(size_t(info.Height));
  for (int y = 0; y < info.Height; ++y) rows[size_t(y)] = reinterpret_cast<png_bytep>(image.Row(y));
  if (!ReadPngRows(reader, rows.data())) ThrowReadError(reader);
  image.StoreIn(bitmap);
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
