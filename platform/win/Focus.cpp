// Focus and activation: the active and foreground window with WM_NCACTIVATE,
// WM_ACTIVATE and WM_ACTIVATEAPP, the keyboard focus with WM_KILLFOCUS and
// WM_SETFOCUS, and what happens to them when a window goes away.
#include <algorithm>

#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace detail {

void SetFocusInternal(HWND window) {
  auto& sys = Sys();
  HWND old = sys.Focus;
  if (old == window) return;
  sys.Focus = window;
  if (TWnd* o = Wnd(old)) SendTo(o, WM_KILLFOCUS, WPARAM(IdFromHandle(window)), 0);
  if (sys.Focus != window) return;  // moved again meanwhile
  if (TWnd* w = Wnd(window)) SendTo(w, WM_SETFOCUS, WPARAM(IdFromHandle(Wnd(old) ? old : nullptr)), 0);
}

void ActivateWindow(TWnd* w, WORD how) {
  auto& sys = Sys();
  HWND newActive = w ? w->Handle : nullptr;
  HWND oldActive = Wnd(sys.Active) ? sys.Active : nullptr;
  if (newActive && newActive == oldActive && sys.AppActive) return;
  if (oldActive && oldActive != newActive) {
    SendTo(Wnd(oldActive), WM_NCACTIVATE, FALSE, LPARAM(IdFromHandle(newActive)));
    SendTo(Wnd(oldActive), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(oldActive)), LPARAM(IdFromHandle(newActive)));
  }
  if (newActive && !Wnd(newActive)) newActive = nullptr;
  sys.Active = newActive;
  bool wasAppActive = sys.AppActive;
  sys.AppActive = newActive != nullptr;
  if (wasAppActive != sys.AppActive) {
    std::vector<HWND> tops;
    for (TWnd* t : sys.ZOrder()) tops.push_back(t->Handle);
    for (HWND t : tops) SendTo(Wnd(t), WM_ACTIVATEAPP, sys.AppActive ? TRUE : FALSE, GetCurrentThreadId());
  }
  TWnd* nw = Wnd(newActive);
  if (!nw || sys.Active != newActive) {
    if (!sys.AppActive) SetFocusInternal(nullptr);
    return;
  }
  sys.LastActive = newActive;
  // The activated window comes to the top of its band.
  auto& z = sys.ZOrder();
  auto firstOfBand = std::find_if(z.begin(), z.end(), [&](TWnd* t) {
    return (t->ExStyle & WS_EX_TOPMOST) == (nw->ExStyle & WS_EX_TOPMOST);
  });
  if (firstOfBand != z.end() && *firstOfBand != nw && !(nw->Style & WS_MINIMIZE)) {
    SetWindowPosInternal(nw, HWND_TOP, nw->Rect, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, false);
    if (!(nw = Wnd(newActive))) return;
  }
  SendTo(nw, WM_NCACTIVATE, TRUE, LPARAM(IdFromHandle(oldActive)));
  if (!(nw = Wnd(newActive))) return;
  SendTo(nw, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(newActive)), LPARAM(IdFromHandle(oldActive)));
  if (!(nw = Wnd(newActive)) || sys.Active != newActive) return;
  sys.Backend().ActivateNative(newActive);
  TWnd* f = Wnd(sys.Focus);
  if (!f || TopLevelOf(f) != nw) SetFocusInternal((nw->Style & WS_MINIMIZE) ? nullptr : newActive);
}

void DeactivateApp() {
  auto& sys = Sys();
  if (!sys.AppActive && !sys.Active) return;
  HWND last = sys.Active;
  ActivateWindow(nullptr, WA_INACTIVE);
  if (Wnd(last)) sys.LastActive = last;
}

void OnWindowGone(TWnd* w) {
  auto& sys = Sys();
  HWND h = w->Handle;
  if (sys.Capture == h) {
    sys.Capture = nullptr;
    sys.Backend().UngrabPointer();
    SendTo(w, WM_CAPTURECHANGED, 0, 0);
    TBackendEvent move;  // where the pointer is counts again, as after ReleaseCapture
    move.Type = TBackendEvent::PointerMove;
    move.Point = sys.CursorPos;
    sys.RawInput.push_back(move);
  }
  if (sys.Focus == h) sys.Focus = nullptr;
  if (sys.Active == h && !w->Parent) {
    sys.Active = nullptr;
    HWND candidate = nullptr;
    if (TWnd* o = Wnd(w->Owner); o && (o->Style & WS_VISIBLE) && !(o->Style & WS_DISABLED)) candidate = o->Handle;
    for (TWnd* t : sys.ZOrder()) {
      if (candidate) break;
      if (t != w && !t->Destroying && (t->Style & WS_VISIBLE) && !(t->Style & (WS_DISABLED | WS_MINIMIZE)) &&
          !(t->ExStyle & WS_EX_NOACTIVATE))
        candidate = t->Handle;
    }
    if (TWnd* c = Wnd(candidate)) {
      ActivateWindow(c, WA_ACTIVE);
    } else {
      bool was = sys.AppActive;
      sys.AppActive = false;
      if (was) {
        std::vector<HWND> tops;
        for (TWnd* t : sys.ZOrder()) tops.push_back(t->Handle);
        for (HWND t : tops) {
          if (t != h) SendTo(Wnd(t), WM_ACTIVATEAPP, FALSE, GetCurrentThreadId());
        }
      }
    }
  }
  if (sys.CaretWindow == h) DestroyCaret();
  if (sys.LastActive == h) sys.LastActive = nullptr;
  if (sys.MoveSizeWindow == h) sys.MoveSizeWindow = nullptr;
  CancelTrackingOf(h);
}

}  // namespace detail

HWND SetFocus(HWND window) {
  auto& sys = Sys();
  HWND old = Wnd(sys.Focus) ? sys.Focus : nullptr;
  if (!window) {
    SetFocusInternal(nullptr);
    return old;
  }
  TWnd* w = Wnd(window);
  if (!w) return nullptr;
  for (TWnd* a = w; a; a = a->Parent) {
    if (a->Style & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
  }
  TWnd* top = TopLevelOf(w);
  if (top->Handle != sys.Active || !sys.AppActive) {
    if (!(top->ExStyle & WS_EX_NOACTIVATE)) {
      HWND th = top->Handle;
      ActivateWindow(top, WA_ACTIVE);
      if (!Wnd(window) || sys.Active != th) return old;
    }
  }
  SetFocusInternal(window);
  return old;
}

HWND GetFocus() {
  HWND f = Sys().Focus;
  return Wnd(f) ? f : nullptr;
}

HWND SetActiveWindow(HWND window) {
  auto& sys = Sys();
  HWND old = Wnd(sys.Active) ? sys.Active : nullptr;
  if (!window) {
    ActivateWindow(nullptr, WA_INACTIVE);
    return old;
  }
  TWnd* w = Wnd(window);
  if (!w || w->Parent) return nullptr;
  if (w->Style & WS_DISABLED) return nullptr;
  ActivateWindow(w, WA_ACTIVE);
  return old;
}

HWND GetActiveWindow() {
  auto& sys = Sys();
  return Wnd(sys.Active) ? sys.Active : nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  w = TopLevelOf(w);
  if (w->Style & WS_DISABLED) return FALSE;
  ActivateWindow(w, WA_ACTIVE);
  return Sys().Active == w->Handle ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
  auto& sys = Sys();
  return sys.AppActive && Wnd(sys.Active) ? sys.Active : nullptr;
}

}  // namespace qx
