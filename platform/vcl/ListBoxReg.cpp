// The published properties of the list box classes.
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

// Registers the list box classes with the type information, each class naming its parent class.
void RegisterListBoxClasses() {
  // TCustomListBox is registered before TListBox, which names it as its parent. NoFactory is set
  // on this entry.
  RegisterClass<TCustomListBox>(u"TCustomListBox", u"TCustomControl").NoFactory();
  // Each entry gives a property's name, getter, setter and default value. Color is stored only
  // while ParentColor is false, so a list box that takes its parent's color writes no Color. Items
  // has only a getter. Color, ParentColor and TabStop use the TControl and TWinControl members.
  // The two events are read and written through lambdas on the public OnDrawItem and OnMeasureItem
  // fields.
  RegisterClass<TListBox>(u"TListBox", u"TCustomListBox")
      .Enum(u"BorderStyle", {u"bsNone", u"bsSingle"}, &TListBox::BorderStyle, &TListBox::SetBorderStyle, bsSingle)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Int(u"Columns", &TListBox::Columns, &TListBox::SetColumns, 0)
      .Bool(u"ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect, true)
      .Bool(u"IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight, false)
      .Int(u"ItemHeight", &TListBox::ItemHeight, &TListBox::SetItemHeight, 16)
      .Strings(u"Items", &TListBox::Items)
      .Int(u"ItemIndex", &TListBox::ItemIndex, &TListBox::SetItemIndex, -1)
      .Bool(u"MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect, false)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"Sorted", &TListBox::Sorted, &TListBox::SetSorted, false)
      .Enum(u"Style", {u"lbStandard", u"lbOwnerDrawFixed", u"lbOwnerDrawVariable"}, &TListBox::Style,
            &TListBox::SetStyle, lbStandard)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Event(u"OnDrawItem", [](TListBox* l) { return l->OnDrawItem; },
             [](TListBox* l, const TDrawItemEvent& v) { l->OnDrawItem = v; })
      .Event(u"OnMeasureItem", [](TListBox* l) { return l->OnMeasureItem; },
             [](TListBox* l, const TMeasureItemEvent& v) { l->OnMeasureItem = v; });
}

}  // namespace qx
