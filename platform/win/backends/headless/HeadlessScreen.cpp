// The headless back end: virtual screen, virtual clock, composed screen image
// and the injection API of HeadlessScreen.h.
#include "platform/win/backends/headless/HeadlessScreen.h"

#include <algorithm>

#include "platform/gfx/Exception.h"
#include "platform/gfx/PngCodec.h"
#include "platform/win/Compositor.h"
#include "platform/win/Messages.h"
#include "platform/win/WindowSystem.h"

namespace qx {

THeadlessScreen::THeadlessScreen() { SetScreen(1024, 768); }

THeadlessScreen::~THeadlessScreen() = default;

void THeadlessScreen::SetScreen(int width, int height, int taskbarHeight) {
  TMonitorDesc m;
  m.Bounds = Rect(0, 0, width, height);
  m.WorkArea = Rect(0, 0, width, std::max(0, height - taskbarHeight));
  m.Primary = true;
  m.Name = u"headless-0";
  SetMonitors({m});
}

void THeadlessScreen::SetMonitors(std::vector<TMonitorDesc> monitors) {
  FMonitors = std::move(monitors);
  if (detail::SysExists() && &detail::Sys().Backend() == this) {
    TBackendEvent e;
    e.Type = TBackendEvent::DisplayChanged;
    Emit(e);
  }
}

const TBitmap32& THeadlessScreen::Screen() {
  if (detail::SysExists() && &detail::Sys().Backend() == this) detail::FlushPresents();
  if (!FScreen) FScreen = std::make_unique<TBitmap32>();
  TRect screen;
  for (const auto& m : FMonitors) UnionRect(screen, screen, m.Bounds);
  std::vector<detail::TComposeLayer> layers;
  std::vector<std::unique_ptr<detail::TRegion>> shapes;
  for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it) {
    const TNative* n = Native(*it);
    if (!n || !n->Pixels || n->State == TNativeShowState::Hidden || n->State == TNativeShowState::Minimized) continue;
    detail::TComposeLayer layer;
    layer.Surface = n->Pixels.get();
    layer.Bounds = n->Desc.Bounds;
    if (!n->Shape.empty()) {
      shapes.push_back(std::make_unique<detail::TRegion>(n->Shape));
      layer.Shape = shapes.back().get();
    }
    layer.PerPixelAlpha = n->PerPixelAlpha;
    layer.ConstantAlpha = n->ConstantAlpha;
    layers.push_back(layer);
  }
  detail::ComposeScreen(*FScreen, screen, FDesktopColor, layers);
  return *FScreen;
}

TColor32 THeadlessScreen::ScreenPixel(int x, int y) {
  const TBitmap32& s = Screen();
  if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return 0;
  return s.Pixel(x, y);
}

void THeadlessScreen::SaveScreen(const String& fileName) { SavePngToFile(Screen(), fileName); }

// --- input

void THeadlessScreen::Inject(const TBackendEvent& event) {
  FIdleAdvanced = 0;
  Emit(event);
  AfterInput();
}

void THeadlessScreen::AfterInput() {
  if (FInIdleCallback || FBatch || !detail::SysExists() || &detail::Sys().Backend() != this) return;
  detail::PumpAll();
}

void THeadlessScreen::MoveMouse(int x, int y) {
  FPointer = {x, y};
  TBackendEvent e;
  e.Type = TBackendEvent::PointerMove;
  e.Point = FPointer;
  Inject(e);
}

void THeadlessScreen::Press(int button) {
  FButtons |= 1u << button;
  TBackendEvent e;
  e.Type = TBackendEvent::ButtonDown;
  e.Point = FPointer;
  e.Button = button;
  Inject(e);
}

void THeadlessScreen::Release(int button) {
  FButtons &= ~(1u << button);
  TBackendEvent e;
  e.Type = TBackendEvent::ButtonUp;
  e.Point = FPointer;
  e.Button = button;
  Inject(e);
}

void THeadlessScreen::Click(int x, int y, int button) {
  ++FBatch;
  MoveMouse(x, y);
  Press(button);
  Release(button);
  --FBatch;
  AfterInput();
}

void THeadlessScreen::DoubleClick(int x, int y, int button) {
  ++FBatch;
  Click(x, y, button);
  Click(x, y, button);
  --FBatch;
  AfterInput();
}

void THeadlessScreen::Wheel(int delta, bool horizontal) {
  TBackendEvent e;
  e.Type = TBackendEvent::Wheel;
  e.Point = FPointer;
  e.Delta = delta;
  e.Horizontal = horizontal;
  Inject(e);
}

void THeadlessScreen::KeyDown(UINT virtualKey, UINT scanCode) {
  TBackendEvent e;
  e.Type = TBackendEvent::KeyDown;
  e.VirtualKey = virtualKey;
  e.ScanCode = scanCode;
  Inject(e);
}

void THeadlessScreen::KeyUp(UINT virtualKey, UINT scanCode) {
  TBackendEvent e;
  e.Type = TBackendEvent::KeyUp;
  e.VirtualKey = virtualKey;
  e.ScanCode = scanCode;
  Inject(e);
}

void THeadlessScreen::KeyPress(UINT virtualKey) {
  ++FBatch;
  KeyDown(virtualKey);
  KeyUp(virtualKey);
  --FBatch;
  AfterInput();
}

void THeadlessScreen::Type(const String& text) {
  ++FBatch;
  String run;
  auto flush = [&] {
    if (run.empty()) return;
    TBackendEvent e;
    e.Type = TBackendEvent::TextInput;
    e.Text = run;
    run.clear();
    Inject(e);
  };
  for (char16_t c : text) {
    UINT vk = c == u'\r' || c == u'\n' ? VK_RETURN : c == u'\b' ? VK_BACK : c == u'\t' ? VK_TAB : c == 27 ? VK_ESCAPE : 0;
    if (vk) {
      flush();
      KeyPress(vk);
    } else {
      run += c;
    }
  }
  flush();
  --FBatch;
  AfterInput();
}

void THeadlessScreen::Compose(const String& text) {
  TBackendEvent e;
  e.Type = TBackendEvent::Composition;
  e.Text = text;
  Inject(e);
}

void THeadlessScreen::DropFiles(TPoint screenPoint, const std::vector<String>& files) {
  TBackendEvent e;
  e.Type = TBackendEvent::FilesDropped;
  e.Point = screenPoint;
  e.Files = files;
  Inject(e);
}

void THeadlessScreen::RequestClose(HWND window) {
  TBackendEvent e;
  e.Type = TBackendEvent::CloseRequest;
  e.Window = window;
  Inject(e);
}

void THeadlessScreen::FocusOut() {
  FActive = nullptr;
  TBackendEvent e;
  e.Type = TBackendEvent::FocusOut;
  Inject(e);
}

void THeadlessScreen::FocusIn(HWND window) {
  TBackendEvent e;
  e.Type = TBackendEvent::FocusIn;
  e.Window = window;
  Inject(e);
}

// --- time

void THeadlessScreen::AdvanceClock(uint64_t ms) {
  uint64_t target = FNow + ms;
  FIdleAdvanced = 0;
  ++FInAdvance;
  struct TLeave {
    int& Count;
    ~TLeave() { --Count; }
  } leave{FInAdvance};
  bool ours = detail::SysExists() && &detail::Sys().Backend() == this;
  if (ours) detail::PumpAll();
  while (FNow < target) {
    int next = ours ? detail::NextTimerTimeout() : -1;
    uint64_t step = (next < 0) ? target - FNow : std::min<uint64_t>(uint64_t(std::max(next, 1)), target - FNow);
    FNow += step;
    if (ours) detail::PumpAll();
  }
}

void THeadlessScreen::ProcessMessages() {
  if (detail::SysExists() && &detail::Sys().Backend() == this) detail::PumpAll();
}

void THeadlessScreen::OnIdle(std::function<void()> callback) {
  if (callback) FIdle.push_back(std::move(callback));
}

bool THeadlessScreen::WaitForEvents(int timeoutMs) {
  if (timeoutMs == 0) return false;  // a poll: nothing arrives by itself here
  if (!FIdle.empty()) {
    auto callback = std::move(FIdle.front());
    FIdle.pop_front();
    FIdleAdvanced = 0;
    ++FInIdleCallback;
    struct TLeave {
      int& Count;
      ~TLeave() { --Count; }
    } leave{FInIdleCallback};
    callback();
    // Wake the waiting loop so it looks at its conditions again (its window may be gone).
    if (detail::SysExists() && &detail::Sys().Backend() == this) PostMessage(nullptr, WM_NULL, 0, 0);
    return true;
  }
  if (timeoutMs > 0) {
    FIdleAdvanced += uint64_t(timeoutMs);
    if (FIdleAdvanced > FIdleLimit) {
      FIdleAdvanced = 0;
      throw Exception("headless message loop ran its timers for the whole idle limit with nothing else to do");
    }
    FNow += uint64_t(timeoutMs);
    return false;
  }
  throw Exception("headless message loop is idle with nothing to wait for");
}

void THeadlessScreen::SleepMs(uint32_t ms) { FNow += ms; }

// --- native windows

THeadlessScreen::TNative* THeadlessScreen::Native(HWND window) {
  auto it = FWindows.find(IdFromHandle(window));
  return it == FWindows.end() ? nullptr : &it->second;
}

const THeadlessScreen::TNative* THeadlessScreen::Native(HWND window) const {
  auto it = FWindows.find(IdFromHandle(window));
  return it == FWindows.end() ? nullptr : &it->second;
}

void THeadlessScreen::CreateNativeWindow(const TNativeWindowDesc& desc) {
  TNative& n = FWindows[IdFromHandle(desc.Handle)];
  n.Desc = desc;
  n.Topmost = desc.ExStyle & WS_EX_TOPMOST;
  n.Pixels = std::make_unique<TBitmap32>(std::max(1, desc.Bounds.Width()), std::max(1, desc.Bounds.Height()));
  FZOrder.insert(FZOrder.begin(), desc.Handle);
}

void THeadlessScreen::DestroyNativeWindow(HWND window) {
  FWindows.erase(IdFromHandle(window));
  FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), window), FZOrder.end());
  if (FActive == window) FActive = nullptr;
  if (FGrab == window) FGrab = nullptr;
}

void THeadlessScreen::UpdateNativeWindow(const TNativeWindowDesc& desc) {
  if (TNative* n = Native(desc.Handle)) {
    TRect bounds = n->Desc.Bounds;
    n->Desc = desc;
    n->Desc.Bounds = bounds;
  }
}

void THeadlessScreen::SetNativeBounds(HWND window, const TRect& screenBounds) {
  if (TNative* n = Native(window)) {
    n->Desc.Bounds = screenBounds;
    if (n->Pixels && (n->Pixels->Width() != screenBounds.Width() || n->Pixels->Height() != screenBounds.Height())) {
      n->Pixels->SetSize(std::max(1, screenBounds.Width()), std::max(1, screenBounds.Height()));
    }
  }
}

void THeadlessScreen::SetNativeShowState(HWND window, TNativeShowState state, bool activate) {
  if (TNative* n = Native(window)) {
    n->State = state;
    if (activate && state != TNativeShowState::Hidden) FActive = window;
    if (state == TNativeShowState::Hidden && FActive == window) FActive = nullptr;
  }
}

void THeadlessScreen::RestackNative(HWND window, HWND below, bool topmost) {
  if (!Native(window)) return;
  Native(window)->Topmost = topmost;
  FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), window), FZOrder.end());
  auto pos = below ? std::find(FZOrder.begin(), FZOrder.end(), below) : FZOrder.end();
  if (!below) {
    pos = FZOrder.begin();
    if (!topmost) {
      while (pos != FZOrder.end() && Native(*pos) && Native(*pos)->Topmost) ++pos;
    }
  }
  FZOrder.insert(pos, window);
}

void THeadlessScreen::ActivateNative(HWND window) {
  if (Native(window)) FActive = window;
}

void THeadlessScreen::SetNativeShape(HWND window, const std::vector<TRect>& region) {
  if (TNative* n = Native(window)) n->Shape = region;
}

void THeadlessScreen::SetNativeClickThrough(HWND window, bool clickThrough) {
  if (TNative* n = Native(window)) n->ClickThrough = clickThrough;
}

void THeadlessScreen::Present(HWND window, const TBitmap32& surface, const std::vector<TRect>& dirty,
                              bool perPixelAlpha, uint8_t constantAlpha) {
  TNative* n = Native(window);
  if (!n) return;
  ++FPresentCount;
  n->PerPixelAlpha = perPixelAlpha;
  n->ConstantAlpha = constantAlpha;
  if (!n->Pixels) n->Pixels = std::make_unique<TBitmap32>();
  if (n->Pixels->Width() != surface.Width() || n->Pixels->Height() != surface.Height()) {
    n->Pixels->SetSize(surface.Width(), surface.Height());
    for (int y = 0; y < surface.Height(); ++y) {
      std::copy_n(surface.ScanLine(y), surface.Width(), n->Pixels->ScanLine(y));
    }
    return;
  }
  for (TRect r : dirty) {
    TRect clipped;
    if (!IntersectRect(clipped, r, surface.BoundsRect())) continue;
    for (int y = clipped.Top; y < clipped.Bottom; ++y) {
      std::copy_n(surface.ScanLine(y) + clipped.Left, clipped.Width(), n->Pixels->ScanLine(y) + clipped.Left);
    }
  }
}

bool THeadlessScreen::BeginSystemMoveSize(HWND window, int hitCode, TPoint screenPoint) {
  if (!FSystemMoveSize) return false;
  ++FSystemMoveSizeCount;
  return true;
}

bool THeadlessScreen::GetClipboardText(String& text) {
  text = FClipboard;
  return true;
}

bool THeadlessScreen::HasNativeWindow(HWND window) const { return Native(window) != nullptr; }

TRect THeadlessScreen::NativeBounds(HWND window) const {
  const TNative* n = Native(window);
  return n ? n->Desc.Bounds : TRect{};
}

TNativeShowState THeadlessScreen::NativeShowState(HWND window) const {
  const TNative* n = Native(window);
  return n ? n->State : TNativeShowState::Hidden;
}

std::vector<HWND> THeadlessScreen::NativeZOrder() const { return FZOrder; }

THeadlessScreen& Headless() {
  auto* screen = dynamic_cast<THeadlessScreen*>(&detail::Sys().Backend());
  if (!screen) throw Exception("the window system does not run on the headless back end");
  return *screen;
}

void ResetWindowSystem() { detail::ResetSys(std::make_unique<THeadlessScreen>()); }

std::unique_ptr<TBackend> CreateHeadlessBackend() { return std::make_unique<THeadlessScreen>(); }

}  // namespace qx
