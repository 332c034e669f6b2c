// The tab control's messages (TCM_*), notifications (TCN_*), styles (TCS_*) and
// structures (TCITEM, TCHITTESTINFO), with their classic numbers. Text is UTF-16,
// so the plain names are the wide messages.
#pragma once

#include "platform/win/Messages.h"
#include "platform/win/WinDef.h"

namespace qx {

inline constexpr const char16_t* WC_TABCONTROL = u"SysTabControl32";

// --- styles
inline constexpr DWORD TCS_SCROLLOPPOSITE = 0x0001;
inline constexpr DWORD TCS_BOTTOM = 0x0002;
inline constexpr DWORD TCS_RIGHT = 0x0002;
inline constexpr DWORD TCS_MULTISELECT = 0x0004;
inline constexpr DWORD TCS_FLATBUTTONS = 0x0008;
inline constexpr DWORD TCS_FORCEICONLEFT = 0x0010;
inline constexpr DWORD TCS_FORCELABELLEFT = 0x0020;
inline constexpr DWORD TCS_HOTTRACK = 0x0040;
inline constexpr DWORD TCS_VERTICAL = 0x0080;
inline constexpr DWORD TCS_TABS = 0x0000;
inline constexpr DWORD TCS_BUTTONS = 0x0100;
inline constexpr DWORD TCS_SINGLELINE = 0x0000;
inline constexpr DWORD TCS_MULTILINE = 0x0200;
inline constexpr DWORD TCS_RIGHTJUSTIFY = 0x0000;
inline constexpr DWORD TCS_FIXEDWIDTH = 0x0400;
inline constexpr DWORD TCS_RAGGEDRIGHT = 0x0800;
inline constexpr DWORD TCS_FOCUSONBUTTONDOWN = 0x1000;
inline constexpr DWORD TCS_OWNERDRAWFIXED = 0x2000;
inline constexpr DWORD TCS_TOOLTIPS = 0x4000;
inline constexpr DWORD TCS_FOCUSNEVER = 0x8000;

// --- messages
inline constexpr UINT TCM_FIRST = 0x1300;
inline constexpr UINT TCM_GETIMAGELIST = TCM_FIRST + 2;
inline constexpr UINT TCM_SETIMAGELIST = TCM_FIRST + 3;
inline constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;  // the number of tabs
inline constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;    // WParam index; TRUE when it existed
inline constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
// WParam index, LParam RECT*: the tab's rectangle in client coordinates (not
// raised, also for the selected tab); FALSE for a bad index.
inline constexpr UINT TCM_GETITEMRECT = TCM_FIRST + 10;
inline constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;    // -1 when no tab is selected
// WParam index: selects without notifications; returns the previous index, -1 for a bad index.
inline constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
// LParam TCHITTESTINFO*: the tab at pt (client coordinates) or -1; flags say where.
inline constexpr UINT TCM_HITTEST = TCM_FIRST + 13;
inline constexpr UINT TCM_SETITEMEXTRA = TCM_FIRST + 14;
// WParam FALSE: LParam RECT* holds the window rectangle and receives the page area;
// TRUE: the reverse.
inline constexpr UINT TCM_ADJUSTRECT = TCM_FIRST + 40;
// LParam MAKELPARAM(width, height): the fixed tab size (0 = from the text); returns the old one.
inline constexpr UINT TCM_SETITEMSIZE = TCM_FIRST + 41;
inline constexpr UINT TCM_REMOVEIMAGE = TCM_FIRST + 42;
inline constexpr UINT TCM_SETPADDING = TCM_FIRST + 43;   // LParam MAKELPARAM(cx, cy)
inline constexpr UINT TCM_GETROWCOUNT = TCM_FIRST + 44;
inline constexpr UINT TCM_GETTOOLTIPS = TCM_FIRST + 45;
inline constexpr UINT TCM_SETTOOLTIPS = TCM_FIRST + 46;
inline constexpr UINT TCM_GETCURFOCUS = TCM_FIRST + 47;
inline constexpr UINT TCM_SETCURFOCUS = TCM_FIRST + 48;
inline constexpr UINT TCM_SETMINTABWIDTH = TCM_FIRST + 49;
inline constexpr UINT TCM_DESELECTALL = TCM_FIRST + 50;
inline constexpr UINT TCM_HIGHLIGHTITEM = TCM_FIRST + 51;  // WParam index, LParam TRUE/FALSE
inline constexpr UINT TCM_SETEXTENDEDSTYLE = TCM_FIRST + 52;
inline constexpr UINT TCM_GETEXTENDEDSTYLE = TCM_FIRST + 53;
// WParam index, LParam TCITEM*.
inline constexpr UINT TCM_GETITEM = TCM_FIRST + 60;
inline constexpr UINT TCM_SETITEM = TCM_FIRST + 61;
// Returns the new tab's index (the index is clamped to the count), -1 on failure.
inline constexpr UINT TCM_INSERTITEM = TCM_FIRST + 62;
inline constexpr UINT TCM_GETITEMW = TCM_GETITEM;
inline constexpr UINT TCM_SETITEMW = TCM_SETITEM;
inline constexpr UINT TCM_INSERTITEMW = TCM_INSERTITEM;

// --- notifications (WM_NOTIFY codes, sent to the parent)
inline constexpr UINT TCN_FIRST = 0u - 550u;
inline constexpr UINT TCN_KEYDOWN = TCN_FIRST - 0;
inline constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
// The selection is about to change; a non-zero answer refuses the change.
inline constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

// --- items
inline constexpr UINT TCIF_TEXT = 0x0001;
inline constexpr UINT TCIF_IMAGE = 0x0002;
inline constexpr UINT TCIF_RTLREADING = 0x0004;
inline constexpr UINT TCIF_PARAM = 0x0008;
inline constexpr UINT TCIF_STATE = 0x0010;

inline constexpr DWORD TCIS_BUTTONPRESSED = 0x0001;
inline constexpr DWORD TCIS_HIGHLIGHTED = 0x0002;

struct TCITEM {
  UINT mask = 0;
  DWORD dwState = 0;
  DWORD dwStateMask = 0;
  char16_t* pszText = nullptr;  // TCM_GETITEM copies at most cchTextMax - 1 units and a terminator
  int cchTextMax = 0;
  int iImage = -1;
  LPARAM lParam = 0;
};
using TCITEMW = TCITEM;

// --- hit testing
inline constexpr UINT TCHT_NOWHERE = 0x0001;
inline constexpr UINT TCHT_ONITEMICON = 0x0002;
inline constexpr UINT TCHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TCHT_ONITEM = TCHT_ONITEMICON | TCHT_ONITEMLABEL;

struct TCHITTESTINFO {
  POINT pt;
  UINT flags = 0;
};

// The owner-draw control type of a tab (DRAWITEMSTRUCT::CtlType).
inline constexpr UINT ODT_TAB = 101;

}  // namespace qx
