// TListView's painting: only the items that show are drawn, each asked for
// once (an OwnerData list fills one item per visible row).
#include <algorithm>

#include "platform/vcl/ComCtrls.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

namespace {

inline constexpr int kCellPadding = 6;  // text inset in a report column

// Maps a TAlignment to the matching DrawText horizontal flag; any value other than right-justify
// or center falls back to DT_LEFT.
UINT AlignFlags(TAlignment a) {
  return a == taRightJustify ? DT_RIGHT : a == taCenter ? DT_CENTER : DT_LEFT;
}

}  // namespace

// The whole client area is filled with FColor first. Then only the indexes that can show are
// drawn, and grid lines go on top. An OnCustomDraw handler that clears defaultDraw skips all of
// this, including the background fill.
void TCustomListView::Paint() {
  TCanvas* canvas = Canvas();
  HDC dc = canvas->Handle();
  const TRect client = ClientRect();
  if (OnCustomDraw) {
    bool defaultDraw = true;
    OnCustomDraw(this, client, defaultDraw);
    if (!defaultDraw) return;
  }
  FillColor(dc, client, FColor);
  const TGrid g = Grid();
  // With no items nothing more is drawn, except in a report with grid lines, which still draws
  // lines over the empty rows.
  if (g.Count == 0 && !(FViewStyle == vsReport && FGridLines)) return;
  int saved = SaveDC(dc);
  // Drawing is clipped to start at g.Top, so nothing lands in the strip above the item area.
  IntersectClipRect(dc, 0, g.Top, client.Right, client.Bottom);
  SelectObject(dc, FFont->Handle());
  SetBkMode(dc, TRANSPARENT);
  // The range of indexes that can show.
  int64_t first = 0, last = -1;
  switch (FViewStyle) {
    case vsReport:
      first = FPosY;
      // In report view FPosY is a row index, and the count adds a row for a partly shown one.
      // Example: FPosY 10, ViewH 100, CellH 18 gives last = 10 + 117/18 = 16.
      last = int64_t(FPosY) + (g.ViewH + g.CellH - 1) / g.CellH;
      break;
    case vsList:
      first = int64_t(FPosX) * g.Lines;
      last = (int64_t(FPosX) + g.ViewW / g.CellW + 1) * g.Lines + g.Lines - 1;
      break;
    default:
      // In icon views FPosY is in pixels and g.Lines is items per row, so first is the first item
      // of the top visible row.
      first = int64_t(FPosY / g.CellH) * g.Lines;
      last = ((int64_t(FPosY) + g.ViewH) / g.CellH + 1) * g.Lines + g.Lines - 1;
      break;
  }
  // With Count 0, last becomes -1 and the loop below does not run.
  last = std::min<int64_t>(last, g.Count - 1);
  const bool focused = Focused();
  const int focus = FocusIndex();
  for (int i = int(std::max<int64_t>(0, first)); i <= last; ++i) {
    TCustomDrawState state;
    if (IsSelectedIndex(i)) state += cdsSelected;
    if (i == focus && focused) state += cdsFocused;
    if (!FEnabled) state += cdsDisabled;
    TObject* self = this;
    DrawItem(i, ItemRect(i, drBounds), state);
    // DrawItem runs user handlers that may free the control, so nothing of this is touched once it
    // is gone.
    if (!IsLiveObject(self)) return;
  }
  if (FViewStyle == vsReport && FGridLines) {
    HBRUSH line = GetSysColorBrush(COLOR_BTNFACE);
    // Each column's line sits on its right edge's last pixel, with columns taken in display order
    // and shifted by the horizontal scroll.
    int x = -FPosX;
    for (int c : FColumnOrder) {
      if (c >= FColumns->Count()) continue;  // columns removed inside an update bracket
      x += FColumns->Items(c)->Width();
      RECT r{x - 1, g.Top, x, client.Bottom};
      FillRect(dc, &r, line);
    }
    // Row lines sit on the bottom pixel of each row and continue below the last item down to the
    // client bottom. Each spans at least the client width or the total column width.
    for (int y = g.Top + g.CellH - 1; y < client.Bottom; y += g.CellH) {
      RECT r{-FPosX, y, std::max(client.Right, -FPosX + TotalColumnsWidth()), y + 1};
      FillRect(dc, &r, line);
    }
  }
  RestoreDC(dc, saved);
}

// Finds the item for index, gives OnCustomDrawItem the first say, then draws either the icon-view
// layout or the row layout shared by report, list and small icons.
void TCustomListView::DrawItem(int index, const TRect& bounds, TCustomDrawState state) {
  TListItem* item = ItemAt(index);
  if (!item) return;
  if (OnCustomDrawItem) {
    bool defaultDraw = true;
    TObject* self = this;
    OnCustomDrawItem(this, item, state, defaultDraw);
    if (!IsLiveObject(self) || !defaultDraw) return;
    item = ItemAt(index);  // a handler may have fetched other items of an OwnerData list
    if (!item) return;
  }
  TCanvas* canvas = Canvas();
  HDC dc = canvas->Handle();
  // Selection is shown while focused, or when HideSelection is off; an unfocused selection uses
  // button-face colors.
  const bool showSelection = state.Contains(cdsSelected) && (Focused() || !FHideSelection);
  const TColor selColor = Focused() ? clHighlight : clBtnFace;
  const TColor selText = Focused() ? clHighlightText : clBtnText;
  const TColor textColor = FEnabled ? FFont->Color() : clGrayText;
  TRect icon = ItemRect(index, drIcon), label = ItemRect(index, drLabel);
  const String caption = item->Caption();
  const int imageIndex = item->ImageIndex();

  if (FViewStyle == vsIcon) {
    if (FLargeImages && imageIndex >= 0)
      FLargeImages->Draw(canvas, icon.Left, icon.Top + 2, imageIndex, FEnabled);
    TRect text = label;
    // DT_CALCRECT only measures the wrapped caption, growing text to the size it needs.
    DrawText(dc, caption, &text, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    // The highlight box is the text width plus 4, capped at the label width and centered in it.
    // Example: label 80 wide and text 50 gives w 54 and left = label.Left + 13.
    int w = std::min(label.Width(), text.Width() + 4);
    TRect back = Rect(label.Left + (label.Width() - w) / 2, label.Top, 0, std::min(label.Bottom, text.Bottom + 2));
    back.Right = back.Left + w;
    if (showSelection) FillColor(dc, back, selColor);
    SetTextColor(dc, ColorRefOf(showSelection ? selText : textColor));
    TRect t = back;
    DrawText(dc, caption, &t, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (state.Contains(cdsFocused)) DrawFocusRect(dc, &back);
    return;
  }

  // Report, list and small icons.
  if (FCheckboxes) {
    // A 13x13 box placed 16 pixels left of the icon, centered vertically in the row.
    TRect box = Bounds(icon.Left - 16, bounds.Top + (bounds.Height() - 13) / 2, 13, 13);
    WidgetPainter().DrawPart(dc, TWidgetPart::CheckBox, box, item->Checked() ? wstChecked : wstNormal);
  }
  if (FSmallImages && imageIndex >= 0)
    FSmallImages->Draw(canvas, icon.Left, bounds.Top + (bounds.Height() - FSmallImages->Height()) / 2, imageIndex,
                       FEnabled);
  TRect sel = label;
  // With RowSelect the highlight runs to the end of the row. When column 0 is not shown first, the
  // caption cell is not leftmost, so the highlight starts at the row's left edge.
  if (FViewStyle == vsReport && FRowSelect) {
    sel = bounds;
    sel.Left = label.Left;
    sel.Right = std::max(sel.Right, label.Right);
    if (FColumnOrder.empty() || FColumnOrder.front() != 0) sel.Left = bounds.Left;
  } else {
    // Otherwise the highlight covers the caption width plus 6, never past the label.
    int w = TextWidth(FFont->Desc(), caption) + 6;
    sel.Right = std::min(label.Right, label.Left + w);
  }
  if (showSelection) FillColor(dc, sel, selColor);
  SetTextColor(dc, ColorRefOf(showSelection ? selText : textColor));
  TRect text = label;
  text.Left += 2;
  text.Right -= 2;
  // In report view the caption follows column 0's alignment.
  UINT align = FViewStyle == vsReport && FColumns->Count() > 0 ? AlignFlags(FColumns->Items(0)->Alignment()) : DT_LEFT;
  DrawText(dc, caption, &text, align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);

  if (FViewStyle == vsReport) {
    // Sub-items take the selected text color only when the whole row is highlighted.
    const bool rowColors = showSelection && FRowSelect;
    SetTextColor(dc, ColorRefOf(rowColors ? selText : textColor));
    int x = bounds.Left;
    for (int c : FColumnOrder) {
      if (c >= FColumns->Count()) continue;  // columns removed inside an update bracket
      TListColumn* col = FColumns->Items(c);
      // Cells are laid out in display order from bounds.Left. Column 0 is skipped here because the
      // caption was already drawn in label, and cells of 12 pixels or less are too narrow for the
      // padding.
      TRect cell = Rect(x, bounds.Top, x + col->Width(), bounds.Bottom);
      x = cell.Right;
      if (c == 0 || cell.Width() <= 2 * kCellPadding) continue;
      // Column c shows SubItems[c-1]; a missing or empty sub-item draws nothing.
      String sub = c - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(c - 1) : String();
      if (sub.empty()) continue;
      cell.Left += kCellPadding;
      cell.Right -= kCellPadding;
      DrawText(dc, sub, &cell, AlignFlags(col->Alignment()) | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  if (state.Contains(cdsFocused)) DrawFocusRect(dc, &sel);
}

}  // namespace qx
