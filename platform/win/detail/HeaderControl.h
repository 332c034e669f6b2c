// Shared between the header control's sources: its state, notifications and
// the pointer handling.
#pragma once

#include "platform/win/CommCtrlListView.h"
#include "platform/win/detail/HeaderState.h"

namespace qx::detail {

// The state of a live header window; nullptr for any other window.
THeaderState* HeaderState(HWND header);
int HeaderHeight(HWND header);
// Sends an HDN_* notification to the header's parent and returns its answer.
LRESULT NotifyHeaderParent(HWND header, UINT code, int item, HDITEM* pitem, int button);
// HDM_SETITEM: HDN_ITEMCHANGING (a non-zero answer refuses), the change, HDN_ITEMCHANGED.
BOOL SetHeaderItem(HWND header, int index, const HDITEM* item);
// The pointer and key messages; false for messages it leaves to the default procedure.
bool HeaderInput(HWND header, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace qx::detail
