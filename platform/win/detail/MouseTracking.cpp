// Mouse-leave and hover bookkeeping (see MouseTracking.h).
#include "platform/win/detail/MouseTracking.h"

#include <algorithm>

namespace qx::detail {

void TMouseTracking::Track(HWND window) {
  // The linear search keeps each window listed at most once.
  if (std::find(FTracked.begin(), FTracked.end(), window) == FTracked.end()) FTracked.push_back(window);
}

void TMouseTracking::Untrack(HWND window) {
  // Erase-remove drops every copy of the window. A window that is not listed changes nothing.
  FTracked.erase(std::remove(FTracked.begin(), FTracked.end(), window), FTracked.end());
}

void TMouseTracking::Forget(HWND window) {
  Untrack(window);
  // Hover is cleared only when this window is the one waiting for it.
  if (FHoverWindow == window) FHoverWindow = nullptr;
}

}  // namespace qx::detail
