// The timers of windows and of the thread, on the one clock of the back end.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/WinUser.h"

namespace qx::detail {

struct TTimer {
  HWND Window = nullptr;             // nullptr: a thread timer
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  uint64_t Due = 0;
  uint64_t Order = 0;                // creation order breaks ties
  TIMERPROC Proc;
};

// Invariants:
// - At most one timer per (window, id); setting it again restarts it with a fresh countdown.
// - Every period lies in [10, 0x7FFFFFFF] ms.
// - Order rises with creation, so timers due at the same moment leave in creation order.
// - The ids the table picks for thread timers are not those of existing thread timers.
class TTimerTable {
 public:
  // Starts or restarts a timer due at now + elapseMs; returns the id SetTimer answers.
  UINT_PTR Set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure, uint64_t now);
  bool Kill(HWND window, UINT_PTR id);
  void RemoveOf(HWND window);

  // The timer due at `now` that leaves first among those accept(timer) takes; nullptr when none.
  template <class TAccept>
  TTimer* FirstDue(uint64_t now, TAccept accept) {
    TTimer* best = nullptr;
    for (auto& t : FTimers) {
      if (t.Due > now || !accept(t)) continue;
      if (!best || t.Due < best->Due || (t.Due == best->Due && t.Order < best->Order)) best = &t;
    }
    return best;
  }
  // Counts the next period from now (the timer's message was handed out).
  static void Rearm(TTimer& timer, uint64_t now) { timer.Due = now + timer.Elapse; }
  // The callback of a timer; empty when there is none or no such timer.
  TIMERPROC ProcOf(HWND window, UINT_PTR id) const;
  // The earliest due time; UINT64_MAX when there is no timer.
  uint64_t EarliestDue() const;

 private:
  std::vector<TTimer> FTimers;
  uint64_t FOrder = 0;
  UINT_PTR FNextThreadTimerId = 0x7FF0;
};

}  // namespace qx::detail
