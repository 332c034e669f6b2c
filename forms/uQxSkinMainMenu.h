// The title-bar main menu: TQxSkinMainMenu (the skin form's settings that turn
// the top-level items of a main menu into title-bar items) and
// TQxSkinNCMenuItem (one such item: a title-bar button that opens a popup menu
// holding copies of its top-level item's sub-items, and hands over to its
// neighbour when the pointer or the arrow keys move there while a menu is open).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "controls/base/uQxCustomButton.h"
#include "forms/uQxSkinNCButton.h"
#include "platform/vcl/Menus.h"

namespace qx {

class TQxSkinForm;
class TQxSkinMenu;
class TQxSkinNCMenuItem;

// One title-bar entry: a visible top-level item of the main menu.
struct TQxMainMenuData {
  String Caption;
  // Copies of the top-level item's sub-items (owned by the entry).
  std::unique_ptr<TPopupMenu> PopupMenu;
  TQxSkinNCMenuItem* NCMenuItem = nullptr;
  bool Enabled = true;
  TNotifyEvent OnClick;
};
using PQxMainMenuData = TQxMainMenuData*;

// The group index that latches one title-bar menu item at a time.
inline constexpr int32_t QX_NCMENU_GROUP = 99;

class TQxSkinMainMenu : public TPersistent {
 public:
  explicit TQxSkinMainMenu(TQxSkinForm* QxSkinForm);
  ~TQxSkinMainMenu() override;
  void Assign(TPersistent* Source) override;

  // Makes the entries from the main menu's visible top-level items (once until Reset).
  void Build();
  // The next frame paint builds again.
  void Reset() { FDone = false; }
  // Reset, then repaint the frame.
  void Refresh();
  // What the skin form's frame paint does: builds when needed and puts one
  // title-bar item per entry in a row.
  void CreateItems();
  // The entries' mnemonic match for an Alt+letter (0: none) — the entry opened,
  // as a click would; true when one was found.
  bool OpenAccelerator(char16_t Key);
  // Whether an entry has Key (a letter or digit, either case) as its accelerator.
  bool HasAccelerator(char16_t Key) const;
  // Marks the neighbour of the item whose menu is open (Step -1 or 1, wrapping,
  // skipping disabled items) as the next one; false when there is none.
  bool MarkNeighbour(int Step);
  // Marks the first enabled item as next, to be opened by the keyboard.
  bool MarkFirst();
  // The skin form heard a popup menu close (52057): the open item is released;
  // true when an item is marked to open next.
  bool MenuClosed();
  // Opens the item marked next (the hand-over timer's work).
  void OpenNext();

  // --- public
  const std::vector<PQxMainMenuData>& MenuList() const { return FList; }
  bool Done() const { return FDone; }
  TQxSkinNCMenuItem* FocusMenu() const { return FLastFocusMenu; }
  void SetFocusMenu(TQxSkinNCMenuItem* Value) { FLastFocusMenu = Value; }
  TQxSkinNCMenuItem* NextFocusMenu() const { return FNextFocusMenu; }
  void SetNextFocusMenu(TQxSkinNCMenuItem* Value) { FNextFocusMenu = Value; }
  // The popup-list replacement is held.
  bool Hooked() const { return FHooked; }
  TQxSkinForm* QxSkinForm() const { return FQxSkinForm; }
  // The next popup opens with its first item selected (it was asked for by a key).
  bool OpenByKeyboard() const { return FOpenByKeyboard; }
  void SetOpenByKeyboard(bool Value) { FOpenByKeyboard = Value; }

  // --- published
  TMainMenu* MainMenu() const { return FMainMenu; }
  void SetMainMenu(TMainMenu* Value);
  TQxSkinMenu* MenuSkin() const { return FMenuSkin; }
  void SetMenuSkin(TQxSkinMenu* Value);
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TNCCtrlPos* Pos() const { return FPos.get(); }
  void SetPos(TNCCtrlPos* Value);
  TQxOwnedPictures* Pictures() const { return FPictures.get(); }
  void SetPictures(TQxOwnedPictures* Value);
  TColor HotColor() const { return FHotColor; }
  void SetHotColor(TColor Value) { FHotColor = Value; }
  TColor PressColor() const { return FPressColor; }
  void SetPressColor(TColor Value) { FPressColor = Value; }
  int32_t Space() const { return FSpace; }
  void SetSpace(int32_t Value);

  // --- from the items and the skin form
  void ItemGone(TQxSkinNCMenuItem* Item);
  // The main menu or the menu skin is being freed.
  void ComponentGone(TComponent* Component);

 private:
  void ClearEntries(bool DestroyItems);
  std::unique_ptr<TPopupMenu> MakePopup(TMenuItem* Top);
  TMenuItem* CopyItem(TMenuItem* Source);
  bool RunTime() const;
  TQxSkinNCMenuItem* ItemAt(int Index) const;
  int IndexOfItem(const TQxSkinNCMenuItem* Item) const;

  TMainMenu* FMainMenu = nullptr;
  std::vector<PQxMainMenuData> FList;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TNCCtrlPos> FPos;
  std::unique_ptr<TQxOwnedPictures> FPictures;
  TQxSkinMenu* FMenuSkin = nullptr;
  bool FDone = false;
  TColor FHotColor = 11463932;
  TColor FPressColor = 8184058;
  TQxSkinNCMenuItem* FLastFocusMenu = nullptr;
  TQxSkinNCMenuItem* FNextFocusMenu = nullptr;
  bool FHooked = false;
  TQxSkinForm* FQxSkinForm;
  int32_t FSpace = 8;
  bool FOpenByKeyboard = false;
};

class TQxSkinNCMenuItem : public TQxSkinNCButton {
 public:
  // Made by the title-bar menu at run time for one entry.
  TQxSkinNCMenuItem(TComponent* AOwner, PQxMainMenuData MenuData, TQxSkinMainMenu* QxSkinMainMenu);
  ~TQxSkinNCMenuItem() override;

  void DoTimer() override;
  void LMouseDown() override;
  void LMouseUp() override;
  void Paint(TBitmap32* Bitmap) override;
  void NCMouseMove(TPoint CursorPos) override;
  void DPIChanged() override;
  void Click() override;
  // Never written with the form: the title-bar menu makes them again.
  bool HasParent() const override { return true; }

  PQxMainMenuData MenuData() const { return FMenuData; }
  TQxSkinMainMenu* QxSkinMainMenu() const { return FQxSkinMainMenu; }
  int32_t FClickCount = 0;

  // The settings let go of the item (they are being freed or rebuilt).
  void Detach() {
    FMenuData = nullptr;
    FQxSkinMainMenu = nullptr;
  }
  // Sizes the item from its caption.
  void ResetSize();
  // Where the popup opens, in screen coordinates.
  TPoint PopupPoint();
  // Its popup closed; PressedHere: by a press on this item.
  void MenuClosed(bool PressedHere);
  // Lets go of the latch; the item shows hot again while the pointer is on it.
  void Release();

 protected:
  void MouseEnter() override;
  void MouseLeave() override;
  int32_t GetWidth() override;
  int32_t GetHeight() override;

 private:
  TFontDesc ScaledFont() const;
  bool Usable() const { return FVisible && FEnabled; }

  PQxMainMenuData FMenuData;
  TQxSkinMainMenu* FQxSkinMainMenu;
  // The click count to go on with after the open popup has closed.
  std::optional<int32_t> FCloseCount;
};

namespace detail {
// The keyboard watch (uQxSkinMainMenuKeys.cpp): Alt alone and F10 open the first
// item's menu, Alt+letter reaches the form as a menu character, Left and Right on
// an open menu's first level hand over to the neighbouring item.
void WatchMainMenuKeys(TQxSkinMainMenu* Menu);
void UnwatchMainMenuKeys(TQxSkinMainMenu* Menu);
}  // namespace detail

}  // namespace qx
