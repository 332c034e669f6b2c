// The "data" page: one column shows two of the five blocks, so the three
// columns together show them all on the three backdrops.
#include "GalleryDataPage.h"

namespace qx::gallery {

TPageContent BuildDataColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind) {
  TPageContent content;
  TWinControl* focus = nullptr;
  const int width = Column->ClientWidth() - 28;
  int y = 34;  // below the column's title
  switch (Kind) {
    case bdPlain:
      y = AddMemoBlock(Owner, Column, y, width, focus);
      AddListBoxBlock(Owner, Column, y + 12, width, focus);
      break;
    case bdGradient:
      y = AddTabsBlock(Owner, Column, y, width, focus);
      AddListViewBlock(Owner, Column, y + 12, width, focus);
      break;
    case bdPicture:
      AddTreeBlock(Owner, Column, y, width, focus);
      break;
  }
  content.Focus = Kind == bdPlain ? focus : nullptr;
  return content;
}

}  // namespace qx::gallery
