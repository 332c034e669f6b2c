// The memo's text model: paragraphs with prefix sums of their positions and
// rows, wrapping of the paragraphs that changed, row layouts as painted, and
// TMemoStrings, the Lines list over it.
#include <algorithm>
#include <climits>

#include "platform/gfx/Unicode.h"
#include "platform/vcl/StdCtrls.h"

namespace qx {

namespace detail {

namespace {

// Splits text at CR LF, CR and LF.
template <typename F>
void ForEachLine(std::u16string_view text, F&& f) {
  // Calls f at least once, so empty text gives one empty line. "a\r\nb\n" gives "a", "b" and "".
  size_t from = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (c != u'\r' && c != u'\n') continue;
    f(text.substr(from, i - from));
    if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    from = i + 1;
  }
  f(text.substr(from));
}

// Caps at INT_MAX / 2 so offsets and x sums from them stay well inside int.
int ClampToInt(int64_t v) { return int(std::clamp<int64_t>(v, 0, INT_MAX / 2)); }

}  // namespace

// Offsets gets one more entry than the text: Offsets[k] is the x where unit k starts, and the last
// is the row width. Each run between tabs is measured as one piece, so shaping never crosses a
// tab.
TMemoRowLayout LayoutMemoRow(const TFontDesc& font, std::u16string_view text, int tabWidth) {
  TMemoRowLayout layout;
  layout.Text = String(text);
  layout.Offsets.assign(text.size() + 1, 0);
  int64_t x = 0;
  size_t i = 0;
  for (;;) {
    size_t j = text.find(u'\t', i);
    if (j == std::u16string_view::npos) j = text.size();
    if (j > i) {
      const TTextRuler ruler(font, text.substr(i, j - i));
      for (size_t k = 0; k <= j - i; ++k) layout.Offsets[i + k] = ClampToInt(x + ruler.OffsetOf(std::min(k, ruler.Length())));
      x += ruler.Width();
    } else {
      layout.Offsets[i] = ClampToInt(x);
    }
    if (j >= text.size()) break;
    // A tab runs to the next stop.
    x = tabWidth > 0 ? (x / tabWidth + 1) * tabWidth : x;
    i = j + 1;
    layout.Offsets[i] = ClampToInt(x);
  }
  return layout;
}

// Finds the boundary nearest x, with ties going left, then returns the first unit with that
// offset. Example: Offsets {0, 10, 20} map x = 15 to 1 and x = 16 to 2.
int TMemoRowLayout::IndexAt(int x) const {
  if (Offsets.empty()) return 0;
  auto it = std::lower_bound(Offsets.begin(), Offsets.end(), x);
  size_t k = size_t(it - Offsets.begin());
  if (k >= Offsets.size()) k = Offsets.size() - 1;
  else if (k > 0 && x - Offsets[k - 1] <= Offsets[k] - x) --k;
  // The first unit with that offset: the start of its cluster.
  const int value = Offsets[k];
  return int(std::lower_bound(Offsets.begin(), Offsets.end(), value) - Offsets.begin());
}

// The text always holds at least one paragraph, which is empty when the text is empty.
TMemoText::TMemoText() : FParas(1) {}

String TMemoText::Text() const {
  String s;
  s.reserve(size_t(Length()));
  for (size_t i = 0; i < FParas.size(); ++i) {
    // Paragraphs are joined with CR LF, whatever breaks the loaded text used.
    if (i) s += u"\r\n";
    s += FParas[i].Text;
  }
  return s;
}

int TMemoText::Length() const { return ParagraphEnd(ParagraphCount() - 1); }

void TMemoText::SetText(std::u16string_view text) {
  // Every paragraph is new, so all positions and rows are invalid and every paragraph is dirty.
  FParas.clear();
  ForEachLine(text, [this](std::u16string_view line) { FParas.push_back(TParagraph{String(line), {}}); });
  FStartsValid = 0;
  FRowsValid = 0;
  FDirtyFrom = 0;
  FDirtyTo = int(FParas.size());
}

void TMemoText::UpdateStarts() const {
  const size_t n = FParas.size();
  FStarts.resize(n);
  if (FStartsValid == 0) {
    FStarts[0] = 0;
    FStartsValid = 1;
  }
  // Each paragraph adds its length plus 2 for CR LF; "ab" and "c" start at 0 and 4. Only the
  // invalid suffix is recomputed.
  for (size_t k = FStartsValid; k < n; ++k) FStarts[k] = FStarts[k - 1] + int(FParas[k - 1].Text.size()) + 2;
  FStartsValid = n;
}

int TMemoText::ParagraphStart(int index) const {
  if (size_t(index) >= FStartsValid) UpdateStarts();
  return FStarts[size_t(index)];
}

int TMemoText::ParagraphOf(int pos) const {
  UpdateStarts();
  // The last start not past pos; with starts 0 and 4, positions 2 and 3 (the break) map to
  // paragraph 0 and 4 to paragraph 1.
  auto it = std::upper_bound(FStarts.begin(), FStarts.end(), pos);
  return std::max(0, int(it - FStarts.begin()) - 1);
}

int TMemoText::Normalize(int pos, bool forward) const {
  pos = std::clamp(pos, 0, Length());
  const int para = ParagraphOf(pos);
  const String& t = Paragraph(para);
  const int start = ParagraphStart(para);
  int off = pos - start;
  // An offset past the text lies between the CR and the LF. It goes to the next paragraph's start
  // when moving forward, or else to this paragraph's end.
  if (off > int(t.size())) return forward && para + 1 < ParagraphCount() ? ParagraphStart(para + 1) : start + int(t.size());
  // A position between the two halves of a surrogate pair moves past or before the pair, in the
  // given direction.
  if (off > 0 && off < int(t.size()) && IsLowSurrogate(t[size_t(off)]) && IsHighSurrogate(t[size_t(off) - 1]))
    off += forward ? 1 : -1;
  return start + off;
}

String TMemoText::Range(int from, int to) const {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, from, Length());
  String s;
  if (from == to) return s;
  const int pa = ParagraphOf(from), pb = ParagraphOf(to);
  for (int p = pa; p <= pb; ++p) {
    const String& t = Paragraph(p);
    const int start = ParagraphStart(p);
    const int end = start + int(t.size());
    const int a = std::max(from, start), b = std::min(to, end);
    if (b > a) s.append(t, size_t(a - start), size_t(b - a));
    if (p == pb) break;
    // The CR and the LF are added separately, so a range that ends between them yields only the
    // CR.
    if (from <= end && to > end) s += u'\r';
    if (from <= end + 1 && to > end + 1) s += u'\n';
  }
  return s;
}

void TMemoText::Touch(int para, int count, int added) {
  // Starts and rows are still valid up to para itself, because edits inside it never move its
  // start.
  FStartsValid = std::min(FStartsValid, size_t(para) + 1);
  FRowsValid = std::min(FRowsValid, size_t(para) + 1);
  if (FDirtyFrom < FDirtyTo) {
    // A pending dirty range that ends after para shifts by the number of paragraphs added, and
    // then takes in the edited span.
    if (FDirtyTo > para) FDirtyTo = std::max(para, FDirtyTo + added);
    FDirtyFrom = std::min(FDirtyFrom, para);
    FDirtyTo = std::max(FDirtyTo, para + count);
  } else {
    FDirtyFrom = para;
    FDirtyTo = para + count;
  }
  FDirtyTo = std::min(FDirtyTo, int(FParas.size()));
}

// Clamps the range to the text; an end inside a CR LF is cut back to its paragraph's end. Returns
// the position just after the inserted text. Each line of the new text counts its length, and each
// break counts 2 whatever break it used. Example: inserting "x\r\ny" at 5 gives 5 + 4 - 2 + 2 = 9.
int TMemoText::Replace(int from, int to, std::u16string_view text) {
  from = std::clamp(from, 0, Length());
  to = std::clamp(to, from, Length());
  const int pa = ParagraphOf(from), pb = ParagraphOf(to);
  const size_t oa = size_t(std::min<int>(from - ParagraphStart(pa), int(Paragraph(pa).size())));
  const size_t ob = size_t(std::min<int>(to - ParagraphStart(pb), int(Paragraph(pb).size())));
  std::vector<std::u16string_view> pieces;
  ForEachLine(text, [&](std::u16string_view line) { pieces.push_back(line); });
  const int result = ParagraphStart(pa) + int(oa) + int(text.size()) -
                     int(std::count(text.begin(), text.end(), u'\r') + std::count(text.begin(), text.end(), u'\n')) +
                     2 * int(pieces.size() - 1);
  if (pa == pb && pieces.size() == 1) {
    // Within one paragraph: edited in place.
    TParagraph& p = FParas[size_t(pa)];
    p.Text.replace(oa, ob - oa, pieces[0]);
    p.RowStarts.clear();
    p.Width = -1;
    Touch(pa, 1, 0);
    return result;
  }
  // The first new paragraph keeps the text before the range and the last keeps the text after it.
  const String suffix = FParas[size_t(pb)].Text.substr(ob);
  std::vector<TParagraph> fresh(pieces.size());
  fresh[0].Text = FParas[size_t(pa)].Text.substr(0, oa);
  fresh[0].Text.append(pieces[0]);
  for (size_t i = 1; i < pieces.size(); ++i) fresh[i].Text = String(pieces[i]);
  fresh.back().Text += suffix;
  const int removed = pb - pa + 1;
  const int added = int(fresh.size()) - removed;
  // Paragraphs keep their place where they can (no shifting when the counts match).
  const size_t common = std::min<size_t>(size_t(removed), fresh.size());
  for (size_t i = 0; i < common; ++i) FParas[size_t(pa) + i] = std::move(fresh[i]);
  if (added > 0)
    FParas.insert(FParas.begin() + pa + int(common), std::make_move_iterator(fresh.begin() + int(common)),
                  std::make_move_iterator(fresh.end()));
  else if (added < 0)
    FParas.erase(FParas.begin() + pa + int(common), FParas.begin() + pa + removed);
  // Every paragraph written is dirty; `added` shifts any dirty range that lay after the edit.
  Touch(pa, int(fresh.size()), added);
  return result;
}

// Clears every paragraph's rows and width and marks all paragraphs dirty.
void TMemoText::InvalidateRows() {
  for (TParagraph& p : FParas) {
    p.RowStarts.clear();
    p.Width = -1;
  }
  FRowsValid = 0;
  FDirtyFrom = 0;
  FDirtyTo = int(FParas.size());
}

namespace {

// Where the rows of a paragraph start when it is wrapped at `width`: after
// the last blank that fits, or between characters in a word wider than the
// row; blanks at the end of a row may hang past it.
void WrapParagraph(const TFontDesc& font, const String& text, int width, int tabWidth, std::vector<int>& starts) {
  // Rows always start with 0, and no width or empty text gives one row.
  starts.assign(1, 0);
  if (width <= 0 || text.empty()) return;
  const TMemoRowLayout layout = LayoutMemoRow(font, text, tabWidth);
  const std::vector<int>& off = layout.Offsets;
  int rowStart = 0;
  int lastBreak = -1;
  for (int i = 0; i < int(text.size()); ++i) {
    const char16_t c = text[size_t(i)];
    if (c == u' ' || c == u'\t') {
      lastBreak = i + 1;
      continue;
    }
    // A unit breaks the row only when its right edge passes the width. The first unit on a row
    // never breaks, so each row holds at least one unit.
    if (off[size_t(i) + 1] - off[size_t(rowStart)] <= width || i == rowStart) continue;
    // Breaks after the last blank on this row, or else before the unit that overflows.
    int at = lastBreak > rowStart ? lastBreak : i;
    // Never splits a surrogate pair; the break moves back one unit to keep the pair together.
    if (at == i && IsLowSurrogate(text[size_t(i)]) && i - 1 > rowStart) at = i - 1;
    starts.push_back(at);
    rowStart = at;
    lastBreak = -1;
  }
}

}  // namespace

// A different wrap width, tab width or font rewraps every paragraph. Otherwise only dirty
// paragraphs without rows are wrapped. FWrapCount adds up the rows each wrap produced.
void TMemoText::EnsureRows(const TFontDesc& font, int wrapWidth, int tabWidth) const {
  if (wrapWidth != FWrapWidth || tabWidth != FTabWidth || !(font == FWrapFont)) {
    FWrapWidth = wrapWidth;
    FTabWidth = tabWidth;
    FWrapFont = font;
    const_cast<TMemoText*>(this)->InvalidateRows();
  }
  if (FDirtyFrom >= FDirtyTo) return;
  auto& paras = const_cast<std::vector<TParagraph>&>(FParas);
  const int to = std::min(FDirtyTo, int(paras.size()));
  for (int i = FDirtyFrom; i < to; ++i) {
    TParagraph& p = paras[size_t(i)];
    if (!p.RowStarts.empty()) continue;
    WrapParagraph(font, p.Text, wrapWidth, tabWidth, p.RowStarts);
    FWrapCount += int(p.RowStarts.size());
    FRowsValid = std::min(FRowsValid, size_t(i) + 1);
  }
  FDirtyFrom = FDirtyTo = 0;
}

void TMemoText::UpdateRows() const {
  const size_t n = FParas.size();
  FRowFirst.resize(n + 1);
  if (FRowsValid == 0) {
    FRowFirst[0] = 0;
    FRowsValid = 1;
  }
  for (size_t k = FRowsValid; k <= n; ++k)
    FRowFirst[k] = FRowFirst[k - 1] + std::max<int>(1, int(FParas[k - 1].RowStarts.size()));
  FRowsValid = n + 1;
}

int TMemoText::RowCount() const {
  UpdateRows();
  return FRowFirst.back();
}

int TMemoText::RowOfParagraph(int para) const {
  UpdateRows();
  return FRowFirst[size_t(para)];
}

void TMemoText::RowSpan(int row, int& para, int& start, int& end) const {
  UpdateRows();
  row = std::clamp(row, 0, FRowFirst.back() - 1);
  // The sentinel is left out of the search, so the row maps to a real paragraph.
  auto it = std::upper_bound(FRowFirst.begin(), FRowFirst.end() - 1, row);
  para = int(it - FRowFirst.begin()) - 1;
  const TParagraph& p = FParas[size_t(para)];
  const size_t k = size_t(row - FRowFirst[size_t(para)]);
  start = p.RowStarts.empty() ? 0 : p.RowStarts[k];
  // A row ends where the next row starts, and the last row at the paragraph's end.
  end = k + 1 < p.RowStarts.size() ? p.RowStarts[k + 1] : int(p.Text.size());
}

int TMemoText::RowOf(int pos) const {
  const int para = ParagraphOf(pos);
  const int off = pos - ParagraphStart(para);
  const std::vector<int>& rows = FParas[size_t(para)].RowStarts;
  int k = 0;
  // A position before the first row start, or in an unwrapped paragraph, counts as the paragraph's
  // first row.
  if (!rows.empty()) k = int(std::upper_bound(rows.begin(), rows.end(), off) - rows.begin()) - 1;
  return RowOfParagraph(para) + std::max(k, 0);
}

int TMemoText::RowStart(int row) const {
  int para = 0, start = 0, end = 0;
  RowSpan(row, para, start, end);
  return ParagraphStart(para) + start;
}

int TMemoText::RowEnd(int row) const {
  int para = 0, start = 0, end = 0;
  RowSpan(row, para, start, end);
  return ParagraphStart(para) + end;
}

}  // namespace detail

// --- TMemoStrings

int TMemoStrings::Count() const {
  const detail::TMemoText& t = FMemo->FDoc;
  // Lines are paragraphs, except that the empty paragraph after a final break is not a line.
  // "a\r\nb\r\n" has 2 lines.
  const int n = t.ParagraphCount();
  // A text that ends in a break has no line after it.
  return t.Paragraph(n - 1).empty() ? n - 1 : n;
}

String TMemoStrings::Get(int index) const {
  if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
  // Returns the paragraph's text, without its break.
  return FMemo->FDoc.Paragraph(index);
}

void TMemoStrings::Put(int index, const String& s) {
  if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
  const detail::TMemoText& t = FMemo->FDoc;
  // Replaces the paragraph's text only; the breaks around it stay.
  FMemo->ReplaceRange(t.ParagraphStart(index), t.ParagraphEnd(index), s, false, false);
}

void TMemoStrings::Insert(int index, const String& s) {
  const int count = Count();
  if (index < 0 || index > count) Error(u"List index out of bounds (%d)", index);
  const detail::TMemoText& t = FMemo->FDoc;
  // Inserting before an existing paragraph adds the text and a break. An index past every
  // paragraph appends a break and then the text, which happens when the text does not end in a
  // break.
  if (index < t.ParagraphCount()) {
    const int at = t.ParagraphStart(index);
    FMemo->ReplaceRange(at, at, s + u"\r\n", false, false);
  } else {
    const int at = t.Length();
    FMemo->ReplaceRange(at, at, u"\r\n" + s, false, false);
  }
}

void TMemoStrings::Delete(int index) {
  if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
  const detail::TMemoText& t = FMemo->FDoc;
  const int from = t.ParagraphStart(index);
  // Removes the line together with the break after it. The last paragraph instead takes the break
  // before it, so no empty line is left.
  if (index + 1 < t.ParagraphCount()) FMemo->ReplaceRange(from, t.ParagraphStart(index + 1), u"", false, false);
  else FMemo->ReplaceRange(index > 0 ? t.ParagraphEnd(index - 1) : 0, t.Length(), u"", false, false);
}

// Clear and SetText replace the whole text through LoadText.
void TMemoStrings::Clear() { FMemo->LoadText(u""); }

void TMemoStrings::SetText(const String& value) { FMemo->LoadText(value); }

// Nested update counter. The count never drops below 0. When the last update ends after changes,
// layout and the change notification that were held back run once.
void TMemoStrings::SetUpdateState(bool updating) {
  if (updating) {
    ++FMemo->FUpdating;
    return;
  }
  FMemo->FUpdating = std::max(0, FMemo->FUpdating - 1);
  if (FMemo->FUpdating == 0 && FMemo->FChangedInUpdate) {
    FMemo->FChangedInUpdate = false;
    FMemo->LayoutChanged();
    FMemo->NotifyChange();
  }
}

}  // namespace qx
