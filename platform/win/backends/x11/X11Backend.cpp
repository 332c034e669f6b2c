/*
 * Connects the window system to an X display: Open sets up the connection, a wake-up pipe, a
 * helper window, the clipboard, the drop target and an input method. Each top-level window lives
 * in a TX11Window, found by HWND in FWindows and by X id through FByXid. WaitForEvents polls the X
 * connection and the wake pipe, and runs every queued event through Dispatch and its On* handlers.
 * Those handlers turn X events into TBackendEvents and hand them to Emit through Send. Focus loss,
 * pointer leave and compositor changes are held back until FinishBatch, after the whole queue has
 * been read, so that pairs which cancel out within one batch report nothing.
 */
#include "platform/gfx/Bitmap32.h"
#include "platform/win/Messages.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/backends/x11/X11Keys.h"
#include "platform/win/backends/x11/X11Monitors.h"

namespace qx {

using detail::TX11Atoms;
using detail::TX11Window;

namespace {

// _NET_WM_MOVERESIZE directions.
constexpr long kMoveResizeSizeTopLeft = 0;
constexpr long kMoveResizeSizeTop = 1;
constexpr long kMoveResizeSizeTopRight = 2;
constexpr long kMoveResizeSizeRight = 3;
constexpr long kMoveResizeSizeBottomRight = 4;
constexpr long kMoveResizeSizeBottom = 5;
constexpr long kMoveResizeSizeBottomLeft = 6;
constexpr long kMoveResizeSizeLeft = 7;
constexpr long kMoveResizeMove = 8;

// Hit codes with no _NET_WM_MOVERESIZE direction give -1, which BeginSystemMoveSize takes as a
// refusal and answers false.
long MoveResizeDirection(int hitCode) {
  switch (hitCode) {
    case HTCAPTION: return kMoveResizeMove;
    case HTLEFT: return kMoveResizeSizeLeft;
    case HTRIGHT: return kMoveResizeSizeRight;
    case HTTOP: return kMoveResizeSizeTop;
    case HTTOPLEFT: return kMoveResizeSizeTopLeft;
    case HTTOPRIGHT: return kMoveResizeSizeTopRight;
    case HTBOTTOM: return kMoveResizeSizeBottom;
    case HTBOTTOMLEFT: return kMoveResizeSizeBottomLeft;
    case HTBOTTOMRIGHT: return kMoveResizeSizeBottomRight;
    default: return -1;
  }
}

// Characters an edit should insert: control characters come from KeyDown instead.
String PrintableText(const std::string& utf8) {
  // Works on UTF-16 units, dropping everything below 0x20 and DEL (0x7F): "a\tb" gives "ab",
  // because Tab is 0x09. Units from 0x80 up, surrogates included, are kept, so characters outside
  // the BMP survive as pairs.
  String text;
  for (char16_t unit : FromUtf8(utf8))
    if (unit >= 0x20 && unit != 0x7F) text += unit;
  return text;
}

template <class F>
TBackendEvent NewEvent(TBackendEvent::Kind kind, F&& fill) {
  TBackendEvent event;
  event.Type = kind;
  fill(event);
  return event;
}

TBackendEvent NewEvent(TBackendEvent::Kind kind) {
  TBackendEvent event;
  event.Type = kind;
  return event;
}

}  // namespace

// Gives nullptr when Open fails; the half-opened backend is then destroyed, and its destructor
// only touches the X objects when the display was opened.
std::unique_ptr<TX11Backend> CreateX11BackendFor(const char* displayName) {
  auto backend = std::make_unique<TX11Backend>();
  if (!backend->Open(displayName)) return nullptr;
  return backend;
}

// The default entry point hands no display name on to Open.
std::unique_ptr<TBackend> CreateX11Backend() { return CreateX11BackendFor(nullptr); }

bool TX11Backend::Open(const char* displayName) {
  if (!FDisplay.Open(displayName)) return false;
  Display* dpy = FDisplay.Dpy();
  // The pipe lets Wake end a blocking poll from outside the wait. It is non-blocking, so Wake's
  // write never blocks and the drain loop in WaitForEvents stops once the pipe is empty.
  // Close-on-exec keeps it out of child processes.
  if (pipe2(FWakePipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
  // The X connection's descriptor is marked close-on-exec as well, so a started program does not
  // inherit it.
  fcntl(ConnectionNumber(dpy), F_SETFD, FD_CLOEXEC);

  FCursors = std::make_unique<detail::TX11Cursors>(dpy);
  XSetWindowAttributes attrs{};
  attrs.event_mask = PropertyChangeMask;
  attrs.override_redirect = True;
  // A 1x1 input-only window placed off screen and set override-redirect, so no window manager
  // takes it. It hears property changes and serves as the clipboard's window.
  FHelper = XCreateWindow(dpy, FDisplay.Root(), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
                          CWEventMask | CWOverrideRedirect, &attrs);
  FClipboard = std::make_unique<detail::TX11Clipboard>(FDisplay, FHelper);
  FDrop = std::make_unique<detail::TX11DropTarget>(FDisplay);

  // Key repeat as repeated presses without releases in between.
  Bool supported = False;
  // Whether the server supports this is ignored; OnKeyRelease also drops the release half of the
  // release/press pairs sent without it.
  XkbSetDetectableAutoRepeat(dpy, True, &supported);

  // Input method: the one named by XMODIFIERS, or Xlib's own compose handling.
  if (XSupportsLocale()) XSetLocaleModifiers("");
  FInputMethod = XOpenIM(dpy, nullptr, nullptr, nullptr);
  if (FInputMethod) {
    XIMStyles* styles = nullptr;
    bool rootStyle = false;
    // XGetIMValues returns null on success. Only the root style (no preedit, no status window) is
    // accepted; with any other set the method is closed, and OnKeyPress falls back to
    // XLookupString.
    if (!XGetIMValues(FInputMethod, XNQueryInputStyle, &styles, nullptr) && styles) {
      for (int i = 0; i < styles->count_styles; ++i)
        if (styles->supported_styles[i] == (XIMPreeditNothing | XIMStatusNothing)) rootStyle = true;
      XFree(styles);
    }
    if (!rootStyle) {
      XCloseIM(FInputMethod);
      FInputMethod = nullptr;
    }
  }

  // Structure notices of the root carry a compositor's MANAGER announcement.
  XSelectInput(dpy, FDisplay.Root(), PropertyChangeMask | StructureNotifyMask);
  // Takes the compositor's state before the first window is made; CreateNativeWindow refreshes it
  // again for each window.
  FCompositor.Refresh();
  // Screen changes arrive as RRScreenChangeNotify and become DisplayChanged in Dispatch.
  if (FDisplay.HasRandr()) XRRSelectInput(dpy, FDisplay.Root(), RRScreenChangeNotifyMask);
  XFlush(dpy);
  return true;
}

// Windows are cleared first, while the display, the cursors and the input method they were made
// with still exist; XSync then pushes every pending destroy request to the server. The pipe ends
// are closed even when the display never opened.
TX11Backend::~TX11Backend() {
  if (FDisplay.Dpy()) {
    FWindows.clear();
    FCursors.reset();
    if (FInputMethod) XCloseIM(FInputMethod);
    if (FHelper != None) XDestroyWindow(FDisplay.Dpy(), FHelper);
    XSync(FDisplay.Dpy(), False);
  }
  for (int fd : FWakePipe)
    if (fd >= 0) close(fd);
}

// Monotonic milliseconds: tv_sec 5 with tv_nsec 250000000 gives 5000 + 250 = 5250.
uint64_t TX11Backend::NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return uint64_t(ts.tv_sec) * 1000 + uint64_t(ts.tv_nsec) / 1000000;
}

// Does nothing until Open has made the pipe. One byte is enough: WaitForEvents drains every byte
// at once and counts them as a single wake-up.
void TX11Backend::Wake() {
  if (FWakePipe[1] < 0) return;
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing is lost by dropping this one.
  [[maybe_unused]] ssize_t written = write(FWakePipe[1], &byte, 1);
}

// A negative timeout waits until something is handled, and the deadline is then unused. A timeout
// of 0 makes a single non-blocking pass. Returns true when an event was emitted or a wake-up came,
// and false when the deadline passed with neither.
bool TX11Backend::WaitForEvents(int timeoutMs) {
  Display* dpy = FDisplay.Dpy();
  const uint64_t deadline = timeoutMs < 0 ? 0 : NowMs() + uint64_t(timeoutMs);
  // Events that only concern the back end (shared-memory completions, properties,
  // selection traffic, clipboard transfers) do not end the wait: the caller hears
  // of input, notices, a wake-up or the timeout.
  for (;;) {
    bool handled = false;
    // Clipboard transfers past their time are given up at every pass, before the wait is sized.
    FClipboard->ExpireTransfers();
    // Polls only when Xlib's queue is empty; events already read go straight to dispatch.
    if (XPending(dpy) == 0) {
      int wait = -1;
      if (timeoutMs >= 0) {
        const uint64_t now = NowMs();
        // The time left: a deadline of 1500 at 1200 gives 300, and a deadline already passed gives
        // 0.
        wait = now >= deadline ? 0 : int(deadline - now);
      }
      // A clipboard transfer whose requestor went quiet is given up on time.
      const int transfer = FClipboard->NextTimeoutMs();
      // A sooner clipboard timeout shortens the wait: a wait of -1 (no limit) and a transfer due
      // in 200 ms gives 200.
      if (transfer >= 0 && (wait < 0 || transfer < wait)) wait = transfer;
      pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {FWakePipe[0], POLLIN, 0}};
      int ready = -1;
      // An interrupted poll is retried with the same wait.
      do {
        ready = poll(fds, 2, wait);
      } while (ready < 0 && errno == EINTR);
      // The whole pipe is drained, so several Wake calls made since the last wait end only one
      // wait.
      if (ready > 0 && (fds[1].revents & POLLIN)) {
        char buffer[64];
        while (read(FWakePipe[0], buffer, sizeof(buffer)) > 0) {
        }
        handled = true;
      }
    }
    // XPending also reads whatever has arrived on the connection, so events from the poll are
    // queued here.
    while (XPending(dpy) > 0) {
      XEvent event;
      XNextEvent(dpy, &event);
      // The input method sees every event first; events it takes (such as keys of a compose
      // sequence) never reach Dispatch.
      if (XFilterEvent(&event, None)) continue;
      if (Dispatch(event)) handled = true;
    }
    // Runs after the whole queue, so deferred focus-out and leave are judged on the state once
    // every event of the batch has been seen.
    if (FinishBatch()) handled = true;
    // Sends the requests made while the handlers ran.
    XFlush(dpy);
    if (handled) return true;
    // Back-end-only events loop again; with no timeout the loop runs until something is emitted or
    // a wake-up comes.
    if (timeoutMs >= 0 && NowMs() >= deadline) return false;
  }
}

// Sets the caller's flag before the event goes out, so a handler that sends several events reports
// true if any went.
void TX11Backend::Send(const TBackendEvent& event, bool& emitted) {
  emitted = true;
  Emit(event);
}

// --- windows

TX11Window* TX11Backend::Find(HWND window) const {
  // Gives nullptr for handles never created or already destroyed; the public methods test for it
  // and then do nothing.
  auto it = FWindows.find(window);
  return it == FWindows.end() ? nullptr : it->second.get();
}

TX11Window* TX11Backend::FindByXid(Window xid) const {
  // Two steps, X id to HWND and then to the window, so an id whose HWND is no longer in FWindows
  // also gives nullptr.
  auto it = FByXid.find(xid);
  return it == FByXid.end() ? nullptr : Find(it->second);
}

Window TX11Backend::NativeWindow(HWND window) const {
  TX11Window* w = Find(window);
  return w ? w->Xid() : None;
}

bool TX11Backend::UsesArgbVisual(HWND window) const {
  TX11Window* w = Find(window);
  return w && w->Argb();
}

Window TX11Backend::OwnerXid(const TNativeWindowDesc& desc) const {
  // None when the window has no owner or the owner is not one of ours.
  TX11Window* owner = desc.Owner ? Find(desc.Owner) : nullptr;
  return owner ? owner->Xid() : None;
}

bool TX11Backend::WantsArgb(const TNativeWindowDesc& desc) const {
  // An ARGB visual needs all three: a layered style, an ARGB visual on the display, and a running
  // compositor.
  return (desc.ExStyle & WS_EX_LAYERED) && FDisplay.ArgbVisual() && FCompositor.Running();
}

bool TX11Backend::WmRunning() const { return FDisplay.WindowManagerCheck() != None; }

void TX11Backend::CreateNativeWindow(const TNativeWindowDesc& desc) {
  // A null handle is ignored. Creating a handle that already exists first destroys the old window,
  // which is how Recreate replaces one.
  if (!desc.Handle) return;
  DestroyNativeWindow(desc.Handle);
  // A new window takes the path of the compositor running now; windows made before
  // hear of a change at the next wait.
  if (FCompositor.Refresh()) FCompositorChanged = true;
  auto window = std::make_unique<TX11Window>(FDisplay, desc, OwnerXid(desc), WantsArgb(desc), FInputMethod);
  const TX11Atoms& a = FDisplay.Atoms();
  // Override-redirect windows are not made drop targets.
  if (!window->OverrideRedirect()) FDrop->MakeAware(window->Xid());
  // Passes false as the last argument, where UpdateNativeWindow passes whether a window manager
  // runs.
  window->SetNetState(a._NET_WM_STATE_ABOVE, None, (desc.ExStyle & WS_EX_TOPMOST) != 0, false);
  // Skips the taskbar for tool windows, and for owned windows unless they are marked as app
  // windows: an owned dialog without WS_EX_APPWINDOW is left off.
  const bool skipTaskbar = (desc.ExStyle & WS_EX_TOOLWINDOW) || (desc.Owner && !(desc.ExStyle & WS_EX_APPWINDOW));
  window->SetNetState(a._NET_WM_STATE_SKIP_TASKBAR, a._NET_WM_STATE_SKIP_PAGER, skipTaskbar, false);
  // The window is registered only after its state is set, under both its X id and its handle.
  FByXid[window->Xid()] = desc.Handle;
  FWindows[desc.Handle] = std::move(window);
  XFlush(FDisplay.Dpy());
}

void TX11Backend::DestroyNativeWindow(HWND window) {
  // Unknown handles are ignored. Grabs, focus and pending exposes held by the window are dropped
  // before it goes, so no field goes on naming a destroyed window.
  auto it = FWindows.find(window);
  if (it == FWindows.end()) return;
  if (FGrabbed == window) UngrabPointer();
  if (FMenuGrab == window) UngrabMenuInput();
  if (FFocused == window) FFocused = nullptr;
  FExposed.erase(window);
  if (it->second->Frame != None) FByFrame.erase(it->second->Frame);
  FByXid.erase(it->second->Xid());
  FWindows.erase(it);
  XFlush(FDisplay.Dpy());
}

void TX11Backend::Recreate(TX11Window& old, const TNativeWindowDesc& desc) {
  // old is destroyed inside CreateNativeWindow, and desc may be old's own description, so the
  // state, the handle and a copy of the description are taken first. The new window keeps the last
  // known bounds.
  const bool mapped = old.WantMapped;
  const TNativeShowState state = old.KnownState;
  const HWND handle = desc.Handle;
  TNativeWindowDesc copy = desc;
  copy.Bounds = old.KnownBounds;
  CreateNativeWindow(copy);
  // A window that was shown is shown again in its old state, without activation.
  if (mapped) SetNativeShowState(handle, state, false);
}

void TX11Backend::UpdateNativeWindow(const TNativeWindowDesc& desc) {
  TX11Window* w = Find(desc.Handle);
  if (!w) return;
  // A window's visual is fixed when it is made, and a change of layering does not make
  // it anew: a form that fades in by constant alpha keeps its X window (the window
  // manager, the compositor and other programs hold on to it). Layered later, it is
  // presented through the opacity property or a shape (PresentLayered) until it shows a
  // per-pixel picture under a compositor (PresentPixels); no longer layered, it is shown
  // opaque, and an ARGB window keeps its visual.
  const bool wasLayered = (w->Desc().ExStyle & WS_EX_LAYERED) != 0, layered = (desc.ExStyle & WS_EX_LAYERED) != 0;
  // Only a window without an ARGB visual is marked; PresentPixels reads the mark to decide on a
  // one-time Recreate.
  if (layered && !wasLayered && !w->Argb()) w->LayeredLater = true;
  if (wasLayered && !layered && !w->Argb()) {
    // No longer layered: full opacity and no alpha mask, so the window shows opaque.
    w->SetOpacity(255);
    w->SetAlphaMask({}, false);
  }
  const bool wasOverride = w->OverrideRedirect();
  const bool mapped = w->WantMapped;
  // A change of override-redirect on a shown window is made while it is unmapped and mapped again
  // after Apply, so the window manager sees the window anew.
  if (detail::WantsOverrideRedirect(desc) != wasOverride && mapped) XUnmapWindow(FDisplay.Dpy(), w->Xid());
  w->Apply(desc, OwnerXid(desc));
  const TX11Atoms& a = FDisplay.Atoms();
  const bool wm = WmRunning();
  w->SetNetState(a._NET_WM_STATE_ABOVE, None, (desc.ExStyle & WS_EX_TOPMOST) != 0, wm);
  const bool skipTaskbar = (desc.ExStyle & WS_EX_TOOLWINDOW) || (desc.Owner && !(desc.ExStyle & WS_EX_APPWINDOW));
  w->SetNetState(a._NET_WM_STATE_SKIP_TASKBAR, a._NET_WM_STATE_SKIP_PAGER, skipTaskbar, wm);
  // Compares with the state after Apply, which is what decided the change.
  if (wasOverride != w->OverrideRedirect() && mapped) XMapWindow(FDisplay.Dpy(), w->Xid());
  XFlush(FDisplay.Dpy());
}

void TX11Backend::SetNativeBounds(HWND window, const TRect& screenBounds) {
  TX11Window* w = Find(window);
  if (!w) return;
  w->SetBounds(screenBounds);
  XFlush(FDisplay.Dpy());
}

void TX11Backend::MapWindow(TX11Window& w, bool activate) {
  Display* dpy = FDisplay.Dpy();
  // A window shown without activation tells the window manager so by a zero user time.
  if (!activate || w.NoActivate) {
    // A user time of 0 tells the window manager not to focus the window on map. Otherwise the last
    // input time is given when one was recorded (CurrentTime means none).
    w.SetUserTime(0);
  } else if (FLastInputTime != CurrentTime) {
    w.SetUserTime(FLastInputTime);
  }
  w.WantMapped = true;
  // WantMapped stays true even when the map is held back, so the window still counts as shown.
  w.MapSuppressed = StaysUnmapped(w);
  if (w.MapSuppressed) return;  // a shadow without a compositor would be a dark band
  XMapWindow(dpy, w.Xid());
  if (activate && !w.NoActivate) {
    // Activation waits for MapNotify, where Dispatch calls RequestActivation.
    w.FocusOnMap = true;
    // No window manager stacks an override-redirect window, so it is raised here.
    if (w.OverrideRedirect()) XRaiseWindow(dpy, w.Xid());
  }
}

void TX11Backend::SetNativeShowState(HWND window, TNativeShowState state, bool activate) {
  TX11Window* w = Find(window);
  if (!w) return;
  Display* dpy = FDisplay.Dpy();
  const TX11Atoms& a = FDisplay.Atoms();
  // Only managed windows go through the window manager; override-redirect ones are handled
  // directly.
  const bool wm = WmRunning() && !w->OverrideRedirect();
  const TNativeShowState previous = w->KnownState;
  w->KnownState = state;
  // CheckShowState ignores conflicting notices for up to a second after this time.
  w->StateRequestedAt = NowMs();
  switch (state) {
    case TNativeShowState::Hidden:
      w->WantMapped = false;
      w->FocusOnMap = false;
      w->MapSuppressed = false;
      // A managed window is withdrawn, so the window manager drops it; plain unmapping serves the
      // rest.
      if (w->OverrideRedirect() || !wm) {
        XUnmapWindow(dpy, w->Xid());
      } else {
        XWithdrawWindow(dpy, w->Xid(), FDisplay.Screen());
      }
      break;
    case TNativeShowState::Normal:
    case TNativeShowState::Maximized: {
      const bool maximize = state == TNativeShowState::Maximized;
      // Maximize is always sent; un-maximize only when the window was maximized, so Normal after
      // Normal sends nothing.
      if (maximize != (previous == TNativeShowState::Maximized) || maximize)
        w->SetNetState(a._NET_WM_STATE_MAXIMIZED_VERT, a._NET_WM_STATE_MAXIMIZED_HORZ, maximize, wm);
      // A hidden or minimized window is mapped with a normal initial state, replacing the iconic
      // hint a minimized map may have left.
      if (!w->WantMapped || previous == TNativeShowState::Minimized) {
        XWMHints* hints = XGetWMHints(dpy, w->Xid());
        if (hints) {
          hints->flags |= StateHint;
          hints->initial_state = NormalState;
          XSetWMHints(dpy, w->Xid(), hints);
          XFree(hints);
        }
        MapWindow(*w, activate);
      } else if (activate) {
        RequestActivation(*w);
      }
      break;
    }
    case TNativeShowState::Minimized:
      // Without a window manager a minimized window is hidden.
      if (!wm) {
        // Nothing can give an iconified window back without a window manager: hide it.
        w->WantMapped = false;
        XUnmapWindow(dpy, w->Xid());
      } else if (!w->WantMapped) {
        XWMHints* hints = XGetWMHints(dpy, w->Xid());
        if (hints) {
          hints->flags |= StateHint;
          hints->initial_state = IconicState;
          XSetWMHints(dpy, w->Xid(), hints);
          XFree(hints);
        }
        MapWindow(*w, false);
      } else {
        // Already shown: XIconifyWindow asks the window manager to iconify it.
        XIconifyWindow(dpy, w->Xid(), FDisplay.Screen());
      }
      break;
  }
  XFlush(dpy);
}

void TX11Backend::RequestActivation(TX11Window& w) {
  Display* dpy = FDisplay.Dpy();
  // An unmapped window is activated at its MapNotify.
  if (!w.Mapped) {
    w.FocusOnMap = true;
    return;
  }
  // With _NET_ACTIVE_WINDOW the request names the last input time and the window focused now;
  // otherwise the window is raised and given focus directly, inside FDisplay.Checked.
  if (!w.OverrideRedirect() && FDisplay.WindowManagerSupports(FDisplay.Atoms()._NET_ACTIVE_WINDOW)) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w.Xid();
    event.xclient.message_type = FDisplay.Atoms()._NET_ACTIVE_WINDOW;
    event.xclient.format = 32;
    event.xclient.data.l[0] = 1;  // an application asks
    event.xclient.data.l[1] = long(FLastInputTime);
    event.xclient.data.l[2] = FFocused ? long(NativeWindow(FFocused)) : 0;
    XSendEvent(dpy, FDisplay.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    XRaiseWindow(dpy, w.Xid());
    FDisplay.Checked([&] { XSetInputFocus(dpy, w.Xid(), RevertToParent, CurrentTime); });
  }
}

void TX11Backend::ActivateNative(HWND window) {
  TX11Window* w = Find(window);
  if (!w) return;
  RequestActivation(*w);
  XFlush(FDisplay.Dpy());
}

void TX11Backend::RestackNative(HWND window, HWND below, bool topmost) {
  TX11Window* w = Find(window);
  if (!w) return;
  Display* dpy = FDisplay.Dpy();
  const Atom above = FDisplay.Atoms()._NET_WM_STATE_ABOVE;
  // The above state is only set for managed windows, and only when it differs.
  if (!w->OverrideRedirect() && w->HasNetState(above) != topmost) w->SetNetState(above, None, topmost, WmRunning());
  // A follower ignores below and is restacked with its owner's followers, right below the owner;
  // without a known owner it is stacked like any other window.
  if (w->FollowsOwner()) {
    // Right below its owner's frame, wherever the window system has put it.
    if (TX11Window* owner = Find(w->Desc().Owner)) {
      RestackFollowers(*owner);
      return;
    }
  }
  XWindowChanges changes{};
  unsigned mask = CWStackMode;
  // Stack mode Above with a sibling puts the window directly above that sibling; with no known
  // sibling it goes to the top.
  changes.stack_mode = Above;
  if (TX11Window* under = below ? Find(below) : nullptr) {
    // An unmanaged window stacks against the frame of a managed one (its sibling).
    changes.sibling = w->OverrideRedirect() ? StackingXid(*under) : under->Xid();
    mask |= CWSibling;
  }
  // Managed windows live in frames of the window manager; the request then goes through it.
  XReconfigureWMWindow(dpy, w->Xid(), FDisplay.Screen(), mask, &changes);
}

void TX11Backend::SetNativeShape(HWND window, const std::vector<TRect>& region) {
  if (TX11Window* w = Find(window)) {
    w->SetRegion(region);
    XFlush(FDisplay.Dpy());
  }
}

void TX11Backend::SetNativeClickThrough(HWND window, bool clickThrough) {
  if (TX11Window* w = Find(window)) {
    w->SetClickThrough(clickThrough);
    XFlush(FDisplay.Dpy());
  }
}

void TX11Backend::Present(HWND window, const TBitmap32& surface, const std::vector<TRect>& dirty,
                          bool perPixelAlpha, uint8_t constantAlpha) {
  // An empty surface presents nothing. Rows are packed, so the stride is the width.
  if (surface.Empty()) return;
  PresentPixels(window, surface.Bits(), surface.Width(), surface.Height(), surface.Width(), dirty, perPixelAlpha,
                constantAlpha);
}

void TX11Backend::PresentPixels(HWND window, const uint32_t* bits, int width, int height, int stride,
                                const std::vector<TRect>& dirty, bool perPixelAlpha, uint8_t constantAlpha) {
  TX11Window* w = Find(window);
  // Unknown windows, null pixels and empty sizes are ignored.
  if (!w || !bits || width <= 0 || height <= 0) return;
  // An empty list of areas, which here stands for the whole picture.
  static const std::vector<TRect> kEverything;
  const std::vector<TRect>* areas = &dirty;
  if (w->LayeredLater && perPixelAlpha && !w->Argb() && WantsArgb(w->Desc())) {
    // A window layered after it was made (a menu or an alpha form that turns layered
    // at its first paint) shows a per-pixel picture under a compositor: only an alpha
    // channel makes it translucent, so it is made anew once, with the ARGB visual,
    // and its whole picture is put.
    Recreate(*w, w->Desc());
    // Recreate replaced the TX11Window, so w is looked up again; a failed lookup ends the present.
    if (!(w = Find(window))) return;
    areas = &kEverything;
  }
  const detail::TX11Pixels pixels{bits, width, height, stride};
  detail::TX11AlphaMode mode = detail::TX11AlphaMode::Ignore;
  uint8_t pixelAlpha = constantAlpha;
  // PresentLayered chooses the alpha mode and alpha for ARGB or layered windows; the rest keep
  // Ignore, with the constant alpha.
  if (w->Argb() || (w->Desc().ExStyle & WS_EX_LAYERED)) PresentLayered(*w, pixels, perPixelAlpha, constantAlpha, mode, pixelAlpha);
  w->Surface().Present(pixels, *areas, mode, pixelAlpha);
}

bool TX11Backend::BeginSystemMoveSize(HWND window, int hitCode, TPoint screenPoint) {
  TX11Window* w = Find(window);
  const long direction = MoveResizeDirection(hitCode);
  // Refuses hit codes with no direction, unmanaged windows, unmapped windows and window managers
  // without _NET_WM_MOVERESIZE; the answer false is the caller's only sign of this.
  if (!w || direction < 0 || w->OverrideRedirect() || !w->Mapped) return false;
  if (!FDisplay.WindowManagerSupports(FDisplay.Atoms()._NET_WM_MOVERESIZE)) return false;
  Display* dpy = FDisplay.Dpy();
  // The window manager starts from where the pointer is now and with the button held.
  Window root = None, child = None;
  int rootX = screenPoint.X, rootY = screenPoint.Y, winX = 0, winY = 0;
  unsigned state = 0;
  long button = 0;
  if (XQueryPointer(dpy, FDisplay.Root(), &root, &child, &rootX, &rootY, &winX, &winY, &state)) {
    // Checks the buttons in the order 1, 3, 2, so with both left and right held the left one is
    // named.
    button = (state & Button1Mask) ? Button1 : (state & Button3Mask) ? Button3 : (state & Button2Mask) ? Button2 : 0;
    // The drag is over already (a quick click): there is nothing to move.
    if (button == 0) return true;
    screenPoint = {rootX, rootY};
  } else {
    // When the pointer cannot be queried, button 1 at the given point is assumed.
    button = Button1;
  }
  // The press that started this holds an implicit grab; the window manager needs the pointer.
  XUngrabPointer(dpy, CurrentTime);
  FGrabbed = nullptr;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = w->Xid();
  event.xclient.message_type = FDisplay.Atoms()._NET_WM_MOVERESIZE;
  event.xclient.format = 32;
  event.xclient.data.l[0] = screenPoint.X;
  event.xclient.data.l[1] = screenPoint.Y;
  event.xclient.data.l[2] = direction;
  event.xclient.data.l[3] = button;
  // Source indication 1: a normal application asks.
  event.xclient.data.l[4] = 1;
  XSendEvent(dpy, FDisplay.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  XFlush(dpy);
  return true;
}

// --- pointer

void TX11Backend::GrabPointer(HWND window) {
  TX11Window* w = Find(window);
  if (!w) return;
  // Owner events are on, so our own windows still get their events during the grab; FGrabbed names
  // the window only when the grab succeeded.
  const int status = XGrabPointer(FDisplay.Dpy(), w->Xid(), True,
                                  ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                      LeaveWindowMask,
                                  GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  FGrabbed = status == GrabSuccess ? window : nullptr;
}

void TX11Backend::UngrabPointer() {
  XUngrabPointer(FDisplay.Dpy(), CurrentTime);
  XFlush(FDisplay.Dpy());
  FGrabbed = nullptr;
}

// An open menu: every press on the display comes to us (a press on another
// program closes the menu), and so do the keys, with our own windows getting
// their events as usual.
void TX11Backend::GrabMenuInput(HWND window) {
  TX11Window* w = Find(window);
  if (!w) return;
  Display* dpy = FDisplay.Dpy();
  XSync(dpy, False);  // the menu window must be viewable before it can grab
  // Same grab as GrabPointer; FGrabbed is set only on success, while FMenuGrab is set whatever the
  // keyboard grab answers.
  const int pointer = XGrabPointer(dpy, w->Xid(), True,
                                   ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask |
                                       LeaveWindowMask,
                                   GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
  if (pointer == GrabSuccess) FGrabbed = window;
  XGrabKeyboard(dpy, w->Xid(), True, GrabModeAsync, GrabModeAsync, CurrentTime);
  FMenuGrab = window;
  XFlush(dpy);
}

void TX11Backend::UngrabMenuInput() {
  // Does nothing without a menu grab; otherwise it releases the keyboard and the pointer,
  // including a grab GrabPointer took.
  if (!FMenuGrab) return;
  Display* dpy = FDisplay.Dpy();
  XUngrabKeyboard(dpy, CurrentTime);
  XUngrabPointer(dpy, CurrentTime);
  XFlush(dpy);
  FGrabbed = nullptr;
  FMenuGrab = nullptr;
}

void TX11Backend::SetNativeCursor(HWND window, int cursorId) {
  TX11Window* w = Find(window);
  if (!w) return;
  XDefineCursor(FDisplay.Dpy(), w->Xid(), FCursors->Get(cursorId));
  XFlush(FDisplay.Dpy());
}

TPoint TX11Backend::CursorPos() {
  Window root = None, child = None;
  int rootX = 0, rootY = 0, winX = 0, winY = 0;
  unsigned mask = 0;
  // The position is on the root, in screen coordinates.
  XQueryPointer(FDisplay.Dpy(), FDisplay.Root(), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
  return {rootX, rootY};
}

void TX11Backend::SetCursorPos(TPoint screenPoint) {
  // A warp to an absolute point on the root.
  XWarpPointer(FDisplay.Dpy(), None, FDisplay.Root(), 0, 0, 0, 0, screenPoint.X, screenPoint.Y);
  XFlush(FDisplay.Dpy());
}

std::vector<TMonitorDesc> TX11Backend::Monitors() { return detail::QueryX11Monitors(FDisplay); }

void TX11Backend::SetClipboardText(const String& text) { FClipboard->SetText(ToUtf8(text)); }

bool TX11Backend::GetClipboardText(String& text) {
  std::string utf8;
  // On failure text is left as it was.
  if (!FClipboard->GetText(utf8)) return false;
  text = FromUtf8(utf8);
  return true;
}

// --- events

bool TX11Backend::Dispatch(XEvent& event) {
  bool emitted = false;
  // Compositor events are taken before any other handling. Dispatch answers whether anything was
  // emitted.
  if (FCompositor.HandleEvent(event)) return OnCompositorChanged();
  switch (event.type) {
    case KeyPress: return OnKeyPress(event.xkey);
    case KeyRelease: return OnKeyRelease(event.xkey);
    case ButtonPress: return OnButton(event.xbutton, true);
    case ButtonRelease: return OnButton(event.xbutton, false);
    case MotionNotify: return OnMotion(event.xmotion);
    case EnterNotify:
      // Only normal crossings into our windows count, not those caused by grabs. An enter cancels
      // a leave pending from the same batch and reports the point as a move.
      if (!FindByXid(event.xcrossing.window) || event.xcrossing.mode != NotifyNormal) return false;
      FLeavePending = false;
      FPointerInside = true;
      Send(NewEvent(TBackendEvent::PointerMove, [&](TBackendEvent& e) { e.Point = TPoint{event.xcrossing.x_root, event.xcrossing.y_root}; }),
           emitted);
      return emitted;
    case LeaveNotify:
      // Leaving is only marked. Moving from one of our windows into another gives Leave then Enter
      // in one batch, and FinishBatch then reports no PointerLeave. Moves into a child window are
      // excluded.
      if (FindByXid(event.xcrossing.window) && event.xcrossing.mode == NotifyNormal &&
          event.xcrossing.detail != NotifyInferior)
        FLeavePending = true;
      return false;
    case FocusIn: return OnFocus(event.xfocus, true);
    case FocusOut: return OnFocus(event.xfocus, false);
    case Expose: return OnExpose(event.xexpose);
    case ConfigureNotify: {
      // A frame's notice goes only to OnFrameConfigure; a client's notice goes to both.
      if (FByFrame.count(event.xconfigure.window)) return OnFrameConfigure(event.xconfigure);
      const bool configured = OnConfigure(event.xconfigure);
      OnFrameConfigure(event.xconfigure);
      return configured;
    }
    case ReparentNotify: OnReparent(event.xreparent); return false;
    case MapNotify:
      if (TX11Window* w = FindByXid(event.xmap.window)) {
        // Mapped tracks the server's view, unlike WantMapped, which tracks the request.
        w->Mapped = true;
        // An owner that appears takes its followers along, right below it.
        RestackFollowers(*w);
        if (w->FocusOnMap) {
          w->FocusOnMap = false;
          RequestActivation(*w);
        }
        return CheckShowState(*w);
      }
      return false;
    case UnmapNotify:
      if (TX11Window* w = FindByXid(event.xunmap.window)) {
        w->Mapped = false;
        return CheckShowState(*w);
      }
      return false;
    case ClientMessage: return OnClientMessage(event.xclient);
    case PropertyNotify:
      // Properties of clipboard transfers are not state changes.
      if (FClipboard->HandleProperty(event.xproperty)) return false;
      return OnProperty(event.xproperty);
    case SelectionRequest:
      FClipboard->HandleRequest(event.xselectionrequest);
      return false;
    case SelectionClear:
      if (FClipboard->HandleClear(event.xselectionclear))
        Send(NewEvent(TBackendEvent::ClipboardChanged), emitted);
      return emitted;
    case SelectionNotify: {
      std::vector<detail::TX11DragEvent> drags;
      if (!FDrop->HandleSelectionNotify(event.xselection, drags)) return false;
      return SendDrags(drags);
    }
    default: break;
  }
  // Shared-memory completions free the window's surface for its next present; they are not news to
  // the caller.
  if (event.type == FDisplay.ShmCompletionType()) {
    if (TX11Window* w = FindByXid(reinterpret_cast<XShmCompletionEvent&>(event).drawable))
      w->Surface().CompletionArrived();
    return false;
  }
  if (FDisplay.HasRandr() && event.type == FDisplay.RandrEventBase() + RRScreenChangeNotify) {
    // Xlib's screen size is brought up to date before the window system asks for monitors.
    XRRUpdateConfiguration(&event);
    Send(NewEvent(TBackendEvent::DisplayChanged), emitted);
  }
  return emitted;
}

bool TX11Backend::OnKeyPress(XKeyEvent& event) {
  bool emitted = false;
  TX11Window* w = FindByXid(event.window);
  // The key's time becomes the user time for later maps and activation requests.
  FLastInputTime = event.time;
  std::string utf8;
  KeySym withState = NoSymbol;
  char buffer[256];
  if (w && w->InputContext()) {
    Status status = 0;
    int length = Xutf8LookupString(w->InputContext(), &event, buffer, sizeof(buffer), &withState, &status);
    // On overflow length holds the size needed, and the lookup runs again into a buffer of that
    // size.
    if (status == XBufferOverflow) {
      std::string big(size_t(length), '\0');
      length = Xutf8LookupString(w->InputContext(), &event, big.data(), length, &withState, &status);
      utf8.assign(big.data(), size_t(std::max(length, 0)));
    } else if (status == XLookupChars || status == XLookupBoth) {
      utf8.assign(buffer, size_t(std::max(length, 0)));
    }
    // The keysym is kept only when the lookup says it returned one.
    if (status != XLookupKeySym && status != XLookupBoth) withState = NoSymbol;
  } else {
    XLookupString(&event, buffer, sizeof(buffer), &withState, nullptr);
    utf8 = detail::TextFromKeySym(withState);
  }

  // A press with keycode 0 carries text the input method committed and sends no KeyDown.
  if (event.keycode != 0) {
    const KeySym unshifted = XLookupKeysym(&event, 0);
    const unsigned vk = detail::VirtualKeyForKey(event.keycode, unshifted, withState);
    if (vk != 0) {
      // With detectable auto-repeat a held key sends presses without releases, so a key already in
      // FKeysDown is a repeat.
      const bool repeat = FKeysDown.count(event.keycode) != 0;
      FKeysDown.insert(event.keycode);
      Send(NewEvent(TBackendEvent::KeyDown, [&](TBackendEvent& e) { e.VirtualKey = vk; e.ScanCode = detail::ScanCodeFromKeyCode(event.keycode); e.Repeat = repeat; }),
           emitted);
    }
    // Ctrl chords are commands, not typing; an Alt chord's character goes on
    // as text, which the window system turns into WM_SYSCHAR.
    if (event.state & ControlMask) return emitted;
  }
  const String text = PrintableText(utf8);
  if (!text.empty()) {
    // A string with no key behind it was committed by the input method.
    Send(NewEvent(event.keycode == 0 ? TBackendEvent::Composition : TBackendEvent::TextInput, [&](TBackendEvent& e) { e.Text = text; }),
         emitted);
  }
  return emitted;
}

// The release of an auto-repeat pair is dropped and the key stays in FKeysDown, so the next press
// is reported as a repeat.
bool TX11Backend::OnKeyRelease(XKeyEvent& event) {
  Display* dpy = FDisplay.Dpy();
  FLastInputTime = event.time;
  // Without detectable auto-repeat the server sends release + press with one time stamp.
  if (XEventsQueued(dpy, QueuedAfterReading) > 0) {
    XEvent next;
    XPeekEvent(dpy, &next);
    // The release/press pair is recognised only by the same keycode and the same time stamp.
    if (next.type == KeyPress && next.xkey.keycode == event.keycode && next.xkey.time == event.time) return false;
  }
  FKeysDown.erase(event.keycode);
  const KeySym unshifted = XLookupKeysym(&event, 0);
  const unsigned vk = detail::VirtualKeyForKey(event.keycode, unshifted, NoSymbol);
  if (vk == 0) return false;
  bool emitted = false;
  Send(NewEvent(TBackendEvent::KeyUp, [&](TBackendEvent& e) { e.VirtualKey = vk; e.ScanCode = detail::ScanCodeFromKeyCode(event.keycode); }),
       emitted);
  return emitted;
}

// X button 3 (right) becomes 2 and 2 (middle) becomes 3; 8 and 9 become 4 and 5. Buttons with no
// mapping are ignored.
bool TX11Backend::OnButton(const XButtonEvent& event, bool press) {
  bool emitted = false;
  FLastInputTime = event.time;
  const TPoint point{event.x_root, event.y_root};
  TBackendEvent e = NewEvent(press ? TBackendEvent::ButtonDown : TBackendEvent::ButtonUp);
  e.Point = point;
  switch (event.button) {
    case Button1: e.Button = 1; break;
    case Button3: e.Button = 2; break;
    case Button2: e.Button = 3; break;
    case 8: e.Button = 4; break;
    case 9: e.Button = 5; break;
    case Button4:
    case Button5:
    case 6:
    case 7:
      // Wheel notches arrive as press-release pairs; the press carries the step.
      if (!press) return false;
      e.Type = TBackendEvent::Wheel;
      e.Horizontal = event.button >= 6;
      // Buttons 4 and 7 give +120, 5 and 6 give -120, with 6 and 7 horizontal; the release of a
      // notch is dropped.
      e.Delta = (event.button == Button4 || event.button == 7) ? 120 : -120;
      break;
    default: return false;
  }
  Send(e, emitted);
  return emitted;
}

bool TX11Backend::OnMotion(XMotionEvent& event) {
  Display* dpy = FDisplay.Dpy();
  // Only the latest of a run of queued motions matters.
  XEvent next;
  // QueuedAlready does not read the connection; only motions right at the front of the queue are
  // folded into the latest one.
  while (XEventsQueued(dpy, QueuedAlready) > 0) {
    XPeekEvent(dpy, &next);
    if (next.type != MotionNotify) break;
    XNextEvent(dpy, &next);
    event = next.xmotion;
  }
  FLastInputTime = event.time;
  FPointerInside = true;
  bool emitted = false;
  Send(NewEvent(TBackendEvent::PointerMove, [&](TBackendEvent& e) { e.Point = TPoint{event.x_root, event.y_root}; }), emitted);
  return emitted;
}

bool TX11Backend::OnConfigure(XConfigureEvent& event) {
  TX11Window* w = FindByXid(event.window);
  if (!w) return false;
  Display* dpy = FDisplay.Dpy();
  XEvent next;
  while (XCheckTypedWindowEvent(dpy, event.window, ConfigureNotify, &next)) event = next.xconfigure;
  TPoint origin{event.x, event.y};
  // A synthetic notice comes from the window manager in root coordinates; a real one is relative
  // to the frame and is translated.
  if (!event.send_event && !w->OverrideRedirect()) {
    // A real notice is relative to the window manager's frame; ask the server where we are.
    Window child = None;
    int x = 0, y = 0;
    if (XTranslateCoordinates(dpy, w->Xid(), FDisplay.Root(), 0, 0, &x, &y, &child)) origin = {x, y};
  }
  const TRect bounds = Bounds(origin.X, origin.Y, event.width, event.height);
  if (bounds == w->KnownBounds) return false;
  // A 1-pixel request for an empty window comes back as 1 pixel: not a change.
  const TRect& known = w->KnownBounds;
  // Known bounds no larger than one pixel, at the same place, coming back as exactly 1x1, are not
  // reported.
  if (known.Left == bounds.Left && known.Top == bounds.Top && known.Width() <= 1 && known.Height() <= 1 &&
      bounds.Width() == 1 && bounds.Height() == 1)
    return false;
  w->KnownBounds = bounds;
  bool emitted = false;
  Send(NewEvent(TBackendEvent::Configured, [&](TBackendEvent& e) { e.Window = w->Handle(); e.Bounds = bounds; }), emitted);
  return emitted;
}

bool TX11Backend::OnExpose(const XExposeEvent& event) {
  TX11Window* w = FindByXid(event.window);
  if (!w) return false;
  // Areas are joined until count is 0, the last expose of the series, and then treated as one.
  TRect& area = FExposed[w->Handle()];
  UnionRect(area, area, Bounds(event.x, event.y, event.width, event.height));
  if (event.count > 0) return false;
  const TRect exposed = area;
  FExposed.erase(w->Handle());
  // The last presented picture is kept: an expose is served from it without the window system.
  if (w->Surface().Repaint(exposed)) return false;
  bool emitted = false;
  Send(NewEvent(detail::kEventExpose, [&](TBackendEvent& e) { e.Window = w->Handle(); e.Bounds = exposed; }), emitted);
  return emitted;
}

bool TX11Backend::OnClientMessage(const XClientMessageEvent& event) {
  const TX11Atoms& a = FDisplay.Atoms();
  bool emitted = false;
  if (event.message_type == a.WM_PROTOCOLS) {
    const Atom protocol = Atom(event.data.l[0]);
    // The window manager's close button arrives as a CloseRequest.
    if (protocol == a.WM_DELETE_WINDOW) {
      if (TX11Window* w = FindByXid(event.window))
        Send(NewEvent(TBackendEvent::CloseRequest, [&](TBackendEvent& e) { e.Window = w->Handle(); }), emitted);
    } else if (protocol == a._NET_WM_PING) {
      XEvent reply{};
      // The ping goes back to the root unchanged except for the window field.
      reply.xclient = event;
      reply.xclient.window = FDisplay.Root();
      XSendEvent(FDisplay.Dpy(), FDisplay.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask,
                 &reply);
    }
    return emitted;
  }
  // Other client messages go to the drop target.
  std::vector<detail::TX11DragEvent> drags;
  FDrop->HandleClientMessage(event, drags);
  return SendDrags(drags);
}

// A drag over our windows as the window system hears it.
bool TX11Backend::SendDrags(const std::vector<detail::TX11DragEvent>& drags) {
  bool emitted = false;
  for (const detail::TX11DragEvent& d : drags) {
    TX11Window* w = FindByXid(d.Target);
    if (!w) {
      // Not one of ours (any more): the source hears a refusal.
      if (d.Type == detail::TX11DragEvent::Drop) FDrop->AnswerDrop(d.Target, 0);
      else if (d.Type != detail::TX11DragEvent::Leave) FDrop->AnswerPosition(d.Target, 0);
      continue;
    }
    // Indexed by d.Type, so the drag event types must keep the order Enter, Over, Leave, Drop.
    static constexpr TBackendEvent::Kind kKinds[] = {TBackendEvent::DragEnter, TBackendEvent::DragOver,
                                                     TBackendEvent::DragLeave, TBackendEvent::FilesDropped};
    TBackendEvent e = NewEvent(kKinds[d.Type]);
    e.Window = w->Handle();
    e.Point = d.Point;
    e.Effects = d.Effects;
    for (const std::string& file : d.Files) e.Files.push_back(FromUtf8(file));
    Send(e, emitted);
  }
  return emitted;
}

void TX11Backend::DragStatus(HWND window, uint32_t effect) {
  if (TX11Window* w = Find(window)) FDrop->AnswerPosition(w->Xid(), effect);
}

void TX11Backend::DropFinished(HWND window, uint32_t effect) {
  if (TX11Window* w = Find(window)) FDrop->AnswerDrop(w->Xid(), effect);
}

bool TX11Backend::OnProperty(const XPropertyEvent& event) {
  const TX11Atoms& a = FDisplay.Atoms();
  bool emitted = false;
  // Root notices: a work area change is a display change.
  if (event.window == FDisplay.Root()) {
    if (event.atom == a._NET_WORKAREA) Send(NewEvent(TBackendEvent::DisplayChanged), emitted);
    // Whatever the manager raised or lowered, followers go back right below their owners.
    if (event.atom == a._NET_CLIENT_LIST_STACKING) RestackAllFollowers();
    return emitted;
  }
  if (event.atom != a._NET_WM_STATE && event.atom != a.WM_STATE) return false;
  TX11Window* w = FindByXid(event.window);
  return w ? CheckShowState(*w) : false;
}

bool TX11Backend::CheckShowState(TX11Window& w) {
  // Override-redirect windows and windows meant to be hidden report no state.
  if (w.OverrideRedirect() || !w.WantMapped) return false;
  const TX11Atoms& a = FDisplay.Atoms();
  std::vector<long> wmState = FDisplay.LongProperty(w.Xid(), a.WM_STATE, a.WM_STATE);
  std::vector<long> netState = FDisplay.LongProperty(w.Xid(), a._NET_WM_STATE, XA_ATOM);
  auto has = [&](Atom atom) { return std::find(netState.begin(), netState.end(), long(atom)) != netState.end(); };
  TNativeShowState state = TNativeShowState::Normal;
  // Minimized when iconic or hidden; maximized only when both maximize flags are present.
  if ((!wmState.empty() && wmState[0] == IconicState) || has(a._NET_WM_STATE_HIDDEN)) {
    state = TNativeShowState::Minimized;
  } else if (has(a._NET_WM_STATE_MAXIMIZED_VERT) && has(a._NET_WM_STATE_MAXIMIZED_HORZ)) {
    state = TNativeShowState::Maximized;
  } else if (!w.Mapped) {
    return false;  // unmapped on its way to a state the properties do not show yet
  }
  // Notices that were under way before our own request would report the old state:
  // until the manager shows the state we asked for (or a second passes) they are not news.
  constexpr uint64_t kRequestPatienceMs = 1000;
  // Example: Maximized is asked for at 5000. A notice at 5200 showing Normal is ignored (200 ms,
  // not the state asked for). At 5300 Maximized clears the request and sends nothing, as it is
  // already known. Normal at 6100 is reported.
  if (w.StateRequestedAt != 0) {
    if (state == w.KnownState || NowMs() - w.StateRequestedAt >= kRequestPatienceMs) w.StateRequestedAt = 0;
    if (state == w.KnownState || w.StateRequestedAt != 0) return false;
  }
  if (state == w.KnownState) return false;
  w.KnownState = state;
  bool emitted = false;
  Send(NewEvent(TBackendEvent::StateChanged, [&](TBackendEvent& e) { e.Window = w.Handle(); e.ShowState = state; }), emitted);
  return emitted;
}

bool TX11Backend::OnFocus(const XFocusChangeEvent& event, bool in) {
  // Focus changes from grabs, and pointer-detail focus, are ignored.
  if (event.mode == NotifyGrab || event.mode == NotifyUngrab || event.detail == NotifyPointer) return false;
  TX11Window* w = FindByXid(event.window);
  if (!w) return false;
  if (!in) {
    if (w->InputContext()) XUnsetICFocus(w->InputContext());
    // Losing focus is only marked; FinishBatch decides once the batch is done, so focus moving
    // between our windows sends FocusIn alone.
    FFocusOutPending = true;
    return false;
  }
  if (w->InputContext()) XSetICFocus(w->InputContext());
  FFocusOutPending = false;
  // A FocusIn for the window already focused emits nothing.
  if (FFocused == w->Handle()) return false;
  FFocused = w->Handle();
  bool emitted = false;
  Send(NewEvent(detail::kEventFocusIn, [&](TBackendEvent& e) { e.Window = w->Handle(); }), emitted);
  return emitted;
}

bool TX11Backend::FinishBatch() {
  bool emitted = false;
  if (FCompositorChanged) {
    FCompositorChanged = false;
    emitted = OnCompositorChanged();
  }
  if (FFocusOutPending) {
    FFocusOutPending = false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(FDisplay.Dpy(), &focus, &revert);
    // A focus-out is reported only when the X focus is now outside our windows and one of ours had
    // it. Keys held are forgotten, so a key released elsewhere does not count as a repeat later.
    if (!FindByXid(focus) && FFocused) {
      const HWND lost = FFocused;
      FFocused = nullptr;
      FKeysDown.clear();
      Send(NewEvent(detail::kEventFocusOut, [&](TBackendEvent& e) { e.Window = lost; }), emitted);
    }
  }
  if (FLeavePending) {
    FLeavePending = false;
    // A pending leave is reported only when the pointer was inside, so two leaves send one
    // PointerLeave.
    if (FPointerInside) {
      FPointerInside = false;
      Send(NewEvent(TBackendEvent::PointerLeave), emitted);
    }
  }
  return emitted;
}

}  // namespace qx
