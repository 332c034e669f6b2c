// Forms as object text: a form built in code and the same form read from
// text write the same text and paint the same pixels; the registered
// defaults of every visual class equal a new instance's values.
#include <fstream>
#include <iterator>

#include "VclTestSupport.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

using TFormStreamingTest = TVclTest;

// Opens in binary mode so the line endings stay exactly as stored, then decodes the bytes as
// UTF-8; a file that cannot be opened gives an empty string, which callers check for.
String ReadText(const String& file) {
  std::ifstream in(ToUtf8(file), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromUtf8(bytes);
}

// The sample file names the form's own class; read it into a TForm.
TForm* LoadSample() {
  String text = ReadText(DataFile("SampleForm.txt"));
  EXPECT_FALSE(text.empty());
  // The sample text declares the form as TSampleForm, a class that cannot be created here, so the
  // first occurrence is renamed to TForm before reading.
  size_t at = text.find(u"TSampleForm");
  EXPECT_NE(at, String::npos);
  // 11 is the length of "TSampleForm"; only this first occurrence is replaced.
  text.replace(at, 11, u"TForm");
  // Owned by Application, so a form the test does not delete is still freed.
  auto* form = new TForm(Application);
  ObjectTextToComponent(text, form);
  return form;
}

// Reverses the rename done by LoadSample so the written text can be compared with the file as
// stored; 7 is the length of ": TForm", and only the first match, the form's own header line, is
// changed.
String TextOf(TForm* form) {
  String text = ComponentToObjectText(form);
  size_t at = text.find(u": TForm");
  if (at != String::npos) text.replace(at, 7, u": TSampleForm");
  return text;
}

TEST_F(TFormStreamingTest, CodeAndTextGiveTheSameFormText) {
  TForm* code = BuildSampleForm(Application);
  String expected = ReadText(DataFile("SampleForm.txt"));
  // A form built in code must write byte for byte the same text as the stored sample.
  EXPECT_EQ(TextOf(code), expected);
  delete code;
  TForm* loaded = LoadSample();
  EXPECT_EQ(TextOf(loaded), expected);
  auto* edit = dynamic_cast<TEdit*>(loaded->FindComponent(u"NameEdit"));
  ASSERT_TRUE(edit);
  EXPECT_EQ(edit->Text(), u"Hello");
  // FocusControl refers to another component, so this checks that the reference was resolved after
  // reading, not just that the edit exists.
  EXPECT_EQ(dynamic_cast<TLabel*>(loaded->FindComponent(u"NameLabel"))->FocusControl(), edit);
  EXPECT_EQ(edit->Parent()->Name(), u"InnerPanel");
}

// Both forms are shown and captured in turn, and the two bitmaps must match pixel for pixel.
TEST_F(TFormStreamingTest, CodeAndTextRenderIdentically) {
  TForm* code = BuildSampleForm(Application);
  code->Show();
  Pump();
  TBitmap32 a;
  CaptureForm(code, a);
  delete code;
  // Pumping after the delete lets the freed form's pending messages run before the second form is
  // shown, so it cannot show in the capture.
  Pump();
  TForm* loaded = LoadSample();
  loaded->Show();
  Pump();
  TBitmap32 b;
  CaptureForm(loaded, b);
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Height(), b.Height());
  // Counting every differing pixel, rather than stopping at the first, makes a failure show how
  // much of the form differs.
  int differ = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) differ += a.Pixel(x, y) != b.Pixel(x, y);
  EXPECT_EQ(differ, 0);
  // The classic look: a btnface header panel with a light top-left bevel.
  auto* header = dynamic_cast<TPanel*>(loaded->FindComponent(u"TopPanel"));
  EXPECT_EQ(PixelAt(header, 20, 20), Color32(clBtnFace));
  // Column 0 is the panel's left edge, column Width - 1 its right edge, so the bevel is light on
  // the left and dark on the right.
  EXPECT_EQ(PixelAt(header, 0, 20), Color32(clBtnHighlight));
  EXPECT_EQ(PixelAt(header, header->Width() - 1, 20), Color32(clBtnShadow));
}

TEST_F(TFormStreamingTest, MenusAndActionsRoundTrip) {
  auto* form = new TForm(Application);
  form->SetName(u"MenuForm");
  auto* menu = new TPopupMenu(form);
  menu->SetName(u"Popup");
  // The item is owned by the form, so it is written as the form's component; adding it to the
  // menu's Items puts it in the menu tree.
  auto* item = new TMenuItem(form);
  item->SetName(u"OpenItem");
  item->SetCaption(u"&Open");
  item->SetShortCut(ShortCut('O', {ssCtrl}));
  menu->Items()->Add(item);
  auto* sub = new TMenuItem(form);
  sub->SetName(u"RecentItem");
  sub->SetCaption(u"Recent");
  item->Add(sub);
  auto* list = new TActionList(form);
  list->SetName(u"Actions");
  auto* action = new TAction(form);
  action->SetName(u"SaveAction");
  action->SetCaption(u"Save");
  action->SetActionList(list);
  auto* button = new TButton(form);
  button->SetName(u"SaveButton");
  button->SetParent(form);
  button->SetAction(action);
  button->SetPopupMenu(menu);
  String text = ComponentToObjectText(form);
  // A null owner keeps the copy out of Application's list; unique_ptr frees it at the end.
  auto owned = std::make_unique<TForm>(nullptr);
  TForm* back = owned.get();
  ObjectTextToComponent(text, back);
  EXPECT_EQ(ComponentToObjectText(back), text);
  auto* backItem = dynamic_cast<TMenuItem*>(back->FindComponent(u"OpenItem"));
  ASSERT_TRUE(backItem);
  EXPECT_EQ(backItem->Count(), 1);
  // After reading, the item must find the popup menu it was added to again.
  EXPECT_EQ(backItem->GetParentMenu(), back->FindComponent(u"Popup"));
  auto* backButton = dynamic_cast<TButton*>(back->FindComponent(u"SaveButton"));
  EXPECT_EQ(backButton->Action(), back->FindComponent(u"SaveAction"));
  // The button has no caption of its own; it takes "Save" from its action.
  EXPECT_EQ(backButton->Caption(), u"Save");
  EXPECT_EQ(backButton->PopupMenu(), back->FindComponent(u"Popup"));
}

// For each visual class, every property with a declared default must already hold that default on
// a new instance, or the writer would leave out values that differ from what a reader creates.
TEST_F(TFormStreamingTest, NewInstancesHaveTheDeclaredDefaults) {
  int checked = 0;
  for (TClass cls : RegisteredClasses()) {
    // Classes without a factory cannot be created here and are skipped.
    if (!cls->CreateComponent) continue;
    if (!cls->InheritsFrom(u"TControl") && !cls->InheritsFrom(u"TMenuItem") && !cls->InheritsFrom(u"TMenu") &&
        !cls->InheritsFrom(u"TBasicAction") && !cls->InheritsFrom(u"TActionList") &&
        !cls->InheritsFrom(u"TCustomImageList") && !cls->InheritsFrom(u"TTimer"))
      continue;
    // Created with no owner, so unique_ptr alone frees it.
    std::unique_ptr<TComponent> c(cls->CreateComponent(nullptr));
    for (const TPropInfo* p : cls->Properties()) {
      if (!p->HasDefault()) continue;
      EXPECT_TRUE(p->IsDefault(c.get())) << ToUtf8(cls->Name) << "." << ToUtf8(p->Name);
    }
    ++checked;
  }
  // Guards against the filter above leaving out almost every class and passing with nothing
  // checked.
  EXPECT_GE(checked, 10);
}

}  // namespace
}  // namespace qx::test
