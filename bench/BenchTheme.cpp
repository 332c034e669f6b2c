// A theme change: Apply on a theme component followed by 20 shown skinned
// forms with 50 translucent skinned panels each, until every form has
// followed the theme and every panel has repainted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchHeadless.h"
#include "controls/base/uQxSkinClasses.h"
#include "controls/base/uQxSkinPanel.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinRes.h"
#include "platform/vcl/Forms.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;

namespace {

void HeadlessForTheme() {
  // A theme folder of the run's own: no user's theme file is read.
  static bool folderMade = false;
  if (!folderMade) {
    folderMade = true;
    char folder[] = "/tmp/qx-bench-theme-XXXXXX";
    if (mkdtemp(folder)) setenv("QX_SKIN_DIR", folder, 1);
  }
  bench::FreshHeadlessSkin(1600, 1000);
}

struct TThemedForms {
  std::unique_ptr<TQxSkinRes> Res;
  std::vector<std::unique_ptr<TForm>> Forms;
  std::vector<TQxSkinPanel*> Panels;

  TThemedForms(int forms, int panels) : Res(std::make_unique<TQxSkinRes>(nullptr)) {
    for (int f = 0; f < forms; ++f) {
      auto form = std::make_unique<TForm>(nullptr);
      form->SetBounds(20 + (f % 5) * 300, 20 + (f / 5) * 240, 300, 230);
      form->SetBorderStyle(bsSizeable);
      auto* skin = new TQxSkinForm(form.get());
      skin->SetSkinRes(Res.get());
      for (int p = 0; p < panels; ++p) {
        auto* panel = new TQxSkinPanel(form.get());
        panel->SetParent(form.get());
        panel->SetBounds(4 + (p % 10) * 28, 4 + (p / 10) * 36, 24, 30);
        panel->SetAlpha(128);
        Panels.push_back(panel);
      }
      form->Show();
      Forms.push_back(std::move(form));
    }
    Headless().AdvanceClock(200);
    Headless().ProcessMessages();
  }
  uint64_t PanelPaints() const {
    uint64_t n = 0;
    for (const TQxSkinPanel* p : Panels) n += p->PaintBufferCount();
    return n;
  }
};

void BM_ThemeBroadcast20x50(benchmark::State& state) {
  HeadlessForTheme();
  TThemedForms forms(20, 50);
  TQxFormSkinRes* settings = forms.Res->Form();
  bool toggle = false;
  uint64_t repainted = 0;
  for (auto _ : state) {
    const uint64_t before = forms.PanelPaints();
    toggle = !toggle;
    settings->SetColor(toggle ? 0x00E0F0FF : 15920353);  // Apply: 3029 to every form
    Headless().ProcessMessages();                         // every panel repaints
    repainted += forms.PanelPaints() - before;
  }
  state.counters["panel_paints_per_apply"] =
      benchmark::Counter(double(repainted) / double(state.iterations()));
}
BENCHMARK(BM_ThemeBroadcast20x50)->Unit(benchmark::kMillisecond);

}  // namespace
