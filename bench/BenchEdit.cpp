// Large texts in the standard controls on the headless back end: a click in a
// long edit, a 10 MB paste with its repaint, and a label with a 10 MB caption
// laid out and painted (10 MB = 10 * 2^20 UTF-16 units). The big ones report
// memory beside the time: base_MB is the process's resident memory before the
// timed rounds (the texts of the benchmark included), peak_MB its high-water
// mark during them (reset before the run where the kernel allows it).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StdReg.h"
#include "platform/win/Clipboard.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

constexpr size_t kTenMegabytes = 10u << 20;

// Words of varied length, with a line break after about every 100
// characters when `lines` is set; `units` UTF-16 units in all.
String SampleText(size_t units, bool lines) {
  static const char16_t* const words[] = {u"lorem", u"ipsum", u"dolor", u"sit", u"amet", u"consectetur",
                                          u"adipiscing", u"elit", u"sed", u"do", u"eiusmod", u"tempor"};
  String text;
  text.reserve(units + 16);
  size_t column = 0;
  for (size_t i = 0; text.size() < units; ++i) {
    const String word = words[(i * 7 + i / 13) % 12];
    text += word;
    column += word.size() + 1;
    if (lines && column > 100) {
      text += u"\r\n";
      column = 0;
    } else {
      text += u' ';
    }
  }
  text.resize(units);
  return text;
}

// The same text with another first character.
String Variant(String text) {
  if (!text.empty()) text[0] = text[0] == u'X' ? u'Y' : u'X';
  return text;
}

// A fresh window system with one shown form.
struct TBenchForm {
  TForm* Form = nullptr;

  TBenchForm() {
    Application->ResetState();
    ResetWindowSystem();
    Headless().SetScreen(1024, 768);
    RegisterVisualClasses();
    Form = new TForm(Application);
    Form->SetBounds(0, 0, 500, 400);
  }
  ~TBenchForm() {
    delete Form;
    Application->ResetState();
  }
  void Show() {
    Form->Show();
    Headless().ProcessMessages();
  }
};

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in megabytes.
double StatusMegabytes(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// Resets the high-water mark and notes the memory in use now.
void ResetPeak(benchmark::State& state) {
  if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
  state.counters["base_MB"] = StatusMegabytes("VmRSS:");
}

void ClickIn(TControl* control, int x, int y) {
  const TPoint p = control->ClientToScreen({x, y});
  Headless().Click(p.X, p.Y);
}

// A click placing the caret in an edit holding 20,000 characters; the text is
// set again before each click, so the click measures the shown part afresh.
void BM_EditClick20k(benchmark::State& state) {
  TBenchForm bench;
  auto* edit = new TEdit(bench.Form);
  edit->SetParent(bench.Form);
  edit->SetBounds(10, 10, 300, 21);
  bench.Show();
  const String texts[] = {SampleText(20000, false), Variant(SampleText(20000, false))};
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    edit->SetText(texts[round & 1]);
    state.ResumeTiming();
    ClickIn(edit, 40 + 97 * (round & 1), 10);
    benchmark::DoNotOptimize(edit->CaretPos());
    ++round;
  }
}
BENCHMARK(BM_EditClick20k)->Unit(benchmark::kMicrosecond);

// Pastes 10 MB into an empty edit and repaints.
void BM_EditPaste10MB(benchmark::State& state) {
  TBenchForm bench;
  auto* edit = new TEdit(bench.Form);
  edit->SetParent(bench.Form);
  edit->SetBounds(10, 10, 300, 21);
  bench.Show();
  const String text = SampleText(kTenMegabytes, false);
  ResetPeak(state);
  for (auto _ : state) {
    state.PauseTiming();
    edit->Clear();
    SetClipboardString(text);
    Headless().ProcessMessages();
    state.ResumeTiming();
    edit->PasteFromClipboard();
    Headless().ProcessMessages();
    if (edit->Text().size() != text.size()) state.SkipWithError("the paste did not land whole");
  }
  state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(char16_t)));
}
BENCHMARK(BM_EditPaste10MB)->Unit(benchmark::kMillisecond);

// A label of 400 x 300 with a 10 MB caption, laid out and painted (the
// caption alternates, so each round is a new text).
void LabelLayout(benchmark::State& state, bool wordWrap, bool autoSize) {
  TBenchForm bench;
  auto* label = new TLabel(bench.Form);
  label->SetParent(bench.Form);
  label->SetAutoSize(autoSize);
  label->SetWordWrap(wordWrap);
  label->SetBounds(10, 10, 400, 300);
  bench.Show();
  const String captions[] = {SampleText(kTenMegabytes, true), Variant(SampleText(kTenMegabytes, true))};
  ResetPeak(state);
  int round = 0;
  for (auto _ : state) {
    label->SetCaption(captions[round++ & 1]);
    label->Invalidate();
    Headless().ProcessMessages();
  }
  state.counters["peak_MB"] = StatusMegabytes("VmHWM:");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kTenMegabytes * sizeof(char16_t)));
}

void BM_LabelLayout10MB(benchmark::State& state) { LabelLayout(state, false, false); }
BENCHMARK(BM_LabelLayout10MB)->Unit(benchmark::kMillisecond);

// The same caption word-wrapped, and measured for AutoSize (the whole text
// is measured then, so these show the linear cost of a full layout).
void BM_LabelLayout10MBWordWrap(benchmark::State& state) { LabelLayout(state, true, false); }
BENCHMARK(BM_LabelLayout10MBWordWrap)->Unit(benchmark::kMillisecond);

void BM_LabelAutoSize10MB(benchmark::State& state) { LabelLayout(state, false, true); }
BENCHMARK(BM_LabelAutoSize10MB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
