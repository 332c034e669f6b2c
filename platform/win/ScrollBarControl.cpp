// The scroll-bar control, class u"ScrollBar": a window that is one bar (SBS_VERT
// or SBS_HORZ) filling its client area, kept with SB_CTL. It tells its parent
// with WM_VSCROLL / WM_HSCROLL, its own handle in lParam. With the focus, the
// arrow keys send SB_LINEUP / SB_LINEDOWN, Page Up / Page Down the page codes,
// Home SB_TOP and End SB_BOTTOM; releasing the key ends with SB_ENDSCROLL.
#include "platform/win/Gdi.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx::detail {

namespace {

inline constexpr LRESULT kWantArrows = 0x0001;  // the WM_GETDLGCODE answer: arrow keys stay with the bar

void NotifyParent(TWnd* w, UINT code) {
  TWnd* parent = w->Parent ? w->Parent : Wnd(w->Owner);
  if (!parent) return;
  SendTo(parent, (w->Style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(int(code), 0),
         LPARAM(IdFromHandle(w->Handle)));
}

int KeyCode(WPARAM key) {
  switch (key) {
    case VK_UP:
    case VK_LEFT: return int(SB_LINEUP);
    case VK_DOWN:
    case VK_RIGHT: return int(SB_LINEDOWN);
    case VK_PRIOR: return int(SB_PAGEUP);
    case VK_NEXT: return int(SB_PAGEDOWN);
    case VK_HOME: return int(SB_TOP);
    case VK_END: return int(SB_BOTTOM);
    default: return -1;
  }
}

LRESULT ScrollBarControlProc(HWND h, UINT message, WPARAM wParam, LPARAM lParam) {
  TWnd* w = Wnd(h);
  if (!w) return 0;
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if (dc && (w = Wnd(h))) {
        // The layout is in window coordinates.
        OffsetViewportOrgEx(dc, -w->Client.Left, -w->Client.Top, nullptr);
        PaintScrollBar(w, SB_CTL, dc);
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (w->Style & WS_TABSTOP) {
        SetFocus(h);
        if (!(w = Wnd(h))) return 0;
      }
      POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(h, &pt);
      TrackScrollBar(w, SB_CTL, pt);
      return 0;
    }
    case WM_KEYDOWN: {
      int code = KeyCode(wParam);
      if (code >= 0) NotifyParent(w, UINT(code));
      return 0;
    }
    case WM_KEYUP:
      if (KeyCode(wParam) >= 0) NotifyParent(w, SB_ENDSCROLL);
      return 0;
    case WM_GETDLGCODE: return kWantArrows;
    case WM_ENABLE: InvalidateInternal(w, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN); return 0;
    default: return DefWindowProc(h, message, wParam, lParam);
  }
}

}  // namespace

void RegisterScrollBarClass() {
  if (ClassTable().Contains(kScrollBarClassName)) return;
  WNDCLASS cls;
  cls.style = CS_DBLCLKS;
  cls.lpfnWndProc = ScrollBarControlProc;
  cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
  cls.lpszClassName = kScrollBarClassName;
  RegisterClass(cls);
}

}  // namespace qx::detail
