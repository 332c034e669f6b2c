// JPEG reading and writing for TBitmap32 (libjpeg-turbo). Reading accepts
// baseline and progressive files in grey, YCbCr, RGB, CMYK and YCCK and gives
// opaque pixels; writing produces a YCbCr file at a chosen quality and drops
// the bitmap's alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

// Decodes a JPEG into `bitmap` (resized, every alpha 255). Throws EImageError
// for a damaged, truncated or oversized file; `bitmap` is left as it was then.
void LoadJpegFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap);
void LoadJpegFromFile(const String& fileName, TBitmap32& bitmap);

// True when the bytes start with a JPEG start-of-image marker.
bool IsJpegData(const uint8_t* data, size_t size);

struct TJpegSaveOptions {
  int Quality = 90;          // 1..100
  bool Progressive = false;  // progressive scans instead of one baseline scan
};

// Encodes `bitmap` as JPEG (alpha dropped: each pixel's colour is written as
// it stands). Throws EImageError for an empty bitmap, a quality outside 1..100
// or an encoder failure.
std::vector<uint8_t> SaveJpegToMemory(const TBitmap32& bitmap, const TJpegSaveOptions& options = {});
void SaveJpegToFile(const TBitmap32& bitmap, const String& fileName, const TJpegSaveOptions& options = {});

}  // namespace qx
