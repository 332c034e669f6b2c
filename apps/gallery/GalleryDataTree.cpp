// The Tree block of the "data" page.
#include "GalleryDataPage.h"

namespace qx::gallery {

int AddTreeBlock(TComponent*, TWinControl*, int Y, int, TWinControl*&) { return Y; }

}  // namespace qx::gallery
