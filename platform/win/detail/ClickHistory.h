// The last button press, for telling double clicks, and the double-click time.
#pragma once

#include <cstdint>

#include "platform/win/WinDef.h"

namespace qx::detail {

// Invariants:
// - A press is a double click only when it follows a single press of the same button
//   on the same window within the double-click time and box; the press after a double
//   click starts over.
// - The double-click time is never 0 (0 sets the default of 500 ms).
class TClickHistory {
 public:
  UINT DoubleClickTime() const { return FDoubleClickTime; }
  void SetDoubleClickTime(UINT ms) { FDoubleClickTime = ms ? ms : 500; }

  // Records a press of the button whose down message is `downMessage`; answers whether
  // it completes a double click. `allowed`: the window takes double clicks at that place;
  // `box`: the double-click box (SM_CXDOUBLECLK x SM_CYDOUBLECLK).
  bool Press(HWND window, UINT downMessage, TPoint screen, uint64_t now, bool allowed, TSize box);

  // A window that goes away cannot complete a double click.
  void Forget(HWND window) {
    if (FWindow == window) FWindow = nullptr;
  }

 private:
  UINT FDoubleClickTime = 500;
  HWND FWindow = nullptr;
  UINT FMessage = 0;
  uint64_t FTime = 0;
  TPoint FPoint;
  bool FWasDouble = false;
};

}  // namespace qx::detail
