// TEdit: typing, caret movement, selection, editing keys, limits and the clipboard.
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

}  // namespace
}  // namespace qx::test
