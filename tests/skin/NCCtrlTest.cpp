// Title-bar controls: attach by message (and its retry), what message 3030
// accepts, detach, a skin form that goes first, the button state machine and
// the system buttons driven by the pointer.
#include <algorithm>

#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCButton.h"
#include "platform/win/HeadlessDriver.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

// Exercises title-bar controls attached to a skin form on a headless, sizeable 400x300 form. Make
// builds the form, and by default its TQxSkinForm, then shows it, advances the clock and pumps
// messages. Controls attach through a message, so tests pump again after creating one before
// checking that it is hooked. Listed reads the skin form's control list, and WindowToScreen turns
// window-relative points into screen points for pointer-driven tests.
class NCCtrlTest : public TSkinTest {
 protected:
  void Make(bool withSkin = true) {
    FForm = NewForm(100, 100, 400, 300);
    FForm->SetBorderStyle(bsSizeable);
    // Without a skin form FSkin stays null, and Listed must not be called.
    if (withSkin) FSkin = new TQxSkinForm(FForm);
    FForm->Show();
    Headless().AdvanceClock(60);
    Pump();
  }
  bool Listed(TQxSkinNCCtrlBase* c) const {
    const auto& l = FSkin->NCCtrlList();
    return std::find(l.begin(), l.end(), c) != l.end();
  }
  TPoint WindowToScreen(int x, int y) {
    RECT r;
    GetWindowRect(FForm->Handle(), &r);
    return {r.Left + x, r.Top + y};
  }
  TForm* FForm = nullptr;
  TQxSkinForm* FSkin = nullptr;
};

TEST_F(NCCtrlTest, AttachRetryAndDetach) {
  Make();
  auto* a = new TQxSkinNCButton(FForm);
  // Attachment happens through a message, so the control is hooked only after pumping.
  Pump();
  EXPECT_TRUE(a->Hooked());
  EXPECT_EQ(a->ParentObject(), FSkin);
  EXPECT_TRUE(Listed(a));

  // A control made before its form has a skin form retries every 100 ms.
  TForm* other = NewForm(600, 100, 300, 200);
  other->Show();
  auto* waiting = new TQxSkinNCButton(other);
  // 300 ms with no skin form spans three retry periods, and the control is still not hooked.
  Headless().AdvanceClock(300);
  EXPECT_FALSE(waiting->Hooked());
  auto* late = new TQxSkinForm(other);
  // One more retry period after the skin form exists is enough to attach.
  Headless().AdvanceClock(100);
  EXPECT_TRUE(waiting->Hooked());
  EXPECT_EQ(waiting->ParentObject(), late);

  // Destroyed alone: it leaves the list. RemoveSelf: the skin form frees it.
  auto* b = new TQxSkinNCButton(FForm);
  Pump();
  // Deleting a control on its own removes only that control from the list, and b stays.
  delete a;
  EXPECT_FALSE(Listed(a));
  EXPECT_TRUE(Listed(b));
  // RemoveSelf leaves freeing to the skin form, which empties the list.
  b->RemoveSelf();
  EXPECT_FALSE(IsLiveObject(b));
  EXPECT_TRUE(FSkin->NCCtrlList().empty());
  delete other;
  delete FForm;
}

TEST_F(NCCtrlTest, AttachAcceptsOnlyALiveControlOfThisFormNotYetListed) {
  Make();
  auto* mine = new TQxSkinNCButton(FForm);
  Pump();
  TForm* other = NewForm(600, 100, 300, 200);
  auto* foreign = new TQxSkinNCButton(other);
  int notAnObject = 0;
  struct TCase {
    const char* name;
    WPARAM w;
  };
  // Each bad wparam, including a control already in the list, must leave the list holding exactly
  // the one control.
  const TCase cases[] = {
      {"null", 0},
      {"not an object", WPARAM(&notAnObject)},
      {"a live object that is no title-bar control", WPARAM(static_cast<TObject*>(FForm))},
      {"a control of another form", WPARAM(static_cast<TObject*>(foreign))},
      {"a control already listed", WPARAM(static_cast<TObject*>(mine))},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    SendMessage(FForm->Handle(), QX_WM_ATTACHNCCTRL, c.w, 0);
    ASSERT_EQ(FSkin->NCCtrlList().size(), 1u);
    EXPECT_EQ(FSkin->NCCtrlList()[0], mine);
  }
  EXPECT_FALSE(foreign->Hooked());
  delete other;
  delete FForm;
}

TEST_F(NCCtrlTest, ASkinFormThatGoesFirstLetsGoOfItsControls) {
  Make();
  auto* button = new TQxSkinNCButton(FForm);
  Pump();
  delete FSkin;
  EXPECT_EQ(button->ParentObject(), nullptr);
  EXPECT_FALSE(button->Hooked());
  button->SetGroupIndex(1);
  button->SetDown(true);  // looks for siblings through the (gone) skin form
  delete FForm;

  // And a form freed with its skin form and controls in either creation order.
  for (bool skinFirst : {true, false}) {
    TForm* form = NewForm();
    form->Show();
    if (skinFirst) new TQxSkinForm(form);
    new TQxSkinSystemButton(form);
    if (!skinFirst) new TQxSkinForm(form);
    Headless().AdvanceClock(200);
    delete form;
  }
}

TEST_F(NCCtrlTest, ButtonStatesAsATable) {
  Make();
  struct TCase {
    const char* name;
    bool allowAllUp;
    int group;
    bool enabled;
    int clicks;
    bool down;
    TNCButtonState state;
    int onClick;
  };
  // A plain button goes back to hot after a click, and AllowAllUp toggles Down on each click. In a
  // group without AllowAllUp a second click does not release the button, and a disabled button
  // neither changes state nor fires OnClick.
  const TCase cases[] = {
      {"plain click shows hot again", false, 0, true, 1, false, bsHot, 1},
      {"all-up latches", true, 0, true, 1, true, bsPressed, 1},
      {"all-up releases", true, 0, true, 2, false, bsNormal, 2},
      {"group latches", false, 1, true, 2, true, bsPressed, 2},
      {"disabled never clicks", false, 0, false, 1, false, bsNormal, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = new TQxSkinNCButton(FForm);
    b->SetAllowAllUp(c.allowAllUp);
    b->SetGroupIndex(c.group);
    b->SetEnabled(c.enabled);
    int clicks = 0;
    b->OnClick = [&](TObject*) { ++clicks; };
    for (int i = 0; i < c.clicks; ++i) {
      // LMouseDown and LMouseUp stand for a click without moving the pointer.
      b->LMouseDown();
      b->LMouseUp();
    }
    EXPECT_EQ(b->Down(), c.down);
    EXPECT_EQ(b->State(), c.state);
    EXPECT_EQ(clicks, c.onClick);
    delete b;
  }
  // Two buttons of one group release each other.
  auto* one = new TQxSkinNCButton(FForm);
  auto* two = new TQxSkinNCButton(FForm);
  one->SetGroupIndex(1);
  two->SetGroupIndex(1);
  Pump();
  // Setting the second button down releases the first one in the same group.
  one->SetDown(true);
  two->SetDown(true);
  EXPECT_FALSE(one->Down());
  delete FForm;
}

TEST_F(NCCtrlTest, TheCursorFlagGoesWithAHoveredButton) {
  Make();
  auto* b = new TQxSkinNCButton(FForm);
  b->Pos()->SetXValue(100);
  b->Pos()->SetWidth(30);
  b->Pos()->SetHeight(20);
  b->SetCursor(crHandPoint);
  Pump();
  // The window point 110,10 is expected to fall on the button, so hovering raises the shared
  // hand-cursor flag.
  b->NCMouseMove(WindowToScreen(110, 10));
  EXPECT_TRUE(b->CursorEnter());
  EXPECT_TRUE(QxNCButtonCursorRaised());
  // Deleting the hovered button must lower the shared cursor flag.
  delete b;
  EXPECT_FALSE(QxNCButtonCursorRaised());
  delete FForm;
}

TEST_F(NCCtrlTest, SystemButtonsDrivenByThePointer) {
  Make();
  auto* close = new TQxSkinSystemButton(FForm);
  auto* maximize = new TQxSkinSystemButton(FForm);
  maximize->SetKind(bkMaximize);
  auto* minimize = new TQxSkinSystemButton(FForm);
  minimize->SetKind(bkMinimize);
  Pump();
  // The buttons line up right to left in creation order: close is 39 wide ending at x 399, then
  // maximize and minimize are 28 wide each, all spanning y -1 to 18.
  EXPECT_EQ(close->ClientRect(), (TRect{360, -1, 399, 18}));
  EXPECT_EQ(maximize->ClientRect(), (TRect{332, -1, 360, 18}));
  EXPECT_EQ(minimize->ClientRect(), (TRect{304, -1, 332, 18}));

  auto clickAt = [&](TQxSkinNCCtrlBase* b) {
    TRect r = b->ClientRect();
    // y 8 lies inside the buttons' -1 to 18 band.
    TPoint p = WindowToScreen((r.Left + r.Right) / 2, 8);
    Headless().MoveMouse(p.X, p.Y);
    Headless().Click(p.X, p.Y);
    Pump();
  };
  clickAt(maximize);
  EXPECT_TRUE(IsZoomed(FForm->Handle()));
  // A zoomed window has a frame width of 0, and after restoring it is 2 again.
  EXPECT_EQ(FSkin->FramWidthNow(), 0);
  // Redrawing the non-client area switches the maximize button to its restore image.
  SendMessage(FForm->Handle(), QX_WM_REDRAWNC, 0, 0);
  EXPECT_EQ(maximize->Picture()->Image(), u"QxSkinBtn_restore");
  clickAt(maximize);
  EXPECT_FALSE(IsZoomed(FForm->Handle()));
  EXPECT_EQ(FSkin->FramWidthNow(), 2);
  clickAt(minimize);
  EXPECT_TRUE(minimize->CursorEnter()) << "cursor";
  EXPECT_TRUE(IsIconic(FForm->Handle()));
  // Restores the window before clicking close, with 60 ms of clock after it.
  SendMessage(FForm->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Headless().AdvanceClock(60);
  bool closed = false;
  // caHide keeps the form alive so the test can still delete it.
  FForm->OnClose = [&](TObject*, TCloseAction& a) {
    closed = true;
    a = caHide;
  };
  clickAt(close);
  EXPECT_TRUE(closed);
  delete FForm;
}

}  // namespace
}  // namespace qx::test
