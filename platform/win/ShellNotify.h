// The notification area: Shell_NotifyIcon keeps the process's icons in an
// in-process registry that the back ends (and tests) read and drive: they list
// the icons and their balloons, and report clicks, which reach the icon's
// window as its callback message with the classic codes.
#pragma once

#include <vector>

#include "platform/win/WinDef.h"

namespace qx {

inline constexpr DWORD NIM_ADD = 0x0;
inline constexpr DWORD NIM_MODIFY = 0x1;
inline constexpr DWORD NIM_DELETE = 0x2;
inline constexpr DWORD NIM_SETFOCUS = 0x3;
inline constexpr DWORD NIM_SETVERSION = 0x4;

inline constexpr UINT NIF_MESSAGE = 0x01;
inline constexpr UINT NIF_ICON = 0x02;
inline constexpr UINT NIF_TIP = 0x04;
inline constexpr UINT NIF_STATE = 0x08;
inline constexpr UINT NIF_INFO = 0x10;

inline constexpr DWORD NIIF_NONE = 0;
inline constexpr DWORD NIIF_INFO = 1;
inline constexpr DWORD NIIF_WARNING = 2;
inline constexpr DWORD NIIF_ERROR = 3;
inline constexpr DWORD NIIF_USER = 4;

inline constexpr UINT NOTIFYICON_VERSION = 3;
inline constexpr UINT NOTIFYICON_VERSION_4 = 4;

// Notification codes beside the mouse messages (WM_USER + n).
inline constexpr UINT NIN_SELECT = 0x0400;
inline constexpr UINT NIN_KEYSELECT = 0x0401;
inline constexpr UINT NIN_BALLOONSHOW = 0x0402;
inline constexpr UINT NIN_BALLOONHIDE = 0x0403;
inline constexpr UINT NIN_BALLOONTIMEOUT = 0x0404;
inline constexpr UINT NIN_BALLOONUSERCLICK = 0x0405;

struct NOTIFYICONDATA {
  DWORD cbSize = sizeof(NOTIFYICONDATA);
  HWND hWnd = nullptr;
  UINT uID = 0;
  UINT uFlags = 0;
  UINT uCallbackMessage = 0;
  HICON hIcon = nullptr;
  char16_t szTip[128] = {};
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char16_t szInfo[256] = {};
  union {
    UINT uTimeout = 0;  // balloon time-out, ms
    UINT uVersion;      // NIM_SETVERSION
  };
  char16_t szInfoTitle[64] = {};
  DWORD dwInfoFlags = 0;
};
using NOTIFYICONDATAW = NOTIFYICONDATA;

// Adds, changes or removes the icon (hWnd, uID). The window must be live;
// NIM_ADD fails for an icon that exists, the others for one that does not.
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data);
inline BOOL Shell_NotifyIconW(DWORD message, const NOTIFYICONDATA* data) { return Shell_NotifyIcon(message, data); }

namespace detail {

struct TTrayIcon {
  HWND Window = nullptr;
  UINT Id = 0;
  UINT CallbackMessage = 0;  // 0: none asked for
  HICON Icon = nullptr;
  String Tip;
  String BalloonText;        // empty: no balloon showing
  String BalloonTitle;
  DWORD BalloonFlags = 0;
  UINT BalloonTimeout = 0;
  UINT Version = 0;
  bool Focused = false;
};

// The icons in the order they were added (icons of destroyed windows are dropped).
std::vector<TTrayIcon> TrayIcons();
// The user acts on icon `index` of TrayIcons(): button 1 left, 2 right, 3 middle.
// Posts the callback messages of a click (down, up; for interface version 3 and
// later also NIN_SELECT / WM_CONTEXTMENU) or of a double click (down, up,
// double-click, up). Returns false for a bad index or an icon without callback.
bool ClickTrayIcon(size_t index, int button = 1, bool doubleClick = false);
// The pointer moves over the icon (WM_MOUSEMOVE).
bool HoverTrayIcon(size_t index);
// The balloon of icon `index` is clicked or times out (NIN_BALLOONUSERCLICK /
// NIN_BALLOONTIMEOUT, then it is gone).
bool ClickTrayBalloon(size_t index);
bool TimeOutTrayBalloon(size_t index);
// The taskbar came back: every top-level window gets the "TaskbarCreated" message
// and the icon registry starts empty, as after a restart of the shell.
void RecreateTaskbar();

}  // namespace detail

}  // namespace qx
