// Walks over the nodes of TBaseVirtualTree and the two lookups of the height
// index: the node at a pixel and the pixel of a node.
#include <algorithm>

#include "platform/vcl/VirtualTrees.h"
#include "platform/vcl/VirtualTreesIndex.h"

namespace qx {

using namespace detail;

// ---------------------------------------------------------------------------
// Walks

TVirtualNode* TBaseVirtualTree::GetFirst() const { return GetFirstChild(FRoot); }

// A null node means the root. A node marked vsHasChildren whose list is not made yet gets its
// children made here, hence the const_cast.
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

// A node's Index is its position in its parent's list.
TVirtualNode* TBaseVirtualTree::GetNextSibling(TVirtualNode* node) const {
  if (!node || node == FRoot) return nullptr;
  const auto& nodes = node->Parent->Children->Nodes;
  return node->Index + 1 < nodes.size() ? nodes[node->Index + 1] : nullptr;
}

TVirtualNode* TBaseVirtualTree::GetPreviousSibling(TVirtualNode* node) const {
  if (!node || node == FRoot || node->Index == 0) return nullptr;
  return node->Parent->Children->Nodes[node->Index - 1];
}

// Pre-order: the first child (made on demand), else the next sibling of the node or of its nearest
// ancestor that has one.
TVirtualNode* TBaseVirtualTree::GetNext(TVirtualNode* node) const {
  if (!node || node == FRoot) return nullptr;
  if (TVirtualNode* c = GetFirstChild(node)) return c;
  for (TVirtualNode* n = node; n && n != FRoot; n = n->Parent)
    if (TVirtualNode* s = GetNextSibling(n)) return s;
  return nullptr;
}

// Same order as GetNext but over lists that already exist, so it never calls InitChildren; null
// starts at the first top-level node.
TVirtualNode* TBaseVirtualTree::NextMade(TVirtualNode* node) const {
  if (!node) return FRoot->Children ? FRoot->Children->Nodes.front() : nullptr;
  if (node->Children) return node->Children->Nodes.front();
  for (TVirtualNode* n = node; n && n != FRoot; n = n->Parent) {
    const auto& siblings = n->Parent->Children->Nodes;
    if (n->Index + 1 < siblings.size()) return siblings[n->Index + 1];
  }
  return nullptr;
}

// Descends through last children, making lists as it goes; null when the start has no children.
TVirtualNode* TBaseVirtualTree::GetLast(TVirtualNode* node) const {
  TVirtualNode* n = GetLastChild(node ? node : FRoot);
  while (n) {
    TVirtualNode* c = GetLastChild(n);
    if (!c) break;
    n = c;
  }
  return n;
}

// The previous sibling's deepest last descendant, else the parent; a first top-level node has
// none.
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
  // Counts the steps up to the root, less one; null and the root both give 0.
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
  // The earlier siblings' pixels; 0 means none of them is visible. With heights 18, 0, 18, node 2
  // gives 18, and Find at 17 returns child 0.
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
  // A HeightSum of 0 means no child is visible.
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
  // Descends only through expanded nodes, so the result is the last row.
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
  // The first visible child of an expanded node, else the next visible sibling of the node or of
  // an ancestor.
  if (node->Has(vsExpanded))
    if (TVirtualNode* c = GetFirstVisibleChild(node)) return c;
  for (TVirtualNode* n = node; n && n != FRoot; n = n->Parent)
    if (TVirtualNode* s = GetNextVisibleSibling(n)) return s;
  return nullptr;
}

TVirtualNode* TBaseVirtualTree::GetPreviousVisible(TVirtualNode* node) {
  if (!node || node == FRoot) return nullptr;
  if (TVirtualNode* s = GetPreviousVisibleSibling(node)) {
    // A previous sibling stands for its deepest last visible descendant through expanded nodes.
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
  // Each round Find picks the child whose row and subtree hold y, with the pixels above it. Rows
  // of 18 with A expanded over two children: y 40 passes A's row (y 22), then takes A's second
  // child at top 36.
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
  // For the node and each ancestor, adds the earlier siblings' heights and the parent's own row;
  // -1 when the node has no row.
  for (TVirtualNode* n = node; n != FRoot; n = n->Parent) {
    TNodeList& l = *n->Parent->Children;
    Validate(l);
    y += Prefix(l, n->Index);
    if (n->Parent != FRoot) y += n->Parent->NodeHeight;
  }
  return y;
}

}  // namespace qx
