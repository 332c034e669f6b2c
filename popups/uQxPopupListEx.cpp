/*
 * Puts a popup-list subclass in place of the platform's list, which forwards menu-loop start,
 * menu-loop end and menu-closed notices to the screen's active form before normal handling.
 * File-level state counts the holders: the first HookPopupList installs a replacement holding the
 * old list's menus, and the last TryUnHookPopupList hands the menus back and restores the old
 * list.
 */
#include "popups/uQxPopupListEx.h"

#include "platform/vcl/Forms.h"

namespace qx {

namespace {
int gHookCount = 0;
TPopupList* gPrevious = nullptr;
TPopupListEx* gReplacement = nullptr;
}  // namespace

void TPopupListEx::WndProc(TMessage& Message) {
  UINT forward = 0;
  // WM_MENUSELECT with LParam 0 and flags 0xFFFF is how the system reports that a menu closed.
  if (Message.Msg == WM_MENUSELECT && Message.LParam == 0 && HIWORD(Message.WParam) == 0xFFFF)
    forward = QX_MENU_CLOSED;
  else if (Message.Msg == WM_ENTERMENULOOP)
    forward = QX_MENU_ENTERLOOP;
  else if (Message.Msg == WM_EXITMENULOOP)
    forward = QX_MENU_EXITLOOP;
  if (forward != 0) {
    // The original WParam and LParam go along unchanged; with no active form nothing is sent, and
    // the base procedure runs in every case.
    if (TCustomForm* form = Screen->ActiveForm()) form->Perform(forward, Message.WParam, Message.LParam);
  }
  TPopupList::WndProc(Message);
}

void HookPopupList() {
  // Only the first holder installs; later calls just count.
  if (gHookCount++ > 0) return;
  TPopupList* previous = PopupListObj();
  auto* replacement = new TPopupListEx;
  for (int i = 0; i < previous->Count(); ++i) replacement->Add(previous->Items(i));
  gPrevious = previous;
  gReplacement = replacement;
  PopupList = replacement;
}

void TryUnHookPopupList() {
  if (gHookCount == 0 || --gHookCount > 0) return;
  // Popup menus made while the replacement was in place stay known to the list put back.
  for (int i = 0; i < gReplacement->Count(); ++i) gPrevious->Add(gReplacement->Items(i));
  // Restores the old list only if PopupList still points to this replacement.
  if (PopupList == gReplacement) PopupList = gPrevious;
  delete gReplacement;
  gReplacement = nullptr;
  gPrevious = nullptr;
}

int PopupListHookCount() { return gHookCount; }

}  // namespace qx
