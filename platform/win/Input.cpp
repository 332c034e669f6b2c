// Input routing: back-end events become queued input messages by the classic
// rules (capture, hit testing with WM_NCHITTEST, mouse activation, WM_SETCURSOR,
// double clicks, mouse-leave and hover tracking, keyboard to the focus), plus
// the pointer, cursor and key-state calls.
#include <algorithm>
#include <cstdlib>

#include "platform/win/DropHandle.h"
#include "platform/win/WindowSystem.h"

namespace qx {

using namespace detail;

namespace {

// The lParam flag of WM_IME_COMPOSITION that says a result string is ready.
inline constexpr LPARAM kResultString = 0x0800;  // GCS_RESULTSTR

// Stamps the message with the virtual clock, truncated to DWORD, and with the given screen point.
MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, TPoint pt) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = DWORD(ClockMs());
  m.pt = pt;
  return m;
}

// Reads the key state that routing sets as each event is taken (SetKey), not the asynchronous
// table, so the flags match the message being posted.
WPARAM MouseKeys() {
  const auto& keys = KeyboardState();
  WPARAM k = 0;
  if (keys.IsDown(VK_LBUTTON)) k |= MK_LBUTTON;
  if (keys.IsDown(VK_RBUTTON)) k |= MK_RBUTTON;
  if (keys.IsDown(VK_MBUTTON)) k |= MK_MBUTTON;
  if (keys.IsDown(VK_XBUTTON1)) k |= MK_XBUTTON1;
  if (keys.IsDown(VK_XBUTTON2)) k |= MK_XBUTTON2;
  if (keys.IsDown(VK_SHIFT)) k |= MK_SHIFT;
  if (keys.IsDown(VK_CONTROL)) k |= MK_CONTROL;
  return k;
}

// Buttons are numbered 1 to 5; any other number counts as the left button.
UINT ButtonVk(int button) {
  switch (button) {
    case 2: return VK_RBUTTON;
    case 3: return VK_MBUTTON;
    case 4: return VK_XBUTTON1;
    case 5: return VK_XBUTTON2;
    default: return VK_LBUTTON;
  }
}

// The client "down" message of a button; up is +1, double click +2.
UINT ButtonDownMessage(int button, bool nonClient) {
  switch (button) {
    case 2: return nonClient ? WM_NCRBUTTONDOWN : WM_RBUTTONDOWN;
    case 3: return nonClient ? WM_NCMBUTTONDOWN : WM_MBUTTONDOWN;
    case 4:
    case 5: return nonClient ? WM_NCXBUTTONDOWN : WM_XBUTTONDOWN;
    default: return nonClient ? WM_NCLBUTTONDOWN : WM_LBUTTONDOWN;
  }
}

// Layered and transparent together always pass the point through. Otherwise a layered window
// passes it where the pixel has zero alpha (per-pixel update) or matches the colour key
// (attributes), comparing RGB only. The local point is relative to the window rectangle.
bool PassesThrough(const TWnd* top, TPoint local) {
  if ((top->ExStyle & WS_EX_LAYERED) && (top->ExStyle & WS_EX_TRANSPARENT)) return true;
  if ((top->ExStyle & WS_EX_LAYERED) && top->Surface && top->Surface->BoundsRect().Contains(local)) {
    TColor32 px = top->Surface->Pixel(local.X, local.Y);
    if (top->LayeredByUpdate && top->LayeredPerPixel && AlphaComponent(px) == 0) return true;
    if (!top->LayeredByUpdate && (top->LayeredFlags & LWA_COLORKEY) &&
        (px & 0x00FFFFFF) == (ColorRefToColor32(top->LayeredKey) & 0x00FFFFFF))
      return true;
  }
  return false;
}

// The window must be visible and contain the point; a window shape is tested in window
// coordinates.
bool ContainsScreen(const TWnd* w, TPoint pt) {
  if (!(w->Style & WS_VISIBLE)) return false;
  TRect r = ScreenRect(w);
  if (!r.Contains(pt)) return false;
  if (w->Shape && !w->Shape->Contains({pt.X - r.Left, pt.Y - r.Top})) return false;
  return true;
}

// Descends while the point lies in the current window's client area, taking at each level the
// first child in Children that contains the point and is enabled, not transparent and not
// excluded. A point in a window's non-client area stops the descent at that window.
TWnd* DeepestChild(TWnd* w, TPoint pt, const std::vector<HWND>& excluded) {
  for (;;) {
    TWnd* next = nullptr;
    TRect client = w->Client;
    TPoint o = WindowOrigin(w);
    client.Offset(o.X, o.Y);
    if (!client.Contains(pt)) return w;
    for (TWnd* c : w->Children) {
      if (!ContainsScreen(c, pt) || (c->Style & WS_DISABLED) || (c->ExStyle & WS_EX_TRANSPARENT)) continue;
      if (std::find(excluded.begin(), excluded.end(), c->Handle) != excluded.end()) continue;
      next = c;
      break;
    }
    if (!next) return w;
    w = next;
  }
}

// Goes through Post rather than PostInput, so it is queued as an ordinary posted message.
void PostLeave(HWND h, bool nonClient) {
  MessageQueue().Post(Make(h, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, PointerState().Position()));
}

// A pointer event that lands where the pointer now is (after ReleaseCapture,
// SetCursorPos or the end of a capture): the window under it is found again.
void RequeuePointerAt(TPoint screen) {
  TBackendEvent move;
  move.Type = TBackendEvent::PointerMove;
  move.Point = screen;
  MessageQueue().AddRawInput(move);
}

// --- what the back end hands over

bool IsInput(TBackendEvent::Kind kind) {
  switch (kind) {
    case TBackendEvent::PointerMove:
    case TBackendEvent::ButtonDown:
    case TBackendEvent::ButtonUp:
    case TBackendEvent::Wheel:
    case TBackendEvent::PointerLeave:
    case TBackendEvent::KeyDown:
    case TBackendEvent::KeyUp:
    case TBackendEvent::TextInput:
    case TBackendEvent::Composition:
    case TBackendEvent::FilesDropped:
    case TBackendEvent::DragEnter:
    case TBackendEvent::DragOver:
    case TBackendEvent::DragLeave: return true;
    default: return false;
  }
}

// Input waits in the queue as it came; the pointer position and the asynchronous
// key table follow it at once.
void QueueInput(const TBackendEvent& event) {
  auto& keys = KeyboardState();
  switch (event.Type) {
    case TBackendEvent::PointerMove: PointerState().SetPosition(event.Point); break;
    case TBackendEvent::ButtonDown:
    case TBackendEvent::ButtonUp:
      PointerState().SetPosition(event.Point);
      keys.SetAsyncKey(ButtonVk(event.Button), event.Type == TBackendEvent::ButtonDown);
      break;
    case TBackendEvent::KeyDown:
    case TBackendEvent::KeyUp: keys.SetAsyncKey(event.VirtualKey, event.Type == TBackendEvent::KeyDown); break;
    default: break;
  }
  MessageQueue().AddRawInput(event);
}

// The window manager moved, resized, minimised, maximised or restored a top-level window.
void OnWindowManagerChange(const TBackendEvent& event) { ApplyWindowManagerChange(event); }

// Notices are handled when they arrive: they are not input and wait for nothing.
void OnNotice(const TBackendEvent& event) {
  switch (event.Type) {
    case TBackendEvent::CloseRequest:
      if (Wnd(event.Window)) PostMessage(event.Window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case TBackendEvent::Configured:
    case TBackendEvent::StateChanged: OnWindowManagerChange(event); break;
    case TBackendEvent::FocusIn: {
      TWnd* w = Wnd(event.Window);
      if (!w) w = Wnd(FocusState().LastActive());
      if (w && IsTopLevel(w) && !NeverActivated(w)) ActivateWindow(w, WA_ACTIVE, false);
      break;
    }
    case TBackendEvent::FocusOut: DeactivateApp(); break;
    case TBackendEvent::Expose:
      if (TWnd* w = Wnd(event.Window); w && IsTopLevel(w)) PresentWindow(w, true);
      break;
    case TBackendEvent::DisplayChanged:
      PostMessage(HWND_BROADCAST, WM_DISPLAYCHANGE, 32,
                  MAKELPARAM(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
      break;
    case TBackendEvent::ClipboardChanged: PostMessage(HWND_BROADCAST, WM_CLIPBOARDUPDATE, 0, 0); break;
    default: break;
  }
}

// --- routing pointer events: each step answers false when the event goes no further
// (it was eaten, or its window went away meanwhile).

// A press in a window of an inactive top-level: WM_MOUSEACTIVATE decides whether
// it activates the top-level and whether the press goes on.
bool MouseActivate(HWND h, int hit, UINT message) {
  TWnd* target = Wnd(h);
  TWnd* top = TopLevelOf(target);
  const auto& focus = FocusState();
  if (top->Handle == focus.Active() && focus.AppActive()) return true;
  LRESULT r = SendTo(target, WM_MOUSEACTIVATE, WPARAM(IdFromHandle(top->Handle)), MAKELPARAM(hit, int(message)));
  if (!(target = Wnd(h))) return false;
  top = TopLevelOf(target);
  bool eat = r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
  bool activate = (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && !NeverActivated(top);
  if (activate) {
    ActivateWindow(top, WA_CLICKACTIVE);
    if (!Wnd(h)) return false;
  }
  return !eat;
}

// The wParam is the window under the pointer itself. False when the handler destroyed it.
bool SendSetCursor(HWND h, int hit, UINT message) {
  SendTo(Wnd(h), WM_SETCURSOR, WPARAM(IdFromHandle(h)), MAKELPARAM(hit, int(message)));
  return Wnd(h) != nullptr;
}

// A non-zero result from the WH_MOUSE chain eats the event. With no hooks at all the hook
// structure is not built.
bool MouseHookPasses(HWND h, TPoint pt, int hit, UINT message) {
  if (HookChains().Empty()) return true;
  MOUSEHOOKSTRUCT mhs;
  mhs.pt = pt;
  mhs.hwnd = h;
  mhs.wHitTestCode = UINT(hit);
  if (CallHooks(WH_MOUSE, HC_ACTION, message, LPARAM(&mhs))) return false;
  return Wnd(h) != nullptr;
}

// The ancestors of a child hear of a press in its client area, nearest first,
// until one opts out (WS_EX_NOPARENTNOTIFY).
bool NotifyParents(HWND h, UINT message, TPoint pt) {
  TWnd* target = Wnd(h);
  if (target->ExStyle & WS_EX_NOPARENTNOTIFY) return true;
  std::vector<HWND> chain;
  for (TWnd* c = target; c->Parent && !(c->ExStyle & WS_EX_NOPARENTNOTIFY); c = c->Parent) {
    chain.push_back(c->Parent->Handle);
  }
  for (HWND p : chain) {
    TWnd* pw = Wnd(p);
    if (!pw) break;
    TPoint o = ClientOrigin(pw);
    SendTo(pw, WM_PARENTNOTIFY, MAKEWPARAM(int(message), 0), MAKELPARAM(pt.X - o.X, pt.Y - o.Y));
  }
  return Wnd(h) != nullptr;
}

// Client messages carry the mouse keys and client coordinates, non-client ones the
// hit code and screen coordinates; presses of the X buttons name the button.
void PostMouseMessage(HWND h, UINT message, int hit, const TBackendEvent& e) {
  TPoint pt = e.Point;
  WPARAM xButton = 0;
  if (e.Button >= 4 && e.Type != TBackendEvent::PointerMove) xButton = WPARAM(e.Button == 4 ? XBUTTON1 : XBUTTON2) << 16;
  if (hit == HTCLIENT) {
    TPoint o = ClientOrigin(Wnd(h));
    PostInput(Make(h, message, MouseKeys() | xButton, MAKELPARAM(pt.X - o.X, pt.Y - o.Y), pt));
  } else {
    PostInput(Make(h, message, WPARAM(hit) | xButton, MAKELPARAM(pt.X, pt.Y), pt));
  }
}

// Pointer moves, presses and releases: to the capture window, or to the window
// under the point (with WM_NCHITTEST, activation, WM_SETCURSOR, the mouse hook,
// double clicks and WM_PARENTNOTIFY on the way).
void RoutePointer(const TBackendEvent& e) {
  TPoint pt = e.Point;
  bool down = e.Type == TBackendEvent::ButtonDown;
  bool up = e.Type == TBackendEvent::ButtonUp;
  if (down || up) KeyboardState().SetKey(ButtonVk(e.Button), down);
  int hit = HTCLIENT;
  TWnd* target = Wnd(FocusState().Capture());
  bool captured = target != nullptr;
  if (!captured) target = HitTestScreen(pt, &hit);
  UpdateMouseTracking(target, hit, pt);
  PointerState().SetOver(target ? target->Handle : nullptr, hit);
  if (!target) {
    if (down) DeactivateApp();
    return;
  }
  HWND h = target->Handle;
  UINT base = ButtonDownMessage(e.Button, hit != HTCLIENT);
  UINT message = e.Type == TBackendEvent::PointerMove ? (hit == HTCLIENT ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                 : up                                 ? base + 1
                                                      : base;
  // HTERROR comes from HitTestScreen for a window with a disabled chain, which gets no
  // WM_NCHITTEST.
  if (hit == HTERROR) {
    // A disabled window (behind a modal one): the press is eaten.
    if (down) SendSetCursor(h, HTERROR, message);
    return;
  }
  if (down && !captured && !MouseActivate(h, hit, message)) return;
  if (!captured && !SendSetCursor(h, hit, message)) return;
  if (!MouseHookPasses(h, pt, hit, message)) return;
  if (down) {
    TWnd* w = Wnd(h);
    bool classDoubleClicks = w->Class && (w->Class->Info.style & CS_DBLCLKS);
    TSize box{GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)};
    // A second press inside the time and the SM_CXDOUBLECLK box becomes base + 2. Non-client
    // presses always qualify; client presses qualify only for classes with CS_DBLCLKS.
    if (ClickHistory().Press(h, base, pt, ClockMs(), hit != HTCLIENT || classDoubleClicks, box)) message = base + 2;
  }
  // Parents hear only of client presses, and they get the message chosen so far, which may be a
  // double click.
  if (down && hit == HTCLIENT && !NotifyParents(h, message, pt)) return;
  PostMouseMessage(h, message, hit, e);
}

// The wheel goes to the focus window (the active window when nothing has focus).
void RouteWheel(const TBackendEvent& e) {
  const auto& focus = FocusState();
  HWND h = focus.Focus() ? focus.Focus() : focus.Active();
  if (!Wnd(h)) return;
  WPARAM wp = MAKEWPARAM(int(MouseKeys()), e.Delta);
  UINT message = e.Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
  if (!MouseHookPasses(h, e.Point, HTCLIENT, message)) return;
  PostInput(Make(h, message, wp, MAKELPARAM(e.Point.X, e.Point.Y), e.Point));
}

// The pointer left all our windows: tracked windows hear of it.
void RoutePointerLeave() {
  UpdateMouseTracking(nullptr, HTNOWHERE, PointerState().Position());
  PointerState().ClearWindow();
}

// The classic key lParam: repeat count 1, scan code, extended flag, context
// (Alt), previous state and transition.
LPARAM KeyLParam(const TBackendEvent& e, bool down, bool wasDown, bool alt) {
  LPARAM lp = 1 | (LPARAM(e.ScanCode & 0xFF) << 16);
  if (e.ScanCode & 0x100) lp |= LPARAM(1) << 24;
  if (alt) lp |= LPARAM(1) << 29;
  if (down ? (wasDown || e.Repeat) : true) lp |= LPARAM(1) << 30;
  if (!down) lp |= LPARAM(1) << 31;
  return lp & 0xFFFFFFFF;
}

// Keys go to the focus window; with Alt (not AltGr), F10 or Alt itself, or when
// nothing has focus (then to the active window), as WM_SYS... messages.
void RouteKey(const TBackendEvent& e) {
  auto& keys = KeyboardState();
  bool down = e.Type == TBackendEvent::KeyDown;
  bool wasDown = keys.IsDown(e.VirtualKey);
  keys.SetKey(e.VirtualKey, down);
  bool alt = keys.IsDown(VK_MENU);
  bool ctrl = keys.IsDown(VK_CONTROL);
  const auto& focus = FocusState();
  HWND h = focus.Focus();
  bool system = (alt && !ctrl) || e.VirtualKey == VK_F10 || e.VirtualKey == VK_MENU;
  if (!Wnd(h)) {
    h = focus.Active();
    system = true;
  }
  if (!Wnd(h)) return;
  LPARAM lp = KeyLParam(e, down, wasDown, alt);
  if (!HookChains().Empty() && CallHooks(WH_KEYBOARD, HC_ACTION, e.VirtualKey, lp)) return;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostInput(Make(h, message, e.VirtualKey, lp, PointerState().Position()));
}

// Typed text: one WM_CHAR per printable character to the focus window; typed
// with Alt (not Ctrl+Alt, which is AltGr on many keyboards) a WM_SYSCHAR with
// the Alt context bit, as menus and accelerators expect.
void RouteText(const TBackendEvent& e) {
  const auto& focus = FocusState();
  HWND h = focus.Focus() ? focus.Focus() : focus.Active();
  if (!Wnd(h)) return;
  const auto& keys = KeyboardState();
  const bool alt = keys.IsDown(VK_MENU) && !keys.IsDown(VK_CONTROL);
  const UINT message = alt ? WM_SYSCHAR : WM_CHAR;
  const LPARAM lp = alt ? LPARAM(1) | (LPARAM(1) << 29) : LPARAM(1);
  for (char16_t c : e.Text) {
    if (c < 0x20 || c == 0x7F) continue;
    PostInput(Make(h, message, c, lp, PointerState().Position()));
  }
}

// The input method's result: start, the result string, end.
void RouteComposition(const TBackendEvent& e) {
  const auto& focus = FocusState();
  HWND h = focus.Focus() ? focus.Focus() : focus.Active();
  if (!Wnd(h) || e.Text.empty()) return;
  KeyboardState().SetLastComposition(e.Text);
  TPoint pt = PointerState().Position();
  PostInput(Make(h, WM_IME_STARTCOMPOSITION, 0, 0, pt));
  PostInput(Make(h, WM_IME_COMPOSITION, e.Text.back(), kResultString, pt));
  PostInput(Make(h, WM_IME_ENDCOMPOSITION, 0, 0, pt));
}

}  // namespace

namespace detail {

// Each round takes the first window in ZOrder() that is not minimised or excluded, contains the
// point and does not pass it through, then descends to its deepest child. HTTRANSPARENT, or a
// window destroyed by its WM_NCHITTEST handler, starts another round. After 64 rounds the point
// counts as over nothing.
TWnd* HitTestScreen(TPoint pt, int* hit) {
  std::vector<HWND> excluded;
  for (int round = 0; round < 64; ++round) {
    TWnd* found = nullptr;
    for (TWnd* t : WindowTable().ZOrder()) {
      if (t->Style & WS_MINIMIZE) continue;
      if (std::find(excluded.begin(), excluded.end(), t->Handle) != excluded.end()) continue;
      if (!ContainsScreen(t, pt)) continue;
      if (PassesThrough(t, {pt.X - t->Rect.Left, pt.Y - t->Rect.Top})) continue;
      found = DeepestChild(t, pt, excluded);
      break;
    }
    if (!found) {
      if (hit) *hit = HTNOWHERE;
      return nullptr;
    }
    if (!IsEnabledChain(found)) {
      if (hit) *hit = HTERROR;
      return found;
    }
    HWND h = found->Handle;
    LRESULT code = SendTo(found, WM_NCHITTEST, 0, MAKELPARAM(pt.X, pt.Y));
    if (!Wnd(h)) continue;
    if (code == HTTRANSPARENT) {
      excluded.push_back(h);
      continue;
    }
    if (hit) *hit = int(code);
    return Wnd(h);
  }
  if (hit) *hit = HTNOWHERE;
  return nullptr;
}

// Called for a window that goes away, so that no leave, hover or double click is kept for its
// handle.
void CancelTrackingOf(HWND window) {
  MouseTracking().Forget(window);
  if (PointerState().Window() == window) PointerState().ClearWindow();
  ClickHistory().Forget(window);
}

// Works on a copy of the tracked list because Untrack changes it. A window is inside only when the
// pointer is over it in the area it tracks, client or non-client, and a leave clears its tracking
// flags.
void UpdateMouseTracking(TWnd* target, int hit, TPoint screen) {
  auto& tracking = MouseTracking();
  HWND th = target ? target->Handle : nullptr;
  bool client = hit == HTCLIENT;
  std::vector<HWND> tracked = tracking.Tracked();
  for (HWND h : tracked) {
    TWnd* w = Wnd(h);
    if (!w) continue;
    if (FocusState().Capture() == h) continue;  // the leave waits until the capture ends
    bool nonClientTracking = w->TrackFlags & TME_NONCLIENT;
    bool inside = h == th && (nonClientTracking ? !client : client);
    if (inside) continue;
    PostLeave(h, nonClientTracking);
    w->TrackFlags &= ~(TME_LEAVE | TME_NONCLIENT);
    tracking.Untrack(h);
  }
  if (HWND hover = tracking.HoverWindow()) {
    if (hover != th) {
      if (TWnd* hw = Wnd(hover)) hw->TrackFlags &= ~TME_HOVER;
      tracking.StopHover();
    } else {
      // Hover restarts once the pointer strays more than 2 pixels from its origin in one axis.
      // Example: from (100,100), (103,100) restarts the timer, while (102,101) keeps it.
      UINT hw = 4, hh = 4;
      TPoint origin = tracking.HoverOrigin();
      if (std::abs(screen.X - origin.X) > int(hw) / 2 || std::abs(screen.Y - origin.Y) > int(hh) / 2) {
        tracking.RestartHover(screen, ClockMs() + (target ? target->HoverTime : 400));
      }
    }
  }
}

// Fires once when the hover time is due, with no repeat. WM_NCMOUSEHOVER carries the hit code and
// screen coordinates; WM_MOUSEHOVER carries the mouse keys and client coordinates.
void CheckHover() {
  auto& tracking = MouseTracking();
  HWND h = tracking.HoverWindow();
  if (!h || ClockMs() < tracking.HoverDue()) return;
  tracking.StopHover();
  TWnd* w = Wnd(h);
  if (!w) return;
  bool nonClient = w->TrackFlags & TME_NONCLIENT;
  w->TrackFlags &= ~TME_HOVER;
  const auto& pointer = PointerState();
  TPoint pt = pointer.Position();
  if (nonClient) {
    MessageQueue().Post(Make(h, WM_NCMOUSEHOVER, WPARAM(pointer.Hit()), MAKELPARAM(pt.X, pt.Y), pt));
  } else {
    TPoint o = ClientOrigin(w);
    MessageQueue().Post(Make(h, WM_MOUSEHOVER, MouseKeys(), MAKELPARAM(pt.X - o.X, pt.Y - o.Y), pt));
  }
}

void OnBackendEvent(const TBackendEvent& event) {
  // Events that come before a window system exists, or after it is gone, are dropped.
  if (!SysExists()) return;
  if (IsInput(event.Type)) {
    QueueInput(event);
  } else {
    OnNotice(event);
  }
}

// Routes one raw event per call, false when none waits, so the caller can interleave routing with
// message retrieval.
bool RouteRawInput() {
  auto& queue = MessageQueue();
  if (!queue.HasRawInput()) return false;
  TBackendEvent e = queue.TakeRawInput();
  switch (e.Type) {
    case TBackendEvent::PointerMove:
    case TBackendEvent::ButtonDown:
    case TBackendEvent::ButtonUp: RoutePointer(e); break;
    case TBackendEvent::Wheel: RouteWheel(e); break;
    case TBackendEvent::PointerLeave: RoutePointerLeave(); break;
    case TBackendEvent::KeyDown:
    case TBackendEvent::KeyUp: RouteKey(e); break;
    case TBackendEvent::TextInput: RouteText(e); break;
    case TBackendEvent::Composition: RouteComposition(e); break;
    case TBackendEvent::FilesDropped:
    case TBackendEvent::DragEnter:
    case TBackendEvent::DragOver:
    case TBackendEvent::DragLeave: RouteFileDrag(e); break;
    default: break;
  }
  return true;
}

}  // namespace detail

// --- hit testing

HWND WindowFromPoint(POINT screenPoint) {
  // Sends WM_NCHITTEST as it searches, like any hit test.
  TWnd* w = HitTestScreen(screenPoint, nullptr);
  return w ? w->Handle : nullptr;
}

// The point is in the parent's client coordinates and is compared directly with each child's Rect.
// Only direct children are searched. A point outside the client area gives null, and one on no
// child gives the parent itself.
HWND ChildWindowFromPointEx(HWND parent, POINT point, UINT flags) {
  TWnd* p = Wnd(parent);
  if (!p) return nullptr;
  if (!Bounds(0, 0, p->Client.Width(), p->Client.Height()).Contains(point)) return nullptr;
  for (TWnd* c : p->Children) {
    if ((flags & CWP_SKIPINVISIBLE) && !(c->Style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->Style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ExStyle & WS_EX_TRANSPARENT)) continue;
    if (!c->Rect.Contains(point)) continue;
    if (c->Shape && !c->Shape->Contains({point.X - c->Rect.Left, point.Y - c->Rect.Top})) continue;
    return c->Handle;
  }
  return parent;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

// --- capture and tracking

HWND SetCapture(HWND window) {
  auto& focus = FocusState();
  HWND old = focus.Capture();
  TWnd* w = Wnd(window);
  if (!w) return old;
  focus.SetCapture(window);
  Backend().GrabPointer(TopLevelOf(w)->Handle);
  if (old && old != window) SendTo(Wnd(old), WM_CAPTURECHANGED, 0, LPARAM(IdFromHandle(window)));
  return Wnd(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
  auto& focus = FocusState();
  HWND old = focus.Capture();
  if (!old) return TRUE;
  focus.SetCapture(nullptr);
  Backend().UngrabPointer();
  // lParam 0 tells the old window that no window took the capture.
  SendTo(Wnd(old), WM_CAPTURECHANGED, 0, 0);
  // Re-evaluate where the pointer is, as a real pointer move would.
  RequeuePointerAt(PointerState().Position());
  return TRUE;
}

HWND GetCapture() {
  HWND c = FocusState().Capture();
  return Wnd(c) ? c : nullptr;
}

// A query reports the last live tracked window, then lets the hover window take hwndTrack and add
// its hover flags. A cancel clears only the kinds named in dwFlags.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track) return FALSE;
  auto& tracking = MouseTracking();
  if (track->dwFlags & TME_QUERY) {
    track->dwFlags = 0;
    track->hwndTrack = nullptr;
    for (HWND h : tracking.Tracked()) {
      if (TWnd* w = Wnd(h)) {
        track->hwndTrack = h;
        track->dwFlags = w->TrackFlags;
        track->dwHoverTime = w->HoverTime;
      }
    }
    if (TWnd* w = Wnd(tracking.HoverWindow())) {
      track->hwndTrack = tracking.HoverWindow();
      track->dwFlags |= w->TrackFlags & (TME_HOVER | TME_NONCLIENT);
      track->dwHoverTime = w->HoverTime;
    }
    return TRUE;
  }
  TWnd* w = Wnd(track->hwndTrack);
  if (!w) return FALSE;
  HWND h = w->Handle;
  bool nonClient = track->dwFlags & TME_NONCLIENT;
  if (track->dwFlags & TME_CANCEL) {
    if (track->dwFlags & TME_LEAVE) {
      w->TrackFlags &= ~(TME_LEAVE | TME_NONCLIENT);
      tracking.Untrack(h);
    }
    if ((track->dwFlags & TME_HOVER) && tracking.HoverWindow() == h) {
      w->TrackFlags &= ~TME_HOVER;
      tracking.StopHover();
    }
    return TRUE;
  }
  const auto& pointer = PointerState();
  // The pointer must be over the window in the kind of area asked for, and a captured window
  // always counts as over.
  bool over = pointer.Window() == h && (nonClient ? pointer.Hit() != HTCLIENT : pointer.Hit() == HTCLIENT);
  if (FocusState().Capture() == h) over = true;
  if (track->dwFlags & TME_LEAVE) {
    // A request made while the pointer is elsewhere posts the leave at once and tracks nothing.
    if (!over) {
      PostLeave(h, nonClient);
    } else {
      w->TrackFlags = (w->TrackFlags & ~TME_NONCLIENT) | TME_LEAVE | (nonClient ? TME_NONCLIENT : 0);
      tracking.Track(h);
    }
  }
  if ((track->dwFlags & TME_HOVER) && over) {
    w->TrackFlags |= TME_HOVER;
    // HOVER_DEFAULT means 400 ms.
    w->HoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
    tracking.StartHover(h, pointer.Position(), ClockMs() + w->HoverTime);
  }
  return TRUE;
}

UINT GetDoubleClickTime() { return ClickHistory().DoubleClickTime(); }
BOOL SetDoubleClickTime(UINT ms) {
  ClickHistory().SetDoubleClickTime(ms);
  return TRUE;
}

// --- cursor

namespace detail {

HCURSOR CursorHandle(int id) {
  switch (id) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW: case IDC_SIZE:
    case IDC_ICON: case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE: case IDC_SIZENS: case IDC_SIZEALL:
    case IDC_NO: case IDC_HAND: case IDC_APPSTARTING: case IDC_HELP:
      // Each known id maps to a fixed handle in its own range, so every call answers the same
      // handle and none needs destroying.
      return HandleFromId<HCURSOR>(0x43000000u + unsigned(id));
    default: return nullptr;
  }
}

int CursorIdOf(HCURSOR cursor) {
  uintptr_t id = IdFromHandle(cursor);
  if (id < 0x43000000u || id > 0x43000000u + 0xFFFF) return 0;
  int c = int(id - 0x43000000u);
  // A value inside the range is still checked against the known ids, so an unknown offset gives 0.
  return CursorHandle(c) ? c : 0;
}

}  // namespace detail

HCURSOR LoadCursor(HINSTANCE, int cursorId) { return CursorHandle(cursorId); }

HCURSOR SetCursor(HCURSOR cursor) {
  auto& pointer = PointerState();
  HCURSOR old = pointer.Cursor();
  // A non-null cursor that is not a known handle is ignored and the current one is returned.
  if (cursor && !CursorIdOf(cursor)) return old;
  pointer.SetCursor(cursor);
  TWnd* w = Wnd(FocusState().Capture());
  if (!w) w = Wnd(pointer.Window());
  // The back end learns the cursor for the top-level of the capture window, or else of the window
  // under the pointer.
  Backend().SetNativeCursor(w ? TopLevelOf(w)->Handle : nullptr, cursor ? CursorIdOf(cursor) : 0);
  return old;
}

HCURSOR GetCursor() { return PointerState().Cursor(); }

int ShowCursor(BOOL show) { return PointerState().CountShow(show); }

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Backend().CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  Backend().SetCursorPos({x, y});
  PointerState().SetPosition({x, y});
  // The move is queued too, so the window under the new point is found and told as if the pointer
  // had moved there.
  RequeuePointerAt({x, y});
  return TRUE;
}

BOOL DragDetect(HWND window, POINT screenPoint) {
  if (!Wnd(window)) return FALSE;
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  SetCapture(window);
  BOOL result = FALSE;
  for (;;) {
    MSG msg;
    // A WM_QUIT is posted again so that the caller's own loop still sees it.
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      // A drag starts once a move leaves the half-width box around the point: with SM_CXDRAG 4,
      // more than 2 pixels.
      if (std::abs(msg.pt.X - screenPoint.X) > cx / 2 || std::abs(msg.pt.Y - screenPoint.Y) > cy / 2) {
        result = TRUE;
        break;
      }
      continue;
    }
    // Moves are swallowed without dispatch. A button release or key press ends the loop with no
    // drag, and that message is not dispatched.
    if (msg.message == WM_LBUTTONUP || msg.message == WM_RBUTTONUP || msg.message == WM_KEYDOWN) break;
    if (!Wnd(window) || GetCapture() != window) break;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (GetCapture() == window) ReleaseCapture();
  return result;
}

// --- keyboard

int16_t GetKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  BYTE k = KeyboardState().Key(UINT(virtualKey));
  // The high bit means down and the low bit is the toggle state. Out-of-range keys answer 0.
  return int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

int16_t GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  BYTE k = KeyboardState().AsyncKey(UINT(virtualKey));
  // Only the down bit is reported; the toggle state is never set here.
  return int16_t((k & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keyState256) {
  if (!keyState256) return FALSE;
  KeyboardState().CopyKeys(keyState256);
  return TRUE;
}

}  // namespace qx
