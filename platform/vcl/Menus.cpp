// Menu items, menus, the popup service and the built-in menu window.
#include "platform/vcl/Menus.h"

#include <algorithm>

#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"

namespace qx {

// --- shortcuts

TShortCut ShortCut(WORD key, TShiftState shift) {
  // Only the low byte of key is kept, so the modifier bits can share the value; for example, Ctrl
  // plus 'S' gives 'S' | scCtrl.
  TShortCut s = TShortCut(key & 0xFF);
  if (shift.Contains(ssShift)) s |= scShift;
  if (shift.Contains(ssCtrl)) s |= scCtrl;
  if (shift.Contains(ssAlt)) s |= scAlt;
  return s;
}

namespace {
// Digit and letter virtual keys equal their character codes, so they name themselves, and VK_F1 +
// 4 gives "F5". Any key not listed gets an empty name, which callers read as "no text form".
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
}  // namespace

String ShortCutToText(TShortCut s) {
  // A shortcut whose key has no name gives empty text even when modifier bits are set.
  String name = KeyName(WORD(s & 0xFF));
  if (name.empty()) return String();
  String prefix;
  // Prefixes always come in the order Shift, Ctrl, Alt, so scCtrl | scAlt | 'S' reads
  // "Ctrl+Alt+S".
  if (s & scShift) prefix += u"Shift+";
  if (s & scCtrl) prefix += u"Ctrl+";
  if (s & scAlt) prefix += u"Alt+";
  return prefix + name;
}

TShortCut TextToShortCut(const String& text) {
  String rest = text;
  TShortCut mods = 0;
  for (;;) {
    // Modifier prefixes are matched without regard to case, in any order and any number of times,
    // before the key name.
    if (StartsText(u"Shift+", rest)) mods |= scShift, rest = rest.substr(6);
    else if (StartsText(u"Ctrl+", rest)) mods |= scCtrl, rest = rest.substr(5);
    else if (StartsText(u"Alt+", rest)) mods |= scAlt, rest = rest.substr(4);
    else break;
  }
  // The key name is found by trying every code from 1 to 255 against KeyName, so "Ctrl+s" gives
  // scCtrl | 'S'. An empty or unknown rest, as in "Ctrl+", returns 0.
  for (int key = 1; key < 256; ++key)
    if (!KeyName(WORD(key)).empty() && SameText(KeyName(WORD(key)), rest)) return TShortCut(mods | key);
  return 0;
}

// --- TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  Destroying();
  // Each child's FParent is cleared before it is freed, so the child's destructor does not call
  // Remove back on this item.
  while (!FItems.empty()) {
    TMenuItem* last = FItems.back();
    FItems.pop_back();
    last->FParent = nullptr;
    delete last;
  }
  // The item detaches itself last, so a parent that outlives it never keeps a pointer to freed
  // memory.
  if (FParent) FParent->Remove(this);
}

void TMenuItem::Changed() {
  // Walks to the root item; only a root owned by a TMenu has FMenu set, so a detached tree raises
  // no OnChange.
  if (TMenu* m = GetParentMenu(); m && m->OnChange) m->OnChange(m);
}

void TMenuItem::SetCaption(const String& value) {
  // Setting an equal value returns early, so OnChange fires only on a real change.
  if (value == FCaption) return;
  FCaption = value;
  Changed();
}

void TMenuItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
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

TMenuItem* TMenuItem::Items(int index) const {
  // Valid indexes run from 0 to Count() - 1; anything else throws EListError naming the index.
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  return FItems[size_t(index)];
}

void TMenuItem::Add(TMenuItem* item) { Insert(Count(), item); }

void TMenuItem::Insert(int index, TMenuItem* item) {
  // A null item is ignored. An item that already has a parent must be removed first.
  if (!item) return;
  if (item->FParent) throw EInvalidOperation("Menu inserted twice");
  // Both checks run before the vector changes, so a rejected insert leaves both trees as they
  // were. Index Count() appends.
  CheckNotAncestor(item);
  if (index < 0 || index > Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  Changed();
}

void TMenuItem::Delete(int index) {
  TMenuItem* item = Items(index);
  FItems.erase(FItems.begin() + index);
  // FParent is cleared before the delete so the item's destructor skips Remove.
  item->FParent = nullptr;
  delete item;
  Changed();
}

// Detaches without freeing; an item that is not a child is ignored.
void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
  // No change notice is sent while this item is being destroyed.
  if (!IsDestroying()) Changed();
}

void TMenuItem::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

int TMenuItem::IndexOf(TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : int(it - FItems.begin());
}

TMenuItem* TMenuItem::Find(const String& caption) const {
  auto strip = [](const String& s) {
    String r;
    for (size_t i = 0; i < s.size(); ++i) {
      // An '&' drops out and the character after it is kept as is, so "&&" leaves one '&' and
      // "&File" matches "file". A trailing lone '&' stays.
      if (s[i] == u'&' && i + 1 < s.size()) ++i;
      r += s[i];
    }
    return r;
  };
  // Returns the first matching child in order; grandchildren are not searched.
  for (TMenuItem* item : FItems)
    if (SameText(strip(item->FCaption), strip(caption))) return item;
  return nullptr;
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* top = this;
  while (top->FParent) top = top->FParent;
  return top->FMenu;
}

void TMenuItem::Click() {
  // A disabled item ignores Click entirely, including OnClick.
  if (!FEnabled) return;
  if (OnClick) OnClick(this);
}

TComponent* TMenuItem::GetParentComponent() const {
  // Top-level items report the TMenu, not its hidden root item.
  if (FParent && FParent->FMenu) return FParent->FMenu;
  return FParent;
}

void TMenuItem::SetParentComponent(TComponent* parent) {
  TMenuItem* target = nullptr;
  // A TMenu parent stands for its root item. A parent of any other type leaves target null, so the
  // item is only detached.
  if (auto* m = dynamic_cast<TMenu*>(parent)) target = m->Items();
  else if (auto* i = dynamic_cast<TMenuItem*>(parent)) target = i;
  // Refuse before leaving the old parent, so a failure changes nothing.
  if (target) target->CheckNotAncestor(this);
  if (FParent) FParent->Remove(this);
  if (target) target->Add(this);
}

void TMenuItem::CheckNotAncestor(TMenuItem* item) const {
  // Walks from this item up to the root; meeting item means it is this item or an ancestor.
  for (const TMenuItem* p = this; p; p = p->FParent)
    if (p == item)
      throw EInvalidOperation(u"Menu item '" + (item->Name().empty() ? item->FCaption : item->Name()) +
                              u"' cannot be inserted into itself or one of its own items");
}

void TMenuItem::GetChildren(const TGetChildProc& proc, TComponent* root) {
  for (TMenuItem* item : FItems) proc(item);
}

// --- TMenu

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) { FItems->FMenu = this; }

TMenu::~TMenu() {
  Destroying();
  // Freeing the root item frees every item of the menu, recursively.
  delete FItems;
  FItems = nullptr;
}

void TMenu::SetImages(TCustomImageList* value) {
  if (value == FImages) return;
  FImages = value;
  // The free notification lets Notification clear FImages when the list is freed.
  if (value) value->FreeNotification(this);
}

void TMenu::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && static_cast<TComponent*>(FImages) == component) FImages = nullptr;
}

bool TMenu::IsShortCut(TShortCut shortCut) {
  // Depth-first, parent before children. The first enabled and visible match wins, and children of
  // a disabled or hidden item are still searched.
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
  // Only top-level items are reported; each item reports its own children.
  for (int i = 0; i < FItems->Count(); ++i) proc(FItems->Items(i));
}

// --- the built-in menu window

namespace {

// A plain popup listing the visible items of one menu level.
class TMenuWindow : public TCustomControl {
 public:
  // The window has no owner and stays hidden until ShowAt.
  TMenuWindow(TMenuItem* items) : TCustomControl(nullptr), FItems(items) {
    FColor = clMenu;
    FParentColor = false;
    FVisible = false;
  }
  static constexpr int kItemHeight = 20;
  static constexpr int kLineHeight = 8;

  // Hidden items take no space in layout, painting or hit tests.
  std::vector<TMenuItem*> VisibleItems() const {
    std::vector<TMenuItem*> list;
    for (int i = 0; i < FItems->Count(); ++i)
      if (FItems->Items(i)->Visible()) list.push_back(FItems->Items(i));
    return list;
  }

  void ShowAt(int x, int y) {
    // The width is at least 120, plus 48 for the check column and margins, plus 16 before any
    // shortcut. The starting height of 4 is the 2-pixel padding above and below. Two items and a
    // line give 4 + 20 + 20 + 8 = 52.
    int w = 120, h = 4;
    for (TMenuItem* item : VisibleItems()) {
      h += item->IsLine() ? kLineHeight : kItemHeight;
      String text = item->Caption();
      int tw = TextWidth(Font()->Desc(), text) + 48;
      if (item->ShortCut()) tw += TextWidth(Font()->Desc(), ShortCutToText(item->ShortCut())) + 16;
      w = std::max(w, tw);
    }
    FVisible = true;
    SetBounds(x, y, w, h);
    // Shows the window topmost without taking focus from the current window.
    SetWindowPos(Handle(), HWND_TOPMOST, x, y, w, h, SWP_SHOWWINDOW | SWP_NOACTIVATE);
  }

  TMenuItem* ItemAt(int y) const {
    // Rows start at y = 2, so with two 20-pixel items, y = 25 falls in 22..41, the second item.
    // Separator lines return nullptr and cannot be picked.
    int top = 2;
    for (TMenuItem* item : VisibleItems()) {
      int h = item->IsLine() ? kLineHeight : kItemHeight;
      if (y >= top && y < top + h) return item->IsLine() ? nullptr : item;
      top += h;
    }
    return nullptr;
  }

 protected:
  void CreateParams(TCreateParams& p) override {
    TCustomControl::CreateParams(p);
    p.Style = WS_POPUP | WS_BORDER;
    // A tool window that never activates and has no parent window.
    p.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    p.WndParent = nullptr;
    p.WinClassName = kPopupMenuClassName;
  }

  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clMenu);
    c->FillRect(ClientRect());
    int top = 2;
    for (TMenuItem* item : VisibleItems()) {
      if (item->IsLine()) {
        c->Pen()->SetColor(clBtnShadow);
        // A separator is drawn across the middle of its 8-pixel slot, 2 pixels in from each side.
        c->MoveTo(2, top + kLineHeight / 2);
        c->LineTo(ClientWidth() - 2, top + kLineHeight / 2);
        top += kLineHeight;
        continue;
      }
      TRect r = Rect(0, top, ClientWidth(), top + kItemHeight);
      // Disabled items are never highlighted, even under the pointer.
      if (item == FHot && item->Enabled()) {
        c->Brush()->SetColor(clHighlight);
        c->FillRect(r);
        c->Font()->SetColor(clHighlightText);
      } else {
        c->Font()->SetColor(item->Enabled() ? clMenuText : clGrayText);
      }
      // A clear brush keeps text from painting over the highlight.
      c->Brush()->SetStyle(bsClear);
      if (item->Checked()) c->TextOut(6, top + 3, u"\u2713");
      TRect tr = Rect(24, top, r.Right - 8, r.Bottom);
      String caption = item->Caption();
      c->TextRect(tr, caption, {tfSingleLine, tfVerticalCenter});
      if (item->ShortCut()) {
        String sc = ShortCutToText(item->ShortCut());
        // The shortcut is right-aligned in the same rectangle as the caption.
        c->TextRect(tr, sc, {tfSingleLine, tfVerticalCenter, tfRight});
      }
      c->Brush()->SetStyle(bsSolid);
      top += kItemHeight;
    }
  }

  void MouseMove(TShiftState shift, int x, int y) override {
    TMenuItem* hot = ItemAt(y);
    // Repaints only when the hot item changes.
    if (hot != FHot) {
      FHot = hot;
      Invalidate();
    }
    TCustomControl::MouseMove(shift, x, y);
  }

  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

 private:
  TMenuItem* FItems;
  TMenuItem* FHot = nullptr;
};

// At most one built-in menu window exists at a time.
TMenuWindow* gMenuWindow = nullptr;

void BuiltInPopup(TPopupMenu* menu, int x, int y) {
  // Showing a popup first closes any window already open; the call returns as soon as the new
  // window shows.
  ClosePopupMenuWindow();
  gMenuWindow = new TMenuWindow(menu->Items());
  gMenuWindow->ShowAt(x, y);
}

void TMenuWindow::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TMenuItem* item = ItemAt(y);
  // A release on a line, on empty space or on a disabled item leaves the window open.
  if (!item || !item->Enabled()) return;
  // Close first: the click may free the menu.
  ClosePopupMenuWindow();
  item->Click();
}

TPopupMenuService& Service() {
  // Created on first use with the built-in service.
  static TPopupMenuService service = BuiltInPopup;
  return service;
}

}  // namespace

TCustomControl* ActivePopupMenuWindow() { return gMenuWindow; }

void ClosePopupMenuWindow() {
  TMenuWindow* w = gMenuWindow;
  // The global is cleared before the delete, so code running during destruction sees no open
  // window. Calling this with no window open is harmless.
  gMenuWindow = nullptr;
  delete w;
}

TPopupMenuService SetPopupMenuService(TPopupMenuService service) {
  TPopupMenuService old = Service();
  // A null service puts the built-in one back. The previous service is returned so a caller can
  // restore it.
  Service() = service ? std::move(service) : TPopupMenuService(BuiltInPopup);
  return old;
}

// --- TPopupMenu

TPopupMenu::~TPopupMenu() {
  // Closes the built-in window if one is open, whatever menu it shows.
  if (gMenuWindow) ClosePopupMenuWindow();
}

void TPopupMenu::Popup(int X, int Y) {
  // OnPopup runs before the menu shows, so a handler can still change the items.
  if (OnPopup) OnPopup(this);
  // The local copy keeps the service alive even if it is replaced while it runs.
  TPopupMenuService service = Service();
  if (service) service(this, X, Y);
}

void TPopupMenu::SetPopupComponent(TComponent* value) {
  if (value == FPopupComponent) return;
  // Moves the free notification from the old component to the new one; Notification clears the
  // field when the component is freed.
  if (FPopupComponent) FPopupComponent->RemoveFreeNotification(this);
  FPopupComponent = value;
  if (value) value->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
  TMenu::Notification(component, operation);
  if (operation == opRemove && component == FPopupComponent) FPopupComponent = nullptr;
}

}  // namespace qx
