// The key tables (see KeyboardState.h).
#include "platform/win/detail/KeyboardState.h"

#include "platform/win/Messages.h"

namespace qx::detail {

void TKeyboardState::Set(BYTE* table, UINT vk, bool down) {
  // Codes of 256 and above are ignored here, while Key masks them with 0xFF.
  if (vk >= 256) return;
  // The lock bit flips only when the key goes from up to down, so repeated downs while it is held
  // leave it alone.
  if (down && !(table[vk] & 0x80) && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) table[vk] ^= 1;
  table[vk] = BYTE(down ? (table[vk] | 0x80) : (table[vk] & ~0x80));
}

}  // namespace qx::detail
