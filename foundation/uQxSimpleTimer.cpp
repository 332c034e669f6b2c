// The second light-timer unit: its own hidden window and counters.
#include "foundation/uQxSimpleTimer.h"

#include "platform/win/WindowSystem.h"

namespace qx::uQxSimpleTimer {

namespace {
detail::TSimpleTimerUnit& Unit() {
  // As in uSimpleTimer: the window system outlives the unit at exit.
  static detail::TSimpleTimerUnit unit = (qx::detail::SysExists(), detail::TSimpleTimerUnit(u"TQxSimpleTimerWindowEx"));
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

}  // namespace qx::uQxSimpleTimer
