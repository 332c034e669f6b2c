// The gallery's "menus" page: buttons that open skinned popup menus (a
// submenu, check and radio items, disabled items, separators, shortcut texts
// and images) and a note on the window's title-bar main menu; and the
// screenshots of an open popup and of the open title-bar menu.
#pragma once

#include <string>

#include "GalleryForm.h"

namespace qx::gallery {

TPageContent BuildMenusColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);

// Headless: saves DIR/menus-popup.png (the page's first popup menu with its
// submenu open) and DIR/title-menu.png (the window with its "Pages" title-bar
// menu open) and prints their paths.
void MenuShots(const std::string& Dir, TGalleryForm* Form);

}  // namespace qx::gallery
