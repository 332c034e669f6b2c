/*
 * Selects the headless back end, then resets the application and window system, sizes the screen
 * and registers the skin classes.
 */
#include "BenchHeadless.h"

#include <cstdlib>

#include "controls/base/uQxSkinClasses.h"
#include "platform/vcl/Forms.h"
#include "platform/win/HeadlessDriver.h"

namespace qx::bench {

void FreshHeadlessSkin(int Width, int Height) {
  // The 1 overwrites any QX_BACKEND already set in the environment.
  setenv("QX_BACKEND", "headless", 1);
  Application->ResetState();
  ResetWindowSystem();
  Headless().SetScreen(Width, Height);
  RegisterSkinClasses();
}

}  // namespace qx::bench
