/*
 * Keeps the process's notification icons in one static vector and posts their window messages.
 * Shell_NotifyIcon first drops icons whose windows are gone and looks the icon up by its (window,
 * id) pair. It then adds, updates, removes, focuses or versions that icon, and Apply copies only
 * the fields named in uFlags. The detail functions prune the same way and then index the
 * survivors, so an index from TrayIcons() matches only while no icon is added, removed or orphaned
 * in between. Every notification goes through Notify, which posts rather than sends.
 */
#include "platform/win/ShellNotify.h"

#include <algorithm>

#include "platform/win/WinUser.h"

namespace qx {

namespace {

std::vector<detail::TTrayIcon>& Icons() {
  static std::vector<detail::TTrayIcon> icons;
  return icons;
}

void DropDeadIcons() {
  auto& icons = Icons();
  // remove_if keeps the survivors in their order, so indexes stay in add order.
  icons.erase(std::remove_if(icons.begin(), icons.end(), [](const auto& i) { return !IsWindow(i.Window); }),
              icons.end());
}

detail::TTrayIcon* FindIcon(HWND window, UINT id) {
  for (auto& icon : Icons())
    if (icon.Window == window && icon.Id == id) return &icon;
  return nullptr;
}

// A fixed-size text field up to its first NUL, never past its end.
template <size_t N>
String Field(const char16_t (&text)[N]) {
  // A field with no NUL yields all N characters.
  return String(text, std::find(text, text + N, u'\0'));
}

// Sends a notification the way the icon's interface version expects it.
void Notify(const detail::TTrayIcon& icon, UINT code) {
  // An icon with no callback message gets nothing posted.
  if (!icon.CallbackMessage) return;
  // Version 4 packs the cursor position into wParam (x low word, y high word) and the code and
  // icon id into lParam. Earlier versions pass the id as wParam and the code alone as lParam.
  if (icon.Version >= NOTIFYICON_VERSION_4) {
    POINT p;
    GetCursorPos(&p);
    PostMessage(icon.Window, icon.CallbackMessage, MAKEWPARAM(p.X, p.Y), MAKELPARAM(int(code), int(icon.Id)));
  } else {
    PostMessage(icon.Window, icon.CallbackMessage, WPARAM(icon.Id), LPARAM(code));
  }
}

void Apply(detail::TTrayIcon& icon, const NOTIFYICONDATA& data) {
  if (data.uFlags & NIF_MESSAGE) icon.CallbackMessage = data.uCallbackMessage;
  if (data.uFlags & NIF_ICON) icon.Icon = data.hIcon;
  if (data.uFlags & NIF_TIP) icon.Tip = Field(data.szTip);
  if (data.uFlags & NIF_INFO) {
    // Read before the text is replaced. New text posts NIN_BALLOONSHOW even over a showing
    // balloon, and empty text posts NIN_BALLOONHIDE only if one was showing. Empty over empty
    // posts nothing.
    const bool wasShowing = !icon.BalloonText.empty();
    icon.BalloonText = Field(data.szInfo);
    icon.BalloonTitle = Field(data.szInfoTitle);
    icon.BalloonFlags = data.dwInfoFlags;
    icon.BalloonTimeout = data.uTimeout;
    if (!icon.BalloonText.empty())
      Notify(icon, NIN_BALLOONSHOW);
    else if (wasShowing)
      Notify(icon, NIN_BALLOONHIDE);
  }
}

detail::TTrayIcon* IconAt(size_t index) {
  DropDeadIcons();
  return index < Icons().size() ? &Icons()[index] : nullptr;
}

}  // namespace

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data) {
  if (!data || !IsWindow(data->hWnd)) return FALSE;
  DropDeadIcons();
  detail::TTrayIcon* icon = FindIcon(data->hWnd, data->uID);
  switch (message) {
    case NIM_ADD: {
      if (icon) return FALSE;
      detail::TTrayIcon added;
      added.Window = data->hWnd;
      added.Id = data->uID;
      Icons().push_back(added);
      // Applied to the stored element after the push, so a balloon given in the add call is posted
      // with Version still 0, the classic format.
      Apply(Icons().back(), *data);
      return TRUE;
    }
    case NIM_MODIFY:
      if (!icon) return FALSE;
      Apply(*icon, *data);
      return TRUE;
    case NIM_DELETE: {
      if (!icon) return FALSE;
      // Copied first because the erase invalidates icon; the hide is posted from the copy after
      // removal.
      const detail::TTrayIcon gone = *icon;
      Icons().erase(Icons().begin() + (icon - Icons().data()));
      if (!gone.BalloonText.empty()) Notify(gone, NIN_BALLOONHIDE);
      return TRUE;
    }
    case NIM_SETFOCUS:
      if (!icon) return FALSE;
      // Focus is one flag across all icons of all windows.
      for (auto& i : Icons()) i.Focused = false;
      icon->Focused = true;
      return TRUE;
    case NIM_SETVERSION:
      // Versions 0 through 4 are accepted; anything above fails and leaves the icon unchanged.
      if (!icon || data->uVersion > NOTIFYICON_VERSION_4) return FALSE;
      icon->Version = data->uVersion;
      return TRUE;
    default: return FALSE;
  }
}

namespace detail {

std::vector<TTrayIcon> TrayIcons() {
  DropDeadIcons();
  return Icons();
}

bool ClickTrayIcon(size_t index, int button, bool doubleClick) {
  TTrayIcon* icon = IconAt(index);
  if (!icon || !icon->CallbackMessage || button < 1 || button > 3) return false;
  const TTrayIcon i = *icon;
  static const UINT down[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
  static const UINT up[] = {WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP};
  static const UINT dbl[] = {WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK};
  const int b = button - 1;
  // From version 3 on, a left click adds NIN_SELECT and a right click adds WM_CONTEXTMENU after
  // the up; the middle button gets neither. A double left click at version 3 posts down, up,
  // NIN_SELECT, double-click, up.
  const bool modern = i.Version >= NOTIFYICON_VERSION;
  auto afterUp = [&] {
    if (modern && button == 1) Notify(i, NIN_SELECT);
    if (modern && button == 2) Notify(i, WM_CONTEXTMENU);
  };
  Notify(i, down[b]);
  Notify(i, up[b]);
  afterUp();
  if (doubleClick) {
    Notify(i, dbl[b]);
    Notify(i, up[b]);
  }
  return true;
}

bool HoverTrayIcon(size_t index) {
  TTrayIcon* icon = IconAt(index);
  if (!icon || !icon->CallbackMessage) return false;
  Notify(*icon, WM_MOUSEMOVE);
  return true;
}

namespace {

bool EndBalloon(size_t index, UINT code) {
  TTrayIcon* icon = IconAt(index);
  // Clearing the text marks the balloon gone, so a later NIF_INFO with empty text posts no hide.
  if (!icon || icon->BalloonText.empty()) return false;
  icon->BalloonText.clear();
  icon->BalloonTitle.clear();
  Notify(*icon, code);
  return true;
}

}  // namespace

bool ClickTrayBalloon(size_t index) { return EndBalloon(index, NIN_BALLOONUSERCLICK); }
bool TimeOutTrayBalloon(size_t index) { return EndBalloon(index, NIN_BALLOONTIMEOUT); }

void RecreateTaskbar() {
  // Emptied before the broadcast, so windows that re-add their icons on the message start from an
  // empty registry.
  Icons().clear();
  PostMessage(HWND_BROADCAST, RegisterWindowMessage(u"TaskbarCreated"), 0, 0);
}

}  // namespace detail

}  // namespace qx
