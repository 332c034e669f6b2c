#include "platform/win/backends/x11/X11Compositor.h"

namespace qx::detail {

bool TX11CompositorWatch::Refresh() {
  Display* dpy = FDisplay.Dpy();
  if (FManager == None) FManager = XInternAtom(dpy, "MANAGER", False);
  const Window before = FOwner;
  Window owner = XGetSelectionOwner(dpy, FDisplay.Atoms().NetWmCmScreen);
  if (owner != None && owner != before) {
    // Its window going away tells us the compositor stopped; it may be gone already.
    if (!FDisplay.Checked([&] { XSelectInput(dpy, owner, StructureNotifyMask); })) owner = None;
  }
  FOwner = owner;
  return (before != None) != (FOwner != None);
}

bool TX11CompositorWatch::HandleEvent(const XEvent& event) {
  if (event.type == DestroyNotify && FOwner != None && event.xdestroywindow.window == FOwner) {
    FOwner = None;
    Refresh();  // another manager may have taken over at once
    return true;
  }
  if (event.type == ClientMessage && FManager != None && event.xclient.message_type == FManager &&
      Atom(event.xclient.data.l[1]) == FDisplay.Atoms().NetWmCmScreen)
    return Refresh();
  return false;
}

}  // namespace qx::detail
