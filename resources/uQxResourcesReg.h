// Registration of the resource classes (the skin image list, its items and
// collection, the data module) with their published properties and defaults.
#pragma once

namespace qx {

// Registers the resource classes once and adds itself to the framework's
// registration units. Safe to call more than once.
void RegisterResourceClasses();

}  // namespace qx
