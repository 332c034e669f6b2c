// The default window procedure's calls into the menu units of the window system:
// the popup-menu class procedure and the non-client menu bar.
#pragma once

#include <optional>

#include "platform/win/WinUser.h"

namespace qx::detail {

struct TWnd;

// The class procedure of "#32768".
LRESULT PopupMenuClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Menu-bar messages of DefWindowProc: hit testing, presses on the bar, the menu
// keys and SC_KEYMENU; nothing for the rest.
std::optional<LRESULT> DefMenuBar(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam);
// Takes the bar's height off the top of a client rectangle (window WM_NCCALCSIZE).
void ReserveMenuBar(TWnd* w, RECT& client);
// Paints the bar into a window DC after the frame.
void PaintMenuBar(TWnd* w, HDC windowDC);

}  // namespace qx::detail
