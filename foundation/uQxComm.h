// Routines the skinned controls and forms share: cutting skin images into
// pieces and three-slice resizing, the PNG piece family (crop, split, tiled
// resize, ExtendPicture), the text glow and its box blur, text measuring,
// colour overlays and conversions, gradients, rounded rectangles, the
// circular image clip, and small rectangle, string, monitor and window helpers.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/uQxSkinIntf.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Vector.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Windows.h"

namespace qx {

// ---------------------------------------------------------------------------
// Cutting skin images. Every piece is a new image with the source's drawing
// settings holding an exact copy (colour and alpha) of its part of the source.

// Count pieces Width div Count wide; the remainder columns are dropped. No
// image or Count <= 0: an empty array.
void SpliteImg(const TBitmap32* Image, int Count, TDynQxSkinImage& Pieces);
// The same stacked: pieces Height div Count high.
void SpliteVertImg(const TBitmap32* Image, int Count, TDynQxSkinImage& Pieces);
// Three pieces Side, Width - 2 * Side, Side wide; SpliteImg(Image, 3) when
// Side <= 0 or Side >= Width div 3.
void SpliteHorz3Img(const TBitmap32* Image, int Side, TDynQxSkinImage& Pieces);
// Nine pieces (Width div 3) x (Height div 3); Pieces[column][row].
void SpliteImgTo9Block(const TBitmap32* Image, TImgArray9Block& Pieces);
// An AWidth x AHeight image from the left edge, vertically centred; a full
// copy when the block does not fit. Null for no image.
std::unique_ptr<TQxSkinImage> SpliteImgCenterPart(const TBitmap32* Image, int AHeight, int AWidth);

// Three-slice resizing; the results are new images owned by the caller.
// A Width x Height image filled by StretchBitmap(Image, result, true); null for no image.
std::unique_ptr<TQxSkinImage> ResizeImg(const TBitmap32* Image, int Width, int Height);
// Image.Width x Height from the top, middle and bottom thirds.
std::unique_ptr<TQxSkinImage> ResizeVertImg(const TBitmap32* Image, int Height);
// Width x Image.Height from the left, middle and right pieces (Side wide ends, or thirds).
std::unique_ptr<TQxSkinImage> ResizeHorzImg(const TBitmap32* Image, int Width, int Side);

// ---------------------------------------------------------------------------
// PNG pieces. Pixels are copied exactly (colour and alpha), never blended.

// Copies Dst's size of pixels from Src at (X, Y) into Dst. Raises
// EQxSkinError "Invalid position/size" unless both the block X, Y, Width,
// Height and the block actually copied (Dst's size at X, Y) lie inside Src
// with X, Y >= 0.
void CropPNG(const TPngImage& Src, int X, int Y, int Width, int Height, TPngImage& Dst);
// CropPNG(Src, X, 0, Dst.Width, Src.Height, Dst).
void CopyPng(const TPngImage& Src, TPngImage& Dst, int X);
// CropPNG(Src, X, Y, Src.Width - X, Src.Height - Y, Dst).
void CopyPng(const TPngImage& Src, TPngImage& Dst, int X, int Y);
// A new fully transparent PNG of the given size.
std::unique_ptr<TPngImage> CreateBlankPng(int Width, int Height);

// Splits; the remainder of a division goes to the last piece (except SplitePng).
void SplitePng(const TPngImage& Png, int Count, TPngArray& Pieces);
// Pieces[row][column].
void SplitePngTo9Block(const TPngImage& Png, TPngArray9Block& Pieces);
void SplitePngTo3vertBlock(const TPngImage& Png, TPngArray3Block& Pieces);
void SplitePngTo3horzBlock(const TPngImage& Png, TPngArray3Block& Pieces);
void SplitePngTo3horzBlock(const TPngImage& Png, int Side, TPngArray3Block& Pieces);

// Resizes that repeat the edges and the centre (nothing stretches).
std::unique_ptr<TPngImage> ResizeVertPng(const TPngImage& Png, int Height);
std::unique_ptr<TPngImage> ResizeHorzPng(const TPngImage& Png, int Width, int Side);
std::unique_ptr<TPngImage> ResizePng(const TPngImage& Png, int Width, int Height);
// The same with the grid cut at ColumnCuts.Left / .Right and RowCuts.Top /
// .Bottom; thirds when the cuts do not fit the picture.
std::unique_ptr<TPngImage> ResizePng(const TPngImage& Png, int Width, int Height, const TRect& ColumnCuts,
                                     const TRect& RowCuts);
// Fills a bitmap from a PNG: the centre stretched, the edges tiled, the
// corners at their own size, each edge and corner blended over the bitmap's
// previous content.
void ExtendPicture(const TPngImage& Png, TBitmap& Bitmap);

namespace detail {
// The canvas's device context, set up first when the canvas has none yet.
HDC CanvasHandle(TCanvas* Canvas);
// Copies Rows x Cols pixels of Piece into Target from (X0, Y0); the piece's
// indexes wrap so it repeats. Negative X0 / Y0 count as 0; clipped to Target.
void TiledCopy(const TBitmap32& Piece, TBitmap32& Target, int X0, int Y0, int Rows, int Cols);
}  // namespace detail

// ---------------------------------------------------------------------------
// Text glow and text measuring.

// A glow of Color under Text laid out in Rect with the DrawText format
// Format, strength Radius. Reserved and ReservedFlag are kept for callers and
// do not change the result. The caller draws the text itself afterwards.
void DrawEffectText(TCanvas* Canvas, const TRect& Rect, const String& Text, uint32_t Format, int32_t Reserved,
                    TColor Color, int32_t Radius, bool ReservedFlag = false);
// Box blur of the bitmap's colour (window 2 * Radius + 1, Passes passes
// across, Passes + 1 down), then grey. Nothing for an empty bitmap or Radius < 1.
void QxBoxBlur(TBitmap* Bitmap, int Radius, int Passes);
// The size DrawText computes for Text with DT_CALCRECT from an empty rectangle.
int CalcTextWidthW(HDC DC, const String& Text);
int CalcTextHeightW(HDC DC, const String& Text);

// ---------------------------------------------------------------------------
// Colour overlays, gradients and shapes.

// Covers Rect of the DC with Color at constant opacity Alpha (0..255).
void ColorBlend(HDC DC, const TRect& Rect, TColor Color, int Alpha);
// A linear two-colour gradient over Rect, from StartColor at the left (top)
// toward EndColor at the right (bottom).
void FillGradient(TCanvas* Canvas, TColor StartColor, TColor EndColor, bool Horizontal, const TRect& Rect);
// Fills an anti-aliased rounded rectangle of corner radius Radius.
void DrawRoundRectangle(TCanvas* Canvas, const TRect& Rect, TColor Color, int Radius);

// A rectangle given as position and size, and a closed outline path.
struct TGPRect {
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
};
using TGPGraphicsPath = TArrayOfFloatPoint;
// Four arcs of size Diameter div 2 at the corners of Rect, clockwise from the top-left.
TGPGraphicsPath CreateRoundRectangle(const TGPRect& Rect, int Diameter);
// An image that was decoded from an encoded stream (PNG bytes).
using TGPImage = TBitmap32;
std::unique_ptr<TGPImage> PngToGPImage(const TPngImage& Png);
std::unique_ptr<TGPImage> BitToGPImage(const TBitmap& Bitmap);
// Draws Image fitted into Rect (on a Color background) clipped to the
// ellipse inscribed in Rect. Nothing without a DC or image.
void DrawImageInCircle(HDC DC, const TRect& Rect, const TGPImage* Image, TColor Color);

// ---------------------------------------------------------------------------
// Colours.
void TColor2RGB(TColor Color, uint8_t& R, uint8_t& G, uint8_t& B);
// RRGGBB web colours become BBGGRR; larger values have all four bytes reversed.
TColor WebColorToTColor(uint32_t Value);
// Makes the bitmap 32-bit with every pixel black at alpha Alpha.
void SetBitmapAlpha(TBitmap& Bitmap, uint8_t Alpha);
// A truecolour-with-alpha PNG of the bitmap's pixels.
std::unique_ptr<TPngImage> ConvertBmpToPng(const TBitmap& Bitmap);
// Image Index of the list as a PNG; null for a bad index.
std::unique_ptr<TPngImage> GetPngFromImageList(TCustomImageList* ImageList, int Index);

// ---------------------------------------------------------------------------
// Strings, windows and monitors.

// True when Text is not empty and every piece of 5 characters converts to an integer.
bool IsIntString(const String& Text);
bool BringToFrontEx(HWND Wnd);
bool IsHungAppWindowNT(HWND Wnd);
// The work area (or the whole area) of the monitor nearest to Wnd.
TRect GetMonitorWorkArea(HWND Wnd, bool WorkArea);
// Walks the control and its children; the platform has no style engine, so
// the skinned classes have no style elements to clear.
void DisableVclStyles(TControl* Control);

// ---------------------------------------------------------------------------
// Rectangles.
TRect IntRect(const TFloatRect& R);
inline int GetRectWidth(const TRect& R) { return R.Right - R.Left; }
inline int GetRectHeight(const TRect& R) { return R.Bottom - R.Top; }
inline double GetRectWidth(const TFloatRect& R) { return R.Right - R.Left; }
inline double GetRectHeight(const TFloatRect& R) { return R.Bottom - R.Top; }
inline int RectWidth(const TRect& R) { return R.Right - R.Left; }
inline int RectHeight(const TRect& R) { return R.Bottom - R.Top; }
inline void IncRect(TRect& R, int DX, int DY) { R.Offset(DX, DY); }
inline TRect NullRect() { return {0, 0, 0, 0}; }
inline bool IsNullRect(const TRect& R) { return R.Right - R.Left < 1 || R.Bottom - R.Top < 1; }
// Edges included.
inline bool PointInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}
// Both corners of Inner inside Outer, right and bottom edges excluded.
inline bool RectInRect(const TRect& Inner, const TRect& Outer) {
  return Outer.Contains(Inner.TopLeft()) && Outer.Contains(Inner.BottomRight());
}

}  // namespace qx
