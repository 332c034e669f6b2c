// The headless back end: a virtual screen with monitors that a test sets, a
// virtual clock, and top-level windows kept as they were presented, composed in
// z-order (with their regions and alpha) into a screen image. It knows nothing of
// the window system above it: it answers the TBackend calls and hands events to
// the sink. HeadlessDriver.h drives a window system running on it (input at screen
// points, the clock, message pumping) for tests and automation.
#pragma once

#include <cstdint>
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
  // Sets the monitors and tells the sink (DisplayChanged).
  void SetMonitors(std::vector<TMonitorDesc> monitors);
  // What was presented, composed: the desktop colour, then every shown top-level
  // window bottom to top, clipped by its region, with its per-pixel and constant alpha.
  const TBitmap32& PresentedScreen();
  TColor32 DesktopColor() const { return FDesktopColor; }

  // --- events: hands an event to the sink as a display would. Pointer events move
  // the virtual pointer to their point; FocusOut leaves no window active.
  void Deliver(const TBackendEvent& event);
  TPoint Pointer() const { return FPointer; }

  // --- the virtual clock
  uint64_t Now() const { return FNow; }
  void Advance(uint64_t ms) { FNow += ms; }

  // --- waiting. WaitForEvents with a timeout other than 0 first asks the idle
  // handler (if one is set); when it did something the wait ends at once. Otherwise
  // a wait with a timeout moves the clock by it, and a wait without one throws
  // qx::Exception ("headless message loop is idle with nothing to wait for"), so a
  // faulty test fails instead of hanging. Waits that only move the clock, for more
  // than the idle limit in a row (default 600000 virtual ms), throw as well; a
  // delivered event, a busy idle handler or RestartIdleCount starts the count again.
  void SetIdleHandler(std::function<bool()> handler) { FIdleHandler = std::move(handler); }
  bool HasIdleHandler() const { return bool(FIdleHandler); }
  void SetIdleAdvanceLimit(uint64_t ms) { FIdleLimit = ms; }
  void RestartIdleCount() { FIdleAdvanced = 0; }

  // --- what the back end was told (for tests of the window system)
  bool HasNativeWindow(HWND window) const;
  TRect NativeBounds(HWND window) const;
  TNativeShowState NativeShowState(HWND window) const;
  std::vector<HWND> NativeZOrder() const;   // topmost first
  HWND NativeActive() const { return FActive; }
  int NativeCursor() const { return FCursor; }
  bool PointerGrabbed() const { return FGrab != nullptr; }
  // The window holding the menu grab of pointer and keyboard (nullptr: none) and how often one was taken.
  HWND MenuInputGrab() const { return FMenuGrab; }
  int MenuInputGrabCount() const { return FMenuGrabCount; }
  int PresentCount() const { return FPresentCount; }
  // When set, BeginSystemMoveSize answers true (a window manager takes the loop).
  void SetSystemMoveSize(bool value) { FSystemMoveSize = value; }
  int SystemMoveSizeCount() const { return FSystemMoveSizeCount; }
  int LastSystemMoveSizeHit() const { return FSystemMoveSizeHit; }
  // Batched moves (SetNativeBoundsBatch): how many batches came, and the last one.
  int BoundsBatchCount() const { return FBoundsBatchCount; }
  const std::vector<std::pair<HWND, TRect>>& LastBoundsBatch() const { return FLastBoundsBatch; }
  // The size hints last given for a window (min, max); zero points when none.
  std::pair<TPoint, TPoint> NativeSizeHints(HWND window) const;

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
  void SetNativeBoundsBatch(const std::vector<std::pair<HWND, TRect>>& moves) override;
  void SetNativeSizeHints(HWND window, TPoint minSize, TPoint maxSize) override;
  void GrabPointer(HWND window) override { FGrab = window; }
  void UngrabPointer() override { FGrab = nullptr; }
  void GrabMenuInput(HWND window) override {
    FMenuGrab = window;
    ++FMenuGrabCount;
  }
  void UngrabMenuInput() override { FMenuGrab = nullptr; }
  void SetNativeCursor(HWND window, int cursorId) override { FCursor = cursorId; }
  TPoint CursorPos() override { return FPointer; }
  void SetCursorPos(TPoint screenPoint) override { FPointer = screenPoint; }
  std::vector<TMonitorDesc> Monitors() override { return FMonitors; }
  void SetClipboardText(const String& text) override { FClipboard = text; }
  bool GetClipboardText(String& text) override;

  // --- drags of files: the window system's answers, as a dragging program would see them.
  struct TDragAnswer {
    HWND Window = nullptr;
    uint32_t Effect = 0;
  };
  void DragStatus(HWND window, uint32_t effect) override { FDragStatuses.push_back({window, effect}); }
  void DropFinished(HWND window, uint32_t effect) override { FDropsFinished.push_back({window, effect}); }
  const std::vector<TDragAnswer>& DragStatuses() const { return FDragStatuses; }
  const std::vector<TDragAnswer>& DropsFinished() const { return FDropsFinished; }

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
    TPoint MinSize, MaxSize;
  };
  TNative* Native(HWND window);
  const TNative* Native(HWND window) const;

  uint64_t FNow = 1000;
  TPoint FPointer;
  std::vector<TMonitorDesc> FMonitors;
  std::map<uintptr_t, TNative> FWindows;
  std::vector<HWND> FZOrder;                 // topmost first
  HWND FActive = nullptr;
  HWND FGrab = nullptr;
  HWND FMenuGrab = nullptr;
  int FMenuGrabCount = 0;
  int FCursor = 0;
  int FPresentCount = 0;
  bool FSystemMoveSize = false;
  int FSystemMoveSizeCount = 0;
  int FSystemMoveSizeHit = 0;
  std::vector<TDragAnswer> FDragStatuses;
  std::vector<TDragAnswer> FDropsFinished;
  int FBoundsBatchCount = 0;
  std::vector<std::pair<HWND, TRect>> FLastBoundsBatch;
  String FClipboard;
  std::function<bool()> FIdleHandler;
  uint64_t FIdleAdvanced = 0;
  uint64_t FIdleLimit = 600000;
  TColor32 FDesktopColor = 0xFF3A6EA5;
  std::unique_ptr<TBitmap32> FScreen;
};

}  // namespace qx
