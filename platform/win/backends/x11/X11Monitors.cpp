/*
 * Builds the back end's monitor list. When a window manager is present, it reads the current
 * desktop's rectangle from _NET_WORKAREA. It takes the RandR monitors, or the whole screen as one
 * monitor, and clips the work area to each. It then orders the list so the primary monitor comes
 * first.
 */
#include "platform/win/backends/x11/X11Monitors.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>

namespace qx::detail {

TRect MonitorWorkArea(const TRect& monitor, const TRect& workArea) {
  if (workArea.IsEmpty()) return monitor;
  TRect r;
  // A work area that misses the monitor altogether (a panel-less second screen
  // outside a single-monitor work area) leaves the whole monitor usable.
  if (!IntersectRect(r, monitor, workArea)) return monitor;
  // Example: a 1920×1080 monitor at 0,0 and a work area from y 32 down to 1080 give the monitor
  // minus its top 32 rows.
  return r;
}

std::vector<TMonitorDesc> QueryX11Monitors(TX11Display& display) {
  Display* dpy = display.Dpy();
  const TX11Atoms& a = display.Atoms();
  std::vector<TMonitorDesc> result;

  TRect workArea;
  if (display.WindowManagerCheck() != None) {
    std::vector<long> area = display.LongProperty(display.Root(), a._NET_WORKAREA, XA_CARDINAL);
    std::vector<long> desktop = display.LongProperty(display.Root(), a._NET_CURRENT_DESKTOP, XA_CARDINAL);
    // _NET_WORKAREA holds four longs (x, y, width, height) per desktop. When the current desktop's
    // quadruple is missing, as for desktop 2 with only 8 longs, the first desktop's is used. With
    // fewer than 4 longs the work area stays empty.
    size_t index = desktop.empty() ? 0 : size_t(std::max(0L, desktop[0]));
    if (area.size() < (index + 1) * 4) index = 0;
    if (area.size() >= (index + 1) * 4)
      workArea = Bounds(int(area[index * 4]), int(area[index * 4 + 1]), int(area[index * 4 + 2]),
                        int(area[index * 4 + 3]));
  }

  if (display.HasRandr()) {
    int count = 0;
    // True asks RandR for the active monitors only.
    XRRMonitorInfo* monitors = XRRGetMonitors(dpy, display.Root(), True, &count);
    for (int i = 0; i < count; ++i) {
      TMonitorDesc m;
      m.Bounds = Bounds(monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height);
      m.WorkArea = MonitorWorkArea(m.Bounds, workArea);
      m.Primary = monitors[i].primary != 0;
      if (char* name = monitors[i].name != None ? XGetAtomName(dpy, monitors[i].name) : nullptr) {
        m.Name = FromUtf8(name);
        XFree(name);
      }
      result.push_back(m);
    }
    if (monitors) XRRFreeMonitors(monitors);
  }
  if (result.empty()) {
    TMonitorDesc m;
    m.Bounds = Bounds(0, 0, DisplayWidth(dpy, display.Screen()), DisplayHeight(dpy, display.Screen()));
    m.WorkArea = MonitorWorkArea(m.Bounds, workArea);
    m.Name = u"default";
    result.push_back(m);
  }
  // The first monitor is the primary one; without a marked primary the first is taken.
  auto primary = std::find_if(result.begin(), result.end(), [](const TMonitorDesc& m) { return m.Primary; });
  // std::rotate moves the primary to the front and keeps the others in order: A, B, P, C becomes
  // P, A, B, C.
  if (primary == result.end()) {
    result.front().Primary = true;
  } else if (primary != result.begin()) {
    std::rotate(result.begin(), primary, primary + 1);
  }
  return result;
}

}  // namespace qx::detail
