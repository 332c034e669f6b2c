// The published properties of the foundation's persistent classes. Every
// declared default is the value a new instance has; properties without one
// (the strip's frame indexes and Active, the offsets) are always stored.
#include "foundation/uQxFoundationReg.h"

#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/StdReg.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

namespace {

void RegisterAll() {
  RegisterClass<TQxLightClass>(u"TQxLightClass", u"TPersistent")
      .Int(u"BlurRadius", &TQxLightClass::BlurRadius, &TQxLightClass::SetBlurRadius, 1)
      .Bool(u"Active", &TQxLightClass::Active, &TQxLightClass::SetActive, false)
      .Color(u"Color", &TQxLightClass::Color, &TQxLightClass::SetColor, 16777214);
  RegisterClass<TQxTextObj>(u"TQxTextObj", u"TPersistent")
      .Persistent(u"Light", &TQxTextObj::Light, u"TQxLightClass")
      .Str(u"Text", &TQxTextObj::Text, &TQxTextObj::SetText)
      .Bool(u"Visible", &TQxTextObj::Visible, &TQxTextObj::SetVisible, true);
  RegisterClass<TQxCaption>(u"TQxCaption", u"TQxTextObj")
      .Int(u"OffsetX", &TQxCaption::OffsetX, &TQxCaption::SetOffsetX, 0)
      .Int(u"OffsetY", &TQxCaption::OffsetY, &TQxCaption::SetOffsetY, 0)
      .Font(u"Font", &TQxCaption::Font);
  RegisterClass<TQxOffset>(u"TQxOffset", u"TPersistent")
      .Int(u"X", &TQxOffset::X, &TQxOffset::SetX)
      .Int(u"Y", &TQxOffset::Y, &TQxOffset::SetY);
  RegisterClass<TPngPictures>(u"TPngPictures", u"TPersistent")
      .Bool(u"Active", &TPngPictures::Active, &TPngPictures::SetActive)
      .Bool(u"MultiLineMode", &TPngPictures::MultiLineMode, &TPngPictures::SetMultiLineMode, false)
      .Str(u"Image", &TPngPictures::Image, &TPngPictures::SetImage)
      .Int(u"Normal", &TPngPictures::Normal, &TPngPictures::SetNormal)
      .Int(u"Hot", &TPngPictures::Hot, &TPngPictures::SetHot)
      .Int(u"Disable", &TPngPictures::Disable, &TPngPictures::SetDisable)
      .Int(u"Count", &TPngPictures::Count, &TPngPictures::SetCount)
      .Int(u"Pressed", &TPngPictures::Pressed, &TPngPictures::SetPressed)
      .Event(u"PicturesChanged", &TPngPictures::PicturesChanged, &TPngPictures::SetPicturesChanged);
  RegisterClass<TPngPicturesEx>(u"TPngPicturesEx", u"TPngPictures");
}

// Linked into a program, the unit joins the framework's registration units by itself.
const bool kAdded = (AddClassRegistration(&RegisterAll), true);

}  // namespace

void RegisterFoundationClasses() {
  (void)kAdded;
  RegisterVisualClasses();  // TFont and the framework's classes first
  AddClassRegistration(&RegisterAll);
  RegisterStandardClasses();
}

}  // namespace qx
