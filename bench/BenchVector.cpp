// Vector drawing speed on shapes the controls draw: a rounded button face, a
// progress ring stroked along an arc, and a gradient-filled needle.
#include <benchmark/benchmark.h>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Vector.h"

namespace {

using namespace qx;

void BM_FillRoundRect_200x40(benchmark::State& state) {
  TBitmap32 bitmap(220, 60);
  bitmap.Clear(clWhite32);
  // Built once outside the loop, so only the polygon fill is timed.
  const TArrayOfFloatPoint shape = BuildRoundRect({10, 10, 210, 50}, 5);
  for (auto _ : state) PolygonFS(bitmap, shape, 0xC04080FF);
  // The item count is the 8,000-pixel bounding rectangle, not the exact area the rounded corners
  // leave covered.
  state.SetItemsProcessed(state.iterations() * 200 * 40);
}
BENCHMARK(BM_FillRoundRect_200x40);

void BM_StrokeArc_Ring180(benchmark::State& state) {
  TBitmap32 bitmap(180, 180);
  bitmap.Clear(clWhite32);
  for (auto _ : state) {
    // Rebuilt inside the loop, so the arc's construction is timed together with the 14-pixel-wide
    // stroke.
    const TArrayOfFloatPoint arc = BuildArc({90, 90}, 0, 359, 76);
    PolylineFS(bitmap, arc, 0xFF42A5F5, false, 14, jsMiter, esRound);
  }
}
BENCHMARK(BM_StrokeArc_Ring180);

void BM_FillGradientNeedle(benchmark::State& state) {
  TBitmap32 bitmap(200, 200);
  bitmap.Clear(clWhite32);
  // The 6-wide outline of the vertical segment. Its first two points set the gradient's axis.
  const TArrayOfFloatPoint outline = BuildPolyline({{100, 100}, {100, 180}}, 6);
  TLinearGradientPolygonFiller filler;
  filler.SetPoints(outline[0], outline[1]);
  filler.Gradient().AddColorStop(0.2, 0xFFFF0000);
  filler.Gradient().AddColorStop(0.8, 0xFF0000FF);
  // Rotated 30 about the pivot once, outside the loop, so only the gradient fill is timed.
  const TArrayOfFloatPoint needle = RotatePoints(outline, {100, 100}, 30);
  for (auto _ : state) PolygonFS(bitmap, needle, filler, pfWinding);
}
BENCHMARK(BM_FillGradientNeedle);

}  // namespace
