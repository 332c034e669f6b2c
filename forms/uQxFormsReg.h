// Registration of the form-skinning classes (theme, skin form, title-bar
// controls, layered border ...) with their published properties and declared
// defaults, for object-text streaming, qxform and the designer.
// RegisterSkinClasses() calls it; it is safe to call again.
#pragma once

namespace qx {

void RegisterFormClasses();

namespace detail {
// One function per unit group, called by RegisterFormClasses in this order.
void RegisterThemeClassInfo();
}  // namespace detail

}  // namespace qx
