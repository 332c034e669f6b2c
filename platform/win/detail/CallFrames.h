// The procedure links running now, innermost last, so DefSubclassProc knows
// where in a window's chain it was called from.
#pragma once

#include <memory>
#include <vector>

#include "platform/win/detail/WindowRecord.h"

namespace qx::detail {

// The state of one running procedure link.
struct TCallFrame {
  HWND Window = nullptr;
  std::shared_ptr<TProcLink> Link;   // nullptr: the class procedure is running
};

// Invariant: frames are pushed before a procedure runs and popped after it
// returns (or throws), so they nest as the calls do.
class TCallFrames {
 public:
  void Push(TCallFrame frame) { FFrames.push_back(std::move(frame)); }
  void Pop() {
    if (!FFrames.empty()) FFrames.pop_back();
  }
  // The innermost frame running for the window; nullptr when none is.
  const TCallFrame* Innermost(HWND window) const {
    for (auto it = FFrames.rbegin(); it != FFrames.rend(); ++it) {
      if (it->Window == window) return &*it;
    }
    return nullptr;
  }

 private:
  std::vector<TCallFrame> FFrames;
};

}  // namespace qx::detail
