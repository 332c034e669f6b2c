// The skin foundation's hot path: one 68 x 27 frame of the built-in
// "QxSkinButton" strip, cut by its state strip, drawn by StretchBitmap (the
// thirds nine-grid) to 300 x 60, and the frame cut itself.
#include <benchmark/benchmark.h>

#include "foundation/uQxGR32Lib.h"
#include "foundation/uQxSkinIntf.h"

using namespace qx;

namespace {

// The normal frame of the built-in button strip (five 68 x 27 frames); a
// translucent fixture of that size when the built-in set has no such image.
TQxSkinImage& ButtonFrame(bool& builtIn) {
  static TQxSkinImage frame;
  static bool fromSet = false;
  if (frame.Empty()) {
    TPngPictures strip;
    strip.SetCount(5);
    strip.SetImage(u"QxSkinButton");
    fromSet = strip.GetNormalImage(&frame) && frame.Width() == 68 && frame.Height() == 27;
    if (!fromSet) {
      frame.SetSize(68, 27);
      for (int y = 0; y < 27; ++y)
        for (int x = 0; x < 68; ++x) frame.SetPixel(x, y, Color32(uint8_t(200 + x % 50), 210, 230, uint8_t(y == 0 ? 96 : 255)));
      frame.SetDrawMode(dmBlend);
    }
  }
  builtIn = fromSet;
  return frame;
}

void BM_NineGridButton300x60(benchmark::State& state) {
  bool builtIn = false;
  const TQxSkinImage& frame = ButtonFrame(builtIn);
  state.SetLabel(builtIn ? "built-in frame" : "fixture frame");
  TBitmap32 target(300, 60);
  target.Clear(clWhite32);
  for (auto _ : state) {
    StretchBitmap(frame, target, false);
    benchmark::DoNotOptimize(target.Bits());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * 300 * 60);
}
BENCHMARK(BM_NineGridButton300x60);

void BM_ButtonFrameCut(benchmark::State& state) {
  TPngPictures strip;
  strip.SetCount(5);
  strip.SetImage(u"QxSkinButton");
  TQxSkinImage frame;
  for (auto _ : state) {
    benchmark::DoNotOptimize(strip.GetHotImage(&frame));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ButtonFrameCut);

}  // namespace
