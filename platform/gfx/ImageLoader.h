// One entry point for image files: LoadImage picks the codec (PNG, JPEG or
// BMP) by the file's content, falling back to its extension, and SaveImage
// picks it by the extension. Failures raise EImageError naming the file and
// saying what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/PngCodec.h"
#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

enum class TImageFormat : uint8_t { Unknown, Png, Jpeg, Bmp };

// What a load found out about the file.
struct TImageInfo {
  TImageFormat Format = TImageFormat::Unknown;
  int Width = 0;
  int Height = 0;
  // PNG: the file's transparency kind. JPEG: None. BMP: AlphaChannel when its
  // pixels carry alpha (see TBmpInfo::HasAlpha), else None.
  TPngTransparency Transparency = TPngTransparency::None;
  // Whether any pixel may be less than opaque (Transparency is not None).
  bool HasTransparency() const { return Transparency != TPngTransparency::None; }
};

// The format whose signature the bytes start with (Unknown for none).
TImageFormat DetectImageFormat(const uint8_t* data, size_t size);
// The format a file name's extension stands for (".png", ".jpg", ".jpeg",
// ".jpe", ".jfif", ".bmp", ".dib"; any case), Unknown for others.
TImageFormat ImageFormatFromFileName(const String& fileName);

// Loads an image file into `bitmap`. The content decides the codec; the
// extension is used only when no known signature is found. Throws EImageError
// ("Cannot load image "<path>": <reason>"); `bitmap` is left as it was then.
TImageInfo LoadImage(const String& fileName, TBitmap32& bitmap);
// The same for bytes in memory; `nameHint` (a file name or empty) stands in
// for the file name in messages and in the extension fallback.
TImageInfo LoadImageFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap, const String& nameHint = String());
TImageInfo LoadImageFromMemory(const std::vector<uint8_t>& bytes, TBitmap32& bitmap, const String& nameHint = String());
// The same, into a new bitmap; `info` (when given) receives what the load found out.
std::unique_ptr<TBitmap32> LoadImage(const String& fileName, TImageInfo* info = nullptr);
std::unique_ptr<TBitmap32> LoadImageFromMemory(const std::vector<uint8_t>& bytes, const String& nameHint = String(),
                                               TImageInfo* info = nullptr);

struct TImageSaveOptions {
  TPngSaveOptions Png;
  int JpegQuality = 90;
  int BmpBitsPerPixel = 32;
};

// Saves `bitmap` in the format of the file name's extension. Throws
// EImageError for an unknown extension or when writing fails.
void SaveImage(const TBitmap32& bitmap, const String& fileName, const TImageSaveOptions& options = {});
// Encodes in the given format (not Unknown).
std::vector<uint8_t> SaveImageToMemory(const TBitmap32& bitmap, TImageFormat format,
                                       const TImageSaveOptions& options = {});

}  // namespace qx
