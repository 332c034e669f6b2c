// The Tree block of the "data" page: a small virtual string tree with check
// boxes, two columns under a header and one folder opened.
#include <array>

#include "GalleryDataPage.h"
#include "platform/vcl/VirtualTrees.h"

namespace qx::gallery {

namespace {

struct TEntry {
  const char16_t* Name;
  const char16_t* Size;
};
constexpr std::array<TEntry, 4> kFolders = {
    {{u"Documents", u"12 files"}, {u"Pictures", u"48 files"}, {u"Music", u"7 files"}, {u"Projects", u"3 files"}}};
constexpr std::array<TEntry, 3> kFiles = {
    {{u"report.txt", u"4 KB"}, {u"budget.csv", u"18 KB"}, {u"notes.md", u"1 KB"}}};

}  // namespace

// Builds a 260-pixel-high virtual tree of four folders with three files each and returns the Y
// below it. It sets Focus even when a block above already did.
int AddTreeBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus) {
  auto* tree = new TVirtualStringTree(Owner);
  tree->SetParent(Column);
  tree->SetBounds(14, Y, Width, 260);
  tree->SetDefaultNodeHeight(20);
  tree->Header()->SetOptions(tree->Header()->Options() + hoVisible + hoAutoResize);
  tree->Header()->Columns()->Add()->SetText(u"Name");
  tree->Header()->Columns()->Add()->SetText(u"Size");
  // Name takes all but 90 pixels of the width. With auto-size index 1, the Size column is the one
  // the header resizes.
  tree->Header()->Columns()->Items(0)->SetWidth(Width - 90);
  tree->Header()->SetAutoSizeIndex(1);
  tree->TreeOptions()->SetMiscOptions(tree->TreeOptions()->MiscOptions() + toCheckSupport);
  tree->TreeOptions()->SetSelectionOptions({toFullRowSelect});
  // Runs as each node is initialised. Every node gets a check box and each root gets children. The
  // first root starts expanded, and the second file of each folder starts checked.
  tree->OnInitNode = [](TBaseVirtualTree* t, TVirtualNode* parent, TVirtualNode* node, TVirtualNodeInitStates& s) {
    t->SetCheckType(node, ctCheckBox);
    if (!parent) s += ivsHasChildren;
    if (!parent && node->Index == 0) s += ivsExpanded;
    if (parent && node->Index == 1) t->SetCheckState(node, csCheckedNormal);
  };
  // Every folder gets the same children, one per kFiles entry.
  tree->OnInitChildren = [](TBaseVirtualTree*, TVirtualNode*, uint32_t& count) { count = uint32_t(kFiles.size()); };
  tree->OnGetText = [](TBaseVirtualTree* t, TVirtualNode* node, TColumnIndex column, TVSTTextType, String& text) {
    const bool file = t->GetParent(node) != nullptr;
    // A node with a parent is a file. Index is its position among its siblings, and the modulo
    // keeps the lookup inside the array; for example, Index 5 would read kFiles entry 2.
    const TEntry& e = file ? kFiles[node->Index % kFiles.size()] : kFolders[node->Index % kFolders.size()];
    text = column == 1 ? e.Size : e.Name;
  };
  // Four roots, one per folder. GetFirst below therefore gives the Documents folder.
  tree->SetRootNodeCount(uint32_t(kFolders.size()));
  tree->SetFocusedNode(tree->GetFirst());
  tree->SetSelected(tree->GetFirst(), true);
  Focus = tree;
  return Y + tree->Height();
}

}  // namespace qx::gallery
