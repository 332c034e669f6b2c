// The X connection of the X11 back end: the display, its screen and root, the
// interned atoms, the extensions found on the server (MIT-SHM, SHAPE, RandR),
// the visuals a window may use, and an error handler that records errors
// instead of ending the process.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdint>
#include <vector>

namespace qx::detail {

// Every atom the back end speaks, interned in one round trip.
struct TX11Atoms {
  Atom WM_PROTOCOLS = None;
  Atom WM_DELETE_WINDOW = None;
  Atom WM_STATE = None;
  Atom WM_CHANGE_STATE = None;
  Atom UTF8_STRING = None;
  Atom CLIPBOARD = None;
  Atom TARGETS = None;
  Atom TEXT = None;
  Atom INCR = None;
  Atom QX_SELECTION = None;
  Atom _MOTIF_WM_HINTS = None;
  Atom _NET_SUPPORTED = None;
  Atom _NET_SUPPORTING_WM_CHECK = None;
  Atom _NET_WM_NAME = None;
  Atom _NET_WM_PID = None;
  Atom _NET_WM_PING = None;
  Atom _NET_WM_STATE = None;
  Atom _NET_WM_STATE_ABOVE = None;
  Atom _NET_WM_STATE_SKIP_TASKBAR = None;
  Atom _NET_WM_STATE_SKIP_PAGER = None;
  Atom _NET_WM_STATE_MAXIMIZED_VERT = None;
  Atom _NET_WM_STATE_MAXIMIZED_HORZ = None;
  Atom _NET_WM_STATE_HIDDEN = None;
  Atom _NET_WM_WINDOW_TYPE = None;
  Atom _NET_WM_WINDOW_TYPE_NORMAL = None;
  Atom _NET_WM_WINDOW_TYPE_DIALOG = None;
  Atom _NET_WM_WINDOW_TYPE_UTILITY = None;
  Atom _NET_WM_WINDOW_TYPE_POPUP_MENU = None;
  Atom _NET_WM_WINDOW_TYPE_DROPDOWN_MENU = None;
  Atom _NET_WM_WINDOW_TYPE_TOOLTIP = None;
  Atom _NET_WM_WINDOW_TYPE_NOTIFICATION = None;
  Atom _NET_WM_WINDOW_OPACITY = None;
  Atom _NET_WM_USER_TIME = None;
  Atom _NET_ACTIVE_WINDOW = None;
  Atom _NET_WM_MOVERESIZE = None;
  Atom _NET_WORKAREA = None;
  Atom _NET_CURRENT_DESKTOP = None;
  Atom _NET_FRAME_EXTENTS = None;
  Atom _NET_CLIENT_LIST_STACKING = None;  // changes whenever the window manager restacks
  Atom XdndAware = None;
  Atom XdndEnter = None;
  Atom XdndPosition = None;
  Atom XdndStatus = None;
  Atom XdndLeave = None;
  Atom XdndDrop = None;
  Atom XdndFinished = None;
  Atom XdndSelection = None;
  Atom XdndActionCopy = None;
  Atom XdndTypeList = None;
  Atom TextUriList = None;  // "text/uri-list"
  Atom NetWmCmScreen = None;  // "_NET_WM_CM_S<screen>": owned while a compositor runs
};

// Errors reported by the server since the last Reset, kept per process: Xlib has
// one error handler for all connections.
struct TX11ErrorTrap {
  static void Install();
  static void Reset();
  static int LastError();       // 0 = none
  static unsigned long Count();
};

class TX11Display {
 public:
  // Opens the named display (nullptr: $DISPLAY). Returns false when it cannot.
  bool Open(const char* name);
  ~TX11Display();

  Display* Dpy() const { return FDisplay; }
  int Screen() const { return FScreen; }
  Window Root() const { return FRoot; }
  const TX11Atoms& Atoms() const { return FAtoms; }

  bool HasShm() const { return FHasShm; }
  // Shared memory is announced but cannot be attached (a remote display): stop trying.
  void DisableShm() { FHasShm = false; }
  bool HasShape() const { return FHasShape; }
  bool HasRandr() const { return FHasRandr; }
  int ShmCompletionType() const { return FShmCompletion; }
  int RandrEventBase() const { return FRandrEventBase; }

  // The 32-bit TrueColor visual with an alpha channel, nullptr when the server has none.
  Visual* ArgbVisual() const { return FArgbVisual; }
  Colormap ArgbColormap();
  // Whether a compositing manager owns _NET_WM_CM_S<screen> right now.
  bool CompositorRunning() const;
  // The EWMH window manager's check window, or None when no such manager runs.
  Window WindowManagerCheck() const;
  // Whether the running window manager announces `atom` in _NET_SUPPORTED.
  bool WindowManagerSupports(Atom atom) const;

  // Runs `op` and waits for the server's answer; returns whether it raised no error.
  template <class F>
  bool Checked(F&& op) {
    XSync(FDisplay, False);
    TX11ErrorTrap::Reset();
    op();
    XSync(FDisplay, False);
    return TX11ErrorTrap::LastError() == 0;
  }

  // Reads a property of 32-bit items (CARDINAL, ATOM, WINDOW); empty when missing.
  std::vector<long> LongProperty(Window window, Atom property, Atom type) const;

 private:
  void InternAtoms();
  void FindArgbVisual();

  Display* FDisplay = nullptr;
  int FScreen = 0;
  Window FRoot = None;
  TX11Atoms FAtoms;
  bool FHasShm = false;
  bool FHasShape = false;
  bool FHasRandr = false;
  int FShmCompletion = -1;
  int FRandrEventBase = -1;
  Visual* FArgbVisual = nullptr;
  Colormap FArgbColormap = None;
};

}  // namespace qx::detail
