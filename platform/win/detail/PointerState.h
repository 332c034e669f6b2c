// Where the pointer is and what it is over, as the window system last routed it,
// and the cursor the application set.
#pragma once

#include "platform/win/WinDef.h"
#include "platform/win/Messages.h"

namespace qx::detail {

// Invariants:
// - Position is the screen point of the newest pointer event taken from the back end
//   (or set with SetCursorPos); Window and Hit are those of the last routed pointer
//   move or press, so they may lag Position while raw input waits in the queue.
// - Cursor is 0 or a handle LoadCursor gives out.
class TPointerState {
 public:
  TPoint Position() const { return FPosition; }
  void SetPosition(TPoint screen) { FPosition = screen; }

  HWND Window() const { return FWindow; }
  int Hit() const { return FHit; }
  void SetOver(HWND window, int hit) {
    FWindow = window;
    FHit = hit;
  }
  // The pointer is over none of our windows (the hit code of the last one stays).
  void ClearWindow() { FWindow = nullptr; }

  HCURSOR Cursor() const { return FCursor; }
  void SetCursor(HCURSOR cursor) { FCursor = cursor; }
  // ShowCursor: counts up or down and answers the new count.
  int CountShow(bool show) { return FShowCount += show ? 1 : -1; }

 private:
  TPoint FPosition;
  HWND FWindow = nullptr;
  int FHit = HTNOWHERE;
  HCURSOR FCursor = nullptr;
  int FShowCount = 0;
};

}  // namespace qx::detail
