// TCustomTabControl, TTabControl, TPageControl and TTabSheet. Include ComCtrls.h.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/win/CommCtrl.h"
