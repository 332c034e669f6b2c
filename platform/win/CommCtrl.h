// Messages, notifications and structures of the common control window classes
// (tab control, header, list view).
#pragma once

#include "platform/win/CommCtrlListView.h"
#include "platform/win/CommCtrlTabs.h"
