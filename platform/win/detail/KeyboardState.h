// The key tables (as of the input message being handled, and as of now) and the
// input method's last result string.
#pragma once

#include <algorithm>

#include "platform/win/WinDef.h"

namespace qx::detail {

// Invariants:
// - Bit 0x80 of an entry is set while the key is down; bit 0x01 of Caps, Num and
//   Scroll Lock flips with each press.
// - The message table changes when routing turns a key or button event into a
//   message; the asynchronous table when the back end delivers the event.
class TKeyboardState {
 public:
  BYTE Key(UINT vk) const { return FKeys[vk & 0xFF]; }
  bool IsDown(UINT vk) const { return (Key(vk) & 0x80) != 0; }
  void SetKey(UINT vk, bool down) { Set(FKeys, vk, down); }
  void CopyKeys(BYTE* keyState256) const { std::copy_n(FKeys, 256, keyState256); }

  BYTE AsyncKey(UINT vk) const { return FAsyncKeys[vk & 0xFF]; }
  void SetAsyncKey(UINT vk, bool down) { Set(FAsyncKeys, vk, down); }

  const String& LastComposition() const { return FLastComposition; }
  void SetLastComposition(const String& text) { FLastComposition = text; }

 private:
  static void Set(BYTE* table, UINT vk, bool down);

  BYTE FKeys[256] = {};
  BYTE FAsyncKeys[256] = {};
  String FLastComposition;
};

}  // namespace qx::detail
