// TSimpleTimer: a light timer object (no component) for controls that need
// auto-repeat, fades and short animations. All timers of a unit share one
// hidden window; their ticks arrive as WM_TIMER through the message loop on
// the window system's one clock.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/vcl/Classes.h"
#include "platform/win/Windows.h"

namespace qx {

namespace detail {

class TSimpleTimerBase;
class TSimpleTimerHandler;

// The state of one timer unit: its handler, made on demand and destroyed
// with the unit's last timer (or at process exit).
struct TSimpleTimerUnit {
  explicit TSimpleTimerUnit(const char16_t* windowClassName);
  ~TSimpleTimerUnit();
  TSimpleTimerUnit(const TSimpleTimerUnit&) = delete;
  TSimpleTimerUnit& operator=(const TSimpleTimerUnit&) = delete;

  TSimpleTimerHandler& Acquire();  // creates the handler if needed; RefCount + 1
  void Release();                  // RefCount - 1; destroys the handler at 0
  uint32_t RefCount() const;
  uint32_t ActiveCount() const;
  HWND WindowHandle() const;

  const char16_t* ClassName;
  std::unique_ptr<TSimpleTimerHandler> Handler;
};

// The shared hidden window of a unit and the timers it serves, by id.
class TSimpleTimerHandler {
 public:
  explicit TSimpleTimerHandler(TSimpleTimerUnit& unit);
  ~TSimpleTimerHandler();

  uint32_t RefCount = 0;
  uint32_t ActiveCount = 0;

  // A live hidden window (made again when the window system was replaced).
  HWND Window();
  HWND WindowHandle() const { return FWindowHandle; }
  // A fresh id, unique among the live timers of the unit.
  uint32_t Register(TSimpleTimerBase* timer);
  void Unregister(uint32_t id);
  // WM_TIMER for id: finds the timer and lets it tick.
  void Dispatch(uint32_t id);

 private:
  TSimpleTimerUnit& FUnit;
  HWND FWindowHandle = nullptr;
  std::unordered_map<uint32_t, TSimpleTimerBase*> FTimers;
  uint32_t FLastId = 0;
};

// The timer logic both timer units share.
class TSimpleTimerBase : public TObject {
 public:
  ~TSimpleTimerBase() override;
  TSimpleTimerBase(const TSimpleTimerBase&) = delete;
  TSimpleTimerBase& operator=(const TSimpleTimerBase&) = delete;

  // Starts (or restarts) the system timer; false for Interval 0 or when the
  // window system refuses the timer.
  bool Start();
  // Kills the system timer; clears Enabled only when ClearEnabled. True when
  // a running timer was killed.
  bool Stop(bool ClearEnabled);

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  // 0 suspends a running timer (Enabled stays true); a later non-zero value resumes it.
  void SetInterval(uint32_t Value);
  bool AutoDisable() const { return FAutoDisable; }
  void SetAutoDisable(bool Value) { FAutoDisable = Value; }
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  // Clearing the handler suspends a running timer (Enabled stays true;
  // Start or Enabled resumes it).
  void SetOnTimer(TNotifyEvent Value);
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t Value) { FTag = Value; }

 protected:
  TSimpleTimerBase(TSimpleTimerUnit& unit, uint32_t AInterval, TNotifyEvent AOnTimer);
  uint32_t Id() const { return FId; }

 private:
  friend class TSimpleTimerHandler;
  void Tick();

  TSimpleTimerUnit& FUnit;
  uint32_t FId = 0;
  bool FEnabled = false;
  uint32_t FInterval = 1000;
  bool FAutoDisable = false;
  TNotifyEvent FOnTimer;
  int32_t FTag = 0;
};

}  // namespace detail

class TSimpleTimer : public detail::TSimpleTimerBase {
 public:
  // Interval 1000 ms, no handler, disabled.
  TSimpleTimer();
  // CreateEx: the given interval and handler, Tag 0, disabled.
  TSimpleTimer(uint32_t AInterval, TNotifyEvent AOnTimer);

  // The timer's identifier on the shared window, unique among live timers.
  uint32_t TimerId() const { return Id(); }
};

// The number of live timers of this unit, and of those running (0 without a handler).
uint32_t GetSimpleTimerCount();
uint32_t GetSimpleTimerActiveCount();
// The unit's hidden window (nullptr while no timer exists).
HWND GetSimpleTimerWindow();

}  // namespace qx
