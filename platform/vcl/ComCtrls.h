// Common controls: the tab and page controls, the header and the list view.
#pragma once

#include "platform/vcl/ComCtrlsListView.h"
#include "platform/vcl/ComCtrlsTabs.h"
