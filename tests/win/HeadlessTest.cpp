// The headless back end on its own (events, clock, waits) and the driver that
// runs a window system on it.
#include <gtest/gtest.h>

#include "WinTestSupport.h"
#include "platform/gfx/Exception.h"
#include "platform/win/WindowSystem.h"

namespace qx::test {
namespace {

// The back end needs no window system: what it is told and what it delivers go
// through the TBackend interface and the sink alone.
TEST(THeadlessBackend, DeliversEventsAndKeepsItsPointerWithoutAWindowSystem) {
  THeadlessScreen screen;
  std::vector<TBackendEvent::Kind> seen;
  screen.SetEventSink([&](const TBackendEvent& e) { seen.push_back(e.Type); });

  screen.SetScreen(640, 480);
  TBackendEvent move;
  move.Type = TBackendEvent::PointerMove;
  move.Point = {5, 6};
  screen.Deliver(move);
  EXPECT_EQ(screen.Pointer(), Point(5, 6));
  EXPECT_EQ(screen.CursorPos(), Point(5, 6));

  HWND window = HandleFromId<HWND>(0x10);
  TNativeWindowDesc desc;
  desc.Handle = window;
  desc.Bounds = Bounds(0, 0, 10, 10);
  screen.CreateNativeWindow(desc);
  screen.SetNativeShowState(window, TNativeShowState::Normal, true);
  EXPECT_EQ(screen.NativeActive(), window);
  TBackendEvent out;
  out.Type = TBackendEvent::FocusOut;
  screen.Deliver(out);
  EXPECT_EQ(screen.NativeActive(), nullptr);

  EXPECT_EQ(seen, (std::vector<TBackendEvent::Kind>{TBackendEvent::DisplayChanged, TBackendEvent::PointerMove,
                                                     TBackendEvent::FocusOut}));
}

TEST(THeadlessBackend, WaitsAskTheIdleHandlerThenMoveTheClockOrThrow) {
  THeadlessScreen screen;
  const uint64_t start = screen.Now();
  EXPECT_FALSE(screen.WaitForEvents(0));  // a poll changes nothing
  EXPECT_EQ(screen.Now(), start);
  EXPECT_FALSE(screen.WaitForEvents(30));
  EXPECT_EQ(screen.Now(), start + 30);
  EXPECT_THROW(screen.WaitForEvents(-1), Exception);

  int busy = 1;
  screen.SetIdleHandler([&] { return busy-- > 0; });
  EXPECT_TRUE(screen.WaitForEvents(-1));  // the handler did something: no time passes
  EXPECT_EQ(screen.Now(), start + 30);
  EXPECT_THROW(screen.WaitForEvents(-1), Exception);

  // Waits that only move the clock give up after the idle limit; an event starts the count again.
  screen.SetIdleAdvanceLimit(100);
  screen.RestartIdleCount();
  EXPECT_FALSE(screen.WaitForEvents(60));
  screen.Deliver(TBackendEvent{});
  EXPECT_FALSE(screen.WaitForEvents(60));
  EXPECT_THROW(screen.WaitForEvents(60), Exception);
}

using THeadlessDriving = TWinTest;

TEST_F(THeadlessDriving, TheDriverBelongsToTheRunningWindowSystem) {
  THeadlessDriver& driver = Headless();
  EXPECT_EQ(&Headless(), &driver);
  EXPECT_EQ(&driver.Backend(), &detail::Backend());
  driver.OnIdle([] {});
  ResetWindowSystem();  // a fresh system has a fresh driver: nothing left from before
  EXPECT_EQ(Headless().PendingIdleCallbacks(), 0u);

  // A window system started on a headless back end by other means gets its driver on first use.
  detail::ResetSys(CreateHeadlessBackend());
  Headless().OnIdle([] { PostQuitMessage(7); });
  MSG msg;
  EXPECT_TRUE(GetMessage(&msg, nullptr, 0, 0));  // the wake-up after the callback
  EXPECT_EQ(msg.message, UINT(WM_NULL));
  EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
  EXPECT_EQ(msg.wParam, 7u);
}

}  // namespace
}  // namespace qx::test
