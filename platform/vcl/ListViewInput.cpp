// TListView's input and messages: keys (arrows, Page, Home/End, Space, F2,
// Ctrl+A; Shift extends, Ctrl moves only the focus), pointer (Ctrl and Shift
// clicks, a slow second click on the focused item edits it, wheel, the window's
// own scroll bars), the in-place editor (Enter takes the text, Esc and
// scrolling cancel it), the header's notifications and the LVM_* messages.
#include <algorithm>

#include "platform/gfx/Text.h"
#include "platform/vcl/ComCtrls.h"

namespace qx {

namespace {

// The value is only an identifier for this timer, checked again in Dispatch.
inline constexpr UINT_PTR kEditTimer = 0x4C56;  // the slow second click that starts an edit
// The number of rows scrolled per wheel notch.
inline constexpr int kWheelLines = 3;

}  // namespace

// The edit shown over an item's caption.
class TListViewEditor : public TCustomEdit {
 public:
  // The view owns the editor and uses it for each edit in turn.
  explicit TListViewEditor(TCustomListView* view) : TCustomEdit(view), FView(view) {}

 protected:
  // Return and Escape are claimed, so they reach KeyDown instead of being handled as dialog keys.
  bool WantsKey(WORD key) const override {
    return key == VK_RETURN || key == VK_ESCAPE || TCustomEdit::WantsKey(key);
  }
  // Return takes the text and Escape drops it. The key is zeroed so nothing else acts on it.
  void KeyDown(WORD& key, TShiftState shift) override {
    if (key == VK_RETURN || key == VK_ESCAPE) {
      const bool accept = key == VK_RETURN;
      key = 0;
      FView->EndEdit(accept);
      return;
    }
    TCustomEdit::KeyDown(key, shift);
  }
  void KeyPress(char16_t& key) override {
    // The characters that follow Return and Escape (27) are swallowed, so they never reach the
    // edit.
    if (key == u'\r' || key == 27) {
      key = 0;
      return;
    }
    TCustomEdit::KeyPress(key);
  }
  void DoExit() override {
    TObject* self = this;
    // FEnding is set while EndEdit itself moves the focus, which keeps this from ending the edit a
    // second time.
    TCustomEdit::DoExit();
    // Leaving the editor for another control takes the text.
    if (IsLiveObject(self) && FView->IsEditing() && !FView->FEnding) FView->EndEdit(true);
  }

 private:
  TCustomListView* FView;
};

// --- editing

bool TCustomListView::IsEditing() const { return FEditor && FEditIndex >= 0; }

// Any pending slow-click edit is dropped. The call refuses read-only views, bad indices and views
// without a window. An edit already open ends with its text taken. A nonzero reply to
// LVN_BEGINLABELEDIT, or OnEditing clearing allow, cancels the edit.
bool TCustomListView::EditItem(int index) {
  FEditPending = false;
  if (FReadOnly || index < 0 || index >= ItemCount() || !HandleAllocated()) return false;
  TObject* self = this;
  if (IsEditing()) {
    EndEdit(true);
    if (!IsLiveObject(self)) return false;
  }
  MakeIndexVisible(index, false);
  if (NotifyParent(LVN_BEGINLABELEDIT, index)) return false;
  if (!IsLiveObject(self) || index >= ItemCount()) return false;
  if (OnEditing) {
    bool allow = true;
    if (!RaiseEvent([&] { OnEditing(this, ItemAt(index), allow); })) return false;
    if (!allow || index >= ItemCount()) return false;
  }
  if (!FEditor) {
    FEditor = new TListViewEditor(this);
    FEditor->SetParent(this);
  }
  TRect r = ItemRect(index, drLabel);
  // In icon view the label is cut to one row plus 4 pixels. The box is at least the font height
  // plus 6 pixels tall and is centred on the label. For example, a 20-pixel label with a 16-pixel
  // font gives h=22 and Top moves up 1. The box is at least 60 pixels wide.
  if (FViewStyle == vsIcon) r.Bottom = r.Top + RowHeight() + 4;
  int h = std::max(r.Height(), GetFontMetrics(FFont->Desc()).Height + 6);
  r.Top += (r.Height() - h) / 2;
  r.Right = std::max(r.Right, r.Left + 60);
  FEditIndex = index;
  FEditor->SetFont(FFont.get());
  FEditor->SetBounds(r.Left, r.Top, r.Width(), h);
  FEditor->SetText(CaptionAt(index));
  FEditor->Show();
  FEditor->SetFocus();
  FEditor->SelectAll();
  return true;
}

void TCustomListView::EndEdit(bool accept) {
  // The text is read before the editor hides. FEditIndex is cleared and FEnding is set while
  // hiding and refocusing, so the editor's DoExit does not re-enter. A cancel, or an item that has
  // gone, ends here.
  if (!IsEditing() || FEnding) return;
  const int index = FEditIndex;
  String text = FEditor->Text();
  FEnding = true;
  FEditIndex = -1;
  const bool hadFocus = FEditor->Focused();
  FEditor->Hide();
  if (hadFocus && CanFocus()) SetFocus();
  FEnding = false;
  if (!accept || index >= ItemCount()) return;
  TObject* self = this;
  // The reply to LVN_ENDLABELEDIT is ignored. Only a real item stores the new caption. Owner-data
  // text is left to OnEdited.
  NotifyParent(LVN_ENDLABELEDIT, index);
  if (!IsLiveObject(self) || index >= ItemCount()) return;
  if (OnEdited && !RaiseEvent([&] { OnEdited(this, ItemAt(index), text); })) return;
  if (index >= ItemCount()) return;
  if (!FOwnerData) static_cast<TListItem*>(FItems->TCollection::Items(index))->SetCaption(text);
}

void TCustomListView::StartEditTimer() {
  if (!HandleAllocated()) return;
  FEditPending = true;
  // Waits one millisecond past the double-click time, so a double click arrives first and kills
  // the timer in Dispatch.
  SetTimer(FHandle, kEditTimer, GetDoubleClickTime() + 1);
}

// --- keys

bool TCustomListView::WantsKey(WORD key) const {
  // Arrow keys are kept from dialog navigation.
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) return true;
  return TCustomControl::WantsKey(key);
}

void TCustomListView::MoveFocus(int index, TShiftState shift) {
  if (index < 0 || index >= ItemCount()) return;
  TObject* self = this;
  // Shift selects from the anchor to index. An invalid anchor falls back to the current focus, or
  // 0 when nothing has focus. Ctrl with Shift keeps other selections. Ctrl alone moves only the
  // focus. A plain move selects only index and makes it the anchor.
  if (FMultiSelect && shift.Contains(ssShift)) {
    if (FAnchor < 0 || FAnchor >= ItemCount()) FAnchor = std::max(0, FocusIndex());
    if (!SelectRange(FAnchor, index, shift.Contains(ssCtrl))) return;
    if (!ChangeState(index, IsSelectedIndex(index), true)) return;
  } else if (FMultiSelect && shift.Contains(ssCtrl)) {
    if (!ChangeState(index, IsSelectedIndex(index), true)) return;
  } else {
    if (!SelectOnly(index)) return;
    FAnchor = index;
  }
  if (IsLiveObject(self)) MakeIndexVisible(index, false);
}

// The base handler runs first and may consume the key or free the view.
void TCustomListView::KeyDown(WORD& key, TShiftState shift) {
  TObject* self = this;
  TCustomControl::KeyDown(key, shift);
  if (!IsLiveObject(self) || key == 0) return;
  const int n = ItemCount();
  const TGrid g = Grid();
  const int cur = FocusIndex();
  // A page is PageLines-1 in report view and g.Lines elsewhere, never less than 1.
  const int page = std::max(1, FViewStyle == vsReport ? g.PageLines() - 1 : g.Lines);
  int target = -2;
  const bool icons = FViewStyle == vsIcon || FViewStyle == vsSmallIcon;
  switch (key) {
    case VK_UP: target = cur - (icons ? g.Lines : 1); break;
    case VK_DOWN: target = cur + (icons ? g.Lines : 1); break;
    // In report view Left and Right scroll 8 horizontally. In list view they step by g.Lines, and
    // in the other views by one item.
    case VK_LEFT:
      if (FViewStyle == vsReport) {
        Scroll(-8, 0);
        key = 0;
        return;
      }
      target = cur - (FViewStyle == vsList ? g.Lines : 1);
      break;
    case VK_RIGHT:
      if (FViewStyle == vsReport) {
        Scroll(8, 0);
        key = 0;
        return;
      }
      target = cur + (FViewStyle == vsList ? g.Lines : 1);
      break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_PRIOR: target = cur - page; break;
    case VK_NEXT: target = cur + page; break;
    case VK_SPACE:
      // With checkboxes and no Ctrl, Space toggles the check mark. Ctrl+Space in multi-select
      // toggles selection. Otherwise it only selects.
      if (cur >= 0 && FCheckboxes && !shift.Contains(ssCtrl)) {
        if (TListItem* item = ItemAt(cur)) item->SetChecked(!item->Checked());
      } else if (cur >= 0) {
        if (FMultiSelect && shift.Contains(ssCtrl))
          ChangeState(cur, !IsSelectedIndex(cur), true);
        else if (!IsSelectedIndex(cur))
          ChangeState(cur, true, true);
      }
      key = 0;
      return;
    case VK_F2:
      if (cur >= 0) EditItem(cur);
      key = 0;
      return;
    case 'A':
      if (shift.Contains(ssCtrl)) {
        SelectAll();
        key = 0;
      }
      return;
    default: return;
  }
  key = 0;
  if (n == 0) return;
  // With no focus every movement key lands on item 0. Targets are clamped to the list: Page Up
  // from item 1 with a page of 10 gives -9, which becomes 0.
  if (cur < 0) target = 0;
  MoveFocus(std::clamp(target, 0, n - 1), shift);
}

// --- pointer

void TCustomListView::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // Whether the view had focus is recorded before it is taken. Any edit ends with its text taken,
  // and a pending slow-click edit is cancelled.
  TObject* self = this;
  const bool hadFocus = Focused();
  if (!hadFocus && CanFocus()) {
    SetFocus();
    if (!IsLiveObject(self)) return;
  }
  if (IsEditing()) {
    EndEdit(true);
    if (!IsLiveObject(self)) return;
  }
  if (HandleAllocated()) KillTimer(FHandle, kEditTimer);
  FEditPending = false;
  FClickIndex = -1;
  TListItem* hit = GetItemAt(x, y);
  const int index = hit ? hit->Index() : -1;
  // A double click skips all selection handling.
  if (button == mbLeft && !shift.Contains(ssDouble)) {
    if (index >= 0 && FCheckboxes) {
      TRect icon = ItemRect(index, drIcon);
      // The check box is hit within the 16 pixels left of the icon.
      if (x >= icon.Left - 16 && x < icon.Left) {
        hit->SetChecked(!hit->Checked());
        if (!IsLiveObject(self)) return;
      }
    }
    // This is computed before the selection changes. A click on the label of an item that was
    // already focused and selected, while the view had focus, arms a slow-click edit.
    const bool wasCurrent = index >= 0 && hadFocus && IsFocusedIndex(index) && IsSelectedIndex(index);
    if (index < 0) {
      // A click on empty space clears the selection unless Ctrl is held in multi-select.
      if (!(FMultiSelect && shift.Contains(ssCtrl)) && !ClearSelectionLive()) return;
    } else if (FMultiSelect && shift.Contains(ssShift)) {
      MoveFocus(index, shift);
    } else if (FMultiSelect && shift.Contains(ssCtrl)) {
      if (!ChangeState(index, !IsSelectedIndex(index), true)) return;
      FAnchor = index;
    } else if (!(IsSelectedIndex(index) && FMultiSelect && SelCount() > 1)) {
      if (!SelectOnly(index)) return;
      FAnchor = index;
    } else if (!ChangeState(index, true, true)) {
      return;
    }
    if (!IsLiveObject(self)) return;
    if (wasCurrent) {
      TRect label = ItemRect(index, drLabel);
      if (x >= label.Left && x < label.Right) FClickIndex = index;
    }
  } else if (button == mbRight && index >= 0 && !IsSelectedIndex(index)) {
    if (!SelectOnly(index)) return;
    FAnchor = index;
  }
  TCustomControl::MouseDown(button, shift, x, y);
}

bool TCustomListView::ClearSelectionLive() {
  // Returns whether the view survived the selection handlers.
  TObject* self = this;
  ClearSelection();
  return IsLiveObject(self);
}

void TCustomListView::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  // The edit timer starts only if the button is released over the same item the press armed.
  if (button == mbLeft && FClickIndex >= 0 && !FReadOnly && IndexAt(x, y) == FClickIndex) StartEditTimer();
  FClickIndex = -1;
  TCustomControl::MouseUp(button, shift, x, y);
}

// The base handler gets the first chance. Notches are -delta/WHEEL_DELTA, so a delta of -240 gives
// 2 and anything under one notch is dropped. Report view moves FPosY by notches*kWheelLines, list
// view moves FPosX by notches, and icon views move FPosY by notches*kWheelLines*RowHeight.
bool TCustomListView::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
  TObject* self = this;
  if (TCustomControl::DoMouseWheel(shift, delta, pos)) return true;
  if (!IsLiveObject(self)) return true;
  const int notches = -delta / WHEEL_DELTA;
  if (notches == 0) return true;
  switch (FViewStyle) {
    case vsReport: ScrollTo(FPosX, FPosY + notches * kWheelLines); break;
    case vsList: ScrollTo(FPosX + notches, FPosY); break;
    default: ScrollTo(FPosX, FPosY + notches * kWheelLines * RowHeight()); break;
  }
  return true;
}

void TCustomListView::DoExit() {
  // Repaints after focus leaves the view.
  TCustomControl::DoExit();
  Invalidate();
}

// --- messages

void TCustomListView::HeaderNotify(TMessage& m) {
  auto* nm = reinterpret_cast<NMHEADER*>(m.LParam);
  m.Result = 0;
  // All header notices are ignored while FSyncingHeader is set.
  if (!nm || FSyncingHeader) return;
  const int col = nm->iItem;
  const bool valid = col >= 0 && col < FColumns->Count();
  switch (nm->hdr.code) {
    case HDN_ITEMCLICK:
      if (!valid || !FColumnClick) return;
      {
        TObject* self = this;
        NotifyParent(LVN_COLUMNCLICK, -1, col);
        // The column count is checked again after the parent's reply, since handlers may remove
        // columns.
        if (!IsLiveObject(self) || col >= FColumns->Count()) return;
        if (OnColumnClick) OnColumnClick(this, FColumns->Items(col));
      }
      return;
    case HDN_ITEMCHANGING:
      // Widths stay within the column's limits.
      if (valid && nm->pitem && (nm->pitem->mask & HDI_WIDTH))
        nm->pitem->cxy = FColumns->Items(col)->Clamped(std::max(0, nm->pitem->cxy));
      return;
    case HDN_ITEMCHANGED:
      // The dragged width is stored straight into FWidth, without Changed, and any edit is
      // cancelled before the items are laid out again.
      if (valid && nm->pitem && (nm->pitem->mask & HDI_WIDTH)) {
        if (IsEditing()) EndEdit(false);
        FColumns->Items(col)->FWidth = std::max(0, nm->pitem->cxy);
        ItemsChanged();
      }
      return;
    case HDN_ENDDRAG:
      // The order is changed only when it holds every column: the column is taken out, then
      // inserted at its clamped iOrder. For example, [0,1,2] with column 0 dropped at 2 becomes
      // [1,2] and then [1,2,0].
      if (valid && nm->pitem && int(FColumnOrder.size()) == FColumns->Count()) {
        auto& o = FColumnOrder;
        o.erase(std::remove(o.begin(), o.end(), col), o.end());
        o.insert(o.begin() + std::clamp(nm->pitem->iOrder, 0, int(o.size())), col);
        Invalidate();
      }
      return;
    case HDN_DIVIDERDBLCLICK:
      if (valid) FColumns->Items(col)->SetWidth(-2);  // fitted to its widest text
      return;
    default: return;
  }
}

void TCustomListView::WMLVMessage(TMessage& m) {
  // WParam carries the item or column index for most messages.
  const int index = int(intptr_t(m.WParam));
  m.Result = 0;
  switch (m.Msg) {
    case LVM_GETITEMCOUNT: m.Result = ItemCount(); return;
    case LVM_GETCOUNTPERPAGE: m.Result = VisibleRowCount(); return;
    case LVM_GETTOPINDEX: {
      // Icon views report a top index of 0.
      TListItem* top = FViewStyle == vsReport || FViewStyle == vsList ? TopItem() : nullptr;
      m.Result = top ? top->Index() : 0;
      return;
    }
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(m.LParam);
      if (!r || index < 0 || index >= ItemCount()) return;
      // On entry Left holds the LVIR code, and the rectangle then replaces it. Unknown codes give
      // the item's bounds.
      int code = r->Left;
      *r = ItemRect(index, code == LVIR_ICON    ? drIcon
                           : code == LVIR_LABEL ? drLabel
                           : code == LVIR_SELECTBOUNDS ? drSelectBounds
                                                        : drBounds);
      m.Result = TRUE;
      return;
    }
    case LVM_GETSUBITEMRECT: {
      auto* r = reinterpret_cast<RECT*>(m.LParam);
      if (!r || index < 0 || index >= ItemCount() || FViewStyle != vsReport) return;
      // Top holds the sub-item and Left the LVIR code. Sub-item 0, with any code but bounds, gives
      // the icon or label. Otherwise widths are added in display order. For example, with order
      // [2,0,1] and widths 50, 60 and 70, sub-item 1 starts 120 pixels right of the row, and
      // sub-item 0 with bounds gives the whole row.
      int sub = r->Top;
      if (sub < 0 || sub >= std::max(1, FColumns->Count())) return;
      TRect bounds = ItemRect(index, drBounds);
      if (sub == 0 && r->Left != LVIR_BOUNDS) {
        *r = ItemRect(index, r->Left == LVIR_ICON ? drIcon : drLabel);
      } else {
        int x = bounds.Left;
        for (int c : FColumnOrder) {
          if (c >= FColumns->Count()) continue;  // columns removed inside an update bracket
          int w = FColumns->Items(c)->Width();
          if (c == sub) {
            *r = Rect(x, bounds.Top, x + w, bounds.Bottom);
            break;
          }
          x += w;
        }
        if (sub == 0) *r = bounds;
      }
      m.Result = TRUE;
      return;
    }
    case LVM_SCROLL: Scroll(int(intptr_t(m.WParam)), int(m.LParam)); m.Result = TRUE; return;
    case LVM_GETHEADER: m.Result = LRESULT(FHeaderHandle); return;
    case LVM_HITTEST: {
      auto* info = reinterpret_cast<LVHITTESTINFO*>(m.LParam);
      if (!info) {
        m.Result = -1;
        return;
      }
      // A point inside an item's area but off its icon and label misses, unless report view uses
      // row select. Points above the header band report LVHT_ABOVE.
      info->iItem = IndexAt(info->pt.X, info->pt.Y);
      info->iSubItem = 0;
      info->flags = LVHT_NOWHERE;
      if (info->iItem >= 0) {
        TRect icon = ItemRect(info->iItem, drIcon), label = ItemRect(info->iItem, drLabel);
        if (icon.Contains(info->pt)) info->flags = LVHT_ONITEMICON;
        else if (label.Contains(info->pt)) info->flags = LVHT_ONITEMLABEL;
        else if (FViewStyle == vsReport && FRowSelect) info->flags = LVHT_ONITEMLABEL;
        else info->iItem = -1;
      } else if (info->pt.Y < (FViewStyle == vsReport ? FHeaderBottom : 0)) {
        info->flags = LVHT_ABOVE;
      }
      m.Result = info->iItem;
      return;
    }
    case LVM_ENSUREVISIBLE: MakeIndexVisible(index, m.LParam != 0); m.Result = TRUE; return;
    case LVM_GETNEXTITEM: {
      TListItem* start = index >= 0 && index < ItemCount() ? ItemAt(index) : nullptr;
      TListItem* next = GetNextItem(start, UINT(m.LParam));
      m.Result = next ? next->Index() : -1;
      return;
    }
    case LVM_GETSELECTEDCOUNT: m.Result = SelCount(); return;
    case LVM_GETITEMSTATE:
      m.Result = LRESULT(((IsSelectedIndex(index) ? LVIS_SELECTED : 0) | (IsFocusedIndex(index) ? LVIS_FOCUSED : 0)) &
                         UINT(m.LParam));
      return;
    case LVM_SETITEMSTATE: {
      auto* item = reinterpret_cast<const LVITEM*>(m.LParam);
      if (!item) return;
      // States outside stateMask keep their current value. Index -1 applies the state to every
      // item and stops if the view dies.
      auto apply = [&](int i) {
        bool sel = (item->stateMask & LVIS_SELECTED) ? (item->state & LVIS_SELECTED) != 0 : IsSelectedIndex(i);
        bool foc = (item->stateMask & LVIS_FOCUSED) ? (item->state & LVIS_FOCUSED) != 0 : IsFocusedIndex(i);
        return ChangeState(i, sel, foc);
      };
      if (index == -1) {
        for (int i = 0; i < ItemCount(); ++i)
          if (!apply(i)) return;
      } else if (index >= 0 && index < ItemCount()) {
        apply(index);
      } else {
        return;
      }
      m.Result = TRUE;
      return;
    }
    case LVM_SETITEMCOUNT:
      // Any count in range succeeds, but only an owner-data view applies it.
      if (index < 0 || index > kMaxListViewItems) return;
      if (FOwnerData) FItems->SetCount(index);
      m.Result = TRUE;
      return;
    case LVM_DELETEITEM:
      if (FOwnerData || index < 0 || index >= ItemCount()) return;
      FItems->Delete(index);
      m.Result = TRUE;
      return;
    case LVM_DELETEALLITEMS:
      if (FOwnerData) FItems->SetCount(0);
      else FItems->Clear();
      m.Result = TRUE;
      return;
    case LVM_GETCOLUMNWIDTH:
      if (FViewStyle == vsList) m.Result = Grid().CellW;
      else if (index >= 0 && index < FColumns->Count()) m.Result = FColumns->Items(index)->Width();
      return;
    // The low word of LParam is read as a signed 16-bit width, so 0xFFFE gives -2.
    case LVM_SETCOLUMNWIDTH:
      // -1 and -2 fit the column (to its texts, and its caption); other negative widths are refused.
      if (index < 0 || index >= FColumns->Count() || int16_t(LOWORD(WPARAM(m.LParam))) < -2) return;
      FColumns->Items(index)->SetWidth(int(int16_t(LOWORD(WPARAM(m.LParam)))));
      m.Result = TRUE;
      return;
    case LVM_GETVIEWRECT: {
      auto* r = reinterpret_cast<RECT*>(m.LParam);
      if (!r) return;
      const TGrid g = Grid();
      TPoint o = ViewOrigin();
      int w = 0, h = 0;
      switch (FViewStyle) {
        case vsReport: w = TotalColumnsWidth(); h = detail::ClampControlSize(int64_t(g.Count) * g.CellH); break;
        case vsList:
          w = detail::ClampControlSize(int64_t(g.Columns()) * g.CellW);
          h = std::min(g.Count, g.Lines) * g.CellH;
          break;
        default: w = std::min(g.Count, g.Lines) * g.CellW; h = g.ContentHeight(); break;
      }
      *r = Rect(-o.X, g.Top - o.Y, -o.X + w, g.Top - o.Y + h);
      m.Result = TRUE;
      return;
    }
    case LVM_GETORIGIN: {
      auto* p = reinterpret_cast<POINT*>(m.LParam);
      if (!p) return;
      *p = ViewOrigin();
      m.Result = TRUE;
      return;
    }
    case LVM_GETCOLUMNORDERARRAY: {
      auto* out = reinterpret_cast<int*>(m.LParam);
      // WParam must leave room for the whole order.
      if (!out || index < int(FColumnOrder.size())) return;
      std::copy(FColumnOrder.begin(), FColumnOrder.end(), out);
      m.Result = TRUE;
      return;
    }
    case LVM_SETCOLUMNORDERARRAY: {
      auto* in = reinterpret_cast<const int*>(m.LParam);
      if (!in || index != FColumns->Count()) return;
      // The array must be a permutation of 0..Count-1: [2,0,1] sorts to [0,1,2] and is taken, and
      // [0,0,2] is refused. The header is given the same order.
      std::vector<int> order(in, in + index), sorted = order;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < index; ++i)
        if (sorted[size_t(i)] != i) return;  // not a permutation of the columns
      FColumnOrder = order;
      if (FHeaderHandle) SendMessage(FHeaderHandle, HDM_SETORDERARRAY, WPARAM(index), m.LParam);
      Invalidate();
      m.Result = TRUE;
      return;
    }
    case LVM_EDITLABEL:
      // Returns the editor's window handle on success.
      m.Result = EditItem(index) ? LRESULT(FEditor->Handle()) : 0;
      return;
    case LVM_CANCELEDITLABEL: EndEdit(false); return;
    default: TCustomControl::Dispatch(m); return;
  }
}

void TCustomListView::Dispatch(TMessage& m) {
  switch (m.Msg) {
    // Arrow keys and characters are asked for. Erasing is reported as done, so the background is
    // not erased.
    case WM_GETDLGCODE: m.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; return;
    case WM_ERASEBKGND: m.Result = 1; return;
    case WM_NOTIFY: {
      auto* nm = reinterpret_cast<const NMHDR*>(m.LParam);
      if (nm && FHeaderHandle && nm->hwndFrom == FHeaderHandle) {
        HeaderNotify(m);
        return;
      }
      break;
    }
    case CN_NOTIFY: m.Result = 0; return;  // our own notifications coming back from the parent
    case WM_VSCROLL:
    case WM_HSCROLL:
      // A zero LParam means the window's own scroll bars rather than a scroll bar control.
      // Scrolling cancels any edit.
      if (m.LParam == 0 && HandleAllocated()) {
        if (IsEditing()) EndEdit(false);
        ListViewScroll(m.Msg, LOWORD(m.WParam));
        m.Result = 0;
        return;
      }
      break;
    case WM_TIMER:
      if (m.WParam == kEditTimer) {
        KillTimer(FHandle, kEditTimer);
        // The edit starts only if the slow click is still pending, an item has focus, and the view
        // has focus.
        if (FEditPending && FocusIndex() >= 0 && Focused()) EditItem(FocusIndex());
        FEditPending = false;
        return;
      }
      break;
    case WM_LBUTTONDBLCLK:
      // A double click cancels the pending slow-click edit.
      if (HandleAllocated()) KillTimer(FHandle, kEditTimer);
      FEditPending = false;
      break;
    case WM_SIZE: {
      // The client area is final only now (scroll bars come and go with it).
      TObject* self = this;
      TCustomControl::Dispatch(m);
      if (!IsLiveObject(self) || !HandleAllocated()) return;
      if (FHeaderHandle) LayoutHeader();
      UpdateScrollInfo();
      return;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      TObject* self = this;
      TCustomControl::Dispatch(m);
      if (IsLiveObject(self)) Invalidate();
      return;
    }
    default:
      // The 0x100 messages from LVM_FIRST go to WMLVMessage, which passes unknown ones to the
      // base.
      if (m.Msg >= LVM_FIRST && m.Msg < LVM_FIRST + 0x100) {
        WMLVMessage(m);
        return;
      }
      break;
  }
  TCustomControl::Dispatch(m);
}

}  // namespace qx
