// Strings, windows and monitors.
#include "foundation/uQxComm.h"

#include <algorithm>
#include <cmath>

#include "platform/vcl/SysUtils.h"

namespace qx {

HDC detail::CanvasHandle(TCanvas* Canvas) {
  if (!Canvas) return nullptr;
  // Moving the pen where it is makes a canvas set up its context.
  if (!Canvas->HandleAllocated()) {
    const TPoint pen = Canvas->PenPos();
    Canvas->MoveTo(pen.X, pen.Y);
  }
  return Canvas->Handle();
}

bool IsIntString(const String& Text) {
  if (Text.empty()) return false;
  for (size_t i = 0; i < Text.size(); i += 5) {
    int value = 0;
    if (!TryStrToInt(Text.substr(i, 5), value)) return false;
  }
  return true;
}

bool BringToFrontEx(HWND Wnd) { return SetForegroundWindow(Wnd) != FALSE; }

bool IsHungAppWindowNT(HWND Wnd) { return IsHungAppWindow(Wnd) != FALSE; }

TRect GetMonitorWorkArea(HWND Wnd, bool WorkArea) {
  if (GetSystemMetrics(SM_CMONITORS) > 1) {
    MONITORINFO info;
    HMONITOR monitor = MonitorFromWindow(Wnd, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !GetMonitorInfo(monitor, &info)) return NullRect();
    return WorkArea ? info.rcWork : info.rcMonitor;
  }
  if (WorkArea) {
    TRect area;
    if (SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0)) return area;
    return NullRect();
  }
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void DisableVclStyles(TControl* Control) {
  if (!Control) return;
  // The skinned classes paint everything themselves; the platform has no
  // style engine whose elements would need clearing, so the walk finds them
  // and leaves them as they are.
  if (auto* container = dynamic_cast<TWinControl*>(Control))
    for (int i = 0; i < container->ControlCount(); ++i) DisableVclStyles(container->Controls(i));
}

TRect IntRect(const TFloatRect& R) {
  return {int(std::lround(R.Left)), int(std::lround(R.Top)), int(std::lround(R.Right)), int(std::lround(R.Bottom))};
}

}  // namespace qx
