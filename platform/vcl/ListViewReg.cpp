// The published properties of the list view and its columns and items.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

namespace {

// Registers an event property whose getter and setter read and write one member of TCustomListView
// through a TListView, so each call below binds one event name to one field.
template <class V>
void AddEvent(TClassBuilder<TListView>& b, const String& name, V TCustomListView::*field) {
  b.Event(name, [field](TListView* c) { return c->*field; }, [field](TListView* c, const V& v) { c->*field = v; });
}

}  // namespace

// Registers the column, item and list view classes with their published properties. The last
// argument of each property call is its default value.
void RegisterListViewClasses() {
  // This name list serves the column Alignment enum.
  const std::vector<String> alignments = {u"taLeftJustify", u"taRightJustify", u"taCenter"};
  // Columns default to 50 pixels wide, with no minimum or maximum (0).
  RegisterClass<TListColumn>(u"TListColumn", u"TCollectionItem")
      .Enum(u"Alignment", alignments, &TListColumn::Alignment, &TListColumn::SetAlignment, taLeftJustify)
      .Bool(u"AutoSize", &TListColumn::AutoSize, &TListColumn::SetAutoSize, false)
      .Str(u"Caption", &TListColumn::Caption, &TListColumn::SetCaption)
      .Int(u"ImageIndex", &TListColumn::ImageIndex, &TListColumn::SetImageIndex, -1)
      .Int(u"MaxWidth", &TListColumn::MaxWidth, &TListColumn::SetMaxWidth, 0)
      .Int(u"MinWidth", &TListColumn::MinWidth, &TListColumn::SetMinWidth, 0)
      .Int(u"Tag", &TListColumn::Tag, &TListColumn::SetTag, 0)
      .Int(u"Width", &TListColumn::Width, &TListColumn::SetWidth, 50);
  // Items default to ImageIndex -1, which DrawItem treats as no image because it draws only for
  // indexes of 0 or more.
  RegisterClass<TListItem>(u"TListItem", u"TCollectionItem")
      .Str(u"Caption", &TListItem::Caption, &TListItem::SetCaption)
      .Bool(u"Checked", &TListItem::Checked, &TListItem::SetChecked, false)
      .Int(u"ImageIndex", &TListItem::ImageIndex, &TListItem::SetImageIndex, -1)
      .Int(u"StateIndex", &TListItem::StateIndex, &TListItem::SetStateIndex, -1)
      .Strings(u"SubItems", &TListItem::SubItems);
  // The abstract base is registered with NoFactory and serves as the parent name TListView
  // registers under.
  RegisterClass<TCustomListView>(u"TCustomListView", u"TCustomControl").NoFactory();
  auto lv = RegisterClass<TListView>(u"TListView", u"TCustomListView");
  lv.Enum(u"BorderStyle", {u"bsNone", u"bsSingle"}, &TListView::BorderStyle, &TListView::SetBorderStyle, bsSingle)
      .Bool(u"Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes, false)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Bool(u"ColumnClick", &TListView::ColumnClick, &TListView::SetColumnClick, true)
      .Collection(u"Columns", &TListView::Columns)
      .Bool(u"FullDrag", &TListView::FullDrag, &TListView::SetFullDrag, false)
      .Bool(u"GridLines", &TListView::GridLines, &TListView::SetGridLines, false)
      .Bool(u"HideSelection", &TListView::HideSelection, &TListView::SetHideSelection, true)
      .Collection(u"Items", &TListView::Items)
      .Stored([](TListView* v) { return !v->OwnerData(); })
      .Component(u"LargeImages", u"TCustomImageList", &TListView::LargeImages, &TListView::SetLargeImages)
      .Bool(u"MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect, false)
      .Bool(u"OwnerData", &TListView::OwnerData, &TListView::SetOwnerData, false)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly, false)
      .Bool(u"RowSelect", &TListView::RowSelect, &TListView::SetRowSelect, false)
      .Bool(u"ShowColumnHeaders", &TListView::ShowColumnHeaders, &TListView::SetShowColumnHeaders, true)
      .Component(u"SmallImages", u"TCustomImageList", &TListView::SmallImages, &TListView::SetSmallImages)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Enum(u"ViewStyle", {u"vsIcon", u"vsSmallIcon", u"vsList", u"vsReport"}, &TListView::ViewStyle,
            &TListView::SetViewStyle, vsIcon);
  // Each event name maps straight onto the TCustomListView field of the same name.
  AddEvent(lv, u"OnChange", &TCustomListView::OnChange);
  AddEvent(lv, u"OnChanging", &TCustomListView::OnChanging);
  AddEvent(lv, u"OnColumnClick", &TCustomListView::OnColumnClick);
  AddEvent(lv, u"OnCustomDraw", &TCustomListView::OnCustomDraw);
  AddEvent(lv, u"OnCustomDrawItem", &TCustomListView::OnCustomDrawItem);
  AddEvent(lv, u"OnData", &TCustomListView::OnData);
  AddEvent(lv, u"OnDeletion", &TCustomListView::OnDeletion);
  AddEvent(lv, u"OnEdited", &TCustomListView::OnEdited);
  AddEvent(lv, u"OnEditing", &TCustomListView::OnEditing);
  AddEvent(lv, u"OnInsert", &TCustomListView::OnInsert);
  AddEvent(lv, u"OnSelectItem", &TCustomListView::OnSelectItem);
}

}  // namespace qx
