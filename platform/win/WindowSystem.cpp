// The window system's wiring: the instance, its parts and their accessors, and
// the coordinate helpers shared by the other units.
#include "platform/win/WindowSystem.h"

namespace qx::detail {

namespace {
// A function-local static holds the single window system: Sys() fills it on first use, SysExists()
// only looks at it, and ResetSys() replaces it.
std::unique_ptr<TWindowSystem>& Instance() {
  static std::unique_ptr<TWindowSystem> instance;
  return instance;
}
}  // namespace

TWindowSystem::TWindowSystem(std::unique_ptr<TBackend> backend) : FBackend(std::move(backend)) {
  // The lambda captures nothing and reaches the system again through OnBackendEvent; the
  // destructor clears this sink so the back end stops calling into a system being torn down.
  FBackend->SetEventSink([](const TBackendEvent& event) { OnBackendEvent(event); });
  // Starts the pointer state at the back end's real cursor position instead of the part's default.
  Part<TPointerState>().SetPosition(FBackend->CursorPos());
}

TWindowSystem::~TWindowSystem() { FBackend->SetEventSink(nullptr); }

TWindowSystem& Sys() {
  auto& instance = Instance();
  if (!instance) instance = std::make_unique<TWindowSystem>(CreateDefaultBackend());
  return *instance;
}

bool SysExists() { return Instance() != nullptr; }

void ResetSys(std::unique_ptr<TBackend> backend) {
  auto& instance = Instance();
  if (instance) {
    // Destroy every top-level window (children and owned windows go with them).
    auto& windows = instance->Part<TWindowTable>();
    // Each pass destroys whichever top-level window is currently last in the z-order. The guard
    // caps the loop at 10000 passes, so a window that stays in the table cannot make the loop
    // endless.
    for (int guard = 0; guard < 10000 && !windows.ZOrder().empty(); ++guard) {
      DestroyWindow(windows.ZOrder().back()->Handle);
    }
    // Device contexts are released only after the windows are gone and before the instance is
    // destroyed.
    instance->Part<TDeviceContextTable>().ReleaseAll();
    instance.reset();
  }
  if (!backend) backend = CreateDefaultBackend();
  instance = std::make_unique<TWindowSystem>(std::move(backend));
}

TBackend& Backend() { return Sys().Backend(); }
uint64_t ClockMs() { return Backend().NowMs(); }

TWnd* Wnd(HWND window) {
  // Checking SysExists first keeps a handle lookup from creating a window system as a side effect.
  if (!window || !SysExists()) return nullptr;
  const TWindowTable& table = WindowTable();
  TWnd* w = table.Find(window);
  // The table also finds the desktop window and windows marked Dead, but callers get nullptr for
  // them, just as for an unknown handle.
  if (!w || w == table.Desktop() || w->Dead) return nullptr;
  return w;
}

bool IsTopLevel(const TWnd* w) { return w && w->Parent == nullptr; }

TWnd* TopLevelOf(TWnd* w) {
  while (w && w->Parent) w = w->Parent;
  return w;
}

// Rect is relative to the parent's client area, so each ancestor adds its own origin plus its
// client offset. For example, a child at Left 10 under a top-level at Left 100 with Client.Left 4
// gives X = 114.
TPoint WindowOrigin(const TWnd* w) {
  TPoint p{w->Rect.Left, w->Rect.Top};
  for (const TWnd* a = w->Parent; a; a = a->Parent) {
    p.X += a->Rect.Left + a->Client.Left;
    p.Y += a->Rect.Top + a->Client.Top;
  }
  return p;
}

TPoint ClientOrigin(const TWnd* w) {
  TPoint p = WindowOrigin(w);
  return {p.X + w->Client.Left, p.Y + w->Client.Top};
}

TRect ScreenRect(const TWnd* w) {
  TPoint p = WindowOrigin(w);
  return Bounds(p.X, p.Y, w->Rect.Width(), w->Rect.Height());
}

// The loop stops before adding the top-level window's own Rect, so the result is relative to that
// window's surface. w must not be null.
TPoint SurfaceOffset(const TWnd* w) {
  TPoint p{0, 0};
  for (const TWnd* c = w; c->Parent; c = c->Parent) {
    p.X += c->Rect.Left + c->Parent->Client.Left;
    p.Y += c->Rect.Top + c->Parent->Client.Top;
  }
  return p;
}

// Both chain checks walk from w up through every ancestor; a null w passes.
bool IsVisibleChain(const TWnd* w) {
  for (; w; w = w->Parent) {
    if (!(w->Style & WS_VISIBLE)) return false;
  }
  return true;
}

bool IsEnabledChain(const TWnd* w) {
  for (; w; w = w->Parent) {
    if (w->Style & WS_DISABLED) return false;
  }
  return true;
}

}  // namespace qx::detail
