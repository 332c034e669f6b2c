/*
 * Translates X keyboard input into the classic VK_* key vocabulary. Keysyms become virtual keys
 * through range checks and then the kSpecialKeys table. X key codes become virtual keys by their
 * US key position through kMainBlock, and also set-1 scan codes. Keysyms become UTF-8 text.
 * VirtualKeyForKey joins the two virtual-key routes: it tries the keysym first and falls back to
 * the key position when the keysym has no code. Every function is a stateless lookup over constant
 * tables.
 */
#include "platform/win/backends/x11/X11Keys.h"

#include <X11/keysym.h>

#include "platform/gfx/Unicode.h"
#include "platform/win/Messages.h"

namespace qx::detail {

namespace {

// One keysym and its virtual key; several keysyms may share a code, as both Shift keysyms give
// VK_SHIFT.
struct TKeyEntry {
  KeySym Sym;
  unsigned Vk;
};

// VirtualKeyFromKeySym searches this linearly only after the letter, digit, keypad-digit and
// function-key ranges fail, so only keysyms outside those ranges need an entry; the first matching
// entry wins.
constexpr TKeyEntry kSpecialKeys[] = {
    {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB}, {XK_Clear, VK_CLEAR},
    {XK_Return, VK_RETURN}, {XK_Pause, VK_PAUSE}, {XK_Scroll_Lock, VK_SCROLL}, {XK_Sys_Req, VK_SNAPSHOT},
    {XK_Escape, VK_ESCAPE}, {XK_Delete, VK_DELETE}, {XK_Home, VK_HOME}, {XK_Left, VK_LEFT},
    {XK_Up, VK_UP}, {XK_Right, VK_RIGHT}, {XK_Down, VK_DOWN}, {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT},
    {XK_End, VK_END}, {XK_Begin, VK_CLEAR}, {XK_Select, VK_SELECT}, {XK_Print, VK_SNAPSHOT},
    {XK_Execute, VK_EXECUTE}, {XK_Insert, VK_INSERT}, {XK_Menu, VK_APPS}, {XK_Help, VK_HELP},
    {XK_Num_Lock, VK_NUMLOCK}, {XK_Caps_Lock, VK_CAPITAL}, {XK_space, VK_SPACE},
    {XK_Shift_L, VK_SHIFT}, {XK_Shift_R, VK_SHIFT}, {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU}, {XK_Alt_R, VK_MENU}, {XK_Meta_L, VK_MENU}, {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU}, {XK_Super_L, VK_LWIN}, {XK_Super_R, VK_RWIN},
    // keypad
    {XK_KP_Space, VK_SPACE}, {XK_KP_Tab, VK_TAB}, {XK_KP_Enter, VK_RETURN}, {XK_KP_Home, VK_HOME},
    {XK_KP_Left, VK_LEFT}, {XK_KP_Up, VK_UP}, {XK_KP_Right, VK_RIGHT}, {XK_KP_Down, VK_DOWN},
    {XK_KP_Prior, VK_PRIOR}, {XK_KP_Next, VK_NEXT}, {XK_KP_End, VK_END}, {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Insert, VK_INSERT}, {XK_KP_Delete, VK_DELETE}, {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD}, {XK_KP_Separator, VK_SEPARATOR}, {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
    // punctuation of the US layout, shifted and unshifted
    {XK_semicolon, VK_OEM_1}, {XK_colon, VK_OEM_1}, {XK_equal, VK_OEM_PLUS}, {XK_plus, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA}, {XK_less, VK_OEM_COMMA}, {XK_minus, VK_OEM_MINUS},
    {XK_underscore, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD}, {XK_greater, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2}, {XK_question, VK_OEM_2}, {XK_grave, VK_OEM_3}, {XK_asciitilde, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4}, {XK_braceleft, VK_OEM_4}, {XK_backslash, VK_OEM_5}, {XK_bar, VK_OEM_5},
    {XK_bracketright, VK_OEM_6}, {XK_braceright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7},
    {XK_quotedbl, VK_OEM_7},
    // shifted digits of the US layout
    {XK_exclam, '1'}, {XK_at, '2'}, {XK_numbersign, '3'}, {XK_dollar, '4'}, {XK_percent, '5'},
    {XK_asciicircum, '6'}, {XK_ampersand, '7'}, {XK_asterisk, '8'}, {XK_parenleft, '9'},
    {XK_parenright, '0'},
};

// Evdev key codes (X key code - 8) of the main block, in US positions.
constexpr unsigned kMainBlock[] = {
    /* 0 */ 0, VK_ESCAPE, '1', '2', '3', '4', '5', '6', '7', '8', '9', '0', VK_OEM_MINUS, VK_OEM_PLUS,
    VK_BACK, VK_TAB,
    /* 16 */ 'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', VK_OEM_4, VK_OEM_6, VK_RETURN, VK_CONTROL,
    /* 30 */ 'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', VK_OEM_1, VK_OEM_7, VK_OEM_3, VK_SHIFT, VK_OEM_5,
    /* 44 */ 'Z', 'X', 'C', 'V', 'B', 'N', 'M', VK_OEM_COMMA, VK_OEM_PERIOD, VK_OEM_2, VK_SHIFT,
    VK_MULTIPLY, VK_MENU, VK_SPACE, VK_CAPITAL,
};

// An evdev key code and the scan code it reports; ScanCodeFromKeyCode adds kX11ExtendedScanCode to
// Scan.
struct TCodeEntry {
  unsigned Evdev;
  unsigned Scan;
};

constexpr TCodeEntry kExtendedKeys[] = {
    {96, 0x1C}, {97, 0x1D}, {98, 0x35}, {99, 0x37}, {100, 0x38}, {102, 0x47}, {103, 0x48}, {104, 0x49},
    {105, 0x4B}, {106, 0x4D}, {107, 0x4F}, {108, 0x50}, {109, 0x51}, {110, 0x52}, {111, 0x53},
    {125, 0x5B}, {126, 0x5C}, {127, 0x5D},
};

}  // namespace

unsigned VirtualKeyFromKeySym(KeySym keysym) {
  // Lower-case letters fold onto the upper-case code, so XK_q gives 'Q'; upper-case letter and
  // digit keysyms already equal their virtual keys.
  if (keysym >= XK_a && keysym <= XK_z) return unsigned('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return unsigned(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return unsigned(keysym);
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return VK_NUMPAD0 + unsigned(keysym - XK_KP_0);
  if (keysym >= XK_F1 && keysym <= XK_F24) return VK_F1 + unsigned(keysym - XK_F1);
  // Shifted digits, US punctuation and named keys come from the table; 0 makes VirtualKeyForKey
  // try the key position instead.
  for (const TKeyEntry& e : kSpecialKeys)
    if (e.Sym == keysym) return e.Vk;
  return 0;
}

unsigned VirtualKeyForKey(unsigned keycode, KeySym unshifted, KeySym withState) {
  // The key between left Shift and Z on ISO keyboards types '<' but is its own key.
  if (keycode == 86 + 8) return VK_OEM_102;
  // Keypad keys follow Num Lock: digits with it, navigation without it.
  const bool keypad = (unshifted >= XK_KP_Space && unshifted <= XK_KP_9);
  // Example: the keypad 7 key has XK_KP_Home at level one. With Num Lock on, withState is XK_KP_7
  // and gives VK_NUMPAD7; without it, XK_KP_Home gives VK_HOME. NoSymbol in withState falls back
  // to the level-one keysym.
  unsigned result = VirtualKeyFromKeySym(keypad && withState != NoSymbol ? withState : unshifted);
  // A keysym of a non-Latin layout has no code, so the key's US position decides.
  if (result == 0) result = VirtualKeyFromKeyCode(keycode);
  return result;
}

unsigned VirtualKeyFromKeyCode(unsigned keycode) {
  // X key codes are evdev codes plus 8, so codes below 8 have no position; key code 38 is evdev
  // 30, which kMainBlock maps to 'A'.
  if (keycode < 8) return 0;
  const unsigned evdev = keycode - 8;
  if (evdev < sizeof(kMainBlock) / sizeof(kMainBlock[0])) return kMainBlock[evdev];
  if (evdev == 86) return VK_OEM_102;
  return 0;
}

unsigned ScanCodeFromKeyCode(unsigned keycode) {
  if (keycode < 8) return 0;
  const unsigned evdev = keycode - 8;
  // In this range the evdev code is the scan code unchanged (84 and 85 excepted): key code 9 is
  // evdev 1 and gives scan code 1.
  if (evdev >= 1 && evdev <= 88 && evdev != 84 && evdev != 85) return evdev;
  for (const TCodeEntry& e : kExtendedKeys)
    if (e.Evdev == evdev) return e.Scan | kX11ExtendedScanCode;
  return 0;
}

std::string TextFromKeySym(KeySym keysym) {
  std::string text;
  uint32_t cp = 0;
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF)) {
    cp = uint32_t(keysym);
  } else if ((keysym & 0xFF000000) == 0x01000000) {
    // Keysyms of the form 0x01000000 plus a code point carry Unicode directly; a value that is not
    // a Unicode scalar value types nothing.
    cp = uint32_t(keysym & 0x00FFFFFF);
    if (!IsScalarValue(cp)) cp = 0;
  } else if (keysym >= XK_KP_0 && keysym <= XK_KP_9) {
    cp = uint32_t('0' + (keysym - XK_KP_0));
  } else {
    // Editing keys type their control characters (Backspace 0x08, Tab 0x09, Enter 0x0D, Escape
    // 0x1B), and keypad operators type their ASCII sign; other keysyms leave cp at 0.
    switch (keysym) {
      case XK_BackSpace: cp = 0x08; break;
      case XK_Tab: case XK_KP_Tab: cp = 0x09; break;
      case XK_Return: case XK_KP_Enter: cp = 0x0D; break;
      case XK_Escape: cp = 0x1B; break;
      case XK_KP_Space: cp = ' '; break;
      case XK_KP_Multiply: cp = '*'; break;
      case XK_KP_Add: cp = '+'; break;
      case XK_KP_Subtract: cp = '-'; break;
      case XK_KP_Decimal: cp = '.'; break;
      case XK_KP_Divide: cp = '/'; break;
      default: break;
    }
  }
  // cp stays 0 for keys that type nothing, giving an empty string.
  if (cp != 0) AppendUtf8(text, cp);
  return text;
}

}  // namespace qx::detail
