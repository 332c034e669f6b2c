/*
 * Implements TPersistent's assignment, name paths and event-handler names, and TComponent's
 * ownership tree. Insert and Remove keep an owner's FComponents and each child's FOwner in step.
 * DestroyComponents deletes the owned components last first. FreeNotification records each peer in
 * both FFreeNotifies lists, so each side hears Notification(x, opRemove) when the other is
 * destroyed; the base Notification passes notices down to the owned components. Destroying sets
 * csDestroying down the tree before teardown, so callbacks can tell a dying tree from a live one.
 */
#include "platform/vcl/Classes.h"

#include <algorithm>

namespace qx {

// --- TPersistent

TPersistent::~TPersistent() = default;

// A null source raises with "nil". Otherwise the source's AssignTo decides, and the base AssignTo
// raises on this object, so the copy fails unless one of the two sides overrides.
void TPersistent::Assign(TPersistent* source) {
  if (source) {
    source->AssignTo(this);
    return;
  }
  AssignError(nullptr);
}

void TPersistent::AssignTo(TPersistent* dest) { dest->AssignError(this); }

void TPersistent::AssignError(TPersistent* source) {
  String sourceName = source ? source->ClassName() : String(u"nil");
  throw EConvertError(u"Cannot assign a " + sourceName + u" to a " + ClassName());
}

// Example: an owner path "Form1" and class name TFont give "Form1.TFont". An empty owner path adds
// no dot.
String TPersistent::GetNamePath() const {
  String result = ClassName();
  if (TPersistent* owner = GetOwner()) {
    String ownerPath = owner->GetNamePath();
    if (!ownerPath.empty()) result = ownerPath + u"." + result;
  }
  return result;
}

String TPersistent::EventHandlerName(const String& eventProperty) const {
  if (FEventNames)
    for (auto& [prop, handler] : *FEventNames)
      if (SameText(prop, eventProperty)) return handler;
  return String();
}

// An empty handler name erases a matching entry, and never allocates the vector just to clear.
// Property names match without ASCII case.
void TPersistent::SetEventHandlerName(const String& eventProperty, const String& handlerName) {
  if (!FEventNames) {
    if (handlerName.empty()) return;
    FEventNames = std::make_unique<std::vector<std::pair<String, String>>>();
  }
  auto& names = *FEventNames;
  for (auto it = names.begin(); it != names.end(); ++it) {
    if (SameText(it->first, eventProperty)) {
      if (handlerName.empty())
        names.erase(it);
      else
        it->second = handlerName;
      return;
    }
  }
  if (!handlerName.empty()) names.emplace_back(eventProperty, handlerName);
}

// --- TComponent

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

// Each peer is popped before it is told, so its Notification, which calls RemoveFreeNotification,
// cannot revisit it, and the loop always shrinks. Removal from the owner comes last and fires the
// owner's opRemove.
TComponent::~TComponent() {
  Destroying();
  // Tell every peer, last registered first; each notice removes the peer.
  while (!FFreeNotifies.empty()) {
    TComponent* peer = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    peer->RemoveFreeNotify(this);
    peer->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const {
  if (index < 0 || index >= ComponentCount())
    throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FComponents[size_t(index)];
}

int TComponent::ComponentIndex() const {
  if (!FOwner) return -1;
  auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

// The index is clamped to 0..count-1. Example: with 3 components, 7 becomes 2. After the erase,
// inserting at 2 puts this at the end.
void TComponent::SetComponentIndex(int index) {
  if (!FOwner) return;
  auto& list = FOwner->FComponents;
  int cur = ComponentIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, int(list.size()) - 1);
  if (index == cur) return;
  list.erase(list.begin() + cur);
  list.insert(list.begin() + index, this);
}

// An empty name is allowed. The name is changed only after both the identifier check and the
// owner's uniqueness check pass.
void TComponent::SetName(const String& value) {
  if (FName == value) return;
  if (!value.empty() && !IsValidIdent(value))
    throw EComponentError(u"'" + value + u"' is not a valid component name");
  if (FOwner)
    FOwner->ValidateRename(this, FName, value);
  else
    ValidateRename(nullptr, FName, value);
  ChangeName(value);
}

// The collision test ignores the component itself and empty names, and skips the lookup when the
// new name equals the current one apart from ASCII case.
void TComponent::ValidateRename(TComponent* component, const String& curName, const String& newName) {
  if (component && !SameText(curName, newName) && !newName.empty()) {
    TComponent* other = FindComponent(newName);
    if (other && other != component) throw EComponentError(u"A component named " + newName + u" already exists");
  }
}

void TComponent::SetDesigning(bool value, bool inclusive) {
  SetComponentStateFlag(csDesigning, value);
  if (inclusive)
    for (TComponent* c : FComponents) c->SetDesigning(value, true);
}

// The early return keeps repeated calls from walking the subtree again.
void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  FComponentState += csDestroying;
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::SetComponentStateFlag(TComponentStateItem flag, bool on) {
  if (on)
    FComponentState += flag;
  else
    FComponentState -= flag;
}

void TComponent::SetLoadingState(bool loading) { SetComponentStateFlag(csLoading, loading); }

// The owner-chain walk rejects a component that owns this one, which would form a loop. All checks
// run before the component leaves its old owner, so a failed insert leaves it where it was.
void TComponent::InsertComponent(TComponent* component) {
  if (!component || component == this) throw EComponentError(u"Invalid component");
  ValidateInsert(component);
  for (TComponent* o = this; o; o = o->FOwner)
    if (o == component) throw EComponentError(u"A component cannot own itself");
  // Check the name before the component leaves its old owner.
  if (component->FOwner != this) ValidateRename(component, String(), component->FName);
  if (component->FOwner) component->FOwner->RemoveComponent(component);
  Insert(component);
  if (Designing()) component->SetDesigning(true);
  Notification(component, opInsert);
}

void TComponent::AnnounceInsert() {
  if (FOwner) FOwner->Notification(this, opInsert);
}

// Notification runs before Remove, so handlers still see the component as owned.
void TComponent::RemoveComponent(TComponent* component) {
  if (!component || component->FOwner != this) return;
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::Insert(TComponent* component) {
  FComponents.push_back(component);
  component->FOwner = this;
}

void TComponent::Remove(TComponent* component) {
  auto it = std::find(FComponents.begin(), FComponents.end(), component);
  if (it != FComponents.end()) FComponents.erase(it);
  component->FOwner = nullptr;
}

TComponent* TComponent::FindComponent(const String& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, name)) return c;
  return nullptr;
}

// Remove nulls FOwner before the delete, so ~TComponent does not call RemoveComponent and notify
// this owner a second time.
void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    Remove(last);
    delete last;
  }
}

// AddFreeNotify skips duplicates. csFreeNotification is set only on this component.
void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  AddFreeNotify(component);
  component->AddFreeNotify(this);
  FComponentState += csFreeNotification;
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  RemoveFreeNotify(component);
  component->RemoveFreeNotify(this);
}

void TComponent::AddFreeNotify(TComponent* component) {
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component) == FFreeNotifies.end())
    FFreeNotifies.push_back(component);
}

void TComponent::RemoveFreeNotify(TComponent* component) {
  auto it = std::find(FFreeNotifies.begin(), FFreeNotifies.end(), component);
  if (it != FFreeNotifies.end()) FFreeNotifies.erase(it);
}

// A child's handler may delete owned components, so the index is checked again against the
// shrinking size.
void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component) RemoveFreeNotification(component);
  // Owned components may go while the notice travels; walk down robustly.
  for (int i = int(FComponents.size()) - 1; i >= 0; --i) {
    if (i >= int(FComponents.size())) continue;
    FComponents[size_t(i)]->Notification(component, operation);
  }
}

void TComponent::Loaded() { FComponentState -= csLoading; }

// Only the root lists its owned components here. Those with HasParent are left to be listed by
// their parents.
void TComponent::GetChildren(const TGetChildProc& proc, TComponent* root) {
  if (root != this) return;
  // Copy: a callback may not change the list, but stay safe if it does.
  std::vector<TComponent*> owned = FComponents;
  for (TComponent* c : owned)
    if (!c->HasParent()) proc(c);
}

}  // namespace qx
