// Input routing: mouse messages and key state, capture and mouse-leave
// tracking, double clicks, activation and focus (including popups that do not
// activate), the keyboard, the wheel, cursors and dropped files.
#include "WinTestSupport.h"

#include "platform/win/DropHandle.h"

namespace qx::test {
namespace {

using TInput = TWinTest;

TEST_F(TInput, MouseMessagesCarryClientCoordinatesAndKeyState) {
  // top is at screen (100,100), so the child's client origin is at screen (150,140).
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 200));
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(50, 40, 80, 80), top);
  // (160,150) is child client (10,10). The move is logged before Shift and the button go down, so
  // its wParam is 0.
  Screen().MoveMouse(160, 150);
  Screen().KeyDown(VK_SHIFT);
  Screen().Press();
  // (161,152) is child client (11,12). The button and Shift are both down now, so wParam has both
  // bits.
  Screen().MoveMouse(161, 152);
  auto moves = Entries(child, WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].LParam, MAKELPARAM(10, 10));
  EXPECT_EQ(moves[0].WParam, 0u);
  EXPECT_EQ(moves[1].LParam, MAKELPARAM(11, 12));
  EXPECT_EQ(moves[1].WParam, MK_LBUTTON | MK_SHIFT);
  EXPECT_EQ(Entries(child, WM_LBUTTONDOWN).at(0).WParam, MK_LBUTTON | MK_SHIFT);
  // A negative GetKeyState value means the high bit is set, that is, the key is down.
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0);
  Screen().Release();
  Screen().KeyUp(VK_SHIFT);
  EXPECT_GE(GetKeyState(VK_LBUTTON), 0);
  EXPECT_EQ(Entries(child, WM_LBUTTONUP).at(0).WParam, MK_SHIFT);  // shift was still down
  // Mouse messages go only to the child under the pointer; its parent top gets none of them.
  EXPECT_TRUE(Messages(top, {WM_LBUTTONDOWN, WM_MOUSEMOVE}).empty());
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p, (POINT{161, 152}));
}

TEST_F(TInput, CaptureKeepsThePointerAndDelaysTheLeave) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  // a covers x 0 to 99 and b covers x 200 to 299, so (250,50) is over b.
  HWND b = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  Screen().MoveMouse(50, 50);
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = a;
  ASSERT_TRUE(TrackMouseEvent(&tme));
  Screen().Press();
  SetCapture(a);
  EXPECT_EQ(GetCapture(), a);
  Screen().MoveMouse(250, 50);
  // a's client origin is the screen origin, so (250,50) goes into lParam unchanged.
  EXPECT_EQ(Entries(a, WM_MOUSEMOVE).back().LParam, MAKELPARAM(250, 50));  // captured: still a's, in a's coordinates
  EXPECT_TRUE(Messages(b, {WM_MOUSEMOVE}).empty());
  EXPECT_TRUE(Messages(a, {WM_MOUSELEAVE}).empty());
  Screen().Release();
  ReleaseCapture();
  // Only once the capture is released does the pointer count as over b again: a gets its delayed
  // WM_MOUSELEAVE and b gets one move.
  Screen().ProcessMessages();
  EXPECT_EQ(Messages(a, {WM_CAPTURECHANGED}).size(), 1u);
  EXPECT_EQ(Messages(a, {WM_MOUSELEAVE}).size(), 1u);
  EXPECT_EQ(Messages(b, {WM_MOUSEMOVE}).size(), 1u);
  // Taking the capture from another window tells the loser who took it.
  SetCapture(a);
  SetCapture(b);
  // The lParam of WM_CAPTURECHANGED is the handle id of the window that took the capture, here b.
  EXPECT_EQ(Entries(a, WM_CAPTURECHANGED).back().LParam, LPARAM(IdFromHandle(b)));
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  // While captured, a press anywhere on the screen, even on no window, comes to the capture
  // (this is how a drop-down notices a click outside itself).
  SetCapture(b);
  HWND foreground = GetForegroundWindow();
  ASSERT_NE(foreground, nullptr);
  ClearLog();
  Screen().Click(700, 700);
  ASSERT_EQ(Entries(b, WM_LBUTTONDOWN).size(), 1u);
  // (700,700) lies outside every window. b's client origin is screen (200,0), so the press is
  // reported at client (500,700).
  EXPECT_EQ(Entries(b, WM_LBUTTONDOWN)[0].LParam, MAKELPARAM(500, 700));
  EXPECT_EQ(GetForegroundWindow(), foreground);  // the press did not deactivate the application
  ReleaseCapture();
}

TEST_F(TInput, DisablingCancelsTheModeAndPressesNotifyTheParents) {
  // Geometry: panel starts at screen (10,10) and button at screen (30,30). A click at (40,40) hits
  // the button at its client (10,10).
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
  HWND panel = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 150, 150), top);
  HWND button = Create(WS_CHILD | WS_VISIBLE, Bounds(20, 20, 50, 30), panel);
  Screen().Click(40, 40);
  auto notice = Entries(top, WM_PARENTNOTIFY);
  // Each ancestor is told with coordinates in its own client area: (40,40) for top and (30,30) for
  // panel.
  ASSERT_EQ(notice.size(), 3u);  // the panel's and the button's creation, then the press
  // Drops the two creation notices, leaving only the one for the press.
  notice.erase(notice.begin(), notice.begin() + 2);
  EXPECT_EQ(LOWORD(notice[0].WParam), WM_LBUTTONDOWN);
  EXPECT_EQ(notice[0].LParam, MAKELPARAM(40, 40));
  // Index 0 is the button's creation notice and index 1 is the press.
  EXPECT_EQ(Entries(panel, WM_PARENTNOTIFY).at(1).LParam, MAKELPARAM(30, 30));
  SetCapture(button);
  ClearLog();
  EnableWindow(button, FALSE);
  // Disabling the window that holds the capture sends these three messages in this order, and
  // leaves no capture.
  EXPECT_EQ(MessageNames(Messages(button, {WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE})),
            MessageNames({WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}));
  EXPECT_EQ(GetCapture(), nullptr);
  // A disabled child is skipped by hit testing: its parent gets the press.
  Screen().Click(40, 40);
  EXPECT_TRUE(Messages(button, {WM_LBUTTONDOWN}).empty());
  EXPECT_EQ(Messages(panel, {WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(TInput, MouseLeaveTrackingRules) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 200, 200));
  RECT client;
  GetClientRect(w, &client);
  POINT inside{50, 50};
  ClientToScreen(w, &inside);
  // Each case moves the pointer to Start, starts tracking with Flags, then moves to Then. Expected
  // is the single leave message that should arrive, if any.
  struct TCase {
    const char* Name;
    DWORD Flags;
    POINT Start;
    POINT Then;
    UINT Expected;  // 0: nothing
  };
  // {100,10} is a screen point near the top of the window, outside the client area, and the cases
  // treat it as frame or caption. TME_NONCLIENT tracks that area and is answered with
  // WM_NCMOUSELEAVE.
  const TCase cases[] = {
      {"leaving the client", TME_LEAVE, inside, {500, 500}, WM_MOUSELEAVE},
      {"client to frame", TME_LEAVE, inside, {100, 10}, WM_MOUSELEAVE},
      {"caption to client", TME_LEAVE | TME_NONCLIENT, {100, 10}, inside, WM_NCMOUSELEAVE},
      {"not over the window", TME_LEAVE, {500, 500}, {500, 501}, WM_MOUSELEAVE},
      {"staying inside", TME_LEAVE, inside, {inside.X + 5, inside.Y}, 0},
  };
  for (const auto& c : cases) {
    Screen().MoveMouse(c.Start.X, c.Start.Y);
    // The log is cleared before tracking starts, so messages from the move to Start don't count.
    ClearLog();
    TRACKMOUSEEVENT tme;
    tme.dwFlags = c.Flags;
    tme.hwndTrack = w;
    TrackMouseEvent(&tme);
    Screen().MoveMouse(c.Then.X, c.Then.Y);
    auto got = Messages(w, {WM_MOUSELEAVE, WM_NCMOUSELEAVE});
    EXPECT_EQ(MessageNames(got), MessageNames(c.Expected ? std::vector<UINT>{c.Expected} : std::vector<UINT>{}))
        << c.Name;
    // Cancelling after each case makes sure no tracking is carried into the next one.
    tme.dwFlags = TME_CANCEL | TME_LEAVE;
    TrackMouseEvent(&tme);
  }
  // A cancelled tracking posts nothing.
  Screen().MoveMouse(inside.X, inside.Y);
  ClearLog();
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_LEAVE;
  tme.hwndTrack = w;
  TrackMouseEvent(&tme);
  tme.dwFlags = TME_LEAVE | TME_CANCEL;
  TrackMouseEvent(&tme);
  Screen().MoveMouse(600, 600);
  EXPECT_TRUE(Messages(w, {WM_MOUSELEAVE}).empty());
}

TEST_F(TInput, HoverIsReportedAfterTheHoverTime) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  Screen().MoveMouse(10, 10);
  TRACKMOUSEEVENT tme;
  tme.dwFlags = TME_HOVER;
  tme.hwndTrack = w;
  // The countdown reaches 300 ms only at the third AdvanceClock: 200 + 99 = 299 is still one
  // short, and +1 makes 300.
  tme.dwHoverTime = 300;
  TrackMouseEvent(&tme);
  Screen().AdvanceClock(200);
  Screen().MoveMouse(11, 10);  // within the hover rectangle: the countdown goes on
  Screen().AdvanceClock(99);
  EXPECT_TRUE(Messages(w, {WM_MOUSEHOVER}).empty());
  Screen().AdvanceClock(1);
  ASSERT_EQ(Messages(w, {WM_MOUSEHOVER}).size(), 1u);
  // The hover point is in client coordinates, which equal screen coordinates here because w is at
  // the origin.
  EXPECT_EQ(Entries(w, WM_MOUSEHOVER)[0].LParam, MAKELPARAM(11, 10));
  Screen().AdvanceClock(1000);
  // One report ends the hover tracking; another 1000 ms brings no second message.
  EXPECT_EQ(Messages(w, {WM_MOUSEHOVER}).size(), 1u);
}

TEST_F(TInput, DoubleClicksNeedTheClassStyleTimeAndDistance) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  struct TCase {
    const char* Name;
    bool ClassDoubleClicks;
    uint64_t Gap;
    int Dx;
    UINT Second;
  };
  const TCase cases[] = {
      {"quick and close", true, 100, 0, WM_LBUTTONDBLCLK},
      {"at the limit", true, GetDoubleClickTime(), 2, WM_LBUTTONDBLCLK},
      {"too slow", true, GetDoubleClickTime() + 1, 0, WM_LBUTTONDOWN},
      {"too far", true, 10, 3, WM_LBUTTONDOWN},
      {"class without CS_DBLCLKS", false, 10, 0, WM_LBUTTONDOWN},
  };
  for (const auto& c : cases) {
    // Setting the class style between cases turns double clicks on or off for the same window.
    SetClassLongPtr(w, GCL_STYLE, c.ClassDoubleClicks ? CS_DBLCLKS : 0);
    // The 5000 ms gap keeps the previous case's last click from pairing with this case's first.
    Screen().AdvanceClock(5000);
    ClearLog();
    Screen().Click(20, 20);
    Screen().AdvanceClock(c.Gap);
    Screen().Click(20 + c.Dx, 20);
    auto got = Messages(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK});
    EXPECT_EQ(MessageNames(got), MessageNames({WM_LBUTTONDOWN, c.Second})) << c.Name;
  }
  // A third quick click starts over.
  SetClassLongPtr(w, GCL_STYLE, CS_DBLCLKS);
  Screen().AdvanceClock(5000);
  ClearLog();
  // The second click becomes the double click, and the third starts a new pair as a plain down.
  for (int i = 0; i < 3; ++i) Screen().Click(20, 20);
  EXPECT_EQ(MessageNames(Messages(w, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK})),
            MessageNames({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(TInput, ClickActivatesAndMovesTheFocus) {
  HWND a = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND b = Create(WS_POPUP | WS_VISIBLE, Bounds(200, 0, 100, 100));
  // bChild spans screen (210,10) to (259,59), so the click at (220,20) lands on it.
  HWND bChild = Create(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 50, 50), b);
  SetActiveWindow(a);
  EXPECT_EQ(GetFocus(), a);
  ClearLog();
  Screen().Click(220, 20);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetForegroundWindow(), b);
  // The window losing activation gets these three messages in this order.
  EXPECT_EQ(MessageNames(Messages(a, {WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS})),
            MessageNames({WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS}));
  auto act = Entries(b, WM_ACTIVATE);
  ASSERT_EQ(act.size(), 1u);
  EXPECT_EQ(LOWORD(act[0].WParam), WA_CLICKACTIVE);
  // The newly active window is told which window lost activation, with WA_CLICKACTIVE in the low
  // word.
  EXPECT_EQ(act[0].LParam, LPARAM(IdFromHandle(a)));
  EXPECT_EQ(Entries(bChild, WM_MOUSEACTIVATE).size(), 1u);
  EXPECT_EQ(Entries(bChild, WM_LBUTTONDOWN).size(), 1u);
  // Focus to a child of an inactive window activates that window first.
  SetFocus(a);
  ClearLog();
  // SetFocus returns the window that had the focus before the call.
  EXPECT_EQ(SetFocus(bChild), a);
  EXPECT_EQ(GetActiveWindow(), b);
  EXPECT_EQ(GetFocus(), bChild);
  EXPECT_EQ(Messages(a, {WM_KILLFOCUS}).size(), 1u);
  EXPECT_EQ(Messages(bChild, {WM_SETFOCUS}).size(), 1u);
  // A click on the desktop deactivates the application.
  ClearLog();
  // (600,600) is over no window. The click clears the foreground and the focus, and b gets
  // WM_ACTIVATEAPP with FALSE.
  Screen().Click(600, 600);
  EXPECT_EQ(GetForegroundWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Entries(b, WM_ACTIVATEAPP).at(0).WParam, WPARAM(FALSE));
}

TEST_F(TInput, PopupsThatDoNotActivate) {
  HWND form = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 300, 300));
  struct TCase {
    const char* Name;
    DWORD ExStyle;
    LRESULT Answer;  // 0: the default answer
    bool GetsButton;
  };
  const TCase cases[] = {
      {"MA_NOACTIVATE", 0, MA_NOACTIVATE, true},
      {"MA_NOACTIVATEANDEAT", 0, MA_NOACTIVATEANDEAT, false},
      {"WS_EX_NOACTIVATE", WS_EX_NOACTIVATE, 0, true},
  };
  for (const auto& c : cases) {
    // The popup is topmost and owned by form. Without a visible style it stays hidden until the
    // ShowWindow below.
    HWND popup = Create(WS_POPUP, Bounds(400, 0, 100, 100), form, c.ExStyle | WS_EX_TOPMOST);
    if (c.Answer) {
      // The answer is copied so the handler doesn't refer to the loop's case once that iteration
      // ends.
      LRESULT answer = c.Answer;
      Handle(popup, [answer](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m == WM_MOUSEACTIVATE) return answer;
        return std::nullopt;
      });
    }
    // The WS_EX_NOACTIVATE case is shown with plain SW_SHOW; its style alone has to keep form
    // active.
    ShowWindow(popup, c.ExStyle ? SW_SHOW : SW_SHOWNA);
    EXPECT_EQ(GetActiveWindow(), form) << c.Name;
    Screen().Click(450, 50);
    EXPECT_EQ(GetActiveWindow(), form) << c.Name;
    EXPECT_EQ(GetFocus(), form) << c.Name;
    // MA_NOACTIVATEANDEAT also throws away the press; the other two answers let it through.
    EXPECT_EQ(Entries(popup, WM_LBUTTONDOWN).size(), c.GetsButton ? 1u : 0u) << c.Name;
    EXPECT_TRUE(Messages(form, {WM_KILLFOCUS}).empty()) << c.Name;
    DestroyWindow(popup);
    ClearLog();
  }
}

TEST_F(TInput, KeysGoToTheFocusWithTheClassicBits) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND edit = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 20), top);
  SetFocus(edit);
  // 0x1E is the scan code. It goes into bits 16 to 23 of lParam, and the repeat count of 1 goes
  // into the low word.
  Screen().KeyDown('A', 0x1E);
  Screen().KeyDown('A', 0x1E);  // auto-repeat
  Screen().KeyUp('A', 0x1E);
  auto downs = Entries(edit, WM_KEYDOWN);
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0].LParam, LPARAM(0x001E0001));
  EXPECT_EQ(downs[1].LParam, LPARAM(0x401E0001));  // previous state: down
  // On key up, bit 30 (previous state down) and bit 31 (released) are both set.
  EXPECT_EQ(Entries(edit, WM_KEYUP).at(0).LParam, LPARAM(0xC01E0001));
  Screen().KeyDown(VK_MENU);
  Screen().KeyDown(VK_F4, 0x3E);
  // The first WM_SYSKEYDOWN is Alt itself. The second is F4 pressed with Alt down.
  ASSERT_EQ(Entries(edit, WM_SYSKEYDOWN).size(), 2u);
  EXPECT_EQ(Entries(edit, WM_SYSKEYDOWN)[1].LParam & (LPARAM(1) << 29), LPARAM(1) << 29);  // context: Alt held
  Screen().KeyUp(VK_F4);
  Screen().KeyUp(VK_MENU);
  // The key messages went to edit, yet the top-level window that holds it is the one closed.
  EXPECT_FALSE(IsWindow(top));  // Alt+F4 closed the window through SC_CLOSE
}

TEST_F(TInput, TypedTextAndInputMethodResults) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  Screen().Type(u"ab\r");
  Screen().KeyDown(VK_CONTROL);
  Screen().KeyPress('C');
  Screen().KeyUp(VK_CONTROL);
  Screen().Compose(u"中文");
  String chars;
  // Each WM_CHAR carries one UTF-16 unit in wParam. Ctrl+C arrives as 0x03, and the composed text
  // arrives as ordinary characters.
  for (const auto& e : Entries(top, WM_CHAR)) chars += char16_t(e.WParam);
  EXPECT_EQ(chars, String(u"ab\r\x03中文"));
  // Typed with Alt: WM_SYSCHAR with the Alt context bit, which accelerators and menus read.
  Screen().KeyDown(VK_MENU);
  Screen().Type(u"f");
  Screen().KeyUp(VK_MENU);
  const auto sys = Entries(top, WM_SYSCHAR);
  ASSERT_EQ(sys.size(), 1u);
  EXPECT_EQ(sys[0].WParam, WPARAM(u'f'));
  EXPECT_EQ(sys[0].LParam & (LPARAM(1) << 29), LPARAM(1) << 29);
  EXPECT_EQ(MessageNames(Messages(top, {WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION})),
            MessageNames({WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, WM_IME_ENDCOMPOSITION}));
}

TEST_F(TInput, WheelGoesToTheFocusAndBubblesToTheParent) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 20), top);
  // WS_EX_NOACTIVATE keeps this window from taking the focus from child while the pointer is over
  // it.
  HWND other = Create(WS_POPUP | WS_VISIBLE, Bounds(300, 300, 50, 50), nullptr, WS_EX_NOACTIVATE);
  SetFocus(child);
  Screen().MoveMouse(320, 320);  // over another window: the wheel still goes to the focus
  Screen().Wheel(-WHEEL_DELTA);
  auto wheel = Entries(child, WM_MOUSEWHEEL);
  ASSERT_EQ(wheel.size(), 1u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(wheel[0].WParam), -WHEEL_DELTA);
  // Unlike button messages, the wheel's lParam holds screen coordinates, (320,320).
  EXPECT_EQ(wheel[0].LParam, MAKELPARAM(320, 320));
  // child's default handling passes the unhandled wheel message on to its parent, so top gets it
  // once as well.
  EXPECT_EQ(Entries(top, WM_MOUSEWHEEL).size(), 1u);
  EXPECT_TRUE(Messages(other, {WM_MOUSEWHEEL}).empty());
  // true makes the wheel horizontal, reported as WM_MOUSEHWHEEL.
  Screen().Wheel(WHEEL_DELTA, true);
  EXPECT_EQ(Entries(child, WM_MOUSEHWHEEL).size(), 1u);
}

TEST_F(TInput, CursorFollowsTheHitCode) {
  HWND w = Create(WS_POPUP | WS_VISIBLE | WS_THICKFRAME, Bounds(100, 100, 200, 200));
  Screen().MoveMouse(150, 150);
  // NativeCursor reports the cursor the back end was told to show, which follows the hit code
  // under the pointer.
  EXPECT_EQ(Native().NativeCursor(), IDC_ARROW);
  EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
  // x 101 is on the left sizing border of the WS_THICKFRAME window, and (101,101) is its top-left
  // corner.
  Screen().MoveMouse(101, 150);
  EXPECT_EQ(Native().NativeCursor(), IDC_SIZEWE);
  Screen().MoveMouse(101, 101);
  EXPECT_EQ(Native().NativeCursor(), IDC_SIZENWSE);
  EXPECT_EQ(LoadCursor(nullptr, 12345), nullptr);
  (void)w;
}

TEST_F(TInput, DroppedFilesReachTheWindowThatAcceptsThem) {
  HWND top = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200), nullptr, WS_EX_ACCEPTFILES);
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(50, 50, 50, 50), top);
  HDROP seen = nullptr;
  detail::TDropList copy;
  Handle(top, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_DROPFILES) {
      seen = HandleFromId<HDROP>(wp);
      // The list is copied before the handle is freed. Afterwards FindDropHandle no longer finds
      // it.
      if (const auto* list = detail::FindDropHandle(seen)) copy = *list;
      detail::FreeDropHandle(seen);
      return 0;
    }
    return std::nullopt;
  });
  // (60,70) is over child, which lacks WS_EX_ACCEPTFILES, so the drop goes to its ancestor top.
  Screen().DropFiles({60, 70}, {u"/tmp/a.png", u"/tmp/图.jpg"});
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(copy.Files, (std::vector<String>{u"/tmp/a.png", u"/tmp/图.jpg"}));
  EXPECT_EQ(copy.Point, (TPoint{60, 70}));
  EXPECT_EQ(detail::FindDropHandle(seen), nullptr);
  EXPECT_TRUE(Messages(child, {WM_DROPFILES}).empty());
}

}  // namespace
}  // namespace qx::test
