// Names for the back-end event kinds that Xlib's headers hide behind macros of
// the same spelling (FocusIn, FocusOut, Expose). Include before any X header.
#pragma once

#include "platform/win/Backend.h"

namespace qx::detail {

inline constexpr TBackendEvent::Kind kEventFocusIn = TBackendEvent::FocusIn;
inline constexpr TBackendEvent::Kind kEventFocusOut = TBackendEvent::FocusOut;
inline constexpr TBackendEvent::Kind kEventExpose = TBackendEvent::Expose;

}  // namespace qx::detail
