// The button core's state machines: mouse (enter, press, release inside and
// outside, leave, ignored mouse), groups, auto-repeat on the virtual clock,
// keys (space, enter), default and cancel buttons, accelerators, modal
// results and the drop-down menu.
#include <gtest/gtest.h>

#include "ButtonFixtures.h"
#include "controls/buttons/uQxSkinButton.h"

namespace qx::test {
namespace {

// Fixture whose buttons all report clicks into one shared list, so each test counts clicks per
// button with ClicksOf rather than by the list's size.
class ButtonCore : public TButtonTest {
 protected:
  // Makes a button on the fixture form, or on the given parent, at left and top. Gives it the
  // caption "OK" and an OnClick that records the sender. Then pumps, so the shown button can take
  // the pointer steps that follow.
  TQxSkinButton* Button(int left = 40, int top = 40, TWinControl* parent = nullptr) {
    auto* b = Make<TQxSkinButton>(left, top, parent);
    b->SetCaption(u"OK");
    b->OnClick = [this](TObject* sender) { Clicks.push_back(sender); };
    Pump();
    return b;
  }
  int ClicksOf(TObject* sender) const { return int(std::count(Clicks.begin(), Clicks.end(), sender)); }
  std::vector<TObject*> Clicks;
};

// --- mouse

enum TStep { kEnter, kPress, kRelease, kLeave, kOutside };

// Each case replays pointer steps on a fresh button and then checks MouseIn, MouseDown, Down and
// the click count. kOutside hovers at (200, 100) from the button's origin, well off its face, so a
// release there is not over the button.
TEST_F(ButtonCore, MouseStepsDriveTheThreeFlags) {
  struct {
    const char* Name;
    bool IgnoreMouse;
    std::vector<TStep> Steps;
    bool MouseIn, MouseDown, Down;
    int Clicks;
  } cases[] = {
      {"enter", false, {kEnter}, true, false, false, 0},
      {"press holds it down", false, {kEnter, kPress}, true, true, true, 0},
      {"release over it clicks", false, {kEnter, kPress, kRelease}, true, false, false, 1},
      {"release elsewhere does not", false, {kEnter, kPress, kOutside, kRelease}, false, false, false, 0},
      {"leave clears all", false, {kEnter, kLeave}, false, false, false, 0},
      {"ignored mouse", true, {kEnter, kPress, kRelease}, false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The pointer goes away before each case, so a new button under a pointer left over from the
    // last case does not start with MouseIn set.
    Away();
    TQxSkinButton* b = Button();
    b->SetIgnoreMouse(c.IgnoreMouse);
    Clicks.clear();
    for (TStep step : c.Steps) {
      switch (step) {
        case kEnter: Hover(b, 10, 10); break;
        case kPress: Press(); break;
        case kRelease: Release(); break;
        case kLeave: Away(); break;
        case kOutside: Hover(b, 200, 100); break;
      }
    }
    EXPECT_EQ(b->MouseIn(), c.MouseIn);
    EXPECT_EQ(b->MouseDown(), c.MouseDown);
    EXPECT_EQ(b->Down(), c.Down);
    EXPECT_EQ(ClicksOf(b), c.Clicks);
    // A case that ends with the button held lets go of the headless mouse button, so the next case
    // does not start with a press already down.
    if (c.MouseDown) Release();
    delete b;
  }
}

// Focus starts on an edit; a click on the button takes the focus only when CanFocused is true and
// IgnoreMouse is false, and otherwise the edit keeps it.
TEST_F(ButtonCore, PressTakesTheFocusOnlyWhenTheButtonMayHaveIt) {
  struct {
    bool CanFocused, IgnoreMouse, Focused;
  } cases[] = {{true, false, true}, {false, false, false}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.CanFocused << c.IgnoreMouse);
    auto* edit = Make<TEdit>(40, 200);
    edit->SetFocus();
    TQxSkinButton* b = Button();
    b->SetCanFocused(c.CanFocused);
    b->SetIgnoreMouse(c.IgnoreMouse);
    Hover(b, 10, 10);
    Press();
    Release();
    EXPECT_EQ(b->Focused(), c.Focused);
    EXPECT_EQ(edit->Focused(), !c.Focused);
    Away();
    delete b;
    delete edit;
  }
}

// --- groups

TEST_F(ButtonCore, GroupedButtonsBehaveAsARadioGroup) {
  TQxSkinButton* a = Button(10, 10);
  TQxSkinButton* b = Button(100, 10);
  TQxSkinButton* c = Button(190, 10);
  TQxSkinButton* other = Button(280, 10);
  // a, b and c share group 1, while other sits alone in group 2 and is already down, to show that
  // one group does not touch another.
  for (TQxSkinButton* x : {a, b, c}) x->SetGroupIndex(1);
  other->SetGroupIndex(2);
  other->SetDown(true);
  // A full click inside the button's face: hover at (10, 10), press, release.
  auto click = [&](TQxSkinButton* x) {
    Hover(x, 10, 10);
    Press();
    Release();
  };
  click(a);
  EXPECT_TRUE(a->Down());
  click(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down()) << "pressing one releases the others";
  // A click on the button that is already down without AllowAllUp still counts as a click
  // (ClicksOf is 2) but does not release it.
  click(b);
  EXPECT_TRUE(b->Down()) << "without AllowAllUp the down button stays down";
  EXPECT_EQ(ClicksOf(b), 2);
  c->SetDown(true);
  EXPECT_FALSE(b->Down()) << "Down set from code releases the group too";
  EXPECT_TRUE(other->Down()) << "another group is left alone";

  // Once AllowAllUp is set, a click toggles the down button up, so the group may end with no
  // button down.
  for (TQxSkinButton* x : {a, b, c}) x->SetAllowAllUp(true);
  click(c);
  EXPECT_FALSE(c->Down()) << "with AllowAllUp a click releases the down button";
  click(a);
  EXPECT_TRUE(a->Down());
  click(b);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
}

// --- auto-repeat

TEST_F(ButtonCore, HoldingRepeatsEveryTenMillisecondsAfterThreeHundred) {
  // Holding for 1000 ms in all: nothing fires during the first 300 ms, then one tick every 10 ms,
  // so (1000 - 300) / 10 = 70 ticks with CycleDownClick on and 0 with it off.
  struct {
    bool CycleDownClick;
    int Ticks;
  } cases[] = {{true, 70}, {false, 0}};
  for (const auto& c : cases) {
    TQxSkinButton* b = Button();
    b->SetCycleDownClick(c.CycleDownClick);
    int ticks = 0;
    b->OnCycleDownClick = [&](TObject* sender) {
      EXPECT_EQ(sender, b);
      ++ticks;
    };
    Hover(b, 10, 10);
    Press();
    // 299 ms is one short of the delay, so no tick may have fired yet.
    Headless().AdvanceClock(299);
    EXPECT_EQ(ticks, 0);
    Headless().AdvanceClock(701);
    EXPECT_EQ(ticks, c.Ticks);
    Release();
    // Release must turn off both Timer and ActiveCycleDown. The extra 500 ms afterwards proves
    // that no tick still arrives.
    EXPECT_FALSE(b->Timer()->Enabled());
    EXPECT_FALSE(b->ActiveCycleDown()->Enabled());
    Headless().AdvanceClock(500);
    EXPECT_EQ(ticks, c.Ticks) << "release stops both timers";
    Away();
    delete b;
  }
}

// --- keys

TEST_F(ButtonCore, SpaceLatchesUntilReleasedAndEnterClicksOnce) {
  // Space held down shows the button down without clicking; the click comes only on key up. Enter
  // then clicks at once.
  TQxSkinButton* b = Button();
  b->SetFocus();
  Pump();
  Headless().KeyDown(VK_SPACE);
  Pump();
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(ClicksOf(b), 0);
  Headless().KeyUp(VK_SPACE);
  Pump();
  EXPECT_FALSE(b->Down());
  EXPECT_EQ(ClicksOf(b), 1);
  b->SetDefault(true);
  Key(VK_RETURN);
  EXPECT_EQ(ClicksOf(b), 2) << "a focused default button clicks once, not twice";

  // With CanFocused off the button answers neither Enter nor Space, even though it is still the
  // default button.
  b->SetCanFocused(false);
  Key(VK_RETURN);
  Key(VK_SPACE);
  EXPECT_EQ(ClicksOf(b), 2) << "without CanFocused the button answers no keys";
}

// Active marks the button that Enter reaches. It is the default button while a plain control such
// as the edit has the focus, and the focused skin button when one has it. Escape goes to the
// cancel button.
TEST_F(ButtonCore, EnterGoesToTheFocusedSkinButtonOrElseTheDefaultOne) {
  auto* edit = Make<TEdit>(40, 200);
  TQxSkinButton* ok = Button(10, 10);
  TQxSkinButton* other = Button(100, 10);
  TQxSkinButton* cancel = Button(190, 10);
  ok->SetDefault(true);
  cancel->SetCancel(true);
  edit->SetFocus();
  Pump();
  EXPECT_TRUE(ok->Active());
  EXPECT_FALSE(other->Active());
  Key(VK_RETURN);
  EXPECT_EQ(ClicksOf(ok), 1) << "the default button answers Enter while an edit has the focus";
  Key(VK_ESCAPE);
  EXPECT_EQ(ClicksOf(cancel), 1);

  other->SetFocus();
  Pump();
  EXPECT_FALSE(ok->Active()) << "another skin button has the focus";
  EXPECT_TRUE(other->Active());
  Key(VK_RETURN);
  EXPECT_EQ(ClicksOf(ok), 1);
  EXPECT_EQ(ClicksOf(other), 1);

  edit->SetFocus();
  Pump();
  EXPECT_TRUE(ok->Active()) << "focus back on a plain control: the default answers again";
  // Active is checked with no Pump in between, so clearing Default must update Active straight
  // away.
  ok->SetDefault(false);
  EXPECT_FALSE(ok->Active()) << "Default changed: every button recomputes at once";
  Key(VK_RETURN);
  EXPECT_EQ(ClicksOf(ok), 1);
  // Once the cancel button is disabled, Escape produces no click from it.
  cancel->SetEnabled(false);
  Key(VK_ESCAPE);
  EXPECT_EQ(ClicksOf(cancel), 1) << "a disabled cancel button cannot take the focus and stays quiet";
}

// The caption "&Save" makes s the accelerator. Focus sits on a second button that takes no typed
// text, so the letter reaches the accelerator handling. Clock steps: a second s after 50 ms is
// dropped, and one after 151 ms clicks. With CycleDownClick on, an s with no clock step still
// clicks.
TEST_F(ButtonCore, AnAcceleratorClicksOnceWithinAHundredMilliseconds) {
  TQxSkinButton* b = Button();
  b->SetCaption(u"&Save");
  // The focus on a control that takes no characters: a letter is an accelerator.
  Button(40, 100)->SetFocus();
  Pump();
  auto alt = [] {
    Headless().Type(u"s");
    Pump();
  };
  alt();
  EXPECT_EQ(ClicksOf(b), 1);
  Headless().AdvanceClock(50);
  alt();
  EXPECT_EQ(ClicksOf(b), 1) << "a second press within 100 ms is swallowed";
  Headless().AdvanceClock(101);
  alt();
  EXPECT_EQ(ClicksOf(b), 2);
  b->SetCycleDownClick(true);
  alt();
  EXPECT_EQ(ClicksOf(b), 3) << "with CycleDownClick every press clicks";
}

// The dialog owns the button. Because ShowModal blocks, Enter is sent from the idle callback
// inside the modal loop. The default button's mrOk then closes the dialog and becomes ShowModal's
// result.
TEST_F(ButtonCore, AClickGivesItsModalResultToAModalForm) {
  auto* dialog = new TForm(Application);
  dialog->SetBounds(200, 200, 300, 200);
  auto* b = new TQxSkinButton(dialog);
  b->SetParent(dialog);
  b->SetBounds(20, 20, 75, 27);
  b->SetModalResult(mrOk);
  b->SetDefault(true);
  Headless().OnIdle([] { Headless().KeyPress(VK_RETURN); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  delete dialog;
}

// --- drop-down menu

class ButtonMenu : public ButtonCore {
 protected:
  // Adds a one-item popup menu owned by the form. It swaps in a popup service that records where
  // the menu opens, checks that the menu is this one and moves the clock on 1000 ms, as a menu
  // loop would while the user looks. The previous service is kept for TearDown.
  void SetUp() override {
    ButtonCore::SetUp();
    Menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Menu);
    item->SetCaption(u"Item");
    Menu->Items()->Add(item);
    // A menu that runs its own loop: the release of the press never reaches the button.
    Previous = SetPopupMenuService([this](TPopupMenu* menu, int x, int y) {
      Opened.push_back({x, y});
      EXPECT_EQ(menu, Menu);
      Headless().AdvanceClock(1000);
    });
  }
  // The saved service goes back before the base teardown, so later tests get the previous popup
  // behaviour.
  void TearDown() override {
    SetPopupMenuService(Previous);
    ButtonCore::TearDown();
  }
  TPopupMenu* Menu = nullptr;
  TPopupMenuService Previous;
  std::vector<TPoint> Opened;
};

// Made with Make rather than Button, so there is no OnClick. The button sits at (40, 50) and is 27
// high, so its lower-left corner is (40, 77) on the form. The menu must open 4 pixels left of and
// above that point on the screen, and the release after it gives no click.
TEST_F(ButtonMenu, WithoutOnClickAPressAnywhereOpensTheMenuBelowTheLeftEdge) {
  auto* b = Make<TQxSkinButton>(40, 50);
  b->SetDropdownMenu(Menu);
  Pump();
  Hover(b, 10, 10);
  Press();
  ASSERT_EQ(Opened.size(), 1u);
  const TPoint corner = Form->ClientToScreen({40, 50 + 27});
  EXPECT_EQ(Opened[0].X, corner.X - 4);
  EXPECT_EQ(Opened[0].Y, corner.Y - 4);
  Release();
  EXPECT_EQ(ClicksOf(b), 0);
}

// With OnClick set, only the arrow area opens the menu. On the 75-wide face it starts at 75 - 15 -
// 2 = 58 and is 17 wide, so it runs to the right edge. A press at x = 10 clicks, and a press at 58
// + 5 = 63 opens the menu instead.
TEST_F(ButtonMenu, WithOnClickOnlyTheArrowAreaOpensTheMenu) {
  TQxSkinButton* b = Button();
  b->SetDropdownMenu(Menu);
  Pump();
  const TRect area = b->DropdownMenuRect();
  EXPECT_EQ(area.Left, 75 - 15 - 2);
  EXPECT_EQ(area.Width(), 17);
  Hover(b, 10, 10);
  Press();
  Release();
  EXPECT_EQ(Opened.size(), 0u);
  EXPECT_EQ(ClicksOf(b), 1) << "a press on the face clicks";
  Hover(b, area.Left + 5, 10);
  EXPECT_TRUE(b->MouseInDropdownMenuRect());
  Press();
  Release();
  EXPECT_EQ(Opened.size(), 1u);
  EXPECT_EQ(ClicksOf(b), 1) << "the arrow opens the menu and does not click";
}

// OnClick is cleared, so the whole face opens the menu. The stub moves the clock 1000 ms inside
// Press, yet no auto-repeat may fire then or after. Every press flag and both timers must already
// be cleared when Press returns.
TEST_F(ButtonMenu, WhenTheMenuReturnsThePressIsOverAndNothingRepeats) {
  TQxSkinButton* b = Button();
  b->OnClick = nullptr;
  b->SetDropdownMenu(Menu);
  b->SetCycleDownClick(true);
  int ticks = 0;
  b->OnCycleDownClick = [&](TObject*) { ++ticks; };
  Pump();
  Hover(b, 10, 10);
  Press();  // the menu "runs" for a second inside the press
  ASSERT_EQ(Opened.size(), 1u);
  EXPECT_EQ(ticks, 0) << "no auto-repeat while the menu is up";
  EXPECT_FALSE(b->MouseDown());
  EXPECT_FALSE(b->Down());
  EXPECT_FALSE(b->PressedInDropdownMenuRect());
  EXPECT_FALSE(b->Timer()->Enabled());
  EXPECT_FALSE(b->ActiveCycleDown()->Enabled());
  Headless().AdvanceClock(1000);
  EXPECT_EQ(ticks, 0) << "nor after it";
  Pump();
  // The face shows the hot frame (the pointer is still over it), not the pressed one.
  EXPECT_EQ(Hex(PixelAt(b, 5, 13)), Hex(StripPixelOverWhite(u"QxSkinButton", 5, 1, 5, 13)));
}

// Freeing the menu must clear the button's reference and its arrow area. After resizing to 90
// wide, a press at x = 86, where an arrow would be, clicks like any other part of the face.
TEST_F(ButtonMenu, AFreedMenuLeavesTheButton) {
  TQxSkinButton* b = Button();
  b->SetDropdownMenu(Menu);
  delete Menu;
  Menu = nullptr;
  EXPECT_EQ(b->DropdownMenu(), nullptr);
  EXPECT_TRUE(b->DropdownMenuRect().IsEmpty()) << "without a menu the whole face answers";
  b->SetWidth(90);
  Pump();
  EXPECT_TRUE(b->DropdownMenuRect().IsEmpty()) << "a resize brings no arrow area back";
  Hover(b, 86, 10);
  Press();
  Release();
  EXPECT_EQ(ClicksOf(b), 1) << "a press at the right edge clicks";
}

}  // namespace
}  // namespace qx::test
