// The menu loop of a popup menu: keys from a start selection, outside presses,
// WM_CANCELMODE and deactivation, the notifications of the popup list, the hover
// delay on the virtual clock, placement at the work-area edges, and the grab.
#include "MenuTestSupport.h"

namespace qx::test {
namespace {

// Each root entry's index is fixed by the order of the Add calls, and the key cases rely on it.
// Entry 1 is a separator and entry 2 is disabled, so keys step over both. Entries 3 and 4 share
// the mnemonic P, and entry 5 is the only entry with a submenu.
class MenuLoop : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    TMenuItem* root = Menu->Items();
    Add(root, u"&Open");                  // 0
    Add(root, u"-");                      // 1
    // Keys skip this entry because it is disabled, but its mnemonic S can still select it without
    // choosing it.
    Add(root, u"&Save", false);           // 2
    Add(root, u"&Print");                 // 3
    Add(root, u"&Preview");               // 4
    // Recent is the only root entry with a submenu, and 'R' or Right opens it.
    Recent = Add(root, u"&Recent");       // 5
    Add(Recent, u"&One");
    Add(Recent, u"&Two");
    Add(root, u"E&xit");                  // 6
  }
  TMenuItem* Recent = nullptr;
};

// One key sequence, starting from a fresh popup with nothing selected, and the menu state expected
// after the last key.
struct TKeyCase {
  const char* Name;
  std::vector<UINT> Keys;
  size_t Levels;     // open levels after the keys (0: the menu closed)
  int Selected;      // in the innermost level
  String Chosen;     // the item clicked, empty for none
};

TEST_F(MenuLoop, KeysMoveOpenChooseAndClose) {
  // Worked traces: Down, Down lands on 3 because the second Down passes the separator at 1 and the
  // disabled entry at 2. Up, Up, Right selects 6, then 5, then opens Recent at its first item.
  // Pressing Left there returns to level 1 with 5 still selected. 'P' three times goes 3, 4, 3,
  // cycling through the entries that share the mnemonic.
  const TKeyCase cases[] = {
      {"down selects the first item", {VK_DOWN}, 1, 0, u""},
      {"down skips separator and disabled items", {VK_DOWN, VK_DOWN}, 1, 3, u""},
      {"up from nothing wraps to the last item", {VK_UP}, 1, 6, u""},
      {"down from the last wraps to the first", {VK_UP, VK_DOWN}, 1, 0, u""},
      {"home and end", {VK_END, VK_HOME}, 1, 0, u""},
      {"right opens a submenu with its first item", {VK_UP, VK_UP, VK_RIGHT}, 2, 0, u""},
      {"left closes one level", {VK_UP, VK_UP, VK_RIGHT, VK_LEFT}, 1, 5, u""},
      {"esc closes one level", {VK_UP, VK_UP, VK_RIGHT, VK_ESCAPE}, 1, 5, u""},
      {"esc on the first level closes the menu", {VK_ESCAPE}, 0, -1, u""},
      {"enter chooses", {VK_DOWN, VK_RETURN}, 0, -1, u"&Open"},
      {"enter on a submenu item opens it", {VK_UP, VK_UP, VK_RETURN}, 2, 0, u""},
      {"enter with nothing selected does nothing", {VK_RETURN}, 1, -1, u""},
      {"enter in a submenu chooses there", {VK_UP, VK_UP, VK_RIGHT, VK_DOWN, VK_RETURN}, 0, -1, u"&Two"},
      {"a unique mnemonic chooses", {'X'}, 0, -1, u"E&xit"},
      {"a mnemonic opens a submenu", {'R'}, 2, 0, u""},
      {"a mnemonic in a submenu chooses", {'R', 'T'}, 0, -1, u"&Two"},
      {"a disabled item's mnemonic only selects it", {'S'}, 1, 2, u""},
      {"shared mnemonics select the first", {'P'}, 1, 3, u""},
      {"shared mnemonics cycle", {'P', 'P'}, 1, 4, u""},
      {"and wrap around", {'P', 'P', 'P'}, 1, 3, u""},
      {"an unknown mnemonic does nothing", {'Q'}, 1, -1, u""},
  };
  for (const TKeyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The same fixture runs every case, so clicks from the previous case are cleared first.
    Clicks.clear();
    size_t levels = 0;
    int selected = -1;
    std::vector<std::function<void()>> steps;
    // Each key is its own idle step, so the loop handles one key fully before the next key
    // arrives.
    for (UINT key : c.Keys) steps.push_back([key] { Headless().KeyPress(key); });
    // This snapshot runs only while a menu is still open, because PopupWith skips steps once the
    // menu has closed. A case that closes the menu therefore keeps the initial 0 and -1, which is
    // what those cases expect.
    steps.push_back([&] {
      levels = OpenLevels();
      selected = Selected();
    });
    PopupWith(50, 50, steps);
    EXPECT_EQ(levels, c.Levels);
    EXPECT_EQ(selected, c.Selected);
    // An empty Chosen means no item's OnClick may have run.
    EXPECT_EQ(Clicks, c.Chosen.empty() ? std::vector<String>{} : std::vector<String>{c.Chosen});
    // PopupWith ends any menu left open, so no popup window may remain between cases.
    EXPECT_EQ(ActivePopupMenuWindow(), nullptr);
  }
}

TEST_F(MenuLoop, TheChosenItemRunsAfterTheMenuHasClosed) {
  // 99 tells apart a handler that never ran from one that ran with zero levels open.
  size_t openWhenClicked = 99;
  // This replaces the logging handler set by Add, so Clicks stays empty in this test.
  Menu->Items()->Items(0)->OnClick = [&](TObject*) { openWhenClicked = OpenLevels(); };
  PopupWith(50, 50, {[] { Headless().KeyPress(VK_DOWN); }, [] { Headless().KeyPress(VK_RETURN); }});
  // Zero levels means every menu window was gone by the time OnClick ran.
  EXPECT_EQ(openWhenClicked, 0u);
  ASSERT_FALSE(Notes.empty());
  EXPECT_EQ(Notes.back().Msg, UINT(WM_EXITMENULOOP));
}

// Each way of closing: the loop ends, nothing is chosen, WM_MENUSELECT (0, 0xFFFF)
// with LParam 0 arrives exactly once, between WM_ENTERMENULOOP and WM_EXITMENULOOP.
TEST_F(MenuLoop, EveryCloseIsAnnouncedOnceAndPaired) {
  // The panel is another window inside the form. Outside presses land on it, and its press count
  // shows whether such a press was passed on or eaten.
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(250, 150, 100, 80);
  int panelPresses = 0;
  panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++panelPresses; };
  Pump();
  // The centre of the 100 x 80 panel.
  const TPoint onPanel = panel->ClientToScreen({50, 40});
  struct TCloseCase {
    const char* Name;
    std::function<void()> Close;
    bool Eaten;
    int PanelPresses;
  };
  // Only the left press that is not eaten should reach the panel. The eaten press, the right press
  // and the press on empty screen all leave the count at 0.
  const TCloseCase cases[] = {
      {"press on another window passes on", [&] { Headless().Click(onPanel.X, onPanel.Y); }, false, 1},
      {"press on another window, eaten", [&] { Headless().Click(onPanel.X, onPanel.Y); }, true, 0},
      {"press where there is no window", [] { Headless().Click(900, 600); }, false, 0},
      {"right press outside", [&] { Headless().Click(onPanel.X, onPanel.Y, 2); }, true, 0},
      {"WM_CANCELMODE to the menu window", [] { SendMessage(ActivePopupMenuWindow(), WM_CANCELMODE, 0, 0); }, false, 0},
      {"the application is deactivated", [] { Headless().FocusOut(); }, false, 0},
      {"escape", [] { Headless().KeyPress(VK_ESCAPE); }, false, 0},
      {"choosing", [] { Headless().KeyPress(VK_DOWN); Headless().KeyPress(VK_RETURN); }, false, 0},
      {"EndMenu", [] { EndMenu(); }, false, 0},
  };
  for (const TCloseCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts with the form shown and in the foreground, because an earlier case such as
    // deactivation leaves it otherwise.
    Form->Show();
    SetForegroundWindow(Form->Handle());
    Pump();
    Notes.clear();
    panelPresses = 0;
    // The setting applies to this case only. It is reset right after the loop so that later cases
    // and tests see false.
    SetMenuEatsOutsideClick(c.Eaten);
    HWND grabbedBy = nullptr;
    // The first step records the input grab while the menu is open. The second step closes the
    // menu in this case's way.
    PopupWith(120, 120, {[&] { grabbedBy = Headless().Backend().MenuInputGrab(); }, c.Close});
    SetMenuEatsOutsideClick(false);
    // False means the case's own close ended the loop, not the final EndMenu that PopupWith adds.
    EXPECT_FALSE(StillOpen);
    // The grab existed during the loop and is released after it, with no mouse capture left
    // behind.
    EXPECT_NE(grabbedBy, nullptr);
    EXPECT_EQ(Headless().Backend().MenuInputGrab(), nullptr);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(panelPresses, c.PanelPresses);
    // Exactly one close announcement, whatever way the menu was closed.
    EXPECT_EQ(CountNotes(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0), 1);
    EXPECT_EQ(CountNotes(WM_ENTERMENULOOP, TRUE, 0), 1);
    EXPECT_EQ(CountNotes(WM_EXITMENULOOP, TRUE, 0), 1);
    ASSERT_GE(Notes.size(), 3u);
    EXPECT_EQ(Notes.front().Msg, UINT(WM_ENTERMENULOOP));
    // The order is ENTERMENULOOP first, the close WM_MENUSELECT just before the end, and
    // EXITMENULOOP last.
    EXPECT_EQ(Notes[Notes.size() - 2].Msg, UINT(WM_MENUSELECT));
    EXPECT_EQ(Notes.back().Msg, UINT(WM_EXITMENULOOP));
    // Counts are taken when each note arrives, so every menu window was destroyed before
    // WM_EXITMENULOOP was sent.
    EXPECT_EQ(Notes.back().OpenLevels, 0u);
  }
}

TEST_F(MenuLoop, ASubmenuOpensAfterTheHoverDelayAndAClickChooses) {
  UINT delay = 0;
  SystemParametersInfo(SPI_GETMENUSHOWDELAY, 0, &delay, 0);
  // The delay must be above 1 so that advancing by delay - 1 is a real step that stays short of
  // the threshold.
  ASSERT_GT(delay, 1u);
  std::vector<size_t> levels;
  PopupWith(50, 50,
            {[] { TPoint p = EntryPoint(0, 5); Headless().MoveMouse(p.X, p.Y); },
             [&] {
               // The submenu stays closed right after the hover and at 1 ms before the delay. It
               // opens exactly when the delay is reached; with a 400 ms delay, 399 ms gives 1
               // level and 400 ms gives 2.
               levels.push_back(OpenLevels());
               Headless().AdvanceClock(delay - 1);
               levels.push_back(OpenLevels());
               Headless().AdvanceClock(1);
               levels.push_back(OpenLevels());
             },
             [] { TPoint p = EntryPoint(1, 1); Headless().Click(p.X, p.Y); }});
  EXPECT_EQ(levels, (std::vector<size_t>{1, 1, 2}));
  EXPECT_EQ(Clicks, std::vector<String>{u"&Two"});
  // Each level was announced before it showed.
  std::vector<size_t> init;
  // Each note records how many windows were open when it arrived. WM_INITMENUPOPUP came with 0 for
  // the root and 1 for the submenu, so each level was announced before its own window existed.
  for (const auto& n : Notes)
    if (n.Msg == WM_INITMENUPOPUP) init.push_back(n.OpenLevels);
  EXPECT_EQ(init, (std::vector<size_t>{0, 1}));
  // The hover on entry 5 is announced once, with the highlight, popup and mouse-select flags. The
  // LParam carries the root item's Command.
  EXPECT_EQ(CountNotes(WM_MENUSELECT, MAKEWPARAM(5, MF_HILITE | MF_POPUP | MF_MOUSESELECT),
                       LPARAM(Menu->Items()->Command())),
            1);
}

TEST_F(MenuLoop, TheReleaseOfTheOpeningPressChoosesNothing) {
  // A press on the panel opens the menu under the pointer; its release must not choose.
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(10, 10, 200, 100);
  // The menu opens 5 pixels up and left of the press, so the pointer sits inside the menu and the
  // press's release falls on it.
  panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    TPoint p = panel->ClientToScreen({x, y});
    Menu->Popup(p.X - 5, p.Y - 5);
  };
  Pump();
  bool open = false;
  // The only idle step records that the menu opened, then ends it, so any click must have come
  // from the release.
  Headless().OnIdle([&] {
    open = ActivePopupMenuWindow() != nullptr;
    EndMenu();
  });
  // The press opens the menu inside the panel's handler, and the release arrives while the menu
  // loop runs.
  ClickAt(panel, 40, 40);
  EXPECT_TRUE(open);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuLoop, APressOnASubmenuItemOpensItAtOnce) {
  size_t levels = 0;
  // No clock advance happens here, so a second level can only come from the press itself and not
  // from the hover delay.
  PopupWith(50, 50, {[] { TPoint p = EntryPoint(0, 5); Headless().Click(p.X, p.Y); },
                     [&] { levels = OpenLevels(); }});
  EXPECT_EQ(levels, 2u);
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(MenuLoop, TheMenuFlipsAtTheWorkAreaEdges) {
  // Work area: 1024 x 728 (the task bar takes 40 pixels).
  TRect first, second;
  // 'R' opens Recent, so two menu windows exist when the second step runs.
  PopupWith(1000, 700, {[] { Headless().KeyPress('R'); },
                        [&] {
                          GetWindowRect(PopupMenuWindows().at(0), &first);
                          GetWindowRect(PopupMenuWindows().at(1), &second);
                        }});
  // With no room to the right or below, the menu's bottom-right corner sits on the requested
  // point.
  EXPECT_EQ(first.Right, 1000);   // flipped to the left of the point
  EXPECT_EQ(first.Bottom, 700);   // and above it
  // The submenu lies left of the root window, overlapping it by at most the submenu overlap.
  EXPECT_LE(second.Right, first.Left + detail::kSubmenuOverlap);  // the submenu opens on the left
  EXPECT_LE(second.Bottom, 728);
}

struct TPlaceCase {
  const char* Name;
  TPoint At;
  TPopupAlignment Alignment;
  bool RightToLeft;
  TPoint Expected;
};

// The placement functions are called directly, without windows: a 120 x 80 menu in a 1024 x 728
// work area.
TEST(MenuPlacement, PopupsAndSubmenusStayInTheWorkArea) {
  const TRect work = Rect(0, 0, 1024, 728);
  const TSize size{120, 80};
  // Traces: at y 700, 700 + 80 passes 728, so the top becomes 700 - 80 = 620. At x 1000, 1000 +
  // 120 passes 1024, so the left becomes 880. paRight gives 500 - 120 = 380 and paCenter gives 500
  // - 60 = 440. Right-to-left at x 50 would start at -70, so it opens rightward at 50.
  const TPlaceCase popups[] = {
      {"fits", {100, 100}, paLeft, false, {100, 100}},
      {"bottom edge flips upward", {100, 700}, paLeft, false, {100, 620}},
      {"right edge flips leftward", {1000, 100}, paLeft, false, {880, 100}},
      {"right aligned", {500, 100}, paRight, false, {380, 100}},
      {"centred", {500, 100}, paCenter, false, {440, 100}},
      {"right-to-left opens leftward", {500, 100}, paLeft, true, {380, 100}},
      {"right-to-left at the left edge flips rightward", {50, 100}, paLeft, true, {50, 100}},
  };
  for (const auto& c : popups) {
    SCOPED_TRACE(c.Name);
    TRect r = detail::PlacePopup(c.At, size, c.Alignment, c.RightToLeft, work);
    EXPECT_EQ(r.TopLeft(), c.Expected);
    // Placement only moves the rectangle; the width stays 120.
    EXPECT_EQ(r.Width(), size.cx);
  }
  const int o = detail::kSubmenuOverlap;
  struct TSubCase {
    const char* Name;
    TRect Parent;
    bool RightToLeft;
    int X;
  };
  // The submenu overlaps its parent by o. On the right it starts at the parent's right minus o.
  // When it flips left, its right edge is the parent's left plus o, so its left is that minus 120.
  // Near the left edge, right-to-left would go below 0, so it flips to the parent's right minus o.
  const TSubCase subs[] = {
      {"opens on the right", Rect(100, 100, 220, 300), false, 220 - o},
      {"flips left at the right edge", Rect(900, 100, 1020, 300), false, 900 + o - 120},
      {"right-to-left opens on the left", Rect(500, 100, 620, 300), true, 500 + o - 120},
      {"right-to-left flips right at the left edge", Rect(10, 100, 130, 300), true, 130 - o},
  };
  for (const auto& c : subs) {
    SCOPED_TRACE(c.Name);
    // A 20-pixel item row, inset one pixel from each side of the parent.
    TRect item = Rect(c.Parent.Left + 1, 150, c.Parent.Right - 1, 170);
    EXPECT_EQ(detail::PlaceSubmenu(c.Parent, item, size, c.RightToLeft, work).Left, c.X);
  }
  // A submenu low on the screen moves up; a bar popup without room below opens above its item.
  EXPECT_EQ(detail::PlaceSubmenu(Rect(100, 600, 220, 720), Rect(101, 690, 219, 710), size, false, work).Bottom, 728);
  // The bar item spans 30 to 50, and with room below the popup starts at the item's bottom, 50.
  EXPECT_EQ(detail::PlaceBarPopup(Rect(10, 30, 50, 50), size, false, work).Top, 50);
  // The item ends at 720, and 720 + 80 would pass 728, so the popup opens above with its bottom at
  // the item's top, 700.
  EXPECT_EQ(detail::PlaceBarPopup(Rect(10, 700, 50, 720), size, false, work).Bottom, 700);
}

}  // namespace
}  // namespace qx::test
