// The node store of TBaseVirtualTree: the pool, making and freeing nodes,
// keeping the height index along the parents, adding, inserting and deleting
// nodes, and lazy initialisation.
#include <algorithm>
#include <climits>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/VirtualTrees.h"
#include "platform/vcl/VirtualTreesIndex.h"

namespace qx {

using namespace detail;

// ---------------------------------------------------------------------------
// The pool

namespace detail {

// Serves a block from the free list when one exists, else the next unused slot of the newest
// chunk, adding a chunk when that one is full. The first pointer-sized bytes of a freed block hold
// the link to the next free block.
void* TNodePool::Allocate() {
  if (FFree) {
    void* p = FFree;
    FFree = *static_cast<void**>(p);
    return p;
  }
  // Reset sets FUsedInLast to FSlotsPerChunk, so the first allocation after it always adds a
  // chunk.
  if (FUsedInLast == FSlotsPerChunk) {
    FChunks.push_back(std::make_unique<std::byte[]>(FSlotSize * FSlotsPerChunk));
    FUsedInLast = 0;
  }
  return FChunks.back().get() + FSlotSize * FUsedInLast++;
}

// Pushes onto the free list in constant time; chunk memory goes back only through Reset.
void TNodePool::Free(void* block) {
  *static_cast<void**>(block) = FFree;
  FFree = block;
}

// Drops every chunk at once, so every block handed out before becomes invalid. The callers here
// reset only when no node from the pool is left in use.
void TNodePool::Reset(size_t slotSize) {
  FChunks.clear();
  FFree = nullptr;
  FSlotSize = slotSize;
  // A chunk holds about 256 KiB, between 1 and 4096 slots. For example, 128-byte slots give 2048
  // per chunk, and 32-byte slots are capped at 4096. A zero slot size gives one slot per chunk.
  FSlotsPerChunk = std::clamp<size_t>(slotSize ? (size_t(256) << 10) / slotSize : 1, 1, 4096);
  FUsedInLast = FSlotsPerChunk;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// Construction

TBaseVirtualTree::TBaseVirtualTree(TComponent* AOwner)
    : TBaseVirtualTree(AOwner, std::make_unique<TVirtualTreeOptions>(this)) {}

// The pool starts with slots that hold only the node record; SetDataLayout widens them when
// per-node data is set. The root is allocated outside the pool and starts initialised, expanded
// and visible.
TBaseVirtualTree::TBaseVirtualTree(TComponent* AOwner, std::unique_ptr<TCustomVirtualTreeOptions> options)
    : TCustomControl(AOwner), FPool(kVirtualNodeRecordSize), FOptions(std::move(options)) {
  FControlStyle = {csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
  FWidth = 200;
  FHeight = 100;
  FTabStop = true;
  FParentColor = false;
  FColor = clWindow;
  FHeader = std::make_unique<TVTHeader>(this);
  FColors = std::make_unique<TVTColors>(this);
  FRoot = new TVirtualNode();
  FRoot->StateBits = uint16_t((1u << vsInitialized) | (1u << vsExpanded) | (1u << vsVisible));
}

// Frees each top-level subtree through FreeSubtree, so data destructors still run for every node
// even though no free handler does. The root and its list go last.
TBaseVirtualTree::~TBaseVirtualTree() {
  // Handlers are not called from here: the derived parts are gone already.
  OnFreeNode = nullptr;
  FTearingDown = true;
  if (FRoot->Children) {
    for (TVirtualNode* c : FRoot->Children->Nodes) FreeSubtree(c);
    delete FRoot->Children;
  }
  delete FRoot;
}

// A node's data lives directly after its record in the same pool slot. The root has no data, and a
// data size of 0 means no node has any.
void* TBaseVirtualTree::NodeDataPtr(TVirtualNode* node) const {
  if (!node || node == FRoot || FNodeDataSize <= 0) return nullptr;
  return reinterpret_cast<std::byte*>(node) + kVirtualNodeRecordSize;
}

// Sets the per-node data size, type, constructor and destructor. This is allowed only while the
// tree has no nodes, because the slots are sized for the layout. Repeating the current size and
// type does nothing, and negative sizes are ignored.
void TBaseVirtualTree::SetDataLayout(int size, std::type_index type, void (*construct)(void*), void (*destroy)(void*)) {
  if (size < 0) return;
  if (size == FNodeDataSize && type == FDataType) return;
  if (FTotalCount > 0) throw EInvalidOperation(u"Cannot change the node data layout of a tree that has nodes");
  FNodeDataSize = size;
  FDataType = type;
  FConstructData = construct;
  FDestroyData = destroy;
  // Data is padded to a multiple of 16 bytes; for example, 20 bytes of data take 32 bytes after
  // the record.
  FPool.Reset(kVirtualNodeRecordSize + (size_t(size) + 15) / 16 * 16);
}

void TBaseVirtualTree::SetNodeDataSize(int value) {
  if (value > kMaxNodeDataSize) return;
  // Declares untyped data with no constructor or destructor; sizes above kMaxNodeDataSize are
  // ignored.
  SetDataLayout(value, typeid(void), nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Making and freeing nodes

TVirtualNode* TBaseVirtualTree::MakeNode(TVirtualNode* parent) {
  // Takes a zeroed slot, so the data area reads as zeros before any constructor runs. The node
  // starts visible, collapsed and uninitialised, counting as one row of the default height, and is
  // not yet linked into its parent's list.
  void* block = FPool.Allocate();
  std::memset(block, 0, FPool.SlotSize());
  auto* n = new (block) TVirtualNode();
  n->Parent = parent;
  n->NodeHeight = uint16_t(FDefaultNodeHeight);
  n->CheckType = FDefaultCheckType;
  n->Include(vsVisible);
  n->TotalHeight = n->NodeHeight;
  n->TotalVisible = 1;
  // The data constructor, if one is set, receives the node's data area.
  if (FConstructData) FConstructData(NodeDataPtr(n));
  ++FTotalCount;
  return n;
}

// Frees a node and all its descendants. It does not unlink the node from its parent: DeleteNode
// detaches it first, while Clear and the destructor drop the whole lists.
void TBaseVirtualTree::FreeSubtree(TVirtualNode* node) {
  // Children first (an explicit stack: trees may be deep).
  std::vector<TVirtualNode*> stack{node};
  std::vector<TVirtualNode*> order;
  while (!stack.empty()) {
    TVirtualNode* n = stack.back();
    stack.pop_back();
    // order lists each parent before its children, so walking it backwards reaches every child
    // before its parent.
    order.push_back(n);
    if (n->Children)
      for (TVirtualNode* c : n->Children->Nodes) stack.push_back(c);
  }
  // The handlers see the whole subtree still in place, children first; the
  // blocks go afterwards.
  for (TVirtualNode* n : order) n->Include(vsDeleting);
  if (OnFreeNode) {
    // While handlers run the tree takes no new nodes and deletes none.
    ++FFreeing;
    // TLeave restores FFreeing even if a handler throws.
    struct TLeave {
      int& Count;
      ~TLeave() { --Count; }
    } leave{FFreeing};
    // Only initialised nodes reach OnFreeNode; a node that was never initialised is freed without
    // a call.
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      if ((*it)->Has(vsInitialized)) DoFreeNode(*it);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TVirtualNode* n = *it;
    if (FDestroyData) FDestroyData(NodeDataPtr(n));
    // Selected nodes going away lower the count, which is never taken below 0.
    if (n->Has(vsSelected) && FSelectedCount > 0) --FSelectedCount;
    delete n->Children;
    // The destructor is called explicitly because the record was built with placement new in a
    // pool slot.
    n->~TVirtualNode();
    FPool.Free(n);
    --FTotalCount;
  }
}

void TBaseVirtualTree::DoFreeNode(TVirtualNode* node) {
  if (OnFreeNode) OnFreeNode(this, node);
}

// A node is valid when the walk up its parents reaches the root without meeting vsDeleting. Null,
// the root itself and nodes with no path to the root are not valid. The cost grows with the node's
// depth.
bool TBaseVirtualTree::IsValidNode(TVirtualNode* node) const {
  if (!node || node == FRoot) return false;
  // Nodes on their way out are no longer the tree's to change.
  for (TVirtualNode* n = node; n; n = n->Parent) {
    if (n == FRoot) return true;
    if (n->Has(vsDeleting)) return false;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The height index along the parents

void TBaseVirtualTree::CarryUp(TVirtualNode* node, int64_t dh, int64_t dc) {
  // Carries a change of height dh and rows dc from node up through its ancestors. Each parent's
  // child list takes it in its sums and in its index entry for the node. The walk stops at the
  // root and at the first parent that is hidden or collapsed; that parent's own totals stay
  // unchanged, though its list still records the change.
  while ((dh || dc) && node != FRoot) {
    TVirtualNode* p = node->Parent;
    TNodeList& l = *p->Children;
    l.HeightSum += dh;
    l.VisibleSum += dc;
    AddAt(l, node->Index, dh);
    if (p == FRoot || !p->Has(vsVisible) || !p->Has(vsExpanded)) break;
    p->TotalHeight += dh;
    p->TotalVisible = uint32_t(int64_t(p->TotalVisible) + dc);
    node = p;
  }
}

// Recomputes the node's totals from OwnShare and OwnRows and carries only the difference up. For
// example, a total height going from 20 to 60 adds 40 to each ancestor CarryUp reaches.
void TBaseVirtualTree::RefreshNode(TVirtualNode* node) {
  if (node == FRoot) return;
  const int64_t h = OwnShare(node), c = OwnRows(node);
  const int64_t dh = h - node->TotalHeight, dc = c - int64_t(node->TotalVisible);
  node->TotalHeight = h;
  node->TotalVisible = uint32_t(c);
  CarryUp(node, dh, dc);
}

// Links child into the parent's list, treating any index past the end as an append. It then adds
// the child's totals to the list sums and refreshes the parent so its ancestors see the new rows.
void TBaseVirtualTree::InsertChildAt(TVirtualNode* parent, uint32_t index, TVirtualNode* child) {
  if (!parent->Children) parent->Children = new TNodeList();
  TNodeList& l = *parent->Children;
  index = std::min<uint32_t>(index, uint32_t(l.Nodes.size()));
  child->Parent = parent;
  if (index == l.Nodes.size()) {
    // Appending keeps the index valid: the new entry covers the children
    // from n - lowbit(n) + 1 to n.
    const bool valid = l.FenwickValid;
    l.Nodes.push_back(child);
    child->Index = index;
    if (valid) {
      const size_t n = l.Nodes.size();
      // n & (~n + 1) is the lowest set bit of n. For n = 6 that is 2, so the new entry is the
      // child's total plus Prefix(l, 5) - Prefix(l, 4), the height of child 5. For n = 8 it also
      // covers all seven earlier children.
      const int64_t covered = Prefix(l, n - 1) - Prefix(l, n - (n & (~n + 1)));
      l.Fenwick.resize(n + 1);
      l.Fenwick[n] = child->TotalHeight + covered;
    }
  } else {
    l.Nodes.insert(l.Nodes.begin() + index, child);
    // Inserting in the middle shifts every later sibling, so their Index fields are renumbered and
    // the index is marked invalid rather than patched.
    for (size_t i = index; i < l.Nodes.size(); ++i) l.Nodes[i]->Index = uint32_t(i);
    l.FenwickValid = false;
  }
  l.HeightSum += child->TotalHeight;
  l.VisibleSum += child->TotalVisible;
  parent->ChildCount = uint32_t(l.Nodes.size());
  parent->Include(vsHasChildren);
  // RefreshNode recomputes the parent's totals from its updated list and carries any difference
  // further up.
  RefreshNode(parent);
}

// Unlinks node from its parent's list and takes its rows out of every sum above it. The node keeps
// its Parent pointer and its own subtree, ready for FreeSubtree.
void TBaseVirtualTree::DetachNode(TVirtualNode* node) {
  TVirtualNode* p = node->Parent;
  TNodeList& l = *p->Children;
  // Take its rows away first, while the index still has it.
  CarryUp(node, -node->TotalHeight, -int64_t(node->TotalVisible));
  const uint32_t index = node->Index;
  // Dropping the last child leaves every lower index entry correct, since no entry covers
  // positions after its own, so only the last entry goes.
  if (index + 1 == l.Nodes.size()) {
    l.Nodes.pop_back();
    if (l.FenwickValid) l.Fenwick.pop_back();
  } else {
    l.Nodes.erase(l.Nodes.begin() + index);
    for (size_t i = index; i < l.Nodes.size(); ++i) l.Nodes[i]->Index = uint32_t(i);
    l.FenwickValid = false;
  }
  // CarryUp already took the rows out of the parent's sums.
  p->ChildCount = uint32_t(l.Nodes.size());
  // A parent left with no children loses its list and, unless it is the root, its expand flag; its
  // totals are then recomputed.
  if (l.Nodes.empty()) {
    delete p->Children;
    p->Children = nullptr;
    if (p != FRoot) p->Exclude(vsHasChildren);
    RefreshNode(p);
  }
}

// Clears every tree pointer that refers to node or anything below it, found by walking each
// pointer's parents. Focus is cleared through ChangeFocus; the others are simply set to null.
void TBaseVirtualTree::ForgetNodeReferences(TVirtualNode* node) {
  auto inside = [node](TVirtualNode* n) {
    for (; n; n = n->Parent)
      if (n == node) return true;
    return false;
  };
  if (inside(FFocusedNode)) ChangeFocus(nullptr, false);
  if (inside(FRangeAnchor)) FRangeAnchor = nullptr;
  if (inside(FClickNode)) FClickNode = nullptr;
  if (inside(FLastSelected)) FLastSelected = nullptr;
  if (inside(FHotNode)) FHotNode = nullptr;
}

// Inside an update this only marks the structure dirty, and the outermost EndUpdate calls it
// again. Otherwise it re-clamps the scroll offsets to the new content, updates the scroll bars and
// repaints.
void TBaseVirtualTree::StructureChanged() {
  if (FUpdateCount > 0) {
    FStructureDirty = true;
    return;
  }
  FStructureDirty = false;
  ClampOffsets();
  UpdateScrollBars(true);
  Invalidate();
}

// ---------------------------------------------------------------------------
// Structure

uint32_t TBaseVirtualTree::ChildCount(TVirtualNode* node) const {
  // A null node means the root, here and in the structure methods below.
  if (!node) node = FRoot;
  return node->ChildCount;
}

// Grows by appending new, uninitialised children in one pass, marking the index invalid once
// instead of per child, then refreshes the node once. Shrinks by deleting children from the end.
// Invalid nodes, unchanged counts and calls made while free handlers run are ignored.
void TBaseVirtualTree::SetChildCount(TVirtualNode* node, uint32_t value) {
  if (FFreeing) return;
  if (!node) node = FRoot;
  if (node != FRoot && !IsValidNode(node)) return;
  if (value == node->ChildCount) return;
  if (value > node->ChildCount) {
    if (!node->Children) node->Children = new TNodeList();
    TNodeList& l = *node->Children;
    const uint32_t old = uint32_t(l.Nodes.size());
    l.Nodes.reserve(value);
    int64_t dh = 0, dc = 0;
    for (uint32_t i = old; i < value; ++i) {
      TVirtualNode* c = MakeNode(node);
      c->Index = i;
      l.Nodes.push_back(c);
      dh += c->TotalHeight;
      dc += c->TotalVisible;
    }
    l.FenwickValid = false;
    l.HeightSum += dh;
    l.VisibleSum += dc;
    node->ChildCount = value;
    node->Include(vsHasChildren);
    RefreshNode(node);
  } else {
    TUpdateScope update(*this);
    while (node->ChildCount > value) DeleteNode(node->Children->Nodes.back());
  }
  StructureChanged();
}

bool TBaseVirtualTree::HasChildren(TVirtualNode* node) const {
  if (!node) node = FRoot;
  // A flagged node reports children before InitChildren has made them, so lazy children show as
  // present.
  return node->Has(vsHasChildren) || node->ChildCount > 0;
}

void TBaseVirtualTree::SetHasChildren(TVirtualNode* node, bool value) {
  if (!node || node == FRoot) return;
  // Clearing the flag is ignored while real children exist.
  if (value)
    node->Include(vsHasChildren);
  else if (node->ChildCount == 0)
    node->Exclude(vsHasChildren);
  Invalidate();
}

TVirtualNode* TBaseVirtualTree::AddChild(TVirtualNode* parent) {
  if (FFreeing) return nullptr;
  if (!parent) parent = FRoot;
  if (parent != FRoot && !IsValidNode(parent)) return nullptr;
  // Promised children are made first. Once a child list exists, InitChildren returns at once, so
  // appending first would leave them never asked for.
  if (parent->Has(vsHasChildren) && !parent->Children) InitChildren(parent);
  TVirtualNode* n = MakeNode(parent);
  InsertChildAt(parent, parent->ChildCount, n);
  StructureChanged();
  return n;
}

TVirtualNode* TBaseVirtualTree::InsertNode(TVirtualNode* node, TVTNodeAttachMode mode) {
  if (FFreeing) return nullptr;
  if (!node) node = FRoot;
  if (node != FRoot && !IsValidNode(node)) return nullptr;
  switch (mode) {
    case amInsertBefore:
    case amInsertAfter: {
      // The root has no siblings, so only the child modes apply to it.
      if (node == FRoot) return nullptr;
      TVirtualNode* n = MakeNode(node->Parent);
      // Before takes node's own index, pushing node one place on; after takes the next index.
      InsertChildAt(node->Parent, node->Index + (mode == amInsertAfter ? 1 : 0), n);
      StructureChanged();
      return n;
    }
    case amAddChildFirst:
    case amAddChildLast: {
      if (node->Has(vsHasChildren) && !node->Children) InitChildren(node);
      TVirtualNode* n = MakeNode(node);
      InsertChildAt(node, mode == amAddChildFirst ? 0 : node->ChildCount, n);
      StructureChanged();
      return n;
    }
    default:
      return nullptr;
  }
}

// Deleting the root clears the tree. For other nodes the order matters: references are dropped
// first, then the node is unlinked while its index entry is still right, then the subtree is
// freed. Nodes already being deleted are ignored.
void TBaseVirtualTree::DeleteNode(TVirtualNode* node) {
  if (FFreeing) return;
  if (node == FRoot) {
    Clear();
    return;
  }
  if (!IsValidNode(node) || node->Has(vsDeleting)) return;
  ForgetNodeReferences(node);
  DetachNode(node);
  FreeSubtree(node);
  StructureChanged();
}

void TBaseVirtualTree::DeleteChildren(TVirtualNode* node, bool resetHasChildren) {
  if (FFreeing) return;
  if (!node) node = FRoot;
  if (node != FRoot && !IsValidNode(node)) return;
  {
    // Deleting from the end avoids renumbering siblings and keeps the index valid. The loop ends
    // when DetachNode drops the emptied list.
    TUpdateScope update(*this);
    while (node->Children) DeleteNode(node->Children->Nodes.back());
  }
  if (!resetHasChildren) return;
  // This also clears the flag on the root, which DetachNode leaves flagged, and on a node whose
  // promised children were never made.
  node->Exclude(vsHasChildren);
  Invalidate();
}

// The selection is copied first, because each deletion changes it and frees nodes the walk would
// need next.
void TBaseVirtualTree::DeleteSelectedNodes() {
  if (FSelectedCount == 0) return;
  std::vector<TVirtualNode*> selected;
  for (TVirtualNode* n = GetFirstSelected(); n; n = GetNextSelected(n)) selected.push_back(n);
  TUpdateScope update(*this);
  // From the last, so a selected parent goes after its selected children.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) DeleteNode(*it);
  // One change notification, with no node, follows all the deletions.
  DoChange(nullptr);
}

// Drops every node and every pointer the tree keeps into them, resets counts and scroll offsets,
// then updates the view. Ignored while free handlers run.
void TBaseVirtualTree::Clear() {
  if (FFreeing) return;
  ChangeFocus(nullptr, false);
  FRangeAnchor = nullptr;
  FClickNode = nullptr;
  FLastSelected = nullptr;
  FHotNode = nullptr;
  if (FRoot->Children) {
    // With a free handler or a data destructor, every subtree goes through FreeSubtree so each
    // node is seen.
    if (OnFreeNode || FDestroyData) {
      for (TVirtualNode* c : FRoot->Children->Nodes) FreeSubtree(c);
    } else {
      // Nothing to call per node: the blocks go together.
      std::vector<TVirtualNode*> stack(FRoot->Children->Nodes.begin(), FRoot->Children->Nodes.end());
      while (!stack.empty()) {
        TVirtualNode* n = stack.back();
        stack.pop_back();
        if (n->Children) {
          stack.insert(stack.end(), n->Children->Nodes.begin(), n->Children->Nodes.end());
          delete n->Children;
        }
      }
      // Resetting the pool releases every node block at once instead of returning each one to the
      // free list.
      FPool.Reset(FPool.SlotSize());
    }
    delete FRoot->Children;
    FRoot->Children = nullptr;
  }
  FRoot->ChildCount = 0;
  FTotalCount = 0;
  FSelectedCount = 0;
  FMaxNodeWidth = 0;
  FOffsetX = 0;
  FOffsetY = 0;
  StructureChanged();
}

void TBaseVirtualTree::BeginUpdate() { ++FUpdateCount; }

// A call with no update open is ignored. The outermost call runs a deferred StructureChanged, or
// only repaints if nothing structural changed.
void TBaseVirtualTree::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FStructureDirty)
    StructureChanged();
  else if (FUpdateCount == 0)
    Invalidate();
}

// ---------------------------------------------------------------------------
// Initialisation

void TBaseVirtualTree::DoInitNode(TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& states) {
  if (OnInitNode) OnInitNode(this, parent, node, states);
}

void TBaseVirtualTree::InitNode(TVirtualNode* node) {
  // Runs once per node: the flag is set before the handler, so a handler that reaches this node
  // again returns at once. Top-level nodes report a null parent to OnInitNode.
  if (!node || node == FRoot || node->Has(vsInitialized)) return;
  node->Include(vsInitialized);
  TVirtualNodeInitStates states;
  // The handler gets the current child flag and may keep or drop it; dropping it clears the flag
  // only if no children were made.
  if (node->Has(vsHasChildren)) states += ivsHasChildren;
  DoInitNode(node->Parent == FRoot ? nullptr : node->Parent, node, states);
  if (states.Contains(ivsDisabled)) node->Include(vsDisabled);
  if (states.Contains(ivsMultiline)) node->Include(vsMultiline);
  if (states.Contains(ivsHasChildren))
    node->Include(vsHasChildren);
  else if (node->ChildCount == 0)
    node->Exclude(vsHasChildren);
  // Selection and expansion are applied last, after the node's other flags are settled.
  if (states.Contains(ivsSelected)) SetSelected(node, true);
  if (states.Contains(ivsExpanded)) SetExpanded(node, true);
}

// Makes the children a node promised: OnInitChildren reports their count, and 0 withdraws the
// promise. Nothing happens for nodes without the flag, nodes that already have a list, nodes being
// deleted, or calls made while free handlers run.
void TBaseVirtualTree::InitChildren(TVirtualNode* node) {
  if (!node->Has(vsHasChildren) || node->Children || node->Has(vsDeleting) || FFreeing) return;
  uint32_t count = 0;
  if (OnInitChildren) OnInitChildren(this, node, count);
  if (count == 0) {
    node->Exclude(vsHasChildren);
    return;
  }
  SetChildCount(node, count);
}

}  // namespace qx
