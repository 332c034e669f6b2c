// Rectangles, region fills, outlines, filled shapes and single pixels.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/win/Gdi.h"
#include "platform/win/GdiPaint.h"

namespace qx {

using detail::TCanvasTarget;
using detail::TPenInfo;
using detail::TRegion;

namespace {

TRect Normal(int left, int top, int right, int bottom) { return detail::ClampRect({left, top, right, bottom}); }

TRect ToSurface(const TCanvasTarget& t, const TRect& r) { return t.ToSurface(r); }

// Builds the frame as r minus r shrunk by w horizontally and h vertically. For r = {0,0,10,6} with
// w = h = 1, inner is {1,1,9,5}, leaving a one-pixel border. When r is too small to have an inner
// part, the whole of r is the frame.
TRegion FrameOf(const TRect& r, int w, int h) {
  TRegion frame(r);
  TRect inner = r;
  inner.Inflate(-w, -h);
  if (!inner.IsEmpty()) frame.Subtract(inner);
  return frame;
}

// On/off run lengths of the styled 1-pixel pens.
const std::vector<int>& DashPattern(UINT style) {
  // An empty pattern means solid. Run lengths alternate on and off, starting with on, so the dash
  // pattern paints 18 pixels and skips 6.
  static const std::vector<int> solid;
  static const std::vector<int> dash{18, 6};
  static const std::vector<int> dot{3, 3};
  static const std::vector<int> dashDot{9, 6, 3, 6};
  static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH: return dash;
    case PS_DOT: return dot;
    case PS_DASHDOT: return dashDot;
    case PS_DASHDOTDOT: return dashDotDot;
    default: return solid;
  }
}

// A classic aliased line from a to b (surface coordinates), b itself left out.
// Wide pens stamp a square of the pen width on every point; styled pens are
// dashed when 1 pixel wide.
// Lines longer than this are first cut to the clip's neighbourhood, so a
// far-away end point costs nothing; shorter ones are drawn exactly.
constexpr int kExactLineLength = 1 << 15;

// Liang-Barsky: the part of a-b inside box, rounded to whole pixels; false when none.
bool ClipSegment(TPoint& a, TPoint& b, const TRect& box) {
  // Tracks the part of a-b inside box as t from t0 to t1. Each edge gives a p and q pair; p == 0
  // means the line runs parallel to that edge and is rejected when it lies outside. Example: a =
  // (-10,0), b = (10,0), box {0,0,5,5}: the left edge gives t0 = 0.5, the right gives t1 = 0.75,
  // so a becomes (0,0) and b (5,0).
  double t0 = 0, t1 = 1;
  const double dx = double(b.X) - a.X, dy = double(b.Y) - a.Y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {double(a.X) - box.Left, double(box.Right) - a.X, double(a.Y) - box.Top,
                       double(box.Bottom) - a.Y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, r);
    else
      t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // a is overwritten first, so both ends are computed from the saved start.
  const TPoint start = a;
  a = {int(std::lround(start.X + t0 * dx)), int(std::lround(start.Y + t0 * dy))};
  b = {int(std::lround(start.X + t1 * dx)), int(std::lround(start.Y + t1 * dy))};
  return true;
}

// Draws the line by error-term stepping from a until p reaches b, so b itself is never painted.
// The stepping is exact for lines up to kExactLineLength.
void DrawLine(TCanvasTarget& t, TPoint a, TPoint b, const TPenInfo& pen, int rop2) {
  if (std::max(std::abs(b.X - a.X), std::abs(b.Y - a.Y)) > kExactLineLength) {
    if (t.Clip.IsEmpty()) return;
    TRect box = t.Clip.Bounds();
    // The box grows by the pen width plus 2 so wide stamps centred just outside the clip still
    // reach into it.
    box.Inflate(pen.Width + 2, pen.Width + 2);
    if (!ClipSegment(a, b, box)) return;
    // When clipping shrinks the line to one point, b is nudged one pixel so the loop still paints
    // that point.
    if (a == b) b.X += a.X < box.Right ? 1 : -1;
  }
  const int dx = std::abs(b.X - a.X);
  const int dy = -std::abs(b.Y - a.Y);
  const int sx = a.X < b.X ? 1 : -1;
  const int sy = a.Y < b.Y ? 1 : -1;
  int err = dx + dy;
  // Dashes apply only to 1-pixel pens; wider pens are always solid.
  const std::vector<int>& pattern = pen.Width == 1 ? DashPattern(pen.Style) : DashPattern(PS_SOLID);
  size_t segment = 0;
  int left = pattern.empty() ? 0 : pattern[0];
  std::vector<TRect> stamps;
  TPoint p = a;
  while (p != b) {
    const bool on = pattern.empty() || segment % 2 == 0;
    if (on) {
      if (pen.Width == 1) {
        detail::PaintPixel(t, p, pen.Color, rop2);
      } else {
        // Centres a pen.Width square on p. Width 3 gives lo = 1 and covers p-1 to p+1; width 4
        // gives lo = 2 and covers p-2 to p+1.
        const int lo = pen.Width / 2;
        stamps.push_back({p.X - lo, p.Y - lo, p.X - lo + pen.Width, p.Y - lo + pen.Width});
      }
    }
    // The pattern advances on every stepped pixel, off pixels included. left counts the pixels
    // remaining in the current run.
    if (!pattern.empty() && --left == 0) {
      segment = (segment + 1) % pattern.size();
      left = pattern[segment];
    }
    // Comparing the doubled error against dy and dx decides whether x, y or both (a diagonal step)
    // advance.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      p.X += sx;
    }
    if (e2 <= dx) {
      err += dx;
      p.Y += sy;
    }
  }
  // The stamps are painted as one region, so pixels where squares overlap get the raster op only
  // once. This matters for ops such as R2_NOT, which would otherwise undo themselves.
  if (!stamps.empty()) detail::PaintRegion(t, TRegion(stamps), pen.Color, rop2);
}

// Paints a filled shape with the selected pen and brush: outline = shape minus
// inner, interior = inner (pen drawn inside the shape's bounds).
BOOL PaintShape(HDC dc, const TRegion& outer, const TRegion& inner) {
  // The brush fills inner when a pen exists and the whole outer shape otherwise. The pen then
  // paints outer minus inner. Both use the DC's current rop2.
  TCanvasTarget t;
  // This pattern recurs below: a known DC with nothing to draw on gives TRUE, while an unknown DC
  // gives FALSE.
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  const int rop2 = t.DC->State.Rop2;
  detail::TBrushFill brush;
  TPenInfo pen;
  const bool hasPen = detail::ResolvePen(*t.DC, pen);
  if (detail::ResolveBrushFill(*t.DC, t.DC->State.Brush, brush))
    detail::PaintRegionFill(t, hasPen ? inner : outer, brush, rop2);
  if (hasPen) {
    TRegion outline(outer);
    outline.Subtract(inner);
    detail::PaintRegion(t, std::move(outline), pen.Color, rop2);
  }
  return TRUE;
}

// Gives 0 when the DC is unknown or ResolvePen fails. The shape functions treat 0 as "no pen".
int PenWidth(HDC dc) {
  TPenInfo pen;
  detail::TGdiDC* d = detail::FindDC(dc);
  return d && detail::ResolvePen(*d, pen) ? pen.Width : 0;
}

}  // namespace

// The brush comes from the argument, not the selected one, and the fill always uses R2_COPYPEN
// whatever the DC's rop2.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  TCanvasTarget t;
  if (!rect) return FALSE;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  detail::TBrushFill fill;
  if (!detail::ResolveBrushFill(*t.DC, IdFromHandle(brush), fill)) return FALSE;
  detail::PaintRegionFill(t, TRegion(ToSurface(t, Normal(rect->Left, rect->Top, rect->Right, rect->Bottom))), fill,
                          R2_COPYPEN);
  return TRUE;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  TCanvasTarget t;
  if (!rect) return FALSE;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  TColor32 color = 0;
  // The frame uses a single solid colour from ResolveBrush, not a pattern fill.
  if (!detail::ResolveBrush(*t.DC, IdFromHandle(brush), color)) return FALSE;
  const TRect r = ToSurface(t, Normal(rect->Left, rect->Top, rect->Right, rect->Bottom));
  detail::PaintRegion(t, FrameOf(r, 1, 1), color, R2_COPYPEN);
  return TRUE;
}

BOOL InvertRect(HDC dc, const RECT* rect) {
  TCanvasTarget t;
  if (!rect) return FALSE;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  detail::PaintRegion(t, TRegion(ToSurface(t, Normal(rect->Left, rect->Top, rect->Right, rect->Bottom))), 0,
                      R2_NOT);
  return TRUE;
}

BOOL DrawFocusRect(HDC dc, const RECT* rect) {
  TCanvasTarget t;
  if (!rect) return FALSE;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  // Every other pixel of the frame is inverted, so drawing it twice removes it.
  const TRect r = ToSurface(t, Normal(rect->Left, rect->Top, rect->Right, rect->Bottom));
  // Pixels are inverted by parity relative to r's corner, so every call hits the same pixels. The
  // frame is clipped by hand because the pixels are written directly.
  TRegion frame = FrameOf(r, 1, 1);
  frame.Intersect(t.Clip);
  for (const TRect& part : frame.Rects())
    for (int y = part.Top; y < part.Bottom; ++y)
      for (int x = part.Left; x < part.Right; ++x)
        if (((x - r.Left) + (y - r.Top)) % 2 == 0) {
          TColor32& p = *t.Surface->PixelPtr(x, y);
          p = detail::ApplyRop2(R2_NOT, 0, p);
        }
  // Direct pixel writes bypass the paint helpers, so the surface is told of the change here.
  t.Surface->Changed();
  return TRUE;
}

BOOL FillRgn(HDC dc, HRGN region, HBRUSH brush) {
  TCanvasTarget t;
  TRegion* r = detail::RegionFromHandle(region);
  if (!r) return FALSE;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  detail::TBrushFill fill;
  if (!detail::ResolveBrushFill(*t.DC, IdFromHandle(brush), fill)) return FALSE;
  // Works on a copy, so the caller's region keeps its logical coordinates.
  TRegion shape(*r);
  shape.Offset(t.Offset.X, t.Offset.Y);
  detail::PaintRegionFill(t, std::move(shape), fill, R2_COPYPEN);
  return TRUE;
}

BOOL FrameRgn(HDC dc, HRGN region, HBRUSH brush, int width, int height) {
  TCanvasTarget t;
  TRegion* r = detail::RegionFromHandle(region);
  if (!r || width < 1 || height < 1) return FALSE;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  TColor32 color = 0;
  if (!detail::ResolveBrush(*t.DC, IdFromHandle(brush), color)) return FALSE;
  // The frame is the region minus its erosion by width x height.
  TRegion eroded(*r);
  for (int i = 0; i < width && !eroded.IsEmpty(); ++i) {
    TRegion a(eroded), b(eroded);
    eroded.Intersect(a.Offset(1, 0)).Intersect(b.Offset(-1, 0));
  }
  for (int i = 0; i < height && !eroded.IsEmpty(); ++i) {
    TRegion a(eroded), b(eroded);
    eroded.Intersect(a.Offset(0, 1)).Intersect(b.Offset(0, -1));
  }
  TRegion frame(*r);
  frame.Subtract(eroded);
  frame.Offset(t.Offset.X, t.Offset.Y);
  detail::PaintRegion(t, std::move(frame), color, R2_COPYPEN);
  return TRUE;
}

// Fills with the brush currently selected into the DC.
BOOL PaintRgn(HDC dc, HRGN region) {
  detail::TGdiDC* d = detail::FindDC(dc);
  if (!d) return FALSE;
  return FillRgn(dc, region, HandleFromId<HBRUSH>(d->State.Brush));
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  TCanvasTarget t;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  const TRect r = ToSurface(t, Normal(left, top, right, bottom));
  const int w = PenWidth(dc);
  if (w == 0) {
    // Without a pen the interior is one pixel smaller at the right and bottom, as classic code expects.
    return PaintShape(dc, TRegion({r.Left, r.Top, r.Right - 1, r.Bottom - 1}),
                      TRegion({r.Left, r.Top, r.Right - 1, r.Bottom - 1}));
  }
  // The pen outline lies w pixels inside r. The interior is r shrunk by w on every side.
  TRect inner = r;
  inner.Inflate(-w, -w);
  return PaintShape(dc, TRegion(r), TRegion(inner));
}

BOOL RoundRect(HDC dc, int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  TCanvasTarget t;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  const TRect r = ToSurface(t, Normal(left, top, right, bottom));
  const int w = PenWidth(dc);
  TRect inner = r;
  inner.Inflate(-w, -w);
  // The inner corner size shrinks by 2w, so the inner curve runs parallel to the outer one.
  return PaintShape(dc, TRegion::RoundRect(r, cornerWidth, cornerHeight),
                    TRegion::RoundRect(inner, cornerWidth - 2 * w, cornerHeight - 2 * w));
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
  TCanvasTarget t;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  const TRect r = ToSurface(t, Normal(left, top, right, bottom));
  const int w = PenWidth(dc);
  TRect inner = r;
  inner.Inflate(-w, -w);
  return PaintShape(dc, TRegion::Ellipse(r), TRegion::Ellipse(inner));
}

BOOL Polygon(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  TCanvasTarget t;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  std::vector<TPoint> pts(points, points + count);
  for (TPoint& p : pts) p = t.ToSurface(p.X, p.Y);  // clamped, so offsets cannot overflow
  const int rop2 = t.DC->State.Rop2;
  detail::TBrushFill brush;
  if (detail::ResolveBrushFill(*t.DC, t.DC->State.Brush, brush))
    detail::PaintRegionFill(t, TRegion::Polygon(pts.data(), count, t.DC->State.PolyFillMode), brush, rop2);
  TPenInfo pen;
  if (detail::ResolvePen(*t.DC, pen))
    for (int i = 0; i < count; ++i) DrawLine(t, pts[size_t(i)], pts[size_t((i + 1) % count)], pen, rop2);
  return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  TCanvasTarget t;
  if (!t.Open(dc)) return detail::FindDC(dc) ? TRUE : FALSE;
  TPenInfo pen;
  if (!detail::ResolvePen(*t.DC, pen)) return TRUE;
  // No closing edge is drawn, and the final point is left out.
  for (int i = 0; i + 1 < count; ++i)
    DrawLine(t, t.ToSurface(points[i].X, points[i].Y), t.ToSurface(points[i + 1].X, points[i + 1].Y), pen,
             t.DC->State.Rop2);
  return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
  detail::TGdiDC* d = detail::FindDC(dc);
  if (!d) return FALSE;
  const TPoint from = d->State.Position;
  // The current position moves to (x, y) even when nothing is drawn because the DC has no surface
  // or no pen.
  d->State.Position = {x, y};
  TCanvasTarget t;
  if (!t.Open(dc)) return TRUE;
  TPenInfo pen;
  if (detail::ResolvePen(*t.DC, pen))
    DrawLine(t, t.ToSurface(from.X, from.Y), t.ToSurface(x, y), pen, t.DC->State.Rop2);
  return TRUE;
}

int SetPolyFillMode(HDC dc, int mode) {
  detail::TGdiDC* d = detail::FindDC(dc);
  // Only ALTERNATE and WINDING are accepted. The return value is the previous mode, or 0 for a bad
  // DC or mode.
  if (!d || (mode != ALTERNATE && mode != WINDING)) return 0;
  const int previous = d->State.PolyFillMode;
  d->State.PolyFillMode = mode;
  return previous;
}

int GetPolyFillMode(HDC dc) {
  detail::TGdiDC* d = detail::FindDC(dc);
  return d ? d->State.PolyFillMode : 0;
}

COLORREF GetPixel(HDC dc, int x, int y) {
  TCanvasTarget t;
  if (!t.Open(dc)) return CLR_INVALID;
  const TPoint p = t.ToSurface(x, y);
  // Points outside the DC's clip read as CLR_INVALID even when they lie on the surface.
  if (!t.Clip.Contains(p)) return CLR_INVALID;
  return detail::Color32ToColorRef(t.Surface->Pixel(p.X, p.Y));
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
  TCanvasTarget t;
  if (!t.Open(dc)) return CLR_INVALID;
  const TPoint p = t.ToSurface(x, y);
  if (!t.Clip.Contains(p)) return CLR_INVALID;
  const TColor32 c = detail::ColorRefToColor32(color);
  t.Surface->SetPixel(p.X, p.Y, c);
  t.Surface->Changed();
  // Returns the colour as stored, after conversion to TColor32 and back.
  return detail::Color32ToColorRef(c);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
  return SetPixel(dc, x, y, color) != CLR_INVALID ? TRUE : FALSE;
}

}  // namespace qx
