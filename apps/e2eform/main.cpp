// e2eform: a small form built in code for the tests on a real display. It has
// a "Paint" button that turns the panel red, an edit, a "Copy" button that puts
// the edit's text on the clipboard and a "Paste" button that reads it back.
// When the form closes the program prints the edit's last text as EDIT=<text>.
// For large clipboard texts, which an edit is no place for:
//   e2eform [--copy-from FILE] [--paste-to FILE]
// "Copy file" puts the UTF-8 text of the first file on the clipboard and prints
// COPIED=<bytes>; "Paste file" writes the clipboard's text to the second (whole,
// through a temporary name) and prints PASTED=<bytes>.
//
// The panel has a popup menu (right button): "&Red", "&Colours" with "&Green" and
// "&Blue", "&Quiet"; a chosen item prints CHOSEN=<caption>, every close MENU_CLOSED.
//
// Layout (client coordinates, the form's client area is 400 x 300):
//   Paint (8,8 75x25)   Copy (91,8 75x25)   Paste (174,8 75x25)
//   Edit1 (8,48 240x23)
//   Panel1 (8,88 200x120), clBtnFace until Paint is clicked, then clRed
//   Copy file (8,220 75x25)   Paste file (91,220 75x25)
//
//   e2eform --scroll
// shows instead a form (client area 400 x 300, caption "QxSkin e2e scrolling")
// whose content is taller than its client: a panel (8,8 200x1200), so the form
// has a vertical bar and scrolls; and a scroll box (220,8 150x150, no border)
// holding a panel (0,0 120x600). Each time a position changes the program
// prints VPOS=<form's vertical position> or BOXVPOS=<the box's>.
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Clipboard.h"

using namespace qx;

namespace {

TButton* AddButton(TForm* form, const char* caption, int left, int top = 8) {
  auto* button = new TButton(form);
  button->SetParent(form);
  button->SetBounds(left, top, 75, 25);
  button->SetCaption(FromUtf8(caption));
  return button;
}

void CopyFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in || !SetClipboardString(FromUtf8(text.str()))) {
    std::fprintf(stderr, "e2eform: cannot copy %s\n", path.c_str());
    return;
  }
  std::printf("COPIED=%zu\n", text.str().size());
  std::fflush(stdout);
}

void PasteFile(const std::string& path) {
  String text;
  GetClipboardString(text);
  const std::string utf8 = ToUtf8(text);
  const std::string part = path + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << utf8;
  }
  std::rename(part.c_str(), path.c_str());
  std::printf("PASTED=%zu\n", utf8.size());
  std::fflush(stdout);
}

// Prints NAME=<position> whenever the control's vertical position changes.
void ReportPosition(TScrollingWinControl* control, const char* name) {
  control->SetWindowProc([control, name, last = 0](TMessage& m) mutable {
    control->WndProc(m);
    const int now = control->VertScrollBar()->Position();
    if (now == last) return;
    last = now;
    std::printf("%s=%d\n", name, now);
    std::fflush(stdout);
  });
}

void RunScrollingForm() {
  TForm* form = nullptr;
  Application->CreateForm(form);
  form->SetCaption(u"QxSkin e2e scrolling");
  form->SetPosition(poDesigned);
  form->SetLeft(100);
  form->SetTop(100);
  form->SetClientWidth(400);
  form->SetClientHeight(300);

  auto* tall = new TPanel(form);
  tall->SetParent(form);
  tall->SetBounds(8, 8, 200, 1200);
  tall->SetCaption(u"tall");

  auto* box = new TScrollBox(form);
  box->SetParent(form);
  box->SetBorderStyle(bsNone);
  box->SetBounds(220, 8, 150, 150);
  auto* inner = new TPanel(form);
  inner->SetParent(box);
  inner->SetBounds(0, 0, 120, 600);
  inner->SetCaption(u"inner");

  ReportPosition(form, "VPOS");
  ReportPosition(box, "BOXVPOS");
  Application->Run();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--scroll") == 0) {
    try {
      Application->Initialize();
      RunScrollingForm();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "e2eform: %s\n", e.what());
      return 1;
    }
    return 0;
  }
  std::string copyFrom, pasteTo;
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 < argc && std::strcmp(argv[i], "--copy-from") == 0) {
      copyFrom = argv[i + 1];
    } else if (i + 1 < argc && std::strcmp(argv[i], "--paste-to") == 0) {
      pasteTo = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: e2eform [--copy-from FILE] [--paste-to FILE] | e2eform --scroll\n");
      return 2;
    }
  }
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

    auto* menu = new TPopupMenu(form);
    auto addItem = [form](TMenuItem* parent, const char16_t* caption) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      item->OnClick = [caption](TObject*) {
        std::printf("CHOSEN=%s\n", ToUtf8(caption).c_str());
        std::fflush(stdout);
      };
      parent->Add(item);
      return item;
    };
    addItem(menu->Items(), u"&Red");
    TMenuItem* colours = addItem(menu->Items(), u"&Colours");
    addItem(colours, u"&Green");
    addItem(colours, u"&Blue");
    addItem(menu->Items(), u"&Quiet");
    menu->OnClose = [](TObject*) {
      std::printf("MENU_CLOSED\n");
      std::fflush(stdout);
    };
    panel->SetPopupMenu(menu);

    AddButton(form, "Paint", 8)->OnClick = [panel](TObject*) { panel->SetColor(clRed); };
    AddButton(form, "Copy", 91)->OnClick = [edit](TObject*) { SetClipboardString(edit->Text()); };
    AddButton(form, "Paste", 174)->OnClick = [edit](TObject*) {
      String text;
      if (GetClipboardString(text)) edit->SetText(text);
    };

    AddButton(form, "Copy file", 8, 220)->OnClick = [copyFrom](TObject*) {
      if (!copyFrom.empty()) CopyFile(copyFrom);
    };
    AddButton(form, "Paste file", 91, 220)->OnClick = [pasteTo](TObject*) {
      if (!pasteTo.empty()) PasteFile(pasteTo);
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
