// A menu bar in a window's non-client area. The window system reserves its
// height between the frame and the client area (WM_NCCALCSIZE), asks the owner to
// paint it with the frame (WM_NCPAINT), hit-tests it as HTMENU, and hands presses
// on it and the menu keys of the window (Alt alone, F10, Alt+letter: WM_SYSCOMMAND
// SC_KEYMENU) to the owner. What the bar shows is the owner's business.
#pragma once

#include <functional>

#include "platform/win/WinUser.h"

namespace qx {

struct TMenuBarHandler {
  // The bar's height for a window of this width (0: no bar now).
  std::function<int(HWND window, int width)> Height;
  // Paints the bar; bar is in the coordinates of dc, a window DC.
  std::function<void(HWND window, HDC dc, const RECT& bar)> Paint;
  // A press of the left button on the bar, at a screen point.
  std::function<void(HWND window, POINT screenPoint)> Press;
  // SC_KEYMENU: key 0 for Alt alone or F10, else the upper-cased letter or digit of Alt+key.
  // Answers whether the bar took the key.
  std::function<bool(HWND window, char16_t key)> KeyMenu;
};

// Gives a top-level window a bar (a handler without Height removes it) and
// recalculates its frame. FALSE for a stale or child window.
BOOL SetWindowMenuBar(HWND window, TMenuBarHandler handler);
BOOL HasWindowMenuBar(HWND window);
// The bar's rectangle in screen coordinates (empty when there is none).
BOOL GetMenuBarRect(HWND window, RECT* rect);
// Paints the bar again.
BOOL DrawMenuBar(HWND window);

}  // namespace qx
