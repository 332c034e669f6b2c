// The state flags of an owner-drawn item (a menu item, a list item): the classic
// TOwnerDrawState set.
#pragma once

#include <cstdint>

#include "platform/vcl/System.h"

namespace qx {

enum TOwnerDrawStateItem : uint8_t {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odReserved1,
  odReserved2,
  odComboBoxEdit
};
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

}  // namespace qx
