/*
 * Sets up and queries one X connection. Open installs the process-wide error recorder, opens the
 * display, interns all atoms in one request, probes MIT-SHM, SHAPE and RandR, and looks for an
 * ARGB visual. Checked and WindowManagerCheck clear the recorder, sync with the server and read
 * the last error code to learn whether a request failed. LongProperty is the shared reader for the
 * 32-bit properties behind the window-manager queries.
 */
#include "platform/win/backends/x11/X11Display.h"

#include <X11/Xatom.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/shape.h>

#include <atomic>
#include <string>

namespace qx::detail {

namespace {

// Written from the error handler and read through TX11ErrorTrap; Reset clears only the code, while
// the count keeps growing for the life of the process.
std::atomic<int> gLastError{0};
std::atomic<unsigned long> gErrorCount{0};

// Returning 0 lets Xlib carry on instead of the default handler ending the process.
int RecordError(Display*, XErrorEvent* error) {
  gLastError = error->error_code;
  ++gErrorCount;
  return 0;
}

}  // namespace

void TX11ErrorTrap::Install() { XSetErrorHandler(RecordError); }
void TX11ErrorTrap::Reset() { gLastError = 0; }
int TX11ErrorTrap::LastError() { return gLastError; }
unsigned long TX11ErrorTrap::Count() { return gErrorCount; }

bool TX11Display::Open(const char* name) {
  // Installed before the connection opens, so errors raised during setup are recorded too.
  TX11ErrorTrap::Install();
  FDisplay = XOpenDisplay(name);
  if (!FDisplay) return false;
  FScreen = DefaultScreen(FDisplay);
  FRoot = RootWindow(FDisplay, FScreen);
  InternAtoms();

  int major = 0, minor = 0;
  Bool pixmaps = False;
  FHasShm = XShmQueryVersion(FDisplay, &major, &minor, &pixmaps) == True;
  // The completion event's type is the extension's event base plus ShmCompletion, so callers
  // compare raw event types with it.
  if (FHasShm) FShmCompletion = XShmGetEventBase(FDisplay) + ShmCompletion;
  int eventBase = 0, errorBase = 0;
  FHasShape = XShapeQueryExtension(FDisplay, &eventBase, &errorBase) == True;
  // RandR counts only from version 1.5 on; otherwise the event base becomes -1, which no event
  // type matches.
  if (XRRQueryExtension(FDisplay, &FRandrEventBase, &errorBase) == True &&
      XRRQueryVersion(FDisplay, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
    FHasRandr = true;
  } else {
    FRandrEventBase = -1;
  }
  FindArgbVisual();
  return true;
}

TX11Display::~TX11Display() {
  // A display that failed to open leaves nothing to release.
  if (!FDisplay) return;
  // The colormap made by ArgbColormap is freed while the connection is still open.
  if (FArgbColormap != None) XFreeColormap(FDisplay, FArgbColormap);
  XCloseDisplay(FDisplay);
}

void TX11Display::InternAtoms() {
  struct TEntry {
    Atom* Target;
    const char* Name;
  };
  TX11Atoms& a = FAtoms;
  // Kept in a named string because its c_str pointer goes into the table and must stay valid until
  // XInternAtoms returns.
  const std::string cmName = "_NET_WM_CM_S" + std::to_string(FScreen);
// Stringizes the field name, so each field must be spelled exactly like its atom; the two entries
// after the list supply names that cannot be identifiers.
#define QX_ATOM(name) {&a.name, #name}
  const TEntry entries[] = {
      QX_ATOM(WM_PROTOCOLS), QX_ATOM(WM_DELETE_WINDOW), QX_ATOM(WM_STATE), QX_ATOM(WM_CHANGE_STATE),
      QX_ATOM(UTF8_STRING), QX_ATOM(CLIPBOARD), QX_ATOM(TARGETS), QX_ATOM(TEXT), QX_ATOM(INCR),
      QX_ATOM(QX_SELECTION), QX_ATOM(_MOTIF_WM_HINTS), QX_ATOM(_NET_SUPPORTED),
      QX_ATOM(_NET_SUPPORTING_WM_CHECK), QX_ATOM(_NET_WM_NAME), QX_ATOM(_NET_WM_PID), QX_ATOM(_NET_WM_PING),
      QX_ATOM(_NET_WM_STATE), QX_ATOM(_NET_WM_STATE_ABOVE), QX_ATOM(_NET_WM_STATE_SKIP_TASKBAR),
      QX_ATOM(_NET_WM_STATE_SKIP_PAGER), QX_ATOM(_NET_WM_STATE_MAXIMIZED_VERT),
      QX_ATOM(_NET_WM_STATE_MAXIMIZED_HORZ), QX_ATOM(_NET_WM_STATE_HIDDEN), QX_ATOM(_NET_WM_WINDOW_TYPE),
      QX_ATOM(_NET_WM_WINDOW_TYPE_NORMAL), QX_ATOM(_NET_WM_WINDOW_TYPE_DIALOG),
      QX_ATOM(_NET_WM_WINDOW_TYPE_UTILITY), QX_ATOM(_NET_WM_WINDOW_TYPE_POPUP_MENU),
      QX_ATOM(_NET_WM_WINDOW_TYPE_DROPDOWN_MENU), QX_ATOM(_NET_WM_WINDOW_TYPE_TOOLTIP),
      QX_ATOM(_NET_WM_WINDOW_TYPE_NOTIFICATION), QX_ATOM(_NET_WM_WINDOW_OPACITY), QX_ATOM(_NET_WM_USER_TIME),
      QX_ATOM(_NET_ACTIVE_WINDOW), QX_ATOM(_NET_WM_MOVERESIZE), QX_ATOM(_NET_WORKAREA),
      QX_ATOM(_NET_CURRENT_DESKTOP), QX_ATOM(_NET_FRAME_EXTENTS), QX_ATOM(_NET_CLIENT_LIST_STACKING), QX_ATOM(XdndAware), QX_ATOM(XdndEnter),
      QX_ATOM(XdndPosition), QX_ATOM(XdndStatus), QX_ATOM(XdndLeave), QX_ATOM(XdndDrop), QX_ATOM(XdndFinished),
      QX_ATOM(XdndSelection), QX_ATOM(XdndActionCopy), QX_ATOM(XdndTypeList),
      {&a.TextUriList, "text/uri-list"}, {&a.NetWmCmScreen, cmName.c_str()},
  };
#undef QX_ATOM
  constexpr int count = int(sizeof(entries) / sizeof(entries[0]));
  char* names[count];
  Atom atoms[count];
  for (int i = 0; i < count; ++i) names[i] = const_cast<char*>(entries[i].Name);
  // One request for all names; with only_if_exists False, atoms the server lacks are created, so
  // every field gets a value. Xlib takes non-const char*, hence the const_cast above.
  XInternAtoms(FDisplay, names, count, False, atoms);
  for (int i = 0; i < count; ++i) *entries[i].Target = atoms[i];
}

void TX11Display::FindArgbVisual() {
  XVisualInfo templ{};
  templ.screen = FScreen;
  templ.depth = 32;
  templ.c_class = TrueColor;
  int count = 0;
  XVisualInfo* infos =
      XGetVisualInfo(FDisplay, VisualScreenMask | VisualDepthMask | VisualClassMask, &templ, &count);
  // Stops at the first visual that matches.
  for (int i = 0; i < count && !FArgbVisual; ++i) {
    const XVisualInfo& v = infos[i];
    // Only depth 32 TrueColor visuals were asked for; these masks pick one whose colour channels
    // fill the low three bytes, leaving the top byte for alpha.
    if (v.red_mask == 0xFF0000 && v.green_mask == 0xFF00 && v.blue_mask == 0xFF) FArgbVisual = v.visual;
  }
  if (infos) XFree(infos);
}

Colormap TX11Display::ArgbColormap() {
  // Made on first use and owned until the destructor; it stays None when the server offers no ARGB
  // visual.
  if (FArgbColormap == None && FArgbVisual)
    FArgbColormap = XCreateColormap(FDisplay, FRoot, FArgbVisual, AllocNone);
  return FArgbColormap;
}

bool TX11Display::CompositorRunning() const {
  // Asks the server on every call, unlike TX11CompositorWatch, which keeps its answer.
  return XGetSelectionOwner(FDisplay, FAtoms.NetWmCmScreen) != None;
}

std::vector<long> TX11Display::LongProperty(Window window, Atom property, Atom type) const {
  std::vector<long> result;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // Reads up to 4096 items from offset 0 without deleting the property; anything longer is cut
  // off.
  if (XGetWindowProperty(FDisplay, window, property, 0, 4096, False, type, &actualType, &format, &count,
                         &after, &data) == Success &&
      data) {
    // A property of another type or format yields an empty result, as a missing one does.
    if (actualType == type && format == 32) {
      // Xlib hands 32-bit items out as longs.
      const long* items = reinterpret_cast<const long*>(data);
      // count is the number of items, not of bytes.
      result.assign(items, items + count);
    }
    XFree(data);
  }
  return result;
}

Window TX11Display::WindowManagerCheck() const {
  // The check window must exist and point at itself; a stale property left by a
  // window manager that quit points at a window that is gone.
  std::vector<long> check = LongProperty(FRoot, FAtoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
  if (check.empty()) return None;
  const Window candidate = Window(check[0]);
  // The candidate may be a destroyed window, so the error code is cleared first, and XSync makes
  // sure a BadWindow from the read has reached the recorder before it is checked.
  TX11ErrorTrap::Reset();
  std::vector<long> self = LongProperty(candidate, FAtoms._NET_SUPPORTING_WM_CHECK, XA_WINDOW);
  XSync(FDisplay, False);
  if (TX11ErrorTrap::LastError() != 0 || self.empty() || Window(self[0]) != candidate) return None;
  return candidate;
}

bool TX11Display::WindowManagerSupports(Atom atom) const {
  // Without a live check window, _NET_SUPPORTED may be left over from a manager that quit, so it
  // is not read.
  if (WindowManagerCheck() == None) return false;
  for (long item : LongProperty(FRoot, FAtoms._NET_SUPPORTED, XA_ATOM))
    if (Atom(item) == atom) return true;
  return false;
}

}  // namespace qx::detail
