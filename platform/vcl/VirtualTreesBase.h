// The vocabulary of the virtual trees: the node record and its states, check
// marks, the option sets, the colour set, and the header with its columns.
// Users include VirtualTrees.h, which includes this header.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

namespace qx {

class TBaseVirtualTree;

// --- node states (a node keeps them in 16 bits)
enum TVirtualNodeState : uint8_t {
  vsInitialized, vsChecking, vsCutOrCopy, vsDisabled, vsDeleting, vsExpanded, vsHasChildren, vsVisible,
  vsSelected, vsOnFreeNodeCallRequired, vsAllChildrenHidden, vsClearing, vsMultiline, vsHeightMeasured,
  vsToggling, vsFiltered
};
using TVirtualNodeStates = TSet<TVirtualNodeState>;
// What OnInitNode may ask for a node.
enum TVirtualNodeInitState : uint8_t {
  ivsDisabled, ivsExpanded, ivsHasChildren, ivsMultiline, ivsSelected, ivsFiltered, ivsReInit
};
using TVirtualNodeInitStates = TSet<TVirtualNodeInitState>;

enum TCheckState : uint8_t {
  csUncheckedNormal, csUncheckedPressed, csCheckedNormal, csCheckedPressed, csMixedNormal, csMixedPressed
};
enum TCheckType : uint8_t { ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton };
// Where InsertNode puts the new node relative to the given one.
enum TVTNodeAttachMode : uint8_t { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };
// Which text OnGetText is asked for.
enum TVSTTextType : uint8_t { ttNormal, ttStatic };
// What the tree shows as a hint.
enum THintMode : uint8_t { hmDefault, hmHint, hmHintAndDefault, hmTooltip };

// Column index; NoColumn when the tree has no columns (or none is meant).
using TColumnIndex = int;
inline constexpr TColumnIndex NoColumn = -1;

struct TVirtualNode;
namespace detail {
// The children of one node in sibling order, with an index over their heights:
// a Fenwick tree of each child's visible height (its own row and, when expanded,
// its children's) answers "which child holds pixel y" and "the pixels above
// child i" in O(log k).
struct TNodeList {
  std::vector<TVirtualNode*> Nodes;
  std::vector<int64_t> Fenwick;  // 1-based over Nodes; rebuilt when not valid
  bool FenwickValid = true;
  int64_t HeightSum = 0;   // the children's visible heights together
  int64_t VisibleSum = 0;  // the children's visible node counts together
};
}  // namespace detail

// One node. The tree owns it; read its fields, change it through the tree.
// Parent is the tree's hidden root for top-level nodes. User data (NodeDataSize
// bytes) follows the record in the same block.
struct TVirtualNode {
  TVirtualNode* Parent = nullptr;
  detail::TNodeList* Children = nullptr;  // nullptr until the node has children
  int64_t TotalHeight = 0;                // own row plus expanded children; 0 when hidden
  uint32_t Index = 0;                     // among its siblings
  uint32_t ChildCount = 0;
  uint32_t TotalVisible = 0;              // rows that show of this node and its children
  uint16_t NodeHeight = 0;
  uint16_t StateBits = 0;
  TCheckState CheckState = csUncheckedNormal;
  TCheckType CheckType = ctNone;

  TVirtualNodeStates States() const { return TVirtualNodeStates::FromBits(StateBits); }
  bool Has(TVirtualNodeState s) const { return (StateBits >> unsigned(s)) & 1u; }
  void Include(TVirtualNodeState s) { StateBits = uint16_t(StateBits | (1u << unsigned(s))); }
  void Exclude(TVirtualNodeState s) { StateBits = uint16_t(StateBits & ~(1u << unsigned(s))); }
};
using PVirtualNode = TVirtualNode*;

// --- option sets
enum TVTPaintOption : uint8_t {
  toHideFocusRect, toHideSelection, toHotTrack, toPopupMode, toShowBackground, toShowButtons, toShowDropmark,
  toShowHorzGridLines, toShowRoot, toShowTreeLines, toShowVertGridLines, toThemeAware, toUseBlendedImages,
  toGhostedIfUnfocused, toFullVertGridLines, toAlwaysHideSelection, toUseBlendedSelection, toStaticBackground,
  toChildrenAbove, toFixedIndent, toUseExplorerTheme, toHideTreeLinesIfThemed, toShowFilteredNodes
};
using TVTPaintOptions = TSet<TVTPaintOption>;
enum TVTSelectionOption : uint8_t {
  toDisableDrawSelection, toExtendedFocus, toFullRowSelect, toLevelSelectConstraint, toMiddleClickSelect,
  toMultiSelect, toRightClickSelect, toSiblingSelectConstraint, toCenterScrollIntoView, toSimpleDrawSelection,
  toAlwaysSelectNode, toRestoreSelection
};
using TVTSelectionOptions = TSet<TVTSelectionOption>;
enum TVTMiscOption : uint8_t {
  toAcceptOLEDrop, toCheckSupport, toEditable, toFullRepaintOnResize, toGridExtensions, toInitOnSave,
  toReportMode, toToggleOnDblClick, toWheelPanning, toReadOnly, toVariableNodeHeight, toFullRowDrag,
  toNodeHeightResize, toNodeHeightDblClickResize, toEditOnClick, toEditOnDblClick, toReverseFullExpandHotKey
};
using TVTMiscOptions = TSet<TVTMiscOption>;
enum TVTAutoOption : uint8_t {
  toAutoDropExpand, toAutoExpand, toAutoScroll, toAutoScrollOnExpand, toAutoSort, toAutoSpanColumns,
  toAutoTristateTracking, toAutoHideButtons, toAutoDeleteMovedNodes, toDisableAutoscrollOnFocus,
  toAutoChangeScale, toAutoFreeOnCollapse, toDisableAutoscrollOnEdit, toAutoBidiColumnOrdering
};
using TVTAutoOptions = TSet<TVTAutoOption>;
enum TVTStringOption : uint8_t { toSaveCaptions, toShowStaticText, toAutoAcceptEditChange };
using TVTStringOptions = TSet<TVTStringOption>;

inline constexpr TVTPaintOptions kDefaultPaintOptions = {toShowButtons, toShowDropmark, toShowTreeLines,
                                                         toShowRoot,    toThemeAware,   toUseBlendedImages};
inline constexpr TVTSelectionOptions kDefaultSelectionOptions = {};
inline constexpr TVTMiscOptions kDefaultMiscOptions = {toAcceptOLEDrop, toFullRepaintOnResize, toInitOnSave,
                                                       toToggleOnDblClick, toWheelPanning, toEditOnClick};
inline constexpr TVTAutoOptions kDefaultAutoOptions = {toAutoDropExpand,        toAutoTristateTracking,
                                                       toAutoScrollOnExpand,    toAutoDeleteMovedNodes,
                                                       toAutoChangeScale,       toAutoSort};
inline constexpr TVTStringOptions kDefaultStringOptions = {toSaveCaptions, toAutoAcceptEditChange};

// The option sets of a tree. Every change repaints the tree (and lays its
// scroll ranges out again where the change moves rows).
class TCustomVirtualTreeOptions : public TPersistent {
 public:
  explicit TCustomVirtualTreeOptions(TBaseVirtualTree* owner) : FOwner(owner) {}
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;

  TVTPaintOptions PaintOptions() const { return FPaintOptions; }
  void SetPaintOptions(TVTPaintOptions value);
  TVTSelectionOptions SelectionOptions() const { return FSelectionOptions; }
  void SetSelectionOptions(TVTSelectionOptions value);
  TVTMiscOptions MiscOptions() const { return FMiscOptions; }
  void SetMiscOptions(TVTMiscOptions value);
  TVTAutoOptions AutoOptions() const { return FAutoOptions; }
  void SetAutoOptions(TVTAutoOptions value);

 protected:
  void Changed();
  TBaseVirtualTree* FOwner;
  TVTPaintOptions FPaintOptions = kDefaultPaintOptions;
  TVTSelectionOptions FSelectionOptions = kDefaultSelectionOptions;
  TVTMiscOptions FMiscOptions = kDefaultMiscOptions;
  TVTAutoOptions FAutoOptions = kDefaultAutoOptions;
};

class TVirtualTreeOptions : public TCustomVirtualTreeOptions {
 public:
  using TCustomVirtualTreeOptions::TCustomVirtualTreeOptions;
};

// The string tree's options add what concerns its texts.
class TStringTreeOptions : public TCustomVirtualTreeOptions {
 public:
  using TCustomVirtualTreeOptions::TCustomVirtualTreeOptions;
  void Assign(TPersistent* source) override;
  TVTStringOptions StringOptions() const { return FStringOptions; }
  void SetStringOptions(TVTStringOptions value);

 private:
  TVTStringOptions FStringOptions = kDefaultStringOptions;
};

// --- colours
class TVTColors : public TPersistent {
 public:
  explicit TVTColors(TBaseVirtualTree* owner);
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;

  enum TIndex : uint8_t {
    ciBorderColor, ciDisabledColor, ciDropMarkColor, ciDropTargetColor, ciDropTargetBorderColor,
    ciFocusedSelectionColor, ciFocusedSelectionBorderColor, ciGridLineColor, ciHeaderHotColor, ciHotColor,
    ciSelectionRectangleBlendColor, ciSelectionRectangleBorderColor, ciSelectionTextColor, ciTreeLineColor,
    ciUnfocusedColor, ciUnfocusedSelectionColor, ciUnfocusedSelectionBorderColor, ciCount
  };
  static const TColor kDefaults[ciCount];
  TColor Get(TIndex i) const { return FColors[i]; }
  void Set(TIndex i, TColor value);

#define QX_VT_COLOR(Name)                                  \
  TColor Name() const { return FColors[ci##Name]; }        \
  void Set##Name(TColor value) { Set(ci##Name, value); }
  QX_VT_COLOR(BorderColor)
  QX_VT_COLOR(DisabledColor)
  QX_VT_COLOR(DropMarkColor)
  QX_VT_COLOR(DropTargetColor)
  QX_VT_COLOR(DropTargetBorderColor)
  QX_VT_COLOR(FocusedSelectionColor)
  QX_VT_COLOR(FocusedSelectionBorderColor)
  QX_VT_COLOR(GridLineColor)
  QX_VT_COLOR(HeaderHotColor)
  QX_VT_COLOR(HotColor)
  QX_VT_COLOR(SelectionRectangleBlendColor)
  QX_VT_COLOR(SelectionRectangleBorderColor)
  QX_VT_COLOR(SelectionTextColor)
  QX_VT_COLOR(TreeLineColor)
  QX_VT_COLOR(UnfocusedColor)
  QX_VT_COLOR(UnfocusedSelectionColor)
  QX_VT_COLOR(UnfocusedSelectionBorderColor)
#undef QX_VT_COLOR

 private:
  TBaseVirtualTree* FOwner;
  TColor FColors[ciCount] = {};
};

// --- header and columns
enum TVTColumnOption : uint8_t {
  coAllowClick, coDraggable, coEnabled, coParentBidiMode, coParentColor, coResizable, coShowDropMark, coVisible,
  coAutoSpring, coFixed, coSmartResize, coAllowFocus, coDisableAnimatedResize, coWrapCaption,
  coUseCaptionAlignment, coEditable
};
using TVTColumnOptions = TSet<TVTColumnOption>;
inline constexpr TVTColumnOptions kDefaultColumnOptions = {coAllowClick, coDraggable,    coEnabled,  coParentBidiMode,
                                                           coParentColor, coResizable,   coShowDropMark,
                                                           coVisible,     coAllowFocus,  coEditable};
enum TVTHeaderOption : uint8_t {
  hoAutoResize, hoColumnResize, hoDblClickResize, hoDrag, hoHotTrack, hoOwnerDraw, hoRestrictDrag, hoShowHint,
  hoShowImages, hoShowSortGlyphs, hoVisible, hoAutoSpring, hoFullRepaintOnResize, hoDisableAnimatedResize,
  hoHeightResize, hoHeightDblClickResize, hoHeaderClickAutoSort, hoAutoColumnPopupMenu
};
using TVTHeaderOptions = TSet<TVTHeaderOption>;
inline constexpr TVTHeaderOptions kDefaultHeaderOptions = {hoColumnResize, hoDrag, hoShowSortGlyphs};

class TVirtualTreeColumns;

class TVirtualTreeColumn : public TCollectionItem {
 public:
  explicit TVirtualTreeColumn(TCollection* collection);
  ~TVirtualTreeColumn() override;
  void Assign(TPersistent* source) override;
  String DisplayName() const override;

  const String& Text() const { return FText; }
  void SetText(const String& value);
  int Width() const { return FWidth; }
  // Kept within MinWidth..MaxWidth.
  void SetWidth(int value);
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int value);
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int value);
  // The place among the columns from left to right; the others make room.
  int Position() const { return FPosition; }
  void SetPosition(int value);
  TVTColumnOptions Options() const { return FOptions; }
  void SetOptions(TVTColumnOptions value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  bool Visible() const { return FOptions.Contains(coVisible); }

  TVirtualTreeColumns* Owner() const;

 private:
  friend class TVirtualTreeColumns;
  String FText;
  int FWidth = 50;
  int FMinWidth = 10;
  int FMaxWidth = 10000;
  int FPosition = 0;
  TVTColumnOptions FOptions = kDefaultColumnOptions;
  TAlignment FAlignment = taLeftJustify;
  String FHint;
};

class TVTHeader;

class TVirtualTreeColumns : public TCollection {
 public:
  explicit TVirtualTreeColumns(TVTHeader* header);
  TVirtualTreeColumn* Items(int index) const { return static_cast<TVirtualTreeColumn*>(TCollection::Items(index)); }
  TVirtualTreeColumn* Add() { return static_cast<TVirtualTreeColumn*>(TCollection::Add()); }
  TVTHeader* Header() const { return FHeader; }
  // Column indexes from left to right (visible ones only when asked).
  std::vector<TColumnIndex> DisplayOrder(bool visibleOnly) const;
  // Sum of the visible columns' widths.
  int TotalWidth() const;
  // Puts the positions in order 0..Count-1 (after reading, after deletes).
  void NormalizePositions();

 protected:
  void Update(TCollectionItem* item) override;

 private:
  friend class TVirtualTreeColumn;
  TVTHeader* FHeader;
  bool FMovingPositions = false;
};

class TVTHeader : public TPersistent {
 public:
  explicit TVTHeader(TBaseVirtualTree* owner);
  ~TVTHeader() override;
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;
  TBaseVirtualTree* Tree() const { return FOwner; }

  TVirtualTreeColumns* Columns() const { return FColumns.get(); }
  TVTHeaderOptions Options() const { return FOptions; }
  void SetOptions(TVTHeaderOptions value);
  // Refuses heights below 1.
  int Height() const { return FHeight; }
  void SetHeight(int value);
  TColumnIndex MainColumn() const { return FMainColumn; }
  void SetMainColumn(TColumnIndex value);
  TColumnIndex AutoSizeIndex() const { return FAutoSizeIndex; }
  void SetAutoSizeIndex(TColumnIndex value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  // The header shows: hoVisible is set.
  bool Showing() const { return FOptions.Contains(hoVisible); }
  // The main column as the tree uses it: NoColumn without columns, else a valid index.
  TColumnIndex EffectiveMainColumn() const;

  void Changed();

 private:
  TBaseVirtualTree* FOwner;
  std::unique_ptr<TVirtualTreeColumns> FColumns;
  TVTHeaderOptions FOptions = kDefaultHeaderOptions;
  int FHeight = 19;
  TColumnIndex FMainColumn = 0;
  TColumnIndex FAutoSizeIndex = NoColumn;
  std::unique_ptr<TFont> FFont;
};

}  // namespace qx
