// The system parameters an application set (SystemParametersInfo's SET actions),
// kept under the action that reads them back.
#pragma once

#include <map>

#include "platform/win/WinDef.h"

namespace qx::detail {

// Invariant: a value is kept only once it was set; until then readers get the default.
class TSystemParameters {
 public:
  int Get(UINT getAction, int fallback) const {
    auto it = FValues.find(getAction);
    return it == FValues.end() ? fallback : it->second;
  }
  void Set(UINT getAction, int value) { FValues[getAction] = value; }

 private:
  std::map<UINT, int> FValues;
};

}  // namespace qx::detail
