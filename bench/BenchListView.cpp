// The list view on the headless back end: a report of 100,000 items scrolled
// one page at a time, each step repainted (only the rows that show are drawn).
#include <benchmark/benchmark.h>

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdReg.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

void BM_ListViewScroll100k(benchmark::State& state) {
  Application->ResetState();
  ResetWindowSystem();
  Headless().SetScreen(1024, 768);
  RegisterVisualClasses();
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 500, 400);
  auto* view = new TListView(form);
  view->SetParent(form);
  view->SetBounds(8, 8, 480, 360);
  view->SetViewStyle(vsReport);
  const char16_t* captions[] = {u"Name", u"Size", u"Type"};
  for (const char16_t* c : captions) {
    TListColumn* column = view->Columns()->Add();
    column->SetCaption(c);
    column->SetWidth(140);
  }
  {
    TUpdateScope update(view->Items());
    for (int i = 0; i < 100000; ++i) {
      TListItem* item = view->Items()->Add();
      item->SetCaption(u"Item " + IntToStr(i));
      item->SubItems()->Add(IntToStr(i * 3) + u" KB");
      item->SubItems()->Add(u"Document");
    }
  }
  form->Show();
  Headless().ProcessMessages();
  const int page = view->VisibleRowCount() * view->RowHeight();
  for (auto _ : state) {
    if (view->TopItem() && view->TopItem()->Index() + view->VisibleRowCount() >= 100000)
      view->Scroll(0, -100000 * view->RowHeight());
    view->Scroll(0, page);
    UpdateWindow(view->Handle());
    benchmark::DoNotOptimize(view->TopItem());
  }
  delete form;
  Application->ResetState();
}
BENCHMARK(BM_ListViewScroll100k)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
