// The menu engine: a 15-item popup menu from Popup until its first picture is
// presented on the headless screen (measuring, the "#32768" window, its paint
// and the present), then closed.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchHeadless.h"
#include "platform/vcl/Menus.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;

namespace {

void BM_MenuPopupFirstFrame(benchmark::State& state) {
  bench::FreshHeadlessSkin(1024, 768);
  TPopupMenu menu(nullptr);
  for (int i = 0; i < 15; ++i) {
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(i % 5 == 4 ? String(u"-") : u"Menu item &" + IntToStr(i));
    if (i % 3 == 0) item->SetShortCut(ShortCut(WORD('A' + i), {ssCtrl}));
    menu.Items()->Add(item);
  }
  int presents = 0;
  for (auto _ : state) {
    Headless().OnIdle([&] {
      // The loop waits for input: the menu has painted; present it and close.
      benchmark::DoNotOptimize(Headless().Screen());
      presents = Headless().Backend().PresentCount();
      EndMenu();
    });
    menu.Popup(100, 100);
  }
  state.counters["presents"] = presents;
}
BENCHMARK(BM_MenuPopupFirstFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
