// TEdit: typing, caret movement, selection, editing keys, limits, the
// clipboard, and long texts (clicks, scrolling, large pastes).
#include "VclTestSupport.h"
#include "platform/win/Clipboard.h"

namespace qx::test {
namespace {

struct TEditTest : TVclTest {
  TForm* Form = nullptr;
  TEdit* Edit = nullptr;
  int Changes = 0;
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(0, 0, 300, 200);
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 10, 150, 21);
    Edit->OnChange = [this](TObject*) { ++Changes; };
    Form->Show();
    Pump();
    ASSERT_TRUE(Edit->Focused());
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
  static void Press(UINT key, bool shift = false) {
    if (shift) Headless().KeyDown(VK_SHIFT);
    Headless().KeyPress(key);
    if (shift) Headless().KeyUp(VK_SHIFT);
  }
  static void Ctrl(char letter) {
    Headless().KeyDown(VK_CONTROL);
    Headless().KeyPress(UINT(letter));
    Headless().KeyUp(VK_CONTROL);
  }
  // A single click in the edit (time passes first, so it is never a double click).
  void Click(int x) {
    Headless().AdvanceClock(1000);
    ClickAt(Edit, x, 10);
  }
};

TEST_F(TEditTest, TypingInsertsAtTheCaretAndRaisesOnChange) {
  Headless().Type(u"helo");
  Press(VK_LEFT);
  Headless().Type(u"l");
  EXPECT_EQ(Edit->Text(), u"hello");
  EXPECT_EQ(Edit->CaretPos(), 4);
  EXPECT_EQ(Changes, 5);
  EXPECT_TRUE(Edit->Modified());
}

TEST_F(TEditTest, EditingKeys) {
  struct TCase {
    const char16_t* Keys;  // H home, E end, L left, R right, B backspace, D delete, S shift+left
    const char16_t* Text;
    int Caret;
  };
  const TCase cases[] = {
      {u"B", u"abcd", 4},
      {u"HD", u"bcde", 0},
      {u"LLB", u"abde", 2},
      {u"HRRD", u"abde", 2},
      {u"SSB", u"abc", 3},
      {u"HSE", u"abcde", 5},
  };
  for (const TCase& c : cases) {
    Edit->SetText(u"abcde");
    for (const char16_t* k = c.Keys; *k; ++k) {
      switch (*k) {
        case u'H': Press(VK_HOME); break;
        case u'E': Press(VK_END); break;
        case u'L': Press(VK_LEFT); break;
        case u'R': Press(VK_RIGHT); break;
        case u'B': Headless().Type(u"\b"); break;
        case u'D': Press(VK_DELETE); break;
        case u'S': Press(VK_LEFT, true); break;
      }
    }
    EXPECT_EQ(Edit->Text(), c.Text) << ToUtf8(c.Keys);
    EXPECT_EQ(Edit->CaretPos(), c.Caret) << ToUtf8(c.Keys);
  }
}

TEST_F(TEditTest, MaxLengthReadOnlyAndPasswordChar) {
  Edit->SetMaxLength(3);
  Headless().Type(u"abcdef");
  EXPECT_EQ(Edit->Text(), u"abc");
  Edit->SetReadOnly(true);
  Headless().Type(u"\bx");
  EXPECT_EQ(Edit->Text(), u"abc");
  Edit->SetReadOnly(false);
  Edit->SetPasswordChar(u'*');
  Edit->SelectAll();
  Ctrl('C');
  String clip;
  GetClipboardString(clip);
  EXPECT_NE(clip, u"abc");  // a password is never copied
}

TEST_F(TEditTest, ClipboardCopyCutAndPaste) {
  Headless().Type(u"hello world");
  Press(VK_LEFT, true);
  for (int i = 0; i < 4; ++i) Press(VK_LEFT, true);
  EXPECT_EQ(Edit->SelText(), u"world");
  Ctrl('C');
  String clip;
  ASSERT_TRUE(GetClipboardString(clip));
  EXPECT_EQ(clip, u"world");
  Ctrl('X');
  EXPECT_EQ(Edit->Text(), u"hello ");
  Press(VK_HOME);
  Ctrl('V');
  EXPECT_EQ(Edit->Text(), u"worldhello ");
  // Another program's text, lines joined.
  SetClipboardString(u"a\r\nb");
  Ctrl('A');
  Ctrl('V');
  EXPECT_EQ(Edit->Text(), u"ab");
}

TEST_F(TEditTest, ClickPlacesTheCaretAndTheEditPaintsItsText) {
  Edit->SetText(u"WWWW");
  Pump();
  ClickAt(Edit, 4 + TextWidth(Edit->Font()->Desc(), u"WW") + 1, 10);
  EXPECT_EQ(Edit->CaretPos(), 2);
  // White face, a dark glyph pixel somewhere in the text.
  EXPECT_EQ(PixelAt(Edit, 100, 10) & 0xFFFFFF, 0xFFFFFFu);
  bool ink = false;
  for (int x = 4; x < 40 && !ink; ++x)
    for (int y = 4; y < 17 && !ink; ++y) ink = Intensity(PixelAt(Edit, x, y)) < 100;
  EXPECT_TRUE(ink);
}

// Long texts: a click lands on the character boundary nearest to it, never
// inside a surrogate pair or between a letter and its combining marks.
TEST_F(TEditTest, ClickInALongTextLandsOnTheNearestCharacterBoundary) {
  // Boundaries 0 1 2 | 4 5 | 8 9: a pair at 2..3, 'e' with two marks at 5..7.
  const String head = u"ab\U0001F600ce\u0301\u0302f";
  String filler;
  for (int i = 0; filler.size() < 20000; ++i) filler += i % 5 ? u"word " : u"\U0001F600x\u0301 ";
  Edit->SetText(head + filler);
  Pump();
  const TFontDesc font = Edit->Font()->Desc();
  const size_t boundaries[] = {0, 1, 2, 4, 5, 8, 9};
  std::vector<int> xs;
  for (size_t b : boundaries) xs.push_back(4 + TextWidth(font, head.substr(0, b)));
  for (int x = 2; x < xs.back() + 2; ++x) {
    Click(x);
    // The boundary whose x is nearest, the first one on a tie.
    size_t nearest = 0;
    for (size_t k = 1; k < std::size(boundaries); ++k)
      if (std::abs(xs[k] - x) < std::abs(xs[nearest] - x)) nearest = k;
    EXPECT_EQ(Edit->CaretPos(), int(boundaries[nearest])) << "x " << x;
  }
}

TEST_F(TEditTest, ClickAfterScrollingToTheEndOfALongText) {
  String text;
  while (text.size() < 20000) text += u"lorem ipsum ";
  text += u"WWWWWWWWWW";
  Edit->SetText(text);
  Press(VK_END);
  Pump();
  const int w = TextWidth(Edit->Font()->Desc(), u"W");
  const int len = int(text.size());
  // The end shows: a click near the right edge lands among the last W's, and
  // one W further left lands one character earlier.
  Click(150 - 4 - 2 * w);
  const int caret = Edit->CaretPos();
  EXPECT_GE(caret, len - 10);
  EXPECT_LT(caret, len);
  Click(150 - 4 - 3 * w);
  EXPECT_EQ(Edit->CaretPos(), caret - 1);
  // Home scrolls back to the start.
  Press(VK_HOME);
  Click(4 + TextWidth(Edit->Font()->Desc(), u"lorem") + 1);
  EXPECT_EQ(Edit->CaretPos(), 5);
}

// Arrows, Backspace and Delete take a surrogate pair as one character, so
// editing never leaves half of one behind.
TEST_F(TEditTest, KeysStepOverSurrogatePairs) {
  const struct {
    const char16_t* Keys;  // L left, R right, B backspace, D delete, H home
    const char16_t* Text;
    int Caret;
  } cases[] = {
      {u"L", u"a\U0001F600b", 3},
      {u"LL", u"a\U0001F600b", 1},
      {u"LB", u"ab", 1},
      {u"HRD", u"ab", 1},
      {u"HRR", u"a\U0001F600b", 3},
  };
  for (const auto& c : cases) {
    Edit->Clear();
    Edit->SetText(u"a\U0001F600b");  // the caret goes to the end
    for (const char16_t* k = c.Keys; *k; ++k) {
      switch (*k) {
        case u'L': Press(VK_LEFT); break;
        case u'R': Press(VK_RIGHT); break;
        case u'H': Press(VK_HOME); break;
        case u'B': Headless().Type(u"\b"); break;
        case u'D': Press(VK_DELETE); break;
      }
    }
    EXPECT_EQ(Edit->Text(), c.Text) << ToUtf8(c.Keys);
    EXPECT_EQ(Edit->CaretPos(), c.Caret) << ToUtf8(c.Keys);
  }
  // MaxLength never keeps the first half of a pair.
  Edit->SetText(u"");
  Edit->SetMaxLength(2);
  SetClipboardString(u"a\U0001F600");
  Ctrl('V');
  EXPECT_EQ(Edit->Text(), u"a");
}

TEST_F(TEditTest, PasteOfALargeTextLandsWholeAndShowsItsEnd) {
  String text;
  String expected;
  for (int i = 0; expected.size() < 2000000; ++i) {
    const String line = u"line " + FromUtf8(std::to_string(i)) + u" of a large text";
    text += line + u"\r\n";
    expected += line;
  }
  text += u"END";
  expected += u"END";
  SetClipboardString(text);
  Ctrl('V');
  Pump();
  EXPECT_EQ(Edit->Text(), expected);
  EXPECT_EQ(Edit->CaretPos(), int(expected.size()));
  EXPECT_EQ(Changes, 1);
  // The view followed the caret: the left edge shows the last characters.
  Click(4);
  EXPECT_GT(Edit->CaretPos(), int(expected.size()) - 40);
}

}  // namespace
}  // namespace qx::test
