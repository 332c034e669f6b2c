// The tree form of e2ewidgets: "QxSkin e2e tree", client area 400 x 300 filled
// by a string tree of 100,000 nodes whose node i reads "Node <i>" (rows of 18
// pixels, the tree focused). It prints TOP=<index of the top row> after every
// scroll and once more when the form closes.
#include <cstdio>
#include <string>

#include "Modes.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx::e2ewidgets {

namespace {

void PrintTop(TVirtualStringTree* tree) {
  TVirtualNode* top = tree->GetNodeAt(0, tree->RowsRect().Top);
  std::printf("TOP=%d\n", top ? int(top->Index) : -1);
  std::fflush(stdout);
}

}  // namespace

int RunTree(int, char**) {
  try {
    Application->Initialize();
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption(u"QxSkin e2e tree");
    form->SetPosition(poDesigned);
    form->SetLeft(100);
    form->SetTop(100);
    form->SetClientWidth(400);
    form->SetClientHeight(300);
    auto* tree = new TVirtualStringTree(form);
    tree->SetParent(form);
    tree->SetBorderStyle(bsNone);
    tree->SetAlign(alClient);
    tree->OnGetText = [](TBaseVirtualTree*, TVirtualNode* node, TColumnIndex, TVSTTextType, String& text) {
      const std::string s = "Node " + std::to_string(node->Index);
      text.assign(s.begin(), s.end());
    };
    tree->OnScroll = [tree](TBaseVirtualTree*, int, int) { PrintTop(tree); };
    tree->SetRootNodeCount(100000);
    form->SetActiveControl(tree);
    form->OnClose = [tree](TObject*, TCloseAction&) { PrintTop(tree); };
    Application->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2ewidgets: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace qx::e2ewidgets
