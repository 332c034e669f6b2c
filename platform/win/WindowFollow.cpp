// Layered windows that follow their owner (shadows and borders around a form):
// they sit right below the owner in the z-order, whatever raises or shows it,
// and they are never activated.
#include <functional>

#include "platform/win/WindowSystem.h"

namespace qx::detail {

bool FollowsOwner(const TWnd* w) {
  return w && !w->Parent && w->Owner && (w->ExStyle & WS_EX_LAYERED);
}

bool NeverActivated(const TWnd* w) { return (w->ExStyle & WS_EX_NOACTIVATE) || FollowsOwner(w); }

bool KeepFollowersBelowOwners(std::vector<TWnd*>& z) {
  auto ownerIn = [&](const TWnd* f) -> const TWnd* {
    for (const TWnd* t : z)
      if (t->Handle == f->Owner) return t;
    return nullptr;
  };
  std::vector<TWnd*> rest, followers;
  for (TWnd* t : z) {
    const TWnd* owner = FollowsOwner(t) ? ownerIn(t) : nullptr;
    // A follower stays in its own band: a topmost border of a normal form does not sink.
    if (owner && ((owner->ExStyle ^ t->ExStyle) & WS_EX_TOPMOST) == 0) {
      followers.push_back(t);
    } else {
      rest.push_back(t);
    }
  }
  if (followers.empty()) return false;
  std::vector<TWnd*> out;
  out.reserve(z.size());
  std::function<void(TWnd*)> emit = [&](TWnd* t) {
    out.push_back(t);
    for (TWnd* f : followers)
      if (f->Owner == t->Handle) emit(f);
  };
  for (TWnd* t : rest) emit(t);
  if (out == z) return false;
  z = std::move(out);
  return true;
}

}  // namespace qx::detail
