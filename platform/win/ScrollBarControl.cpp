// The scroll-bar control (class u"ScrollBar"): filled in below.
#include "platform/win/WindowSystem.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx::detail {

void RegisterScrollBarClass() {}

}  // namespace qx::detail
