// LayoutText: the rules of the classic DrawText (prefixes, line breaks, word
// wrapping, tabs, the three ellipsis kinds, alignment) turned into lines of
// positioned glyphs. Drawing (Text.cpp) and measuring both start here.
#include <algorithm>
#include <optional>
#include <utility>

#include "platform/gfx/FontMatch.h"
#include "platform/gfx/Text.h"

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

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == 0x3000; }

// The code point that ends just before index i.
char32_t CodePointBefore(const String& s, size_t i) {
  if (i >= 2 && IsLowSurrogate(s[i - 1]) && s[i - 2] >= 0xD800 && s[i - 2] <= 0xDBFF)
    return detail::CodePointAt(s, i - 2);
  return s[i - 1];
}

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
bool CanBreakBefore(const String& s, size_t i, const TOptions& o) {
  const char16_t cur = s[i];
  if (IsLowSurrogate(cur) || IsSpace(cur)) return false;
  if (IsSpace(s[i - 1])) return true;
  if (o.NoFullWidthBreak) return false;
  const char32_t pc = CodePointBefore(s, i);
  const char32_t cc = detail::CodePointAt(s, i);
  if (!IsCjkCodePoint(pc) && !IsCjkCodePoint(cc)) return false;
  return !NoBreakBefore(cc) && !NoBreakAfter(pc);
}

// A paragraph: text between line breaks, prefixes resolved. Prefixes holds
// the indexes of the characters to underline.
struct TParagraph {
  String Text;
  std::vector<size_t> Prefixes;
};

std::vector<TParagraph> SplitParagraphs(const String& text, const TOptions& o) {
  std::vector<TParagraph> out;
  if (text.empty()) return out;
  TParagraph cur;
  bool endedWithBreak = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    endedWithBreak = false;
    if (c == u'\r' || c == u'\n') {
      if (o.Single) continue;  // one line: breaks are not shown
      if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      out.push_back(std::move(cur));
      cur = TParagraph{};
      endedWithBreak = true;
      continue;
    }
    if (c == u'&' && !o.NoPrefix) {
      if (i + 1 >= text.size()) break;  // a lone '&' at the end shows nothing
      const char16_t next = text[i + 1];
      ++i;
      if (next == u'&') {
        cur.Text += u'&';
        continue;
      }
      if (next == u'\r' || next == u'\n') {
        --i;  // the prefix marks nothing; the break is handled next round
        continue;
      }
      if (!o.HidePrefix) cur.Prefixes.push_back(cur.Text.size());
      cur.Text += next;
      continue;
    }
    cur.Text += c;
  }
  if (!endedWithBreak) out.push_back(std::move(cur));
  return out;
}

// Width (26.6) of s[a, b), with tabs jumping to the next stop when tab > 0.
int32_t SpanWidth(const String& s, const std::vector<int32_t>& adv, size_t a, size_t b, int32_t tab) {
  int32_t x = 0;
  for (size_t i = a; i < b; ++i) {
    if (tab > 0 && s[i] == u'\t')
      x = (x / tab + 1) * tab;
    else
      x += adv[i];
  }
  return x;
}

struct TShapedLine {
  std::vector<TLineGlyph> Glyphs;
  std::vector<int32_t> Advance;  // per UTF-16 unit, tabs included
  int32_t Width = 0;
};

// Shapes one line; with tab > 0 every tab moves the pen to the next stop,
// otherwise a tab shows as a blank.
TShapedLine ShapeLine(const detail::TFontSet& fonts, const String& text, int32_t tab) {
  TShapedLine out;
  out.Advance.assign(text.size(), 0);
  String shaped = text;
  if (tab <= 0) {
    for (char16_t& c : shaped)
      if (c == u'\t') c = u' ';
  }
  int32_t x = 0;
  size_t start = 0;
  for (size_t i = 0; i <= shaped.size(); ++i) {
    if (i < shaped.size() && shaped[i] != u'\t') continue;
    if (i > start) {
      const detail::TShapedText seg = detail::ShapeText(fonts, std::u16string_view(shaped).substr(start, i - start));
      for (const detail::TShapedGlyph& g : seg.Glyphs) {
        out.Glyphs.push_back(TLineGlyph{g.Face, g.Glyph, x + g.XOffset, g.YOffset});
        x += g.XAdvance;
      }
      for (size_t k = 0; k < seg.UnitAdvance.size(); ++k) out.Advance[start + k] = seg.UnitAdvance[k];
    }
    if (i < shaped.size()) {
      const int32_t next = (x / tab + 1) * tab;
      out.Advance[i] = next - x;
      x = next;
    }
    start = i + 1;
  }
  out.Width = x;
  return out;
}

// Splits a paragraph into line ranges no wider than `width` (26.6) where it can.
std::vector<std::pair<size_t, size_t>> WrapParagraph(const String& s, const std::vector<int32_t>& adv,
                                                     int32_t width, int32_t tab, const TOptions& o) {
  std::vector<std::pair<size_t, size_t>> out;
  const size_t n = s.size();
  if (n == 0) {
    out.emplace_back(0, 0);
    return out;
  }
  size_t start = 0;
  while (start < n) {
    int32_t x = 0;
    int32_t ink = 0;  // width up to the last non-blank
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
      if (tab > 0 && s[i] == u'\t')
        x = (x / tab + 1) * tab;
      else
        x += adv[i];
      if (!IsSpace(s[i])) ink = x;
    }
    if (!overflow && ink <= width) {
      out.emplace_back(start, n);
      break;
    }
    if (lastBreak > start) {
      out.emplace_back(start, lastBreak);
      start = lastBreak;
      continue;
    }
    // The first word alone is too wide.
    size_t wordEnd = start + 1;
    while (wordEnd < n && !CanBreakBefore(s, wordEnd, o)) ++wordEnd;
    size_t end = wordEnd;
    if (o.EditControl) {
      // Break it between characters, keeping at least one.
      size_t units = 1;
      detail::CodePointAt(s, start, &units);
      end = start + units;
      int32_t w = SpanWidth(s, adv, start, end, tab);
      while (end < wordEnd) {
        detail::CodePointAt(s, end, &units);
        const int32_t next = w + SpanWidth(s, adv, end, end + units, tab);
        if (next > width) break;
        w = next;
        end += units;
      }
    }
    out.emplace_back(start, end);
    start = end;
  }
  return out;
}

// A line before shaping: its text, the underlined character and the advances.
struct TDraft {
  String Text;
  int Prefix = -1;
  std::vector<int32_t> Advance;
  std::optional<TShapedLine> Shaped;  // the paragraph's shaping when the line is all of it
  bool Shortened = false;
};

// The largest code-point boundary k <= limit with width(0, k) + extra <= width.
size_t FitPrefix(const String& s, const std::vector<int32_t>& adv, size_t limit, int32_t extra, int32_t width,
                 int32_t tab) {
  size_t best = 0;
  int32_t x = 0;
  size_t i = 0;
  while (true) {
    if (x + extra <= width) best = i;
    if (i >= limit) break;
    size_t units = 1;
    detail::CodePointAt(s, i, &units);
    units = std::min(units, limit - i);
    if (tab > 0 && s[i] == u'\t')
      x = (x / tab + 1) * tab;
    else
      for (size_t k = i; k < i + units; ++k) x += adv[k];
    i += units;
  }
  return best;
}

void TrimRight(String& s) {
  while (!s.empty() && IsSpace(s.back())) s.pop_back();
}

// Shortens a line to `width` with an ellipsis. `forced` adds the ellipsis
// even when the line fits (it stands for the lines left out below).
void Ellipsize(TDraft& d, TEllipsisKind kind, int32_t width, int32_t tab, int32_t ellipsis, const TOptions& o,
               bool forced) {
  const String& s = d.Text;
  const size_t n = s.size();
  String result;
  int prefix = -1;
  if (kind == TEllipsisKind::Path && !forced) {
    const size_t sep = s.find_last_of(u"\\/");
    if (sep != String::npos) {
      const int32_t tail = SpanWidth(s, d.Advance, sep, n, tab);
      const size_t k = FitPrefix(s, d.Advance, sep, ellipsis + tail, width, tab);
      result = s.substr(0, k) + kEllipsis + s.substr(sep);
      if (d.Prefix >= 0 && size_t(d.Prefix) < k) prefix = d.Prefix;
      if (d.Prefix >= 0 && size_t(d.Prefix) >= sep) prefix = int(d.Prefix - sep + k + 3);
      d.Text = std::move(result);
      d.Prefix = prefix;
      d.Shortened = true;
      return;
    }
    kind = TEllipsisKind::End;  // no folder part: the end gives way
  }
  size_t k = 0;
  bool found = false;
  if (kind == TEllipsisKind::Word) {
    // Cut after the last whole word that leaves room for the ellipsis.
    int32_t x = 0;
    for (size_t i = 1; i <= n; ++i) {
      x = tab > 0 && s[i - 1] == u'\t' ? (x / tab + 1) * tab : x + d.Advance[i - 1];
      if (x + ellipsis > width) break;  // widths only grow
      const bool wordEnd = !IsSpace(s[i - 1]) && (i == n || IsSpace(s[i]) || CanBreakBefore(s, i, o));
      if (wordEnd) {
        k = i;
        found = true;
      }
    }
  }
  if (!found) k = FitPrefix(s, d.Advance, n, ellipsis, width, tab);
  result = s.substr(0, k);
  if (found || forced) TrimRight(result);
  result += kEllipsis;
  if (d.Prefix >= 0 && size_t(d.Prefix) < std::min(k, result.size() - 3)) prefix = d.Prefix;
  d.Text = std::move(result);
  d.Prefix = prefix;
  d.Shortened = true;
}

}  // namespace

unsigned EffectiveTextFlags(unsigned flags) {
  // Bits 8..15 hold the tab size and mean nothing else.
  return (flags & DT_TABSTOP) ? flags & ~0xFF00u : flags;
}

TDrawTextLayout LayoutText(const TFontDesc& font, const String& text, const TRect& rect, unsigned rawFlags,
                           bool measure) {
  const TOptions o = ReadFlags(rawFlags, measure);
  const unsigned flags = EffectiveTextFlags(rawFlags);
  TDrawTextLayout layout;
  layout.Flags = flags;
  layout.ClipRect = rect;
  const detail::TFontSet fonts(font);
  const detail::TFaceMetrics& m = fonts.Metrics();
  const int lineHeight = m.Height + (o.ExternalLeading ? m.ExternalLeading : 0);
  layout.LineHeight = lineHeight;
  layout.Ascent = m.Ascent;
  const int32_t tab = o.ExpandTabs ? int32_t(o.TabChars) * m.AveCharWidth * 64 : 0;
  const int32_t width = std::clamp(rect.Width(), 0, 1 << 24) * 64;
  // Measuring from an empty rectangle means "natural size": no ellipsis then.
  const bool ellipsisApplies = o.Ellipsis != TEllipsisKind::None && !(o.Calc && rect.Width() <= 0);
  std::optional<int32_t> ellipsisWidth;
  auto ellipsis = [&] {
    if (!ellipsisWidth) ellipsisWidth = detail::ShapeText(fonts, kEllipsis).Advance;
    return *ellipsisWidth;
  };

  std::vector<TDraft> drafts;
  for (TParagraph& para : SplitParagraphs(text, o)) {
    const String& s = para.Text;
    TShapedLine shaped = ShapeLine(fonts, s, tab);
    std::vector<std::pair<size_t, size_t>> ranges;
    if (o.Wrap)
      ranges = WrapParagraph(s, shaped.Advance, width, tab, o);
    else
      ranges.emplace_back(0, s.size());
    for (auto [a, b] : ranges) {
      if (o.Wrap && b < s.size()) {
        while (b > a && IsSpace(s[b - 1])) --b;  // blanks at a break are not shown
      }
      TDraft d;
      d.Text = s.substr(a, b - a);
      d.Advance.assign(shaped.Advance.begin() + ptrdiff_t(a), shaped.Advance.begin() + ptrdiff_t(b));
      for (size_t p : para.Prefixes)
        if (p >= a && p < b) d.Prefix = int(p - a);
      if (ellipsisApplies && SpanWidth(d.Text, d.Advance, 0, d.Text.size(), tab) > width)
        Ellipsize(d, o.Ellipsis, width, tab, ellipsis(), o, false);
      else if (a == 0 && b == s.size())
        d.Shaped = std::move(shaped);
      drafts.push_back(std::move(d));
    }
  }

  // An edit control shows no partly visible last line; the last one shown
  // carries the ellipsis for the rest.
  if (!o.Calc && o.Wrap && o.EditControl && lineHeight > 0 && int(drafts.size()) * lineHeight > rect.Height()) {
    const size_t keep = size_t(std::max(1, rect.Height() / lineHeight));
    if (drafts.size() > keep) {
      drafts.resize(keep);
      if (o.Ellipsis == TEllipsisKind::End || o.Ellipsis == TEllipsisKind::Word) {
        TDraft& last = drafts.back();
        if (last.Shortened) {
          // Re-measure the shortened text before shortening it again.
          last.Advance = ShapeLine(fonts, last.Text, tab).Advance;
          last.Text.resize(last.Text.size() - 3);
          last.Advance.resize(last.Text.size());
        }
        Ellipsize(last, o.Ellipsis, width, tab, ellipsis(), o, true);
        last.Shaped.reset();
      }
    }
  }

  // Place the lines.
  const int count = int(drafts.size());
  int top = rect.Top;
  if (o.Single) {
    if (flags & DT_VCENTER)
      top = (rect.Top + rect.Bottom - lineHeight) / 2;
    else if (flags & DT_BOTTOM)
      top = rect.Bottom - lineHeight;
  }
  int maxWidth = 0;
  for (int i = 0; i < count; ++i) {
    TDraft& d = drafts[size_t(i)];
    TShapedLine shaped = d.Shaped ? std::move(*d.Shaped) : ShapeLine(fonts, d.Text, tab);
    TTextLine line;
    line.Width = (shaped.Width + 32) >> 6;
    line.Y = top + i * lineHeight;
    if (flags & DT_CENTER)
      line.X = (rect.Left + rect.Right - line.Width) / 2;
    else if (flags & DT_RIGHT)
      line.X = rect.Right - line.Width;
    else
      line.X = rect.Left;
    if (d.Prefix >= 0 && size_t(d.Prefix) < shaped.Advance.size()) {
      int32_t x = 0;
      for (int k = 0; k < d.Prefix; ++k) x += shaped.Advance[size_t(k)];
      line.PrefixX = (x + 32) >> 6;
      line.PrefixWidth = ((x + shaped.Advance[size_t(d.Prefix)] + 32) >> 6) - line.PrefixX;
      if (line.PrefixWidth <= 0) line.PrefixX = -1;
    }
    line.Glyphs = std::move(shaped.Glyphs);
    line.Text = std::move(d.Text);
    if (i == 0 && d.Shortened && (flags & DT_MODIFYSTRING)) layout.ModifiedText = line.Text;
    maxWidth = std::max(maxWidth, line.Width);
    layout.Lines.push_back(std::move(line));
  }

  const int height = o.Single ? lineHeight : count * lineHeight;
  layout.Bounds = TRect{rect.Left, rect.Top, rect.Left + maxWidth, rect.Top + height};
  if (o.Single && !o.Calc && (flags & (DT_VCENTER | DT_BOTTOM)))
    layout.Result = top - rect.Top + lineHeight;
  else
    layout.Result = height;
  return layout;
}

}  // namespace qx
