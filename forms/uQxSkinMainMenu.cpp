// The title-bar main menu: entries built from a main menu, the title-bar items
// that show them, opening their popups and the hand-over between them.
#include "forms/uQxSkinMainMenu.h"

#include <algorithm>

#include "controls/base/uQxSkinCtrls.h"
#include "forms/uQxSkinForm.h"
#include "popups/uQxPopupListEx.h"
#include "popups/uQxSkinMenu.h"

namespace qx {

namespace {

// The grey of a disabled title-bar item's caption.
constexpr TColor kDisabledCaption = 13092292;

bool HasVisibleItems(const TMenuItem* item) {
  for (int i = 0; i < item->Count(); ++i)
    if (item->Items(i)->Visible()) return true;
  return false;
}

// Whether the item opens a popup (a visible, enabled item whose entry has visible sub-items).
bool OpensPopup(TQxSkinNCMenuItem* item) {
  if (!item || !IsLiveObject(item) || !item->Visible() || !item->Enabled()) return false;
  PQxMainMenuData d = item->MenuData();
  return d && d->PopupMenu && HasVisibleItems(d->PopupMenu->Items());
}

}  // namespace

// --- TQxSkinMainMenu

TQxSkinMainMenu::TQxSkinMainMenu(TQxSkinForm* QxSkinForm) : FQxSkinForm(QxSkinForm) {
  TCustomForm* form = QxSkinForm ? dynamic_cast<TCustomForm*>(QxSkinForm->Owner()) : nullptr;
  FFont = std::make_unique<TFont>();
  FPos = std::make_unique<TNCCtrlPos>(form);
  FPos->Lock();
  FPos->SetAlign(caLeft);
  FPos->SetXValue(5);
  FPos->SetYValue(5);
  FPos->UnLock();
  FPos->MarkConstructed();
  FPictures = std::make_unique<TQxOwnedPictures>();
  FPictures->Lock();
  FPictures->SetCount(3);
  FPictures->SetNormal(0);
  FPictures->SetHot(1);
  FPictures->SetPressed(2);
  FPictures->SetActive(true);
  FPictures->UnLock();
  FPictures->SetConstructedImage(u"QxSkinFlatBtn");
}

TQxSkinMainMenu::~TQxSkinMainMenu() {
  detail::UnwatchMainMenuKeys(this);
  if (FHooked) TryUnHookPopupList();
  FHooked = false;
  // The items belong to the form; they only lose their entries.
  ClearEntries(false);
}

void TQxSkinMainMenu::Assign(TPersistent* Source) {
  auto* src = dynamic_cast<TQxSkinMainMenu*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  SetMainMenu(src->FMainMenu);
  SetMenuSkin(src->FMenuSkin);
  FFont->Assign(src->FFont.get());
  FPos->Assign(src->FPos.get());
  FPictures->Assign(src->FPictures.get());
  FHotColor = src->FHotColor;
  FPressColor = src->FPressColor;
  SetSpace(src->FSpace);
}

bool TQxSkinMainMenu::RunTime() const {
  return FQxSkinForm && !FQxSkinForm->ComponentState().Contains(csDesigning) && FQxSkinForm->DestForm();
}

void TQxSkinMainMenu::SetMainMenu(TMainMenu* Value) {
  if (Value == FMainMenu) return;
  if (FMainMenu && FQxSkinForm) FMainMenu->RemoveFreeNotification(FQxSkinForm);
  FMainMenu = Value;
  if (FMainMenu && FQxSkinForm) FMainMenu->FreeNotification(FQxSkinForm);
  // The old entries go now: a menu taken away shows nothing, a new one is
  // built at the next frame paint.
  ClearEntries(true);
  FDone = false;
  if (!RunTime()) return;
  if (FMainMenu) {
    // Held once for the settings' life, however often a menu is attached again.
    if (!FHooked) {
      HookPopupList();
      FHooked = true;
    }
    detail::WatchMainMenuKeys(this);
  } else {
    detail::UnwatchMainMenuKeys(this);
  }
  if (FQxSkinForm) FQxSkinForm->InvalidateNC();
}

void TQxSkinMainMenu::SetMenuSkin(TQxSkinMenu* Value) {
  if (Value == FMenuSkin) return;
  TComponent* old = FMenuSkin;
  if (old && FQxSkinForm) old->RemoveFreeNotification(FQxSkinForm);
  FMenuSkin = Value;
  TComponent* now = Value;
  if (now && FQxSkinForm) now->FreeNotification(FQxSkinForm);
}

void TQxSkinMainMenu::SetPos(TNCCtrlPos* Value) {
  if (Value && Value != FPos.get()) FPos->Assign(Value);
}

void TQxSkinMainMenu::SetPictures(TQxOwnedPictures* Value) {
  if (Value && Value != FPictures.get()) FPictures->Assign(Value);
}

void TQxSkinMainMenu::SetSpace(int32_t Value) {
  if (Value == FSpace) return;
  FSpace = Value;
  Refresh();
}

void TQxSkinMainMenu::Refresh() {
  Reset();
  if (FQxSkinForm) FQxSkinForm->InvalidateNC();
}

void TQxSkinMainMenu::ComponentGone(TComponent* Component) {
  if (Component == static_cast<TComponent*>(FMainMenu)) {
    FMainMenu = nullptr;
    ClearEntries(true);
    FDone = false;
    detail::UnwatchMainMenuKeys(this);
  }
  if (Component == static_cast<TComponent*>(FMenuSkin)) FMenuSkin = nullptr;
}

void TQxSkinMainMenu::ItemGone(TQxSkinNCMenuItem* Item) {
  for (PQxMainMenuData d : FList)
    if (d->NCMenuItem == Item) d->NCMenuItem = nullptr;
  if (FLastFocusMenu == Item) FLastFocusMenu = nullptr;
  if (FNextFocusMenu == Item) FNextFocusMenu = nullptr;
}

void TQxSkinMainMenu::ClearEntries(bool DestroyItems) {
  std::vector<PQxMainMenuData> list;
  list.swap(FList);
  FLastFocusMenu = nullptr;
  FNextFocusMenu = nullptr;
  for (PQxMainMenuData d : list) {
    TQxSkinNCMenuItem* item = d->NCMenuItem;
    if (item && IsLiveObject(item)) {
      item->Detach();
      // A form being destroyed frees its items itself.
      TComponent* owner = item->Owner();
      if (DestroyItems && !item->IsDestroying() && !(owner && owner->IsDestroying())) delete item;
    }
    delete d;
  }
}

TMenuItem* TQxSkinMainMenu::CopyItem(TMenuItem* Source) {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption(Source->Caption());
  item->SetShortCut(Source->ShortCut());
  item->SetRadioItem(Source->RadioItem());
  item->SetGroupIndex(Source->GroupIndex());
  item->SetChecked(Source->Checked());
  item->SetName(Source->Name() + u"Copy");
  item->SetHelpContext(Source->HelpContext());
  item->OnClick = Source->OnClick;
  item->SetEnabled(Source->Enabled());
  item->SetImageIndex(Source->ImageIndex());
  item->SetAutoCheck(Source->AutoCheck());
  item->SetVisible(Source->Visible());
  item->SetTag(Source->Tag());
  item->SetHint(Source->Hint());
  if (Source->HasBitmap()) item->Bitmap()->Assign(Source->Bitmap());
  if (FMenuSkin) FMenuSkin->DrawMenuItem(item);
  for (int i = 0; i < Source->Count(); ++i) item->Add(CopyItem(Source->Items(i)));
  return item;
}

std::unique_ptr<TPopupMenu> TQxSkinMainMenu::MakePopup(TMenuItem* Top) {
  auto popup = std::make_unique<TPopupMenu>(nullptr);
  popup->SetImages(FMainMenu->Images());
  popup->SetAutoHotkeys(FMainMenu->AutoHotkeys());
  popup->SetAutoLineReduction(FMainMenu->AutoLineReduction());
  if (FMenuSkin) popup->SetOwnerDraw(true);
  for (int i = 0; i < Top->Count(); ++i) popup->Items()->Add(CopyItem(Top->Items(i)));
  return popup;
}

void TQxSkinMainMenu::Build() {
  // Done first: freeing the old items repaints the frame, which must not build again.
  FDone = true;
  ClearEntries(true);
  if (!FMainMenu) return;
  TMenuItem* root = FMainMenu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* top = root->Items(i);
    if (!top->Visible()) continue;
    auto* d = new TQxMainMenuData;
    d->Caption = top->Caption();
    d->PopupMenu = MakePopup(top);
    d->Enabled = top->Enabled();
    d->OnClick = top->OnClick;
    FList.push_back(d);
  }
}

void TQxSkinMainMenu::CreateItems() {
  if (!FMainMenu || FDone || !RunTime()) return;
  Build();
  TCustomForm* form = FQxSkinForm->DestForm();
  int32_t x = FPos->XValue();
  for (size_t i = 0; i < FList.size(); ++i) {
    auto* item = new TQxSkinNCMenuItem(form, FList[i], this);
    TNCCtrlPos* pos = item->Pos();
    // Caption-sized: a right-aligned row grows leftwards, so each item's left
    // edge lies its own width further from the right edge.
    if (FPos->Align() == caRight && i > 0) x += pos->Width();
    pos->SetAlign(FPos->Align());
    pos->SetXValue(x);
    pos->SetYValue(FPos->YValue());
    item->SetGroupIndex(QX_NCMENU_GROUP);
    if (FPos->Align() == caLeft) x += pos->Width() + FSpace;
    else x += FSpace;
  }
}

TQxSkinNCMenuItem* TQxSkinMainMenu::ItemAt(int Index) const {
  if (Index < 0 || Index >= int(FList.size())) return nullptr;
  TQxSkinNCMenuItem* item = FList[size_t(Index)]->NCMenuItem;
  return item && IsLiveObject(item) ? item : nullptr;
}

int TQxSkinMainMenu::IndexOfItem(const TQxSkinNCMenuItem* Item) const {
  for (size_t i = 0; i < FList.size(); ++i)
    if (FList[i]->NCMenuItem == Item) return int(i);
  return -1;
}

bool TQxSkinMainMenu::MarkNeighbour(int Step) {
  const int n = int(FList.size());
  const int from = IndexOfItem(FLastFocusMenu);
  if (from < 0 || n < 2) return false;
  for (int k = 1; k < n; ++k) {
    // Commands are passed over: arriving on one must not run it.
    TQxSkinNCMenuItem* item = ItemAt(((from + Step * k) % n + n) % n);
    if (OpensPopup(item)) {
      FNextFocusMenu = item;
      return true;
    }
  }
  return false;
}

bool TQxSkinMainMenu::MarkFirst() {
  for (int i = 0; i < int(FList.size()); ++i) {
    TQxSkinNCMenuItem* item = ItemAt(i);
    if (OpensPopup(item)) {
      FNextFocusMenu = item;
      FOpenByKeyboard = true;
      return true;
    }
  }
  return false;
}

bool TQxSkinMainMenu::OpenAccelerator(char16_t Key) {
  if (!FMainMenu) return false;
  if (Key >= u'a' && Key <= u'z') Key = char16_t(Key - u'a' + u'A');
  bool found = false;
  const std::vector<PQxMainMenuData> list = FList;
  for (PQxMainMenuData d : list) {
    if (std::find(FList.begin(), FList.end(), d) == FList.end()) continue;
    if (MenuMnemonic(d->Caption) != Key) continue;
    found = true;
    TQxSkinNCMenuItem* item = d->NCMenuItem;
    if (!item || !IsLiveObject(item) || !item->Visible() || !item->Enabled()) continue;
    // One press of the key opens the menu, as the hand-over's click does
    // (the press takes the keyboard mark when it opens).
    item->FClickCount = 1;
    FOpenByKeyboard = true;
    item->Click();
    break;
  }
  return found;
}

bool TQxSkinMainMenu::HasAccelerator(char16_t Key) const {
  if (Key >= u'a' && Key <= u'z') Key = char16_t(Key - u'a' + u'A');
  for (PQxMainMenuData d : FList)
    if (MenuMnemonic(d->Caption) == Key) return true;
  return false;
}

bool TQxSkinMainMenu::MenuClosed() {
  TQxSkinNCMenuItem* focus = FLastFocusMenu;
  FLastFocusMenu = nullptr;
  if (focus && IsLiveObject(focus)) {
    focus->Release();
    bool pressedHere = false;
    POINT p;
    TCustomForm* form = focus->FForm;
    if (GetKeyState(VK_LBUTTON) < 0 && GetCursorPos(&p) && form && form->HandleAllocated() &&
        WindowFromPoint(p) == form->Handle()) {
      RECT r;
      GetWindowRect(form->Handle(), &r);
      pressedHere = focus->ClientRect().Contains(TPoint{p.X - r.Left, p.Y - r.Top});
    }
    focus->MenuClosed(pressedHere);
  }
  return FNextFocusMenu && IsLiveObject(FNextFocusMenu);
}

void TQxSkinMainMenu::OpenNext() {
  TQxSkinNCMenuItem* next = FNextFocusMenu;
  if (!next || !IsLiveObject(next)) {
    FNextFocusMenu = nullptr;
    return;
  }
  next->FClickCount = 1;
  next->Click();
}

// --- TQxSkinNCMenuItem

TQxSkinNCMenuItem::TQxSkinNCMenuItem(TComponent* AOwner, PQxMainMenuData MenuData, TQxSkinMainMenu* QxSkinMainMenu)
    : TQxSkinNCButton(AOwner), FMenuData(MenuData), FQxSkinMainMenu(QxSkinMainMenu) {
  if (FMenuData) {
    FEnabled = FMenuData->Enabled;
    FMenuData->NCMenuItem = this;
  }
  ResetSize();
  // While a popup is open the form hears no pointer moves: the item watches the pointer itself.
  if (FTimer) FTimer->SetInterval(10);
}

TQxSkinNCMenuItem::~TQxSkinNCMenuItem() {
  if (FQxSkinMainMenu) FQxSkinMainMenu->ItemGone(this);
}

TFontDesc TQxSkinNCMenuItem::ScaledFont() const {
  TFontDesc font = FQxSkinMainMenu ? FQxSkinMainMenu->Font()->Desc() : TFontDesc{};
  if (FForm) font.Height = GetDPIScaledPixels(FForm, font.Height);
  return font;
}

void TQxSkinNCMenuItem::ResetSize() {
  if (!FMenuData || !FQxSkinMainMenu) return;
  TBitmap32 measure;
  measure.SetFont(FQxSkinMainMenu->Font()->Desc());
  // The caption as it shows: the '&' marks an underline.
  const TSize size = measure.TextExtent(StripHotkey(FMenuData->Caption));
  FPos->SetWidth(size.cx + 4);
  FPos->SetHeight(size.cy + 4);
}

int32_t TQxSkinNCMenuItem::GetWidth() { return FPos->DisplayWidth(); }
int32_t TQxSkinNCMenuItem::GetHeight() { return FPos->DisplayHeight(); }

void TQxSkinNCMenuItem::DPIChanged() {
  TQxSkinNCButton::DPIChanged();
  ResetSize();
}

void TQxSkinNCMenuItem::NCMouseMove(TPoint /*CursorPos*/) {}

void TQxSkinNCMenuItem::DoTimer() {
  TObject* self = this;
  TQxSkinNCButton::DoTimer();
  if (!IsLiveObject(self) || DesignTime() || !FForm || !FForm->HandleAllocated()) return;
  try {
    POINT p;
    if (!GetCursorPos(&p) || WindowFromPoint(p) != FForm->Handle()) return;
    const bool inside = GetRect().Contains(FormPoint(p));
    if (inside) MouseMove();
    if (inside != FMouseEnter) {
      FMouseEnter = inside;
      if (inside) MouseEnter();
      else MouseLeave();
    }
  } catch (...) {
    // Hover tracking keeps its previous state on failure.
  }
}

void TQxSkinNCMenuItem::MouseEnter() {
  TObject* self = this;
  TQxSkinNCButton::MouseEnter();
  if (!IsLiveObject(self) || !Usable() || !FQxSkinMainMenu) return;
  TQxSkinNCMenuItem* focus = FQxSkinMainMenu->FocusMenu();
  if (!focus || focus == this || !IsLiveObject(focus)) return;
  FClickCount = 0;
  focus->SetDown(false);
  if (FPos->Y() + FPos->DisplayHeight() - 2 > 5) {
    // A command item only closes the open menu: passing over it must not run it.
    if (OpensPopup(this)) FQxSkinMainMenu->SetNextFocusMenu(this);
    if (HWND w = ActivePopupMenuWindow()) SendMessage(w, WM_CANCELMODE, 0, 0);
  }
}

void TQxSkinNCMenuItem::MouseLeave() {
  if (Usable()) FClickCount = 0;
  TQxSkinNCButton::MouseLeave();
}

TPoint TQxSkinNCMenuItem::PopupPoint() {
  RECT r{0, 0, 0, 0};
  if (FForm && FForm->HandleAllocated()) GetWindowRect(FForm->Handle(), &r);
  const int x = FPos->X() + r.Left;
  const int y = FPos->Y() + r.Top + FPos->DisplayHeight();
  if (FQxSkinMainMenu && FQxSkinMainMenu->MenuSkin()) return {x - FQxSkinMainMenu->MenuSkin()->BorderOffset(), y};
  return {x, y + 1};
}

void TQxSkinNCMenuItem::LMouseDown() {
  if (!FMenuData || !FMenuData->PopupMenu || !FQxSkinMainMenu) {
    TQxSkinNCButton::LMouseDown();
    return;
  }
  TObject* self = this;
  TQxSkinMainMenu* settings = FQxSkinMainMenu;
  PQxMainMenuData data = FMenuData;
  TPopupMenu* popup = data->PopupMenu.get();
  // A key asked for this press (the mark is used once, whatever the press does).
  const bool byKeyboard = settings->OpenByKeyboard();
  settings->SetOpenByKeyboard(false);
  if (!HasVisibleItems(popup->Items())) {
    // A top-level item without sub-items is a command: one click runs it once.
    TQxSkinNCButton::LMouseDown();
    if (!IsLiveObject(self)) return;
    if (FVisible && FEnabled && data->OnClick && (FClickCount - 1) % 2 == 0) {
      settings->SetNextFocusMenu(nullptr);
      settings->SetFocusMenu(this);
      SetDown(true);
      TNotifyEvent handler = data->OnClick;
      handler(this);
      if (!IsLiveObject(self)) return;
      // No menu closes after a command: the item lets go as soon as it has run.
      if (FQxSkinMainMenu == settings && settings->FocusMenu() == this) settings->SetFocusMenu(nullptr);
      Release();
    }
    ++FClickCount;
    return;
  }
  if (!FVisible || !FEnabled) {
    ++FClickCount;
    return;
  }
  if ((FClickCount - 1) % 3 == 0) {
    settings->SetNextFocusMenu(nullptr);
    settings->SetFocusMenu(this);
    SetDown(true);
    TQxSkinNCButton::LMouseDown();
    if (!IsLiveObject(self) || FMenuData != data) return;
    const TPoint at = PopupPoint();
    if (byKeyboard) {
      // Opened by a key: its first item is selected, as a menu bar does.
      if (FForm && FForm->HandleAllocated()) PostMessage(FForm->Handle(), WM_KEYDOWN, VK_DOWN, 0);
    }
    FCloseCount.reset();
    popup->Popup(at.X, at.Y);
    if (!IsLiveObject(self)) return;
    if (FCloseCount) {
      FClickCount = *FCloseCount;
      FCloseCount.reset();
      return;
    }
  }
  ++FClickCount;
}

void TQxSkinNCMenuItem::LMouseUp() {
  TObject* self = this;
  TQxSkinNCButton::LMouseUp();
  if (!IsLiveObject(self)) return;
  // The latch belongs to the item whose menu is open; a click that opened nothing leaves none.
  if (FDown && (!FQxSkinMainMenu || FQxSkinMainMenu->FocusMenu() != this)) Release();
}

void TQxSkinNCMenuItem::Release() {
  SetDown(false);
  if (FMouseEnter && Usable() && FState != bsHot) {
    FState = bsHot;
    Invalidate();
  }
}

void TQxSkinNCMenuItem::Click() {
  if (!FVisible || !FEnabled) return;
  TObject* self = this;
  LMouseDown();
  if (!IsLiveObject(self)) return;
  TQxSkinNCButton::Click();
}

void TQxSkinNCMenuItem::MenuClosed(bool PressedHere) {
  // The press that closed the menu comes to this item again, with its
  // release: that click must not open the menu once more; any other close
  // leaves the item ready to open on the next click.
  FCloseCount = PressedHere ? 2 : 0;
}

void TQxSkinNCMenuItem::Paint(TBitmap32* Bitmap) {
  TQxSkinNCCtrlBase::Paint(Bitmap);
  if (!Bitmap || IsDestroying() || !FForm || !FMenuData || !FMenuData->PopupMenu || !FQxSkinMainMenu) return;
  const int X = FPos->X(), Y = FPos->Y();
  TRect R{X, Y, X + FPos->DisplayWidth(), Y + FPos->DisplayHeight()};
  const int grow = GetDPIScaledPixels(FForm, 2);
  R.Top -= grow;
  R.Bottom += grow;
  if (FEnabled && (FState == bsHot || FState == bsPressed)) {
    const TColor fill = FState == bsHot ? FQxSkinMainMenu->HotColor() : FQxSkinMainMenu->PressColor();
    Bitmap->FillRectTS(R, SetAlpha(Color32(fill), 128));
  }
  TFontDesc font = ScaledFont();
  if (!FEnabled) font.Color = kDisabledCaption;
  Bitmap->SetFont(font);
  TRect text = R;
  text.Offset(0, -1);
  Bitmap->Textout(text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, FMenuData->Caption);
}

}  // namespace qx
