// The published properties of the tab control, the page control and the tab
// sheet. Every declared default is the value a new instance has.
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

namespace {

// Names for the TabPosition property that both controls publish through TabProperties.
const std::vector<String> kTabPositionNames = {u"tpTop", u"tpBottom", u"tpLeft", u"tpRight"};
// Names for the Style property; tsTabs, the default, is the only one laid out with tab edges and a
// pane, while the other two are laid out as buttons with gaps between them.
const std::vector<String> kTabStyleNames = {u"tsTabs", u"tsButtons", u"tsFlatButtons"};
// Four modes are named, but the layout, the painting and the arrow keys mirror only for
// bdRightToLeft; the other two right-to-left modes lay out as left to right.
const std::vector<String> kBiDiNames = {u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign",
                                        u"bdRightToLeftReadingOnly"};
// Used only by TTabSheet's Align, whose declared default is alClient.
const std::vector<String> kAlignNames = {u"alNone", u"alTop",    u"alBottom", u"alLeft",
                                         u"alRight", u"alClient", u"alCustom"};

// What the tab control and the page control both publish.
template <class C>
TClassBuilder<C>& TabProperties(TClassBuilder<C>& b) {
  // C is the registered class: members common to every control come from TControl or TWinControl,
  // and the tab ones come from C, so C must provide all of HotTrack through OnGetImageIndex. Each
  // Stored call qualifies the property just before it, so Color is written only while ParentColor
  // is false and an inherited colour is not saved.
  return b.Enum(u"BiDiMode", kBiDiNames, &TControl::BiDiMode, &TControl::SetBiDiMode, bdLeftToRight)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clBtnFace)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Bool(u"HotTrack", &C::HotTrack, &C::SetHotTrack, false)
      .Component(u"Images", u"TCustomImageList", &C::Images, &C::SetImages)
      .Bool(u"MultiLine", &C::MultiLine, &C::SetMultiLine, false)
      .Bool(u"OwnerDraw", &C::OwnerDraw, &C::SetOwnerDraw, false)
      .Bool(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode, true)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Bool(u"RaggedRight", &C::RaggedRight, &C::SetRaggedRight, false)
      .Bool(u"ScrollOpposite", &C::ScrollOpposite, &C::SetScrollOpposite, false)
      .Enum(u"Style", kTabStyleNames, &C::Style, &C::SetStyle, tsTabs)
      .Int(u"TabHeight", &C::TabHeight, &C::SetTabHeight, 0)
      .Enum(u"TabPosition", kTabPositionNames, &C::TabPosition, &C::SetTabPosition, tpTop)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Int(u"TabWidth", &C::TabWidth, &C::SetTabWidth, 0)
      .Event(u"OnChange", [](C* c) { return c->OnChange; }, [](C* c, const TNotifyEvent& v) { c->OnChange = v; })
      .Event(u"OnChanging", [](C* c) { return c->OnChanging; }, [](C* c, const TTabChangingEvent& v) { c->OnChanging = v; })
      .Event(u"OnDrawTab", [](C* c) { return c->OnDrawTab; }, [](C* c, const TDrawTabEvent& v) { c->OnDrawTab = v; })
      .Event(u"OnGetImageIndex", [](C* c) { return c->OnGetImageIndex; }, [](C* c, const TTabGetImageEvent& v) { c->OnGetImageIndex = v; });
}

// Reached only through RegisterTabControlClasses, since it sits in the anonymous namespace.
void RegisterAll() {
  // Registered before the two classes that name it as their parent; of the four registrations,
  // only this one carries NoFactory.
  RegisterClass<TCustomTabControl>(u"TCustomTabControl", u"TCustomControl").NoFactory();
  auto tabControl = RegisterClass<TTabControl>(u"TTabControl", u"TCustomTabControl");
  // TabIndex defaults to -1, the selection of a control with no tabs.
  TabProperties(tabControl)
      .Strings(u"Tabs", &TTabControl::Tabs)
      // After Tabs, so a form file selects among tabs already read.
      .Int(u"TabIndex", &TTabControl::TabIndex, &TTabControl::SetTabIndex, -1);
  // The page control gets the same shared properties and, instead of Tabs and TabIndex, an
  // ActivePage reference to a TTabSheet.
  auto pageControl = RegisterClass<TPageControl>(u"TPageControl", u"TCustomTabControl");
  TabProperties(pageControl)
      .Component(u"ActivePage", u"TTabSheet", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  // The page control places its pages and orders them: their bounds and tab
  // order are not stored.
  RegisterClass<TTabSheet>(u"TTabSheet", u"TWinControl")
      .Int(u"Left", &TControl::Left, &TControl::SetLeft)
      .Stored(false)
      .Int(u"Top", &TControl::Top, &TControl::SetTop)
      .Stored(false)
      .Int(u"Width", &TControl::Width, &TControl::SetWidth)
      .Stored(false)
      .Int(u"Height", &TControl::Height, &TControl::SetHeight)
      .Stored(false)
      .Int(u"TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder, -1)
      .Stored(false)
      .Enum(u"Align", kAlignNames, &TControl::Align, &TControl::SetAlign, alClient)
      .Str(u"Caption", &TControl::Caption, &TControl::SetCaption)
      .Bool(u"Highlighted", &TTabSheet::Highlighted, &TTabSheet::SetHighlighted, false)
      .Int(u"ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex, 0)
      .Int(u"PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex, -1)
      .Stored(false)
      .Bool(u"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true)
      // The page control shows and hides its pages.
      .Bool(u"Visible", &TControl::Visible, &TControl::SetVisible, false)
      .Stored(false)
      .Event(u"OnHide", [](TTabSheet* c) { return c->OnHide; }, [](TTabSheet* c, const TNotifyEvent& v) { c->OnHide = v; })
      .Event(u"OnShow", [](TTabSheet* c) { return c->OnShow; }, [](TTabSheet* c, const TNotifyEvent& v) { c->OnShow = v; });
}

}  // namespace

// The one function here outside the anonymous namespace; it registers TCustomTabControl,
// TTabControl, TPageControl and TTabSheet.
void RegisterTabControlClasses() { RegisterAll(); }

}  // namespace qx
