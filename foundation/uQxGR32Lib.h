// Drawing skin bitmaps at other sizes: the nine-grid draw and its thirds
// front end, tiling, the fill-type dispatcher for bitmaps and PNG pictures,
// uniform scaling and rotation, per-pixel colour routines on 32-bit bitmaps,
// and small conversions between rectangles, PNG pieces and JPEG files.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "foundation/uQxSkinIntf.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Vector.h"
#include "platform/vcl/Graphics.h"

namespace qx {

// Pieces converted from PNG pieces; owned by the container.
using TBmpArray = std::vector<std::unique_ptr<TBitmap32>>;
using TBmpArray9Block = std::array<std::array<std::unique_ptr<TBitmap32>, 3>, 3>;
void FreeArrayBmps(TBmpArray& bitmaps);
void FreeArray9BlockBmp(TBmpArray9Block& bitmaps);

// ---------------------------------------------------------------------------
// Nine-grid and tiling.
//
// CapInsets marks the stretchable centre in source coordinates: Left and Top
// are the widths of the left column and top row; the right column is
// Src.Width - Right wide and the bottom row Src.Height - Bottom high. With
// DirectCopy false the centre and the side edges stretch (through the
// source's draw mode and resampler) while the top and bottom edges repeat;
// with DirectCopy true every piece is stretched by a plain pixel copy.
// Nothing is clamped: pieces with an empty destination are skipped and the
// corners, drawn last, overlap when the target is smaller than the margins.
void DrawBitmapCapInsets(const TBitmap32& Src, TBitmap32& Dst, const TRect& CapInsets, bool DirectCopy);
// The nine-grid with the centre at the middle third; a side whose size
// already matches is not scaled at all.
void StretchBitmap(const TBitmap32& Src, TBitmap32& Dst, bool DirectCopy);
// The CapInsets StretchBitmap uses for a source of srcW x srcH drawn to dstW x dstH.
TRect ThirdsCapInsets(int srcW, int srcH, int dstW, int dstH);

// Tiles the whole of Dst with Src from (0, 0), or from (X, Y).
void TileBitmap(const TBitmap32& Src, TBitmap32& Dst);
void TileBitmap(const TBitmap32& Src, TBitmap32& Dst, int X, int Y);
// Repeats the strip SrcRect along DstRect: vertically when their widths
// match, else horizontally when their heights match, else nothing. The last
// tile shows the start of the strip, cut at the end of DstRect.
void TileBitmap(const TBitmap32& Src, TBitmap32& Dst, const TRect& SrcRect, const TRect& DstRect);
// The whole source stretched into DstRect.
void TileBitmap(const TBitmap32& Src, TBitmap32& Dst, const TRect& DstRect);
// The PNG as a bitmap (blended when it has alpha) tiled over Dst.
void TileBitmap(const TPngImage& Png, TBitmap32& Dst);

// ---------------------------------------------------------------------------
// Fill types and pictures.
void DrawImage(const TBitmap32& Src, TBitmap32& Dst, TQxPngFillType FillType);
void DrawPng(const TPngImage& Png, TBitmap32& Dst, TQxPngFillType FillType);
// Draws the PNG blended at (X, Y); nothing for an empty one.
void DrawPng(const TPngImage& Png, int X, int Y, TBitmap32& Dst);
// A PNG goes to DrawPng; another graphic is blended at (X, Y).
void DrawPicture(const TPicture* Picture, int X, int Y, TBitmap32& Dst);
// The PNG drawn to Dst's size by the thirds nine-grid (a copy when the sizes match).
void Png2Bitmap(const TPngImage& Png, TBitmap32& Dst, bool Blend);
// The PNG's pixels as a bitmap, with the blend draw mode when `Blend`.
void PngToBitmap32(const TPngImage& Png, TBitmap32& Bitmap, bool Blend);
// Whether any pixel of the PNG is less than opaque.
bool PngHasAlpha(const TPngImage& Png);

// ---------------------------------------------------------------------------
// Uniform scaling and rotation.

// Scales Src to cover Dst (the larger of the two ratios, plus Extra) and
// blends it centred. Sets a linear resampler with transparent edges on Src.
// Nothing when either is missing or Src is empty. Flag has no effect.
void AutoStretchBitmap(TBitmap32* Src, TBitmap32* Dst, bool Flag, float Extra);
void AutoStretchBitmapEx(TBitmap32* Src, TBitmap32* Dst);
// Dst becomes Src scaled by Scale (linear, transparent edges); empty for an
// empty source or a scale that leaves nothing.
void ResizeBitmap32(TBitmap32& Src, TBitmap32& Dst, float Scale);
// Rotates the bitmap by Angle degrees about a random pivot, clearing the
// rest to FillColor (taken as a 32-bit pixel value).
void ShakeBitmapGR32(TBitmap32& Bitmap, float Angle, bool Resize, TColor FillColor, bool KeepDrawMode);
void ShakeBitmap(TBitmap32& Bitmap, float Angle);

// ---------------------------------------------------------------------------
// Per-pixel colour routines.

// Blend draw mode with master alpha Alpha when 0 <= Alpha <= 255; else nothing.
void ApplyAlpha(TBitmap32& Bitmap32, int Alpha);
// Shifts hue (mod 256), saturation (DS <= 0: percent decrease, else an
// absolute increase) and lightness of every pixel that is not fully transparent.
void ApplyHSL(TBitmap32& Bitmap32, int DH, int DS, int DL);
// Every colour channel multiplied by the pixel's alpha.
void PremultiplyBitmap(TBitmap32& Bitmap32);
// The mean red, green and blue as a TColor.
TColor GetAverageColor(const TBitmap32& Bitmap32);

// ---------------------------------------------------------------------------
// Conversions.
void Pngs2Bmps(const TPngArray& Pngs, TBmpArray& Bmps);
// With SetBlend, a piece whose PNG has alpha gets the blend draw mode.
void Pngs2Bmps(const TPngArray9Block& Pngs, TBmpArray9Block& Bmps, bool SetBlend);
// Sets the size to 0 x 0.
void ClearBmp32(TBitmap32& Bitmap);
TFloatRect RectToFloatRect(const TRect& R);
// Each side rounded to nearest.
TRect FloatRectToRect(const TFloatRect& R);
// The four corners: top-left, top-right, bottom-right, bottom-left.
TArrayOfFixedPoint RectToFixedPoint(const TRect& R);
// Writes the bitmap as a JPEG file (through a 24-bit bitmap) or into a JPEG picture.
void Bmp32ToJpg(const TBitmap32& Bitmap, const String& FileName);
void Bmp32ToJpg(const TBitmap32& Bitmap, TJPEGImage& Jpeg);
// Writes a copy of the picture stretched to Width x Height beside it
// ("<name>_<W>x<H>.jpg") and returns that file's name.
String ResizeJpgImage(const String& FileName, int Width, int Height);

namespace detail {
// The pixels of a PNG picture, for reading.
const TBitmap32& PngPixels(const TPngImage& Png);
bool RectInside(const TRect& inner, const TRect& outer);
// A plain stretching pixel copy (nearest neighbour), replacing the target's
// pixels; clipped to Dst. Nothing when SrcRect leaves the source.
void DeviceCopy(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, const TRect& DstRect);
// Src's draw (by its draw mode and resampler) of SrcRect into DstRect.
// Nothing when either is empty or SrcRect leaves the source.
void BlendDraw(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst, const TRect& DstRect);
// Dst becomes an exact copy (colour and alpha) of SrcRect of Src, with Src's settings.
void CopyExact(const TBitmap32& Src, const TRect& SrcRect, TBitmap32& Dst);
}  // namespace detail

}  // namespace qx
