// Focus, tab order, enter and exit events, dialog keys and accelerators.
#include <vector>

#include "VclTestSupport.h"

namespace qx::test {
namespace {

// Builds a form holding Edit1, a panel with Edit3 inside, Edit2, a default Ok button and a cancel
// Cancel button, then drives keys and focus calls through the headless input and compares the
// resulting Log. Every edit and button appends "enter"/"exit" with its name, and both buttons
// append their clicks, so one Log records focus moves and button actions in order. ShowForm must
// run before keys are sent, because focus exists only once the form is shown. It clears the Log,
// so the tests' expectations leave out the enter raised by that first focus.
struct TFocusTest : TVclTest {
  TForm* Form = nullptr;
  TEdit* Edit1 = nullptr;
  TEdit* Edit2 = nullptr;
  TPanel* Panel = nullptr;
  TEdit* Edit3 = nullptr;
  TButton* Ok = nullptr;
  TButton* Cancel = nullptr;
  std::vector<String> Log;

  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(50, 50, 400, 300);
    Edit1 = Add<TEdit>(Form, u"Edit1", 10, 10);
    Panel = Add<TPanel>(Form, u"Panel", 10, 40);
    // Add sets only the position, so the panel gets a size here: 200 by 60 holds Edit3 and ends at
    // y 100, above Edit2 at 110.
    Panel->SetBounds(10, 40, 200, 60);
    Edit3 = Add<TEdit>(Panel, u"Edit3", 10, 10);
    Edit2 = Add<TEdit>(Form, u"Edit2", 10, 110);
    Ok = Add<TButton>(Form, u"Ok", 250, 10);
    // The ampersand makes "o" this button's accelerator, which the accelerator test relies on.
    Ok->SetCaption(u"&OK");
    Ok->SetDefault(true);
    Cancel = Add<TButton>(Form, u"Cancel", 250, 50);
    Cancel->SetCaption(u"Cancel");
    Cancel->SetCancel(true);
    for (TWinControl* c : {static_cast<TWinControl*>(Edit1), static_cast<TWinControl*>(Edit2),
                           static_cast<TWinControl*>(Edit3), static_cast<TWinControl*>(Ok),
                           static_cast<TWinControl*>(Cancel)}) {
      // Each handler captures its own control, so the name comes from c and not from the Sender
      // argument.
      c->OnEnter = [this, c](TObject*) { Log.push_back(u"enter " + c->Name()); };
      c->OnExit = [this, c](TObject*) { Log.push_back(u"exit " + c->Name()); };
    }
    Ok->OnClick = [this](TObject*) { Log.push_back(u"click Ok"); };
    Cancel->OnClick = [this](TObject*) { Log.push_back(u"click Cancel"); };
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
  template <class T>
  T* Add(TWinControl* parent, const String& name, int x, int y) {
    // The owner is always the form even when the parent is the panel, so deleting the form in
    // TearDown frees every control.
    auto* c = new T(Form);
    c->SetName(name);
    c->SetParent(parent);
    c->SetLeft(x);
    c->SetTop(y);
    return c;
  }
  void ShowForm() {
    Form->Show();
    Pump();
    Log.clear();
  }
};

TEST_F(TFocusTest, ShowingTheFormFocusesTheFirstTabStop) {
  Form->Show();
  Pump();
  EXPECT_TRUE(Edit1->Focused());
  EXPECT_EQ(Form->ActiveControl(), Edit1);
}

TEST_F(TFocusTest, TabAndShiftTabFollowTheTabOrderIntoContainers) {
  // Moving Edit2 to tab order 0 shifts the rest one place: Tab then visits Edit1, Edit3 inside the
  // panel, Ok and Cancel, and wraps to Edit2; Shift+Tab from Edit2 goes back to Cancel.
  Edit2->SetTabOrder(0);  // Edit2, Edit1, Panel(Edit3), Ok, Cancel
  ShowForm();
  EXPECT_TRUE(Edit2->Focused());
  std::vector<TWinControl*> expected = {Edit1, Edit3, Ok, Cancel, Edit2};
  for (TWinControl* c : expected) {
    Headless().KeyPress(VK_TAB);
    EXPECT_TRUE(c->Focused()) << ToUtf8(c->Name());
  }
  Headless().KeyDown(VK_SHIFT);
  Headless().KeyPress(VK_TAB);
  Headless().KeyUp(VK_SHIFT);
  EXPECT_TRUE(Cancel->Focused());
}

TEST_F(TFocusTest, SetFocusRaisesExitThenEnter) {
  ShowForm();
  Edit3->SetFocus();
  Pump();
  Ok->SetFocus();
  Pump();
  // "exit Edit1" comes first because Edit1 took focus when the form was shown.
  std::vector<String> expected = {u"exit Edit1", u"enter Edit3", u"exit Edit3", u"enter Ok"};
  EXPECT_EQ(Log, expected);
  EXPECT_EQ(Form->ActiveControl(), Ok);
}

TEST_F(TFocusTest, DisabledOrHiddenControlsAreSkippedAndCannotBeFocused) {
  Edit3->SetEnabled(false);
  Ok->SetVisible(false);
  ShowForm();
  // From Edit1, Tab skips the panel, whose only child is disabled, then the hidden Ok, landing on
  // Edit2 and then Cancel.
  Headless().KeyPress(VK_TAB);
  EXPECT_TRUE(Edit2->Focused());
  Headless().KeyPress(VK_TAB);
  EXPECT_TRUE(Cancel->Focused());
  EXPECT_FALSE(Edit3->CanFocus());
  EXPECT_THROW(Edit3->SetFocus(), EInvalidOperation);
}

TEST_F(TFocusTest, ReturnReachesTheDefaultButtonAndEscapeTheCancelButton) {
  ShowForm();
  Headless().KeyPress(VK_RETURN);
  Headless().KeyPress(VK_ESCAPE);
  std::vector<String> expected = {u"click Ok", u"click Cancel"};
  EXPECT_EQ(Log, expected);
}

TEST_F(TFocusTest, ReturnClicksTheFocusedButtonInsteadOfTheDefaultOne) {
  ShowForm();
  Cancel->SetFocus();
  Pump();
  Log.clear();
  Headless().KeyPress(VK_RETURN);
  EXPECT_EQ(Log, std::vector<String>{u"click Cancel"});
}

TEST_F(TFocusTest, KeyDownCanEatAKeyBeforeItBecomesADialogKey) {
  ShowForm();
  Edit1->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
    // Zeroing the key keeps Return from reaching the default button; KeyPreview below lets the
    // form eat Escape before the cancel button sees it.
    if (key == VK_RETURN) key = 0;
  };
  Headless().KeyPress(VK_RETURN);
  EXPECT_TRUE(Log.empty());
  Form->SetKeyPreview(true);
  Form->OnKeyDown = [](TObject*, WORD& key, TShiftState) {
    if (key == VK_ESCAPE) key = 0;
  };
  Headless().KeyPress(VK_ESCAPE);
  EXPECT_TRUE(Log.empty());
}

TEST_F(TFocusTest, AcceleratorsReachButtonsAndLabelsThroughDialogChar) {
  auto* label = new TLabel(Form);
  label->SetParent(Form);
  label->SetBounds(120, 110, 50, 15);
  label->SetCaption(u"&Second");
  label->SetFocusControl(Edit2);
  ShowForm();
  Ok->SetFocus();
  Pump();
  Log.clear();
  // A button does not take characters: "o" is the accelerator of "&OK".
  Headless().Type(u"o");
  EXPECT_EQ(Log, std::vector<String>{u"click Ok"});
  // Alt+S from an edit reaches the label, which focuses its control.
  Edit1->SetFocus();
  Pump();
  Headless().KeyDown(VK_MENU);
  Headless().Type(u"s");
  Headless().KeyUp(VK_MENU);
  EXPECT_TRUE(Edit2->Focused());
  // Without Alt an edit keeps the character.
  Headless().Type(u"o");
  EXPECT_EQ(Edit2->Text(), u"o");
}

}  // namespace
}  // namespace qx::test
