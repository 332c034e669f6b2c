// The form-skinning classes' registration: each unit group registers its own.
#include "forms/uQxFormsReg.h"

#include "platform/vcl/TypInfo.h"

namespace qx {

namespace {

void RegisterAll() {
  detail::RegisterThemeClassInfo();
  detail::RegisterTitleBarClassInfo();
}

}  // namespace

void RegisterFormClasses() { AddClassRegistration(&RegisterAll); }

}  // namespace qx
