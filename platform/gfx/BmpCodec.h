// BMP reading and writing for TBitmap32, our own code. Reading takes
// uncompressed 1, 4, 8, 16, 24 and 32-bit files (bottom-up or top-down, with
// or without colour masks) and RLE8/RLE4; every read is bounds-checked.
// Writing produces 24-bit files or 32-bit files that keep the alpha channel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

// What a BMP file declared, as read from its headers.
struct TBmpInfo {
  int Width = 0;
  int Height = 0;
  int BitsPerPixel = 0;
  uint32_t Compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 colour masks, 6 colour masks with alpha
  bool TopDown = false;
  // Whether the pixels carry alpha: an alpha mask, or a plain 32-bit file whose
  // fourth bytes are not all zero (when they are, the file is read as opaque).
  bool HasAlpha = false;
};

// Decodes a BMP into `bitmap` (resized). Palette, 16-bit and 24-bit pixels are
// opaque; pixels an RLE file skips are transparent. Throws EImageError for a
// damaged, truncated, unsupported or oversized file; `bitmap` is left as it was then.
TBmpInfo LoadBmpFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap);
TBmpInfo LoadBmpFromFile(const String& fileName, TBitmap32& bitmap);

// True when the bytes start with the BMP signature "BM".
bool IsBmpData(const uint8_t* data, size_t size);

// Encodes `bitmap` as a bottom-up BMP. 24 bits: the colours, alpha dropped
// (40-byte header). 32 bits: every pixel with its alpha, declared by colour
// masks in a 108-byte header so other readers keep the alpha as well.
// Throws EImageError for an empty bitmap or a depth other than 24 or 32.
std::vector<uint8_t> SaveBmpToMemory(const TBitmap32& bitmap, int bitsPerPixel = 32);
void SaveBmpToFile(const TBitmap32& bitmap, const String& fileName, int bitsPerPixel = 32);

// The exact byte size of what SaveBmpToMemory writes for this size and depth;
// 0 for an empty size or a depth other than 24 or 32.
uint64_t BmpFileSize(int width, int height, int bitsPerPixel = 32);
uint64_t BmpFileSize(const TBitmap32& bitmap, int bitsPerPixel = 32);

}  // namespace qx
