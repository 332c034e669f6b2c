// TCustomMemo: painting. The background is the brush the parent answers to
// WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC when read-only or disabled; a hollow
// brush leaves it unpainted); only the rows in the clip are laid out and
// drawn, each piece between tabs at its stop, as the row layouts measure.
#include <algorithm>

#include "platform/vcl/StdCtrls.h"

namespace qx {

// Asks the parent for a brush with WM_CTLCOLORSTATIC when read-only or disabled, and with
// WM_CTLCOLOREDIT otherwise. Without a parent window, the reflected CN_ message goes to the memo
// itself, and Dispatch answers it with the brush for FColor.
HBRUSH TCustomMemo::ControlBrush(HDC dc) {
  const UINT msg = (FReadOnly || !FEnabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  LRESULT answer = 0;
  if (HandleAllocated() && FParent && FParent->HandleAllocated())
    answer = SendMessage(FParent->Handle(), msg, WPARAM(IdFromHandle(dc)), LPARAM(IdFromHandle(FHandle)));
  else
    answer = Perform(CN_BASE + msg, WPARAM(IdFromHandle(dc)), LPARAM(IdFromHandle(FHandle)));
  return HandleFromId<HBRUSH>(uintptr_t(answer));
}

void TCustomMemo::PaintWindow(HDC dc) {
  const int saved = SaveDC(dc);
  SetTextColor(dc, ColorRefOf(FEnabled ? FFont->Color() : clGrayText));
  // A transparent background lets text draw over the brush fill and the selection highlight.
  SetBkMode(dc, TRANSPARENT);
  HBRUSH brush = ControlBrush(dc);
  TRect clip;
  GetClipBox(dc, &clip);
  TRect client = ClientRect();
  TRect fill;
  // Only the part of the client area inside the clip is filled.
  if (IntersectRect(fill, clip, client)) FillRect(dc, &fill, brush);
  PaintRows(dc, clip);
  RestoreDC(dc, saved);
}

void TCustomMemo::PaintRows(HDC dc, const TRect& clip) {
  EnsureLayout();
  const TRect fr = FormatRect();
  TRect area;
  // Nothing is drawn when the clip misses the format rect. Drawing is clipped to that overlap, so
  // text never spills into the margins.
  if (!IntersectRect(area, clip, fr)) return;
  IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
  SelectObject(dc, FFont->Handle());
  const int lineH = LineHeight();
  const int rows = FDoc.RowCount();
  // Example: with fr.Top 1, 16 px lines, top row 10 and an area from 1 to 50, rows 10 through 14
  // are drawn.
  const int first = std::max(FTopRow, FTopRow + (area.Top - fr.Top) / lineH);
  const int last = std::min(rows - 1, FTopRow + (area.Bottom - fr.Top + lineH - 1) / lineH);
  const bool showSelection =
      SelLength() > 0 && (!FHideSelection || (Focused() && !FControlState.Contains(csPaintCopy)));
  const int selStart = SelStart(), selEnd = SelStart() + SelLength();
  const int blank = std::max(1, GetFontMetrics(FFont->Desc()).AveCharWidth / 2);
  // Draws each tab-free run at its measured offset. Tabs themselves draw nothing; the gap comes
  // from the offsets.
  auto drawPieces = [&](const detail::TMemoRowLayout& layout, int x, int y) {
    const String& t = layout.Text;
    size_t i = 0;
    while (i < t.size()) {
      size_t j = t.find(u'\t', i);
      if (j == String::npos) j = t.size();
      if (j > i) TextOut(dc, x + layout.Offsets[i], y, t.c_str() + i, int(j - i));
      i = j + 1;
    }
  };
  for (int row = first; row <= last; ++row) {
    const detail::TMemoRowLayout& layout = RowLayout(row);
    const int x = RowX(row, layout);
    const int y = fr.Top + (row - FTopRow) * lineH;
    drawPieces(layout, x, y);
    if (!showSelection) continue;
    const int rowStart = FDoc.RowStart(row), rowEnd = FDoc.RowEnd(row);
    // Skips rows the selection does not touch; a selection ending exactly at a row's start still
    // counts.
    if (selEnd < rowStart || selStart > rowEnd) continue;
    const int a = std::max(selStart, rowStart) - rowStart;
    const int b = std::min(selEnd, rowEnd) - rowStart;
    int left = x + layout.Offsets[size_t(a)];
    int right = x + layout.Offsets[size_t(b)];
    // A selected line break shows as a blank after the row.
    int para = 0, s = 0, e = 0;
    FDoc.RowSpan(row, para, s, e);
    if (selEnd > rowEnd && e == int(FDoc.Paragraph(para).size())) right += blank;
    if (right <= left) continue;
    const TRect sel = Rect(left, y, right, y + lineH);
    // The highlight is filled and then the row is drawn again, clipped to it, in the highlight
    // text colour, so glyphs crossing its edges show both colours.
    FillColor(dc, sel, clHighlight);
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, sel.Left, sel.Top, sel.Right, sel.Bottom);
    SetTextColor(dc, ColorRefOf(clHighlightText));
    drawPieces(layout, x, y);
    RestoreDC(dc, saved);
  }
}

}  // namespace qx
