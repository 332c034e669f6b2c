// TMemo: the text and its Lines, keys and the mouse, undo, the clipboard,
// wrapping (only what changed), scrolling and its notifications, the EM_*
// messages, painting into a given device context, and streaming.
#include <fstream>
#include <functional>
#include <sstream>

#include "VclTestSupport.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ObjectText.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Ime.h"

namespace qx::test {
namespace {

// A form that counts the edit notifications its children send.
class TNoticeForm : public TForm {
 public:
  using TForm::TForm;
  int Changes = 0;
  int VScrolls = 0;
  int HScrolls = 0;
  // Run on EN_VSCROLL (it may free the form).
  std::function<void()> OnVScroll;
  void Dispatch(TMessage& m) override {
    if (m.Msg == WM_COMMAND && HIWORD(m.WParam) == EN_VSCROLL && OnVScroll) {
      // The handler is copied before it runs because it may delete the form, and OnVScroll is
      // destroyed with it; the local copy keeps the callable alive until it returns.
      const std::function<void()> handler = OnVScroll;
      handler();
      // Nothing after the handler reads this form, so a handler that freed it is survived; such a
      // notice is neither counted nor passed to TForm::Dispatch.
      return;
    }
    // The notification code sits in the high word of WParam; every message, counted or not, still
    // reaches TForm::Dispatch below.
    if (m.Msg == WM_COMMAND) {
      switch (HIWORD(m.WParam)) {
        case EN_CHANGE: ++Changes; break;
        // Counted only while OnVScroll is unset, since the handler path returns before this
        // switch.
        case EN_VSCROLL: ++VScrolls; break;
        case EN_HSCROLL: ++HScrolls; break;
        default: break;
      }
    }
    TForm::Dispatch(m);
  }
};

// Each test starts with a shown 400 by 300 form holding one focused memo at (10,10), 200 by 120;
// Changes counts the memo's OnChange calls, while the form's own counters count what the parent
// heard.
struct TMemoTest : TVclTest {
  TNoticeForm* Form = nullptr;
  TMemo* Memo = nullptr;
  int Changes = 0;
  void SetUp() override {
    TVclTest::SetUp();
    // The form belongs to Application, but TearDown deletes it directly; a test that frees the
    // form sets Form to null, which makes that delete do nothing.
    Form = new TNoticeForm(Application);
    Form->SetBounds(0, 0, 400, 300);
    Memo = new TMemo(Form);
    Memo->SetParent(Form);
    Memo->SetBounds(10, 10, 200, 120);
    Memo->OnChange = [this](TObject*) { ++Changes; };
    Form->Show();
    Pump();
    // Focus is given only after the form is shown and messages are pumped, and the assertion stops
    // a test whose typed keys would otherwise land elsewhere.
    Memo->SetFocus();
    Pump();
    ASSERT_TRUE(Memo->Focused());
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
  // Shift goes down before Ctrl and comes up after it, so the key is pressed with both held and
  // they are released in reverse order.
  static void Press(UINT key, bool shift = false, bool ctrl = false) {
    if (shift) Headless().KeyDown(VK_SHIFT);
    if (ctrl) Headless().KeyDown(VK_CONTROL);
    Headless().KeyPress(key);
    if (ctrl) Headless().KeyUp(VK_CONTROL);
    if (shift) Headless().KeyUp(VK_SHIFT);
  }
  // The letter is sent as a key code, and letter keys use the upper-case character codes, so
  // callers pass 'C', 'Z', 'V' or 'Y'.
  static void Ctrl(char letter) { Press(UINT(letter), false, true); }
  // The font's line height is the row pitch used below to turn pixels into lines and to aim at the
  // middle of a row.
  int LineHeight() const { return GetFontMetrics(Memo->Font()->Desc()).Height; }
};

TEST_F(TMemoTest, LinesFollowTheText) {
  struct TCase {
    const char16_t* Text;
    int Count;
    const char16_t* LinesText;
  };
  // An empty text has no lines, a trailing break adds no empty line, a lone LF or CR each ends a
  // line, and Lines()->Text() writes CRLF after every line; two CRLFs are two empty lines.
  const TCase cases[] = {
      {u"", 0, u""},
      {u"one", 1, u"one\r\n"},
      {u"one\r\n", 1, u"one\r\n"},
      {u"one\ntwo\rthree", 3, u"one\r\ntwo\r\nthree\r\n"},
      {u"\r\n\r\n", 2, u"\r\n\r\n"},
  };
  for (const TCase& c : cases) {
    Memo->SetText(c.Text);
    EXPECT_EQ(Memo->Lines()->Count(), c.Count) << ToUtf8(c.Text);
    EXPECT_EQ(Memo->Lines()->Text(), c.LinesText) << ToUtf8(c.Text);
  }
  // Editing the list edits the memo.
  Memo->Lines()->Clear();
  Memo->Lines()->Add(u"a");
  Memo->Lines()->Add(u"c");
  Memo->Lines()->Insert(1, u"b");
  EXPECT_EQ(Memo->Text(), u"a\r\nb\r\nc\r\n");
  Memo->Lines()->SetStrings(1, u"B");
  Memo->Lines()->Delete(0);
  EXPECT_EQ(Memo->Text(), u"B\r\nc\r\n");
  Memo->Lines()->Delete(1);
  EXPECT_EQ(Memo->Text(), u"B\r\n");
  Memo->SetText(u"x");
  Memo->Lines()->Add(u"y");
  // The text had no final break, so Add puts a break before the new line but none after it, unlike
  // the list built from empty above.
  EXPECT_EQ(Memo->Text(), u"x\r\ny");
  // Index queries never read past the end.
  Memo->Lines()->Clear();
  // On an empty list index 0 is valid only for Insert, so Strings(0), Delete(-1) and Insert(2) all
  // throw.
  EXPECT_THROW(Memo->Lines()->Strings(0), EStringListError);
  EXPECT_THROW(Memo->Lines()->Delete(-1), EStringListError);
  EXPECT_THROW(Memo->Lines()->Insert(2, u"z"), EStringListError);
}

TEST_F(TMemoTest, KeysMoveEditAndSelect) {
  struct TCase {
    const char16_t* Start;
    int Caret;
    // L R U D left right up down, H E home end, W w ctrl+left/right, S T
    // shift+left/right, B backspace, X delete, N return, or a typed character.
    const char16_t* Keys;
    const char16_t* Text;
    int CaretAfter;
    int SelLength;
  };
  // Four UTF-16 units: a at 0, the pair at 1 and 2, b at 3; caret positions count units, so one
  // Right from 1 lands at 3.
  const char16_t* pair = u"a\U0001F600b";  // a, a surrogate pair, b
  // Worked example: in "ab\r\ncd" caret 5 is column 1 of the second line, so Up lands at 1; from
  // caret 1, Down goes to 5 and End to 6. From caret 4 of the pair text, two Shift+Left keys pass
  // b and then the pair, leaving the caret at 1 with three units selected.
  const TCase cases[] = {
      {u"abc", 3, u"LLx", u"axbc", 2, 0},
      {u"ab\r\ncd", 4, u"L", u"ab\r\ncd", 2, 0},            // left over a break lands before it
      {u"ab\r\ncd", 4, u"B", u"abcd", 2, 0},                // backspace joins the lines
      {u"ab\r\ncd", 2, u"X", u"abcd", 2, 0},                // delete at the end joins them
      {u"ab\r\ncd", 5, u"U", u"ab\r\ncd", 1, 0},            // up keeps the column
      {u"ab\r\ncd", 1, u"DE", u"ab\r\ncd", 6, 0},
      {u"ab\r\ncd", 6, u"H", u"ab\r\ncd", 4, 0},
      {u"one two", 7, u"W", u"one two", 4, 0},              // ctrl+left to the word start
      {u"one two", 0, u"w", u"one two", 4, 0},              // ctrl+right past the blank
      {u"one two", 7, u"SSS", u"one two", 4, 3},            // shift extends
      {u"one\r\ntwo", 3, u"T", u"one\r\ntwo", 5, 2},        // a selected break is two units
      {pair, 1, u"R", pair, 3, 0},                          // a pair is one character
      {pair, 3, u"B", u"ab", 1, 0},
      {pair, 1, u"X", u"ab", 1, 0},
      {pair, 4, u"SS", pair, 1, 3},
      {u"ab", 1, u"N", u"a\r\nb", 3, 0},
  };
  for (const TCase& c : cases) {
    Memo->SetText(c.Start);
    // The text and caret are reset each case, so no selection carries over.
    Memo->SetSelStart(c.Caret);
    for (const char16_t* k = c.Keys; *k; ++k) {
      switch (*k) {
        case u'L': Press(VK_LEFT); break;
        case u'R': Press(VK_RIGHT); break;
        case u'U': Press(VK_UP); break;
        case u'D': Press(VK_DOWN); break;
        case u'H': Press(VK_HOME); break;
        case u'E': Press(VK_END); break;
        case u'W': Press(VK_LEFT, false, true); break;
        case u'w': Press(VK_RIGHT, false, true); break;
        case u'S': Press(VK_LEFT, true); break;
        case u'T': Press(VK_RIGHT, true); break;
        // Backspace is typed as a character rather than pressed as a key.
        case u'B': Headless().Type(u"\b"); break;
        case u'X': Press(VK_DELETE); break;
        case u'N': Press(VK_RETURN); break;
        // Any other letter is typed as itself, as the x in the first case.
        default: Headless().Type(String(1, *k)); break;
      }
    }
    EXPECT_EQ(Memo->Text(), c.Text) << ToUtf8(c.Start) << " " << ToUtf8(c.Keys);
    EXPECT_EQ(Memo->CaretPos(), c.CaretAfter) << ToUtf8(c.Start) << " " << ToUtf8(c.Keys);
    EXPECT_EQ(Memo->SelLength(), c.SelLength) << ToUtf8(c.Start) << " " << ToUtf8(c.Keys);
  }
}

TEST_F(TMemoTest, ReturnAndTabFollowWantReturnsAndWantTabs) {
  struct TCase {
    bool WantReturns, WantTabs;
    const char16_t* Text;
  };
  // With WantReturns off the typed CR is dropped; the tab goes in only with WantTabs.
  const TCase cases[] = {{true, false, u"a\r\n"}, {false, false, u"a"}, {true, true, u"a\r\n\t"}};
  for (const TCase& c : cases) {
    Memo->SetText(u"");
    Memo->SetWantReturns(c.WantReturns);
    Memo->SetWantTabs(c.WantTabs);
    // Focus is set each round so the typing reaches the memo whatever the previous round's tab
    // did.
    Memo->SetFocus();
    Headless().Type(u"a\r\t");
    EXPECT_EQ(Memo->Text(), c.Text) << c.WantReturns << c.WantTabs;
  }
}

TEST_F(TMemoTest, AlignmentAndRightToLeftPlaceTheRows) {
  struct TCase {
    TAlignment Alignment;
    TBiDiMode BiDi;
    int Side;  // -1 at the left edge, 0 centred, 1 at the right edge
  };
  // Right-to-left mirrors the placement: left justification ends at the right edge and right
  // justification at the left.
  const TCase cases[] = {{taLeftJustify, bdLeftToRight, -1}, {taRightJustify, bdLeftToRight, 1},
                         {taCenter, bdLeftToRight, 0},       {taLeftJustify, bdRightToLeft, 1},
                         {taRightJustify, bdRightToLeft, -1}};
  Memo->SetText(u"short");
  // The rectangle and the text width are measured once, since neither changes between the cases.
  const TRect fr = Memo->FormatRect();
  const int width = TextWidth(Memo->Font()->Desc(), u"short");
  for (const TCase& c : cases) {
    Memo->SetAlignment(c.Alignment);
    Memo->SetBiDiMode(c.BiDi);
    const int left = Memo->PosFromChar(0).X;
    // The right edge is one pixel inside the rectangle, and centring halves the slack by integer
    // division: a 196-pixel rectangle from 2 and a 40-pixel text start at 2 + 78 = 80.
    const int expected = c.Side < 0 ? fr.Left : c.Side > 0 ? fr.Right - 1 - width : fr.Left + (fr.Width() - width) / 2;
    EXPECT_NEAR(left, expected, 1) << int(c.Alignment) << " " << int(c.BiDi);
    // Hit tests agree with the placement.
    EXPECT_EQ(Memo->CharFromPos({left + 1, fr.Top + 2}), 0);
  }
}

TEST_F(TMemoTest, UndoStepsAndRedo) {
  // The typed CR goes in as CRLF.
  Headless().Type(u"first line\rsecond");
  EXPECT_EQ(Memo->Text(), u"first line\r\nsecond");
  EXPECT_TRUE(Memo->Modified());
  // The whole text goes to the clipboard here for the paste further down; copying is not an undo
  // step.
  Memo->SelectAll();
  Ctrl('C');
  // The text after undo still ends in the break, so the break belongs to the first step and only
  // "second" is removed.
  Ctrl('Z');  // the typing after the break is one step
  EXPECT_EQ(Memo->Text(), u"first line\r\n");
  Memo->Perform(WM_UNDO);
  EXPECT_EQ(Memo->Text(), u"");
  // Both steps are undone, so nothing is left to undo.
  EXPECT_FALSE(Memo->Perform(EM_CANUNDO));
  // Two redos replay both steps in order.
  Ctrl('Y');
  Ctrl('Y');
  EXPECT_EQ(Memo->Text(), u"first line\r\nsecond");
  // A paste and a delete are steps of their own, and undo restores the selection.
  Memo->SetSelStart(0);
  Memo->SetSelLength(5);
  // Deleting the selected "first" is one step.
  Press(VK_DELETE);
  EXPECT_EQ(Memo->Text(), u" line\r\nsecond");
  // The clipboard still holds the whole text copied earlier, pasted at caret 0.
  Ctrl('V');
  EXPECT_EQ(Memo->Text(), u"first line\r\nsecond line\r\nsecond");
  // The first undo takes out the paste and the second puts back "first", reselecting the deleted
  // range 0 to 5.
  Ctrl('Z');
  Ctrl('Z');
  EXPECT_EQ(Memo->Text(), u"first line\r\nsecond");
  EXPECT_EQ(Memo->SelStart(), 0);
  EXPECT_EQ(Memo->SelLength(), 5);
  // Setting the text empties the buffer: no step points into a text that is gone.
  Memo->SetText(u"new");
  EXPECT_FALSE(Memo->CanUndo());
  Memo->Perform(EM_UNDO);
  EXPECT_EQ(Memo->Text(), u"new");
}

TEST_F(TMemoTest, ClipboardMessagesAndReadOnly) {
  Memo->SetText(u"alpha beta");
  // Selects "alpha", units 0 to 5.
  Memo->Perform(EM_SETSEL, 0, 5);
  Memo->Perform(WM_CUT);
  EXPECT_EQ(Memo->Text(), u" beta");
  EXPECT_EQ(Clipboard()->AsText(), u"alpha");
  // Position 5 is the end of " beta", so the paste appends.
  Memo->Perform(EM_SETSEL, 5, 5);
  Memo->Perform(WM_PASTE);
  EXPECT_EQ(Memo->Text(), u" betaalpha");
  Memo->Perform(EM_SETSEL, 0, 1);
  Memo->Perform(WM_CLEAR);
  EXPECT_EQ(Memo->Text(), u"betaalpha");
  Memo->SetReadOnly(true);
  Memo->Perform(EM_SETSEL, 0, 4);
  // In read-only mode the four messages, typing a character with a backspace, and Delete all leave
  // the text alone.
  for (UINT msg : {WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO}) Memo->Perform(msg);
  Headless().Type(u"x\b");
  Press(VK_DELETE);
  EXPECT_EQ(Memo->Text(), u"betaalpha");
  // The selection 0 to 4 from above is copied: "beta".
  Ctrl('C');  // copying still works
  EXPECT_EQ(Clipboard()->AsText(), u"beta");
  // The message clears the ReadOnly property as well as the behaviour.
  Memo->Perform(EM_SETREADONLY, FALSE);
  EXPECT_FALSE(Memo->ReadOnly());
  // MaxLength limits what comes in, never a pair or a break in halves.
  Memo->SetText(u"");
  // With a limit of 3, "ab" fits but the break would need two units, so the paste stops at "ab";
  // then the pair cannot fit in the one unit left and is dropped, while the x fits.
  Memo->SetMaxLength(3);
  Clipboard()->SetAsText(u"ab\r\ncd");
  Ctrl('V');
  EXPECT_EQ(Memo->Text(), u"ab");
  Headless().Type(u"\U0001F600x");
  EXPECT_EQ(Memo->Text(), u"abx");
}

TEST_F(TMemoTest, ContextMenuItemsFollowTheState) {
  Memo->SetText(u"word");
  TPopupMenu* menu = Memo->DefaultPopupMenu();
  ASSERT_TRUE(menu);
  TMenuItem* items = menu->Items();
  // The test relies on eight entries: undo at 0, cut at 2, copy at 3, paste at 4 and select all at
  // 7.
  ASSERT_EQ(items->Count(), 8);
  auto enabled = [&](int i) { return items->Items(i)->Enabled(); };
  EXPECT_FALSE(enabled(0));  // undo: nothing to undo
  EXPECT_FALSE(enabled(3));  // copy: nothing selected
  EXPECT_TRUE(enabled(7));   // select all
  items->Items(7)->Click();
  EXPECT_EQ(Memo->SelLength(), 4);
  // The menu is asked for again to refresh the enabled states, and the same items object is read
  // afterwards.
  Memo->DefaultPopupMenu();
  EXPECT_TRUE(enabled(3));
  items->Items(2)->Click();  // cut
  EXPECT_EQ(Memo->Text(), u"");
  Memo->DefaultPopupMenu();
  EXPECT_TRUE(enabled(0));
  EXPECT_TRUE(enabled(4));   // the clipboard has text
  // Undo of the cut restores "word".
  items->Items(0)->Click();
  EXPECT_EQ(Memo->Text(), u"word");
}

TEST_F(TMemoTest, TheRightButtonShowsTheBuiltInMenu) {
  Memo->SetText(u"word");
  bool shown = false;
  // The idle hook waits until a popup window is active, then picks the Select All entry by its
  // accelerator.
  Headless().OnIdle([&] {
    if (!ActivePopupMenuWindow()) return;
    shown = true;
    Headless().KeyPress('A');  // Select &All
  });
  Headless().AdvanceClock(1000);
  ClickAt(Memo, 20, 10, 2);
  Pump();
  EXPECT_TRUE(shown);
  // Choosing an entry closes the menu.
  EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  EXPECT_EQ(Memo->SelLength(), 4);
  // A menu of the application's own takes the place of the built-in one.
  auto* own = new TPopupMenu(Form);
  // With an own menu assigned, the built-in one is not shown, yet it is still built with its eight
  // entries.
  Memo->SetPopupMenu(own);
  bool ownShown = false;
  Headless().OnIdle([&] {
    if (!ActivePopupMenuWindow()) return;
    ownShown = true;
    // Escape closes the own menu without choosing anything.
    Headless().KeyPress(VK_ESCAPE);
  });
  auto* item = new TMenuItem(Form);
  item->SetCaption(u"Mine");
  own->Items()->Add(item);
  Headless().AdvanceClock(1000);
  ClickAt(Memo, 20, 10, 2);
  Pump();
  EXPECT_TRUE(ownShown);
  EXPECT_EQ(Memo->DefaultPopupMenu()->Items()->Count(), 8);
}

TEST_F(TMemoTest, WrapsAtBlanksAndRewrapsOnlyWhatChanged) {
  const int width = Memo->FormatRect().Width();
  String longLine;
  while (TextWidth(Memo->Font()->Desc(), longLine) < width * 3) longLine += u"word ";
  Memo->SetText(longLine);
  const int rows = Memo->RowCount();
  EXPECT_GE(rows, 3);
  // Every row starts at a word.
  for (int row = 1; row < rows; ++row) {
    // With a row number, EM_LINEINDEX gives the row's first character; each row must begin with a
    // w that follows a blank, so breaks fall only after blanks.
    const int start = int(Memo->Perform(EM_LINEINDEX, WPARAM(row)));
    EXPECT_EQ(longLine[size_t(start)], u'w') << row;
    EXPECT_EQ(longLine[size_t(start) - 1], u' ') << row;
  }
  // A word wider than the row is broken between characters.
  Memo->SetText(String(400, u'm'));
  EXPECT_GT(Memo->RowCount(), 1);
  Memo->SetWordWrap(false);
  EXPECT_EQ(Memo->RowCount(), 1);
  Memo->SetWordWrap(true);
  // A thousand paragraphs: typing in one re-wraps that one only.
  String text;
  for (int i = 0; i < 1000; ++i) text += u"line of text\r\n";
  Memo->SetText(text);
  // Row counting and a repaint force the whole text to wrap before the baseline count is taken.
  Memo->RowCount();
  Memo->Repaint();
  const int before = Memo->WrapCount();
  // Each paragraph is 14 units, so 500 * 14 + 4 puts the caret just after "line" in paragraph 500.
  Memo->SetSelStart(500 * 14 + 4);
  Headless().Type(u"x");
  Memo->Repaint();
  // At most two more wrap passes are allowed for the one edited paragraph.
  EXPECT_LE(Memo->WrapCount() - before, 2);
  EXPECT_EQ(Memo->Lines()->Strings(500), u"linex of text");
}

TEST_F(TMemoTest, EditMessagesAgreeWithEachOther) {
  Memo->SetWordWrap(false);
  // Without wrapping rows are lines: "alpha" spans 0 to 4, "be" starts at 7, the empty line at 11
  // and "gamma" at 13, each break taking two units.
  Memo->SetText(u"alpha\r\nbe\r\n\r\ngamma");
  EXPECT_EQ(Memo->Perform(EM_GETLINECOUNT), 4);
  struct TCase {
    int Line;
    int Index;   // EM_LINEINDEX
    int Length;  // EM_LINELENGTH of that index
    const char16_t* Text;
  };
  const TCase cases[] = {{0, 0, 5, u"alpha"}, {1, 7, 2, u"be"}, {2, 11, 0, u""}, {3, 13, 5, u"gamma"}};
  for (const TCase& c : cases) {
    EXPECT_EQ(Memo->Perform(EM_LINEINDEX, WPARAM(c.Line)), c.Index) << c.Line;
    EXPECT_EQ(Memo->Perform(EM_LINELENGTH, WPARAM(c.Index)), c.Length) << c.Line;
    EXPECT_EQ(Memo->Perform(EM_LINEFROMCHAR, WPARAM(c.Index)), c.Line) << c.Line;
    char16_t buffer[16] = {};
    // EM_GETLINE reads the buffer's capacity from its first unit and copies without a terminator,
    // so the string is built from the returned count.
    buffer[0] = 16;
    const LRESULT n = Memo->Perform(EM_GETLINE, WPARAM(c.Line), LPARAM(buffer));
    EXPECT_EQ(String(buffer, size_t(n)), c.Text) << c.Line;
    // A point and a position map onto each other.
    const LRESULT point = Memo->Perform(EM_POSFROMCHAR, WPARAM(c.Index));
    // The point is hit one pixel in from where the character starts; the low word is the character
    // index and the high word the line.
    const LRESULT back = Memo->Perform(EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(point) + 1, HIWORD(point) + 1));
    EXPECT_EQ(LOWORD(back), c.Index) << c.Line;
    EXPECT_EQ(HIWORD(back), c.Line) << c.Line;
  }
  // A line or character past the end gives -1.
  EXPECT_EQ(Memo->Perform(EM_LINEINDEX, 9), -1);
  EXPECT_EQ(Memo->Perform(EM_POSFROMCHAR, 99), -1);
  // A capacity of 2 copies only "al".
  char16_t small[2] = {2, 0};
  EXPECT_EQ(Memo->Perform(EM_GETLINE, 0, LPARAM(small)), 2);  // never more than the buffer holds
  EXPECT_EQ(String(small, 2), u"al");
  DWORD start = 0, end = 0;
  // The start is given after the end; EM_GETSEL hands them back ordered, 2 then 9.
  Memo->Perform(EM_SETSEL, 9, 2);
  Memo->Perform(EM_GETSEL, WPARAM(&start), LPARAM(&end));
  EXPECT_EQ(start, 2u);
  EXPECT_EQ(end, 9u);
  // Units 2 to 9, "pha", a break and "be", become X; TRUE makes the replacement undoable, as
  // EM_CANUNDO confirms.
  Memo->Perform(EM_REPLACESEL, TRUE, LPARAM(u"X"));
  EXPECT_EQ(Memo->Text(), u"alX\r\n\r\ngamma");
  EXPECT_TRUE(Memo->Perform(EM_CANUNDO));
  EXPECT_TRUE(Memo->Perform(EM_GETMODIFY));
  Memo->Perform(EM_SETMODIFY, FALSE);
  EXPECT_FALSE(Memo->Modified());
  Memo->Perform(EM_EMPTYUNDOBUFFER);
  EXPECT_FALSE(Memo->CanUndo());
  // Margins and the format rectangle.
  Memo->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(10, 6));
  RECT r;
  Memo->Perform(EM_GETRECT, 0, LPARAM(&r));
  EXPECT_EQ(r.Left, 10);
  EXPECT_EQ(r.Right, Memo->ClientWidth() - 6);
  // EC_USEFONTINFO asks for a margin taken from the font; 2 pixels are expected for the memo's
  // font.
  Memo->Perform(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(EC_USEFONTINFO, EC_USEFONTINFO));
  EXPECT_EQ(LOWORD(Memo->Perform(EM_GETMARGINS)), 2);
}

TEST_F(TMemoTest, ScrollInfoInLinesAndScrollNotices) {
  Memo->SetScrollBars(ssVertical);
  String text;
  for (int i = 0; i < 50; ++i) text += u"line " + IntToStr(i) + u"\r\n";
  // The last break is cut off so there are exactly 50 lines, giving a range of 0 to 49.
  Memo->SetText(text.substr(0, text.size() - 2));
  Pump();
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(Memo->Handle(), SB_VERT, &si));
  // The page is the whole lines that fit in the format rectangle.
  const int visible = Memo->FormatRect().Height() / LineHeight();
  EXPECT_EQ(si.nMax, 49);
  EXPECT_EQ(int(si.nPage), visible);
  EXPECT_EQ(si.nPos, 0);
  // The bar's thumb scrolls to a line.
  Memo->Perform(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
  EXPECT_EQ(Memo->Perform(EM_GETFIRSTVISIBLELINE), 10);
  // One notch of the wheel: the system's lines a notch, and the parent hears it.
  const int scrolls = Form->VScrolls;
  // The 3 stays if the system query fills nothing in.
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  MoveTo(Memo, 20, 20);
  // Minus one wheel delta is one notch towards the end of the text.
  Headless().Wheel(-WHEEL_DELTA);
  Pump();
  EXPECT_EQ(Memo->TopRow(), 10 + int(lines));
  EXPECT_GT(Form->VScrolls, scrolls);
  // Typing at the end of the text scrolls it into view and says so.
  Memo->SetSelStart(0);
  Memo->Perform(EM_SCROLLCARET);
  EXPECT_EQ(Memo->TopRow(), 0);
  const int before = Form->VScrolls;
  Press(VK_END, false, true);
  Headless().Type(u"!");
  EXPECT_EQ(Memo->TopRow(), 50 - visible);
  EXPECT_GT(Form->VScrolls, before);
  si.fMask = SIF_POS;
  GetScrollInfo(Memo->Handle(), SB_VERT, &si);
  EXPECT_EQ(si.nPos, 50 - visible);
  // Without wrapping a horizontal bar counts pixels.
  Memo->SetScrollBars(ssBoth);
  // A horizontal bar turns wrapping off, so the 200 w's stay on one row and the range covers at
  // least their width in pixels.
  Memo->SetText(String(200, u'w'));
  si.fMask = SIF_ALL;
  ASSERT_TRUE(GetScrollInfo(Memo->Handle(), SB_HORZ, &si));
  EXPECT_GE(si.nMax, TextWidth(Memo->Font()->Desc(), String(200, u'w')));
  const int hscrolls = Form->HScrolls;
  Press(VK_END);
  EXPECT_GT(Memo->ScrollX(), 0);
  EXPECT_GT(Form->HScrolls, hscrolls);
}

TEST_F(TMemoTest, ScrollBarsStyleDecidesTheBarsAndWrapping) {
  struct TCase {
    TScrollStyle Style;
    bool Vertical, Horizontal, Wraps;
  };
  const TCase cases[] = {{ssNone, false, false, true},
                         {ssVertical, true, false, true},
                         {ssHorizontal, false, true, false},
                         {ssBoth, true, true, false}};
  String text;
  // Thirty lines of 60 w's each, all wider than the memo; unwrapped they make 31 rows with the
  // empty row after the last break, so more than 31 means wrapping.
  for (int i = 0; i < 30; ++i) text += String(60, u'w') + u"\r\n";
  Memo->SetText(text);
  for (const TCase& c : cases) {
    Memo->SetScrollBars(c.Style);
    Pump();
    const DWORD style = DWORD(GetWindowLong(Memo->Handle(), GWL_STYLE));
    EXPECT_EQ((style & WS_VSCROLL) != 0, c.Vertical) << int(c.Style);
    EXPECT_EQ((style & WS_HSCROLL) != 0, c.Horizontal) << int(c.Style);
    EXPECT_EQ(Memo->RowCount() > 31, c.Wraps) << int(c.Style);
    // Bars the style asks for stay, even for a text that fits.
    Memo->SetText(u"x");
    EXPECT_EQ((DWORD(GetWindowLong(Memo->Handle(), GWL_STYLE)) & WS_VSCROLL) != 0, c.Vertical) << int(c.Style);
    Memo->SetText(text);
  }
}

TEST_F(TMemoTest, ChangeNoticesReachTheParentAndOnChange) {
  // Counts from setting up are dropped first.
  Changes = 0;
  Form->Changes = 0;
  // Typing two characters, one Add and one SetText make four changes, and the form hears the same
  // four through EN_CHANGE.
  Headless().Type(u"ab");
  Memo->Lines()->Add(u"c");
  Memo->SetText(u"d");
  EXPECT_EQ(Changes, 4);
  EXPECT_EQ(Form->Changes, 4);
  // Ten Adds inside one update bracket raise OnChange only once.
  Memo->Lines()->BeginUpdate();
  for (int i = 0; i < 10; ++i) Memo->Lines()->Add(u"x");
  Memo->Lines()->EndUpdate();
  EXPECT_EQ(Changes, 5);
}

TEST_F(TMemoTest, MouseSelectsByDragAndWordByDoubleClick) {
  Memo->SetWordWrap(false);
  Memo->SetText(u"hello world\r\nsecond line");
  const TPoint a = Memo->PosFromChar(0);
  // The second line starts at 13, so 17 falls inside "second"; the drag from 0 selects 17 units.
  const TPoint b = Memo->PosFromChar(17);  // inside "second"
  // Half a line is added to each y so the pointer lands mid-row.
  const int h = LineHeight() / 2;
  Headless().AdvanceClock(1000);
  MoveTo(Memo, a.X, a.Y + h);
  Headless().Press();
  MoveTo(Memo, b.X, b.Y + h);
  Headless().Release();
  EXPECT_EQ(Memo->SelStart(), 0);
  EXPECT_EQ(Memo->SelLength(), 17);
  // Unit 8 lies inside "world", which spans 6 to 10.
  const TPoint w = Memo->PosFromChar(8);  // in "world"
  Headless().AdvanceClock(1000);
  TPoint screen = Memo->ClientToScreen({w.X, w.Y + h});
  Headless().DoubleClick(screen.X, screen.Y);
  EXPECT_EQ(Memo->SelText(), u"world");
  // Dragged below the text area, the view keeps scrolling on the clock.
  String text;
  for (int i = 0; i < 40; ++i) text += u"row\r\n";
  Memo->SetText(text);
  Headless().AdvanceClock(1000);
  MoveTo(Memo, 10, 5);
  Headless().Press();
  // The pointer is held 20 pixels below the client area; advancing the clock and pumping lets the
  // timed scrolling run before the button is released.
  MoveTo(Memo, 10, Memo->ClientHeight() + 20);
  const int top = Memo->TopRow();
  Headless().AdvanceClock(500);
  Pump();
  Headless().Release();
  EXPECT_GT(Memo->TopRow(), top);
  EXPECT_GT(Memo->SelLength(), 0);
}

TEST_F(TMemoTest, ImeResultGoesInAtTheCaretAsOneStep) {
  Memo->SetText(u"ab");
  Memo->SetSelStart(1);
  // The composed result goes in at caret 1, leaving the caret after it at 3, and one undo removes
  // all of it.
  Headless().Compose(u"你好");
  Pump();
  EXPECT_EQ(Memo->Text(), u"a你好b");
  EXPECT_EQ(Memo->CaretPos(), 3);
  Memo->Undo();
  EXPECT_EQ(Memo->Text(), u"ab");
  COMPOSITIONFORM form;
  Memo->SetSelStart(2);
  // The composition window position must follow the caret, here at unit 2.
  ASSERT_TRUE(detail::CompositionWindowOf(Memo->Handle(), form));
  EXPECT_EQ(form.ptCurrentPos, Memo->PosFromChar(2));
}

TEST_F(TMemoTest, PaintsIntoAGivenDeviceContextAndHonoursAHollowBrush) {
  // A memo whose parent answers the colour message with a hollow brush.
  struct THollowMemo : TMemo {
    using TMemo::TMemo;
    bool Hollow = false;
    // When Hollow is set the memo answers the colour message itself: red text on the device
    // context from WParam, and the stock null brush so no background is filled.
    void Dispatch(TMessage& m) override {
      if (m.Msg == CN_CTLCOLOREDIT && Hollow) {
        SetTextColor(HandleFromId<HDC>(uintptr_t(m.WParam)), ColorRefOf(clRed));
        m.Result = LRESULT(IdFromHandle(GetStockObject(NULL_BRUSH)));
        return;
      }
      TMemo::Dispatch(m);
    }
  };
  auto* memo = new THollowMemo(Form);
  memo->SetParent(Form);
  memo->SetBounds(220, 10, 150, 60);
  memo->SetText(u"MMMM");
  Pump();
  const TColor greenColor = TColor(0x00C800);
  const TColor32 green = Color32(greenColor);
  // A bitmap filled green, with its device context made.
  auto greenBitmap = [&](TBitmap& bitmap) {
    bitmap.SetSize(memo->ClientWidth(), memo->ClientHeight());
    bitmap.Canvas()->Brush()->SetColor(greenColor);
    bitmap.Canvas()->FillRect(Rect(0, 0, bitmap.Width(), bitmap.Height()));
    return bitmap.Canvas()->Handle();
  };
  for (bool hollow : {false, true}) {
    memo->Hollow = hollow;
    TBitmap bitmap;
    HDC dc = greenBitmap(bitmap);
    // Both messages draw into the given context passed in WParam rather than the window's own.
    memo->Perform(WM_ERASEBKGND, WPARAM(IdFromHandle(dc)));
    memo->Perform(WM_PAINT, WPARAM(IdFromHandle(dc)));
    const TColor32 corner = bitmap.Bitmap32().Pixel(memo->ClientWidth() - 3, memo->ClientHeight() - 3);
    // With the null brush the green fill survives at the corner; otherwise the window colour is
    // painted over it.
    EXPECT_EQ(corner, hollow ? green : Color32(clWindow)) << hollow;
    // The text is drawn in the colour the answer set.
    bool red = false;
    const TPoint p = memo->PosFromChar(0);
    // Scans the first row's first 20 pixels for any red pixel of text.
    for (int y = p.Y; y < p.Y + LineHeight(); ++y)
      for (int x = p.X; x < p.X + 20; ++x) red |= bitmap.Bitmap32().Pixel(x, y) == Color32(clRed);
    EXPECT_EQ(red, hollow);
  }
  // WM_PRINTCLIENT draws the same.
  TBitmap bitmap;
  // Hollow is still set from the last round, so the corner stays green.
  memo->Perform(WM_PRINTCLIENT, WPARAM(IdFromHandle(greenBitmap(bitmap))), PRF_CLIENT);
  EXPECT_EQ(bitmap.Bitmap32().Pixel(memo->ClientWidth() - 3, memo->ClientHeight() - 3), green);
}

TEST_F(TMemoTest, SelectionShowsOnlyWhenFocusedUnlessHideSelectionIsOff) {
  Memo->SetWordWrap(false);
  // Blanks leave the selected cells without ink, so the sampled pixel shows only the selection's
  // background.
  Memo->SetText(u"        ");
  Memo->SelectAll();
  Pump();
  const TPoint p = Memo->PosFromChar(2);
  const int y = p.Y + LineHeight() / 2;
  auto highlighted = [&] {
    Pump();
    // Pending repaints are pumped before the pixel is read.
    return PixelAt(Memo, p.X + 1, y) == Color32(clHighlight);
  };
  EXPECT_TRUE(highlighted());
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 200, 100, 21);
  // Moving focus to another control hides the highlight until HideSelection is turned off.
  other->SetFocus();
  EXPECT_FALSE(highlighted());
  Memo->SetHideSelection(false);
  EXPECT_TRUE(highlighted());
}

TEST_F(TMemoTest, EditsRepaintWhatTheyChange) {
  Memo->SetWordWrap(false);
  Memo->SetText(u"        \r\nab\r\ncd");
  Pump();
  const int h = LineHeight() / 2;
  // A character typed at the end of a line shows.
  Memo->SetSelStart(12);
  const TPoint at = Memo->PosFromChar(12);
  Headless().Type(u"\u2588");  // a full block: every pixel of its cell inked
  Pump();
  EXPECT_NE(PixelAt(Memo, at.X + 2, at.Y + h), Color32(clWindow));
  // A selected line loses its highlight when the text elsewhere changes.
  Memo->Perform(EM_SETSEL, 0, 8);
  Pump();
  const TPoint sel = Memo->PosFromChar(2);
  EXPECT_EQ(PixelAt(Memo, sel.X + 1, sel.Y + h), Color32(clHighlight));
  Memo->Lines()->SetStrings(2, u"CD");
  Pump();
  EXPECT_EQ(PixelAt(Memo, sel.X + 1, sel.Y + h), Color32(clWindow));
}

TEST_F(TMemoTest, SurvivesAHandlerThatFreesItsForm) {
  // What changes the text: typing, a scroll notice on the way, a command of the built-in menu.
  const std::function<void(TMemo*)> triggers[] = {
      [](TMemo*) { Headless().Type(u"abc"); },
      [this](TMemo* memo) {
        // Typing at the end of a long text scrolls; the parent frees the form on hearing it.
        String text;
        for (int i = 0; i < 30; ++i) text += u"line\r\n";
        // OnChange is cleared so setting the long text does not free the form early; the form is
        // freed by its scroll handler instead.
        memo->OnChange = nullptr;
        memo->SetText(text);
        memo->SetSelStart(int(text.size()));
        // Form is set to null before the delete so the loop sees the form gone and TearDown's
        // delete does nothing.
        Form->OnVScroll = [this] {
          TForm* form = Form;
          Form = nullptr;
          delete form;
        };
        Headless().Type(u"x");
      },
      [](TMemo* memo) {
        memo->SelectAll();
        // Once the built-in menu shows, its Cut entry is chosen, changing the text through the
        // menu.
        Headless().OnIdle([] {
          if (ActivePopupMenuWindow()) Headless().KeyPress('T');  // Cu&t
        });
        Headless().AdvanceClock(1000);
        ClickAt(memo, 20, 10, 2);
      },
  };
  int round = 0;
  for (const auto& trigger : triggers) {
    // A round that freed the form leaves Form null, so a new form and memo are built as in setting
    // up, without the change counter.
    if (!Form) {
      Form = new TNoticeForm(Application);
      Form->SetBounds(0, 0, 400, 300);
      Memo = new TMemo(Form);
      Memo->SetParent(Form);
      Memo->SetBounds(10, 10, 200, 120);
      Form->Show();
      Pump();
      Memo->SetFocus();
    }
    // The text is set before the freeing handler is installed, so that handler does not fire yet.
    Memo->SetText(u"some text");
    Form->OnVScroll = nullptr;
    // The handler holds the address of the fixture's Form member, so nulling through it is seen by
    // the loop and by TearDown.
    TNoticeForm** slot = &Form;
    Memo->OnChange = [slot](TObject*) {
      TForm* form = *slot;
      *slot = nullptr;
      delete form;
    };
    trigger(Memo);
    Pump();
    // Every round must end with the form freed; the round number goes into the failure message.
    EXPECT_EQ(Form, nullptr) << round++;
  }
}

TEST_F(TMemoTest, StreamsLinesAndProperties) {
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName(u"MemoForm");
  auto* memo = new TMemo(form.get());
  memo->SetParent(form.get());
  memo->SetName(u"Notes");
  // The empty middle line and the quotes test how lines and quotes are written in the object text.
  memo->SetText(u"first\r\n\r\nthird 'quoted'");
  memo->SetScrollBars(ssVertical);
  memo->SetWordWrap(false);
  memo->SetWantTabs(true);
  memo->SetMaxLength(100);
  memo->SetAlignment(taCenter);
  const String text = ComponentToObjectText(form.get());
  EXPECT_NE(text.find(u"Lines.Strings = ("), String::npos);
  auto back = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(text, back.get());
  memo = dynamic_cast<TMemo*>(back->FindComponent(u"Notes"));
  ASSERT_TRUE(memo);
  // Each line read ends in a break, as the classic list writes them.
  EXPECT_EQ(memo->Text(), u"first\r\n\r\nthird 'quoted'\r\n");
  EXPECT_EQ(memo->ScrollBars(), ssVertical);
  EXPECT_FALSE(memo->WordWrap());
  EXPECT_TRUE(memo->WantTabs());
  EXPECT_EQ(memo->MaxLength(), 100);
  EXPECT_EQ(memo->Alignment(), taCenter);
  // A memo read from the stream is not marked as modified.
  EXPECT_FALSE(memo->Modified());
  // Writing the read form again must give exactly the text it was read from.
  EXPECT_EQ(ComponentToObjectText(back.get()), text);
}

TEST_F(TMemoTest, SampleFormIsKeptInWrittenForm) {
  const char* tests = std::getenv("QX_TESTS_DIR");
  // The forms directory is found beside QX_TESTS_DIR when that is set and not empty, otherwise
  // relative to the working directory.
  const std::string dir = tests && *tests ? std::string(tests) + "/../apps/forms/" : std::string("apps/forms/");
  std::ifstream in(dir + "Memo.txt", std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  String text = FromUtf8(bytes.str());
  ASSERT_FALSE(text.empty());
  // The file's own class name is swapped for TForm so it reads into a plain form; 11 is the length
  // of ": TMemoForm".
  const size_t at = text.find(u": TMemoForm");
  ASSERT_NE(at, String::npos);
  text.replace(at, 11, u": TForm");
  auto form = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(text, form.get());
  // Both sides are compared as UTF-8, against the text with the class name already swapped.
  EXPECT_EQ(ToUtf8(ComponentToObjectText(form.get())), ToUtf8(text));
  auto* notes = dynamic_cast<TMemo*>(form->FindComponent(u"Notes"));
  ASSERT_TRUE(notes);
  EXPECT_EQ(notes->Lines()->Count(), 4);
  // The third line must keep its tab character.
  EXPECT_NE(notes->Lines()->Strings(2).find(u'\t'), String::npos);
}

}  // namespace
}  // namespace qx::test
