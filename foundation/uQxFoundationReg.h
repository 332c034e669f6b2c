// Registration of the foundation's persistent classes (state strips, glow,
// text, caption and offset settings) with their published properties and
// declared defaults, for object-text streaming and the designer.
#pragma once

namespace qx {

// Registers the classes once and adds itself to the framework's registration
// units, so RegisterStandardClasses covers it from then on. Safe to call more than once.
void RegisterFoundationClasses();

}  // namespace qx
