// Sending, posting and the loops: retrieval order, nested sends, modal loops
// that destroy their own window, the headless idle rule, quit.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

using TMessageLoop = TWinTest;

TEST_F(TMessageLoop, PostedBeforeInputBeforePaintBeforeTimers) {
  HWND w = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 50, 50), clRed32);
  Screen().ProcessMessages();
  SetTimer(w, 1, 10);
  Sleep(20);                     // the timer is due
  InvalidateRect(w, nullptr, FALSE);
  SetCursorPos(5, 5);            // queues a pointer move
  PostMessage(w, WM_USER, 0, 0);
  std::vector<UINT> order;
  MSG msg;
  while (order.size() < 4 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.hwnd == w) order.push_back(msg.message);
    DispatchMessage(&msg);
  }
  EXPECT_EQ(MessageNames(order), MessageNames({WM_USER, WM_MOUSEMOVE, WM_PAINT, WM_TIMER}));
}

TEST_F(TMessageLoop, SendIsSynchronousAndReentrant) {
  HWND a = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  HWND b = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  std::vector<std::string> trace;
  Handle(a, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_USER) return std::nullopt;
    trace.push_back("a" + std::to_string(w));
    if (w < 3) return SendMessage(b, WM_USER, w + 1, 0) + 1;
    return 100;
  });
  Handle(b, [&](HWND, UINT m, WPARAM w, LPARAM) -> std::optional<LRESULT> {
    if (m != WM_USER) return std::nullopt;
    trace.push_back("b" + std::to_string(w));
    return SendMessage(a, WM_USER, w + 1, 0) + 10;
  });
  // a0 -> b1 -> a2 -> b3 -> a4, each answer built on the one below it.
  EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 100 + 10 + 1 + 10 + 1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a0", "b1", "a2", "b3", "a4"}));
}

// A modal loop in the style of a modal form: runs until its window is gone or a result is set.
int RunModal(HWND window, int& result) {
  EnableWindow(GetWindow(window, GW_OWNER), FALSE);
  MSG msg;
  while (IsWindow(window) && result == 0) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return result;
}

TEST_F(TMessageLoop, ModalLoopSurvivesItsWindowBeingDestroyed) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 400, 300));
  HWND dialog = Create(WS_POPUP | WS_VISIBLE | WS_CAPTION, Bounds(50, 50, 200, 100), owner);
  int result = 0;
  // The dialog closes itself when it is clicked: WM_LBUTTONDOWN destroys it from inside the loop.
  Handle(dialog, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_LBUTTONDOWN) {
      EnableWindow(owner, TRUE);
      DestroyWindow(h);
      return 0;
    }
    return std::nullopt;
  });
  Screen().OnIdle([] { Headless().Click(100, 100); });
  RunModal(dialog, result);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(Screen().PendingIdleCallbacks(), 0u);
}

TEST_F(TMessageLoop, ClicksOnTheDisabledOwnerAreEatenDuringTheModalLoop) {
  HWND owner = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(0, 0, 400, 300));
  HWND dialog = Create(WS_POPUP | WS_VISIBLE, Bounds(250, 200, 100, 50), owner);
  int result = 0;
  Screen().OnIdle([] { Headless().Click(20, 100); });  // on the owner, disabled
  Screen().OnIdle([&] {
    PostMessage(dialog, WM_USER, 0, 0);
    result = 7;
  });
  EXPECT_EQ(RunModal(dialog, result), 7);
  EXPECT_TRUE(Messages(owner, {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}).empty());
  EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(TMessageLoop, IdleHeadlessLoopThrowsInsteadOfHanging) {
  Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
  Screen().ProcessMessages();
  MSG msg;
  EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), Exception);
  // With a timer pending the clock moves to it instead.
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  uint64_t before = GetTickCount64();
  SetTimer(w, 5, 250);
  ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, UINT(WM_TIMER));
  EXPECT_EQ(GetTickCount64() - before, 250u);
  // A loop with nothing but a repeating timer gives up after the idle limit.
  Screen().SetIdleAdvanceLimit(1000);
  int ticks = 0;
  auto spin = [&] {
    for (;;) {
      GetMessage(&msg, nullptr, 0, 0);
      ++ticks;
    }
  };
  EXPECT_THROW(spin(), Exception);
  EXPECT_GT(ticks, 0);
}

TEST_F(TMessageLoop, QuitEndsGetMessageAfterPostedMessages) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  PostQuitMessage(3);
  PostMessage(w, WM_USER, 0, 0);
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, UINT(WM_USER));
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.message, UINT(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(TMessageLoop, PeekNoRemoveLeavesTheMessageAndFiltersApply) {
  HWND a = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  HWND b = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  MSG msg;
  EXPECT_TRUE(PeekMessage(&msg, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER + 2));
  EXPECT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, b);
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, UINT(WM_USER + 1));
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(RegisterWindowMessage(u"TaskbarCreated"), RegisterWindowMessage(u"TaskbarCreated"));
  EXPECT_GE(RegisterWindowMessage(u"TaskbarCreated"), 0xC000u);
}

}  // namespace
}  // namespace qx::test
