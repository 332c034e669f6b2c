// The umbrella header of the window system: basic types, message constants,
// the window API, regions, device contexts and GDI drawing.
#pragma once

#include "platform/win/Backend.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/Region.h"
#include "platform/win/WinDef.h"
#include "platform/win/WinUser.h"
