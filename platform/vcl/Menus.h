// Menus: TMenuItem (a command or submenu with caption, check mark, shortcut,
// image and OnClick), TMenu, TMainMenu and TPopupMenu. A popup menu is shown
// through a replaceable popup service (SetPopupMenuService) so that skinned
// menus can take over; the built-in service shows a plain menu window.
#pragma once

#include <functional>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"

namespace qx {

class TMenu;
class TCustomImageList;

// Text form of a shortcut ("Ctrl+S") and back (0 for text that is not one).
String ShortCutToText(TShortCut shortCut);
TShortCut TextToShortCut(const String& text);
TShortCut ShortCut(WORD key, TShiftState shift);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  int ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  bool IsLine() const { return FCaption == u"-"; }

  int Count() const { return int(FItems.size()); }
  TMenuItem* Items(int index) const;
  TMenuItem* operator[](int index) const { return Items(index); }
  void Add(TMenuItem* item);
  void Insert(int index, TMenuItem* item);
  // Removes and frees the item.
  void Delete(int index);
  void Remove(TMenuItem* item);
  void Clear();
  int IndexOf(TMenuItem* item) const;
  // The child whose caption, without '&', equals caption (ASCII case ignored).
  TMenuItem* Find(const String& caption) const;
  TMenuItem* Parent() const { return FParent; }
  TMenu* GetParentMenu() const;

  virtual void Click();

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  TNotifyEvent OnClick;

 private:
  friend class TMenu;
  void Changed();
  // Raises EInvalidOperation when `item` is this item or one of its parents:
  // inserting it here would make it its own ancestor.
  void CheckNotAncestor(TMenuItem* item) const;
  String FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  TShortCut FShortCut = 0;
  int FImageIndex = -1;
  String FHint;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;
  std::vector<TMenuItem*> FItems;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  TMenuItem* Items() const { return FItems; }
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* value);
  // Runs the item whose shortcut this is; true when one ran.
  bool IsShortCut(TShortCut shortCut);
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;
  TNotifyEvent OnChange;

 private:
  TMenuItem* FItems = nullptr;
  TCustomImageList* FImages = nullptr;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
};

class TPopupMenu;
// Shows a popup menu at a screen point; replaced by skinned menus.
using TPopupMenuService = std::function<void(TPopupMenu* menu, int X, int Y)>;
// Installs a service (nullptr restores the built-in one); returns the previous one.
TPopupMenuService SetPopupMenuService(TPopupMenuService service);
// The built-in menu window that is open now (nullptr when none).
TCustomControl* ActivePopupMenuWindow();
// Closes the built-in menu window, if one is open.
void ClosePopupMenuWindow();

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}
  ~TPopupMenu() override;
  // Raises OnPopup, then shows the menu through the popup service.
  virtual void Popup(int X, int Y);
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value);
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  void Notification(TComponent* component, TOperation operation) override;
  TNotifyEvent OnPopup;

 private:
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
};

}  // namespace qx
