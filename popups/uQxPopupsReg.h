// Registration of the popup classes (the message box style and its fonts) with
// their published properties and declared defaults, for object-text streaming,
// qxform and the designer. RegisterSkinClasses() calls it; it is safe to call again.
#pragma once

namespace qx {

void RegisterPopupClasses();

}  // namespace qx
