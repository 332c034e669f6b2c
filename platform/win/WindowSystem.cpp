// The window system's state: the live window table, the desktop window, the
// instance and the coordinate helpers shared by the other units.
#include "platform/win/WindowSystem.h"

#include <chrono>
#include <thread>

#include "platform/win/DeviceContext.h"

namespace qx {

void TBackend::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

namespace detail {

namespace {
std::unique_ptr<TWindowSystem>& Instance() {
  static std::unique_ptr<TWindowSystem> instance;
  return instance;
}
}  // namespace

TWindowSystem::TWindowSystem(std::unique_ptr<TBackend> backend) : FBackend(std::move(backend)) {
  FDesktop = std::make_shared<TWnd>();
  FDesktop->Handle = NewHandle();
  FDesktop->Style = WS_VISIBLE | WS_CLIPCHILDREN;
  FDesktop->Created = true;
  FTable[IdFromHandle(FDesktop->Handle)] = FDesktop;
  FBackend->SetEventSink([](const TBackendEvent& event) { OnBackendEvent(event); });
  CursorPos = FBackend->CursorPos();
}

TWindowSystem::~TWindowSystem() {
  FBackend->SetEventSink(nullptr);
}

TWnd* TWindowSystem::Find(HWND window) const {
  auto it = FTable.find(IdFromHandle(window));
  return it == FTable.end() ? nullptr : it->second.get();
}

TWndPtr TWindowSystem::FindShared(HWND window) const {
  auto it = FTable.find(IdFromHandle(window));
  return it == FTable.end() ? nullptr : it->second;
}

HWND TWindowSystem::NewHandle() {
  FNextId += 2;
  return HandleFromId<HWND>(FNextId);
}

void TWindowSystem::Insert(const TWndPtr& wnd) { FTable[IdFromHandle(wnd->Handle)] = wnd; }

void TWindowSystem::Erase(HWND window) { FTable.erase(IdFromHandle(window)); }

std::vector<TWnd*> TWindowSystem::TopLevels() const { return FZOrder; }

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
    for (int guard = 0; guard < 10000 && !instance->ZOrder().empty(); ++guard) {
      DestroyWindow(instance->ZOrder().back()->Handle);
    }
    for (auto& dc : instance->DCs) detail::ReleaseSurfaceDC(dc.Dc);
    instance->DCs.clear();
    if (instance->ScreenDC) detail::ReleaseSurfaceDC(instance->ScreenDC);
    instance->ScreenDC = nullptr;
    instance.reset();
  }
  if (!backend) backend = CreateDefaultBackend();
  instance = std::make_unique<TWindowSystem>(std::move(backend));
}

TWnd* Wnd(HWND window) {
  if (!window || !SysExists()) return nullptr;
  TWnd* w = Sys().Find(window);
  if (!w || w == Sys().Desktop() || w->Dead) return nullptr;
  return w;
}

bool IsTopLevel(const TWnd* w) { return w && w->Parent == nullptr; }

TWnd* TopLevelOf(TWnd* w) {
  while (w && w->Parent) w = w->Parent;
  return w;
}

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

TPoint SurfaceOffset(const TWnd* w) {
  TPoint p{0, 0};
  for (const TWnd* c = w; c->Parent; c = c->Parent) {
    p.X += c->Rect.Left + c->Parent->Client.Left;
    p.Y += c->Rect.Top + c->Parent->Client.Top;
  }
  return p;
}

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

}  // namespace detail

}  // namespace qx
