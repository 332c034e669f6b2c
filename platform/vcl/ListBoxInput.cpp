// TCustomListBox: keys, typed-character search, clicks and drag selection,
// scroll-bar requests and the wheel. Selection changes made by the user are
// told to the parent as LBN_SELCHANGE (which the list box turns into OnClick);
// a handler may free the list box or its form, so nothing touches the list
// after a notification that did.
#include <algorithm>

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace qx {

namespace {
// Typed characters within this many milliseconds of each other extend the search prefix.
constexpr DWORD kSearchPause = 1000;
}  // namespace

bool TCustomListBox::Notify(WORD code) {
  if (!FHandle) return true;
  HWND parent = GetParent(FHandle);
  if (!parent) return true;
  TObject* self = this;
  const WPARAM id = WPARAM(GetWindowLongPtr(FHandle, GWLP_ID));
  SendMessage(parent, WM_COMMAND, MAKEWPARAM(int(id), code), LPARAM(IdFromHandle(FHandle)));
  return IsLiveObject(self);
}

bool TCustomListBox::SelectRange(int from, int to, bool clearOthers) {
  if (from > to) std::swap(from, to);
  bool changed = false;
  for (int i = 0; i < int(FList.size()); ++i) {
    const bool inRange = i >= from && i <= to;
    bool& sel = FList[size_t(i)].Selected;
    const bool want = inRange || (!clearOthers && sel);
    if (sel != want) {
      sel = want;
      changed = true;
      InvalidateItem(i);
    }
  }
  return changed;
}

void TCustomListBox::MoveCaretTo(int index, bool shift, bool ctrl, bool toggle) {
  const int count = int(FList.size());
  if (count == 0) return;
  index = std::clamp(index, 0, count - 1);
  bool changed = false;
  InvalidateItem(FCaret);
  if (!FMultiSelect) {
    if (FCurSel != index) {
      InvalidateItem(FCurSel);
      FCurSel = index;
      changed = true;
    }
    FAnchor = index;
  } else if (!FExtendedSelect) {
    if (toggle) {
      FList[size_t(index)].Selected = !FList[size_t(index)].Selected;
      changed = true;
    }
  } else if (shift) {
    if (FAnchor < 0 || FAnchor >= count) FAnchor = FCaret >= 0 ? FCaret : index;
    changed = SelectRange(FAnchor, index, !ctrl);
  } else if (ctrl) {
    if (toggle) {
      FList[size_t(index)].Selected = !FList[size_t(index)].Selected;
      changed = true;
      FAnchor = index;
    }
  } else {
    changed = SelectRange(index, index, true);
    FAnchor = index;
  }
  FCaret = index;
  InvalidateItem(FCaret);
  MakeVisible(index);
  if (changed) Notify(LBN_SELCHANGE);
}

void TCustomListBox::KeyMessage(WORD key) {
  const int count = int(FList.size());
  if (count == 0) return;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const int caret = FCaret >= 0 ? FCaret : (FCurSel >= 0 ? FCurSel : -1);
  const int rows = MultiColumn() ? RowsPerColumn() : 1;
  // A page of items: the rows of a column, or the items of the visible columns.
  const int page = MultiColumn() ? std::max(1, PageSize()) * rows : std::max(1, PageSize() - 1);
  int target;
  switch (key) {
    case VK_UP: target = caret < 0 ? 0 : caret - 1; break;
    case VK_DOWN: target = caret < 0 ? 0 : caret + 1; break;
    case VK_LEFT: target = caret < 0 ? 0 : caret - rows; break;
    case VK_RIGHT: target = caret < 0 ? 0 : caret + rows; break;
    case VK_PRIOR: target = caret < 0 ? 0 : caret - page; break;
    case VK_NEXT: target = caret < 0 ? 0 : caret + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_SPACE:
      if (!FMultiSelect || caret < 0) return;
      // Space toggles the caret item (Ctrl+Space with ExtendedSelect) or,
      // extended without Ctrl, selects it alone or up from the anchor.
      if (FExtendedSelect && !ctrl) MoveCaretTo(caret, shift, false, false);
      else MoveCaretTo(caret, false, ctrl, true);
      return;
    default: return;
  }
  if (caret >= 0 && (target < 0 || target >= count)) target = std::clamp(target, 0, count - 1);
  MoveCaretTo(target, shift && FMultiSelect, ctrl && FMultiSelect, false);
}

void TCustomListBox::CharMessage(char16_t c) {
  if (c < 32 || FList.empty()) return;
  // Space selects in a multiple-selection list (on its key-down); it searches nothing there.
  if (c == u' ' && FMultiSelect) return;
  const DWORD now = GetTickCount();
  const bool extend = !FSearch.empty() && now - FSearchTime < kSearchPause;
  FSearchTime = now;
  const int caret = FCaret >= 0 ? FCaret : FCurSel;
  // A new prefix starts after the caret; a longer one may stay on it.
  int start = caret;
  if (extend) {
    FSearch += c;
    start = caret - 1;
  } else {
    FSearch = String(1, c);
  }
  const String prefix = FSearch;
  LRESULT found;
  if (FHandle) found = SendMessage(FHandle, LB_FINDSTRING, WPARAM(start), LPARAM(prefix.c_str()));
  else found = Perform(LB_FINDSTRING, WPARAM(start), LPARAM(prefix.c_str()));
  if (found >= 0 && found < LRESULT(FList.size())) MoveCaretTo(int(found), false, false, false);
}

void TCustomListBox::MouseMessage(UINT msg, WPARAM keys, TPoint p) {
  const int count = int(FList.size());
  const bool shift = (keys & MK_SHIFT) != 0;
  const bool ctrl = (keys & MK_CONTROL) != 0;
  if (msg == WM_LBUTTONUP) {
    FTracking = false;
    return;
  }
  if (msg == WM_MOUSEMOVE) {
    if (!FTracking || !(keys & MK_LBUTTON) || count == 0) return;
    // Plain multiple selection toggles on clicks only.
    if (FMultiSelect && !FExtendedSelect) return;
    const TRect client = ListClient();
    bool inside = false;
    int index = IndexAt(p, inside);
    if (!client.Contains(p) || index < 0) {
      // Past an edge the list scrolls one step toward the pointer.
      const bool before = MultiColumn() ? p.X < 0 : p.Y < 0;
      const bool after = MultiColumn() ? p.X >= client.Width() : p.Y >= client.Height();
      const int rows = MultiColumn() ? RowsPerColumn() : 1;
      const int caret = std::max(FCaret, 0);
      if (before) index = caret - rows;
      else if (after) index = caret + rows;
      else index = ItemFromPoint(p) & 0xFFFF;
      if (!before && !after && count > 0xFFFF) return;
    }
    index = std::clamp(index, 0, count - 1);
    if (index == FCaret) return;
    if (FMultiSelect) MoveCaretTo(index, true, ctrl, false);
    else MoveCaretTo(index, false, false, false);
    return;
  }
  // A press or double click.
  TObject* self = this;
  bool inside = false;
  const int index = IndexAt(p, inside);
  if (index < 0) return;
  FTracking = true;
  if (GetCapture() != FHandle) SetCapture(FHandle);
  if (!FMultiSelect) MoveCaretTo(index, false, false, false);
  else if (!FExtendedSelect) MoveCaretTo(index, false, false, true);
  else MoveCaretTo(index, shift, ctrl, ctrl);
  if (!IsLiveObject(self)) return;
  if (msg == WM_LBUTTONDBLCLK) Notify(LBN_DBLCLK);
}

void TCustomListBox::SetTop(int top) {
  top = ClampTop(top);
  if (top == FTopIndex) return;
  FTopIndex = top;
  UpdateScrollInfo();
  InvalidateList();
}

void TCustomListBox::ScrollMessage(bool horizontal, WPARAM wParam) {
  // A one-column list scrolls up and down only, a multi-column one sideways only.
  if (horizontal != MultiColumn()) return;
  const int unit = MultiColumn() ? RowsPerColumn() : 1;
  const int step = MultiColumn() ? std::max(1, PageSize()) : std::max(1, PageSize() - 1);
  const int current = FTopIndex / unit;
  int pos = current;
  switch (LOWORD(wParam)) {
    case SB_LINEUP: pos = current - 1; break;
    case SB_LINEDOWN: pos = current + 1; break;
    case SB_PAGEUP: pos = current - step; break;
    case SB_PAGEDOWN: pos = current + step; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = MaxTop() / unit; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      pos = HIWORD(wParam);
      // The 16 bits of the message; a dragged thumb has the whole position.
      SCROLLINFO info{};
      info.fMask = SIF_TRACKPOS | SIF_POS;
      if (FHandle && GetScrollInfo(FHandle, horizontal ? SB_HORZ : SB_VERT, &info) &&
          (info.nTrackPos & 0xFFFF) == pos)
        pos = info.nTrackPos;
      break;
    }
    default: return;
  }
  SetTop(int(std::clamp<int64_t>(int64_t(pos) * unit, 0, INT32_MAX)));
}

void TCustomListBox::WheelMessage(int delta) {
  if (delta == 0 || FList.empty()) return;
  if (MultiColumn()) {
    SetTop(FTopIndex + (delta > 0 ? -1 : 1) * RowsPerColumn());
    return;
  }
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  int64_t step;
  if (lines == UINT(-1)) step = int64_t(delta) * std::max(1, PageSize() - 1) / WHEEL_DELTA;
  else step = int64_t(delta) * int64_t(std::min(lines, 1000u)) / WHEEL_DELTA;
  if (step == 0) step = delta > 0 ? 1 : -1;
  SetTop(int(std::clamp<int64_t>(int64_t(FTopIndex) - step, 0, INT32_MAX)));
}

}  // namespace qx
