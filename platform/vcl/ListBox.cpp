// TCustomListBox: properties, the Items string list and the notifications the
// list box gets back from its parent.
#include <algorithm>

#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"

namespace qx {

namespace detail {

LRESULT TListBoxStrings::Send(UINT msg, WPARAM wParam, LPARAM lParam) const {
  // Through the window when there is one, so every link of its procedure sees it.
  if (FListBox->HandleAllocated()) return SendMessage(FListBox->Handle(), msg, wParam, lParam);
  return FListBox->Perform(msg, wParam, lParam);
}

int TListBoxStrings::Count() const { return int(Send(LB_GETCOUNT, 0, 0)); }

String TListBoxStrings::Get(int index) const {
  // LB_GETTEXTLEN counts characters without the terminator, so the buffer holds one more. The
  // result is trimmed to what LB_GETTEXT reports, capped at len, and a negative reply gives an
  // empty string.
  const LRESULT len = Send(LB_GETTEXTLEN, WPARAM(index), 0);
  if (len == LB_ERR) Error(u"List index out of bounds (%d)", index);
  String s(size_t(len) + 1, u'\0');
  const LRESULT got = Send(LB_GETTEXT, WPARAM(index), LPARAM(s.data()));
  s.resize(got < 0 ? 0 : std::min(size_t(got), size_t(len)));
  return s;
}

TObject* TListBoxStrings::GetObject(int index) const {
  const LRESULT data = Send(LB_GETITEMDATA, WPARAM(index), 0);
  if (data == LB_ERR) Error(u"List index out of bounds (%d)", index);
  return reinterpret_cast<TObject*>(data);
}

void TListBoxStrings::PutObject(int index, TObject* object) {
  if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
  Send(LB_SETITEMDATA, WPARAM(index), LPARAM(object));
}

void TListBoxStrings::Put(int index, const String& s) {
  // Replacing keeps the item's object and selection.
  const int selected = index >= 0 && index < Count() ? int(Send(LB_GETSEL, WPARAM(index), 0)) : 0;
  const int itemIndex = FListBox->ItemIndex();
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
  if (FListBox->MultiSelect()) {
    // In multi-select, LB_SETSEL takes the flag in wParam and the index in lParam. In
    // single-select, the current item is restored only if it was the one replaced.
    if (selected > 0) Send(LB_SETSEL, TRUE, LPARAM(index));
  } else if (itemIndex == index) {
    Send(LB_SETCURSEL, WPARAM(index), 0);
  }
}

int TListBoxStrings::Add(const String& s) {
  // LB_ADDSTRING returns the item's actual index, which may be a sorted position. Negative results
  // (LB_ERR, LB_ERRSPACE) are raised as EOutOfResources.
  const LRESULT r = Send(LB_ADDSTRING, 0, LPARAM(s.c_str()));
  if (r < 0) throw EOutOfResources("Out of system resources");
  return int(r);
}

int TListBoxStrings::AddObject(const String& s, TObject* object) {
  const int index = Add(s);
  // Uses the index returned by Add, so the object lands on the new item even when the list is
  // sorted.
  Send(LB_SETITEMDATA, WPARAM(index), LPARAM(object));
  return index;
}

void TListBoxStrings::Insert(int index, const String& s) {
  // index may equal Count, which appends at the end.
  if (index < 0 || index > Count()) Error(u"List index out of bounds (%d)", index);
  if (Send(LB_INSERTSTRING, WPARAM(index), LPARAM(s.c_str())) < 0) throw EOutOfResources("Out of system resources");
}

void TListBoxStrings::Delete(int index) {
  if (Send(LB_DELETESTRING, WPARAM(index), 0) == LB_ERR) Error(u"List index out of bounds (%d)", index);
}

void TListBoxStrings::Clear() { Send(LB_RESETCONTENT, 0, 0); }

int TListBoxStrings::IndexOf(const String& s) const {
  // A start of -1 searches the whole list. The result is -1 (LB_ERR) when no item matches.
  return int(Send(LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(s.c_str())));
}

void TListBoxStrings::Exchange(int index1, int index2) {
  if (index1 == index2) return;
  // Redraw is suspended for the base class's swap. EndUpdate runs whether it succeeds or throws.
  BeginUpdate();
  try {
    TStrings::Exchange(index1, index2);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListBoxStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  // Same pattern as Exchange: one redraw after the base move, even when it throws.
  BeginUpdate();
  try {
    TStrings::Move(curIndex, newIndex);
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TListBoxStrings::SetUpdateState(bool updating) {
  // WM_SETREDRAW FALSE stops repainting while an update is open, and TRUE resumes it.
  if (FListBox->HandleAllocated()) SendMessage(FListBox->Handle(), WM_SETREDRAW, updating ? FALSE : TRUE, 0);
  else FListBox->Perform(WM_SETREDRAW, updating ? FALSE : TRUE, 0);
}

}  // namespace detail

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TCustomControl(AOwner), FItems(std::make_unique<detail::TListBoxStrings>(this)) {
  // No csClickEvents nor csDoubleClicks: OnClick and OnDblClick come from the
  // list's own LBN_SELCHANGE and LBN_DBLCLK.
  FControlStyle = {csSetCaption, csCaptureMouse};
  FWidth = 121;
  FHeight = 97;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FBorderStyle = bsSingle;
}

// Destroying runs before the items go, so the control is marked as going away first.
TCustomListBox::~TCustomListBox() {
  Destroying();
  // A handler reached through the parent must not find the items half gone.
  FList.clear();
}

// --- properties

void TCustomListBox::SetStyle(TListBoxStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  // Only the variable style keeps a height per item, so every item is measured again.
  if (FStyle == lbOwnerDrawVariable)
    for (int i = 0; i < int(FList.size()); ++i) FList[size_t(i)].Height = MeasuredHeight(i);
  ApplyIntegralHeight();
  UpdateScrollInfo();
  InvalidateList();
}

void TCustomListBox::SetItemHeight(int value) {
  // Values outside 1..kMaxItemHeight are ignored rather than clamped.
  if (value < 1 || value > kMaxItemHeight || value == FItemHeight) return;
  FItemHeight = value;
  ApplyIntegralHeight();
  UpdateScrollInfo();
  InvalidateList();
}

void TCustomListBox::SetColumns(int value) {
  if (value < 0 || value == FColumns) return;
  FColumns = value;
  // The column width is reset to 0, as Resize does, and the top index is clamped against the new
  // layout.
  FColumnWidth = 0;
  FTopIndex = ClampTop(FTopIndex);
  if (FHandle) {
    // The bar of the other direction goes.
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // With zero range, page and position, the bar of the direction no longer used is emptied. A
    // multi-column list scrolls sideways, so its vertical bar is cleared, and vice versa.
    SetScrollInfo(FHandle, MultiColumn() ? SB_VERT : SB_HORZ, &info, TRUE);
  }
  UpdateScrollInfo();
  InvalidateList();
}

void TCustomListBox::SetMultiSelect(bool value) {
  if (value == FMultiSelect) return;
  FMultiSelect = value;
  // The single selection becomes the one selected item, and back.
  if (FMultiSelect) {
    // Turning multi-select on makes the current item the only selected one and sets the anchor
    // there. Turning it off keeps the lowest selected index as the current item and caret.
    for (TItem& item : FList) item.Selected = false;
    if (FCurSel >= 0) FList[size_t(FCurSel)].Selected = true;
    FAnchor = FCurSel;
  } else {
    FCurSel = -1;
    for (int i = 0; i < int(FList.size()); ++i)
      if (FList[size_t(i)].Selected && FCurSel < 0) FCurSel = i;
    for (TItem& item : FList) item.Selected = false;
    if (FCurSel >= 0) FCaret = FCurSel;
  }
  InvalidateList();
}

void TCustomListBox::SetExtendedSelect(bool value) { FExtendedSelect = value; }

void TCustomListBox::SetSorted(bool value) {
  if (value == FSorted) return;
  FSorted = value;
  // Turning sorting off keeps the current order.
  if (FSorted) SortItems();
}

void TCustomListBox::SetIntegralHeight(bool value) {
  if (value == FIntegralHeight) return;
  FIntegralHeight = value;
  ApplyIntegralHeight();
}

void TCustomListBox::SetBorderStyle(TBorderStyle value) {
  // Any style other than bsNone is treated as bsSingle.
  value = value == bsNone ? bsNone : bsSingle;
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  if (FHandle) {
    LONG ex = GetWindowLong(FHandle, GWL_EXSTYLE);
    ex = value == bsSingle ? (ex | LONG(WS_EX_CLIENTEDGE)) : (ex & ~LONG(WS_EX_CLIENTEDGE));
    SetWindowLong(FHandle, GWL_EXSTYLE, ex);
    // SWP_FRAMECHANGED makes the window recompute its frame, so the new client edge shows at once.
    SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  }
  ApplyIntegralHeight();
  UpdateScrollInfo();
}

void TCustomListBox::SetBounds(int left, int top, int width, int height) {
  // The height is trimmed to whole rows plus the frame. With height 90, a 4-pixel frame and
  // 16-pixel rows: (90-4)/16 = 5 rows, so height becomes 84. At least one row is assumed, and the
  // min never makes the control taller. Nothing is trimmed while loading; Loaded applies it
  // afterwards.
  if (FIntegralHeight && FStyle != lbOwnerDrawVariable && !IsReading()) {
    const int64_t frame = FBorderStyle == bsSingle ? 2 * GetSystemMetrics(SM_CYEDGE) : 0;
    const int64_t row = RowHeight();
    const int64_t rows = std::max<int64_t>(1, (height - frame) / row);
    height = int(std::min<int64_t>(height, rows * row + frame));
  }
  TCustomControl::SetBounds(left, top, width, height);
}

void TCustomListBox::ApplyIntegralHeight() {
  if (FIntegralHeight) SetBounds(FLeft, FTop, FWidth, FHeight);
}

// --- public methods, each one message

namespace {
LRESULT SendTo(TCustomListBox* lb, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Same routing as TListBoxStrings::Send: through the window when one exists, otherwise through
  // Perform.
  if (lb->HandleAllocated()) return SendMessage(lb->Handle(), msg, wParam, lParam);
  return lb->Perform(msg, wParam, lParam);
}
[[noreturn]] void IndexError(int index) {
  throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
}
}  // namespace

int TCustomListBox::ItemIndex() {
  // In multi-select, the caret item counts as the item index. Any negative reply becomes -1.
  const LRESULT r = SendTo(this, FMultiSelect ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0);
  return r < 0 ? -1 : int(r);
}

void TCustomListBox::SetItemIndex(int value) {
  // No message is sent when the value is unchanged.
  if (ItemIndex() == value) return;
  if (FMultiSelect) SendTo(this, LB_SETCARETINDEX, WPARAM(value), FALSE);
  else SendTo(this, LB_SETCURSEL, WPARAM(value), 0);
}

int TCustomListBox::TopIndex() { return int(SendTo(this, LB_GETTOPINDEX, 0, 0)); }

void TCustomListBox::SetTopIndex(int value) {
  if (TopIndex() != value) SendTo(this, LB_SETTOPINDEX, WPARAM(value), 0);
}

bool TCustomListBox::Selected(int index) {
  const LRESULT r = SendTo(this, LB_GETSEL, WPARAM(index), 0);
  if (r == LB_ERR) IndexError(index);
  return r > 0;
}

void TCustomListBox::SetSelected(int index, bool value) {
  if (FMultiSelect) {
    // The negative-index check matters because LB_SETSEL with -1 would affect every item instead
    // of failing.
    if (index < 0 || SendTo(this, LB_SETSEL, value ? TRUE : FALSE, LPARAM(index)) == LB_ERR) IndexError(index);
    return;
  }
  if (index < 0 || index >= Count()) IndexError(index);
  if (value) SetItemIndex(index);
  else if (ItemIndex() == index) SetItemIndex(-1);
}

int TCustomListBox::SelCount() { return int(SendTo(this, LB_GETSELCOUNT, 0, 0)); }

int TCustomListBox::ItemAtPos(TPoint pos, bool existing) {
  bool inside = false;
  const int index = IndexAt(pos, inside);
  if (inside && index >= 0) return index;
  // With existing false, a point past the items gives Count, the position after the last item.
  return existing ? -1 : Count();
}

TRect TCustomListBox::ItemRect(int index) {
  const int count = Count();
  RECT r{};
  if (index == 0 || (index > 0 && index < count)) {
    SendTo(this, LB_GETITEMRECT, WPARAM(index), LPARAM(&r));
  } else if (index > 0 && index == count) {
    SendTo(this, LB_GETITEMRECT, WPARAM(index - 1), LPARAM(&r));
    const int h = r.Bottom - r.Top;
    r.Top += h;
    r.Bottom += h;
  }
  return r;
}

void TCustomListBox::Clear() { FItems->Clear(); }

void TCustomListBox::ClearSelection() {
  if (FMultiSelect) SendTo(this, LB_SETSEL, FALSE, -1);
  else SetItemIndex(-1);
}

void TCustomListBox::SelectAll() {
  if (FMultiSelect) SendTo(this, LB_SETSEL, TRUE, -1);
}

void TCustomListBox::DeleteSelected() {
  if (FMultiSelect) {
    // Deletes from the end so the indexes of items not yet visited stay valid.
    for (int i = Count() - 1; i >= 0; --i)
      if (Selected(i)) FItems->Delete(i);
  } else if (const int i = ItemIndex(); i >= 0) {
    FItems->Delete(i);
  }
}

void TCustomListBox::AddItem(const String& item, TObject* object) { FItems->AddObject(item, object); }

// --- window

void TCustomListBox::CreateParams(TCreateParams& p) {
  TCustomControl::CreateParams(p);
  p.Style |= LBS_HASSTRINGS | LBS_NOTIFY;
  if (FSorted) p.Style |= LBS_SORT;
  if (FMultiSelect) p.Style |= FExtendedSelect ? LBS_EXTENDEDSEL : LBS_MULTIPLESEL;
  // Columns > 0 makes a multi-column list that scrolls horizontally. Otherwise it scrolls
  // vertically.
  p.Style |= FColumns > 0 ? (LBS_MULTICOLUMN | WS_HSCROLL) : WS_VSCROLL;
  if (FStyle == lbOwnerDrawFixed) p.Style |= LBS_OWNERDRAWFIXED;
  if (FStyle == lbOwnerDrawVariable) p.Style |= LBS_OWNERDRAWVARIABLE;
  if (!FIntegralHeight) p.Style |= LBS_NOINTEGRALHEIGHT;
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
  // The horizontal and vertical redraw styles are removed, so a resize does not repaint the whole
  // window.
  p.WindowClassStyle &= ~UINT(CS_HREDRAW | CS_VREDRAW);
}

void TCustomListBox::CreateWnd() {
  TCustomControl::CreateWnd();
  UpdateScrollInfo();
}

void TCustomListBox::Loaded() {
  TCustomControl::Loaded();
  ApplyIntegralHeight();
}

void TCustomListBox::Resize() {
  FColumnWidth = 0;
  FTopIndex = ClampTop(FTopIndex);
  UpdateScrollInfo();
  TCustomControl::Resize();
}

void TCustomListBox::FontChanged(TObject* sender) {
  TCustomControl::FontChanged(sender);
  if (FStyle == lbStandard) {
    ApplyIntegralHeight();
    UpdateScrollInfo();
  }
}

bool TCustomListBox::WantsKey(WORD key) const {
  switch (key) {
    case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT: return true;
    default: return TCustomControl::WantsKey(key);
  }
}

void TCustomListBox::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CN_DRAWITEM: CNDrawItem(m); return;
    case CN_MEASUREITEM: CNMeasureItem(m); return;
    case CN_COMMAND: CNCommand(m); return;
    case WM_NCPAINT: WMNCPaint(m); return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      TObject* self = this;
      TCustomControl::Dispatch(m);
      // The base handler may free the control, so nothing more is touched unless it is still
      // alive. Focus changes then clear FSearch, repaint the caret item and notify with the
      // matching LBN code.
      if (!IsLiveObject(self)) return;
      FSearch.clear();
      InvalidateItem(FCaret);
      Notify(m.Msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return;
    }
    default: break;
  }
  TCustomControl::Dispatch(m);
}

void TCustomListBox::DefaultHandler(TMessage& m) {
  // List messages are handled by ListMessage before the base default handler sees them.
  if (ListMessage(m)) return;
  TCustomControl::DefaultHandler(m);
}

void TCustomListBox::CNCommand(TMessage& m) {
  switch (HIWORD(m.WParam)) {
    case LBN_SELCHANGE: Click(); break;
    case LBN_DBLCLK: DblClick(); break;
    default: break;
  }
  // The command is always marked handled, whatever the notification code was.
  m.Result = 0;
}

void TCustomListBox::MeasureItem(int index, int& height) {
  if (OnMeasureItem) OnMeasureItem(this, index, height);
}

void TCustomListBox::CNMeasureItem(TMessage& m) {
  auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(m.LParam);
  if (!mis) return;
  // FItemHeight is the default, OnMeasureItem may change it, and the reported height is at least
  // 1. Result 1 tells the sender the item was measured.
  int h = FItemHeight;
  MeasureItem(int(mis->itemID), h);
  mis->itemHeight = UINT(std::max(1, h));
  m.Result = 1;
}

void TCustomListBox::SortItems() {
  if (FList.empty()) return;
  // Selection and caret follow their items.
  const TItem* sel = FCurSel >= 0 ? &FList[size_t(FCurSel)] : nullptr;
  const TItem* caret = FCaret >= 0 && FCaret < int(FList.size()) ? &FList[size_t(FCaret)] : nullptr;
  std::vector<size_t> order(FList.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Case-insensitive comparison. The stable sort keeps items with equal text in their old order.
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    return AnsiCompareText(FList[a].Text, FList[b].Text) < 0;
  });
  std::vector<TItem> sorted;
  sorted.reserve(FList.size());
  int newSel = -1, newCaret = -1;
  for (size_t i = 0; i < order.size(); ++i) {
    if (sel == &FList[order[i]]) newSel = int(i);
    if (caret == &FList[order[i]]) newCaret = int(i);
    sorted.push_back(std::move(FList[order[i]]));
  }
  FList = std::move(sorted);
  FCurSel = newSel;
  FCaret = newCaret;
  // The anchor is reset to the caret's new position.
  FAnchor = FCaret;
  InvalidateList();
}

}  // namespace qx
