// The virtual string tree on the headless back end, in a 400 x 600 view: one
// wheel notch with its repaint on trees of 1,000,000 and 1,000 nodes (the
// height index makes both cost the same), and 1,000,000 root nodes made and
// painted for the first time. BM_TreeInit1M reports the tree's own bytes per
// node (node_bytes: the record and the parent's index entries) and the
// resident memory it took per node (rss_bytes_per_node).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "BenchHeadless.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/VirtualTrees.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

// A fresh window system with a shown form holding a 400 x 600 tree whose node
// i reads "Node i".
struct TBenchTree {
  TForm* Form = nullptr;
  TVirtualStringTree* Tree = nullptr;

  TBenchTree() {
    bench::FreshHeadlessSkin(1024, 768);
    Form = new TForm(Application);
    Form->SetBounds(0, 0, 440, 660);
    Tree = new TVirtualStringTree(Form);
    Tree->SetParent(Form);
    Tree->SetBorderStyle(bsNone);
    Tree->SetBounds(0, 0, 400, 600);
    Tree->OnGetText = [](TBaseVirtualTree*, TVirtualNode* node, TColumnIndex, TVSTTextType, String& text) {
      const std::string s = "Node " + std::to_string(node->Index);
      text.assign(s.begin(), s.end());
    };
  }
  ~TBenchTree() {
    delete Form;
    Application->ResetState();
  }
  void Show() {
    Form->Show();
    Tree->SetFocus();
    Headless().ProcessMessages();
  }
};

double ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) * 1024.0;
  return 0;
}

// One notch down, the next one up, each with its repaint, from the middle of the tree.
void TreeScroll(benchmark::State& state, uint32_t nodes) {
  TBenchTree bench;
  bench.Tree->SetRootNodeCount(nodes);
  bench.Show();
  bench.Tree->SetOffsetY(-int(bench.Tree->RangeY() / 2));
  Headless().ProcessMessages();
  const TPoint p = bench.Tree->ClientToScreen({100, 100});
  Headless().MoveMouse(p.X, p.Y);
  int round = 0;
  for (auto _ : state) {
    const int before = bench.Tree->OffsetY();
    Headless().Wheel((round++ & 1) ? WHEEL_DELTA : -WHEEL_DELTA);
    Headless().ProcessMessages();
    if (bench.Tree->OffsetY() == before) state.SkipWithError("the wheel did not scroll");
  }
}

void BM_TreeScroll1M(benchmark::State& state) { TreeScroll(state, 1000000); }
BENCHMARK(BM_TreeScroll1M)->Unit(benchmark::kMicrosecond);

void BM_TreeScroll1K(benchmark::State& state) { TreeScroll(state, 1000); }
BENCHMARK(BM_TreeScroll1K)->Unit(benchmark::kMicrosecond);

// 1,000,000 root nodes to the first paint.
void BM_TreeInit1M(benchmark::State& state) {
  TBenchTree bench;
  bench.Show();
  double grown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bench.Tree->Clear();
    Headless().ProcessMessages();
    const double before = ResidentBytes();
    state.ResumeTiming();
    bench.Tree->SetRootNodeCount(1000000);
    bench.Tree->Invalidate();
    Headless().ProcessMessages();
    state.PauseTiming();
    grown = ResidentBytes() - before;
    state.ResumeTiming();
  }
  state.counters["node_bytes"] = double(kVirtualNodeCost);
  state.counters["rss_bytes_per_node"] = grown / 1e6;
}
BENCHMARK(BM_TreeInit1M)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qx
