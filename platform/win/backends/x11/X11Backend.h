// TX11Backend: the window system's back end on an X display. Every top-level
// window is an X window; surfaces are presented with MIT-SHM (XPutImage on
// remote displays); X input, window-manager notices, the clipboard and file
// drops come back as TBackendEvents from WaitForEvents, which also serves
// timers and posted messages through its poll timeout and a wake-up pipe.
#pragma once

#include "platform/win/backends/x11/X11EventKinds.h"

#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/win/backends/x11/X11Clipboard.h"
#include "platform/win/backends/x11/X11Compositor.h"
#include "platform/win/backends/x11/X11Cursors.h"
#include "platform/win/backends/x11/X11Display.h"
#include "platform/win/backends/x11/X11Drop.h"
#include "platform/win/backends/x11/X11Window.h"

namespace qx {

class TX11Backend : public TBackend {
 public:
  TX11Backend() = default;
  ~TX11Backend() override;
  TX11Backend(const TX11Backend&) = delete;
  TX11Backend& operator=(const TX11Backend&) = delete;

  // Connects to the named display (nullptr: $DISPLAY); false when it cannot be opened.
  bool Open(const char* displayName);

  const char* Name() const override { return "x11"; }
  uint64_t NowMs() override;
  bool WaitForEvents(int timeoutMs) override;
  void Wake() override;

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

  void GrabPointer(HWND window) override;
  void UngrabPointer() override;
  void GrabMenuInput(HWND window) override;
  void UngrabMenuInput() override;
  void SetNativeCursor(HWND window, int cursorId) override;
  TPoint CursorPos() override;
  void SetCursorPos(TPoint screenPoint) override;

  std::vector<TMonitorDesc> Monitors() override;

  void SetClipboardText(const String& text) override;
  bool GetClipboardText(String& text) override;

  void DragStatus(HWND window, uint32_t effect) override;
  void DropFinished(HWND window, uint32_t effect) override;

  // --- beyond the interface: for tests, benchmarks and tools.
  Display* XDisplay() const { return FDisplay.Dpy(); }
  // The X window behind a top-level, None for an unknown handle.
  Window NativeWindow(HWND window) const;
  // The same presentation from raw pixels (0xAARRGGBB, non-premultiplied, `stride` pixels a row).
  void PresentPixels(HWND window, const uint32_t* bits, int width, int height, int stride,
                     const std::vector<TRect>& dirty, bool perPixelAlpha, uint8_t constantAlpha);
  // Whether the window was made with the 32-bit ARGB visual.
  bool UsesArgbVisual(HWND window) const;
  // Whether presenting goes through shared memory (false on remote displays).
  bool UsesSharedMemory() const { return FDisplay.HasShm(); }
  // Presents through XPutImage from now on, as on a remote display.
  void DisableSharedMemory() { FDisplay.DisableShm(); }
  // Whether a compositing manager runs, as last seen (see X11Compositor.h).
  bool CompositorRunning() const { return FCompositor.Running(); }
  // The clipboard: its transfers under way and the clock of their deadlines.
  detail::TX11Clipboard& Clipboard() { return *FClipboard; }
  // The XDND drop target of our windows.
  detail::TX11DropTarget& DropTarget() { return *FDrop; }

 private:
  detail::TX11Window* Find(HWND window) const;
  detail::TX11Window* FindByXid(Window xid) const;
  Window OwnerXid(const TNativeWindowDesc& desc) const;
  // Makes the window anew with the visual its description wants, in its place and state.
  void Recreate(detail::TX11Window& window, const TNativeWindowDesc& desc);
  bool WantsArgb(const TNativeWindowDesc& desc) const;
  void MapWindow(detail::TX11Window& window, bool activate);
  void RequestActivation(detail::TX11Window& window);
  bool WmRunning() const;

  // Layered windows that follow their owner, and the compositor (X11WmDetails.cpp).
  Window StackingXid(const detail::TX11Window& window) const;  // its frame, or itself
  void RestackFollowers(const detail::TX11Window& owner);
  void RestackFollowersOf(const std::vector<const detail::TX11Window*>& owners);  // those that have any
  void RestackAllFollowers();  // after the window manager restacked anything
  bool IsFollowerOf(const detail::TX11Window& follower, const detail::TX11Window& owner) const;
  void OnReparent(const XReparentEvent& event);
  bool OnFrameConfigure(const XConfigureEvent& event);
  bool StaysUnmapped(const detail::TX11Window& window) const;  // a shadow without a compositor
  bool OnCompositorChanged();
  void PresentLayered(detail::TX11Window& window, const detail::TX11Pixels& pixels, bool perPixelAlpha,
                      uint8_t constantAlpha, detail::TX11AlphaMode& mode, uint8_t& pixelAlpha);

  // Event handling; each returns whether it handed an event to the sink.
  bool Dispatch(XEvent& event);
  bool OnKeyPress(XKeyEvent& event);
  bool OnKeyRelease(XKeyEvent& event);
  bool OnButton(const XButtonEvent& event, bool press);
  bool OnMotion(XMotionEvent& event);
  bool OnConfigure(XConfigureEvent& event);
  bool OnExpose(const XExposeEvent& event);
  bool OnClientMessage(const XClientMessageEvent& event);
  bool SendDrags(const std::vector<detail::TX11DragEvent>& drags);
  bool OnProperty(const XPropertyEvent& event);
  bool OnFocus(const XFocusChangeEvent& event, bool in);
  bool CheckShowState(detail::TX11Window& window);
  bool FinishBatch();
  void Send(const TBackendEvent& event, bool& emitted);

  detail::TX11Display FDisplay;
  detail::TX11CompositorWatch FCompositor{FDisplay};
  std::map<Window, HWND> FByFrame;  // window-manager frames of our windows
  bool FCompositorChanged = false;   // noticed while making a window: handled at the next wait
  std::unique_ptr<detail::TX11Cursors> FCursors;
  std::unique_ptr<detail::TX11Clipboard> FClipboard;
  std::unique_ptr<detail::TX11DropTarget> FDrop;
  std::map<HWND, std::unique_ptr<detail::TX11Window>> FWindows;
  std::map<Window, HWND> FByXid;
  Window FHelper = None;     // hidden window: owns the clipboard selection
  XIM FInputMethod = nullptr;
  int FWakePipe[2] = {-1, -1};
  Time FLastInputTime = CurrentTime;
  std::set<unsigned> FKeysDown;
  HWND FFocused = nullptr;
  bool FFocusOutPending = false;
  bool FLeavePending = false;
  bool FPointerInside = false;
  HWND FGrabbed = nullptr;
  HWND FMenuGrab = nullptr;      // the menu that holds pointer and keyboard
  std::map<HWND, TRect> FExposed;  // accumulated expose rectangles until the last of a series
};

// The back end on a named display (nullptr: $DISPLAY); nullptr when it cannot be opened.
std::unique_ptr<TX11Backend> CreateX11BackendFor(const char* displayName);

}  // namespace qx
