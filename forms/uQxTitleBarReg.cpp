// The published properties of the title-bar label, image and message, the
// alpha form, the size grip and edge docking. Declared defaults are the
// values a new instance has; values made at construction that the class
// cannot declare are stored always.
#include "controls/base/uQxSkinClasses.h"
#include "forms/uQxFormsReg.h"
#include "forms/uQxQQAlign.h"
#include "forms/uQxSkinAlphaForm.h"
#include "forms/uQxSkinNCImage.h"
#include "forms/uQxSkinNCLabel.h"
#include "forms/uQxSkinNCMessage.h"
#include "forms/uQxSkinSizeGrip.h"

namespace qx::detail {

namespace {
// Used by the Anchors sets of both the size grip and TQxQQAlign below.
const std::vector<String> kAnchorNames = {u"akLeft", u"akTop", u"akRight", u"akBottom"};
// Used only for the size grip's Align property.
const std::vector<String> kAlignNames = {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom"};
}  // namespace

void RegisterTitleBarClassInfo() {
  using L = TQxSkinNCLabel;
  // Caption's default is std::nullopt, while CaptureMouse, RenderText and MaxWidth declare the
  // values a new label has.
  RegisterClass<L>(u"TQxSkinNCLabel", u"TQxSkinNCCtrlBase")
      .Persistent(u"Light", &L::Light, u"TQxLightClass")
      .Enum(u"EllipsisPosition", kEllipsisPositionNames, &L::EllipsisPosition, &L::SetEllipsisPosition, epNone)
      // The caption is the form's at construction: always stored.
      .Str(u"Caption", &L::Caption, &L::SetCaption, std::nullopt)
      .Font(u"Font", &L::Font)
      .Bool(u"CaptureMouse", &L::CaptureMouse, &L::SetCaptureMouse, true)
      .Bool(u"RenderText", &L::RenderText, &L::SetRenderText, false)
      .Int(u"MaxWidth", &L::MaxWidth, &L::SetMaxWidth, 0);

  using I = TQxSkinNCImage;
  // Picture is given no default, so it is stored always.
  RegisterClass<I>(u"TQxSkinNCImage", u"TQxSkinNCCtrlBase")
      .Bool(u"CaptureMouse", &I::CaptureMouse, &I::SetCaptureMouse, true)
      .Str(u"Picture", &I::Picture, &I::SetPicture);

  using M = TCustomQxSkinNCMessage;
  // The custom base is registered with NoFactory. Its properties are published through the
  // TQxSkinNCMessage settings below, but they use the base class's getters and setters.
  RegisterClass<M>(u"TCustomQxSkinNCMessage", u"TQxSkinNCCtrlBase").NoFactory();
  auto message = RegisterClass<TQxSkinNCMessage>(u"TQxSkinNCMessage", u"TCustomQxSkinNCMessage");
  // Text's declared default is the class name itself, "TQxSkinNCMessage".
  message.Bool(u"ActiveScroll", &M::ActiveScroll, &M::SetActiveScroll, true)
      .Bool(u"AllowClick", &M::AllowClick, &M::SetAllowClick, false)
      .Str(u"Text", &M::Text, &M::SetText, String(u"TQxSkinNCMessage"))
      .Font(u"Font", &M::Font)
      .Persistent(u"HotFont", &M::HotFont, u"TQxURLHotFont")
      .Bool(u"LoopMode", &M::LoopMode, &M::SetLoopMode, true)
      .Int64(u"Speed", &M::Speed, &M::SetSpeed, 100)
      .Int(u"Step", &M::Step, &M::SetStep, 2)
      // 400 at construction, no declared default: always stored.
      .Int(u"Width", &M::Width, &M::SetWidth)
      .Cursor(u"Cursor", &M::Cursor, &M::SetCursor, crHandPoint);
  // OnClick is published on the same settings object after the property chain ends.
  PublishEvent(message, u"OnClick", &M::OnClick);

  using A = TQxSkinAlphaForm;
  // The alpha form's parent class is the window hook, so it works through its owner form's
  // WindowProc chain. Background defaults to the resource name "QxSkinPreview_bkg".
  RegisterClass<A>(u"TQxSkinAlphaForm", u"TQxHookWindowProc")
      .Enum(u"About", kQxAboutInfoNames, &A::About, &A::SetAbout, aiQxSkinComponent)
      .Stored(false)
      .Str(u"Background", &A::Background, &A::SetBackground, String(u"QxSkinPreview_bkg"))
      .Bool(u"EnabledMove", &A::EnabledMove, &A::SetEnabledMove, true)
      .Int(u"HitTestWidth", &A::HitTestWidth, &A::SetHitTestWidth, 10);

  using G = TQxSkinSizeGrip;
  // These defaults match what the TQxSkinSizeGrip constructor and its FImage initialiser set:
  // image "QxSkinDrag_flag", right and bottom anchors, the NW-SE cursor and AutoInvalidate on.
  RegisterClass<G>(u"TQxSkinSizeGrip", u"TQxSkinCustomControl")
      .Str(u"Image", &G::Image, &G::SetImage, String(u"QxSkinDrag_flag"))
      .Set(u"Anchors", kAnchorNames, &TControl::Anchors, &TControl::SetAnchors, TAnchors{akRight, akBottom})
      .Enum(u"Align", kAlignNames, &TControl::Align, &TControl::SetAlign, alNone)
      .Cursor(u"Cursor", &TControl::Cursor, &TControl::SetCursor, crSizeNWSE)
      .Bool(u"AutoInvalidate", &G::AutoInvalidate, &G::SetAutoInvalidate, true);

  using Q = TQxQQAlign;
  // About is not stored. Active has no default, and Anchors defaults to the top anchor alone.
  RegisterClass<Q>(u"TQxQQAlign", u"TComponent")
      .Enum(u"About", kQxAboutInfoNames, &Q::About, &Q::SetAbout, aiQxSkinComponent)
      .Stored(false)
      // Set by the constructor and always stored.
      .Bool(u"Active", &Q::Active, &Q::SetActive)
      .Set(u"Anchors", kAnchorNames, &Q::Anchors, &Q::SetAnchors, TAnchors{akTop});
}

}  // namespace qx::detail
