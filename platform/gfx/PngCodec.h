// PNG reading and writing for TBitmap32 (libpng). Reading accepts every
// standard PNG (all bit depths, palette, grey, 16-bit, interlaced) and reports
// which kind of transparency the file carried; writing produces truecolour
// files, with or without alpha, never paletted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

// How a PNG says which pixels are (partly) transparent.
enum class TPngTransparency : uint8_t {
  None,              // every pixel is opaque
  TransparentColor,  // grey or truecolour with one transparent value (tRNS)
  AlphaChannel,      // grey+alpha or truecolour+alpha: an alpha sample per pixel
  PaletteAlpha,      // a palette with alpha for some entries (tRNS)
};

// What a PNG file declared, as read from its header.
struct TPngInfo {
  int Width = 0;
  int Height = 0;
  int BitDepth = 0;   // 1, 2, 4, 8 or 16 bits per sample
  int ColorType = 0;  // the PNG colour type: 0 grey, 2 truecolour, 3 palette, 4 grey+alpha, 6 truecolour+alpha
  bool Interlaced = false;
  TPngTransparency Transparency = TPngTransparency::None;
};

// Decodes a PNG into `bitmap` (resized; alpha taken from the file's
// transparency, 255 where it has none). Throws EImageError for a damaged,
// truncated or oversized file; `bitmap` is left as it was then.
TPngInfo LoadPngFromMemory(const uint8_t* data, size_t size, TBitmap32& bitmap);
TPngInfo LoadPngFromFile(const String& fileName, TBitmap32& bitmap);

// True when the bytes start with the PNG signature.
bool IsPngData(const uint8_t* data, size_t size);

struct TPngSaveOptions {
  int CompressionLevel = 9;  // zlib level 0..9
  bool Interlaced = false;   // Adam7 interlacing
  bool SaveAlpha = true;     // truecolour+alpha; false writes truecolour without alpha
  // Without alpha: the colour (its RGB part) that readers show as transparent,
  // written as the file's single transparent colour.
  std::optional<TColor32> TransparentColor;
};

// Encodes `bitmap` as PNG. Throws EImageError for an empty bitmap, a
// compression level outside 0..9 or an encoder failure.
std::vector<uint8_t> SavePngToMemory(const TBitmap32& bitmap, const TPngSaveOptions& options = {});
void SavePngToFile(const TBitmap32& bitmap, const String& fileName, const TPngSaveOptions& options = {});

// --- the classic entry points of the skin code

// Loads a PNG file or PNG bytes. `AlphaChannelUsed` tells whether any pixel may
// be transparent (any transparency kind but None). Raises EImageError on failure.
void LoadPNGintoBitmap32(TBitmap32& bitmap, const String& fileName, bool& AlphaChannelUsed);
void LoadPNGintoBitmap32(TBitmap32& bitmap, const String& fileName);
void LoadPNGintoBitmap32(TBitmap32& bitmap, const std::vector<uint8_t>& data, bool& AlphaChannelUsed);
void LoadPNGintoBitmap32(TBitmap32& bitmap, const std::vector<uint8_t>& data);

// Saves as truecolour, never paletted: with the bitmap's alpha when
// `SaveTransparency`; otherwise without alpha, and with `TransparentColor` (when
// given) as the file's single transparent colour. Returns false when anything fails.
[[nodiscard]] bool SaveBitmap32ToPNG(const TBitmap32& bitmap, bool SaveTransparency, std::optional<TColor32> TransparentColor,
                       const String& fileName, int CompressionLevel = 9, bool Interlaced = false);
// Truecolour with the bitmap's alpha, compression level 9, not interlaced.
[[nodiscard]] bool SaveBitmap32ToPNG(const TBitmap32& bitmap, std::vector<uint8_t>& png);

}  // namespace qx
