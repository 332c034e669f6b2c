// Focus and activation: the active and foreground window with WM_NCACTIVATE,
// WM_ACTIVATE and WM_ACTIVATEAPP, the keyboard focus with WM_KILLFOCUS and
// WM_SETFOCUS, and what happens to them when a window goes away.
#include <algorithm>

#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace detail {

// Moves keyboard focus to window, or clears it for null. The new focus is recorded before any
// message goes out, so handlers already see it through GetFocus. WM_KILLFOCUS goes to the old
// window with the new window's id. WM_SETFOCUS goes to the new window, carrying the old window's
// id only while that window still exists.
void SetFocusInternal(HWND window) {
  auto& focus = FocusState();
  HWND old = focus.Focus();
  if (old == window) return;
  focus.SetFocus(window);
  if (TWnd* o = Wnd(old)) SendTo(o, WM_KILLFOCUS, WPARAM(IdFromHandle(window)), 0);
  // A WM_KILLFOCUS handler may move focus again. In that case WM_SETFOCUS is skipped, so the
  // window that got focus later keeps it and receives no stale message.
  if (FocusState().Focus() != window) return;  // moved again meanwhile
  if (TWnd* w = Wnd(window)) SendTo(w, WM_SETFOCUS, WPARAM(IdFromHandle(Wnd(old) ? old : nullptr)), 0);
}

void ActivateWindow(TWnd* w, WORD how) {
  auto& focus = FocusState();
  // A layered window that follows its owner (a shadow, a border) never takes activation.
  if (w && !w->Parent && FollowsOwner(w)) return;
  HWND newActive = w ? w->Handle : nullptr;
  // An active handle whose window is gone counts as none, so no deactivation messages are sent to
  // it.
  HWND oldActive = Wnd(focus.Active()) ? focus.Active() : nullptr;
  // Activating the window that is already active does nothing only while the application is
  // active. Otherwise the call runs on, so that WM_ACTIVATEAPP is sent.
  if (newActive && newActive == oldActive && focus.AppActive()) return;
  if (oldActive && oldActive != newActive) {
    SendTo(Wnd(oldActive), WM_NCACTIVATE, FALSE, LPARAM(IdFromHandle(newActive)));
    SendTo(Wnd(oldActive), WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(oldActive)), LPARAM(IdFromHandle(newActive)));
  }
  // The old window's WM_NCACTIVATE or WM_ACTIVATE handlers may have destroyed the new window.
  if (newActive && !Wnd(newActive)) newActive = nullptr;
  focus.SetActive(newActive);
  bool wasAppActive = focus.AppActive();
  focus.SetAppActive(newActive != nullptr);
  if (wasAppActive != focus.AppActive()) {
    // Handles are collected first because WM_ACTIVATEAPP handlers may reorder or destroy windows.
    // Each handle is looked up again as it is sent to.
    std::vector<HWND> tops;
    for (TWnd* t : WindowTable().ZOrder()) tops.push_back(t->Handle);
    for (HWND t : tops) SendTo(Wnd(t), WM_ACTIVATEAPP, focus.AppActive() ? TRUE : FALSE, GetCurrentThreadId());
  }
  TWnd* nw = Wnd(newActive);
  // Stops if the new window is gone or a handler activated another one. When the application ended
  // up inactive, the keyboard focus is cleared as well.
  if (!nw || focus.Active() != newActive) {
    if (!focus.AppActive()) SetFocusInternal(nullptr);
    return;
  }
  focus.SetLastActive(newActive);
  // The activated window comes to the top of its band.
  const auto& z = WindowTable().ZOrder();
  // Finds the first window in ZOrder with the same WS_EX_TOPMOST setting as nw. The window is
  // raised only when it is not already that window, and never while minimized.
  auto firstOfBand = std::find_if(z.begin(), z.end(), [&](TWnd* t) {
    return (t->ExStyle & WS_EX_TOPMOST) == (nw->ExStyle & WS_EX_TOPMOST);
  });
  if (firstOfBand != z.end() && *firstOfBand != nw && !(nw->Style & WS_MINIMIZE)) {
    SetWindowPosInternal(nw, HWND_TOP, nw->Rect, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE, false);
    // Raising can send messages that destroy the window, so it is looked up again after each send.
    if (!(nw = Wnd(newActive))) return;
  }
  SendTo(nw, WM_NCACTIVATE, TRUE, LPARAM(IdFromHandle(oldActive)));
  if (!(nw = Wnd(newActive))) return;
  SendTo(nw, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(newActive)), LPARAM(IdFromHandle(oldActive)));
  if (!(nw = Wnd(newActive)) || focus.Active() != newActive) return;
  Backend().ActivateNative(newActive);
  TWnd* f = Wnd(focus.Focus());
  // Focus moves to the activated window only when the current focus lies outside it. A minimized
  // window leaves focus empty instead.
  if (!f || TopLevelOf(f) != nw) SetFocusInternal((nw->Style & WS_MINIMIZE) ? nullptr : newActive);
}

void DeactivateApp() {
  auto& focus = FocusState();
  if (!focus.AppActive() && !focus.Active()) return;
  HWND last = focus.Active();
  ActivateWindow(nullptr, WA_INACTIVE);
  // The window active before deactivation stays remembered as last active, but only if it survived
  // the deactivation messages.
  if (Wnd(last)) focus.SetLastActive(last);
}

namespace {

// The top-level window that goes away was active: its owner, or else the topmost
// window that can be, takes the activation; with none the application is inactive.
void PassActivationOn(TWnd* w) {
  auto& focus = FocusState();
  HWND h = w->Handle;
  // Clearing the active window first makes ActivateWindow see no old window, so the dying window
  // gets no deactivation messages.
  focus.SetActive(nullptr);
  HWND candidate = nullptr;
  // The owner wins if it is visible and enabled, even when minimized. Only the ZOrder fallback
  // skips minimized, destroying and WS_EX_NOACTIVATE windows.
  if (TWnd* o = Wnd(w->Owner); o && (o->Style & WS_VISIBLE) && !(o->Style & WS_DISABLED)) candidate = o->Handle;
  for (TWnd* t : WindowTable().ZOrder()) {
    if (candidate) break;
    if (t != w && !t->Destroying && (t->Style & WS_VISIBLE) && !(t->Style & (WS_DISABLED | WS_MINIMIZE)) &&
        !(t->ExStyle & WS_EX_NOACTIVATE))
      candidate = t->Handle;
  }
  if (TWnd* c = Wnd(candidate)) {
    ActivateWindow(c, WA_ACTIVE);
    return;
  }
  // WM_ACTIVATEAPP FALSE goes out only if the application was active, and never to the window that
  // is going away.
  bool was = focus.AppActive();
  focus.SetAppActive(false);
  if (!was) return;
  std::vector<HWND> tops;
  for (TWnd* t : WindowTable().ZOrder()) tops.push_back(t->Handle);
  for (HWND t : tops) {
    if (t != h) SendTo(Wnd(t), WM_ACTIVATEAPP, FALSE, GetCurrentThreadId());
  }
}

}  // namespace

// Clears every focus-related reference to w before it is gone. Focus is dropped without
// WM_KILLFOCUS, and only top-level windows pass activation on.
void OnWindowGone(TWnd* w) {
  auto& focus = FocusState();
  HWND h = w->Handle;
  if (focus.Capture() == h) {
    focus.SetCapture(nullptr);
    Backend().UngrabPointer();
    SendTo(w, WM_CAPTURECHANGED, 0, 0);
    // Where the pointer is counts again, as after ReleaseCapture.
    TBackendEvent move;
    move.Type = TBackendEvent::PointerMove;
    move.Point = PointerState().Position();
    MessageQueue().AddRawInput(move);
  }
  if (focus.Focus() == h) focus.SetFocus(nullptr);
  if (focus.Active() == h && !w->Parent) PassActivationOn(w);
  if (CaretState().Window() == h) DestroyCaret();
  if (focus.LastActive() == h) focus.SetLastActive(nullptr);
  if (focus.MoveSizeWindow() == h) focus.SetMoveSizeWindow(nullptr);
  CancelTrackingOf(h);
}

}  // namespace detail

// Returns the previous focus, or null if it no longer exists. Also returns null, changing nothing,
// when window is unknown or it or any ancestor is minimized or disabled.
HWND SetFocus(HWND window) {
  auto& focus = FocusState();
  HWND old = Wnd(focus.Focus()) ? focus.Focus() : nullptr;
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
  // An inactive top-level is activated first, unless it is WS_EX_NOACTIVATE, which takes focus
  // without activation. If activation fails or destroys the window, focus stays where it was.
  if (top->Handle != focus.Active() || !focus.AppActive()) {
    if (!(top->ExStyle & WS_EX_NOACTIVATE)) {
      HWND th = top->Handle;
      ActivateWindow(top, WA_ACTIVE);
      if (!Wnd(window) || focus.Active() != th) return old;
    }
  }
  SetFocusInternal(window);
  return old;
}

HWND GetFocus() {
  HWND f = FocusState().Focus();
  return Wnd(f) ? f : nullptr;
}

// Only enabled top-level windows can be activated; a child or disabled window gives null. Passing
// null deactivates the application.
HWND SetActiveWindow(HWND window) {
  auto& focus = FocusState();
  HWND old = Wnd(focus.Active()) ? focus.Active() : nullptr;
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
  HWND active = FocusState().Active();
  return Wnd(active) ? active : nullptr;
}

// A child handle is raised to its top-level window. The result is TRUE only if that window
// actually ended up active.
BOOL SetForegroundWindow(HWND window) {
  TWnd* w = Wnd(window);
  if (!w) return FALSE;
  w = TopLevelOf(w);
  if (w->Style & WS_DISABLED) return FALSE;
  ActivateWindow(w, WA_ACTIVE);
  return FocusState().Active() == w->Handle ? TRUE : FALSE;
}

// Gives null whenever the application is inactive, even if an active window is still recorded.
HWND GetForegroundWindow() {
  const auto& focus = FocusState();
  return focus.AppActive() && Wnd(focus.Active()) ? focus.Active() : nullptr;
}

}  // namespace qx
