// Helpers of the menu engine's tests: a form with a popup menu, a recorder of the
// popup list's notifications, and running a popup menu's loop step by step.
#pragma once

#include <functional>
#include <tuple>
#include <vector>

#include "VclTestSupport.h"
#include "platform/vcl/MenuEngine.h"
#include "platform/vcl/Menus.h"

namespace qx::test {

struct TMenuNote {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  size_t OpenLevels = 0;   // menu windows open when it arrived
};

class TMenuTest : public TVclTest {
 protected:
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(100, 100, 400, 300);
    Form->Show();
    Pump();
    Menu = new TPopupMenu(Form);
    HWND list = PopupListObj()->Window();
    SetWindowSubclass(
        list,
        [this](HWND h, UINT m, WPARAM w, LPARAM l) {
          if (m == WM_ENTERMENULOOP || m == WM_EXITMENULOOP || m == WM_MENUSELECT || m == WM_INITMENUPOPUP)
            Notes.push_back({m, w, l, PopupMenuWindows().size()});
          return DefSubclassProc(h, m, w, l);
        },
        UINT_PTR(this));
  }
  void TearDown() override {
    RemoveWindowSubclass(PopupListObj()->Window(), UINT_PTR(this));
    TVclTest::TearDown();
  }

  // A new item under parent; its clicks are logged by caption.
  TMenuItem* Add(TMenuItem* parent, const String& caption, bool enabled = true) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(caption);
    item->SetEnabled(enabled);
    item->OnClick = [this, caption](TObject*) { Clicks.push_back(caption); };
    parent->Add(item);
    return item;
  }

  // Shows Menu at (x, y) and runs each step when the loop has nothing left to
  // do; steps left when the menu has closed are skipped. A menu still open after
  // the last step is noted in StillOpen and closed.
  void PopupWith(int x, int y, std::vector<std::function<void()>> steps) {
    for (auto& step : steps)
      Headless().OnIdle([step = std::move(step)] {
        if (ActivePopupMenuWindow()) step();
      });
    Headless().OnIdle([this] {
      StillOpen = ActivePopupMenuWindow() != nullptr;
      EndMenu();
    });
    StillOpen = false;
    Menu->Popup(x, y);
    // Steps the menu did not wait for run (and skip themselves) in a loop of our own.
    while (Headless().PendingIdleCallbacks() > 0) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      else WaitMessage();
    }
    Pump();
  }

  static detail::TMenuTracker* Tracker() { return detail::ActiveMenuTracker(); }
  static size_t OpenLevels() { return PopupMenuWindows().size(); }
  // The selected entry of the innermost level (-1: none or no menu).
  static int Selected() {
    auto* t = Tracker();
    return t && !t->Levels().empty() ? t->Levels().back()->Selected() : -1;
  }
  // The screen centre of an entry of an open level.
  static TPoint EntryPoint(size_t level, int index) {
    TRect r = Tracker()->Levels().at(level)->EntryScreenRect(index);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  int CountNotes(UINT msg, WPARAM w, LPARAM l) const {
    int n = 0;
    for (const auto& note : Notes) n += note.Msg == msg && note.WParam == w && note.LParam == l;
    return n;
  }
  int CountNotes(UINT msg) const {
    int n = 0;
    for (const auto& note : Notes) n += note.Msg == msg;
    return n;
  }

  TForm* Form = nullptr;
  TPopupMenu* Menu = nullptr;
  std::vector<String> Clicks;
  std::vector<TMenuNote> Notes;
  bool StillOpen = false;
};

}  // namespace qx::test
