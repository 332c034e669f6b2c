// The header's (HDM_*, HDN_*) and the list view's (LVM_*, LVN_*) messages,
// notifications and structures.
#pragma once

#include "platform/win/WinDef.h"
