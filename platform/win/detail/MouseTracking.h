// TrackMouseEvent's bookkeeping: the windows waiting for their leave message
// and the one window waiting for its hover message.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/WinDef.h"

namespace qx::detail {

// Invariants:
// - A window waits for its leave message at most once (Track is idempotent).
// - At most one window waits for hover; starting hover for another replaces it.
// - Forget drops a window from both, so a destroyed window is never sent either.
class TMouseTracking {
 public:
  const std::vector<HWND>& Tracked() const { return FTracked; }
  void Track(HWND window);
  void Untrack(HWND window);

  HWND HoverWindow() const { return FHoverWindow; }
  uint64_t HoverDue() const { return FHoverDue; }
  TPoint HoverOrigin() const { return FHoverOrigin; }
  // The window waits for hover until `due`, unless the pointer leaves the square around origin.
  void StartHover(HWND window, TPoint origin, uint64_t due) {
    FHoverWindow = window;
    RestartHover(origin, due);
  }
  // The pointer left the square: the wait starts over from its new place.
  void RestartHover(TPoint origin, uint64_t due) {
    FHoverOrigin = origin;
    FHoverDue = due;
  }
  void StopHover() { FHoverWindow = nullptr; }

  void Forget(HWND window);

 private:
  std::vector<HWND> FTracked;
  HWND FHoverWindow = nullptr;
  uint64_t FHoverDue = 0;
  TPoint FHoverOrigin;
};

}  // namespace qx::detail
