// The published properties of the popup classes. Declared defaults are the
// values a new instance has.
#include "popups/uQxPopupsReg.h"

#include "platform/vcl/TypInfo.h"
#include "popups/uQxSkinMenu.h"
#include "popups/uQxSkinMessageBox.h"

namespace qx {

namespace {

// Element names of the Style set property, used by the caption font's registration below.
const std::vector<String> kFontStyleNames = {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"};

// Height -12 and Size 9 state the same default: 9 points at 96 dpi is 9 × 96 / 72 = 12 pixels, and
// a negative height means a character height.
void RegisterMessageBoxClasses() {
  // The style's fonts are made at size 9 (the caption's also bold).
  RegisterClass<TQxMsgBoxFont>(u"TQxMsgBoxFont", u"TFont")
      .Int(u"Height", &TFont::Height, &TFont::SetHeight, -12)
      .Int(u"Size", &TFont::Size, &TFont::SetSize, 9)
      .Stored(false);
  // Same as the message font plus a Style property defaulting to {fsBold}, so a new caption font
  // differs from the button fonts only in being bold.
  RegisterClass<TQxMsgBoxCaptionFont>(u"TQxMsgBoxCaptionFont", u"TFont")
      .Int(u"Height", &TFont::Height, &TFont::SetHeight, -12)
      .Int(u"Size", &TFont::Size, &TFont::SetSize, 9)
      .Stored(false)
      .Set(u"Style", kFontStyleNames, &TFont::Style, &TFont::SetStyle, TFontStyles{fsBold});

  using S = TQxSkinMessageBoxStyle;
  // Persistent entries name the class of the nested object streamed in place of the property. The
  // default of each button-text property is the shared ButtonCaptions entry for its button kind,
  // and the do-not-show-again text defaults to DonotShowAgainCaption, so a style whose texts are
  // unchanged matches its declared defaults.
  RegisterClass<S>(u"TQxSkinMessageBoxStyle", u"TComponent")
      .Persistent(u"ButtonPictures", &S::ButtonPictures, u"TQxOwnedPictures")
      .Persistent(u"Form", &S::Form, u"TQxFormSkinRes")
      .Font(u"MessageFont", &S::MessageFont)
      .Persistent(u"MessageLight", &S::MessageLight, u"TQxLightClass")
      .Bool(u"HideLine", &S::HideLine, &S::SetHideLine, false)
      .Persistent(u"CaptionFont", &S::CaptionFont, u"TQxMsgBoxCaptionFont")
      .Persistent(u"ButtonFont", &S::ButtonFont, u"TQxMsgBoxFont")
      .Persistent(u"ButtonHotFont", &S::ButtonHotFont, u"TQxMsgBoxFont")
      .Persistent(u"CaptionLight", &S::CaptionLight, u"TQxLightClass")
      .Str(u"DefineYesButtonText", &S::DefineYesButtonText, &S::SetDefineYesButtonText, ButtonCaptions[mbYes])
      .Str(u"DefineNoButtonText", &S::DefineNoButtonText, &S::SetDefineNoButtonText, ButtonCaptions[mbNo])
      .Str(u"DefineOKButtonText", &S::DefineOKButtonText, &S::SetDefineOKButtonText, ButtonCaptions[mbOK])
      .Str(u"DefineCancelButtonText", &S::DefineCancelButtonText, &S::SetDefineCancelButtonText,
           ButtonCaptions[mbCancel])
      .Str(u"DefineAbortButtonText", &S::DefineAbortButtonText, &S::SetDefineAbortButtonText,
           ButtonCaptions[mbAbort])
      .Str(u"DefineRetryButtonText", &S::DefineRetryButtonText, &S::SetDefineRetryButtonText,
           ButtonCaptions[mbRetry])
      .Str(u"DefineIgnoreButtonText", &S::DefineIgnoreButtonText, &S::SetDefineIgnoreButtonText,
           ButtonCaptions[mbIgnore])
      .Str(u"DefineDonotShowAgainText", &S::DefineDonotShowAgainText, &S::SetDefineDonotShowAgainText,
           DonotShowAgainCaption);
}

// Registers the skin menu and its two font classes.
void RegisterSkinMenuClasses() {
  using M = TQxSkinMenu;
  // The declared defaults repeat TQxSkinMenu's member initialisers: LineColor, BorderOffset 6,
  // BorderWidth 0 and GlyphBarWidth 31. The five picture-name properties declare no default
  // (std::nullopt), even though the constructor gives each one a resource name.
  RegisterClass<M>(u"TQxSkinMenu", u"TComponent")
      .Enum(u"About", kQxAboutInfoNames, &M::About, &M::SetAbout, aiQxSkinComponent)
      .Stored(false)
      .Persistent(u"Font", &M::Font, u"TQxSkinMenuFont")
      .Persistent(u"HotFont", &M::HotFont, u"TQxSkinMenuHotFont")
      .Color(u"LineColor", &M::LineColor, &M::SetLineColor, TColor(12895428))
      .Str(u"Menu_bk", &M::Menu_bk, &M::SetMenu_bk, std::nullopt)
      .Str(u"Menu_hilight", &M::Menu_hilight, &M::SetMenu_hilight, std::nullopt)
      .Str(u"Menu_Check", &M::Menu_Check, &M::SetMenu_Check, std::nullopt)
      .Str(u"Menu_Radio", &M::Menu_Radio, &M::SetMenu_Radio, std::nullopt)
      .Str(u"Menu_SubArrow", &M::Menu_SubArrow, &M::SetMenu_SubArrow, std::nullopt)
      .Int(u"BorderOffset", &M::BorderOffset, &M::SetBorderOffset, 6)
      .Int(u"BorderWidth", &M::BorderWidth, &M::SetBorderWidth, 0)
      .Int(u"GlyphBarWidth", &M::GlyphBarWidth, &M::SetGlyphBarWidth, 31);
  // Same Height and Size pair as the message-box fonts.
  RegisterClass<TQxSkinMenuFont>(u"TQxSkinMenuFont", u"TFont")
      .Int(u"Height", &TFont::Height, &TFont::SetHeight, -12)
      .Int(u"Size", &TFont::Size, &TFont::SetSize, 9)
      .Stored(false);
  // Adds Color defaulting to clWhite, which TQxSkinMenuHotFont's constructor sets.
  RegisterClass<TQxSkinMenuHotFont>(u"TQxSkinMenuHotFont", u"TFont")
      .Int(u"Height", &TFont::Height, &TFont::SetHeight, -12)
      .Int(u"Size", &TFont::Size, &TFont::SetSize, 9)
      .Stored(false)
      .Color(u"Color", &TFont::Color, &TFont::SetColor, clWhite);
}

}  // namespace

// Only queues the two registration functions with AddClassRegistration; the registrations
// themselves run when that mechanism calls them.
void RegisterPopupClasses() {
  AddClassRegistration(&RegisterMessageBoxClasses);
  AddClassRegistration(&RegisterSkinMenuClasses);
}

}  // namespace qx
