// Skinned menus: TQxSkinMenu takes over measuring and painting of the menu items
// owned by its form. Each menu window becomes a per-pixel-alpha layered window
// that receives one composed picture (picture background, stretched highlight,
// picture check and radio marks and sub-menu arrows, two fonts). TMenuWnds caches
// the composed picture and background of every open menu window.
#pragma once

#include <memory>
#include <vector>

#include "foundation/uQxSkinIntf.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/OwnerDraw.h"

namespace qx {

struct TMenuWndRec {
  HWND Handle = nullptr;
  std::unique_ptr<TBitmap32> hBit;     // the composed picture of the whole window
  std::unique_ptr<TBitmap32> BgBmp32;  // the stretched background
};
using PMenuWnd = TMenuWndRec*;

class TMenuWnds {
 public:
  // Stores an entry; the composed picture passes to the cache, the background is copied.
  void Add(HWND Handle, std::unique_ptr<TBitmap32> hBit, const TBitmap32& BgBmp32);
  // Drops the entries of windows no longer visible, then the picture of Handle (null: none).
  TBitmap32* GetHBITMAP(HWND Handle);
  TBitmap32* GetBgPng(HWND Handle);
  void Clear() { FList.clear(); }
  int Count() const { return int(FList.size()); }

 private:
  std::vector<std::unique_ptr<TMenuWndRec>> FList;
};

// The item font of a skinned menu (size 9) and the font of its selected item
// (white, size 9).
class TQxSkinMenuFont : public TFont {
 public:
  TQxSkinMenuFont() { SetSize(9); }
};
class TQxSkinMenuHotFont : public TFont {
 public:
  TQxSkinMenuHotFont() {
    SetSize(9);
    SetColor(clWhite);
  }
};

class TQxSkinMenu : public TComponent {
 public:
  explicit TQxSkinMenu(TComponent* AOwner);
  ~TQxSkinMenu() override;

  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Takes over one item (for items made in code).
  void DrawMenuItem(TMenuItem* Item);

  TQxAboutInfo About() const { return FAboutInfo; }
  void SetAbout(TQxAboutInfo Value) { FAboutInfo = Value; }
  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  TFont* HotFont() const { return FHotFont.get(); }
  void SetHotFont(TFont* Value) { FHotFont->Assign(Value); }
  TColor LineColor() const { return FLineColor; }
  void SetLineColor(TColor Value) { FLineColor = Value; }
  const TQxResID& Menu_bk() const { return Fmenu_bk; }
  void SetMenu_bk(const TQxResID& Value) { Fmenu_bk = Value; }
  const TQxResID& Menu_hilight() const { return Fmenu_hilight; }
  void SetMenu_hilight(const TQxResID& Value) { Fmenu_hilight = Value; }
  const TQxResID& Menu_Check() const { return FMenu_Check; }
  void SetMenu_Check(const TQxResID& Value) { FMenu_Check = Value; }
  const TQxResID& Menu_Radio() const { return FMenu_Radio; }
  void SetMenu_Radio(const TQxResID& Value) { FMenu_Radio = Value; }
  const TQxResID& Menu_SubArrow() const { return FMenu_SubArrow; }
  void SetMenu_SubArrow(const TQxResID& Value) { FMenu_SubArrow = Value; }
  int BorderOffset() const { return FBorderOffset; }
  void SetBorderOffset(int Value) { FBorderOffset = Value; }
  int BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int Value) { FBorderWidth = Value; }
  int GlyphBarWidth() const { return FGlyphBarWidth; }
  void SetGlyphBarWidth(int Value) { FGlyphBarWidth = Value; }

  // The items whose drawing this component has taken over.
  const std::vector<TMenuItem*>& MenuItemList() const { return FMenuItemList; }
  TMenuWnds& MenuWnds() { return FMenuWnds; }

  // The measure and advanced-draw handlers given to the items taken over.
  void MeasureItem(TObject* Sender, TCanvas* ACanvas, int& Width, int& Height);
  void AdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);
  // Paints one item into a composed picture within R2 (the item's rectangle with its padding).
  void PaintItem(TMenuItem* Item, TBitmap32& Picture, const TRect& R2, TOwnerDrawState State);

 private:
  void TakeOver(TMenuItem* Item);
  void Release(TMenuItem* Item);
  void TakeOverOwnedItems();
  void SetOwnedMenusOwnerDraw();
  int Scaled(int Value) const;

  TQxAboutInfo FAboutInfo = aiQxSkinComponent;
  std::vector<TMenuItem*> FMenuItemList;
  TComponent* FOwner = nullptr;
  TMenuWnds FMenuWnds;
  TQxResID Fmenu_bk, Fmenu_hilight, FMenu_Check, FMenu_Radio, FMenu_SubArrow;
  HWND FMenuWindowHandle = nullptr;
  int FBorderOffset = 6;
  std::unique_ptr<TQxSkinMenuFont> FFont;
  std::unique_ptr<TQxSkinMenuHotFont> FHotFont;
  int FGlyphBarWidth = 31;
  TColor FLineColor = TColor(12895428);
  int FBorderWidth = 0;
};

namespace detail {
// The menu-painted flag: false from the first measure until an item has been drawn;
// meanwhile the menu windows skip their default frame and background.
bool SkinMenuPainted();
// Whether the menu-window hook is installed (it lives while any TQxSkinMenu does).
bool SkinMenuHookInstalled();
}  // namespace detail

}  // namespace qx
