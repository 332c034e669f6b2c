// THeaderControl-style column headers and TListView. Include ComCtrls.h.
#pragma once

#include "platform/vcl/Controls.h"
#include "platform/win/CommCtrl.h"
