// The messages registered by name (RegisterWindowMessage).
#pragma once

#include <map>

#include "platform/win/WinUser.h"

namespace qx::detail {

// Invariants: one name, one number, for the life of the window system; numbers
// count up from 0xC000 in the order of registration and never pass 0xFFFF.
class TRegisteredMessages {
 public:
  // The name's number; 0 for an empty name or when the range is used up.
  UINT Register(const String& name);

 private:
  std::map<String, UINT> FNames;
};

}  // namespace qx::detail
