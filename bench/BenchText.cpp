// Text drawing speed: a Latin and a CJK line drawn into a bitmap through the
// one DrawText (layout, shaping and cached glyphs blended into the pixels).
#include <benchmark/benchmark.h>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Text.h"

namespace {

using namespace qx;

void DrawLine(benchmark::State& state, const String& text, const TFontDesc& font) {
  TBitmap32 bitmap(640, 40);
  bitmap.Clear(clWhite32);
  for (auto _ : state) {
    TRect r{0, 0, 640, 40};
    benchmark::DoNotOptimize(DrawText(bitmap, font, text, r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX, clBlack32));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(text.size()));
}

void BM_DrawText_Latin40(benchmark::State& state) {
  TFontDesc font;  // Tahoma, 11-pixel em: the default user-interface font
  DrawLine(state, u"The quick brown fox jumps over a lazy do", font);
}
BENCHMARK(BM_DrawText_Latin40);

void BM_DrawText_CJK20(benchmark::State& state) {
  TFontDesc font;
  font.Name = U8("微软雅黑");
  font.Height = -12;
  DrawLine(state, U8("确定取消今天清空日一二三四五六字体显示文"), font);
}
BENCHMARK(BM_DrawText_CJK20);

}  // namespace
