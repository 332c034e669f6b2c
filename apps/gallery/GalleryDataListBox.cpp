// The ListBox block of the "data" page.
#include "GalleryDataPage.h"

namespace qx::gallery {

int AddListBoxBlock(TComponent*, TWinControl*, int Y, int, TWinControl*&) { return Y; }

}  // namespace qx::gallery
