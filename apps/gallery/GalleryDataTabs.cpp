// The Tabs block of the "data" page: a page control with three pages, the
// second one active, something on each page.
#include "GalleryDataPage.h"
#include "platform/vcl/ComCtrls.h"

namespace qx::gallery {

// Builds a 150-pixel-high page control with three sheets at (14, Y) and returns the Y below it.
// Focus is set only if it is still null.
int AddTabsBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus) {
  auto* pages = new TPageControl(Owner);
  pages->SetParent(Column);
  pages->SetBounds(14, Y, Width, 150);
  const char16_t* captions[] = {u"General", u"Colours", u"Advanced"};
  // Zero-initialised so that every slot holds a valid pointer or null before the loop fills
  // indexes 0 to 2.
  TTabSheet* sheets[3] = {};
  for (int i = 0; i < 3; ++i) {
    sheets[i] = new TTabSheet(Owner);
    // Each sheet joins the page control in creation order, so captions[i] and sheets[i] line up: 0
    // General, 1 Colours, 2 Advanced.
    sheets[i]->SetPageControl(pages);
    sheets[i]->SetCaption(captions[i]);
  }
  auto* name = new TEdit(Owner);
  name->SetParent(sheets[0]);
  name->SetBounds(10, 12, 150, 22);
  name->SetText(u"Untitled");

  auto* swatch = new TPanel(Owner);
  swatch->SetParent(sheets[1]);
  swatch->SetBounds(10, 10, 60, 40);
  swatch->SetCaption(u"");
  swatch->SetParentBackground(false);
  swatch->SetColor(TColor(0x00C08040));
  auto* label = new TLabel(Owner);
  label->SetParent(sheets[1]);
  label->SetBounds(80, 12, 150, 16);
  label->SetCaption(u"Accent colour");
  auto* apply = new TButton(Owner);
  apply->SetParent(sheets[1]);
  apply->SetBounds(10, 62, 80, 25);
  apply->SetCaption(u"Apply");

  auto* note = new TLabel(Owner);
  note->SetParent(sheets[2]);
  note->SetBounds(10, 12, 200, 16);
  note->SetCaption(u"Nothing to change here.");

  // Activates the Colours sheet only once all three sheets exist. The block's focus is the page
  // control itself, not a control on one of its sheets.
  pages->SetActivePage(sheets[1]);
  if (!Focus) Focus = pages;
  return Y + pages->Height();
}

}  // namespace qx::gallery
