// The hook chains (see HookChains.h). Calls walk a copy of the chain, which keeps
// the hooks alive and the walk sound whatever the hooks do meanwhile.
#include "platform/win/detail/HookChains.h"

namespace qx::detail {

HHOOK THookChains::Add(int kind, HOOKPROC procedure) {
  auto hook = std::make_shared<THook>();
  FNextId += 2;
  hook->Handle = HandleFromId<HHOOK>(FNextId);
  hook->Kind = kind;
  hook->Proc = std::move(procedure);
  FHooks.insert(FHooks.begin(), hook);
  return hook->Handle;
}

bool THookChains::Remove(HHOOK hook) {
  for (auto it = FHooks.begin(); it != FHooks.end(); ++it) {
    if ((*it)->Handle == hook) {
      (*it)->Removed = true;
      FHooks.erase(it);
      return true;
    }
  }
  return false;
}

int THookChains::Call(int kind, int code, WPARAM wParam, LPARAM lParam) const {
  auto hooks = FHooks;
  for (auto& h : hooks) {
    if (h->Kind == kind && !h->Removed) return int(h->Proc(code, wParam, lParam));
  }
  return 0;
}

LRESULT THookChains::CallNext(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) const {
  auto hooks = FHooks;
  int kind = -100;
  size_t start = hooks.size();
  for (size_t i = 0; i < hooks.size(); ++i) {
    if (hooks[i]->Handle == hook) {
      kind = hooks[i]->Kind;
      start = i + 1;
      break;
    }
  }
  for (size_t i = start; i < hooks.size(); ++i) {
    if (hooks[i]->Kind == kind && !hooks[i]->Removed) return hooks[i]->Proc(code, wParam, lParam);
  }
  return 0;
}

}  // namespace qx::detail
