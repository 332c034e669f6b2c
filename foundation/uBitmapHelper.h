// Picture adjustments used by the theme and by picture backgrounds: the
// hue/saturation/brightness adjustment of a bitmap or of one colour, and the
// fading of a picture's right and bottom edges into its average colour.
#pragma once

#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/Graphics.h"

namespace qx {

// Hue in degrees, Saturation and Brightness in percent (-100..100). Nothing
// (not even the conversion to 32 bits) when all three are 0; alpha is kept.
void GdipHSBAdjustment(TBitmap& Bitmap, int Hue, int Saturation, int Brightness);
// The same adjustment applied to one colour.
void MakeHSBColor(TColor Color, int Hue, int Saturation, int Brightness, TColor& Result);
// The adjustment of one opaque pixel's red, green and blue.
void HSBAdjustPixel(uint8_t& R, uint8_t& G, uint8_t& B, int Hue, int Saturation, int Brightness);

// Makes the bitmap 24-bit, returns its average colour and fades its right
// and bottom 100 pixels into that colour. Sides is kept for callers; the
// right and bottom are always the sides faded.
void MakeBmp(TBitmap& Bitmap, TColor& AverageColor, TSides Sides = AllSides);

}  // namespace qx
