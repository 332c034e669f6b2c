// The published properties of the skinned controls. Every declared default is
// the value a new instance has.
#include "controls/base/uQxSkinClasses.h"

#include "controls/base/uQxSkinPanel.h"
#include "controls/buttons/uQxButtonsReg.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "forms/uQxFormsReg.h"
#include "forms/uQxSkinFormsReg.h"
#include "foundation/uQxFoundationReg.h"
#include "platform/vcl/Image32.h"
#include "platform/vcl/StdReg.h"
#include "popups/uQxPopupsReg.h"
#include "resources/uQxResourcesReg.h"

namespace qx {

namespace {

// Name tables shared by the Enum registrations below; each lists, in the order of its enumeration,
// the names a property's values stream as.
const std::vector<String> kAlignmentNames = {u"taLeftJustify", u"taRightJustify", u"taCenter"};
const std::vector<String> kVerticalAlignmentNames = {u"taAlignTop", u"taAlignBottom", u"taVerticalCenter"};
const std::vector<String> kBiDiModeNames = {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign",
                                            u"bdRightToLeftReadingOnly"};

// Registers the three root classes of the skin controls under the names of their parents,
// TCustomPaintBox32 and TCustomImage32, which must already be known, so this runs only after the
// Image32 classes are registered.
void RegisterBases() {
  auto skin = RegisterClass<TQxSkinCustomControl>(u"TQxSkinCustomControl", u"TCustomPaintBox32");
  // NoFactory keeps the class for its properties but gives it no factory, so no instance is made
  // from it by name. Stored(false) applies to the property added just before it, so About is never
  // written. Transparent here defaults to true, while the layer control below declares false.
  skin.NoFactory()
      .Enum(u"About", kQxAboutInfoNames, &TQxSkinCustomControl::About, &TQxSkinCustomControl::SetAbout,
            aiQxSkinComponent)
      .Stored(false)
      .Cursor(u"DragCursor", &TQxSkinCustomControl::DragCursor, &TQxSkinCustomControl::SetDragCursor, crDrag)
      .Enum(u"DragKind", {u"dkDrag", u"dkDock"}, &TQxSkinCustomControl::DragKind, &TQxSkinCustomControl::SetDragKind,
            dkDrag)
      .Enum(u"DragMode", {u"dmManual", u"dmAutomatic"}, &TQxSkinCustomControl::DragMode,
            &TQxSkinCustomControl::SetDragMode, dmManual)
      .Bool(u"Transparent", &TQxSkinCustomControl::Transparent, &TQxSkinCustomControl::SetTransparent, true)
      .Color(u"Color", &TQxSkinCustomControl::Color, &TQxSkinCustomControl::SetColor, clWhite)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"AutoInvalidate", &TQxSkinCustomControl::AutoInvalidate, &TQxSkinCustomControl::SetAutoInvalidate,
            false)
      .Bool(u"EraseBackground", &TQxSkinCustomControl::EraseBackground, &TQxSkinCustomControl::SetEraseBackground,
            false);
  // The events are std::function members, so PublishEvent wraps each member pointer in a getter
  // and setter lambda.
  PublishEvent(skin, u"OnDPIChanged", &TQxSkinCustomControl::OnDPIChanged);
  PublishEvent(skin, u"OnBackgroundChanging", &TQxSkinCustomControl::OnBackgroundChanging);
  PublishEvent(skin, u"OnBackgroundChanged", &TQxSkinCustomControl::OnBackgroundChanged);
  PublishEvent(skin, u"OnVisibleChanged", &TQxSkinCustomControl::OnVisibleChanged);

  // Only About is published for this base, and it is never stored, like the skin control's.
  RegisterClass<TQxCustomControl>(u"TQxCustomControl", u"TCustomPaintBox32")
      .NoFactory()
      .Enum(u"About", kQxAboutInfoNames, &TQxCustomControl::About, &TQxCustomControl::SetAbout, aiQxSkinComponent)
      .Stored(false);
  RegisterClass<TQxSkinCustomLayerControl>(u"TQxSkinCustomLayerControl", u"TCustomImage32")
      .NoFactory()
      .Enum(u"About", kQxAboutInfoNames, &TQxSkinCustomLayerControl::About, &TQxSkinCustomLayerControl::SetAbout,
            aiQxSkinComponent)
      .Stored(false)
      .Bool(u"Transparent", &TQxSkinCustomLayerControl::Transparent, &TQxSkinCustomLayerControl::SetTransparent,
            false);
}

// The custom panel comes first because TQxSkinPanel names it as its parent. Its own parent,
// TQxSkinCustomControl, is registered by RegisterBases, so RegisterAll calls that first.
void RegisterPanels() {
  RegisterClass<TQxSkinCustomPanel>(u"TQxSkinCustomPanel", u"TQxSkinCustomControl").NoFactory();
  auto panel = RegisterClass<TQxSkinPanel>(u"TQxSkinPanel", u"TQxSkinCustomPanel");
  // Every default declared in this chain is the value a new TQxSkinPanel has.
  panel.Int(u"Alpha", &TQxSkinPanel::Alpha, &TQxSkinPanel::SetAlpha, 192)
      .Int(u"BorderAlpha", &TQxSkinPanel::BorderAlpha, &TQxSkinPanel::SetBorderAlpha, 255)
      .Set(u"BorderSides", kSideNames, &TQxSkinPanel::BorderSides, &TQxSkinPanel::SetBorderSides, AllSides)
      .Color(u"BorderColor", &TQxSkinPanel::BorderColor, &TQxSkinPanel::SetBorderColor, 14273466)
      .Color(u"Color", &TQxSkinPanel::Color, &TQxSkinPanel::SetColor, clWhite)
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Bool(u"CaptionVisible", &TQxSkinPanel::CaptionVisible, &TQxSkinPanel::SetCaptionVisible, false)
      .Enum(u"BackgroundFillType", kQxPngFillTypeNames, &TQxSkinPanel::BackgroundFillType,
            &TQxSkinPanel::SetBackgroundFillType, ftNormal)
      .Str(u"BackgroundImage", &TQxSkinPanel::BackgroundImage, &TQxSkinPanel::SetBackgroundImage)
      .Int(u"BackgroundOffsetX", &TQxSkinPanel::BackgroundOffsetX, &TQxSkinPanel::SetBackgroundOffsetX, 0)
      .Int(u"BackgroundOffsetY", &TQxSkinPanel::BackgroundOffsetY, &TQxSkinPanel::SetBackgroundOffsetY, 0)
      .Enum(u"GradientDirection", kGradientDirectionNames, &TQxSkinPanel::GradientDirection,
            &TQxSkinPanel::SetGradientDirection, gdVertical)
      .Enum(u"GradientAlign", kGradientAlignNames, &TQxSkinPanel::GradientAlign, &TQxSkinPanel::SetGradientAlign,
            gaCenter)
      .Int(u"GradientSize", &TQxSkinPanel::GradientSize, &TQxSkinPanel::SetGradientSize, 60)
      .Color(u"GradientStartColor", &TQxSkinPanel::GradientStartColor, &TQxSkinPanel::SetGradientStartColor,
             16761926)
      .Color(u"GradientEndColor", &TQxSkinPanel::GradientEndColor, &TQxSkinPanel::SetGradientEndColor, 16644339)
      .Bool(u"DoubleBuffered", &TQxSkinPanel::DoubleBuffered, &TQxSkinPanel::SetDoubleBuffered, false)
      .Bool(u"DoubleBorder", &TQxSkinPanel::DoubleBorder, &TQxSkinPanel::SetDoubleBorder, true);
  PublishEvent(panel, u"OnCustomDraw", &TQxSkinPanel::OnCustomDraw);

  // A class may declare a property again to give it another default. Here Alpha 0 replaces the
  // panel's 192, so a border panel with no fill writes no Alpha.
  RegisterClass<TQxSkinBorderPanel>(u"TQxSkinBorderPanel", u"TQxSkinPanel")
      // A new border panel has no fill: its declared default is what it has.
      .Int(u"Alpha", &TQxSkinBorderPanel::Alpha, &TQxSkinBorderPanel::SetAlpha, 0)
      .Bool(u"ActiveHotFrame", &TQxSkinBorderPanel::ActiveHotFrame, &TQxSkinBorderPanel::SetActiveHotFrame, true)
      .Str(u"BorderEffectNormal", &TQxSkinBorderPanel::BorderEffectNormal, &TQxSkinBorderPanel::SetBorderEffectNormal,
           std::nullopt)
      .Stored([](TQxSkinBorderPanel* p) { return !p->BorderEffectNormal().empty(); })
      .Str(u"BorderEffectHot", &TQxSkinBorderPanel::BorderEffectHot, &TQxSkinBorderPanel::SetBorderEffectHot,
           std::nullopt)
      .Stored([](TQxSkinBorderPanel* p) { return !p->BorderEffectHot().empty(); });
}

// The label chain sits on TQxSkinCustomPanel and so must run after RegisterPanels.
void RegisterLabels() {
  RegisterClass<TQxSkinCustomLabel>(u"TQxSkinCustomLabel", u"TQxSkinCustomPanel").NoFactory();
  // Alpha 0 and AutoInvalidate true override the inherited 192 and false. AutoSize reads through
  // TControl but writes through the label's own setter.
  RegisterClass<TQxSkinLabel>(u"TQxSkinLabel", u"TQxSkinCustomLabel")
      // A new label has no fill and repaints when it moves: the declared
      // defaults are those values, so a label streams back as it was.
      .Int(u"Alpha", &TQxSkinLabel::Alpha, &TQxSkinLabel::SetAlpha, 0)
      .Bool(u"AutoInvalidate", &TQxSkinLabel::AutoInvalidate, &TQxSkinLabel::SetAutoInvalidate, true)
      .Enum(u"EllipsisPosition", kEllipsisPositionNames, &TQxSkinLabel::EllipsisPosition,
            &TQxSkinLabel::SetEllipsisPosition, epNone)
      .Enum(u"AlignmentHorizontal", kAlignmentNames, &TQxSkinLabel::AlignmentHorizontal,
            &TQxSkinLabel::SetAlignmentHorizontal, taLeftJustify)
      .Enum(u"AlignmentVertical", kVerticalAlignmentNames, &TQxSkinLabel::AlignmentVertical,
            &TQxSkinLabel::SetAlignmentVertical, taAlignTop)
      .Bool(u"AutoSize", &TControl::AutoSize, &TQxSkinLabel::SetAutoSize, true)
      .Bool(u"RoundBackground", &TQxSkinLabel::RoundBackground, &TQxSkinLabel::SetRoundBackground, false)
      .Int(u"RoundSize", &TQxSkinLabel::RoundSize, &TQxSkinLabel::SetRoundSize, 5)
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Persistent(u"Light", &TQxSkinLabel::Light, u"TQxLightClass")
      .Bool(u"WordWap", &TQxSkinLabel::WordWap, &TQxSkinLabel::SetWordWap, false)
      .Color(u"Color", &TQxSkinLabel::Color, &TQxSkinLabel::SetColor, clWhite)
      .Enum(u"BiDiMode", kBiDiModeNames, &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight);
}

// Parents are registered before their children: bases, then panels, then labels, then buttons,
// whose classes come from the button registration.
void RegisterAll() {
  RegisterBases();
  RegisterPanels();
  RegisterLabels();
  detail::RegisterButtonClassInfo();
}

}  // namespace

void RegisterSkinClasses() {
  // The classes the skin classes derive from come first.
  RegisterVisualClasses();
  RegisterImage32Classes();
  RegisterFoundationClasses();
  RegisterResourceClasses();
  // RegisterAll is not called here but handed to AddClassRegistration, after the paint box, image,
  // foundation and resource classes it names as parents and ahead of the form, popup and standard
  // registrations.
  AddClassRegistration(&RegisterAll);
  RegisterSkinFormClasses();
  RegisterFormClasses();
  RegisterPopupClasses();
  RegisterStandardClasses();
}

}  // namespace qx
