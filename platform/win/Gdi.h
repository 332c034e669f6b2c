// GDI drawing on device contexts: block transfers (BitBlt, StretchBlt,
// AlphaBlend, TransparentBlt), rectangles and region fills, aliased outlines
// and filled shapes, text through the graphics layer's one DrawText, and
// single pixels. Including this header brings the whole GDI: regions, objects
// and device contexts.
#pragma once

#include "platform/gfx/Text.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Region.h"
#include "platform/win/WinDef.h"

namespace qx {

// Ternary raster operations understood by BitBlt / StretchBlt / PatBlt.
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr DWORD SRCPAINT = 0x00EE0086;
inline constexpr DWORD SRCAND = 0x008800C6;
inline constexpr DWORD SRCINVERT = 0x00660046;
inline constexpr DWORD NOTSRCCOPY = 0x00330008;
inline constexpr DWORD DSTINVERT = 0x00550009;
inline constexpr DWORD PATCOPY = 0x00F00021;
inline constexpr DWORD PATINVERT = 0x005A0049;
inline constexpr DWORD BLACKNESS = 0x00000042;
inline constexpr DWORD WHITENESS = 0x00FF0062;

// StretchBlt modes (nearest neighbour whatever the mode; HALFTONE averages).
inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;

// AlphaBlend.
inline constexpr BYTE AC_SRC_OVER = 0x00;
inline constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  BYTE BlendOp = AC_SRC_OVER;
  BYTE BlendFlags = 0;
  BYTE SourceConstantAlpha = 255;
  BYTE AlphaFormat = 0;
};

struct TEXTMETRIC {
  LONG tmHeight = 0;
  LONG tmAscent = 0;
  LONG tmDescent = 0;
  LONG tmInternalLeading = 0;
  LONG tmExternalLeading = 0;
  LONG tmAveCharWidth = 0;
  LONG tmMaxCharWidth = 0;
  LONG tmWeight = 0;
  LONG tmOverhang = 0;
  LONG tmDigitizedAspectX = 96;
  LONG tmDigitizedAspectY = 96;
  char16_t tmFirstChar = 0x20;
  char16_t tmLastChar = 0xFFFD;
  char16_t tmDefaultChar = u'?';
  char16_t tmBreakChar = u' ';
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
};
using TEXTMETRICW = TEXTMETRIC;

// ExtTextOut options.
inline constexpr UINT ETO_OPAQUE = 0x0002;
inline constexpr UINT ETO_CLIPPED = 0x0004;

// --- block transfers. Sources are read through the source DC's origins; pixels
// outside the source bitmap are not written.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// Blends the (stretched) source over the destination. The source pixels are
// non-premultiplied TColor32: with AC_SRC_ALPHA each pixel's weight is
// alpha * SourceConstantAlpha / 255, without it SourceConstantAlpha alone; the
// result is the library's one source-over blend (TColor32 keeps straight alpha).
BOOL AlphaBlend(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, BLENDFUNCTION blend);
// Copies the (stretched) source leaving out pixels whose RGB equals transparent (COLORREF).
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                    int srcHeight, UINT transparent);
// Whole-bitmap helper: draws bitmap at (x, y) of dc with SRCCOPY.
BOOL DrawBitmap(HDC dc, int x, int y, const TBitmap32& bitmap);

// --- rectangles and regions. An HBRUSH argument may also be a system colour
// index + 1 (FillRect(dc, &r, HBRUSH(COLOR_WINDOW + 1))).
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC dc, const RECT* rect);
BOOL DrawFocusRect(HDC dc, const RECT* rect);
BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush);
BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC dc, HRGN region);

// --- shapes: outlines with the selected pen (1-pixel aliased), interiors with
// the selected brush; right and bottom exclusive as in the classic system.
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
BOOL Ellipse(HDC dc, int left, int top, int right, int bottom);
BOOL Polygon(HDC dc, const POINT* points, int count);
BOOL Polyline(HDC dc, const POINT* points, int count);
// Draws from the current position to (x, y), leaving out the end point.
BOOL LineTo(HDC dc, int x, int y);
// Polygon interiors: ALTERNATE (default) or WINDING.
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);

// --- text with the selected font and text colour; OPAQUE mode fills the
// text's box with the background colour first.
// count < 0: text is null-terminated. Returns the height of the text drawn.
int DrawText(HDC dc, const char16_t* text, int count, RECT* rect, UINT format);
int DrawText(HDC dc, const String& text, RECT* rect, UINT format);
inline int DrawTextW(HDC dc, const char16_t* text, int count, RECT* rect, UINT format) {
  return DrawText(dc, text, count, rect, format);
}
BOOL TextOut(HDC dc, int x, int y, const char16_t* text, int count);
inline BOOL TextOutW(HDC dc, int x, int y, const char16_t* text, int count) { return TextOut(dc, x, y, text, count); }
BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                const int* dx);
BOOL GetTextExtentPoint32(HDC dc, const char16_t* text, int count, SIZE* size);
inline BOOL GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size) {
  return GetTextExtentPoint32(dc, text, count, size);
}
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
inline BOOL GetTextMetricsW(HDC dc, TEXTMETRIC* metrics) { return GetTextMetrics(dc, metrics); }

// --- pixels (COLORREF; GetPixel gives CLR_INVALID outside the clip or surface)
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC dc, int x, int y, COLORREF color);

}  // namespace qx
