// The settings objects (glow, text, caption, offset): Assign copies values,
// setters notify only on a change, and the registered defaults are those of a
// new instance.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/uQxFoundationReg.h"
#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/TypInfo.h"

namespace qx {
namespace {

// A fresh light differs from the source in all three values, so the target's handler is expected
// three times, each time with the target as sender. Assigning an unrelated settings type throws.
TEST(FoundationSettings, LightAssignCopiesActiveColourAndBlurRadius) {
  TQxLightClass source, target;
  source.SetActive(true);
  source.SetColor(clRed);
  source.SetBlurRadius(5);
  int notified = 0;
  target.SetOnChanged([&](TObject* sender) {
    EXPECT_EQ(sender, &target);
    ++notified;
  });
  target.Assign(&source);
  EXPECT_TRUE(target.Active());
  EXPECT_EQ(target.Color(), clRed);
  EXPECT_EQ(target.BlurRadius(), 5);
  EXPECT_EQ(notified, 3);
  TQxOffset other;
  EXPECT_THROW(target.Assign(&other), Exception);
}

// All four objects share one counter. The counter is reset per case, so each case counts only its
// own calls.
TEST(FoundationSettings, SettersNotifyOnlyWhenTheValueChanges) {
  TQxLightClass light;
  TQxTextObj text;
  TQxCaption caption;
  TQxOffset offset;
  int notified = 0;
  auto count = [&](TObject*) { ++notified; };
  light.SetOnChanged(count);
  text.SetOnChanged(count);
  caption.SetOnChanged(count);
  offset.SetOnChanged(count);
  struct Case {
    const char* what;
    std::function<void()> same;
    std::function<void()> differ;
  };
  // Each "same" value is the one a new object already holds: blur radius 1, inactive, this colour
  // number, empty text, visible, zero offsets. Each "differ" value changes exactly one property.
  const Case cases[] = {
      {"BlurRadius", [&] { light.SetBlurRadius(1); }, [&] { light.SetBlurRadius(2); }},
      {"Active", [&] { light.SetActive(false); }, [&] { light.SetActive(true); }},
      {"Color", [&] { light.SetColor(16777214); }, [&] { light.SetColor(clBlue); }},
      {"Text", [&] { text.SetText(u""); }, [&] { text.SetText(u"a"); }},
      {"Visible", [&] { text.SetVisible(true); }, [&] { text.SetVisible(false); }},
      {"OffsetX", [&] { caption.SetOffsetX(0); }, [&] { caption.SetOffsetX(3); }},
      {"OffsetY", [&] { caption.SetOffsetY(0); }, [&] { caption.SetOffsetY(3); }},
      {"X", [&] { offset.SetX(0); }, [&] { offset.SetX(4); }},
      {"Y", [&] { offset.SetY(0); }, [&] { offset.SetY(4); }},
  };
  for (const Case& c : cases) {
    notified = 0;
    // Setting the value already held must stay silent.
    c.same();
    EXPECT_EQ(notified, 0) << c.what;
    // A real change must call the handler exactly once.
    c.differ();
    EXPECT_EQ(notified, 1) << c.what;
  }
}

// SetLight copies the given light's values into the light the text already owns, so Light()
// returns the same object before and after.
TEST(FoundationSettings, TextObjectOwnsItsLightAndCopiesIntoIt) {
  TQxTextObj text;
  TQxLightClass* owned = text.Light();
  TQxLightClass given;
  given.SetColor(clLime);
  given.SetBlurRadius(4);
  text.SetLight(&given);
  // The pointer is unchanged, so callers holding the owned light keep a valid object.
  EXPECT_EQ(text.Light(), owned);
  EXPECT_EQ(owned->Color(), clLime);
  EXPECT_EQ(owned->BlurRadius(), 4);
  // The light reports to nobody until its owner wires it.
  int textNotified = 0;
  text.SetOnChanged([&](TObject*) { ++textNotified; });
  owned->SetActive(true);
  EXPECT_EQ(textNotified, 0);
}

// Assign takes text, visibility, light and font from the source. The target's own offsets survive:
// X stays 1 and Y stays 0, although the source holds 5 and 6.
TEST(FoundationSettings, CaptionAssignCopiesTextLightAndFontButKeepsOffsets) {
  TQxCaption source, target;
  source.SetText(u"确定");
  source.SetVisible(false);
  source.Light()->SetBlurRadius(3);
  source.Light()->SetActive(true);
  source.Font()->SetName(u"Arial");
  source.Font()->SetSize(14);
  source.SetOffsetX(5);
  source.SetOffsetY(6);
  target.SetOffsetX(1);
  target.Assign(&source);
  EXPECT_EQ(target.Text(), u"确定");
  EXPECT_FALSE(target.Visible());
  EXPECT_TRUE(target.Light()->Active());
  EXPECT_EQ(target.Light()->BlurRadius(), 3);
  EXPECT_EQ(target.Font()->Name(), u"Arial");
  EXPECT_EQ(target.Font()->Size(), 14);
  EXPECT_EQ(target.OffsetX(), 1);
  EXPECT_EQ(target.OffsetY(), 0);
  // Any change of the owned font notifies the caption's owner.
  int notified = 0;
  target.SetOnChanged([&](TObject*) { ++notified; });
  target.Font()->SetColor(clRed);
  EXPECT_GE(notified, 1);
  notified = 0;
  // Unlike the plain setters, SetFont is expected to notify even when the font values are already
  // equal.
  target.SetFont(source.Font());
  EXPECT_GE(notified, 1);  // notifies even without a difference
}

// Classes are registered first so each instance has type information. Every property that declares
// a default must already hold it in a fresh instance.
TEST(FoundationSettings, RegisteredDefaultsAreThoseOfANewInstance) {
  RegisterFoundationClasses();
  TQxLightClass light;
  TQxTextObj text;
  TQxCaption caption;
  TQxOffset offset;
  TPngPictures strip;
  TPngPicturesEx stripEx;
  for (TObject* instance : std::initializer_list<TObject*>{&light, &text, &caption, &offset, &strip, &stripEx}) {
    TClass cls = instance->ClassType();
    ASSERT_NE(cls, nullptr);
    for (const TPropInfo* p : cls->Properties()) {
      if (p->HasDefault()) {
        EXPECT_TRUE(p->IsDefault(instance)) << ToUtf8(cls->Name + u"." + p->Name);
      }
    }
  }
  // Offsets and the strip's frame indexes have no declared default: always stored.
  EXPECT_FALSE(GetPropInfo(&offset, u"X")->HasDefault());
  EXPECT_FALSE(GetPropInfo(&strip, u"Count")->HasDefault());
  EXPECT_TRUE(GetPropInfo(&strip, u"MultiLineMode")->HasDefault());
  // The colour's stored default text is the same number the setter test uses as the unchanged
  // colour.
  EXPECT_EQ(GetPropValueText(&light, u"Color"), u"16777214");
}

}  // namespace
}  // namespace qx
