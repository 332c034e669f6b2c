// Anti-aliased vector drawing on TBitmap32: builders that turn shapes
// (rectangles, rounded rectangles, ellipses, arcs, curves, stroke outlines,
// dashes) into float polygons, and the polygon fill that renders them as
// 8-bit coverage and blends that coverage into a bitmap.
//
// Angles are in degrees and count counter-clockwise on the screen (whose y
// axis points down) from the 3 o'clock direction, as in TAffineTransformation.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Types.h"
#include "platform/gfx/VectorGradient.h"

namespace qx {

class TBitmap32;

using TArrayOfFloatPoint = std::vector<TFloatPoint>;
using TArrayOfArrayOfFloatPoint = std::vector<TArrayOfFloatPoint>;

// 16.16 fixed-point coordinates, for code that keeps points that way.
using TFixed = int32_t;
struct TFixedPoint {
  TFixed X = 0;
  TFixed Y = 0;
  friend bool operator==(const TFixedPoint&, const TFixedPoint&) = default;
};
using TArrayOfFixedPoint = std::vector<TFixedPoint>;
inline constexpr TFixed FixedOne = 0x10000;

// Which pixels are inside a polygon whose edges cross: alternate (even-odd)
// or winding (non-zero).
enum TPolyFillMode : uint8_t { pfAlternate, pfWinding, pfEvenOdd = pfAlternate, pfNonZero = pfWinding };
enum TJoinStyle : uint8_t { jsMiter, jsBevel, jsRound };
enum TEndStyle : uint8_t { esButt, esSquare, esRound };
inline constexpr double DEFAULT_MITER_LIMIT = 4.0;

inline TFloatPoint FloatPoint(double x, double y) { return {x, y}; }
TArrayOfFloatPoint FixedToFloatPoints(const TArrayOfFixedPoint& points);
TArrayOfFixedPoint FloatToFixedPoints(const TArrayOfFloatPoint& points);
// The smallest rectangle holding every point (all zero for no points).
TFloatRect PolygonBounds(const TArrayOfFloatPoint& points);
TFloatRect PolyPolygonBounds(const TArrayOfArrayOfFloatPoint& points);

// --- shape builders (closed outlines; the last point does not repeat the first).
// `steps` is the number of segments of a full turn; 0 picks it from the radius
// so that curves stay within a tenth of a pixel.
TArrayOfFloatPoint BuildRectangle(const TFloatRect& r);
// Corners are quarter circles of `radius` (limited to half the shorter side).
TArrayOfFloatPoint BuildRoundRect(const TFloatRect& r, double radius);
TArrayOfFloatPoint BuildEllipse(double cx, double cy, double rx, double ry, int steps = 0);
// The ellipse inscribed in a rectangle.
TArrayOfFloatPoint BuildEllipse(const TFloatRect& r, int steps = 0);
TArrayOfFloatPoint BuildCircle(double cx, double cy, double radius, int steps = 0);
// Points of the elliptical arc from startAngle to endAngle (both included;
// endAngle below startAngle runs clockwise).
TArrayOfFloatPoint BuildArc(const TFloatPoint& center, double startAngle, double endAngle, double rx, double ry,
                            int steps = 0);
inline TArrayOfFloatPoint BuildArc(const TFloatPoint& center, double startAngle, double endAngle, double radius,
                                   int steps = 0) {
  return BuildArc(center, startAngle, endAngle, radius, radius, steps);
}
// Flattened curves from p0 (excluded) to the end point (included).
TArrayOfFloatPoint BuildCubicBezier(const TFloatPoint& p0, const TFloatPoint& c1, const TFloatPoint& c2,
                                    const TFloatPoint& p3);
TArrayOfFloatPoint BuildQuadraticBezier(const TFloatPoint& p0, const TFloatPoint& c, const TFloatPoint& p2);
// Points turned about `origin` by `angle` degrees (counter-clockwise on the screen).
TArrayOfFloatPoint RotatePoints(const TArrayOfFloatPoint& points, const TFloatPoint& origin, double angle);
TFloatPoint RotatePoint(const TFloatPoint& point, const TFloatPoint& origin, double angle);

// --- strokes: the outline of a line of `width` as polygons, filled with the
// winding rule. An open line gives one polygon; a closed one two (outside and
// inside edge). A line without length gives nothing with butt ends, a dot
// with round or square ends.
TArrayOfFloatPoint BuildPolyline(const TArrayOfFloatPoint& points, double width, TJoinStyle join = jsMiter,
                                 TEndStyle end = esButt, double miterLimit = DEFAULT_MITER_LIMIT);
TArrayOfArrayOfFloatPoint BuildPolyPolyline(const TArrayOfArrayOfFloatPoint& lines, bool closed, double width,
                                            TJoinStyle join = jsMiter, TEndStyle end = esButt,
                                            double miterLimit = DEFAULT_MITER_LIMIT);
// Cuts a line into dashes: dashArray alternates on and off lengths (an odd
// count is repeated once); dashOffset shifts the pattern's start along the
// line. A pattern without positive total length, or one so fine that the line
// holds more than 100000 periods of it, gives the whole line.
TArrayOfArrayOfFloatPoint BuildDashedLine(const TArrayOfFloatPoint& points, const std::vector<double>& dashArray,
                                          double dashOffset = 0, bool closed = false);

// --- drawing. Everything is clipped to the bitmap's ClipRect and blended by
// its CombineMode; colours keep their alpha.
void PolygonFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, TColor32 color,
               TPolyFillMode mode = pfAlternate);
void PolyPolygonFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& points, TColor32 color,
                   TPolyFillMode mode = pfAlternate);
void PolygonFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, const TCustomPolygonFiller& filler,
               TPolyFillMode mode = pfAlternate);
void PolyPolygonFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& points, const TCustomPolygonFiller& filler,
                   TPolyFillMode mode = pfAlternate);
void PolylineFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, TColor32 color, bool closed = false,
                double width = 1, TJoinStyle join = jsMiter, TEndStyle end = esButt,
                double miterLimit = DEFAULT_MITER_LIMIT);
void PolyPolylineFS(TBitmap32& bitmap, const TArrayOfArrayOfFloatPoint& lines, TColor32 color, bool closed = false,
                    double width = 1, TJoinStyle join = jsMiter, TEndStyle end = esButt,
                    double miterLimit = DEFAULT_MITER_LIMIT);
void DashLineFS(TBitmap32& bitmap, const TArrayOfFloatPoint& points, const std::vector<double>& dashArray,
                TColor32 color, bool closed = false, double width = 1, TJoinStyle join = jsMiter,
                TEndStyle end = esButt, double miterLimit = DEFAULT_MITER_LIMIT, double dashOffset = 0);

namespace detail {
// 8-bit coverage of polygons over `bounds` (Width() bytes per row): what the
// fill functions blend. Rendered by cairo into an A8 mask of the clipped box.
struct TCoverageMask {
  TRect Bounds;
  int Stride = 0;
  std::vector<uint8_t> Data;
  uint8_t At(int x, int y) const { return Data[size_t(y - Bounds.Top) * size_t(Stride) + size_t(x - Bounds.Left)]; }
};
// False (and an empty mask) when nothing of the polygons lies inside `clip`.
bool RasterizePolygons(const TArrayOfArrayOfFloatPoint& points, TPolyFillMode mode, const TRect& clip,
                       TCoverageMask& mask);
}  // namespace detail

}  // namespace qx
