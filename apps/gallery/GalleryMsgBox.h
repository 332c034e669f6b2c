// The gallery's message-box page and the --msgbox command.
#pragma once

#include <string>

#include "GalleryForm.h"
#include "popups/uQxSkinMessageBox.h"

namespace qx::gallery {

TPageContent BuildMsgBoxColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);

// "none", "warning", "error", "information", "confirmation".
bool ParseMsgBoxIcon(const std::string& Name, TQxMsgBoxIcon& Icon);
// A comma list of ok, yes, no, cancel, abort, retry, ignore.
bool ParseMsgBoxButtons(const std::string& List, TQxMsgBoxButtons& Buttons);
// Shows one box and prints "RESULT=n CHECKED=0|1" when it closes.
int RunMessageBox(const std::string& Caption, const std::string& Text, TQxMsgBoxIcon Icon,
                  TQxMsgBoxButtons Buttons, bool Check);

}  // namespace qx::gallery
