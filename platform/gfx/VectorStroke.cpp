// Stroke outlines and dashes. A stroke is built as polygons (and filled with
// the winding rule) so that callers can also use the outline itself, e.g. as
// the axis of a gradient.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/gfx/Vector.h"

namespace qx {

namespace {

constexpr double kEpsilon = 1e-9;
constexpr double kTolerance = 0.1;
constexpr double kMaxDashPeriods = 100000;

struct TVec {
  double X = 0;
  double Y = 0;
};

TVec operator+(TVec a, TVec b) { return {a.X + b.X, a.Y + b.Y}; }
TVec operator-(TVec a, TVec b) { return {a.X - b.X, a.Y - b.Y}; }
TVec operator-(TVec a) { return {-a.X, -a.Y}; }
TVec operator*(TVec a, double f) { return {a.X * f, a.Y * f}; }
double Dot(TVec a, TVec b) { return a.X * b.X + a.Y * b.Y; }
double Cross(TVec a, TVec b) { return a.X * b.Y - a.Y * b.X; }
TVec V(const TFloatPoint& p) { return {p.X, p.Y}; }
TFloatPoint P(TVec v) { return {v.X, v.Y}; }

// The points without repeats (and, for a closed line, without a last point
// equal to the first); non-finite points are dropped.
std::vector<TVec> Clean(const TArrayOfFloatPoint& points, bool closed) {
  std::vector<TVec> out;
  out.reserve(points.size());
  for (const TFloatPoint& p : points) {
    if (!std::isfinite(p.X) || !std::isfinite(p.Y)) continue;
    if (!out.empty() && std::fabs(out.back().X - p.X) < kEpsilon && std::fabs(out.back().Y - p.Y) < kEpsilon)
      continue;
    out.push_back(V(p));
  }
  if (closed && out.size() > 1 && std::fabs(out.back().X - out[0].X) < kEpsilon &&
      std::fabs(out.back().Y - out[0].Y) < kEpsilon)
    out.pop_back();
  return out;
}

class TStroker {
 public:
  TStroker(double width, TJoinStyle join, TEndStyle end, double miterLimit)
      : FHalf(width / 2), FJoin(join), FEnd(end), FMiterLimit(std::max(1.0, miterLimit)) {}

  bool Valid() const { return FHalf > 0 && std::isfinite(FHalf); }

  TArrayOfFloatPoint Open(const std::vector<TVec>& p) const {
    TArrayOfFloatPoint out;
    if (p.empty()) return out;
    if (p.size() == 1) return Dot1(p[0]);
    const size_t n = p.size();
    std::vector<TVec> dir(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) dir[i] = Unit(p[i + 1] - p[i]);
    // Forward along the left side, around the end, back along the right side.
    out.push_back(P(p[0] + Normal(dir[0])));
    for (size_t i = 1; i + 1 < n; ++i) Join(out, p[i], dir[i - 1], dir[i]);
    out.push_back(P(p[n - 1] + Normal(dir[n - 2])));
    Cap(out, p[n - 1], dir[n - 2]);
    out.push_back(P(p[n - 1] - Normal(dir[n - 2])));
    for (size_t i = n - 2; i >= 1; --i) Join(out, p[i], -dir[i], -dir[i - 1]);
    out.push_back(P(p[0] - Normal(dir[0])));
    Cap(out, p[0], -dir[0]);
    return out;
  }

  TArrayOfArrayOfFloatPoint Closed(const std::vector<TVec>& p) const {
    if (p.size() < 2) return {};
    const size_t n = p.size();
    std::vector<TVec> dir(n);
    for (size_t i = 0; i < n; ++i) dir[i] = Unit(p[(i + 1) % n] - p[i]);
    TArrayOfFloatPoint outer;
    TArrayOfFloatPoint inner;
    for (size_t i = 0; i < n; ++i) Join(outer, p[i], dir[(i + n - 1) % n], dir[i]);
    for (size_t k = n; k-- > 0;) Join(inner, p[k], -dir[k], -dir[(k + n - 1) % n]);
    return {std::move(outer), std::move(inner)};
  }

 private:
  static TVec Unit(TVec d) {
    const double len = std::hypot(d.X, d.Y);
    return len > 0 ? d * (1.0 / len) : TVec{1, 0};
  }
  // The offset to the left of direction d (left as seen on the screen).
  TVec Normal(TVec d) const { return TVec{d.Y, -d.X} * FHalf; }

  int ArcSteps(double angle) const {
    const double step = FHalf > kTolerance ? 2.0 * std::acos(1.0 - kTolerance / FHalf) : std::numbers::pi / 4;
    const double steps = std::ceil(std::fabs(angle) / step);  // a huge width gives infinity
    return steps >= 1 && steps <= 1024 ? int(steps) : steps > 1024 ? 1024 : 1;
  }

  // Points of the arc around c from offset a to offset b (exclusive ends),
  // turning by `angle` radians.
  void Arc(TArrayOfFloatPoint& out, TVec c, TVec a, double angle) const {
    const int steps = ArcSteps(angle);
    for (int i = 1; i < steps; ++i) {
      const double t = angle * i / steps;
      const double s = std::sin(t);
      const double co = std::cos(t);
      out.push_back(P(c + TVec{a.X * co - a.Y * s, a.X * s + a.Y * co}));
    }
  }

  // The join at p of the incoming direction da and the outgoing db, on the
  // side given by the left normals.
  void Join(TArrayOfFloatPoint& out, TVec p, TVec da, TVec db) const {
    const TVec na = Normal(da);
    const TVec nb = Normal(db);
    const double cross = Cross(da, db);
    const double dot = Dot(da, db);
    if (std::fabs(cross) < kEpsilon && dot > 0) {  // straight on
      out.push_back(P(p + na));
      return;
    }
    // This side is the outer one when the line turns away from it.
    const bool outer = Dot(na, db) < 0 || (std::fabs(cross) < kEpsilon && dot < 0);
    if (!outer) {
      // Inner corner: through the vertex, so the overlap stays filled.
      out.push_back(P(p + na));
      out.push_back(P(p));
      out.push_back(P(p + nb));
      return;
    }
    switch (FJoin) {
      case jsMiter: {
        const double cosTheta = Dot(na, nb) / (FHalf * FHalf);  // angle between the offsets
        const double ratio = 1 + cosTheta > kEpsilon ? std::sqrt(2.0 / (1.0 + cosTheta)) : INFINITY;
        out.push_back(P(p + na));
        if (ratio <= FMiterLimit) out.push_back(P(p + (na + nb) * (1.0 / (1.0 + cosTheta))));
        out.push_back(P(p + nb));
        break;
      }
      case jsRound: {
        out.push_back(P(p + na));
        double angle = std::atan2(Cross(na, nb), Dot(na, nb));
        if (std::fabs(cross) < kEpsilon) angle = Cross(na, da) > 0 ? std::numbers::pi : -std::numbers::pi;
        Arc(out, p, na, angle);
        out.push_back(P(p + nb));
        break;
      }
      case jsBevel:
        out.push_back(P(p + na));
        out.push_back(P(p + nb));
        break;
    }
  }

  // The cap at line end p whose outward direction is d; the outline stands at
  // p + Normal(d) and continues at p - Normal(d).
  void Cap(TArrayOfFloatPoint& out, TVec p, TVec d) const {
    const TVec n = Normal(d);
    const TVec ahead = d * FHalf;
    if (FEnd == esSquare) {
      out.push_back(P(p + n + ahead));
      out.push_back(P(p - n + ahead));
    } else if (FEnd == esRound) {
      // Half a turn from n through d to -n.
      const double turn = Cross(n, d) > 0 ? std::numbers::pi : -std::numbers::pi;
      Arc(out, p, n, turn);
    }
  }

  // A line without length.
  TArrayOfFloatPoint Dot1(TVec p) const {
    if (FEnd == esRound) return BuildCircle(p.X, p.Y, FHalf);
    if (FEnd == esSquare) return BuildRectangle({p.X - FHalf, p.Y - FHalf, p.X + FHalf, p.Y + FHalf});
    return {};
  }

  double FHalf;
  TJoinStyle FJoin;
  TEndStyle FEnd;
  double FMiterLimit;
};

}  // namespace

TArrayOfFloatPoint BuildPolyline(const TArrayOfFloatPoint& points, double width, TJoinStyle join, TEndStyle end,
                                 double miterLimit) {
  const TStroker stroker(width, join, end, miterLimit);
  if (!stroker.Valid()) return {};
  return stroker.Open(Clean(points, false));
}

TArrayOfArrayOfFloatPoint BuildPolyPolyline(const TArrayOfArrayOfFloatPoint& lines, bool closed, double width,
                                            TJoinStyle join, TEndStyle end, double miterLimit) {
  TArrayOfArrayOfFloatPoint out;
  const TStroker stroker(width, join, end, miterLimit);
  if (!stroker.Valid()) return out;
  for (const TArrayOfFloatPoint& line : lines) {
    if (closed) {
      for (TArrayOfFloatPoint& contour : stroker.Closed(Clean(line, true)))
        if (!contour.empty()) out.push_back(std::move(contour));
    } else {
      TArrayOfFloatPoint contour = stroker.Open(Clean(line, false));
      if (!contour.empty()) out.push_back(std::move(contour));
    }
  }
  return out;
}

TArrayOfArrayOfFloatPoint BuildDashedLine(const TArrayOfFloatPoint& points, const std::vector<double>& dashArray,
                                          double dashOffset, bool closed) {
  std::vector<TVec> p = Clean(points, closed);
  if (closed && p.size() > 1) p.push_back(p[0]);
  if (p.empty()) return {};
  std::vector<double> dashes = dashArray;
  if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), dashArray.begin(), dashArray.end());
  double total = 0;
  bool valid = !dashes.empty();
  for (double d : dashes) {
    if (!(d >= 0) || !std::isfinite(d)) valid = false;
    total += d;
  }
  // A pattern too fine to tell from a solid line (more periods than
  // kMaxDashPeriods along the line) draws the line whole.
  double length = 0;
  for (size_t i = 0; i + 1 < p.size(); ++i) length += std::hypot(p[i + 1].X - p[i].X, p[i + 1].Y - p[i].Y);
  if (!valid || !(total > 0) || !(length / total <= kMaxDashPeriods)) {
    TArrayOfFloatPoint whole;
    for (TVec v : p) whole.push_back(P(v));
    return {whole};
  }

  // Where in the pattern the line starts.
  double phase = std::isfinite(dashOffset) ? std::fmod(dashOffset, total) : 0;
  if (phase < 0) phase += total;
  size_t index = 0;
  while (dashes[index] <= phase) {
    if (dashes[index] == 0 && phase == 0) break;  // a dot right at the start
    phase -= dashes[index];
    index = (index + 1) % dashes.size();
  }
  double left = dashes[index] - phase;  // what remains of the current entry

  TArrayOfArrayOfFloatPoint out;
  TArrayOfFloatPoint current;
  const auto on = [&] { return index % 2 == 0; };
  if (on()) current.push_back(P(p[0]));
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    const TVec a = p[i];
    const TVec d = p[i + 1] - a;
    const double len = std::hypot(d.X, d.Y);
    double pos = 0;
    while (len - pos > left) {
      pos += left;
      const TVec at = a + d * (pos / len);
      if (on()) {
        current.push_back(P(at));
        out.push_back(std::move(current));
        current.clear();
      }
      index = (index + 1) % dashes.size();
      left = dashes[index];
      if (on()) current.push_back(P(at));
      // Zero-length entries: an "on" of length 0 is a dot, an "off" of 0 joins.
      while (left == 0) {
        if (on()) {
          out.push_back(std::move(current));
          current.clear();
        }
        index = (index + 1) % dashes.size();
        left = dashes[index];
        if (on()) current.push_back(P(at));
      }
    }
    left -= len - pos;
    if (on()) current.push_back(P(p[i + 1]));
  }
  if (on() && current.size() > 1) out.push_back(std::move(current));
  return out;
}

}  // namespace qx
