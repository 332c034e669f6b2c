// The header control's pointer handling: a press on a section clicks it
// (HDN_ITEMCLICK), a press on a divider resizes the section left of it
// (HDN_BEGINTRACK, HDN_TRACK, HDN_ENDTRACK; with HDS_FULLDRAG the width follows
// the pointer), and with HDS_DRAGDROP a section dragged past the drag
// threshold is moved to where it is dropped (HDN_BEGINDRAG, HDN_ENDDRAG).
// Every notification may destroy the header: the state is fetched again after each.
#include <algorithm>

#include "platform/win/WinUser.h"
#include "platform/win/detail/HeaderControl.h"

namespace qx::detail {

namespace {

// GET_X_LPARAM/GET_Y_LPARAM keep the sign, so positions left of or above the window stay negative
// while the mouse is captured.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

void EndMode(HWND h) {
  if (THeaderState* s = HeaderState(h)) {
    s->Mode = THeaderMode::None;
    s->Active = -1;
    s->PressedIn = false;
  }
  // The mode is cleared before capture is released. A WM_CAPTURECHANGED caused by this release
  // therefore finds no mode to undo.
  if (GetCapture() == h) ReleaseCapture();
  InvalidateRect(h, nullptr, TRUE);
}

// TrackOffset keeps the pointer's distance from the divider at the press. With section left 100,
// right edge 200 and a press at 203, the offset is 3; the pointer at 253 then gives width 253 - 3
// - 100 = 150.
int TrackedWidth(HWND h, const THeaderState& s, int x) {
  RECT r = s.ItemRect(s.Active, HeaderHeight(h));
  return std::max(0, x - s.TrackOffset - r.Left);
}

// Widths go through SetHeaderItem, so the parent gets HDN_ITEMCHANGING and HDN_ITEMCHANGED as for
// any other change.
void ApplyWidth(HWND h, int index, int width) {
  HDITEM item;
  item.mask = HDI_WIDTH;
  item.cxy = width;
  SetHeaderItem(h, index, &item);
}

void ButtonDown(HWND h, POINT pt, bool dbl) {
  THeaderState* s = HeaderState(h);
  if (!s) return;
  UINT flags = 0;
  int index = s->HitTest(pt, HeaderHeight(h), flags);
  // Presses outside every section and divider are ignored.
  if (index < 0) return;
  if (flags & HHT_ONDIVIDER) {
    HDITEM item;
    item.mask = HDI_WIDTH;
    item.cxy = s->Items[size_t(index)].Width;
    if (dbl) {
      NotifyHeaderParent(h, HDN_DIVIDERDBLCLICK, index, &item, 0);
      return;
    }
    // A nonzero answer to HDN_BEGINTRACK refuses the resize. The parent may also delete sections
    // or the window, so the state and index are checked again.
    if (NotifyHeaderParent(h, HDN_BEGINTRACK, index, &item, 0)) return;
    if (!(s = HeaderState(h)) || !s->ValidIndex(index)) return;
    RECT r = s->ItemRect(index, HeaderHeight(h));
    s->Mode = THeaderMode::Tracking;
    s->Active = index;
    s->TrackOffset = pt.X - r.Right;
    // TrackStartWidth is the width restored if capture is lost mid-resize.
    s->TrackStartWidth = s->Items[size_t(index)].Width;
    SetCapture(h);
    return;
  }
  if (dbl) {
    NotifyHeaderParent(h, HDN_ITEMDBLCLICK, index, nullptr, 0);
    if (!(s = HeaderState(h)) || !s->ValidIndex(index)) return;
  }
  const DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
  // Without HDS_BUTTONS or HDS_DRAGDROP a section press starts nothing, and no click will be
  // reported on release.
  if (!(style & (HDS_BUTTONS | HDS_DRAGDROP))) return;
  s->Mode = THeaderMode::Pressing;
  s->Active = index;
  s->PressedIn = true;
  s->PressPoint = pt;
  s->DragX = pt.X;
  s->DragRefused = false;
  SetCapture(h);
  InvalidateRect(h, nullptr, TRUE);
}

void Move(HWND h, POINT pt) {
  THeaderState* s = HeaderState(h);
  if (!s) return;
  const DWORD style = DWORD(GetWindowLong(h, GWL_STYLE));
  switch (s->Mode) {
    case THeaderMode::None: {
      UINT flags = 0;
      int hot = s->HitTest(pt, HeaderHeight(h), flags);
      if (flags & HHT_ONDIVIDER) hot = -1;
      // TrackMouseEvent is asked for once per entry into the window. WM_MOUSELEAVE clears
      // MouseTracked so the next move asks again.
      if (!s->MouseTracked) {
        TRACKMOUSEEVENT tme;
        tme.dwFlags = TME_LEAVE;
        tme.hwndTrack = h;
        s->MouseTracked = TrackMouseEvent(&tme) != FALSE;
      }
      if (hot != s->Hot) {
        s->Hot = hot;
        if (style & HDS_HOTTRACK) InvalidateRect(h, nullptr, TRUE);
      }
      return;
    }
    case THeaderMode::Tracking: {
      int index = s->Active;
      HDITEM item;
      item.mask = HDI_WIDTH;
      item.cxy = TrackedWidth(h, *s, pt.X);
      // A nonzero answer to HDN_TRACK ends the resize at the width reached so far.
      if (NotifyHeaderParent(h, HDN_TRACK, index, &item, 0)) {
        EndMode(h);
        return;
      }
      if (!(s = HeaderState(h)) || !s->ValidIndex(index)) return;
      // Without HDS_FULLDRAG the width changes only on release.
      if (style & HDS_FULLDRAG) ApplyWidth(h, index, TrackedWidth(h, *s, pt.X));
      return;
    }
    case THeaderMode::Pressing: {
      int dx = std::abs(pt.X - s->PressPoint.X), dy = std::abs(pt.Y - s->PressPoint.Y);
      // A drag starts only once the pointer leaves the system drag rectangle around the press. A
      // refusal from the parent is remembered, so it is not asked again during this press.
      if ((style & HDS_DRAGDROP) && !s->DragRefused && (dx > GetSystemMetrics(SM_CXDRAG) || dy > GetSystemMetrics(SM_CYDRAG))) {
        int index = s->Active;
        if (NotifyHeaderParent(h, HDN_BEGINDRAG, index, nullptr, 0)) {
          if ((s = HeaderState(h))) s->DragRefused = true;
          return;
        }
        // The mode is checked because the parent's handling of HDN_BEGINDRAG may already have
        // ended the press.
        if (!(s = HeaderState(h)) || !s->ValidIndex(index) || s->Mode != THeaderMode::Pressing) return;
        s->Mode = THeaderMode::Dragging;
        s->DragX = pt.X;
        InvalidateRect(h, nullptr, TRUE);
        return;
      }
      // Within the drag threshold, or without drag and drop, moving only tracks whether the
      // pointer is still over the pressed section.
      RECT r = s->ItemRect(s->Active, HeaderHeight(h));
      bool in = pt.X >= r.Left && pt.X < r.Right && pt.Y >= r.Top && pt.Y < r.Bottom;
      if (in != s->PressedIn) {
        s->PressedIn = in;
        InvalidateRect(h, nullptr, TRUE);
      }
      return;
    }
    case THeaderMode::Dragging:
      s->DragX = pt.X;
      InvalidateRect(h, nullptr, TRUE);
      return;
  }
}

void ButtonUp(HWND h, POINT pt) {
  THeaderState* s = HeaderState(h);
  if (!s || s->Mode == THeaderMode::None) return;
  // Everything needed is copied before EndMode clears Active and the mode. The notifications that
  // follow may delete the header.
  const THeaderMode mode = s->Mode;
  const int index = s->Active;
  const bool pressedIn = s->PressedIn;
  const int width = mode == THeaderMode::Tracking ? TrackedWidth(h, *s, pt.X) : 0;
  const int drop = s->DropPosition(pt.X);
  EndMode(h);
  switch (mode) {
    case THeaderMode::Tracking: {
      HDITEM item;
      item.mask = HDI_WIDTH;
      item.cxy = width;
      NotifyHeaderParent(h, HDN_ENDTRACK, index, &item, 0);
      // With HDS_FULLDRAG the width may already be final. Otherwise this is where the section
      // takes its new width.
      if ((s = HeaderState(h)) && s->ValidIndex(index) && s->Items[size_t(index)].Width != width)
        ApplyWidth(h, index, width);
      return;
    }
    case THeaderMode::Pressing:
      if (pressedIn) NotifyHeaderParent(h, HDN_ITEMCLICK, index, nullptr, 0);
      return;
    case THeaderMode::Dragging: {
      HDITEM item;
      item.mask = HDI_ORDER;
      item.iOrder = drop;
      // A nonzero answer to HDN_ENDDRAG leaves the order as it was. Otherwise the section is moved
      // to the position under the release point.
      if (NotifyHeaderParent(h, HDN_ENDDRAG, index, &item, 0)) return;
      if (!(s = HeaderState(h)) || !s->ValidIndex(index)) return;
      auto& o = s->Order;
      o.erase(std::remove(o.begin(), o.end(), index), o.end());
      o.insert(o.begin() + std::clamp(drop, 0, int(o.size())), index);
      InvalidateRect(h, nullptr, TRUE);
      return;
    }
    case THeaderMode::None: return;
  }
}

}  // namespace

// Returns true for messages it fully handles, with the answer in result. WM_SETCURSOR claims the
// message only when it sets the sizing cursor.
bool HeaderInput(HWND h, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  result = 0;
  switch (message) {
    case WM_LBUTTONDOWN: ButtonDown(h, PointOf(lParam), false); return true;
    case WM_LBUTTONDBLCLK: ButtonDown(h, PointOf(lParam), true); return true;
    case WM_MOUSEMOVE: Move(h, PointOf(lParam)); return true;
    case WM_LBUTTONUP: ButtonUp(h, PointOf(lParam)); return true;
    case WM_CAPTURECHANGED:
      // lParam is the window gaining capture. The header's own capture does not cancel anything.
      if (THeaderState* s = HeaderState(h); s && s->Mode != THeaderMode::None && HWND(lParam) != h) {
        // Capture taken away: a resize goes back to where it began.
        if (s->Mode == THeaderMode::Tracking && s->ValidIndex(s->Active)) {
          int index = s->Active, width = s->TrackStartWidth;
          // The mode is cleared before ApplyWidth, so messages sent during its notifications do
          // not see a resize still running.
          s->Mode = THeaderMode::None;
          if (s->Items[size_t(index)].Width != width) ApplyWidth(h, index, width);
        }
        if ((s = HeaderState(h))) {
          s->Mode = THeaderMode::None;
          s->Active = -1;
        }
        InvalidateRect(h, nullptr, TRUE);
      }
      return true;
    case WM_MOUSELEAVE:
      if (THeaderState* s = HeaderState(h)) {
        s->MouseTracked = false;
        if (s->Hot >= 0) {
          s->Hot = -1;
          InvalidateRect(h, nullptr, TRUE);
        }
      }
      return true;
    case WM_SETCURSOR:
      if (THeaderState* s = HeaderState(h)) {
        POINT pt;
        GetCursorPos(&pt);
        ScreenToClient(h, &pt);
        UINT flags = 0;
        s->HitTest(pt, HeaderHeight(h), flags);
        // The sizing cursor shows over a divider and stays for the whole resize, even when the
        // pointer leaves the divider.
        if ((flags & HHT_ONDIVIDER) || s->Mode == THeaderMode::Tracking) {
          SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
          result = TRUE;
          return true;
        }
      }
      return false;
    default: (void)wParam; return false;
  }
}

}  // namespace qx::detail
