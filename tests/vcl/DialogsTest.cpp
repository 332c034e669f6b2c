// The standard dialogs driven by keys on the headless screen: message box
// results for every button set, closing, help, the clipboard copy and the
// look; the colour dialog's confirm and cancel, colour in and out, the full
// spectrum fields and the custom colours kept between dialogs.
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ObjectText.h"
#include "platform/win/Clipboard.h"

namespace qx::test {
namespace {

using TDialogsTest = TVclTest;

// One user action while a dialog is open.
struct TKey {
  // Vk presses one key, Text types characters, and AltText types them while Alt is held down.
  // Close asks the active window to close, ShiftTab presses Tab with Shift, and Measure records a
  // width.
  enum TKind { Vk, Text, AltText, Close, ShiftTab, Measure } Kind = Vk;
  UINT Code = 0;
  String Chars;
};
TKey Key(UINT vk) { return {TKey::Vk, vk, {}}; }
TKey Chars(const char16_t* text) { return {TKey::Text, 0, text}; }
TKey Alt(const char16_t* text) { return {TKey::AltText, 0, text}; }
TKey CloseBox() { return {TKey::Close, 0, {}}; }
// Not a key: notes the width of the dialog's window at that moment in gMeasured.
TKey MeasureWidth() { return {TKey::Measure, 0, {}}; }
// Written by a Measure action and read once the dialog has ended.
int gMeasured = 0;

// Queues the actions, one per turn of the dialog's loop: an action that does
// not end the dialog lets the next one run.
void Queue(const std::vector<TKey>& keys) {
  // Each action becomes its own idle callback. The action is captured by value because the vector
  // is often a temporary that is gone before the callbacks run.
  for (const TKey& k : keys) {
    Headless().OnIdle([k] {
      switch (k.Kind) {
        case TKey::Vk: Headless().KeyPress(k.Code); break;
        case TKey::Text: Headless().Type(k.Chars); break;
        case TKey::AltText:
          Headless().KeyDown(VK_MENU);
          Headless().Type(k.Chars);
          Headless().KeyUp(VK_MENU);
          break;
        // Asks to close the active window the way the title bar's close button does.
        case TKey::Close: Headless().RequestClose(GetActiveWindow()); break;
        case TKey::Measure: {
          RECT r;
          GetWindowRect(GetActiveWindow(), &r);
          gMeasured = r.Width();
          break;
        }
        case TKey::ShiftTab:
          Headless().KeyDown(VK_SHIFT);
          Headless().KeyPress(VK_TAB);
          Headless().KeyUp(VK_SHIFT);
          break;
      }
    });
  }
}

// Name becomes the test's name suffix, Type holds the MB_ flags, Keys are queued in order, and
// Expected is the ID that MessageBox must return.
struct TBoxCase {
  const char* Name;
  UINT Type;
  std::vector<TKey> Keys;
  int Expected;
};

class TMessageBoxKeysTest : public TVclTest, public ::testing::WithParamInterface<TBoxCase> {};

// Besides the result, every queued key must have been used, since a box that ends early leaves
// callbacks pending. No form may remain afterwards.
TEST_P(TMessageBoxKeysTest, TheKeysGiveTheClassicResults) {
  const TBoxCase& c = GetParam();
  Queue(c.Keys);
  EXPECT_EQ(MessageBox(nullptr, u"Text", u"Caption", c.Type), c.Expected);
  EXPECT_EQ(Headless().PendingIdleCallbacks(), 0u) << "the box ended before its last key";
  EXPECT_EQ(Screen->FormCount(), 0) << "the box is freed";
}

// ShiftTab has no helper, so it is built with braces.
const TKey Return = Key(VK_RETURN), Escape = Key(VK_ESCAPE), Space = Key(VK_SPACE), Tab = Key(VK_TAB),
           Right = Key(VK_RIGHT), Left = Key(VK_LEFT), Close = CloseBox(), ShiftTab = {TKey::ShiftTab, 0, {}};

// In AbortRetryIgnore and YesNo boxes, Escape and Close change nothing, so the letter key decides.
// MB_DEFBUTTON4 on a three-button box falls back to the first button. In HelpStaysOpen, Space on
// Help leaves the box open until Escape.
INSTANTIATE_TEST_SUITE_P(
    Sets, TMessageBoxKeysTest,
    ::testing::Values(
        TBoxCase{"OkReturn", MB_OK, {Return}, IDOK},
        TBoxCase{"OkEscape", MB_OK, {Escape}, IDOK},
        TBoxCase{"OkSpace", MB_OK, {Space}, IDOK},
        TBoxCase{"OkClose", MB_OK, {Close}, IDOK},
        TBoxCase{"OkCancelReturn", MB_OKCANCEL, {Return}, IDOK},
        TBoxCase{"OkCancelEscape", MB_OKCANCEL, {Escape}, IDCANCEL},
        TBoxCase{"OkCancelClose", MB_OKCANCEL, {Close}, IDCANCEL},
        TBoxCase{"OkCancelTabReturn", MB_OKCANCEL, {Tab, Return}, IDCANCEL},
        TBoxCase{"OkCancelSecondDefault", MB_OKCANCEL | MB_DEFBUTTON2, {Return}, IDCANCEL},
        TBoxCase{"AbortRetryIgnoreRefusesEscapeAndClose", MB_ABORTRETRYIGNORE, {Escape, Close, Chars(u"a")}, IDABORT},
        TBoxCase{"AbortRetryIgnoreR", MB_ABORTRETRYIGNORE, {Chars(u"r")}, IDRETRY},
        TBoxCase{"AbortRetryIgnoreI", MB_ABORTRETRYIGNORE | MB_ICONERROR, {Chars(u"I")}, IDIGNORE},
        TBoxCase{"AbortRetryIgnoreSecondDefault", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, {Return}, IDRETRY},
        TBoxCase{"DefaultPastTheButtonsIsTheFirst", MB_ABORTRETRYIGNORE | MB_DEFBUTTON4, {Return}, IDABORT},
        TBoxCase{"YesNoCancelReturn", MB_YESNOCANCEL | MB_ICONQUESTION, {Return}, IDYES},
        TBoxCase{"YesNoCancelN", MB_YESNOCANCEL, {Chars(u"n")}, IDNO},
        TBoxCase{"YesNoCancelEscape", MB_YESNOCANCEL, {Escape}, IDCANCEL},
        TBoxCase{"YesNoCancelArrow", MB_YESNOCANCEL, {Right, Return}, IDNO},
        TBoxCase{"YesNoCancelThirdDefaultSpace", MB_YESNOCANCEL | MB_DEFBUTTON3, {Space}, IDCANCEL},
        TBoxCase{"YesNoRefusesEscapeAndClose", MB_YESNO | MB_ICONWARNING, {Escape, Close, Chars(u"y")}, IDYES},
        TBoxCase{"YesNoShiftTab", MB_YESNO, {ShiftTab, Return}, IDNO},
        TBoxCase{"RetryCancelReturn", MB_RETRYCANCEL, {Return}, IDRETRY},
        TBoxCase{"RetryCancelEscape", MB_RETRYCANCEL, {Escape}, IDCANCEL},
        TBoxCase{"CancelTryContinueReturn", MB_CANCELTRYCONTINUE, {Return}, IDCANCEL},
        TBoxCase{"CancelTryContinueT", MB_CANCELTRYCONTINUE, {Chars(u"t")}, IDTRYAGAIN},
        TBoxCase{"CancelTryContinueC", MB_CANCELTRYCONTINUE, {Chars(u"c")}, IDCONTINUE},
        TBoxCase{"CancelTryContinueArrows", MB_CANCELTRYCONTINUE, {Right, Right, Left, Return}, IDTRYAGAIN},
        TBoxCase{"HelpStaysOpen", MB_OKCANCEL | MB_HELP, {Key(VK_F1), Tab, Tab, Space, Escape}, IDCANCEL}),
    [](const ::testing::TestParamInfo<TBoxCase>& p) { return std::string(p.param.Name); });

TEST_F(TDialogsTest, UnknownButtonSetsAndStaleOwnersGiveZero) {
  // 7 and MB_TYPEMASK name no known button set.
  EXPECT_EQ(MessageBox(nullptr, u"x", u"y", 7), 0);
  EXPECT_EQ(MessageBox(nullptr, u"x", u"y", MB_TYPEMASK), 0);
  // HandleFromId builds a handle for a window that does not exist.
  EXPECT_EQ(MessageBox(HandleFromId<HWND>(0x7FFFFFF0), u"x", u"y", MB_OK), 0);
  EXPECT_EQ(Screen->FormCount(), 0);
}

// Three idle turns run in order. The first records the box and whether its owner is disabled, then
// copies with Ctrl+C. The second reads the clipboard and presses F1. The third checks caption,
// parent and centring, then confirms with Return.
TEST_F(TDialogsTest, TheBoxIsModalToItsOwnerCentredOverItAndShowsItsText) {
  TForm* owner = NewForm(100, 100, 500, 400);
  owner->Show();
  Pump();
  int helpCount = 0;
  // Counts WM_HELP, then hands every message to the previous procedure so the owner keeps working.
  owner->SetWindowProc([&, previous = owner->WindowProc()](TMessage& m) {
    if (m.Msg == WM_HELP) ++helpCount;
    previous(m);
  });
  HWND box = nullptr;
  bool ownerDisabled = false;
  String clipboard;
  Headless().OnIdle([&] {
    box = GetActiveWindow();
    ownerDisabled = !IsWindowEnabled(owner->Handle());
    Headless().KeyDown(VK_CONTROL);
    Headless().KeyPress('C');
    Headless().KeyUp(VK_CONTROL);
  });
  Headless().OnIdle([&] {
    GetClipboardString(clipboard);
    Headless().KeyPress(VK_F1);
  });
  Headless().OnIdle([&] {
    EXPECT_EQ(GetWindowText(box), u"Title");
    EXPECT_EQ(GetParent(box), owner->Handle()) << "owned by the owner's window";
    RECT r, o;
    GetWindowRect(box, &r);
    GetWindowRect(owner->Handle(), &o);
    // The centres may differ by one pixel because of integer halving.
    EXPECT_NEAR((r.Left + r.Right) / 2, (o.Left + o.Right) / 2, 1);
    EXPECT_NEAR((r.Top + r.Bottom) / 2, (o.Top + o.Bottom) / 2, 1);
    Headless().KeyPress(VK_RETURN);
  });
  EXPECT_EQ(MessageBox(owner->Handle(), u"Line one\nLine two", u"Title", MB_OKCANCEL | MB_HELP), IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(IsWindowEnabled(owner->Handle()));
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(helpCount, 1);
  // Dashed rules surround the title, the text and the button row. The text keeps its own \n, and
  // each button caption is followed by three spaces.
  EXPECT_EQ(clipboard,
            u"---------------------------\r\nTitle\r\n---------------------------\r\nLine one\nLine two\r\n"
            u"---------------------------\r\nOK   Cancel   Help   \r\n---------------------------\r\n");
}

// Counts the pixels of a colour in a window's image on the screen.
int CountPixels(HWND window, TColor32 color) {
  // GetWindowRect gives screen coordinates, which index the headless screen bitmap directly. Only
  // exact colour matches are counted.
  RECT r;
  GetWindowRect(window, &r);
  const TBitmap32& screen = Headless().Screen();
  int n = 0;
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x = r.Left; x < r.Right; ++x) n += screen.PixelS(x, y) == color;
  return n;
}

TEST_F(TDialogsTest, TheBoxShowsItsIconAndHasACloseButtonOnlyWhenClosingAnswers) {
  struct TLook {
    UINT Type;
    TColor32 IconColor;  // the main colour of the system icon
    bool Closable;
  };
  // The YesNo box has no close button because closing would give no answer. Only the case with
  // MB_TOPMOST expects the topmost extended style.
  const TLook looks[] = {{MB_OK | MB_ICONERROR, 0xFFD9362B, true},
                         {MB_YESNO | MB_ICONINFORMATION, 0xFF1F6FD1, false},
                         {MB_OKCANCEL | MB_ICONWARNING | MB_TOPMOST, 0xFFFAC51C, true}};
  for (const TLook& look : looks) {
    int iconPixels = 0;
    LONG style = 0, exStyle = 0;
    Headless().OnIdle([&] {
      HWND box = GetActiveWindow();
      iconPixels = CountPixels(box, look.IconColor);
      style = GetWindowLong(box, GWL_STYLE);
      exStyle = GetWindowLong(box, GWL_EXSTYLE);
      Headless().KeyPress(VK_RETURN);
    });
    MessageBox(nullptr, u"Something happened.", u"Look", look.Type);
    // More than 100 matching pixels shows that the icon was drawn.
    EXPECT_GT(iconPixels, 100) << look.Type;
    EXPECT_EQ((style & WS_SYSMENU) != 0, look.Closable) << look.Type;
    EXPECT_EQ((exStyle & WS_EX_TOPMOST) != 0, (look.Type & MB_TOPMOST) != 0) << look.Type;
  }
}

// --- the colour dialog

struct TColorRun {
  bool Result = false;
  int Width = 0;  // of the dialog's window while it was open
};

// OnShow records the width while the window exists. After Execute, every queued key must have been
// used and the dialog's handle released.
TColorRun RunColor(TColorDialog& dialog, const std::vector<TKey>& keys) {
  TColorRun run;
  dialog.OnShow = [&](TObject*) {
    RECT r;
    GetWindowRect(dialog.Handle(), &r);
    run.Width = r.Width();
  };
  Queue(keys);
  run.Result = dialog.Execute();
  EXPECT_EQ(Headless().PendingIdleCallbacks(), 0u) << "the dialog ended before its last key";
  EXPECT_EQ(dialog.Handle(), nullptr);
  return run;
}

// Each run starts from the Color left by the one before: red, then yellow, then orange. The two
// cancelled runs leave orange in place.
TEST_F(TDialogsTest, ColorDialogGivesTheColourOnlyWhenConfirmed) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(clRed);
  EXPECT_TRUE(RunColor(dialog, {Return}).Result);
  EXPECT_EQ(dialog.Color(), clRed);
  // The basic grid has the focus on the colour given: arrows move through it.
  EXPECT_TRUE(RunColor(dialog, {Right, Return}).Result);
  EXPECT_EQ(dialog.Color(), clYellow);
  EXPECT_TRUE(RunColor(dialog, {Key(VK_DOWN), Key(VK_DOWN), Return}).Result);
  EXPECT_EQ(dialog.Color(), RGB(255, 128, 0));  // orange, two rows below yellow
  EXPECT_FALSE(RunColor(dialog, {Left, Escape}).Result);
  EXPECT_EQ(dialog.Color(), RGB(255, 128, 0)) << "a cancelled dialog leaves Color alone";
  EXPECT_FALSE(RunColor(dialog, {Right, Close}).Result);
  EXPECT_EQ(dialog.Color(), RGB(255, 128, 0));
}

TEST_F(TDialogsTest, ColorDialogFullOpenTakesTheFields) {
  TColorDialog dialog(nullptr);
  dialog.SetColor(RGB(10, 20, 30));
  dialog.SetOptions({cdFullOpen});
  // Alt and a field's letter focus it with its text selected; typing replaces the value.
  const TColorRun full =
      RunColor(dialog, {Alt(u"r"), Chars(u"128"), Alt(u"g"), Chars(u"64"), Alt(u"u"), Chars(u"300"), Return});
  EXPECT_TRUE(full.Result);
  EXPECT_EQ(dialog.Color(), RGB(128, 64, 255)) << "300 is held at 255";
  // Hue, saturation and luminance: 0, 240, 120 is pure red.
  EXPECT_TRUE(RunColor(dialog, {Alt(u"e"), Chars(u"0"), Alt(u"s"), Chars(u"240"), Alt(u"l"), Chars(u"120"), Return}).Result);
  EXPECT_EQ(dialog.Color(), RGB(255, 0, 0));

  // Collapsed, the Define button opens it; prevented, it cannot.
  dialog.SetOptions({});
  // The collapsed width is taken from a cancelled run.
  const TColorRun collapsed = RunColor(dialog, {Escape});
  EXPECT_LT(collapsed.Width, full.Width);
  dialog.SetColor(clBlack);
  // "d" presses Define. The width measured next equals the full-open width, and the red field then
  // takes 7.
  EXPECT_TRUE(RunColor(dialog, {Chars(u"d"), MeasureWidth(), Alt(u"r"), Chars(u"7"), Return}).Result);
  EXPECT_EQ(gMeasured, full.Width);
  EXPECT_EQ(dialog.Color(), RGB(7, 0, 0));
  dialog.SetOptions({cdPreventFullOpen});
  // With full open prevented, "d" leaves the width collapsed. The colour stays at RGB(7, 0, 0)
  // from the previous run.
  EXPECT_TRUE(RunColor(dialog, {Chars(u"d"), MeasureWidth(), Alt(u"r"), Chars(u"9"), Return}).Result);
  EXPECT_EQ(gMeasured, collapsed.Width);
  EXPECT_EQ(dialog.Color(), RGB(7, 0, 0)) << "no fields to type in";
}

TEST_F(TDialogsTest, CustomColoursAreKeptWhileTheProgramRuns) {
  // Custom colours are shared between dialogs, so they are reset to keep earlier tests from
  // affecting this one.
  ColorDialogCustomColors().fill(0xFFFFFF);
  {
    TColorDialog first(nullptr);
    first.SetOptions({cdFullOpen});
    // Defined, then the dialog is cancelled: what the user defined stays.
    EXPECT_FALSE(RunColor(first, {Alt(u"r"), Chars(u"1"), Alt(u"g"), Chars(u"2"), Alt(u"u"), Chars(u"3"),
                                  Alt(u"a"), Escape})
                     .Result);
    // RGB(1, 2, 3) is COLORREF 0x030201, written in hex as "030201".
    EXPECT_EQ(first.CustomColors()->Values(u"ColorA"), u"030201");
    EXPECT_EQ(first.CustomColors()->Count(), 16);
  }
  EXPECT_EQ(ColorDialogCustomColors()[0], RGB(1, 2, 3));
  // A new dialog starts from them: the first custom swatch gives that colour.
  TColorDialog second(nullptr);
  // Alt+c focuses the custom swatches, and Space picks the focused one.
  EXPECT_TRUE(RunColor(second, {Alt(u"c"), Space, Return}).Result);
  EXPECT_EQ(second.Color(), RGB(1, 2, 3));
  // Entries of CustomColors win over the remembered ones.
  TColorDialog third(nullptr);
  third.CustomColors()->Add(u"ColorB=FF0000");
  EXPECT_TRUE(RunColor(third, {Alt(u"c"), Right, Right, Return}).Result);
  EXPECT_EQ(third.Color(), clBlue);
  // COLORREF 0xFF0000 is RGB(0, 0, 255), which is clBlue, and it now also sits in the second
  // remembered slot.
  EXPECT_EQ(ColorDialogCustomColors()[1], COLORREF(0xFF0000));
}

TEST_F(TDialogsTest, ChooseColorNeedsItsCustomColoursAndALiveOwner) {
  CHOOSECOLOR cc;
  // A null pointer, a structure without lpCustColors and an owner handle with no window all fail.
  // None of them leaves a form behind.
  EXPECT_FALSE(ChooseColor(nullptr));
  EXPECT_FALSE(ChooseColor(&cc));
  COLORREF custom[16] = {};
  cc.lpCustColors = custom;
  cc.hwndOwner = HandleFromId<HWND>(0x7FFFFFF0);
  EXPECT_FALSE(ChooseColor(&cc));
  EXPECT_EQ(Screen->FormCount(), 0);
  // Without CC_RGBINIT the dialog starts from black.
  cc.hwndOwner = nullptr;
  cc.rgbResult = 0x123456;
  Queue({Return});
  EXPECT_TRUE(ChooseColor(&cc));
  // Return accepts the black starting colour, replacing the preset 0x123456.
  EXPECT_EQ(cc.rgbResult, 0u);
}

TEST_F(TDialogsTest, ColorDialogStreamsItsSettings) {
  auto* form = NewForm();
  form->SetName(u"Form1");
  auto* dialog = new TColorDialog(form);
  dialog->SetName(u"ColorDialog1");
  dialog->SetColor(clRed);
  dialog->SetOptions({cdFullOpen, cdAnyColor});
  dialog->CustomColors()->Add(u"ColorA=00FF00");
  // Color is written by name, CustomColors as a Strings list and Options as a set.
  const String text = ComponentToObjectText(form);
  EXPECT_NE(text.find(u"object ColorDialog1: TColorDialog\n"
                      u"    Color = clRed\n"
                      u"    CustomColors.Strings = (\n"
                      u"      'ColorA=00FF00')\n"
                      u"    Options = [cdFullOpen, cdAnyColor]\n"),
            String::npos)
      << ToUtf8(text);
  // Passing nullptr makes the reader create a new form, which the test owns and deletes at the
  // end.
  auto* copy = static_cast<TForm*>(ObjectTextToComponent(text, nullptr));
  auto* read = dynamic_cast<TColorDialog*>(copy->FindComponent(u"ColorDialog1"));
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Color(), clRed);
  EXPECT_EQ(read->Options(), (TColorDialogOptions{cdFullOpen, cdAnyColor}));
  EXPECT_EQ(read->CustomColors()->Values(u"ColorA"), u"00FF00");
  delete copy;
}

}  // namespace
}  // namespace qx::test
