// A second light-timer unit with its own hidden window and counters, for the
// tray icon and the animation control: uQxSimpleTimer::TSimpleTimer is the
// same timer as qx::TSimpleTimer without the TimerId property.
#pragma once

#include "foundation/uSimpleTimer.h"

namespace qx::uQxSimpleTimer {

class TSimpleTimer : public detail::TSimpleTimerBase {
 public:
  TSimpleTimer();
  TSimpleTimer(uint32_t AInterval, TNotifyEvent AOnTimer);
};

uint32_t GetSimpleTimerCount();
uint32_t GetSimpleTimerActiveCount();
HWND GetSimpleTimerWindow();

}  // namespace qx::uQxSimpleTimer
