// Geometry, scrolling and painting of TBaseVirtualTree: the header and the
// columns, the rows that show (nodes are initialised as they first show), the
// offsets and the window's scroll information.
#include <algorithm>
#include <climits>

#include "platform/vcl/VirtualTrees.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

namespace {

// Side in pixels of the painted check box or radio button, centred vertically in the row.
constexpr int kCheckBoxSize = 13;
// The room a check box takes before the content.
constexpr int kCheckSlot = 18;
// Side of the expander box; being odd, the box runs from cx - 4 to cx + 5, so it is centred on the
// slot's middle pixel.
constexpr int kExpanderSize = 9;

// Narrows 64-bit content coordinates to int by saturating rather than wrapping, so a content
// height of three billion pixels becomes INT_MAX.
int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

}  // namespace

// ---------------------------------------------------------------------------
// Geometry

int TBaseVirtualTree::HeaderHeightShown() const { return FHeader->Showing() ? FHeader->Height() : 0; }

// The min keeps Top no greater than Bottom when the header is taller than the client, so the rows
// area never has a negative height.
TRect TBaseVirtualTree::RowsRect() const {
  TRect r = ClientRect();
  r.Top = std::min(r.Bottom, r.Top + HeaderHeightShown());
  return r;
}

// With columns, the horizontal range is their total width; without them it is FMaxNodeWidth, the
// widest row PaintRow has measured so far.
int TBaseVirtualTree::RangeX() const {
  if (FHeader->Columns()->Count() > 0) return FHeader->Columns()->TotalWidth();
  return FMaxNodeWidth;
}

// Walks the columns in the order DisplayOrder(true) gives, summing widths from FOffsetX. NoColumn,
// or a tree without columns, gets the whole row, at least as wide as the rows area.
TRect TBaseVirtualTree::ColumnRect(TColumnIndex column) const {
  const TRect rows = RowsRect();
  TVirtualTreeColumns* cols = FHeader->Columns();
  if (column == NoColumn || cols->Count() == 0)
    return Rect(FOffsetX, rows.Top, FOffsetX + std::max(RangeX(), rows.Width()), rows.Bottom);
  // Sums in 64 bits, cut to the coordinate limit: many wide columns never wrap.
  int64_t x = FOffsetX;
  for (TColumnIndex c : cols->DisplayOrder(true)) {
    const int w = cols->Items(c)->Width();
    if (c == column) return Rect(detail::ClampControlCoord(x), rows.Top, detail::ClampControlCoord(x + w), rows.Bottom);
    x += w;
  }
  // A column not in the walked order gets a zero-width rectangle at x 0.
  return Rect(0, rows.Top, 0, rows.Bottom);
}

// Same walk as ColumnRect: the left edge is inclusive and the right exclusive, so with widths 100
// and 50 at offset 0, x = 100 falls in the second column. The 64-bit left cannot wrap over many
// wide columns.
TColumnIndex TBaseVirtualTree::ColumnAt(int x) const {
  TVirtualTreeColumns* cols = FHeader->Columns();
  if (cols->Count() == 0) return NoColumn;
  int64_t left = FOffsetX;
  for (TColumnIndex c : cols->DisplayOrder(true)) {
    const int w = cols->Items(c)->Width();
    if (x >= left && x < left + w) return c;
    left += w;
  }
  return NoColumn;
}

// Margin, one indent per level (plus one with toShowRoot), then the check slot. Level 1 with
// toShowRoot, margin 4, indent 18 and a check box gives cell.Left + 4 + 36 + 18 = cell.Left + 58.
int TBaseVirtualTree::ContentLeft(TVirtualNode* node, const TRect& cell) const {
  int levels = GetNodeLevel(node) + (FOptions->PaintOptions().Contains(toShowRoot) ? 1 : 0);
  int x = cell.Left + FMargin + levels * FIndent;
  if (ShowsCheckBox(node)) x += kCheckSlot;
  return x;
}

// Client-coordinate lookup that discards the row top.
TVirtualNode* TBaseVirtualTree::GetNodeAt(int x, int y) const {
  int top = 0;
  return GetNodeAt(x, y, true, top);
}

TVirtualNode* TBaseVirtualTree::GetNodeAt(int, int y, bool relative, int& nodeTop) const {
  // Relative: y and the answer in client coordinates; else both in content coordinates.
  const TRect rows = RowsRect();
  // In client coordinates a point over the header or below the rows area hits no node.
  if (relative && (y < rows.Top || y >= rows.Bottom)) return nullptr;
  // Content y = client y - rows.Top - FOffsetY. With a 20-pixel header and FOffsetY = -100, client
  // y 25 gives shift -80 and content y 105.
  const int64_t shift = relative ? int64_t(rows.Top) + FOffsetY : 0;
  int64_t top = 0;
  TVirtualNode* n = GetNodeAtContentY(int64_t(y) - shift, &top);
  // The row top goes back through the same shift, so it is in the caller's frame; nodeTop is left
  // untouched when no node is found.
  if (n) nodeTop = ClampToInt(top + shift);
  return n;
}

// The tests run in order: above the rows, no row, right of the columns, expander, check box,
// indent, then left, label or right by the measured content width.
void TBaseVirtualTree::GetHitTestInfoAt(int x, int y, THitInfo& info) {
  info = THitInfo{};
  info.HitPoint = {x, y};
  const TRect rows = RowsRect();
  if (y < rows.Top) {
    info.HitPositions += hiAbove;
    return;
  }
  int top = 0;
  TVirtualNode* node = GetNodeAt(x, y, true, top);
  info.HitColumn = ColumnAt(x);
  // Below the last row the point is both hiBelow and hiNowhere, with HitColumn still set.
  if (!node) {
    info.HitPositions += hiBelow;
    info.HitPositions += hiNowhere;
    return;
  }
  // The node is initialised before its level, children and check type are read.
  InitNode(node);
  info.HitNode = node;
  info.HitPositions += hiOnItem;
  const TColumnIndex main = FHeader->EffectiveMainColumn();
  const TRect cell = ColumnRect(info.HitColumn == NoColumn ? main : info.HitColumn);
  // With columns, a point on a row but right of the last column is hiOnItemRight.
  if (FHeader->Columns()->Count() > 0 && info.HitColumn == NoColumn) {
    info.HitPositions += hiOnItemRight;
    return;
  }
  int contentLeft = cell.Left + FMargin;
  if (info.HitColumn == main) {
    const int levels = GetNodeLevel(node) + (FOptions->PaintOptions().Contains(toShowRoot) ? 1 : 0);
    // The expander occupies the last indent slot before the check slot: the same slot whose centre
    // PaintRow uses for the button. A level of 0 (top level without toShowRoot) has no slot.
    const int slotLeft = cell.Left + FMargin + (levels - 1) * FIndent;
    contentLeft = ContentLeft(node, cell);
    if (levels > 0 && x >= slotLeft && x < slotLeft + FIndent && HasChildren(node) &&
        FOptions->PaintOptions().Contains(toShowButtons)) {
      info.HitPositions += hiOnItemButton;
      return;
    }
    // The check box takes the kCheckSlot pixels just left of the content.
    if (ShowsCheckBox(node) && x >= contentLeft - kCheckSlot && x < contentLeft) {
      info.HitPositions += hiOnItemCheckbox;
      return;
    }
    // What remains left of the content in the main column is indentation.
    if (x < contentLeft) {
      info.HitPositions += hiOnItemIndent;
      return;
    }
  }
  // The label spans the content width plus a text margin on each side. With contentLeft 58, width
  // 40 and FTextMargin 4 it covers 58..105, and x = 106 is hiOnItemRight.
  const int width = DoGetNodeWidth(node, info.HitColumn == NoColumn ? main : info.HitColumn, Canvas());
  // Only non-main columns reach this branch with x left of the content, which means inside the
  // cell's margin.
  if (x < contentLeft)
    info.HitPositions += hiOnItemLeft;
  else if (x < contentLeft + width + 2 * FTextMargin)
    info.HitPositions += hiOnItemLabel;
  else
    info.HitPositions += hiOnItemRight;
}

TRect TBaseVirtualTree::GetDisplayRect(TVirtualNode* node, TColumnIndex column, bool textOnly) {
  // A node without a row gets an empty rectangle.
  if (!FullyVisible(node)) return TRect{};
  const TRect rows = RowsRect();
  // Row top in client coordinates: content top plus rows.Top plus the (non-positive) vertical
  // offset.
  const int top = ClampToInt(NodeTop(node) + rows.Top + FOffsetY);
  TRect cell = ColumnRect(column);
  if (column == NoColumn && FHeader->Columns()->Count() > 0) {
    // The whole row over every column.
    cell.Left = FOffsetX;
    cell.Right = FOffsetX + std::max(RangeX(), rows.Width());
  }
  cell.Top = top;
  cell.Bottom = top + node->NodeHeight;
  if (!textOnly) return cell;
  InitNode(node);
  const TColumnIndex main = FHeader->EffectiveMainColumn();
  const TColumnIndex c = column == NoColumn ? main : column;
  const TRect own = ColumnRect(c);
  // In the main column the text starts after lines, button and check box; other columns start it
  // after the margin.
  const int left = c == main ? ContentLeft(node, own) : own.Left + FMargin;
  const int width = DoGetNodeWidth(node, c, Canvas());
  // The right edge stops at the column's right but never left of left, so the rectangle is never
  // inverted: left 58, width 200 and own.Right 150 give Right 150.
  return Rect(left, cell.Top, std::min(left + width + 2 * FTextMargin, std::max(own.Right, left)), cell.Bottom);
}

// ---------------------------------------------------------------------------
// Scrolling

void TBaseVirtualTree::ClampOffsets() {
  const TRect rows = RowsRect();
  // Offsets run from -max to 0, and max is never below 0. RangeY 1000 with a 300-pixel rows area
  // allows FOffsetY in -700..0; content shorter than the view forces 0.
  const int64_t maxY = std::max<int64_t>(0, RangeY() - rows.Height());
  const int64_t maxX = std::max<int64_t>(0, int64_t(RangeX()) - rows.Width());
  FOffsetY = ClampToInt(std::clamp<int64_t>(FOffsetY, -maxY, 0));
  FOffsetX = ClampToInt(std::clamp<int64_t>(FOffsetX, -maxX, 0));
}

// Clamping comes first, so a request that ends where the offsets already are neither repaints nor
// raises OnScroll; the deltas passed on are the clamped ones.
void TBaseVirtualTree::SetOffsetXY(int x, int y) {
  const int oldX = FOffsetX, oldY = FOffsetY;
  FOffsetX = x;
  FOffsetY = y;
  ClampOffsets();
  if (FOffsetX == oldX && FOffsetY == oldY) return;
  Invalidate();
  UpdateScrollBars(true);
  DoScroll(FOffsetX - oldX, FOffsetY - oldY);
}

void TBaseVirtualTree::DoScroll(int deltaX, int deltaY) {
  if (OnScroll) OnScroll(this, deltaX, deltaY);
}

void TBaseVirtualTree::UpdateVerticalScrollBar(bool doRepaint) {
  // Without a window handle there is no scroll information to write.
  if (!HandleAllocated()) return;
  const TRect rows = RowsRect();
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  info.nMin = 0;
  // nMax is the last pixel (range minus 1), so Windows' largest position, nMax - nPage + 1, equals
  // range - page, the same limit ClampOffsets keeps. A RangeY above INT_MAX is capped first.
  info.nMax = RangeY() > 0 ? ClampToInt(std::min<int64_t>(RangeY(), INT_MAX) - 1) : 0;
  // A negative rows height is written as an empty page.
  info.nPage = UINT(std::max(rows.Height(), 0));
  info.nPos = -FOffsetY;
  SetScrollInfo(FHandle, SB_VERT, &info, doRepaint);
}

void TBaseVirtualTree::UpdateHorizontalScrollBar(bool doRepaint) {
  if (!HandleAllocated()) return;
  const TRect rows = RowsRect();
  SCROLLINFO info{};
  info.fMask = SIF_ALL;
  info.nMin = 0;
  // Same scheme as the vertical bar, over the horizontal range.
  info.nMax = RangeX() > 0 ? RangeX() - 1 : 0;
  info.nPage = UINT(std::max(rows.Width(), 0));
  info.nPos = -FOffsetX;
  SetScrollInfo(FHandle, SB_HORZ, &info, doRepaint);
}

void TBaseVirtualTree::UpdateScrollBars(bool doRepaint) {
  // FInScrollUpdate blocks re-entry, including from ClientResized when a bar appearing resizes the
  // client; TReset clears it on every return path.
  if (!HandleAllocated() || FInScrollUpdate || IsDestroying()) return;
  FInScrollUpdate = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FInScrollUpdate};
  // After each SetScrollInfo the loop stops if the object or its window is gone.
  TObject* self = this;
  // A bar that comes or goes changes the client and with it the pages; a few
  // rounds settle every case that can settle.
  for (int round = 0; round < 3; ++round) {
    const TRect before = ClientRect();
    ClampOffsets();
    UpdateVerticalScrollBar(doRepaint);
    if (!IsLiveObject(self) || !HandleAllocated()) return;
    UpdateHorizontalScrollBar(doRepaint);
    if (!IsLiveObject(self) || !HandleAllocated()) return;
    // An unchanged client means the bars settled; otherwise the auto-size column follows the new
    // width and the pages are written again.
    if (ClientRect() == before) break;
    ApplyAutoSizeColumn();
  }
}

// Works in positive pixels (pos = -offset): a line is the default node height vertically and 16
// pixels horizontally, a page is the rows area's height or width.
void TBaseVirtualTree::WMScroll(TMessage& m, bool vertical) {
  const int code = LOWORD(m.WParam);
  const TRect rows = RowsRect();
  const int line = vertical ? FDefaultNodeHeight : 16;
  const int page = vertical ? rows.Height() : rows.Width();
  int pos = vertical ? -FOffsetY : -FOffsetX;
  switch (code) {
    case SB_LINEUP:
      pos -= line;
      break;
    case SB_LINEDOWN:
      pos += line;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    case SB_TOP:
      pos = 0;
      break;
    case SB_BOTTOM:
      // The bottom is reached by asking for INT_MAX and letting SetOffsetXY clamp it.
      pos = INT_MAX;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      SCROLLINFO info{};
      info.fMask = SIF_TRACKPOS;
      // The thumb position comes from GetScrollInfo's 32-bit track position rather than the 16-bit
      // high word of WParam.
      if (GetScrollInfo(FHandle, vertical ? SB_VERT : SB_HORZ, &info)) pos = info.nTrackPos;
      break;
    }
    // Other codes, such as SB_ENDSCROLL, change nothing.
    default:
      return;
  }
  // Only the lower bound is applied here; SetOffsetXY clamps the upper one.
  pos = std::max(pos, 0);
  if (vertical)
    SetOffsetY(-pos);
  else
    SetOffsetX(-pos);
}

bool TBaseVirtualTree::ScrollIntoView(TVirtualNode* node, bool center) {
  if (!IsValidNode(node)) return false;
  // Rows of collapsed parents do not show: open them first.
  for (TVirtualNode* p = node->Parent; p != FRoot; p = p->Parent)
    if (!p->Has(vsExpanded)) SetExpanded(p, true);
  // A node that is itself hidden still has no row after its parents are expanded.
  if (!FullyVisible(node)) return false;
  const TRect rows = RowsRect();
  const int64_t top = NodeTop(node), bottom = top + node->NodeHeight;
  const int64_t viewTop = -int64_t(FOffsetY), viewBottom = viewTop + rows.Height();
  // Target is the content y the view top should take. Centring a row at 500, 18 high, in a
  // 300-pixel area gives 500 - 141 = 359; a row above the view aligns to the top, one below aligns
  // to the bottom, and one already showing stays put.
  int64_t target = viewTop;
  if (center)
    target = top - (rows.Height() - node->NodeHeight) / 2;
  else if (top < viewTop)
    target = top;
  else if (bottom > viewBottom)
    target = bottom - rows.Height();
  if (target == viewTop) return false;
  const int before = FOffsetY;
  SetOffsetY(ClampToInt(-target));
  // Clamping can leave the offset where it was, so the answer compares offsets rather than
  // targets.
  return FOffsetY != before;
}

void TBaseVirtualTree::ApplyAutoSizeColumn() {
  TVirtualTreeColumns* cols = FHeader->Columns();
  const TColumnIndex i = FHeader->AutoSizeIndex();
  // Acts only with hoAutoResize and an index that names an existing column.
  if (!FHeader->Options().Contains(hoAutoResize) || i < 0 || i >= cols->Count()) return;
  const int others = cols->TotalWidth() - (cols->Items(i)->Visible() ? cols->Items(i)->Width() : 0);
  // The column takes the client width left by the others, but not less than its MinWidth: client
  // 500, total 400 with it at 100, gives 200.
  cols->Items(i)->SetWidth(std::max(ClientWidth() - others, cols->Items(i)->MinWidth()));
}

// ---------------------------------------------------------------------------
// Reacting to changes

void TBaseVirtualTree::OptionsChanged() { StructureChanged(); }

void TBaseVirtualTree::HeaderChanged() {
  // Header changes during teardown are ignored.
  if (FTearingDown || IsDestroying()) return;
  StructureChanged();
}

void TBaseVirtualTree::ClientResized() {
  // Resizes caused by the scroll bars' own update are handled by the loop in UpdateScrollBars.
  if (FInScrollUpdate) return;
  ApplyAutoSizeColumn();
  ClampOffsets();
  UpdateScrollBars(true);
}

void TBaseVirtualTree::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TBaseVirtualTree::CreateWnd() {
  TCustomControl::CreateWnd();
  ApplyAutoSizeColumn();
  // Once the window exists, the auto-size column and the scroll information are set without
  // repainting.
  UpdateScrollBars(false);
}

void TBaseVirtualTree::Loaded() {
  // Column positions are normalised before the base Loaded and the structure refresh.
  FHeader->Columns()->NormalizePositions();
  TCustomControl::Loaded();
  StructureChanged();
}

void TBaseVirtualTree::SetBorderStyle(TBorderStyle value) {
  // Any value other than bsNone is taken as bsSingle.
  value = value == bsNone ? bsNone : bsSingle;
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  // Without a window the new style is applied through CreateParams when the window is made.
  if (!FHandle) return;
  LONG ex = GetWindowLong(FHandle, GWL_EXSTYLE);
  ex = value == bsSingle ? (ex | LONG(WS_EX_CLIENTEDGE)) : (ex & ~LONG(WS_EX_CLIENTEDGE));
  SetWindowLong(FHandle, GWL_EXSTYLE, ex);
  // SWP_FRAMECHANGED makes Windows recompute the non-client area so the edge appears or goes at
  // once.
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void TBaseVirtualTree::SetIndent(int value) {
  // Values outside 0..1000, or equal to the current one, are ignored; the same rule holds for
  // SetMargin and SetTextMargin.
  if (value < 0 || value > 1000 || value == FIndent) return;
  FIndent = value;
  StructureChanged();
}

void TBaseVirtualTree::SetMargin(int value) {
  if (value < 0 || value > 1000 || value == FMargin) return;
  FMargin = value;
  StructureChanged();
}

void TBaseVirtualTree::SetTextMargin(int value) {
  if (value < 0 || value > 1000 || value == FTextMargin) return;
  FTextMargin = value;
  StructureChanged();
}

// ---------------------------------------------------------------------------
// Painting

// Popup lists never hold the focus but show the focused look.
bool TBaseVirtualTree::Focusing() const {
  // With toPopupMode the tree paints as focused whether or not it holds the focus.
  return FOptions->PaintOptions().Contains(toPopupMode) || (HandleAllocated() && Focused());
}

int TBaseVirtualTree::DoGetNodeWidth(TVirtualNode* node, TColumnIndex column, TCanvas* canvas) {
  int width = 0;
  if (OnGetNodeWidth) OnGetNodeWidth(this, canvas, node, column, width);
  // Without OnGetNodeWidth the width is 0, and a negative answer also counts as 0.
  return std::max(width, 0);
}

void TBaseVirtualTree::DoPaintNode(const TVTPaintInfo& paintInfo) {
  if (OnDrawNode) OnDrawNode(this, paintInfo);
}

String TBaseVirtualTree::DoGetCellHint(TVirtualNode*, TColumnIndex, const TRect&) { return String(); }

void TBaseVirtualTree::PaintHeader(TCanvas* canvas) {
  const int h = HeaderHeightShown();
  const TRect client = ClientRect();
  HDC dc = canvas->Handle();
  TVirtualTreeColumns* cols = FHeader->Columns();
  int64_t x = FOffsetX;
  canvas->Font()->Assign(FHeader->Font());
  canvas->Brush()->SetStyle(bsClear);
  // Sections run left to right from FOffsetX; one entirely outside the client is skipped, but its
  // width still advances x.
  for (TColumnIndex c : cols->DisplayOrder(true)) {
    TVirtualTreeColumn* col = cols->Items(c);
    const TRect r =
        Rect(detail::ClampControlCoord(x), client.Top, detail::ClampControlCoord(x + col->Width()), client.Top + h);
    x += col->Width();
    if (r.Right <= client.Left || r.Left >= client.Right) continue;
    // Text goes in the section's inner rectangle less 4 pixels on each side.
    TRect inner = WidgetPainter().DrawPart(dc, TWidgetPart::HeaderSection, r, wstNormal);
    inner.Left += 4;
    inner.Right -= 4;
    // Indexed by the column's Alignment value: 0 left, 1 right, 2 centre.
    static const TTextFormats align[] = {tfLeft, tfRight, tfCenter};
    canvas->TextRect(inner, col->Text(),
                     TTextFormat{align[col->Alignment()], tfSingleLine, tfVerticalCenter, tfEndEllipsis, tfNoPrefix});
  }
  // The rest of the strip is an empty section.
  if (x < client.Right)
    WidgetPainter().DrawPart(dc, TWidgetPart::HeaderSection,
                             Rect(std::max(int(x), client.Left), client.Top, client.Right + 2, client.Top + h),
                             wstNormal);
}

void TBaseVirtualTree::PaintTreeLines(TCanvas* canvas, TVirtualNode* node, const TRect& row, const TRect& cell) {
  const bool showRoot = FOptions->PaintOptions().Contains(toShowRoot);
  // The indent slot for a node's line; -1 for a top-level node without toShowRoot, which then gets
  // no line of its own.
  auto slotOf = [&](TVirtualNode* n) { return GetNodeLevel(n) + (showRoot ? 1 : 0) - 1; };
  const int base = cell.Left + FMargin;
  const int mid = row.Top + row.Height() / 2;
  const COLORREF color = ColorRefOf(FColors->TreeLineColor());
  HDC dc = canvas->Handle();
  // Dotted through the painter, each piece starting on an even content
  // coordinate so the dots join from row to row.
  const int rowsTop = RowsRect().Top;
  auto vline = [&](int x, int y1, int y2) {
    // Content y = y - rowsTop - FOffsetY; an odd one moves down one pixel. With rowsTop 20 and
    // FOffsetY -3, y 40 is content 23 and starts at 41.
    y1 += (y1 - rowsTop - FOffsetY) & 1;
    if (y2 > y1) WidgetPainter().DrawPart(dc, TWidgetPart::TreeLine, Rect(x, y1, x + 1, y2), wstNormal, int(color));
  };
  auto hline = [&](int x1, int x2, int y) {
    // Same parity rule horizontally, measured from FOffsetX.
    x1 += (x1 - FOffsetX) & 1;
    if (x2 > x1) WidgetPainter().DrawPart(dc, TWidgetPart::TreeLine, Rect(x1, y, x2, y + 1), wstNormal, int(color));
  };
  const int slot = slotOf(node);
  if (slot >= 0) {
    const int x = base + slot * FIndent + FIndent / 2;
    // Only the first top-level row starts its vertical line at the middle, since nothing lies
    // above it.
    const bool first = node->Parent == FRoot && !GetPreviousVisibleSibling(node);
    const bool more = GetNextVisibleSibling(node) != nullptr;
    // With a later visible sibling the line runs on to the row bottom; otherwise it stops one
    // pixel below the middle, where the horizontal branch is drawn.
    vline(x, first ? mid : row.Top, more ? row.Bottom : mid + 1);
    // The branch runs from the slot's centre to the next slot's left edge.
    hline(x, base + (slot + 1) * FIndent, mid);
  }
  // Each ancestor with a later visible sibling passes its vertical line through this row.
  for (TVirtualNode* a = node->Parent; a != FRoot; a = a->Parent) {
    const int s = slotOf(a);
    if (s >= 0 && GetNextVisibleSibling(a)) vline(base + s * FIndent + FIndent / 2, row.Top, row.Bottom);
  }
}

void TBaseVirtualTree::PaintRow(TCanvas* canvas, TVirtualNode* node, int top, const std::vector<TColumnIndex>& order) {
  HDC dc = canvas->Handle();
  const TRect rows = RowsRect();
  const TRect row = Rect(rows.Left, top, rows.Right, top + node->NodeHeight);
  const TVTPaintOptions paint = FOptions->PaintOptions();
  const bool focused = Focusing();
  // Shown when selected and not always hidden; with toHideSelection, only while the tree is
  // focusing.
  const bool showSelection =
      node->Has(vsSelected) && !paint.Contains(toAlwaysHideSelection) && (focused || !paint.Contains(toHideSelection));
  const bool fullRow = FOptions->SelectionOptions().Contains(toFullRowSelect);
  const TColumnIndex main = FHeader->EffectiveMainColumn();
  const TColor selColor = focused ? FColors->FocusedSelectionColor() : FColors->UnfocusedSelectionColor();
  const TColor selBorder = focused ? FColors->FocusedSelectionBorderColor() : FColors->UnfocusedSelectionBorderColor();

  // Full-row selection paints the background once, before any cell, across the whole row range.
  if (showSelection && fullRow) {
    const TRect full = Rect(FOffsetX, row.Top, FOffsetX + std::max(RangeX(), rows.Width()), row.Bottom);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(selColor);
    canvas->FillRect(full);
    if (selBorder != selColor) {
      canvas->Brush()->SetColor(selBorder);
      canvas->FrameRect(full);
    }
  }
  TRect focusRect;
  for (TColumnIndex column : order) {
    TRect cell = ColumnRect(column);
    cell.Top = row.Top;
    cell.Bottom = row.Bottom;
    // Cells entirely outside the rows area horizontally are skipped.
    if (cell.Right <= rows.Left || cell.Left >= rows.Right) continue;
    int contentLeft = cell.Left + FMargin;
    if (column == main) {
      contentLeft = ContentLeft(node, cell);
      if (paint.Contains(toShowTreeLines)) PaintTreeLines(canvas, node, row, cell);
      const int levels = GetNodeLevel(node) + (paint.Contains(toShowRoot) ? 1 : 0);
      if (levels > 0 && paint.Contains(toShowButtons) && HasChildren(node)) {
        // The button is centred in the same slot the hit test checks.
        const int cx = cell.Left + FMargin + (levels - 1) * FIndent + FIndent / 2;
        const int cy = row.Top + row.Height() / 2;
        const TRect box = Rect(cx - kExpanderSize / 2, cy - kExpanderSize / 2, cx + kExpanderSize / 2 + 1,
                               cy + kExpanderSize / 2 + 1);
        WidgetPainter().DrawPart(dc, TWidgetPart::TreeExpander, box, node->Has(vsExpanded) ? wstChecked : wstNormal);
      }
      if (ShowsCheckBox(node)) {
        // The box sits 2 pixels into the check slot and is centred vertically: a row 18 high gives
        // by = top + 2.
        const int bx = contentLeft - kCheckSlot + 2, by = row.Top + (row.Height() - kCheckBoxSize) / 2;
        unsigned state = node->Has(vsDisabled) || !FEnabled ? wstDisabled : wstNormal;
        if (Checked(node)) state |= wstChecked;
        if (node->CheckState == csMixedNormal || node->CheckState == csMixedPressed) state |= wstMixed;
        if (node->CheckState == csCheckedPressed || node->CheckState == csUncheckedPressed ||
            node->CheckState == csMixedPressed)
          state |= wstPressed;
        WidgetPainter().DrawPart(dc,
                                 node->CheckType == ctRadioButton ? TWidgetPart::RadioButton : TWidgetPart::CheckBox,
                                 Rect(bx, by, bx + kCheckBoxSize, by + kCheckBoxSize), state);
      }
    }
    // OnDrawNode receives the cell and the content part right of lines, button and box.
    TVTPaintInfo info;
    info.Canvas = canvas;
    info.Node = node;
    info.Column = column;
    info.CellRect = cell;
    info.ContentRect = Rect(contentLeft, cell.Top, std::max(contentLeft, cell.Right), cell.Bottom);
    info.Selected = showSelection;
    info.Focused = node == FFocusedNode && focused;
    // Without full-row select only the text area of the main column is filled, and that area
    // becomes the focus rectangle.
    if (showSelection && !fullRow && column == main) {
      const int w = DoGetNodeWidth(node, column, canvas);
      const TRect sel =
          Rect(contentLeft, cell.Top, std::min(cell.Right, contentLeft + w + 2 * FTextMargin), cell.Bottom);
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(selColor);
      canvas->FillRect(sel);
      focusRect = sel;
    }
    // If no selection set it, the focus rectangle is the whole row or the main column's text area.
    if (column == main && focusRect.IsEmpty())
      focusRect = fullRow
                      ? Rect(FOffsetX, row.Top, FOffsetX + std::max(RangeX(), rows.Width()), row.Bottom)
                      : Rect(contentLeft, cell.Top,
                             std::min(cell.Right, contentLeft + DoGetNodeWidth(node, column, canvas) + 2 * FTextMargin),
                             cell.Bottom);
    // Clipping to the cell keeps the content and OnAfterCellPaint inside it; RestoreDC drops the
    // clip again.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, cell.Left, cell.Top, cell.Right, cell.Bottom);
    DoPaintNode(info);
    if (OnAfterCellPaint) OnAfterCellPaint(this, canvas, node, column, cell);
    RestoreDC(dc, saved);
    // Without columns each painted row's extent widens FMaxNodeWidth, in content coordinates so
    // scrolling does not change it: left 58 at FOffsetX -20, width 100 and margins 4 give 58 + 20
    // + 100 + 8 = 186.
    if (FHeader->Columns()->Count() == 0 && column == main) {
      const int w = info.ContentRect.Left - FOffsetX + DoGetNodeWidth(node, column, canvas) + 2 * FTextMargin;
      FMaxNodeWidth = std::max(FMaxNodeWidth, w);
    }
    // The vertical grid line is each cell's last pixel column.
    if (paint.Contains(toShowVertGridLines) && FHeader->Columns()->Count() > 0) {
      canvas->Brush()->SetStyle(bsSolid);
      canvas->Brush()->SetColor(FColors->GridLineColor());
      canvas->FillRect(Rect(cell.Right - 1, cell.Top, cell.Right, cell.Bottom));
    }
  }
  if (paint.Contains(toShowHorzGridLines)) {
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(FColors->GridLineColor());
    canvas->FillRect(Rect(rows.Left, row.Bottom - 1, rows.Right, row.Bottom));
  }
  // The focus rectangle is drawn last, over the content.
  if (node == FFocusedNode && focused && !paint.Contains(toHideFocusRect) && !focusRect.IsEmpty())
    WidgetPainter().DrawPart(dc, TWidgetPart::FocusRect, focusRect, wstNormal);
}

void TBaseVirtualTree::Paint() {
  TCanvas* canvas = Canvas();
  HDC dc = canvas->Handle();
  const TRect rows = RowsRect();
  // The header is painted before the clip to the rows area is set.
  if (FHeader->Showing()) PaintHeader(canvas);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, rows.Left, rows.Top, rows.Right, rows.Bottom);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->Brush()->SetColor(FColor);
  canvas->FillRect(rows);
  std::vector<TColumnIndex> order = FHeader->Columns()->DisplayOrder(true);
  // Without columns one NoColumn pass paints the whole row.
  if (order.empty()) order.push_back(NoColumn);
  // Kept to detect rows measured wider during this paint.
  const int widest = FMaxNodeWidth;
  int64_t nodeTop = 0;
  // The first row is the one holding the content pixel at the view top; its client top can lie
  // above rows.Top. FOffsetY -25 with 18-pixel rows gives the second row at rows.Top - 7.
  TVirtualNode* node = GetNodeAtContentY(-int64_t(FOffsetY), &nodeTop);
  int64_t top = rows.Top + FOffsetY + nodeTop;
  // Only the rows that show are initialised and painted.
  while (node && top < rows.Bottom) {
    InitNode(node);
    PaintRow(canvas, node, ClampToInt(top), order);
    top += node->NodeHeight;
    node = GetNextVisible(node);
  }
  RestoreDC(dc, saved);
  // Wider rows seen: the horizontal range grows (after the paint, not inside it).
  if (FMaxNodeWidth != widest && HandleAllocated()) PostMessage(FHandle, detail::kVtRangeChanged, 0, 0);
}

}  // namespace qx
