/*
 * Loads and saves images through the PNG, JPEG and BMP codecs. A load rejects empty input, takes
 * the format from the byte signature, falls back to the name hint's extension, decodes, and
 * rewraps any EImageError with the file or display name. A save takes the format from the
 * extension only, encodes to memory and then writes the file. The overloads that return a
 * unique_ptr create a new bitmap and delegate to the ones that fill a given bitmap.
 */
#include "platform/gfx/ImageLoader.h"

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/JpegCodec.h"

namespace qx {
namespace {

// Returns the text from the last dot on, with only ASCII A-Z lowercased, or empty when there is no
// dot or the dot lies before the last slash or backslash: "C:\\a.b\\IMG.JPG" gives ".jpg",
// "dir.x/file" gives empty, and "a.tar.GZ" gives ".gz".
String LowerExtension(const String& fileName) {
  const size_t slash = fileName.find_last_of(u"/\\");
  const size_t dot = fileName.find_last_of(u'.');
  if (dot == String::npos || (slash != String::npos && dot < slash)) return String();
  String ext = fileName.substr(dot);
  for (char16_t& c : ext)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return ext;
}

// The name used in messages for data without a file name.
String DisplayName(const String& nameHint) { return nameHint.empty() ? String(u"<memory>") : nameHint; }

// Width and Height are read back from the bitmap after decoding. Transparency stays None for JPEG,
// and for a BMP whose HasAlpha is false.
TImageInfo Decode(TImageFormat format, const uint8_t* data, size_t size, TBitmap32& bitmap) {
  TImageInfo info;
  info.Format = format;
  switch (format) {
    case TImageFormat::Png:
      info.Transparency = LoadPngFromMemory(data, size, bitmap).Transparency;
      break;
    case TImageFormat::Jpeg:
      LoadJpegFromMemory(data, size, bitmap);
      break;
    case TImageFormat::Bmp:
      if (LoadBmpFromMemory(data, size, bitmap).HasAlpha) info.Transparency = TPngTransparency::AlphaChannel;
      break;
    case TImageFormat::Unknown:
      throw EImageError("the data is not a PNG, JPEG or BMP image");
  }
  info.Width = bitmap.Width();
  info.Height = bitmap.Height();
  return info;
}

}  // namespace

TImageFormat DetectImageFormat(const uint8_t* data, size_t size) {
  if (IsPngData(data, size)) return TImageFormat::Png;
  if (IsJpegData(data, size)) return TImageFormat::Jpeg;
  if (IsBmpData(data, size)) return TImageFormat::Bmp;
  return TImageFormat::Unknown;
}

TImageFormat ImageFormatFromFileName(const String& fileName) {
  const String ext = LowerExtension(fileName);
  if (ext == u".png") return TImageFormat::Png;
  if (ext == u".jpg" || ext == u".jpeg" || ext == u".jpe" || ext == u".jfif") return TImageFormat::Jpeg;
  if (ext == u".bmp" || ext == u".dib") return TImageFormat::Bmp;
  return TImageFormat::Unknown;
}

TImageInfo LoadImageFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap, const String& nameHint) {
  try {
    if (!data || size == 0) throw EImageError("the file is empty");
    TImageFormat format = DetectImageFormat(data, size);
    // When the extension names no format either, Decode throws. A file named .jpg whose bytes lack
    // the JPEG signature reaches the JPEG codec, which throws its own missing-marker error.
    if (format == TImageFormat::Unknown) format = ImageFormatFromFileName(nameHint);
    return Decode(format, data, size, bitmap);
  } catch (const EImageError& e) {
    // Only EImageError is caught, so other exceptions pass through without the file name.
    throw EImageError(detail::ImageFileMessage("load", DisplayName(nameHint), e.what()));
  }
}

TImageInfo LoadImageFromMemory(const std::vector<uint8_t>& bytes, TBitmap32& bitmap, const String& nameHint) {
  return LoadImageFromMemory(bytes.data(), bytes.size(), bitmap, nameHint);
}

TImageInfo LoadImage(const String& fileName, TBitmap32& bitmap) {
  const std::vector<uint8_t> bytes = detail::ReadWholeFile(fileName);
  return LoadImageFromMemory(bytes, bitmap, fileName);
}

// If the load throws, the unique_ptr frees the new bitmap.
std::unique_ptr<TBitmap32> LoadImage(const String& fileName, TImageInfo* info) {
  auto bitmap = std::make_unique<TBitmap32>();
  const TImageInfo found = LoadImage(fileName, *bitmap);
  if (info) *info = found;
  return bitmap;
}

std::unique_ptr<TBitmap32> LoadImageFromMemory(const std::vector<uint8_t>& bytes, const String& nameHint,
                                               TImageInfo* info) {
  auto bitmap = std::make_unique<TBitmap32>();
  const TImageInfo found = LoadImageFromMemory(bytes, *bitmap, nameHint);
  if (info) *info = found;
  return bitmap;
}

std::vector<uint8_t> SaveImageToMemory(const TBitmap32& bitmap, TImageFormat format, const TImageSaveOptions& options) {
  switch (format) {
    case TImageFormat::Png:
      return SavePngToMemory(bitmap, options.Png);
    case TImageFormat::Jpeg: {
      TJpegSaveOptions jpeg;
      jpeg.Quality = options.JpegQuality;
      return SaveJpegToMemory(bitmap, jpeg);
    }
    case TImageFormat::Bmp:
      return SaveBmpToMemory(bitmap, options.BmpBitsPerPixel);
    case TImageFormat::Unknown:
      break;
  }
  // Reached for Unknown and for any value outside the enum's cases.
  throw EImageError("no image format was given");
}

void SaveImage(const TBitmap32& bitmap, const String& fileName, const TImageSaveOptions& options) {
  std::vector<uint8_t> bytes;
  try {
    const TImageFormat format = ImageFormatFromFileName(fileName);
    if (format == TImageFormat::Unknown)
      throw EImageError("the extension does not name a known image format (use .png, .jpg or .bmp)");
    bytes = SaveImageToMemory(bitmap, format, options);
  } catch (const EImageError& e) {
    throw EImageError(detail::ImageFileMessage("save", fileName, e.what()));
  }
  // Called outside the try block, so whatever the write throws is not rewrapped with the save
  // message.
  detail::WriteWholeFile(fileName, bytes);
}

}  // namespace qx
