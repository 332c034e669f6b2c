// Tracking a scroll bar with the pointer (filled in below), and the wheel.
#include "platform/win/WindowSystem.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx::detail {

void TrackScrollBar(TWnd* w, int bar, TPoint screen) {
  (void)w;
  (void)bar;
  (void)screen;
}

bool ScrollByWheel(TWnd* w, UINT message, WPARAM wParam) {
  (void)w;
  (void)message;
  (void)wParam;
  return false;
}

}  // namespace qx::detail
