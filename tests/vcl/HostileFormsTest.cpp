// Form files made by hand rather than by the writer: inherited blocks that
// would close a loop, a form read as the child of a panel, and values at the
// edge of the integer range. Each reads to a clear error or a sound form.
#include <climits>
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

using THostileFormsTest = TVclTest;

constexpr int L = kMaxControlCoord;

String FormText(const char16_t* body) { return String(u"object Form1: TForm\n") + body + u"end\n"; }

TEST_F(THostileFormsTest, InheritedBlocksThatWouldCloseALoopAreRefused) {
  struct TCase {
    const char16_t* Body;
    const char* Message;
  };
  const TCase cases[] = {
      // A panel moved into its own child.
      {u"object P1: TPanel\n object P2: TPanel\n  inherited P1: TPanel\n  end\n end\nend\n",
       "Line 4: 'P1' cannot be placed inside itself or one of its children"},
      // A panel moved into itself.
      {u"object P1: TPanel\n inherited P1: TPanel\n end\nend\n",
       "Line 3: 'P1' cannot be placed inside itself or one of its children"},
      // A menu item moved into its own sub-item.
      {u"object M: TMainMenu\n object I1: TMenuItem\n  object I2: TMenuItem\n   inherited I1: TMenuItem\n"
       u"   end\n  end\n end\nend\n",
       "Line 5: 'I1' cannot be placed inside itself or one of its children"},
  };
  for (const TCase& c : cases) {
    auto* form = new TForm(Application);
    try {
      ObjectTextToComponent(FormText(c.Body), form);
      ADD_FAILURE() << c.Message;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
    // What the read made is gone again; freeing the form ends.
    EXPECT_EQ(form->ComponentCount(), 0) << c.Message;
    EXPECT_EQ(form->ControlCount(), 0) << c.Message;
    delete form;
  }
}

TEST_F(THostileFormsTest, AFormReadAsTheChildOfAPanelIsAChildWindowFreedOnce) {
  const String text = FormText(
      u"  object Panel1: TPanel\n"
      u"    Left = 10\n    Top = 20\n    Width = 200\n    Height = 120\n"
      u"    object Inner: TForm\n"
      u"      Left = 5\n      Top = 6\n      Width = 100\n      Height = 80\n"
      u"      Visible = True\n"
      u"    end\n"
      u"  end\n");
  // Once freed with the form that owns it, once with the panel that holds it.
  for (bool freePanelFirst : {false, true}) {
    auto* form = new TForm(Application);
    form->SetBounds(100, 100, 400, 300);
    ObjectTextToComponent(text, form);
    auto* panel = dynamic_cast<TPanel*>(form->FindComponent(u"Panel1"));
    auto* inner = dynamic_cast<TForm*>(form->FindComponent(u"Inner"));
    ASSERT_TRUE(panel && inner);
    EXPECT_EQ(inner->Parent(), panel);
    EXPECT_FALSE(inner->HandleAllocated());  // nothing shows before its parent does
    int shown = 0, destroyed = 0;
    inner->OnShow = [&](TObject*) { ++shown; };
    inner->OnDestroy = [&](TObject*) { ++destroyed; };
    form->Show();
    Pump();
    HWND h = inner->Handle();
    EXPECT_EQ(GetParent(h), panel->Handle());
    EXPECT_TRUE(GetWindowLong(h, GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(GetWindowLong(h, GWL_STYLE) & WS_POPUP);
    EXPECT_TRUE(inner->Showing());
    EXPECT_EQ(shown, 1);
    TRect r;
    GetWindowRect(h, &r);
    EXPECT_EQ(r.TopLeft(), panel->ClientToScreen({5, 6}));
    if (freePanelFirst) {
      delete panel;
      EXPECT_EQ(destroyed, 1);
      EXPECT_EQ(form->FindComponent(u"Inner"), nullptr);
    }
    delete form;
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(IsWindow(h));
    Pump();
  }
}

TEST_F(THostileFormsTest, ExtremeValuesClampInsteadOfWrapping) {
  struct TCase {
    const char16_t* Body;  // inside Form1; "Host" is resized from 200 x 100 to 300 x 160 after reading
    const char16_t* Checked;
    TRect Expected;
  };
  const char16_t* host = u"object Host: TPanel\n BevelOuter = bvNone\n Width = 200\n Height = 100\n";
  const TCase cases[] = {
      {u"object P: TPanel\n Left = 2147483647\n Width = 2147483647\nend\n", u"P", Bounds(L, 0, L, 41)},
      {u"object P: TPanel\n Left = -2147483648\n Top = -2147483648\n Height = -2147483648\nend\n", u"P",
       Bounds(-L, -L, 185, 0)},
      // Centred anchors scale the gaps by the parent's growth.
      {u"object P: TPanel\n Anchors = []\n Left = 2147483647\n Width = 2147483647\nend\n", u"P",
       Bounds(L, 12, L, 41)},
      {u"object P: TPanel\n Anchors = [akLeft, akRight, akBottom]\n Top = -2147483648\n"
       u" Height = 2147483647\nend\n",
       u"P", Bounds(0, 60 - L, 285, L)},
      {u"object P: TPanel\n Align = alClient\n AlignWithMargins = True\n Margins.Left = 2147483647\n"
       u" Margins.Top = -2147483648\nend\n",
       u"P", Bounds(L, -L, 0, L)},
      // Each aligned panel pushes the next one down by its height and margins.
      {u"object A: TPanel\n Align = alTop\n AlignWithMargins = True\n Margins.Bottom = 2147483647\nend\n"
       u"object B: TPanel\n Top = 50\n Align = alTop\n AlignWithMargins = True\n Margins.Bottom = 2147483647\nend\n"
       u"object C: TPanel\n Top = 90\n Align = alTop\nend\n",
       u"C", Bounds(0, L, 300, 41)},
      {u"object P: TPanel\n Constraints.MinWidth = 2147483647\n Width = 10\nend\n", u"P", Bounds(0, 0, L, 41)},
      // Border and bevel widths larger than the panel leave an empty middle.
      {u"object P: TPanel\n BorderWidth = 2147483647\n BevelWidth = 2147483647\n BevelInner = bvLowered\n"
       u" object C: TPanel\n  Align = alClient\n end\nend\n",
       u"C", Bounds(92, 20, 0, 0)},
  };
  for (const TCase& c : cases) {
    auto* form = new TForm(Application);
    form->SetBounds(0, 0, 400, 300);
    String body = String(host) + c.Body + u"end\n";
    ObjectTextToComponent(FormText(body.c_str()), form);
    auto* hostPanel = dynamic_cast<TPanel*>(form->FindComponent(u"Host"));
    ASSERT_TRUE(hostPanel);
    hostPanel->SetBounds(0, 0, 300, 160);
    form->Show();
    Pump();
    auto* checked = dynamic_cast<TControl*>(form->FindComponent(c.Checked));
    ASSERT_TRUE(checked) << ToUtf8(c.Body);
    EXPECT_EQ(checked->BoundsRect(), c.Expected) << ToUtf8(c.Body);
    delete form;
  }
}

TEST_F(THostileFormsTest, OwnValuesEqualToTheDefaultsSurviveUnderAParentWithOthers) {
  // The writer leaves out values equal to the defaults; reading must not fill
  // them from the parent before the control's own values are read.
  auto* form = new TForm(Application);
  form->Font()->SetName(u"Arial");
  form->Font()->SetPitch(fpVariable);
  form->SetColor(clRed);
  auto* panel = new TPanel(form);
  panel->SetName(u"Panel1");
  panel->SetParent(form);
  panel->Font()->Assign(form->Font());
  panel->Font()->SetName(u"Tahoma");
  panel->Font()->SetPitch(fpDefault);
  panel->Font()->SetStyle(fsBold);
  auto* label = new TLabel(form);
  label->SetName(u"Label1");
  label->SetParent(panel);
  label->SetColor(clWindow);
  const String text = ComponentToObjectText(form);
  delete form;
  auto* copy = new TForm(Application);
  ObjectTextToComponent(text, copy);
  auto* panelCopy = dynamic_cast<TPanel*>(copy->FindComponent(u"Panel1"));
  auto* labelCopy = dynamic_cast<TLabel*>(copy->FindComponent(u"Label1"));
  ASSERT_TRUE(panelCopy && labelCopy);
  EXPECT_EQ(panelCopy->Font()->Name(), u"Tahoma");
  EXPECT_EQ(panelCopy->Font()->Pitch(), fpDefault);
  EXPECT_EQ(labelCopy->Color(), clWindow);
  // Controls that keep their parent's values still take them.
  EXPECT_EQ(labelCopy->Font()->Style(), fsBold);
  EXPECT_EQ(ComponentToObjectText(copy), text);
  delete copy;
}

TEST_F(THostileFormsTest, AFormSizeAndFontSizeAtTheIntegerLimitsAreCapped) {
  auto* form = new TForm(Application);
  ObjectTextToComponent(FormText(u"  ClientWidth = 2147483647\n  ClientHeight = -2147483648\n"
                                 u"  Font.Size = 2147483647\n"
                                 u"  object P: TPanel\n    ParentFont = False\n    Font.Size = -2147483648\n  end\n"),
                        form);
  EXPECT_EQ(form->Width(), L);
  EXPECT_EQ(form->ClientHeight(), 0);
  EXPECT_EQ(form->Font()->Height(), -kMaxFontHeight);
  EXPECT_EQ(dynamic_cast<TControl*>(form->FindComponent(u"P"))->Font()->Height(), kMaxFontHeight);
  // The capped values write and read back unchanged.
  String once = ComponentToObjectText(form);
  delete form;
  auto* copy = new TForm(Application);
  ObjectTextToComponent(once, copy);
  EXPECT_EQ(ComponentToObjectText(copy), once);
  delete copy;
}

}  // namespace
}  // namespace qx::test
