// The sample forms of buttons and toggles: read from object text they carry
// their published properties (references, offsets, strips, captions) into the
// controls, and written back they give the very same text.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ButtonFixtures.h"
#include "controls/buttons/uQxSkinButton.h"
#include "controls/buttons/uQxSkinCheckBox.h"
#include "controls/buttons/uQxSkinRadioBox.h"
#include "controls/buttons/uQxSkinSwitchButton.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

// Fixture that reads the sample forms stored as object text and looks up their components by name
// with a checked type.
class ButtonForms : public TSkinTest {
 protected:
  // The sample read into a TForm (the file names its own form class).
  std::unique_ptr<TForm> Load(const char* name, std::string& text) {
    // Samples are found through QX_TESTS_DIR when it is set and not empty, and otherwise through a
    // path relative to the working directory.
    const char* tests = std::getenv("QX_TESTS_DIR");
    const std::string dir = tests && *tests ? std::string(tests) + "/../apps/forms/" : std::string("apps/forms/");
    std::ifstream in(dir + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    EXPECT_FALSE(text.empty()) << name;
    // The text from the first colon to the end of the first line becomes " TForm", so the sample
    // loads into a plain TForm. The rewritten text is handed back, and it is what the round-trip
    // tests compare against.
    const size_t colon = text.find(':');
    text.replace(colon + 1, text.find('\n') - colon - 1, " TForm");
    auto form = std::make_unique<TForm>(nullptr);
    ObjectTextToComponent(FromUtf8(text), form.get());
    return form;
  }
  template <class T>
  static T* Find(TForm* form, const char16_t* name) {
    // dynamic_cast gives null both for a missing name and for a component of another class; either
    // way the failure names the component.
    auto* c = dynamic_cast<T*>(form->FindComponent(name));
    EXPECT_NE(c, nullptr) << ToUtf8(name);
    return c;
  }
};

TEST_F(ButtonForms, ButtonsSampleCarriesItsPropertiesAndStreamsBackUnchanged) {
  std::string text;
  std::unique_ptr<TForm> form = Load("SkinButtons.txt", text);
  // Writing the loaded form back must give the rewritten text byte for byte before any property is
  // checked.
  EXPECT_EQ(ToUtf8(ComponentToObjectText(form.get())), text);

  auto* ok = Find<TQxSkinButton>(form.get(), u"OkButton");
  EXPECT_TRUE(ok->Default());
  EXPECT_EQ(ok->ModalResult(), mrOk);
  EXPECT_TRUE(Find<TQxSkinButton>(form.get(), u"CancelButton")->Cancel());
  EXPECT_EQ(Find<TQxSkinButton>(form.get(), u"MenuButton")->DropdownMenu(),
            Find<TPopupMenu>(form.get(), u"MorePopup"));
  EXPECT_TRUE(Find<TQxSkinButton>(form.get(), u"WideButton")->WordWrap());
  EXPECT_TRUE(Find<TQxSkinButton>(form.get(), u"LeftButton")->Down());
  EXPECT_EQ(Find<TQxSkinButton>(form.get(), u"RightButton")->GroupIndex(), 1);
  auto* search = Find<TQxSkinToolButton>(form.get(), u"SearchTool");
  EXPECT_EQ(search->Image(), u"QxSkinSearch_icon");
  EXPECT_EQ(search->CaptionOffset()->X(), 26);
  EXPECT_TRUE(search->Light()->Active());
  auto* image = Find<TQxSkinImageButton>(form.get(), u"FlatImageButton");
  EXPECT_TRUE(image->Streach());
  EXPECT_EQ(image->Pictures()->Image(), u"QxSkinToolbtn");
  EXPECT_TRUE(Find<TQxURLButton>(form.get(), u"HelpLink")->FontHot()->Style() & fsUnderline);
}

TEST_F(ButtonForms, TogglesSampleCarriesItsPropertiesAndStreamsBackUnchanged) {
  std::string text;
  std::unique_ptr<TForm> form = Load("SkinToggles.txt", text);
  EXPECT_EQ(ToUtf8(ComponentToObjectText(form.get())), text);

  EXPECT_TRUE(Find<TQxSkinCheckBox>(form.get(), u"RememberBox")->Checked());
  EXPECT_EQ(Find<TQxSkinCheckBox>(form.get(), u"ArabicBox")->BiDiMode(), bdRightToLeft);
  EXPECT_TRUE(Find<TQxSkinRadioBox>(form.get(), u"MediumRadio")->Checked());
  EXPECT_FALSE(Find<TQxSkinRadioBox>(form.get(), u"SmallRadio")->Checked());
  auto* wifi = Find<TQxSkinSwitchButton>(form.get(), u"WifiSwitch");
  EXPECT_TRUE(wifi->Checked());
  EXPECT_EQ(wifi->CaptionON(), u"Wi-Fi on");
  auto* sound = Find<TQxSkinSwitchButton>(form.get(), u"SoundSwitch");
  EXPECT_EQ(sound->CaptionAlign(), sbcaRigth);
  // The sample keeps the switch's constructed OFF caption, which must still be there after
  // reading.
  EXPECT_EQ(sound->CaptionOFF(), u"\u5173\u95ED") << "the constructed caption is stored and read back";
}

// Values set back to what the class declares (or to empty) differ from what
// the controls are made with: they are stored and read back, not lost.
TEST_F(ButtonForms, ValuesUnlikeTheConstructedOnesStreamBack) {
  // Builds a form in code and sets values unlike the constructed ones: a (0, 0) drop-down offset,
  // empty image names, a FontHot colour of clWindowText, an empty OFF caption and the off strip as
  // ImageON. It writes the form out, reads it into a new form and checks that each value comes
  // back.
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName(u"Form1");
  auto* button = new TQxSkinButton(form.get());
  button->SetName(u"Button1");
  button->SetParent(form.get());
  TQxBtnItemOffset zero(nullptr, 0, 0);
  button->SetDropdownMenuOffset(&zero);
  button->Pictures()->SetImage(u"");
  auto* link = new TQxURLButton(form.get());
  link->SetName(u"Link1");
  link->SetParent(form.get());
  link->FontHot()->SetColor(clWindowText);
  auto* box = new TQxSkinCheckBox(form.get());
  box->SetName(u"Box1");
  box->SetParent(form.get());
  box->SetPictures(u"");
  auto* sw = new TQxSkinSwitchButton(form.get());
  sw->SetName(u"Switch1");
  sw->SetParent(form.get());
  sw->SetCaptionOFF(u"");
  sw->ImageON()->SetImage(u"QxSkinSwitch_off");

  const String text = ComponentToObjectText(form.get());
  auto again = std::make_unique<TForm>(nullptr);
  ObjectTextToComponent(text, again.get());
  auto* button2 = Find<TQxSkinButton>(again.get(), u"Button1");
  EXPECT_EQ(button2->DropdownMenuOffset()->X(), 0);
  EXPECT_EQ(button2->DropdownMenuOffset()->Y(), 0);
  EXPECT_EQ(button2->Pictures()->Image(), u"");
  EXPECT_EQ(Find<TQxURLButton>(again.get(), u"Link1")->FontHot()->Color(), clWindowText);
  EXPECT_EQ(Find<TQxSkinCheckBox>(again.get(), u"Box1")->Pictures(), u"");
  auto* sw2 = Find<TQxSkinSwitchButton>(again.get(), u"Switch1");
  EXPECT_EQ(sw2->CaptionOFF(), u"");
  // CaptionON was never changed, so it must read back as its constructed value.
  EXPECT_EQ(sw2->CaptionON(), u"\u5F00\u542F");
  EXPECT_EQ(sw2->ImageON()->Image(), u"QxSkinSwitch_off");
  // ImageOFF must read back as the same off strip that ImageON was set to.
  EXPECT_EQ(sw2->ImageOFF()->Image(), u"QxSkinSwitch_off");
}

}  // namespace
}  // namespace qx::test
