// The ListBox block of the "data" page: a single-selection list with a few
// cities (one selected, more than fit, so its bar shows) and a two-column
// extended-selection list beside the label that names them.
#include "GalleryDataPage.h"
#include "platform/vcl/StdCtrls.h"

namespace qx::gallery {

int AddListBoxBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus) {
  auto* caption = new TLabel(Owner);
  caption->SetParent(Column);
  caption->SetBounds(14, Y, Width, 16);
  caption->SetCaption(u"List boxes: one column, two columns");
  caption->SetTransparent(true);
  Y += 20;

  auto* cities = new TListBox(Owner);
  cities->SetParent(Column);
  cities->SetBounds(14, Y, Width, 118);
  cities->Items()->AddStrings({u"Amsterdam", u"Berlin", u"Copenhagen", u"Dublin", u"Edinburgh", u"Florence",
                               u"Geneva", u"Helsinki", u"Istanbul", u"Jakarta", u"Kyoto", u"Lisbon"});
  cities->SetItemIndex(2);
  Y += 118 + 8;

  auto* sizes = new TListBox(Owner);
  sizes->SetParent(Column);
  sizes->SetBounds(14, Y, Width, 70);
  sizes->SetColumns(2);
  sizes->SetMultiSelect(true);
  sizes->Items()->AddStrings({u"Small", u"Medium", u"Large", u"Extra large", u"Tall", u"Wide"});
  sizes->SetSelected(1, true);
  sizes->SetSelected(4, true);
  Y += 70;

  if (!Focus) Focus = cities;
  return Y;
}

}  // namespace qx::gallery
