// Painting skinned controls: the first paint of a 400 x 300 skinned panel
// holding 50 translucent skinned children (every buffer invalid, every child
// capturing the panel's picture), and the same 50 children on a plain parent,
// whose picture is painted once into a cache instead of once per child (with
// the cache switched off for comparison).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchHeadless.h"
#include "controls/base/uQxCommParent.h"
#include "controls/base/uQxSkinClasses.h"
#include "controls/base/uQxSkinPanel.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;

namespace {

// A form with a 400 x 300 parent (a gradient skinned panel, or a plain
// panel) holding a 10 x 5 grid of translucent skinned panels.
struct TPanelForm {
  std::unique_ptr<TForm> Form;
  TWinControl* Parent = nullptr;
  std::vector<TQxSkinPanel*> Children;

  explicit TPanelForm(bool skinnedParent) : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetBounds(0, 0, 440, 360);
    if (skinnedParent) {
      auto* panel = new TQxSkinPanel(Form.get());
      panel->SetAlpha(255);
      panel->SetBackgroundFillType(ftGradient);
      panel->SetGradientSize(100);
      panel->SetGradientAlign(gaLeft);
      Parent = panel;
    } else {
      auto* panel = new TPanel(Form.get());
      panel->SetCaption(u"Plain parent");
      Parent = panel;
    }
    Parent->SetParent(Form.get());
    Parent->SetBounds(10, 10, 400, 300);
    for (int row = 0; row < 5; ++row) {
      for (int col = 0; col < 10; ++col) {
        auto* child = new TQxSkinPanel(Form.get());
        child->SetParent(Parent);
        child->SetBounds(4 + col * 39, 4 + row * 59, 36, 55);
        child->SetAlpha(160);
        child->SetColor(RGB(uint8_t(40 + 20 * col), uint8_t(60 + 30 * row), 200));
        Children.push_back(child);
      }
    }
    Form->Show();
    Headless().ProcessMessages();
  }
  // Every buffer invalid, as at the first paint; then paint.
  void FullPaint() {
    if (auto* skinned = dynamic_cast<TQxSkinCustomControl*>(Parent)) skinned->Invalidate();
    else Parent->Invalidate();
    for (TQxSkinPanel* child : Children) child->Invalidate();
    Headless().ProcessMessages();
  }
};

void BM_PaintPanel50(benchmark::State& state) {
  bench::FreshHeadlessSkin(1024, 768);
  TPanelForm form(true);
  uint64_t paints = 0;
  for (auto _ : state) {
    form.FullPaint();
    ++paints;
  }
  uint64_t buffers = 0;
  for (TQxSkinPanel* child : form.Children) buffers += child->PaintBufferCount();
  state.counters["child_buffers_per_paint"] = double(buffers) / double(paints + 1);
}
BENCHMARK(BM_PaintPanel50)->Unit(benchmark::kMicrosecond);

// Argument 1: the plain parent's picture is cached; 0: every child asks the
// parent to paint (what the cache saves).
void BM_PaintPlainParent50(benchmark::State& state) {
  bench::FreshHeadlessSkin(1024, 768);
  detail::SetParentPictureCache(state.range(0) != 0);
  TPanelForm form(false);
  const uint64_t before = detail::ParentPictureRenderCount();
  uint64_t paints = 0;
  for (auto _ : state) {
    form.FullPaint();
    ++paints;
  }
  state.counters["parent_pictures_per_paint"] =
      double(detail::ParentPictureRenderCount() - before) / double(paints ? paints : 1);
  detail::SetParentPictureCache(true);
}
BENCHMARK(BM_PaintPlainParent50)->ArgName("cache")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
