// TCustomListBox: the LB_* messages. They are answered by the control's
// default handler, below every WindowProc and window-procedure link, the way a
// list window of the window system answers them. Index queries check the index
// against the items and answer LB_ERR for one that names no item.
#include <algorithm>

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace qx {

namespace {
// True when s begins with prefix, ignoring case: the first prefix.size() units of s are compared
// with AnsiSameText, so "ab" matches "ABc" and a prefix longer than s never matches.
bool StartsCaseBlind(const String& prefix, const String& s) {
  if (prefix.size() > s.size()) return false;
  return AnsiSameText(prefix, s.substr(0, prefix.size()));
}
}  // namespace

// Answers the messages it knows by storing the answer in m.Result and returning true; returning
// false leaves the message to the next handler. That happens for WM_CAPTURECHANGED, WM_CANCELMODE,
// scroll messages from a separate scroll-bar control and any message not listed.
bool TCustomListBox::ListMessage(TMessage& m) {
  const int count = int(FList.size());
  // The int cast rejects values that turn negative, and the INT32_MAX test rejects a wide WPARAM
  // whose low 32 bits would otherwise pass as an index, e.g. 0x100000002 on a 64-bit build.
  auto valid = [count](WPARAM i) { return int(i) >= 0 && int(i) < count && i <= WPARAM(INT32_MAX); };
  switch (m.Msg) {
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      // A null text pointer is refused before anything is read through it.
      if (!m.LParam) {
        m.Result = LB_ERR;
        return true;
      }
      const String text(reinterpret_cast<const char16_t*>(m.LParam));
      int index = int(m.WParam);
      // LB_ADDSTRING ignores WParam and appends, or inserts in order when FSorted is set;
      // LB_INSERTSTRING takes WParam as the position, with -1 meaning the end, and never sorts.
      if (m.Msg == LB_ADDSTRING) {
        index = count;
        if (FSorted) {
          // After the last item that sorts before or with it.
          auto it = std::upper_bound(FList.begin(), FList.end(), text, [](const String& t, const TItem& item) {
            return AnsiCompareText(t, item.Text) < 0;
          });
          index = int(it - FList.begin());
        }
      } else if (int(m.WParam) == -1) {
        index = count;
      }
      // InsertItem checks the range, so an LB_INSERTSTRING position past the count answers LB_ERR.
      m.Result = InsertItem(index, text);
      return true;
    }
    // DeleteItem does not check its index, so this test is what keeps the erase inside the list;
    // the answer is the number of items left.
    case LB_DELETESTRING: m.Result = valid(m.WParam) ? DeleteItem(int(m.WParam)) : LB_ERR; return true;
    case LB_RESETCONTENT: ResetContent(); m.Result = LB_OKAY; return true;
    case LB_INITSTORAGE:
      // One request reserves at most 1<<24 more items; a larger one reserves nothing but still
      // answers the current capacity. LParam is not used.
      if (m.WParam < (1u << 24)) FList.reserve(FList.size() + m.WParam);
      m.Result = LRESULT(FList.capacity());
      return true;
    case LB_GETCOUNT: m.Result = count; return true;
    // Length in char16_t units, without the terminating zero.
    case LB_GETTEXTLEN: m.Result = valid(m.WParam) ? LRESULT(FList[m.WParam].Text.size()) : LB_ERR; return true;
    case LB_GETTEXT: {
      if (!valid(m.WParam) || !m.LParam) {
        m.Result = LB_ERR;
        return true;
      }
      // The buffer holds LB_GETTEXTLEN units and a terminating zero.
      const String& s = FList[m.WParam].Text;
      auto* out = reinterpret_cast<char16_t*>(m.LParam);
      std::copy(s.begin(), s.end(), out);
      out[s.size()] = 0;
      // The answer counts the copied units without the zero, the same number LB_GETTEXTLEN gives.
      m.Result = LRESULT(s.size());
      return true;
    }
    case LB_GETITEMDATA: m.Result = valid(m.WParam) ? FList[m.WParam].Data : LB_ERR; return true;
    case LB_SETITEMDATA:
      if (!valid(m.WParam)) {
        m.Result = LB_ERR;
        return true;
      }
      // The whole pointer-sized LParam is stored.
      FList[m.WParam].Data = m.LParam;
      m.Result = LB_OKAY;
      return true;
    case LB_SETCURSEL: m.Result = SetCurSel(int(m.WParam)); return true;
    case LB_GETCURSEL:
      // A multiple-selection list answers its caret item as the current selection; a
      // single-selection list answers FCurSel, with -1 becoming LB_ERR.
      if (FMultiSelect) m.Result = FCaret >= 0 && FCaret < count ? FCaret : LB_ERR;
      else m.Result = FCurSel >= 0 ? FCurSel : LB_ERR;
      return true;
    // WParam is the select flag and LParam the index; an index of -1 applies to every item (see
    // SetSel).
    case LB_SETSEL: m.Result = SetSel(m.WParam != 0, int(m.LParam)); return true;
    case LB_GETSEL:
      if (!valid(m.WParam)) m.Result = LB_ERR;
      else m.Result = (FMultiSelect ? FList[m.WParam].Selected : int(m.WParam) == FCurSel) ? 1 : 0;
      return true;
    case LB_GETSELCOUNT:
      // A single-selection list answers LB_ERR rather than a count.
      m.Result = FMultiSelect ? std::count_if(FList.begin(), FList.end(), [](const TItem& i) { return i.Selected; })
                              : LB_ERR;
      return true;
    case LB_GETSELITEMS: {
      if (!FMultiSelect || !m.LParam) {
        m.Result = LB_ERR;
        return true;
      }
      auto* out = reinterpret_cast<int*>(m.LParam);
      int n = 0;
      // WParam is the room in the caller's array; filling stops at the end of the list or when the
      // array is full. With items 1, 4 and 7 selected and WParam 2, out gets {1, 4} and the answer
      // is 2.
      for (int i = 0; i < count && WPARAM(n) < m.WParam; ++i)
        if (FList[size_t(i)].Selected) out[n++] = i;
      m.Result = n;
      return true;
    }
    case LB_SELITEMRANGEEX:
    case LB_SELITEMRANGE: {
      if (!FMultiSelect) {
        m.Result = LB_ERR;
        return true;
      }
      int first, last;
      bool select;
      // LB_SELITEMRANGE packs both ends into the 16-bit halves of LParam, so it reaches only
      // indices up to 65535; LB_SELITEMRANGEEX takes full ints and deselects when given reversed,
      // e.g. (5, 2) clears items 2 to 5.
      if (m.Msg == LB_SELITEMRANGE) {
        select = m.WParam != 0;
        first = LOWORD(uintptr_t(m.LParam));
        last = HIWORD(uintptr_t(m.LParam));
      } else {
        first = int(m.WParam);
        last = int(m.LParam);
        select = first <= last;
      }
      if (first > last) std::swap(first, last);
      // Ends are cut to the list; in an empty list last becomes -1 and nothing changes. No
      // LBN_SELCHANGE is sent for a change made by message.
      first = std::max(first, 0);
      last = std::min(last, count - 1);
      for (int i = first; i <= last; ++i) {
        if (FList[size_t(i)].Selected != select) {
          FList[size_t(i)].Selected = select;
          InvalidateItem(i);
        }
      }
      m.Result = LB_OKAY;
      return true;
    }
    case LB_SETTOPINDEX:
      // An empty list accepts a top of 0. SetTop still clamps to MaxTop, so an index near the end
      // may leave the top lower than asked.
      if (!valid(m.WParam) && !(m.WParam == 0 && count == 0)) {
        m.Result = LB_ERR;
        return true;
      }
      SetTop(int(m.WParam));
      m.Result = LB_OKAY;
      return true;
    case LB_GETTOPINDEX: m.Result = FTopIndex; return true;
    case LB_SETCARETINDEX:
      if (!valid(m.WParam)) {
        m.Result = LB_ERR;
        return true;
      }
      InvalidateItem(FCaret);
      // Only the caret moves; selection and anchor stay as they are, unlike SetCurSel, and
      // MakeVisible scrolls the caret into view.
      FCaret = int(m.WParam);
      InvalidateItem(FCaret);
      MakeVisible(FCaret);
      m.Result = LB_OKAY;
      return true;
    case LB_GETCARETINDEX: m.Result = FCaret >= 0 && FCaret < count ? FCaret : LB_ERR; return true;
    case LB_SETANCHORINDEX:
      if (!valid(m.WParam)) {
        m.Result = LB_ERR;
        return true;
      }
      // The next Shift move or Shift click in MoveCaretTo selects from this item.
      FAnchor = int(m.WParam);
      m.Result = LB_OKAY;
      return true;
    case LB_GETANCHORINDEX: m.Result = FAnchor >= 0 && FAnchor < count ? FAnchor : LB_ERR; return true;
    // GetItemRectMsg checks the pointer and the index itself.
    case LB_GETITEMRECT: m.Result = GetItemRectMsg(int(m.WParam), reinterpret_cast<RECT*>(m.LParam)); return true;
    case LB_ITEMFROMPOINT:
      // GET_X_LPARAM and GET_Y_LPARAM sign-extend, so points left of or above the client arrive
      // negative.
      m.Result = ItemFromPoint({GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      return true;
    case LB_SETITEMHEIGHT: {
      // The height is the low word of LParam read as signed 16 bits, so 0x8000 and up turn
      // negative and are refused together with zero.
      const int h = int(int16_t(LOWORD(uintptr_t(m.LParam))));
      if (h < 1) {
        m.Result = LB_ERR;
        return true;
      }
      // Variable owner-draw keeps one height per item, named by WParam; other styles share one
      // height and ignore WParam. The top is clamped again because the last possible top depends
      // on the heights.
      if (FStyle == lbOwnerDrawVariable) {
        if (!valid(m.WParam)) {
          m.Result = LB_ERR;
          return true;
        }
        FList[m.WParam].Height = h;
        FTopIndex = ClampTop(FTopIndex);
        UpdateScrollInfo();
        InvalidateList();
      } else {
        SetItemHeight(h);
      }
      m.Result = LB_OKAY;
      return true;
    }
    case LB_GETITEMHEIGHT:
      // Same split as LB_SETITEMHEIGHT: the item's own height, or the shared row height.
      if (FStyle == lbOwnerDrawVariable) m.Result = valid(m.WParam) ? HeightOf(int(m.WParam)) : LB_ERR;
      else m.Result = RowHeight();
      return true;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      // WParam is the item after which the search starts; LB_FINDSTRING matches a case-blind
      // prefix, LB_FINDSTRINGEXACT the whole text.
      m.Result = m.LParam ? FindString(int(m.WParam), String(reinterpret_cast<const char16_t*>(m.LParam)),
                                       m.Msg == LB_FINDSTRINGEXACT)
                          : LB_ERR;
      return true;
    case LB_SELECTSTRING: {
      // Refused in a multiple-selection list, where SetCurSel would refuse too; the selection
      // changes only on a match, and the answer is the found index or LB_ERR.
      if (!m.LParam || FMultiSelect) {
        m.Result = LB_ERR;
        return true;
      }
      const LRESULT found = FindString(int(m.WParam), String(reinterpret_cast<const char16_t*>(m.LParam)), false);
      if (found >= 0) SetCurSel(int(found));
      m.Result = found;
      return true;
    }
    case LB_SETCOLUMNWIDTH:
      // Zero and values whose low 32 bits are negative are refused; large widths are capped at
      // kMaxControlCoord. A new width changes how many columns show, hence the clamp of the top.
      if (int(m.WParam) < 1) {
        m.Result = LB_ERR;
        return true;
      }
      FColumnWidth = int(std::min<WPARAM>(m.WParam, kMaxControlCoord));
      FTopIndex = ClampTop(FTopIndex);
      UpdateScrollInfo();
      InvalidateList();
      m.Result = LB_OKAY;
      return true;
    case WM_SETREDRAW:
      // While redraw is off, InsertItem, DeleteItem and ResetContent skip the scroll bar and
      // invalidation; turning it back on re-clamps the top and catches up on both at once.
      FNoRedraw = m.WParam == 0;
      if (!FNoRedraw) {
        FTopIndex = ClampTop(FTopIndex);
        UpdateScrollInfo();
        InvalidateList();
      }
      m.Result = 0;
      return true;
    // Dialog navigation leaves arrow keys and characters to the list, so they reach KeyMessage and
    // CharMessage.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
    case WM_KEYDOWN: KeyMessage(WORD(m.WParam)); m.Result = 0; return true;
    case WM_CHAR: CharMessage(char16_t(m.WParam)); m.Result = 0; return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
      MouseMessage(m.Msg, m.WParam, {GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)});
      m.Result = 0;
      return true;
    case WM_CAPTURECHANGED:
    // Drag tracking stops, and returning false still lets the next handler process the message.
    case WM_CANCELMODE: FTracking = false; return false;
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A nonzero LParam names a separate scroll-bar control, not the window's own bar, so the
      // message is left for other handlers.
      if (m.LParam != 0) return false;
      ScrollMessage(m.Msg == WM_HSCROLL, m.WParam);
      m.Result = 0;
      return true;
    case WM_MOUSEWHEEL: WheelMessage(GET_WHEEL_DELTA_WPARAM(m.WParam)); m.Result = 0; return true;
    default: return false;
  }
}

// Only variable owner-draw measures: the parent gets WM_MEASUREITEM with the item's data and
// FItemHeight as the starting height, or, without a parent window, the control performs
// CN_MEASUREITEM on itself. The answer is clamped to 1..kMaxItemHeight; since itemHeight is
// unsigned, a negative height a handler stores ends up at kMaxItemHeight.
int TCustomListBox::MeasuredHeight(int index) {
  if (FStyle != lbOwnerDrawVariable) return 0;
  MEASUREITEMSTRUCT mis;
  mis.CtlType = ODT_LISTBOX;
  mis.itemID = UINT(index);
  mis.itemWidth = UINT(std::max(0, ListClient().Width()));
  mis.itemHeight = UINT(FItemHeight);
  mis.itemData = UINT_PTR(FList[size_t(index)].Data);
  HWND parent = FHandle ? GetParent(FHandle) : nullptr;
  if (parent) {
    mis.CtlID = UINT(GetWindowLongPtr(FHandle, GWLP_ID));
    SendMessage(parent, WM_MEASUREITEM, mis.CtlID, LPARAM(&mis));
  } else {
    Perform(CN_MEASUREITEM, 0, LPARAM(&mis));
  }
  return int(std::clamp<UINT>(mis.itemHeight, 1, kMaxItemHeight));
}

// The index may equal the count, which appends. The item goes in first so the measuring handler
// sees it; that handler may free the control or change the list, hence the liveness test and the
// bounds check before the height is stored.
LRESULT TCustomListBox::InsertItem(int index, const String& text) {
  const int count = int(FList.size());
  if (index < 0 || index > count) return LB_ERR;
  FList.insert(FList.begin() + index, TItem{text});
  if (FStyle == lbOwnerDrawVariable) {
    TObject* self = this;
    const int h = MeasuredHeight(index);
    if (!IsLiveObject(self)) return LB_ERR;
    if (index < int(FList.size())) FList[size_t(index)].Height = h;
  }
  // Indices at or after the insertion point move up one so they keep naming the same item: FCurSel
  // 3 with an insert at 3 becomes 4. A value of -1 never moves.
  for (int* i : {&FCurSel, &FCaret, &FAnchor})
    if (*i >= index) ++*i;
  if (!FNoRedraw) {
    UpdateScrollInfo();
    InvalidateList();
  }
  return index;
}

// The caller must pass an index that names an item. Deleting the selected item leaves no
// selection. A caret or anchor on it stays at the same index (now the next item) and is pulled
// back to the last item when past the end: with 5 items, deleting 4 with the caret at 4 leaves it
// at 3. An emptied list gives -1. Answers the remaining count.
LRESULT TCustomListBox::DeleteItem(int index) {
  FList.erase(FList.begin() + index);
  const int count = int(FList.size());
  if (FCurSel == index) FCurSel = -1;
  else if (FCurSel > index) --FCurSel;
  for (int* i : {&FCaret, &FAnchor}) {
    if (*i > index) --*i;
    if (*i >= count) *i = count - 1;
  }
  FTopIndex = ClampTop(FTopIndex);
  if (!FNoRedraw) {
    UpdateScrollInfo();
    InvalidateList();
  }
  return count;
}

void TCustomListBox::ResetContent() {
  FList.clear();
  // shrink_to_fit gives back storage that LB_INITSTORAGE reserved; the search prefix is cleared so
  // the next typed character starts a new one.
  FList.shrink_to_fit();
  FCurSel = FCaret = FAnchor = -1;
  FTopIndex = 0;
  FSearch.clear();
  if (!FNoRedraw) {
    UpdateScrollInfo();
    InvalidateList();
  }
}

LRESULT TCustomListBox::SetCurSel(int index) {
  if (FMultiSelect) return LB_ERR;
  // -1 clears the selection and answers LB_ERR, as a list window of the window system does; caret
  // and anchor are kept.
  if (index == -1) {
    InvalidateItem(FCurSel);
    FCurSel = -1;
    return LB_ERR;
  }
  // An index that names no item leaves the selection as it is.
  if (index < -1 || index >= int(FList.size())) return LB_ERR;
  InvalidateItem(FCurSel);
  InvalidateItem(FCaret);
  // Caret and anchor follow the selection, so keyboard moves and Shift selection continue from it.
  FCurSel = FCaret = FAnchor = index;
  InvalidateItem(index);
  MakeVisible(index);
  return index;
}

// Changes flags only: the caret is not moved and nothing is notified.
LRESULT TCustomListBox::SetSel(bool select, int index) {
  if (!FMultiSelect) return LB_ERR;
  if (index == -1) {
    for (int i = 0; i < int(FList.size()); ++i) {
      if (FList[size_t(i)].Selected != select) {
        FList[size_t(i)].Selected = select;
        InvalidateItem(i);
      }
    }
    return LB_OKAY;
  }
  if (index < 0 || index >= int(FList.size())) return LB_ERR;
  if (FList[size_t(index)].Selected != select) {
    FList[size_t(index)].Selected = select;
    InvalidateItem(index);
  }
  return LB_OKAY;
}

LRESULT TCustomListBox::FindString(int start, const String& text, bool exact) const {
  const int count = int(FList.size());
  if (count == 0) return LB_ERR;
  // The search begins after `start` and wraps around to it; a start that
  // names no item searches from the top.
  if (start < 0 || start >= count) start = -1;
  for (int n = 1; n <= count; ++n) {
    // With count 5 and start 3, n = 1..5 visits 4, 0, 1, 2, 3, so the start item is tried last;
    // start -1 visits 0..4. The 64-bit sum cannot overflow.
    const int i = int((int64_t(start) + n + count) % count);
    const String& s = FList[size_t(i)].Text;
    if (exact ? AnsiSameText(text, s) : StartsCaseBlind(text, s)) return i;
  }
  return LB_ERR;
}

LRESULT TCustomListBox::GetItemRectMsg(int index, RECT* rect) const {
  if (!rect) return LB_ERR;
  // Index 0 is accepted on an empty list, and RectOf then gives the rectangle the first row would
  // have.
  if (index < 0 || (index >= int(FList.size()) && index != 0)) return LB_ERR;
  *rect = RectOf(index);
  return LB_OKAY;
}

LRESULT TCustomListBox::ItemFromPoint(TPoint p) const {
  const int count = int(FList.size());
  // An empty list answers item 0 with the outside flag set.
  if (count == 0) return MAKELRESULT(0, 1);
  const TRect client = ListClient();
  bool inside = false;
  int index = IndexAt(p, inside);
  // Outside means off the client, or on the client but past the last item.
  const bool outside = !client.Contains(p) || index < 0;
  if (index < 0) {
    // The nearest item.
    const TPoint clamped{std::clamp(p.X, 0, std::max(0, client.Width() - 1)),
                         std::clamp(p.Y, 0, std::max(0, client.Height() - 1))};
    index = IndexAt(clamped, inside);
    // When even the clamped point hits no item, e.g. below a short list, the answer is the top
    // item for a point above the client and the last item otherwise.
    if (index < 0) index = p.Y < 0 ? FTopIndex : count - 1;
  }
  // The message format leaves 16 bits for the index, so larger indices wrap; MouseMessage leaves
  // such lists alone.
  return MAKELRESULT(index & 0xFFFF, outside ? 1 : 0);
}

}  // namespace qx
