// The tabs form of e2ewidgets: a form (client area 400 x 300, caption
// "QxSkin e2e tabs") with a page control (8,8 384x284) of three pages, tabs
// 80 x 20 on top ("First", "Second", "Third"; tab i spans x 10+80i .. 90+80i,
// y 10 .. 30 in client coordinates), an edit on the first page that has the
// focus at the start and a label on each of the others. Prints TAB=<index>
// whenever the page changes and PAGE=<index> when the form closes.
#include <cstdio>
#include <exception>

#include "Modes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

namespace qx::e2ewidgets {

int RunTabs(int, char**) {
  try {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(u"QxSkin e2e tabs");
    form->SetPosition(poDesigned);
    form->SetLeft(100);
    form->SetTop(100);
    form->SetClientWidth(400);
    form->SetClientHeight(300);

    auto* pages = new TPageControl(form);
    pages->SetParent(form);
    pages->SetBounds(8, 8, 384, 284);
    pages->SetTabWidth(80);
    pages->SetTabHeight(20);
    const char16_t* captions[] = {u"First", u"Second", u"Third"};
    for (int i = 0; i < 3; ++i) {
      auto* sheet = new TTabSheet(form);
      sheet->SetPageControl(pages);
      sheet->SetCaption(captions[i]);
      if (i == 0) {
        auto* edit = new TEdit(form);
        edit->SetParent(sheet);
        edit->SetBounds(8, 8, 200, 23);
        form->SetActiveControl(edit);
      } else {
        auto* label = new TLabel(form);
        label->SetParent(sheet);
        label->SetBounds(8, 8, 200, 16);
        label->SetCaption(String(u"This is the ") + captions[i] + u" page");
      }
    }
    pages->SetActivePage(pages->Pages(0));
    pages->OnChange = [pages](TObject*) {
      std::printf("TAB=%d\n", pages->ActivePageIndex());
      std::fflush(stdout);
    };
    form->OnClose = [pages](TObject*, TCloseAction&) {
      std::printf("PAGE=%d\n", pages->ActivePageIndex());
      std::fflush(stdout);
    };
    form->Show();
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2ewidgets: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace qx::e2ewidgets
