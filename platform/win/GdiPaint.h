// Internal: the pixel work shared by the GDI drawing units: resolving pens and
// brushes to pixels, raster operations, and painting a region or single pixels
// through a DC's clip. Not for use outside the GDI units.
#pragma once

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
