// Registration of the button core, the skin buttons and the toggles (check
// box, radio box, switch) with their published properties and declared
// defaults. RegisterSkinClasses() runs it with the other skin classes.
#pragma once

namespace qx::detail {

// Registers the classes now; the skin registration calls it after the bases.
void RegisterButtonClassInfo();

}  // namespace qx::detail
