// Form files as the classic designer writes them for the standard controls
// (tests/vcl/data/Designer*.txt) read without complaint: fonts and charsets,
// colours, bevels, the 3D look, drag and dock settings, the input method,
// anchors, constraints, margins, the designer's own layout values, non-visual
// components with their place on the design surface. What was read writes
// back and reads again to the same text.
#include <fstream>
#include <iterator>

#include "VclTestSupport.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

using TDesignerFormsTest = TVclTest;

String ReadText(const String& file) {
  std::ifstream in(ToUtf8(file), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return FromUtf8(bytes);
}

// The handlers the files name, as the program that owns them would bind them.
TEventHandlers Handlers() {
  TEventHandlers h;
  h.Add(u"FormCreate", TNotifyEvent([](TObject*) {}));
  h.Add(u"SaveButtonClick", TNotifyEvent([](TObject*) {}));
  h.Add(u"FormContextPopup", TContextPopupEvent([](TObject*, TPoint, bool&) {}));
  h.Add(u"FormMouseActivate",
        TMouseActivateEvent([](TObject*, TMouseButton, TShiftState, int, int, int, TMouseActivate&) {}));
  return h;
}

// Reads a file whose top object is of the program's own form class into a TForm.
std::unique_ptr<TForm> Load(const String& text) {
  String body = text;
  size_t start = 0, length = 0;
  EXPECT_TRUE(FindObjectTextClassName(body, start, length));
  body.replace(start, length, u"TForm");
  auto form = std::make_unique<TForm>(nullptr);
  const TEventHandlers handlers = Handlers();
  TObjectTextReadOptions options;
  options.Handlers = &handlers;
  ObjectTextToComponent(body, form.get(), options);
  return form;
}

template <class T>
T* Find(TForm* form, const char16_t* name) {
  auto* c = dynamic_cast<T*>(form->FindComponent(name));
  EXPECT_NE(c, nullptr) << ToUtf8(String(name));
  return c;
}

TEST_F(TDesignerFormsTest, DesignerFilesReadWithoutComplaintAndWriteBackStably) {
  for (const char* name : {"DesignerClassicForm.txt", "DesignerAnchoredForm.txt", "SampleForm.txt"}) {
    SCOPED_TRACE(name);
    const String text = ReadText(DataFile(name));
    ASSERT_FALSE(text.empty());
    std::unique_ptr<TForm> form;
    ASSERT_NO_THROW(form = Load(text));
    const String written = ComponentToObjectText(form.get());
    std::unique_ptr<TForm> again;
    ASSERT_NO_THROW(again = Load(written));
    EXPECT_EQ(ComponentToObjectText(again.get()), written);
    form->Show();
    Pump();
  }
}

TEST_F(TDesignerFormsTest, TheClassicFormKeepsWhatItsDesignerWrote) {
  auto form = Load(ReadText(DataFile("DesignerClassicForm.txt")));
  EXPECT_FALSE(form->Ctl3D());
  EXPECT_FALSE(form->OldCreateOrder());
  EXPECT_EQ(form->TextHeight(), 13);
  EXPECT_EQ(form->Font()->Charset(), 0);  // ANSI_CHARSET
  auto* header = Find<TPanel>(form.get(), u"HeaderPanel");
  EXPECT_EQ(header->BorderStyle(), bsSingle);
  EXPECT_FALSE(header->ParentCtl3D());
  EXPECT_EQ(header->Font()->Charset(), DEFAULT_CHARSET);
  auto* body = Find<TPanel>(form.get(), u"BodyPanel");
  EXPECT_EQ(body->DragMode(), dmAutomatic);
  EXPECT_EQ(body->DragCursor(), crHandPoint);
  EXPECT_TRUE(body->UseDockManager());
  auto* name = Find<TEdit>(form.get(), u"NameEdit");
  EXPECT_EQ(name->ImeMode(), imClose);
  EXPECT_EQ(name->ImeName(), u"Chinese (Simplified) - Microsoft Pinyin");
  auto* city = Find<TEdit>(form.get(), u"CityEdit");
  EXPECT_EQ(city->Font()->Charset(), 134);  // GB2312_CHARSET
  EXPECT_EQ(city->Font()->Name(), u"\u5B8B\u4F53");
  EXPECT_FALSE(Find<TLabel>(form.get(), u"CityLabel")->ParentBiDiMode());
  EXPECT_EQ(form->PopupMenu(), Find<TPopupMenu>(form.get(), u"FormMenu"));
  // Charsets are written by name, as the designer does.
  const String written = ComponentToObjectText(form.get());
  EXPECT_NE(written.find(u"Font.Charset = GB2312_CHARSET"), String::npos);
  EXPECT_NE(written.find(u"Font.Charset = ANSI_CHARSET"), String::npos);
}

TEST_F(TDesignerFormsTest, TheAnchoredFormKeepsBevelsDockingAndHandlers) {
  auto form = Load(ReadText(DataFile("DesignerAnchoredForm.txt")));
  EXPECT_TRUE(form->DoubleBuffered());
  EXPECT_EQ(form->DesignPixelsPerInch(), 120);
  EXPECT_TRUE(bool(form->OnContextPopup));
  EXPECT_TRUE(bool(form->OnMouseActivate));
  auto* query = Find<TEdit>(form.get(), u"QueryEdit");
  EXPECT_EQ(query->BorderStyle(), bsNone);
  EXPECT_EQ(query->BevelKind(), bkFlat);
  EXPECT_EQ(query->BevelInner(), bvNone);
  EXPECT_EQ(query->BevelOuter(), bvRaised);
  EXPECT_EQ(query->BevelEdges(), TBevelEdges{beBottom});
  EXPECT_EQ(query->BevelWidth(), 2);
  EXPECT_EQ(query->Width(), 273);  // not the ExplicitWidth the designer noted
  auto* result = Find<TPanel>(form.get(), u"ResultPanel");
  EXPECT_TRUE(result->DockSite());
  EXPECT_FALSE(result->UseDockManager());
  EXPECT_EQ(result->BevelKind(), bkTile);
  EXPECT_EQ(Find<TLabel>(form.get(), u"QueryLabel")->DragKind(), dkDock);
  Find<TImageList>(form.get(), u"Images");
}

TEST_F(TDesignerFormsTest, DesignerValuesOfTheWrongShapeAreStillErrors) {
  const char16_t* bad[] = {
      u"object F: TForm\n  ExplicitWidth = 'wide'\nend\n",
      u"object F: TForm\n  DesignSize = (\n    1)\nend\n",
      u"object F: TForm\n  Font.Charset = NO_SUCH_CHARSET\nend\n",
      u"object F: TForm\n  object M: TPopupMenu\n    Left = 'x'\n  end\nend\n",
  };
  for (const char16_t* text : bad) {
    SCOPED_TRACE(ToUtf8(String(text)));
    EXPECT_THROW(Load(text), Exception);
  }
}

}  // namespace
}  // namespace qx::test
