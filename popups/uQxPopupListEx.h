// The popup-list replacement: while held, every popup menu's loop also tells the
// screen's active form when a menu loop starts (52058), ends (52059) and when a
// menu closes (52057). The title-bar main menu listens for these.
#pragma once

#include "platform/vcl/Menus.h"

namespace qx {

inline constexpr UINT QX_MENU_CLOSED = 52057;
inline constexpr UINT QX_MENU_ENTERLOOP = 52058;
inline constexpr UINT QX_MENU_EXITLOOP = 52059;

class TPopupListEx : public TPopupList {
 protected:
  void WndProc(TMessage& Message) override;
};

// Reference counted: the first call puts a TPopupListEx in place of the platform's
// list (taking over its popup menus); the matching last TryUnHookPopupList puts the
// previous list back.
void HookPopupList();
void TryUnHookPopupList();
// How many holders the replacement has (0: not installed).
int PopupListHookCount();

}  // namespace qx
