// Menus: TMenuItem (a command or submenu with caption, check mark, radio group,
// shortcut, image, owner drawing and OnClick), TMenu, TMainMenu (the menu bar of
// a form) and TPopupMenu (a modal popup menu), and TPopupList, the replaceable
// hidden window that hears the menu loop's notifications. The menu engine behind
// them (popup windows of class "#32768", the modal loop, the menu bar) lives in
// MenuItems.cpp, MenuPopup.cpp, MenuLoop.cpp and MenuBar.cpp.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/OwnerDraw.h"

namespace qx {

class TMenu;
class TMenuItem;
class TCustomImageList;
class TCustomForm;

// Text form of a shortcut ("Ctrl+S") and back (0 for text that is not one).
String ShortCutToText(TShortCut shortCut);
TShortCut TextToShortCut(const String& text);
TShortCut ShortCut(WORD key, TShiftState shift);
// The '&' mnemonic of a caption, upper-cased ("&File" -> 'F'); 0 when there is none ("&&" is a plain '&').
char16_t MenuMnemonic(const String& caption);
// The caption without its '&' markers ("&&" stays one '&').
String StripHotkey(const String& caption);


enum TMenuBreak : uint8_t { mbNone, mbBreak, mbBarBreak };
enum TMenuAutoFlag : uint8_t { maAutomatic, maManual, maParent };
enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };

using TMenuMeasureItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = std::function<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State)>;

class TMenuActionLink;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& value);
  // Checking a radio item unchecks the other radio items of its group (same parent, same GroupIndex).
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
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value);
  uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(uint8_t value);
  // Click toggles Checked first (a radio item is only ever checked by it).
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }
  // The default item of its menu: drawn bold; one per parent.
  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  // Starts a new column (mbBarBreak: with a dividing line).
  TMenuBreak Break() const { return FBreak; }
  void SetBreak(TMenuBreak value);
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  // A picture shown in the image column when the menu has no image for the item (made on first use).
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* value);
  bool HasBitmap() const { return FBitmap && !FBitmap->Empty(); }
  // Images for the sub-items of this item (instead of the menu's Images).
  TCustomImageList* SubMenuImages() const { return FSubMenuImages; }
  void SetSubMenuImages(TCustomImageList* value);
  // The action the item follows (caption, enabled, checked, visible, hint, shortcut, image) and runs.
  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);
  bool IsLine() const { return FCaption == u"-"; }
  // The item's number in the menu messages (WM_MENUSELECT, WM_COMMAND); unique in the process.
  WORD Command() const { return FCommand; }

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
  // The item with that command number among this item and its descendants.
  TMenuItem* FindCommand(WORD command);
  // The images that draw this item: its parent's SubMenuImages, else the menu's Images.
  TCustomImageList* GetImageList() const;
  // Whether the menu engine measures and draws this item through the owner-draw events.
  bool IsOwnerDraw() const;
  bool IsRightToLeft() const;

  // Runs the item: AutoCheck, then OnClick, else the action. Nothing when disabled.
  virtual void Click();
  // Raises OnMeasureItem over the size the engine measured.
  virtual void MeasureItem(TCanvas* ACanvas, int& Width, int& Height);
  // Raises OnAdvancedDrawItem, else OnDrawItem, else draws the classic look.
  virtual void AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);
  // The classic look of an item (what drawing without handlers shows).
  void DrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

 private:
  friend class TMenu;
  friend class TMenuActionLink;
  void Changed();
  void TurnSiblingsOff();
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
  bool FRadioItem = false;
  uint8_t FGroupIndex = 0;
  bool FAutoCheck = false;
  bool FDefault = false;
  TMenuBreak FBreak = mbNone;
  int FHelpContext = 0;
  std::unique_ptr<TBitmap> FBitmap;
  TCustomImageList* FSubMenuImages = nullptr;
  std::unique_ptr<TMenuActionLink> FActionLink;
  WORD FCommand = 0;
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
  // Items are measured and drawn through their owner-draw events (OnMeasureItem, OnAdvancedDrawItem).
  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool value);
  // Right-to-left menus put the check column and image on the right and open submenus to the left.
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value);
  bool IsRightToLeft() const { return FBiDiMode != bdLeftToRight; }
  TMenuAutoFlag AutoHotkeys() const { return FAutoHotkeys; }
  void SetAutoHotkeys(TMenuAutoFlag value) { FAutoHotkeys = value; }
  TMenuAutoFlag AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(TMenuAutoFlag value) { FAutoLineReduction = value; }
  // Runs the item whose shortcut this is; true when one ran.
  bool IsShortCut(TShortCut shortCut);
  // The item with that command number.
  TMenuItem* FindItem(WORD command) { return FItems->FindCommand(command); }
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;
  void Notification(TComponent* component, TOperation operation) override;
  TNotifyEvent OnChange;

 private:
  TMenuItem* FItems = nullptr;
  TCustomImageList* FImages = nullptr;
  bool FOwnerDraw = false;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TMenuAutoFlag FAutoHotkeys = maAutomatic;
  TMenuAutoFlag FAutoLineReduction = maAutomatic;
};

// The menu bar of a form: shown in the form's non-client area above the client
// area while the form has no skin that takes the bar over (see UpdateFormMenuBar).
class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  ~TMainMenu() override;
};

class TPopupMenu;

// The hidden window that receives the notifications of every popup menu's loop:
// WM_ENTERMENULOOP, WM_INITMENUPOPUP before each level shows, WM_MENUSELECT as the
// selection moves and (0, 0xFFFF) with LParam 0 when the menu closes, then
// WM_EXITMENULOOP. A skin replaces the object (the PopupList variable) or pushes a
// link on its window's procedure chain.
class TPopupList : public TObject {
 public:
  TPopupList();
  ~TPopupList() override;
  // The window (made again when the window system was started afresh).
  HWND Window();
  void Add(TPopupMenu* popup);
  void Remove(TPopupMenu* popup);
  int Count() const { return int(FList.size()); }
  TPopupMenu* Items(int index) const { return FList.at(size_t(index)); }

 protected:
  // Handles WM_COMMAND of a popup menu's item; everything else goes to DefWindowProc.
  virtual void WndProc(TMessage& Message);

 private:
  void MainWndProc(TMessage& Message);
  HWND FWindow = nullptr;
  std::vector<TPopupMenu*> FList;
};

// The popup list in use; made on first use. Assign another (and keep the old one
// to put back) to hear every popup menu; a freed list is never left in use.
extern TPopupList* PopupList;
TPopupList* PopupListObj();

// Shows a popup menu at a screen point; replaced by skinned menus that bring their
// own. The built-in service runs the menu engine (a modal loop).
using TPopupMenuService = std::function<void(TPopupMenu* menu, int X, int Y)>;
// Installs a service (nullptr restores the built-in one); returns the previous one.
TPopupMenuService SetPopupMenuService(TPopupMenuService service);
// The window of the innermost open menu level (nullptr when no menu is open).
HWND ActivePopupMenuWindow();
// The windows of the open menu levels, outermost first.
std::vector<HWND> PopupMenuWindows();
// Closes the open menu, as if Esc were pressed until none is left.
void ClosePopupMenuWindow();
void EndMenu();

// Whether a press outside an open menu reaches the window under the pointer
// after closing the menu (the default) or is eaten by the menu, as classic menus do.
bool MenuEatsOutsideClick();
void SetMenuEatsOutsideClick(bool value);

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Raises OnPopup, then shows the menu through the popup service. The built-in
  // service returns when the menu has closed; the chosen item's Click runs then.
  virtual void Popup(int X, int Y);
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value);
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  // Where X lies relative to the menu.
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }
  void Notification(TComponent* component, TOperation operation) override;
  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

 private:
  friend class TPopupList;
  TComponent* FPopupComponent = nullptr;
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
};

// Shows or hides the plain menu bar of a form after its Menu or window changed
// (the form calls it).
void UpdateFormMenuBar(TCustomForm* form);

}  // namespace qx
