// Monitors of the X11 back end: the RandR monitors of the screen (or the whole
// screen when RandR is missing), each with its work area, the part of the
// monitor inside the window manager's _NET_WORKAREA.
#pragma once

#include <vector>

#include "platform/win/Backend.h"
#include "platform/win/backends/x11/X11Display.h"

namespace qx::detail {

std::vector<TMonitorDesc> QueryX11Monitors(TX11Display& display);

// The work area of `monitor` given the window manager's work area (empty: none announced).
TRect MonitorWorkArea(const TRect& monitor, const TRect& workArea);

}  // namespace qx::detail
