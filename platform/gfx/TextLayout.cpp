// LayoutText: the rules of the classic DrawText (prefixes, line breaks, word
// wrapping, tabs, the three ellipsis kinds, alignment) turned into lines of
// positioned glyphs. Drawing (Text.cpp) and measuring both start here.
//
// The text is read one paragraph at a time and shaped on demand, piece by
// piece (ShapePieces), so the cost is linear in the text and memory stays a
// small multiple of it; a layout for painting shapes only what it must to
// place what shows: a paragraph that is not wrapped and not in view is only
// counted, and a long line is shaped as far as the visible area (or, when it
// is centred or right-aligned, measured whole and shaped again only there).
#include <algorithm>
#include <climits>
#include <memory>
#include <optional>
#include <utility>

#include "platform/gfx/FontMatch.h"
#include "platform/gfx/Text.h"
#include "platform/gfx/Unicode.h"

namespace qx {

namespace {

constexpr char16_t kEllipsis[] = u"...";

enum class TEllipsisKind { None, End, Word, Path };

struct TOptions {
  bool Single = false;
  bool Wrap = false;
  bool ExpandTabs = false;
  int TabChars = 8;
  bool NoPrefix = false;
  bool HidePrefix = false;
  bool Calc = false;
  bool EditControl = false;
  bool ExternalLeading = false;
  bool NoFullWidthBreak = false;
  TEllipsisKind Ellipsis = TEllipsisKind::None;
};

TOptions ReadFlags(unsigned raw, bool measure) {
  TOptions o;
  if (raw & DT_TABSTOP) {
    o.TabChars = int((raw >> 8) & 0xFF);
    if (o.TabChars == 0) o.TabChars = 8;
  }
  const unsigned flags = EffectiveTextFlags(raw);
  o.Single = flags & DT_SINGLELINE;
  o.Wrap = (flags & DT_WORDBREAK) && !o.Single;
  o.ExpandTabs = flags & DT_EXPANDTABS;
  o.NoPrefix = flags & DT_NOPREFIX;
  o.HidePrefix = flags & DT_HIDEPREFIX;
  o.Calc = measure || (flags & DT_CALCRECT);
  o.EditControl = flags & DT_EDITCONTROL;
  o.ExternalLeading = flags & DT_EXTERNALLEADING;
  o.NoFullWidthBreak = flags & DT_NOFULLWIDTHCHARBREAK;
  if (flags & DT_PATH_ELLIPSIS)
    o.Ellipsis = TEllipsisKind::Path;
  else if (flags & DT_END_ELLIPSIS)
    o.Ellipsis = TEllipsisKind::End;
  else if (flags & DT_WORD_ELLIPSIS)
    o.Ellipsis = TEllipsisKind::Word;
  return o;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

// CJK punctuation that must not begin a line, and that must not end one.
bool NoBreakBefore(char32_t c) {
  switch (c) {
    case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF1A: case 0xFF1B: case 0xFF1F: case 0xFF01:
    case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x3009: case 0x300B: case 0x201D: case 0x2019:
    case 0x3015: case 0x3017: case 0xFF3D: case 0xFF5D: case 0x30FC: case u')': case u',': case u'.':
    case u';': case u':': case u'!': case u'?': case 0x2026:
      return true;
    default:
      return false;
  }
}

bool NoBreakAfter(char32_t c) {
  switch (c) {
    case 0xFF08: case 0x300C: case 0x300E: case 0x3010: case 0x3008: case 0x300A: case 0x201C: case 0x2018:
    case 0x3014: case 0x3016: case 0xFF3B: case 0xFF5B: case u'(':
      return true;
    default:
      return false;
  }
}

// Whether a line may begin at index i (0 < i < size): after a run of blanks,
// and between CJK characters unless punctuation forbids it.
bool CanBreakBefore(std::u16string_view s, size_t i, const TOptions& o) {
  const char16_t cur = s[i];
  if (IsLowSurrogate(cur) || IsSpace(cur)) return false;
  if (IsSpace(s[i - 1])) return true;
  if (o.NoFullWidthBreak) return false;
  const char32_t pc = CodePointBefore(s, i);
  const char32_t cc = CodePointAt(s, i);
  if (!IsCjkCodePoint(pc) && !IsCjkCodePoint(cc)) return false;
  return !NoBreakBefore(cc) && !NoBreakAfter(pc);
}

int ClampCoord(int64_t v) { return int(std::clamp<int64_t>(v, -kTextCoordLimit, kTextCoordLimit)); }

// 26.6 to whole pixels, rounded.
int64_t Round26(int64_t v) { return (v + 32) >> 6; }

// --- paragraphs

// A paragraph: text between line breaks, prefixes resolved. Prefixes holds
// the indexes of the characters to underline, in increasing order.
struct TParagraph {
  String Text;
  std::vector<size_t> Prefixes;
  size_t RawStart = 0;  // where it starts in the text
};

// Reads the paragraphs of a text one at a time. CR, LF and CR LF end a
// paragraph; a break at the very end starts no new one and an empty text has
// none. With DT_SINGLELINE breaks are dropped: everything is one paragraph.
class TParagraphReader {
 public:
  TParagraphReader(const String& text, const TOptions& o) : FText(text), FO(o), FDone(text.empty()) {}

  bool Done() const { return FDone; }
  // Where the next paragraph starts in the text.
  size_t Position() const { return FPos; }
  // Reads the next paragraph into `out`; with nullptr it is only passed over.
  void Next(TParagraph* out);
  // The index in the text just after the character that gave unit `unit` of
  // the paragraph that starts at `rawStart` (0 for unit 0).
  size_t RawEnd(size_t rawStart, size_t unit) const;

 private:
  const String& FText;
  const TOptions& FO;
  size_t FPos = 0;
  bool FDone;
};

void TParagraphReader::Next(TParagraph* out) {
  if (out) {
    out->Text.clear();
    out->Prefixes.clear();
    out->RawStart = FPos;
  }
  const size_t n = FText.size();
  while (FPos < n) {
    const char16_t c = FText[FPos];
    if (c == u'\r' || c == u'\n') {
      ++FPos;
      if (FO.Single) continue;  // one line: breaks are not shown
      if (c == u'\r' && FPos < n && FText[FPos] == u'\n') ++FPos;
      FDone = FPos >= n;  // a break at the very end starts no new line
      return;
    }
    if (c == u'&' && !FO.NoPrefix) {
      if (FPos + 1 >= n) {  // a lone '&' at the end shows nothing
        FPos = n;
        break;
      }
      const char16_t next = FText[FPos + 1];
      if (next == u'\r' || next == u'\n') {  // the prefix marks nothing; the break comes next
        ++FPos;
        continue;
      }
      FPos += 2;
      if (!out) continue;
      if (next != u'&' && !FO.HidePrefix) out->Prefixes.push_back(out->Text.size());
      out->Text += next;
      continue;
    }
    if (out) out->Text += c;
    ++FPos;
  }
  FDone = true;
}

size_t TParagraphReader::RawEnd(size_t rawStart, size_t unit) const {
  size_t pos = rawStart;
  for (size_t produced = 0; produced < unit && pos < FText.size();) {
    if (FText[pos] == u'&' && !FO.NoPrefix && pos + 1 < FText.size()) {
      const char16_t next = FText[pos + 1];
      pos += next == u'\r' || next == u'\n' ? 1 : 2;
      if (next != u'\r' && next != u'\n') ++produced;
      continue;
    }
    ++pos;
    ++produced;
  }
  return pos;
}

// --- advances

// The advances (26.6) of a paragraph's units, shaped on demand from its
// start as one line. With tab stops every tab gets the step to the next stop
// and the text between tabs is shaped on its own; otherwise a tab is shaped
// as a blank. The text must outlive the object.
class TAdvances {
 public:
  TAdvances(const detail::TFontSet& fonts, std::u16string_view text, int64_t tab)
      : FFonts(fonts), FText(text), FTab(tab) {}

  int32_t operator[](size_t i) {
    if (i >= FAdvance.size()) Extend(i + 1);
    return FAdvance[i];
  }

 private:
  void Extend(size_t units);

  const detail::TFontSet& FFonts;
  std::u16string_view FText;
  int64_t FTab;
  bool FPrepared = false;
  String FSpaced;                        // the text with tabs as blanks (no stops, and it has tabs)
  std::vector<int32_t> FAdvance;
  int64_t FX = 0;                        // pen position after the units measured
  size_t FSegment = 0;                   // start of the text between tabs now being shaped
  size_t FSegmentEnd = 0;
  detail::TFontFace* FFace = nullptr;    // the run face where measuring stopped
};

void TAdvances::Extend(size_t units) {
  units = std::min(units, FText.size());
  if (!FPrepared) {
    FPrepared = true;
    if (FTab <= 0 && FText.find(u'\t') != String::npos) {
      FSpaced.assign(FText);
      std::replace(FSpaced.begin(), FSpaced.end(), u'\t', u' ');
    }
    FSegmentEnd = FTab > 0 ? std::min(FText.find(u'\t'), FText.size()) : FText.size();
  }
  const std::u16string_view shaped = FSpaced.empty() ? FText : std::u16string_view(FSpaced);
  while (FAdvance.size() < units) {
    const size_t pos = FAdvance.size();
    if (FTab > 0 && FText[pos] == u'\t') {
      const int64_t next = (FX / FTab + 1) * FTab;
      FAdvance.push_back(int32_t(std::min<int64_t>(next - FX, INT32_MAX)));
      FX = next;
      FSegment = pos + 1;
      FSegmentEnd = std::min(FText.find(u'\t', FSegment), FText.size());
      FFace = nullptr;
      continue;
    }
    const std::u16string_view segment = shaped.substr(FSegment, FSegmentEnd - FSegment);
    detail::ShapePieces(
        FFonts, segment, pos - FSegment, segment.size(),
        [&](const detail::TShapedPiece& piece) {
          FAdvance.insert(FAdvance.end(), piece.UnitAdvance.begin(), piece.UnitAdvance.end());
          FX += piece.Advance;
          FFace = piece.Face;
          return FAdvance.size() < units;
        },
        FFace);
  }
}

// The advances of a line: a paragraph's, from the line's start.
struct TAdvanceView {
  TAdvances* Source = nullptr;
  size_t Offset = 0;
  int32_t operator[](size_t i) const { return (*Source)[Offset + i]; }
};

// The pen after unit i of a line, from x (tabs jump to the next stop when tab > 0).
int64_t NextX(std::u16string_view s, const TAdvanceView& adv, size_t i, int64_t x, int64_t tab) {
  return tab > 0 && s[i] == u'\t' ? (x / tab + 1) * tab : x + adv[i];
}

// Width (26.6) of s[a, b).
int64_t SpanWidth(std::u16string_view s, const TAdvanceView& adv, size_t a, size_t b, int64_t tab) {
  int64_t x = 0;
  for (size_t i = a; i < b; ++i) x = NextX(s, adv, i, x, tab);
  return x;
}

// Whether the line is wider than `width`; measures only as far as it must.
bool Overflows(std::u16string_view s, const TAdvanceView& adv, int64_t width, int64_t tab) {
  int64_t x = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if ((x = NextX(s, adv, i, x, tab)) > width) return true;
  return false;
}

// --- wrapping

// The end of the line that starts at `start`: greedy, no wider than `width`
// (26.6) where it can be. Widths only grow along a line, so the scan stops as
// soon as the outcome is known and the whole wrap stays linear.
size_t WrapLine(std::u16string_view s, TAdvances& advances, size_t start, int64_t width, int64_t tab,
                const TOptions& o) {
  const size_t n = s.size();
  const TAdvanceView adv{&advances, 0};
  int64_t x = 0;
  int64_t ink = 0;  // width up to the last non-blank
  size_t lastBreak = start;
  bool overflow = false;
  for (size_t i = start; i < n; ++i) {
    if (i > start && CanBreakBefore(s, i, o)) {
      if (ink > width) {
        overflow = true;
        break;
      }
      lastBreak = i;
    }
    x = NextX(s, adv, i, x, tab);
    if (!IsSpace(s[i])) ink = x;
    // Too wide already: the line ends at the last break, or the first word
    // breaks between characters below.
    if (ink > width && (lastBreak > start || o.EditControl)) {
      overflow = true;
      break;
    }
  }
  if (!overflow && ink <= width) return n;
  if (lastBreak > start) return lastBreak;
  // The first word alone is too wide.
  if (!o.EditControl) {
    size_t wordEnd = start + 1;
    while (wordEnd < n && !CanBreakBefore(s, wordEnd, o)) ++wordEnd;
    return wordEnd;
  }
  // Break it between characters, keeping at least one.
  size_t units = 1;
  CodePointAt(s, start, &units);
  size_t end = start + units;
  int64_t w = SpanWidth(s, adv, start, end, tab);
  while (end < n) {
    CodePointAt(s, end, &units);
    const int64_t next = w + SpanWidth(s, adv, end, end + units, tab);
    if (next > width) break;
    w = next;
    end += units;
  }
  return end;
}

// --- ellipsis

// The largest code-point boundary k <= limit with width(0, k) + extra <= width.
size_t FitPrefix(std::u16string_view s, const TAdvanceView& adv, size_t limit, int64_t extra, int64_t width,
                 int64_t tab) {
  size_t best = 0;
  int64_t x = 0;
  size_t i = 0;
  while (x + extra <= width) {  // widths only grow
    best = i;
    if (i >= limit) break;
    size_t units = 1;
    CodePointAt(s, i, &units);
    units = std::min(units, limit - i);
    for (size_t k = i; k < i + units; ++k) x = NextX(s, adv, k, x, tab);
    i += units;
  }
  return best;
}

void TrimRight(String& s) {
  while (!s.empty() && IsSpace(s.back())) s.pop_back();
}

// Shortens a line to `width` with an ellipsis and moves its underlined
// character along. `forced` adds the ellipsis even when the line fits (it
// stands for the lines left out below).
String Ellipsize(std::u16string_view s, const TAdvanceView& adv, int& prefix, TEllipsisKind kind, int64_t width,
                 int64_t tab, int64_t ellipsis, const TOptions& o, bool forced) {
  const size_t n = s.size();
  String result;
  if (kind == TEllipsisKind::Path && !forced) {
    const size_t sep = s.find_last_of(u"\\/");
    if (sep != String::npos) {
      const int64_t tail = SpanWidth(s, adv, sep, n, tab);
      const size_t k = FitPrefix(s, adv, sep, ellipsis + tail, width, tab);
      result.reserve(k + 3 + (n - sep));
      result.append(s.substr(0, k)).append(kEllipsis).append(s.substr(sep));
      int moved = -1;
      if (prefix >= 0 && size_t(prefix) < k) moved = prefix;
      if (prefix >= 0 && size_t(prefix) >= sep) moved = int(prefix - sep + k + 3);
      prefix = moved;
      return result;
    }
    kind = TEllipsisKind::End;  // no folder part: the end gives way
  }
  size_t k = 0;
  bool found = false;
  if (kind == TEllipsisKind::Word) {
    // Cut after the last whole word that leaves room for the ellipsis.
    int64_t x = 0;
    for (size_t i = 1; i <= n; ++i) {
      x = NextX(s, adv, i - 1, x, tab);
      if (x + ellipsis > width) break;  // widths only grow
      const bool wordEnd = !IsSpace(s[i - 1]) && (i == n || IsSpace(s[i]) || CanBreakBefore(s, i, o));
      if (wordEnd) {
        k = i;
        found = true;
      }
    }
  }
  if (!found) k = FitPrefix(s, adv, n, ellipsis, width, tab);
  result.assign(s.substr(0, k));
  if (found || forced) TrimRight(result);
  result += kEllipsis;
  if (!(prefix >= 0 && size_t(prefix) < std::min(k, result.size() - 3))) prefix = -1;
  return result;
}

// --- walking along a line

// A place where a walk along a line may start: a piece boundary, the pen
// there, the start of its text between tabs and the run face before it.
struct TLineMark {
  size_t Unit = 0;
  size_t Segment = 0;
  int64_t X = 0;
  detail::TFontFace* Face = nullptr;
};

// Marks are kept at least this many units apart.
constexpr size_t kMarkSpacing = 2048;
// A centred or right-aligned line keeps the glyphs of its measuring walk up
// to this many; a longer one is shaped again where it shows.
constexpr size_t kGlyphBudget = 16384;

// Which glyphs a walk keeps: all, none, or those of the pieces that reach
// into [From, To] (26.6 from the line's start).
struct TGlyphWindow {
  enum TKind { None, All, Range } Kind = All;
  int64_t From = 0;
  int64_t To = 0;
  bool Reaches(int64_t a, int64_t b) const {
    if (Kind != Range) return Kind == All;
    return std::max(a, b) >= From && std::min(a, b) <= To;
  }
};

struct TLineShape {
  std::vector<TLineGlyph> Glyphs;
  int64_t Width = 0;      // 26.6; where the walk stopped unless Complete
  bool Complete = true;
  bool HasPrefix = false;
  int64_t PrefixX = 0;    // 26.6
  int64_t PrefixWidth = 0;
  bool OverBudget = false;  // more glyphs than the budget: none kept
  std::vector<TLineMark> Marks;
};

// Shapes a line on its own, piece by piece: with tab stops the text between
// tabs is shaped apart and every tab moves the pen to the next stop;
// otherwise a tab shows as a blank.
class TLineWalker {
 public:
  TLineWalker(const detail::TFontSet& fonts, std::u16string_view text, int64_t tab)
      : FFonts(fonts), FText(text), FTab(tab) {
    if (tab <= 0 && text.find(u'\t') != String::npos) {
      FSpaced.assign(text);
      std::replace(FSpaced.begin(), FSpaced.end(), u'\t', u' ');
    }
  }

  // Walks from `start`, keeping the glyphs `window` asks for (at most
  // `budget`), and stops after the first piece that ends past `stopX`.
  TLineShape Walk(const TLineMark& start, const TGlyphWindow& window, int64_t stopX, int prefix, size_t budget,
                  bool marks) const;

 private:
  const detail::TFontSet& FFonts;
  std::u16string_view FText;
  int64_t FTab;
  String FSpaced;
};

TLineShape TLineWalker::Walk(const TLineMark& start, const TGlyphWindow& window, int64_t stopX, int prefix,
                             size_t budget, bool marks) const {
  TLineShape out;
  const std::u16string_view shaped = FSpaced.empty() ? FText : std::u16string_view(FSpaced);
  const size_t n = FText.size();
  const size_t prefixUnit = prefix >= 0 ? size_t(prefix) : SIZE_MAX;
  size_t pos = start.Unit;
  size_t segment = start.Segment;
  int64_t x = start.X;
  detail::TFontFace* face = start.Face;
  bool stopped = false;
  while (pos < n && !stopped) {
    if (FTab > 0 && FText[pos] == u'\t') {
      const int64_t next = (x / FTab + 1) * FTab;
      if (pos == prefixUnit) {
        out.HasPrefix = true;
        out.PrefixX = x;
        out.PrefixWidth = next - x;
      }
      x = next;
      segment = ++pos;
      face = nullptr;
      stopped = x > stopX;
      continue;
    }
    const size_t segmentEnd = FTab > 0 ? std::min(FText.find(u'\t', pos), n) : n;
    const std::u16string_view text = shaped.substr(segment, segmentEnd - segment);
    detail::ShapePieces(
        FFonts, text, pos - segment, text.size(),
        [&](const detail::TShapedPiece& piece) {
          const size_t a = segment + piece.Start;
          const size_t b = segment + piece.End;
          if (marks && (out.Marks.empty() || a - out.Marks.back().Unit >= kMarkSpacing))
            out.Marks.push_back(TLineMark{a, segment, x, face});
          if (prefixUnit >= a && prefixUnit < b) {
            int64_t px = x;
            for (size_t k = a; k < prefixUnit; ++k) px += piece.UnitAdvance[k - a];
            out.HasPrefix = true;
            out.PrefixX = px;
            out.PrefixWidth = piece.UnitAdvance[prefixUnit - a];
          }
          if (!out.OverBudget && window.Reaches(x, x + piece.Advance)) {
            if (out.Glyphs.size() + piece.Glyphs.size() > budget) {
              out.OverBudget = true;
              std::vector<TLineGlyph>().swap(out.Glyphs);
            } else {
              int64_t gx = x;
              for (const detail::TShapedGlyph& g : piece.Glyphs) {
                out.Glyphs.push_back(TLineGlyph{g.Face, g.Glyph, gx + g.XOffset, g.YOffset});
                gx += g.XAdvance;
              }
            }
          }
          x += piece.Advance;
          face = piece.Face;
          pos = b;
          stopped = x > stopX;
          return !stopped;
        },
        face);
    if (!stopped) pos = segmentEnd;
  }
  out.Width = x;
  out.Complete = pos >= n;
  return out;
}

// --- the layout

enum class TMode {
  Full,     // every line with all its glyphs
  Measure,  // sizes only: no lines are kept
  Paint,    // the lines and glyphs that can show in an area
};

class TLayoutBuilder {
 public:
  TLayoutBuilder(const TFontDesc& font, const String& text, const TRect& rect, unsigned rawFlags, bool measure,
                 TMode mode, const TRect& visible);
  TDrawTextLayout Build();
  // Painting: stops at the first line below the area, and tells how much of
  // the text the lines before it came from (all of it when nothing stopped).
  size_t ShownLength();

 private:
  bool LineShows(size_t index) const;
  // Lays out the line paragraph[a, b), the index-th of the text.
  void AddLine(const TParagraph& para, TAdvances& advances, size_t a, size_t b, size_t index, bool forced);
  int64_t EllipsisWidth();

  const String& FText;
  TRect FRect;
  TOptions FO;
  unsigned FFlags;
  TMode FMode;
  TRect FArea;  // painting: where drawing can show
  detail::TFontSet FFonts;
  TDrawTextLayout FLayout;
  int FLineHeight = 0;
  int64_t FTop = 0;
  int64_t FTab = 0;
  int64_t FWidth = 0;  // 26.6
  bool FEllipsisApplies = false;
  std::optional<int64_t> FEllipsisWidth;
  int64_t FMaxWidth = 0;  // pixels
  bool FStopBelow = false;
  size_t FShownLength = 0;
};

TLayoutBuilder::TLayoutBuilder(const TFontDesc& font, const String& text, const TRect& rect, unsigned rawFlags,
                               bool measure, TMode mode, const TRect& visible)
    : FText(text), FRect(rect), FO(ReadFlags(rawFlags, measure)), FFlags(EffectiveTextFlags(rawFlags)), FMode(mode),
      FFonts(font) {
  if (FO.Calc && FMode == TMode::Paint) FMode = TMode::Measure;
  FLayout.Flags = FFlags;
  FLayout.ClipRect = rect;
  const detail::TFaceMetrics& m = FFonts.Metrics();
  FLineHeight = m.Height + (FO.ExternalLeading ? m.ExternalLeading : 0);
  FLayout.LineHeight = FLineHeight;
  FLayout.Ascent = m.Ascent;
  FTab = FO.ExpandTabs ? int64_t(FO.TabChars) * m.AveCharWidth * 64 : 0;
  const int64_t rectWidth = int64_t(rect.Right) - rect.Left;
  FWidth = std::clamp<int64_t>(rectWidth, 0, 1 << 24) * 64;
  // Measuring from an empty rectangle means "natural size": no ellipsis then.
  FEllipsisApplies = FO.Ellipsis != TEllipsisKind::None && !(FO.Calc && rectWidth <= 0);
  FTop = rect.Top;
  if (FO.Single) {
    if (FFlags & DT_VCENTER)
      FTop = (int64_t(rect.Top) + rect.Bottom - FLineHeight) / 2;
    else if (FFlags & DT_BOTTOM)
      FTop = int64_t(rect.Bottom) - FLineHeight;
  }
  if (FMode == TMode::Paint) {
    FArea = visible;
    if (!(FFlags & DT_NOCLIP) && !IntersectRect(FArea, visible, rect)) FArea = TRect{};
  }
}

int64_t TLayoutBuilder::EllipsisWidth() {
  if (!FEllipsisWidth) FEllipsisWidth = detail::ShapeText(FFonts, kEllipsis).Advance;
  return *FEllipsisWidth;
}

size_t TLayoutBuilder::ShownLength() {
  FStopBelow = true;
  FShownLength = FText.size();
  Build();
  return FShownLength;
}

// The test PaintTextLayout makes, on the line's place alone.
bool TLayoutBuilder::LineShows(size_t index) const {
  if (FMode != TMode::Paint) return true;
  if (FArea.IsEmpty()) return false;
  const int64_t baseline = FTop + int64_t(index) * FLineHeight + FLayout.Ascent;
  return !(baseline - FLineHeight > FArea.Bottom || baseline + FLineHeight < FArea.Top);
}

void TLayoutBuilder::AddLine(const TParagraph& para, TAdvances& advances, size_t a, size_t b, size_t index,
                             bool forced) {
  const bool shows = LineShows(index);
  const bool modify = index == 0 && (FFlags & DT_MODIFYSTRING);
  if (!shows && !modify) return;
  const std::u16string_view line = std::u16string_view(para.Text).substr(a, b - a);
  int prefix = -1;
  if (auto it = std::lower_bound(para.Prefixes.begin(), para.Prefixes.end(), b);
      it != para.Prefixes.begin() && *(it - 1) >= a)
    prefix = int(*(it - 1) - a);

  String shortened;
  bool isShort = false;
  const TAdvanceView adv{&advances, a};
  if (FEllipsisApplies && Overflows(line, adv, FWidth, FTab)) {
    shortened = Ellipsize(line, adv, prefix, FO.Ellipsis, FWidth, FTab, EllipsisWidth(), FO, false);
    isShort = true;
  }
  if (forced) {
    if (isShort) {
      // Re-measure the shortened text before shortening it again.
      const String measured = shortened;
      TAdvances again(FFonts, measured, FTab);
      const std::u16string_view cut = std::u16string_view(measured).substr(0, measured.size() - 3);
      shortened = Ellipsize(cut, TAdvanceView{&again, 0}, prefix, FO.Ellipsis, FWidth, FTab, EllipsisWidth(), FO,
                            true);
    } else {
      shortened = Ellipsize(line, adv, prefix, FO.Ellipsis, FWidth, FTab, EllipsisWidth(), FO, true);
    }
    isShort = true;
  }
  const std::u16string_view text = isShort ? std::u16string_view(shortened) : line;
  if (modify && isShort) FLayout.ModifiedText = String(text);
  if (!shows) return;

  const TLineWalker walker(FFonts, text, FTab);
  const bool aligned = FFlags & (DT_CENTER | DT_RIGHT);
  auto placeX = [&](int64_t width) -> int64_t {
    if (FFlags & DT_CENTER) return (int64_t(FRect.Left) + FRect.Right - width) / 2;
    if (FFlags & DT_RIGHT) return int64_t(FRect.Right) - width;
    return FRect.Left;
  };
  // Painting keeps the glyphs near the area, with room for ink that reaches
  // past a glyph's advance.
  auto areaWindow = [&](int64_t lineX) {
    const int64_t margin = 8 * int64_t(FLineHeight) + 64;
    return TGlyphWindow{TGlyphWindow::Range, (FArea.Left - lineX - margin) * 64, (FArea.Right - lineX + margin) * 64};
  };
  TLineShape shape;
  int64_t lineX = 0;
  if (FMode == TMode::Paint && !aligned) {
    lineX = placeX(0);
    const TGlyphWindow window = areaWindow(lineX);
    shape = walker.Walk(TLineMark{}, window, window.To, prefix, SIZE_MAX, false);
  } else if (FMode == TMode::Paint) {
    // The width places the line: measure it whole, then shape again where it
    // shows when it has too many glyphs to keep.
    shape = walker.Walk(TLineMark{}, TGlyphWindow{}, INT64_MAX, prefix, kGlyphBudget, true);
    lineX = placeX(Round26(shape.Width));
    if (shape.OverBudget) {
      const TGlyphWindow window = areaWindow(lineX);
      TLineMark from;
      for (const TLineMark& mark : shape.Marks)
        if (mark.X <= window.From) from = mark;
      shape.Glyphs = walker.Walk(from, window, window.To, -1, SIZE_MAX, false).Glyphs;
    }
  } else {
    const TGlyphWindow window{FMode == TMode::Full ? TGlyphWindow::All : TGlyphWindow::None};
    shape = walker.Walk(TLineMark{}, window, INT64_MAX, prefix, SIZE_MAX, false);
    lineX = placeX(Round26(shape.Width));
  }

  const int width = ClampCoord(Round26(shape.Width));
  FMaxWidth = std::max<int64_t>(FMaxWidth, width);
  if (FMode == TMode::Measure) return;
  TTextLine out;
  out.Width = width;
  out.X = ClampCoord(lineX);
  out.Y = ClampCoord(FTop + int64_t(index) * FLineHeight);
  if (shape.HasPrefix) {
    const int64_t px = Round26(shape.PrefixX);
    const int64_t pw = Round26(shape.PrefixX + shape.PrefixWidth) - px;
    if (pw > 0) {
      out.PrefixX = ClampCoord(px);
      out.PrefixWidth = ClampCoord(pw);
    }
  }
  out.Glyphs = std::move(shape.Glyphs);
  out.Text = String(text);
  FLayout.Lines.push_back(std::move(out));
}

TDrawTextLayout TLayoutBuilder::Build() {
  // An edit control shows no partly visible last line; the last one shown
  // carries the ellipsis for the rest.
  size_t keep = SIZE_MAX;
  if (!FO.Calc && FO.Wrap && FO.EditControl && FLineHeight > 0)
    keep = size_t(std::max<int64_t>(1, (int64_t(FRect.Bottom) - FRect.Top) / FLineHeight));
  const bool forcedEllipsis = FO.Ellipsis == TEllipsisKind::End || FO.Ellipsis == TEllipsisKind::Word;

  TParagraphReader reader(FText, FO);
  TParagraph para;
  size_t count = 0;
  bool full = false;  // `keep` lines are laid out and more would follow
  // Where the last line laid out ends in the text (mapped only when asked).
  size_t lastRawStart = 0;
  size_t lastUnit = 0;
  size_t lastRawEnd = 0;
  auto below = [&](size_t index) {
    if (!FStopBelow || FO.Single || keep != SIZE_MAX) return false;
    if (FArea.IsEmpty()) return true;
    return FTop + int64_t(index) * FLineHeight + FLayout.Ascent - FLineHeight > FArea.Bottom;
  };
  auto stop = [&] {
    FShownLength = lastRawEnd != SIZE_MAX ? lastRawEnd : reader.RawEnd(lastRawStart, lastUnit);
    full = true;
  };
  while (!reader.Done() && !full) {
    if (below(count)) {
      stop();
      break;
    }
    if (!FO.Wrap) {
      // One line per paragraph: a line that cannot show is only counted.
      if (!LineShows(count) && !(count == 0 && (FFlags & DT_MODIFYSTRING))) {
        reader.Next(nullptr);
      } else {
        reader.Next(&para);
        TAdvances advances(FFonts, para.Text, FTab);
        AddLine(para, advances, 0, para.Text.size(), count, false);
      }
      ++count;
      lastRawEnd = reader.Position();
      continue;
    }
    reader.Next(&para);
    const std::u16string_view s = para.Text;
    const size_t n = s.size();
    TAdvances advances(FFonts, s, FTab);
    size_t start = 0;
    do {
      const size_t end = n == 0 ? 0 : WrapLine(s, advances, start, FWidth, FTab, FO);
      size_t b = end;
      if (b < n)
        while (b > start && IsSpace(s[b - 1])) --b;  // blanks at a break are not shown
      if (count == keep) {
        full = true;
        break;
      }
      if (below(count)) {
        stop();
        break;
      }
      const bool more = end < n || !reader.Done();
      AddLine(para, advances, start, b, count, forcedEllipsis && more && count + 1 == keep);
      ++count;
      lastRawStart = para.RawStart;
      lastUnit = b;
      lastRawEnd = b == n ? reader.Position() : SIZE_MAX;
      start = end;
    } while (start < n);
  }

  const int64_t height = FO.Single ? FLineHeight : int64_t(count) * FLineHeight;
  FLayout.Bounds = TRect{FRect.Left, FRect.Top, ClampCoord(int64_t(FRect.Left) + FMaxWidth),
                         ClampCoord(int64_t(FRect.Top) + height)};
  if (FO.Single && !FO.Calc && (FFlags & (DT_VCENTER | DT_BOTTOM)))
    FLayout.Result = ClampCoord(FTop - FRect.Top + FLineHeight);
  else
    FLayout.Result = ClampCoord(height);
  return std::move(FLayout);
}

}  // namespace

unsigned EffectiveTextFlags(unsigned flags) {
  // Bits 8..15 hold the tab size and mean nothing else.
  return (flags & DT_TABSTOP) ? flags & ~0xFF00u : flags;
}

TDrawTextLayout LayoutText(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags,
                           bool measure) {
  return TLayoutBuilder(font, text, rect, flags, measure, TMode::Full, TRect{}).Build();
}

TDrawTextLayout LayoutVisibleText(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags,
                                  const TRect& visible) {
  return TLayoutBuilder(font, text, rect, flags, false, TMode::Paint, visible).Build();
}

size_t VisibleTextLength(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags,
                         const TRect& visible) {
  if (EffectiveTextFlags(flags) & DT_CALCRECT) return text.size();
  return TLayoutBuilder(font, text, rect, flags, false, TMode::Paint, visible).ShownLength();
}

namespace detail {

TDrawTextLayout MeasureText(const TFontDesc& font, const String& text, const TRect& rect, unsigned flags) {
  return TLayoutBuilder(font, text, rect, flags, true, TMode::Measure, TRect{}).Build();
}

}  // namespace detail

}  // namespace qx
