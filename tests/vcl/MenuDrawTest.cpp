// Measuring and drawing menu items: sizes with shortcuts, separators, columns and
// owner measuring; owner drawing with the classic states at first show and on
// every selection change, layered or not; radio groups and automatic checks.
#include "MenuTestSupport.h"

namespace qx::test {
namespace {

// A canvas on the screen DC, as the engine measures.
class TScreenCanvas {
 public:
  // The DC member is declared before the canvas, so it is already fetched when the constructor
  // body hands it to the canvas; measurements here use a screen DC, like the engine's.
  TScreenCanvas() : FDC(GetDC(nullptr)) { FCanvas.SetHandle(FDC); }
  // The canvas is detached first, so it never holds a DC that has already gone back to the system.
  ~TScreenCanvas() {
    FCanvas.SetHandle(nullptr);
    ReleaseDC(nullptr, FDC);
  }
  TCanvas* Get() { return &FCanvas; }
  // The menu font, bold for a default item, is set before each measurement, so expected widths
  // follow the same font rule as the code under test.
  int Width(const String& text, bool bold = false) {
    detail::PrepareMenuFont(FCanvas.Font(), bold);
    return FCanvas.TextWidth(text);
  }

 private:
  HDC FDC;
  TCanvas FCanvas;
};

using MenuMeasure = TMenuTest;

// Each expected width is the two fixed columns plus the caption's width without its ampersand. A
// shortcut adds the gap and the shortcut's text. Each height is the system menu row, except the
// separator, which has no width and the fixed line height.
TEST_F(MenuMeasure, ItemSizes) {
  TScreenCanvas canvas;
  const int row = GetSystemMetrics(SM_CYMENU);
  const int plain = detail::kMenuGlyphColumn + detail::kMenuArrowColumn;
  struct TCase {
    const char* Name;
    String Caption;
    TShortCut Keys;
    bool Default;
    bool OwnerMeasured;
    TSize Expected;
  };
  const TCase cases[] = {
      {"caption", u"&Open", 0, false, false, {plain + canvas.Width(u"Open"), row}},
      {"caption and shortcut", u"&Save", ShortCut('S', {ssCtrl}), false, false,
       {plain + canvas.Width(u"Save") + detail::kMenuShortCutGap + canvas.Width(u"Ctrl+S"), row}},
      {"default item measured bold", u"Open", 0, true, false, {plain + canvas.Width(u"Open", true), row}},
      {"separator", u"-", 0, false, false, {0, detail::kMenuLineHeight}},
      // The owner's width gets a check mark's width less one, as classic menus add.
      {"owner measured", u"Big", 0, false, true, {150 + GetSystemMetrics(SM_CXMENUCHECK) - 1, 33}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case gets its own popup menu with a single item, so no case sees another's settings.
    TPopupMenu menu(nullptr);
    auto* item = new TMenuItem(nullptr);
    item->SetCaption(c.Caption);
    item->SetShortCut(c.Keys);
    item->SetDefault(c.Default);
    menu.Items()->Add(item);
    // The measure handler is honoured only on an owner-draw menu; here it asks for 150 by 33.
    if (c.OwnerMeasured) {
      menu.SetOwnerDraw(true);
      item->OnMeasureItem = [](TObject*, TCanvas* target, int& width, int& height) {
        // The handler must get a canvas with a live DC, or it could not measure text itself.
        EXPECT_NE(target->Handle(), nullptr);
        width = 150;
        height = 33;
      };
    }
    TSize size = detail::MeasureMenuItem(item, canvas.Get());
    EXPECT_EQ(size.cx, c.Expected.cx);
    EXPECT_EQ(size.cy, c.Expected.cy);
  }
}

// Five items are added, but the hidden one gets no entry, leaving four. Items in a column share
// the widest one's width, here the long caption. The bar break starts a second column at the top
// padding, one gap to the right. The client height comes from the taller first column: two rows, a
// line and padding at both ends.
TEST_F(MenuMeasure, ALevelStacksItemsAndBreaksStartColumns) {
  TScreenCanvas canvas;
  TMenuItem* root = Menu->Items();
  Add(root, u"One");
  Add(root, u"-");
  Add(root, u"Hidden")->SetVisible(false);
  TMenuItem* second = Add(root, u"A much longer caption");
  Add(root, u"Next column")->SetBreak(mbBarBreak);
  detail::TMenuLayout layout = detail::MeasureMenuLevel(root, canvas.Get());
  ASSERT_EQ(layout.Entries.size(), 4u);
  const int row = GetSystemMetrics(SM_CYMENU);
  const int firstWidth = detail::MeasureMenuItem(second, canvas.Get()).cx;
  EXPECT_EQ(layout.Entries[0].Rect, Rect(0, detail::kMenuPadding, firstWidth, detail::kMenuPadding + row));
  EXPECT_EQ(layout.Entries[1].Rect.Height(), detail::kMenuLineHeight);
  EXPECT_EQ(layout.Entries[2].Rect.Top, detail::kMenuPadding + row + detail::kMenuLineHeight);
  EXPECT_EQ(layout.Entries[3].Rect.Left, firstWidth + detail::kMenuBarBreakGap);
  EXPECT_EQ(layout.Entries[3].Rect.Top, detail::kMenuPadding);
  EXPECT_EQ(layout.Client.cy, 2 * row + detail::kMenuLineHeight + 2 * detail::kMenuPadding);
  // Right to left: the columns change sides.
  Menu->SetBiDiMode(bdRightToLeft);
  // The same level is measured again after the mode change. The first column must then end at the
  // client's right edge, and the break column must start at zero.
  detail::TMenuLayout rtl = detail::MeasureMenuLevel(root, canvas.Get());
  EXPECT_EQ(rtl.Entries[0].Rect.Right, rtl.Client.cx);
  EXPECT_EQ(rtl.Entries[3].Rect.Left, 0);
}

// --- owner drawing

struct TDraw {
  String Caption;
  TOwnerDrawState State;
  TRect Rect;
  HWND Window;
};

// The menu is owner drawn with four items: plain, disabled (the false argument), checked and
// default. Each item's draw handler records its caption, state, rect and target window into Draws.
class MenuOwnerDraw : public TMenuTest {
 protected:
  void SetUp() override {
    TMenuTest::SetUp();
    Menu->SetOwnerDraw(true);
    TMenuItem* root = Menu->Items();
    Add(root, u"&Plain");
    Add(root, u"&Off", false);
    Add(root, u"&Ticked")->SetChecked(true);
    Add(root, u"&Main")->SetDefault(true);
    for (int i = 0; i < root->Count(); ++i)
      root->Items(i)->OnAdvancedDrawItem = [this](TObject* sender, TCanvas* canvas, const TRect& r,
                                                   TOwnerDrawState state) {
        // WindowFromDC shows which window the canvas really paints, so the test can tell that
        // drawing goes to the popup itself.
        Draws.push_back({static_cast<TMenuItem*>(sender)->Caption(), state, r, WindowFromDC(canvas->Handle())});
      };
  }
  std::vector<TDraw> Draws;
};

TEST_F(MenuOwnerDraw, ItemsAreDrawnWithTheirStatesAtFirstShowAndOnEverySelectionChange) {
  struct TCase {
    const char* Name;
    bool Layered;   // a skin makes the menu window layered when it is created
  };
  for (const TCase& c : {TCase{"plain window", false}, TCase{"layered window", true}}) {
    SCOPED_TRACE(c.Name);
    HHOOK hook = nullptr;
    // For the layered case, a thread-local call-window hook adds WS_EX_LAYERED to each popup menu
    // window as it is created. Drawing must then still reach the same handlers.
    if (c.Layered)
      hook = SetWindowsHookEx(
          WH_CALLWNDPROC,
          [&hook](int code, WPARAM w, LPARAM l) {
            auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
            if (cwp->message == WM_CREATE && GetClassName(cwp->hwnd) == kPopupMenuClassName) {
              SetWindowLong(cwp->hwnd, GWL_EXSTYLE, GetWindowLong(cwp->hwnd, GWL_EXSTYLE) | WS_EX_LAYERED);
            }
            return CallNextHookEx(hook, code, w, l);
          },
          nullptr, GetCurrentThreadId());
    Draws.clear();
    std::vector<TDraw> first, down, downDown;
    HWND window = nullptr;
    // The three steps run in turn while the popup is open. Each one takes the draws made since the
    // last step, then presses Down.
    PopupWith(60, 60, {[&] {
                         window = ActivePopupMenuWindow();
                         first = Draws;
                         Draws.clear();
                         Headless().KeyPress(VK_DOWN);
                       },
                       [&] {
                         down = Draws;
                         Draws.clear();
                         Headless().KeyPress(VK_DOWN);
                       },
                       [&] { downDown = Draws; }});
    // Only the layered case set a hook; in the plain case it is still null.
    if (hook) UnhookWindowsHookEx(hook);
    // Every expected state includes odNoAccel, as the menu was opened without the keyboard.
    const TOwnerDrawState accel{odNoAccel};
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first[0].State, accel);
    // A disabled item is reported both disabled and grayed.
    EXPECT_EQ(first[1].State, accel + odDisabled + odGrayed);
    EXPECT_EQ(first[2].State, accel + odChecked);
    EXPECT_EQ(first[3].State, accel + odDefault);
    for (const TDraw& d : first) EXPECT_EQ(d.Window, window);
    // Items stack with no gap: the second starts where the first ends.
    EXPECT_EQ(first[1].Rect.Top, first[0].Rect.Bottom);
    // Down selects the first item: it alone is drawn again, selected.
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0].Caption, u"&Plain");
    EXPECT_EQ(down[0].State, accel + odSelected);
    EXPECT_EQ(down[0].Window, window);
    // The next Down skips the disabled item: the old one loses the selection, the new one gains it.
    ASSERT_EQ(downDown.size(), 2u);
    EXPECT_EQ(downDown[0].Caption, u"&Plain");
    EXPECT_EQ(downDown[0].State, accel);
    EXPECT_EQ(downDown[1].Caption, u"&Ticked");
    EXPECT_EQ(downDown[1].State, accel + odSelected + odChecked);
  }
}

// A hook subclasses each popup menu window at WM_CREATE and logs only the three paint messages.
// The subclass lambda holds seen by reference, so the hook must be removed before seen goes out of
// scope.
TEST_F(MenuOwnerDraw, TheWindowIsPaintedByTheClassicMessagesAndASkinLinkSeesThem) {
  std::vector<UINT> seen;
  HHOOK hook = nullptr;
  hook = SetWindowsHookEx(
      WH_CALLWNDPROC,
      [&](int code, WPARAM w, LPARAM l) {
        auto* cwp = reinterpret_cast<CWPSTRUCT*>(l);
        if (cwp->message == WM_CREATE && GetClassName(cwp->hwnd) == kPopupMenuClassName) {
          SetWindowSubclass(
              cwp->hwnd,
              [&seen](HWND h, UINT m, WPARAM wp, LPARAM lp) {
                if (m == WM_NCPAINT || m == WM_ERASEBKGND || m == WM_PAINT) seen.push_back(m);
                return DefSubclassProc(h, m, wp, lp);
              },
              1);
        }
        return CallNextHookEx(hook, code, w, l);
      },
      nullptr, GetCurrentThreadId());
  // A single empty step shows the menu once, so only its first paint is logged.
  PopupWith(60, 60, {[] {}});
  UnhookWindowsHookEx(hook);
  // WM_PAINT, and from its BeginPaint the frame, then the background.
  EXPECT_EQ(seen, (std::vector<UINT>{WM_PAINT, WM_NCPAINT, WM_ERASEBKGND}));
  // The owner handlers still draw all four items once through that paint.
  EXPECT_EQ(Draws.size(), 4u);
}

// --- checks

TEST_F(TMenuTest, RadioItemsCheckOneOfTheirGroupAndAutoCheckToggles) {
  TMenuItem* root = Menu->Items();
  TMenuItem* a = Add(root, u"A");
  TMenuItem* b = Add(root, u"B");
  TMenuItem* c = Add(root, u"C");
  TMenuItem* other = Add(root, u"D");
  TMenuItem* toggle = Add(root, u"E");
  // A, B and C form radio group 1 and check themselves on a click. D is alone in group 2 and
  // starts checked. E is a plain auto-check item.
  for (TMenuItem* item : {a, b, c}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    item->SetAutoCheck(true);
  }
  other->SetRadioItem(true);
  other->SetGroupIndex(2);
  other->SetChecked(true);
  toggle->SetAutoCheck(true);
  a->SetChecked(true);
  struct TCase {
    const char* Name;
    TMenuItem* Clicked;
    std::vector<bool> Checked;  // a, b, c, other, toggle
  };
  // The cases run in order on shared items, so each expected row follows from the one before.
  // Clicking B twice leaves it checked; E flips each time.
  const TCase cases[] = {
      {"b takes the group's check", b, {false, true, false, true, false}},
      {"clicking the checked radio item keeps it", b, {false, true, false, true, false}},
      {"c takes it from b", c, {false, false, true, true, false}},
      {"a plain auto-check item toggles on", toggle, {false, false, true, true, true}},
      {"and off", toggle, {false, false, true, true, false}},
  };
  for (const TCase& cs : cases) {
    SCOPED_TRACE(cs.Name);
    const int index = root->IndexOf(cs.Clicked);
    // The index is captured by value because the step runs later, inside the popup loop.
    PopupWith(40, 40, {[index] {
      TPoint p = EntryPoint(0, index);
      Headless().Click(p.X, p.Y);
    }});
    EXPECT_EQ((std::vector<bool>{a->Checked(), b->Checked(), c->Checked(), other->Checked(), toggle->Checked()}),
              cs.Checked);
  }
  // Checking in code follows the same rule; a radio item without AutoCheck is left to its handler.
  a->SetChecked(true);
  EXPECT_FALSE(c->Checked());
  EXPECT_TRUE(other->Checked());
  // Without AutoCheck, a click on D does not check it, yet the click still reaches the Clicks log.
  other->SetAutoCheck(false);
  other->SetChecked(false);
  PopupWith(40, 40, {[&] {
    TPoint p = EntryPoint(0, root->IndexOf(other));
    Headless().Click(p.X, p.Y);
  }});
  EXPECT_FALSE(other->Checked());
  EXPECT_EQ(Clicks.back(), u"D");
}

}  // namespace
}  // namespace qx::test
