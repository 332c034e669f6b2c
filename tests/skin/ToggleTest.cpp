// The check box, the radio box and the switch: their frames by state pixel
// for pixel against the built-in strips, toggling by mouse and keys, radio
// groups and their events, right-to-left layout, the grey disabled caption,
// accelerators, BM_SETCHECK and the switch's caption placement.
#include <gtest/gtest.h>

#include "ButtonFixtures.h"
#include "controls/buttons/uQxSkinCheckBox.h"
#include "controls/buttons/uQxSkinRadioBox.h"
#include "controls/buttons/uQxSkinSwitchButton.h"
#include "controls/base/uQxSkinPanel.h"
#include "platform/gfx/Text.h"

namespace qx::test {
namespace {

// Uses the TButtonTest helpers (Make, Shot, Hover, Press, Release, Key, Away) and adds two checks
// that read a control's rendered pixels.
class Toggle : public TButtonTest {
 protected:
  // Every pixel of a w x h frame at (x0, y0) of the control equals frame
  // `frame` of the strip blended over white.
  static void ExpectFrame(TControl* c, const char16_t* id, int count, int frame, int x0, int y0, int w, int h) {
    // The ASSERT_EQ in the loop stops at the first pixel that differs. Its message gives the frame
    // and the offset inside the frame, not the control coordinate.
    TBitmap32 shot;
    Shot(c, shot);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(Hex(shot.Pixel(x0 + x, y0 + y)), Hex(StripPixelOverWhite(id, count, frame, x, y)))
            << "frame " << frame << " at " << x << "," << y;
  }
  // Leftmost and rightmost columns with a dark (text) pixel in columns [from, to).
  static std::pair<int, int> InkColumns(TControl* c, int from, int to) {
    TBitmap32 shot;
    Shot(c, shot);
    // Both stay -1 when no column in [from, to) has a pixel with red below 160. Columns run left
    // to right, so left is the first dark column found and right is the last.
    int left = -1, right = -1;
    for (int x = from; x < to; ++x)
      for (int y = 0; y < shot.Height(); ++y)
        if (RedComponent(shot.Pixel(x, y)) < 160) {
          if (left < 0) left = x;
          right = x;
        }
    return {left, right};
  }
};

// --- check box

TEST_F(Toggle, CheckBoxShowsTheFrameOfItsStateAndHover) {
  // Checked and hovered pick the frame: unchecked 0, unchecked hovered 1, checked 2, checked
  // hovered 3.
  struct {
    bool Checked, Over;
    int Frame;
  } cases[] = {{false, false, 0}, {false, true, 1}, {true, false, 2}, {true, true, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Frame);
    // Each case calls Away() before making its box and deletes the box at the end, so no hover
    // state carries over to the next case.
    Away();
    auto* box = Make<TQxSkinCheckBox>(40, 40);
    box->SetCaption(u"Check");
    box->SetChecked(c.Checked);
    // The pointer is at x 60, on the caption rather than the 17-pixel box, and the hover frame is
    // still expected.
    if (c.Over) Hover(box, 60, 8);
    ExpectFrame(box, u"QxSkinCheckBox", 4, c.Frame, 0, 0, 17, 17);
    delete box;
  }
}

// OnChanged fires on press, already seeing the new state, and OnClick fires only on release.
TEST_F(Toggle, CheckBoxTogglesOnPressAndShowsTheHotCheckedFrame) {
  auto* box = Make<TQxSkinCheckBox>(40, 40);
  std::vector<std::string> events;
  box->OnChanged = [&](TObject*) { events.push_back(box->Checked() ? "changed on" : "changed off"); };
  box->OnClick = [&](TObject*) { events.push_back("click"); };
  Hover(box, 8, 8);
  Press();
  EXPECT_TRUE(box->Checked()) << "the state changes on press";
  EXPECT_EQ(events, std::vector<std::string>{"changed on"});
  Release();
  EXPECT_EQ(events, (std::vector<std::string>{"changed on", "click"}));
  EXPECT_TRUE(box->Focused());
  // Frame 3 is checked and hovered, because the pointer is still over the box after the release.
  ExpectFrame(box, u"QxSkinCheckBox", 4, 3, 0, 0, 17, 17);

  Key(VK_SPACE);
  EXPECT_FALSE(box->Checked()) << "space toggles";
  // The '&' makes r the accelerator. Typing r while another box has focus moves focus here but
  // does not toggle the state.
  box->SetCaption(u"&Remember");
  auto* other = Make<TQxSkinCheckBox>(40, 80);
  other->SetFocus();
  Headless().Type(u"r");
  Pump();
  EXPECT_TRUE(box->Focused()) << "the accelerator moves the focus";
  EXPECT_FALSE(box->Checked()) << "and leaves the state alone";
}

// BM_SETCHECK only answers the current state (0 or 1); its wParam is ignored. Sending 1 to an
// unchecked control returns 0 and leaves it unchecked.
TEST_F(Toggle, SetCheckMessageAnswersTheStateWithoutChangingIt) {
  auto* box = Make<TQxSkinCheckBox>(40, 40);
  auto* radio = Make<TQxSkinRadioBox>(40, 80);
  for (TWinControl* c : {static_cast<TWinControl*>(box), static_cast<TWinControl*>(radio)}) {
    EXPECT_EQ(c->Perform(BM_SETCHECK, 1, 0), 0);
  }
  EXPECT_FALSE(box->Checked());
  EXPECT_FALSE(radio->Checked());
  box->SetChecked(true);
  radio->SetChecked(true);
  EXPECT_EQ(box->Perform(BM_SETCHECK, 0, 0), 1);
  EXPECT_EQ(radio->Perform(BM_SETCHECK, 0, 0), 1);
  EXPECT_TRUE(box->Checked());
}

TEST_F(Toggle, RightToLeftPutsTheBoxRightAndTheCaptionBeforeIt) {
  struct {
    bool RightToLeft;
    int BoxX;
  } cases[] = {{false, 0}, {true, 113 - 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.RightToLeft);
    auto* box = Make<TQxSkinCheckBox>(40, 40);
    box->SetCaption(u"HHH");
    if (c.RightToLeft) box->SetBiDiMode(bdRightToLeft);
    ExpectFrame(box, u"QxSkinCheckBox", 4, 0, c.BoxX, 0, 17, 17);
    if (c.RightToLeft) {
      // The caption is right-aligned before the box, ending about 3 pixels short of it. Its last
      // dark column must fall in [90, 92].
      auto [left, right] = InkColumns(box, 0, 113 - 17);
      EXPECT_GT(left, 40) << "right-aligned";
      EXPECT_LE(right, 113 - 17 - 3 - 1);
      EXPECT_GE(right, 113 - 17 - 3 - 3);
    } else {
      auto [left, right] = InkColumns(box, 17, 113);
      // In left-to-right mode the caption starts 3 to 5 pixels after the box, at a column in [20,
      // 22].
      EXPECT_GE(left, 17 + 3);
      EXPECT_LE(left, 17 + 3 + 2);
    }
    delete box;
  }
}

TEST_F(Toggle, DisabledCaptionsAreGrey209) {
  auto* box = Make<TQxSkinCheckBox>(40, 40);
  box->SetCaption(u"HHHH");
  box->SetEnabled(false);
  auto* radio = Make<TQxSkinRadioBox>(40, 80);
  radio->SetCaption(u"HHHH");
  radio->SetEnabled(false);
  for (TControl* c : {static_cast<TControl*>(box), static_cast<TControl*>(radio)}) {
    TBitmap32 shot;
    Shot(c, shot);
    // The darkest red over rows 0..16 and columns 20..79 is the caption's grey. It must be 209
    // give or take 2, not dark text.
    int darkest = 255;
    for (int y = 0; y < 17; ++y)
      for (int x = 20; x < 80; ++x) darkest = std::min(darkest, int(RedComponent(shot.Pixel(x, y))));
    EXPECT_NEAR(darkest, 209, 2);
  }
}

// When the picture is missing, neither the box nor the caption is drawn, so the shot has no dark
// column at all.
TEST_F(Toggle, WithoutItsImageABoxShowsOnlyTheBackground) {
  auto* box = Make<TQxSkinCheckBox>(40, 40);
  box->SetCaption(u"HHHH");
  box->SetPictures(u"NoSuchImage");
  auto [left, right] = InkColumns(box, 0, 113);
  EXPECT_EQ(left, -1) << "no box and no caption";
}

// --- radio box

TEST_F(Toggle, RadioBoxShowsTheFrameOfItsStateAndHover) {
  // The radio strip orders its frames differently from the check box: unchecked 0, checked 1,
  // checked hovered 2, unchecked hovered 3.
  struct {
    bool Checked, Over;
    int Frame;
  } cases[] = {{false, false, 0}, {false, true, 3}, {true, false, 1}, {true, true, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Frame);
    Away();
    auto* radio = Make<TQxSkinRadioBox>(40, 40);
    radio->SetChecked(c.Checked);
    if (c.Over) Hover(radio, 60, 8);
    ExpectFrame(radio, u"QxSkinRadiobtn", 4, c.Frame, 0, 0, 17, 17);
    delete radio;
  }
}

TEST_F(Toggle, RadioGroupsOfOneParentClearEachOtherAndReportIt) {
  // Radios a, b and c share group 0 and d is alone in group 1, all on one panel.
  auto* panel = Make<TQxSkinPanel>(10, 10);
  panel->SetBounds(10, 10, 300, 200);
  std::vector<TQxSkinRadioBox*> radios;
  std::vector<std::string> events;
  for (int i = 0; i < 4; ++i) {
    auto* r = Make<TQxSkinRadioBox>(10, 10 + 25 * i, panel);
    r->SetGroupIndex(i == 3 ? 1 : 0);
    const std::string name(1, char('a' + i));
    r->OnChanged = [&events, r, name](TObject*) { events.push_back(name + (r->Checked() ? "+" : "-")); };
    r->OnClick = [&events, name](TObject*) { events.push_back(name + " click"); };
    radios.push_back(r);
  }
  // d is checked first and stays checked when a is checked, since they are in different groups.
  // The events from this setup are then cleared.
  radios[3]->SetChecked(true);
  radios[0]->SetChecked(true);
  events.clear();

  radios[1]->SetChecked(true);
  // Setting b in code reports the old radio turning off before the new one turning on.
  EXPECT_EQ(events, (std::vector<std::string>{"a-", "b+"})) << "code: OnChanged on both, no OnClick";
  EXPECT_FALSE(radios[0]->Checked());
  EXPECT_TRUE(radios[3]->Checked()) << "another group is left alone";

  events.clear();
  Hover(radios[2], 8, 8);
  Press();
  Release();
  EXPECT_EQ(events, (std::vector<std::string>{"b-", "c+", "c click"})) << "a click checks, reports and clicks";
  EXPECT_TRUE(radios[2]->Checked());
  EXPECT_FALSE(radios[1]->Checked());

  events.clear();
  // The pointer is still over c, which is already checked, so this press and release must raise no
  // event.
  Press();
  Release();
  EXPECT_TRUE(events.empty()) << "clicking a checked box changes nothing";
  Away();
  radios[0]->SetFocus();
  // Space on the focused a checks it and clears c, the one checked before it in the group.
  Key(VK_SPACE);
  EXPECT_TRUE(radios[0]->Checked());
  EXPECT_FALSE(radios[2]->Checked());
}

// --- switch

TEST_F(Toggle, SwitchShowsTheFrameOfItsStateAndPointer) {
  // While pressed, the switch already shows frame 2 of the strip for the state it toggles to. For
  // example, an unchecked switch shows frame 2 of the "on" strip.
  struct {
    bool Checked;
    int Pointer;  // 0 away, 1 over, 2 pressed (which also toggles)
    const char16_t* Strip;
    int Frame;
  } cases[] = {
      {false, 0, u"QxSkinSwitch_off", 0}, {false, 1, u"QxSkinSwitch_off", 1}, {true, 0, u"QxSkinSwitch_on", 0},
      {true, 1, u"QxSkinSwitch_on", 1},   {false, 2, u"QxSkinSwitch_on", 2},  {true, 2, u"QxSkinSwitch_off", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Checked << c.Pointer);
    Away();
    auto* sw = Make<TQxSkinSwitchButton>(40, 40);
    sw->SetChecked(c.Checked);
    if (c.Pointer > 0) Hover(sw, 10, 8);
    if (c.Pointer > 1) Press();
    ExpectFrame(sw, c.Strip, 3, c.Frame, 0, 0, 34, 17);
    // The release comes after the frame check, so the shot is taken while the switch is held down.
    if (c.Pointer > 1) Release();
    delete sw;
  }
}

TEST_F(Toggle, SwitchWithoutFramesShowsOnlyTheBackground) {
  for (int variant = 0; variant < 2; ++variant) {
    auto* sw = Make<TQxSkinSwitchButton>(40, 40);
    sw->SetCaptionVisible(true);
    sw->SetWidth(100);
    // Both cases leave the switch with no frames: a zero frame count, and a picture name that does
    // not exist.
    if (variant == 0) sw->ImageOFF()->SetCount(0);
    else sw->ImageOFF()->SetImage(u"NoSuchImage");
    auto [left, right] = InkColumns(sw, 0, 100);
    EXPECT_EQ(left, -1) << variant;
    delete sw;
  }
}

TEST_F(Toggle, SwitchCaptionOnTheLeftPutsTheSliderSixPixelsAfterIt) {
  auto* sw = Make<TQxSkinSwitchButton>(40, 40);
  sw->SetBounds(40, 40, 120, 18);
  sw->SetCaptionVisible(true);
  EXPECT_EQ(sw->CaptionOFF(), u"\u5173\u95ED");
  // The caption starts 4 pixels in, and the slider starts 6 pixels after the caption text. A
  // caption 24 pixels wide puts the slider at 4 + 24 + 6 = 34.
  const int textWidth = TextExtent(sw->Font()->Desc(), sw->CaptionOFF()).cx;
  ExpectFrame(sw, u"QxSkinSwitch_off", 3, 0, 4 + textWidth + 6, 0, 34, 17);
  auto [left, right] = InkColumns(sw, 0, 4 + textWidth);
  EXPECT_GE(left, 4);
  EXPECT_LE(left, 6);
}

TEST_F(Toggle, SwitchAnswersSpaceAndTakesTheFocusOnlyWithCanFocused) {
  struct {
    bool CanFocused;
  } cases[] = {{true}, {false}};
  // The press toggles either way. With CanFocused it takes the focus, and space then toggles back,
  // giving two changes. Without it, space does nothing and there is one change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.CanFocused);
    auto* edit = Make<TEdit>(40, 200);
    auto* sw = Make<TQxSkinSwitchButton>(40, 40);
    sw->SetCanFocused(c.CanFocused);
    int changes = 0;
    sw->OnChanged = [&](TObject*) { ++changes; };
    edit->SetFocus();
    Hover(sw, 10, 8);
    Press();
    Release();
    EXPECT_TRUE(sw->Checked()) << "a press always toggles";
    EXPECT_EQ(sw->Focused(), c.CanFocused);
    sw->SetFocus();
    Key(VK_SPACE);
    EXPECT_EQ(sw->Checked(), !c.CanFocused);
    EXPECT_EQ(changes, c.CanFocused ? 2 : 1);
    Away();
    delete sw;
    delete edit;
  }
}

}  // namespace
}  // namespace qx::test
