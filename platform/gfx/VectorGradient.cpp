/*
 * Implements the span fillers and the gradient colour lookup. For each row the rasteriser hands
 * FillSpan the coverage, and a filler blends its colour into every covered pixel: solid fills use
 * one colour, bitmap fills sample the pattern shifted by its offset, linear fills project each
 * pixel centre onto the axis, wrap the offset and look it up in TColor32Gradient. AddColorStop
 * keeps stops sorted so ColorAt can binary-search them.
 */
#include "platform/gfx/VectorGradient.h"

#include <algorithm>
#include <cmath>

#include "platform/gfx/Bitmap32.h"

namespace qx {

void TSolidPolygonFiller::FillSpan(TColor32* dst, int, int, int count, const uint8_t* coverage,
                                   TCombineMode mode) const {
  BlendColorMaskLine(FColor, coverage, dst, count, mode);
}

void TBitmapPolygonFiller::FillSpan(TColor32* dst, int x, int y, int count, const uint8_t* coverage,
                                    TCombineMode mode) const {
  const int w = FPattern->Width();
  const int h = FPattern->Height();
  // An empty pattern draws nothing, which also keeps the tiled modulo from dividing by zero.
  if (w == 0 || h == 0) return;
  int py = y - FOffsetY;
  // The double modulo maps negatives into 0..h-1, e.g. py = -1, h = 4 gives 3; an untiled row
  // outside the pattern leaves the whole span untouched.
  if (FTiled) py = ((py % h) + h) % h;
  if (py < 0 || py >= h) return;
  const TColor32* row = FPattern->ScanLine(py);
  for (int i = 0; i < count; ++i) {
    if (coverage[i] == 0) continue;
    int px = x + i - FOffsetX;
    if (FTiled) px = ((px % w) + w) % w;
    if (px < 0 || px >= w) continue;
    dst[i] = CombineModeRegEx(mode, row[px], dst[i], coverage[i]);
  }
}

TColor32Gradient::TColor32Gradient(TColor32 startColor, TColor32 endColor) {
  AddColorStop(0, startColor);
  AddColorStop(1, endColor);
}

void TColor32Gradient::AddColorStop(double offset, TColor32 color) {
  // Non-finite offsets are dropped so the stops stay sorted.
  if (!std::isfinite(offset)) return;
  // After every stop at the same offset, so that equal offsets make a hard edge.
  auto at = std::upper_bound(FStops.begin(), FStops.end(), offset,
                             [](double o, const TColor32GradientStop& s) { return o < s.Offset; });
  FStops.insert(at, TColor32GradientStop{offset, color});
}

TColor32 TColor32Gradient::ColorAt(double t) const {
  if (FStops.empty()) return 0;
  if (!(t > FStops.front().Offset)) return FStops.front().Color;  // also NaN
  if (t >= FStops.back().Offset) return FStops.back().Color;
  // The first stop beyond t; its predecessor is at or before t.
  auto hi = std::upper_bound(FStops.begin(), FStops.end(), t,
                             [](double o, const TColor32GradientStop& s) { return o < s.Offset; });
  auto lo = hi - 1;
  const double span = hi->Offset - lo->Offset;
  const double f = span > 0 ? (t - lo->Offset) / span : 1.0;
  // Example: stops at 0 and 1 with t = 0.25 give w = lround(63.75) = 64.
  const uint32_t w = uint32_t(std::lround(std::clamp(f, 0.0, 1.0) * 255));
  // Weight w toward the upper stop.
  return CombineReg(hi->Color, lo->Color, w);
}

double TLinearGradientPolygonFiller::OffsetAt(double x, double y) const {
  const double dx = FEnd.X - FStart.X;
  const double dy = FEnd.Y - FStart.Y;
  const double len2 = dx * dx + dy * dy;
  // A zero-length or NaN axis gives offset 0 for every pixel.
  if (!(len2 > 0)) return 0;
  return ((x - FStart.X) * dx + (y - FStart.Y) * dy) / len2;
}

void TLinearGradientPolygonFiller::FillSpan(TColor32* dst, int x, int y, int count, const uint8_t* coverage,
                                            TCombineMode mode) const {
  for (int i = 0; i < count; ++i) {
    if (coverage[i] == 0) continue;
    double t = OffsetAt(x + i + 0.5, y + 0.5);
    if (FWrapMode == wmRepeat) {
      // Keeps the fractional part: 1.25 becomes 0.25, -0.25 becomes 0.75.
      t -= std::floor(t);
    } else if (FWrapMode == wmMirror) {
      // Example: t = 1.25 gives floor(1.125) = 1, so |1.25 - 2| = 0.75; t = -0.3 gives 0.3.
      t = std::fabs(t - 2.0 * std::floor(t / 2.0 + 0.5));  // folds to 0..1
    }
    dst[i] = CombineModeRegEx(mode, FGradient.ColorAt(t), dst[i], coverage[i]);
  }
}

}  // namespace qx
