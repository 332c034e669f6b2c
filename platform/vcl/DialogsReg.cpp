// The published properties of the icon picture and the dialog components.
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

void RegisterDialogClasses() {
  RegisterClass<TGraphic>(u"TGraphic", u"TPersistent");
  // An icon streams as the bytes of its file: Icon.Data = {...}.
  RegisterClass<TIcon>(u"TIcon", u"TGraphic").Binary(u"Data", &TIcon::Data, &TIcon::SetData);
  RegisterClass<TCommonDialog>(u"TCommonDialog", u"TComponent")
      .NoFactory()
      .Bool(u"Ctl3D", &TCommonDialog::Ctl3D, &TCommonDialog::SetCtl3D, true)
      .Int(u"HelpContext", &TCommonDialog::HelpContext, &TCommonDialog::SetHelpContext, 0)
      .Event(u"OnClose", &TCommonDialog::OnClose)
      .Event(u"OnShow", &TCommonDialog::OnShow);
  RegisterClass<TColorDialog>(u"TColorDialog", u"TCommonDialog")
      .Color(u"Color", &TColorDialog::Color, &TColorDialog::SetColor, clBlack)
      .Strings(u"CustomColors", &TColorDialog::CustomColors)
      .Set(u"Options", {u"cdFullOpen", u"cdPreventFullOpen", u"cdShowHelp", u"cdSolidColor", u"cdAnyColor"},
           &TColorDialog::Options, &TColorDialog::SetOptions, TColorDialogOptions{});
}

}  // namespace qx
