// Font resolution, metrics, CJK fallback, the glyph cache and the text
// methods of TBitmap32. The suite's fonts.conf pins DejaVu and WenQuanYi.
#include <gtest/gtest.h>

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
  for (const auto& c : cases) EXPECT_EQ(ToUtf8(ResolvedFontFamily(Font(c.Name))), c.Family) << c.Name;
}

TEST(FontMatch, StyleTheFileLacksIsSynthesised) {
  const TFontFile regular = MatchFontFile(u"Tahoma", false, false);
  EXPECT_FALSE(regular.SyntheticBold);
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
  EXPECT_GT(GetFontMetrics(Font("Tahoma", INT32_MAX)).Height, 1000);
}

TEST(TextEngine, ExtentGrowsWithTextAndBoldIsWider) {
  const TFontDesc f = Font("Tahoma");
  const TSize one = TextExtent(f, u"Hello");
  const TSize two = TextExtent(f, u"HelloHello");
  EXPECT_EQ(one.cy, GetFontMetrics(f).Height);
  EXPECT_NEAR(two.cx, 2 * one.cx, 1);
  EXPECT_EQ(TextExtent(f, u"").cx, 0);
  EXPECT_GT(TextWidth(Font("Tahoma", -13, fsBold), u"Hello"), one.cx);
  EXPECT_GT(TextWidth(Font("微软雅黑", -13, fsBold), U8("确定")), TextWidth(Font("微软雅黑"), U8("确定")));
}

TEST(TextEngine, CaretOffsetsFollowTheAdvances) {
  const TFontDesc f = Font("Tahoma");
  const std::vector<int> offsets = TextCaretOffsets(f, u"Hello");
  ASSERT_EQ(offsets.size(), 6u);
  EXPECT_EQ(offsets[0], 0);
  EXPECT_NEAR(offsets[5], TextWidth(f, u"Hello"), 1);
  EXPECT_NEAR(offsets[2], TextWidth(f, u"He"), 1);
  // A surrogate pair is one character: its second unit shares the first's offset.
  const std::vector<int> pair = TextCaretOffsets(f, u"a\U0001F600b");
  ASSERT_EQ(pair.size(), 5u);
  EXPECT_EQ(pair[2], pair[1]);
  EXPECT_GT(pair[3], pair[1]);
  EXPECT_EQ(TextCaretOffsets(f, u""), std::vector<int>{0});
}

TEST(TextEngine, GlyphCacheServesRepeatedText) {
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
  EXPECT_NEAR(darkest, 127, 2);

  // Merge over a transparent bitmap leaves coloured pixels with alpha.
  TBitmap32 layer(100, 30);
  layer.Clear(0);
  layer.SetCombineMode(cmMerge);
  DrawText(layer, Font("Tahoma", -16), u"Hi", r, DT_SINGLELINE, clRed32);
  bool solidRed = false;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) solidRed |= layer.Pixel(x, y) == clRed32;
  EXPECT_TRUE(solidRed);
}

TEST(TextEngine, UnderlineAndStrikeOutSpanTheLine) {
  const TFontDesc plain = Font("Tahoma", -16);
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
  EXPECT_EQ(bmp.TextWidth(u"Text"), TextWidth(f, u"Text"));
  EXPECT_EQ(bmp.TextHeight(u"Text"), GetFontMetrics(f).Height);
  EXPECT_EQ(bmp.TextExtent(u"Text"), (TSize{bmp.TextWidth(u"Text"), bmp.TextHeight(u"Text")}));
  EXPECT_LE(ink.Right, 5 + bmp.TextWidth(u"Text") + 1);
}

TEST(Bitmap32Text, ClipRectsLimitTheInk) {
  TBitmap32 bmp(160, 40);
  bmp.SetFont(Font("Tahoma", -16));
  bmp.Clear(kWhite);
  bmp.Textout(0, 0, TRect{0, 0, 20, 40}, u"WWWWWWWW");
  EXPECT_LE(InkBounds(bmp, kWhite).Right, 20);

  bmp.Clear(kWhite);
  bmp.SetClipRect(TRect{0, 0, 30, 40});
  bmp.RenderText(0, 0, u"WWWWWWWW", 2, clBlack32);
  EXPECT_LE(InkBounds(bmp, kWhite).Right, 30);
  EXPECT_FALSE(InkBounds(bmp, kWhite).IsEmpty());

  bmp.ResetClipRect();
  bmp.Clear(kWhite);
  TRect r{10, 10, 150, 40};
  bmp.Textout(r, DT_CALCRECT | DT_SINGLELINE, u"Measure");
  EXPECT_TRUE(InkBounds(bmp, kWhite).IsEmpty());
  EXPECT_EQ(r.Width(), bmp.TextWidth(u"Measure"));
}

TEST(Bitmap32Text, AliasedRenderingHasOnlyFullCoverage) {
  TBitmap32 bmp(160, 40);
  bmp.SetFont(Font("Tahoma", -16));
  bmp.Clear(kWhite);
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
