// The X11 back end on a private Xvfb: presenting a whole 1024 x 768 surface,
// and the hover round trip (the pointer enters a button, the button's rectangle
// is repainted and presented, the server has drawn it).
#include <benchmark/benchmark.h>

#include "platform/win/backends/x11/X11Backend.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/win/X11Xvfb.h"

namespace qx {
namespace {

// One server and one back end for every benchmark of the run.
struct TBenchDisplay {
  test::TXvfb Server;
  std::unique_ptr<TX11Backend> Backend;
  const char* Problem = nullptr;

  static TBenchDisplay& Get() {
    static TBenchDisplay display;
    return display;
  }

 private:
  TBenchDisplay() {
    if (test::TXvfb::Program().empty()) {
      Problem = "Xvfb is not installed";
    } else if (!Server.Start()) {
      Problem = "Xvfb did not start";
    } else if (!(Backend = CreateX11BackendFor(Server.Name().c_str()))) {
      Problem = "the private X server cannot be opened";
    }
  }
};

HWND BenchHandle(uintptr_t id) { return HandleFromId<HWND>(id); }

// Creates, shows and waits for a top-level window of the back end.
void ShowWindow(TX11Backend& backend, uintptr_t id, TRect bounds) {
  TNativeWindowDesc desc;
  desc.Handle = BenchHandle(id);
  desc.Bounds = bounds;
  desc.Title = u"bench";
  backend.CreateNativeWindow(desc);
  backend.SetNativeShowState(desc.Handle, TNativeShowState::Normal, false);
  XWindowAttributes attrs{};
  for (int i = 0; i < 500; ++i) {
    backend.WaitForEvents(5);
    XGetWindowAttributes(backend.XDisplay(), backend.NativeWindow(desc.Handle), &attrs);
    if (attrs.map_state == IsViewable) break;
  }
}

void BM_X11PresentFullWindow(benchmark::State& state) {
  TBenchDisplay& display = TBenchDisplay::Get();
  if (display.Problem) {
    state.SkipWithError(display.Problem);
    return;
  }
  TX11Backend& backend = *display.Backend;
  constexpr int kWidth = 1024, kHeight = 768;
  ShowWindow(backend, 1, Bounds(0, 0, kWidth, kHeight));
  std::vector<uint32_t> surface(size_t(kWidth) * kHeight, 0xFF336699);
  uint32_t colour = 0;
  for (auto _ : state) {
    surface[0] = 0xFF000000 | ++colour;
    backend.PresentPixels(BenchHandle(1), surface.data(), kWidth, kHeight, kWidth, {}, false, 255);
    XSync(backend.XDisplay(), False);  // the server has drawn it
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kWidth * kHeight * 4);
  state.SetLabel(backend.UsesSharedMemory() ? "MIT-SHM" : "XPutImage");
  backend.DestroyNativeWindow(BenchHandle(1));
}
BENCHMARK(BM_X11PresentFullWindow)->Unit(benchmark::kMicrosecond);

void BM_X11HoverRepaint(benchmark::State& state) {
  TBenchDisplay& display = TBenchDisplay::Get();
  if (display.Problem) {
    state.SkipWithError(display.Problem);
    return;
  }
  TX11Backend& backend = *display.Backend;
  constexpr int kWidth = 300, kHeight = 200;
  const TRect window = Bounds(100, 100, kWidth, kHeight);
  const TRect button = Bounds(20, 20, 75, 25);  // window coordinates
  ShowWindow(backend, 2, window);
  std::vector<uint32_t> surface(size_t(kWidth) * kHeight, 0xFFF0F0F0);

  // What a button does on hover: repaint its rectangle in the hot or normal look and present it.
  bool hot = false;
  int repaints = 0;
  backend.SetEventSink([&](const TBackendEvent& e) {
    if (e.Type != TBackendEvent::PointerMove) return;
    const bool inside = button.Contains(Point(e.Point.X - window.Left, e.Point.Y - window.Top));
    if (inside == hot) return;
    hot = inside;
    const uint32_t face = hot ? 0xFFBFDFFF : 0xFFE1E1E1;
    for (int y = button.Top; y < button.Bottom; ++y)
      std::fill_n(surface.data() + size_t(y) * kWidth + button.Left, button.Width(), face);
    backend.PresentPixels(BenchHandle(2), surface.data(), kWidth, kHeight, kWidth, {button}, false, 255);
    ++repaints;
  });
  auto moveAndWait = [&](TPoint screen) {
    const int before = repaints;
    backend.SetCursorPos(screen);
    while (repaints == before && backend.WaitForEvents(1000)) {
    }
    XSync(backend.XDisplay(), False);
  };
  moveAndWait(Point(window.Left + 200, window.Top + 150));
  for (auto _ : state) {
    moveAndWait(Point(window.Left + button.Left + 10, window.Top + button.Top + 10));  // enter
    moveAndWait(Point(window.Left + 200, window.Top + 150));                          // leave
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * 2);
  backend.SetEventSink(nullptr);
  backend.DestroyNativeWindow(BenchHandle(2));
}
BENCHMARK(BM_X11HoverRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qx
