// DefWindowProc: the default behaviour at the bottom of every procedure chain,
// including the non-client protocol (frame size, hit testing, frame painting,
// non-client mouse messages, system commands, position changes). Each family of
// messages has its own function; DefWindowProc asks them in turn.
#include <algorithm>
#include <optional>

#include "platform/win/DeviceContext.h"
#include "platform/win/DropHandle.h"
#include "platform/win/Gdi.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/detail/MenuHooks.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx {

using namespace detail;

namespace {

inline constexpr UINT kNoClientSize = 0x0800;
inline constexpr UINT kNoClientMove = 0x1000;
inline constexpr LPARAM kResultString = 0x0800;  // GCS_RESULTSTR

HDC DcOf(WPARAM wParam) { return HandleFromId<HDC>(wParam); }

void DeflateByFrame(const TWnd* w, RECT& r) {
  if (w->Style & WS_MINIMIZE) {
    r.Right = r.Left;
    r.Bottom = r.Top;
    return;
  }
  TRect insets = FrameInsets(w->Style, w->ExStyle);
  r.Left += insets.Left;
  r.Top += insets.Top;
  r.Right = std::max(r.Left, r.Right - insets.Right);
  r.Bottom = std::max(r.Top, r.Bottom - insets.Bottom);
  DeflateByScrollBars(w, r);
}

int SetCursorByHit(TWnd* w, int hit, UINT mouseMessage) {
  int id = 0;
  switch (hit) {
    case HTERROR:
      if (mouseMessage == WM_LBUTTONDOWN || mouseMessage == WM_RBUTTONDOWN || mouseMessage == WM_MBUTTONDOWN ||
          mouseMessage == WM_NCLBUTTONDOWN || mouseMessage == WM_NCRBUTTONDOWN) {
        MessageBeep(0);
        // A click on a window disabled by its modal popup brings the popup forward.
        TWnd* top = TopLevelOf(w);
        for (TWnd* t : WindowTable().ZOrder()) {
          if (t->Owner == top->Handle && (t->Style & WS_VISIBLE) && !(t->Style & WS_DISABLED)) {
            ActivateWindow(t, WA_ACTIVE);
            break;
          }
        }
      }
      return FALSE;
    case HTCLIENT: {
      HCURSOR c = w->Class ? w->Class->Info.hCursor : nullptr;
      if (!c) return FALSE;
      SetCursor(c);
      return TRUE;
    }
    case HTLEFT:
    case HTRIGHT: id = IDC_SIZEWE; break;
    case HTTOP:
    case HTBOTTOM: id = IDC_SIZENS; break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: id = IDC_SIZENWSE; break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: id = IDC_SIZENESW; break;
    default: id = IDC_ARROW; break;
  }
  SetCursor(LoadCursor(nullptr, id));
  return TRUE;
}

LRESULT SysCommand(TWnd* w, WPARAM wParam, LPARAM lParam) {
  HWND h = w->Handle;
  UINT command = UINT(wParam) & 0xFFF0;
  switch (command) {
    case SC_MOVE:
    case SC_SIZE: {
      // A maximised window keeps its place and size: nothing is moved, and the
      // window manager is not handed a drag (it would hold the pointer, and the
      // second press of a double click on the title would never arrive).
      if (w->Style & WS_MAXIMIZE) return 0;
      TPoint start{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (lParam == 0) start = PointerState().Position();
      RunMoveSizeLoop(w, UINT(wParam), start);
      return 0;
    }
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); return 0;
    case SC_MAXIMIZE: ShowWindow(h, SW_MAXIMIZE); return 0;
    case SC_RESTORE: ShowWindow(h, SW_RESTORE); return 0;
    case SC_CLOSE: SendTo(w, WM_CLOSE, 0, 0); return 0;
    default: return 0;
  }
}

void PrintWindowInto(TWnd* w, HDC dc, LPARAM flags) {
  HWND h = w->Handle;
  if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(h)) return;
  int saved = SaveDC(dc);
  if (flags & PRF_NONCLIENT) {
    DefaultFramePaint(w, dc);
    OffsetViewportOrgEx(dc, w->Client.Left, w->Client.Top, nullptr);
  }
  IntersectClipRect(dc, 0, 0, w->Client.Width(), w->Client.Height());
  if (flags & PRF_ERASEBKGND) SendTo(w, WM_ERASEBKGND, WPARAM(IdFromHandle(dc)), 0);
  if ((w = Wnd(h)) && (flags & PRF_CLIENT)) SendTo(w, WM_PRINTCLIENT, WPARAM(IdFromHandle(dc)), flags);
  if ((w = Wnd(h)) && (flags & PRF_CHILDREN)) {
    std::vector<HWND> kids;
    for (auto it = w->Children.rbegin(); it != w->Children.rend(); ++it) kids.push_back((*it)->Handle);
    for (HWND k : kids) {
      TWnd* c = Wnd(k);
      if (!c || !(c->Style & WS_VISIBLE)) continue;
      int s = SaveDC(dc);
      OffsetViewportOrgEx(dc, c->Rect.Left, c->Rect.Top, nullptr);
      SendTo(c, WM_PRINT, WPARAM(IdFromHandle(dc)), flags | PRF_NONCLIENT);
      RestoreDC(dc, s);
    }
  }
  RestoreDC(dc, saved);
}

// Invalidates the non-client area so the frame is painted again.
void InvalidateFrame(TWnd* w) {
  TRegion frame(Bounds(0, 0, w->Rect.Width(), w->Rect.Height()));
  frame.Subtract(w->Client);
  if (!frame.IsEmpty()) InvalidateInternal(w, &frame, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
}

// Each family answers the messages it handles and nothing for the others.
using TDefault = std::optional<LRESULT>;

// The frame: client area inside the frame (WM_NCCALCSIZE), hit testing, painting
// and the active look.
TDefault DefFrame(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCALCSIZE:
      if (wParam) {
        auto* p = reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam);
        if (p) DeflateByFrame(w, p->rgrc[0]);
        if (p) ReserveMenuBar(w, p->rgrc[0]);
      } else if (auto* r = reinterpret_cast<RECT*>(lParam)) {
        DeflateByFrame(w, *r);
        ReserveMenuBar(w, *r);
      }
      return 0;
    case WM_NCHITTEST: return DefaultHitTest(w, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_NCPAINT: {
      HWND window = w->Handle;
      HDC dc = GetWindowDC(window);
      if (dc) {
        DefaultFramePaint(w, dc);
        if ((w = Wnd(window))) PaintMenuBar(w, dc);
        ReleaseDC(window, dc);
      }
      return 0;
    }
    case WM_NCACTIVATE: InvalidateFrame(w); return TRUE;
    default: return std::nullopt;
  }
}

// Presses on the frame: the caption moves, the borders size, the caption buttons
// are tracked until release; a double click on the caption maximises or restores.
TDefault DefNonClientMouse(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = w->Handle;
  int hit = int(wParam);
  switch (message) {
    case WM_NCLBUTTONDOWN:
      if (hit == HTCAPTION) {
        TWnd* top = TopLevelOf(w);
        if (IsTopLevel(w) && top->Handle != FocusState().Active() && !(top->ExStyle & WS_EX_NOACTIVATE))
          ActivateWindow(top, WA_CLICKACTIVE);
        if ((w = Wnd(window))) SendTo(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
      } else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT) {
        SendTo(w, WM_SYSCOMMAND, SC_SIZE + WPARAM(hit - HTLEFT + WMSZ_LEFT), lParam);
      } else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON) {
        RunButtonTrackLoop(w, hit);
      } else if (hit == HTHSCROLL || hit == HTVSCROLL) {
        TrackScrollBar(w, hit == HTHSCROLL ? SB_HORZ : SB_VERT, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    case WM_NCLBUTTONDBLCLK:
      if (hit == HTCAPTION && (w->Style & WS_MAXIMIZEBOX)) {
        SendTo(w, WM_SYSCOMMAND, (w->Style & (WS_MAXIMIZE | WS_MINIMIZE)) ? SC_RESTORE : SC_MAXIMIZE, lParam);
      } else if (hit == HTSYSMENU && (w->Style & WS_SYSMENU)) {
        SendTo(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
      } else if (hit == HTHSCROLL || hit == HTVSCROLL) {  // a quick second press on a bar is a press
        TrackScrollBar(w, hit == HTHSCROLL ? SB_HORZ : SB_VERT, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      }
      return 0;
    default: return std::nullopt;
  }
}

// Background, painting, printing and WM_SETREDRAW.
TDefault DefPaint(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: {
      HBRUSH brush = w->Class ? w->Class->Info.hbrBackground : nullptr;
      if (!brush) return 0;
      RECT r{0, 0, w->Client.Width(), w->Client.Height()};
      FillRect(DcOf(wParam), &r, brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(w->Handle, &ps)) EndPaint(w->Handle, &ps);
      return 0;
    }
    case WM_PRINT: PrintWindowInto(w, DcOf(wParam), lParam); return 0;
    case WM_SETREDRAW: w->Redraw = wParam != 0; return 0;
    default: return std::nullopt;
  }
}

// The window text: taken from CREATESTRUCT, set (a captioned window repaints its
// frame, a top-level one retitles its native window), read and measured.
TDefault DefText(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCT*>(lParam);
      if (cs && cs->lpszName) w->Text = cs->lpszName;
      return TRUE;
    }
    case WM_SETTEXT: {
      const auto* text = reinterpret_cast<const char16_t*>(lParam);
      w->Text = text ? String(text) : String();
      if (IsTopLevel(w)) SyncNative(w);
      if ((w->Style & WS_CAPTION) == WS_CAPTION) {
        TRegion frame(Bounds(0, 0, w->Rect.Width(), w->Rect.Height()));
        frame.Subtract(w->Client);
        InvalidateInternal(w, &frame, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN);
      }
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<char16_t*>(lParam);
      if (!buffer || wParam == 0) return 0;
      size_t n = std::min(w->Text.size(), size_t(wParam) - 1);
      std::copy_n(w->Text.data(), n, buffer);
      buffer[n] = 0;
      return LRESULT(n);
    }
    case WM_GETTEXTLENGTH: return LRESULT(w->Text.size());
    default: return std::nullopt;
  }
}

// Client mouse messages that pass up to the parent (context menu, cursor, mouse
// activation, wheel) or make another (a right-button release asks for the context menu).
TDefault DefMouse(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = w->Handle;
  switch (message) {
    case WM_RBUTTONUP: {
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(window, &pt);
      SendTo(w, WM_CONTEXTMENU, WPARAM(IdFromHandle(window)), MAKELPARAM(pt.X, pt.Y));
      return 0;
    }
    case WM_CONTEXTMENU:
      if (w->Parent) return SendTo(w->Parent, WM_CONTEXTMENU, wParam, lParam);
      return 0;
    case WM_SETCURSOR:
      if (w->Parent) {
        if (SendTo(w->Parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        if (!(w = Wnd(window))) return FALSE;
      }
      return SetCursorByHit(w, int16_t(LOWORD(uintptr_t(lParam))), HIWORD(uintptr_t(lParam)));
    case WM_MOUSEACTIVATE:
      if (w->Parent) {
        LRESULT r = SendTo(w->Parent, WM_MOUSEACTIVATE, wParam, lParam);
        if (r) return r;
        if (!(w = Wnd(window))) return MA_NOACTIVATE;
      }
      return NeverActivated(TopLevelOf(w)) ? MA_NOACTIVATE : MA_ACTIVATE;
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
      if (ScrollByWheel(w, message, wParam)) return 0;
      if (w->Parent) return SendTo(w->Parent, message, wParam, lParam);
      return 0;
    default: return std::nullopt;
  }
}

// Keys and the input method: Alt+F4 closes; a composition result becomes one
// WM_IME_CHAR per character, and each WM_IME_CHAR a WM_CHAR.
TDefault DefKeyboard(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (HIWORD(uintptr_t(lParam)) & 0x2000)) {
        PostMessage(TopLevelOf(w)->Handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
        SendTo(w, WM_CONTEXTMENU, WPARAM(IdFromHandle(w->Handle)), LPARAM(-1));
      }
      return 0;
    case WM_IME_COMPOSITION:
      if (lParam & kResultString) {
        String text = KeyboardState().LastComposition();
        for (char16_t c : text) PostMessage(w->Handle, WM_IME_CHAR, c, 1);
      }
      return 0;
    case WM_IME_CHAR: return SendTo(w, WM_CHAR, wParam, lParam);
    default: return std::nullopt;
  }
}

// Services a window answers by default: the colours of its child controls
// (text and background set on the DC, the brush returned), its icons, and
// the context menu asked for from the keyboard (the Apps key, Shift+F10),
// whose position is (-1, -1).
TDefault DefServices(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX: case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG: case WM_CTLCOLORSCROLLBAR: case WM_CTLCOLORSTATIC: {
      if (message == WM_CTLCOLORSCROLLBAR) return LRESULT(IdFromHandle(GetSysColorBrush(COLOR_SCROLLBAR)));
      const bool field = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      const int back = field ? COLOR_WINDOW : COLOR_BTNFACE;
      HDC dc = DcOf(wParam);
      SetTextColor(dc, COLORREF(GetSysColor(COLOR_WINDOWTEXT)));
      SetBkColor(dc, COLORREF(GetSysColor(back)));
      return LRESULT(IdFromHandle(GetSysColorBrush(back)));
    }
    case WM_SETICON: {
      uintptr_t& slot = wParam == ICON_BIG ? w->BigIcon : w->SmallIcon;
      if (wParam != ICON_BIG && wParam != ICON_SMALL) return 0;
      const uintptr_t previous = slot;
      slot = uintptr_t(lParam);
      return LRESULT(previous);
    }
    case WM_GETICON:
      switch (wParam) {
        case ICON_BIG: return LRESULT(w->BigIcon);
        case ICON_SMALL: return LRESULT(w->SmallIcon);
        case ICON_SMALL2: return LRESULT(w->SmallIcon ? w->SmallIcon : w->BigIcon);
        default: return 0;
      }
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (wParam != VK_APPS) return std::nullopt;
      SendTo(w, WM_CONTEXTMENU, WPARAM(IdFromHandle(w->Handle)), LPARAM(-1));
      return 0;
    case WM_KEYDOWN:
      if (wParam != VK_F10 || GetKeyState(VK_SHIFT) >= 0) return std::nullopt;
      SendTo(w, WM_CONTEXTMENU, WPARAM(IdFromHandle(w->Handle)), LPARAM(-1));
      return 0;
    default: return std::nullopt;
  }
}

// The window's life and place: closing, system commands, activation, the
// position-change messages, leaving modes, session and drop questions.
TDefault DefWindowState(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND window = w->Handle;
  switch (message) {
    case WM_CLOSE: DestroyWindow(window); return 0;
    case WM_SYSCOMMAND: return SysCommand(w, wParam, lParam);
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(w->Style & WS_MINIMIZE) && FocusState().Active() == window) {
        TWnd* f = Wnd(FocusState().Focus());
        if (!f || TopLevelOf(f) != w) SetFocus(window);
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!pos) return 0;
      if (!(pos->flags & kNoClientMove)) {
        SendTo(w, WM_MOVE, 0, MAKELPARAM(w->Rect.Left + w->Client.Left, w->Rect.Top + w->Client.Top));
        if (!(w = Wnd(window))) return 0;
      }
      if (!(pos->flags & kNoClientSize)) {
        WPARAM code = (w->Style & WS_MINIMIZE) ? SIZE_MINIMIZED : (w->Style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED;
        int cw = (w->Style & WS_MINIMIZE) ? 0 : w->Client.Width();
        int ch = (w->Style & WS_MINIMIZE) ? 0 : w->Client.Height();
        SendTo(w, WM_SIZE, code, MAKELPARAM(cw, ch));
      }
      return 0;
    }
    case WM_CANCELMODE:
      if (FocusState().Capture() == window) ReleaseCapture();
      return 0;
    case WM_DROPFILES: FreeDropHandle(HandleFromId<HDROP>(wParam)); return 0;
    case WM_QUERYENDSESSION:
    case WM_QUERYOPEN: return TRUE;
    case WM_GETMINMAXINFO: return 0;
    default: return std::nullopt;
  }
}

}  // namespace

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  TWnd* w = Wnd(window);
  if (!w) return 0;
  for (auto family : {DefMenuBar, DefFrame, DefNonClientMouse, DefPaint, DefText, DefMouse, DefKeyboard,
                      DefWindowState, DefServices}) {
    if (TDefault answer = family(w, message, wParam, lParam)) return *answer;
  }
  return 0;
}

}  // namespace qx
