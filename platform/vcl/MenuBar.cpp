// The plain menu bar of a form with a Menu: laid out in rows of SM_CYMENU,
// painted in the form's non-client area, and run by the menu loop on a press,
// Alt, F10 or Alt+letter.
#include <algorithm>
#include <map>

#include "platform/vcl/Forms.h"
#include "platform/vcl/MenuEngine.h"
#include "platform/win/MenuBarFrame.h"

namespace qx {

namespace detail {

namespace {

// The forms that show a bar, by window: the handler reaches the form only through here.
std::map<uintptr_t, TCustomForm*>& BarForms() {
  // The map holds raw form pointers keyed by window id. FormOfBar checks each one before use, and
  // UpdateFormMenuBar drops entries whose window no longer exists.
  static std::map<uintptr_t, TCustomForm*> forms;
  return forms;
}

// A form is returned only when its entry exists, the form object is still live, and the form's
// current handle is this very window. A form that got a new handle leaves a stale entry, and that
// entry yields nullptr here.
TCustomForm* FormOfBar(HWND window) {
  auto it = BarForms().find(IdFromHandle(window));
  if (it == BarForms().end() || !IsLiveObject(it->second)) return nullptr;
  TCustomForm* form = it->second;
  return form->HandleAllocated() && form->Handle() == window ? form : nullptr;
}

// Borrows the screen DC so bars can be measured without a window. The destructor detaches the
// canvas before ReleaseDC, so the canvas never refers to a released DC.
class TScreenCanvas {
 public:
  TScreenCanvas() : FDC(GetDC(nullptr)) { FCanvas.SetHandle(FDC); }
  ~TScreenCanvas() {
    FCanvas.SetHandle(nullptr);
    ReleaseDC(nullptr, FDC);
  }
  TCanvas* operator->() { return &FCanvas; }

 private:
  HDC FDC;
  TCanvas FCanvas;
};

// Fills the whole bar, then re-measures with the bar's width so the entries match the height the
// Height handler gave. Entry rectangles are relative to the bar, so each is offset by bar.Left and
// bar.Top.
void PaintBar(HWND window, HDC dc, const RECT& bar) {
  TMainMenu* menu = MenuOfBarWindow(window);
  if (!menu) return;
  TCanvas canvas;
  canvas.SetHandle(dc);
  canvas.Brush()->SetColor(clMenuBar);
  canvas.FillRect(bar);
  const TMenuBarLayout layout = MeasureMenuBar(menu, bar.Right - bar.Left);
  TMenuTracker* tracker = ActiveMenuTracker();
  // An entry shows as selected only while the running tracker belongs to this window; otherwise it
  // is -1 and nothing is highlighted.
  const int selected = tracker && tracker->BarWindow() == window ? tracker->BarSelected() : -1;
  const bool active = GetActiveWindow() == window;
  for (size_t i = 0; i < layout.Entries.size(); ++i) {
    TMenuItem* item = layout.Entries[i].Item;
    TRect r = layout.Entries[i].Rect;
    r = Rect(r.Left + bar.Left, r.Top + bar.Top, r.Right + bar.Left, r.Bottom + bar.Top);
    TOwnerDrawState state{odNoAccel};
    if (int(i) == selected) state += odSelected;
    if (!item->Enabled()) state += TOwnerDrawState{odDisabled, odGrayed};
    if (!active) state += odInactive;
    PrepareMenuFont(canvas.Font(), item->Default());
    // The colours follow the state: a selected entry gets highlight colours, otherwise an enabled
    // one gets menu text and a disabled one gray text.
    canvas.Font()->SetColor(int(i) == selected ? clHighlightText : item->Enabled() ? clMenuText : clGrayText);
    canvas.Brush()->SetColor(int(i) == selected ? clHighlight : clMenuBar);
    try {
      if (item->IsOwnerDraw()) item->AdvancedDrawItem(&canvas, r, state, true);
      else item->DrawItem(&canvas, r, state, true);
    } catch (...) {
      // Painting never raises into the frame.
    }
  }
  // Detached before the local canvas goes out of scope, so the DC stays with the caller.
  canvas.SetHandle(nullptr);
}

// Only one menu loop runs at a time, so this returns when a tracker is already active. The tracker
// lives in its own block, so the loop has fully ended before the chosen item is clicked. The
// liveness check covers an item that was freed during the loop.
void RunBar(HWND window, int start, bool openPopup, bool byKeyboard) {
  TMainMenu* menu = MenuOfBarWindow(window);
  if (!menu || ActiveMenuTracker()) return;
  TMenuItem* chosen = nullptr;
  {
    TMenuTracker tracker(menu, window);
    chosen = tracker.RunBar(window, start, openPopup, byKeyboard);
  }
  if (chosen && IsLiveObject(chosen)) chosen->Click();
}

}  // namespace

// Items flow left to right. Each width is the caption text without '&' plus kMenuBarItemPadding on
// both sides, and OnMeasureItem may then adjust it. Every rectangle takes the row height
// SM_CYMENU.
TMenuBarLayout MeasureMenuBar(TMenu* menu, int width) {
  TMenuBarLayout layout;
  if (!menu) return layout;
  TScreenCanvas canvas;
  const int rowHeight = GetSystemMetrics(SM_CYMENU);
  int x = 0, y = 0;
  TMenuItem* root = menu->Items();
  for (int i = 0; i < root->Count(); ++i) {
    TMenuItem* item = root->Items(i);
    if (!item->Visible()) continue;
    PrepareMenuFont(canvas->Font(), item->Default());
    int w = canvas->TextWidth(StripHotkey(item->Caption())) + 2 * kMenuBarItemPadding;
    int h = rowHeight;
    if (item->IsOwnerDraw()) item->MeasureItem(canvas.operator->(), w, h);
    // A negative width from an owner-draw handler becomes 0.
    w = std::max(0, w);
    // The x > 0 test lets an item wider than the bar sit alone on a row instead of leaving an
    // empty row. Example: width 100 and items of 60 and 50; the second item gives 60+50 > 100, so
    // it starts a new row at x 0, y SM_CYMENU.
    if (x > 0 && x + w > width) {
      x = 0;
      y += rowHeight;
    }
    layout.Entries.push_back({item, Bounds(x, y, w, rowHeight)});
    x += w;
  }
  // The height is 0 when no item is visible; otherwise it reaches the bottom of the last row.
  layout.Height = layout.Entries.empty() ? 0 : y + rowHeight;
  // Mirrors each rectangle across the bar. With width 200, a rect from 0 to 60 becomes 140 to 200.
  if (menu->IsRightToLeft())
    for (TMenuEntry& e : layout.Entries) e.Rect = Rect(width - e.Rect.Right, e.Rect.Top, width - e.Rect.Left, e.Rect.Bottom);
  return layout;
}

TMainMenu* MenuOfBarWindow(HWND window) {
  TCustomForm* form = FormOfBar(window);
  return form ? form->Menu() : nullptr;
}

}  // namespace detail

// Windows with WS_CHILD get no bar. The handler lambdas capture nothing and look the menu up by
// window on every call, so they follow later menu changes and do nothing once the form is gone.
void UpdateFormMenuBar(TCustomForm* form) {
  using namespace detail;
  if (!form || !form->HandleAllocated()) return;
  HWND window = form->Handle();
  if (GetWindowLong(window, GWL_STYLE) & WS_CHILD) return;
  auto& forms = BarForms();
  // erase returns the next iterator, so the loop advances only on entries it keeps.
  for (auto it = forms.begin(); it != forms.end();) it = IsWindow(HWND(it->first)) ? std::next(it) : forms.erase(it);
  if (!form->Menu()) {
    forms.erase(IdFromHandle(window));
    if (HasWindowMenuBar(window)) SetWindowMenuBar(window, {});
    return;
  }
  forms[IdFromHandle(window)] = form;
  TMenuBarHandler handler;
  handler.Height = [](HWND w, int width) {
    TMainMenu* menu = MenuOfBarWindow(w);
    return menu ? MeasureMenuBar(menu, width).Height : 0;
  };
  handler.Paint = PaintBar;
  // The bar rectangle and the press point are compared in the same coordinates. The first entry
  // that contains the point opens with its popup.
  handler.Press = [](HWND w, POINT screen) {
    TMainMenu* menu = MenuOfBarWindow(w);
    RECT bar;
    if (!menu || !GetMenuBarRect(w, &bar)) return;
    const TMenuBarLayout layout = MeasureMenuBar(menu, bar.Right - bar.Left);
    for (size_t i = 0; i < layout.Entries.size(); ++i) {
      TRect r = layout.Entries[i].Rect;
      if (Rect(r.Left + bar.Left, r.Top + bar.Top, r.Right + bar.Left, r.Bottom + bar.Top).Contains(screen)) {
        RunBar(w, int(i), true, false);
        return;
      }
    }
  };
  // Key 0 stands for a bare Alt or F10: the bar loop starts on the first entry with no popup open.
  // It returns false when the key selects nothing, including when the bar has no entries.
  handler.KeyMenu = [](HWND w, char16_t key) {
    TMainMenu* menu = MenuOfBarWindow(w);
    RECT bar;
    if (!menu || !GetMenuBarRect(w, &bar)) return false;
    const TMenuBarLayout layout = MeasureMenuBar(menu, bar.Right - bar.Left);
    if (layout.Entries.empty()) return false;
    if (key == 0) {
      RunBar(w, 0, false, true);
      return true;
    }
    for (size_t i = 0; i < layout.Entries.size(); ++i) {
      TMenuItem* item = layout.Entries[i].Item;
      // MenuMnemonic folds a-z to upper case, so a match needs the key in that form.
      if (MenuMnemonic(item->Caption()) == key) {
        bool popup = false;
        // An item counts as a popup only if at least one of its children is visible; an item whose
        // children are all hidden acts as a command.
        for (int k = 0; k < item->Count() && !popup; ++k) popup = item->Items(k)->Visible();
        if (!popup) item->Click();  // a command on the bar runs at once
        else RunBar(w, int(i), true, true);
        return true;
      }
    }
    return false;
  };
  SetWindowMenuBar(window, std::move(handler));
}

}  // namespace qx
