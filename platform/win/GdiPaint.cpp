/*
 * Pixel primitives for the GDI drawing code. TCanvasTarget::Open collects a DC's surface,
 * logical-to-surface offset and clip; ResolveBrush, ResolveBrushFill and ResolvePen turn the
 * selected objects into colours or a repeating pattern. PaintRegion, PaintRegionFill and
 * PaintPixel then write pixels through ApplyRop2 within that clip. Callers open a target, resolve,
 * and paint in surface coordinates.
 */
#include "platform/win/GdiPaint.h"

#include <algorithm>

namespace qx::detail {

// Gives false for a stale DC, or for a DC with no surface or an empty one; in that case the fields
// set so far must not be used.
bool TCanvasTarget::Open(HDC dc) {
  DC = FindDC(dc);
  if (!DC) return false;
  Surface = DC->Pixels();
  if (!Surface || Surface->Empty()) return false;
  Offset = DC->LogicalToSurface();
  Clip = DC->EffectiveClip();
  return true;
}

bool ResolveBrush(const TGdiDC& dc, uintptr_t brush, TColor32& color) {
  // Small values are system colour indexes + 1 (COLOR_WINDOW + 1).
  if (brush >= 1 && brush <= 31) {
    // Example: value 6 reads GetSysColor(5). Real ids start at 0x10000, so they never fall in this
    // range.
    color = ColorRefToColor32(COLORREF(GetSysColor(int(brush - 1))));
    return true;
  }
  auto* b = FindGdiObjectAs<TGdiBrush>(brush, TGdiKind::Brush);
  if (!b) return false;
  // Order of precedence: DC colour, system colour, null style, pattern, plain colour.
  if (b->UseDCColor) {
    color = ColorRefToColor32(dc.State.DCBrushColor);
    return true;
  }
  if (b->SysColorIndex >= 0) {
    color = ColorRefToColor32(COLORREF(GetSysColor(b->SysColorIndex)));
    return true;
  }
  if (b->Brush.lbStyle == BS_NULL) return false;
  // A pattern brush resolves to its first pixel, forced opaque.
  color = b->Pattern ? (b->Pattern->Pixel(0, 0) | 0xFF000000u) : ColorRefToColor32(b->Brush.lbColor);
  return true;
}

bool ResolveBrushFill(const TGdiDC& dc, uintptr_t brush, TBrushFill& fill) {
  if (!ResolveBrush(dc, brush, fill.Color)) return false;
  // Reset so that a reused fill does not keep an old pattern.
  fill.Pattern = nullptr;
  if (auto* b = FindGdiObjectAs<TGdiBrush>(brush, TGdiKind::Brush); b && b->Pattern) {
    fill.Pattern = b->Pattern;
    fill.Origin = dc.DeviceToSurface();
  }
  return true;
}

void PaintRegionFill(TCanvasTarget& t, TRegion shape, const TBrushFill& fill, int rop2) {
  if (!fill.Pattern) {
    PaintRegion(t, std::move(shape), fill.Color, rop2);
    return;
  }
  // R2_NOP changes nothing, so the region is not walked.
  if (rop2 == R2_NOP) return;
  shape.Intersect(t.Clip);
  for (const TRect& r : shape.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      TColor32* row = t.Surface->ScanLine(y);
      for (int x = r.Left; x < r.Right; ++x) row[x] = ApplyRop2(rop2, fill.At(x, y), row[x]);
    }
  }
  t.Surface->Changed();
}

bool ResolvePen(const TGdiDC& dc, TPenInfo& pen) {
  auto* p = FindGdiObjectAs<TGdiPen>(dc.State.Pen, TGdiKind::Pen);
  if (!p || p->Pen.lopnStyle == UINT(PS_NULL)) return false;
  pen.Color = ColorRefToColor32(p->UseDCColor ? dc.State.DCPenColor : p->Pen.lopnColor);
  pen.Width = std::max(1, p->Pen.lopnWidth.X);
  pen.Style = p->Pen.lopnStyle;
  return true;
}

// Example: rop2 7 gives table 6, bits 1 and 2, which is P XOR D; rop2 1 gives 0, black; rop2 16
// gives 15, white. Alpha takes no part in the result.
TColor32 ApplyRop2(int rop2, TColor32 P, TColor32 D) {
  switch (rop2) {
    case R2_COPYPEN: return P | 0xFF000000u;
    case R2_NOP: return D;
    default: break;
  }
  // (rop2 - 1) is the truth table, bit (2 * P + D).
  const uint32_t table = uint32_t(rop2 - 1) & 0xF;
  uint32_t r = 0;
  if (table & 1) r |= ~P & ~D;
  if (table & 2) r |= ~P & D;
  if (table & 4) r |= P & ~D;
  if (table & 8) r |= P & D;
  return (r & 0x00FFFFFFu) | 0xFF000000u;
}

void PaintRegion(TCanvasTarget& t, TRegion shape, TColor32 color, int rop2) {
  if (rop2 == R2_NOP) return;
  shape.Intersect(t.Clip);
  for (const TRect& r : shape.Rects()) {
    for (int y = r.Top; y < r.Bottom; ++y) {
      TColor32* row = t.Surface->ScanLine(y);
      if (rop2 == R2_COPYPEN) {
        // Copy mode needs no read of the destination, so the span is filled directly.
        std::fill(row + r.Left, row + r.Right, color | 0xFF000000u);
      } else {
        for (int x = r.Left; x < r.Right; ++x) row[x] = ApplyRop2(rop2, color, row[x]);
      }
    }
  }
  t.Surface->Changed();
}

void PaintPixel(TCanvasTarget& t, TPoint p, TColor32 color, int rop2) {
  // The clip test keeps PixelPtr inside the clip.
  if (!t.Clip.Contains(p)) return;
  TColor32& d = *t.Surface->PixelPtr(p.X, p.Y);
  d = ApplyRop2(rop2, color, d);
}

}  // namespace qx::detail
