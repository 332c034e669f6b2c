// The theme classes' published properties. The settings declare no defaults:
// every value is written whenever a form is stored.
#include "controls/base/uQxSkinClasses.h"
#include "forms/uQxFormsReg.h"
#include "forms/uQxSkinRes.h"

namespace qx::detail {

namespace {

// ImageBorder names a layered border component; the class is checked by name,
// so the settings need not know it.
TPropInfo ImageBorderProperty() {
  // The getter and setter cast the object to TQxFormSkinRes without a check, so this property only
  // works on objects of that class.
  TPropInfo p;
  p.Name = u"ImageBorder";
  p.Kind = TPropKind::Component;
  p.TypeName = u"TQxFormLayerBorder";
  p.GetObject = [](TObject* o) -> TObject* { return static_cast<TQxFormSkinRes*>(o)->ImageBorder(); };
  p.SetComponent = [](TObject* o, TComponent* v) -> bool {
    // A null value passes the check and reaches SetImageBorder; a component of any other class is
    // refused with false, and the setter is not called.
    if (v && !v->InheritsFrom(u"TQxFormLayerBorder")) return false;
    static_cast<TQxFormSkinRes*>(o)->SetImageBorder(v);
    return true;
  };
  return p;
}

}  // namespace

void RegisterThemeClassInfo() {
  using S = TQxFormSkinRes;
  // TQxFormSkinRes is registered with TPersistent as its parent.
  auto settings = RegisterClass<S>(u"TQxFormSkinRes", u"TPersistent");
  settings.NoFactory()
      .Bool(u"ActiveGradient", &S::ActiveGradient, &S::SetActiveGradient)
      .Bool(u"DoubleFrame", &S::DoubleFrame, &S::SetDoubleFrame)
      .Enum(u"FillStyle", kQxFillStyleNames, &S::FillStyle, &S::SetFillStyle)
      .Bool(u"FlatFrame", &S::FlatFrame, &S::SetFlatFrame)
      .Bool(u"RoundWindow", &S::RoundWindow, &S::SetRoundWindow);
  // The hand-built ImageBorder property is added between the two chains, so it comes after
  // RoundWindow and before TitleHeight in the registration order.
  AddProperty(settings.Info(), ImageBorderProperty());
  // CustomPicture passes std::nullopt explicitly, so it declares no default like the rest of the
  // class.
  settings.Int(u"TitleHeight", &S::TitleHeight, &S::SetTitleHeight)
      .Color(u"TitlerColor", &S::TitlerColor, &S::SetTitlerColor)
      .Color(u"Color", &S::Color, &S::SetColor)
      .Int(u"HitTestWidth", &S::HitTestWidth, &S::SetHitTestWidth)
      .Int(u"GradientHeight", &S::GradientHeight, &S::SetGradientHeight)
      .Enum(u"Style", kQxSkinStyleNames, &S::Style, &S::SetStyle)
      .Int(u"DefaultSkinOrder", &S::DefaultSkinOrder, &S::SetDefaultSkinOrder)
      .Int(u"FramWidth", &S::FramWidth, &S::SetFramWidth)
      .Str(u"CustomPicture", &S::CustomPicture, &S::SetCustomPicture, std::nullopt);

  // Form names the TQxFormSkinRes class registered above as its type. About declares
  // aiQxSkinComponent as its default and has Stored(false) right after it. UseSkinFile is the only
  // property here with a declared default.
  RegisterClass<TQxSkinRes>(u"TQxSkinRes", u"TComponent")
      .Enum(u"About", kQxAboutInfoNames, &TQxSkinRes::About, &TQxSkinRes::SetAbout, aiQxSkinComponent)
      .Stored(false)
      .Persistent(u"Form", &TQxSkinRes::Form, u"TQxFormSkinRes")
      .Bool(u"UseSkinFile", &TQxSkinRes::UseSkinFile, &TQxSkinRes::SetUseSkinFile, true);
}

}  // namespace qx::detail
