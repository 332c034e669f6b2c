// Moving a skinned 800 x 600 form with its layered border by one pixel: the
// skin form hears the new position, the border moves its four windows in one
// batch, and the screen is composed with every piece at its new place.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "BenchHeadless.h"
#include "controls/base/uQxSkinClasses.h"
#include "forms/uQxFormBorder.h"
#include "forms/uQxSkinForm.h"
#include "platform/vcl/Forms.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;

namespace {

void BM_LayeredBorderMove(benchmark::State& state) {
  bench::FreshHeadlessSkin(1280, 1024);
  auto form = std::make_unique<TForm>(nullptr);
  form->SetBounds(100, 100, 800, 600);
  form->SetBorderStyle(bsSizeable);
  auto* skin = new TQxSkinForm(form.get());
  auto* border = new TQxFormLayerBorder(form.get());
  skin->SetImageBorder(border);
  form->Show();
  Headless().AdvanceClock(200);
  Headless().ProcessMessages();
  if (!border->TopBorder()) {
    state.SkipWithError("the border was not shown");
    return;
  }
  HWND h = form->Handle();
  int step = 1;
  for (auto _ : state) {
    RECT r;
    GetWindowRect(h, &r);
    SetWindowPos(h, nullptr, r.Left + step, r.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    step = -step;
    benchmark::DoNotOptimize(Headless().Screen().Width());
  }
}
BENCHMARK(BM_LayeredBorderMove)->Unit(benchmark::kMicrosecond);

}  // namespace
