// The headless back end and its test API: a virtual screen with monitors that a
// test sets, a virtual clock that a test advances, top-level windows composed
// in z-order (with their regions and alpha) into a screen image, and input
// injected at screen points. Injected input goes through the same routing as
// a real display's input (capture, hit testing, activation, focus).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Backend.h"

namespace qx {

class THeadlessScreen : public TBackend {
 public:
  THeadlessScreen();
  ~THeadlessScreen() override;
  const char* Name() const override { return "headless"; }

  // --- the virtual screen
  // One monitor of width x height whose work area leaves taskbarHeight pixels at the bottom.
  void SetScreen(int width, int height, int taskbarHeight = 40);
  void SetMonitors(std::vector<TMonitorDesc> monitors);
  // The composed screen: the desktop colour, then every shown top-level window
  // bottom to top, clipped by its region, with its per-pixel and constant alpha.
  const TBitmap32& Screen();
  TColor32 ScreenPixel(int x, int y);
  // Writes Screen() as a PNG file.
  void SaveScreen(const String& fileName);
  TColor32 DesktopColor() const { return FDesktopColor; }

  // --- input at screen points. Each call queues the input and, unless it runs
  // inside a message loop's idle callback (where the loop handles it), processes
  // every message until the queue is empty. Click, DoubleClick, KeyPress and Type
  // queue all their events before processing, so a loop started by the press
  // (a move loop, a pressed caption button) sees the release.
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
  // Window-manager notices.
  void RequestClose(HWND window);
  void FocusOut();
  void FocusIn(HWND window);

  // --- time
  uint64_t Now() const { return FNow; }
  // Moves the virtual clock forward by ms, firing due timers in time order and
  // processing every message they cause on the way.
  void AdvanceClock(uint64_t ms);
  // Processes every queued message, paint and present.
  void ProcessMessages();

  // --- nested loops: when a message loop has nothing to do it runs the next
  // idle callback; with none it moves the clock to the next timer; with no timer
  // it throws qx::Exception ("headless message loop is idle with nothing to wait for").
  // After a callback a WM_NULL thread message wakes the loop, so it checks its
  // conditions again (its window may be gone).
  void OnIdle(std::function<void()> callback);
  size_t PendingIdleCallbacks() const { return FIdle.size(); }
  // Virtual time a loop may spend firing timers with nothing else happening
  // before it throws (default 600000 ms).
  void SetIdleAdvanceLimit(uint64_t ms) { FIdleLimit = ms; }

  // --- what the back end was told (for tests of the window system)
  bool HasNativeWindow(HWND window) const;
  TRect NativeBounds(HWND window) const;
  TNativeShowState NativeShowState(HWND window) const;
  std::vector<HWND> NativeZOrder() const;   // topmost first
  HWND NativeActive() const { return FActive; }
  int NativeCursor() const { return FCursor; }
  bool PointerGrabbed() const { return FGrab != nullptr; }
  int PresentCount() const { return FPresentCount; }
  // When set, BeginSystemMoveSize answers true (a window manager takes the loop).
  void SetSystemMoveSize(bool value) { FSystemMoveSize = value; }
  int SystemMoveSizeCount() const { return FSystemMoveSizeCount; }

  // --- TBackend
  uint64_t NowMs() override { return FNow; }
  bool WaitForEvents(int timeoutMs) override;
  void SleepMs(uint32_t ms) override;
  void CreateNativeWindow(const TNativeWindowDesc& desc) override;
  void DestroyNativeWindow(HWND window) override;
  void UpdateNativeWindow(const TNativeWindowDesc& desc) override;
  void SetNativeBounds(HWND window, const TRect& screenBounds) override;
  void SetNativeShowState(HWND window, TNativeShowState state, bool activate) override;
  void RestackNative(HWND window, HWND below, bool topmost) override;
  void ActivateNative(HWND window) override;
  void SetNativeShape(HWND window, const std::vector<TRect>& region) override;
  void SetNativeClickThrough(HWND window, bool clickThrough) override;
  void Present(HWND window, const TBitmap32& surface, const std::vector<TRect>& dirty, bool perPixelAlpha,
               uint8_t constantAlpha) override;
  bool BeginSystemMoveSize(HWND window, int hitCode, TPoint screenPoint) override;
  void GrabPointer(HWND window) override { FGrab = window; }
  void UngrabPointer() override { FGrab = nullptr; }
  void SetNativeCursor(HWND window, int cursorId) override { FCursor = cursorId; }
  TPoint CursorPos() override { return FPointer; }
  void SetCursorPos(TPoint screenPoint) override { FPointer = screenPoint; }
  std::vector<TMonitorDesc> Monitors() override { return FMonitors; }
  void SetClipboardText(const String& text) override { FClipboard = text; }
  bool GetClipboardText(String& text) override;

 private:
  struct TNative {
    TNativeWindowDesc Desc;
    TNativeShowState State = TNativeShowState::Hidden;
    std::vector<TRect> Shape;
    bool ClickThrough = false;
    bool PerPixelAlpha = false;
    uint8_t ConstantAlpha = 255;
    std::unique_ptr<TBitmap32> Pixels;
    bool Topmost = false;
  };
  void Inject(const TBackendEvent& event);
  void AfterInput();
  TNative* Native(HWND window);
  const TNative* Native(HWND window) const;

  uint64_t FNow = 1000;
  TPoint FPointer;
  std::vector<TMonitorDesc> FMonitors;
  std::map<uintptr_t, TNative> FWindows;
  std::vector<HWND> FZOrder;                 // topmost first
  HWND FActive = nullptr;
  HWND FGrab = nullptr;
  int FCursor = 0;
  int FPresentCount = 0;
  unsigned FButtons = 0;
  bool FSystemMoveSize = false;
  int FSystemMoveSizeCount = 0;
  String FClipboard;
  std::deque<std::function<void()>> FIdle;
  int FInIdleCallback = 0;
  int FBatch = 0;
  int FInAdvance = 0;
  uint64_t FIdleAdvanced = 0;
  uint64_t FIdleLimit = 600000;
  TColor32 FDesktopColor = 0xFF3A6EA5;
  std::unique_ptr<TBitmap32> FScreen;
};

// The headless back end of the running window system; throws qx::Exception when
// the window system runs on another back end.
THeadlessScreen& Headless();

// Destroys every window and starts the window system afresh on a new headless
// back end (test fixtures call it before each test).
void ResetWindowSystem();

}  // namespace qx
