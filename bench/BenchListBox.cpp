// The list box on the headless back end: a repaint of a list holding 10,000
// items after it scrolled to the middle (only the rows that show are drawn).
#include <benchmark/benchmark.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StdReg.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

// Scrolls a 200 x 400 list box of 10,000 items by one row and paints it.
void BM_ListBoxPaint10k(benchmark::State& state) {
  Application->ResetState();
  ResetWindowSystem();
  Headless().SetScreen(1024, 768);
  RegisterVisualClasses();
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 400, 500);
  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetBounds(10, 10, 200, 400);
  list->Items()->BeginUpdate();
  for (int i = 0; i < 10000; ++i) list->Items()->Add(u"Item number " + IntToStr(i));
  list->Items()->EndUpdate();
  list->SetItemIndex(5000);
  form->Show();
  Headless().ProcessMessages();
  int round = 0;
  for (auto _ : state) {
    list->SetTopIndex(4990 + (round++ & 1));
    list->Update();
    benchmark::DoNotOptimize(list->TopIndex());
  }
  delete form;
  Application->ResetState();
}
BENCHMARK(BM_ListBoxPaint10k)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
