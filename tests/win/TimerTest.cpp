// Timers on the one virtual clock: firing order, restart, kill, thread timers
// with callbacks, tick counts and Sleep.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

using TTimers = TWinTest;

// Window timer 1 is due every 30 ms and timer 2 every 50 ms, both counted from the clock at
// SetTimer. The handler records each WM_TIMER as the elapsed time paired with the timer id taken
// from wParam.
TEST_F(TTimers, DueTimersFireInTimeOrder) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  uint64_t start = GetTickCount64();
  std::vector<std::pair<uint64_t, UINT_PTR>> fired;
  Handle(w, [&](HWND, UINT m, WPARAM id, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) fired.push_back({GetTickCount64() - start, id});
    return std::nullopt;
  });
  SetTimer(w, 1, 30);
  SetTimer(w, 2, 50);
  Screen().AdvanceClock(100);
  // Within 100 ms, timer 1 fires at 30, 60 and 90, and timer 2 fires at 50 and 100. The firings
  // interleave by due time, and the deadline at exactly 100 is included.
  std::vector<std::pair<uint64_t, UINT_PTR>> expected = {{30, 1}, {50, 2}, {60, 1}, {90, 1}, {100, 2}};
  EXPECT_EQ(fired, expected);
}

TEST_F(TTimers, RestartingResetsTheCountdownAndKillStopsIt) {
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  uint64_t start = GetTickCount64();
  std::vector<uint64_t> at;
  Handle(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_TIMER) at.push_back(GetTickCount64() - start);
    return std::nullopt;
  });
  SetTimer(w, 7, 100);
  Screen().AdvanceClock(80);
  SetTimer(w, 7, 100);  // restarted at 80: next at 180
  // The clock ends at 200, so only the restarted deadline at 180 falls inside the run. The first
  // countdown's deadline at 100 no longer fires, because the restart replaced it.
  Screen().AdvanceClock(120);
  EXPECT_EQ(at, (std::vector<uint64_t>{180}));
  EXPECT_TRUE(KillTimer(w, 7));
  // The first kill removed the timer, so a second kill of the same id finds nothing and returns
  // false.
  EXPECT_FALSE(KillTimer(w, 7));
  Screen().AdvanceClock(500);
  EXPECT_EQ(at.size(), 1u);
  // A timer dies with its window.
  SetTimer(w, 8, 10);
  DestroyWindow(w);
  Screen().AdvanceClock(50);
  // Destroying the window removed its timer, so no timer with id 8 is left to kill.
  EXPECT_FALSE(KillTimer(w, 8));
}

TEST_F(TTimers, ThreadTimersCallTheirCallback) {
  int calls = 0;
  // With no window and id 0, SetTimer makes a new thread timer and returns its nonzero id. The
  // callback receives a null window.
  UINT_PTR id = SetTimer(nullptr, 0, 40, [&](HWND h, UINT m, UINT_PTR, DWORD) {
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(m, UINT(WM_TIMER));
    ++calls;
  });
  ASSERT_NE(id, 0u);
  UINT_PTR other = SetTimer(nullptr, 0, 40, [](HWND, UINT, UINT_PTR, DWORD) {});
  EXPECT_NE(other, id);
  // Passing an existing id restarts that timer with the new callback and returns the same id.
  EXPECT_EQ(SetTimer(nullptr, id, 40, [&](HWND, UINT, UINT_PTR, DWORD) { ++calls; }), id);  // restart by id
  KillTimer(nullptr, other);
  Screen().AdvanceClock(100);
  // The surviving timer fires at 40 and 80 within 100 ms, giving 2 calls. The killed timer adds
  // none.
  EXPECT_EQ(calls, 2);
  KillTimer(nullptr, id);
  // A window timer with a callback calls it instead of the window procedure.
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  int windowCalls = 0;
  SetTimer(w, 3, 10, [&](HWND h, UINT, UINT_PTR tid, DWORD) {
    EXPECT_EQ(h, w);
    EXPECT_EQ(tid, 3u);
    ++windowCalls;
  });
  Screen().AdvanceClock(10);
  EXPECT_EQ(windowCalls, 1);
  // Because the timer has a callback, no WM_TIMER reaches the recording window procedure, so
  // nothing is logged.
  EXPECT_TRUE(Messages(w, {WM_TIMER}).empty());
}

TEST_F(TTimers, OneClockServesTicksSleepAndTimers) {
  uint64_t t0 = GetTickCount64();
  // GetTickCount is the 64-bit count cut to 32 bits.
  EXPECT_EQ(GetTickCount(), DWORD(t0));
  Sleep(250);
  EXPECT_EQ(GetTickCount64(), t0 + 250);
  EXPECT_EQ(Screen().Now(), t0 + 250);
  HWND w = Create(WS_POPUP, Bounds(0, 0, 10, 10));
  SetTimer(w, 1, 5);  // raised to the 10 ms minimum
  // The timer was raised to the 10 ms minimum, so at 9 ms it is not yet due. One more millisecond
  // makes it fire once.
  Screen().AdvanceClock(9);
  EXPECT_TRUE(Messages(w, {WM_TIMER}).empty());
  Screen().AdvanceClock(1);
  EXPECT_EQ(Messages(w, {WM_TIMER}).size(), 1u);
}

}  // namespace
}  // namespace qx::test
