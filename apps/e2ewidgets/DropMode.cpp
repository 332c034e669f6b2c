// The drop form of e2ewidgets (--drop): a form "QxSkin e2e drop" (client area
// 400 x 300 at 100,100) with a drop target panel "DropPanel" (100,80 200x140) that
// takes the files dragged onto it from other programs. Outside the panel the form
// takes none. A second panel "DragPanel" (10,240 80x40) is dragged inside the
// application (DragMode dmAutomatic) and may be dropped on the drop target panel.
// The program prints, once shown, DRAG_AT <x> <y> and PANEL_AT <x> <y> (the screen
// points of the two panels' middles) and READY, then as they happen:
//   ENTER <n>         a drag of n files entered the panel
//   OVER              the drag moved over the panel
//   LEAVE             it left the panel
//   DROP=<path>       one line per file dropped on the panel
//   DRAGDROP <x> <y>  the drag panel was dropped on the drop panel at that client point
//   ENDDRAG <name>    the in-application drag ended on that control ("none": cancelled or refused)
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

    auto* dragged = new TPanel(form);
    dragged->SetName(u"DragPanel");
    dragged->SetParent(form);
    dragged->SetBounds(10, 240, 80, 40);
    dragged->SetCaption(u"Drag me");
    dragged->SetDragMode(dmAutomatic);
    panel->OnDragOver = [dragged](TObject*, TObject* source, int, int, TDragState, bool& accept) {
      accept = source == dragged;
    };
    panel->OnDragDrop = [](TObject*, TObject*, int x, int y) {
      Say("DRAGDROP " + std::to_string(x) + " " + std::to_string(y));
    };
    dragged->OnEndDrag = [](TObject*, TObject* target, int, int) {
      auto* c = dynamic_cast<TComponent*>(target);
      Say("ENDDRAG " + (c ? ToUtf8(c->Name()) : std::string("none")));
    };

    TPanelDropTarget target;
    form->Show();
    const HWND panelWindow = panel->Handle();
    if (RegisterDragDrop(panelWindow, &target) != S_OK) {
      std::fprintf(stderr, "e2ewidgets: the panel takes no drops\n");
      return 1;
    }
    Application->ProcessMessages();
    const TPoint dragAt = dragged->ClientToScreen({40, 20});
    const TPoint panelAt = panel->ClientToScreen({100, 70});
    Say("DRAG_AT " + std::to_string(dragAt.X) + " " + std::to_string(dragAt.Y));
    Say("PANEL_AT " + std::to_string(panelAt.X) + " " + std::to_string(panelAt.Y));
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
