// Keyboard translation of the X11 back end: X keysyms to the classic virtual-key
// codes (VK_*), X key codes to classic scan codes, and keysyms to characters for
// when no input method is open. Pure functions, so they are tested without a display.
#pragma once

#include <X11/X.h>

#include <cstdint>
#include <string>

namespace qx::detail {

// Scan codes carry this bit for the extended keys (the E0-prefixed ones).
inline constexpr unsigned kX11ExtendedScanCode = 0x100;

// The virtual key of a keysym; 0 when it has none. Letters map to 'A'..'Z'
// whatever their case, digits to '0'..'9', shifted digits and punctuation of
// the US layout to their unshifted key. Left and right modifiers map to the
// shared codes VK_SHIFT, VK_CONTROL, VK_MENU; the side shows in the scan code.
unsigned VirtualKeyFromKeySym(KeySym keysym);
// The virtual key of a key by its position on a US keyboard (evdev key codes);
// used when the layout's keysym has no virtual key (non-Latin layouts).
unsigned VirtualKeyFromKeyCode(unsigned keycode);
// The virtual key of a pressed key: `unshifted` is its keysym at level one,
// `withState` the keysym under the current modifiers (Num Lock matters for the keypad).
unsigned VirtualKeyForKey(unsigned keycode, KeySym unshifted, KeySym withState);
// The classic set-1 scan code of an X (evdev) key code, kX11ExtendedScanCode set
// for extended keys; 0 when unknown.
unsigned ScanCodeFromKeyCode(unsigned keycode);
// The character a keysym types (UTF-8); empty for keys that type none.
std::string TextFromKeySym(KeySym keysym);

}  // namespace qx::detail
