// The install-path record: where the library's design-time files live, kept
// in the settings store under "Software\QxSkin" as the value "Path30".
#pragma once

#include "platform/gfx/Types.h"

namespace qx {

// The recorded install folder with a trailing path delimiter, or empty when
// there is no record (or the settings store cannot be read).
String GetQxSkinInstallPath();
// Records the install folder (an empty path removes the record). Raises
// ESettingsError when the store cannot be written.
void SetQxSkinInstallPath(const String& Path);

}  // namespace qx
