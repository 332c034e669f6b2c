// Font resolution, metrics, CJK fallback, the glyph cache, shaping in pieces,
// caret rulers, very wide lines and the text methods of TBitmap32. The
// suite's fonts.conf pins DejaVu and WenQuanYi.
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/FontMatch.h"
#include "platform/gfx/GlyphCache.h"
#include "platform/gfx/Text.h"
#include "tests/gfx/InkBounds.h"

using namespace qx;
using qx::test::InkBounds;
using qx::test::InkCount;

namespace {

constexpr TColor32 kWhite = 0xFFFFFFFF;

// Height defaults to -13. A negative height asks for the em size in pixels and a positive one asks
// for the cell height, as the metrics test checks.
TFontDesc Font(const char* name, int height = -13, TFontStyles style = 0) {
  TFontDesc f;
  f.Name = U8(name);
  f.Height = height;
  f.Style = style;
  return f;
}

}  // namespace

TEST(FontMatch, SubstitutionTableMapsClassicNames) {
  const struct {
    const char* From;
    const char* To;
  } cases[] = {
      {"Tahoma", "DejaVu Sans"},         {" tahoma ", "DejaVu Sans"},     {"Segoe UI", "DejaVu Sans"},
      {"Arial", "DejaVu Sans"},          {"Verdana", "DejaVu Sans"},      {"MS Sans Serif", "DejaVu Sans"},
      {"Times New Roman", "DejaVu Serif"}, {"Courier New", "DejaVu Sans Mono"},
      {"Microsoft YaHei", "WenQuanYi Micro Hei"}, {"微软雅黑", "WenQuanYi Micro Hei"},
      {"宋体", "WenQuanYi Micro Hei"},   {"SimSun", "WenQuanYi Micro Hei"}, {"黑体", "WenQuanYi Micro Hei"},
      {"", "DejaVu Sans"},               {"Some Private Face", "Some Private Face"},
  };
  // Names match regardless of surrounding spaces and case. An empty name gets the default sans
  // face, and a name without an entry passes through unchanged.
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(SubstituteFontFamily(U8(c.From))), c.To) << c.From;
}

TEST(FontMatch, ClassicNamesResolveToInstalledFaces) {
  const struct {
    const char* Name;
    const char* Family;
  } cases[] = {
      {"Tahoma", "DejaVu Sans"},
      {"微软雅黑", "WenQuanYi Micro Hei"},
      {"Courier New", "DejaVu Sans Mono"},
      {"No Such Family At All", "DejaVu Sans"},
  };
  // Unlike substitution, resolution ends at an installed face, so a family nobody has falls back
  // to DejaVu Sans.
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(ResolvedFontFamily(Font(c.Name))), c.Family) << c.Name;
}

TEST(FontMatch, StyleTheFileLacksIsSynthesised) {
  const TFontFile regular = MatchFontFile(u"Tahoma", false, false);
  EXPECT_FALSE(regular.SyntheticBold);
  // A plain request must not land on the condensed or light variants of the family. Bold has a
  // real file of its own, so nothing is synthesised for it.
  EXPECT_EQ(regular.Path.find("Condensed"), std::string::npos) << regular.Path;
  EXPECT_EQ(regular.Path.find("Light"), std::string::npos) << regular.Path;

  const TFontFile bold = MatchFontFile(u"Tahoma", true, false);
  EXPECT_NE(bold.Path.find("Bold"), std::string::npos) << bold.Path;
  EXPECT_FALSE(bold.SyntheticBold);

  // WenQuanYi Micro Hei has no bold face: it is emboldened.
  const TFontFile cjkBold = MatchFontFile(U8("微软雅黑"), true, false);
  EXPECT_EQ(cjkBold.Family, "WenQuanYi Micro Hei");
  EXPECT_TRUE(cjkBold.SyntheticBold);

  const TFontFile italic = MatchFontFile(u"Tahoma", false, true);
  // Either an oblique file is found or the slant is synthesised; both count as a pass.
  EXPECT_TRUE(italic.SyntheticItalic || italic.Path.find("Oblique") != std::string::npos) << italic.Path;
}

TEST(FontMatch, CjkCharactersFallBackToTheCjkFace) {
  const auto file = MatchFallbackFontFile(U'确', false, false);
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->Family, "WenQuanYi Micro Hei");
  EXPECT_FALSE(MatchFallbackFontFile(0x10FFFD, false, false).has_value());  // private use: nobody has it
}

TEST(TextEngine, LatinFontDrawsCjkTextThroughTheFallback) {
  const TFontDesc tahoma = Font("Tahoma");
  const TDrawTextLayout layout = LayoutText(tahoma, U8("确定 OK"), TRect{0, 0, 200, 40}, DT_SINGLELINE);
  ASSERT_EQ(layout.Lines.size(), 1u);
  const TTextLine& line = layout.Lines[0];
  // At least four glyphs are required. The first must come from the CJK fallback face and the
  // last, 'K', from Tahoma's substitute.
  ASSERT_GE(line.Glyphs.size(), 4u);
  EXPECT_EQ(line.Glyphs[0].Face->File().Family, "WenQuanYi Micro Hei");
  EXPECT_EQ(line.Glyphs.back().Face->File().Family, "DejaVu Sans");
  EXPECT_NE(line.Glyphs[0].Glyph, 0u);  // a real glyph, not the missing-glyph box

  TBitmap32 bmp(120, 30);
  bmp.Clear(kWhite);
  TRect r{0, 0, 120, 30};
  DrawText(bmp, tahoma, U8("确定"), r, DT_SINGLELINE, clBlack32);
  const TRect ink = InkBounds(bmp, kWhite);
  EXPECT_FALSE(ink.IsEmpty());
  // Two full-width characters of a 13-pixel em.
  EXPECT_GE(ink.Width(), 20);
}

TEST(TextEngine, MetricsFollowTheSize) {
  const TTextMetrics small = GetFontMetrics(Font("Tahoma", -11));
  const TTextMetrics large = GetFontMetrics(Font("Tahoma", -22));
  EXPECT_EQ(small.Height, small.Ascent + small.Descent);
  EXPECT_GT(small.Ascent, small.Descent);
  EXPECT_GE(small.Height, 11);
  // Doubling the em from 11 to 22 pixels must add more than 8 pixels of height, and ascent plus
  // descent equals the height exactly.
  EXPECT_GT(large.Height, small.Height + 8);
  EXPECT_GT(large.AveCharWidth, small.AveCharWidth);

  // A positive height asks for the cell: ascent + descent come out near it.
  const TTextMetrics cell = GetFontMetrics(Font("Tahoma", 20));
  EXPECT_NEAR(cell.Height, 20, 1);
  // Size in points at 96 DPI: 9 pt = 12 px em.
  TFontDesc nine = Font("Tahoma");
  nine.SetSize(9);
  EXPECT_EQ(nine.PixelSize(), 12);
  EXPECT_EQ(GetFontMetrics(nine).Height, GetFontMetrics(Font("Tahoma", -12)).Height);
  // Absurd sizes are limited instead of failing.
  EXPECT_EQ(GetFontMetrics(Font("Tahoma", INT32_MIN)).Height, GetFontMetrics(Font("Tahoma", -2048)).Height);
  // INT32_MIN, just above, measures like a 2048-pixel em, so large negative heights are capped
  // there. INT32_MAX still yields a cell over 1000 pixels rather than failing.
  EXPECT_GT(GetFontMetrics(Font("Tahoma", INT32_MAX)).Height, 1000);
}

TEST(TextEngine, ExtentGrowsWithTextAndBoldIsWider) {
  const TFontDesc f = Font("Tahoma");
  const TSize one = TextExtent(f, u"Hello");
  const TSize two = TextExtent(f, u"HelloHello");
  EXPECT_EQ(one.cy, GetFontMetrics(f).Height);
  // Doubling the text doubles the width give or take one pixel of rounding. The extent's height is
  // the font's full cell height.
  EXPECT_NEAR(two.cx, 2 * one.cx, 1);
  EXPECT_EQ(TextExtent(f, u"").cx, 0);
  // Tahoma bold comes from a real bold file, while the CJK face is emboldened synthetically; both
  // must widen the text.
  EXPECT_GT(TextWidth(Font("Tahoma", -13, fsBold), u"Hello"), one.cx);
  EXPECT_GT(TextWidth(Font("微软雅黑", -13, fsBold), U8("确定")), TextWidth(Font("微软雅黑"), U8("确定")));
}

TEST(TextEngine, CaretOffsetsFollowTheAdvances) {
  const TFontDesc f = Font("Tahoma");
  const std::vector<int> offsets = TextCaretOffsets(f, u"Hello");
  // There is one offset per UTF-16 unit plus one for the end, so five units give six offsets and
  // the last equals the whole width.
  ASSERT_EQ(offsets.size(), 6u);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_NEAR(offsets[5], TextWidth(f, u"Hello"), 1);
  EXPECT_NEAR(offsets[2], TextWidth(f, u"He"), 1);
  // A surrogate pair is one character: its second unit shares the first's offset.
  const std::vector<int> pair = TextCaretOffsets(f, u"a\U0001F600b");
  ASSERT_EQ(pair.size(), 5u);
  EXPECT_EQ(pair[2], pair[1]);
  EXPECT_GT(pair[3], pair[1]);
  // Empty text still has the single offset 0.
  EXPECT_EQ(TextCaretOffsets(f, u""), std::vector<int>{0});
}

TEST(TextEngine, GlyphCacheServesRepeatedText) {
  // The cache is emptied first so the counters start from a known state. The second identical draw
  // must then be served entirely by hits.
  detail::ClearGlyphCache();
  TBitmap32 bmp(200, 30);
  TRect r{0, 0, 200, 30};
  DrawText(bmp, Font("Tahoma"), u"cache me", r, DT_SINGLELINE, clBlack32);
  const detail::TGlyphCacheStats first = detail::GlyphCacheStats();
  EXPECT_GT(first.Glyphs, 0u);
  DrawText(bmp, Font("Tahoma"), u"cache me", r, DT_SINGLELINE, clBlack32);
  const detail::TGlyphCacheStats second = detail::GlyphCacheStats();
  EXPECT_EQ(second.Misses, first.Misses);
  EXPECT_EQ(second.Glyphs, first.Glyphs);
  EXPECT_GT(second.Hits, first.Hits);
  // Another size is another set of glyphs.
  DrawText(bmp, Font("Tahoma", -20), u"cache me", r, DT_SINGLELINE, clBlack32);
  EXPECT_GT(detail::GlyphCacheStats().Glyphs, second.Glyphs);
}

TEST(TextEngine, ColourAlphaAndCombineModeAreHonoured) {
  TBitmap32 bmp(100, 30);
  bmp.Clear(kWhite);
  TRect r{0, 0, 100, 30};
  // Alpha 0 draws nothing, although the colour bits are red.
  DrawText(bmp, Font("Tahoma"), u"Invisible", r, DT_SINGLELINE, 0x00FF0000);
  EXPECT_TRUE(InkBounds(bmp, kWhite).IsEmpty());

  // Opaque black: the darkest pixel is pure black.
  DrawText(bmp, Font("Tahoma", -16), u"Hi", r, DT_SINGLELINE, clBlack32);
  uint8_t darkest = 255;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) darkest = std::min(darkest, BlueComponent(bmp.Pixel(x, y)));
  EXPECT_EQ(darkest, 0);

  // Half-transparent black can only get half way.
  bmp.Clear(kWhite);
  DrawText(bmp, Font("Tahoma", -16), u"Hi", r, DT_SINGLELINE, 0x80000000);
  darkest = 255;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) darkest = std::min(darkest, BlueComponent(bmp.Pixel(x, y)));
  // Black at alpha 0x80 over white's blue of 255 leaves about 255 * (1 - 128 / 255) = 127 where
  // coverage is full.
  EXPECT_NEAR(darkest, 127, 2);

  // Merge over a transparent bitmap leaves coloured pixels with alpha.
  TBitmap32 layer(100, 30);
  layer.Clear(0);
  // With cmMerge onto cleared, transparent pixels, fully covered pixels must come out exactly
  // clRed32, in both colour and alpha.
  layer.SetCombineMode(cmMerge);
  DrawText(layer, Font("Tahoma", -16), u"Hi", r, DT_SINGLELINE, clRed32);
  bool solidRed = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) solidRed |= layer.Pixel(x, y) == clRed32;
  EXPECT_TRUE(solidRed);
}

TEST(TextEngine, UnderlineAndStrikeOutSpanTheLine) {
  const TFontDesc plain = Font("Tahoma", -16);
  // The baseline and line width come from the plain font's layout, and the styled draws are
  // compared against them.
  const TDrawTextLayout layout = LayoutText(plain, u"ooooo", TRect{0, 0, 200, 40}, DT_SINGLELINE);
  const int baseline = layout.Ascent;
  const int width = layout.Lines[0].Width;

  TBitmap32 bmp(200, 40);
  const TFontStyles styles[] = {fsUnderline, fsStrikeOut};
  for (TFontStyles style : styles) {
    bmp.Clear(kWhite);
    TRect r{0, 0, 200, 40};
    DrawText(bmp, Font("Tahoma", -16, style), u"ooooo", r, DT_SINGLELINE, clBlack32);
    // Find a row inked across (nearly) the whole line: 'o's alone never do that.
    int fullRow = -1;
    for (int y = 0; y < 40 && fullRow < 0; ++y)
      if (InkCount(bmp, kWhite, TRect{0, y, 200, y + 1}) >= width - 1) fullRow = y;
    ASSERT_GE(fullRow, 0) << int(style);
    if (style == fsUnderline)
      EXPECT_GE(fullRow, baseline) << "underline lies below the baseline";
    else
      EXPECT_LT(fullRow, baseline) << "strike-out lies above the baseline";
  }
}

TEST(Bitmap32Text, TextoutUsesTheBitmapFontOpaque) {
  TBitmap32 bmp(160, 40);
  bmp.Clear(kWhite);
  TFontDesc f = Font("Tahoma", -16);
  // The colour is set on the font as clRed rather than clRed32. Finding a pixel that equals
  // clRed32 exactly shows Textout drew it opaque.
  f.Color = clRed;
  bmp.SetFont(f);
  bmp.Textout(5, 5, u"Text");
  const TRect ink = InkBounds(bmp, kWhite);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Left, 4);  // a glyph may reach a pixel left of its origin
  EXPECT_GE(ink.Top, 5);
  bool pureRed = false;
  for (int y = ink.Top; y < ink.Bottom; ++y)
    for (int x = ink.Left; x < ink.Right; ++x) pureRed |= bmp.Pixel(x, y) == clRed32;
  EXPECT_TRUE(pureRed);
  // The bitmap's measuring methods must agree with the free functions for the same font. The ink
  // must not pass more than one pixel beyond the origin plus that width.
  EXPECT_EQ(bmp.TextWidth(u"Text"), TextWidth(f, u"Text"));
  EXPECT_EQ(bmp.TextHeight(u"Text"), GetFontMetrics(f).Height);
  EXPECT_EQ(bmp.TextExtent(u"Text"), (TSize{bmp.TextWidth(u"Text"), bmp.TextHeight(u"Text")}));
  EXPECT_LE(ink.Right, 5 + bmp.TextWidth(u"Text") + 1);
}

TEST(Bitmap32Text, ClipRectsLimitTheInk) {
  TBitmap32 bmp(160, 40);
  bmp.SetFont(Font("Tahoma", -16));
  bmp.Clear(kWhite);
  // The rectangle passed to Textout clips the ink; eight 'W's would otherwise run far past 20
  // pixels.
  bmp.Textout(0, 0, TRect{0, 0, 20, 40}, u"WWWWWWWW");
  EXPECT_LE(InkBounds(bmp, kWhite).Right, 20);

  bmp.Clear(kWhite);
  // A clip rect set on the bitmap limits RenderText the same way, and some ink must still show
  // inside it.
  bmp.SetClipRect(TRect{0, 0, 30, 40});
  bmp.RenderText(0, 0, u"WWWWWWWW", 2, clBlack32);
  EXPECT_LE(InkBounds(bmp, kWhite).Right, 30);
  EXPECT_FALSE(InkBounds(bmp, kWhite).IsEmpty());

  bmp.ResetClipRect();
  bmp.Clear(kWhite);
  TRect r{10, 10, 150, 40};
  // DT_CALCRECT only measures: nothing is drawn, and r comes back as wide as the text.
  bmp.Textout(r, DT_CALCRECT | DT_SINGLELINE, u"Measure");
  EXPECT_TRUE(InkBounds(bmp, kWhite).IsEmpty());
  EXPECT_EQ(r.Width(), bmp.TextWidth(u"Measure"));
}

TEST(Bitmap32Text, AliasedRenderingHasOnlyFullCoverage) {
  TBitmap32 bmp(160, 40);
  bmp.SetFont(Font("Tahoma", -16));
  bmp.Clear(kWhite);
  // After this call, every touched pixel must be exactly black or still white; any shade in
  // between is counted as grey.
  bmp.RenderText(2, 2, u"Round", -1, clBlack32);
  int grey = 0;
  int black = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 160; ++x) {
      const TColor32 c = bmp.Pixel(x, y);
      if (c == clBlack32) ++black;
      else if (c != kWhite) ++grey;
    }
  EXPECT_GT(black, 20);
  EXPECT_EQ(grey, 0);
}

namespace {

// Kerning pairs and ligatures all along: a long run of it shows any cut
// between pieces that changes a glyph or an advance.
String KerningRun(size_t units) {
  // The pattern holds 14 units, so i % 14 repeats it exactly. It contains kerning pairs such as
  // AV, VA and Yo, and an 'fi' that can form a ligature.
  static const char16_t kPattern[] = u"AVATawayfi Yo.";
  String s;
  for (size_t i = 0; i < units; ++i) s += kPattern[i % 14];
  return s;
}

// Holds the glyphs and per-unit advances of every piece laid end to end, with Advance summed in 64
// bits.
struct TShapedAll {
  std::vector<std::tuple<uint32_t, uint32_t, int32_t, int32_t>> Glyphs;  // glyph, cluster, advance, offset
  std::vector<int32_t> Units;
  int64_t Advance = 0;
  size_t Pieces = 0;
};

// Units is sized to the whole text up front because each piece copies its UnitAdvance into it at
// piece.Start. The sink returns true to keep shaping, and pieceUnits caps how many units one piece
// may hold.
TShapedAll ShapeAll(const detail::TFontSet& fonts, const String& text, size_t pieceUnits) {
  TShapedAll out;
  out.Units.assign(text.size(), 0);
  detail::ShapePieces(
      fonts, text, 0, text.size(),
      [&](const detail::TShapedPiece& piece) {
        for (const detail::TShapedGlyph& g : piece.Glyphs) out.Glyphs.emplace_back(g.Glyph, g.Cluster, g.XAdvance, g.XOffset);
        std::copy(piece.UnitAdvance.begin(), piece.UnitAdvance.end(), out.Units.begin() + ptrdiff_t(piece.Start));
        out.Advance += piece.Advance;
        ++out.Pieces;
        return true;
      },
      nullptr, pieceUnits);
  return out;
}

}  // namespace

TEST(TextEngine, LongRunsShapedInPiecesEqualTheRunShapedWhole) {
  const detail::TFontSet fonts(Font("Tahoma"));
  // The first Latin run is 123 units longer than three pieces, so it needs at least four. The CJK
  // pair forces a change of font, so shaping without cuts yields exactly three pieces.
  const String text = KerningRun(3 * detail::kShapePieceUnits + 123) + U8("确定") + KerningRun(5000);
  const TShapedAll pieces = ShapeAll(fonts, text, detail::kShapePieceUnits);
  const TShapedAll whole = ShapeAll(fonts, text, 2 * text.size());  // runs never cut
  EXPECT_EQ(whole.Pieces, 3u);  // Latin, CJK, Latin
  EXPECT_GT(pieces.Pieces, whole.Pieces + 3);
  // Identical glyphs, clusters, advances, offsets and per-unit advances show that cutting into
  // pieces changes nothing.
  EXPECT_EQ(pieces.Glyphs, whole.Glyphs);
  EXPECT_EQ(pieces.Units, whole.Units);
  EXPECT_EQ(pieces.Advance, whole.Advance);

  // A sink that has seen enough stops the shaping.
  size_t end = 0;
  // Returning false from the first piece stops shaping. That piece may run at most 64 units past
  // the nominal piece size.
  detail::ShapePieces(fonts, text, 0, text.size(), [&](const detail::TShapedPiece& piece) {
    end = piece.End;
    return false;
  });
  EXPECT_GT(end, 0u);
  EXPECT_LE(end, detail::kShapePieceUnits + 64);
}

TEST(TextEngine, RulerHitTestsToTheNearestClusterStart) {
  const TFontDesc f = Font("Tahoma");
  // A surrogate pair at 1..2, a base with two combining marks at 4..6.
  const String text = u"a\U0001F600be\u0301\u0302x";
  const TTextRuler ruler(f, text);
  ASSERT_EQ(ruler.Length(), text.size());
  EXPECT_EQ(ruler.OffsetOf(2), ruler.OffsetOf(1));
  EXPECT_EQ(ruler.OffsetOf(5), ruler.OffsetOf(4));
  EXPECT_EQ(ruler.OffsetOf(6), ruler.OffsetOf(4));
  EXPECT_EQ(ruler.Width(), TextWidth(f, text));
  // The cluster starts are 0 (a), 1 (the pair), 3 (b), 4 (e with its marks), 7 (x) and 8, the end.
  // Units inside a cluster share the offset of its start.
  const size_t starts[] = {0, 1, 3, 4, 7, 8};
  // Every x from 3 pixels before the text to 3 pixels past it must hit the nearest start, and on a
  // tie the lower index.
  for (int64_t x = -3; x <= ruler.Width() + 3; ++x) {
    const size_t hit = ruler.IndexAt(x);
    EXPECT_NE(std::find(std::begin(starts), std::end(starts), hit), std::end(starts)) << x;
    for (size_t s : starts) {
      const int64_t mine = std::abs(ruler.OffsetOf(hit) - x);
      const int64_t other = std::abs(ruler.OffsetOf(s) - x);
      EXPECT_TRUE(mine < other || (mine == other && hit <= s)) << "x " << x << " hit " << hit << " start " << s;
    }
  }
  std::vector<int> offsets(text.size() + 1);
  for (size_t i = 0; i <= text.size(); ++i) offsets[i] = int(ruler.OffsetOf(i));
  // TextCaretOffsets must equal the ruler's offsets converted to int.
  EXPECT_EQ(TextCaretOffsets(f, text), offsets);
}

TEST(TextEngine, RulerOfALongTextFindsEveryCharacter) {
  const TFontDesc f = Font("Tahoma");
  const String text = KerningRun(20000);
  const TTextRuler ruler(f, text);
  ASSERT_EQ(ruler.Length(), text.size());
  // Every 997th unit is probed. Hitting a unit's own offset must return a start at that same
  // offset and no later than the unit.
  for (size_t i = 0; i <= text.size(); i += 997) {
    const size_t hit = ruler.IndexAt(ruler.OffsetOf(i));
    EXPECT_EQ(ruler.OffsetOf(hit), ruler.OffsetOf(i)) << i;
    EXPECT_LE(hit, i) << i;
  }
  // Any x past the end maps to the length of the text.
  EXPECT_EQ(ruler.IndexAt(ruler.Width() + 100), text.size());
  // Measuring as far as a width stops soon after it.
  const TTextRuler part(f, text, 300);
  EXPECT_LT(part.Length(), text.size());
  EXPECT_GT(part.Width(), 300);
  EXPECT_EQ(part.OffsetOf(100), ruler.OffsetOf(100));
}

TEST(TextEngine, WidthOfALineWiderThan2To25PixelsDoesNotOverflow) {
  // At a 1024-pixel em 40,000 'W's are some 40 million pixels wide: past 2^31
  // in 26.6 fixed point.
  const TFontDesc big = Font("Tahoma", -1024);
  const String line(40000, u'W');
  const int one = TextWidth(big, u"W");
  const TSize extent = TextExtent(big, line);
  // 2^25 is 33,554,432 pixels. The total must also be exactly 40 times the width of 1000 'W's, so
  // the widths add up without drift.
  EXPECT_GT(extent.cx, 1 << 25);
  EXPECT_EQ(extent.cx, 40 * TextWidth(big, String(1000, u'W')));

  // Right-aligned in a small box, its last letter shows at the right.
  const int height = GetFontMetrics(big).Height;
  TBitmap32 bmp(one + 200, height);
  bmp.Clear(kWhite);
  TRect r{0, 0, bmp.Width(), height};
  // The bitmap is only one letter plus 200 pixels wide. DT_RIGHT must therefore put the last 'W'
  // against the right edge, within a tenth of a letter.
  DrawText(bmp, big, line, r, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX, clBlack32);
  const TRect ink = InkBounds(bmp, kWhite);
  ASSERT_FALSE(ink.IsEmpty());
  EXPECT_GE(ink.Right, bmp.Width() - one / 10);
  EXPECT_GT(ink.Height(), height / 2);
}
