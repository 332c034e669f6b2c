// Actions, action links and action lists.
#include "platform/vcl/ActnList.h"

#include <algorithm>

#include "platform/vcl/ImgList.h"

namespace qx {

// Function-local static registry of live action lists. Each TActionList constructor appends itself
// and each destructor erases itself, so TApplication::Idle can update every live list by walking a
// copy.
std::vector<TActionList*>& ActionLists() {
  static std::vector<TActionList*> lists;
  return lists;
}

// --- TBasicActionLink

TBasicActionLink::~TBasicActionLink() { SetAction(nullptr); }

// Keeps both sides of the link in step: the link leaves the old action's FClients and joins the
// new one's. Passing the current action returns early, so the link is never listed twice. The
// destructor passes nullptr, so no action keeps a pointer to a dead link.
void TBasicActionLink::SetAction(TBasicAction* value) {
  if (value == FAction) return;
  if (FAction) {
    auto& c = FAction->FClients;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  FAction = value;
  if (FAction) FAction->FClients.push_back(this);
}

// The target is visible as ActionComponent only while the handler runs. FAction is re-read
// afterwards because the handler may have detached this link. The result is the action's Execute
// result: false with no action or no handler.
bool TBasicActionLink::Execute(TComponent* target) {
  if (!FAction) return false;
  FAction->SetActionComponent(target);
  bool done = FAction->Execute();
  if (FAction) FAction->SetActionComponent(nullptr);
  return done;
}

bool TBasicActionLink::Update() { return FAction && FAction->Update(); }

// --- TBasicAction

TBasicAction::TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}

// Each SetAction(nullptr) removes the back link from FClients, so the loop shrinks the vector and
// ends with no link still pointing at this action.
TBasicAction::~TBasicAction() {
  Destroying();
  while (!FClients.empty()) FClients.back()->SetAction(nullptr);
}

void TBasicAction::SetOnExecute(TNotifyEvent value) {
  FOnExecute = std::move(value);
  Change();
}

bool TBasicAction::Execute() {
  if (!FOnExecute) return false;
  FOnExecute(this);
  return true;
}

bool TBasicAction::Update() {
  if (!FOnUpdate) return false;
  FOnUpdate(this);
  return true;
}

// Works on a copy because a link's Change may detach itself or other links. The find skips any
// link that an earlier callback already removed, so a detached link is never called.
void TBasicAction::Change() {
  std::vector<TBasicActionLink*> clients = FClients;
  for (TBasicActionLink* link : clients)
    if (std::find(FClients.begin(), FClients.end(), link) != FClients.end()) link->Change();
}

// --- TContainedAction

TContainedAction::~TContainedAction() {
  // Leaves the list on destruction, so the list never holds a dangling action.
  if (FActionList) FActionList->RemoveAction(this);
}

// AddAction sets FActionList to the new list, and RemoveAction sets it to nullptr. Passing nullptr
// therefore only leaves the current list.
void TContainedAction::SetActionList(TActionList* value) {
  if (value == FActionList) return;
  if (FActionList) FActionList->RemoveAction(this);
  if (value) value->AddAction(this);
}

int TContainedAction::Index() const {
  if (!FActionList) return -1;
  auto& list = FActionList->FActions;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : int(it - list.begin());
}

TComponent* TContainedAction::GetParentComponent() const { return FActionList; }

// The reader passes the enclosing object. Only a TActionList parent is taken; any other parent
// leaves the action where it is.
void TContainedAction::SetParentComponent(TComponent* parent) {
  if (auto* list = dynamic_cast<TActionList*>(parent)) SetActionList(list);
}

// The list's OnExecute gets the first chance. Only when it sets handled does the action's own
// OnExecute get skipped. The same order holds in Update below.
bool TContainedAction::Execute() {
  if (FActionList && FActionList->OnExecute) {
    bool handled = false;
    FActionList->OnExecute(this, handled);
    if (handled) return true;
  }
  return TBasicAction::Execute();
}

bool TContainedAction::Update() {
  if (FActionList && FActionList->OnUpdate) {
    bool handled = false;
    FActionList->OnUpdate(this, handled);
    if (handled) return true;
  }
  return TBasicAction::Update();
}

// --- TCustomAction

void TCustomAction::SetCaption(const String& value) {
  if (value == FCaption) return;
  FCaption = value;
  Change();
}

void TCustomAction::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Change();
}

// Group rule example: A, B and C share group 1 in one list, and B is checked. SetChecked(true) on
// A calls SetChecked(false) on B and C. C returns early because it is already false, and the false
// call on B never re-enters the group loop. A's Change fires after the others have changed.
void TCustomAction::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  // Checking one action of a group unchecks the others.
  if (value && FGroupIndex > 0 && ActionList()) {
    for (int i = 0; i < ActionList()->ActionCount(); ++i) {
      auto* other = dynamic_cast<TCustomAction*>(ActionList()->Actions(i));
      if (other && other != this && other->FGroupIndex == FGroupIndex) other->SetChecked(false);
    }
  }
  Change();
}

void TCustomAction::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  Change();
}

void TCustomAction::SetHint(const String& value) {
  if (value == FHint) return;
  FHint = value;
  Change();
}

void TCustomAction::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  FShortCut = value;
  Change();
}

void TCustomAction::SetImageIndex(TImageIndex value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  Change();
}

void TCustomAction::SetGroupIndex(int value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  Change();
}

// Update runs first so an OnUpdate handler can change Enabled before the check. A disabled action
// returns false without running any handler. AutoCheck flips Checked before the handlers, so they
// see the new state.
bool TCustomAction::Execute() {
  Update();
  if (!FEnabled) return false;
  if (FAutoCheck) SetChecked(!FChecked);
  return TContainedAction::Execute();
}

// --- TActionList

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) { ActionLists().push_back(this); }

// Destroying is called first so RemoveAction skips OnChange during teardown. The actions are only
// detached here, not deleted.
TActionList::~TActionList() {
  Destroying();
  auto& lists = ActionLists();
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  while (!FActions.empty()) RemoveAction(FActions.back());
}

void TActionList::AddAction(TContainedAction* action) {
  FActions.push_back(action);
  action->FActionList = this;
  if (OnChange) OnChange(this);
}

void TActionList::RemoveAction(TContainedAction* action) {
  FActions.erase(std::remove(FActions.begin(), FActions.end(), action), FActions.end());
  action->FActionList = nullptr;
  if (OnChange && !IsDestroying()) OnChange(this);
}

// Registering for free notification lets Notification clear FImages when the image list is
// destroyed.
void TActionList::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  FImages = value;
  if (value) value->FreeNotification(this);
}

void TActionList::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == FImages) FImages = nullptr;
}

// The first TCustomAction with a matching shortcut is executed and the method returns true,
// whatever Execute returned. A shortcut of 0 never matches. The loop walks a copy because the
// handler may change the list.
bool TActionList::IsShortCut(TShortCut shortCut) {
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) {
    auto* ca = dynamic_cast<TCustomAction*>(a);
    if (ca && ca->ShortCut() == shortCut && shortCut != 0) {
      ca->Execute();
      return true;
    }
  }
  return false;
}

// Walks a copy because update handlers may add or remove actions.
void TActionList::UpdateActions() {
  for (TContainedAction* a : std::vector<TContainedAction*>(FActions)) a->Update();
}

// Only actions owned by root are written as this list's children.
void TActionList::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TContainedAction* a : FActions)
    if (a->Owner() == root) proc(a);
}

}  // namespace qx
