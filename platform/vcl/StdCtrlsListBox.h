// TCustomListBox/TListBox: the list box control. Include StdCtrls.h.
#pragma once

#include "platform/vcl/StdCtrls.h"
