// The window system's internal state: the live window table, window classes,
// the message queue, timers, hooks, input state and the back end. Only the
// window system's own sources include this header; the public API is WinUser.h.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Backend.h"
#include "platform/win/Region.h"
#include "platform/win/WinUser.h"

namespace qx::detail {

struct TWndClassRec {
  String Name;
  ATOM Atom = 0;
  WNDCLASS Info;
};

// One link of a procedure chain. A removed link keeps its Next, so a call that
// runs through it while it is spliced out still reaches the rest of the chain.
struct TProcLink {
  UINT_PTR Id = 0;
  WNDPROC Proc;
  std::shared_ptr<TProcLink> Next;
  bool Removed = false;
};

struct TWnd {
  HWND Handle = nullptr;
  std::shared_ptr<TWndClassRec> Class;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  TWnd* Parent = nullptr;            // child windows: their parent; top-level windows: nullptr
  HWND Owner = nullptr;              // top-level windows: their owner
  std::vector<TWnd*> Children;       // z-order, topmost first
  TRect Rect;                        // window rectangle, parent client coordinates (screen for top-level)
  TRect Client;                      // client rectangle, window coordinates (relative to Rect's top-left)
  String Text;
  intptr_t UserData = 0;
  intptr_t Id = 0;
  std::shared_ptr<TProcLink> Chain;  // top link; nullptr: the class procedure alone
  std::map<String, uintptr_t> Props;
  bool Created = false;              // WM_NCCREATE accepted
  bool Destroying = false;           // inside DestroyWindow
  bool Dead = false;                 // removed from the table
  bool Redraw = true;                // WM_SETREDRAW
  bool SizeMoveSent = false;

  // painting, in window coordinates
  TRegion Update;
  bool EraseNeeded = false;
  bool FrameNeeded = false;
  bool InternalPaint = false;
  bool InPaint = false;
  bool BeganPaint = false;           // BeginPaint ran during the current WM_PAINT
  std::unique_ptr<TBitmap32> KeyedSurface;  // LWA_COLORKEY: the surface with the key made transparent

  // window region (window coordinates) and the handle it came from
  std::unique_ptr<TRegion> Shape;
  HRGN ShapeHandle = nullptr;

  // top-level windows: backing surface and what to present
  std::unique_ptr<TBitmap32> Surface;
  TRegion Dirty;                     // window coordinates
  bool NativeCreated = false;
  TNativeShowState NativeState = TNativeShowState::Hidden;

  // layered windows
  bool LayeredByUpdate = false;      // UpdateLayeredWindow owns the surface
  bool LayeredPerPixel = false;
  BYTE LayeredAlpha = 255;
  COLORREF LayeredKey = 0;
  DWORD LayeredFlags = 0;            // LWA_*

  // placement
  TRect NormalRect;                  // restored rectangle of a minimised or maximised window
  bool RestoreToMaximized = false;   // minimised from the maximised state
  bool ForceSizeMessage = false;     // the show state changed: WM_SIZE goes out even at the same size

  // mouse tracking
  DWORD TrackFlags = 0;              // TME_LEAVE | TME_NONCLIENT | TME_HOVER
  UINT HoverTime = 400;
};

using TWndPtr = std::shared_ptr<TWnd>;

struct TTimer {
  HWND Window = nullptr;
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  uint64_t Due = 0;
  uint64_t Order = 0;                // creation order breaks ties
  TIMERPROC Proc;
  bool Pending = false;              // a WM_TIMER for it was handed out and not yet re-armed
};

struct THook {
  HHOOK Handle = nullptr;
  int Kind = 0;
  HOOKPROC Proc;
  bool Removed = false;
};

// The state of one running procedure link, for DefSubclassProc.
struct TCallFrame {
  HWND Window = nullptr;
  std::shared_ptr<TProcLink> Link;   // nullptr: the class procedure is running
};

class TWindowSystem {
 public:
  explicit TWindowSystem(std::unique_ptr<TBackend> backend);
  ~TWindowSystem();

  TBackend& Backend() { return *FBackend; }
  uint64_t Now() { return FBackend->NowMs(); }

  // --- the window table
  TWnd* Find(HWND window) const;
  TWndPtr FindShared(HWND window) const;
  HWND NewHandle();
  void Insert(const TWndPtr& wnd);
  void Erase(HWND window);
  TWnd* Desktop() { return FDesktop.get(); }
  std::vector<TWnd*> TopLevels() const;  // z-order, topmost first
  std::vector<TWnd*>& ZOrder() { return FZOrder; }

  // --- classes
  std::map<String, std::shared_ptr<TWndClassRec>> Classes;
  ATOM NextAtom = 0xC000;

  // --- queue
  std::deque<MSG> Posted;
  std::deque<TBackendEvent> RawInput;
  std::deque<MSG> Input;
  bool QuitPosted = false;
  int QuitCode = 0;
  MSG Last;                           // the last retrieved message (time, position)
  int SendDepth = 0;
  std::vector<TCallFrame> Frames;

  // --- timers
  std::vector<TTimer> Timers;
  uint64_t TimerOrder = 0;
  UINT_PTR NextThreadTimerId = 0x7FF0;

  // --- hooks
  std::vector<std::shared_ptr<THook>> Hooks;
  uintptr_t NextHookId = 0x48000;

  // --- registered messages
  std::map<String, UINT> RegisteredMessages;

  // --- input state
  HWND Capture = nullptr;
  HWND Focus = nullptr;
  HWND Active = nullptr;
  HWND LastActive = nullptr;           // restored when the application is activated again
  bool AppActive = false;
  HWND MouseWindow = nullptr;          // window under the pointer at the last move
  int MouseHit = HTNOWHERE;
  TPoint CursorPos;
  HCURSOR Cursor = nullptr;
  int CursorShowCount = 0;
  BYTE KeyState[256] = {};             // as of the last retrieved message
  BYTE AsyncKeyState[256] = {};        // as of now
  UINT DoubleClickTime = 500;
  // the last button press, for double clicks
  HWND LastClickWindow = nullptr;
  UINT LastClickMessage = 0;
  uint64_t LastClickTime = 0;
  TPoint LastClickPoint;
  bool LastClickWasDouble = false;
  String LastComposition;
  std::vector<HWND> Tracked;           // windows with TME_LEAVE tracking
  // TME_HOVER: the window waiting for its hover message
  HWND HoverWindow = nullptr;
  uint64_t HoverDue = 0;
  TPoint HoverOrigin;

  // --- window DCs handed out and not yet released
  struct TOutstandingDC {
    HDC Dc = nullptr;
    HWND Window = nullptr;
    HWND Top = nullptr;
    TRegion Area;                      // what it may draw, top-level window coordinates
    bool Paint = false;                // from BeginPaint
  };
  std::vector<TOutstandingDC> DCs;
  TBitmap32 DetachedSurface;           // what a DC of a destroyed window points at
  std::unique_ptr<TBitmap32> ScreenCopy;
  HDC ScreenDC = nullptr;

  // --- system parameters
  std::map<UINT, int> Parameters;

  // --- the caret
  HWND CaretWindow = nullptr;
  TSize CaretSize;
  TPoint CaretPos;                     // client coordinates
  int CaretHide = 1;                   // ShowCaret undoes one; shown at 0
  bool CaretOn = false;                // currently inverted on the surface
  bool CaretOffForPaint = false;
  UINT CaretBlink = 530;
  UINT_PTR CaretTimer = 0;

  // --- modal move / size loop in progress
  HWND MoveSizeWindow = nullptr;

 private:
  std::unique_ptr<TBackend> FBackend;
  std::unordered_map<uintptr_t, TWndPtr> FTable;
  std::vector<TWnd*> FZOrder;          // top-level windows, topmost first
  TWndPtr FDesktop;
  uintptr_t FNextId = 0x10010;
};

// The window system, created on first use with CreateDefaultBackend().
TWindowSystem& Sys();
bool SysExists();
// Replaces the window system by a fresh one: every window is destroyed, every
// timer, hook and queued message dropped, a new back end created (tests).
void ResetSys(std::unique_ptr<TBackend> backend = nullptr);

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
bool HasDueTimer();
void RemoveTimersOf(HWND window);
int CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);

// Window positions and state
void SetWindowPosInternal(TWnd* w, HWND insertAfter, TRect rect, UINT flags, bool fromBackend);
void RecalcClient(TWnd* w, bool validParams);
void SyncNativeZOrder();
void SyncNative(TWnd* w);
TRect WorkAreaFor(const TWnd* w);
TRect FrameInsets(DWORD style, DWORD exStyle);   // Left, Top, Right, Bottom thicknesses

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
LRESULT DefNonClient(TWnd* w, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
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
