// TListView's geometry: where each item lies in each view style, the column
// header child window, the scroll position and the window's scroll info.
//
// Items lie in a grid of cells in content coordinates; the view shows the
// content shifted by the scroll position, below the header:
//   report      one row per item, rows scroll by whole rows (FPosY), columns by pixels (FPosX)
//   list        columns of rows filled top to bottom; scrolls by whole columns (FPosX)
//   icons       rows of cells filled left to right; scrolls by pixels (FPosY)
// Scroll info (what a skin copies into its own bars):
//   report      vertical 0..Count-1, page = whole rows that fit; horizontal 0..columns width-1, page = view width
//   list        horizontal 0..columns-1, page = whole columns that fit; no vertical range
//   icons       vertical 0..content height-1, page = view height; no horizontal range
#include <algorithm>

#include "platform/gfx/Text.h"
#include "platform/vcl/ComCtrls.h"

namespace qx {


namespace {

int TextHeightOf(TFont* font) { return GetFontMetrics(font->Desc()).Height; }

// Coordinates of items far from the view are kept within the window system's range.
int Coord(int64_t v) { return detail::ClampControlCoord(v); }

}  // namespace

int TCustomListView::RowHeight() const {
  int h = TextHeightOf(FFont.get()) + 4;
  if (FSmallImages && FViewStyle != vsIcon) h = std::max(h, FSmallImages->Height() + 2);
  if (FCheckboxes) h = std::max(h, 17);
  return std::max(1, h);
}

int TCustomListView::TotalColumnsWidth() const {
  int64_t w = 0;
  for (int i = 0, n = FColumns->Count(); i < n; ++i) w += FColumns->Items(i)->Width();
  return detail::ClampControlSize(w);
}

int TCustomListView::ListColumnWidth() const {
  if (FListColumnWidth >= 0) return FListColumnWidth;
  int image = FSmallImages ? FSmallImages->Width() + 4 : 0;
  int text = 80;
  if (!FOwnerData && ItemCount() <= 20000) {
    // The widest caption decides, within reason; huge lists take a fixed width.
    TFontDesc desc = FFont->Desc();
    for (int i = 0, n = ItemCount(); i < n; ++i)
      text = std::max(text, TextWidth(desc, CaptionAt(i)));
    text = std::min(text, 300);
  }
  FListColumnWidth = image + text + 12;
  return FListColumnWidth;
}

void TCustomListView::NoteCaption(const String& caption) {
  // The list's column width grows with a new caption (measuring them all again would make
  // adding n items cost n squared); deletions leave it until the list is cleared.
  if (FListColumnWidth < 0 || FOwnerData || ItemCount() > 20000) return;
  int image = FSmallImages ? FSmallImages->Width() + 4 : 0;
  int text = std::clamp(TextWidth(FFont->Desc(), caption), 80, 300);
  FListColumnWidth = std::max(FListColumnWidth, image + text + 12);
}

int TCustomListView::FitColumnWidth(int column, bool withCaption) const {
  if (column < 0 || column >= FColumns->Count()) return 0;
  TFontDesc desc = FFont->Desc();
  const int n = FOwnerData ? 0 : std::min(ItemCount(), 20000);
  int w = withCaption || n == 0 ? TextWidth(desc, FColumns->Items(column)->Caption()) + 12 : 0;
  const int extra = column == 0 ? 8 + (FSmallImages ? FSmallImages->Width() + 2 : 0) + (FCheckboxes ? 16 : 0) : 12;
  for (int i = 0; i < n; ++i) w = std::max(w, TextWidth(desc, SubItemAt(i, column)) + extra);
  return w;
}

TCustomListView::TGrid TCustomListView::Grid() const {
  TGrid g;
  g.Style = FViewStyle;
  g.Count = ItemCount();
  TRect client = ClientRect();
  g.Top = FViewStyle == vsReport ? FHeaderBottom : 0;
  g.ViewW = std::max(0, client.Width());
  g.ViewH = std::max(0, client.Height() - g.Top);
  switch (FViewStyle) {
    case vsReport:
      // Without columns a row is as wide as the view.
      g.CellW = FColumns->Count() > 0 ? std::max(1, TotalColumnsWidth()) : std::max(1, g.ViewW);
      g.CellH = RowHeight();
      g.Lines = 1;
      break;
    case vsList:
      g.CellW = ListColumnWidth();
      g.CellH = RowHeight();
      g.Lines = std::max(1, g.ViewH / g.CellH);
      break;
    case vsSmallIcon:
      g.CellW = ListColumnWidth();
      g.CellH = RowHeight() + 2;
      g.Lines = std::max(1, g.ViewW / g.CellW);
      break;
    case vsIcon: {
      int imageW = FLargeImages ? FLargeImages->Width() : 32, imageH = FLargeImages ? FLargeImages->Height() : 32;
      g.CellW = std::max(75, imageW + 16);
      g.CellH = imageH + 8 + 2 * TextHeightOf(FFont.get()) + 4;
      g.Lines = std::max(1, g.ViewW / g.CellW);
      break;
    }
  }
  return g;
}

TRect TCustomListView::ItemRect(int index, TDisplayCode code) const {
  if (index < 0 || index >= ItemCount()) return TRect{};
  const TGrid g = Grid();
  TRect cell;
  switch (FViewStyle) {
    case vsReport: cell = Bounds(-FPosX, Coord(g.Top + int64_t(index - FPosY) * g.CellH), g.CellW, g.CellH); break;
    case vsList:
      cell = Bounds(Coord(int64_t(index / g.Lines - FPosX) * g.CellW), g.Top + (index % g.Lines) * g.CellH, g.CellW,
                    g.CellH);
      break;
    default:
      cell = Bounds((index % g.Lines) * g.CellW - FPosX, Coord(g.Top + int64_t(index / g.Lines) * g.CellH - FPosY),
                    g.CellW, g.CellH);
      break;
  }
  if (code == drBounds) return cell;
  if (FViewStyle == vsIcon) {
    int imageW = FLargeImages ? FLargeImages->Width() : 32, imageH = FLargeImages ? FLargeImages->Height() : 32;
    TRect icon = Bounds(cell.Left + (cell.Width() - imageW) / 2, cell.Top + 2, imageW, imageH + 4);
    TRect label = Rect(cell.Left + 2, icon.Bottom, cell.Right - 2, cell.Bottom - 2);
    if (code == drIcon) return icon;
    if (code == drLabel) return label;
    return Rect(cell.Left, cell.Top, cell.Right, label.Bottom);
  }
  // Report, list and small icons: [check box][image] caption.
  int x = cell.Left + 2;
  if (FCheckboxes) x += 16;
  int imageW = FSmallImages ? FSmallImages->Width() : 0;
  TRect icon = Rect(x, cell.Top, x + imageW, cell.Bottom);
  int labelRight = cell.Right;
  if (FViewStyle == vsReport) {
    labelRight = cell.Left;
    if (FColumns->Count() == 0) {
      labelRight = cell.Left + g.ViewW;
    } else {
      // Column 0's right edge wherever it is in the display order.
      int cx = cell.Left;
      for (int c : FColumnOrder) {
        if (c >= FColumns->Count()) continue;  // columns removed inside an update bracket
        cx += FColumns->Items(c)->Width();
        if (c == 0) break;
      }
      int left0 = cx - FColumns->Items(0)->Width();
      icon = Rect(left0 + 2 + (FCheckboxes ? 16 : 0), cell.Top, left0 + 2 + (FCheckboxes ? 16 : 0) + imageW,
                  cell.Bottom);
      labelRight = cx;
    }
  }
  TRect label = Rect(icon.Right + (imageW ? 2 : 0), cell.Top, std::max(icon.Right, labelRight), cell.Bottom);
  switch (code) {
    case drIcon: return icon;
    case drLabel: return label;
    case drSelectBounds:
      if (FViewStyle == vsReport && FRowSelect) return cell;
      return Rect(icon.Left, cell.Top, label.Right, cell.Bottom);
    default: return cell;
  }
}

int TCustomListView::IndexAt(int x, int y) const {
  const TGrid g = Grid();
  if (g.Count == 0 || y < g.Top || x < 0 || y >= g.Top + g.ViewH || x >= g.ViewW) return -1;
  int index = -1;
  switch (FViewStyle) {
    case vsReport: {
      if (x + FPosX >= g.CellW) return -1;
      index = FPosY + (y - g.Top) / g.CellH;
      break;
    }
    case vsList: {
      int row = (y - g.Top) / g.CellH;
      if (row >= g.Lines) return -1;
      index = int(std::min<int64_t>(INT32_MAX, (int64_t(x / g.CellW) + FPosX) * g.Lines + row));
      break;
    }
    default: {
      int col = (x + FPosX) / g.CellW;
      if (col >= g.Lines) return -1;
      index = int(std::min<int64_t>(INT32_MAX, ((int64_t(y) - g.Top + FPosY) / g.CellH) * g.Lines + col));
      break;
    }
  }
  return index >= 0 && index < g.Count ? index : -1;
}

TListItem* TCustomListView::GetItemAt(int x, int y) const {
  int index = IndexAt(x, y);
  if (index < 0) return nullptr;
  // Outside report view (and in report view without RowSelect) only the icon and label hit.
  if (!(FViewStyle == vsReport && FRowSelect)) {
    TRect r = ItemRect(index, drSelectBounds);
    if (FCheckboxes && FViewStyle != vsIcon) r.Left -= 16;  // the check box belongs to the item
    if (!(x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)) return nullptr;
  }
  return ItemAt(index);
}

TListItem* TCustomListView::TopItem() const {
  const TGrid g = Grid();
  int index = 0;
  switch (FViewStyle) {
    case vsReport: index = FPosY; break;
    case vsList: index = int(std::min<int64_t>(INT32_MAX, int64_t(FPosX) * g.Lines)); break;
    default: index = int(std::min<int64_t>(INT32_MAX, int64_t(FPosY / g.CellH) * g.Lines)); break;
  }
  return ItemAt(index);
}

int TCustomListView::VisibleRowCount() const {
  const TGrid g = Grid();
  switch (FViewStyle) {
    case vsReport: return g.PageLines();
    case vsList: return int(std::min<int64_t>(INT32_MAX, int64_t(std::max(1, g.ViewW / g.CellW)) * g.Lines));
    default: return int(std::min<int64_t>(INT32_MAX, int64_t(g.Lines) * std::max(1, g.ViewH / g.CellH)));
  }
}

TPoint TCustomListView::ViewOrigin() const {
  if (FViewStyle == vsReport) return TPoint{FPosX, FPosY * RowHeight()};
  if (FViewStyle == vsList) return TPoint{FPosX * Grid().CellW, 0};
  return TPoint{FPosX, FPosY};
}

// --- scrolling

void TCustomListView::ScrollTo(int posX, int posY) {
  const TGrid g = Grid();
  int maxX = 0, maxY = 0;
  switch (FViewStyle) {
    case vsReport:
      maxX = std::max(0, g.CellW - g.ViewW);
      maxY = std::max(0, g.Count - g.PageLines());
      break;
    case vsList: maxX = std::max(0, g.Columns() - g.PageLines()); break;
    default: maxY = std::max(0, g.ContentHeight() - g.ViewH); break;
  }
  posX = std::clamp(posX, 0, maxX);
  posY = std::clamp(posY, 0, maxY);
  if (posX == FPosX && posY == FPosY) return;
  if (IsEditing()) EndEdit(false);
  const bool movedX = posX != FPosX;
  FPosX = posX;
  FPosY = posY;
  if (movedX && FHeaderHandle) LayoutHeader();
  Invalidate();
  UpdateScrollInfo();
}

void TCustomListView::Scroll(int dx, int dy) {
  const TGrid g = Grid();
  // In 64 bits: any pixel distance is taken, and the result is kept within the int range.
  auto whole = [](int64_t pixels, int unit) -> int64_t {
    if (unit <= 0) return 0;
    int64_t n = (std::abs(pixels) + unit / 2) / unit;
    return pixels < 0 ? -n : n;
  };
  auto to = [](int64_t v) { return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  switch (FViewStyle) {
    case vsReport: ScrollTo(to(int64_t(FPosX) + dx), to(FPosY + whole(dy, g.CellH))); break;
    case vsList: ScrollTo(to(FPosX + whole(dx, g.CellW)), FPosY); break;
    default: ScrollTo(to(int64_t(FPosX) + dx), to(int64_t(FPosY) + dy)); break;
  }
}

void TCustomListView::MakeIndexVisible(int index, bool partialOK) {
  if (index < 0 || index >= ItemCount()) return;
  const TGrid g = Grid();
  switch (FViewStyle) {
    case vsReport: {
      int page = std::max(1, g.PageLines());
      if (index < FPosY) ScrollTo(FPosX, index);
      else if (index >= FPosY + page) ScrollTo(FPosX, index - page + 1);
      break;
    }
    case vsList: {
      int col = index / g.Lines, page = std::max(1, g.PageLines());
      if (col < FPosX) ScrollTo(col, 0);
      else if (col >= FPosX + page) ScrollTo(col - page + 1, 0);
      break;
    }
    default: {
      int top = Coord(int64_t(index / g.Lines) * g.CellH);
      if (top < FPosY) ScrollTo(FPosX, top);
      else if (top + g.CellH > FPosY + g.ViewH)
        ScrollTo(FPosX, partialOK && top < FPosY + g.ViewH ? FPosY : top + g.CellH - g.ViewH);
      break;
    }
  }
}

void TCustomListView::UpdateScrollInfo() {
  if (!HandleAllocated() || FUpdatingScroll) return;
  FUpdatingScroll = true;
  // Showing or hiding a bar changes the client size, and with it the ranges: a
  // few rounds settle it.
  for (int round = 0; round < 3; ++round) {
    const TRect before = ClientRect();
    const TGrid g = Grid();
    SCROLLINFO v, h;
    v.fMask = h.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    switch (FViewStyle) {
      case vsReport:
        v.nMax = std::max(0, g.Count - 1);
        v.nPage = UINT(g.Count > 0 ? g.PageLines() : 0);
        v.nPos = FPosY;
        h.nMax = std::max(0, g.CellW - 1);
        h.nPage = UINT(FColumns->Count() > 0 ? g.ViewW : 0);
        h.nPos = FPosX;
        break;
      case vsList:
        h.nMax = std::max(0, g.Columns() - 1);
        h.nPage = UINT(g.Count > 0 ? g.PageLines() : 0);
        h.nPos = FPosX;
        break;
      default:
        v.nMax = std::max(0, g.ContentHeight() - 1);
        v.nPage = UINT(g.Count > 0 ? g.ViewH : 0);
        v.nPos = FPosY;
        break;
    }
    SetScrollInfo(FHandle, SB_VERT, &v, TRUE);
    SetScrollInfo(FHandle, SB_HORZ, &h, TRUE);
    if (ClientRect() == before) break;
    if (FHeaderHandle) LayoutHeader();
  }
  FUpdatingScroll = false;
  // A smaller view may leave the position past its end.
  const int x = FPosX, y = FPosY;
  ScrollTo(x, y);
}

void TCustomListView::ListViewScroll(UINT message, int code) {
  const bool vert = message == WM_VSCROLL;
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  if (!GetScrollInfo(FHandle, vert ? SB_VERT : SB_HORZ, &si)) return;
  const TGrid g = Grid();
  // Lines: rows (report), columns (list), a row height (icons, report horizontally: 8 pixels).
  int line = 1;
  if (FViewStyle == vsReport && !vert) line = 8;
  if ((FViewStyle == vsIcon || FViewStyle == vsSmallIcon) && vert) line = g.CellH;
  int page = std::max(1, int(si.nPage) - (line == 1 ? 0 : line));
  int pos = si.nPos;
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = si.nMin; break;
    case SB_BOTTOM: pos = si.nMax; break;
    default: return;
  }
  if (vert) ScrollTo(FPosX, pos);
  else ScrollTo(pos, FPosY);
}

// --- the header

void TCustomListView::CreateHeader() {
  if (FHeaderHandle || !HandleAllocated() || FViewStyle != vsReport || !FShowColumnHeaders) return;
  RegisterHeaderClass();
  DWORD style = WS_CHILD | WS_VISIBLE | HDS_HOTTRACK;
  if (FColumnClick) style |= HDS_BUTTONS;
  if (FFullDrag) style |= HDS_DRAGDROP | HDS_FULLDRAG;
  FHeaderHandle = CreateWindowEx(0, WC_HEADER, u"", style, 0, 0, 0, 0, FHandle, nullptr, nullptr, nullptr);
  if (!FHeaderHandle) return;
  SendMessage(FHeaderHandle, WM_SETFONT, WPARAM(FFont->Handle()), FALSE);
  SyncHeader();
  LayoutHeader();
}

void TCustomListView::DestroyHeader() {
  HWND h = FHeaderHandle;
  FHeaderHandle = nullptr;
  FHeaderBottom = 0;
  if (h && IsWindow(h)) DestroyWindow(h);
}

void TCustomListView::SyncHeader() {
  if (!FHeaderHandle) return;
  FSyncingHeader = true;
  while (SendMessage(FHeaderHandle, HDM_GETITEMCOUNT, 0, 0) > 0) SendMessage(FHeaderHandle, HDM_DELETEITEM, 0, 0);
  for (int i = 0, n = FColumns->Count(); i < n && FHeaderHandle; ++i) {
    TListColumn* c = FColumns->Items(i);
    String text = c->Caption();
    HDITEM item;
    item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_LPARAM;
    item.pszText = text.data();
    item.cxy = c->Width();
    item.fmt = HDF_STRING | (c->Alignment() == taRightJustify ? HDF_RIGHT
                             : c->Alignment() == taCenter     ? HDF_CENTER
                                                              : HDF_LEFT);
    item.lParam = LPARAM(i);
    SendMessage(FHeaderHandle, HDM_INSERTITEM, WPARAM(i), LPARAM(&item));
  }
  if (FHeaderHandle && int(FColumnOrder.size()) == FColumns->Count() && !FColumnOrder.empty())
    SendMessage(FHeaderHandle, HDM_SETORDERARRAY, WPARAM(FColumnOrder.size()), LPARAM(FColumnOrder.data()));
  FSyncingHeader = false;
}

void TCustomListView::LayoutHeader() {
  if (!FHeaderHandle || !HandleAllocated()) {
    FHeaderBottom = 0;
    return;
  }
  TRect client = ClientRect();
  // Through the header's window, so a procedure that takes it over may answer
  // another height and item area.
  RECT area{-FPosX, 0, client.Right, client.Bottom};
  WINDOWPOS wp;
  HDLAYOUT layout{&area, &wp};
  if (!SendMessage(FHeaderHandle, HDM_LAYOUT, 0, LPARAM(&layout)) || !FHeaderHandle) return;
  SetWindowPos(FHeaderHandle, nullptr, wp.x, wp.y, wp.cx, wp.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  FHeaderBottom = std::max(0, int(area.Top));
}

void TCustomListView::AutoSizeColumns() {
  int fixed = 0, autos = 0;
  for (int i = 0, n = FColumns->Count(); i < n; ++i) {
    TListColumn* c = FColumns->Items(i);
    if (c->AutoSize()) ++autos;
    else fixed += c->Width();
  }
  if (autos == 0 || !HandleAllocated()) return;
  int rest = std::max(0, ClientWidth() - fixed), share = rest / autos;
  for (int i = 0, n = FColumns->Count(); i < n; ++i) {
    TListColumn* c = FColumns->Items(i);
    if (c->AutoSize()) c->FWidth = c->Clamped(share);
  }
}

void TCustomListView::ColumnsChanged() {
  if (IsDestroying() || !FColumns) return;
  // The display order follows the columns; a count change starts it afresh.
  if (int(FColumnOrder.size()) != FColumns->Count()) {
    FColumnOrder.resize(size_t(FColumns->Count()));
    for (int i = 0; i < int(FColumnOrder.size()); ++i) FColumnOrder[size_t(i)] = i;
  }
  AutoSizeColumns();
  if (FHeaderHandle && !FSyncingHeader) {
    SyncHeader();
    LayoutHeader();
  }
  ItemsChanged();
}

void TCustomListView::ItemsChanged() {
  if (IsDestroying() || !FItems) return;
  if (ItemCount() == 0) FListColumnWidth = -1;
  if (!HandleAllocated()) return;
  Invalidate();
  UpdateScrollInfo();
}

void TCustomListView::UpdateItems(int first, int last) {
  for (int i = std::max(0, first); i <= last && i < ItemCount(); ++i) InvalidateIndex(i);
}

void TCustomListView::InvalidateIndex(int index) {
  if (!HandleAllocated() || index < 0) return;
  TRect r = ItemRect(index, drBounds);
  if (FViewStyle == vsReport) r.Right = std::max(r.Right, ClientWidth());
  InvalidateRect(FHandle, &r, FALSE);
}

void TCustomListView::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Style |= WS_CLIPCHILDREN;
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateWnd() {
  TCustomControl::CreateWnd();
  if (FViewStyle == vsReport) CreateHeader();
  ColumnsChanged();
}

void TCustomListView::DestroyWnd() {
  if (IsEditing()) EndEdit(false);
  FHeaderHandle = nullptr;  // goes with the window
  FHeaderBottom = 0;
  TCustomControl::DestroyWnd();
}

void TCustomListView::Resize() {
  bool autos = false;
  for (int i = 0, n = FColumns->Count(); i < n; ++i) autos = autos || FColumns->Items(i)->AutoSize();
  if (autos) AutoSizeColumns();
  if (FHeaderHandle) {
    if (autos) SyncHeader();
    LayoutHeader();
  }
  if (HandleAllocated()) {
    Invalidate();
    UpdateScrollInfo();
  }
  TCustomControl::Resize();
}

void TCustomListView::FontChanged(TObject* sender) {
  TCustomControl::FontChanged(sender);
  FListColumnWidth = -1;
  if (FHeaderHandle) {
    SendMessage(FHeaderHandle, WM_SETFONT, WPARAM(FFont->Handle()), TRUE);
    LayoutHeader();
  }
  ItemsChanged();
}

}  // namespace qx
