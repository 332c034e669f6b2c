// TCustomMemo: the text area, rows on screen, positions and points, the
// scroll position and the window's scroll bars (vertical in rows,
// horizontal in pixels).
#include <algorithm>
#include <climits>

#include "platform/vcl/StdCtrls.h"
#include "platform/win/Ime.h"

namespace qx {

namespace detail {

// Measures each paragraph's unwrapped width at most once and keeps it in the paragraph. A Width of
// -1 marks it unmeasured; Replace and InvalidateRows reset it to -1. The const_cast fills that
// cache from a const method. The result is the widest paragraph in pixels.
int TMemoText::MaxWidth(const TFontDesc& font, int tabWidth) const {
  int widest = 0;
  for (const TParagraph& p : FParas) {
    if (p.Width < 0) const_cast<TParagraph&>(p).Width = LayoutMemoRow(font, p.Text, tabWidth).Width();
    widest = std::max(widest, p.Width);
  }
  return widest;
}

}  // namespace detail

// The height is at least 1 so that VisibleRows, CharFromPos and PaintRows can divide by it without
// risk.
int TCustomMemo::LineHeight() const { return std::max(1, GetFontMetrics(FFont->Desc()).Height); }

// A tab stop is eight average character widths, for example 7 px gives stops every 56 px. The
// floor of 1 keeps the stop positive, so LayoutMemoRow always advances at a tab.
int TCustomMemo::TabWidth() const { return std::max(1, GetFontMetrics(FFont->Desc()).AveCharWidth) * 8; }

// A rectangle set by EM_SETRECT wins. Otherwise the client area loses the two margins and one
// pixel at the top. Right and Bottom are clamped so Width() and Height() are never negative.
TRect TCustomMemo::FormatRect() const {
  if (FHasFormatRect) return FFormatRect;
  TRect r = ClientRect();
  r.Left += FLeftMargin;
  r.Right = std::max(r.Left, r.Right - FRightMargin);
  r.Top += 1;
  r.Bottom = std::max(r.Top, r.Bottom);
  return r;
}

int TCustomMemo::WrapWidth() const {
  // A horizontal scroll bar asks for long lines, as in the classic control.
  if (!FWordWrap || FScrollBars == ssHorizontal || FScrollBars == ssBoth) return 0;
  // Any positive width means wrap. A zero-wide format rect still wraps at 1 pixel rather than
  // turning wrapping off.
  return std::max(1, FormatRect().Width());
}

// Must run before any row query. The text model rewraps every paragraph when font, wrap width or
// tab width differ from the last call; otherwise it rewraps only the paragraphs marked dirty.
void TCustomMemo::EnsureLayout() const { FDoc.EnsureRows(FFont->Desc(), WrapWidth(), TabWidth()); }

int TCustomMemo::RowCount() const {
  EnsureLayout();
  return FDoc.RowCount();
}

// The cache is keyed by the row's text, not its index, so edits never leave a stale entry and
// equal rows share one layout. The returned reference lives in the cache, so a later call that
// clears it ends the reference. The cache is cleared on a font change or on reaching 2048 entries.
const detail::TMemoRowLayout& TCustomMemo::RowLayout(int row) const {
  int para = 0, start = 0, end = 0;
  FDoc.RowSpan(row, para, start, end);
  String text = FDoc.Paragraph(para).substr(size_t(start), size_t(end - start));
  if (!(FRowCacheFont == FFont->Desc())) {
    FRowCache.clear();
    FRowCacheFont = FFont->Desc();
  }
  auto it = FRowCache.find(text);
  if (it != FRowCache.end()) return it->second;
  // Bounded: a few screens of rows.
  if (FRowCache.size() >= 2048) FRowCache.clear();
  detail::TMemoRowLayout layout = detail::LayoutMemoRow(FFont->Desc(), text, TabWidth());
  return FRowCache.emplace(std::move(text), std::move(layout)).first->second;
}

// Returns the client x of the row's first unit: the format rect's left minus the horizontal
// scroll, plus the alignment slack. For example, with a 200 px rect and a 120 px row, right
// alignment adds 79 and centring adds 40; a row wider than the rect gets no slack.
int TCustomMemo::RowX(int, const detail::TMemoRowLayout& layout) const {
  const TRect fr = FormatRect();
  TAlignment align = FAlignment;
  // Right to left mirrors the alignment.
  if (FBiDiMode == bdRightToLeft || FBiDiMode == bdRightToLeftNoAlign) {
    if (align == taLeftJustify) align = taRightJustify;
    else if (align == taRightJustify) align = taLeftJustify;
  }
  int x = fr.Left - FScrollX;
  if (align == taRightJustify) x += std::max(0, fr.Width() - layout.Width() - 1);
  else if (align == taCenter) x += std::max(0, (fr.Width() - layout.Width()) / 2);
  return x;
}

// Counts whole rows only, and never fewer than 1; for example a height of 100 with 16 px lines
// gives 6.
int TCustomMemo::VisibleRows() const { return std::max(1, FormatRect().Height() / LineHeight()); }

// The last row may sit at the bottom of the view; for example 20 rows with 6 visible gives a
// maximum top row of 14.
int TCustomMemo::MaxTopRow() const { return std::max(0, RowCount() - VisibleRows()); }

int TCustomMemo::ContentWidth() const {
  // Wrapped text never scrolls sideways, so 0 makes the horizontal range empty in SetScrollX,
  // UpdateScrollBars and LayoutChanged.
  if (WrapWidth()) return 0;
  EnsureLayout();
  // Room for the caret after the widest line.
  return FDoc.MaxWidth(FFont->Desc(), TabWidth()) + 1;
}

// Normalize clamps pos into the text and off a surrogate pair's second half. The offset inside the
// row is clamped to the row's text, so a position at a wrap point lands at the end of its own row.
// Rows above the top give a negative y, and y is computed in 64 bits and clamped to
// kTextCoordLimit so far rows cannot overflow.
TPoint TCustomMemo::PosFromChar(int pos) const {
  EnsureLayout();
  pos = FDoc.Normalize(pos);
  const int row = FDoc.RowOf(pos);
  const detail::TMemoRowLayout& layout = RowLayout(row);
  const size_t off = size_t(std::clamp(pos - FDoc.RowStart(row), 0, int(layout.Text.size())));
  const TRect fr = FormatRect();
  const int64_t y = fr.Top + int64_t(row - FTopRow) * LineHeight();
  return {RowX(row, layout) + layout.Offsets[off], int(std::clamp<int64_t>(y, -kTextCoordLimit, kTextCoordLimit))};
}

int TCustomMemo::CharFromPos(TPoint p) const {
  EnsureLayout();
  const TRect fr = FormatRect();
  const int lineH = LineHeight();
  int64_t dy = int64_t(p.Y) - fr.Top;
  // Rounds toward minus infinity so points above the format rect reach earlier rows; for example
  // dy = -1 with 16 px lines gives -1, not 0.
  int64_t rowOffset = dy >= 0 ? dy / lineH : -((-dy + lineH - 1) / lineH);
  // Points beyond the document snap to its first or last row.
  const int row = int(std::clamp<int64_t>(FTopRow + rowOffset, 0, FDoc.RowCount() - 1));
  const detail::TMemoRowLayout& layout = RowLayout(row);
  int idx = layout.IndexAt(p.X - RowX(row, layout));
  int para = 0, start = 0, end = 0;
  FDoc.RowSpan(row, para, start, end);
  // Past the end of a wrapped row: before its break point, so the caret stays on the row.
  if (idx >= int(layout.Text.size()) && end < int(FDoc.Paragraph(para).size()) && idx > 0)
    idx = int(layout.Text.size()) - 1;
  // Normalize moves a result inside a surrogate pair or a CR LF onto a valid caret position.
  return FDoc.Normalize(FDoc.ParagraphStart(para) + start + idx);
}

// Returns the caret position `rows` rows away, aiming at the middle of the target row. FGoalX,
// when set (>= 0), is a content x kept across moves, so it is shifted by the current scroll;
// otherwise the caret's own x is used. Moving up from row 0 gives 0, and moving down from the last
// row gives the text length.
int TCustomMemo::VerticalMove(int rows) const {
  EnsureLayout();
  const int row = FDoc.RowOf(FCaret);
  const int target = std::clamp(row + rows, 0, FDoc.RowCount() - 1);
  if (rows < 0 && row == 0) return 0;
  if (rows > 0 && row == FDoc.RowCount() - 1) return FDoc.Length();
  const int x = (FGoalX >= 0 ? FGoalX - FScrollX : PosFromChar(FCaret).X);
  const TRect fr = FormatRect();
  return CharFromPos({x, fr.Top + (target - FTopRow) * LineHeight() + LineHeight() / 2});
}

void TCustomMemo::SetTopRow(int row, bool notify) {
  // A no-op when the clamped row is unchanged, so no repaint and no EN_VSCROLL is sent.
  row = std::clamp(row, 0, MaxTopRow());
  if (row == FTopRow) return;
  FTopRow = row;
  Invalidate();
  UpdateScrollBars();
  UpdateCaret();
  if (notify) NotifyScroll(EN_VSCROLL);
}

void TCustomMemo::SetScrollX(int x, bool notify) {
  // The range is how far the content is wider than the format rect. It is 0 while wrapping, which
  // pins the scroll at 0.
  const int range = std::max(0, ContentWidth() - FormatRect().Width());
  x = std::clamp(x, 0, range);
  if (x == FScrollX) return;
  FScrollX = x;
  Invalidate();
  UpdateScrollBars();
  UpdateCaret();
  if (notify) NotifyScroll(EN_HSCROLL);
}

// Scrolls the fewest rows needed to bring the caret's row into view.
void TCustomMemo::ScrollCaret() {
  EnsureLayout();
  const int row = FDoc.RowOf(FCaret);
  const int visible = VisibleRows();
  int top = FTopRow;
  if (row < top) top = row;
  else if (row >= top + visible) top = row - visible + 1;
  // SetTopRow may send EN_VSCROLL, whose handler could free the memo, so the object is checked
  // before it is used again.
  TObject* self = this;
  SetTopRow(top, true);
  if (!IsLiveObject(self)) return;
  if (WrapWidth()) {
    SetScrollX(0, true);
    return;
  }
  const TRect fr = FormatRect();
  const int x = PosFromChar(FCaret).X;
  // A quarter of the width at a time, so typing does not scroll at every key.
  const int jump = std::max(1, fr.Width() / 4);
  // Example: with a rect from 2 to 402 the jump is 100, so a caret at x = 450 scrolls by 48 + 100
  // = 148.
  if (x < fr.Left) SetScrollX(FScrollX - (fr.Left - x) - jump, true);
  else if (x >= fr.Right) SetScrollX(FScrollX + (x - fr.Right) + jump, true);
}

void TCustomMemo::UpdateScrollBars() {
  // Skipped without a window or inside BeginUpdate/EndUpdate; SetUpdateState calls LayoutChanged
  // when the last update ends.
  if (!HandleAllocated() || FUpdating > 0) return;
  SCROLLINFO si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  // The vertical bar counts rows with a page of VisibleRows, so its position equals FTopRow.
  if (FScrollBars == ssVertical || FScrollBars == ssBoth) {
    si.nMin = 0;
    si.nMax = std::max(0, RowCount() - 1);
    si.nPage = UINT(VisibleRows());
    si.nPos = FTopRow;
    SetScrollInfo(FHandle, SB_VERT, &si, TRUE);
  }
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth) {
    const int width = FormatRect().Width();
    si.nMin = 0;
    // The maximum is at least the page minus one, so text that fits fills the page.
    // SIF_DISABLENOSCROLL then disables the bar rather than hiding it.
    si.nMax = std::max(0, std::max(ContentWidth(), width) - 1);
    si.nPage = UINT(std::max(0, width));
    si.nPos = FScrollX;
    SetScrollInfo(FHandle, SB_HORZ, &si, TRUE);
  }
}

void TCustomMemo::UpdateCaret() {
  // The caret exists only while focused, since WM_SETFOCUS creates it and WM_KILLFOCUS destroys
  // it.
  if (!HandleAllocated() || !FCaretCreated) return;
  const TPoint p = PosFromChar(FCaret);
  SetCaretPos(p.X, p.Y);
  // The input method composes at the caret.
  if (HIMC context = ImmGetContext(FHandle)) {
    COMPOSITIONFORM form;
    form.dwStyle = CFS_POINT;
    form.ptCurrentPos = p;
    form.rcArea = FormatRect();
    ImmSetCompositionWindow(context, &form);
    ImmReleaseContext(FHandle, context);
  }
}

void TCustomMemo::LayoutChanged(bool invalidate) {
  // Does nothing while updating; SetUpdateState makes this call again when the update ends.
  if (FUpdating > 0) return;
  const int maxTop = MaxTopRow();
  // Text that shrank can leave the top row past the end. Pulling it back shifts every row on
  // screen, so a repaint is forced.
  if (FTopRow > maxTop) {
    FTopRow = maxTop;
    invalidate = true;
  }
  if (WrapWidth()) FScrollX = 0;
  else FScrollX = std::clamp(FScrollX, 0, std::max(0, ContentWidth() - FormatRect().Width()));
  // Scroll positions are settled first because the scroll bars and the caret both read them.
  UpdateScrollBars();
  UpdateCaret();
  if (invalidate) Invalidate();
}

// Repaints only the client band from the paragraph's first row to the next paragraph's first row,
// or to the last row for the final paragraph. The band's y values are computed in 64 bits and
// clamped to the client area, so a paragraph entirely off screen gives an empty rect and nothing
// is invalidated.
void TCustomMemo::InvalidateParagraph(int para) {
  if (!HandleAllocated()) return;
  EnsureLayout();
  const int first = FDoc.RowOfParagraph(para);
  const int last = para + 1 < FDoc.ParagraphCount() ? FDoc.RowOfParagraph(para + 1) : FDoc.RowCount();
  const TRect fr = FormatRect();
  const int lineH = LineHeight();
  const int64_t top = fr.Top + int64_t(first - FTopRow) * lineH;
  const int64_t bottom = fr.Top + int64_t(last - FTopRow) * lineH;
  const TRect client = ClientRect();
  TRect r = Rect(client.Left, int(std::clamp<int64_t>(top, client.Top, client.Bottom)), client.Right,
                 int(std::clamp<int64_t>(bottom, client.Top, client.Bottom)));
  if (r.Bottom > r.Top) InvalidateRect(FHandle, &r, FALSE);
}

void TCustomMemo::Resize() {
  // Layout is refreshed before the inherited Resize runs, so code it triggers sees the new rows
  // and scroll ranges.
  LayoutChanged();
  TCustomControl::Resize();
}

void TCustomMemo::FontChanged(TObject* sender) {
  TCustomControl::FontChanged(sender);
  // The caret's height is fixed when it is created, so a new font needs a new caret.
  if (FCaretCreated && HandleAllocated()) {
    CreateCaret(FHandle, nullptr, 1, LineHeight());
    ShowCaret(FHandle);
  }
  LayoutChanged();
}

// The vertical bar moves in rows: a line is 1 and a page is VisibleRows - 1 (9 when 10 rows show).
// The horizontal bar moves in pixels: a line is one average character and a page is the rect width
// less a line. SB_BOTTOM asks for INT_MAX and lets the setters clamp it. Unknown codes such as
// SB_ENDSCROLL change nothing.
void TCustomMemo::ScrollMessage(TMessage& m, bool vertical) {
  const int code = LOWORD(m.WParam);
  const int line = vertical ? 1 : std::max(1, GetFontMetrics(FFont->Desc()).AveCharWidth);
  const int page = vertical ? std::max(1, VisibleRows() - 1) : std::max(1, FormatRect().Width() - line);
  const int pos = vertical ? FTopRow : FScrollX;
  int target = pos;
  switch (code) {
    case SB_LINEUP: target = pos - line; break;
    case SB_LINEDOWN: target = pos + line; break;
    case SB_PAGEUP: target = pos - page; break;
    case SB_PAGEDOWN: target = pos + page; break;
    case SB_TOP: target = 0; break;
    case SB_BOTTOM: target = INT_MAX; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      // The window's own bar knows the full 32-bit position; others give 16 bits.
      target = HIWORD(m.WParam);
      SCROLLINFO si;
      si.fMask = SIF_TRACKPOS;
      if (m.LParam == 0 && code == SB_THUMBTRACK && GetScrollInfo(FHandle, vertical ? SB_VERT : SB_HORZ, &si))
        target = si.nTrackPos;
      break;
    }
    default: return;
  }
  if (vertical) SetTopRow(std::max(0, target), true);
  else SetScrollX(std::max(0, target), true);
}

}  // namespace qx
