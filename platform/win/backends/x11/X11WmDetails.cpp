// The X11 back end's part in layered windows that follow their owner (kept right
// below the owner's frame whenever the window manager raises or maps it) and in
// the compositor: ARGB windows with _NET_WM_WINDOW_OPACITY while one runs, bounding
// shapes at alpha 128 and unmapped shadows while none does.
#include "platform/win/Messages.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <X11/Xatom.h>

namespace qx {

using detail::TX11Window;

Window TX11Backend::StackingXid(const TX11Window& window) const {
  return window.Frame != None ? window.Frame : window.Xid();
}

bool TX11Backend::IsFollowerOf(const TX11Window& follower, const TX11Window& owner) const {
  return follower.FollowsOwner() && follower.Desc().Owner == owner.Handle() && &follower != &owner;
}

void TX11Backend::RestackFollowers(const TX11Window& owner) {
  Display* dpy = FDisplay.Dpy();
  const Window sibling = StackingXid(owner);
  for (const auto& [handle, follower] : FWindows) {
    if (!IsFollowerOf(*follower, owner) || !follower->WantMapped) continue;
    XWindowChanges changes{};
    changes.sibling = sibling;
    changes.stack_mode = Below;
    if (follower->OverrideRedirect() && follower->Frame == None) {
      // Both are children of the root: the server stacks it directly. (A managed owner
      // not reparented yet is no sibling: the error is trapped, its frame's notice follows.)
      XConfigureWindow(dpy, follower->Xid(), CWSibling | CWStackMode, &changes);
    } else {
      XReconfigureWMWindow(dpy, follower->Xid(), FDisplay.Screen(), CWSibling | CWStackMode, &changes);
    }
  }
}

void TX11Backend::OnReparent(const XReparentEvent& event) {
  TX11Window* w = FindByXid(event.window);
  if (!w) return;
  Display* dpy = FDisplay.Dpy();
  if (w->Frame != None) FByFrame.erase(w->Frame);
  w->Frame = None;
  if (event.parent == FDisplay.Root()) return;
  // The frame is the ancestor right below the root (window managers may nest).
  Window current = event.parent;
  for (int depth = 0; depth < 16; ++depth) {
    Window root = None, parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy, current, &root, &parent, &children, &count)) return;
    if (children) XFree(children);
    if (parent == root || parent == None) break;
    current = parent;
  }
  w->Frame = current;
  FByFrame[current] = w->Handle();
  // Its restacks by the window manager come as ConfigureNotify of the frame.
  FDisplay.Checked([&] { XSelectInput(dpy, current, StructureNotifyMask); });
  // Followers stacked before the frame existed go right below it now.
  RestackFollowers(*w);
}

bool TX11Backend::OnFrameConfigure(const XConfigureEvent& event) {
  TX11Window* owner = nullptr;
  if (auto it = FByFrame.find(event.window); it != FByFrame.end()) {
    owner = Find(it->second);
  } else if (TX11Window* w = FindByXid(event.window); w && w->Frame == None) {
    owner = w;  // an unmanaged owner is restacked by itself
  }
  if (owner) RestackFollowersOf({owner});
  return false;
}

void TX11Backend::RestackFollowersOf(const std::vector<const TX11Window*>& owners) {
  for (const TX11Window* owner : owners) {
    bool any = false;
    for (const auto& [handle, follower] : FWindows)
      if (IsFollowerOf(*follower, *owner) && follower->WantMapped) any = true;
    if (any) RestackFollowers(*owner);
  }
  XFlush(FDisplay.Dpy());
}

void TX11Backend::RestackAllFollowers() {
  std::vector<const TX11Window*> owners;
  for (const auto& [handle, w] : FWindows) owners.push_back(w.get());
  RestackFollowersOf(owners);
}

bool TX11Backend::StaysUnmapped(const TX11Window& window) const {
  return window.ClickThroughLayered() && !(window.Argb() && FCompositor.Running());
}

bool TX11Backend::OnCompositorChanged() {
  bool emitted = false;
  Display* dpy = FDisplay.Dpy();
  for (const auto& [handle, w] : FWindows) {
    if (!(w->Desc().ExStyle & WS_EX_LAYERED)) continue;
    if (w->WantMapped) {
      const bool suppress = StaysUnmapped(*w);
      if (suppress && !w->MapSuppressed) XUnmapWindow(dpy, w->Xid());
      if (!suppress && w->MapSuppressed) XMapWindow(dpy, w->Xid());
      w->MapSuppressed = suppress;
    }
    // The picture is put again the way the new state wants (shape or translucency).
    if (w->Argb() && FCompositor.Running()) w->SetAlphaMask({}, false);
    TBackendEvent e;
    e.Type = detail::kEventExpose;
    e.Window = handle;
    e.Bounds = Bounds(0, 0, w->KnownBounds.Width(), w->KnownBounds.Height());
    Send(e, emitted);
  }
  return emitted;
}

void TX11Backend::PresentLayered(TX11Window& w, const detail::TX11Pixels& pixels, bool perPixelAlpha,
                                 uint8_t constantAlpha, detail::TX11AlphaMode& mode, uint8_t& pixelAlpha) {
  if (FCompositor.Running() && (w.Argb() || !perPixelAlpha)) {
    // The compositor blends the pixels and applies the constant alpha itself, so a
    // change of alpha is one property, not a new picture. A window made before it
    // became layered has the screen's visual: constant alpha needs no more than that.
    if (w.Argb()) {
      mode = perPixelAlpha ? detail::TX11AlphaMode::Blend : detail::TX11AlphaMode::Constant;
    } else {
      w.SetAlphaMask({}, false);
    }
    pixelAlpha = 255;
    w.SetOpacity(constantAlpha);
    return;
  }
  // No compositor (or per-pixel alpha on a window without an alpha channel): the window
  // shows where its alpha is at least half, hard-edged.
  if (w.Argb()) mode = perPixelAlpha ? detail::TX11AlphaMode::Blend : detail::TX11AlphaMode::Constant;
  pixelAlpha = constantAlpha;
  w.SetOpacity(255);
  if (perPixelAlpha) {
    w.SetAlphaMask(detail::AlphaMaskRects(pixels, constantAlpha), true);
  } else {
    w.SetAlphaMask({}, constantAlpha < 128);
  }
}

void TX11Backend::SetNativeBoundsBatch(const std::vector<std::pair<HWND, TRect>>& moves) {
  for (const auto& [handle, bounds] : moves)
    if (TX11Window* w = Find(handle)) w->SetBounds(bounds);
  XFlush(FDisplay.Dpy());
}

void TX11Backend::SetNativeSizeHints(HWND window, TPoint minSize, TPoint maxSize) {
  if (TX11Window* w = Find(window)) {
    w->SetSizeHints(minSize, maxSize);
    XFlush(FDisplay.Dpy());
  }
}

}  // namespace qx
