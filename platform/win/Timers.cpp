// Timers and the clock: window and thread timers on the back end's one
// millisecond clock, tick counts and Sleep.
#include <algorithm>

#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
  if (window && !Wnd(window)) return 0;
  return TimerTable().Set(window, id, elapseMs, std::move(procedure), ClockMs());
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  if (!SysExists()) return FALSE;
  // A WM_TIMER already seen by a PeekMessage(PM_NOREMOVE) is made on demand, so nothing else to drop.
  return TimerTable().Kill(window, id) ? TRUE : FALSE;
}

DWORD GetTickCount() { return DWORD(ClockMs()); }
uint64_t GetTickCount64() { return ClockMs(); }
void Sleep(DWORD ms) { Backend().SleepMs(ms); }

namespace detail {

int NextTimerTimeout() {
  uint64_t now = ClockMs();
  uint64_t best = TimerTable().EarliestDue();
  const TMouseTracking& tracking = MouseTracking();
  if (tracking.HoverWindow()) best = std::min(best, tracking.HoverDue());
  if (best == UINT64_MAX) return -1;
  if (best <= now) return 0;
  return int(std::min<uint64_t>(best - now, 0x7FFFFFFF));
}

void RemoveTimersOf(HWND window) { TimerTable().RemoveOf(window); }

}  // namespace detail

}  // namespace qx
