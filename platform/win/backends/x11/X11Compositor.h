// Whether a compositing manager runs on the screen: the owner of the
// _NET_WM_CM_S<screen> selection. The answer is kept and refreshed when a window
// is made, when a manager announces itself (MANAGER on the root) and when the
// owner's window goes away, so presenting never asks the server.
#pragma once

#include <X11/Xlib.h>

#include "platform/win/backends/x11/X11Display.h"

namespace qx::detail {

class TX11CompositorWatch {
 public:
  explicit TX11CompositorWatch(TX11Display& display) : FDisplay(display) {}

  bool Running() const { return FOwner != None; }
  // Asks the server again; returns whether the answer changed.
  bool Refresh();
  // An event that may tell of a compositor starting or stopping; returns whether the
  // answer changed.
  bool HandleEvent(const XEvent& event);

 private:
  TX11Display& FDisplay;
  Window FOwner = None;
  Atom FManager = None;
};

}  // namespace qx::detail
