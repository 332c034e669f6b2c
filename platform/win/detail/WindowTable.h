// The table of live windows: window records by handle, the desktop window and
// the z-order of the top-level windows.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/win/detail/WindowRecord.h"

namespace qx::detail {

// Invariants:
// - Handles come from a counter and are never reused, so a stale handle finds nothing.
// - The desktop window is in the table from construction to destruction; every other
//   window is in it from Insert to Erase (DestroyWindow marks the record Dead first).
// - ZOrder() lists top-level windows only, each once, topmost first. AddTopLevel puts a
//   window at the top of its band: a WS_EX_TOPMOST window before all others, any other
//   window before all but the topmost ones.
class TWindowTable {
 public:
  TWindowTable();

  TWnd* Find(HWND window) const;
  TWndPtr FindShared(HWND window) const;
  HWND NewHandle();
  void Insert(const TWndPtr& wnd);
  void Erase(HWND window);
  TWnd* Desktop() const { return FDesktop.get(); }

  const std::vector<TWnd*>& ZOrder() const { return FZOrder; }
  void AddTopLevel(TWnd* w);
  void RemoveTopLevel(TWnd* w);
  // Replaces the z-order by a new order of the same windows.
  void SetZOrder(std::vector<TWnd*> order) { FZOrder = std::move(order); }

 private:
  std::unordered_map<uintptr_t, TWndPtr> FTable;
  std::vector<TWnd*> FZOrder;
  TWndPtr FDesktop;
  uintptr_t FNextId = 0x10010;
};

}  // namespace qx::detail
