// A library built without the X11 back end: asking for it finds no display,
// so the headless back end is chosen.
#include "platform/win/Backend.h"

namespace qx {

std::unique_ptr<TBackend> CreateX11Backend() { return nullptr; }

}  // namespace qx
