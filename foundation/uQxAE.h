// Easing: the classic curves (back, bounce, circular, cubic, elastic,
// exponential, quadratic, quartic, quintic, sine; in, out, in-out) behind one
// selector, GenerateValues that precomputes a whole motion, and
// TQxAnimateEasing, which runs a motion on a timer against the window
// system's clock.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Classes.h"

namespace qx {

class TTimer;

enum TEasingType : uint8_t {
  etBackEaseIn,
  etbackEaseOut,
  etBackEaseInOut,
  etBounceEaseIn,
  etBounceEaseOut,
  etCircEaseIn,
  etCircEaseOut,
  etCircEaseInOut,
  etCubicEaseIn,
  etCubicEaseOut,
  etCubicEaseInOut,
  etElasticEaseIn,
  etElasticEaseOut,
  etExpoEaseIn,
  etExpoEaseOut,
  etExpoEaseInOut,
  etQuadEaseIn,
  etQuadEaseOut,
  etQuadEaseInOut,
  etQuartEaseIn,
  etQuartEaseOut,
  etQuartEaseInOut,
  etQuintEaseIn,
  etQuintEaseOut,
  etQuintEaseInOut,
  etSineEaseIn,
  etSineEaseOut,
  etSineEaseInOut
};
extern const std::vector<String> kEasingTypeNames;

// (progress p: 0 at the start, 1 at the end; first value; total change) -> value.
using TEasingFunction = std::function<double(double p, int32_t firstNum, int32_t diff)>;
using TResultArray = std::vector<double>;
using TAnimateTickEvent = std::function<void(TObject* Sender, double Value)>;
using TANotifyEvent = std::function<void(TObject* Sender)>;

class TQxAnimateEasing : public TObject {
 public:
  TQxAnimateEasing();
  ~TQxAnimateEasing() override;
  TQxAnimateEasing(const TQxAnimateEasing&) = delete;
  TQxAnimateEasing& operator=(const TQxAnimateEasing&) = delete;

  // The curve of a type; quartEaseInOut for a value outside the list.
  static TEasingFunction GetEasingFunc(TEasingType Easing);
  // StepCount values of the curve at p = i / StepCount from 0 to Different
  // (the last one step short of the end); empty for StepCount <= 0.
  static TResultArray GenerateValues(int32_t Different, int32_t StepCount, TEasingType Easing);

  static double backEaseIn(double p, int32_t firstNum, int32_t diff);
  static double backEaseOut(double p, int32_t firstNum, int32_t diff);
  static double backEaseInOut(double p, int32_t firstNum, int32_t diff);
  static double bounceEaseIn(double p, int32_t firstNum, int32_t diff);
  static double bounceEaseOut(double p, int32_t firstNum, int32_t diff);
  static double circEaseIn(double p, int32_t firstNum, int32_t diff);
  static double circEaseOut(double p, int32_t firstNum, int32_t diff);
  static double circEaseInOut(double p, int32_t firstNum, int32_t diff);
  static double cubicEaseIn(double p, int32_t firstNum, int32_t diff);
  static double cubicEaseOut(double p, int32_t firstNum, int32_t diff);
  static double cubicEaseInOut(double p, int32_t firstNum, int32_t diff);
  static double elasticEaseIn(double p, int32_t firstNum, int32_t diff);
  static double elasticEaseOut(double p, int32_t firstNum, int32_t diff);
  static double expoEaseIn(double p, int32_t firstNum, int32_t diff);
  static double expoEaseOut(double p, int32_t firstNum, int32_t diff);
  static double expoEaseInOut(double p, int32_t firstNum, int32_t diff);
  static double quadEaseIn(double p, int32_t firstNum, int32_t diff);
  static double quadEaseOut(double p, int32_t firstNum, int32_t diff);
  static double quadEaseInOut(double p, int32_t firstNum, int32_t diff);
  static double quartEaseIn(double p, int32_t firstNum, int32_t diff);
  static double quartEaseOut(double p, int32_t firstNum, int32_t diff);
  static double quartEaseInOut(double p, int32_t firstNum, int32_t diff);
  static double quintEaseIn(double p, int32_t firstNum, int32_t diff);
  static double quintEaseOut(double p, int32_t firstNum, int32_t diff);
  static double quintEaseInOut(double p, int32_t firstNum, int32_t diff);
  static double sineEaseIn(double p, int32_t firstNum, int32_t diff);
  static double sineEaseOut(double p, int32_t firstNum, int32_t diff);
  static double sineEaseInOut(double p, int32_t firstNum, int32_t diff);

  // Runs a motion from StartPos by Different over AnimLength ms, one tick
  // every CycleTime ms, after StartDelay ms (-1: at once). Each tick reports
  // the curve at the elapsed fraction (clamped to 0..1); the last tick
  // reports exactly StartPos + Different, then OnFinish. AnimLength <= 0
  // reports the end value as soon as the motion starts.
  void Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing);
  void Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing,
                 TAnimateTickEvent OnTickEvent);
  void Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing,
                 TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent);
  void Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing, int32_t CycleTime,
                 TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent);
  void Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing, int32_t CycleTime,
                 int32_t StartDelay, TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent);
  // Stops both timers and reports OnFinish.
  void StopAnimating();
  // A motion is waiting for its delay or running.
  bool IsAnimating() const;

  const TAnimateTickEvent& OnTick() const { return FOnTick; }
  void SetOnTick(TAnimateTickEvent Value) { FOnTick = std::move(Value); }
  const TANotifyEvent& OnFinish() const { return FOnFinish; }
  void SetOnFinish(TANotifyEvent Value) { FOnFinish = std::move(Value); }

 private:
  void DoTimer();
  void DoDelayTimer();
  // Enables the tick timer, or reports the end at once for a motion without length.
  void StartMotion();
  void FinishAnim();
  uint64_t ElapsedMs() const;

  int32_t FStartPos = 0;
  int32_t FAnimLength = 0;
  int32_t FDifferent = 0;
  uint64_t FStartTime = 0;  // the window system's clock, in ms
  TEasingFunction FEasingFunc;
  std::unique_ptr<TTimer> FTimer;
  std::unique_ptr<TTimer> FDelayTimer;
  TAnimateTickEvent FOnTick;
  TANotifyEvent FOnFinish;
  // Bumped by every Animating and StopAnimating, so a handler that restarts
  // or stops the motion is not overridden by the tick that called it.
  uint64_t FGeneration = 0;
  // Cleared by the destructor, so a tick whose handler freed the object stops there.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace qx
