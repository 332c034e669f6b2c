// Registration of the visual framework's classes (controls, forms, menus,
// actions, image lists, timers, fonts) with their published properties and
// declared defaults, for object-text streaming and the designer.
#pragma once

namespace qx {

// Registers every visual class once and adds itself to the framework's
// registration units (AddClassRegistration), so RegisterStandardClasses
// covers it from then on. Safe to call more than once.
void RegisterVisualClasses();

}  // namespace qx
