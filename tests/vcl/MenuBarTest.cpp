// The plain menu bar of a form: the room it takes above the client area, a press
// on an item, and the menu keys (Alt, F10, Alt+letter) with arrows, Enter and Esc.
#include "MenuTestSupport.h"
#include "platform/win/MenuBarFrame.h"

namespace qx::test {
namespace {

class MenuBar : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    Main = new TMainMenu(Form);
    TMenuItem* root = Main->Items();
    TMenuItem* file = Add(root, u"&File");
    Add(file, u"&New");
    Add(file, u"E&xit");
    TMenuItem* edit = Add(root, u"&Edit");
    Add(edit, u"&Copy");
    Add(root, u"&Help");  // a command on the bar itself
    ClientBefore = Form->ClientHeight();
    Form->SetMenu(Main);
    Pump();
  }
  TMainMenu* Main = nullptr;
  int ClientBefore = 0;
};

TEST_F(MenuBar, TheBarTakesARowAboveTheClientArea) {
  const int row = GetSystemMetrics(SM_CYMENU);
  EXPECT_EQ(Form->ClientHeight(), ClientBefore - row);
  RECT bar;
  ASSERT_TRUE(GetMenuBarRect(Form->Handle(), &bar));
  const TPoint client = Form->ClientToScreen({0, 0});
  EXPECT_EQ(bar.Bottom, client.Y);
  EXPECT_EQ(bar.Bottom - bar.Top, row);
  EXPECT_EQ(SendMessage(Form->Handle(), WM_NCHITTEST, 0, MAKELPARAM(bar.Left + 5, bar.Top + 5)), HTMENU);
  // Without a menu the room goes back to the client area.
  Form->SetMenu(nullptr);
  EXPECT_EQ(Form->ClientHeight(), ClientBefore);
  Form->SetMenu(Main);
  delete Main;
  EXPECT_EQ(Form->Menu(), nullptr);
  EXPECT_EQ(Form->ClientHeight(), ClientBefore);
}

TEST_F(MenuBar, APressOnAnItemOpensItsMenuBelowIt) {
  RECT bar;
  ASSERT_TRUE(GetMenuBarRect(Form->Handle(), &bar));
  TRect popup;
  int selected = -1;
  Headless().OnIdle([&] {
    selected = Tracker() ? Tracker()->BarSelected() : -1;
    GetWindowRect(ActivePopupMenuWindow(), &popup);
    TPoint p = EntryPoint(0, 1);
    Headless().Click(p.X, p.Y);
  });
  Headless().Click(bar.Left + 10, bar.Top + 5);
  EXPECT_EQ(selected, 0);
  EXPECT_EQ(popup.Left, bar.Left);
  EXPECT_EQ(popup.Top, bar.Bottom);
  EXPECT_EQ(Clicks, std::vector<String>{u"E&xit"});
  EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
}

struct TBarCase {
  const char* Name;
  std::vector<std::vector<UINT>> Keys;   // key strokes; a stroke of two holds Alt with the second
  int BarSelected;                        // while the loop runs (-1: it ended)
  size_t Levels;
  String Chosen;
};

TEST_F(MenuBar, MenuKeys) {
  const TBarCase cases[] = {
      {"F10 selects the first item", {{VK_F10}}, 0, 0, u""},
      {"Alt alone selects the first item", {{VK_MENU}}, 0, 0, u""},
      {"Alt+letter opens by mnemonic", {{VK_MENU, 'E'}}, 1, 1, u""},
      {"right moves along the bar", {{VK_F10}, {VK_RIGHT}}, 1, 0, u""},
      {"left wraps to the last item", {{VK_F10}, {VK_LEFT}}, 2, 0, u""},
      {"down opens the item's menu", {{VK_F10}, {VK_DOWN}}, 0, 1, u""},
      {"right with a menu open opens the next one", {{VK_MENU, 'F'}, {VK_RIGHT}}, 1, 1, u""},
      {"esc closes the menu and keeps the bar", {{VK_MENU, 'F'}, {VK_ESCAPE}}, 0, 0, u""},
      {"a second esc leaves", {{VK_MENU, 'F'}, {VK_ESCAPE}, {VK_ESCAPE}}, -1, 0, u""},
      {"a mnemonic in the open menu chooses", {{VK_MENU, 'F'}, {'X'}}, -1, 0, u"E&xit"},
      {"enter on a bar command chooses it", {{VK_F10}, {VK_LEFT}, {VK_RETURN}}, -1, 0, u"&Help"},
      {"Alt+letter of a bar command runs it", {{VK_MENU, 'H'}}, -1, 0, u"&Help"},
  };
  for (const TBarCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Clicks.clear();
    int barSelected = -1;
    size_t levels = 0;
    // The first stroke starts the loop; the others run inside it, then the check.
    for (size_t k = 1; k < c.Keys.size(); ++k) {
      const UINT key = c.Keys[k][0];
      Headless().OnIdle([key] {
        if (Tracker()) Headless().KeyPress(key);
      });
    }
    Headless().OnIdle([&] {
      barSelected = Tracker() ? Tracker()->BarSelected() : -1;
      levels = OpenLevels();
      EndMenu();
    });
    const std::vector<UINT>& first = c.Keys[0];
    if (first.size() == 2) {
      Headless().KeyDown(VK_MENU);
      Headless().KeyPress(first[1]);
      Headless().KeyUp(VK_MENU);
    } else {
      Headless().KeyPress(first[0]);
    }
    while (Headless().PendingIdleCallbacks() > 0) {
      MSG msg;
      if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
      else WaitMessage();
    }
    Pump();
    EXPECT_EQ(barSelected, c.BarSelected);
    EXPECT_EQ(levels, c.Levels);
    EXPECT_EQ(Clicks, c.Chosen.empty() ? std::vector<String>{} : std::vector<String>{c.Chosen});
  }
}

}  // namespace
}  // namespace qx::test
