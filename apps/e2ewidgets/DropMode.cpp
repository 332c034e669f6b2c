// The drop form of e2ewidgets (--drop): a form "QxSkin e2e drop" (client area
// 400 x 300 at 100,100) with a drop target panel "DropPanel" (100,80 200x140) that
// takes the files dragged onto it from other programs. Outside the panel the form
// takes none. The program prints READY once shown, then as they happen:
//   ENTER <n>         a drag of n files entered the panel
//   OVER              the drag moved over the panel
//   LEAVE             it left the panel
//   DROP=<path>       one line per file dropped on the panel
// It ends when the form closes.
#include <cstdio>
#include <exception>
#include <string>

#include "Modes.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/win/DragDrop.h"

namespace qx::e2ewidgets {

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// The panel's drop target: takes any local files as a copy.
class TPanelDropTarget : public IDropTarget {
 public:
  HRESULT DragEnter(const TDropData& data, DWORD, POINT, DWORD* effect) override {
    Say("ENTER " + std::to_string(data.Files().size()));
    *effect = data.HasFiles() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINT, DWORD* effect) override {
    Say("OVER");
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override {
    Say("LEAVE");
    return S_OK;
  }
  HRESULT Drop(const TDropData& data, DWORD, POINT, DWORD* effect) override {
    for (const String& file : data.Files()) Say("DROP=" + ToUtf8(file));
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
};

}  // namespace

int RunDrop(int, char**) {
  try {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(u"QxSkin e2e drop");
    form->SetPosition(poDesigned);
    form->SetLeft(100);
    form->SetTop(100);
    form->SetClientWidth(400);
    form->SetClientHeight(300);

    auto* panel = new TPanel(form);
    panel->SetName(u"DropPanel");
    panel->SetParent(form);
    panel->SetBounds(100, 80, 200, 140);
    panel->SetCaption(u"Drop files here");

    TPanelDropTarget target;
    form->Show();
    const HWND panelWindow = panel->Handle();
    if (RegisterDragDrop(panelWindow, &target) != S_OK) {
      std::fprintf(stderr, "e2ewidgets: the panel takes no drops\n");
      return 1;
    }
    Application->ProcessMessages();
    Say("READY");
    Application->Run();
    RevokeDragDrop(panelWindow);  // the target goes with this function
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2ewidgets: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace qx::e2ewidgets
