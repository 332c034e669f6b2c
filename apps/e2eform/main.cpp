// e2eform: a small form built in code for the tests on a real display. It has
// a "Paint" button that turns the panel red, an edit, a "Copy" button that puts
// the edit's text on the clipboard and a "Paste" button that reads it back.
// When the form closes the program prints the edit's last text as EDIT=<text>.
//
// Layout (client coordinates, the form's client area is 400 x 300):
//   Paint (8,8 75x25)   Copy (91,8 75x25)   Paste (174,8 75x25)
//   Edit1 (8,48 240x23)
//   Panel1 (8,88 200x120), clBtnFace until Paint is clicked, then clRed
#include <cstdio>
#include <exception>
#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Clipboard.h"

using namespace qx;

namespace {

TButton* AddButton(TForm* form, const char* caption, int left) {
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(left, 8, 75, 25);
  button->SetCaption(FromUtf8(caption));
  return button;
}

}  // namespace

int main() {
  try {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(u"QxSkin e2e form");
    form->SetPosition(poDesigned);
    form->SetLeft(100);
    form->SetTop(100);
    form->SetClientWidth(400);
    form->SetClientHeight(300);

    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(8, 48, 240, 23);

    auto* panel = new TPanel(form);
    panel->SetParent(form);
    panel->SetBounds(8, 88, 200, 120);
    panel->SetBevelOuter(bvNone);
    panel->SetCaption(u"");
    panel->SetParentBackground(false);
    panel->SetColor(clBtnFace);

    AddButton(form, "Paint", 8)->OnClick = [panel](TObject*) { panel->SetColor(clRed); };
    AddButton(form, "Copy", 91)->OnClick = [edit](TObject*) { SetClipboardString(edit->Text()); };
    AddButton(form, "Paste", 174)->OnClick = [edit](TObject*) {
      String text;
      if (GetClipboardString(text)) edit->SetText(text);
    };

    form->OnClose = [edit](TObject*, TCloseAction&) {
      std::printf("EDIT=%s\n", ToUtf8(edit->Text()).c_str());
      std::fflush(stdout);
    };
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2eform: %s\n", e.what());
    return 1;
  }
  return 0;
}
