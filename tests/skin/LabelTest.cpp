// The skinned label: sizing to the text, alignment, wrap, ellipsis, glow, the
// rounded background and what font and text changes do.
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "platform/gfx/Text.h"

namespace qx::test {
namespace {

// Fixture: a white 400 x 300 form that each label is placed on.
class Label : public TSkinTest {
 protected:
  TForm* Form = nullptr;
  void SetUp() override {
    TSkinTest::SetUp();
    Form = ShownForm(400, 300, clWhite);
  }
  // Labels start at (10, 10) with auto-size on. Passing a width turns auto-size off before
  // SetBounds, so the given w x h is not overwritten; h is ignored when w is 0.
  TQxSkinLabel* NewLabel(const String& caption, int w = 0, int h = 0) {
    auto* label = new TQxSkinLabel(Form);
    label->SetParent(Form);
    label->SetLeft(10);
    label->SetTop(10);
    label->SetCaption(caption);
    if (w > 0) {
      label->SetAutoSize(false);
      label->SetBounds(10, 10, w, h);
    }
    Pump();
    return label;
  }
  // Measures with a fresh TFont, so these expectations assume a new label's font matches the
  // default font.
  static TSize Measure(const String& text) {
    TRect r;
    CalcTextRect(TFont().Desc(), text, r, DT_CALCRECT);
    return {r.Width(), r.Height()};
  }
  // The box of the non-white pixels of the label's picture.
  static TRect Ink(TQxSkinLabel* label) {
    const TBitmap32& b = *label->BackgroundPicture();
    // The box starts inverted (Left = width, Right = 0), so each ink pixel widens it. With no ink
    // it stays inverted. Right and Bottom are exclusive, hence the + 1.
    TRect box{b.Width(), b.Height(), 0, 0};
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        if (b.Pixel(x, y) != clWhite32) {
          box.Left = std::min(box.Left, x);
          box.Top = std::min(box.Top, y);
          box.Right = std::max(box.Right, x + 1);
          box.Bottom = std::max(box.Bottom, y + 1);
        }
    return box;
  }
};

TEST_F(Label, SizesItselfToTheWidestLineAndTheSumOfTheLines) {
  TQxSkinLabel* label = NewLabel(u"a\r\nbcd");
  EXPECT_TRUE(label->AutoSize());
  EXPECT_EQ(label->Width(), Measure(u"bcd").cx);
  // "a\r\nbcd" has two lines: the width comes from the wider "bcd" and the height is twice one
  // line's height.
  EXPECT_EQ(label->Height(), 2 * Measure(u"a").cy);
  EXPECT_EQ(label->Left(), 10);
  label->SetCaption(u"");
  EXPECT_EQ(label->Width(), 0) << "an empty caption collapses the label";
  EXPECT_EQ(label->Height(), 0);
}

TEST_F(Label, ANewLabelIsTransparentWithoutFillOrBorder) {
  TQxSkinLabel* label = NewLabel(u"Text", 80, 20);
  EXPECT_EQ(label->Alpha(), 0);
  EXPECT_TRUE(label->BorderSides().Empty());
  EXPECT_TRUE(label->AutoInvalidate());
  EXPECT_EQ(Hex(PixelAt(label, 79, 19)), Hex(clWhite32));
  TQxSkinLabel fresh(nullptr);
  // A label made without an owner has the default 60 x 17 size.
  EXPECT_EQ(fresh.Width(), 60);
  EXPECT_EQ(fresh.Height(), 17);
}

TEST_F(Label, AlignmentPlacesTheText) {
  struct {
    TAlignment H;
    TVerticalAlignment V;
  } cases[] = {{taLeftJustify, taAlignTop},    {taCenter, taVerticalCenter}, {taRightJustify, taAlignBottom},
               {taCenter, taAlignTop},         {taRightJustify, taVerticalCenter}};
  const TSize text = Measure(u"Xy");
  for (auto& c : cases) {
    TQxSkinLabel* label = NewLabel(u"Xy", 200, 60);
    label->SetAlignmentHorizontal(c.H);
    label->SetAlignmentVertical(c.V);
    Pump();
    const TRect ink = Ink(label);
    const double cx = (ink.Left + ink.Right) / 2.0;
    // The expected ink centre for a 200-pixel-wide label: text.cx / 2 for left, 100 for centre,
    // and 200 - text.cx / 2 for right, with a 4-pixel tolerance.
    const double expectX = c.H == taLeftJustify ? text.cx / 2.0 : c.H == taCenter ? 100 : 200 - text.cx / 2.0;
    EXPECT_NEAR(cx, expectX, 4) << "horizontal " << int(c.H);
    switch (c.V) {
      case taAlignTop: EXPECT_LT(ink.Top, text.cy) << "top"; break;
      case taAlignBottom: EXPECT_GT(ink.Bottom, 60 - text.cy) << "bottom"; break;
      case taVerticalCenter: EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 30, 5) << "centre"; break;
    }
    delete label;  // a transparent label shows what lies beneath: the next one starts afresh
  }
}

TEST_F(Label, AWrappedCentredBlockStartsWhereTheUnwrappedLineWould) {
  TQxSkinLabel* label = NewLabel(u"one two three four five six", 60, 100);
  label->SetAlignmentVertical(taVerticalCenter);
  label->SetWordWap(true);
  label->Invalidate();
  Pump();
  const int h = Measure(u"one two three four five six").cy;
  const TRect ink = Ink(label);
  // When wrapped into the 60-pixel width, the first line starts at (100 - h) / 2, where the single
  // unwrapped line would sit. Later lines run past two line heights below that.
  EXPECT_GE(ink.Top, (100 - h) / 2);
  EXPECT_LT(ink.Top, (100 - h) / 2 + h);
  EXPECT_GT(ink.Bottom, (100 - h) / 2 + 2 * h) << "the following lines show below the first";
  EXPECT_LE(ink.Right, 60);
}

TEST_F(Label, AnEllipsisSwitchesAutoSizeOffAndEndsTheCaptionAtTheWidth) {
  const String caption = u"A caption far longer than the label is wide";
  TQxSkinLabel* label = NewLabel(caption);
  EXPECT_TRUE(label->AutoSize());
  label->SetEllipsisPosition(epEndEllipsis);
  // Choosing an ellipsis switches auto-size off on its own. That is why the later SetWidth(90)
  // sticks.
  EXPECT_FALSE(label->AutoSize());
  label->SetWidth(90);
  Pump();
  EXPECT_EQ(label->Width(), 90);
  // What the label shows is what DrawText draws with an end ellipsis.
  TBitmap32 expected(90, label->Height());
  expected.Clear(clWhite32);
  expected.SetFont(label->Font()->Desc());
  TRect r = Rect(0, 0, 90, label->Height());
  expected.Textout(r, DT_END_ELLIPSIS, caption);
  const TBitmap32& shown = *label->BackgroundPicture();
  // The label's picture is compared pixel by pixel with a white bitmap drawn by Textout with
  // DT_END_ELLIPSIS in the label's font.
  int differing = 0;
  for (int y = 0; y < expected.Height(); ++y)
    for (int x = 0; x < 90; ++x) differing += shown.Pixel(x, y) != expected.Pixel(x, y);
  EXPECT_EQ(differing, 0);
  // The ellipsis table holds the DrawText flag values for path, end and word ellipsis.
  EXPECT_EQ(QxEllipsis[epPathEllipsis], 16384u);
  EXPECT_EQ(QxEllipsis[epEndEllipsis], 32768u);
  EXPECT_EQ(QxEllipsis[epWordEllipsis], 262144u);
}

TEST_F(Label, TheGlowTintsThePixelsAroundTheText) {
  TQxSkinLabel* plain = NewLabel(u"Glow", 80, 30);
  TQxSkinLabel* glowing = NewLabel(u"Glow", 80, 30);
  // The glowing label is moved away so the two transparent labels do not show each other through.
  glowing->SetLeft(200);
  glowing->Light()->SetColor(clRed);
  glowing->Light()->SetBlurRadius(3);
  glowing->Light()->SetActive(true);
  Pump();
  const TBitmap32& a = *plain->BackgroundPicture();
  const TBitmap32& b = *glowing->BackgroundPicture();
  int tinted = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 80; ++x)
      if (a.Pixel(x, y) == clWhite32 && b.Pixel(x, y) != clWhite32) {
        ++tinted;
        EXPECT_GE(RedComponent(b.Pixel(x, y)), GreenComponent(b.Pixel(x, y))) << x << "," << y;
      }
  EXPECT_GT(tinted, 20) << "a halo around the letters";
  EXPECT_GE(GreenComponent(b.Pixel(79, 29)), 245) << "far from the text hardly anything changes";
}

TEST_F(Label, RoundBackgroundFillsARoundedRectangleAndStopsAutoSize) {
  TQxSkinLabel* label = NewLabel(u"Badge");
  const TSize natural{label->Width(), label->Height()};
  label->SetColor(clNavy);
  label->SetRoundBackground(true);
  // Turning on the rounded background raises an Alpha of 0 to 255.
  EXPECT_EQ(label->Alpha(), 255) << "Alpha 0 becomes 255";
  label->SetBounds(10, 10, 100, 30);
  label->SetCaption(u"A longer badge text");
  // Auto-size is off while the rounded background is on, so the longer caption keeps the width at
  // 100.
  EXPECT_EQ(label->Width(), 100) << "no auto-size with the rounded background";
  Pump();
  EXPECT_EQ(Hex(PixelAt(label, 50, 25)), Hex(Color32(clNavy))) << "below the text";
  // (50, 25) lies below the text and shows the navy fill. The rounded corner leaves (0, 0) white.
  EXPECT_EQ(Hex(PixelAt(label, 0, 0)), Hex(clWhite32)) << "the corner is rounded off";
  label->SetCaption(u"Badge");
  label->SetRoundBackground(false);
  // The caption goes back to "Badge" first, so switching the background off auto-sizes to the
  // width measured at the start.
  EXPECT_EQ(label->Width(), natural.cx) << "off again: sized to the text";
}

TEST_F(Label, TextChangesResizeAndRepaintFontChangesDoNot) {
  TQxSkinLabel* label = NewLabel(u"Short");
  const uint64_t paints = label->PaintBufferCount();
  const int width = label->Width();
  label->Font()->SetSize(20);
  Pump();
  EXPECT_EQ(label->Width(), width);
  // A run-time font change neither resizes nor repaints. The caption change afterwards does both,
  // with exactly one paint.
  EXPECT_EQ(label->PaintBufferCount(), paints) << "a font change at run time does nothing by itself";
  label->SetCaption(u"Short text");
  Pump();
  EXPECT_GT(label->Width(), width);
  EXPECT_EQ(label->PaintBufferCount(), paints + 1);
}

TEST_F(Label, AtDesignTimeTextInTheBackgroundColourShowsOnGrey) {
  TQxSkinLabel* label = NewLabel(u"Hidden", 80, 20);
  label->Font()->SetColor(clWhite);
  label->SetDesigning(true);
  label->Invalidate();
  Pump();
  // At design time, white text on a white form gets a fixed non-white background colour. It is
  // sampled near the corner, away from the text.
  EXPECT_EQ(Hex(label->BackgroundPicture()->Pixel(78, 18)), Hex(Color32(13223619)));
}

}  // namespace
}  // namespace qx::test
