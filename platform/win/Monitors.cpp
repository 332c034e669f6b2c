// Monitors from the back end, system metrics and the system parameters the
// library reads and writes (work area, UI effects, wheel, hover, fonts).
#include <algorithm>
#include <climits>

#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

// Monitor handles are this base plus the list index plus one. The id of the first monitor is
// therefore one above the base, and GetMonitorInfo can reject the base itself and anything below
// it.
inline constexpr uintptr_t kMonitorBase = 0x4D0000;

// An index means the position in the list that Monitors() returns at the time of the call, so a
// handle keeps its meaning only while the back end reports its monitors in the same order.
HMONITOR MonitorHandle(size_t index) { return HandleFromId<HMONITOR>(kMonitorBase + index + 1); }

// The monitor list, never empty (a 1024 x 768 screen when the back end has none).
std::vector<TMonitorDesc> Monitors() {
  // When SysExists() is false, callers get the single fallback screen built below.
  std::vector<TMonitorDesc> list = SysExists() ? Backend().Monitors() : std::vector<TMonitorDesc>{};
  if (list.empty()) {
    TMonitorDesc m;
    m.Bounds = Rect(0, 0, 1024, 768);
    m.WorkArea = m.Bounds;
    m.Primary = true;
    list.push_back(m);
  }
  return list;
}

// The first monitor flagged Primary wins, and a list with none flagged gives index 0. Because
// Monitors() never returns an empty list, callers can always index the list with the result.
size_t PrimaryIndex(const std::vector<TMonitorDesc>& list) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].Primary) return i;
  }
  return 0;
}

// This is the squared distance from p to the nearest pixel of r, with Right and Bottom exclusive.
// For r = (0,0,100,100) and p = (150,50), dx = 150 - 100 + 1 = 51 and dy = 0, giving 2601. A point
// inside r gives 0, and long long keeps the squares from overflowing int.
long long DistanceSq(const TRect& r, TPoint p) {
  long long dx = p.X < r.Left ? r.Left - p.X : p.X >= r.Right ? p.X - r.Right + 1 : 0;
  long long dy = p.Y < r.Top ? r.Top - p.Y : p.Y >= r.Bottom ? p.Y - r.Bottom + 1 : 0;
  return dx * dx + dy * dy;
}

// Picks the monitor that shares the largest area with rect, and the strict comparison keeps the
// earlier monitor on a tie. With no overlap, MONITOR_DEFAULTTOPRIMARY gives the primary monitor,
// MONITOR_DEFAULTTONEAREST the monitor closest to rect's centre, and any other flag nullptr.
HMONITOR FromRect(const TRect& rect, DWORD flags) {
  auto list = Monitors();
  long long bestArea = 0;
  int best = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    TRect inter;
    if (IntersectRect(inter, list[i].Bounds, rect)) {
      // Widening to long long before multiplying keeps large rectangles from overflowing int.
      long long a = (long long)inter.Width() * inter.Height();
      if (a > bestArea) {
        bestArea = a;
        best = int(i);
      }
    }
  }
  if (best >= 0) return MonitorHandle(size_t(best));
  if (flags == MONITOR_DEFAULTTOPRIMARY) return MonitorHandle(PrimaryIndex(list));
  if (flags == MONITOR_DEFAULTTONEAREST) {
    TPoint centre{(rect.Left + rect.Right) / 2, (rect.Top + rect.Bottom) / 2};
    long long bestD = LLONG_MAX;
    size_t nearest = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      long long d = DistanceSq(list[i].Bounds, centre);
      if (d < bestD) {
        bestD = d;
        nearest = i;
      }
    }
    return MonitorHandle(nearest);
  }
  return nullptr;
}

// The bounding box of every monitor's Bounds, which is what the SM_*VIRTUALSCREEN metrics and the
// max track sizes report.
TRect VirtualScreen() {
  TRect all;
  for (const auto& m : Monitors()) UnionRect(all, all, m.Bounds);
  return all;
}

// Only height, weight and face are set. The copy includes the literal's terminating zero, seven
// char16_t in all.
LOGFONT UiFont(int height, int weight) {
  LOGFONT f;
  f.lfHeight = height;
  f.lfWeight = weight;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), f.lfFaceName);
  return f;
}

// Reads the value stored under the GET action in the shared SystemParameters() store, passing the
// fallback on to its Get.
int Parameter(UINT get, int fallback) { return SystemParameters().Get(get, fallback); }

}  // namespace

namespace detail {
// Gives the rest of the window system the same never-empty list that the monitor calls here use.
std::vector<TMonitorDesc> MonitorList() { return Monitors(); }
}  // namespace detail

// A point is treated as a 1 x 1 rectangle, so it follows the same overlap and default rules as
// MonitorFromRect.
HMONITOR MonitorFromPoint(POINT point, DWORD flags) { return FromRect(Bounds(point.X, point.Y, 1, 1), flags); }

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (!rect) return nullptr;
  TRect r = *rect;
  // An empty rectangle overlaps no monitor, so it is replaced by the single pixel at its top-left
  // corner before matching.
  if (r.IsEmpty()) r = Bounds(r.Left, r.Top, 1, 1);
  return FromRect(r, flags);
}

HMONITOR MonitorFromWindow(HWND window, DWORD flags) {
  TWnd* w = Wnd(window);
  if (!w) {
    // For an unknown window, only MONITOR_DEFAULTTONULL gives null. Every other flag,
    // MONITOR_DEFAULTTONEAREST included, gives the primary monitor.
    if (flags == MONITOR_DEFAULTTONULL) return nullptr;
    auto list = Monitors();
    return MonitorHandle(PrimaryIndex(list));
  }
  TWnd* top = TopLevelOf(w);
  // A minimised window is matched by its NormalRect. A maximised window ends up using its current
  // Rect, because the next line overrides the choice made here.
  TRect r = (top->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ? top->NormalRect : top->Rect;
  if (top->Style & WS_MAXIMIZE) r = top->Rect;
  if (r.IsEmpty()) r = Bounds(r.Left, r.Top, 1, 1);
  return FromRect(r, flags);
}

BOOL GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
  if (!info) return FALSE;
  auto list = Monitors();
  uintptr_t id = IdFromHandle(monitor);
  // Null, foreign and stale handles are rejected: the id must lie in base+1 .. base+count for the
  // list as it is now.
  if (id <= kMonitorBase || id > kMonitorBase + list.size()) return FALSE;
  const auto& m = list[id - kMonitorBase - 1];
  info->rcMonitor = m.Bounds;
  info->rcWork = m.WorkArea;
  info->dwFlags = m.Primary ? MONITORINFOF_PRIMARY : 0;
  return TRUE;
}

// The device context is unused. Each monitor is passed with its bounds clipped to clip when one is
// given, and a monitor outside clip is skipped. A callback that returns FALSE stops the
// enumeration, and the call then returns FALSE.
BOOL EnumDisplayMonitors(HDC, const RECT* clip, const MONITORENUMPROC& callback, LPARAM data) {
  if (!callback) return FALSE;
  auto list = Monitors();
  for (size_t i = 0; i < list.size(); ++i) {
    TRect r = list[i].Bounds;
    if (clip && !IntersectRect(r, r, *clip)) continue;
    if (!callback(MonitorHandle(i), nullptr, &r, data)) return FALSE;
  }
  return TRUE;
}

// Screen-dependent metrics come from the primary monitor or the virtual screen, the rest are fixed
// values, and an unknown index gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN: {
      auto list = Monitors();
      return list[PrimaryIndex(list)].Bounds.Width();
    }
    case SM_CYSCREEN: {
      auto list = Monitors();
      return list[PrimaryIndex(list)].Bounds.Height();
    }
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: {
      auto list = Monitors();
      return list[PrimaryIndex(list)].WorkArea.Width();
    }
    case SM_CYFULLSCREEN: {
      auto list = Monitors();
      // The primary work area minus one caption height. A 1024 x 768 fallback screen, whose work
      // area equals its bounds, gives 768 - 23 = 745.
      return list[PrimaryIndex(list)].WorkArea.Height() - GetSystemMetrics(SM_CYCAPTION);
    }
    case SM_CYMAXIMIZED: {
      auto list = Monitors();
      return list[PrimaryIndex(list)].WorkArea.Height();
    }
    case SM_XVIRTUALSCREEN: return VirtualScreen().Left;
    case SM_YVIRTUALSCREEN: return VirtualScreen().Top;
    case SM_CXVIRTUALSCREEN:
    // The max track sizes are the virtual screen size plus 12 on each axis, while the
    // virtual-screen metrics themselves get nothing added.
    case SM_CXMAXTRACK: return VirtualScreen().Width() + (index == SM_CXMAXTRACK ? 12 : 0);
    case SM_CYVIRTUALSCREEN:
    case SM_CYMAXTRACK: return VirtualScreen().Height() + (index == SM_CYMAXTRACK ? 12 : 0);
    case SM_CMONITORS: return int(Monitors().size());
    case SM_SAMEDISPLAYFORMAT: return 1;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 23;
    case SM_CYSMCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
    case SM_CXFOCUSBORDER:
    case SM_CYFOCUSBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CYMENU: return 20;
    case SM_CXMENUSIZE:
    case SM_CYMENUSIZE: return 19;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 13;
    case SM_CXSIZE: return 36;
    case SM_CYSIZE: return 22;
    case SM_CXSMSIZE: return 24;
    case SM_CYSMSIZE: return 18;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXMINTRACK: return 136;
    case SM_CYMINTRACK: return 39;
    case SM_CXMINIMIZED: return 160;
    case SM_CYMINIMIZED: return 28;
    case SM_CXMINSPACING: return 160;
    case SM_CYMINSPACING: return 24;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG: return 4;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
    case SM_DBCSENABLED:
    case SM_IMMENABLED:
    case SM_NETWORK: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXPADDEDBORDER: return 0;
    default: return 0;
  }
}

// Values live in the shared store keyed by the GET action. Each SET writes under its GET
// counterpart so that a later GET reads it back, and an unset value reads as the fallback named in
// each case. The last parameter is ignored, and unknown actions return FALSE.
BOOL SystemParametersInfo(UINT action, UINT uiParam, void* pvParam, UINT) {
  auto& params = SystemParameters();
  // The stored flag is whether pvParam is non-null, not the value it points at.
  auto setBool = [&](UINT getAction) {
    params.Set(getAction, pvParam ? 1 : 0);
    return TRUE;
  };
  // Both getters return FALSE on a null pvParam. getBool turns any nonzero stored value into TRUE.
  auto getBool = [&](UINT getAction, int fallback) {
    if (!pvParam) return FALSE;
    *static_cast<BOOL*>(pvParam) = Parameter(getAction, fallback) ? TRUE : FALSE;
    return TRUE;
  };
  auto getUint = [&](UINT getAction, int fallback) {
    if (!pvParam) return FALSE;
    *static_cast<UINT*>(pvParam) = UINT(Parameter(getAction, fallback));
    return TRUE;
  };
  switch (action) {
    case SPI_GETWORKAREA: {
      if (!pvParam) return FALSE;
      auto list = Monitors();
      *static_cast<RECT*>(pvParam) = list[PrimaryIndex(list)].WorkArea;
      return TRUE;
    }
    case SPI_GETMENUANIMATION: return getBool(action, 1);
    case SPI_SETMENUANIMATION: return setBool(SPI_GETMENUANIMATION);
    case SPI_GETMENUFADE: return getBool(action, 1);
    case SPI_SETMENUFADE: return setBool(SPI_GETMENUFADE);
    case SPI_GETSELECTIONFADE: return getBool(action, 1);
    case SPI_SETSELECTIONFADE: return setBool(SPI_GETSELECTIONFADE);
    case SPI_GETTOOLTIPANIMATION: return getBool(action, 1);
    case SPI_SETTOOLTIPANIMATION: return setBool(SPI_GETTOOLTIPANIMATION);
    case SPI_GETTOOLTIPFADE: return getBool(action, 1);
    case SPI_SETTOOLTIPFADE: return setBool(SPI_GETTOOLTIPFADE);
    case SPI_GETDROPSHADOW: return getBool(action, 1);
    case SPI_SETDROPSHADOW: return setBool(SPI_GETDROPSHADOW);
    case SPI_GETCOMBOBOXANIMATION: return getBool(action, 1);
    case SPI_SETCOMBOBOXANIMATION: return setBool(SPI_GETCOMBOBOXANIMATION);
    case SPI_GETUIEFFECTS: return getBool(action, 1);
    case SPI_SETUIEFFECTS: return setBool(SPI_GETUIEFFECTS);
    case SPI_GETFLATMENU: return getBool(action, 0);
    case SPI_SETFLATMENU: return setBool(SPI_GETFLATMENU);
    case SPI_GETLISTBOXSMOOTHSCROLLING:
    case SPI_GETGRADIENTCAPTIONS:
    case SPI_GETCURSORSHADOW:
    case SPI_GETDRAGFULLWINDOWS:
    case SPI_GETFONTSMOOTHING: return getBool(action, 1);
    // This setter and SPI_SETWHEELSCROLLLINES take their value from uiParam instead of pvParam.
    case SPI_SETDRAGFULLWINDOWS: params.Set(SPI_GETDRAGFULLWINDOWS, uiParam ? 1 : 0); return TRUE;
    case SPI_GETSNAPTODEFBUTTON:
    case SPI_GETHIGHCONTRAST: return getBool(action, 0);
    case SPI_GETWHEELSCROLLLINES:
    case SPI_GETWHEELSCROLLCHARS: return getUint(action, 3);
    case SPI_SETWHEELSCROLLLINES: params.Set(SPI_GETWHEELSCROLLLINES, int(uiParam)); return TRUE;
    case SPI_GETMOUSEHOVERTIME:
    case SPI_GETMENUSHOWDELAY: return getUint(action, 400);
    case SPI_GETMOUSEHOVERWIDTH:
    case SPI_GETMOUSEHOVERHEIGHT: return getUint(action, 4);
    case SPI_GETKEYBOARDDELAY:
    case SPI_GETCARETWIDTH: return getUint(action, 1);
    case SPI_GETKEYBOARDSPEED: return getUint(action, 31);
    case SPI_GETICONTITLELOGFONT:
      if (!pvParam) return FALSE;
      *static_cast<LOGFONT*>(pvParam) = UiFont(-11, FW_NORMAL);
      return TRUE;
    // Sizes come from the same GetSystemMetrics values the frame code uses. The caption heights
    // are one less than the metric: 23 - 1 = 22 for a normal caption and 19 - 1 = 18 for a small
    // one.
    case SPI_GETNONCLIENTMETRICS: {
      if (!pvParam) return FALSE;
      auto* m = static_cast<NONCLIENTMETRICS*>(pvParam);
      m->iBorderWidth = 1;
      m->iScrollWidth = m->iScrollHeight = GetSystemMetrics(SM_CXVSCROLL);
      m->iCaptionWidth = GetSystemMetrics(SM_CXSIZE);
      m->iCaptionHeight = GetSystemMetrics(SM_CYCAPTION) - 1;
      m->lfCaptionFont = UiFont(-11, FW_BOLD);
      m->iSmCaptionWidth = GetSystemMetrics(SM_CXSMSIZE);
      m->iSmCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION) - 1;
      m->lfSmCaptionFont = UiFont(-11, FW_BOLD);
      m->iMenuWidth = GetSystemMetrics(SM_CXMENUSIZE);
      m->iMenuHeight = GetSystemMetrics(SM_CYMENUSIZE);
      m->lfMenuFont = UiFont(-11, FW_NORMAL);
      m->lfStatusFont = UiFont(-11, FW_NORMAL);
      m->lfMessageFont = UiFont(-11, FW_NORMAL);
      m->iPaddedBorderWidth = 0;
      return TRUE;
    }
    default: return FALSE;
  }
}

// Plays nothing and always reports success.
BOOL MessageBeep(UINT) { return TRUE; }

}  // namespace qx
