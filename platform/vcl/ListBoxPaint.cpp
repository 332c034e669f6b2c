// TCustomListBox: geometry (rows, columns, the top item), the window's scroll
// bars in items, and painting. Only the items that show are laid out and
// drawn, so a long list costs what its window shows.
#include <algorithm>

#include "platform/gfx/Text.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Gdi.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

// --- geometry

int TCustomListBox::RowHeight() const {
  // Owner-draw styles use FItemHeight; the standard style uses the font height, kept at least 1 so
  // RowsPerColumn, PageSize and IndexAt never divide by zero.
  if (FStyle != lbStandard) return FItemHeight;
  return std::max(1, GetFontMetrics(FFont->Desc()).Height);
}

// Per-item heights exist only in variable owner-draw, where a stored height below 1 counts as 1;
// any other style or an index past the list gets the row height.
int TCustomListBox::HeightOf(int index) const {
  if (FStyle == lbOwnerDrawVariable && index >= 0 && index < int(FList.size()))
    return std::max(1, FList[size_t(index)].Height);
  return RowHeight();
}

TRect TCustomListBox::ListClient() const {
  if (FHandle) return ClientRect();
  // Before the window exists: the sunken edge is what the window will take.
  const int e = FBorderStyle == bsSingle ? 2 * GetSystemMetrics(SM_CXEDGE) : 0;
  return Rect(0, 0, std::max(0, FWidth - e), std::max(0, FHeight - e));
}

// At least one row, even when the client is shorter than a row.
int TCustomListBox::RowsPerColumn() const { return std::max(1, ListClient().Height() / RowHeight()); }

int TCustomListBox::ColumnWidth() const {
  // A width set by LB_SETCOLUMNWIDTH wins; otherwise the client width is shared evenly among
  // FColumns.
  if (FColumnWidth > 0) return FColumnWidth;
  return std::max(1, ListClient().Width() / std::max(1, FColumns));
}

// Counts what fits whole: columns when multi-column, rows for fixed heights, and for variable
// heights the items from the top that fit completely. Heights 10, 20, 30 in a 45-pixel client give
// 10 and 30 (two items), then 60 stops the count at 2.
int TCustomListBox::PageSize() const {
  const TRect client = ListClient();
  if (MultiColumn()) return std::max(1, client.Width() / ColumnWidth());
  if (FStyle != lbOwnerDrawVariable) return std::max(1, client.Height() / RowHeight());
  int n = 0;
  int64_t y = 0;
  for (int i = FTopIndex; i < int(FList.size()); ++i) {
    y += HeightOf(i);
    if (y > client.Height()) break;
    ++n;
  }
  return std::max(1, n);
}

int TCustomListBox::MaxTop() const {
  const int count = int(FList.size());
  if (count == 0) return 0;
  const TRect client = ListClient();
  if (MultiColumn()) {
    const int rows = RowsPerColumn();
    const int columns = (count + rows - 1) / rows;
    const int visible = std::max(1, client.Width() / ColumnWidth());
    // 25 items, 10 rows and 2 visible columns give 3 columns and a top of (3 - 2) * 10 = 10; the
    // answer is always the first item of a column.
    return std::max(0, columns - visible) * rows;
  }
  if (FStyle != lbOwnerDrawVariable) return std::max(0, count - std::max(1, client.Height() / RowHeight()));
  // The first item from which the rest fit.
  int64_t y = 0;
  // Walks back from the end while the items still fit: heights 10, 20, 30 with a 45-pixel client
  // take 30 (top 2), then 50 stops, giving 2. A last item taller than the client leaves top at
  // count, which min turns into count - 1.
  int top = count;
  while (top > 0) {
    y += HeightOf(top - 1);
    if (y > client.Height()) break;
    --top;
  }
  return std::min(top, count - 1);
}

int TCustomListBox::ClampTop(int top) const {
  top = std::clamp(top, 0, MaxTop());
  // The top is rounded down to the first item of a column, which the column arithmetic in RectOf,
  // IndexAt and Paint relies on.
  if (MultiColumn()) top -= top % RowsPerColumn();
  return top;
}

TRect TCustomListBox::RectOf(int index) const {
  const TRect client = ListClient();
  if (MultiColumn()) {
    const int rows = RowsPerColumn();
    const int w = ColumnWidth(), h = RowHeight();
    // The column offset from the top column sets x, so columns left of the top get negative x;
    // ClampControlCoord keeps the 64-bit values inside control coordinates.
    const int64_t x = (int64_t(index / rows) - FTopIndex / rows) * w;
    const int64_t y = int64_t(index % rows) * h;
    return Rect(detail::ClampControlCoord(x), int(y), detail::ClampControlCoord(x + w), int(y + h));
  }
  int64_t y = 0;
  if (FStyle != lbOwnerDrawVariable) {
    // Fixed heights are linear; variable heights are summed from the top, going negative for items
    // above it.
    y = (int64_t(index) - FTopIndex) * RowHeight();
  } else if (index >= FTopIndex) {
    for (int i = FTopIndex; i < index; ++i) y += HeightOf(i);
  } else {
    for (int i = index; i < FTopIndex; ++i) y -= HeightOf(i);
  }
  return Rect(0, detail::ClampControlCoord(y), client.Width(), detail::ClampControlCoord(y + HeightOf(index)));
}

int TCustomListBox::IndexAt(TPoint p, bool& inside) const {
  const TRect client = ListClient();
  inside = client.Contains(p);
  const int count = int(FList.size());
  // -1 for a point off the client or an empty list; inside still reports whether the point was on
  // the client.
  if (!inside || count == 0) return -1;
  int index = -1;
  if (MultiColumn()) {
    const int rows = RowsPerColumn();
    const int row = p.Y / RowHeight();
    // The strip below the last whole row belongs to no cell.
    if (row >= rows) return -1;
    const int64_t i = FTopIndex + int64_t(p.X / ColumnWidth()) * rows + row;
    index = i < count ? int(i) : -1;
  } else if (FStyle != lbOwnerDrawVariable) {
    const int64_t i = FTopIndex + int64_t(p.Y / RowHeight());
    index = i < count ? int(i) : -1;
  } else {
    int y = 0;
    // Adds heights from the top until one item covers p.Y; a point below every item gives -1.
    for (int i = FTopIndex; i < count && y <= p.Y; ++i) {
      y += HeightOf(i);
      if (p.Y < y) {
        index = i;
        break;
      }
    }
  }
  return index;
}

// Scrolls as little as possible: an item above the top becomes the top, one below becomes the last
// that shows. Multi-column with 10 rows, a page of 2 and top 0, index 35 is column 3, so the top
// becomes (3 - 2 + 1) * 10 = 20, showing columns 2 and 3.
void TCustomListBox::MakeVisible(int index) {
  if (index < 0 || index >= int(FList.size())) return;
  if (MultiColumn()) {
    const int rows = RowsPerColumn();
    const int column = index / rows, top = FTopIndex / rows, page = PageSize();
    if (column < top) SetTop(column * rows);
    else if (column >= top + page) SetTop((column - page + 1) * rows);
    return;
  }
  if (index < FTopIndex) {
    SetTop(index);
    return;
  }
  const TRect client = ListClient();
  if (FStyle != lbOwnerDrawVariable) {
    const int page = std::max(1, client.Height() / RowHeight());
    if (index >= FTopIndex + page) SetTop(index - page + 1);
    return;
  }
  // The lowest top that shows the whole item (or at least its start).
  int top = index;
  int64_t y = HeightOf(index);
  while (top > FTopIndex && y + HeightOf(top - 1) <= client.Height()) y += HeightOf(--top);
  if (top > FTopIndex) SetTop(top);
}

// --- scroll bars

void TCustomListBox::UpdateScrollInfo() {
  // FUpdatingScroll keeps SetScrollInfo from bringing the control back in here; the TReset
  // destructor clears it on every return.
  if (!FHandle || FNoRedraw || FUpdatingScroll) return;
  FUpdatingScroll = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FUpdatingScroll};
  TObject* self = this;
  // A bar that appears or goes changes the client and with it the page; two rounds settle it.
  for (int round = 0; round < 2; ++round) {
    FTopIndex = ClampTop(FTopIndex);
    const int count = int(FList.size());
    SCROLLINFO info{};
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    if (MultiColumn()) {
      const int rows = RowsPerColumn();
      const int columns = (count + rows - 1) / rows;
      info.nMax = std::max(0, columns - 1);
      info.nPage = UINT(PageSize());
      // Positions are in columns for a multi-column list and in items otherwise; nPage is
      // PageSize, so the thumb shows the visible share.
      info.nPos = FTopIndex / rows;
    } else {
      info.nMax = std::max(0, count - 1);
      info.nPage = UINT(PageSize());
      info.nPos = FTopIndex;
    }
    const TRect before = ClientRect();
    SetScrollInfo(FHandle, MultiColumn() ? SB_HORZ : SB_VERT, &info, TRUE);
    // SetScrollInfo can run handlers that free the control or destroy its window.
    if (!IsLiveObject(self) || !FHandle) return;
    // An unchanged client ends the loop; otherwise the second round computes page and top from the
    // new client.
    if (ClientRect() == before) break;
  }
}

// --- painting

void TCustomListBox::InvalidateItem(int index) {
  if (!FHandle || FNoRedraw || index < 0 || index >= int(FList.size())) return;
  const TRect client = ListClient();
  TRect r = RectOf(index);
  // Items lying wholly outside the client are not invalidated.
  if (r.Bottom <= 0 || r.Top >= client.Height() || r.Right <= 0 || r.Left >= client.Width()) return;
  RECT rr = r;
  // Always with an erase: WM_ERASEBKGND comes before every repaint.
  InvalidateRect(FHandle, &rr, TRUE);
}

void TCustomListBox::InvalidateList() {
  if (FHandle && !FNoRedraw) InvalidateRect(FHandle, nullptr, TRUE);
}

void TCustomListBox::Paint() {
  TCanvas* c = Canvas();
  const TRect client = ListClient();
  const int count = int(FList.size());
  TRect clip = c->ClipRect();
  // An empty clip rectangle paints the whole client.
  if (clip.Width() <= 0 || clip.Height() <= 0) clip = client;
  if (MultiColumn()) {
    // Partly filled columns leave gaps in odd places: the background goes first.
    FillColor(c->Handle(), client, FColor);
    const int rows = RowsPerColumn();
    // One extra column for a partly shown column at the right edge.
    const int columns = client.Width() / ColumnWidth() + 1;
    for (int col = 0; col < columns; ++col) {
      for (int row = 0; row < rows; ++row) {
        const int64_t i = FTopIndex + int64_t(col) * rows + row;
        if (i >= count) break;
        TRect r = RectOf(int(i));
        if (r.Left >= clip.Right || r.Right <= clip.Left || r.Top >= clip.Bottom || r.Bottom <= clip.Top) continue;
        PaintItem(int(i), r);
      }
    }
    return;
  }
  int bottom = 0;
  for (int i = FTopIndex; i < count; ++i) {
    TRect r = RectOf(i);
    // Stops at the first item below the client or the clip; bottom tracks the last item laid out,
    // including items skipped above the clip, so only the space under it gets the background.
    if (r.Top >= client.Bottom || r.Top >= clip.Bottom) break;
    bottom = r.Bottom;
    if (r.Bottom <= clip.Top) continue;
    PaintItem(i, r);
  }
  if (bottom < client.Bottom) FillColor(c->Handle(), Rect(0, bottom, client.Right, client.Bottom), FColor);
}

void TCustomListBox::PaintItem(int index, const TRect& rect) {
  const TItem& item = FList[size_t(index)];
  const bool selected = FMultiSelect ? item.Selected : index == FCurSel;
  // Copies painted with csPaintCopy get no focus rectangle.
  const bool focused = index == FCaret && Focused() && !FControlState.Contains(csPaintCopy);
  UINT state = 0;
  if (selected) state |= ODS_SELECTED;
  if (focused) state |= ODS_FOCUS;
  if (!FEnabled) state |= ODS_DISABLED;
  if (FStyle == lbStandard) {
    DefaultDrawItem(index, rect, TOwnerDrawState::FromBits(state));
    return;
  }
  // An owner-drawn item is drawn by the parent, which hands it back as CN_DRAWITEM.
  HWND parent = FHandle ? GetParent(FHandle) : nullptr;
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_LISTBOX;
  // Without a window the control ID is 0.
  dis.CtlID = FHandle ? UINT(GetWindowLongPtr(FHandle, GWLP_ID)) : 0;
  dis.itemID = UINT(index);
  dis.itemAction = ODA_DRAWENTIRE;
  dis.itemState = state;
  dis.hwndItem = FHandle;
  dis.hDC = Canvas()->Handle();
  dis.rcItem = rect;
  dis.itemData = UINT_PTR(item.Data);
  // With no parent window the control performs CN_DRAWITEM on itself, so CNDrawItem still runs.
  if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, LPARAM(&dis));
  else Perform(CN_DRAWITEM, 0, LPARAM(&dis));
}

void TCustomListBox::DefaultDrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  TCanvas* c = Canvas();
  // SaveDC and RestoreDC put back the DC state that the font and brush changes alter.
  const int saved = SaveDC(c->Handle());
  c->Font()->Assign(FFont.get());
  if (state.Contains(odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  } else {
    c->Brush()->SetColor(FColor);
  }
  // Disabled text is gray even on a highlighted item.
  if (state.Contains(odDisabled)) c->Font()->SetColor(clGrayText);
  c->FillRect(rect);
  if (index >= 0 && index < int(FList.size())) {
    TRect r = rect;
    r.Left += 2;
    // A clear brush keeps the text from repainting its background over the fill.
    c->Brush()->SetStyle(bsClear);
    c->TextRect(r, FList[size_t(index)].Text, TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix});
    c->Brush()->SetStyle(bsSolid);
  }
  if (state.Contains(odFocused) && !state.Contains(odNoFocusRect))
    WidgetPainter().DrawPart(c->Handle(), TWidgetPart::FocusRect, rect, wstFocused);
  RestoreDC(c->Handle(), saved);
}

// An OnDrawItem handler takes over the whole item; otherwise the item is filled with the canvas's
// current brush, set by CNDrawItem, and its text written, with the brush style put back as found.
void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state) {
  if (OnDrawItem) {
    OnDrawItem(this, index, rect, state);
    return;
  }
  TCanvas* c = Canvas();
  c->FillRect(rect);
  if (index >= 0 && index < int(FList.size())) {
    TRect r = rect;
    r.Left += 2;
    const TBrushStyle style = c->Brush()->Style();
    c->Brush()->SetStyle(bsClear);
    c->TextRect(r, FList[size_t(index)].Text, TTextFormat{tfSingleLine, tfVerticalCenter, tfNoPrefix});
    c->Brush()->SetStyle(style);
  }
}

void TCustomListBox::CNDrawItem(TMessage& m) {
  auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(m.LParam);
  if (!dis || !dis->hDC) return;
  // Only the low 16 bits of itemState become the owner-draw state.
  const TOwnerDrawState state = TOwnerDrawState::FromBits(dis->itemState & 0xFFFF);
  TCanvas* c = Canvas();
  // The canvas draws on the DC of the item; the one it had comes back after.
  struct TLend {
    TCanvas* Canvas;
    HDC Previous;
    int Saved;
    // Saves the item DC's state and points the canvas at it; the destructor restores both on every
    // return.
    TLend(TCanvas* canvas, HDC dc) : Canvas(canvas), Previous(canvas->Handle()), Saved(SaveDC(dc)) {
      if (Previous != dc) Canvas->SetHandle(dc);
    }
    ~TLend() {
      RestoreDC(Canvas->Handle(), Saved);
      if (Canvas->Handle() != Previous) Canvas->SetHandle(Previous);
    }
    TLend(const TLend&) = delete;
    TLend& operator=(const TLend&) = delete;
  } lend(c, dis->hDC);
  TObject* self = this;
  c->Font()->Assign(FFont.get());
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FColor);
  const int index = int(dis->itemID);
  // An itemID that names no item gets only the background fill.
  const bool valid = index >= 0 && index < int(FList.size());
  if (valid && state.Contains(odSelected)) {
    c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  }
  if (valid && state.Contains(odDisabled)) c->Font()->SetColor(clGrayText);
  const TRect rect = dis->rcItem;
  if (valid) DrawItem(index, rect, state);
  else c->FillRect(rect);
  // OnDrawItem may free the control.
  if (!IsLiveObject(self)) return;
  if (state.Contains(odFocused) && !state.Contains(odNoFocusRect))
    WidgetPainter().DrawPart(dis->hDC, TWidgetPart::FocusRect, rect, wstFocused);
  // A result of 1 tells the sender the item was drawn.
  m.Result = 1;
}

void TCustomListBox::WMNCPaint(TMessage& m) {
  // The default frame is drawn first and then painted over with the themed edge.
  DefaultHandler(m);
  if (!FHandle || !(GetWindowLong(FHandle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) return;
  // The sunken edge in the standard widgets' look.
  RECT window{};
  GetWindowRect(FHandle, &window);
  HDC dc = GetWindowDC(FHandle);
  if (!dc) return;
  // Window DC coordinates start at the window's top-left corner, so the frame is the window's size
  // at the origin.
  const TRect r = Rect(0, 0, window.Right - window.Left, window.Bottom - window.Top);
  WidgetPainter().DrawPart(dc, TWidgetPart::EditFrame, r, FEnabled ? wstNormal : wstDisabled);
  ReleaseDC(FHandle, dc);
}

}  // namespace qx
