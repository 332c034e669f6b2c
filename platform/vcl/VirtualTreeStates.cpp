// Node states of TBaseVirtualTree: visibility, folding, selection, focus,
// heights and check marks.
#include <algorithm>

#include "platform/vcl/VirtualTrees.h"
#include "platform/vcl/VirtualTreesIndex.h"

namespace qx {

using namespace detail;

// ---------------------------------------------------------------------------
// States

void TBaseVirtualTree::SetIsVisible(TVirtualNode* node, bool value) {
  // Returns early on an invalid node or an unchanged flag, so refresh and structure change run
  // only on a real change.
  if (!IsValidNode(node) || node->Has(vsVisible) == value) return;
  if (value)
    node->Include(vsVisible);
  else
    node->Exclude(vsVisible);
  RefreshNode(node);
  StructureChanged();
}

bool TBaseVirtualTree::FullyVisible(TVirtualNode* node) const {
  if (!IsValidNode(node) || !node->Has(vsVisible)) return false;
  // Every ancestor below FRoot must be both visible and expanded; FRoot itself is not tested.
  for (TVirtualNode* p = node->Parent; p != FRoot; p = p->Parent)
    if (!p->Has(vsVisible) || !p->Has(vsExpanded)) return false;
  return true;
}

void TBaseVirtualTree::SetExpanded(TVirtualNode* node, bool value) {
  if (!IsValidNode(node) || node->Has(vsExpanded) == value) return;
  // A handler may free the tree or the node, so the tree is kept as a TObject and checked with
  // IsLiveObject, and the node is validated again after the handlers run.
  TObject* self = this;
  bool allowed = true;
  // Either handler can veto the change by clearing allowed, which starts out true.
  if (value && OnExpanding) OnExpanding(this, node, allowed);
  if (!value && OnCollapsing) OnCollapsing(this, node, allowed);
  if (!IsLiveObject(self) || !allowed || !IsValidNode(node)) return;
  if (value) {
    // Children are made before the node is marked expanded, so they already exist when the node
    // shows as expanded.
    InitChildren(node);
    node->Include(vsExpanded);
  } else {
    node->Exclude(vsExpanded);
    // The focus leaves rows that no longer show for the collapsed node.
    if (FFocusedNode && FFocusedNode != node) {
      // Walks from the focused node's parent up to FRoot; if the collapsed node is an ancestor of
      // the focused node, the focus moves onto the collapsed node.
      for (TVirtualNode* p = FFocusedNode->Parent; p && p != FRoot; p = p->Parent)
        if (p == node) {
          // This notifies OnFocusChanged, whose handler may free the tree, so the tree is checked
          // again right after.
          ChangeFocus(node, true);
          if (!IsLiveObject(self)) return;
          break;
        }
    }
  }
  RefreshNode(node);
  StructureChanged();
  // The after events fire only once the node has been refreshed and the structure change reported.
  if (value && OnExpanded) OnExpanded(this, node);
  if (!value && OnCollapsed) OnCollapsed(this, node);
}

void TBaseVirtualTree::ToggleNode(TVirtualNode* node) {
  if (!IsValidNode(node)) return;
  InitNode(node);
  // InitNode runs first, so the flag read here reflects an initialised node.
  SetExpanded(node, !node->Has(vsExpanded));
}

void TBaseVirtualTree::FullExpand(TVirtualNode* node) {
  TUpdateScope update(*this);
  // The next sibling marks the end of the subtree; for a last child it is null, which is why the
  // ancestor test below is needed.
  TVirtualNode* stop = node ? GetNextSibling(node) : nullptr;
  for (TVirtualNode* n = node ? node : GetFirst(); n && n != stop; n = GetNext(n)) {
    InitNode(n);
    if (HasChildren(n)) SetExpanded(n, true);
    // With no node given, the walk covers the whole tree from GetFirst and never stops early.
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
    // Depth-first with an explicit stack; each node's made children are pushed before the node
    // itself is collapsed, and SetExpanded fires the collapse events for each of them.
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
  // Without a node, every made node is collapsed in NextMade order.
  for (TVirtualNode* n = NextMade(nullptr); n; n = NextMade(n)) SetExpanded(n, false);
}

void TBaseVirtualTree::DoChange(TVirtualNode* node) {
  if (OnChange) OnChange(this, node);
}

void TBaseVirtualTree::SetSelected(TVirtualNode* node, bool value) {
  if (!IsValidNode(node) || node->Has(vsSelected) == value) return;
  if (value && node->Has(vsDisabled)) return;
  // In single-select mode, any existing selection is cleared before the new node is selected.
  if (value && !FOptions->SelectionOptions().Contains(toMultiSelect) && FSelectedCount > 0) {
    // One selected node: the one selected last, found without a walk.
    if (FSelectedCount == 1 && FLastSelected && FLastSelected->Has(vsSelected)) {
      FLastSelected->Exclude(vsSelected);
      FSelectedCount = 0;
    }
    // Each pass restarts GetFirstSelected from the first node; once the count reaches zero,
    // GetFirstSelected returns null at once, so after the fast path above this loop does no walk.
    for (TVirtualNode* n = GetFirstSelected(); n; n = GetFirstSelected()) {
      n->Exclude(vsSelected);
      --FSelectedCount;
    }
  }
  if (value) {
    node->Include(vsSelected);
    ++FSelectedCount;
    // Recorded so the next single selection can clear this node without a walk.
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
  // Stops as soon as the count reaches zero instead of visiting every remaining node.
  for (TVirtualNode* n = NextMade(nullptr); n && FSelectedCount > 0; n = NextMade(n)) {
    if (n->Has(vsSelected)) {
      n->Exclude(vsSelected);
      --FSelectedCount;
    }
  }
  FSelectedCount = 0;
  Invalidate();
  // The null node tells the OnChange handler that more than one node may have changed.
  DoChange(nullptr);
}

void TBaseVirtualTree::SelectAll(bool visibleOnly) {
  // Does nothing without toMultiSelect. Disabled nodes are skipped, and OnChange fires once, only
  // if some node was newly selected.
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
  // With a zero count this returns at once without walking the made nodes.
  if (FSelectedCount == 0) return nullptr;
  for (TVirtualNode* n = NextMade(nullptr); n; n = NextMade(n))
    if (n->Has(vsSelected)) return n;
  return nullptr;
}

TVirtualNode* TBaseVirtualTree::GetNextSelected(TVirtualNode* node) const {
  if (!IsValidNode(node)) return nullptr;
  // The search starts after the given node, in the same NextMade order that GetFirstSelected uses.
  for (TVirtualNode* n = NextMade(node); n; n = NextMade(n))
    if (n->Has(vsSelected)) return n;
  return nullptr;
}

void TBaseVirtualTree::SetDisabled(TVirtualNode* node, bool value) {
  // Changes only the flag and repaints; a disabled node keeps any selection it already has.
  if (!IsValidNode(node) || node->Has(vsDisabled) == value) return;
  if (value)
    node->Include(vsDisabled);
  else
    node->Exclude(vsDisabled);
  Invalidate();
}

void TBaseVirtualTree::ChangeFocus(TVirtualNode* node, bool notify) {
  // Passing notify as false moves the focus without raising OnFocusChanged.
  if (node == FFocusedNode) return;
  FFocusedNode = node;
  Invalidate();
  if (notify && OnFocusChanged) OnFocusChanged(this, node, FFocusedColumn);
}

void TBaseVirtualTree::SetFocusedNode(TVirtualNode* node) {
  // A null node is accepted and clears the focus; scrolling happens only if the tree survived the
  // focus handler and the node is still valid.
  if (node && !IsValidNode(node)) return;
  TObject* self = this;
  ChangeFocus(node, true);
  if (IsLiveObject(self) && node && IsValidNode(node)) ScrollIntoView(node, false);
}

void TBaseVirtualTree::SetFocusedColumn(TColumnIndex value) {
  // Accepts NoColumn through Count minus one; anything outside that range is ignored.
  if (value < NoColumn || value >= FHeader->Columns()->Count()) return;
  if (value == FFocusedColumn) return;
  FFocusedColumn = value;
  Invalidate();
  if (OnFocusChanged) OnFocusChanged(this, FFocusedNode, value);
}

void TBaseVirtualTree::SetNodeHeight(TVirtualNode* node, int value) {
  // Heights from 1 to 65535 fit the node's uint16_t field; other values are ignored.
  if (!IsValidNode(node) || value < 1 || value > 65535 || node->NodeHeight == value) return;
  node->NodeHeight = uint16_t(value);
  RefreshNode(node);
  StructureChanged();
}

void TBaseVirtualTree::SetDefaultNodeHeight(int value) {
  // Uses the same 1 to 65535 range as a single node's height.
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
  // Values past ctButton, the last of the five check types registered for streaming, are ignored.
  if (value > ctButton || value == FDefaultCheckType) return;
  // Nodes not yet initialised take it too.
  FDefaultCheckType = value;
  for (TVirtualNode* n = NextMade(nullptr); n; n = NextMade(n))
    if (!n->Has(vsInitialized)) n->CheckType = value;
  Invalidate();
}

void TBaseVirtualTree::SetCheckState(TVirtualNode* node, TCheckState value) {
  // A node flagged vsChecking is left unchanged, and OnChecking can veto the change through
  // allowed.
  if (!IsValidNode(node) || node->CheckState == value || node->Has(vsChecking)) return;
  TObject* self = this;
  bool allowed = true;
  if (OnChecking) OnChecking(this, node, value, allowed);
  if (!IsLiveObject(self) || !allowed || !IsValidNode(node)) return;
  node->CheckState = value;
  // A checked radio button unchecks its siblings.
  if (node->CheckType == ctRadioButton && (value == csCheckedNormal || value == csCheckedPressed)) {
    // Sibling radio buttons are unchecked directly, without OnChecking or OnChecked firing for
    // them.
    for (TVirtualNode* s : node->Parent->Children->Nodes)
      if (s != node && s->CheckType == ctRadioButton) s->CheckState = csUncheckedNormal;
  }
  // Tri-state tracking runs only for tri-state boxes while toAutoTristateTracking is set.
  if (node->CheckType == ctTriStateCheckBox && FOptions->AutoOptions().Contains(toAutoTristateTracking))
    TrackTriState(node);
  Invalidate();
  if (OnChecked) OnChecked(this, node);
}

void TBaseVirtualTree::TrackTriState(TVirtualNode* node) {
  // Down: the made children of a checked or unchecked box follow it.
  const bool mixed = node->CheckState == csMixedNormal || node->CheckState == csMixedPressed;
  // A mixed state pushes nothing down. The descent runs only through children that are check boxes
  // or tri-state boxes; a disabled child keeps its own state, but its descendants are still
  // updated.
  if (!mixed) {
    const TCheckState state = Checked(node) ? csCheckedNormal : csUncheckedNormal;
    std::vector<TVirtualNode*> stack{node};
    while (!stack.empty()) {
      TVirtualNode* n = stack.back();
      stack.pop_back();
      if (!n->Children) continue;
      for (TVirtualNode* c : n->Children->Nodes) {
        if (c->CheckType != ctTriStateCheckBox && c->CheckType != ctCheckBox) continue;
        if (!c->Has(vsDisabled)) c->CheckState = state;
        stack.push_back(c);
      }
    }
  }
  // Up: a tri-state parent shows whether all, none or some of its boxes are checked.
  for (TVirtualNode* p = node->Parent; p != FRoot && p->CheckType == ctTriStateCheckBox; p = p->Parent) {
    bool any = false, all = true;
    for (TVirtualNode* c : p->Children->Nodes) {
      if (c->CheckType != ctTriStateCheckBox && c->CheckType != ctCheckBox) continue;
      const bool on = Checked(c), part = c->CheckState == csMixedNormal || c->CheckState == csMixedPressed;
      any = any || on || part;
      all = all && on;
    }
    // Example: of three child boxes, two are checked and one is unchecked, so any is true and all
    // is false, and the parent becomes csMixedNormal.
    p->CheckState = all ? csCheckedNormal : any ? csMixedNormal : csUncheckedNormal;
  }
}

void TBaseVirtualTree::ToggleCheck(TVirtualNode* node) {
  if (!ShowsCheckBox(node) || node->Has(vsDisabled)) return;
  const bool checked = Checked(node);
  // A checked radio button cannot be toggled off; only checking another button in its group
  // unchecks it.
  if (node->CheckType == ctRadioButton && checked) return;
  SetCheckState(node, checked ? csUncheckedNormal : csCheckedNormal);
}

bool TBaseVirtualTree::ShowsCheckBox(TVirtualNode* node) const {
  // ctNone, ctButton, FRoot and a null node never show a box, and no node shows one unless
  // toCheckSupport is set.
  return node && node != FRoot && node->CheckType != ctNone && node->CheckType != ctButton &&
         FOptions->MiscOptions().Contains(toCheckSupport);
}

}  // namespace qx
