// The light timers and the hidden window they share.
#include "foundation/uSimpleTimer.h"

#include <exception>

#include "platform/win/WindowSystem.h"

namespace qx {

namespace detail {

// ---------------------------------------------------------------------------
// TSimpleTimerUnit

TSimpleTimerUnit::TSimpleTimerUnit(const char16_t* windowClassName) : ClassName(windowClassName) {}

TSimpleTimerUnit::~TSimpleTimerUnit() = default;

TSimpleTimerHandler& TSimpleTimerUnit::Acquire() {
  if (!Handler) Handler = std::make_unique<TSimpleTimerHandler>(*this);
  ++Handler->RefCount;
  return *Handler;
}

void TSimpleTimerUnit::Release() {
  if (!Handler) return;
  if (Handler->RefCount > 0) --Handler->RefCount;
  if (Handler->RefCount == 0) Handler.reset();
}

uint32_t TSimpleTimerUnit::RefCount() const { return Handler ? Handler->RefCount : 0; }
uint32_t TSimpleTimerUnit::ActiveCount() const { return Handler ? Handler->ActiveCount : 0; }
HWND TSimpleTimerUnit::WindowHandle() const { return Handler ? Handler->WindowHandle() : nullptr; }

// ---------------------------------------------------------------------------
// TSimpleTimerHandler

TSimpleTimerHandler::TSimpleTimerHandler(TSimpleTimerUnit& unit) : FUnit(unit) { Window(); }

TSimpleTimerHandler::~TSimpleTimerHandler() {
  if (FWindowHandle && SysExists()) DestroyWindow(FWindowHandle);
}

HWND TSimpleTimerHandler::Window() {
  if (FWindowHandle && IsWindow(FWindowHandle)) return FWindowHandle;
  // First use, or the window system was replaced since: a new hidden window.
  WNDCLASS cls;
  cls.lpszClassName = FUnit.ClassName;
  TSimpleTimerUnit* unit = &FUnit;
  cls.lpfnWndProc = [unit](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_TIMER) {
      if (unit->Handler) unit->Handler->Dispatch(uint32_t(wParam));
      return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
  };
  RegisterClass(cls);  // 0 when the class is known already
  FWindowHandle = CreateWindowEx(0, FUnit.ClassName, String(), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                 nullptr);
  return FWindowHandle;
}

uint32_t TSimpleTimerHandler::Register(TSimpleTimerBase* timer) {
  // Ids come from a counter, never from addresses, and skip ids still in use
  // once the counter wraps.
  do {
    ++FLastId;
  } while (FLastId == 0 || FTimers.count(FLastId));
  FTimers[FLastId] = timer;
  return FLastId;
}

void TSimpleTimerHandler::Unregister(uint32_t id) { FTimers.erase(id); }

void TSimpleTimerHandler::Dispatch(uint32_t id) {
  auto it = FTimers.find(id);
  if (it != FTimers.end()) it->second->Tick();
}

// ---------------------------------------------------------------------------
// TSimpleTimerBase

TSimpleTimerBase::TSimpleTimerBase(TSimpleTimerUnit& unit, uint32_t AInterval, TNotifyEvent AOnTimer)
    : FUnit(unit), FInterval(AInterval), FOnTimer(std::move(AOnTimer)) {
  FId = FUnit.Acquire().Register(this);
}

TSimpleTimerBase::~TSimpleTimerBase() {
  if (FEnabled) Stop(true);
  if (FUnit.Handler) FUnit.Handler->Unregister(FId);
  FUnit.Release();
}

bool TSimpleTimerBase::Start() {
  if (FInterval == 0) return false;
  if (FEnabled) Stop(true);
  TSimpleTimerHandler& handler = *FUnit.Handler;
  HWND window = handler.Window();
  if (!window || !SetTimer(window, FId, FInterval)) return false;
  FEnabled = true;
  ++handler.ActiveCount;
  return true;
}

bool TSimpleTimerBase::Stop(bool ClearEnabled) {
  if (ClearEnabled) FEnabled = false;
  TSimpleTimerHandler& handler = *FUnit.Handler;
  const HWND window = handler.WindowHandle();
  if (!window || !KillTimer(window, FId)) return false;
  if (handler.ActiveCount > 0) --handler.ActiveCount;
  return true;
}

void TSimpleTimerBase::SetEnabled(bool Value) {
  if (Value)
    Start();
  else
    Stop(true);
}

void TSimpleTimerBase::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  if (!FEnabled) return;
  if (Value != 0)
    Start();
  else
    Stop(false);
}

void TSimpleTimerBase::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  if (FEnabled && !FOnTimer) Stop(false);
}

void TSimpleTimerBase::Tick() {
  if (FAutoDisable) Stop(true);
  // Failures of the handler are swallowed: the message loop goes on. The
  // handler may free this timer, so nothing of it is touched afterwards.
  if (FOnTimer) {
    try {
      TNotifyEvent handler = FOnTimer;
      handler(this);
    } catch (const std::exception&) {
    }
  }
}

}  // namespace detail

// ---------------------------------------------------------------------------
// This unit's timers

namespace {
detail::TSimpleTimerUnit& Unit() {
  // The window system is set up first, so at exit it is torn down after the
  // unit (which destroys its hidden window).
  static detail::TSimpleTimerUnit unit = (qx::detail::SysExists(), detail::TSimpleTimerUnit(u"TQxSimpleTimerWindow"));
  return unit;
}
}  // namespace

TSimpleTimer::TSimpleTimer() : TSimpleTimerBase(Unit(), 1000, nullptr) {}

TSimpleTimer::TSimpleTimer(uint32_t AInterval, TNotifyEvent AOnTimer)
    : TSimpleTimerBase(Unit(), AInterval, std::move(AOnTimer)) {
  SetTag(0);
}

uint32_t GetSimpleTimerCount() { return Unit().RefCount(); }
uint32_t GetSimpleTimerActiveCount() { return Unit().ActiveCount(); }
HWND GetSimpleTimerWindow() { return Unit().WindowHandle(); }

}  // namespace qx
