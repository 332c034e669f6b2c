// The "data" page: the framework's standard data widgets (memo, list box,
// page control, list view, tree) in their plain look, one block each.
#pragma once

#include "GalleryForm.h"

namespace qx::gallery {

TPageContent BuildDataColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);

// Each block is placed at (14, Y) in the column, at most Width pixels wide, and
// returns the Y below it. A block may hand back its focus control in Focus.
int AddMemoBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus);
int AddListBoxBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus);
int AddTabsBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus);
int AddListViewBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus);
int AddTreeBlock(TComponent* Owner, TWinControl* Column, int Y, int Width, TWinControl*& Focus);

}  // namespace qx::gallery
