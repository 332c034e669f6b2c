// Internal: the pixel work shared by the GDI drawing units: resolving pens and
// brushes to pixels, raster operations, and painting a region or single pixels
// through a DC's clip. Not for use outside the GDI units.
#pragma once

#include <memory>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/DeviceContextState.h"

namespace qx::detail {

// A DC made ready for drawing: its surface, logical-to-surface offset and clip.
struct TCanvasTarget {
  TGdiDC* DC = nullptr;
  TBitmap32* Surface = nullptr;
  TPoint Offset;   // logical + Offset = surface
  TRegion Clip;    // surface coordinates
  bool Open(HDC dc);
  TPoint ToSurface(int x, int y) const {
    const TPoint p = ClampPoint({x, y});
    return {p.X + Offset.X, p.Y + Offset.Y};
  }
  TRect ToSurface(const TRect& logical) const {
    TRect r = ClampRect(logical);
    r.Offset(Offset.X, Offset.Y);
    return r;
  }
};

// Resolves a brush (object, system colour index + 1, DC brush) to an opaque
// colour; false for the null brush or a stale handle.
bool ResolveBrush(const TGdiDC& dc, uintptr_t brush, TColor32& color);
// What a brush paints: one colour, or a pattern that repeats from the DC's
// device origin (surface coordinates).
struct TBrushFill {
  TColor32 Color = 0;
  std::shared_ptr<const TBitmap32> Pattern;
  TPoint Origin;
  TColor32 At(int x, int y) const {
    if (!Pattern) return Color;
    const int w = Pattern->Width(), h = Pattern->Height();
    const int px = int((int64_t(x) - Origin.X) % w), py = int((int64_t(y) - Origin.Y) % h);
    return Pattern->Pixel(px < 0 ? px + w : px, py < 0 ? py + h : py) | 0xFF000000u;
  }
};
// As ResolveBrush, with the pattern of a pattern brush (ResolveBrush gives
// its first pixel).
bool ResolveBrushFill(const TGdiDC& dc, uintptr_t brush, TBrushFill& fill);
// Paints shape (surface coordinates) with a brush within the target's clip.
void PaintRegionFill(TCanvasTarget& t, TRegion shape, const TBrushFill& fill, int rop2);

// The selected pen: its colour, width and style; false for the null pen.
struct TPenInfo {
  TColor32 Color = 0xFF000000;
  int Width = 1;
  UINT Style = 0;
};
bool ResolvePen(const TGdiDC& dc, TPenInfo& pen);

// Binary raster operation (R2_*) of pen colour P over destination D: RGB by the
// operation's truth table; the result is opaque (R2_NOP leaves D).
TColor32 ApplyRop2(int rop2, TColor32 P, TColor32 D);

// Paints shape (surface coordinates) within the target's clip.
void PaintRegion(TCanvasTarget& t, TRegion shape, TColor32 color, int rop2);
// One pixel, if inside the clip.
void PaintPixel(TCanvasTarget& t, TPoint surfacePoint, TColor32 color, int rop2);

}  // namespace qx::detail
