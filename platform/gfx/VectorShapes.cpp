// Shape builders: rectangles, rounded rectangles, ellipses, arcs, Bézier
// curves and rotation, all as float point arrays.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/Vector.h"

namespace qx {

namespace {

constexpr double kTolerance = 0.1;  // largest distance of a chord from its curve, pixels
constexpr int kMaxSteps = 4096;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// A segment count from a computed value, clamped before it becomes an int
// (huge or not-a-number values give the bounds).
int Count(double value, int lo, int hi) {
  if (!(value >= lo)) return lo;
  if (value >= hi) return hi;
  return int(std::ceil(value));
}

// Segments of a full turn for a curve of `radius`.
int StepsForRadius(double radius) {
  if (!(radius > kTolerance)) return 8;
  const double angle = 2.0 * std::acos(1.0 - kTolerance / radius);
  return Count(2.0 * std::numbers::pi / angle, 8, kMaxSteps);
}

// A point of the ellipse at `degrees` (counter-clockwise on the screen).
TFloatPoint OnEllipse(double cx, double cy, double rx, double ry, double degrees) {
  const double a = Radians(degrees);
  return {cx + rx * std::cos(a), cy - ry * std::sin(a)};
}

}  // namespace

TArrayOfFloatPoint BuildRectangle(const TFloatRect& r) {
  return {{r.Left, r.Top}, {r.Right, r.Top}, {r.Right, r.Bottom}, {r.Left, r.Bottom}};
}

TArrayOfFloatPoint BuildRoundRect(const TFloatRect& r, double radius) {
  const double w = std::fabs(r.Width());
  const double h = std::fabs(r.Height());
  radius = std::min(radius, std::min(w, h) / 2);
  if (!(radius > 0)) return BuildRectangle(r);
  const int quarter = std::max(2, StepsForRadius(radius) / 4);
  TArrayOfFloatPoint out;
  out.reserve(size_t(quarter + 1) * 4);
  // Clockwise on the screen from the top-left corner: each corner's quarter
  // circle runs from one edge to the next.
  const struct {
    double cx, cy, from;
  } corners[] = {{r.Left + radius, r.Top + radius, 180},
                 {r.Right - radius, r.Top + radius, 90},
                 {r.Right - radius, r.Bottom - radius, 0},
                 {r.Left + radius, r.Bottom - radius, -90}};
  for (const auto& c : corners) {
    for (int i = 0; i <= quarter; ++i)
      out.push_back(OnEllipse(c.cx, c.cy, radius, radius, c.from - 90.0 * i / quarter));
  }
  return out;
}

TArrayOfFloatPoint BuildEllipse(double cx, double cy, double rx, double ry, int steps) {
  if (steps <= 0) steps = StepsForRadius(std::max(std::fabs(rx), std::fabs(ry)));
  steps = std::clamp(steps, 3, kMaxSteps);
  TArrayOfFloatPoint out;
  out.reserve(size_t(steps));
  for (int i = 0; i < steps; ++i) out.push_back(OnEllipse(cx, cy, rx, ry, 360.0 * i / steps));
  return out;
}

TArrayOfFloatPoint BuildEllipse(const TFloatRect& r, int steps) {
  return BuildEllipse((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, r.Width() / 2, r.Height() / 2, steps);
}

TArrayOfFloatPoint BuildCircle(double cx, double cy, double radius, int steps) {
  return BuildEllipse(cx, cy, radius, radius, steps);
}

TArrayOfFloatPoint BuildArc(const TFloatPoint& center, double startAngle, double endAngle, double rx, double ry,
                            int steps) {
  if (!std::isfinite(startAngle) || !std::isfinite(endAngle)) return {};
  const double sweep = endAngle - startAngle;
  if (steps <= 0) steps = StepsForRadius(std::max(std::fabs(rx), std::fabs(ry)));
  const int n = Count(std::fabs(sweep) / 360.0 * steps, 1, kMaxSteps);
  TArrayOfFloatPoint out;
  out.reserve(size_t(n) + 1);
  for (int i = 0; i <= n; ++i) out.push_back(OnEllipse(center.X, center.Y, rx, ry, startAngle + sweep * i / n));
  return out;
}

TArrayOfFloatPoint BuildCubicBezier(const TFloatPoint& p0, const TFloatPoint& c1, const TFloatPoint& c2,
                                    const TFloatPoint& p3) {
  // Enough segments that the flattening error stays below the tolerance:
  // the control polygon's deviation bounds the curve's second difference.
  const double ddx = std::max(std::fabs(p0.X - 2 * c1.X + c2.X), std::fabs(c1.X - 2 * c2.X + p3.X));
  const double ddy = std::max(std::fabs(p0.Y - 2 * c1.Y + c2.Y), std::fabs(c1.Y - 2 * c2.Y + p3.Y));
  const double dd = std::hypot(ddx, ddy);
  const int n = std::isfinite(dd) ? Count(std::sqrt(0.75 * dd / kTolerance), 1, kMaxSteps) : 1;
  TArrayOfFloatPoint out;
  out.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) {
    const double t = double(i) / n;
    const double u = 1 - t;
    const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({a * p0.X + b * c1.X + c * c2.X + d * p3.X, a * p0.Y + b * c1.Y + c * c2.Y + d * p3.Y});
  }
  return out;
}

TArrayOfFloatPoint BuildQuadraticBezier(const TFloatPoint& p0, const TFloatPoint& c, const TFloatPoint& p2) {
  // Raised to the cubic with the same curve.
  const TFloatPoint c1{p0.X + 2.0 / 3.0 * (c.X - p0.X), p0.Y + 2.0 / 3.0 * (c.Y - p0.Y)};
  const TFloatPoint c2{p2.X + 2.0 / 3.0 * (c.X - p2.X), p2.Y + 2.0 / 3.0 * (c.Y - p2.Y)};
  return BuildCubicBezier(p0, c1, c2, p2);
}

TFloatPoint RotatePoint(const TFloatPoint& point, const TFloatPoint& origin, double angle) {
  const double a = Radians(angle);
  const double s = std::sin(a);
  const double c = std::cos(a);
  const double dx = point.X - origin.X;
  const double dy = point.Y - origin.Y;
  // Counter-clockwise on a screen whose y axis points down.
  return {origin.X + dx * c + dy * s, origin.Y - dx * s + dy * c};
}

TArrayOfFloatPoint RotatePoints(const TArrayOfFloatPoint& points, const TFloatPoint& origin, double angle) {
  TArrayOfFloatPoint out;
  out.reserve(points.size());
  for (const TFloatPoint& p : points) out.push_back(RotatePoint(p, origin, angle));
  return out;
}

}  // namespace qx
