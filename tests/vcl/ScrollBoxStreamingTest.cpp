// Scrolling containers as object text: a file that does not mention the
// scroll bars reads the declared defaults and writes back unchanged; the
// scroll-bar sub-properties a designer writes read, apply and write back.
#include "VclTestSupport.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/TypInfo.h"

namespace qx::test {
namespace {

using TScrollBoxStreamingTest = TVclTest;

// Creates the form owned by Application before reading, so the text's properties and nested
// objects are applied to an existing instance. The tests that call it never delete the result
// themselves.
TForm* ReadForm(const String& text) {
  auto* form = new TForm(Application);
  // AnUnknownBorderStyleOfABoxIsRefused depends on this call letting EReadError out to the caller.
  ObjectTextToComponent(text, form);
  return form;
}

// A new box must start as bsSingle, 185 x 41 and ParentColor. Every property of all four scroll
// bars (horizontal and vertical, on both the form and the box) must report IsDefault, which is
// what lets object text leave them out.
TEST_F(TScrollBoxStreamingTest, NewInstancesHaveTheDeclaredDefaults) {
  TForm* form = NewForm();
  auto* box = new TScrollBox(form);
  EXPECT_EQ(box->BorderStyle(), bsSingle);
  EXPECT_EQ(box->Width(), 185);
  EXPECT_EQ(box->Height(), 41);
  EXPECT_TRUE(box->ParentColor());
  EXPECT_TRUE(form->AutoScroll());
  // The form and the box are cast to their shared base class so that one loop can check AutoScroll
  // and the bars of both.
  for (TScrollingWinControl* c : {static_cast<TScrollingWinControl*>(form), static_cast<TScrollingWinControl*>(box)}) {
    EXPECT_TRUE(c->AutoScroll());
    for (TControlScrollBar* bar : {c->HorzScrollBar(), c->VertScrollBar()}) {
      // Every property the type info lists for TControlScrollBar is checked, so any property whose
      // starting value differs from its declared default fails here. SCOPED_TRACE names the
      // property that failed.
      for (const TPropInfo* p : ClassOf<TControlScrollBar>()->Properties()) {
        SCOPED_TRACE(ToUtf8(p->Name));
        EXPECT_TRUE(p->IsDefault(bar));
      }
    }
  }
  // The sunken edge of bsSingle.
  box->SetParent(form);
  // The extended style and client size only exist once a window handle exists, so the form is
  // shown and messages are pumped first.
  form->Show();
  Pump();
  EXPECT_NE(GetWindowLong(box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  // The client edge costs two pixels on each side, so with bsSingle the client is 185 - 4 = 181
  // wide.
  EXPECT_EQ(box->ClientWidth(), 185 - 4);
  // On a live handle, the change must update both the extended style and the client width at once,
  // with no Pump between them.
  box->SetBorderStyle(bsNone);
  EXPECT_EQ(GetWindowLong(box->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  EXPECT_EQ(box->ClientWidth(), 185);
}

// A form and a scroll box whose content fits: nothing about scrolling is written.
const char16_t* kPlainText =
    u"object Form1: TForm\n"
    u"  Left = 0\n"
    u"  Top = 0\n"
    u"  Caption = 'Plain'\n"
    u"  ClientHeight = 200\n"
    u"  ClientWidth = 300\n"
    u"  object ScrollBox1: TScrollBox\n"
    u"    Left = 8\n"
    u"    Top = 8\n"
    u"    Width = 185\n"
    u"    Height = 41\n"
    u"    TabOrder = 0\n"
    u"  end\n"
    u"end\n";

// Round trip of a text that has no scroll lines. Reading leaves AutoScroll on, the style at
// bsSingle and the vertical Increment at 8, and writing must give back the same text.
TEST_F(TScrollBoxStreamingTest, FileWithoutScrollBarsReadsDefaultsAndWritesBackUnchanged) {
  TForm* form = ReadForm(kPlainText);
  auto* box = dynamic_cast<TScrollBox*>(form->FindComponent(u"ScrollBox1"));
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->AutoScroll());
  EXPECT_EQ(box->BorderStyle(), bsSingle);
  EXPECT_EQ(box->VertScrollBar()->Increment(), 8);
  // Exact equality means the writer keeps the property order and emits nothing for bars that are
  // still at their defaults.
  EXPECT_EQ(ComponentToObjectText(form), kPlainText);
  // Showing and hiding creates the windows and runs layout. The second comparison checks that this
  // leaves nothing behind, such as a computed range, that the writer would now emit.
  form->Show();
  Pump();
  form->Hide();
  EXPECT_EQ(ComponentToObjectText(form), kPlainText);
}

// What a designer writes for a form with fixed ranges and a scrolled box.
const char16_t* kScrolledText =
    u"object Form1: TForm\n"
    u"  Left = 0\n"
    u"  Top = 0\n"
    u"  AutoScroll = False\n"
    u"  HorzScrollBar.Increment = 20\n"
    u"  HorzScrollBar.Range = 800\n"
    u"  VertScrollBar.Margin = 4\n"
    u"  VertScrollBar.Range = 600\n"
    u"  VertScrollBar.Tracking = True\n"
    u"  Caption = 'Scrolled'\n"
    u"  ClientHeight = 200\n"
    u"  ClientWidth = 300\n"
    u"  object ScrollBox1: TScrollBox\n"
    u"    Left = 8\n"
    u"    Top = 8\n"
    u"    Width = 150\n"
    u"    Height = 100\n"
    u"    TabOrder = 0\n"
    u"    VertScrollBar.Position = 40\n"
    u"    VertScrollBar.Smooth = True\n"
    u"    VertScrollBar.Style = ssFlat\n"
    u"    BorderStyle = bsNone\n"
    u"    object Panel1: TPanel\n"
    u"      Left = 0\n"
    u"      Top = -40\n"
    u"      Width = 100\n"
    u"      Height = 400\n"
    u"      TabOrder = 0\n"
    u"    end\n"
    u"  end\n"
    u"end\n";

// Dotted names such as VertScrollBar.Range are read into the bar objects the containers own. The
// box keeps AutoScroll on while the form's is turned off.
TEST_F(TScrollBoxStreamingTest, ScrollBarSubPropertiesReadApplyAndWriteBack) {
  TForm* form = ReadForm(kScrolledText);
  EXPECT_FALSE(form->AutoScroll());
  EXPECT_EQ(form->HorzScrollBar()->Range(), 800);
  EXPECT_EQ(form->HorzScrollBar()->Increment(), 20);
  EXPECT_EQ(form->VertScrollBar()->Range(), 600);
  EXPECT_EQ(form->VertScrollBar()->Margin(), 4);
  EXPECT_TRUE(form->VertScrollBar()->Tracking());
  auto* box = dynamic_cast<TScrollBox*>(form->FindComponent(u"ScrollBox1"));
  ASSERT_TRUE(box);
  EXPECT_TRUE(box->AutoScroll());
  EXPECT_EQ(box->BorderStyle(), bsNone);
  EXPECT_EQ(box->VertScrollBar()->Style(), ssFlat);
  EXPECT_EQ(box->VertScrollBar()->Position(), 40);
  EXPECT_EQ(ComponentToObjectText(form), kScrolledText);
  // Shown, the ranges drive the bars and the scrolled place stays.
  form->Show();
  Pump();
  // Once shown, the box's AutoScroll computes the range from Panel1: its Top of -40 plus the
  // position 40 puts it at 0 in the content, and its height is 400.
  EXPECT_EQ(box->VertScrollBar()->Range(), 400);
  EXPECT_EQ(box->VertScrollBar()->Position(), 40);
  // The stored Top already reflects the scrolled place, so applying Position 40 while showing must
  // not move Panel1 a second time.
  EXPECT_EQ(dynamic_cast<TControl*>(form->FindComponent(u"Panel1"))->Top(), -40);
  // The form's fixed ranges of 800 and 600 exceed its 300 x 200 client, so both window bars appear
  // even with AutoScroll off.
  EXPECT_NE(GetWindowLong(form->Handle(), GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_NE(GetWindowLong(form->Handle(), GWL_STYLE) & WS_HSCROLL, 0);
  // The client size a form stores is the one without its bars.
  form->Hide();
  // Equality also shows that the box's computed range of 400 is not written and its Position of 40
  // is.
  EXPECT_EQ(ComponentToObjectText(form), kScrolledText);
}

// Out-of-range numbers are clamped while reading rather than refused: Increment is held between 1
// and kMaxScrollBarInc, and Range and Margin are held to no less than 0.
TEST_F(TScrollBoxStreamingTest, ValuesOutsideTheirRangeAreHeldToIt) {
  TForm* form = ReadForm(
      u"object Form1: TForm\n"
      u"  HorzScrollBar.Increment = 0\n"
      u"  HorzScrollBar.Range = -5\n"
      u"  VertScrollBar.Increment = 99999\n"
      u"  VertScrollBar.Margin = -3\n"
      u"end\n");
  EXPECT_EQ(form->HorzScrollBar()->Increment(), 1);
  EXPECT_EQ(form->HorzScrollBar()->Range(), 0);
  EXPECT_EQ(form->VertScrollBar()->Increment(), kMaxScrollBarInc);
  EXPECT_EQ(form->VertScrollBar()->Margin(), 0);
}

// Unlike the clamped numbers, a BorderStyle name the box does not accept stops the read with
// EReadError.
TEST_F(TScrollBoxStreamingTest, AnUnknownBorderStyleOfABoxIsRefused) {
  EXPECT_THROW(ReadForm(u"object Form1: TForm\n"
                        u"  object ScrollBox1: TScrollBox\n"
                        u"    BorderStyle = bsSizeable\n"
                        u"  end\n"
                        u"end\n"),
               EReadError);
}

}  // namespace
}  // namespace qx::test
