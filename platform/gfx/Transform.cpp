/*
 * Holds a 3 x 3 affine matrix that each operation premultiplies, maps points forward and back
 * through it, and draws one bitmap into another through it. The bitmap Transform first settles the
 * source area. It then either hands a whole-pixel shift to Src.DrawTo, or walks each destination
 * row inside the clipped transformed bounds. In that walk it maps pixel centres back into the
 * source and passes each inside run to Src's resampler and then to Src.CombineRow. The sampling
 * path calls Dst.Changed only when it wrote at least one run.
 */
#include "platform/gfx/Transform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace qx {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Computes a * b into a temporary first, so out may be the same matrix as a or b; Multiply passes
// FMatrix as both b and out.
void MultiplyInto(const TFloatMatrix& a, const TFloatMatrix& b, TFloatMatrix& out) {
  TFloatMatrix r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = r[i][j];
}

// Clamping to plus or minus 1e9 keeps the conversion inside int range even for huge transformed
// bounds.
int ClampToInt(double v) { return int(std::clamp(v, -1e9, 1e9)); }

// The 1e9 bound keeps the later int() conversions of these values exact.
bool IsWhole(double v) { return std::fabs(v) < 1e9 && v == std::floor(v); }

// Whether T only moves SrcRect by whole pixels and Src's resampler is one of
// ours, which read whole-pixel positions as the pixels themselves.
bool CopiesByTranslation(const TBitmap32& Src, const TAffineTransformation& T, const TFloatRect& sr) {
  // Only the linear part must be the identity; the translation column is checked separately for
  // whole pixels.
  const TFloatMatrix& m = T.Matrix();
  if (m[0][0] != 1 || m[0][1] != 0 || m[1][0] != 0 || m[1][1] != 1) return false;
  if (!IsWhole(m[0][2]) || !IsWhole(m[1][2])) return false;
  if (!IsWhole(sr.Left) || !IsWhole(sr.Top) || !IsWhole(sr.Right) || !IsWhole(sr.Bottom)) return false;
  const TCustomResampler* r = &Src.Resampler();
  return dynamic_cast<const TNearestResampler*>(r) != nullptr || dynamic_cast<const TLinearResampler*>(r) != nullptr;
}

}  // namespace

void TAffineTransformation::Clear() {
  const TFloatMatrix identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  SetMatrix(identity);
}

void TAffineTransformation::SetMatrix(const TFloatMatrix& m) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) FMatrix[i][j] = m[i][j];
}

// Computes op * FMatrix, so the new operation acts on points after everything already in the
// matrix.
void TAffineTransformation::Multiply(const TFloatMatrix& op) { MultiplyInto(op, FMatrix, FMatrix); }

void TAffineTransformation::Translate(double dx, double dy) {
  const TFloatMatrix op = {{1, 0, dx}, {0, 1, dy}, {0, 0, 1}};
  Multiply(op);
}

void TAffineTransformation::Scale(double sx, double sy) {
  const TFloatMatrix op = {{sx, 0, 0}, {0, sy, 0}, {0, 0, 1}};
  Multiply(op);
}

void TAffineTransformation::Rotate(double cx, double cy, double degrees) {
  double c = std::cos(degrees * kPi / 180.0);
  double s = std::sin(degrees * kPi / 180.0);
  // Quarter turns come out exact, so that rotated pixel grids stay on the grid.
  if (std::fabs(c) < 1e-15) c = 0;
  if (std::fabs(s) < 1e-15) s = 0;
  // Three premultiplied steps: move (cx, cy) to the origin, rotate, move it back; e.g. 90 degrees
  // about (10, 10) takes (11, 10) to (1, 0), then (0, -1), then (10, 9).
  Translate(-cx, -cy);
  const TFloatMatrix op = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};  // y points down
  Multiply(op);
  Translate(cx, cy);
}

void TAffineTransformation::Skew(double fx, double fy) {
  const TFloatMatrix op = {{1, fx, 0}, {fy, 1, 0}, {0, 0, 1}};
  Multiply(op);
}

TFloatPoint TAffineTransformation::Transform(TFloatPoint p) const {
  return {FMatrix[0][0] * p.X + FMatrix[0][1] * p.Y + FMatrix[0][2],
          FMatrix[1][0] * p.X + FMatrix[1][1] * p.Y + FMatrix[1][2]};
}

bool TAffineTransformation::IsInvertible() const {
  // Determinant of the 2 x 2 linear part; the translation column cannot make the mapping singular.
  const double det = FMatrix[0][0] * FMatrix[1][1] - FMatrix[0][1] * FMatrix[1][0];
  // A NaN or infinite entry, or a determinant within 1e-12 of zero, counts as singular.
  return std::isfinite(det) && std::fabs(det) > 1e-12;
}

TFloatPoint TAffineTransformation::ReverseTransform(TFloatPoint p) const {
  const double a = FMatrix[0][0], b = FMatrix[0][1], c = FMatrix[0][2];
  const double d = FMatrix[1][0], e = FMatrix[1][1], f = FMatrix[1][2];
  const double det = a * e - b * d;
  // The far-away point the header promises for a singular matrix.
  if (!IsInvertible()) return {1e30, 1e30};
  // Undoes the translation, then applies the inverse of the linear part [[a, b], [d, e]]; e.g.
  // after Scale(2), det is 4 and (4, 6) maps back to (2, 3).
  const double x = p.X - c, y = p.Y - f;
  return {(e * x - b * y) / det, (a * y - d * x) / det};
}

TFloatRect TAffineTransformation::GetTransformedBounds(const TFloatRect& r) const {
  // An affine map sends the rectangle to a parallelogram, whose extremes lie at its four corners.
  const TFloatPoint corners[4] = {Transform({r.Left, r.Top}), Transform({r.Right, r.Top}),
                                  Transform({r.Left, r.Bottom}), Transform({r.Right, r.Bottom})};
  TFloatRect out{corners[0].X, corners[0].Y, corners[0].X, corners[0].Y};
  for (const TFloatPoint& p : corners) {
    out.Left = std::min(out.Left, p.X);
    out.Top = std::min(out.Top, p.Y);
    out.Right = std::max(out.Right, p.X);
    out.Bottom = std::max(out.Bottom, p.Y);
  }
  return out;
}

void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T) {
  Transform(Dst, Src, T, Dst.BoundsRect());
}

void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TRect& DstClip) {
  // An empty bitmap or a singular matrix draws nothing.
  if (Src.Empty() || Dst.Empty() || !T.IsInvertible()) return;
  // Without the copy, later rows would sample pixels that this call had already written.
  if (&Dst == &Src) {  // transforming onto itself reads a copy
    TBitmap32 copy;
    copy.Assign(Src);
    Transform(Dst, copy, T, DstClip);
    return;
  }
  // The source area: SrcRect inside the bitmap, or the whole bitmap.
  TFloatRect sr = T.SrcRect();
  // An empty SrcRect selects the whole bitmap; otherwise the rectangle is cut to the bitmap, and
  // if the cut leaves nothing, nothing is drawn.
  if (sr.Width() <= 0 || sr.Height() <= 0) {
    sr = {0, 0, double(Src.Width()), double(Src.Height())};
  } else {
    sr.Left = std::max(sr.Left, 0.0);
    sr.Top = std::max(sr.Top, 0.0);
    sr.Right = std::min(sr.Right, double(Src.Width()));
    sr.Bottom = std::min(sr.Bottom, double(Src.Height()));
    if (sr.Width() <= 0 || sr.Height() <= 0) return;
  }
  if (CopiesByTranslation(Src, T, sr)) {
    // A whole-pixel shift is a plain draw: same pixels, row by row.
    const TRect srcRect{int(sr.Left), int(sr.Top), int(sr.Right), int(sr.Bottom)};
    // Dst's clip is narrowed to DstClip only for this draw and restored afterwards, even when the
    // narrowed clip is empty.
    const TRect savedClip = Dst.ClipRect();
    TRect clip;
    IntersectRect(clip, savedClip, DstClip);
    Dst.SetClipRect(clip);
    // The shifted rectangle's top-left is its own top-left plus the whole-pixel offset; e.g. left
    // 3 with offset 5 lands at x 8.
    if (!clip.IsEmpty())
      Src.DrawTo(Dst, srcRect.Left + int(T.Matrix()[0][2]), srcRect.Top + int(T.Matrix()[1][2]), srcRect);
    Dst.SetClipRect(savedClip);
    return;
  }
  const TFloatRect b = T.GetTransformedBounds(sr);
  // Destination pixels that can receive anything: the transformed bounds rounded outwards, then
  // cut to Dst's clip and to DstClip.
  TRect area{ClampToInt(std::floor(b.Left)), ClampToInt(std::floor(b.Top)), ClampToInt(std::ceil(b.Right)),
             ClampToInt(std::ceil(b.Bottom))};
  IntersectRect(area, area, Dst.ClipRect());
  IntersectRect(area, area, DstClip);
  if (area.IsEmpty()) return;

  // The reverse mapping as coefficients: (sx, sy) = R * (x, y, 1).
  const TFloatPoint o = T.ReverseTransform({0, 0});
  const TFloatPoint ux = T.ReverseTransform({1, 0});
  const TFloatPoint uy = T.ReverseTransform({0, 1});
  const double ia = ux.X - o.X, ib = uy.X - o.X, id = ux.Y - o.Y, ie = uy.Y - o.Y;
  // Half-open test, matching the source area's exclusive right and bottom edges.
  auto inside = [&](double sx, double sy) { return sx >= sr.Left && sx < sr.Right && sy >= sr.Top && sy < sr.Bottom; };

  const TCustomResampler& resampler = Src.Resampler();
  std::vector<TColor32> buffer(size_t(area.Width()));
  bool any = false;
  for (int y = area.Top; y < area.Bottom; ++y) {
    // Pixels are mapped at their centres, y + 0.5 here and x + 0.5 in srcX and srcY.
    const double cy = y + 0.5;
    const double rowX = o.X + ib * cy, rowY = o.Y + ie * cy;
    auto srcX = [&](int x) { return rowX + ia * (x + 0.5); };
    auto srcY = [&](int x) { return rowY + id * (x + 0.5); };
    int x = area.Left;
    // Each pass skips pixels whose centre maps outside the source area, then gathers the run that
    // maps inside.
    while (x < area.Right) {
      while (x < area.Right && !inside(srcX(x), srcY(x))) ++x;
      const int start = x;
      while (x < area.Right && inside(srcX(x), srcY(x))) ++x;
      const int n = x - start;
      // n is zero only when the skip reached the row's end, so this ends the row.
      if (n == 0) continue;
      // Sample positions have pixel centres at integers.
      resampler.SampleRow(Src, srcX(start) - 0.5, srcY(start) - 0.5, ia, id, buffer.data(), n);
      // The sampled run is combined into Dst's row starting at column start, using Src's combine
      // settings.
      Src.CombineRow(buffer.data(), Dst.ScanLine(y) + start, n);
      any = true;
    }
  }
  if (any) Dst.Changed();
}

}  // namespace qx
