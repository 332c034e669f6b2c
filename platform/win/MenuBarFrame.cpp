// The non-client menu bar: its place above the client area, hit testing, paint
// and the menu keys. The owner of the bar (the component framework's main menu)
// lays it out and draws it through its handler.
#include "platform/win/MenuBarFrame.h"

#include <algorithm>
#include <map>

#include "platform/win/WindowSystem.h"
#include "platform/win/detail/MenuHooks.h"

namespace qx {

using namespace detail;

namespace {

// Holds one bar per top-level window, keyed by the handle's id in Bars().
struct TBar {
  TMenuBarHandler Handler;
  int Height = 0;  // as reserved by the last WM_NCCALCSIZE
};

std::map<uintptr_t, TBar>& Bars() {
  static std::map<uintptr_t, TBar> bars;
  return bars;
}

// Marks a window with a bar, so a handle of a window system started afresh finds none.
const String kBarProp = u"QxMenuBar";

// Returns null unless the window is top-level, carries the property, has an entry and that entry's
// Height callback is set.
TBar* BarOf(const TWnd* w) {
  if (!w || !IsTopLevel(w) || !GetProp(w->Handle, kBarProp)) return nullptr;
  auto it = Bars().find(IdFromHandle(w->Handle));
  return it == Bars().end() || !it->second.Handler.Height ? nullptr : &it->second;
}

// The bar in window coordinates: right above the client area.
TRect BarRect(const TWnd* w, const TBar& bar) {
  // For example, a client top of 60 and a reserved height of 20 place the bar over rows 40 to 60,
  // spanning the client width.
  return Rect(w->Client.Left, w->Client.Top - bar.Height, w->Client.Right, w->Client.Top);
}

// Alt went down with no other key since: its release opens the bar.
HWND gAltAlone = nullptr;

bool IsMenuLetter(WPARAM key) { return (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'); }

}  // namespace

BOOL SetWindowMenuBar(HWND window, TMenuBarHandler handler) {
  TWnd* w = Wnd(window);
  if (!w || !IsTopLevel(w)) return FALSE;
  auto& bars = Bars();
  // Entries whose handles no longer resolve to a window are pruned on each call.
  for (auto it = bars.begin(); it != bars.end();) it = Wnd(HWND(it->first)) ? std::next(it) : bars.erase(it);
  if (handler.Height) {
    bars[IdFromHandle(window)].Handler = std::move(handler);
    SetProp(window, kBarProp, 1);
  } else {
    bars.erase(IdFromHandle(window));
    RemoveProp(window, kBarProp);
  }
  // SWP_FRAMECHANGED makes the non-client area be recalculated, so the client area grows or
  // shrinks by the bar.
  SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

BOOL HasWindowMenuBar(HWND window) { return BarOf(Wnd(window)) ? TRUE : FALSE; }

BOOL GetMenuBarRect(HWND window, RECT* rect) {
  TWnd* w = Wnd(window);
  TBar* bar = BarOf(w);
  if (!rect) return FALSE;
  *rect = RECT{};
  if (!bar || bar->Height <= 0) return FALSE;
  TRect r = BarRect(w, *bar);
  // Converts from window coordinates to screen coordinates by adding the window origin.
  TPoint o = WindowOrigin(w);
  *rect = Rect(r.Left + o.X, r.Top + o.Y, r.Right + o.X, r.Bottom + o.Y);
  return TRUE;
}

BOOL DrawMenuBar(HWND window) {
  TWnd* w = Wnd(window);
  if (!BarOf(w)) return FALSE;
  HDC dc = GetWindowDC(window);
  if (!dc) return FALSE;
  if ((w = Wnd(window))) PaintMenuBar(w, dc);
  ReleaseDC(window, dc);
  return TRUE;
}

namespace detail {

void ReserveMenuBar(TWnd* w, RECT& client) {
  TBar* bar = BarOf(w);
  if (!bar) return;
  // The requested height is kept between 0 and the client height. For example, 20 requested in a
  // 15-pixel-high client reserves 15 and moves client.Top down by 15.
  const int height = std::clamp(bar->Handler.Height(w->Handle, client.Right - client.Left), 0,
                                std::max(0, int(client.Bottom - client.Top)));
  bar->Height = height;
  client.Top += height;
}

void PaintMenuBar(TWnd* w, HDC windowDC) {
  TBar* bar = BarOf(w);
  if (!bar || bar->Height <= 0 || !bar->Handler.Paint) return;
  TMenuBarHandler handler = bar->Handler;  // the paint may change the bar
  RECT r = BarRect(w, *bar);
  handler.Paint(w->Handle, windowDC, r);
}

std::optional<LRESULT> DefMenuBar(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCHITTEST: {
      TBar* bar = BarOf(w);
      if (!bar || bar->Height <= 0) return std::nullopt;
      TPoint o = WindowOrigin(w);
      // The hit point arrives in screen coordinates and is moved into window coordinates to match
      // BarRect.
      TPoint pt{GET_X_LPARAM(lParam) - o.X, GET_Y_LPARAM(lParam) - o.Y};
      if (BarRect(w, *bar).Contains(pt)) return HTMENU;
      return std::nullopt;
    }
    case WM_NCLBUTTONDOWN: {
      TBar* bar = BarOf(w);
      if (!bar || wParam != HTMENU || !bar->Handler.Press) return std::nullopt;
      HWND window = w->Handle;
      // Activation can run other code, so the window and bar are looked up again before the press
      // is delivered.
      if (window != FocusState().Active() && !(w->ExStyle & WS_EX_NOACTIVATE)) ActivateWindow(w, WA_CLICKACTIVE);
      if (!(w = Wnd(window)) || !(bar = BarOf(w))) return 0;
      TMenuBarHandler handler = bar->Handler;
      handler.Press(window, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    }
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN: {
      TWnd* top = TopLevelOf(w);
      // Bit 30 of lParam is the previous key state, so it is set on auto-repeat.
      const bool repeat = (uintptr_t(lParam) >> 30) & 1;
      if (wParam == VK_MENU) {
        // Only the first Alt press records the top-level window, and only if it has a bar. Any
        // other key clears it.
        if (!repeat) gAltAlone = BarOf(top) ? top->Handle : nullptr;
        return std::nullopt;
      }
      gAltAlone = nullptr;
      if (message != WM_SYSKEYDOWN || !BarOf(top)) return std::nullopt;
      if (wParam == VK_F10) {
        SendTo(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
      }
      if (IsMenuLetter(wParam) && KeyboardState().IsDown(VK_MENU)) {
        SendTo(top, WM_SYSCOMMAND, SC_KEYMENU, LPARAM(wParam));
        return 0;
      }
      return std::nullopt;
    }
    case WM_SYSKEYUP:
    case WM_KEYUP: {
      if (wParam != VK_MENU) return std::nullopt;
      TWnd* top = TopLevelOf(w);
      // Alt opens the bar only if no other key came between its press and its release in the same
      // top-level window.
      const bool alone = gAltAlone && gAltAlone == top->Handle;
      gAltAlone = nullptr;
      if (!alone || !BarOf(top)) return std::nullopt;
      SendTo(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
      return 0;
    }
    case WM_SYSCOMMAND: {
      if ((wParam & 0xFFF0) != SC_KEYMENU) return std::nullopt;
      TBar* bar = BarOf(w);
      if (!bar || !bar->Handler.KeyMenu) return std::nullopt;
      TMenuBarHandler handler = bar->Handler;
      // lParam holds 0 for F10 or Alt alone, and the letter or digit key code for Alt+key.
      handler.KeyMenu(w->Handle, char16_t(lParam));
      return 0;
    }
    default: return std::nullopt;
  }
}

}  // namespace detail

}  // namespace qx
