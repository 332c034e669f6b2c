// The timer table (see TimerTable.h).
#include "platform/win/detail/TimerTable.h"

#include <algorithm>

namespace qx::detail {

UINT_PTR TTimerTable::Set(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC procedure, uint64_t now) {
  // Out-of-range periods are pulled into range. For example, 0 ms becomes 10 ms.
  elapseMs = std::clamp<UINT>(elapseMs, 10, 0x7FFFFFFF);
  if (!window) {
    // Thread timers: an id of an existing thread timer restarts it, otherwise a new id is chosen.
    bool exists = id && std::any_of(FTimers.begin(), FTimers.end(),
                                    [&](const TTimer& t) { return !t.Window && t.Id == id; });
    // A thread timer with id 0, or with an id no thread timer has, gets the next number, starting
    // at 0x7FF1.
    if (!exists) id = ++FNextThreadTimerId;
  }
  // A window timer answers its id, or 1 when the id is 0. A thread timer answers the id it was
  // found under or given.
  UINT_PTR answer = window ? (id ? id : 1) : id;
  for (auto& t : FTimers) {
    // A restart keeps the timer's Order, so its place among timers due at the same moment does not
    // change.
    if (t.Window == window && t.Id == id) {
      t.Elapse = elapseMs;
      t.Due = now + elapseMs;
      t.Proc = std::move(procedure);
      return answer;
    }
  }
  TTimer t;
  t.Window = window;
  t.Id = id;
  t.Elapse = elapseMs;
  t.Due = now + elapseMs;
  // Order is given only when a timer is created.
  t.Order = ++FOrder;
  t.Proc = std::move(procedure);
  FTimers.push_back(std::move(t));
  return answer;
}

bool TTimerTable::Kill(HWND window, UINT_PTR id) {
  // Only the first match is removed; one timer per (window, id) means there is no other.
  auto it = std::find_if(FTimers.begin(), FTimers.end(), [&](const TTimer& t) { return t.Window == window && t.Id == id; });
  if (it == FTimers.end()) return false;
  FTimers.erase(it);
  return true;
}

void TTimerTable::RemoveOf(HWND window) {
  // Removes every timer of the window. With nullptr this removes every thread timer.
  FTimers.erase(std::remove_if(FTimers.begin(), FTimers.end(), [&](const TTimer& t) { return t.Window == window; }),
                FTimers.end());
}

TIMERPROC TTimerTable::ProcOf(HWND window, UINT_PTR id) const {
  for (const auto& t : FTimers) {
    // A timer without a callback is passed over, so an empty result also covers timers that post
    // messages.
    if (t.Window == window && t.Id == id && t.Proc) return t.Proc;
  }
  return {};
}

uint64_t TTimerTable::EarliestDue() const {
  uint64_t best = UINT64_MAX;
  // Starting at UINT64_MAX makes that the answer for an empty table.
  for (const auto& t : FTimers) best = std::min(best, t.Due);
  return best;
}

}  // namespace qx::detail
