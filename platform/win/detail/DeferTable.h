// Position batches of DeferWindowPos that are still open, and the native batch:
// while a batch is applied, moves and restacks of top-level windows are gathered
// and handed to the back end once at the end.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/win/WinUser.h"

namespace qx::detail {

// Invariants:
// - Batch ids count up from 1 and are never reused; a batch is listed from
//   BeginDeferWindowPos until EndDeferWindowPos (or until it is given up).
// - A window has at most one entry in a batch: a second DeferWindowPos of the same
//   window replaces the first, as the classic call does.
// - Pending native bounds list each window once, the newest bounds winning; they are
//   only collected while the native batch depth is above 0.
class TDeferTable {
 public:
  uintptr_t Open(int expectedCount);
  bool IsOpen(uintptr_t id) const { return FBatches.count(id) != 0; }
  // Adds or replaces the window's position in the batch; false when the batch is unknown.
  bool Add(uintptr_t id, const WINDOWPOS& pos);
  // Removes the batch and hands its positions over, in the order they were first added.
  std::vector<WINDOWPOS> Take(uintptr_t id);

  // The native batch: nested BeginNative/EndNative; EndNative of the outermost answers
  // the gathered bounds and whether the z-order changed, and clears them.
  void BeginNative() { ++FNativeDepth; }
  bool Collecting() const { return FNativeDepth > 0; }
  void NoteBounds(HWND window, const TRect& bounds);
  void NoteRestack() { FRestacked = true; }
  // False while an outer batch is still open.
  bool EndNative(std::vector<std::pair<HWND, TRect>>& bounds, bool& restacked);

 private:
  uintptr_t FNextId = 1;
  std::map<uintptr_t, std::vector<WINDOWPOS>> FBatches;
  int FNativeDepth = 0;
  std::vector<std::pair<HWND, TRect>> FBounds;
  bool FRestacked = false;
};

}  // namespace qx::detail
