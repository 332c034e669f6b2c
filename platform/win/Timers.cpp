// Timers and the clock: window and thread timers on the back end's one
// millisecond clock, tick counts and Sleep.
#include <algorithm>

#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure) {
  auto& sys = Sys();
  if (window && !Wnd(window)) return 0;
  elapseMs = std::clamp<UINT>(elapseMs, 10, 0x7FFFFFFF);
  if (!window) {
    // Thread timers: an id of an existing thread timer restarts it, otherwise a new id is chosen.
    bool exists = id && std::any_of(sys.Timers.begin(), sys.Timers.end(),
                                    [&](const TTimer& t) { return !t.Window && t.Id == id; });
    if (!exists) id = ++sys.NextThreadTimerId;
  }
  for (auto& t : sys.Timers) {
    if (t.Window == window && t.Id == id) {
      t.Elapse = elapseMs;
      t.Due = sys.Now() + elapseMs;
      t.Proc = std::move(procedure);
      return window ? (id ? id : 1) : id;
    }
  }
  TTimer t;
  t.Window = window;
  t.Id = id;
  t.Elapse = elapseMs;
  t.Due = sys.Now() + elapseMs;
  t.Order = ++sys.TimerOrder;
  t.Proc = std::move(procedure);
  sys.Timers.push_back(std::move(t));
  return window ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND window, UINT_PTR id) {
  if (!SysExists()) return FALSE;
  auto& timers = Sys().Timers;
  auto it = std::find_if(timers.begin(), timers.end(), [&](const TTimer& t) { return t.Window == window && t.Id == id; });
  if (it == timers.end()) return FALSE;
  timers.erase(it);
  // A WM_TIMER already queued by a PeekMessage(PM_NOREMOVE) is generated on demand, so nothing else to drop.
  return TRUE;
}

DWORD GetTickCount() { return DWORD(Sys().Now()); }
uint64_t GetTickCount64() { return Sys().Now(); }
void Sleep(DWORD ms) { Sys().Backend().SleepMs(ms); }

namespace detail {

int NextTimerTimeout() {
  auto& sys = Sys();
  uint64_t now = sys.Now();
  uint64_t best = UINT64_MAX;
  for (const auto& t : sys.Timers) best = std::min(best, t.Due);
  if (sys.HoverWindow) best = std::min(best, sys.HoverDue);
  if (best == UINT64_MAX) return -1;
  if (best <= now) return 0;
  return int(std::min<uint64_t>(best - now, 0x7FFFFFFF));
}

bool HasDueTimer() {
  auto& sys = Sys();
  uint64_t now = sys.Now();
  return std::any_of(sys.Timers.begin(), sys.Timers.end(), [&](const TTimer& t) { return t.Due <= now; });
}

void RemoveTimersOf(HWND window) {
  auto& timers = Sys().Timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TTimer& t) { return t.Window == window; }),
               timers.end());
}

}  // namespace detail

}  // namespace qx
