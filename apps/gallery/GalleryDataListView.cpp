// The ListView block of the "data" page.
#include "GalleryDataPage.h"

namespace qx::gallery {

int AddListViewBlock(TComponent*, TWinControl*, int Y, int, TWinControl*&) { return Y; }

}  // namespace qx::gallery
