// The "message boxes" page (buttons that open each kind of box, the last
// result beside them) and the --msgbox command that shows one box.
#include "GalleryMsgBox.h"

#include <cstdio>
#include <sstream>

#include "controls/buttons/uQxSkinButton.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "popups/uQxSkinMessageBox.h"

namespace qx::gallery {

namespace {

// One button's box. Title is both the button caption and the box caption, and Check asks
// QxMessageBox for the check box whose state comes back in its last argument.
struct TBoxKind {
  const char16_t* Title;
  TQxMsgBoxIcon Icon;
  TQxMsgBoxButtons Buttons;
  bool Check;
  const char16_t* Text;
};

// One column per backdrop: icons, button sets, the check box.
const TBoxKind kIconKinds[] = {
    {u"No icon", biNone, {mbOK}, false, u"A plain message."},
    {u"Warning", biWarning, {mbOK, mbCancel}, false, u"The file is larger than 2 GB."},
    {u"Error", biError, {mbRetry, mbCancel}, false, u"The disk could not be read."},
    {u"Information", biInformation, {mbOK}, false, u"Your changes are saved."},
    {u"Confirmation", biConfirmation, {mbYes, mbNo}, false, u"Delete the selected item?"},
};
// The "Two lines" entry splits its text with \r\n.
const TBoxKind kButtonKinds[] = {
    {u"OK", biInformation, {}, false, u"One button."},
    {u"OK, Cancel", biConfirmation, {mbOK, mbCancel}, false, u"Two buttons."},
    {u"Yes, No, Cancel", biConfirmation, {mbYes, mbNo, mbCancel}, false, u"Save the changes?"},
    {u"Abort, Retry, Ignore", biError, {mbAbort, mbRetry, mbIgnore}, false, u"The device is not ready."},
    {u"Two lines", biWarning, {mbOK}, false, u"The first line\r\nand a second one."},
};
// The only kinds with Check set, so only these results add the check-box state.
const TBoxKind kCheckKinds[] = {
    {u"With the check box", biInformation, {mbOK}, true, u"Tips are shown at start-up."},
    {u"Yes, No + check box", biConfirmation, {mbYes, mbNo}, true, u"Close every open window?"},
};

}  // namespace

// kTitles is indexed by Kind's value, so its order follows the backdrop kinds' order.
TPageContent BuildMsgBoxColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  static const char16_t* const kTitles[] = {u"Icons", u"Button sets", u"Don't show again"};
  Section(Owner, Column, 40, kTitles[Kind]);
  TQxSkinLabel* result = AddLabel(Owner, Column, 14, 330, u"Result: -");
  // Buttons go 40 px apart from y 66: index 0 at 66, index 2 at 146.
  auto add = [&](const TBoxKind& kind, int index) {
    auto* button = new TQxSkinButton(Owner);
    button->SetParent(Column);
    button->SetBounds(14, 66 + index * 40, 160, 27);
    button->SetCaption(kind.Title);
    // kind is copied into the handler. Its strings are literals, so the copy stays valid after the
    // loop's reference is gone.
    button->OnClick = [kind, result](TObject*) {
      // Reset on every click, so a box without the check box never reports an earlier state.
      bool checked = false;
      const int32_t r = QxMessageBox(kind.Title, kind.Text, kind.Icon, kind.Buttons, kind.Check, checked);
      std::u16string text = u"Result: " + FromUtf8(std::to_string(r));
      if (kind.Check) text += checked ? u", checked" : u", not checked";
      result->SetCaption(text);
    };
  };
  int index = 0;
  switch (Kind) {
    case bdPlain:
      for (const TBoxKind& k : kIconKinds) add(k, index++);
      break;
    case bdGradient:
      for (const TBoxKind& k : kButtonKinds) add(k, index++);
      break;
    case bdPicture:
      for (const TBoxKind& k : kCheckKinds) add(k, index++);
      break;
  }
  // Empty content: no control on this page asks for the first focus.
  return {};
}

// Position i in kNames becomes TQxMsgBoxIcon(i), so the list's order must match the enum's. An
// unknown or differently cased name returns false and leaves Icon untouched.
bool ParseMsgBoxIcon(const std::string& Name, TQxMsgBoxIcon& Icon) {
  static const char* const kNames[] = {"none", "warning", "error", "information", "confirmation"};
  for (int i = 0; i < 5; ++i)
    if (Name == kNames[i]) {
      Icon = TQxMsgBoxIcon(i);
      return true;
    }
  return false;
}

// Splits on commas and adds the button whose position matches. "ok,cancel" gives mbOK and
// mbCancel; "OK" or an empty item such as in "ok,,no" returns false, keeping only the buttons
// added before it. An empty List gives an empty set and true.
bool ParseMsgBoxButtons(const std::string& List, TQxMsgBoxButtons& Buttons) {
  static const char* const kNames[] = {"ok", "yes", "no", "cancel", "abort", "retry", "ignore"};
  Buttons = {};
  std::stringstream in(List);
  std::string item;
  while (std::getline(in, item, ',')) {
    bool found = false;
    for (int i = 0; i < kQxMsgBoxButtonCount; ++i)
      if (item == kNames[i]) {
        Buttons += TQxMsgBoxButton(i);
        found = true;
      }
    if (!found) return false;
  }
  return true;
}

// Always returns 0; the answer goes out on stdout instead, flushed so the line appears before the
// process continues.
int RunMessageBox(const std::string& Caption, const std::string& Text, TQxMsgBoxIcon Icon,
                  TQxMsgBoxButtons Buttons, bool Check) {
  bool checked = false;
  const int32_t result = QxMessageBox(FromUtf8(Caption), FromUtf8(Text), Icon, Buttons, Check, checked);
  std::printf("RESULT=%d CHECKED=%d\n", int(result), checked ? 1 : 0);
  std::fflush(stdout);
  return 0;
}

}  // namespace qx::gallery
