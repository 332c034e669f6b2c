// What the skin buttons paint: the push button's frames by state and its
// nine-grid, the grey caption of a disabled button, the image button's natural
// and stretched face, the tool button's frames and icon, the animate button's
// runs and the URL button's hover font and alignment.
#include <gtest/gtest.h>

#include "ButtonFixtures.h"
#include "controls/buttons/uQxSkinButton.h"

namespace qx::test {
namespace {

// Plain fixture; the paint tests compare screen pixels with strip pixels blended over the white
// form.
class ButtonPaint : public TButtonTest {};

// The QxSkinButton strip has five frames, and the state picks one: normal 0, hot 1, pressed 2,
// disabled 3. Hot and pressed hover at (30, 13), inside the face.
TEST_F(ButtonPaint, PushButtonShowsTheFrameOfItsState) {
  struct {
    const char* Name;
    int Frame;
  } cases[] = {{"normal", 0}, {"hot", 1}, {"pressed", 2}, {"disabled", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Away();
    auto* b = Make<TQxSkinButton>(40, 40);
    b->SetCaption(u"OK");
    Pump();
    if (c.Frame == 1 || c.Frame == 2) Hover(b, 30, 13);
    if (c.Frame == 2) Press();
    if (c.Frame == 3) b->SetEnabled(false);
    Pump();
    // The ends of the 75-pixel face are the frame's own columns.
    for (int y : {1, 13, 25}) {
      // The left end uses strip column 3 directly. Column 72 of the 75-wide face must match strip
      // column 65, and the wide test below matches the same column at x = 197 of 200.
      EXPECT_EQ(Hex(PixelAt(b, 3, y)), Hex(StripPixelOverWhite(u"QxSkinButton", 5, c.Frame, 3, y)));
      EXPECT_EQ(Hex(PixelAt(b, 72, y)), Hex(StripPixelOverWhite(u"QxSkinButton", 5, c.Frame, 65, y)));
    }
    if (c.Frame == 2) Release();
    delete b;
  }
}

TEST_F(ButtonPaint, AWideButtonKeepsItsEndsAndRepeatsTheMiddle) {
  auto* b = Make<TQxSkinButton>(20, 40);
  // A 200 by 27 button with no caption, so every pixel checked comes from the skin alone.
  b->SetBounds(20, 40, 200, 27);
  b->SetCaptionVisible(false);
  Pump();
  for (int y : {0, 2, 13, 26}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Hex(PixelAt(b, 5, y)), Hex(StripPixelOverWhite(u"QxSkinButton", 5, 0, 5, y)));
    EXPECT_EQ(Hex(PixelAt(b, 197, y)), Hex(StripPixelOverWhite(u"QxSkinButton", 5, 0, 65, y)));
    // Middle columns repeat the frame's middle third.
    EXPECT_EQ(Hex(PixelAt(b, 22 + 30, y)), Hex(StripPixelOverWhite(u"QxSkinButton", 5, 0, 22 + 8, y)));
  }
}

// The search covers only the caption's box (x 18 to 56, y 6 to 20) and finds its darkest pixel by
// red. That pixel must be near 178 with equal red and blue, so the disabled text is a neutral
// grey.
TEST_F(ButtonPaint, ADisabledButtonWritesItsCaptionInGrey) {
  auto* b = Make<TQxSkinButton>(40, 40);
  b->SetCaption(u"HHHH");
  b->SetEnabled(false);
  Pump();
  // The darkest caption pixel is the grey of the disabled text (glyph edges
  // are lighter, the face around them lighter still).
  TBitmap32 shot;
  Shot(b, shot);
  TColor32 darkest = clWhite32;
  for (int y = 6; y < 21; ++y)
    for (int x = 18; x < 57; ++x)
      if (RedComponent(shot.Pixel(x, y)) < RedComponent(darkest)) darkest = shot.Pixel(x, y);
  EXPECT_NEAR(RedComponent(darkest), 178, 2) << Hex(darkest);
  EXPECT_EQ(RedComponent(darkest), BlueComponent(darkest));
}

// Three cases: frame shown without focus, focus without the frame, and both. Row 3 is shot with
// the frame on and then off; more than 10 changed pixels out of 75 count as a drawn dotted frame.
TEST_F(ButtonPaint, AFocusFrameShowsOnlyWithShowFocusFrameAndTheFocus) {
  struct {
    bool Show, Focus, Frame;
  } cases[] = {{false, true, false}, {true, false, false}, {true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Show << c.Focus);
    auto* edit = Make<TEdit>(40, 200);
    edit->SetFocus();
    auto* b = Make<TQxSkinButton>(40, 40);
    b->SetCaptionVisible(false);
    b->SetShowFocusFrame(c.Show);
    if (c.Focus) b->SetFocus();
    TBitmap32 shot, plain;
    Shot(b, shot);
    b->SetShowFocusFrame(false);
    Shot(b, plain);
    // The dotted rectangle runs 3 pixels inside the face.
    int changed = 0;
    for (int x = 0; x < 75; ++x)
      if (shot.Pixel(x, 3) != plain.Pixel(x, 3)) ++changed;
    EXPECT_EQ(changed > 10, c.Frame) << changed;
    delete b;
    delete edit;
  }
}

// A 60 by 40 image button drawing frame 0 of a three-frame QxSkinFlatBtn strip at offset (10, 5).
// Face pixel (14, 16) must equal strip pixel (4, 11), and corners outside the frame show white.
TEST_F(ButtonPaint, ImageButtonDrawsItsFrameAtTheOffsetOrStretched) {
  auto* b = Make<TQxSkinImageButton>(40, 40);
  b->SetBounds(40, 40, 60, 40);
  TPngPictures strip;
  strip.SetActive(true);
  strip.SetImage(u"QxSkinFlatBtn");
  strip.SetCount(3);
  b->SetPictures(&strip);
  TQxBtnItemOffset offset(nullptr, 10, 5);
  b->SetImageOffset(&offset);
  Pump();
  EXPECT_EQ(Hex(PixelAt(b, 10 + 4, 5 + 11)), Hex(StripPixelOverWhite(u"QxSkinFlatBtn", 3, 0, 4, 11)));
  EXPECT_EQ(Hex(PixelAt(b, 5, 2)), Hex(clWhite32)) << "outside the frame the background shows";
  EXPECT_EQ(Hex(PixelAt(b, 55, 35)), Hex(clWhite32));

  // Stretched, the face's corners (0, 0) and (59, 39) map to strip pixels (0, 0) and (21, 21), and
  // its centre (30, 20) maps to (11, 11).
  b->SetStreach(true);
  Pump();
  EXPECT_EQ(Hex(PixelAt(b, 0, 0)), Hex(StripPixelOverWhite(u"QxSkinFlatBtn", 3, 0, 0, 0)));
  EXPECT_EQ(Hex(PixelAt(b, 59, 39)), Hex(StripPixelOverWhite(u"QxSkinFlatBtn", 3, 0, 21, 21)));
  EXPECT_EQ(Hex(PixelAt(b, 30, 20)), Hex(StripPixelOverWhite(u"QxSkinFlatBtn", 3, 0, 11, 11)));
}

// A disabled tool button uses frame 0, the same as normal, since it has no disabled frame. Then
// every fully opaque icon pixel must appear unchanged at offset (1, 1); pixels that are partly
// transparent blend with the face and are skipped.
TEST_F(ButtonPaint, ToolButtonHasNoDisabledFrameAndDrawsItsIcon) {
  struct {
    const char* Name;
    bool Hot, Enabled;
    int Frame;
  } cases[] = {{"normal", false, true, 0}, {"hot", true, true, 1}, {"disabled", false, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Away();
    auto* b = Make<TQxSkinToolButton>(40, 40);
    b->SetEnabled(c.Enabled);
    Pump();
    if (c.Hot) Hover(b, 11, 11);
    EXPECT_EQ(Hex(PixelAt(b, 1, 11)), Hex(StripPixelOverWhite(u"QxSkinFlatBtn", 3, c.Frame, 1, 11)));
    delete b;
  }
  auto* b = Make<TQxSkinToolButton>(40, 40);
  b->SetImage(u"QxSkinKeyboard");
  TQxBtnItemOffset at(nullptr, 1, 1);
  b->SetImageOffset(&at);
  Pump();
  TQxSkinImagePtr icon = TQxSkinResManagerObj()->GetImageByName(u"QxSkinKeyboard", false);
  ASSERT_TRUE(icon);
  TBitmap32 shot;
  Shot(b, shot);
  int checked = 0;
  for (int y = 0; y < icon->Height(); ++y)
    for (int x = 0; x < icon->Width(); ++x)
      if (AlphaComponent(icon->Pixel(x, y)) == 255) {
        ASSERT_EQ(Hex(shot.Pixel(1 + x, 1 + y)), Hex(icon->Pixel(x, y))) << x << "," << y;
        ++checked;
      }
  EXPECT_GT(checked, 0);
}

// --- animate button

class AnimateButton : public ButtonPaint {
 protected:
  // Registers a made-up strip whose frames are told apart by their red. It is added only when not
  // already present, since every test's SetUp reaches this code.
  void SetUp() override {
    ButtonPaint::SetUp();
    // Ten 8 x 8 frames, frame i solid red 20 * i + 10.
    TBitmap32 strip(80, 8);
    // Frame i is red 20 * i + 10, so the ten frames run from 10 to 190.
    for (int i = 0; i < 10; ++i) strip.FillRect(i * 8, 0, i * 8 + 8, 8, Color32(uint8_t(20 * i + 10), 0, 0));
    if (TQxSkinResManagerObj()->IndexOfRes(u"TestAnimateStrip") < 0)
      TQxSkinResManagerObj()->AddRes(strip, u"TestAnimateStrip", u"");
  }
  TQxSkinAnimateButton* Animated(int count = 10) {
    auto* b = Make<TQxSkinAnimateButton>(40, 40);
    TQxAnimatePicture picture;
    picture.SetPicture(u"TestAnimateStrip");
    picture.SetCount(count);
    b->SetAnimate(&picture);
    Pump();
    return b;
  }
  // The frame on show, from its red (-1 for none).
  static int ShownFrame(TControl* b) {
    const TColor32 p = PixelAt(b, 3, 3);
    if (p == clWhite32) return -1;
    // Inverts the strip's colour rule: red 70 gives (70 - 10) / 20 = 3, and pure white means no
    // frame was drawn.
    return (RedComponent(p) - 10) / 20;
  }
};

// Interval is speed divided by the 10 frames, but never below 5: 80 gives 8, 20 gives 2 and so 5,
// and 200 gives 20.
TEST_F(AnimateButton, TheIntervalIsOneRunDividedByTheFramesAtLeastFive) {
  struct {
    uint32_t Speed;
    unsigned Interval;
  } cases[] = {{80, 8}, {20, 5}, {200, 20}};
  TQxSkinAnimateButton* b = Animated();
  for (const auto& c : cases) {
    b->SetAnimateSpeed(c.Speed);
    EXPECT_EQ(b->Timer()->Interval(), c.Interval) << c.Speed;
  }
}

// A 200 ms hover runs forward to frame 9 and stops the timer. Leaving for 32 ms plays back to a
// frame in between. Entering again restarts at index 0, and leaving again settles on frame 0 with
// the timer off.
TEST_F(AnimateButton, HoverPlaysForwardAndLeavingPlaysBackFromWhereItWas) {
  TQxSkinAnimateButton* b = Animated();
  EXPECT_EQ(ShownFrame(b), 0) << "at rest the first frame shows";
  Hover(b, 20, 20);
  Headless().AdvanceClock(200);
  Pump();
  EXPECT_EQ(ShownFrame(b), 9) << "a run ends on the last frame and holds it";
  EXPECT_FALSE(b->Timer()->Enabled());

  Away();
  Headless().AdvanceClock(4 * 8);
  Pump();
  const int halfway = ShownFrame(b);
  EXPECT_GT(halfway, 0);
  EXPECT_LT(halfway, 9);
  Hover(b, 20, 20);
  EXPECT_EQ(b->AnimateIndex(), 0) << "entering again starts at frame 0";
  Headless().AdvanceClock(8);
  Pump();
  EXPECT_EQ(ShownFrame(b), 0);
  Away();
  Headless().AdvanceClock(200);
  Pump();
  EXPECT_EQ(ShownFrame(b), 0);
  EXPECT_FALSE(b->Timer()->Enabled());
}

// With a count of 0 the frame list is empty, no image is current, nothing is painted (the pixel
// stays white) and the timer never starts.
TEST_F(AnimateButton, WithoutFramesNothingIsDrawn) {
  TQxSkinAnimateButton* b = Animated(0);
  EXPECT_TRUE(b->Frames().empty());
  Hover(b, 20, 20);
  Headless().AdvanceClock(100);
  Pump();
  EXPECT_EQ(ShownFrame(b), -1);
  EXPECT_EQ(b->CurrentImg(), nullptr);
  EXPECT_FALSE(b->Timer()->Enabled()) << "no run without frames";
}

TEST_F(AnimateButton, DroppingTheFramesDropsTheFrameOnShow) {
  TQxSkinAnimateButton* b = Animated();
  Hover(b, 20, 20);
  Headless().AdvanceClock(40);
  ASSERT_NE(b->CurrentImg(), nullptr);
  // Setting the count to 0 during a run must clear CurrentImg at once, before any repaint.
  b->Animate()->SetCount(0);
  EXPECT_EQ(b->CurrentImg(), nullptr);
  Pump();
  Headless().AdvanceClock(100);
  EXPECT_EQ(ShownFrame(b), -1);
}

// --- URL button

TEST_F(ButtonPaint, UrlButtonTakesItsHotFontUnderThePointer) {
  auto* b = Make<TQxURLButton>(40, 40);
  b->SetCaption(u"HHHH");
  Pump();
  // Scores the whole client area by the largest amount of blue over red, so plain black text
  // scores low and clBlue text scores high.
  auto bluest = [&] {
    TBitmap32 shot;
    Shot(b, shot);
    int best = 0;
    for (int y = 0; y < shot.Height(); ++y)
      for (int x = 0; x < shot.Width(); ++x) {
        const TColor32 p = shot.Pixel(x, y);
        best = std::max(best, int(BlueComponent(p)) - int(RedComponent(p)));
      }
    return best;
  };
  EXPECT_EQ(b->Cursor(), crHandPoint);
  EXPECT_LT(bluest(), 40) << "plain text is not blue";
  Hover(b, 2, 2);
  EXPECT_TRUE(b->MouseIn());
  EXPECT_GT(bluest(), 200) << "hot text is drawn in FontHot (clBlue)";
  Away();
  EXPECT_LT(bluest(), 40);
}

// A 120 by 60 button with AutoSize off and bottom alignment. Dark pixels (red below 128) must
// start below row 40 and reach row 50 or lower, so the one text line sits at the bottom.
TEST_F(ButtonPaint, UrlButtonAlignedToTheBottomDrawsOneLineAtTheBottom) {
  auto* b = Make<TQxURLButton>(40, 40);
  b->SetAutoSize(false);
  b->SetBounds(40, 40, 120, 60);
  b->SetAlignmentVertical(taAlignBottom);
  b->SetCaption(u"HHHH");
  Pump();
  TBitmap32 shot;
  Shot(b, shot);
  int top = -1, bottom = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x)
      if (RedComponent(shot.Pixel(x, y)) < 128) {
        if (top < 0) top = y;
        bottom = y;
      }
  ASSERT_GE(top, 0);
  EXPECT_GT(top, 40) << "the text sits at the bottom";
  EXPECT_GE(bottom, 50);
}

}  // namespace
}  // namespace qx::test
