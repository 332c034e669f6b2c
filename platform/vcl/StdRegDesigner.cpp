// Published properties the classic designer writes for the standard controls
// beyond what their own units register: bidi, bevels, the 3D look, drag and
// dock settings, the input method, the form's icon and design-time values,
// and font charsets by name. Most have no behaviour yet; they are kept and
// written back, so form files from that designer read without complaint.
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StdReg.h"
#include "platform/vcl/TypInfo.h"

namespace qx::detail {

namespace {

// These are the name lists for the helpers below. kBevelCutNames holds the same names as StdReg's
// kBevelNames but is its own copy in this unit.
const std::vector<String> kBiDiModeNames = {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign",
                                            u"bdRightToLeftReadingOnly"};
const std::vector<String> kBevelCutNames = {u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace"};
const std::vector<String> kBevelKindNames = {u"bkNone", u"bkTile", u"bkSoft", u"bkFlat"};
const std::vector<String> kBevelEdgeNames = {u"beLeft", u"beTop", u"beRight", u"beBottom"};
const std::vector<String> kDragKindNames = {u"dkDrag", u"dkDock"};
const std::vector<String> kDragModeNames = {u"dmManual", u"dmAutomatic"};
const std::vector<String> kImeModeNames = {u"imDisable", u"imClose",  u"imOpen",    u"imDontCare",
                                           u"imSAlpha",  u"imAlpha",  u"imHira",    u"imSKata",
                                           u"imKata",    u"imChinese", u"imSHanguel", u"imHanguel"};
// The default for BevelEdges on TPanel and TEdit: all four edges are set.
const TBevelEdges kAllEdges{beLeft, beTop, beRight, beBottom};

// The charset names a font is written with.
const std::vector<std::pair<String, int64_t>> kCharsetNames = {
    {u"ANSI_CHARSET", 0},        {u"DEFAULT_CHARSET", 1},      {u"SYMBOL_CHARSET", 2},
    {u"MAC_CHARSET", 77},        {u"SHIFTJIS_CHARSET", 128},   {u"HANGEUL_CHARSET", 129},
    {u"JOHAB_CHARSET", 130},     {u"GB2312_CHARSET", 134},     {u"CHINESEBIG5_CHARSET", 136},
    {u"GREEK_CHARSET", 161},     {u"TURKISH_CHARSET", 162},    {u"VIETNAMESE_CHARSET", 163},
    {u"HEBREW_CHARSET", 177},    {u"ARABIC_CHARSET", 178},     {u"BALTIC_CHARSET", 186},
    {u"RUSSIAN_CHARSET", 204},   {u"THAI_CHARSET", 222},       {u"EASTEUROPE_CHARSET", 238},
    {u"OEM_CHARSET", 255}};

// Adds BiDiMode and ParentBiDiMode, with defaults bdLeftToRight and true. All five extended
// controls call it.
template <class C>
void BiDi(TClassBuilder<C>& b) {
  b.Enum(u"BiDiMode", kBiDiModeNames, &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Bool(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true);
}

// Only the form passes withCursor false, so forms get DragKind and DragMode but no DragCursor.
template <class C>
void Drag(TClassBuilder<C>& b, bool withCursor) {
  if (withCursor) b.Cursor(u"DragCursor", &TControl::DragCursor, &TControl::SetDragCursor, crDrag);
  b.Enum(u"DragKind", kDragKindNames, &TControl::DragKind, &TControl::SetDragKind, dkDrag)
      .Enum(u"DragMode", kDragModeNames, &TControl::DragMode, &TControl::SetDragMode, dmManual);
}

// The form gets Ctl3D without ParentCtl3D. The panel and the edit get both, and the button and the
// label get neither.
template <class C>
void Ctl3D(TClassBuilder<C>& b, bool withParent) {
  b.Bool(u"Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D, true);
  if (withParent) b.Bool(u"ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D, true);
}

// Only the form and the panel call this. The UseDockManager default is passed in: false for the
// form, true for the panel.
template <class C>
void Dock(TClassBuilder<C>& b, bool useDockManager) {
  b.Bool(u"DockSite", &TWinControl::DockSite, &TWinControl::SetDockSite, false)
      .Bool(u"UseDockManager", &TWinControl::UseDockManager, &TWinControl::SetUseDockManager, useDockManager);
}

// An event field of a base class published on C.
template <class C, class V>
void PublishBaseEvent(TClassBuilder<C>& b, const String& name, V TControl::*field) {
  // Both lambdas capture the member pointer by value and use c->*field, so C must derive from
  // TControl. This lets a field declared on TControl be published with accessors typed on C.
  b.Event(name, [field](C* c) -> V { return c->*field; }, [field](C* c, const V& v) { c->*field = v; });
}

// DoubleBuffered defaults to false. The parent flag defaults to true and is left off for the form
// only.
template <class C>
void DoubleBuffering(TClassBuilder<C>& b, bool withParent) {
  b.Bool(u"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered, false);
  if (withParent)
    b.Bool(u"ParentDoubleBuffered", &TWinControl::ParentDoubleBuffered, &TWinControl::SetParentDoubleBuffered, true);
}

// OnContextPopup is published for every caller. OnMouseActivate is published for all callers
// except the button, which passes false.
template <class C>
void Events(TClassBuilder<C>& b, bool mouseActivate) {
  PublishBaseEvent(b, u"OnContextPopup", &TControl::OnContextPopup);
  if (mouseActivate) PublishBaseEvent(b, u"OnMouseActivate", &TControl::OnMouseActivate);
}

}  // namespace

// Every class it extends must already be registered, so RegisterAll calls it after the other
// groups. Charset is declared on TFont again, with the same default, so that the name table after
// it applies and charsets are written by name.
void RegisterDesignerProperties() {
  ExtendClass<TFont>(u"TFont")
      .Int(u"Charset", &TFont::Charset, &TFont::SetCharset, DEFAULT_CHARSET)
      .IntConsts(kCharsetNames);

  // The form's PixelsPerInch maps to DesignPixelsPerInch, with default 96. TextHeight defaults to
  // 13, Scaled to true, and Icon is a nested TIcon.
  auto form = ExtendClass<TForm>(u"TForm");
  BiDi(form);
  Ctl3D(form, false);
  Dock(form, false);
  DoubleBuffering(form, false);
  Drag(form, false);
  Events(form, true);
  form.Persistent(u"Icon", &TCustomForm::Icon, u"TIcon")
      .Bool(u"OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder, false)
      .Int(u"PixelsPerInch", &TCustomForm::DesignPixelsPerInch, &TCustomForm::SetDesignPixelsPerInch, 96)
      .Bool(u"Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled, true)
      .Int(u"TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight, 13);

  // The panel takes every helper with its parent flags, DragCursor and a dock manager. Its
  // BorderStyle defaults to bsNone.
  auto panel = ExtendClass<TPanel>(u"TPanel");
  panel.Set(u"BevelEdges", kBevelEdgeNames, &TWinControl::BevelEdges, &TWinControl::SetBevelEdges, kAllEdges)
      .Enum(u"BevelKind", kBevelKindNames, &TWinControl::BevelKind, &TWinControl::SetBevelKind, bkNone)
      .Enum(u"BorderStyle", {u"bsNone", u"bsSingle"}, &TPanel::BorderStyle, &TPanel::SetBorderStyle, bsNone);
  BiDi(panel);
  Ctl3D(panel, true);
  Dock(panel, true);
  DoubleBuffering(panel, true);
  Drag(panel, true);
  Events(panel, true);

  // The edit publishes AutoSize again with default true, and declares the full bevel set, with
  // BevelInner bvRaised and BevelOuter bvLowered, plus ImeMode imDontCare. It gets no docking
  // properties.
  auto edit = ExtendClass<TEdit>(u"TEdit");
  edit.Bool(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize, true)
      .Set(u"BevelEdges", kBevelEdgeNames, &TWinControl::BevelEdges, &TWinControl::SetBevelEdges, kAllEdges)
      .Enum(u"BevelInner", kBevelCutNames, &TWinControl::BevelInner, &TWinControl::SetBevelInner, bvRaised)
      .Enum(u"BevelKind", kBevelKindNames, &TWinControl::BevelKind, &TWinControl::SetBevelKind, bkNone)
      .Enum(u"BevelOuter", kBevelCutNames, &TWinControl::BevelOuter, &TWinControl::SetBevelOuter, bvLowered)
      .Int(u"BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth, 1)
      .Enum(u"BorderStyle", {u"bsNone", u"bsSingle"}, &TEdit::BorderStyle, &TEdit::SetBorderStyle, bsSingle)
      .Enum(u"ImeMode", kImeModeNames, &TWinControl::ImeMode, &TWinControl::SetImeMode, imDontCare)
      .Str(u"ImeName", &TWinControl::ImeName, &TWinControl::SetImeName);
  BiDi(edit);
  Ctl3D(edit, true);
  DoubleBuffering(edit, true);
  Drag(edit, true);
  Events(edit, true);

  // The button gets no bevel, Ctl3D or docking properties, and no OnMouseActivate.
  auto button = ExtendClass<TButton>(u"TButton");
  BiDi(button);
  DoubleBuffering(button, true);
  Drag(button, true);
  Events(button, false);

  // The label, a graphic control, gets only bidi, drag and the two events.
  auto label = ExtendClass<TLabel>(u"TLabel");
  BiDi(label);
  Drag(label, true);
  Events(label, true);
}

}  // namespace qx::detail
