// The interface between the window system and a display back end. The window
// system owns every window, child window, message, timer and paint; a back end
// only shows top-level windows, presents their surfaces, supplies the clock,
// waits for input and hands that input back as BackendEvents. The headless back
// end does all of it in memory; the X11 back end does it on a real display.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win/WinDef.h"

namespace qx {

class TBitmap32;

// What kind of top-level window this is; back ends map it to their own window types.
enum class TNativeWindowKind { Normal, Dialog, Utility, PopupMenu, Tooltip, Notification, Popup };

// Everything a back end needs to create or update one top-level window.
struct TNativeWindowDesc {
  HWND Handle = nullptr;
  HWND Owner = nullptr;        // the top-level owner, if any (transient-for)
  TRect Bounds;                // screen coordinates, whole window including the frame
  DWORD Style = 0;             // WS_* bits
  DWORD ExStyle = 0;           // WS_EX_* bits
  String Title;
  String ClassName;
  TNativeWindowKind Kind = TNativeWindowKind::Normal;
  bool Decorated = false;      // true only when the back end's own frame is wanted
};

enum class TNativeShowState { Hidden, Normal, Minimized, Maximized };

struct TMonitorDesc {
  TRect Bounds;
  TRect WorkArea;
  bool Primary = false;
  String Name;
};

// Input and window-manager notices that a back end hands to the window system.
// Coordinates are screen pixels. The window system routes them by its own rules
// (capture, hit testing, activation, focus), exactly as for injected input.
// (The kind of typed text is TextInput: an enumerator named Text would clash with the Text field.)
struct TBackendEvent {
  enum Kind {
    PointerMove,      // Point
    ButtonDown,       // Point, Button (1 left, 2 right, 3 middle, 4 X1, 5 X2)
    ButtonUp,         // Point, Button
    Wheel,            // Point, Delta (multiples of 120, positive away from the user), Horizontal
    PointerLeave,     // the pointer left every window of the process
    KeyDown,          // VirtualKey, ScanCode, Repeat
    KeyUp,            // VirtualKey, ScanCode
    TextInput,        // Text: printable characters typed (after the input method). Control
                      // characters (Return, Backspace, Tab, Escape, Ctrl+letter) are not sent:
                      // TranslateMessage makes them from KeyDown.
    Composition,      // Text: the input method's result string
    CloseRequest,     // Window: the window manager asks the window to close
    Configured,       // Window, Bounds: moved or resized by the window manager
    StateChanged,     // Window, ShowState: minimised, maximised or restored by the window manager
    FocusIn,          // Window: the back end gave keyboard focus to this top-level
    FocusOut,         // Window: focus went to another application
    Expose,           // Window, Bounds (window coordinates): present again
    FilesDropped,     // Window, Point, Files
    DisplayChanged,   // monitors or work areas changed
    ClipboardChanged,
    // A drag of files from another program over a top-level window. The window system
    // answers each DragEnter and DragOver with TBackend::DragStatus, and FilesDropped
    // with TBackend::DropFinished; Effects holds the DROPEFFECT_* the program offers.
    DragEnter,        // Window, Point, Files, Effects
    DragOver,         // Window, Point, Effects
    DragLeave,        // Window
  };
  Kind Type = PointerMove;
  HWND Window = nullptr;
  TPoint Point;
  int Button = 0;
  int Delta = 0;
  bool Horizontal = false;
  UINT VirtualKey = 0;
  UINT ScanCode = 0;
  bool Repeat = false;
  String Text;
  TRect Bounds;
  TNativeShowState ShowState = TNativeShowState::Normal;
  std::vector<String> Files;
  uint32_t Effects = 0;  // drags: DROPEFFECT_* offered (0 counts as copy)
};

class TBackend {
 public:
  using TEventSink = std::function<void(const TBackendEvent&)>;

  virtual ~TBackend() = default;
  virtual const char* Name() const = 0;

  // The window system installs its sink once; back ends call it from WaitForEvents.
  void SetEventSink(TEventSink sink) { FSink = std::move(sink); }

  // --- clock: one monotonic millisecond clock serves every timer, tick count and sleep.
  virtual uint64_t NowMs() = 0;
  // Blocks until a native event arrives or timeoutMs passes (-1 = no limit), then
  // hands every pending event to the sink. Returns whether any event was handled.
  virtual bool WaitForEvents(int timeoutMs) = 0;
  // Wakes a WaitForEvents in progress (a message was posted).
  virtual void Wake() {}
  // Lets ms pass on the clock without handling events (Sleep). The default sleeps
  // in real time; the headless back end moves its virtual clock.
  virtual void SleepMs(uint32_t ms);

  // --- top-level windows
  virtual void CreateNativeWindow(const TNativeWindowDesc& desc) = 0;
  virtual void DestroyNativeWindow(HWND window) = 0;
  virtual void UpdateNativeWindow(const TNativeWindowDesc& desc) = 0;   // title, style, kind
  virtual void SetNativeBounds(HWND window, const TRect& screenBounds) = 0;
  virtual void SetNativeShowState(HWND window, TNativeShowState state, bool activate) = 0;
  // Restacks window directly above `below` (nullptr: to the top of its band).
  // After every change of the z-order the window system calls it for each shown
  // top-level window from the bottom up, each with the window right below it.
  virtual void RestackNative(HWND window, HWND below, bool topmost) = 0;
  virtual void ActivateNative(HWND window) = 0;
  // Window region in window coordinates; empty vector = no region (whole window).
  virtual void SetNativeShape(HWND window, const std::vector<TRect>& region) = 0;
  virtual void SetNativeClickThrough(HWND window, bool clickThrough) = 0;
  // Shows the window's surface. Layered windows carry per-pixel alpha, scaled by constantAlpha.
  virtual void Present(HWND window, const TBitmap32& surface, const std::vector<TRect>& dirty,
                       bool perPixelAlpha, uint8_t constantAlpha) = 0;

  // --- interactive move and size: hand the loop to the window manager. Returns false
  // when there is none to take it; the window system then runs the loop itself.
  virtual bool BeginSystemMoveSize(HWND window, int hitCode, TPoint screenPoint) { return false; }

  // --- window-manager details
  // Moves several top-level windows in one go (the windows of a DeferWindowPos batch):
  // one flush to the display. The default moves them one by one.
  virtual void SetNativeBoundsBatch(const std::vector<std::pair<HWND, TRect>>& moves) {
    for (const auto& [window, bounds] : moves) SetNativeBounds(window, bounds);
  }
  // The smallest and largest window size the window manager may give (the track sizes
  // of WM_GETMINMAXINFO); sent when the native window is made and asked again on
  // SWP_FRAMECHANGED.
  virtual void SetNativeSizeHints(HWND window, TPoint minSize, TPoint maxSize) {}

  // --- pointer
  virtual void GrabPointer(HWND window) {}
  virtual void UngrabPointer() {}
  virtual void SetNativeCursor(HWND window, int cursorId) {}
  // An open menu takes pointer and keyboard of the whole display until released
  // (window: the menu's first level, a shown top-level).
  virtual void GrabMenuInput(HWND window) {}
  virtual void UngrabMenuInput() {}
  virtual TPoint CursorPos() = 0;
  virtual void SetCursorPos(TPoint screenPoint) = 0;

  // --- screen
  virtual std::vector<TMonitorDesc> Monitors() = 0;

  // --- drags of files from other programs: the window system's answers. DragStatus
  // follows each DragEnter and DragOver (effect DROPEFFECT_NONE refuses the drop),
  // DropFinished each FilesDropped (DROPEFFECT_NONE: nothing took the files).
  virtual void DragStatus(HWND window, uint32_t effect) {}
  virtual void DropFinished(HWND window, uint32_t effect) {}

  // --- clipboard (text)
  virtual void SetClipboardText(const String& text) = 0;
  virtual bool GetClipboardText(String& text) = 0;

 protected:
  void Emit(const TBackendEvent& event) {
    if (FSink) FSink(event);
  }

 private:
  TEventSink FSink;
};

// Picks the back end: QX_BACKEND=headless|x11 forces one; otherwise X11 when
// DISPLAY is set and reachable, headless when not.
std::unique_ptr<TBackend> CreateDefaultBackend();
std::unique_ptr<TBackend> CreateHeadlessBackend();
// Returns nullptr when no display can be opened.
std::unique_ptr<TBackend> CreateX11Backend();

}  // namespace qx
