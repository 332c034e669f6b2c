// PNG helpers of the skin code: load a PNG file or stream into a 32-bit bitmap
// (reporting whether it carries transparency) and save a bitmap as a
// truecolour PNG. They stand on the graphics layer's PNG codec.
#pragma once

#include <optional>
#include <vector>

#include "platform/gfx/PngCodec.h"
#include "platform/vcl/Classes.h"

namespace qx {

// From a stream: the bytes from its position to its end. `AlphaChannelUsed`
// is true when the PNG marks any pixel as (partly) transparent: an alpha
// channel, a transparent colour or a palette with alpha entries. Raises
// EImageError for damaged data.
void LoadPNGintoBitmap32(TBitmap32& Bitmap, TStream* Stream, bool& AlphaChannelUsed);
void LoadPNGintoBitmap32(TBitmap32& Bitmap, TStream* Stream);

// Writes the PNG to a stream; false when anything fails.
[[nodiscard]] bool SaveBitmap32ToPNG(const TBitmap32& Bitmap, TStream* Stream);

}  // namespace qx
