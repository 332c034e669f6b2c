// Which windows hold the keyboard focus, the activation and the pointer capture,
// whether the application is the active one, and the window in a modal move or
// size loop.
#pragma once

#include "platform/win/WinDef.h"

namespace qx::detail {

// The handles are weak: a window that goes away stays named here until the window
// system's clean-up (OnWindowGone) clears it, so readers check them with Wnd().
// Invariants kept by the focus and activation code:
// - Active and LastActive name top-level windows only; Focus a window of the active one.
// - AppActive is false whenever no window is active (after the activation code ran).
// - LastActive is where activation goes back to when the application is activated again.
class TFocusState {
 public:
  HWND Focus() const { return FFocus; }
  void SetFocus(HWND window) { FFocus = window; }
  HWND Active() const { return FActive; }
  void SetActive(HWND window) { FActive = window; }
  HWND LastActive() const { return FLastActive; }
  void SetLastActive(HWND window) { FLastActive = window; }
  bool AppActive() const { return FAppActive; }
  void SetAppActive(bool active) { FAppActive = active; }
  HWND Capture() const { return FCapture; }
  void SetCapture(HWND window) { FCapture = window; }
  HWND MoveSizeWindow() const { return FMoveSize; }
  void SetMoveSizeWindow(HWND window) { FMoveSize = window; }

 private:
  HWND FFocus = nullptr;
  HWND FActive = nullptr;
  HWND FLastActive = nullptr;
  bool FAppActive = false;
  HWND FCapture = nullptr;
  HWND FMoveSize = nullptr;
};

}  // namespace qx::detail
