// TCustomMemo/TMemo: the multi-line edit control. Include StdCtrls.h.
#pragma once

#include "platform/vcl/StdCtrls.h"
