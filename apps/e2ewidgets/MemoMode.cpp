// e2ewidgets --memo: a form (caption "QxSkin e2e memo", at (100, 100), client
// area 400 x 300) holding one memo at (8, 8), 384 x 200 client coordinates,
// wrapped, with a vertical scroll bar and the focus. When the form closes the
// program prints the memo's text on one line as MEMO=<text>, with a
// backslash written \\, CR \r, LF \n and a tab \t.
#include <cstdio>
#include <exception>
#include <string>

#include "Modes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace qx::e2ewidgets {

namespace {

std::string Escaped(const String& text) {
  std::string out;
  for (const char c : ToUtf8(text)) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      default: out += c; break;
    }
  }
  return out;
}

}  // namespace

int RunMemo(int, char**) {
  try {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(u"QxSkin e2e memo");
    form->SetPosition(poDesigned);
    form->SetLeft(100);
    form->SetTop(100);
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(8, 8, 384, 200);
    memo->SetScrollBars(ssVertical);
    form->SetActiveControl(memo);
    form->OnClose = [memo](TObject*, TCloseAction&) {
      std::printf("MEMO=%s\n", Escaped(memo->Text()).c_str());
      std::fflush(stdout);
    };
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2ewidgets: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace qx::e2ewidgets
