// The node store of TBaseVirtualTree: the pool, the per-parent child lists
// with their height index, adding, inserting and deleting nodes, lazy
// initialisation, node states, selection, focus and check marks.
#include <algorithm>
#include <climits>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx {

using detail::TNodeList;

// ---------------------------------------------------------------------------
// The pool

namespace detail {

void* TNodePool::Allocate() {
  if (FFree) {
    void* p = FFree;
    FFree = *static_cast<void**>(p);
    return p;
  }
  if (FUsedInLast == FSlotsPerChunk) {
    FChunks.push_back(std::make_unique<std::byte[]>(FSlotSize * FSlotsPerChunk));
    FUsedInLast = 0;
  }
  return FChunks.back().get() + FSlotSize * FUsedInLast++;
}

void TNodePool::Free(void* block) {
  *static_cast<void**>(block) = FFree;
  FFree = block;
}

void TNodePool::Reset(size_t slotSize) {
  FChunks.clear();
  FFree = nullptr;
  FSlotSize = slotSize;
  FSlotsPerChunk = std::clamp<size_t>(slotSize ? (size_t(256) << 10) / slotSize : 1, 1, 4096);
  FUsedInLast = FSlotsPerChunk;
}

}  // namespace detail

namespace {

// --- the height index of one child list (a Fenwick tree over the children's
// visible heights)

int64_t OwnShare(const TVirtualNode* n) {
  if (!n->Has(vsVisible)) return 0;
  int64_t h = n->NodeHeight;
  if (n->Has(vsExpanded) && n->Children) h += n->Children->HeightSum;
  return h;
}

int64_t OwnRows(const TVirtualNode* n) {
  if (!n->Has(vsVisible)) return 0;
  int64_t c = 1;
  if (n->Has(vsExpanded) && n->Children) c += n->Children->VisibleSum;
  return c;
}

void Rebuild(TNodeList& l) {
  const size_t n = l.Nodes.size();
  l.Fenwick.assign(n + 1, 0);
  for (size_t i = 1; i <= n; ++i) {
    l.Fenwick[i] += l.Nodes[i - 1]->TotalHeight;
    const size_t j = i + (i & (~i + 1));
    if (j <= n) l.Fenwick[j] += l.Fenwick[i];
  }
  l.FenwickValid = true;
}

void Validate(TNodeList& l) {
  if (!l.FenwickValid) Rebuild(l);
}

// Sum of the first `count` children's heights.
int64_t Prefix(const TNodeList& l, size_t count) {
  int64_t s = 0;
  for (size_t i = count; i > 0; i &= i - 1) s += l.Fenwick[i];
  return s;
}

void AddAt(TNodeList& l, size_t index, int64_t delta) {
  if (!l.FenwickValid || delta == 0) return;
  const size_t n = l.Nodes.size();
  for (size_t i = index + 1; i <= n; i += i & (~i + 1)) l.Fenwick[i] += delta;
}

// The child whose rows hold pixel y (0 <= y < HeightSum) and the pixels above it.
size_t Find(const TNodeList& l, int64_t y, int64_t& above) {
  const size_t n = l.Nodes.size();
  size_t pos = 0;
  size_t step = 1;
  while (step * 2 <= n) step *= 2;
  int64_t rest = y;
  for (; step; step >>= 1) {
    if (pos + step <= n && l.Fenwick[pos + step] <= rest) {
      pos += step;
      rest -= l.Fenwick[pos];
    }
  }
  above = y - rest;
  return pos;
}

}  // namespace

// ---------------------------------------------------------------------------
// Construction

TBaseVirtualTree::TBaseVirtualTree(TComponent* AOwner)
    : TBaseVirtualTree(AOwner, std::make_unique<TVirtualTreeOptions>(this)) {}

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

void* TBaseVirtualTree::NodeDataPtr(TVirtualNode* node) const {
  if (!node || node == FRoot || FNodeDataSize <= 0) return nullptr;
  return reinterpret_cast<std::byte*>(node) + kVirtualNodeRecordSize;
}

void TBaseVirtualTree::SetDataLayout(int size, std::type_index type, void (*construct)(void*),
                                     void (*destroy)(void*)) {
  if (size < 0) return;
  if (size == FNodeDataSize && type == FDataType) return;
  if (FTotalCount > 0) throw EInvalidOperation(u"Cannot change the node data layout of a tree that has nodes");
  FNodeDataSize = size;
  FDataType = type;
  FConstructData = construct;
  FDestroyData = destroy;
  FPool.Reset(kVirtualNodeRecordSize + (size_t(size) + 15) / 16 * 16);
}

void TBaseVirtualTree::SetNodeDataSize(int value) {
  if (value > kMaxNodeDataSize) return;
  SetDataLayout(value, typeid(void), nullptr, nullptr);
}

// ---------------------------------------------------------------------------
// Making and freeing nodes

TVirtualNode* TBaseVirtualTree::MakeNode(TVirtualNode* parent) {
  void* block = FPool.Allocate();
  std::memset(block, 0, FPool.SlotSize());
  auto* n = new (block) TVirtualNode();
  n->Parent = parent;
  n->NodeHeight = uint16_t(FDefaultNodeHeight);
  n->CheckType = FDefaultCheckType;
  n->Include(vsVisible);
  n->TotalHeight = n->NodeHeight;
  n->TotalVisible = 1;
  if (FConstructData) FConstructData(NodeDataPtr(n));
  ++FTotalCount;
  return n;
}

void TBaseVirtualTree::FreeSubtree(TVirtualNode* node) {
  // Children first (an explicit stack: trees may be deep).
  std::vector<TVirtualNode*> stack{node};
  std::vector<TVirtualNode*> order;
  while (!stack.empty()) {
    TVirtualNode* n = stack.back();
    stack.pop_back();
    order.push_back(n);
    if (n->Children)
      for (TVirtualNode* c : n->Children->Nodes) stack.push_back(c);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TVirtualNode* n = *it;
    n->Include(vsDeleting);
    if (n->Has(vsInitialized)) DoFreeNode(n);
    if (FDestroyData) FDestroyData(NodeDataPtr(n));
    if (n->Has(vsSelected) && FSelectedCount > 0) --FSelectedCount;
    delete n->Children;
    n->~TVirtualNode();
    FPool.Free(n);
    --FTotalCount;
  }
}

void TBaseVirtualTree::DoFreeNode(TVirtualNode* node) {
  if (OnFreeNode) OnFreeNode(this, node);
}

bool TBaseVirtualTree::IsValidNode(TVirtualNode* node) const {
  if (!node || node == FRoot) return false;
  for (TVirtualNode* n = node; n; n = n->Parent)
    if (n == FRoot) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The height index along the parents

void TBaseVirtualTree::CarryUp(TVirtualNode* node, int64_t dh, int64_t dc) {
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

void TBaseVirtualTree::RefreshNode(TVirtualNode* node) {
  if (node == FRoot) return;
  const int64_t h = OwnShare(node), c = OwnRows(node);
  const int64_t dh = h - node->TotalHeight, dc = c - int64_t(node->TotalVisible);
  node->TotalHeight = h;
  node->TotalVisible = uint32_t(c);
  CarryUp(node, dh, dc);
}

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
      const int64_t covered = Prefix(l, n - 1) - Prefix(l, n - (n & (~n + 1)));
      l.Fenwick.resize(n + 1);
      l.Fenwick[n] = child->TotalHeight + covered;
    }
  } else {
    l.Nodes.insert(l.Nodes.begin() + index, child);
    for (size_t i = index; i < l.Nodes.size(); ++i) l.Nodes[i]->Index = uint32_t(i);
    l.FenwickValid = false;
  }
  l.HeightSum += child->TotalHeight;
  l.VisibleSum += child->TotalVisible;
  parent->ChildCount = uint32_t(l.Nodes.size());
  parent->Include(vsHasChildren);
  RefreshNode(parent);
}

void TBaseVirtualTree::DetachNode(TVirtualNode* node) {
  TVirtualNode* p = node->Parent;
  TNodeList& l = *p->Children;
  // Take its rows away first, while the index still has it.
  CarryUp(node, -node->TotalHeight, -int64_t(node->TotalVisible));
  const uint32_t index = node->Index;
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
  if (l.Nodes.empty()) {
    delete p->Children;
    p->Children = nullptr;
    if (p != FRoot) p->Exclude(vsHasChildren);
    RefreshNode(p);
  }
}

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
}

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
  if (!node) node = FRoot;
  return node->ChildCount;
}

void TBaseVirtualTree::SetChildCount(TVirtualNode* node, uint32_t value) {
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
  return node->Has(vsHasChildren) || node->ChildCount > 0;
}

void TBaseVirtualTree::SetHasChildren(TVirtualNode* node, bool value) {
  if (!node || node == FRoot) return;
  if (value) node->Include(vsHasChildren);
  else if (node->ChildCount == 0) node->Exclude(vsHasChildren);
  Invalidate();
}

TVirtualNode* TBaseVirtualTree::AddChild(TVirtualNode* parent) {
  if (!parent) parent = FRoot;
  if (parent != FRoot && !IsValidNode(parent)) return nullptr;
  if (parent->Has(vsHasChildren) && !parent->Children) InitChildren(parent);
  TVirtualNode* n = MakeNode(parent);
  InsertChildAt(parent, parent->ChildCount, n);
  StructureChanged();
  return n;
}

TVirtualNode* TBaseVirtualTree::InsertNode(TVirtualNode* node, TVTNodeAttachMode mode) {
  if (!node) node = FRoot;
  if (node != FRoot && !IsValidNode(node)) return nullptr;
  switch (mode) {
    case amInsertBefore:
    case amInsertAfter: {
      if (node == FRoot) return nullptr;
      TVirtualNode* n = MakeNode(node->Parent);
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
    default: return nullptr;
  }
}

void TBaseVirtualTree::DeleteNode(TVirtualNode* node) {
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
  if (!node) node = FRoot;
  if (node != FRoot && !IsValidNode(node)) return;
  {
    TUpdateScope update(*this);
    while (node->Children) DeleteNode(node->Children->Nodes.back());
  }
  if (!resetHasChildren) return;
  node->Exclude(vsHasChildren);
  Invalidate();
}

void TBaseVirtualTree::DeleteSelectedNodes() {
  if (FSelectedCount == 0) return;
  std::vector<TVirtualNode*> selected;
  for (TVirtualNode* n = GetFirstSelected(); n; n = GetNextSelected(n)) selected.push_back(n);
  TUpdateScope update(*this);
  // From the last, so a selected parent goes after its selected children.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) DeleteNode(*it);
  DoChange(nullptr);
}

void TBaseVirtualTree::Clear() {
  ChangeFocus(nullptr, false);
  FRangeAnchor = nullptr;
  FClickNode = nullptr;
  FLastSelected = nullptr;
  if (FRoot->Children) {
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

void TBaseVirtualTree::EndUpdate() {
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FStructureDirty) StructureChanged();
  else if (FUpdateCount == 0) Invalidate();
}

// ---------------------------------------------------------------------------
// Initialisation

void TBaseVirtualTree::DoInitNode(TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& states) {
  if (OnInitNode) OnInitNode(this, parent, node, states);
}

void TBaseVirtualTree::InitNode(TVirtualNode* node) {
  if (!node || node == FRoot || node->Has(vsInitialized)) return;
  node->Include(vsInitialized);
  TVirtualNodeInitStates states;
  if (node->Has(vsHasChildren)) states += ivsHasChildren;
  DoInitNode(node->Parent == FRoot ? nullptr : node->Parent, node, states);
  if (states.Contains(ivsDisabled)) node->Include(vsDisabled);
  if (states.Contains(ivsMultiline)) node->Include(vsMultiline);
  if (states.Contains(ivsHasChildren)) node->Include(vsHasChildren);
  else if (node->ChildCount == 0) node->Exclude(vsHasChildren);
  if (states.Contains(ivsSelected)) SetSelected(node, true);
  if (states.Contains(ivsExpanded)) SetExpanded(node, true);
}

void TBaseVirtualTree::InitChildren(TVirtualNode* node) {
  if (!node->Has(vsHasChildren) || node->Children) return;
  uint32_t count = 0;
  if (OnInitChildren) OnInitChildren(this, node, count);
  if (count == 0) {
    node->Exclude(vsHasChildren);
    return;
  }
  SetChildCount(node, count);
}

// ---------------------------------------------------------------------------
// States

void TBaseVirtualTree::SetIsVisible(TVirtualNode* node, bool value) {
  if (!IsValidNode(node) || node->Has(vsVisible) == value) return;
  if (value) node->Include(vsVisible);
  else node->Exclude(vsVisible);
  RefreshNode(node);
  StructureChanged();
}

bool TBaseVirtualTree::FullyVisible(TVirtualNode* node) const {
  if (!IsValidNode(node) || !node->Has(vsVisible)) return false;
  for (TVirtualNode* p = node->Parent; p != FRoot; p = p->Parent)
    if (!p->Has(vsVisible) || !p->Has(vsExpanded)) return false;
  return true;
}

void TBaseVirtualTree::SetExpanded(TVirtualNode* node, bool value) {
  if (!IsValidNode(node) || node->Has(vsExpanded) == value) return;
  TObject* self = this;
  bool allowed = true;
  if (value && OnExpanding) OnExpanding(this, node, allowed);
  if (!value && OnCollapsing) OnCollapsing(this, node, allowed);
  if (!IsLiveObject(self) || !allowed || !IsValidNode(node)) return;
  if (value) {
    InitChildren(node);
    node->Include(vsExpanded);
  } else {
    node->Exclude(vsExpanded);
    // The focus leaves rows that no longer show for the collapsed node.
    if (FFocusedNode && FFocusedNode != node) {
      for (TVirtualNode* p = FFocusedNode->Parent; p && p != FRoot; p = p->Parent)
        if (p == node) {
          ChangeFocus(node, true);
          if (!IsLiveObject(self)) return;
          break;
        }
    }
  }
  RefreshNode(node);
  StructureChanged();
  if (value && OnExpanded) OnExpanded(this, node);
  if (!value && OnCollapsed) OnCollapsed(this, node);
}

void TBaseVirtualTree::ToggleNode(TVirtualNode* node) {
  if (!IsValidNode(node)) return;
  InitNode(node);
  SetExpanded(node, !node->Has(vsExpanded));
}

void TBaseVirtualTree::FullExpand(TVirtualNode* node) {
  TUpdateScope update(*this);
  TVirtualNode* stop = node ? GetNextSibling(node) : nullptr;
  for (TVirtualNode* n = node ? node : GetFirst(); n && n != stop; n = GetNext(n)) {
    InitNode(n);
    if (HasChildren(n)) SetExpanded(n, true);
    if (!node) continue;
    // Past the subtree: GetNext climbed out of it.
    bool inside = false;
    for (TVirtualNode* p = n; p && p != FRoot; p = p->Parent)
      if (p == node) inside = true;
    if (!inside) break;
  }
}

void TBaseVirtualTree::FullCollapse(TVirtualNode* node) {
  TUpdateScope update(*this);
  if (node) {
    std::vector<TVirtualNode*> stack{node};
    while (!stack.empty()) {
      TVirtualNode* n = stack.back();
      stack.pop_back();
      if (n->Children)
        for (TVirtualNode* c : n->Children->Nodes) stack.push_back(c);
      SetExpanded(n, false);
    }
    return;
  }
  for (TVirtualNode* n = GetFirst(); n; n = GetNext(n)) SetExpanded(n, false);
}

void TBaseVirtualTree::DoChange(TVirtualNode* node) {
  if (OnChange) OnChange(this, node);
}

void TBaseVirtualTree::SetSelected(TVirtualNode* node, bool value) {
  if (!IsValidNode(node) || node->Has(vsSelected) == value) return;
  if (value && node->Has(vsDisabled)) return;
  if (value && !FOptions->SelectionOptions().Contains(toMultiSelect) && FSelectedCount > 0) {
    // One selected node: the one selected last, found without a walk.
    if (FSelectedCount == 1 && FLastSelected && FLastSelected->Has(vsSelected)) {
      FLastSelected->Exclude(vsSelected);
      FSelectedCount = 0;
    }
    for (TVirtualNode* n = GetFirstSelected(); n; n = GetFirstSelected()) {
      n->Exclude(vsSelected);
      --FSelectedCount;
    }
  }
  if (value) {
    node->Include(vsSelected);
    ++FSelectedCount;
    FLastSelected = node;
  } else {
    node->Exclude(vsSelected);
    --FSelectedCount;
  }
  Invalidate();
  DoChange(node);
}

void TBaseVirtualTree::ClearSelection() {
  if (FSelectedCount == 0) return;
  for (TVirtualNode* n = GetFirst(); n && FSelectedCount > 0; n = GetNext(n)) {
    if (n->Has(vsSelected)) {
      n->Exclude(vsSelected);
      --FSelectedCount;
    }
  }
  FSelectedCount = 0;
  Invalidate();
  DoChange(nullptr);
}

void TBaseVirtualTree::SelectAll(bool visibleOnly) {
  if (!FOptions->SelectionOptions().Contains(toMultiSelect)) return;
  bool changed = false;
  for (TVirtualNode* n = visibleOnly ? GetFirstVisible() : GetFirst(); n;
       n = visibleOnly ? GetNextVisible(n) : GetNext(n)) {
    if (!n->Has(vsSelected) && !n->Has(vsDisabled)) {
      n->Include(vsSelected);
      ++FSelectedCount;
      changed = true;
    }
  }
  if (!changed) return;
  Invalidate();
  DoChange(nullptr);
}

TVirtualNode* TBaseVirtualTree::GetFirstSelected() const {
  if (FSelectedCount == 0) return nullptr;
  for (TVirtualNode* n = GetFirst(); n; n = GetNext(n))
    if (n->Has(vsSelected)) return n;
  return nullptr;
}

TVirtualNode* TBaseVirtualTree::GetNextSelected(TVirtualNode* node) const {
  for (TVirtualNode* n = GetNext(node); n; n = GetNext(n))
    if (n->Has(vsSelected)) return n;
  return nullptr;
}

void TBaseVirtualTree::SetDisabled(TVirtualNode* node, bool value) {
  if (!IsValidNode(node) || node->Has(vsDisabled) == value) return;
  if (value) node->Include(vsDisabled);
  else node->Exclude(vsDisabled);
  Invalidate();
}

void TBaseVirtualTree::ChangeFocus(TVirtualNode* node, bool notify) {
  if (node == FFocusedNode) return;
  FFocusedNode = node;
  Invalidate();
  if (notify && OnFocusChanged) OnFocusChanged(this, node, FFocusedColumn);
}

void TBaseVirtualTree::SetFocusedNode(TVirtualNode* node) {
  if (node && !IsValidNode(node)) return;
  TObject* self = this;
  ChangeFocus(node, true);
  if (IsLiveObject(self) && node && IsValidNode(node)) ScrollIntoView(node, false);
}

void TBaseVirtualTree::SetFocusedColumn(TColumnIndex value) {
  if (value < NoColumn || value >= FHeader->Columns()->Count()) return;
  if (value == FFocusedColumn) return;
  FFocusedColumn = value;
  Invalidate();
  if (OnFocusChanged) OnFocusChanged(this, FFocusedNode, value);
}

void TBaseVirtualTree::SetNodeHeight(TVirtualNode* node, int value) {
  if (!IsValidNode(node) || value < 1 || value > 65535 || node->NodeHeight == value) return;
  node->NodeHeight = uint16_t(value);
  RefreshNode(node);
  StructureChanged();
}

void TBaseVirtualTree::SetDefaultNodeHeight(int value) {
  if (value < 1 || value > 65535 || value == FDefaultNodeHeight) return;
  FDefaultNodeHeight = value;
  Invalidate();
}

void TBaseVirtualTree::SetCheckType(TVirtualNode* node, TCheckType value) {
  if (!IsValidNode(node) || node->CheckType == value) return;
  node->CheckType = value;
  Invalidate();
}

void TBaseVirtualTree::SetDefaultCheckType(TCheckType value) {
  if (value > ctButton || value == FDefaultCheckType) return;
  // Nodes not yet initialised take it too.
  FDefaultCheckType = value;
  for (TVirtualNode* n = GetFirst(); n; n = GetNext(n))
    if (!n->Has(vsInitialized)) n->CheckType = value;
  Invalidate();
}

void TBaseVirtualTree::SetCheckState(TVirtualNode* node, TCheckState value) {
  if (!IsValidNode(node) || node->CheckState == value || node->Has(vsChecking)) return;
  TObject* self = this;
  bool allowed = true;
  if (OnChecking) OnChecking(this, node, value, allowed);
  if (!IsLiveObject(self) || !allowed || !IsValidNode(node)) return;
  node->CheckState = value;
  // A checked radio button unchecks its siblings.
  if (node->CheckType == ctRadioButton && (value == csCheckedNormal || value == csCheckedPressed)) {
    for (TVirtualNode* s : node->Parent->Children->Nodes)
      if (s != node && s->CheckType == ctRadioButton) s->CheckState = csUncheckedNormal;
  }
  Invalidate();
  if (OnChecked) OnChecked(this, node);
}

void TBaseVirtualTree::ToggleCheck(TVirtualNode* node) {
  if (!ShowsCheckBox(node) || node->Has(vsDisabled)) return;
  const bool checked = Checked(node);
  if (node->CheckType == ctRadioButton && checked) return;
  SetCheckState(node, checked ? csUncheckedNormal : csCheckedNormal);
}

bool TBaseVirtualTree::ShowsCheckBox(TVirtualNode* node) const {
  return node && node != FRoot && node->CheckType != ctNone && node->CheckType != ctButton &&
         FOptions->MiscOptions().Contains(toCheckSupport);
}

// ---------------------------------------------------------------------------
// Walks

TVirtualNode* TBaseVirtualTree::GetFirst() const { return GetFirstChild(FRoot); }

TVirtualNode* TBaseVirtualTree::GetFirstChild(TVirtualNode* node) const {
  if (!node) node = FRoot;
  if (node->Has(vsHasChildren) && !node->Children) const_cast<TBaseVirtualTree*>(this)->InitChildren(node);
  return node->Children ? node->Children->Nodes.front() : nullptr;
}

TVirtualNode* TBaseVirtualTree::GetLastChild(TVirtualNode* node) const {
  if (!node) node = FRoot;
  if (node->Has(vsHasChildren) && !node->Children) const_cast<TBaseVirtualTree*>(this)->InitChildren(node);
  return node->Children ? node->Children->Nodes.back() : nullptr;
}

TVirtualNode* TBaseVirtualTree::GetNextSibling(TVirtualNode* node) const {
  if (!node || node == FRoot) return nullptr;
  const auto& nodes = node->Parent->Children->Nodes;
  return node->Index + 1 < nodes.size() ? nodes[node->Index + 1] : nullptr;
}

TVirtualNode* TBaseVirtualTree::GetPreviousSibling(TVirtualNode* node) const {
  if (!node || node == FRoot || node->Index == 0) return nullptr;
  return node->Parent->Children->Nodes[node->Index - 1];
}

TVirtualNode* TBaseVirtualTree::GetNext(TVirtualNode* node) const {
  if (!node || node == FRoot) return nullptr;
  if (TVirtualNode* c = GetFirstChild(node)) return c;
  for (TVirtualNode* n = node; n && n != FRoot; n = n->Parent)
    if (TVirtualNode* s = GetNextSibling(n)) return s;
  return nullptr;
}

TVirtualNode* TBaseVirtualTree::GetLast(TVirtualNode* node) const {
  TVirtualNode* n = GetLastChild(node ? node : FRoot);
  while (n) {
    TVirtualNode* c = GetLastChild(n);
    if (!c) break;
    n = c;
  }
  return n;
}

TVirtualNode* TBaseVirtualTree::GetPrevious(TVirtualNode* node) const {
  if (!node || node == FRoot) return nullptr;
  if (TVirtualNode* s = GetPreviousSibling(node)) {
    TVirtualNode* deepest = GetLast(s);
    return deepest ? deepest : s;
  }
  return node->Parent == FRoot ? nullptr : node->Parent;
}

int TBaseVirtualTree::GetNodeLevel(TVirtualNode* node) const {
  int level = -1;
  for (TVirtualNode* n = node; n && n != FRoot; n = n->Parent) ++level;
  return std::max(level, 0);
}

// Visible siblings come from the height index: a visible node has at least
// one pixel, a hidden one none, so the next visible sibling after child i is
// the one holding the first pixel after the children up to i.
TVirtualNode* TBaseVirtualTree::GetNextVisibleSibling(TVirtualNode* node) {
  if (!node || node == FRoot) return nullptr;
  TNodeList& l = *node->Parent->Children;
  Validate(l);
  const int64_t y = Prefix(l, node->Index + 1);
  if (y >= l.HeightSum) return nullptr;
  int64_t above = 0;
  TVirtualNode* s = l.Nodes[Find(l, y, above)];
  InitNode(s);
  return s;
}

TVirtualNode* TBaseVirtualTree::GetPreviousVisibleSibling(TVirtualNode* node) {
  if (!node || node == FRoot) return nullptr;
  TNodeList& l = *node->Parent->Children;
  Validate(l);
  const int64_t y = Prefix(l, node->Index);
  if (y <= 0) return nullptr;
  int64_t above = 0;
  TVirtualNode* s = l.Nodes[Find(l, y - 1, above)];
  InitNode(s);
  return s;
}

TVirtualNode* TBaseVirtualTree::GetFirstVisibleChild(TVirtualNode* node) {
  if (!node) node = FRoot;
  InitChildren(node);
  if (!node->Children || node->Children->HeightSum <= 0) return nullptr;
  TNodeList& l = *node->Children;
  Validate(l);
  int64_t above = 0;
  TVirtualNode* c = l.Nodes[Find(l, 0, above)];
  InitNode(c);
  return c;
}

TVirtualNode* TBaseVirtualTree::GetLastVisibleChild(TVirtualNode* node) {
  if (!node) node = FRoot;
  InitChildren(node);
  if (!node->Children || node->Children->HeightSum <= 0) return nullptr;
  TNodeList& l = *node->Children;
  Validate(l);
  int64_t above = 0;
  TVirtualNode* c = l.Nodes[Find(l, l.HeightSum - 1, above)];
  InitNode(c);
  return c;
}

TVirtualNode* TBaseVirtualTree::GetFirstVisible() { return GetFirstVisibleChild(FRoot); }

TVirtualNode* TBaseVirtualTree::GetLastVisible() {
  TVirtualNode* n = GetLastVisibleChild(FRoot);
  while (n && n->Has(vsExpanded)) {
    TVirtualNode* c = GetLastVisibleChild(n);
    if (!c) break;
    n = c;
  }
  return n;
}

TVirtualNode* TBaseVirtualTree::GetNextVisible(TVirtualNode* node) {
  if (!node || node == FRoot) return nullptr;
  InitNode(node);
  if (node->Has(vsExpanded))
    if (TVirtualNode* c = GetFirstVisibleChild(node)) return c;
  for (TVirtualNode* n = node; n && n != FRoot; n = n->Parent)
    if (TVirtualNode* s = GetNextVisibleSibling(n)) return s;
  return nullptr;
}

TVirtualNode* TBaseVirtualTree::GetPreviousVisible(TVirtualNode* node) {
  if (!node || node == FRoot) return nullptr;
  if (TVirtualNode* s = GetPreviousVisibleSibling(node)) {
    while (s->Has(vsExpanded)) {
      TVirtualNode* c = GetLastVisibleChild(s);
      if (!c) break;
      s = c;
    }
    return s;
  }
  return node->Parent == FRoot ? nullptr : node->Parent;
}

// ---------------------------------------------------------------------------
// Pixels and nodes

TVirtualNode* TBaseVirtualTree::GetNodeAtContentY(int64_t y, int64_t* nodeTop) const {
  if (y < 0) return nullptr;
  TVirtualNode* p = FRoot;
  int64_t top = 0;
  while (p->Children && y < p->Children->HeightSum) {
    TNodeList& l = *p->Children;
    Validate(l);
    int64_t above = 0;
    TVirtualNode* c = l.Nodes[Find(l, y, above)];
    y -= above;
    top += above;
    if (y < c->NodeHeight) {
      if (nodeTop) *nodeTop = top;
      return c;
    }
    y -= c->NodeHeight;
    top += c->NodeHeight;
    p = c;
  }
  return nullptr;
}

int64_t TBaseVirtualTree::NodeTop(TVirtualNode* node) const {
  if (!FullyVisible(node)) return -1;
  int64_t y = 0;
  for (TVirtualNode* n = node; n != FRoot; n = n->Parent) {
    TNodeList& l = *n->Parent->Children;
    Validate(l);
    y += Prefix(l, n->Index);
    if (n->Parent != FRoot) y += n->Parent->NodeHeight;
  }
  return y;
}

}  // namespace qx
