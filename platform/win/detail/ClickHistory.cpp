// Double-click detection (see ClickHistory.h).
#include "platform/win/detail/ClickHistory.h"

#include <cstdlib>

namespace qx::detail {

bool TClickHistory::Press(HWND window, UINT downMessage, TPoint screen, uint64_t now, bool allowed, TSize box) {
  // The press is recorded below whether or not it doubles. With a 4 x 4 box, presses 2 pixels
  // apart pass and 3 apart fail; after a double FWasDouble blocks the next press.
  bool dbl = allowed && FWindow == window && FMessage == downMessage && !FWasDouble && now - FTime <= FDoubleClickTime &&
             std::abs(screen.X - FPoint.X) <= box.cx / 2 && std::abs(screen.Y - FPoint.Y) <= box.cy / 2;
  FWasDouble = dbl;
  FWindow = window;
  FMessage = downMessage;
  FTime = now;
  FPoint = screen;
  return dbl;
}

}  // namespace qx::detail
