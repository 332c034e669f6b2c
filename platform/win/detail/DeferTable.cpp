/*
 * Keeps the open DeferWindowPos batches by id, each a vector of WINDOWPOS, and a nested native
 * batch that gathers top-level bounds and a restack flag until the outermost EndNative hands them
 * over.
 */
#include "platform/win/detail/DeferTable.h"

#include <algorithm>

namespace qx::detail {

uintptr_t TDeferTable::Open(int expectedCount) {
  const uintptr_t id = FNextId++;
  auto& batch = FBatches[id];
  // The count is only a capacity hint, clamped to 0..256 so a negative or huge value never
  // reserves too much.
  batch.reserve(size_t(std::clamp(expectedCount, 0, 256)));
  return id;
}

bool TDeferTable::Add(uintptr_t id, const WINDOWPOS& pos) {
  auto it = FBatches.find(id);
  if (it == FBatches.end()) return false;
  // Replacing in place keeps the window at the place it was first added.
  auto same = std::find_if(it->second.begin(), it->second.end(), [&](const WINDOWPOS& p) { return p.hwnd == pos.hwnd; });
  if (same != it->second.end()) {
    *same = pos;
  } else {
    it->second.push_back(pos);
  }
  return true;
}

std::vector<WINDOWPOS> TDeferTable::Take(uintptr_t id) {
  auto it = FBatches.find(id);
  if (it == FBatches.end()) return {};
  std::vector<WINDOWPOS> positions = std::move(it->second);
  FBatches.erase(it);
  return positions;
}

void TDeferTable::NoteBounds(HWND window, const TRect& bounds) {
  for (auto& entry : FBounds) {
    if (entry.first == window) {
      entry.second = bounds;
      return;
    }
  }
  FBounds.emplace_back(window, bounds);
}

bool TDeferTable::EndNative(std::vector<std::pair<HWND, TRect>>& bounds, bool& restacked) {
  // The depth never drops below 0, so an EndNative with no batch open still hands over what was
  // noted.
  if (FNativeDepth > 0) --FNativeDepth;
  if (FNativeDepth > 0) return false;
  bounds = std::move(FBounds);
  // A moved-from vector is valid but unspecified, so it is cleared before new bounds are noted.
  FBounds.clear();
  restacked = FRestacked;
  FRestacked = false;
  return true;
}

}  // namespace qx::detail
