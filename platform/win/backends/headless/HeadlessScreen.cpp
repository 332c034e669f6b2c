// The headless back end: virtual screen, virtual clock, the presented windows
// and their composition (see HeadlessScreen.h).
#include "platform/win/backends/headless/HeadlessScreen.h"

#include <algorithm>

#include "platform/gfx/Exception.h"
#include "platform/win/Compositor.h"
#include "platform/win/Messages.h"

namespace qx {

// Starts with one 1024 by 768 monitor, which already emits a DisplayChanged event.
THeadlessScreen::THeadlessScreen() { SetScreen(1024, 768); }

THeadlessScreen::~THeadlessScreen() = default;

void THeadlessScreen::SetScreen(int width, int height, int taskbarHeight) {
  TMonitorDesc m;
  m.Bounds = Rect(0, 0, width, height);
  // The taskbar is taken off the bottom and clamped at zero: a height of 768 with a taskbar of 40
  // gives a work area 728 high.
  m.WorkArea = Rect(0, 0, width, std::max(0, height - taskbarHeight));
  m.Primary = true;
  m.Name = u"headless-0";
  SetMonitors({m});
}

void THeadlessScreen::SetMonitors(std::vector<TMonitorDesc> monitors) {
  FMonitors = std::move(monitors);
  TBackendEvent e;
  e.Type = TBackendEvent::DisplayChanged;
  // Every monitor change, including the one made in the constructor, is announced as
  // DisplayChanged.
  Emit(e);
}

const TBitmap32& THeadlessScreen::PresentedScreen() {
  if (!FScreen) FScreen = std::make_unique<TBitmap32>();
  TRect screen;
  for (const auto& m : FMonitors) UnionRect(screen, screen, m.Bounds);
  std::vector<detail::TComposeLayer> layers;
  std::vector<std::unique_ptr<detail::TRegion>> shapes;
  // New and raised windows go to the front of FZOrder, so walking it in reverse lists the layers
  // from the bottom of the stack upward. Windows with no pixels, or that are hidden or minimised,
  // add no layer.
  for (auto it = FZOrder.rbegin(); it != FZOrder.rend(); ++it) {
    const TNative* n = Native(*it);
    if (!n || !n->Pixels || n->State == TNativeShowState::Hidden || n->State == TNativeShowState::Minimized) continue;
    detail::TComposeLayer layer;
    layer.Surface = n->Pixels.get();
    layer.Bounds = n->Desc.Bounds;
    if (!n->Shape.empty()) {
      // The shapes vector owns each region until ComposeScreen returns. Because it holds
      // unique_ptrs, a region's address does not move when the vector grows, so layer.Shape stays
      // valid.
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

// --- events

void THeadlessScreen::Deliver(const TBackendEvent& event) {
  // The back end records the pointer position and drops its active window before the event is
  // forwarded.
  switch (event.Type) {
    case TBackendEvent::PointerMove:
    case TBackendEvent::ButtonDown:
    case TBackendEvent::ButtonUp: FPointer = event.Point; break;
    case TBackendEvent::FocusOut: FActive = nullptr; break;
    default: break;
  }
  // Any delivered event resets the idle count, which ends a stretch of idle waiting.
  FIdleAdvanced = 0;
  Emit(event);
}

// --- waiting

bool THeadlessScreen::WaitForEvents(int timeoutMs) {
  // The clock is virtual. The idle handler gets the first chance, and any work it reports resets
  // the idle count. Otherwise a positive timeout jumps FNow forward by the whole timeout and
  // returns false, so the due timer fires. Idle time added up past FIdleLimit throws. A negative
  // timeout throws at once, since nothing could ever arrive.
  if (timeoutMs == 0) return false;  // a poll: nothing arrives by itself here
  if (FIdleHandler && FIdleHandler()) {
    FIdleAdvanced = 0;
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

// Sleeping only advances the virtual clock.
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
  // operator[] creates the entry, or overwrites an existing window with the same id.
  TNative& n = FWindows[IdFromHandle(desc.Handle)];
  n.Desc = desc;
  n.Topmost = desc.ExStyle & WS_EX_TOPMOST;
  // The bitmap is at least 1 by 1, even for empty or inverted bounds.
  n.Pixels = std::make_unique<TBitmap32>(std::max(1, desc.Bounds.Width()), std::max(1, desc.Bounds.Height()));
  FZOrder.insert(FZOrder.begin(), desc.Handle);
}

void THeadlessScreen::DestroyNativeWindow(HWND window) {
  FWindows.erase(IdFromHandle(window));
  FZOrder.erase(std::remove(FZOrder.begin(), FZOrder.end(), window), FZOrder.end());
  if (FActive == window) FActive = nullptr;
  if (FGrab == window) FGrab = nullptr;
  if (FMenuGrab == window) FMenuGrab = nullptr;
}

// Bounds survive this update; they change only through SetNativeBounds.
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
    // The surface is resized only when its size differs, and never below 1 by 1.
    if (n->Pixels && (n->Pixels->Width() != screenBounds.Width() || n->Pixels->Height() != screenBounds.Height())) {
      n->Pixels->SetSize(std::max(1, screenBounds.Width()), std::max(1, screenBounds.Height()));
    }
  }
}

void THeadlessScreen::SetNativeShowState(HWND window, TNativeShowState state, bool activate) {
  if (TNative* n = Native(window)) {
    n->State = state;
    // A window becomes active only when activation is asked for and it is not being hidden. Hiding
    // the active window clears FActive.
    if (activate && state != TNativeShowState::Hidden) FActive = window;
    if (state == TNativeShowState::Hidden && FActive == window) FActive = nullptr;
  }
}

void THeadlessScreen::RestackNative(HWND window, HWND below, bool topmost) {
  if (!Native(window)) return;
  Native(window)->Topmost = topmost;
  // The window is removed first so it cannot appear twice. With below, it goes just ahead of that
  // entry, or last if that entry is not found. Without below, a topmost window goes to the front,
  // and any other window goes after the leading run of topmost windows.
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
  // Counts every present made to a known window.
  ++FPresentCount;
  n->PerPixelAlpha = perPixelAlpha;
  n->ConstantAlpha = constantAlpha;
  if (!n->Pixels) n->Pixels = std::make_unique<TBitmap32>();
  // When the size differs, the whole surface is copied and the dirty list is ignored. Otherwise
  // only the dirty rectangles are copied, each clipped to the surface bounds.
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
  // Nothing is moved: the call only reports support when FSystemMoveSize is set, and counts it.
  if (!FSystemMoveSize) return false;
  ++FSystemMoveSizeCount;
  return true;
}

// Always succeeds, handing back the stored text.
bool THeadlessScreen::GetClipboardText(String& text) {
  text = FClipboard;
  return true;
}

bool THeadlessScreen::HasNativeWindow(HWND window) const { return Native(window) != nullptr; }

TRect THeadlessScreen::NativeBounds(HWND window) const {
  const TNative* n = Native(window);
  // An unknown window reports a default TRect, and NativeShowState reports Hidden for it.
  return n ? n->Desc.Bounds : TRect{};
}

TNativeShowState THeadlessScreen::NativeShowState(HWND window) const {
  const TNative* n = Native(window);
  return n ? n->State : TNativeShowState::Hidden;
}

// Returns a copy of the stack, front first.
std::vector<HWND> THeadlessScreen::NativeZOrder() const { return FZOrder; }

std::unique_ptr<TBackend> CreateHeadlessBackend() { return std::make_unique<THeadlessScreen>(); }

}  // namespace qx
