// The window system's side of menus: the popup-menu window class "#32768" whose
// windows a menu engine drives, the pointer and keyboard grab a menu holds while
// it is open, and handing a press that closed a menu back to input routing.
#pragma once

#include "platform/win/WinUser.h"

namespace qx {

// The procedure that the next window of class "#32768" calls below its chain: it
// sees every message the links above pass down (painting, keys, timers) and calls
// DefWindowProc for what it does not handle. Taken by the next WM_NCCREATE of the
// class; a window created without one behaves as DefWindowProc.
void SetNextPopupMenuProcedure(WNDPROC procedure);

// Grabs pointer and keyboard for an open menu whose first level is `window` (on a
// display: the whole screen's input comes to us until released).
void GrabMenuInput(HWND window);
void ReleaseMenuInput();

// Routes a press at a screen point again, ahead of the input still queued (its
// release among it), as if it had just happened: a menu that closed on a press
// outside itself passes the press on to the window under the pointer.
void ReplayPointerPress(POINT screenPoint, int button);

}  // namespace qx
