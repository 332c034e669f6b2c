// The registered messages (see RegisteredMessages.h).
#include "platform/win/detail/RegisteredMessages.h"

namespace qx::detail {

UINT TRegisteredMessages::Register(const String& name) {
  if (name.empty()) return 0;
  auto it = FNames.find(name);
  if (it != FNames.end()) return it->second;
  // Numbers follow from the count of names so far. For example, the third new name gets 0xC002.
  UINT id = UINT(0xC000 + FNames.size());
  // After 0x4000 names the next number would pass 0xFFFF. Nothing is stored then, and any later
  // new name also gets 0.
  if (id > 0xFFFF) return 0;
  FNames[name] = id;
  return id;
}

}  // namespace qx::detail
