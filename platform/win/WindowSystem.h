// The window system's wiring: the parts that hold its state, the back end, and
// the functions the window system's units share. Each part is a class of its own
// under detail/ that states its invariants; units reach a part through its
// accessor below. Only the window system's own sources include this header; the
// public API is WinUser.h.
#pragma once

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/win/Backend.h"
#include "platform/win/WinUser.h"
#include "platform/win/detail/CallFrames.h"
#include "platform/win/detail/CaretState.h"
#include "platform/win/detail/ClassTable.h"
#include "platform/win/detail/ClickHistory.h"
#include "platform/win/detail/DeferTable.h"
#include "platform/win/detail/DeviceContextTable.h"
#include "platform/win/detail/FocusState.h"
#include "platform/win/detail/HookChains.h"
#include "platform/win/detail/KeyboardState.h"
#include "platform/win/detail/MessageQueue.h"
#include "platform/win/detail/MouseTracking.h"
#include "platform/win/detail/PointerState.h"
#include "platform/win/detail/RegisteredMessages.h"
#include "platform/win/detail/SystemParameters.h"
#include "platform/win/detail/TimerTable.h"
#include "platform/win/detail/WindowRecord.h"
#include "platform/win/detail/WindowTable.h"

namespace qx::detail {

// One window system: its back end and one of each part of its state. It owns
// them and connects the back end's events to input routing; it holds no state
// of its own.
class TWindowSystem {
 public:
  explicit TWindowSystem(std::unique_ptr<TBackend> backend);
  ~TWindowSystem();
  TWindowSystem(const TWindowSystem&) = delete;
  TWindowSystem& operator=(const TWindowSystem&) = delete;

  TBackend& Backend() { return *FBackend; }
  template <class TPart>
  TPart& Part() {
    return std::get<TPart>(FParts);
  }

 private:
  std::unique_ptr<TBackend> FBackend;
  std::tuple<TWindowTable, TClassTable, TMessageQueue, TCallFrames, TTimerTable, THookChains, TRegisteredMessages,
             TFocusState, TPointerState, TMouseTracking, TClickHistory, TKeyboardState, TCaretState,
             TDeviceContextTable, TSystemParameters, TDeferTable>
      FParts;
};

// The window system, created on first use with CreateDefaultBackend().
TWindowSystem& Sys();
bool SysExists();
// Replaces the window system by a fresh one: every window is destroyed, every
// timer, hook and queued message dropped, a new back end created (tests).
void ResetSys(std::unique_ptr<TBackend> backend = nullptr);

// --- the parts of the running window system (each creates it on first use, as Sys() does)
TBackend& Backend();
uint64_t ClockMs();                     // the back end's clock
template <class TPart>
TPart& Part() {
  return Sys().Part<TPart>();
}
inline TWindowTable& WindowTable() { return Part<TWindowTable>(); }
inline TClassTable& ClassTable() { return Part<TClassTable>(); }
inline TMessageQueue& MessageQueue() { return Part<TMessageQueue>(); }
inline TCallFrames& CallFrames() { return Part<TCallFrames>(); }
inline TTimerTable& TimerTable() { return Part<TTimerTable>(); }
inline THookChains& HookChains() { return Part<THookChains>(); }
inline TRegisteredMessages& RegisteredMessages() { return Part<TRegisteredMessages>(); }
inline TFocusState& FocusState() { return Part<TFocusState>(); }
inline TPointerState& PointerState() { return Part<TPointerState>(); }
inline TMouseTracking& MouseTracking() { return Part<TMouseTracking>(); }
inline TClickHistory& ClickHistory() { return Part<TClickHistory>(); }
inline TKeyboardState& KeyboardState() { return Part<TKeyboardState>(); }
inline TCaretState& CaretState() { return Part<TCaretState>(); }
inline TDeviceContextTable& DCTable() { return Part<TDeviceContextTable>(); }
inline TSystemParameters& SystemParameters() { return Part<TSystemParameters>(); }
inline TDeferTable& DeferTable() { return Part<TDeferTable>(); }

// --- helpers shared by the units of the window system
TWnd* Wnd(HWND window);                 // nullptr for stale handles and the desktop window
bool IsTopLevel(const TWnd* w);
TWnd* TopLevelOf(TWnd* w);
TPoint WindowOrigin(const TWnd* w);     // window top-left, screen coordinates
TPoint ClientOrigin(const TWnd* w);     // client top-left, screen coordinates
TRect ScreenRect(const TWnd* w);
TPoint SurfaceOffset(const TWnd* w);    // window top-left within its top-level's surface
bool IsVisibleChain(const TWnd* w);
bool IsEnabledChain(const TWnd* w);

// Messages
LRESULT SendTo(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam);
void PostInput(const MSG& msg);
bool PumpOnce();                        // dispatches one message if any; false when idle
void PumpAll();                         // until nothing is left (paints included)
bool IdleWork();                        // presents; returns whether there was anything
int NextTimerTimeout();                 // ms until the next timer, -1 when none
void RemoveTimersOf(HWND window);
int CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);

// Window positions and state
void SetWindowPosInternal(TWnd* w, HWND insertAfter, TRect rect, UINT flags, bool fromBackend);
void RecalcClient(TWnd* w, bool validParams);
void SyncNativeZOrder();
void SyncNative(TWnd* w);
TRect WorkAreaFor(const TWnd* w);
TRect FrameInsets(DWORD style, DWORD exStyle);   // Left, Top, Right, Bottom thicknesses

// Layered windows that follow their owner, batches of positions, the window manager
// (WindowFollow.cpp, DeferWindowPos.cpp, WmState.cpp)
bool FollowsOwner(const TWnd* w);       // an owned WS_EX_LAYERED top-level window
bool NeverActivated(const TWnd* w);     // WS_EX_NOACTIVATE, or it follows its owner
// Puts every follower right below its owner (same band only); returns whether z changed.
bool KeepFollowersBelowOwners(std::vector<TWnd*>& z);
// A top-level window's native bounds or the z-order changed: told to the back end now,
// or at the end of the DeferWindowPos batch being applied.
void NativeBoundsChanged(TWnd* w);
void NativeZOrderChanged();
// Keeps the answer of WM_GETMINMAXINFO as the window manager's size hints.
void NoteTrackSizes(TWnd* w, const MINMAXINFO& info);
// Asks WM_GETMINMAXINFO again and hands the track sizes to the back end.
void RefreshTrackSizes(TWnd* w);
// A move, size or state change made by the window manager (Configured, StateChanged).
void ApplyWindowManagerChange(const TBackendEvent& event);

// Painting
void InvalidateInternal(TWnd* w, const TRegion* windowArea, UINT flags);
bool NeedsPaint(const TWnd* w);
TWnd* FindWindowToPaint();
// Dispatch of WM_PAINT: a frame-only update sends WM_NCPAINT alone; a handler
// that did not call BeginPaint has its window validated afterwards.
bool FrameOnlyUpdate(const TWnd* w);
void AfterPaintDispatch(TWnd* w);
void PaintNow(TWnd* w, bool children, bool eraseOnly);
TRegion VisibleRegion(TWnd* w, bool wholeWindow, bool clipChildren, bool clipSiblings);
void MarkDirty(TWnd* top, const TRegion& windowArea);
void FlushPresents();
void PresentWindow(TWnd* top, bool all);
void ReleaseWindowDCs(HWND window);
void DefaultFramePaint(TWnd* w, HDC windowDC);

// Input
void OnBackendEvent(const TBackendEvent& event);
bool RouteRawInput();                  // turns the next raw event into input messages
TWnd* HitTestScreen(TPoint pt, int* hit);
void UpdateMouseTracking(TWnd* w, int hit, TPoint screen);
void CheckHover();
void CancelTrackingOf(HWND window);
void ActivateWindow(TWnd* w, WORD how);
void DeactivateApp();
void SetFocusInternal(HWND window);
void OnWindowGone(TWnd* w);

// Non-client protocol
int DefaultHitTest(TWnd* w, TPoint screen);
void RunMoveSizeLoop(TWnd* w, UINT command, TPoint start);
void RunButtonTrackLoop(TWnd* w, int hit);
MINMAXINFO DefaultMinMaxInfo(TWnd* w);

// Caret
void CaretBeforePaint(HWND window);
void CaretAfterPaint(HWND window);

// Monitors
std::vector<TMonitorDesc> MonitorList();
HCURSOR CursorHandle(int id);
int CursorIdOf(HCURSOR cursor);

}  // namespace qx::detail
