// DrawText's classic flags: measuring, alignment, wrapping, the three
// ellipsis kinds, the '&' prefix, tabs, clipping and return values. Texts
// are checked through LayoutText, positions by the ink actually drawn.
#include <gtest/gtest.h>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Text.h"
#include "tests/gfx/InkBounds.h"

using namespace qx;
using qx::test::InkBounds;

namespace {

constexpr TColor32 kWhite = 0xFFFFFFFF;

class DrawTextTest : public ::testing::Test {
 protected:
  TFontDesc FFont;  // Tahoma (DejaVu Sans here), 11-pixel em
  // H is the line height from the font metrics. Expected rectangles below are built from whole
  // multiples of it.
  int H = GetFontMetrics(FFont).Height;

  // Pixel width of a UTF-8 string in FFont. Boxes below are usually this plus one spare pixel, so
  // the named text just fits.
  int W(const char* text) { return TextWidth(FFont, U8(text)); }

  // Runs the layout without drawing and returns each line's text as UTF-8, after prefix marks,
  // ellipsis and wrapping have been applied.
  std::vector<std::string> Lines(const char* text, unsigned flags, TRect rect) {
    std::vector<std::string> out;
    for (const TTextLine& line : LayoutText(FFont, U8(text), rect, flags).Lines) out.push_back(ToUtf8(line.Text));
    return out;
  }

  // CalcTextRect grows the rectangle in place, and the by-value copy is returned with the measured
  // size.
  TRect Calc(const char* text, unsigned flags, TRect rect = {}) {
    CalcTextRect(FFont, U8(text), rect, flags);
    return rect;
  }
};

}  // namespace

TEST_F(DrawTextTest, CalcRectMeasuresLinesAndBreaks) {
  const struct {
    const char* Text;
    unsigned Flags;
    const char* WidestLine;  // as drawn
    int Lines;
  } cases[] = {
      {"", 0, "", 0},
      {"", DT_SINGLELINE, "", 1},
      {"abc", DT_SINGLELINE, "abc", 1},
      {"a\nbcd", 0, "bcd", 2},
      {"a\r\nbcd\r\n", 0, "bcd", 2},  // a break at the end starts no line
      {"a\n\nb", 0, "a", 3},
      {"a\rbcd", 0, "bcd", 2},
      {"a\nbcd", DT_SINGLELINE, "abcd", 1},
      {"&File", 0, "File", 1},
      {"&File", DT_NOPREFIX, "&File", 1},
  };
  for (const auto& c : cases) {
    // An empty rectangle at (5, 7) keeps Left and Top, so the result's size is exactly the
    // measurement. For example, "a\r\nbcd\r\n" gives {5, 7, 5 + W("bcd"), 7 + 2 * H}. Empty text
    // has no line unless DT_SINGLELINE forces one.
    const TRect r = Calc(c.Text, c.Flags, TRect{5, 7, 5, 7});
    EXPECT_EQ(r, (TRect{5, 7, 5 + W(c.WidestLine), 7 + c.Lines * H})) << c.Text << " flags " << c.Flags;
  }
}

TEST_F(DrawTextTest, CalcRectThroughDrawTextDrawsNothing) {
  TBitmap32 bmp(200, 60);
  bmp.Clear(kWhite);
  TRect r{10, 10, 60, 10};
  // With DT_CALCRECT the call only measures: r takes the wrapped size, and the return value is its
  // height.
  const int height = DrawText(bmp, FFont, u"one two three", r, DT_CALCRECT | DT_WORDBREAK, clBlack32);
  EXPECT_TRUE(InkBounds(bmp, kWhite).IsEmpty());
  EXPECT_EQ(r, Calc("one two three", DT_WORDBREAK, TRect{10, 10, 60, 10}));
  EXPECT_EQ(height, r.Height());
  // 60 pixels is too narrow for the whole phrase, so the measured height must be more than one
  // line.
  EXPECT_GT(r.Height(), H);  // it wrapped
}

TEST_F(DrawTextTest, AlignmentPlacesTheInk) {
  const TRect box{20, 10, 220, 60};
  const unsigned horizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  const unsigned vertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
  const int w = W("Mid");
  TBitmap32 bmp(240, 80);
  for (unsigned hf : horizontal) {
    for (unsigned vf : vertical) {
      bmp.Clear(kWhite);
      TRect r = box;
      DrawText(bmp, FFont, u"Mid", r, hf | vf | DT_SINGLELINE, clBlack32);
      const TRect ink = InkBounds(bmp, kWhite);
      ASSERT_FALSE(ink.IsEmpty());
      // Expected left edge of the advance. With the box from 20 to 220, DT_CENTER gives (240 - w)
      // / 2. Ink can differ from the advance by a pixel or two, hence EXPECT_NEAR.
      const int left = hf == DT_CENTER ? (box.Left + box.Right - w) / 2 : hf == DT_RIGHT ? box.Right - w : box.Left;
      const int top = vf == DT_VCENTER ? (box.Top + box.Bottom - H) / 2 : vf == DT_BOTTOM ? box.Bottom - H : box.Top;
      EXPECT_NEAR(ink.Left, left, 2) << hf << "/" << vf;
      EXPECT_NEAR(ink.Right, left + w, 2) << hf << "/" << vf;
      // Vertically the ink must fall inside the line box of height H, placed by the same rule as
      // the horizontal case.
      EXPECT_GE(ink.Top, top) << hf << "/" << vf;
      EXPECT_LE(ink.Bottom, top + H) << hf << "/" << vf;
      EXPECT_GE(ink.Top, top + H / 4) << "capitals start below the line's top";
    }
  }
}

TEST_F(DrawTextTest, VerticalPlacementNeedsSingleLine) {
  TBitmap32 bmp(200, 80);
  bmp.Clear(kWhite);
  TRect r{0, 0, 200, 80};
  // Without DT_SINGLELINE both vertical flags are ignored, so the text stays on the first line at
  // the top.
  DrawText(bmp, FFont, u"Top", r, DT_VCENTER | DT_BOTTOM, clBlack32);
  EXPECT_LT(InkBounds(bmp, kWhite).Bottom, H + 1);
}

TEST_F(DrawTextTest, ReturnValueIsHeightOrOffsetToBottom) {
  TBitmap32 bmp(100, 40);
  TRect r{0, 0, 100, 40};
  EXPECT_EQ(DrawText(bmp, FFont, u"x", r, DT_SINGLELINE, clBlack32), H);
  // For DT_VCENTER and DT_BOTTOM the return value is the offset from the rectangle's top to the
  // text's bottom. With H = 14, centring in 40 pixels gives (40 - 14) / 2 + 14 = 27.
  EXPECT_EQ(DrawText(bmp, FFont, u"x", r, DT_SINGLELINE | DT_VCENTER, clBlack32), (40 - H) / 2 + H);
  EXPECT_EQ(DrawText(bmp, FFont, u"x", r, DT_SINGLELINE | DT_BOTTOM, clBlack32), 40);
  EXPECT_EQ(DrawText(bmp, FFont, u"x\ny\nz", r, 0, clBlack32), 3 * H);
  // Empty text without DT_SINGLELINE lays out no line, so the returned height is 0.
  EXPECT_EQ(DrawText(bmp, FFont, u"", r, 0, clBlack32), 0);
}

TEST_F(DrawTextTest, WordBreakWrapsAtBlanks) {
  const char* text = "aaa bbb ccc ddd";
  const struct {
    int Width;
    std::vector<std::string> Lines;
  } cases[] = {
      {1000, {"aaa bbb ccc ddd"}},
      {W("aaa bbb ccc") + 1, {"aaa bbb ccc", "ddd"}},
      {W("aaa bbb") + 1, {"aaa bbb", "ccc ddd"}},
      {W("aaa") + 1, {"aaa", "bbb", "ccc", "ddd"}},
      {1, {"aaa", "bbb", "ccc", "ddd"}},  // a word wider than the box stays whole
  };
  // Each width is the listed first line plus one pixel: that line fits, but adding the next blank
  // and word does not.
  for (const auto& c : cases)
    EXPECT_EQ(Lines(text, DT_WORDBREAK, TRect{0, 0, c.Width, 100}), c.Lines) << c.Width;
  // Explicit breaks still count; single line switches wrapping off.
  EXPECT_EQ(Lines("aaa\nbbb ccc", DT_WORDBREAK, TRect{0, 0, W("aaa") + 1, 100}),
            (std::vector<std::string>{"aaa", "bbb", "ccc"}));
  // Even a 10-pixel box yields a single line here.
  EXPECT_EQ(Lines(text, DT_WORDBREAK | DT_SINGLELINE, TRect{0, 0, 10, 100}).size(), 1u);
}

TEST_F(DrawTextTest, EditControlBreaksLongWordsAndHidesPartialLines) {
  // Digits all have the same advance.
  const TRect narrow{0, 0, W("0123") + 1, 100};
  // Without DT_EDITCONTROL a too-wide word is never split. With it, the word breaks at the box
  // edge. W("0123") + 1 holds four equal-width digits, so ten digits give lines of 4, 4 and 2.
  EXPECT_EQ(Lines("0123456789", DT_WORDBREAK, narrow), (std::vector<std::string>{"0123456789"}));
  EXPECT_EQ(Lines("0123456789", DT_WORDBREAK | DT_EDITCONTROL, narrow),
            (std::vector<std::string>{"0123", "4567", "89"}));

  // Two lines fit; the rest is cut and the last shown line ends in "...".
  const int width = W("one two") + 1;
  // The box holds two full lines and half of a third. DT_EDITCONTROL drops the partly visible
  // line, and DT_END_ELLIPSIS then shortens the second line so that it still fits the width.
  const TDrawTextLayout layout = LayoutText(FFont, u"one two three four five six", TRect{0, 0, width, 2 * H + H / 2},
                                        DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  ASSERT_EQ(layout.Lines.size(), 2u);
  EXPECT_EQ(ToUtf8(layout.Lines[0].Text), "one two");
  const std::string last = ToUtf8(layout.Lines[1].Text);
  EXPECT_EQ(last.substr(last.size() - 3), "...");
  EXPECT_LE(layout.Lines[1].Width, width);
  // Measuring keeps every line.
  EXPECT_GT(Calc("one two three four five six", DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS,
                 TRect{0, 0, width, 2 * H})
                .Height(),
            2 * H);
}

TEST_F(DrawTextTest, CjkTextWrapsBetweenCharactersButNotBeforeClosingPunctuation) {
  // CJK text may break between any two characters, so a box for three characters splits eight into
  // 3, 3 and 2.
  EXPECT_EQ(Lines("确定取消今天清空", DT_WORDBREAK, TRect{0, 0, W("确定取") + 1, 100}),
            (std::vector<std::string>{"确定取", "消今天", "清空"}));
  // rfind with position 0 tests whether a line starts with the full-width comma, which the layout
  // must never produce.
  for (const std::string& line : Lines("确定，取消", DT_WORDBREAK, TRect{0, 0, W("确定") + 1, 100}))
    EXPECT_NE(line.rfind("，", 0), 0u) << line;
  // DT_NOFULLWIDTHCHARBREAK turns off breaks between CJK characters, so even a one-character box
  // keeps all four characters on one line.
  EXPECT_EQ(Lines("确定取消", DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK, TRect{0, 0, W("确") + 1, 100}).size(), 1u);
}

TEST_F(DrawTextTest, EllipsisKindsShortenAFixedString) {
  const char* sentence = "The quick brown fox";
  const char* path = "C:\\Program Files\\Vendor\\app.exe";
  const struct {
    const char* Text;
    unsigned Flag;
    const char* Expected;  // the box is just wide enough for this
  } cases[] = {
      {sentence, DT_END_ELLIPSIS, "The quick b..."},
      {sentence, DT_WORD_ELLIPSIS, "The quick..."},
      {path, DT_PATH_ELLIPSIS, "C:\\Prog...\\app.exe"},
      {"/usr/share/fonts/truetype/file.ttf", DT_PATH_ELLIPSIS, "/usr/sh.../file.ttf"},
      {"NoFolderPartHere", DT_PATH_ELLIPSIS, "NoFolde..."},  // nothing to keep: the end gives way
  };
  // DT_END_ELLIPSIS cuts after any character and DT_WORD_ELLIPSIS only at a word's end.
  // DT_PATH_ELLIPSIS keeps the last path piece and shortens what comes before it, falling back to
  // the end when there is no separator.
  for (const auto& c : cases) {
    const int width = W(c.Expected) + 1;
    const TDrawTextLayout layout = LayoutText(FFont, U8(c.Text), TRect{0, 0, width, 20}, DT_SINGLELINE | c.Flag);
    ASSERT_EQ(layout.Lines.size(), 1u);
    EXPECT_EQ(ToUtf8(layout.Lines[0].Text), c.Expected) << c.Text;
    // The shortened line, ellipsis included, must still fit the box.
    EXPECT_LE(layout.Lines[0].Width, width) << c.Text;
    // Text that fits is left alone.
    EXPECT_EQ(Lines(c.Text, DT_SINGLELINE | c.Flag, TRect{0, 0, 1000, 20}), std::vector<std::string>{c.Text});
  }
}

TEST_F(DrawTextTest, EllipsisInMeasuringAndModifyString) {
  const TRect box{0, 0, W("The quick b...") + 1, 20};
  // Measuring a box gives what would be drawn; an empty box measures the whole text.
  EXPECT_EQ(Calc("The quick brown fox", DT_SINGLELINE | DT_END_ELLIPSIS, box).Width(), W("The quick b..."));
  EXPECT_EQ(Calc("The quick brown fox", DT_SINGLELINE | DT_END_ELLIPSIS).Width(), W("The quick brown fox"));
  const TDrawTextLayout layout =
      LayoutText(FFont, u"The quick brown fox", box, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
  // ModifiedText holds the shortened line exactly as laid out, ellipsis included.
  EXPECT_EQ(layout.ModifiedText, u"The quick b...");
  EXPECT_TRUE(LayoutText(FFont, u"The quick brown fox", box, DT_SINGLELINE | DT_END_ELLIPSIS).ModifiedText.empty());
}

TEST_F(DrawTextTest, PrefixMarksResolve) {
  const struct {
    const char* Text;
    unsigned Flags;
    const char* Shown;
    const char* Underlined;  // the text before the underlined character; nullptr: none
  } cases[] = {
      {"&File", 0, "File", ""},
      {"Save &As", 0, "Save As", "Save "},
      {"A&&B", 0, "A&B", nullptr},
      {"&&", 0, "&", nullptr},
      {"End&", 0, "End", nullptr},
      {"x&y&z", 0, "xyz", "xy"},  // the last mark wins
      {"&File", DT_NOPREFIX, "&File", nullptr},
      {"&File", DT_HIDEPREFIX, "File", nullptr},
  };
  for (const auto& c : cases) {
    // PrefixX is the x offset of the underlined character, measured as the width of the shown text
    // before it, and is -1 when nothing is underlined. A doubled "&&" shows one '&' with no
    // underline, and a trailing '&' is dropped.
    const TDrawTextLayout layout = LayoutText(FFont, U8(c.Text), TRect{0, 0, 200, 20}, DT_SINGLELINE | c.Flags);
    ASSERT_EQ(layout.Lines.size(), 1u) << c.Text;
    const TTextLine& line = layout.Lines[0];
    EXPECT_EQ(ToUtf8(line.Text), c.Shown) << c.Text;
    if (c.Underlined) {
      EXPECT_EQ(line.PrefixX, W(c.Underlined)) << c.Text;
      // PrefixWidth is the underline's length, so a marked character must give a positive value.
      EXPECT_GT(line.PrefixWidth, 0) << c.Text;
    } else {
      EXPECT_EQ(line.PrefixX, -1) << c.Text;
    }
  }
}

TEST_F(DrawTextTest, PrefixUnderlinesOnlyItsCharacter) {
  TBitmap32 plain(100, 30);
  TBitmap32 marked(100, 30);
  TBitmap32 only(100, 30);
  for (TBitmap32* b : {&plain, &marked, &only}) b->Clear(kWhite);
  TRect r{0, 0, 100, 30};
  DrawText(plain, FFont, u"File", r, DT_SINGLELINE, clBlack32);
  DrawText(marked, FFont, u"&File", r, DT_SINGLELINE, clBlack32);
  DrawText(only, FFont, u"&File", r, DT_SINGLELINE | DT_PREFIXONLY, clBlack32);
  // diff starts inverted (Left 100 > Right 0), so it stays empty until the first differing pixel.
  // It then grows to the bounding box of every pixel where the two drawings differ.
  TRect diff{100, 30, 0, 0};
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x)
      if (plain.Pixel(x, y) != marked.Pixel(x, y)) diff = {std::min(diff.Left, x), std::min(diff.Top, y),
                                                           std::max(diff.Right, x + 1), std::max(diff.Bottom, y + 1)};
  ASSERT_FALSE(diff.IsEmpty());
  EXPECT_GE(diff.Left, 0);
  // The changed pixels lie only under the first character, F, within a pixel of its width.
  EXPECT_LE(diff.Right, W("F") + 1);
  // Ascent is the distance from the line's top to the baseline, so differences at or below it are
  // the underline and not changed glyphs.
  EXPECT_GE(diff.Top, GetFontMetrics(FFont).Ascent);  // under the baseline
  // DT_PREFIXONLY draws just that underline.
  EXPECT_EQ(InkBounds(only, kWhite), diff);
}

TEST_F(DrawTextTest, TabsExpandToStops) {
  // AveCharWidth sets the tab stops. By default there is a stop every 8 average characters, so
  // "a\tb" puts b at 8 * ave.
  const int ave = GetFontMetrics(FFont).AveCharWidth;
  EXPECT_EQ(Calc("a\tb", DT_SINGLELINE | DT_EXPANDTABS).Width(), 8 * ave + W("b"));
  // DT_TABSTOP takes the tab size from bits 8 to 15 of the flags, so 4 << 8 asks for a stop every
  // 4 average characters.
  EXPECT_EQ(Calc("a\tb", DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8)).Width(), 4 * ave + W("b"));
  // Without DT_EXPANDTABS a tab measures the same as a blank.
  EXPECT_EQ(Calc("a\tb", DT_SINGLELINE).Width(), W("a b"));
  // The second tab moves c on to the next stop, 16 * ave.
  EXPECT_EQ(Calc("a\tb\tc", DT_SINGLELINE | DT_EXPANDTABS).Width(), 16 * ave + W("c"));
  // A tab size of 4 sets the bit that otherwise means DT_CALCRECT: it still draws.
  TBitmap32 bmp(200, 30);
  bmp.Clear(kWhite);
  TRect r{0, 0, 200, 30};
  DrawText(bmp, FFont, u"a\tb", r, DT_SINGLELINE | DT_EXPANDTABS | DT_TABSTOP | (4 << 8), clBlack32);
  // The rectangle is left untouched, so the call drew instead of measuring.
  EXPECT_EQ(r, (TRect{0, 0, 200, 30}));
  EXPECT_NEAR(InkBounds(bmp, kWhite).Right, 4 * ave + W("b"), 2);
}

TEST_F(DrawTextTest, ClipsToTheRectangleUnlessNoClip) {
  TBitmap32 bmp(200, 40);
  const TRect box{10, 10, 40, 30};
  bmp.Clear(kWhite);
  TRect r = box;
  // Ten W's are far wider than the 30-pixel box, so only clipping keeps the ink inside it.
  DrawText(bmp, FFont, u"WWWWWWWWWW", r, DT_SINGLELINE, clBlack32);
  const TRect clipped = InkBounds(bmp, kWhite);
  EXPECT_GE(clipped.Left, box.Left);
  EXPECT_LE(clipped.Right, box.Right);

  bmp.Clear(kWhite);
  r = box;
  DrawText(bmp, FFont, u"WWWWWWWWWW", r, DT_SINGLELINE | DT_NOCLIP, clBlack32);
  // With DT_NOCLIP the text runs more than 20 pixels past the box's right edge.
  EXPECT_GT(InkBounds(bmp, kWhite).Right, box.Right + 20);
}

TEST_F(DrawTextTest, DrawnInkStaysInsideTheMeasuredRectangle) {
  const char* text = "Several words that wrap over a few lines\nand a second paragraph";
  // Top equals Bottom, so the measurement supplies the height. The same 116-pixel width is then
  // used for drawing in a taller box.
  TRect measured{4, 4, 120, 4};
  CalcTextRect(FFont, U8(text), measured, DT_WORDBREAK);
  TBitmap32 bmp(200, 200);
  bmp.Clear(kWhite);
  TRect r{4, 4, 120, 200};
  DrawText(bmp, FFont, U8(text), r, DT_WORDBREAK, clBlack32);
  const TRect ink = InkBounds(bmp, kWhite);
  // One pixel of slack on each side lets glyph ink overhang the advance widths.
  EXPECT_GE(ink.Left, measured.Left - 1);
  EXPECT_LE(ink.Right, measured.Right + 1);
  EXPECT_GE(ink.Top, measured.Top);
  EXPECT_LE(ink.Bottom, measured.Bottom);
  EXPECT_GE(measured.Height(), 4 * H);
}

namespace {

// Many paragraphs; the first one is a line of more than 20,000 characters.
String LongText() {
  // Words are picked by (i * 7 + i / 11) % 9. This mixes CJK, a '&' prefix mark and a tab into the
  // text.
  static const char* const words[] = {"lorem", "ipsum", "AVA", "Wavy", "office", "to", "确定", "x&y", "tab\there"};
  String text;
  for (int i = 0; i < 4000; ++i) {
    text += U8(words[(i * 7 + i / 11) % 9]);
    // Every 37th word ends a paragraph with CR LF, and the other words are joined by blanks.
    text += i % 37 == 36 ? u"\r\n" : u" ";
    // After the fourth word and its blank, a run of 20,000 W's and a line feed close the first
    // paragraph.
    if (i == 3) text += String(20000, u'W') + u"\n";
  }
  return text;
}

}  // namespace

TEST_F(DrawTextTest, PaintingLaysOutOnlyWhatShowsAndDrawsTheSame) {
  const String text = LongText();
  // The box starts 30 pixels left of the bitmap, so every line begins outside the drawable area.
  const TRect box{-30, 15, 190, 110};
  const unsigned cases[] = {
      0,
      DT_CENTER,
      DT_RIGHT | DT_EXPANDTABS,
      DT_WORDBREAK,
      DT_WORDBREAK | DT_CENTER | DT_EDITCONTROL | DT_END_ELLIPSIS,
      DT_SINGLELINE | DT_CENTER | DT_VCENTER,
      DT_SINGLELINE | DT_END_ELLIPSIS,
      DT_NOCLIP | DT_RIGHT,
  };
  TBitmap32 full(200, 120);
  TBitmap32 shown(200, 120);
  const TRect clip{10, 20, 180, 100};
  for (unsigned flags : cases) {
    for (TBitmap32* b : {&full, &shown}) {
      // The clip is reset before Clear so the whole bitmap turns white. It is then set so both
      // paints are cut to the same area.
      b->ResetClipRect();
      b->Clear(kWhite);
      b->SetClipRect(clip);
    }
    // full is painted from the complete layout. shown goes through DrawText, which must give the
    // same pixels and the same Result.
    const TDrawTextLayout all = LayoutText(FFont, text, box, flags);
    PaintTextLayout(full, FFont, all, clBlack32);
    TRect r = box;
    EXPECT_EQ(DrawText(shown, FFont, text, r, flags, clBlack32), all.Result) << flags;
    // LayoutVisibleText lays out only against the clip. Its 80-pixel height bounds the line count,
    // and the first paragraph alone has 20,000 characters.
    const TDrawTextLayout visible = LayoutVisibleText(FFont, text, box, flags, clip);
    EXPECT_LE(visible.Lines.size(), size_t(clip.Height() / H + 3)) << flags;
    size_t glyphs = 0;
    for (const TTextLine& line : visible.Lines) glyphs += line.Glyphs.size();
    EXPECT_LT(glyphs, 12000u) << flags;  // the long line comes in pieces near the area only
    bool same = true;
    for (int y = 0; y < 120 && same; ++y)
      for (int x = 0; x < 200 && same; ++x) same = full.Pixel(x, y) == shown.Pixel(x, y);
    EXPECT_TRUE(same) << flags;
    // This keeps the pixel comparison from passing on two blank bitmaps.
    EXPECT_FALSE(InkBounds(shown, kWhite).IsEmpty()) << flags;
  }
}

TEST_F(DrawTextTest, VisibleTextLengthKeepsEverythingThatShows) {
  const String text = LongText();
  const TRect box{0, 0, 200, 120};
  const struct {
    unsigned Flags;
    bool Shortened;
  } cases[] = {
      {0, true},
      {DT_WORDBREAK | DT_CENTER, true},
      {DT_WORDBREAK | DT_EXPANDTABS | DT_END_ELLIPSIS, true},
      {DT_SINGLELINE, false},                                  // one line: all of it counts
      {DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS, false},  // the last line shown depends on the rest
  };
  TBitmap32 whole(200, 120);
  TBitmap32 part(200, 120);
  for (const auto& c : cases) {
    // The length of the leading part of the text that still produces every visible pixel. Drawing
    // just that prefix must match drawing the whole text.
    const size_t length = VisibleTextLength(FFont, text, box, c.Flags, box);
    // A 120-pixel-high box shows only the first lines, so the prefix must stop well short of the
    // full text.
    if (c.Shortened) EXPECT_LT(length, text.size() * 3 / 4) << c.Flags;
    else EXPECT_EQ(length, text.size()) << c.Flags;
    whole.Clear(kWhite);
    part.Clear(kWhite);
    TRect r = box;
    DrawText(whole, FFont, text, r, c.Flags, clBlack32);
    r = box;
    DrawText(part, FFont, text.substr(0, length), r, c.Flags, clBlack32);
    bool same = true;
    for (int y = 0; y < 120 && same; ++y)
      for (int x = 0; x < 200 && same; ++x) same = whole.Pixel(x, y) == part.Pixel(x, y);
    EXPECT_TRUE(same) << c.Flags;
  }
  // Nothing shows in an empty area.
  EXPECT_EQ(VisibleTextLength(FFont, text, box, 0, TRect{}), 0u);
}

TEST_F(DrawTextTest, EditControlBreaksAVeryLongWordIntoFullLines) {
  const String word(30000, u'7');
  // Digits share one advance, so exactly ten fit in each line.
  const int width = W("0123456789") + 1;  // ten digits a line
  // A height of 1 << 20 leaves room for every line, so none is hidden or shortened. DT_NOPREFIX
  // keeps '&' handling out of the count.
  const TDrawTextLayout layout =
      LayoutText(FFont, word, TRect{0, 0, width, 1 << 20}, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
  // 30,000 digits at ten per line give exactly 3,000 lines.
  ASSERT_EQ(layout.Lines.size(), 3000u);
  String joined;
  for (const TTextLine& line : layout.Lines) {
    EXPECT_EQ(line.Text.size(), 10u);
    joined += line.Text;
  }
  // Joining the lines gives back the word, so the breaks neither drop nor add characters.
  EXPECT_EQ(joined, word);
}
