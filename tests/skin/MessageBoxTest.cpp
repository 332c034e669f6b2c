// The skinned message box: layout as data (texts x buttons x icons, with and
// without the check box), results by keys, the close button and a click,
// Ctrl+C to the clipboard, the check box state, the style's captions, the
// icon table, and a golden picture.
#include <functional>
#include <string>
#include <vector>

#include "controls/buttons/uQxSkinButton.h"
#include "controls/buttons/uQxSkinCheckBox.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCButton.h"
#include "forms/uQxSkinNCLabel.h"
#include "platform/gfx/PngCodec.h"
#include "platform/win/Clipboard.h"
#include "platform/win/HeadlessDriver.h"
#include "popups/uQxSkinMessageBox.h"
#include "resources/uQxSkinResManager.h"
#include "skin/SkinTestSupport.h"

namespace qx::test {
namespace {

// Drives the skinned message box headlessly in two ways: by building a TQxSkinMessageForm and
// calling Prepare, or by running QxMessageBox modally through Run. Run queues an idle callback
// before the modal loop starts. That callback finds the showing box through OpenBox and answers it
// with keys, clicks or messages, and the loop's return value is the result under test. Layout is
// checked against positions the test recomputes from fixed button metrics. The style and icon
// tests change shared state that later boxes read, and they put back the built-in captions and the
// original icon entry before they end.
class MessageBoxTest : public TSkinTest {
 protected:
  // The message box that is open now (inside an idle callback of its loop).
  static TQxSkinMessageForm* OpenBox() {
    // Scans the application's components for the first message form that is showing. It returns
    // null if none is showing, which makes the assertion in Run fail.
    for (int i = 0; i < Application->ComponentCount(); ++i)
      if (auto* box = dynamic_cast<TQxSkinMessageForm*>(Application->Components(i)))
        if (box->Showing()) return box;
    return nullptr;
  }
  // Runs a message box; `answer` acts on it once it is open.
  static int32_t Run(TQxMsgBoxButtons buttons, std::function<void(TQxSkinMessageForm*)> answer,
                     bool showCheck = false, bool* checked = nullptr) {
    // The callback is queued before QxMessageBox enters its modal loop, so it first runs while the
    // box is open. An ASSERT inside it only leaves the lambda.
    Headless().OnIdle([answer] {
      TQxSkinMessageForm* box = OpenBox();
      ASSERT_NE(box, nullptr);
      answer(box);
    });
    // QxMessageBox takes the check state by reference, so a caller that passes no pointer gets a
    // local that absorbs any write.
    bool dummy = false;
    return QxMessageBox(u"Title", u"Some text", biWarning, buttons, showCheck, checked ? *checked : dummy);
  }
  static void ClickControl(TControl* control) {
    // Aims at the control's centre in screen coordinates, moving the pointer there first so hover
    // tracking sees it before the click.
    const TPoint p = control->ClientToScreen({control->Width() / 2, control->Height() / 2});
    Headless().MoveMouse(p.X, p.Y);
    Headless().Click(p.X, p.Y);
  }
  static TPoint WindowPoint(TCustomForm* form, int x, int y) {
    RECT r;
    // Converts a point relative to the window's outer rectangle, title bar included, into screen
    // coordinates.
    GetWindowRect(form->Handle(), &r);
    return {r.Left + x, r.Top + y};
  }
};

TEST_F(MessageBoxTest, LayoutOfTextsButtonsIconsAndTheCheckBox) {
  // The captions are the expected button texts in order. defaultIndex and cancelIndex name the
  // default and cancel buttons, and msgAt is the text label's expected top-left.
  struct TCase {
    const char* name;
    String text;
    TQxMsgBoxIcon icon;
    TQxMsgBoxButtons buttons;
    bool check;
    std::vector<String> captions;
    int defaultIndex;  // -1: none
    int cancelIndex;
    TPoint msgAt;
  };
  // An empty button set still yields one OK button that is both default and cancel. The text
  // starts at x 10 without an icon and at x 65 beside one, and two lines move it up from y 25 to y
  // 15.
  const TCase cases[] = {
      {"empty set", u"Saved.", biNone, {}, false, {u"确定"}, 0, 0, {10, 25}},
      {"yes no with an error icon", u"Delete the file?", biError, {mbYes, mbNo}, false, {u"是", u"否"}, 0, 1,
       {65, 25}},
      {"abort retry ignore", u"The disk is not ready.", biWarning, {mbAbort, mbRetry, mbIgnore}, false,
       {u"中止", u"重试", u"忽略"}, 1, -1, {65, 25}},
      {"two lines with an icon", u"First line\r\nsecond line", biInformation, {mbOK, mbCancel}, false,
       {u"确定", u"取消"}, 0, 1, {65, 15}},
      {"ok cancel with the check box", u"Hi", biConfirmation, {mbOK, mbCancel}, true, {u"确定", u"取消"}, 0, 1,
       {65, 25}},
      {"all seven, long text", u"A rather long message that makes the box wider than its buttons would", biNone,
       {mbOK, mbYes, mbNo, mbCancel, mbAbort, mbRetry, mbIgnore}, false,
       {u"确定", u"是", u"否", u"取消", u"中止", u"重试", u"忽略"}, 0, 3, {10, 25}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Built without being shown, so only the layout that Prepare computes is checked.
    auto* box = new TQxSkinMessageForm(Application, -100000, -100000);
    box->Prepare(u"Caption", c.text, c.icon, c.buttons, c.check, true);
    const auto& buttons = box->Buttons();
    ASSERT_EQ(buttons.size(), c.captions.size());
    const int n = int(buttons.size());
    // Width of the button row: 70-pixel buttons with 10-pixel gaps, so two buttons give 2*70+10 =
    // 150 and seven give 550.
    const int tw = n * 70 + (n - 1) * 10;

    if (c.icon == biNone) {
      EXPECT_EQ(box->IconPanel(), nullptr);
    } else {
      ASSERT_NE(box->IconPanel(), nullptr);
      EXPECT_EQ(box->IconPanel()->BoundsRect(), (TRect{10, 15, 50, 55}));
      EXPECT_EQ(box->IconPanel()->BackgroundImage(), IconIDs[c.icon]);
      EXPECT_EQ(box->IconPanel()->Alpha(), 0);
    }
    TQxSkinLabel* msg = box->Msg();
    EXPECT_EQ(msg->Caption(), c.text);
    EXPECT_EQ((TPoint{msg->Left(), msg->Top()}), c.msgAt);
    EXPECT_GT(msg->Width(), 0);
    const int r = msg->Left() + msg->Width();

    // Height adds a fixed 60 and 27 to the label's height. The 35-pixel bottom panel sits flush
    // with the client bottom.
    EXPECT_EQ(box->ClientHeight(), 60 + 27 + msg->Height());
    EXPECT_EQ(box->BottomPanel()->Height(), 35);
    EXPECT_EQ(box->BottomPanel()->Top(), box->ClientHeight() - 35);
    // The box is 60 wider than the wider of the text's right edge and the button row, and without
    // a check box the row is centred. For example, r 120 and tw 150 give width 210 and a first
    // button at (210-150)/2 = 30.
    int width = 60 + std::max(r, tw);
    int first = (width - tw) / 2;
    // With the check box at the panel's left, the width grows until the button row fits 40 pixels
    // clear of it, and the row is then right-aligned 8 pixels from the edge. For example, tw 150,
    // width 210 and a 120-wide box give 210-150-40 = 20, which is under 5+120, so width becomes
    // 40+120+150 = 310 and first = 310-150-8 = 152.
    if (c.check) {
      TQxSkinCheckBox* check = box->CheckBox();
      ASSERT_NE(check, nullptr);
      // The cases pass true as Prepare's last argument, and the box starts checked.
      EXPECT_TRUE(check->Checked());
      EXPECT_EQ(check->Caption(), u"下次不再显示");
      EXPECT_EQ(check->Left(), 5);
      EXPECT_EQ(check->Top(), (35 - check->Height()) / 2);
      if (width < check->Width()) width = 30 + check->Width();
      if (width - tw - 40 < check->Left() + check->Width()) width = 40 + check->Width() + tw;
      first = width - tw - 8;
    } else {
      EXPECT_EQ(box->CheckBox(), nullptr);
    }
    EXPECT_EQ(box->ClientWidth(), width);
    for (int i = 0; i < n; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(buttons[i]->Caption(), c.captions[i]);
      // Buttons step by 80 (70 wide plus the 10 gap) and span y 5 to 32 inside the bottom panel.
      EXPECT_EQ(buttons[i]->BoundsRect(), (TRect{first + i * 80, 5, first + i * 80 + 70, 32}));
      EXPECT_EQ(buttons[i]->Default(), i == c.defaultIndex);
      EXPECT_EQ(buttons[i]->Cancel(), i == c.cancelIndex);
    }
    // The caption label stops before the close button, whose 22-pixel offset is checked in the
    // next test, with 5 more pixels to spare.
    EXPECT_EQ(box->CaptionLabel()->MaxWidth(), width - box->CaptionLabel()->Pos()->XValue() - 22 - 5);
    delete box;
  }
}

TEST_F(MessageBoxTest, DialogPartsAndTheirLook) {
  auto* box = new TQxSkinMessageForm(Application, 30, 40);
  box->Prepare(u"Caption", u"Text", biNone, {mbOK}, false, false);
  EXPECT_TRUE(box->KeyPreview());
  EXPECT_EQ(box->BorderStyle(), bsDialog);
  EXPECT_TRUE(box->BorderIcons().Empty());
  EXPECT_EQ(box->Font()->Size(), 9);
  EXPECT_EQ(box->Position(), poDesigned);
  // A designed position keeps the constructor's coordinates as the window's left and top.
  EXPECT_EQ((TPoint{box->Left(), box->Top()}), (TPoint{30, 40}));
  TQxSkinForm* skin = box->SkinForm();
  EXPECT_EQ(skin->Tag(), 99999);
  EXPECT_FALSE(skin->ActiveGradient());
  EXPECT_FALSE(skin->RoundWindow());
  EXPECT_FALSE(skin->Options()->MinimizeToTaskbar());
  TQxSkinSystemButton* close = box->CloseNCButton();
  EXPECT_EQ(close->Kind(), bkClose);
  EXPECT_EQ(close->CloseImage(), u"QxSkinTips_close");
  EXPECT_FALSE(close->Pos()->UseDefault());
  EXPECT_EQ(close->Pos()->Align(), caRight);
  EXPECT_EQ(close->Pos()->XValue(), 22);
  EXPECT_EQ(close->Pos()->YValue(), 4);
  EXPECT_EQ(box->CaptionLabel()->Caption(), u"Caption");
  EXPECT_TRUE(box->CaptionLabel()->Font()->Style() & fsBold);
  EXPECT_EQ(box->CaptionLabel()->EllipsisPosition(), epEndEllipsis);
  EXPECT_EQ(box->BottomPanel()->BorderSides(), TSides{sdTop});
  EXPECT_FALSE(box->BottomPanel()->DoubleBorder());
  delete box;
  // A left of -10000 switches the box to screen centring instead.
  box = new TQxSkinMessageForm(Application, -10000, 0);
  EXPECT_EQ(box->Position(), poScreenCenter);
  delete box;
}

TEST_F(MessageBoxTest, ResultsByKeysTheCloseButtonAndAClick) {
  struct TCase {
    const char* name;
    TQxMsgBoxButtons buttons;
    std::function<void(TQxSkinMessageForm*)> answer;
    int32_t result;
  };
  // Each answer runs inside the open box's loop, and key builds one that presses a single virtual
  // key.
  auto key = [](UINT vk) { return [vk](TQxSkinMessageForm*) { Headless().KeyPress(vk); }; };
  auto closeButton = [](TQxSkinMessageForm* box) {
    const TRect r = box->CloseNCButton()->ClientRect();
    // The close button's ClientRect is relative to the window, so WindowPoint turns a point near
    // its centre into screen coordinates.
    const TPoint p = WindowPoint(box, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 + 2);
    Headless().MoveMouse(p.X, p.Y);
    Headless().Click(p.X, p.Y);
  };
  // Results use the Windows dialog result numbers: 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6
  // Yes, 7 No. Enter picks the default button and Esc the cancel one, while the close button and
  // SC_CLOSE give 2 even for yes/no, where Esc gives 7.
  const TCase cases[] = {
      {"Enter, empty set", {}, key(VK_RETURN), 1},
      {"Esc, empty set", {}, key(VK_ESCAPE), 1},
      {"Enter, yes no", {mbYes, mbNo}, key(VK_RETURN), 6},
      {"Esc, yes no", {mbYes, mbNo}, key(VK_ESCAPE), 7},
      {"Esc, ok cancel", {mbOK, mbCancel}, key(VK_ESCAPE), 2},
      {"Enter, abort retry ignore", {mbAbort, mbRetry, mbIgnore}, key(VK_RETURN), 4},
      {"close button, yes no", {mbYes, mbNo}, closeButton, 2},
      {"system close, ok", {mbOK}, [](TQxSkinMessageForm* box) { SendMessage(box->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0); },
       2},
      {"click on Ignore", {mbAbort, mbRetry, mbIgnore}, [](TQxSkinMessageForm* box) { ClickControl(box->Buttons()[2]); },
       5},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A throw out of the modal loop fails only this case, and the remaining cases still run.
    try {
      EXPECT_EQ(Run(c.buttons, c.answer), c.result);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

TEST_F(MessageBoxTest, EscWithoutACancelButtonLeavesTheBoxOpen) {
  bool stillOpen = false;
  // Abort/retry/ignore has no cancel button, so Esc leaves the box open. A second idle callback,
  // queued after the key, sees the same box and then clicks Abort, ending the loop with 3.
  EXPECT_EQ(Run({mbAbort, mbRetry, mbIgnore},
                [&](TQxSkinMessageForm* box) {
                  Headless().KeyPress(VK_ESCAPE);
                  Headless().OnIdle([&, box] {
                    stillOpen = OpenBox() == box;
                    ClickControl(box->Buttons()[0]);
                  });
                }),
            3);
  EXPECT_TRUE(stillOpen);
}

TEST_F(MessageBoxTest, CtrlCPutsCaptionAndTextOnTheClipboard) {
  // Seeding the clipboard means an unchanged clipboard cannot pass by accident.
  SetClipboardString(u"before");
  EXPECT_EQ(Run({mbOK},
                [](TQxSkinMessageForm*) {
                  Headless().KeyDown(VK_CONTROL);
                  Headless().KeyPress('C');
                  Headless().KeyUp(VK_CONTROL);
                  // Enter closes the box with 1 after the copy.
                  Headless().KeyPress(VK_RETURN);
                }),
            1);
  String text;
  ASSERT_TRUE(GetClipboardString(text));
  // The caption and the text each end with a newline.
  EXPECT_EQ(text, u"Title\nSome text\n");
}

TEST_F(MessageBoxTest, CopyKeyCodesWithAndWithoutControl) {
  struct TCase {
    WORD code;
    bool control;
    bool copied;
  };
  // 67 and 99 are ASCII 'C' and 'c', and 68 is 'D'. Only a C in either case with Ctrl held copies.
  const TCase cases[] = {{67, true, true}, {99, true, true}, {67, false, false}, {68, true, false}};
  auto* box = new TQxSkinMessageForm(Application, 20, 20);
  box->Prepare(u"Caption", u"Line one\nline two", biNone, {mbOK}, false, false);
  box->Show();
  Pump();
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.code);
    SetClipboardString(u"before");
    if (c.control) Headless().KeyDown(VK_CONTROL);
    // WM_KEYDOWN goes straight to the form, while the driver's KeyDown and KeyUp around it supply
    // the Ctrl state.
    box->Perform(WM_KEYDOWN, c.code, 0);
    if (c.control) Headless().KeyUp(VK_CONTROL);
    String text;
    ASSERT_TRUE(GetClipboardString(text));
    // The text's own line break is copied as is.
    EXPECT_EQ(text, c.copied ? String(u"Caption\nLine one\nline two\n") : String(u"before"));
  }
  delete box;
}

TEST_F(MessageBoxTest, CheckBoxStateComesBackAndIsLeftAloneWithoutIt) {
  struct TCase {
    const char* name;
    bool show;
    bool initial;
    bool click;
    bool expected;
  };
  // A click toggles the check box and the final state is written back. Without a check box, the
  // caller's value stays as it was.
  const TCase cases[] = {
      {"checked, untouched", true, true, false, true},
      {"unchecked, clicked", true, false, true, true},
      {"checked, clicked", true, true, true, false},
      {"no check box", false, true, false, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool checked = c.initial;
    const int32_t result = Run(
        {mbOK},
        [&](TQxSkinMessageForm* box) {
          EXPECT_EQ(box->CheckBox() != nullptr, c.show);
          if (c.show) {
            EXPECT_EQ(box->CheckBox()->Checked(), c.initial);
          }
          if (c.click) ClickControl(box->CheckBox());
          // Clicking OK ends the loop with 1 after any toggle.
          ClickControl(box->Buttons()[0]);
        },
        c.show, &checked);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(checked, c.expected);
  }
}

TEST_F(MessageBoxTest, StyleCaptionsAndLookReachLaterBoxes) {
  // A style with no owner changes the captions and look of boxes prepared while it exists.
  auto* style = new TQxSkinMessageBoxStyle(nullptr);
  EXPECT_EQ(style->DefineOKButtonText(), u"确定");
  EXPECT_EQ(style->DefineDonotShowAgainText(), u"下次不再显示");
  style->SetDefineOKButtonText(u"OK");
  style->SetDefineDonotShowAgainText(u"Don't show again");
  style->SetHideLine(true);
  style->ButtonFont()->SetColor(clRed);
  style->Form()->SetTitleHeight(31);
  auto* box = new TQxSkinMessageForm(Application, 0, 0);
  box->Prepare(u"C", u"T", biNone, {mbOK, mbCancel}, true, false);
  EXPECT_EQ(box->Buttons()[0]->Caption(), u"OK");
  // Only the OK caption was changed, so Cancel keeps its built-in text.
  EXPECT_EQ(box->Buttons()[1]->Caption(), u"取消");
  EXPECT_EQ(box->CheckBox()->Caption(), u"Don't show again");
  EXPECT_EQ(box->Buttons()[0]->Font()->Color(), clRed);
  // Hiding the line leaves the bottom panel with no border sides and zero alpha.
  EXPECT_EQ(box->BottomPanel()->Alpha(), 0);
  EXPECT_TRUE(box->BottomPanel()->BorderSides().Empty());
  EXPECT_EQ(box->SkinForm()->TitleHeight(), 31);
  delete box;

  // A freed style leaves the look built in; the captions stay until changed.
  delete style;
  // The look reverts to the default font colour and a title height of 27, yet the OK caption set
  // through the style remains.
  box = new TQxSkinMessageForm(Application, 0, 0);
  box->Prepare(u"C", u"T", biNone, {mbOK}, false, false);
  EXPECT_EQ(box->Buttons()[0]->Caption(), u"OK");
  EXPECT_NE(box->Buttons()[0]->Font()->Color(), clRed);
  EXPECT_EQ(box->SkinForm()->TitleHeight(), 27);
  delete box;
  style = new TQxSkinMessageBoxStyle(nullptr);
  // Empty captions bring back the built-in texts, which also restores them for later tests.
  style->SetDefineOKButtonText(u"");
  style->SetDefineDonotShowAgainText(u"");
  EXPECT_EQ(MsgBoxButtonText(mbOK), u"确定");
  EXPECT_EQ(MsgBoxDonotShowAgainText(), u"下次不再显示");
  delete style;
}

// Warnings show the warning sign and information the information sign; every
// icon of the table is in the built-in set.
TEST_F(MessageBoxTest, IconTableNamesTheMatchingBuiltInImages) {
  EXPECT_EQ(IconIDs[biNone], u"");
  EXPECT_EQ(IconIDs[biWarning], u"QxSkinMsgIcon_Warn");
  EXPECT_EQ(IconIDs[biError], u"QxSkinMsgIcon_Error");
  EXPECT_EQ(IconIDs[biInformation], u"QxSkinMsgIcon_Info");
  EXPECT_EQ(IconIDs[biConfirmation], u"QxSkinMsgIcon_Question");
  // Each entry from biWarning to biConfirmation names a 40x40 image in the built-in resources,
  // while biNone names none.
  for (int i = biWarning; i <= biConfirmation; ++i) {
    TQxSkinImagePtr image = TQxSkinResManagerObj()->GetImageByName(IconIDs[i], false);
    ASSERT_TRUE(image) << ToUtf8(IconIDs[i]);
    EXPECT_EQ(image->Width(), 40);
    EXPECT_EQ(image->Height(), 40);
  }
  // The table stays replaceable.
  const TQxResID saved = IconIDs[biWarning];
  IconIDs[biWarning] = u"QxSkinMsgIcon_Error";
  auto* box = new TQxSkinMessageForm(Application, 0, 0);
  box->Prepare(u"C", u"T", biWarning, {mbOK}, false, false);
  EXPECT_EQ(box->IconPanel()->BackgroundImage(), u"QxSkinMsgIcon_Error");
  delete box;
  IconIDs[biWarning] = saved;
}

// The whole box as a picture: frame, caption, close button, icon, text,
// panel line, check box and two buttons. QX_WRITE_GOLDEN=1 writes it instead.
TEST_F(MessageBoxTest, GoldenMessageBox) {
  // The last Prepare argument is true, as in the layout cases that expect the check box to start
  // checked.
  auto* box = new TQxSkinMessageForm(Application, 40, 40);
  box->Prepare(u"Confirm", u"Replace the existing file?", biConfirmation, {mbYes, mbNo}, true, true);
  box->Show();
  // Advancing the clock and refreshing the skin before pumping lets the frame finish painting
  // before the capture.
  Headless().AdvanceClock(200);
  box->SkinForm()->RefreshSkin();
  Pump();
  TBitmap32 actual;
  CaptureForm(box, actual);
  // The golden file lives under QX_TESTS_DIR, which must be set.
  const char* tests = getenv("QX_TESTS_DIR");
  ASSERT_NE(tests, nullptr);
  const String golden = FromUtf8(std::string(tests) + "/skin/data/MessageBox.png");
  if (getenv("QX_WRITE_GOLDEN")) {
    SavePngToFile(actual, golden);
  } else {
    TBitmap32 expected;
    LoadPngFromFile(golden, expected);
    // Sizes are asserted first so the pixel loop never reads past either bitmap.
    ASSERT_EQ(expected.Width(), actual.Width());
    ASSERT_EQ(expected.Height(), actual.Height());
    int differ = 0;
    for (int y = 0; y < actual.Height(); ++y)
      for (int x = 0; x < actual.Width(); ++x) differ += actual.Pixel(x, y) != expected.Pixel(x, y);
    // On a mismatch the actual picture is saved to the test temp dir so it can be compared by eye.
    if (differ) SavePngToFile(actual, FromUtf8(testing::TempDir()) + u"actual-MessageBox.png");
    EXPECT_EQ(differ, 0) << "actual picture in " << testing::TempDir();
  }
  delete box;
}

}  // namespace
}  // namespace qx::test
