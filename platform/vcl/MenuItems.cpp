// Menu items and menus: shortcuts and mnemonics, the item tree, radio groups and
// automatic checks, actions, owner drawing hooks, the popup list and TPopupMenu's
// bookkeeping. Showing menus is MenuLoop.cpp's; measuring and painting MenuPopup.cpp's.
#include <algorithm>
#include <set>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"

namespace qx {

// --- shortcuts and mnemonics

TShortCut ShortCut(WORD key, TShiftState shift) {
  // Only the low byte of the key is kept, and the modifiers are OR'd in as flags. Example: 'S'
  // with ssCtrl gives 'S' | scCtrl.
  TShortCut s = TShortCut(key & 0xFF);
  if (shift.Contains(ssShift)) s |= scShift;
  if (shift.Contains(ssCtrl)) s |= scCtrl;
  if (shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

namespace {
// Digits and A-Z name themselves, and F1..F12 become "F1".."F12". Any other key gets an empty
// name, which ShortCutToText and TextToShortCut treat as unnamed.
String KeyName(WORD key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return String(1, char16_t(key));
  if (key >= VK_F1 && key <= VK_F12) return u"F" + IntToStr(key - VK_F1 + 1);
  switch (key) {
    case VK_BACK: return u"BkSp";
    case VK_TAB: return u"Tab";
    case VK_RETURN: return u"Enter";
    case VK_ESCAPE: return u"Esc";
    case VK_SPACE: return u"Space";
    case VK_PRIOR: return u"PgUp";
    case VK_NEXT: return u"PgDn";
    case VK_END: return u"End";
    case VK_HOME: return u"Home";
    case VK_LEFT: return u"Left";
    case VK_UP: return u"Up";
    case VK_RIGHT: return u"Right";
    case VK_DOWN: return u"Down";
    case VK_INSERT: return u"Ins";
    case VK_DELETE: return u"Del";
    default: return String();
  }
}

// Folds only ASCII a-z; every other character is returned unchanged.
char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
}  // namespace

// A key without a name yields an empty string even when modifiers are set. The prefixes always
// come in the order Shift+, Ctrl+, Alt+.
String ShortCutToText(TShortCut s) {
  String name = KeyName(WORD(s & 0xFF));
  if (name.empty()) return String();
  String prefix;
  if (s & scShift) prefix += u"Shift+";
  if (s & scCtrl) prefix += u"Ctrl+";
  if (s & scAlt) prefix += u"Alt+";
  return prefix + name;
}

// Modifier prefixes are stripped in any order and with case ignored. The rest is then matched
// against every named key code 1..255. Example: "ctrl+s" strips "ctrl+", matches KeyName('S') ==
// "S" case-insensitively, and gives scCtrl | 'S'. Unknown text gives 0.
TShortCut TextToShortCut(const String& text) {
  String rest = text;
  TShortCut mods = 0;
  for (;;) {
    if (StartsText(u"Shift+", rest)) mods |= scShift, rest = rest.substr(6);
    else if (StartsText(u"Ctrl+", rest)) mods |= scCtrl, rest = rest.substr(5);
    else if (StartsText(u"Alt+", rest)) mods |= scAlt, rest = rest.substr(4);
    else break;
  }
  for (int key = 1; key < 256; ++key)
    if (!KeyName(WORD(key)).empty() && SameText(KeyName(WORD(key)), rest)) return TShortCut(mods | key);
  return 0;
}

// "&&" stands for a literal ampersand and is skipped. The loop stops one character early, so a
// trailing '&' marks nothing. Examples: "Save &As" gives 'A'; "R&&D" gives 0.
char16_t MenuMnemonic(const String& caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return UpperAscii(caption[i + 1]);
  }
  return 0;
}

// A single '&' is dropped and the next character is kept, so "&&" becomes "&" and a trailing '&'
// disappears. Example: "R&&D &x" becomes "R&D x".
String StripHotkey(const String& caption) {
  String r;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
    else if (caption[i] == u'&') continue;
    r += caption[i];
  }
  return r;
}

// --- the action link of an item

class TMenuActionLink : public TBasicActionLink {
 public:
  explicit TMenuActionLink(TMenuItem* item) : TBasicActionLink(item), FItem(item) {}
  // Every action property goes through the item's setters, so unchanged values are skipped and
  // radio-group and Changed logic runs as for a direct change. Actions that are not TCustomAction
  // are ignored.
  void Change() override {
    auto* a = dynamic_cast<TCustomAction*>(FAction);
    if (!a) return;
    FItem->SetCaption(a->Caption());
    FItem->SetEnabled(a->Enabled());
    FItem->SetChecked(a->Checked());
    FItem->SetVisible(a->Visible());
    FItem->SetHint(a->Hint());
    FItem->SetShortCut(a->ShortCut());
    FItem->SetImageIndex(a->ImageIndex());
    FItem->SetAutoCheck(a->AutoCheck());
  }

 private:
  TMenuItem* FItem;
};

// --- command numbers: unique among live items, never 0

namespace {
std::set<WORD>& CommandsInUse() {
  static std::set<WORD> used;
  return used;
}

// The static counter wraps from 65535 to 1, so 0 is never handed out, and it skips numbers still
// held by live items. After 65536 failed tries every number is taken and 0 is returned.
WORD NewCommand() {
  static WORD next = 0;
  auto& used = CommandsInUse();
  for (int guard = 0; guard < 0x10000; ++guard) {
    if (++next == 0) next = 1;
    if (used.insert(next).second) return next;
  }
  return 0;  // every number taken: the item has none
}
}  // namespace

// --- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner), FCommand(NewCommand()) { AnnounceInsert(); }

// Each child's parent pointer is cleared before it is deleted, so the child's destructor does not
// call Remove on the vector being emptied here. The children go last to first. The item then
// leaves its own parent and frees its command number.
TMenuItem::~TMenuItem() {
  Destroying();
  FActionLink.reset();
  while (!FItems.empty()) {
    TMenuItem* last = FItems.back();
    FItems.pop_back();
    last->FParent = nullptr;
    delete last;
  }
  if (FParent) FParent->Remove(this);
  if (FCommand) CommandsInUse().erase(FCommand);
}

// The root is found through the parent chain; an item not attached to a menu raises no OnChange.
void TMenuItem::Changed() {
  if (TMenu* m = GetParentMenu(); m && m->OnChange) m->OnChange(m);
}

void TMenuItem::SetCaption(const String& value) {
  if (value == FCaption) return;
  FCaption = value;
  Changed();
}

// SetChecked(false) on a sibling does not call TurnSiblingsOff again, because that runs only when
// a value is set to true.
void TMenuItem::TurnSiblingsOff() {
  if (!FParent) return;
  for (TMenuItem* sibling : FParent->FItems)
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex) sibling->SetChecked(false);
}

void TMenuItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  if (value && FRadioItem) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  Changed();
}

void TMenuItem::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  Changed();
}

void TMenuItem::SetShortCut(TShortCut value) {
  if (value == FShortCut) return;
  FShortCut = value;
  Changed();
}

void TMenuItem::SetImageIndex(int value) {
  if (value == FImageIndex) return;
  FImageIndex = value;
  Changed();
}

void TMenuItem::SetRadioItem(bool value) {
  if (value == FRadioItem) return;
  FRadioItem = value;
  // Making an already checked item a radio item turns its group siblings off, keeping at most one
  // item checked per group.
  if (value && FChecked) TurnSiblingsOff();
  Changed();
}

void TMenuItem::SetGroupIndex(uint8_t value) {
  if (value == FGroupIndex) return;
  FGroupIndex = value;
  // Moving a checked radio item into another group unchecks the siblings of its new group.
  if (FRadioItem && FChecked) TurnSiblingsOff();
  Changed();
}

// Siblings are cleared directly, with no Changed for each, so a level holds at most one default
// item and OnChange fires once.
void TMenuItem::SetDefault(bool value) {
  if (value == FDefault) return;
  if (value && FParent)
    for (TMenuItem* sibling : FParent->FItems) sibling->FDefault = false;
  FDefault = value;
  Changed();
}

void TMenuItem::SetBreak(TMenuBreak value) {
  if (value == FBreak) return;
  FBreak = value;
  Changed();
}

TBitmap* TMenuItem::Bitmap() {
  if (!FBitmap) FBitmap = std::make_unique<TBitmap>();
  return FBitmap.get();
}

// A null value drops the bitmap. Any other value is copied into the item's own bitmap through
// Assign.
void TMenuItem::SetBitmap(TBitmap* value) {
  if (!value) {
    FBitmap.reset();
  } else {
    Bitmap()->Assign(value);
  }
  Changed();
}

// Registers for free notification so Notification can clear the pointer when the list is freed.
void TMenuItem::SetSubMenuImages(TCustomImageList* value) {
  if (value == FSubMenuImages) return;
  if (FSubMenuImages) FSubMenuImages->RemoveFreeNotification(this);
  FSubMenuImages = value;
  if (value) value->FreeNotification(this);
  Changed();
}

TBasicAction* TMenuItem::Action() const { return FActionLink ? FActionLink->Action() : nullptr; }

// A null value drops the link. Otherwise the link is made once and reused, and Change pulls the
// action's state in at once.
void TMenuItem::SetAction(TBasicAction* value) {
  if (value == Action()) return;
  if (!value) {
    FActionLink.reset();
    return;
  }
  if (!FActionLink) FActionLink = std::make_unique<TMenuActionLink>(this);
  FActionLink->SetAction(value);
  value->FreeNotification(this);
  FActionLink->Change();
}

// Clears the image list or the action link when that component is being freed.
void TMenuItem::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  if (static_cast<TComponent*>(FSubMenuImages) == component) FSubMenuImages = nullptr;
  if (FActionLink && static_cast<TComponent*>(FActionLink->Action()) == component) FActionLink.reset();
}

TMenuItem* TMenuItem::Items(int index) const {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[size_t(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

// The checks come before any change: an item that already has a parent, an ancestor (cycle) and a
// bad index each throw and leave the tree as it was. The index may equal Count, which appends.
void TMenuItem::Insert(int index, TMenuItem* item) {
  if (!item) return;
  if (item->FParent) throw EInvalidOperation("Menu inserted twice");
  CheckNotAncestor(item);
  if (index < 0 || index > Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  if (item->FRadioItem && item->FChecked) item->TurnSiblingsOff();
  Changed();
}

// Delete frees the item, while Remove only detaches it.
void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  FItems.erase(FItems.begin() + index);
  item->FParent = nullptr;
  delete item;
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
  // No OnChange fires while this item is itself being destroyed.
  if (!IsDestroying()) Changed();
}

void TMenuItem::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

int TMenuItem::IndexOf(TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

// Compares captions without hotkey markers and ignores case; the first match wins, so "&File"
// finds an item captioned "File".
TMenuItem* TMenuItem::Find(const String& caption) const {
  for (TMenuItem* item : FItems)
    if (SameText(StripHotkey(item->FCaption), StripHotkey(caption))) return item;
  return nullptr;
}

// A depth-first search; 0 never matches, as items with no command number hold 0.
TMenuItem* TMenuItem::FindCommand(WORD command) {
  if (command == 0) return nullptr;
  if (FCommand == command) return this;
  for (TMenuItem* item : FItems)
    if (TMenuItem* found = item->FindCommand(command)) return found;
  return nullptr;
}

// Only the root item of a menu has FMenu set, so every item reaches its menu through the root.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->FParent) top = top->FParent;
  return top->FMenu;
}

// The nearest ancestor with SubMenuImages wins; otherwise the menu's Images are used.
TCustomImageList* TMenuItem::GetImageList() const {
  for (const TMenuItem* p = FParent; p; p = p->FParent)
    if (p->FSubMenuImages) return p->FSubMenuImages;
  TMenu* menu = GetParentMenu();
  return menu ? menu->Images() : nullptr;
}

bool TMenuItem::IsOwnerDraw() const {
  TMenu* menu = GetParentMenu();
  return menu && menu->OwnerDraw();
}

bool TMenuItem::IsRightToLeft() const {
  TMenu* menu = GetParentMenu();
  return menu && menu->IsRightToLeft();
}

// A disabled item does nothing. AutoCheck sets a radio item and toggles any other item, unless an
// AutoCheck action does that itself. A set OnClick runs instead of the action.
void TMenuItem::Click() {
  if (!FEnabled) return;
  TObject* self = this;
  auto* action = dynamic_cast<TCustomAction*>(Action());
  // An action with AutoCheck checks itself, and the link brings the state here.
  if (FAutoCheck && !(action && action->AutoCheck())) {
    if (FRadioItem) SetChecked(true);
    else SetChecked(!FChecked);
  }
  // SetChecked can raise OnChange, and a handler may free this item; the check stops here when it
  // has.
  if (!IsLiveObject(self)) return;
  if (OnClick) {
    OnClick(this);
  } else if (FActionLink && FActionLink->Action()) {
    FActionLink->Execute(this);
  }
}

void TMenuItem::MeasureItem(TCanvas* ACanvas, int& Width, int& Height) {
  if (OnMeasureItem) OnMeasureItem(this, ACanvas, Width, Height);
}

// OnAdvancedDrawItem comes first, then OnDrawItem, which only learns whether the item is selected.
// Without either, the plain drawing is used.
void TMenuItem::AdvancedDrawItem(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel) {
  if (OnAdvancedDrawItem) {
    OnAdvancedDrawItem(this, ACanvas, ARect, State);
  } else if (OnDrawItem) {
    OnDrawItem(this, ACanvas, ARect, State.Contains(odSelected));
  } else {
    DrawItem(ACanvas, ARect, State, TopLevel);
  }
}

// Top-level items report the menu as their parent component; deeper items report their parent
// item.
TComponent* TMenuItem::GetParentComponent() const {
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

// Accepts a menu, meaning its root item, or a menu item; any other parent only detaches the item.
void TMenuItem::SetParentComponent(TComponent* parent) {
  TMenuItem* target = nullptr;
  if (auto* m = dynamic_cast<TMenu*>(parent)) target = m->Items();
  else if (auto* i = dynamic_cast<TMenuItem*>(parent)) target = i;
  // Refuse before leaving the old parent, so a failure changes nothing.
  if (target) target->CheckNotAncestor(this);
  if (FParent) FParent->Remove(this);
  if (target) target->Add(this);
}

// Walks from this item up to the root and throws if the item is this one or one of its ancestors.
// The message names the item by Name, or by caption when it has no name.
void TMenuItem::CheckNotAncestor(TMenuItem* item) const {
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == item)
      throw EInvalidOperation(u"Menu item '" + (item->Name().empty() ? item->FCaption : item->Name()) +
                              u"' cannot be inserted into itself or one of its own items");
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TMenuItem* item : FItems) proc(item);
}

// --- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  // Marks the root item as the menu's, which is how GetParentMenu finds the menu from any item.
  FItems->FMenu = this;
  AnnounceInsert();
}

TMenu::~TMenu() {
  Destroying();
  delete FItems;
  FItems = nullptr;
}

void TMenu::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  if (FImages) FImages->RemoveFreeNotification(this);
  FImages = value;
  if (value) value->FreeNotification(this);
}

// The menu signals OnChange itself, since this is no item change routed through Changed.
void TMenu::SetOwnerDraw(bool value) {
  if (value == FOwnerDraw) return;
  FOwnerDraw = value;
  if (OnChange) OnChange(this);
}

void TMenu::SetBiDiMode(TBiDiMode value) {
  if (value == FBiDiMode) return;
  FBiDiMode = value;
  if (OnChange) OnChange(this);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && static_cast<TComponent*>(FImages) == component) FImages = nullptr;
}

// A depth-first, pre-order search. The first enabled and visible item with the shortcut is
// clicked. Children are searched even under a disabled or hidden parent.
bool TMenu::IsShortCut(TShortCut shortCut) {
  std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* parent) -> TMenuItem* {
    for (int i = 0; i < parent->Count(); ++i) {
      TMenuItem* item = parent->Items(i);
      if (item->ShortCut() == shortCut && item->Enabled() && item->Visible()) return item;
      if (TMenuItem* sub = find(item)) return sub;
    }
    return nullptr;
  };
  if (TMenuItem* item = find(FItems)) {
    item->Click();
    return true;
  }
  return false;
}

void TMenu::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (int i = 0; i < FItems->Count(); ++i) proc(FItems->Items(i));
}

// Every screen form still pointing at this menu is given no menu before the menu goes away.
TMainMenu::~TMainMenu() {
  // Forms showing this menu in their bar let it go first, so the bar goes away with it.
  for (int i = Screen->FormCount() - 1; i >= 0; --i) {
    TCustomForm* form = Screen->Forms(i);
    if (form->Menu() == this) form->SetMenu(nullptr);
  }
}

// --- the popup list

namespace {
// Every live TPopupList is kept here so a TPopupMenu can leave all lists when it is destroyed, not
// only the global one.
std::vector<TPopupList*>& LiveLists() {
  static std::vector<TPopupList*> lists;
  return lists;
}
}  // namespace

TPopupList* PopupList = nullptr;

// The global list is made on first use.
TPopupList* PopupListObj() {
  if (!PopupList) PopupList = new TPopupList();
  return PopupList;
}

TPopupList::TPopupList() { LiveLists().push_back(this); }

// The window is destroyed only if it still exists and is still subclassed by this list.
TPopupList::~TPopupList() {
  auto& lists = LiveLists();
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  if (PopupList == this) PopupList = nullptr;
  if (IsWindow(FWindow) && IsWindowSubclassed(FWindow, UINT_PTR(this))) {
    RemoveWindowSubclass(FWindow, UINT_PTR(this));
    DestroyWindow(FWindow);
  }
}

// The class is registered only when GetClassInfo does not find it, and the subclass id is this
// object, so each list's window routes messages to its own MainWndProc.
HWND TPopupList::Window() {
  // The window system may have been started afresh since: the window is made again.
  if (IsWindow(FWindow) && IsWindowSubclassed(FWindow, UINT_PTR(this))) return FWindow;
  static const String kClass = u"TPUtilWindow";
  WNDCLASS info;
  if (!GetClassInfo(nullptr, kClass, &info)) {
    info.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    info.lpszClassName = kClass;
    RegisterClass(info);
  }
  FWindow = CreateWindowEx(WS_EX_TOOLWINDOW, kClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  SetWindowSubclass(
      FWindow,
      [this](HWND, UINT m, WPARAM w, LPARAM l) {
        TMessage message{m, w, l, 0};
        MainWndProc(message);
        return message.Result;
      },
      UINT_PTR(this));
  return FWindow;
}

void TPopupList::Add(TPopupMenu* popup) {
  if (popup && std::find(FList.begin(), FList.end(), popup) == FList.end()) FList.push_back(popup);
}

void TPopupList::Remove(TPopupMenu* popup) { FList.erase(std::remove(FList.begin(), FList.end(), popup), FList.end()); }

void TPopupList::MainWndProc(TMessage& Message) {
  try {
    WndProc(Message);
  } catch (...) {
    // A notification handler's failure must not end the menu loop that sent it.
    Message.Result = 0;
  }
}

// The loop runs over a copy, because a Click may add or remove popups; popups removed meanwhile
// are skipped. The first popup whose FindItem matches the command gets the click, and every other
// message goes to the default procedure.
void TPopupList::WndProc(TMessage& Message) {
  if (Message.Msg == WM_COMMAND) {
    const WORD command = LOWORD(Message.WParam);
    for (TPopupMenu* popup : std::vector<TPopupMenu*>(FList)) {
      if (std::find(FList.begin(), FList.end(), popup) == FList.end()) continue;
      if (TMenuItem* item = popup->FindItem(command)) {
        item->Click();
        Message.Result = 0;
        return;
      }
    }
  }
  Message.Result = DefSubclassProc(FWindow, Message.Msg, Message.WParam, Message.LParam);
}

// --- TPopupMenu (showing it: MenuLoop.cpp)

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) { PopupListObj()->Add(this); }

// Leaves every live list, not only the global one it joined.
TPopupMenu::~TPopupMenu() {
  for (TPopupList* list : LiveLists()) list->Remove(this);
}

// Registers for free notification so the pointer is cleared in Notification when that component is
// freed.
void TPopupMenu::SetPopupComponent(TComponent* value) {
  if (value == FPopupComponent) return;
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = value;
  if (value) value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

}  // namespace qx
