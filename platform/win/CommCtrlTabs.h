// The tab control's messages (TCM_*), notifications (TCN_*) and structures.
#pragma once

#include "platform/win/WinDef.h"
