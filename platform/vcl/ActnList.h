// Actions: TBasicAction (a command with OnExecute and OnUpdate, and the links
// of the clients that follow it), TContainedAction, TCustomAction/TAction
// (caption, enabled, checked, visible, hint, shortcut, image) and
// TActionList, the component that holds them.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/vcl/Classes.h"

namespace qx {

// A key with modifier bits: scMask-ed virtual key + scShift/scCtrl/scAlt.
using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

using TImageIndex = int;

class TBasicAction;
class TActionList;
class TCustomAction;

// A client's view of an action: the action tells its links when it changes.
class TBasicActionLink : public TObject {
 public:
  explicit TBasicActionLink(TObject* client) : FClient(client) {}
  ~TBasicActionLink() override;
  TBasicAction* Action() const { return FAction; }
  void SetAction(TBasicAction* value);
  TObject* Client() const { return FClient; }
  virtual bool Execute(TComponent* target = nullptr);
  virtual bool Update();
  // Called by the action when one of its properties changed.
  virtual void Change() {}

 protected:
  TObject* FClient = nullptr;
  TBasicAction* FAction = nullptr;
};

class TBasicAction : public TComponent {
 public:
  explicit TBasicAction(TComponent* AOwner);
  ~TBasicAction() override;

  // Runs OnExecute; false when no handler is assigned.
  virtual bool Execute();
  // Runs OnUpdate; false when no handler is assigned.
  virtual bool Update();
  TComponent* ActionComponent() const { return FActionComponent; }
  void SetActionComponent(TComponent* value) { FActionComponent = value; }

  const TNotifyEvent& OnExecute() const { return FOnExecute; }
  void SetOnExecute(TNotifyEvent value);
  const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TNotifyEvent value) { FOnUpdate = std::move(value); }
  int ClientCount() const { return int(FClients.size()); }

 protected:
  friend class TBasicActionLink;
  // Tells every link that a property changed.
  void Change();

 private:
  std::vector<TBasicActionLink*> FClients;
  TComponent* FActionComponent = nullptr;
  TNotifyEvent FOnExecute;
  TNotifyEvent FOnUpdate;
};

class TContainedAction : public TBasicAction {
 public:
  explicit TContainedAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TContainedAction() override;
  TActionList* ActionList() const { return FActionList; }
  void SetActionList(TActionList* value);
  const String& Category() const { return FCategory; }
  void SetCategory(const String& value) { FCategory = value; }
  int Index() const;

  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  // Lets the list's OnExecute/OnUpdate run first.
  bool Execute() override;
  bool Update() override;

 private:
  friend class TActionList;
  TActionList* FActionList = nullptr;
  String FCategory;
};

class TCustomAction : public TContainedAction {
 public:
  explicit TCustomAction(TComponent* AOwner) : TContainedAction(AOwner) {}

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  TImageIndex ImageIndex() const { return FImageIndex; }
  void SetImageIndex(TImageIndex value);
  int GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int value);
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }

  // Toggles Checked first when AutoCheck; Enabled must be true.
  bool Execute() override;

 private:
  String FCaption;
  bool FEnabled = true;
  bool FChecked = false;
  bool FVisible = true;
  String FHint;
  TShortCut FShortCut = 0;
  TImageIndex FImageIndex = -1;
  int FGroupIndex = 0;
  bool FAutoCheck = false;
};

class TAction : public TCustomAction {
 public:
  explicit TAction(TComponent* AOwner) : TCustomAction(AOwner) {}
};

using TActionEvent = std::function<void(TBasicAction* Action, bool& Handled)>;

class TCustomImageList;

class TActionList : public TComponent {
 public:
  explicit TActionList(TComponent* AOwner);
  ~TActionList() override;

  int ActionCount() const { return int(FActions.size()); }
  TContainedAction* Actions(int index) const { return FActions.at(size_t(index)); }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  bool IsShortCut(TShortCut shortCut);
  // Runs Update on every action (the application does it when idle).
  void UpdateActions();

  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;

  TActionEvent OnExecute;
  TActionEvent OnUpdate;
  TNotifyEvent OnChange;

 private:
  friend class TContainedAction;
  void AddAction(TContainedAction* action);
  void RemoveAction(TContainedAction* action);
  std::vector<TContainedAction*> FActions;
  TCustomImageList* FImages = nullptr;
};

// Every action list alive, for idle updates.
std::vector<TActionList*>& ActionLists();

}  // namespace qx
