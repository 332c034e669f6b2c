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

inline constexpr LPARAM kResultString = 0x0800;  // GCS_RESULTSTR

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, TPoint pt) {
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = DWORD(Sys().Now());
  m.pt = pt;
  return m;
}

WPARAM MouseKeys() {
  auto& ks = Sys().KeyState;
  WPARAM k = 0;
  if (ks[VK_LBUTTON] & 0x80) k |= MK_LBUTTON;
  if (ks[VK_RBUTTON] & 0x80) k |= MK_RBUTTON;
  if (ks[VK_MBUTTON] & 0x80) k |= MK_MBUTTON;
  if (ks[VK_XBUTTON1] & 0x80) k |= MK_XBUTTON1;
  if (ks[VK_XBUTTON2] & 0x80) k |= MK_XBUTTON2;
  if (ks[VK_SHIFT] & 0x80) k |= MK_SHIFT;
  if (ks[VK_CONTROL] & 0x80) k |= MK_CONTROL;
  return k;
}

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

void SetKey(BYTE* table, UINT vk, bool down) {
  if (vk >= 256) return;
  if (down && !(table[vk] & 0x80) && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) table[vk] ^= 1;
  table[vk] = BYTE(down ? (table[vk] | 0x80) : (table[vk] & ~0x80));
}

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

bool ContainsScreen(const TWnd* w, TPoint pt) {
  if (!(w->Style & WS_VISIBLE)) return false;
  TRect r = ScreenRect(w);
  if (!r.Contains(pt)) return false;
  if (w->Shape && !w->Shape->Contains({pt.X - r.Left, pt.Y - r.Top})) return false;
  return true;
}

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

void PostLeave(HWND h, bool nonClient) {
  MSG m = Make(h, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0, Sys().CursorPos);
  Sys().Posted.push_back(m);
}

}  // namespace

namespace detail {

TWnd* HitTestScreen(TPoint pt, int* hit) {
  auto& sys = Sys();
  std::vector<HWND> excluded;
  for (int round = 0; round < 64; ++round) {
    TWnd* found = nullptr;
    for (TWnd* t : sys.ZOrder()) {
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

void CancelTrackingOf(HWND window) {
  auto& sys = Sys();
  auto& t = sys.Tracked;
  t.erase(std::remove(t.begin(), t.end(), window), t.end());
  if (sys.HoverWindow == window) sys.HoverWindow = nullptr;
  if (sys.MouseWindow == window) sys.MouseWindow = nullptr;
  if (sys.LastClickWindow == window) sys.LastClickWindow = nullptr;
}

void UpdateMouseTracking(TWnd* target, int hit, TPoint screen) {
  auto& sys = Sys();
  HWND th = target ? target->Handle : nullptr;
  bool client = hit == HTCLIENT;
  auto tracked = sys.Tracked;
  for (HWND h : tracked) {
    TWnd* w = Wnd(h);
    if (!w) continue;
    if (sys.Capture == h) continue;  // the leave waits until the capture ends
    bool nonClientTracking = w->TrackFlags & TME_NONCLIENT;
    bool inside = h == th && (nonClientTracking ? !client : client);
    if (inside) continue;
    PostLeave(h, nonClientTracking);
    w->TrackFlags &= ~(TME_LEAVE | TME_NONCLIENT);
    auto& t = sys.Tracked;
    t.erase(std::remove(t.begin(), t.end(), h), t.end());
  }
  if (sys.HoverWindow) {
    if (sys.HoverWindow != th) {
      if (TWnd* hw = Wnd(sys.HoverWindow)) hw->TrackFlags &= ~TME_HOVER;
      sys.HoverWindow = nullptr;
    } else {
      UINT hw = 4, hh = 4;
      if (std::abs(screen.X - sys.HoverOrigin.X) > int(hw) / 2 || std::abs(screen.Y - sys.HoverOrigin.Y) > int(hh) / 2) {
        sys.HoverOrigin = screen;
        sys.HoverDue = sys.Now() + (target ? target->HoverTime : 400);
      }
    }
  }
}

void CheckHover() {
  auto& sys = Sys();
  if (!sys.HoverWindow || sys.Now() < sys.HoverDue) return;
  HWND h = sys.HoverWindow;
  sys.HoverWindow = nullptr;
  TWnd* w = Wnd(h);
  if (!w) return;
  bool nonClient = w->TrackFlags & TME_NONCLIENT;
  w->TrackFlags &= ~TME_HOVER;
  TPoint pt = sys.CursorPos;
  if (nonClient) {
    sys.Posted.push_back(Make(h, WM_NCMOUSEHOVER, WPARAM(sys.MouseHit), MAKELPARAM(pt.X, pt.Y), pt));
  } else {
    TPoint o = ClientOrigin(w);
    sys.Posted.push_back(Make(h, WM_MOUSEHOVER, MouseKeys(), MAKELPARAM(pt.X - o.X, pt.Y - o.Y), pt));
  }
}

void OnBackendEvent(const TBackendEvent& event) {
  if (!SysExists()) return;
  auto& sys = Sys();
  switch (event.Type) {
    case TBackendEvent::PointerMove:
      sys.CursorPos = event.Point;
      sys.RawInput.push_back(event);
      break;
    case TBackendEvent::ButtonDown:
    case TBackendEvent::ButtonUp:
      sys.CursorPos = event.Point;
      SetKey(sys.AsyncKeyState, ButtonVk(event.Button), event.Type == TBackendEvent::ButtonDown);
      sys.RawInput.push_back(event);
      break;
    case TBackendEvent::KeyDown:
    case TBackendEvent::KeyUp:
      SetKey(sys.AsyncKeyState, event.VirtualKey, event.Type == TBackendEvent::KeyDown);
      sys.RawInput.push_back(event);
      break;
    case TBackendEvent::Wheel:
    case TBackendEvent::PointerLeave:
    case TBackendEvent::TextInput:
    case TBackendEvent::Composition:
    case TBackendEvent::FilesDropped:
      sys.RawInput.push_back(event);
      break;
    case TBackendEvent::CloseRequest:
      if (Wnd(event.Window)) PostMessage(event.Window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case TBackendEvent::Configured:
      if (TWnd* w = Wnd(event.Window); w && IsTopLevel(w) && w->Rect != event.Bounds) {
        SetWindowPosInternal(w, nullptr, event.Bounds, SWP_NOZORDER | SWP_NOACTIVATE, true);
      }
      break;
    case TBackendEvent::StateChanged:
      if (TWnd* w = Wnd(event.Window); w && IsTopLevel(w)) {
        switch (event.ShowState) {
          case TNativeShowState::Minimized:
            if (!(w->Style & WS_MINIMIZE)) ShowWindow(event.Window, SW_SHOWMINNOACTIVE);
            break;
          case TNativeShowState::Maximized:
            if (!(w->Style & WS_MAXIMIZE)) ShowWindow(event.Window, SW_SHOWMAXIMIZED);
            break;
          case TNativeShowState::Normal:
            if (w->Style & (WS_MINIMIZE | WS_MAXIMIZE)) ShowWindow(event.Window, SW_RESTORE);
            break;
          case TNativeShowState::Hidden: break;
        }
      }
      break;
    case TBackendEvent::FocusIn: {
      TWnd* w = Wnd(event.Window);
      if (!w) w = Wnd(sys.LastActive);
      if (w && IsTopLevel(w) && !(w->ExStyle & WS_EX_NOACTIVATE)) ActivateWindow(w, WA_ACTIVE);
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
  }
}

bool RouteRawInput() {
  auto& sys = Sys();
  if (sys.RawInput.empty()) return false;
  TBackendEvent e = std::move(sys.RawInput.front());
  sys.RawInput.pop_front();
  switch (e.Type) {
    case TBackendEvent::PointerMove:
    case TBackendEvent::ButtonDown:
    case TBackendEvent::ButtonUp: {
      TPoint pt = e.Point;
      bool down = e.Type == TBackendEvent::ButtonDown;
      bool up = e.Type == TBackendEvent::ButtonUp;
      if (down || up) SetKey(sys.KeyState, ButtonVk(e.Button), down);
      int hit = HTCLIENT;
      TWnd* target = Wnd(sys.Capture);
      bool captured = target != nullptr;
      if (!captured) target = HitTestScreen(pt, &hit);
      UpdateMouseTracking(target, hit, pt);
      sys.MouseWindow = target ? target->Handle : nullptr;
      sys.MouseHit = hit;
      if (!target) {
        if (down) DeactivateApp();
        return true;
      }
      HWND h = target->Handle;
      TWnd* top = TopLevelOf(target);
      UINT base = ButtonDownMessage(e.Button, hit != HTCLIENT);
      UINT message = e.Type == TBackendEvent::PointerMove ? (hit == HTCLIENT ? WM_MOUSEMOVE : WM_NCMOUSEMOVE)
                     : up                                 ? base + 1
                                                          : base;
      if (hit == HTERROR) {
        // A disabled window (behind a modal one): the click is eaten.
        if (down) SendTo(target, WM_SETCURSOR, WPARAM(IdFromHandle(h)), MAKELPARAM(HTERROR, int(message)));
        return true;
      }
      if (down && !captured && (top->Handle != sys.Active || !sys.AppActive)) {
        LRESULT r = SendTo(target, WM_MOUSEACTIVATE, WPARAM(IdFromHandle(top->Handle)), MAKELPARAM(hit, int(message)));
        if (!(target = Wnd(h))) return true;
        top = TopLevelOf(target);
        bool eat = r == MA_ACTIVATEANDEAT || r == MA_NOACTIVATEANDEAT;
        bool activate = (r == MA_ACTIVATE || r == MA_ACTIVATEANDEAT || r == 0) && !(top->ExStyle & WS_EX_NOACTIVATE);
        if (activate) {
          ActivateWindow(top, WA_CLICKACTIVE);
          if (!(target = Wnd(h))) return true;
        }
        if (eat) return true;
      }
      if (!captured) {
        SendTo(target, WM_SETCURSOR, WPARAM(IdFromHandle(h)), MAKELPARAM(hit, int(message)));
        if (!(target = Wnd(h))) return true;
      }
      if (sys.Hooks.size()) {
        MOUSEHOOKSTRUCT mhs;
        mhs.pt = pt;
        mhs.hwnd = h;
        mhs.wHitTestCode = UINT(hit);
        if (CallHooks(WH_MOUSE, HC_ACTION, message, LPARAM(&mhs))) return true;
        if (!(target = Wnd(h))) return true;
      }
      if (down) {
        bool classDbl = target->Class && (target->Class->Info.style & CS_DBLCLKS);
        int cx = GetSystemMetrics(SM_CXDOUBLECLK), cy = GetSystemMetrics(SM_CYDOUBLECLK);
        bool dbl = (hit != HTCLIENT || classDbl) && sys.LastClickWindow == h && sys.LastClickMessage == base &&
                   !sys.LastClickWasDouble && sys.Now() - sys.LastClickTime <= sys.DoubleClickTime &&
                   std::abs(pt.X - sys.LastClickPoint.X) <= cx / 2 && std::abs(pt.Y - sys.LastClickPoint.Y) <= cy / 2;
        if (dbl) {
          message = base + 2;
          sys.LastClickWasDouble = true;
        } else {
          sys.LastClickWasDouble = false;
        }
        sys.LastClickWindow = h;
        sys.LastClickMessage = base;
        sys.LastClickTime = sys.Now();
        sys.LastClickPoint = pt;
      }
      if (down && hit == HTCLIENT && !(target->ExStyle & WS_EX_NOPARENTNOTIFY)) {
        // The ancestors of a child hear of the press, nearest first, until one opts out.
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
        if (!(target = Wnd(h))) return true;
      }
      WPARAM wp = MouseKeys();
      if (e.Button >= 4 && e.Type != TBackendEvent::PointerMove) wp |= WPARAM(e.Button == 4 ? XBUTTON1 : XBUTTON2) << 16;
      if (hit == HTCLIENT) {
        TPoint o = ClientOrigin(target);
        PostInput(Make(h, message, wp, MAKELPARAM(pt.X - o.X, pt.Y - o.Y), pt));
      } else {
        WPARAM ncwp = WPARAM(hit);
        if (e.Button >= 4 && e.Type != TBackendEvent::PointerMove) ncwp |= WPARAM(e.Button == 4 ? XBUTTON1 : XBUTTON2) << 16;
        PostInput(Make(h, message, ncwp, MAKELPARAM(pt.X, pt.Y), pt));
      }
      return true;
    }
    case TBackendEvent::Wheel: {
      HWND h = sys.Focus ? sys.Focus : sys.Active;
      if (!Wnd(h)) return true;
      WPARAM wp = MAKEWPARAM(int(MouseKeys()), e.Delta);
      UINT message = e.Horizontal ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
      if (sys.Hooks.size()) {
        MOUSEHOOKSTRUCT mhs;
        mhs.pt = e.Point;
        mhs.hwnd = h;
        mhs.wHitTestCode = HTCLIENT;
        if (CallHooks(WH_MOUSE, HC_ACTION, message, LPARAM(&mhs))) return true;
      }
      PostInput(Make(h, message, wp, MAKELPARAM(e.Point.X, e.Point.Y), e.Point));
      return true;
    }
    case TBackendEvent::PointerLeave:
      UpdateMouseTracking(nullptr, HTNOWHERE, sys.CursorPos);
      sys.MouseWindow = nullptr;
      return true;
    case TBackendEvent::KeyDown:
    case TBackendEvent::KeyUp: {
      bool down = e.Type == TBackendEvent::KeyDown;
      bool wasDown = sys.KeyState[e.VirtualKey & 0xFF] & 0x80;
      SetKey(sys.KeyState, e.VirtualKey, down);
      bool alt = sys.KeyState[VK_MENU] & 0x80;
      bool ctrl = sys.KeyState[VK_CONTROL] & 0x80;
      HWND h = sys.Focus;
      bool sys_ = (alt && !ctrl) || e.VirtualKey == VK_F10 || e.VirtualKey == VK_MENU;
      if (!Wnd(h)) {
        h = sys.Active;
        sys_ = true;
      }
      if (!Wnd(h)) return true;
      LPARAM lp = 1 | (LPARAM(e.ScanCode & 0xFF) << 16);
      if (e.ScanCode & 0x100) lp |= LPARAM(1) << 24;
      if (alt) lp |= LPARAM(1) << 29;
      if (down ? (wasDown || e.Repeat) : true) lp |= LPARAM(1) << 30;
      if (!down) lp |= LPARAM(1) << 31;
      lp &= 0xFFFFFFFF;
      if (sys.Hooks.size() && CallHooks(WH_KEYBOARD, HC_ACTION, e.VirtualKey, lp)) return true;
      UINT message = down ? (sys_ ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys_ ? WM_SYSKEYUP : WM_KEYUP);
      PostInput(Make(h, message, e.VirtualKey, lp, sys.CursorPos));
      return true;
    }
    case TBackendEvent::TextInput: {
      HWND h = sys.Focus ? sys.Focus : sys.Active;
      if (!Wnd(h)) return true;
      for (char16_t c : e.Text) {
        if (c < 0x20 || c == 0x7F) continue;
        PostInput(Make(h, WM_CHAR, c, 1, sys.CursorPos));
      }
      return true;
    }
    case TBackendEvent::Composition: {
      HWND h = sys.Focus ? sys.Focus : sys.Active;
      if (!Wnd(h) || e.Text.empty()) return true;
      sys.LastComposition = e.Text;
      PostInput(Make(h, WM_IME_STARTCOMPOSITION, 0, 0, sys.CursorPos));
      PostInput(Make(h, WM_IME_COMPOSITION, e.Text.back(), kResultString, sys.CursorPos));
      PostInput(Make(h, WM_IME_ENDCOMPOSITION, 0, 0, sys.CursorPos));
      return true;
    }
    case TBackendEvent::FilesDropped: {
      TWnd* target = Wnd(e.Window);
      int hit = HTCLIENT;
      if (!target) target = HitTestScreen(e.Point, &hit);
      while (target && !(target->ExStyle & WS_EX_ACCEPTFILES)) target = target->Parent;
      if (!target) return true;
      TDropList list;
      list.Files = e.Files;
      TPoint o = ClientOrigin(target);
      list.Point = {e.Point.X - o.X, e.Point.Y - o.Y};
      TRect client = Bounds(0, 0, target->Client.Width(), target->Client.Height());
      list.NonClient = !client.Contains(list.Point);
      HDROP drop = CreateDropHandle(std::move(list));
      PostInput(Make(target->Handle, WM_DROPFILES, WPARAM(IdFromHandle(drop)), 0, e.Point));
      return true;
    }
    default: return true;
  }
}

}  // namespace detail

// --- hit testing

HWND WindowFromPoint(POINT screenPoint) {
  TWnd* w = HitTestScreen(screenPoint, nullptr);
  return w ? w->Handle : nullptr;
}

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
  auto& sys = Sys();
  HWND old = sys.Capture;
  TWnd* w = Wnd(window);
  if (!w) return old;
  sys.Capture = window;
  sys.Backend().GrabPointer(TopLevelOf(w)->Handle);
  if (old && old != window) SendTo(Wnd(old), WM_CAPTURECHANGED, 0, LPARAM(IdFromHandle(window)));
  return Wnd(old) ? old : nullptr;
}

BOOL ReleaseCapture() {
  auto& sys = Sys();
  HWND old = sys.Capture;
  if (!old) return TRUE;
  sys.Capture = nullptr;
  sys.Backend().UngrabPointer();
  SendTo(Wnd(old), WM_CAPTURECHANGED, 0, 0);
  // Re-evaluate where the pointer is, as a real pointer move would.
  TBackendEvent move;
  move.Type = TBackendEvent::PointerMove;
  move.Point = sys.CursorPos;
  sys.RawInput.push_back(move);
  return TRUE;
}

HWND GetCapture() {
  HWND c = Sys().Capture;
  return Wnd(c) ? c : nullptr;
}

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
  if (!track) return FALSE;
  auto& sys = Sys();
  if (track->dwFlags & TME_QUERY) {
    track->dwFlags = 0;
    track->hwndTrack = nullptr;
    for (HWND h : sys.Tracked) {
      if (TWnd* w = Wnd(h)) {
        track->hwndTrack = h;
        track->dwFlags = w->TrackFlags;
        track->dwHoverTime = w->HoverTime;
      }
    }
    if (TWnd* w = Wnd(sys.HoverWindow)) {
      track->hwndTrack = sys.HoverWindow;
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
      auto& t = sys.Tracked;
      t.erase(std::remove(t.begin(), t.end(), h), t.end());
    }
    if ((track->dwFlags & TME_HOVER) && sys.HoverWindow == h) {
      w->TrackFlags &= ~TME_HOVER;
      sys.HoverWindow = nullptr;
    }
    return TRUE;
  }
  bool over = sys.MouseWindow == h && (nonClient ? sys.MouseHit != HTCLIENT : sys.MouseHit == HTCLIENT);
  if (sys.Capture == h) over = true;
  if (track->dwFlags & TME_LEAVE) {
    if (!over) {
      PostLeave(h, nonClient);
    } else {
      w->TrackFlags = (w->TrackFlags & ~TME_NONCLIENT) | TME_LEAVE | (nonClient ? TME_NONCLIENT : 0);
      if (std::find(sys.Tracked.begin(), sys.Tracked.end(), h) == sys.Tracked.end()) sys.Tracked.push_back(h);
    }
  }
  if ((track->dwFlags & TME_HOVER) && over) {
    w->TrackFlags |= TME_HOVER;
    w->HoverTime = track->dwHoverTime == HOVER_DEFAULT ? 400 : track->dwHoverTime;
    sys.HoverWindow = h;
    sys.HoverOrigin = sys.CursorPos;
    sys.HoverDue = sys.Now() + w->HoverTime;
  }
  return TRUE;
}

UINT GetDoubleClickTime() { return Sys().DoubleClickTime; }
BOOL SetDoubleClickTime(UINT ms) {
  Sys().DoubleClickTime = ms ? ms : 500;
  return TRUE;
}

// --- cursor

namespace detail {

HCURSOR CursorHandle(int id) {
  switch (id) {
    case IDC_ARROW: case IDC_IBEAM: case IDC_WAIT: case IDC_CROSS: case IDC_UPARROW: case IDC_SIZE:
    case IDC_ICON: case IDC_SIZENWSE: case IDC_SIZENESW: case IDC_SIZEWE: case IDC_SIZENS: case IDC_SIZEALL:
    case IDC_NO: case IDC_HAND: case IDC_APPSTARTING: case IDC_HELP:
      return HandleFromId<HCURSOR>(0x43000000u + unsigned(id));
    default: return nullptr;
  }
}

int CursorIdOf(HCURSOR cursor) {
  uintptr_t id = IdFromHandle(cursor);
  if (id < 0x43000000u || id > 0x43000000u + 0xFFFF) return 0;
  int c = int(id - 0x43000000u);
  return CursorHandle(c) ? c : 0;
}

}  // namespace detail

HCURSOR LoadCursor(HINSTANCE, int cursorId) { return CursorHandle(cursorId); }

HCURSOR SetCursor(HCURSOR cursor) {
  auto& sys = Sys();
  HCURSOR old = sys.Cursor;
  if (cursor && !CursorIdOf(cursor)) return old;
  sys.Cursor = cursor;
  TWnd* w = Wnd(sys.Capture);
  if (!w) w = Wnd(sys.MouseWindow);
  sys.Backend().SetNativeCursor(w ? TopLevelOf(w)->Handle : nullptr, cursor ? CursorIdOf(cursor) : 0);
  return old;
}

HCURSOR GetCursor() { return Sys().Cursor; }

int ShowCursor(BOOL show) {
  auto& sys = Sys();
  sys.CursorShowCount += show ? 1 : -1;
  return sys.CursorShowCount;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = Sys().Backend().CursorPos();
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  auto& sys = Sys();
  sys.Backend().SetCursorPos({x, y});
  sys.CursorPos = {x, y};
  TBackendEvent move;
  move.Type = TBackendEvent::PointerMove;
  move.Point = {x, y};
  sys.RawInput.push_back(move);
  return TRUE;
}

BOOL DragDetect(HWND window, POINT screenPoint) {
  if (!Wnd(window)) return FALSE;
  int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  SetCapture(window);
  BOOL result = FALSE;
  for (;;) {
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (msg.message == WM_MOUSEMOVE) {
      if (std::abs(msg.pt.X - screenPoint.X) > cx / 2 || std::abs(msg.pt.Y - screenPoint.Y) > cy / 2) {
        result = TRUE;
        break;
      }
      continue;
    }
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
  BYTE k = Sys().KeyState[virtualKey];
  return int16_t(((k & 0x80) ? 0x8000 : 0) | (k & 1));
}

int16_t GetAsyncKeyState(int virtualKey) {
  if (virtualKey < 0 || virtualKey > 255) return 0;
  BYTE k = Sys().AsyncKeyState[virtualKey];
  return int16_t((k & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* keyState256) {
  if (!keyState256) return FALSE;
  std::copy_n(Sys().KeyState, 256, keyState256);
  return TRUE;
}

}  // namespace qx
