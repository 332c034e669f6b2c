/*
 * Turns rectangles, circles and point lists into filled or stroked vector shapes on 32-bit
 * bitmaps, using the graphics layer's polygon and polyline fillers. RoundShape builds a rounded
 * outline from four quarter-circle arcs. Ring and Circle pass an outer and an inner outline
 * together under the alternate fill rule, so the overlap stays empty. The layer helpers paint into
 * a new bitmap set up by PrepareCanvas. They then either blank the rows outside a band and compose
 * the layer over the target, or copy frames pixel for pixel into a strip.
 */
#include "apps/qxskin-art/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qx::art {

void PrepareCanvas(TBitmap32& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  bitmap.Clear(0);
  bitmap.SetDrawMode(dmBlend);
  bitmap.SetCombineMode(cmMerge);
  bitmap.ResetClipRect();
}

TFloatRect Box(double x, double y, double w, double h) { return {x, y, x + w, y + h}; }

namespace {

// Points of a quarter circle around (cx, cy), screen angles in degrees
// (0 = right, 90 = down), from `from` to `from + 90`.
void AddCorner(TArrayOfFloatPoint& out, double cx, double cy, double r, double from) {
  if (r <= 0) {  // a sharp corner: its centre is the corner itself
    out.push_back({cx, cy});
    return;
  }
  // The arc gets about two segments per pixel of radius, never fewer than four, and both ends are
  // emitted. So r = 3 gives 6 steps and 7 points, r = 1 gives 4 steps and 5 points, and
  // neighbouring arcs join by straight edges.
  const int steps = std::max(4, int(std::ceil(r * 2)));
  for (int i = 0; i <= steps; ++i) {
    const double a = (from + 90.0 * i / steps) * std::numbers::pi / 180;
    out.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
}

}  // namespace

TArrayOfFloatPoint RoundShape(const TFloatRect& r, const TCorners& c) {
  // Radii are clamped to half the shorter side so opposite arcs cannot cross; in a 10 x 6
  // rectangle a radius of 4 becomes 3.
  const double limit = std::min(r.Width(), r.Height()) / 2;
  const double tl = std::min(c.TopLeft, limit), tr = std::min(c.TopRight, limit);
  const double br = std::min(c.BottomRight, limit), bl = std::min(c.BottomLeft, limit);
  TArrayOfFloatPoint out;
  // Clockwise on the screen, starting at the top-left corner.
  AddCorner(out, r.Left + tl, r.Top + tl, tl, 180);
  AddCorner(out, r.Right - tr, r.Top + tr, tr, 270);
  AddCorner(out, r.Right - br, r.Bottom - br, br, 0);
  AddCorner(out, r.Left + bl, r.Bottom - bl, bl, 90);
  return out;
}

void Fill(TBitmap32& b, const TArrayOfFloatPoint& shape, TColor32 color) { PolygonFS(b, shape, color, pfWinding); }

void FillRect(TBitmap32& b, int x, int y, int w, int h, TColor32 color) { b.FillRectTS(x, y, x + w, y + h, color); }

void FillRound(TBitmap32& b, const TFloatRect& r, const TCorners& corners, TColor32 color) {
  Fill(b, RoundShape(r, corners), color);
}

void Ring(TBitmap32& b, const TFloatRect& r, const TCorners& c, TColor32 color, double width) {
  const TFloatRect inner{r.Left + width, r.Top + width, r.Right - width, r.Bottom - width};
  // Inner radii shrink by the ring width so the inner arcs share their centres with the outer
  // ones. A radius of 3 with width 1 gives 2, and a radius at or below the width gives a sharp
  // inner corner.
  auto shrink = [width](double radius) { return std::max(0.0, radius - width); };
  TArrayOfArrayOfFloatPoint ring{RoundShape(r, c)};
  // When the width eats the whole rectangle no inner outline is added, and the outer shape is
  // filled solid.
  if (inner.Width() > 0 && inner.Height() > 0)
    ring.push_back(RoundShape(inner, {shrink(c.TopLeft), shrink(c.TopRight), shrink(c.BottomRight),
                                      shrink(c.BottomLeft)}));
  // Under the alternate rule, points inside both outlines are left out, which leaves only the band
  // between them.
  PolyPolygonFS(b, ring, color, pfAlternate);
}

void Panel(TBitmap32& b, const TFloatRect& r, const TCorners& corners, TColor32 face, TColor32 border) {
  FillRound(b, r, corners, face);
  Ring(b, r, corners, border);
}

void Disc(TBitmap32& b, double cx, double cy, double radius, TColor32 color) {
  PolygonFS(b, BuildCircle(cx, cy, radius, 64), color, pfWinding);
}

void Circle(TBitmap32& b, double cx, double cy, double radius, TColor32 color, double width) {
  TArrayOfArrayOfFloatPoint ring{BuildCircle(cx, cy, radius, 64), BuildCircle(cx, cy, radius - width, 64)};
  PolyPolygonFS(b, ring, color, pfAlternate);
}

void Stroke(TBitmap32& b, const TArrayOfFloatPoint& points, TColor32 color, double width, bool closed,
            TEndStyle end, TJoinStyle join) {
  PolylineFS(b, points, color, closed, width, join, end);
}

void Chevron(TBitmap32& b, double cx, double cy, TDir dir, double span, double depth, TColor32 color,
             double width) {
  // Half-sizes centre the glyph on (cx, cy). Pointing Down with span 8 and depth 4, the arms start
  // at (cx − 4, cy − 2) and (cx + 4, cy − 2) and meet at (cx, cy + 2).
  const double s = span / 2, d = depth / 2;
  TArrayOfFloatPoint pts;
  switch (dir) {
    case TDir::Down: pts = {{cx - s, cy - d}, {cx, cy + d}, {cx + s, cy - d}}; break;
    case TDir::Up: pts = {{cx - s, cy + d}, {cx, cy - d}, {cx + s, cy + d}}; break;
    case TDir::Right: pts = {{cx - d, cy - s}, {cx + d, cy}, {cx - d, cy + s}}; break;
    case TDir::Left: pts = {{cx + d, cy - s}, {cx - d, cy}, {cx + d, cy + s}}; break;
  }
  Stroke(b, pts, color, width, false, esRound, jsRound);
}

void Cross(TBitmap32& b, double cx, double cy, double half, TColor32 color, double width) {
  // The two diagonals are outlined as stroke polygons with butt ends and filled with the winding
  // rule, so the square where they cross stays filled instead of cancelling out.
  PolyPolygonFS(b,
                BuildPolyPolyline({{{cx - half, cy - half}, {cx + half, cy + half}},
                                   {{cx + half, cy - half}, {cx - half, cy + half}}},
                                  false, width, jsMiter, esButt),
                color, pfWinding);
}

void CheckMark(TBitmap32& b, double cx, double cy, double size, TColor32 color, double width) {
  const double u = size / 10;
  Stroke(b, {{cx - 4.0 * u, cy + 0.2 * u}, {cx - 1.2 * u, cy + 3.0 * u}, {cx + 4.2 * u, cy - 3.2 * u}}, color, width,
         false, esRound, jsRound);
}

void PixelTriangle(TBitmap32& b, int lo, int start, TDir dir, int base, int depth, TColor32 color) {
  for (int k = 0; k < depth; ++k) {
    // tipFirst widens as k rises and baseFirst narrows, each centred by (base − width) / 2. With
    // base 7 and depth 4, tipFirst gives 1, 3, 5, 7 and baseFirst gives 7, 5, 3, 1. Up and Left
    // use tipFirst, so the tip sits at start; Down and Right use baseFirst, so the tip is the last
    // row or column.
    const int tipFirst = base - 2 * (depth - 1 - k), baseFirst = base - 2 * k;
    switch (dir) {
      case TDir::Up: FillRect(b, lo + (base - tipFirst) / 2, start + k, tipFirst, 1, color); break;
      case TDir::Down: FillRect(b, lo + (base - baseFirst) / 2, start + k, baseFirst, 1, color); break;
      case TDir::Left: FillRect(b, start + k, lo + (base - tipFirst) / 2, 1, tipFirst, color); break;
      case TDir::Right: FillRect(b, start + k, lo + (base - baseFirst) / 2, 1, baseFirst, color); break;
    }
  }
}

void BandLayer(TBitmap32& b, int top, int bottom, const std::function<void(TBitmap32&)>& paint) {
  TBitmap32 layer;
  PrepareCanvas(layer, b.Width(), b.Height());
  paint(layer);
  for (int y = 0; y < layer.Height(); ++y)
    if (y < top || y >= bottom) std::fill_n(layer.ScanLine(y), layer.Width(), TColor32(0));
  layer.DrawTo(b);
}

void PaintFrames(TBitmap32& strip, int count, bool vertical, const std::function<void(TBitmap32&, int)>& paint) {
  // This is integer division: a 340-wide strip with 5 frames gives 68-wide frames, and any
  // remainder columns of the strip are left as they were.
  const int fw = vertical ? strip.Width() : strip.Width() / count;
  const int fh = vertical ? strip.Height() / count : strip.Height();
  for (int i = 0; i < count; ++i) {
    TBitmap32 frame;
    PrepareCanvas(frame, fw, fh);
    paint(frame, i);
    const int x = vertical ? 0 : i * fw, y = vertical ? i * fh : 0;
    // An exact copy, colour and alpha.
    for (int row = 0; row < fh; ++row) std::copy_n(frame.ScanLine(row), fw, strip.ScanLine(y + row) + x);
  }
}

}  // namespace qx::art
