// Device contexts: an HDC is a view of a 32-bit surface (a window's backing
// surface, a bitmap selected into a memory DC, or the DC view of a TBitmap32)
// with an origin on that surface, a clip, the viewport and window origins, the
// selected pen, brush, font and bitmap, colours and modes, and a stack of
// saved states. This header holds the DC state calls; Gdi.h the drawing.
#pragma once

#include "platform/gfx/Color.h"
#include "platform/win/GdiObjects.h"
#include "platform/win/Region.h"
#include "platform/win/WinDef.h"

namespace qx {

class TBitmap32;

// Background modes.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Binary raster operations (SetROP2).
inline constexpr int R2_BLACK = 1;
inline constexpr int R2_NOT = 6;
inline constexpr int R2_XORPEN = 7;
inline constexpr int R2_NOP = 11;
inline constexpr int R2_WHITE = 16;
inline constexpr int R2_COPYPEN = 13;

// GetDeviceCaps indexes.
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// ExtSelectClipRgn modes are the RGN_* of Region.h.

// --- DC lifetime
// A memory DC holding a 1 x 1 stock bitmap until a bitmap is selected into it.
HDC CreateCompatibleDC(HDC dc);
// Deletes a memory DC (or a surface DC made by detail::CreateSurfaceDC).
BOOL DeleteDC(HDC dc);
// The device-context view of a bitmap: one DC per bitmap, living as long as
// the bitmap. Its state persists between calls; callers that change origins or
// clip restore them (SaveDC / RestoreDC).
HDC BitmapDC(TBitmap32& bitmap);
// The window a window DC belongs to (nullptr for memory and bitmap DCs).
HWND WindowFromDC(HDC dc);

// --- selected objects
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// SelectObject with an HRGN acts as SelectClipRgn and returns the region kind.
HGDIOBJ GetCurrentObject(HDC dc, UINT objectType);

// --- colours and modes
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop);
int GetROP2(HDC dc);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
int GetDeviceCaps(HDC dc, int index);

// --- origins
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL GetViewportOrgEx(HDC dc, POINT* origin);
BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous);
BOOL GetWindowOrgEx(HDC dc, POINT* origin);
// Logical <-> device coordinates of this DC.
BOOL LPtoDP(HDC dc, POINT* points, int count);
BOOL DPtoLP(HDC dc, POINT* points, int count);

// --- clipping (rectangles in logical coordinates, regions in device coordinates)
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
// region == nullptr removes the application clip.
int SelectClipRgn(HDC dc, HRGN region);
int ExtSelectClipRgn(HDC dc, HRGN region, int mode);
// Bounds of what can be drawn, in logical coordinates.
int GetClipBox(HDC dc, RECT* box);
// Copies the application clip (device coordinates) into region: 1 when there
// is one, 0 when there is none, -1 on error.
int GetClipRgn(HDC dc, HRGN region);
BOOL RectVisible(HDC dc, const RECT* rect);
BOOL PtVisible(HDC dc, int x, int y);

// --- saved states; RestoreDC(dc, -1) restores the last one.
int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int savedDC);

// --- current position
BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL GetCurrentPositionEx(HDC dc, POINT* position);

namespace detail {

// A DC over `surface`: the DC's device (0,0) lies at `origin` on the surface and
// nothing outside `clip` (surface coordinates) is drawn. Used for window DCs.
HDC CreateSurfaceDC(TBitmap32* surface, TPoint origin, const TRegion& clip);
void ReleaseSurfaceDC(HDC dc);
// Points a surface DC at a (possibly new) surface, origin and clip and resets
// its state to that of a fresh DC (origins, application clip, objects, colours).
bool ResetSurfaceDC(HDC dc, TBitmap32* surface, TPoint origin, const TRegion& clip);
// Changes only the system clip (surface coordinates) of a live DC.
bool SetSurfaceDCClip(HDC dc, const TRegion& clip);
bool SetDCWindow(HDC dc, HWND window);

// What the drawing code needs of a DC.
struct TDCView {
  TBitmap32* Surface = nullptr;
  TPoint LogicalToSurface;   // add to a logical point to get its surface point
  TRegion Clip;              // effective clip, surface coordinates, within the surface
};
// The drawing view of a live DC (false for a stale handle or a DC without pixels).
bool GetDCView(HDC dc, TDCView& view);

}  // namespace detail

}  // namespace qx
