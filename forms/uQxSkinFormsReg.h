// Registration of the window hook, the skin form and the title-bar controls
// with their published properties and declared defaults (object-text
// streaming, qxform, the designer). RegisterSkinClasses() calls it before the
// classes that derive from these; it is safe to call again.
#pragma once

namespace qx {

void RegisterSkinFormClasses();

}  // namespace qx
