// The hook chains: procedures that see messages before their windows do
// (WH_CALLWNDPROC, WH_GETMESSAGE, WH_MOUSE, WH_KEYBOARD).
#pragma once

#include <memory>
#include <vector>

#include "platform/win/WinUser.h"

namespace qx::detail {

struct THook {
  HHOOK Handle = nullptr;
  int Kind = 0;
  HOOKPROC Proc;
  bool Removed = false;
};

// Invariants:
// - The newest hook comes first and is called first.
// - Handles count up and are never given out twice.
// - A removed hook is marked at once, so a call walking the chain as it was (a hook
//   may unhook itself or others while it runs) skips it.
class THookChains {
 public:
  HHOOK Add(int kind, HOOKPROC procedure);
  bool Remove(HHOOK hook);
  bool Empty() const { return FHooks.empty(); }
  // Calls the first hook of the kind; 0 when there is none.
  int Call(int kind, int code, WPARAM wParam, LPARAM lParam) const;
  // Calls the hook after `hook` in its chain; 0 when there is none.
  LRESULT CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) const;

 private:
  std::vector<std::shared_ptr<THook>> FHooks;
  uintptr_t FNextId = 0x48000;
};

}  // namespace qx::detail
