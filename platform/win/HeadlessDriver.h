// The headless driver: drives a window system that runs on the headless back end,
// for tests and automation. It injects input at screen points through the back end
// (so it is routed like a real display's input: capture, hit testing, activation,
// focus), processes messages, moves the virtual clock timer by timer, runs idle
// callbacks inside nested message loops, and reads the composed screen. It sits
// above both the window system and the back end; neither knows of it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/backends/headless/HeadlessScreen.h"

namespace qx {

class THeadlessDriver {
 public:
  // Drives the window system running on `screen` (its back end).
  explicit THeadlessDriver(THeadlessScreen& screen);
  THeadlessDriver(const THeadlessDriver&) = delete;
  THeadlessDriver& operator=(const THeadlessDriver&) = delete;

  // The back end, for what it was told (native windows, cursor, grabs).
  THeadlessScreen& Backend() { return FScreen; }

  // --- the screen
  void SetScreen(int width, int height, int taskbarHeight = 40) { FScreen.SetScreen(width, height, taskbarHeight); }
  void SetMonitors(std::vector<TMonitorDesc> monitors) { FScreen.SetMonitors(std::move(monitors)); }
  // The composed screen after every pending present: the desktop colour, then
  // every shown top-level window bottom to top, with its region and alpha.
  const TBitmap32& Screen();
  TColor32 ScreenPixel(int x, int y);
  // Writes Screen() as a PNG file.
  void SaveScreen(const String& fileName);
  TColor32 DesktopColor() const { return FScreen.DesktopColor(); }

  // --- input at screen points. Each call hands the input to the back end and,
  // unless it runs inside an idle callback of a running loop (where that loop
  // handles it), processes every message until the queue is empty. Click,
  // DoubleClick, KeyPress and Type hand over all their events before processing,
  // so a loop started by the press (a move loop, a pressed caption button) sees
  // the release.
  void MoveMouse(int x, int y);
  void Press(int button = 1);
  void Release(int button = 1);
  void Click(int x, int y, int button = 1);
  void DoubleClick(int x, int y, int button = 1);
  void Wheel(int delta, bool horizontal = false);
  void KeyDown(UINT virtualKey, UINT scanCode = 0);
  void KeyUp(UINT virtualKey, UINT scanCode = 0);
  void KeyPress(UINT virtualKey);           // down and up
  // Printable characters arrive as text; "\r", "\b", "\t" and "\x1b" as their keys.
  void Type(const String& text);
  // The input method's result string.
  void Compose(const String& text);
  void DropFiles(TPoint screenPoint, const std::vector<String>& files);
  // A drag of files from another program, as a display hands it over: it enters
  // at a point with its files and the DROPEFFECT_* it offers, moves, leaves or ends
  // with DropFiles. The answers are in Backend().DragStatuses() and DropsFinished().
  void DragFilesEnter(TPoint screenPoint, const std::vector<String>& files, uint32_t effects = 1);
  void DragFilesOver(TPoint screenPoint, uint32_t effects = 1);
  void DragFilesLeave();
  // Window-manager notices.
  void RequestClose(HWND window);
  void FocusOut();
  void FocusIn(HWND window);

  // --- time
  uint64_t Now() const { return FScreen.Now(); }
  // Moves the virtual clock forward by ms, firing due timers in time order and
  // processing every message they cause on the way.
  void AdvanceClock(uint64_t ms);
  // Processes every queued message, paint and present.
  void ProcessMessages();

  // --- nested loops: when a message loop has nothing to do it runs the next idle
  // callback; with none it moves the clock to the next timer; with no timer the
  // back end throws qx::Exception ("headless message loop is idle with nothing to
  // wait for"). After a callback a WM_NULL thread message wakes the loop, so it
  // checks its conditions again (its window may be gone).
  void OnIdle(std::function<void()> callback);
  size_t PendingIdleCallbacks() const { return FIdle->Callbacks.size(); }
  // Virtual time a loop may spend firing timers with nothing else happening
  // before it throws (default 600000 ms).
  void SetIdleAdvanceLimit(uint64_t ms) { FScreen.SetIdleAdvanceLimit(ms); }

 private:
  // The idle callbacks; shared with the back end's idle handler, which may outlive the driver.
  struct TIdle {
    std::deque<std::function<void()>> Callbacks;
    int Running = 0;                        // inside a callback
  };
  void Inject(const TBackendEvent& event);
  void AfterInput();
  bool Batching() const { return FBatch > 0 || FIdle->Running > 0; }

  THeadlessScreen& FScreen;
  std::shared_ptr<TIdle> FIdle;
  int FBatch = 0;
};

// The driver of the running window system; throws qx::Exception when the window
// system runs on another back end.
THeadlessDriver& Headless();

// Destroys every window and starts the window system afresh on a new headless
// back end (test fixtures call it before each test).
void ResetWindowSystem();

}  // namespace qx
