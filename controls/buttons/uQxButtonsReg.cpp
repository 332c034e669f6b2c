// The published properties of the buttons and toggles. Every declared default
// is the value a new instance has. Values an instance is made with that its
// class cannot declare (a strip's image, an offset, a box's image ID, the
// switch's captions) are left out of a form exactly when they still hold
// them, so any other value, empty included, is stored and read back.
#include "controls/buttons/uQxButtonsReg.h"

#include "controls/base/uQxSkinClasses.h"
#include "controls/buttons/uQxSkinButton.h"
#include "controls/buttons/uQxSkinCheckBox.h"
#include "controls/buttons/uQxSkinRadioBox.h"
#include "controls/buttons/uQxSkinSwitchButton.h"

namespace qx::detail {

namespace {

// The BiDiMode names every class registered below publishes with bdLeftToRight as its declared
// default.
const std::vector<String> kBiDiModeNames = {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign",
                                            u"bdRightToLeftReadingOnly"};

// The strip properties shared by the push, image and tool buttons. Pictures, Layers and
// LayersOffset are sub-objects published without setters, so a form reads into the instance's own
// objects.
template <class C>
void PublishStrip(TClassBuilder<C>& builder) {
  builder.Persistent(u"Pictures", &C::Pictures, u"TPngPictures")
      .Bool(u"LayerMode", &C::LayerMode, &C::SetLayerMode, false)
      .Persistent(u"Layers", &C::Layers, u"TPngPictures")
      .Persistent(u"LayersOffset", &C::LayersOffset, u"TQxBtnItemOffset")
      .Component(u"DropdownMenu", u"TPopupMenu", &C::DropdownMenu, &C::SetDropdownMenu);
}

// The caption and image offsets, published for the image, tool and animate buttons but not for the
// push button, whose caption is laid out in its face.
template <class C>
void PublishPlacement(TClassBuilder<C>& builder) {
  builder.Persistent(u"CaptionOffset", &C::CaptionOffset, u"TQxBtnItemOffset")
      .Persistent(u"ImageOffset", &C::ImageOffset, u"TQxBtnItemOffset");
}

// Registered first by RegisterButtonClassInfo; the later registrations name TQxBtnItemOffset as a
// property type and TQxSkinCustomButton as a parent.
void RegisterCore() {
  // Stored whenever they differ from the values the offset was made with.
  RegisterClass<TQxBtnItemOffset>(u"TQxBtnItemOffset", u"TPersistent")
      .Int(u"X", &TQxBtnItemOffset::X, &TQxBtnItemOffset::SetX)
      .Stored([](TQxBtnItemOffset* o) { return o->X() != o->DefaultX(); })
      .Int(u"Y", &TQxBtnItemOffset::Y, &TQxBtnItemOffset::SetY)
      .Stored([](TQxBtnItemOffset* o) { return o->Y() != o->DefaultY(); });
  // The image is stored whenever it differs from the one made at construction.
  RegisterClass<TQxOwnedPictures>(u"TQxOwnedPictures", u"TPngPictures")
      .Str(u"Image", &TPngPictures::Image, &TPngPictures::SetImage, std::nullopt)
      .Stored([](TQxOwnedPictures* p) { return p->Image() != p->ConstructedImage(); });

  using B = TQxSkinCustomButton;
  // Down, Caption and HotFont carry no declared default, unlike the other plain properties here.
  // Caption, BiDiMode and TabStop go through the TControl and TWinControl accessors, so they read
  // and write the base controls' values.
  RegisterClass<B>(u"TQxSkinCustomButton", u"TQxSkinCustomControl")
      .NoFactory()
      .Bool(u"AutoInvalidate", &B::AutoInvalidate, &B::SetAutoInvalidate, true)
      .Bool(u"AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp, false)
      .Bool(u"IgnoreMouse", &B::IgnoreMouse, &B::SetIgnoreMouse, false)
      .Bool(u"CycleDownClick", &B::CycleDownClick, &B::SetCycleDownClick, false)
      .Bool(u"WordWrap", &B::WordWrap, &B::SetWordWrap, false)
      .Bool(u"Down", &B::Down, &B::SetDown)
      .Font(u"HotFont", &B::HotFont)
      .Int(u"GroupIndex", &B::GroupIndex, &B::SetGroupIndex, 0)
      .Persistent(u"DropdownMenuOffset", &B::DropdownMenuOffset, u"TQxBtnItemOffset")
      .Int(u"PressedOffset", &B::PressedOffset, &B::SetPressedOffset, 1)
      .Bool(u"CanFocused", &B::CanFocused, &B::SetCanFocused, true)
      .Bool(u"Default", &B::Default, &B::SetDefault, false)
      .Bool(u"Cancel", &B::Cancel, &B::SetCancel, false)
      .Int(u"ModalResult", &B::ModalResult, &B::SetModalResult, 0)
      .Bool(u"ShowFocusFrame", &B::ShowFocusFrame, &B::SetShowFocusFrame, false)
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Enum(u"BiDiMode", kBiDiModeNames, &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Event(u"OnCustomPaint", &B::OnCustomPaint)
      .Event(u"OnCycleDownClick", &B::OnCycleDownClick);
}

void RegisterButtons() {
  // The builder is kept so the shared helpers and the class's own properties extend the same
  // registration.
  auto button = RegisterClass<TQxSkinButton>(u"TQxSkinButton", u"TQxSkinCustomButton");
  PublishStrip(button);
  // Declared true to match the push button's constructor, which turns the caption on; the other
  // buttons declare false.
  button.Bool(u"CaptionVisible", &TQxSkinButton::CaptionVisible, &TQxSkinButton::SetCaptionVisible, true);

  auto image = RegisterClass<TQxSkinImageButton>(u"TQxSkinImageButton", u"TQxSkinCustomButton");
  PublishStrip(image);
  PublishPlacement(image);
  image.Bool(u"Streach", &TQxSkinImageButton::Streach, &TQxSkinImageButton::SetStreach, false)
      .Bool(u"CaptionVisible", &TQxSkinImageButton::CaptionVisible, &TQxSkinImageButton::SetCaptionVisible, false);

  using T = TQxSkinToolButton;
  auto tool = RegisterClass<T>(u"TQxSkinToolButton", u"TQxSkinCustomButton");
  PublishStrip(tool);
  PublishPlacement(tool);
  // Image is a plain string with no declared default; Light is a sub-object whose assignment
  // copies settings.
  tool.Bool(u"CaptionVisible", &T::CaptionVisible, &T::SetCaptionVisible, false)
      .Str(u"Image", &T::Image, &T::SetImage)
      .Persistent(u"Light", &T::Light, u"TQxLightClass");

  // Registered before the animate button, which publishes it as its Animate property; Picture and
  // Count declare no default.
  RegisterClass<TQxAnimatePicture>(u"TQxAnimatePicture", u"TPersistent")
      .Str(u"Picture", &TQxAnimatePicture::Picture, &TQxAnimatePicture::SetPicture)
      .Int(u"Count", &TQxAnimatePicture::Count, &TQxAnimatePicture::SetCount);
  using A = TQxSkinAnimateButton;
  auto animate = RegisterClass<A>(u"TQxSkinAnimateButton", u"TQxSkinCustomButton");
  PublishPlacement(animate);
  animate.Bool(u"CaptionVisible", &A::CaptionVisible, &A::SetCaptionVisible, false)
      .Persistent(u"Animate", &A::Animate, u"TQxAnimatePicture")
      .Int(u"AnimateSpeed", &A::AnimateSpeed, &A::SetAnimateSpeed, 80);

  RegisterClass<TQxURLHotFont>(u"TQxURLHotFont", u"TFont")
      .Color(u"Color", &TFont::Color, &TFont::SetColor, clBlue);
  // Declares crHandPoint as the link's Cursor default and adds FontHot, a TQxURLHotFont.
  RegisterClass<TQxURLButton>(u"TQxURLButton", u"TQxSkinLabel")
      .Cursor(u"Cursor", &TControl::Cursor, &TControl::SetCursor, crHandPoint)
      .Font(u"FontHot", &TQxURLButton::FontHot);
}

void RegisterToggles() {
  using C = TQxSkinCheckBox;
  // Unlike the buttons' strips, the check box's Pictures is a plain string; std::nullopt declares
  // no default, so the Stored test alone decides whether it is written.
  RegisterClass<C>(u"TQxSkinCheckBox", u"TQxSkinCustomControl")
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Str(u"Pictures", &C::Pictures, &C::SetPictures, std::nullopt)
      .Stored([](C* c) { return c->Pictures() != kCheckBoxPictures; })
      .Bool(u"Checked", &C::Checked, &C::SetChecked, false)
      .Persistent(u"Light", &C::Light, u"TQxLightClass")
      .Enum(u"BiDiMode", kBiDiModeNames, &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Event(u"OnChanged", &C::OnChanged);

  using R = TQxSkinRadioBox;
  // Registered like the check box, with GroupIndex added at a declared 0.
  RegisterClass<R>(u"TQxSkinRadioBox", u"TQxSkinCustomControl")
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Str(u"Pictures", &R::Pictures, &R::SetPictures, std::nullopt)
      .Stored([](R* r) { return r->Pictures() != kRadioBoxPictures; })
      .Bool(u"Checked", &R::Checked, &R::SetChecked, false)
      .Persistent(u"Light", &R::Light, u"TQxLightClass")
      .Int(u"GroupIndex", &R::GroupIndex, &R::SetGroupIndex, 0)
      .Enum(u"BiDiMode", kBiDiModeNames, &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Event(u"OnChanged", &R::OnChanged);

  using S = TQxSkinSwitchButton;
  // Both strips are sub-objects; each caption is written only when it differs from its constant,
  // so an empty caption survives a save and load.
  RegisterClass<S>(u"TQxSkinSwitchButton", u"TQxSkinCustomControl")
      .Bool(u"CanFocused", &S::CanFocused, &S::SetCanFocused, true)
      .Persistent(u"ImageOFF", &S::ImageOFF, u"TPngPictures")
      .Persistent(u"ImageON", &S::ImageON, u"TPngPictures")
      .Bool(u"Checked", &S::Checked, &S::SetChecked, false)
      .Bool(u"CaptionVisible", &S::CaptionVisible, &S::SetCaptionVisible, false)
      .Str(u"CaptionOFF", &S::CaptionOFF, &S::SetCaptionOFF, std::nullopt)
      .Stored([](S* s) { return s->CaptionOFF() != kSwitchCaptionOFF; })
      .Str(u"CaptionON", &S::CaptionON, &S::SetCaptionON, std::nullopt)
      .Stored([](S* s) { return s->CaptionON() != kSwitchCaptionON; })
      .Enum(u"CaptionAlign", kQxSwitchButtonCaptionAlignNames, &S::CaptionAlign, &S::SetCaptionAlign, sbcaLeft)
      .Enum(u"BiDiMode", kBiDiModeNames, &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Event(u"CustomDraw", &S::CustomDraw)
      .Event(u"OnChanged", &S::OnChanged);
}

}  // namespace

// Core first, then the buttons and toggles that refer to its classes.
void RegisterButtonClassInfo() {
  RegisterCore();
  RegisterButtons();
  RegisterToggles();
}

}  // namespace qx::detail
