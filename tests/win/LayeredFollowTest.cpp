// Layered windows that follow their owner (the border and shadow windows around
// a skinned form): right below the owner in the z-order whatever raises or shows
// it, never activated, clicks through the transparent ones; and DeferWindowPos,
// which moves them in one batch.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

class TLayeredFollow : public TWinTest {
 protected:
  void SetUp() override {
    TWinTest::SetUp();
    Other = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(500, 100, 200, 200), 0xFF0000FF);
    Form = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(200, 200, 300, 200), 0xFF00FF00);
    // A click-through shadow and a solid border piece, both owned by the form.
    Shadow = Create(WS_POPUP, Bounds(190, 190, 320, 220), Form, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW);
    Piece = Create(WS_POPUP, Bounds(200, 400, 300, 20), Form, WS_EX_LAYERED | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW);
    SetLayeredWindowAttributes(Shadow, 0, 100, LWA_ALPHA);
    SetLayeredWindowAttributes(Piece, 0, 255, LWA_ALPHA);
    ShowWindow(Shadow, SW_SHOWNOACTIVATE);
    ShowWindow(Piece, SW_SHOWNOACTIVATE);
  }

  // The windows in z-order, topmost first, as the window system and the back end see them.
  std::vector<HWND> ZOrder() {
    std::vector<HWND> z;
    for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT)) z.push_back(h);
    EXPECT_EQ(z, Native().NativeZOrder());
    return z;
  }

  HWND Other = nullptr, Form = nullptr, Shadow = nullptr, Piece = nullptr;
};

TEST_F(TLayeredFollow, FollowersStayRightBelowTheirOwner) {
  // Among themselves the followers keep their order (the piece was shown last).
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{Form, Piece, Shadow, Other}));
  // Raised by a click, by a call, or asked to go to the top themselves: still right below.
  Screen().Click(600, 150);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{Other, Form, Piece, Shadow}));
  Screen().Click(350, 300);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{Form, Piece, Shadow, Other}));
  BringWindowToTop(Other);
  SetWindowPos(Piece, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{Other, Form, Piece, Shadow}));
  // The owner hidden and shown again: the followers come back below it.
  ShowWindow(Form, SW_HIDE);
  ShowWindow(Form, SW_SHOW);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{Form, Piece, Shadow, Other}));
}

TEST_F(TLayeredFollow, FollowersAreNeverActivatedAndTheShadowLetsClicksThrough) {
  HWND active = GetActiveWindow();
  ASSERT_EQ(active, Form);
  ClearLog();
  // The solid piece gets the click but not the activation.
  Screen().Click(350, 410);
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_EQ(Messages(Piece, {WM_LBUTTONDOWN}).size(), 1u);
  ShowWindow(Piece, SW_SHOW);
  SetActiveWindow(Shadow);
  EXPECT_EQ(GetActiveWindow(), active);
  EXPECT_TRUE(Messages(Piece, {WM_ACTIVATE, WM_NCACTIVATE}).empty());
  EXPECT_TRUE(Messages(Shadow, {WM_ACTIVATE, WM_NCACTIVATE}).empty());
  EXPECT_EQ(Native().NativeActive(), Form);
  // A press on the shadow's edge outside the form reaches the desktop; one over the form, the form.
  ClearLog();
  Screen().Click(195, 300);
  Screen().Click(250, 250);
  EXPECT_TRUE(Messages(Shadow, {WM_LBUTTONDOWN, WM_NCLBUTTONDOWN}).empty());
  EXPECT_EQ(Messages(Form, {WM_LBUTTONDOWN}).size(), 1u);
}

TEST_F(TLayeredFollow, DeferWindowPosMovesTheBatchInOnePass) {
  const int batchesBefore = Native().BoundsBatchCount();
  HDWP batch = BeginDeferWindowPos(2);
  ASSERT_NE(batch, nullptr);
  batch = DeferWindowPos(batch, Shadow, Form, 90, 90, 320, 220, SWP_NOACTIVATE);
  batch = DeferWindowPos(batch, Piece, nullptr, 100, 300, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  // A second entry for a window replaces its first.
  batch = DeferWindowPos(batch, Piece, nullptr, 100, 301, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
  ASSERT_NE(batch, nullptr);
  ClearLog();
  EXPECT_TRUE(EndDeferWindowPos(batch));
  EXPECT_EQ(Native().BoundsBatchCount(), batchesBefore + 1);
  EXPECT_EQ(Native().LastBoundsBatch(),
            (std::vector<std::pair<HWND, TRect>>{{Shadow, Bounds(90, 90, 320, 220)}, {Piece, Bounds(100, 301, 300, 20)}}));
  EXPECT_EQ(Native().NativeBounds(Piece), Bounds(100, 301, 300, 20));
  EXPECT_EQ(Messages(Piece, {WM_WINDOWPOSCHANGED}).size(), 1u);
  EXPECT_EQ(ZOrder(), (std::vector<HWND>{Form, Shadow, Piece, Other}));  // placed right after the form
  EXPECT_FALSE(EndDeferWindowPos(batch));  // a batch is applied once

  // A stale window gives the batch up; a window that goes while the batch is applied is skipped.
  HWND gone = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  DestroyWindow(gone);
  batch = BeginDeferWindowPos(1);
  EXPECT_EQ(DeferWindowPos(batch, gone, nullptr, 0, 0, 5, 5, SWP_NOZORDER), nullptr);
  EXPECT_FALSE(EndDeferWindowPos(batch));
  Handle(Shadow, [this](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_WINDOWPOSCHANGING) DestroyWindow(Piece);
    return std::nullopt;
  });
  batch = BeginDeferWindowPos(2);
  batch = DeferWindowPos(batch, Shadow, nullptr, 10, 10, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  batch = DeferWindowPos(batch, Piece, nullptr, 20, 20, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  EXPECT_TRUE(EndDeferWindowPos(batch));
  EXPECT_FALSE(IsWindow(Piece));
  EXPECT_EQ(Native().LastBoundsBatch(), (std::vector<std::pair<HWND, TRect>>{{Shadow, Bounds(10, 10, 320, 220)}}));
}

}  // namespace
}  // namespace qx::test
