// Published properties of the virtual trees, their header, columns, options
// and colours. Every declared default is the value a new instance has.
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TypInfo.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx {

namespace {

// A form file asks for at most this many root nodes; a larger count is an
// error in the file, not a tree to build.
constexpr int kMaxStreamedRootNodeCount = 1000000;
// Caps the memory a streamed RootNodeCount may ask for at 256 MiB (256 << 20 = 268,435,456 bytes),
// counted as the per-node cost plus NodeDataSize for each root node.
constexpr int64_t kMaxStreamedNodeBytes = int64_t(256) << 20;

// Element names for the PaintOptions set as written in a form file; this list and the five after
// it are each passed to one Set registration below.
const std::vector<String> kPaintOptionNames = {
    u"toHideFocusRect",     u"toHideSelection",       u"toHotTrack",           u"toPopupMode",
    u"toShowBackground",    u"toShowButtons",         u"toShowDropmark",       u"toShowHorzGridLines",
    u"toShowRoot",          u"toShowTreeLines",       u"toShowVertGridLines",  u"toThemeAware",
    u"toUseBlendedImages",  u"toGhostedIfUnfocused",  u"toFullVertGridLines",  u"toAlwaysHideSelection",
    u"toUseBlendedSelection", u"toStaticBackground",  u"toChildrenAbove",      u"toFixedIndent",
    u"toUseExplorerTheme",  u"toHideTreeLinesIfThemed", u"toShowFilteredNodes"};
const std::vector<String> kSelectionOptionNames = {
    u"toDisableDrawSelection", u"toExtendedFocus",     u"toFullRowSelect",          u"toLevelSelectConstraint",
    u"toMiddleClickSelect",    u"toMultiSelect",       u"toRightClickSelect",       u"toSiblingSelectConstraint",
    u"toCenterScrollIntoView", u"toSimpleDrawSelection", u"toAlwaysSelectNode",     u"toRestoreSelection"};
const std::vector<String> kMiscOptionNames = {
    u"toAcceptOLEDrop",  u"toCheckSupport",       u"toEditable",         u"toFullRepaintOnResize",
    u"toGridExtensions", u"toInitOnSave",         u"toReportMode",       u"toToggleOnDblClick",
    u"toWheelPanning",   u"toReadOnly",           u"toVariableNodeHeight", u"toFullRowDrag",
    u"toNodeHeightResize", u"toNodeHeightDblClickResize", u"toEditOnClick", u"toEditOnDblClick",
    u"toReverseFullExpandHotKey"};
const std::vector<String> kAutoOptionNames = {
    u"toAutoDropExpand",       u"toAutoExpand",     u"toAutoScroll",            u"toAutoScrollOnExpand",
    u"toAutoSort",             u"toAutoSpanColumns", u"toAutoTristateTracking", u"toAutoHideButtons",
    u"toAutoDeleteMovedNodes", u"toDisableAutoscrollOnFocus", u"toAutoChangeScale", u"toAutoFreeOnCollapse",
    u"toDisableAutoscrollOnEdit", u"toAutoBidiColumnOrdering"};
const std::vector<String> kColumnOptionNames = {
    u"coAllowClick", u"coDraggable",  u"coEnabled",     u"coParentBidiMode", u"coParentColor",
    u"coResizable",  u"coShowDropMark", u"coVisible",   u"coAutoSpring",     u"coFixed",
    u"coSmartResize", u"coAllowFocus", u"coDisableAnimatedResize", u"coWrapCaption",
    u"coUseCaptionAlignment", u"coEditable"};
const std::vector<String> kHeaderOptionNames = {
    u"hoAutoResize", u"hoColumnResize", u"hoDblClickResize", u"hoDrag", u"hoHotTrack", u"hoOwnerDraw",
    u"hoRestrictDrag", u"hoShowHint", u"hoShowImages", u"hoShowSortGlyphs", u"hoVisible", u"hoAutoSpring",
    u"hoFullRepaintOnResize", u"hoDisableAnimatedResize", u"hoHeightResize", u"hoHeightDblClickResize",
    u"hoHeaderClickAutoSort", u"hoAutoColumnPopupMenu"};

// Registers the options, colours, column and header classes; the trees name TVTColors, TVTHeader,
// TStringTreeOptions and TVirtualTreeOptions only as strings in their Persistent properties, and
// RegisterVirtualTreeClasses runs this before RegisterTrees.
void RegisterParts() {
  // The four option sets live on this common base, so the string and draw tree options inherit
  // them; like the other parts owned by a tree, it is registered with NoFactory.
  RegisterClass<TCustomVirtualTreeOptions>(u"TCustomVirtualTreeOptions", u"TPersistent")
      .NoFactory()
      .Set(u"AutoOptions", kAutoOptionNames, &TCustomVirtualTreeOptions::AutoOptions,
           &TCustomVirtualTreeOptions::SetAutoOptions, kDefaultAutoOptions)
      .Set(u"MiscOptions", kMiscOptionNames, &TCustomVirtualTreeOptions::MiscOptions,
           &TCustomVirtualTreeOptions::SetMiscOptions, kDefaultMiscOptions)
      .Set(u"PaintOptions", kPaintOptionNames, &TCustomVirtualTreeOptions::PaintOptions,
           &TCustomVirtualTreeOptions::SetPaintOptions, kDefaultPaintOptions)
      .Set(u"SelectionOptions", kSelectionOptionNames, &TCustomVirtualTreeOptions::SelectionOptions,
           &TCustomVirtualTreeOptions::SetSelectionOptions, kDefaultSelectionOptions);
  // Adds no properties of its own: it streams only the four sets inherited from
  // TCustomVirtualTreeOptions.
  RegisterClass<TVirtualTreeOptions>(u"TVirtualTreeOptions", u"TCustomVirtualTreeOptions").NoFactory();
  // The string tree's options add a fifth set whose three element names are given inline rather
  // than in a named list.
  RegisterClass<TStringTreeOptions>(u"TStringTreeOptions", u"TCustomVirtualTreeOptions")
      .NoFactory()
      .Set(u"StringOptions", {u"toSaveCaptions", u"toShowStaticText", u"toAutoAcceptEditChange"},
           &TStringTreeOptions::StringOptions, &TStringTreeOptions::SetStringOptions, kDefaultStringOptions);

  // Kept in a variable because the loop below adds one colour property per colour index to this
  // same registration.
  auto colors = RegisterClass<TVTColors>(u"TVTColors", u"TPersistent").NoFactory();
  // Sized by ciCount and read with the loop index cast to TVTColors::TIndex, so each name must sit
  // at the position of its colour index, the same position that kDefaults uses for its default.
  static const char16_t* const kColorNames[TVTColors::ciCount] = {
      u"BorderColor",           u"DisabledColor",         u"DropMarkColor",
      u"DropTargetColor",       u"DropTargetBorderColor", u"FocusedSelectionColor",
      u"FocusedSelectionBorderColor", u"GridLineColor",   u"HeaderHotColor",
      u"HotColor",              u"SelectionRectangleBlendColor", u"SelectionRectangleBorderColor",
      u"SelectionTextColor",    u"TreeLineColor",         u"UnfocusedColor",
      u"UnfocusedSelectionColor", u"UnfocusedSelectionBorderColor"};
  // Turns each of the ciCount indices into a Color property whose getter and setter go through Get
  // and Set with that index.
  for (int i = 0; i < TVTColors::ciCount; ++i) {
    const auto index = TVTColors::TIndex(i);
    // Each lambda captures its own index by value, so every property keeps the slot of its
    // iteration after the loop has moved on.
    colors.Color(kColorNames[i], [index](TVTColors* c) { return c->Get(index); },
                 [index](TVTColors* c, TColor v) { c->Set(index, v); }, TVTColors::kDefaults[i]);
  }

  // The only part registered without NoFactory; it derives from TCollectionItem and is streamed
  // through the header's Columns collection. Width defaults to 50, MinWidth to 10, MaxWidth to
  // 10000, and Position has no declared default.
  RegisterClass<TVirtualTreeColumn>(u"TVirtualTreeColumn", u"TCollectionItem")
      .Enum(u"Alignment", {u"taLeftJustify", u"taRightJustify", u"taCenter"}, &TVirtualTreeColumn::Alignment,
            &TVirtualTreeColumn::SetAlignment, taLeftJustify)
      .Str(u"Hint", &TVirtualTreeColumn::Hint, &TVirtualTreeColumn::SetHint)
      .Int(u"MaxWidth", &TVirtualTreeColumn::MaxWidth, &TVirtualTreeColumn::SetMaxWidth, 10000)
      .Int(u"MinWidth", &TVirtualTreeColumn::MinWidth, &TVirtualTreeColumn::SetMinWidth, 10)
      .Set(u"Options", kColumnOptionNames, &TVirtualTreeColumn::Options, &TVirtualTreeColumn::SetOptions,
           kDefaultColumnOptions)
      .Int(u"Position", &TVirtualTreeColumn::Position, &TVirtualTreeColumn::SetPosition)
      .Str(u"Text", &TVirtualTreeColumn::Text, &TVirtualTreeColumn::SetText)
      .Int(u"Width", &TVirtualTreeColumn::Width, &TVirtualTreeColumn::SetWidth, 50);

  // AutoSizeIndex starts at NoColumn, MainColumn at 0 and Height at 19; Columns is streamed as a
  // collection of TVirtualTreeColumn items.
  RegisterClass<TVTHeader>(u"TVTHeader", u"TPersistent")
      .NoFactory()
      .Int(u"AutoSizeIndex", &TVTHeader::AutoSizeIndex, &TVTHeader::SetAutoSizeIndex, NoColumn)
      .Collection(u"Columns", &TVTHeader::Columns)
      .Font(u"Font", &TVTHeader::Font)
      .Int(u"Height", &TVTHeader::Height, &TVTHeader::SetHeight, 19)
      .Int(u"MainColumn", &TVTHeader::MainColumn, &TVTHeader::SetMainColumn, 0)
      .Set(u"Options", kHeaderOptionNames, &TVTHeader::Options, &TVTHeader::SetOptions, kDefaultHeaderOptions);
}

// Registers the abstract tree bases with NoFactory and the two concrete trees, TVirtualStringTree
// and TVirtualDrawTree, without it.
void RegisterTrees() {
  // Holds the properties and events shared by both tree kinds; Color is written only while
  // ParentColor is false, because the Stored lambda checks it.
  RegisterClass<TBaseVirtualTree>(u"TBaseVirtualTree", u"TCustomControl")
      .NoFactory()
      .Enum(u"BorderStyle", {u"bsNone", u"bsSingle"}, &TBaseVirtualTree::BorderStyle,
            &TBaseVirtualTree::SetBorderStyle, bsSingle)
      .Color(u"Color", &TControl::Color, &TControl::SetColor, clWindow)
      .Stored([](TControl* c) { return !c->ParentColor(); })
      .Persistent(u"Colors", &TBaseVirtualTree::Colors, u"TVTColors")
      .Enum(u"DefaultCheckType", {u"ctNone", u"ctTriStateCheckBox", u"ctCheckBox", u"ctRadioButton", u"ctButton"},
            &TBaseVirtualTree::DefaultCheckType, &TBaseVirtualTree::SetDefaultCheckType, ctNone)
      .Int(u"DefaultNodeHeight", &TBaseVirtualTree::DefaultNodeHeight, &TBaseVirtualTree::SetDefaultNodeHeight, 18)
      .Persistent(u"Header", &TBaseVirtualTree::Header, u"TVTHeader")
      .Enum(u"HintMode", {u"hmDefault", u"hmHint", u"hmHintAndDefault", u"hmTooltip"}, &TBaseVirtualTree::HintMode,
            &TBaseVirtualTree::SetHintMode, hmDefault)
      .Int(u"Indent", &TBaseVirtualTree::Indent, &TBaseVirtualTree::SetIndent, 18)
      .Int(u"Margin", &TBaseVirtualTree::Margin, &TBaseVirtualTree::SetMargin, 4)
      // The data size comes before the nodes that carry data.
      .Int(u"NodeDataSize", &TBaseVirtualTree::NodeDataSize, &TBaseVirtualTree::SetNodeDataSize, 0)
      .Bool(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor, false)
      .Int(u"RootNodeCount", [](TBaseVirtualTree* t) { return int64_t(t->RootNodeCount()); },
           [](TBaseVirtualTree* t, int64_t v) {
             // Uses the NodeDataSize already read from the stream. Example: one million roots at
             // 300 bytes each (cost plus data) need 300,000,000 bytes, which exceeds the cap even
             // though the count itself is allowed. The product is taken in int64_t, so it cannot
             // overflow for any count that passes the checks.
             const int64_t bytes = v * (int64_t(kVirtualNodeCost) + t->NodeDataSize());
             // Negative counts are rejected here, and so are any that exceed one million or the
             // byte cap, before any node is made.
             if (v < 0 || v > kMaxStreamedRootNodeCount || bytes > kMaxStreamedNodeBytes)
               throw EPropertyError(u"Invalid property value");
             // The checks above keep v within 0 to 1,000,000, so narrowing to uint32_t loses
             // nothing.
             t->SetRootNodeCount(uint32_t(v));
           }, 0)
      .Bool(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, true)
      .Int(u"TextMargin", &TBaseVirtualTree::TextMargin, &TBaseVirtualTree::SetTextMargin, 4)
      .Event(u"OnAfterCellPaint", &TBaseVirtualTree::OnAfterCellPaint)
      .Event(u"OnChange", &TBaseVirtualTree::OnChange)
      .Event(u"OnChecked", &TBaseVirtualTree::OnChecked)
      .Event(u"OnChecking", &TBaseVirtualTree::OnChecking)
      .Event(u"OnCollapsed", &TBaseVirtualTree::OnCollapsed)
      .Event(u"OnCollapsing", &TBaseVirtualTree::OnCollapsing)
      .Event(u"OnExpanded", &TBaseVirtualTree::OnExpanded)
      .Event(u"OnExpanding", &TBaseVirtualTree::OnExpanding)
      .Event(u"OnFocusChanged", &TBaseVirtualTree::OnFocusChanged)
      .Event(u"OnFreeNode", &TBaseVirtualTree::OnFreeNode)
      .Event(u"OnInitChildren", &TBaseVirtualTree::OnInitChildren)
      .Event(u"OnInitNode", &TBaseVirtualTree::OnInitNode)
      .Event(u"OnNodeClick", &TBaseVirtualTree::OnNodeClick)
      .Event(u"OnNodeDblClick", &TBaseVirtualTree::OnNodeDblClick)
      .Event(u"OnScroll", &TBaseVirtualTree::OnScroll);
  // Adds no published properties; the string tree's properties are registered on
  // TVirtualStringTree.
  RegisterClass<TCustomVirtualStringTree>(u"TCustomVirtualStringTree", u"TBaseVirtualTree").NoFactory();
  // DefaultText defaults to "Node". The three handlers are read and written as fields through
  // lambdas, where the base tree's events are passed as member pointers.
  RegisterClass<TVirtualStringTree>(u"TVirtualStringTree", u"TCustomVirtualStringTree")
      .Str(u"DefaultText", &TVirtualStringTree::DefaultText, &TVirtualStringTree::SetDefaultText, String(u"Node"))
      .Persistent(u"TreeOptions", &TVirtualStringTree::TreeOptions, u"TStringTreeOptions")
      .Event(u"OnGetHint", [](TVirtualStringTree* t) { return t->OnGetHint; },
             [](TVirtualStringTree* t, const TVSTGetHintEvent& v) { t->OnGetHint = v; })
      .Event(u"OnGetText", [](TVirtualStringTree* t) { return t->OnGetText; },
             [](TVirtualStringTree* t, const TVSTGetTextEvent& v) { t->OnGetText = v; })
      .Event(u"OnPaintText", [](TVirtualStringTree* t) { return t->OnPaintText; },
             [](TVirtualStringTree* t, const TVTPaintText& v) { t->OnPaintText = v; });
  // Adds no published properties; TVirtualDrawTree registers the draw tree's TreeOptions and its
  // two drawing events.
  RegisterClass<TCustomVirtualDrawTree>(u"TCustomVirtualDrawTree", u"TBaseVirtualTree").NoFactory();
  // TreeOptions here is streamed as TVirtualTreeOptions, which has the four common sets but no
  // StringOptions.
  RegisterClass<TVirtualDrawTree>(u"TVirtualDrawTree", u"TCustomVirtualDrawTree")
      .Persistent(u"TreeOptions", &TVirtualDrawTree::TreeOptions, u"TVirtualTreeOptions")
      .Event(u"OnDrawNode", [](TVirtualDrawTree* t) { return t->OnDrawNode; },
             [](TVirtualDrawTree* t, const TVTDrawNodeEvent& v) { t->OnDrawNode = v; })
      .Event(u"OnGetNodeWidth", [](TVirtualDrawTree* t) { return t->OnGetNodeWidth; },
             [](TVirtualDrawTree* t, const TVTGetNodeWidthEvent& v) { t->OnGetNodeWidth = v; });
}

}  // namespace

// Parts first, so every class the trees name in a Persistent property is registered before the
// trees themselves.
void RegisterVirtualTreeClasses() {
  RegisterParts();
  RegisterTrees();
}

}  // namespace qx
