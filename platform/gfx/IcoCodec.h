// Icon (.ico) and cursor (.cur) files for TBitmap32: reading every image of
// a file (PNG entries, and BMP entries of 1, 4, 8, 16, 24 and 32 bits with
// their AND masks) and writing 32-bit images as BMP entries with a mask or as
// PNG entries. Every read is bounds-checked and sizes are checked before
// anything is allocated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

// The kind a file's header declares: 1 icon, 2 cursor.
enum class TIcoKind : uint8_t { Icon = 1, Cursor = 2 };
// How an image is stored in the file.
enum class TIcoEntryFormat : uint8_t { Bmp, Png };

// One image of an icon or cursor file.
struct TIcoImage {
  TIcoEntryFormat Format = TIcoEntryFormat::Bmp;
  // The depth stored: a BMP entry's bits per pixel (1, 4, 8, 16, 24, 32); 32 for PNG.
  int BitsPerPixel = 32;
  // The hot spot of a cursor image (ignored for icons).
  TPoint HotSpot;
  // The pixels (never null in a loaded file). Pixels a mask marks transparent
  // are transparent black.
  std::unique_ptr<TBitmap32> Bitmap;

  TIcoImage();
  ~TIcoImage();
  TIcoImage(TIcoImage&&) noexcept;
  TIcoImage& operator=(TIcoImage&&) noexcept;
  // A deep copy.
  TIcoImage Clone() const;
  int Width() const;
  int Height() const;
};

struct TIcoFile {
  TIcoKind Kind = TIcoKind::Icon;
  std::vector<TIcoImage> Images;
};

// What the reader accepts: each side of an image at most MaxSide (besides
// the process-wide image size limits), and the pixels of all images of one
// file together at most MaxTotalPixels and at most the process-wide limit of
// one image's pixels.
struct TIcoLimits {
  static constexpr int MaxSide = 1024;
  static constexpr int64_t MaxTotalPixels = int64_t(1) << 24;
};

// True when the bytes start like an icon or cursor file (reserved 0, type 1 or 2, at least one image).
bool IsIcoData(const uint8_t* data, size_t size);

// Decodes every image. Throws EImageError ("ICO data is truncated", "ICO data
// is damaged: …", "Unsupported ICO format: …", an entry's PNG error, or a size
// error) for anything it cannot read whole.
TIcoFile LoadIcoFromMemory(const uint8_t* data, size_t size);
TIcoFile LoadIcoFromFile(const String& fileName);

// Encodes the images in their Format: BMP entries as 32-bit pixels with an AND
// mask that marks the fully transparent pixels, PNG entries as truecolour with
// alpha. Throws EImageError for a file without images or an empty or too large image.
std::vector<uint8_t> SaveIcoToMemory(const TIcoFile& file);
void SaveIcoToFile(const TIcoFile& file, const String& fileName);

// The index of the image that fits a width x height best: the smallest
// difference in size, then the deeper image; -1 for a file without images.
int BestIcoImage(const TIcoFile& file, int width, int height);

}  // namespace qx
