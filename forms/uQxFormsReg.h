// Registration of the theme classes, the title-bar label, image and message,
// the alpha form, the size grip and edge docking with their published properties and declared
// defaults, for object-text streaming, qxform and the designer.
// RegisterSkinClasses() calls it; it is safe to call again.
#pragma once

namespace qx {

void RegisterFormClasses();

namespace detail {
// One function per unit group, called by RegisterFormClasses in this order.
void RegisterThemeClassInfo();
void RegisterTitleBarClassInfo();
}  // namespace detail

}  // namespace qx
