// The light timers on the headless back end's virtual clock: ticks, the
// suspended state, one-shot timers, the shared hidden window and its ids.
#include <gtest/gtest.h>

#include <set>

#include "vcl/VclTestSupport.h"
#include "foundation/uQxSimpleTimer.h"
#include "foundation/uSimpleTimer.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

class FoundationTimer : public test::TVclTest {};

// At a 100 ms interval, 350 ms of virtual time give three ticks. Disabling drops the active count
// to zero and stops further ticks.
TEST_F(FoundationTimer, TicksAtItsIntervalUntilDisabled) {
  int ticks = 0;
  TSimpleTimer timer(100, [&](TObject* sender) {
    EXPECT_EQ(sender, &timer);
    ++ticks;
  });
  EXPECT_FALSE(timer.Enabled());
  EXPECT_EQ(timer.Tag(), 0);
  timer.SetEnabled(true);
  EXPECT_EQ(GetSimpleTimerActiveCount(), 1u);
  Headless().AdvanceClock(350);
  EXPECT_EQ(ticks, 3);
  timer.SetEnabled(false);
  EXPECT_EQ(GetSimpleTimerActiveCount(), 0u);
  Headless().AdvanceClock(300);
  EXPECT_EQ(ticks, 3);
}

TEST_F(FoundationTimer, IntervalZeroAndAClearedHandlerSuspendWithoutDisabling) {
  int ticks = 0;
  TNotifyEvent count = [&](TObject*) { ++ticks; };
  TSimpleTimer timer(100, count);
  timer.SetEnabled(true);
  // Interval 0 leaves Enabled true but takes the timer off the active count. Interval 500 over
  // 1000 ms then gives two ticks.
  timer.SetInterval(0);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(GetSimpleTimerActiveCount(), 0u);
  Headless().AdvanceClock(300);
  EXPECT_EQ(ticks, 0);
  timer.SetInterval(500);
  Headless().AdvanceClock(1000);
  EXPECT_EQ(ticks, 2);

  // Clearing the handler suspends the timer the same way. Restoring it does not resume the timer;
  // Start does, and 500 ms adds one tick.
  timer.SetOnTimer(nullptr);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(GetSimpleTimerActiveCount(), 0u);
  timer.SetOnTimer(count);
  Headless().AdvanceClock(1000);
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(timer.Start());
  Headless().AdvanceClock(500);
  EXPECT_EQ(ticks, 3);

  // A timer with interval 0 cannot start and stays disabled.
  TSimpleTimer idle;
  idle.SetInterval(0);
  EXPECT_FALSE(idle.Start());
  EXPECT_FALSE(idle.Enabled());
}

// With AutoDisable the handler already sees the timer disabled. 500 ms at 50 ms give a single tick
// per Start or re-enable.
TEST_F(FoundationTimer, AutoDisableFiresOncePerStart) {
  int ticks = 0;
  TSimpleTimer timer(50, nullptr);
  timer.SetAutoDisable(true);
  timer.SetOnTimer([&](TObject*) {
    EXPECT_FALSE(timer.Enabled());
    ++ticks;
  });
  EXPECT_TRUE(timer.Start());
  Headless().AdvanceClock(500);
  EXPECT_EQ(ticks, 1);
  timer.SetEnabled(true);
  Headless().AdvanceClock(500);
  EXPECT_EQ(ticks, 2);
}

TEST_F(FoundationTimer, TimersShareOneWindowWithUniqueIds) {
  ASSERT_EQ(GetSimpleTimerCount(), 0u);
  EXPECT_EQ(GetSimpleTimerWindow(), nullptr);
  std::vector<std::unique_ptr<TSimpleTimer>> timers;
  std::set<uint32_t> ids;
  std::vector<int> ticks(50, 0);
  for (int i = 0; i < 50; ++i) {
    // Intervals cycle through 10..50 ms, so in 100 ms timer i ticks 10/(i%5+1) times: 10, 5, 3, 2,
    // 2.
    timers.push_back(std::make_unique<TSimpleTimer>(uint32_t(10 * (i % 5 + 1)), [&ticks, i](TObject*) { ++ticks[size_t(i)]; }));
    ids.insert(timers.back()->TimerId());
  }
  EXPECT_EQ(ids.size(), 50u);
  EXPECT_EQ(GetSimpleTimerCount(), 50u);
  const HWND window = GetSimpleTimerWindow();
  EXPECT_TRUE(IsWindow(window));
  for (auto& t : timers) t->SetEnabled(true);
  Headless().AdvanceClock(100);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ticks[size_t(i)], 10 / (i % 5 + 1)) << i;
  // The last timer takes the window with it; a new timer makes a new one.
  timers.clear();
  EXPECT_EQ(GetSimpleTimerCount(), 0u);
  EXPECT_EQ(GetSimpleTimerActiveCount(), 0u);
  EXPECT_FALSE(IsWindow(window));
  TSimpleTimer again;
  EXPECT_TRUE(IsWindow(GetSimpleTimerWindow()));
}

// The uQxSimpleTimer timers have their own count and window, so a 20 ms timer ticks five times in
// 100 ms there and nothing shows in this unit's counters.
TEST_F(FoundationTimer, TheSecondUnitKeepsItsOwnWindowAndCounters) {
  uQxSimpleTimer::TSimpleTimer other(20, nullptr);
  int ticks = 0;
  other.SetOnTimer([&](TObject*) { ++ticks; });
  other.SetEnabled(true);
  EXPECT_EQ(uQxSimpleTimer::GetSimpleTimerCount(), 1u);
  EXPECT_EQ(uQxSimpleTimer::GetSimpleTimerActiveCount(), 1u);
  EXPECT_EQ(GetSimpleTimerCount(), 0u);
  TSimpleTimer first;
  EXPECT_NE(GetSimpleTimerWindow(), uQxSimpleTimer::GetSimpleTimerWindow());
  Headless().AdvanceClock(100);
  EXPECT_EQ(ticks, 5);
}

// One handler frees its own timer on its first tick, and the other throws on every tick. The
// throwing timer still ticks five times in 50 ms and remains the only active timer.
TEST_F(FoundationTimer, HandlersMayThrowOrFreeTheirTimer) {
  auto doomed = std::make_unique<TSimpleTimer>(10, nullptr);
  doomed->SetOnTimer([&](TObject*) { doomed.reset(); });
  doomed->SetEnabled(true);
  int ticks = 0;
  TSimpleTimer throwing(10, [&](TObject*) {
    ++ticks;
    throw Exception("tick failed");
  });
  throwing.SetEnabled(true);
  Headless().AdvanceClock(50);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(GetSimpleTimerActiveCount(), 1u);
}

}  // namespace
}  // namespace qx
