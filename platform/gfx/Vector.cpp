// Polygon fill: cairo turns the polygons into an A8 coverage mask of their
// clipped bounding box; the mask is then blended into the bitmap row by row.
#include "platform/gfx/Vector.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/Bitmap32.h"

namespace qx {

namespace {

// Integer bounds are held inside this range before they meet the clip.
constexpr double kCoordinateLimit = double(1 << 30);
// Contours are cut this far outside the mask (pixels).
constexpr double kClipMargin = 2.0;

// A NaN or infinite coordinate makes the whole contour unusable.
bool Finite(const TFloatPoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// At least two finite points; contours that have fewer than three points when they reach cairo are
// dropped later.
bool Usable(const TArrayOfFloatPoint& contour) {
  return contour.size() >= 2 && std::all_of(contour.begin(), contour.end(), Finite);
}

// Cuts a closed contour to the box (Sutherland-Hodgman, one box side at a
// time). Inside the box every point keeps its winding number, so both fill
// rules give the same coverage there; cairo then only sees small coordinates
// (its 24.8 fixed point would wrap around for far-away vertices).
TArrayOfFloatPoint ClipContour(const TArrayOfFloatPoint& contour, const TFloatRect& box) {
  TArrayOfFloatPoint current = contour;
  TArrayOfFloatPoint next;
  // Each pass keeps the part of the polygon on the inside of one box side; an empty result stops
  // early and is returned empty.
  for (int side = 0; side < 4 && !current.empty(); ++side) {
    const auto inside = [&](const TFloatPoint& p) {
      switch (side) {
        case 0: return p.X >= box.Left;
        case 1: return p.X <= box.Right;
        case 2: return p.Y >= box.Top;
        default: return p.Y <= box.Bottom;
      }
    };
    // Called only for an edge whose ends lie on opposite sides of the line, so the divisor is
    // never zero; t is the fraction of the way from a to b where the edge meets the line.
    const auto cross = [&](const TFloatPoint& a, const TFloatPoint& b) {
      const double edge = side == 0 ? box.Left : side == 1 ? box.Right : side == 2 ? box.Top : box.Bottom;
      if (side < 2) {
        const double t = (edge - a.X) / (b.X - a.X);
        return TFloatPoint{edge, a.Y + t * (b.Y - a.Y)};
      }
      const double t = (edge - a.Y) / (b.Y - a.Y);
      return TFloatPoint{a.X + t * (b.X - a.X), edge};
    };
    next.clear();
    for (size_t i = 0; i < current.size(); ++i) {
      const TFloatPoint& a = current[i];
      // The modulo wraps the last point to the first, closing the contour.
      const TFloatPoint& b = current[(i + 1) % current.size()];
      const bool ina = inside(a);
      const bool inb = inside(b);
      // Keeps a when it is inside, and adds the crossing point when the edge from a to b enters or
      // leaves the inside.
      if (ina) next.push_back(a);
      if (ina != inb) next.push_back(cross(a, b));
    }
    std::swap(current, next);
  }
  return current;
}

void FillWith(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& points, TPolyFillMode mode,
              const TCustomPolygonFiller& filler) {
  if (bitmap.Empty()) return;
  detail::TCoverageMask mask;
  // Nothing is filled when no usable contour reaches the clip.
  if (!detail::RasterizePolygons(points, mode, bitmap.ClipRect(), mask)) return;
  const TRect& b = mask.Bounds;
  for (int y = b.Top; y < b.Bottom; ++y) {
    // Mask rows are Stride bytes apart and start at the mask's top row, so bitmap row y is mask
    // row y - b.Top.
    const uint8_t* row = mask.Data.data() + size_t(y - b.Top) * size_t(mask.Stride);
    // Skip the blank ends of the row.
    int first = 0;
    int last = b.Width();
    while (first < last && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    // The filler gets the span's coverage values along with its bitmap position and the bitmap's
    // combine mode.
    if (first < last)
      filler.FillSpan(bitmap.PixelPtr(b.Left + first, y), b.Left + first, y, last - first, row + first,
                      bitmap.CombineMode());
  }
  bitmap.Changed();
}

}  // namespace

namespace detail {

bool RasterizePolygons(const TArrayOfArrayOfFloatPoint& points, TPolyFillMode mode, const TRect& clip,
                       TCoverageMask& mask) {
  // The mask is reset first, so any false return leaves it empty.
  mask = TCoverageMask{};
  bool any = false;
  TFloatRect box{0, 0, 0, 0};
  // The box is the union of the bounds of usable contours only.
  for (const TArrayOfFloatPoint& contour : points) {
    if (!Usable(contour)) continue;
    const TFloatRect r = PolygonBounds(contour);
    if (!any) {
      box = r;
      any = true;
    } else {
      box = {std::min(box.Left, r.Left), std::min(box.Top, r.Top), std::max(box.Right, r.Right),
             std::max(box.Bottom, r.Bottom)};
    }
  }
  if (!any) return false;
  // Clamping to plus or minus 2^30 keeps the integer bounds inside int range even for far-away
  // points.
  const auto toInt = [](double v) { return int(std::clamp(v, -kCoordinateLimit, kCoordinateLimit)); };
  const TRect pixels{toInt(std::floor(box.Left)), toInt(std::floor(box.Top)), toInt(std::ceil(box.Right)),
                     toInt(std::ceil(box.Bottom))};
  TRect bounds;
  // The mask covers only the part of the polygons' pixel bounds that lies inside the clip.
  if (!IntersectRect(bounds, pixels, clip)) return false;

  mask.Bounds = bounds;
  // cairo chooses the A8 row stride; the buffer starts zeroed, so uncovered pixels read as no
  // coverage.
  mask.Stride = cairo_format_stride_for_width(CAIRO_FORMAT_A8, bounds.Width());
  mask.Data.assign(size_t(mask.Stride) * size_t(bounds.Height()), 0);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(mask.Data.data(), CAIRO_FORMAT_A8, bounds.Width(),
                                                                 bounds.Height(), mask.Stride);
  cairo_t* cr = cairo_create(surface);
  cairo_set_fill_rule(cr, mode == pfWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_antialias(cr, CAIRO_ANTIALIAS_DEFAULT);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  // Coordinates are shifted so that mask pixel (0, 0) is bitmap pixel (bounds.Left, bounds.Top).
  const double ox = bounds.Left;
  const double oy = bounds.Top;
  // The cutting window is the mask plus kClipMargin on each side, so the edges that clipping adds
  // lie outside the mask.
  const TFloatRect window{ox - kClipMargin, oy - kClipMargin, bounds.Right + kClipMargin,
                          bounds.Bottom + kClipMargin};
  // All contours go into one path before a single fill, so the fill rule is applied to all of them
  // together.
  for (const TArrayOfFloatPoint& contour : points) {
    if (!Usable(contour)) continue;
    const TFloatRect r = PolygonBounds(contour);
    // Contours already inside the window are used as they are; only the others are clipped.
    const bool within = r.Left >= window.Left && r.Right <= window.Right && r.Top >= window.Top &&
                        r.Bottom <= window.Bottom;
    const TArrayOfFloatPoint clipped = within ? TArrayOfFloatPoint{} : ClipContour(contour, window);
    const TArrayOfFloatPoint& use = within ? contour : clipped;
    // Fewer than three points enclose no area.
    if (use.size() < 3) continue;
    cairo_move_to(cr, use[0].X - ox, use[0].Y - oy);
    for (size_t i = 1; i < use.size(); ++i) cairo_line_to(cr, use[i].X - ox, use[i].Y - oy);
    cairo_close_path(cr);
  }
  cairo_fill(cr);
  cairo_destroy(cr);
  // Flushing before the destroy ensures that cairo's drawing is in mask.Data when the function
  // returns.
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  return true;
}

}  // namespace detail

TArrayOfFloatPoint FixedToFloatPoints(const TArrayOfFixedPoint& points) {
  TArrayOfFloatPoint out;
  out.reserve(points.size());
  for (const TFixedPoint& p : points) out.push_back({p.X / double(FixedOne), p.Y / double(FixedOne)});
  return out;
}

TArrayOfFixedPoint FloatToFixedPoints(const TArrayOfFloatPoint& points) {
  const auto fixed = [](double v) {
    const double f = std::round(v * FixedOne);
    // f == f is false only for NaN, which becomes 0; every other value, infinities included, is
    // clamped to the int32 range.
    if (!(f == f)) return TFixed(0);
    return TFixed(std::clamp(f, double(INT32_MIN), double(INT32_MAX)));
  };
  TArrayOfFixedPoint out;
  out.reserve(points.size());
  for (const TFloatPoint& p : points) out.push_back({fixed(p.X), fixed(p.Y)});
  return out;
}

TFloatRect PolygonBounds(const TArrayOfFloatPoint& points) {
  // An empty contour gives the zero rectangle.
  if (points.empty()) return {};
  TFloatRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TFloatPoint& p : points) {
    r.Left = std::min(r.Left, p.X);
    r.Top = std::min(r.Top, p.Y);
    r.Right = std::max(r.Right, p.X);
    r.Bottom = std::max(r.Bottom, p.Y);
  }
  return r;
}

TFloatRect PolyPolygonBounds(const TArrayOfArrayOfFloatPoint& points) {
  TFloatRect r;
  bool any = false;
  for (const TArrayOfFloatPoint& contour : points) {
    // Empty contours are skipped; if all of them are empty, the result is the zero rectangle.
    if (contour.empty()) continue;
    const TFloatRect b = PolygonBounds(contour);
    r = any ? TFloatRect{std::min(r.Left, b.Left), std::min(r.Top, b.Top), std::max(r.Right, b.Right),
                         std::max(r.Bottom, b.Bottom)}
            : b;
    any = true;
  }
  return r;
}

void PolygonFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, TColor32 color, TPolyFillMode mode) {
  FillWith(bitmap, TArrayOfArrayOfFloatPoint{points}, mode, TSolidPolygonFiller(color));
}

void PolyPolygonFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& points, TColor32 color, TPolyFillMode mode) {
  FillWith(bitmap, points, mode, TSolidPolygonFiller(color));
}

void PolygonFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, const TCustomPolygonFiller& filler,
               TPolyFillMode mode) {
  FillWith(bitmap, TArrayOfArrayOfFloatPoint{points}, mode, filler);
}

void PolyPolygonFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& points, const TCustomPolygonFiller& filler,
                   TPolyFillMode mode) {
  FillWith(bitmap, points, mode, filler);
}

void PolylineFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, TColor32 color, bool closed, double width,
                TJoinStyle join, TEndStyle end, double miterLimit) {
  PolyPolylineFS(bitmap, TArrayOfArrayOfFloatPoint{points}, color, closed, width, join, end, miterLimit);
}

void PolyPolylineFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& lines, TColor32 color, bool closed,
                    double width, TJoinStyle join, TEndStyle end, double miterLimit) {
  // The stroke outline built by BuildPolyPolyline is filled with the winding rule.
  PolyPolygonFS(bitmap, BuildPolyPolyline(lines, closed, width, join, end, miterLimit), color, pfWinding);
}

void DashLineFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, const std::vector<double>& dashArray,
                TColor32 color, bool closed, double width, TJoinStyle join, TEndStyle end, double miterLimit,
                double dashOffset) {
  const TArrayOfArrayOfFloatPoint dashes = BuildDashedLine(points, dashArray, dashOffset, closed);
  // Each dash is stroked as an open line whatever closed is; closed was already used when the
  // dashes were built.
  PolyPolylineFS(bitmap, dashes, color, false, width, join, end, miterLimit);
}

}  // namespace qx
