/*
 * Creates and configures the X window behind each native window. The constructor picks the ARGB or
 * default visual and creates the window, its TX11Surface and an input context. It then sets the
 * protocol properties and calls Apply, which writes the title, class, transient owner, Motif
 * decorations, EWMH type, focus hint, size hints and override-redirect state from a
 * TNativeWindowDesc. Later calls change bounds, EWMH states, opacity and shapes. The bounding
 * shape combines the SetRegion region with the AlphaMaskRects mask, and the input shape carries
 * click-through.
 */
#include "platform/win/Messages.h"
#include "platform/win/backends/x11/X11Window.h"

#include <X11/Xatom.h>
#include <X11/extensions/shape.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/win/backends/x11/X11Clipboard.h"

namespace qx::detail {

namespace {

// Events selected on every window; the constructor adds the input method's filter events to these.
constexpr long kEventMask = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask |
                            KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | EnterWindowMask | LeaveWindowMask;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
struct TMotifHints {
  // Written as five longs in format 32; only the decorations field is flagged as given, so the
  // other fields are not used.
  unsigned long Flags = 2;  // decorations given
  unsigned long Functions = 0;
  unsigned long Decorations = 0;
  long InputMode = 0;
  unsigned long WindowStatus = 0;
};

// Empty rectangles are skipped; coordinates and sizes are narrowed to X's 16-bit fields.
std::vector<XRectangle> ToXRects(const std::vector<TRect>& rects) {
  std::vector<XRectangle> out;
  for (const TRect& r : rects) {
    if (r.IsEmpty()) continue;
    out.push_back(XRectangle{short(r.Left), short(r.Top), (unsigned short)(r.Width()), (unsigned short)(r.Height())});
  }
  return out;
}

// X window sizes are 16-bit and may not be zero, so every size sent passes through this: 0 becomes
// 1, 40000 becomes 32767.
unsigned Clamp16(int v) { return unsigned(std::clamp(v, 1, 32767)); }

}  // namespace

bool WantsOverrideRedirect(const TNativeWindowDesc& desc) {
  // Override-redirect windows are placed by us and never managed. Menus and tooltips always get
  // it. A popup gets it only with an owner, a tool style or no-activate. A utility window gets it
  // only as a WS_POPUP without a full caption; other kinds are managed.
  if (desc.Kind == TNativeWindowKind::PopupMenu || desc.Kind == TNativeWindowKind::Tooltip) return true;
  const bool captionless = (desc.Style & WS_POPUP) && (desc.Style & WS_CAPTION) != WS_CAPTION;
  const bool helper = desc.Owner || (desc.ExStyle & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
  if (desc.Kind == TNativeWindowKind::Popup) return helper;
  return desc.Kind == TNativeWindowKind::Utility && captionless;
}

std::vector<XRectangle> AlphaMaskRects(const TX11Pixels& pixels, uint8_t constantAlpha) {
  std::vector<XRectangle> rects;
  // Below 128 no pixel can reach the threshold (255 * 127 < 128 * 255), so the list is empty.
  if (constantAlpha < 128 || !pixels.Bits) return rects;
  // Alpha scaled by the constant alpha, at least 128.
  const uint32_t constant = constantAlpha;
  // A pixel counts when alpha * constantAlpha reaches 128 * 255: alpha 255 at constant 128 gives
  // 32640 and counts, alpha 127 at constant 255 gives 32385 and does not.
  auto Dense = [constant](uint32_t pixel) { return (pixel >> 24) * constant >= 128u * 255u; };
  std::vector<std::pair<int, int>> runs, previous;
  size_t bandStart = 0;  // first rectangle of the band of the previous row
  for (int y = 0; y < pixels.Height; ++y) {
    const uint32_t* row = pixels.Bits + size_t(y) * size_t(pixels.Stride);
    runs.clear();
    for (int x = 0; x < pixels.Width;) {
      while (x < pixels.Width && !Dense(row[x])) ++x;
      const int start = x;
      while (x < pixels.Width && Dense(row[x])) ++x;
      if (x > start) runs.emplace_back(start, x);
    }
    // A row with the same runs as the row above grows the last band's rectangles by one instead of
    // adding new ones. The list stays in y-x bands for YXBanded: 100 identical rows of two runs
    // give two rectangles 100 high.
    if (y > 0 && runs == previous && !runs.empty()) {
      for (size_t i = bandStart; i < rects.size(); ++i) ++rects[i].height;
      continue;
    }
    bandStart = rects.size();
    for (auto [start, end] : runs)
      rects.push_back(XRectangle{short(start), short(y), (unsigned short)(end - start), 1});
    previous = runs;
  }
  return rects;
}

TX11Window::TX11Window(TX11Display& display, const TNativeWindowDesc& desc, Window ownerXid, bool argb, XIM im)
    : FDisplay(display), FDesc(desc), FArgb(argb && display.ArgbVisual() != nullptr) {
  Display* dpy = FDisplay.Dpy();
  XSetWindowAttributes attrs{};
  unsigned long mask = CWBackPixmap | CWBitGravity | CWEventMask | CWOverrideRedirect;
  attrs.background_pixmap = None;
  attrs.bit_gravity = NorthWestGravity;
  attrs.event_mask = kEventMask;
  FOverrideRedirect = WantsOverrideRedirect(desc);
  attrs.override_redirect = FOverrideRedirect ? True : False;
  // Menus and tips sit above other windows and must not be saved under by the server.
  Visual* visual = CopyFromParent;
  int depth = CopyFromParent;
  // A 32-bit visual differs from the root's, so the window needs its own colormap and border
  // pixel, and a zero background pixel replaces the absent background.
  if (FArgb) {
    visual = FDisplay.ArgbVisual();
    depth = 32;
    attrs.colormap = FDisplay.ArgbColormap();
    attrs.border_pixel = 0;
    attrs.background_pixel = 0;
    mask |= CWColormap | CWBorderPixel | CWBackPixel;
    mask &= ~CWBackPixmap;
  }
  const TRect& b = desc.Bounds;
  FXid = XCreateWindow(dpy, FDisplay.Root(), b.Left, b.Top, Clamp16(b.Width()), Clamp16(b.Height()), 0, depth,
                       InputOutput, visual, mask, &attrs);
  KnownBounds = b;
  // CopyFromParent is not a usable Visual pointer, so the surface gets the screen's default visual
  // and depth, which a child of the root inherits.
  if (!FArgb) {
    visual = DefaultVisual(dpy, FDisplay.Screen());
    depth = DefaultDepth(dpy, FDisplay.Screen());
  }
  FSurface = std::make_unique<TX11Surface>(FDisplay, FXid, visual, depth);

  if (im) {
    FInputContext = XCreateIC(im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, FXid,
                              XNFocusWindow, FXid, nullptr);
    if (FInputContext) {
      unsigned long filter = 0;
      // The input method may need extra event types; they join the selected mask only when the
      // value was read.
      if (!XGetICValues(FInputContext, XNFilterEvents, &filter, nullptr))
        XSelectInput(dpy, FXid, kEventMask | long(filter));
    }
  }

  const TX11Atoms& a = FDisplay.Atoms();
  // WM_DELETE_WINDOW turns the close button into a message; _NET_WM_PING lets the window manager
  // check that the program still answers.
  Atom protocols[] = {a.WM_DELETE_WINDOW, a._NET_WM_PING};
  XSetWMProtocols(dpy, FXid, protocols, 2);
  const long pid = long(getpid());
  XChangeProperty(dpy, FXid, a._NET_WM_PID, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  char host[256] = {};
  // The host name goes beside _NET_WM_PID, which names a process only on that machine; the last
  // byte of the buffer stays zero in case the name is cut.
  if (gethostname(host, sizeof(host) - 1) == 0) {
    XChangeProperty(dpy, FXid, XA_WM_CLIENT_MACHINE, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(host), int(std::strlen(host)));
  }
  Apply(desc, ownerXid);
}

TX11Window::~TX11Window() {
  // The input context and the surface, whose GC and image belong to this window, are released
  // before the window itself.
  if (FInputContext) XDestroyIC(FInputContext);
  FSurface.reset();
  if (FXid != None) XDestroyWindow(FDisplay.Dpy(), FXid);
}

void TX11Window::Apply(const TNativeWindowDesc& desc, Window ownerXid) {
  Display* dpy = FDisplay.Dpy();
  const TX11Atoms& a = FDisplay.Atoms();
  FDesc = desc;

  // Title: the legacy property in Latin-1, the EWMH one in UTF-8.
  const std::string title = ToUtf8(desc.Title);
  const std::string latin1 = Utf8ToLatin1(title);
  XChangeProperty(dpy, FXid, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
  XChangeProperty(dpy, FXid, a._NET_WM_NAME, a.UTF8_STRING, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()), int(title.size()));

  // Class: instance = the program, class = the window class.
  std::string program = program_invocation_short_name ? program_invocation_short_name : "qxskin";
  std::string className = desc.ClassName.empty() ? program : ToUtf8(desc.ClassName);
  // The hint points into these local strings, which live until XSetClassHint returns.
  XClassHint classHint{program.data(), className.data()};
  XSetClassHint(dpy, FXid, &classHint);

  // An owner makes the window transient for it; without one, a hint left by an earlier Apply is
  // removed.
  if (ownerXid != None) {
    XSetTransientForHint(dpy, FXid, ownerXid);
  } else {
    XDeleteProperty(dpy, FXid, XA_WM_TRANSIENT_FOR);
  }

  TMotifHints motif;
  motif.Decorations = desc.Decorated ? 1 : 0;
  XChangeProperty(dpy, FXid, a._MOTIF_WM_HINTS, a._MOTIF_WM_HINTS, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&motif), 5);

  Atom type = a._NET_WM_WINDOW_TYPE_NORMAL;
  switch (desc.Kind) {
    case TNativeWindowKind::Normal: type = a._NET_WM_WINDOW_TYPE_NORMAL; break;
    case TNativeWindowKind::Dialog: type = a._NET_WM_WINDOW_TYPE_DIALOG; break;
    case TNativeWindowKind::Utility: type = a._NET_WM_WINDOW_TYPE_UTILITY; break;
    case TNativeWindowKind::PopupMenu: type = a._NET_WM_WINDOW_TYPE_POPUP_MENU; break;
    case TNativeWindowKind::Tooltip: type = a._NET_WM_WINDOW_TYPE_TOOLTIP; break;
    case TNativeWindowKind::Notification: type = a._NET_WM_WINDOW_TYPE_NOTIFICATION; break;
    case TNativeWindowKind::Popup:
      // A managed borderless popup is an application window; helper popups are drop-downs.
      type = WantsOverrideRedirect(desc) ? a._NET_WM_WINDOW_TYPE_DROPDOWN_MENU : a._NET_WM_WINDOW_TYPE_NORMAL;
      break;
  }
  // NORMAL follows the chosen type as a fallback; when the type is NORMAL itself, only one atom is
  // written.
  Atom types[] = {type, a._NET_WM_WINDOW_TYPE_NORMAL};
  XChangeProperty(dpy, FXid, a._NET_WM_WINDOW_TYPE, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(types), type == types[1] ? 1 : 2);

  // A window with WS_EX_NOACTIVATE, or a layered window that follows its owner, asks not to be
  // given input focus.
  NoActivate = (desc.ExStyle & WS_EX_NOACTIVATE) != 0 || FollowsOwner();
  XWMHints* hints = XAllocWMHints();
  if (hints) {
    hints->flags = InputHint;
    hints->input = NoActivate ? False : True;
    XSetWMHints(dpy, FXid, hints);
    XFree(hints);
  }
  ApplyNormalHints();

  const bool overrideRedirect = WantsOverrideRedirect(desc);
  // Apply may receive a desc of another kind; the attribute is only sent when it differs from the
  // one the window last got.
  if (overrideRedirect != FOverrideRedirect) {
    XSetWindowAttributes attrs{};
    attrs.override_redirect = overrideRedirect ? True : False;
    XChangeWindowAttributes(dpy, FXid, CWOverrideRedirect, &attrs);
    FOverrideRedirect = overrideRedirect;
  }
}

void TX11Window::ApplyNormalHints() {
  XSizeHints* size = XAllocSizeHints();
  if (!size) return;
  // The library places its windows itself: the position is the user's, not a guess.
  size->flags = USPosition | PPosition | USSize | PSize | PWinGravity;
  size->x = KnownBounds.Left;
  size->y = KnownBounds.Top;
  size->width = int(Clamp16(KnownBounds.Width()));
  size->height = int(Clamp16(KnownBounds.Height()));
  size->win_gravity = NorthWestGravity;
  if (FMinSize.X > 0 && FMinSize.Y > 0) {
    size->flags |= PMinSize;
    size->min_width = int(Clamp16(FMinSize.X));
    size->min_height = int(Clamp16(FMinSize.Y));
  }
  // The default largest track size is far beyond any screen: no maximum then.
  if (FMaxSize.X > 0 && FMaxSize.Y > 0 && FMaxSize.X < 32767 && FMaxSize.Y < 32767) {
    size->flags |= PMaxSize;
    // The maximum is never below the minimum: min 300×200 with max 200×400 gives max 300×400.
    size->max_width = int(Clamp16(std::max(FMaxSize.X, FMinSize.X)));
    size->max_height = int(Clamp16(std::max(FMaxSize.Y, FMinSize.Y)));
  }
  XSetWMNormalHints(FDisplay.Dpy(), FXid, size);
  XFree(size);
}

void TX11Window::SetBounds(const TRect& bounds) {
  // The size hints carry KnownBounds, so they are refreshed along with the move and resize.
  KnownBounds = bounds;
  ApplyNormalHints();
  XMoveResizeWindow(FDisplay.Dpy(), FXid, bounds.Left, bounds.Top, Clamp16(bounds.Width()),
                    Clamp16(bounds.Height()));
}

bool TX11Window::HasNetState(Atom state) const {
  return std::find(FNetState.begin(), FNetState.end(), state) != FNetState.end();
}

void TX11Window::SetNetState(Atom state1, Atom state2, bool on, bool managedByWm) {
  for (Atom s : {state1, state2}) {
    if (s == None) continue;
    auto it = std::find(FNetState.begin(), FNetState.end(), s);
    if (on && it == FNetState.end()) FNetState.push_back(s);
    if (!on && it != FNetState.end()) FNetState.erase(it);
  }
  // FNetState mirrors _NET_WM_STATE. A mapped, managed window asks the window manager with a
  // client message to the root: 1 adds and 0 removes up to two states, and source 1 marks an
  // application. An unmapped or override-redirect window, or a change not meant for the window
  // manager, gets the property written directly.
  if (managedByWm && Mapped && !FOverrideRedirect) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = FXid;
    event.xclient.message_type = FDisplay.Atoms()._NET_WM_STATE;
    event.xclient.format = 32;
    event.xclient.data.l[0] = on ? 1 : 0;
    event.xclient.data.l[1] = long(state1);
    event.xclient.data.l[2] = long(state2);
    event.xclient.data.l[3] = 1;
    XSendEvent(FDisplay.Dpy(), FDisplay.Root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  } else {
    ApplyNetStateProperty();
  }
}

void TX11Window::ApplyNetStateProperty() {
  XChangeProperty(FDisplay.Dpy(), FXid, FDisplay.Atoms()._NET_WM_STATE, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(FNetState.data()), int(FNetState.size()));
}

void TX11Window::SetUserTime(unsigned long time) {
  const long value = long(time);
  XChangeProperty(FDisplay.Dpy(), FXid, FDisplay.Atoms()._NET_WM_USER_TIME, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

void TX11Window::SetOpacity(uint8_t alpha) {
  if (alpha == FOpacity) return;
  FOpacity = alpha;
  Display* dpy = FDisplay.Dpy();
  if (alpha == 255) {
    XDeleteProperty(dpy, FXid, FDisplay.Atoms()._NET_WM_WINDOW_OPACITY);
    return;
  }
  // 0xFFFFFFFF is opaque: the byte repeated four times scales it exactly.
  const long value = long(uint32_t(alpha) * 0x01010101u);
  XChangeProperty(dpy, FXid, FDisplay.Atoms()._NET_WM_WINDOW_OPACITY, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&value), 1);
}

void TX11Window::SetSizeHints(TPoint minSize, TPoint maxSize) {
  FMinSize = minSize;
  FMaxSize = maxSize;
  ApplyNormalHints();
}

bool TX11Window::FollowsOwner() const { return FDesc.Owner && (FDesc.ExStyle & WS_EX_LAYERED); }

bool TX11Window::ClickThroughLayered() const {
  return (FDesc.ExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT);
}

void TX11Window::SetRegion(const std::vector<TRect>& region) {
  // An empty region removes the region part of the shape.
  FHasRegion = !region.empty();
  FRegion = ToXRects(region);
  ApplyBoundingShape();
}

void TX11Window::SetAlphaMask(std::vector<XRectangle> rects, bool enabled) {
  auto same = [](const XRectangle& p, const XRectangle& q) {
    return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
  };
  // An unchanged mask and state send no shape request.
  if (enabled == FHasAlphaMask && rects.size() == FAlphaMask.size() &&
      std::equal(rects.begin(), rects.end(), FAlphaMask.begin(), same))
    return;
  FHasAlphaMask = enabled;
  FAlphaMask = std::move(rects);
  ApplyBoundingShape();
}

void TX11Window::ApplyBoundingShape() {
  if (!FDisplay.HasShape()) return;
  Display* dpy = FDisplay.Dpy();
  if (!FHasRegion && !FHasAlphaMask) {
    // With neither region nor mask, a None mask restores the default rectangular shape.
    XShapeCombineMask(dpy, FXid, ShapeBounding, 0, 0, None, ShapeSet);
    return;
  }
  if (FHasAlphaMask) {
    // The alpha mask is set first, banded as AlphaMaskRects builds it, and the region then cuts it
    // down by intersection.
    XShapeCombineRectangles(dpy, FXid, ShapeBounding, 0, 0, FAlphaMask.data(), int(FAlphaMask.size()), ShapeSet,
                            YXBanded);
    if (FHasRegion)
      XShapeCombineRectangles(dpy, FXid, ShapeBounding, 0, 0, FRegion.data(), int(FRegion.size()),
                              ShapeIntersect, Unsorted);
  } else {
    XShapeCombineRectangles(dpy, FXid, ShapeBounding, 0, 0, FRegion.data(), int(FRegion.size()), ShapeSet,
                            Unsorted);
  }
}

void TX11Window::SetClickThrough(bool clickThrough) {
  if (!FDisplay.HasShape() || clickThrough == FClickThrough) return;
  FClickThrough = clickThrough;
  if (clickThrough) {
    // An empty input shape lets every click fall through to what lies below; a None mask restores
    // normal input.
    XShapeCombineRectangles(FDisplay.Dpy(), FXid, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
  } else {
    XShapeCombineMask(FDisplay.Dpy(), FXid, ShapeInput, 0, 0, None, ShapeSet);
  }
}

}  // namespace qx::detail
