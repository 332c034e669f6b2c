// The virtual trees: TBaseVirtualTree keeps a tree of nodes that hold typed user
// data and ask for everything else (texts, children, pictures) through events
// when a node first shows; TCustomVirtualStringTree/TVirtualStringTree paint
// texts in columns under a header, TCustomVirtualDrawTree/TVirtualDrawTree
// leave a node's content to OnDrawNode. Millions of nodes cost little: a node
// is at most 64 bytes of the tree's own memory, and finding the node at a
// pixel or the pixel of a node costs O(log n) through an index of heights.
#pragma once

#include <cstring>
#include <new>
#include <type_traits>
#include <typeindex>

#include "platform/vcl/VirtualTreesBase.h"

namespace qx {

enum THitPosition : uint8_t {
  hiAbove, hiBelow, hiNowhere, hiOnItem, hiOnItemButton, hiOnItemCheckbox, hiOnItemIndent, hiOnItemLabel,
  hiOnItemLeft, hiOnItemRight, hiOnNormalIcon, hiOnStateIcon, hiToLeft, hiToRight, hiUpperSplitter,
  hiLowerSplitter
};
using THitPositions = TSet<THitPosition>;

struct THitInfo {
  TVirtualNode* HitNode = nullptr;
  THitPositions HitPositions;
  TColumnIndex HitColumn = NoColumn;
  TPoint HitPoint;
};

// What OnDrawNode gets: the canvas, the node and column, the cell and the part
// of it that holds the node's content (right of the lines, button and check box).
struct TVTPaintInfo {
  TCanvas* Canvas = nullptr;
  TVirtualNode* Node = nullptr;
  TColumnIndex Column = NoColumn;
  TRect CellRect;
  TRect ContentRect;
  bool Selected = false;
  bool Focused = false;
};

using TVTInitNodeEvent = std::function<void(TBaseVirtualTree* Sender, TVirtualNode* ParentNode, TVirtualNode* Node,
                                            TVirtualNodeInitStates& InitialStates)>;
using TVTInitChildrenEvent = std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node, uint32_t& ChildCount)>;
using TVTFreeNodeEvent = std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node)>;
using TVTChangeEvent = std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node)>;
using TVTChangingEvent = std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node, bool& Allowed)>;
using TVTFocusChangeEvent = std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node, TColumnIndex Column)>;
using TVTCheckChangingEvent =
    std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node, TCheckState& NewState, bool& Allowed)>;
using TVTNodeClickEvent = std::function<void(TBaseVirtualTree* Sender, const THitInfo& HitInfo)>;
using TVTScrollEvent = std::function<void(TBaseVirtualTree* Sender, int DeltaX, int DeltaY)>;
using TVSTGetTextEvent = std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node, TColumnIndex Column,
                                            TVSTTextType TextType, String& CellText)>;
using TVTPaintText = std::function<void(TBaseVirtualTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node,
                                        TColumnIndex Column, TVSTTextType TextType)>;
using TVSTGetHintEvent =
    std::function<void(TBaseVirtualTree* Sender, TVirtualNode* Node, TColumnIndex Column, String& HintText)>;
using TVTDrawNodeEvent = std::function<void(TBaseVirtualTree* Sender, const TVTPaintInfo& PaintInfo)>;
using TVTAfterCellPaintEvent = std::function<void(TBaseVirtualTree* Sender, TCanvas* TargetCanvas, TVirtualNode* Node,
                                                  TColumnIndex Column, const TRect& CellRect)>;
using TVTGetNodeWidthEvent = std::function<void(TBaseVirtualTree* Sender, TCanvas* Canvas, TVirtualNode* Node,
                                                TColumnIndex Column, int& NodeWidth)>;

namespace detail {
// Fixed-size blocks for nodes and their user data, taken from large chunks, so
// a node costs its record and data and nothing for the allocator.
class TNodePool {
 public:
  explicit TNodePool(size_t slotSize) { Reset(slotSize); }
  size_t SlotSize() const { return FSlotSize; }
  void* Allocate();
  void Free(void* block);
  // Drops every block at once.
  void Reset(size_t slotSize);

 private:
  size_t FSlotSize = 0;
  size_t FSlotsPerChunk = 1;  // chunks of about 256 KB
  std::vector<std::unique_ptr<std::byte[]>> FChunks;
  size_t FUsedInLast = 0;
  void* FFree = nullptr;
};
// Posted by a tree to itself when painting found wider rows.
inline constexpr UINT kVtRangeChanged = WM_USER + 0x7F01;
}  // namespace detail

// The node record takes 48 bytes; with the two 8-byte entries its parent keeps
// for it (the child pointer and the height index) a node costs 64 bytes.
inline constexpr size_t kVirtualNodeRecordSize = 48;
inline constexpr size_t kVirtualNodeCost = kVirtualNodeRecordSize + 2 * sizeof(int64_t);
static_assert(sizeof(TVirtualNode) <= kVirtualNodeRecordSize, "a node record is at most 48 bytes");
// The largest NodeDataSize the tree takes (larger values are refused).
inline constexpr int kMaxNodeDataSize = 1 << 20;

class TBaseVirtualTree : public TCustomControl {
 public:
  explicit TBaseVirtualTree(TComponent* AOwner);
  ~TBaseVirtualTree() override;

  // --- user data. NodeDataSize bytes follow each node, zero-filled; a typed
  // tree (SetNodeDataType<T>) constructs a T in each new node and destroys it
  // when the node goes. Both can change only while the tree has no nodes.
  int NodeDataSize() const { return FNodeDataSize; }
  void SetNodeDataSize(int value);
  template <class T>
  void SetNodeDataType() {
    static_assert(alignof(T) <= 16, "node data is 16-byte aligned");
    SetDataLayout(
        int(sizeof(T)), typeid(T), [](void* p) { new (p) T(); },
        std::is_trivially_destructible_v<T> ? nullptr : +[](void* p) { static_cast<T*>(p)->~T(); });
  }
  // The node's data as a T; nullptr for no node, the root, data smaller than
  // a T, a T other than the declared type of a typed tree, or a T that needs
  // construction in an untyped tree.
  template <class T>
  T* GetNodeData(TVirtualNode* node) const {
    if (!node || node == FRoot || sizeof(T) > size_t(FNodeDataSize)) return nullptr;
    if (FDataType != std::type_index(typeid(void))) {
      if (FDataType != std::type_index(typeid(T))) return nullptr;
    } else if (!std::is_trivially_copyable_v<T>) {
      return nullptr;
    }
    return static_cast<T*>(NodeDataPtr(node));
  }
  void* NodeDataPtr(TVirtualNode* node) const;

  // --- structure
  TVirtualNode* RootNode() const { return FRoot; }
  uint32_t RootNodeCount() const { return FRoot->ChildCount; }
  void SetRootNodeCount(uint32_t value) { SetChildCount(FRoot, value); }
  uint32_t ChildCount(TVirtualNode* node) const;
  // Adds or removes children at the end; the new ones are not initialised yet.
  void SetChildCount(TVirtualNode* node, uint32_t value);
  bool HasChildren(TVirtualNode* node) const;
  void SetHasChildren(TVirtualNode* node, bool value);
  TVirtualNode* AddChild(TVirtualNode* parent);
  TVirtualNode* InsertNode(TVirtualNode* node, TVTNodeAttachMode mode);
  void DeleteNode(TVirtualNode* node);
  void DeleteChildren(TVirtualNode* node, bool resetHasChildren = false);
  void DeleteSelectedNodes();
  void Clear();
  // Nodes in the tree (the hidden root not counted).
  uint32_t TotalCount() const { return FTotalCount; }
  // Rows that show: visible nodes whose parents are all visible and expanded.
  uint32_t VisibleCount() const { return uint32_t(FRoot->Children ? FRoot->Children->VisibleSum : 0); }
  bool IsValidNode(TVirtualNode* node) const;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  // --- node state
  void InitNode(TVirtualNode* node);
  bool IsVisible(TVirtualNode* node) const { return node && node->Has(vsVisible); }
  void SetIsVisible(TVirtualNode* node, bool value);
  // Visible with every parent visible and expanded: the node has a row.
  bool FullyVisible(TVirtualNode* node) const;
  bool Expanded(TVirtualNode* node) const { return node && node->Has(vsExpanded); }
  void SetExpanded(TVirtualNode* node, bool value);
  void ToggleNode(TVirtualNode* node);
  void FullExpand(TVirtualNode* node = nullptr);
  void FullCollapse(TVirtualNode* node = nullptr);
  bool Selected(TVirtualNode* node) const { return node && node->Has(vsSelected); }
  void SetSelected(TVirtualNode* node, bool value);
  uint32_t SelectedCount() const { return FSelectedCount; }
  void ClearSelection();
  void SelectAll(bool visibleOnly);
  TVirtualNode* GetFirstSelected() const;
  TVirtualNode* GetNextSelected(TVirtualNode* node) const;
  bool Disabled(TVirtualNode* node) const { return node && node->Has(vsDisabled); }
  void SetDisabled(TVirtualNode* node, bool value);
  TVirtualNode* FocusedNode() const { return FFocusedNode; }
  void SetFocusedNode(TVirtualNode* node);
  TColumnIndex FocusedColumn() const { return FFocusedColumn; }
  // The node under the pointer (with toHotTrack its text shows in Colors.HotColor, underlined).
  TVirtualNode* HotNode() const { return FHotNode; }
  void SetFocusedColumn(TColumnIndex value);
  // Row height of the node (1..65535; other values are refused).
  int NodeHeight(TVirtualNode* node) const { return node && node != FRoot ? node->NodeHeight : 0; }
  void SetNodeHeight(TVirtualNode* node, int value);
  int DefaultNodeHeight() const { return FDefaultNodeHeight; }
  void SetDefaultNodeHeight(int value);
  TCheckType CheckType(TVirtualNode* node) const { return node && node != FRoot ? node->CheckType : ctNone; }
  void SetCheckType(TVirtualNode* node, TCheckType value);
  TCheckState CheckState(TVirtualNode* node) const {
    return node && node != FRoot ? node->CheckState : csUncheckedNormal;
  }
  // Asks OnChecking first (it may change or refuse the state); OnChecked after.
  void SetCheckState(TVirtualNode* node, TCheckState value);
  // The check type new nodes start with (a form file's way to give every node a box).
  TCheckType DefaultCheckType() const { return FDefaultCheckType; }
  void SetDefaultCheckType(TCheckType value);
  bool Checked(TVirtualNode* node) const {
    return CheckState(node) == csCheckedNormal || CheckState(node) == csCheckedPressed;
  }

  // --- walks (the root is never returned)
  TVirtualNode* GetFirst() const;
  TVirtualNode* GetLast(TVirtualNode* node = nullptr) const;
  TVirtualNode* GetNext(TVirtualNode* node) const;
  TVirtualNode* GetPrevious(TVirtualNode* node) const;
  TVirtualNode* GetFirstChild(TVirtualNode* node) const;
  TVirtualNode* GetLastChild(TVirtualNode* node) const;
  TVirtualNode* GetNextSibling(TVirtualNode* node) const;
  TVirtualNode* GetPreviousSibling(TVirtualNode* node) const;
  TVirtualNode* GetParent(TVirtualNode* node) const { return node && node->Parent != FRoot ? node->Parent : nullptr; }
  // Level 0 for top-level nodes.
  int GetNodeLevel(TVirtualNode* node) const;
  // Visible walks follow rows: expanded parents, visible nodes; they
  // initialise the nodes they return.
  TVirtualNode* GetFirstVisible();
  TVirtualNode* GetLastVisible();
  TVirtualNode* GetNextVisible(TVirtualNode* node);
  TVirtualNode* GetPreviousVisible(TVirtualNode* node);
  TVirtualNode* GetNextVisibleSibling(TVirtualNode* node);
  TVirtualNode* GetPreviousVisibleSibling(TVirtualNode* node);
  TVirtualNode* GetFirstVisibleChild(TVirtualNode* node);
  TVirtualNode* GetLastVisibleChild(TVirtualNode* node);

  // --- geometry. Content coordinates start at the top of the first row;
  // client coordinates add the header and the offsets.
  // The node whose row holds content pixel y (nullptr past the last row); O(log n).
  TVirtualNode* GetNodeAtContentY(int64_t y, int64_t* nodeTop = nullptr) const;
  // The content y of the node's row top (-1 when it has no row); O(log n).
  int64_t NodeTop(TVirtualNode* node) const;
  // The node at a client point (nullptr over the header or below the rows).
  TVirtualNode* GetNodeAt(int x, int y) const;
  // Relative: y and nodeTop in client coordinates; else in content coordinates.
  TVirtualNode* GetNodeAt(int x, int y, bool relative, int& nodeTop) const;
  void GetHitTestInfoAt(int x, int y, THitInfo& info);
  // The node's cell in client coordinates (the whole row for NoColumn); with
  // textOnly the part that holds its text or drawing.
  TRect GetDisplayRect(TVirtualNode* node, TColumnIndex column, bool textOnly);
  // Expands the parents and scrolls so that the row shows; true when it scrolled.
  bool ScrollIntoView(TVirtualNode* node, bool center);
  // The rows area in client coordinates (below the header).
  TRect RowsRect() const;

  // --- scrolling. OffsetY is 0 or negative: the content pixel at the top is -OffsetY.
  int OffsetX() const { return FOffsetX; }
  void SetOffsetX(int value) { SetOffsetXY(value, FOffsetY); }
  int OffsetY() const { return FOffsetY; }
  void SetOffsetY(int value) { SetOffsetXY(FOffsetX, value); }
  // Clamps both to the content; scrolls, calls DoScroll and updates the bars when they moved.
  void SetOffsetXY(int x, int y);
  int64_t RangeY() const { return FRoot->Children ? FRoot->Children->HeightSum : 0; }
  int RangeX() const;
  // Write the tree's ranges into its window's scroll information (kept also
  // when a subclass strips WS_HSCROLL / WS_VSCROLL; a skin draws its own bars from it).
  virtual void UpdateVerticalScrollBar(bool doRepaint);
  virtual void UpdateHorizontalScrollBar(bool doRepaint);
  void UpdateScrollBars(bool doRepaint);

  // --- look
  TVTHeader* Header() const { return FHeader.get(); }
  void SetHeader(TVTHeader* value) { FHeader->Assign(value); }
  TCustomVirtualTreeOptions* TreeOptionsBase() const { return FOptions.get(); }
  TVTColors* Colors() const { return FColors.get(); }
  void SetColors(TVTColors* value) { FColors->Assign(value); }
  int Indent() const { return FIndent; }
  void SetIndent(int value);
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  int TextMargin() const { return FTextMargin; }
  void SetTextMargin(int value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  THintMode HintMode() const { return FHintMode; }
  void SetHintMode(THintMode value) { FHintMode = value; }

  // Called by the options, header, columns and colours when they change.
  void OptionsChanged();
  void HeaderChanged();
  void ColorsChanged() { Invalidate(); }
  // The cell rectangle (client coordinates, full height of the rows area) of a column.
  TRect ColumnRect(TColumnIndex column) const;
  // The column under client x (NoColumn outside the columns or without any).
  TColumnIndex ColumnAt(int x) const;

  void Dispatch(TMessage& message) override;
  void Loaded() override;

  // --- events
  TVTInitNodeEvent OnInitNode;
  TVTInitChildrenEvent OnInitChildren;
  TVTFreeNodeEvent OnFreeNode;
  TVTFocusChangeEvent OnFocusChanged;
  TVTChangeEvent OnChange;
  TVTCheckChangingEvent OnChecking;
  TVTChangeEvent OnChecked;
  TVTChangingEvent OnExpanding;
  TVTChangingEvent OnCollapsing;
  TVTChangeEvent OnExpanded;
  TVTChangeEvent OnCollapsed;
  TVTNodeClickEvent OnNodeClick;
  TVTNodeClickEvent OnNodeDblClick;
  TVTScrollEvent OnScroll;
  TVTDrawNodeEvent OnDrawNode;
  TVTGetNodeWidthEvent OnGetNodeWidth;
  // After a cell's content is painted (pictures in a text column, say).
  TVTAfterCellPaintEvent OnAfterCellPaint;

 protected:
  TBaseVirtualTree(TComponent* AOwner, std::unique_ptr<TCustomVirtualTreeOptions> options);
  // Raised after the offsets moved (deltas in pixels); raises OnScroll.
  virtual void DoScroll(int deltaX, int deltaY);
  virtual void DoInitNode(TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& states);
  virtual void DoFreeNode(TVirtualNode* node);
  // The width of the node's content in a column (texts measure their text).
  virtual int DoGetNodeWidth(TVirtualNode* node, TColumnIndex column, TCanvas* canvas);
  // Paints the content of one cell into paintInfo.ContentRect.
  virtual void DoPaintNode(const TVTPaintInfo& paintInfo);
  // The hint for a cell, or empty (text trees give the text when it is cut).
  virtual String DoGetCellHint(TVirtualNode* node, TColumnIndex column, const TRect& contentRect);

  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Paint() override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseLeave() override;
  void DblClick() override;
  bool DoMouseWheel(TShiftState shift, int delta, TPoint pos) override;
  bool WantsKey(WORD key) const override;
  bool WantsChars() const override { return true; }
  void DoEnter() override;
  void DoExit() override;

  // The x where the node's content starts in its main-column cell (client coordinates).
  int ContentLeft(TVirtualNode* node, const TRect& cell) const;
  bool ShowsCheckBox(TVirtualNode* node) const;
  bool Focusing() const;

  TColumnIndex FFocusedColumn = NoColumn;

 private:
  friend class TVTHeader;
  // The next node in tree order among the nodes made so far (asks for no children).
  TVirtualNode* NextMade(TVirtualNode* node) const;
  void SetDataLayout(int size, std::type_index type, void (*construct)(void*), void (*destroy)(void*));
  TVirtualNode* MakeNode(TVirtualNode* parent);
  void FreeSubtree(TVirtualNode* node);
  void InitChildren(TVirtualNode* node);
  void InsertChildAt(TVirtualNode* parent, uint32_t index, TVirtualNode* child);
  void DetachNode(TVirtualNode* node);
  void ForgetNodeReferences(TVirtualNode* node);
  // Recomputes the node's visible height and row count and carries the change up.
  void RefreshNode(TVirtualNode* node);
  void CarryUp(TVirtualNode* node, int64_t dh, int64_t dc);
  void StructureChanged();
  void ClampOffsets();
  void ChangeFocus(TVirtualNode* node, bool notify);
  void MoveFocusTo(TVirtualNode* node, TShiftState shift);
  void SelectRange(TVirtualNode* from, TVirtualNode* to, bool clearOthers);
  void DoChange(TVirtualNode* node);
  void ToggleCheck(TVirtualNode* node);
  // With toAutoTristateTracking: children follow a tri-state box, parents show all, none or some.
  void TrackTriState(TVirtualNode* node);
  void PaintHeader(TCanvas* canvas);
  void PaintRow(TCanvas* canvas, TVirtualNode* node, int top, const std::vector<TColumnIndex>& order);
  void PaintTreeLines(TCanvas* canvas, TVirtualNode* node, const TRect& row, const TRect& cell);
  int HeaderHeightShown() const;
  TColumnIndex DividerAt(int x) const;
  void CMHintShow(TMessage& m);
  void WMScroll(TMessage& m, bool vertical);
  void SetHotNode(TVirtualNode* node);
  // After WM_SIZE: the auto-size column, the offsets and the scroll information follow the client.
  void ClientResized();
  void ApplyAutoSizeColumn();

  TVirtualNode* FRoot = nullptr;
  detail::TNodePool FPool;
  int FNodeDataSize = 0;
  std::type_index FDataType = typeid(void);
  void (*FConstructData)(void*) = nullptr;
  void (*FDestroyData)(void*) = nullptr;
  uint32_t FTotalCount = 0;
  uint32_t FSelectedCount = 0;
  int FUpdateCount = 0;
  bool FStructureDirty = false;
  TVirtualNode* FFocusedNode = nullptr;
  TVirtualNode* FRangeAnchor = nullptr;
  TVirtualNode* FClickNode = nullptr;
  TVirtualNode* FLastSelected = nullptr;
  TVirtualNode* FHotNode = nullptr;
  THitInfo FClickInfo;
  int FDefaultNodeHeight = 18;
  TCheckType FDefaultCheckType = ctNone;
  int FIndent = 18;
  int FMargin = 4;
  int FTextMargin = 4;
  TBorderStyle FBorderStyle = bsSingle;
  THintMode FHintMode = hmDefault;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FMaxNodeWidth = 0;
  bool FInScrollUpdate = false;
  bool FTearingDown = false;
  int FFreeing = 0;
  TColumnIndex FResizingColumn = NoColumn;
  int FResizeStartX = 0;
  int FResizeStartWidth = 0;
  std::unique_ptr<TCustomVirtualTreeOptions> FOptions;
  std::unique_ptr<TVTHeader> FHeader;
  std::unique_ptr<TVTColors> FColors;
};

// A tree that shows texts: OnGetText gives each cell's text (prefilled with
// DefaultText). Without OnGetText the main column shows DefaultText and the
// node's index ("Node 0", "Node 1" ...) and the other columns nothing.
class TCustomVirtualStringTree : public TBaseVirtualTree {
 public:
  explicit TCustomVirtualStringTree(TComponent* AOwner);
  TStringTreeOptions* TreeOptions() const { return static_cast<TStringTreeOptions*>(TreeOptionsBase()); }
  void SetTreeOptions(TStringTreeOptions* value) { TreeOptionsBase()->Assign(value); }
  const String& DefaultText() const { return FDefaultText; }
  void SetDefaultText(const String& value);
  // The cell's text as shown.
  String Text(TVirtualNode* node, TColumnIndex column);

  TVSTGetTextEvent OnGetText;
  TVTPaintText OnPaintText;
  TVSTGetHintEvent OnGetHint;

 protected:
  int DoGetNodeWidth(TVirtualNode* node, TColumnIndex column, TCanvas* canvas) override;
  void DoPaintNode(const TVTPaintInfo& paintInfo) override;
  String DoGetCellHint(TVirtualNode* node, TColumnIndex column, const TRect& contentRect) override;

 private:
  String FDefaultText = u"Node";
};

class TVirtualStringTree : public TCustomVirtualStringTree {
 public:
  explicit TVirtualStringTree(TComponent* AOwner) : TCustomVirtualStringTree(AOwner) {}
};

// A tree whose cells the application draws: OnDrawNode paints the content,
// OnGetNodeWidth tells its width (for the horizontal range and hit tests).
class TCustomVirtualDrawTree : public TBaseVirtualTree {
 public:
  explicit TCustomVirtualDrawTree(TComponent* AOwner);
  TVirtualTreeOptions* TreeOptions() const { return static_cast<TVirtualTreeOptions*>(TreeOptionsBase()); }
  void SetTreeOptions(TVirtualTreeOptions* value) { TreeOptionsBase()->Assign(value); }
};

class TVirtualDrawTree : public TCustomVirtualDrawTree {
 public:
  explicit TVirtualDrawTree(TComponent* AOwner) : TCustomVirtualDrawTree(AOwner) {}
};

// Registers the tree classes with their published properties (StdReg calls it).
void RegisterVirtualTreeClasses();

}  // namespace qx
