// The published properties of the visual classes. Every declared default is
// the value a new instance has.
#include "platform/vcl/StdReg.h"

#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx {

namespace detail {
// Defined in other units and called at the very end of RegisterAll. RegisterDesignerProperties
// extends TFont, TForm, TPanel, TEdit, TButton and TLabel by name, so it runs only after this file
// has registered all of them.
void RegisterDesignerProperties();  // StdRegDesigner.cpp
void RegisterDragDropClasses();     // DragDropReg.cpp
}

namespace {

// These name lists are shared so that every property taking these values writes the same names.
// Align uses kAlignNames, Anchors uses kAnchorNames, the Alignment of both TLabel and TPanel uses
// kAlignmentNames, and TPanel's BevelInner and BevelOuter use kBevelNames.
const std::vector<String> kAlignNames = {u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom"};
const std::vector<String> kAnchorNames = {u"akLeft", u"akTop", u"akRight", u"akBottom"};
const std::vector<String> kAlignmentNames = {u"taLeftJustify", u"taRightJustify", u"taCenter"};
const std::vector<String> kBevelNames = {u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace"};

// Registers the graphics objects and the two nested persistents, TMargins and TSizeConstraints,
// that TControl publishes through Persistent. Each RegisterClass names the class and then its
// parent. Every class registered in this file comes after its parent.
void RegisterGraphics() {
  RegisterClass<TGraphicsObject>(u"TGraphicsObject", u"TPersistent");
  // A Stored call applies to the property just before it. Here Size can be read and set but is
  // never written, because of Stored(false), so Height (default -11) is the font size that
  // travels. Style is a set, and its default 0 is the empty set.
  RegisterClass<TFont>(u"TFont", u"TGraphicsObject")
      .Int(u"Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET)
      .Color(u"Color", &TFont::Color, &TFont::SetColor, clWindowText)
      .Int(u"Height", &TFont::Height, &TFont::SetHeight, -11)
      .Str(u"Name", &TFont::Name, &TFont::SetName, String(u"Tahoma"))
      .Enum(u"Pitch", {u"fpDefault", u"fpVariable", u"fpFixed"}, &TFont::Pitch, &TFont::SetPitch, fpDefault)
      .Int(u"Size", &TFont::Size, &TFont::SetSize, 8)
      .Stored(false)
      .Set(u"Style", {u"fsBold", u"fsItalic", u"fsUnderline", u"fsStrikeOut"}, &TFont::Style, &TFont::SetStyle, 0);
  // Mode and Style write the names in their lists. A pen's defaults are pmCopy, psSolid, width 1
  // and clBlack.
  RegisterClass<TPen>(u"TPen", u"TGraphicsObject")
      .Color(u"Color", &TPen::Color, &TPen::SetColor, clBlack)
      .Enum(u"Mode", {u"pmBlack", u"pmWhite", u"pmNop", u"pmNot", u"pmCopy", u"pmNotCopy", u"pmXor"}, &TPen::Mode,
            &TPen::SetMode, pmCopy)
      .Enum(u"Style", {u"psSolid", u"psDash", u"psDot", u"psDashDot", u"psDashDotDot", u"psClear", u"psInsideFrame"},
            &TPen::Style, &TPen::SetStyle, psSolid)
      .Int(u"Width", &TPen::Width, &TPen::SetWidth, 1);
  RegisterClass<TBrush>(u"TBrush", u"TGraphicsObject")
      .Color(u"Color", &TBrush::Color, &TBrush::SetColor, clWhite)
      .Enum(u"Style", {u"bsSolid", u"bsClear", u"bsHorizontal", u"bsVertical", u"bsFDiagonal", u"bsBDiagonal",
                       u"bsCross", u"bsDiagCross"},
            &TBrush::Style, &TBrush::SetStyle, bsSolid);
  // A new TMargins has 3 on every side. If the constructor changes, these four defaults must
  // change with it.
  RegisterClass<TMargins>(u"TMargins", u"TPersistent")
      .Int(u"Left", &TMargins::Left, &TMargins::SetLeft, 3)
      .Int(u"Top", &TMargins::Top, &TMargins::SetTop, 3)
      .Int(u"Right", &TMargins::Right, &TMargins::SetRight, 3)
      .Int(u"Bottom", &TMargins::Bottom, &TMargins::SetBottom, 3);
  // All four limits default to 0, the value a new instance has.
  RegisterClass<TSizeConstraints>(u"TSizeConstraints", u"TPersistent")
      .Int(u"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight, 0)
      .Int(u"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth, 0)
      .Int(u"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight, 0)
      .Int(u"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth, 0);
}

// These are the properties every control inherits. Left, Top, Width, Height and Hint declare no
// default. NoFactory appears on TControl and the other bases here (TWinControl, TGraphicControl,
// TCustomControl, the TCustom* classes, TMenu, the action bases, TCustomImageList), but not on the
// concrete classes.
void RegisterControls() {
  // Color, Font and ShowHint are each followed by a Stored rule, so each is written only while its
  // Parent... flag is false. For example, a control with ParentColor true writes no Color, even
  // one that is not clWindow. Action and PopupMenu are references to classes that
  // RegisterMenusActions registers later.
  RegisterClass<TControl>(u"TControl", u"TComponent")
      .NoFactory()
      .Int(u"Left", &TControl::Left, &TControl::SetLeft)
      .Int(u"Top", &TControl::Top, &TControl::SetTop)
      .Int(u"Width", &TControl::Width, &TControl::SetWidth)
      .Int(u"Height", &TControl::Height, &TControl::SetHeight)
      .Enum(u"Align", kAlignNames, &TControl::Align, &TControl::SetAlign, alNone)
      .Bool(u"AlignWithMargins", &TControl::AlignWithMargins, &TControl::SetAlignWithMargins, false)
      .Set(u"Anchors", kAnchorNames, &TControl::Anchors, &TControl::SetAnchors, TAnchors{akLeft, akTop})
      .Bool(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, false)
      .Persistent(u"Constraints", &TControl::Constraints, u"TSizeConstraints")
      .Persistent(u"Margins", &TControl::Margins, u"TMargins")
      .Component(u"Action", u"TBasicAction", &TControl::Action, &TControl::SetAction)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Cursor(u"Cursor", &TControl::Cursor, &TControl::SetCursor, crDefault)
      .Bool(u"Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
      .Font(u"Font", &TControl::Font)
      .Stored([](TControl* c) { return !c->ParentFont(); })
      .Str(u"Hint", &TControl::Hint, &TControl::SetHint)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
      .Bool(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
      .Bool(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, true)
      .Component(u"PopupMenu", u"TPopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu)
      .Bool(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
      .Stored([](TControl* c) { return !c->ParentShowHint(); })
      .Bool(u"Visible", &TControl::Visible, &TControl::SetVisible, true)
      .Event(u"OnClick", &TControl::OnClick)
      .Event(u"OnDblClick", &TControl::OnDblClick)
      .Event(u"OnMouseDown", &TControl::OnMouseDown)
      .Event(u"OnMouseEnter", &TControl::OnMouseEnter)
      .Event(u"OnMouseLeave", &TControl::OnMouseLeave)
      .Event(u"OnMouseMove", &TControl::OnMouseMove)
      .Event(u"OnMouseUp", &TControl::OnMouseUp)
      .Event(u"OnResize", &TControl::OnResize)
      .Event(u"OnCanResize", &TControl::OnCanResize);
  // TabOrder defaults to -1 and TabStop to false. TEdit and TButton publish TabStop again with
  // default true, which is what a new edit or button has.
  RegisterClass<TWinControl>(u"TWinControl", u"TControl")
      .NoFactory()
      .Int(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
      .Event(u"OnEnter", &TWinControl::OnEnter)
      .Event(u"OnExit", &TWinControl::OnExit)
      .Event(u"OnKeyDown", &TWinControl::OnKeyDown)
      .Event(u"OnKeyPress", &TWinControl::OnKeyPress)
      .Event(u"OnKeyUp", &TWinControl::OnKeyUp);
  // These two add no properties. They are here so that TCustomLabel, TPaintBox, TButton and
  // TCustomPanel can name them as parents.
  RegisterClass<TGraphicControl>(u"TGraphicControl", u"TControl").NoFactory();
  RegisterClass<TCustomControl>(u"TCustomControl", u"TWinControl").NoFactory();
}

// Registers the standard controls. Several of them publish base-class properties again through the
// TControl and TWinControl accessors, only to declare the default that this class starts with.
void RegisterStdCtrls() {
  RegisterClass<TCustomLabel>(u"TCustomLabel", u"TGraphicControl").NoFactory();
  // Caption comes from TControl's accessors. AutoSize is published again with default true, where
  // TControl declares false, because a new label starts auto-sized. FocusControl is a reference
  // typed as TWinControl.
  RegisterClass<TLabel>(u"TLabel", u"TCustomLabel")
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Enum(u"Alignment", kAlignmentNames, &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify)
      .Bool(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, true)
      .Component(u"FocusControl", u"TWinControl", &TLabel::FocusControl, &TLabel::SetFocusControl)
      .Enum(u"Layout", {u"tlTop", u"tlCenter", u"tlBottom"}, &TLabel::Layout, &TLabel::SetLayout, tlTop)
      .Bool(u"ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
      .Bool(u"Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
      .Bool(u"WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
  RegisterClass<TCustomEdit>(u"TCustomEdit", u"TWinControl").NoFactory();
  // For an edit, ParentColor defaults to false (TControl says true), Cursor to crIBeam and TabStop
  // to true. Color keeps its Stored rule, so it is still written only while ParentColor is false.
  // OnChange is reached through a getter and setter lambda pair on the TEdit field.
  RegisterClass<TEdit>(u"TEdit", u"TCustomEdit")
      .Bool(u"AutoSelect", &TEdit::AutoSelect, &TEdit::SetAutoSelect, true)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Cursor(u"Cursor", &TControl::Cursor, &TControl::SetCursor, crIBeam)
      .Int(u"MaxLength", &TEdit::MaxLength, &TEdit::SetMaxLength, 0)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Int(u"PasswordChar", &TEdit::PasswordChar, &TEdit::SetPasswordChar, 0)
      .Bool(u"ReadOnly", &TEdit::ReadOnly, &TEdit::SetReadOnly, false)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Str(u"Text", &TControl::Text, &TControl::SetText)
      .Event(u"OnChange", [](TEdit* e) { return e->OnChange; },
             [](TEdit* e, const TNotifyEvent& v) { e->OnChange = v; });
  // A button's Color default is clBtnFace, and ParentColor is false so that Color is eligible to
  // be written. ModalResult is an Int with default 0. The button then gets its list-box and memo
  // neighbours registered right after it.
  RegisterClass<TButton>(u"TButton", u"TCustomControl")
      .Bool(u"Cancel", &TButton::Cancel, &TButton::SetCancel, false)
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clBtnFace)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Bool(u"Default", &TButton::Default, &TButton::SetDefault, false)
      .Int(u"ModalResult", &TButton::ModalResult, &TButton::SetModalResult, 0)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true);
  // The list-box and memo classes are registered here, after TWinControl, TCustomControl and
  // TCustomEdit already exist.
  RegisterListBoxClasses();
  RegisterMemoClasses();
}

// A panel's Alignment uses the same kAlignmentNames as TLabel, but defaults to taCenter instead of
// taLeftJustify. BevelOuter defaults to bvRaised and BevelInner to bvNone, and both share
// kBevelNames. Color has the same ParentColor rule as TButton's.
void RegisterExtCtrls() {
  RegisterClass<TCustomPanel>(u"TCustomPanel", u"TCustomControl").NoFactory();
  RegisterClass<TPanel>(u"TPanel", u"TCustomPanel")
      .Enum(u"Alignment", kAlignmentNames, &TPanel::Alignment, &TPanel::SetAlignment, taCenter)
      .Enum(u"BevelInner", kBevelNames, &TPanel::BevelInner, &TPanel::SetBevelInner, bvNone)
      .Enum(u"BevelOuter", kBevelNames, &TPanel::BevelOuter, &TPanel::SetBevelOuter, bvRaised)
      .Int(u"BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
      .Int(u"BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, 0)
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clBtnFace)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Bool(u"ParentBackground", &TPanel::ParentBackground, &TPanel::SetParentBackground, true)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"ShowCaption", &TPanel::ShowCaption, &TPanel::SetShowCaption, true)
      .Enum(u"VerticalAlignment", {u"taAlignTop", u"taAlignBottom", u"taVerticalCenter"}, &TPanel::VerticalAlignment,
            &TPanel::SetVerticalAlignment, taVerticalCenter);
  // TPaintBox adds only OnPaint. TTimer descends from TComponent, not TControl, so it has none of
  // the control properties. Its OnTimer, like TBasicAction's events, goes through a getter and a
  // setter. Interval defaults to 1000.
  RegisterClass<TPaintBox>(u"TPaintBox", u"TGraphicControl").Event(u"OnPaint", &TPaintBox::OnPaint);
  RegisterClass<TTimer>(u"TTimer", u"TComponent")
      .Bool(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
      .Int(u"Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
      .Event(u"OnTimer", &TTimer::OnTimer, &TTimer::SetOnTimer);
}

// Called from RegisterForms rather than from RegisterAll, so that TScrollingWinControl exists
// before TCustomForm names it as parent. Increment is written only while Smooth is false.
void RegisterScrolling() {
  // Range is written unless the bar's owner is a TScrollingWinControl with AutoScroll on. For
  // example, a bar owned by a form with AutoScroll true writes no Range, while a bar owned by
  // anything else can be written.
  RegisterClass<TControlScrollBar>(u"TControlScrollBar", u"TPersistent")
      .Int(u"ButtonSize", &TControlScrollBar::ButtonSize, &TControlScrollBar::SetButtonSize, 0)
      .Color(u"Color", &TControlScrollBar::Color, &TControlScrollBar::SetColor, clBtnHighlight)
      .Int(u"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement, 8)
      .Stored([](TControlScrollBar* b) { return !b->Smooth(); })
      .Int(u"Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin, 0)
      .Bool(u"ParentColor", &TControlScrollBar::ParentColor, &TControlScrollBar::SetParentColor, true)
      .Int(u"Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition, 0)
      .Int(u"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange, 0)
      .Stored([](TControlScrollBar* b) {
        // dynamic_cast yields null both when GetOwner returns null and when the owner is some
        // other class. In both cases Range counts as storable.
        auto* owner = dynamic_cast<TScrollingWinControl*>(b->GetOwner());
        return !owner || !owner->AutoScroll();
      })
      .Bool(u"Smooth", &TControlScrollBar::Smooth, &TControlScrollBar::SetSmooth, false)
      .Int(u"Size", &TControlScrollBar::Size, &TControlScrollBar::SetSize, 0)
      .Enum(u"Style", {u"ssRegular", u"ssFlat", u"ssHotTrack"}, &TControlScrollBar::Style,
            &TControlScrollBar::SetStyle, ssRegular)
      .Int(u"ThumbSize", &TControlScrollBar::ThumbSize, &TControlScrollBar::SetThumbSize, 0)
      .Bool(u"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking, false)
      .Bool(u"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible, true);
  // AutoScroll defaults to true here. TCustomForm declares it again with NoDefault, because for
  // forms it depends on the border style.
  RegisterClass<TScrollingWinControl>(u"TScrollingWinControl", u"TWinControl")
      .NoFactory()
      .Bool(u"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll, true)
      .Persistent(u"HorzScrollBar", &TScrollingWinControl::HorzScrollBar, u"TControlScrollBar")
      .Persistent(u"VertScrollBar", &TScrollingWinControl::VertScrollBar, u"TControlScrollBar")
      .Event(u"OnMouseWheel", [](TScrollingWinControl* c) { return c->OnMouseWheel; },
             [](TScrollingWinControl* c, const TMouseWheelEvent& v) { c->OnMouseWheel = v; });
  // A scroll box's BorderStyle knows only bsNone and bsSingle, and defaults to bsSingle. This is a
  // separate list from the form's six border styles.
  RegisterClass<TScrollBox>(u"TScrollBox", u"TScrollingWinControl")
      .Enum(u"BorderStyle", {u"bsNone", u"bsSingle"}, &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle,
            bsSingle);
}

// Registering the scrolling classes first puts TScrollingWinControl ahead of TCustomForm, its
// child.
void RegisterForms() {
  RegisterScrolling();
  // A form's size is written as ClientWidth and ClientHeight, through the BareClient accessors.
  // Width and Height are marked Stored(false). ParentColor, ParentFont and ParentShowHint default
  // to false and Visible to false, so Color and Font can be written. AutoScroll has no default:
  // whenever it equals IsSizeableBorder of the current BorderStyle, nothing is written, and a
  // change to either one makes it written.
  RegisterClass<TCustomForm>(u"TCustomForm", u"TScrollingWinControl")
      .NoFactory()
      .Component(u"ActiveControl", u"TWinControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl)
      .Bool(u"AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend, false)
      .Int(u"AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue, 255)
      .Set(u"BorderIcons", {u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp"}, &TCustomForm::BorderIcons,
           &TCustomForm::SetBorderIcons, TBorderIcons{biSystemMenu, biMinimize, biMaximize})
      .Enum(u"BorderStyle", {u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow", u"bsSizeToolWin"},
            &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, bsSizeable)
      // Stored when it is not what the border style gives.
      .Bool(u"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll, NoDefault)
      .Stored([](TCustomForm* f) { return f->AutoScroll() != IsSizeableBorder(f->BorderStyle()); })
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Int(u"ClientHeight", &TScrollingWinControl::BareClientHeight, &TScrollingWinControl::SetBareClientHeight)
      .Int(u"ClientWidth", &TScrollingWinControl::BareClientWidth, &TScrollingWinControl::SetBareClientWidth)
      .Int(u"Width", &TControl::Width, &TControl::SetWidth)
      .Stored(false)
      .Int(u"Height", &TControl::Height, &TControl::SetHeight)
      .Stored(false)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clBtnFace)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Enum(u"FormStyle", {u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop"}, &TCustomForm::FormStyle,
            &TCustomForm::SetFormStyle, fsNormal)
      .Bool(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, false)
      .Component(u"Menu", u"TMainMenu", &TCustomForm::Menu, &TCustomForm::SetMenu)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont, false)
      .Bool(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint, false)
      .Enum(u"Position", {u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly", u"poScreenCenter",
                          u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter"},
            &TCustomForm::Position, &TCustomForm::SetPosition, poDesigned)
      .Bool(u"Visible", &TControl::Visible, &TControl::SetVisible, false)
      .Enum(u"WindowState", {u"wsNormal", u"wsMinimized", u"wsMaximized"}, &TCustomForm::WindowState,
            &TCustomForm::SetWindowState, wsNormal)
      .Event(u"OnActivate", &TCustomForm::OnActivate)
      .Event(u"OnClose", &TCustomForm::OnClose)
      .Event(u"OnCloseQuery", &TCustomForm::OnCloseQuery)
      .Event(u"OnCreate", &TCustomForm::OnCreate)
      .Event(u"OnDeactivate", &TCustomForm::OnDeactivate)
      .Event(u"OnDestroy", &TCustomForm::OnDestroy)
      .Event(u"OnHide", &TCustomForm::OnHide)
      .Event(u"OnPaint", &TCustomForm::OnPaint)
      .Event(u"OnShow", &TCustomForm::OnShow);
  // TForm adds nothing here. RegisterDesignerProperties extends it later with the designer's
  // properties.
  RegisterClass<TForm>(u"TForm", u"TCustomForm");
}

// Registers menus, actions and image lists. ImageIndex defaults to -1 and ShortCut is written as a
// plain Int, with default 0.
void RegisterMenusActions() {
  RegisterClass<TMenuItem>(u"TMenuItem", u"TComponent")
      .Str(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
      .Bool(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
      .Bool(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
      .Str(u"Hint", &TMenuItem::Hint, &TMenuItem::SetHint)
      .Int(u"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex, -1)
      .Int(u"ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, 0)
      .Bool(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
      .Bool(u"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck, false)
      .Enum(u"Break", {u"mbNone", u"mbBreak", u"mbBarBreak"}, &TMenuItem::Break, &TMenuItem::SetBreak, mbNone)
      .Bool(u"Default", &TMenuItem::Default, &TMenuItem::SetDefault, false)
      .Int(u"GroupIndex", &TMenuItem::GroupIndex, &TMenuItem::SetGroupIndex, 0)
      .Int(u"HelpContext", &TMenuItem::HelpContext, &TMenuItem::SetHelpContext, 0)
      .Bool(u"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem, false)
      .Component(u"Action", u"TBasicAction", &TMenuItem::Action, &TMenuItem::SetAction)
      .Component(u"SubMenuImages", u"TCustomImageList", &TMenuItem::SubMenuImages, &TMenuItem::SetSubMenuImages)
      .Event(u"OnClick", &TMenuItem::OnClick)
      .Event(u"OnMeasureItem", &TMenuItem::OnMeasureItem)
      .Event(u"OnDrawItem", &TMenuItem::OnDrawItem)
      .Event(u"OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem);
  // This local list is shared by AutoHotkeys and AutoLineReduction, so both write the same three
  // names.
  const std::vector<String> menuAutoNames = {u"maAutomatic", u"maManual", u"maParent"};
  // TMenu carries the shared menu properties. TMainMenu adds nothing, and TPopupMenu adds
  // Alignment, AutoPopup and its two events. Images names TCustomImageList, which is registered
  // further down in this function.
  RegisterClass<TMenu>(u"TMenu", u"TComponent")
      .NoFactory()
      .Enum(u"AutoHotkeys", menuAutoNames, &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys, maAutomatic)
      .Enum(u"AutoLineReduction", menuAutoNames, &TMenu::AutoLineReduction, &TMenu::SetAutoLineReduction,
            maAutomatic)
      .Enum(u"BiDiMode", {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly"},
            &TMenu::BiDiMode, &TMenu::SetBiDiMode, bdLeftToRight)
      .Component(u"Images", u"TCustomImageList", &TMenu::Images, &TMenu::SetImages)
      .Bool(u"OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw, false);
  RegisterClass<TMainMenu>(u"TMainMenu", u"TMenu");
  RegisterClass<TPopupMenu>(u"TPopupMenu", u"TMenu")
      .Enum(u"Alignment", {u"paLeft", u"paRight", u"paCenter"}, &TPopupMenu::Alignment, &TPopupMenu::SetAlignment,
            paLeft)
      .Bool(u"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
      .Event(u"OnClose", &TPopupMenu::OnClose)
      .Event(u"OnPopup", &TPopupMenu::OnPopup);
  // The action classes build a chain: TBasicAction has the events, TContainedAction has Category,
  // and TAction publishes the rest under its own accessors. Enabled and Visible default to true
  // and ImageIndex to -1.
  RegisterClass<TBasicAction>(u"TBasicAction", u"TComponent")
      .NoFactory()
      .Event(u"OnExecute", &TBasicAction::OnExecute, &TBasicAction::SetOnExecute)
      .Event(u"OnUpdate", &TBasicAction::OnUpdate, &TBasicAction::SetOnUpdate);
  RegisterClass<TContainedAction>(u"TContainedAction", u"TBasicAction")
      .NoFactory()
      .Str(u"Category", &TContainedAction::Category, &TContainedAction::SetCategory);
  RegisterClass<TCustomAction>(u"TCustomAction", u"TContainedAction").NoFactory();
  RegisterClass<TAction>(u"TAction", u"TCustomAction")
      .Bool(u"AutoCheck", &TAction::AutoCheck, &TAction::SetAutoCheck, false)
      .Str(u"Caption", &TAction::Caption, &TAction::SetCaption)
      .Bool(u"Checked", &TAction::Checked, &TAction::SetChecked, false)
      .Bool(u"Enabled", &TAction::Enabled, &TAction::SetEnabled, true)
      .Int(u"GroupIndex", &TAction::GroupIndex, &TAction::SetGroupIndex, 0)
      .Str(u"Hint", &TAction::Hint, &TAction::SetHint)
      .Int(u"ImageIndex", &TAction::ImageIndex, &TAction::SetImageIndex, -1)
      .Int(u"ShortCut", &TAction::ShortCut, &TAction::SetShortCut, 0)
      .Bool(u"Visible", &TAction::Visible, &TAction::SetVisible, true);
  // TActionList refers to image lists by reference. A new image list is 16 by 16.
  RegisterClass<TActionList>(u"TActionList", u"TComponent")
      .Component(u"Images", u"TCustomImageList", &TActionList::Images, &TActionList::SetImages)
      .Event(u"OnExecute", &TActionList::OnExecute)
      .Event(u"OnUpdate", &TActionList::OnUpdate);
  RegisterClass<TCustomImageList>(u"TCustomImageList", u"TComponent")
      .NoFactory()
      .Int(u"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight, 16)
      .Int(u"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth, 16)
      .Event(u"OnChange", &TCustomImageList::OnChange);
  RegisterClass<TImageList>(u"TImageList", u"TCustomImageList");
}

// Runs the groups in an order that keeps each parent ahead of its child. The designer properties
// run near the end because they extend classes registered earlier, and drag-and-drop runs after
// them.
void RegisterAll() {
  RegisterGraphics();
  RegisterControls();
  RegisterStdCtrls();
  RegisterExtCtrls();
  RegisterForms();
  RegisterMenusActions();
  RegisterDialogClasses();
  RegisterTabControlClasses();
  RegisterListViewClasses();
  RegisterVirtualTreeClasses();
  detail::RegisterDesignerProperties();
  detail::RegisterDragDropClasses();
}

// Linked into a program, the unit joins the framework's registration units by
// itself, so RegisterStandardClasses covers it.
const bool kAdded = (AddClassRegistration(&RegisterAll), true);

}  // namespace

// Reading kAdded ties this function to the unit-level initializer that adds RegisterAll when the
// unit is linked in, and keeps that variable in use.
void RegisterVisualClasses() {
  (void)kAdded;
  // Adding RegisterAll here as well covers a call made during another unit's static
  // initialization. In that case kAdded's initializer in this unit may not have run yet.
  AddClassRegistration(&RegisterAll);
  // Runs the added registrations, this unit's RegisterAll among them.
  RegisterStandardClasses();
}

}  // namespace qx
