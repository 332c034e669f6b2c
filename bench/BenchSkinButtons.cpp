// Painting skin buttons: one 75 x 27 button's buffer (its parent's picture
// captured, the face cut and stretched by thirds, the caption drawn), a full
// repaint of an 800 x 600 form with a 10 x 10 grid of them on a gradient
// panel, and the theme-change path: every skinned control of a form with
// 1,000 of them invalidated through the skinned-control list and repainted.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchHeadless.h"
#include "controls/base/uQxSkinClasses.h"
#include "controls/base/uQxSkinHelper.h"
#include "controls/base/uQxSkinPanel.h"
#include "controls/buttons/uQxSkinButton.h"
#include "platform/vcl/Forms.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;

namespace {

// A shown form of the given client size whose client area is a gradient
// skinned panel holding cols x rows skin buttons of w x h.
struct TButtonForm {
  std::unique_ptr<TForm> Form;
  TQxSkinPanel* Panel = nullptr;
  std::vector<TQxSkinButton*> Buttons;

  TButtonForm(int clientWidth, int clientHeight, int cols, int rows, int w, int h)
      : Form(std::make_unique<TForm>(nullptr)) {
    Form->SetBounds(0, 0, 100, 100);
    Form->SetClientWidth(clientWidth);
    Form->SetClientHeight(clientHeight);
    Panel = new TQxSkinPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetAlign(alClient);
    Panel->SetAlpha(255);
    Panel->SetBackgroundFillType(ftGradient);
    Panel->SetGradientAlign(gaLeft);
    Panel->SetGradientSize(100);
    const int dx = cols > 1 ? (clientWidth - 8 - w) / (cols - 1) : 0;
    const int dy = rows > 1 ? (clientHeight - 8 - h) / (rows - 1) : 0;
    for (int row = 0; row < rows; ++row)
      for (int col = 0; col < cols; ++col) {
        auto* button = new TQxSkinButton(Form.get());
        button->SetParent(Panel);
        button->SetBounds(4 + col * dx, 4 + row * dy, w, h);
        button->SetCaption(u"B" + FromUtf8(std::to_string(row * cols + col)));
        Buttons.push_back(button);
      }
    Form->Show();
    Headless().ProcessMessages();
  }
  uint64_t ButtonBuffers() const {
    uint64_t n = 0;
    for (const TQxSkinButton* b : Buttons) n += b->PaintBufferCount();
    return n;
  }
};

void BM_PaintSkinButton(benchmark::State& state) {
  bench::FreshHeadlessSkin(1600, 1000);
  TButtonForm form(200, 100, 1, 1, 75, 27);
  TQxSkinButton* button = form.Buttons[0];
  for (auto _ : state) {
    button->Invalidate();
    button->UpdateBuffer();
    benchmark::DoNotOptimize(button->Buffer()->Bits());
  }
  state.SetItemsProcessed(state.iterations() * 75 * 27);
}
BENCHMARK(BM_PaintSkinButton)->Unit(benchmark::kMicrosecond);

// Everything invalid (panel and buttons), then one pass of the message loop
// that paints and presents the form.
void BM_Form100SkinButtons(benchmark::State& state) {
  bench::FreshHeadlessSkin(1600, 1000);
  TButtonForm form(800, 600, 10, 10, 75, 27);
  const uint64_t before = form.ButtonBuffers();
  uint64_t paints = 0;
  for (auto _ : state) {
    form.Panel->Invalidate();
    for (TQxSkinButton* b : form.Buttons) b->Invalidate();
    Headless().ProcessMessages();
    ++paints;
  }
  state.counters["button_buffers_per_paint"] = double(form.ButtonBuffers() - before) / double(paints ? paints : 1);
}
BENCHMARK(BM_Form100SkinButtons)->Unit(benchmark::kMillisecond);

// The theme-change path: the skinned-control list walked, each invalidated,
// then the form repaints.
void BM_ThemeInvalidate1000(benchmark::State& state) {
  bench::FreshHeadlessSkin(1600, 1000);
  TButtonForm form(1280, 800, 40, 25, 30, 24);
  const uint64_t before = form.ButtonBuffers();
  uint64_t paints = 0;
  for (auto _ : state) {
    for (TWinControl* control : TQxWinControlHelperObj()->Items()) control->Invalidate();
    Headless().ProcessMessages();
    ++paints;
  }
  state.counters["controls"] = double(TQxWinControlHelperObj()->Count());
  state.counters["button_buffers_per_paint"] = double(form.ButtonBuffers() - before) / double(paints ? paints : 1);
}
BENCHMARK(BM_ThemeInvalidate1000)->Unit(benchmark::kMillisecond);

}  // namespace
