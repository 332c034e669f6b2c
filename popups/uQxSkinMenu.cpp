/*
 * Draws a form's menu items itself: TQxSkinMenu sets its measure and advanced-draw handlers on the
 * items, and a thread-wide WH_CALLWNDPROC hook subclasses each new menu window and strips its
 * class drop shadow. MeasureItem clears a shared painted flag, and while it is false the subclass
 * procedure suppresses the window's default frame and background. AdvancedDrawItem makes the menu
 * window layered, draws each item into a per-window picture cached in TMenuWnds over a stretched
 * background, and pushes the picture with UpdateLayeredWindow, which sets the flag again. The hook
 * is counted across instances and removed with the last one.
 */
#include "popups/uQxSkinMenu.h"

#include <algorithm>
#include <cmath>

#include "controls/base/uQxSkinCtrls.h"
#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/Text.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/WinUser.h"
#include "resources/uQxSkinResManager.h"

namespace qx {

// --- the composed-picture cache

void TMenuWnds::Add(HWND Handle, std::unique_ptr<TBitmap32> hBit, const TBitmap32& BgBmp32) {
  // The background is copied with Assign, so the caller's temporary may go right after the call.
  auto rec = std::make_unique<TMenuWndRec>();
  rec->Handle = Handle;
  rec->hBit = std::move(hBit);
  rec->BgBmp32 = std::make_unique<TBitmap32>();
  rec->BgBmp32->Assign(BgBmp32);
  FList.push_back(std::move(rec));
}

TBitmap32* TMenuWnds::GetHBITMAP(HWND Handle) {
  TBitmap32* found = nullptr;
  // Walks backwards so that erasing index i leaves the unvisited indices valid. Every hidden or
  // destroyed window's entry is pruned on each call, and if a handle appears twice the
  // earliest-added entry wins.
  for (size_t i = FList.size(); i-- > 0;) {
    if (!IsWindow(FList[i]->Handle) || !IsWindowVisible(FList[i]->Handle)) {
      FList.erase(FList.begin() + std::ptrdiff_t(i));
      continue;
    }
    if (FList[i]->Handle == Handle) found = FList[i]->hBit.get();
  }
  return found;
}

TBitmap32* TMenuWnds::GetBgPng(HWND Handle) {
  // Prunes nothing and returns the first match; AdvancedDrawItem calls GetHBITMAP just before, so
  // stale entries are already gone.
  for (auto& rec : FList)
    if (rec->Handle == Handle) return rec->BgBmp32.get();
  return nullptr;
}

// --- the menu-window hook and procedure

namespace {

// Shared by every instance; starting at true means menus are left to paint normally until some
// item is measured.
bool gMenuPainted = true;
HHOOK gHook = nullptr;
int gHookUsers = 0;
// The address of a file-level variable is unique in the process, so it serves as a subclass id
// that MenuHookProc can test for.
const UINT_PTR kMenuProcId = UINT_PTR(&gMenuPainted);

LRESULT MenuWindowProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  // Returning 0 for WM_NCPAINT skips the frame, and returning 1 for WM_ERASEBKGND reports the
  // background as erased, so nothing default shows under the layered picture.
  if (!gMenuPainted) {
    if (m == WM_NCPAINT) return 0;
    if (m == WM_ERASEBKGND) return 1;
  }
  return DefSubclassProc(h, m, w, l);
}

bool IsMenuClass(HWND h) {
  String name = GetClassName(h);
  for (auto& c : name)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  return name == u"#32768";
}

LRESULT MenuHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // The next hook runs first, and its result is passed back unchanged.
  const LRESULT result = CallNextHookEx(gHook, code, wParam, lParam);
  const auto* cwp = reinterpret_cast<const CWPSTRUCT*>(lParam);
  if (code == HC_ACTION && wParam == 0 && cwp && cwp->message == WM_CREATE && IsMenuClass(cwp->hwnd)) {
    const uintptr_t style = GetClassLongPtr(cwp->hwnd, GCL_STYLE);
    // CS_DROPSHADOW is a class style, so clearing it applies to every window of that class, not
    // only this one.
    if (style & CS_DROPSHADOW) SetClassLongPtr(cwp->hwnd, GCL_STYLE, style & ~uintptr_t(CS_DROPSHADOW));
    // The check keeps a repeated WM_CREATE from stacking a second subclass on the same window.
    if (!IsWindowSubclassed(cwp->hwnd, kMenuProcId)) SetWindowSubclass(cwp->hwnd, &MenuWindowProc, kMenuProcId);
  }
  return result;
}

// The system's menu fade, animation and selection fade are left as the user set
// them: a component must not change desktop-wide settings.
void AddHookUser() {
  // Only the first user installs the hook, and only for the calling thread, so menus of other
  // threads are untouched.
  if (gHookUsers++ == 0) gHook = SetWindowsHookEx(WH_CALLWNDPROC, &MenuHookProc, nullptr, GetCurrentThreadId());
}

void RemoveHookUser() {
  // Calls at zero users are ignored. The last user unhooks and resets the flag to true so that
  // menus paint normally again.
  if (gHookUsers == 0 || --gHookUsers > 0) return;
  if (gHook) UnhookWindowsHookEx(gHook);
  gHook = nullptr;
  gMenuPainted = true;
}

// True for the items sitting directly on a main menu's bar; MeasureItem and AdvancedDrawItem leave
// these to default drawing.
bool IsTopLevelMainItem(const TMenuItem* item) {
  const TMenu* menu = item->GetParentMenu();
  return menu && dynamic_cast<const TMainMenu*>(menu) && item->Parent() == menu->Items();
}

// An item without a parent counts as neither first nor last; hidden siblings are skipped.
bool IsFirstVisible(const TMenuItem* item) {
  const TMenuItem* parent = item->Parent();
  if (!parent) return false;
  for (int i = 0; i < parent->Count(); ++i)
    if (parent->Items(i)->Visible()) return parent->Items(i) == item;
  return false;
}

bool IsLastVisible(const TMenuItem* item) {
  const TMenuItem* parent = item->Parent();
  if (!parent) return false;
  for (int i = parent->Count(); i-- > 0;)
    if (parent->Items(i)->Visible()) return parent->Items(i) == item;
  return false;
}

// An empty id gives nullptr without asking the resource manager; images are fetched in the
// application's high-DPI mode.
TQxSkinImagePtr Image(const TQxResID& id) {
  if (id.empty()) return nullptr;
  return TQxSkinResManagerObj()->GetImageByName(id, AppIsHighDPIMode());
}

// Copies Src's area R onto Dst at R, pixels exactly.
void RestoreRect(const TBitmap32& Src, TBitmap32& Dst, const TRect& R) {
  // Clips to non-negative coordinates and to both bitmaps: R = (-2, 0, 50, 10) over 40-wide
  // bitmaps copies columns 0 to 39 of rows 0 to 9.
  const int x1 = std::max({R.Left, 0}), y1 = std::max({R.Top, 0});
  const int x2 = std::min({R.Right, Src.Width(), Dst.Width()});
  const int y2 = std::min({R.Bottom, Src.Height(), Dst.Height()});
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) Dst.SetPixel(x, y, Src.Pixel(x, y));
}

// Frame Index of an image cut into Count equal frames side by side, blended at (X, Y).
void DrawFrame(const TBitmap32& Img, int Count, int Index, TBitmap32& Dst, int X, int Y) {
  // Integer division: a 100-wide image in 3 frames gives 33-wide frames, and the leftover column
  // is never used; an image narrower than Count draws nothing.
  const int w = Img.Width() / Count;
  if (w <= 0) return;
  TBitmap32 frame;
  frame.SetSize(w, Img.Height());
  for (int y = 0; y < Img.Height(); ++y)
    for (int x = 0; x < w; ++x) frame.SetPixel(x, y, Img.Pixel(Index * w + x, y));
  frame.SetDrawMode(dmBlend);
  frame.DrawTo(Dst, X, Y);
}

}  // namespace

namespace detail {
bool SkinMenuPainted() { return gMenuPainted; }
bool SkinMenuHookInstalled() { return gHook != nullptr; }
}  // namespace detail

// --- the component

TQxSkinMenu::TQxSkinMenu(TComponent* AOwner)
    : TComponent(AOwner),
      FOwner(AOwner),
      Fmenu_bk(u"QxSkinMenu_bk"),
      Fmenu_hilight(u"QxSkinMenu_hilight"),
      FMenu_Check(u"QxSkinMenu_icon_check"),
      FMenu_Radio(u"QxSkinMenu_icon_radio"),
      FMenu_SubArrow(u"QxSkinMenu_sub_arrow"),
      FFont(std::make_unique<TQxSkinMenuFont>()),
      FHotFont(std::make_unique<TQxSkinMenuHotFont>()) {
  // At design time neither the hook nor the handlers are set up; the designer only gets owner-draw
  // switched on in Loaded and Notification.
  if (!ComponentState().Contains(csDesigning)) {
    AddHookUser();
    TakeOverOwnedItems();
  }
}

TQxSkinMenu::~TQxSkinMenu() {
  // Iterates over a copy because Release erases from FMenuItemList.
  FMenuWnds.Clear();
  if (!ComponentState().Contains(csDesigning)) {
    for (TMenuItem* item : std::vector<TMenuItem*>(FMenuItemList)) Release(item);
    RemoveHookUser();
  }
}

// Scales by the DPI with no particular control given (nullptr).
int TQxSkinMenu::Scaled(int Value) const { return GetDPIScaledPixels(nullptr, Value); }

void TQxSkinMenu::TakeOverOwnedItems() {
  if (!FOwner) return;
  // Only menu items the owner holds directly as components are taken over.
  for (int i = 0; i < FOwner->ComponentCount(); ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(FOwner->Components(i))) TakeOver(item);
}

void TQxSkinMenu::SetOwnedMenusOwnerDraw() {
  if (!FOwner) return;
  for (int i = 0; i < FOwner->ComponentCount(); ++i)
    if (auto* menu = dynamic_cast<TMenu*>(FOwner->Components(i))) menu->SetOwnerDraw(true);
}

void TQxSkinMenu::Loaded() {
  TComponent::Loaded();
  // Items streamed in after construction are taken over here.
  if (ComponentState().Contains(csDesigning))
    SetOwnedMenusOwnerDraw();
  else
    TakeOverOwnedItems();
}

void TQxSkinMenu::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (ComponentState().Contains(csDesigning)) {
    // In the designer, inserting this component or any menu switches owner-draw on again for all
    // of the owner's menus.
    if (Operation == opInsert && (AComponent == this || dynamic_cast<TMenu*>(AComponent))) SetOwnedMenusOwnerDraw();
    return;
  }
  if (Operation == opInsert) {
    // At run time, a menu item inserted later is taken over at once.
    if (auto* item = dynamic_cast<TMenuItem*>(AComponent)) TakeOver(item);
    return;
  }
  // An item being freed is past its own destructor here: it is only forgotten.
  auto it = std::find_if(FMenuItemList.begin(), FMenuItemList.end(),
                         [AComponent](TMenuItem* item) { return static_cast<TComponent*>(item) == AComponent; });
  if (it == FMenuItemList.end()) return;
  // A tracked item being freed is only dropped from the list; one merely removed from its owner
  // has its handlers cleared and its free notification removed.
  if (AComponent->IsDestroying())
    FMenuItemList.erase(it);
  else
    Release(*it);
}

void TQxSkinMenu::DrawMenuItem(TMenuItem* Item) { TakeOver(Item); }

void TQxSkinMenu::TakeOver(TMenuItem* Item) {
  // An item that already has an advanced-draw handler is skipped, including one set by an earlier
  // TakeOver, so an item is tracked at most once.
  if (!Item || Item->OnAdvancedDrawItem) return;  // the application's own drawing wins
  Item->OnAdvancedDrawItem = [this](TObject* s, TCanvas* c, const TRect& r, TOwnerDrawState st) {
    AdvancedDrawItem(s, c, r, st);
  };
  Item->OnMeasureItem = [this](TObject* s, TCanvas* c, int& w, int& h) { MeasureItem(s, c, w, h); };
  // The item will notify this component when it is freed, so Notification can drop it before the
  // pointer dangles.
  Item->FreeNotification(this);
  FMenuItemList.push_back(Item);
}

void TQxSkinMenu::Release(TMenuItem* Item) {
  auto it = std::find(FMenuItemList.begin(), FMenuItemList.end(), Item);
  if (it == FMenuItemList.end()) return;
  Item->OnAdvancedDrawItem = nullptr;
  Item->OnMeasureItem = nullptr;
  FMenuItemList.erase(it);
  // A destroying item is not asked to remove the notification.
  if (!Item->IsDestroying()) Item->RemoveFreeNotification(this);
}

void TQxSkinMenu::MeasureItem(TObject* Sender, TCanvas*, int& Width, int& Height) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || item->IsDestroying() || IsTopLevelMainItem(item)) return;
  // From here until AdvancedDrawItem sets it again, menu windows skip their default frame and
  // background.
  gMenuPainted = false;
  if (item->Caption() == u"-") {
    // Separator: only Height is set, and Width keeps the value the caller gave.
    Height = Scaled(3);
    return;
  }
  const int BO = Scaled(FBorderOffset), GB = Scaled(FGlyphBarWidth);
  TFontDesc font = FFont->Desc();
  font.SetSize(GetDPIScaledFontSize(nullptr, FFont->Size()));
  TBitmap32 measure;
  measure.SetFont(font);
  String text = item->Caption();
  if (item->ShortCut() != 0) text += ShortCutToText(item->ShortCut());
  // Example at scale 1.0: a caption with its shortcut 60 pixels wide, BO 6 and GB 31 give 60 + 12
  // + 31 = 103.
  Width = measure.TextWidth(text) + 2 * BO + GB;
  // Without a highlight image, Height keeps the value passed in; with a 24-high image and BO 6, it
  // is 24 + 3 = 27.
  if (TQxSkinImagePtr hilight = Image(Fmenu_hilight)) Height = hilight->Height() + BO / 2;
  const TMenuItem* parent = item->Parent();
  // An only child gets the full BO (27 becomes 33); otherwise the first visible item gains BO/2
  // above and the last visible one BO/2 below, matching the padding AdvancedDrawItem removes from
  // R2.
  if (parent && parent->Count() == 1) {
    Height += BO;
  } else {
    if (IsFirstVisible(item)) Height += BO / 2;
    if (IsLastVisible(item)) Height += BO / 2;
  }
}

void TQxSkinMenu::AdvancedDrawItem(TObject* Sender, TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !ACanvas) return;
  // The menu window is found from the canvas's DC.
  const HWND window = WindowFromDC(ACanvas->Handle());
  if (!window || IsTopLevelMainItem(item)) return;
  FMenuWindowHandle = window;
  const intptr_t ex = GetWindowLongPtr(window, GWL_EXSTYLE);
  // UpdateLayeredWindow needs WS_EX_LAYERED, so it is added the first time the window is drawn.
  if (!(ex & WS_EX_LAYERED)) SetWindowLongPtr(window, GWL_EXSTYLE, ex | WS_EX_LAYERED);
  RECT S;
  GetWindowRect(window, &S);
  const int SW = S.Right - S.Left, SH = S.Bottom - S.Top;

  const int BO = Scaled(FBorderOffset), BW = Scaled(FBorderWidth);
  const double scale = GetDPIScaleValue(nullptr);
  // With BO 6 at scale 1.0 the shift is 3; with BO 9 at scale 1.5 it is 4 - lround(1.25) = 3.
  const int shift = scale <= 1.0 ? BO / 2 : BO / 2 - int(std::lround(scale - 0.25));
  TRect R = ARect;
  R.Offset(shift, shift);
  TRect R2 = R;
  if (IsFirstVisible(item)) R2.Top += BO / 2;
  if (IsLastVisible(item)) R2.Bottom -= BO / 2;

  // On a window's first draw, the picture covers the whole window, and the background, BW smaller
  // on each side, is stretched from Fmenu_bk; the cache keeps the picture and a copy of the
  // background.
  TBitmap32* picture = FMenuWnds.GetHBITMAP(window);
  if (!picture) {
    auto created = std::make_unique<TBitmap32>();
    created->SetSize(SW, SH);
    TBitmap32 background;
    background.SetSize(std::max(0, SW - 2 * BW), std::max(0, SH - 2 * BW));
    if (TQxSkinImagePtr bk = Image(Fmenu_bk)) StretchBitmap(*bk, background, true);
    picture = created.get();
    FMenuWnds.Add(window, std::move(created), background);
  }
  // Restoring R from the background wipes the item's old look, such as a highlight, before it is
  // repainted.
  if (TBitmap32* background = FMenuWnds.GetBgPng(window)) RestoreRect(*background, *picture, R);
  PaintItem(item, *picture, R2, State);

  // Pushes the picture once the last visible item is drawn, so a full menu paint is presented
  // once, or at once when a selected item is drawn.
  if (IsLastVisible(item) || State.Contains(odSelected)) {
    POINT position{S.Left, S.Top};
    SIZE size{SW, SH};
    POINT origin{0, 0};
    // Per-pixel source alpha with a constant alpha of 255.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, nullptr, &position, &size, BitmapDC(*picture), &origin, 0, &blend, ULW_ALPHA);
  }
  gMenuPainted = true;
}

void TQxSkinMenu::PaintItem(TMenuItem* Item, TBitmap32& Picture, const TRect& R, TOwnerDrawState State) {
  // G is the glyph bar, GB wide at the left; T, the text area, starts one pixel past it and ends
  // 2·BO before the right edge.
  const int BO = Scaled(FBorderOffset), GB = Scaled(FGlyphBarWidth), one = Scaled(1);
  const TRect G{R.Left, R.Top, R.Left + GB, R.Bottom};
  TRect T{R.Left + GB + one, R.Top, R.Right - 2 * BO, R.Bottom};
  const bool enabled = Item->Enabled();
  const bool selected = State.Contains(odSelected);
  const bool hasSub = Item->Count() > 0;

  TCustomImageList* images = Item->GetImageList();
  // An icon is drawn only for an index inside the image list.
  const bool hasIcon = images && Item->ImageIndex() >= 0 && Item->ImageIndex() < images->Count();

  auto drawCheck = [&] {
    // An icon takes the place of a check or radio mark.
    if (!State.Contains(odChecked) || hasIcon) return;
    TQxSkinImagePtr mark = Image(Item->RadioItem() ? FMenu_Radio : FMenu_Check);
    if (!mark) return;
    const int fw = mark->Width() / 3;
    // The three frames are 0 for normal, 1 for selected and 2 for disabled; the arrow below uses
    // the same order.
    const int frame = !enabled ? 2 : selected ? 1 : 0;
    DrawFrame(*mark, 3, frame, Picture, G.Left + (G.Width() - fw) / 2,
              int(std::lround((R.Height() - mark->Height()) / 2.0 + R.Top)));
  };
  auto drawArrow = [&](int frame) {
    TQxSkinImagePtr arrow = Image(FMenu_SubArrow);
    if (!arrow) return;
    const int aw = arrow->Width() / 3, ah = arrow->Height();
    DrawFrame(*arrow, 3, frame, Picture, R.Right - aw - Scaled(4) - BO,
              int(std::lround((R.Bottom - R.Top - ah) / 2.0 + R.Top)));
  };

  // The highlight is drawn only for an enabled selected item, inset by BO/2 plus one pixel at the
  // sides and one pixel at top and bottom.
  if (selected && enabled) {
    const TRect Hl{R.Left + BO / 2 + one, R.Top + one, R.Right - BO / 2 - one, R.Bottom - one};
    if (TQxSkinImagePtr hilight = Image(Fmenu_hilight)) {
      if (std::unique_ptr<TQxSkinImage> sized = ResizeImg(hilight.get(), Hl.Width(), Hl.Height())) {
        sized->SetDrawMode(dmBlend);
        sized->DrawTo(Picture, Hl.Left, Hl.Top);
      }
    }
    if (hasSub)
      drawArrow(1);
    else
      drawCheck();
  } else if (hasSub) {
    drawArrow(enabled ? 0 : 2);
  } else {
    drawCheck();
  }

  if (hasIcon) {
    TBitmap32 icon;
    // Falls back to the list's unscaled image when no DPI-scaled copy is produced.
    if (!GetDPIScaledImageList(nullptr, images, Item->ImageIndex(), icon)) {
      if (const TBitmap32* source = images->Image(Item->ImageIndex())) icon.Assign(*source);
    }
    icon.SetDrawMode(dmBlend);
    icon.DrawTo(Picture, int(std::lround((GB - icon.Width()) / 2.0 + G.Left)),
                int(std::lround((R.Height() - icon.Height()) / 2.0 + R.Top)));
  }

  // A separator gets a line in LineColor and no text.
  if (Item->IsLine()) {
    Picture.HorzLineS(R.Left + BO / 2 + one, R.Top + one, R.Right - BO / 2 - 2 * one, Color32(FLineColor));
    return;
  }

  // The hot font is used for a selected or hot-lit item, but the size always comes from FFont,
  // scaled for the DPI.
  TFontDesc font = (selected || State.Contains(odHotLight)) ? FHotFont->Desc() : FFont->Desc();
  font.SetSize(GetDPIScaledFontSize(nullptr, FFont->Size()));
  if (Item->Default()) font.Style = font.Style | fsBold;
  // A disabled item uses a fixed colour whatever the font's colour is.
  const TColor32 colour = Color32(enabled ? font.Color : TColor(13551034));
  const bool rtl = Item->IsRightToLeft();
  TRect caption = T;
  // Right-to-left items align the caption to the right.
  DrawText(Picture, font, Item->Caption(), caption, DT_SINGLELINE | DT_VCENTER | (rtl ? DT_RIGHT : DT_LEFT), colour);
  if (Item->ShortCut() != 0) {
    // The shortcut is right-aligned in the same text rectangle, 4 scaled pixels in from its right
    // edge, on the caption's line.
    TRect shortcut{T.Left, T.Top, T.Right - Scaled(4), T.Bottom};
    DrawText(Picture, font, ShortCutToText(Item->ShortCut()), shortcut, DT_SINGLELINE | DT_VCENTER | DT_RIGHT,
             colour);
  }
}

}  // namespace qx
