// One top-level window of the X11 back end: the X window behind an HWND, made
// with the visual it needs (32-bit ARGB for layered windows under a compositor),
// its window-manager properties (title, class, type, EWMH state, decorations,
// transient-for), its shapes (window region, alpha mask, click-through) and its
// presented surface.
#pragma once

#include "platform/win/Backend.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <vector>

#include "platform/win/backends/x11/X11Display.h"
#include "platform/win/backends/x11/X11Present.h"

namespace qx::detail {

// Whether a window of this description is shown without the window manager: menus
// and tips always; captionless popups when they are helpers of another window
// (owned, tool windows or never activated: drop-downs, shadows, hints). An unowned
// captionless popup is an application window, which the manager shows undecorated.
bool WantsOverrideRedirect(const TNativeWindowDesc& desc);
// The rectangles where a surface's alpha (scaled by constantAlpha) is at least half
// (128), rows of equal runs merged: the bounding shape of a layered window without a
// compositor, so a soft shadow shows its dense part and never a dark band.
std::vector<XRectangle> AlphaMaskRects(const TX11Pixels& pixels, uint8_t constantAlpha);

class TX11Window {
 public:
  // ownerXid: the owner's X window or None; argb: make it with the 32-bit ARGB visual.
  TX11Window(TX11Display& display, const TNativeWindowDesc& desc, Window ownerXid, bool argb, XIM im);
  ~TX11Window();
  TX11Window(const TX11Window&) = delete;
  TX11Window& operator=(const TX11Window&) = delete;

  Window Xid() const { return FXid; }
  HWND Handle() const { return FDesc.Handle; }
  const TNativeWindowDesc& Desc() const { return FDesc; }
  bool Argb() const { return FArgb; }
  bool OverrideRedirect() const { return FOverrideRedirect; }
  XIC InputContext() const { return FInputContext; }
  TX11Surface& Surface() { return *FSurface; }

  // Title, class, type, state atoms, decorations, owner. Override-redirect follows the
  // kind and takes effect at the next map.
  void Apply(const TNativeWindowDesc& desc, Window ownerXid);
  void SetBounds(const TRect& bounds);

  // EWMH state atoms: set on the property while unmapped, asked of the window manager while mapped.
  void SetNetState(Atom state1, Atom state2, bool on, bool managedByWm);
  bool HasNetState(Atom state) const;
  void SetUserTime(unsigned long time);
  // _NET_WM_WINDOW_OPACITY for a compositor (255: the property is removed).
  void SetOpacity(uint8_t alpha);
  // WM_NORMAL_HINTS minimum and maximum size (a coordinate of 0 or less: none).
  void SetSizeHints(TPoint minSize, TPoint maxSize);

  // A layered window with an owner: kept right below the owner, never focused.
  bool FollowsOwner() const;
  // A layered click-through window (a shadow): without a compositor it stays unmapped.
  bool ClickThroughLayered() const;

  // Shapes: the window region (empty vector and !hasRegion = none), the alpha mask, click-through.
  void SetRegion(const std::vector<TRect>& region);
  void SetAlphaMask(std::vector<XRectangle> rects, bool enabled);
  void SetClickThrough(bool clickThrough);

  // Known state, kept to tell the window manager's changes from our own.
  TRect KnownBounds;
  TNativeShowState KnownState = TNativeShowState::Hidden;
  uint64_t StateRequestedAt = 0;  // NowMs of our last state request still on its way, 0 = none
  bool Mapped = false;          // as the server last told
  bool WantMapped = false;      // as we asked
  bool FocusOnMap = false;
  bool NoActivate = false;
  bool MapSuppressed = false;   // wanted mapped but kept unmapped (a shadow without a compositor)
  bool LayeredLater = false;    // made without an alpha channel and layered afterwards
  Window Frame = None;          // the window manager's frame around it (a child of the root), None when none

 private:
  void ApplyBoundingShape();
  void ApplyNetStateProperty();
  void ApplyNormalHints();

  TX11Display& FDisplay;
  TNativeWindowDesc FDesc;
  Window FXid = None;
  bool FArgb = false;
  bool FOverrideRedirect = false;
  XIC FInputContext = nullptr;
  std::unique_ptr<TX11Surface> FSurface;
  std::vector<Atom> FNetState;
  std::vector<XRectangle> FRegion;
  bool FHasRegion = false;
  std::vector<XRectangle> FAlphaMask;
  bool FHasAlphaMask = false;
  bool FClickThrough = false;
  uint8_t FOpacity = 255;
  TPoint FMinSize;
  TPoint FMaxSize;
};

}  // namespace qx::detail
