// The published properties of the window hook, the skin form and the
// title-bar controls. Every declared default is the value a new instance has.
#include "forms/uQxSkinFormsReg.h"

#include "controls/base/uQxSkinClasses.h"
#include "forms/uQxFormBorder.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinMainMenu.h"
#include "forms/uQxSkinNCButton.h"
#include "forms/uQxSkinRes.h"
#include "platform/vcl/TypInfo.h"
#include "popups/uQxSkinMenu.h"

namespace qx {

namespace {

// Registers each class after the class it names as its parent: TQxHookWindowProc before
// TQxSkinForm, and TQxSkinNCCtrlBase before the buttons and the title-bar menu item. In every
// property chain, a Stored call that follows a property applies to that property.
void RegisterAll() {
  // This class declares no properties of its own here. It is listed so that TQxSkinForm can name
  // it as its parent.
  RegisterClass<TQxHookWindowProc>(u"TQxHookWindowProc", u"TComponent");

  // The form reaches these three settings through its Options persistent property. That property
  // has no setter, so reading fills the form's own options object in place.
  RegisterClass<TQxSkinFormOptions>(u"TQxSkinFormOptions", u"TPersistent")
      .NoFactory()
      .Bool(u"MinimizeToTaskbar", &TQxSkinFormOptions::MinimizeToTaskbar, &TQxSkinFormOptions::SetMinimizeToTaskbar,
            false)
      .Bool(u"HideInTaskbar", &TQxSkinFormOptions::HideInTaskbar, &TQxSkinFormOptions::SetHideInTaskbar, false)
      .Enum(u"DragFullWindows", kDragFullWindowsKindNames, &TQxSkinFormOptions::DragFullWindows,
            &TQxSkinFormOptions::SetDragFullWindows, wkSystem);

  // The title-bar main menu settings: the position is made at (5, 5) on the
  // left and stored where it differs; the pictures' image where it differs.
  using MM = TQxSkinMainMenu;
  // MainMenu and MenuSkin are component references. Their setters put the free notification on the
  // skin form, which then calls ComponentGone to clear the reference. Space is the gap CreateItems
  // leaves between title-bar items, and changing it rebuilds the items. HotColor and PressColor
  // fill a hot or pressed item at half alpha.
  RegisterClass<MM>(u"TQxSkinMainMenu", u"TPersistent")
      .NoFactory()
      .Component(u"MainMenu", u"TMainMenu", &MM::MainMenu, &MM::SetMainMenu)
      .Component(u"MenuSkin", u"TQxSkinMenu", &MM::MenuSkin, &MM::SetMenuSkin)
      .Font(u"Font", &MM::Font)
      .Persistent(u"Pos", &MM::Pos, u"TNCCtrlPos")
      .Persistent(u"Pictures", &MM::Pictures, u"TQxOwnedPictures")
      .Color(u"HotColor", &MM::HotColor, &MM::SetHotColor, 11463932)
      .Color(u"PressColor", &MM::PressColor, &MM::SetPressColor, 8184058)
      .Int(u"Space", &MM::Space, &MM::SetSpace, 8);

  using F = TQxSkinForm;
  // The registration is kept in a variable and its properties are chained on the next line. Later
  // classes can then name TQxSkinForm as their parent.
  auto form = RegisterClass<F>(u"TQxSkinForm", u"TQxHookWindowProc");
  // About is declared but never written, because of Stored(false). Setting ImageBorder moves the
  // free notification and the form link from the old border to the new one. At run time, with the
  // target form visible and its handle made, the new border is framed, checked for alpha and shown
  // at once.
  form.Enum(u"About", kQxAboutInfoNames, &F::About, &F::SetAbout, aiQxSkinComponent)
      .Stored(false)
      .Bool(u"FlatFrame", &F::FlatFrame, &F::SetFlatFrame, false)
      .Int(u"TitleHeight", &F::TitleHeight, &F::SetTitleHeight, 27)
      .Color(u"TitlerColor", &F::TitlerColor, &F::SetTitlerColor, 16761926)
      .Color(u"Color", &F::Color, &F::SetColor, 15920353)
      .Persistent(u"Options", &F::Options, u"TQxSkinFormOptions")
      .Bool(u"RoundWindow", &F::RoundWindow, &F::SetRoundWindow, true)
      .Int(u"FramWidth", &F::FramWidth, &F::SetFramWidth, 2)
      .Color(u"FrameColor", &F::FrameColor, &F::SetFrameColor, 0)
      .Enum(u"FillStyle", kQxFillStyleNames, &F::FillStyle, &F::SetFillStyle, mfsBlur)
      .Int(u"HitTestWidth", &F::HitTestWidth, &F::SetHitTestWidth, 5)
      .Bool(u"EraseBackGround", &F::EraseBackGround, &F::SetEraseBackGround, false)
      .Int(u"GradientHeight", &F::GradientHeight, &F::SetGradientHeight, 168)
      .Str(u"CustomPicture", &F::CustomPicture, &F::SetCustomPicture)
      .Enum(u"Style", kQxSkinStyleNames, &F::Style, &F::SetStyle, ssColor)
      .Bool(u"ActiveGradient", &F::ActiveGradient, &F::SetActiveGradient, true)
      .Component(u"SkinRes", u"TQxSkinRes", &F::SkinRes, &F::SetSkinRes)
      .Event(u"Changed", &F::Changed)
      .Bool(u"DoubleFrame", &F::DoubleFrame, &F::SetDoubleFrame, true)
      .Bool(u"KeepTitlerColor", &F::KeepTitlerColor, &F::SetKeepTitlerColor, false)
      .Bool(u"KeepFrameColor", &F::KeepFrameColor, &F::SetKeepFrameColor, false)
      .Component(u"ImageBorder", u"TQxFormLayerBorder", &F::ImageBorder, &F::SetImageBorder)
      .Persistent(u"MainMenu", &F::MainMenu, u"TQxSkinMainMenu");

  // Positions: a control is made with its own values, and a form stores
  // exactly the values that differ from them.
  RegisterClass<TNCCtrlPos>(u"TNCCtrlPos", u"TPersistent")
      .NoFactory()
      .Enum(u"Align", kNCCtrlAlignNames, &TNCCtrlPos::Align, &TNCCtrlPos::SetAlign)
      .Stored([](TNCCtrlPos* p) { return p->AlignStored(); })
      .Int(u"XValue", &TNCCtrlPos::XValue, &TNCCtrlPos::SetXValue)
      .Stored([](TNCCtrlPos* p) { return p->XValueStored(); })
      .Int(u"YValue", &TNCCtrlPos::YValue, &TNCCtrlPos::SetYValue)
      .Stored([](TNCCtrlPos* p) { return p->YValueStored(); })
      .Bool(u"UseDefault", &TNCCtrlPos::UseDefault, &TNCCtrlPos::SetUseDefault)
      .Stored([](TNCCtrlPos* p) { return p->UseDefaultStored(); });

  using N = TQxSkinNCCtrlBase;
  // The base of every title-bar control. It is the shared parent for the custom button and,
  // through it, for the system buttons and the menu items.
  auto base = RegisterClass<N>(u"TQxSkinNCCtrlBase", u"TComponent");
  // As on the form, About carries Stored(false) and is never written. PutSide defaults to skdTop,
  // and Pos is the control's own TNCCtrlPos, which stores only the values that differ.
  base.NoFactory()
      .Enum(u"About", kQxAboutInfoNames, &N::About, &N::SetAbout, aiQxSkinComponent)
      .Stored(false)
      .Enum(u"PutSide", kSideKindNames, &N::PutSide, &N::SetPutSide, skdTop)
      .Persistent(u"Pos", &N::Pos, u"TNCCtrlPos")
      .Event(u"OnLMouseDown", &N::OnLMouseDown)
      .Event(u"OnLMouseUp", &N::OnLMouseUp)
      .Event(u"OnMouseEnter", &N::OnMouseEnter)
      .Event(u"OnMouseLeave", &N::OnMouseLeave)
      .Event(u"OnDPIChanged", &N::OnDPIChanged)
      .Str(u"Hint", &N::Hint, &N::SetHint)
      .Bool(u"Visible", &N::Visible, &N::SetVisible, true);

  using B = TQxSkinCustomNCButton;
  // The button behaviour is shared by the captioned buttons and the system buttons. GroupIndex is
  // the field the title-bar menu sets on each of its items.
  RegisterClass<B>(u"TQxSkinCustomNCButton", u"TQxSkinNCCtrlBase")
      .NoFactory()
      .Bool(u"AllowAllUp", &B::AllowAllUp, &B::SetAllowAllUp, false)
      .Persistent(u"Picture", &B::Picture, u"TQxOwnedPictures")
      .Cursor(u"Cursor", &B::Cursor, &B::SetCursor, 0)
      .Bool(u"Down", &B::Down, &B::SetDown, false)
      .Int(u"GroupIndex", &B::GroupIndex, &B::SetGroupIndex, 0)
      .Bool(u"Enabled", &B::Enabled, &B::SetEnabled, true)
      .Event(u"OnClick", &B::OnClick);

  // The caption properties use TQxSkinCustomNCButton's accessors, which this class inherits.
  // TQxSkinSystemButton, registered from the same parent, does not get them.
  RegisterClass<TQxSkinNCButton>(u"TQxSkinNCButton", u"TQxSkinCustomNCButton")
      .Str(u"Caption", &B::Caption, &B::SetCaption)
      .Persistent(u"CaptionOffset", &B::CaptionOffset, u"TQxOffset")
      .Font(u"Font", &B::Font)
      .Font(u"HotFont", &B::HotFont);

  using S = TQxSkinSystemButton;
  // Kind defaults to bkClose. Each image name is declared with std::nullopt in place of a default
  // value.
  RegisterClass<S>(u"TQxSkinSystemButton", u"TQxSkinCustomNCButton")
      .Enum(u"Kind", kSystemButtonKindNames, &S::Kind, &S::SetKind, bkClose)
      .Str(u"CloseImage", &S::CloseImage, &S::SetCloseImage, std::nullopt)
      .Str(u"MinimizeImage", &S::MinimizeImage, &S::SetMinimizeImage, std::nullopt)
      .Str(u"MaximizeImage", &S::MaximizeImage, &S::SetMaximizeImage, std::nullopt)
      .Str(u"RestoresizeImage", &S::RestoresizeImage, &S::SetRestoresizeImage, std::nullopt);

  // Made by the title-bar menu at run time, never written with a form.
  RegisterClass<TQxSkinNCMenuItem>(u"TQxSkinNCMenuItem", u"TQxSkinNCButton").NoFactory();
}

}  // namespace

// RegisterAll is not run here. It is handed to AddClassRegistration, and the layered-border
// classes are registered next.
void RegisterSkinFormClasses() {
  AddClassRegistration(&RegisterAll);
  RegisterFormBorderClasses();
}

}  // namespace qx
