// The drop form of e2ewidgets.
#include <cstdio>

#include "Modes.h"

namespace qx::e2ewidgets {

int RunDrop(int, char**) {
  std::fprintf(stderr, "e2ewidgets: this mode is not built yet\n");
  return 2;
}

}  // namespace qx::e2ewidgets
