// The memo on the headless back end: one key typed in the middle of a
// 10,000-line wrapped text with its repaint, and 1 MB of text set, wrapped
// and painted for the first time (1 MB = 2^20 UTF-16 units).
#include <benchmark/benchmark.h>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StdReg.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

// Lines of words, each a little longer than the memo is wide.
String MemoSample(size_t units) {
  static const char16_t* const words[] = {u"lorem", u"ipsum", u"dolor", u"sit", u"amet", u"consectetur",
                                          u"adipiscing", u"elit", u"sed", u"do", u"eiusmod", u"tempor"};
  String text;
  text.reserve(units + 16);
  size_t column = 0;
  for (size_t i = 0; text.size() < units; ++i) {
    const String word = words[(i * 7 + i / 13) % 12];
    text += word;
    column += word.size() + 1;
    if (column > 90) {
      text += u"\r\n";
      column = 0;
    } else {
      text += u' ';
    }
  }
  text.resize(units);
  return text;
}

struct TMemoBench {
  TForm* Form = nullptr;
  TMemo* Memo = nullptr;

  TMemoBench() {
    Application->ResetState();
    ResetWindowSystem();
    Headless().SetScreen(1024, 768);
    RegisterVisualClasses();
    Form = new TForm(Application);
    Form->SetBounds(0, 0, 500, 400);
    Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetBounds(8, 8, 400, 300);
    Memo->SetScrollBars(ssVertical);
    Form->Show();
    Headless().ProcessMessages();
    Memo->SetFocus();
    Headless().ProcessMessages();
  }
  ~TMemoBench() {
    delete Form;
    Application->ResetState();
  }
};

// One character typed in line 5,000 of 10,000, then the repaint.
void BM_MemoType10kLines(benchmark::State& state) {
  TMemoBench bench;
  String text;
  for (int i = 0; i < 10000; ++i) text += MemoSample(100) + u"\r\n";
  bench.Memo->SetText(text);
  bench.Memo->SetCaretPoint({40, 5000});
  bench.Memo->Perform(EM_SCROLLCARET);
  Headless().ProcessMessages();
  int round = 0;
  for (auto _ : state) {
    Headless().Type((round++ & 1) ? u"\b" : u"x");
    Headless().ProcessMessages();
  }
  state.counters["rows"] = bench.Memo->RowCount();
}
BENCHMARK(BM_MemoType10kLines)->Unit(benchmark::kMicrosecond);

// 1 MB of text set, wrapped to the width, and painted for the first time.
void BM_MemoSetText1MB(benchmark::State& state) {
  TMemoBench bench;
  const String texts[] = {MemoSample(1u << 20), u"X" + MemoSample((1u << 20) - 1)};
  int round = 0;
  for (auto _ : state) {
    bench.Memo->SetText(texts[round++ & 1]);
    Headless().ProcessMessages();
  }
  state.counters["rows"] = bench.Memo->RowCount();
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(texts[0].size() * sizeof(char16_t)));
}
BENCHMARK(BM_MemoSetText1MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
