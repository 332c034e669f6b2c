// Easing curves and the timer-driven motion.
#include "foundation/uQxAE.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/vcl/ExtCtrls.h"
#include "platform/win/WinUser.h"

namespace qx {

// Each name sits at the same index as its curve in GetEasingFunc's table.
const std::vector<String> kEasingTypeNames = {
    u"etBackEaseIn",    u"etbackEaseOut",    u"etBackEaseInOut",  u"etBounceEaseIn",  u"etBounceEaseOut",
    u"etCircEaseIn",    u"etCircEaseOut",    u"etCircEaseInOut",  u"etCubicEaseIn",   u"etCubicEaseOut",
    u"etCubicEaseInOut", u"etElasticEaseIn", u"etElasticEaseOut", u"etExpoEaseIn",    u"etExpoEaseOut",
    u"etExpoEaseInOut", u"etQuadEaseIn",     u"etQuadEaseOut",    u"etQuadEaseInOut", u"etQuartEaseIn",
    u"etQuartEaseOut",  u"etQuartEaseInOut", u"etQuintEaseIn",    u"etQuintEaseOut",  u"etQuintEaseInOut",
    u"etSineEaseIn",    u"etSineEaseOut",    u"etSineEaseInOut"};

namespace {
// The back curves first move below b, and the back out curve goes past b + c, by an amount this
// constant sets. The in-out curve uses kBack2 instead.
constexpr double kBack = 1.70158;
constexpr double kBack2 = 2.5949095;  // 1.70158 * 1.525
// The elastic shift is a quarter period. At p = 1, elasticEaseIn's sine argument is -pi/2, which
// gives exactly b + c.
constexpr double kElasticPeriod = 0.25;
constexpr double kElasticShift = 0.0625;  // the period / 4
constexpr double kPi = std::numbers::pi;
}  // namespace

// --- curves: p is the progress, b = firstNum, c = diff

double TQxAnimateEasing::backEaseIn(double p, int32_t b, int32_t c) {
  // At p = 0 this gives b. At p = 1 the bracket is 2.70158 - 1.70158 = 1, which gives b + c.
  return c * p * p * ((kBack + 1) * p - kBack) + b;
}
double TQxAnimateEasing::backEaseOut(double p, int32_t b, int32_t c) {
  const double q = p - 1;
  return c * (q * q * ((kBack + 1) * q + kBack) + 1) + b;
}
double TQxAnimateEasing::backEaseInOut(double p, int32_t b, int32_t c) {
  const double t = 2 * p;
  if (t < 1) return c / 2.0 * t * t * ((kBack2 + 1) * t - kBack2) + b;
  const double r = t - 2;
  return c / 2.0 * (r * r * ((kBack2 + 1) * r + kBack2) + 2) + b;
}
double TQxAnimateEasing::bounceEaseOut(double p, int32_t b, int32_t c) {
  // The four parabola pieces join up at 1. At p = 1 the last piece gives 7.5625 * (0.375 / 2.75)^2
  // + 0.984375 = 1, so the result is b + c.
  if (p < 1 / 2.75) return c * 7.5625 * p * p + b;
  if (p < 2 / 2.75) {
    const double r = p - 1.5 / 2.75;
    return c * (7.5625 * r * r + 0.75) + b;
  }
  if (p < 2.5 / 2.75) {
    const double r = p - 2.25 / 2.75;
    return c * (7.5625 * r * r + 0.9375) + b;
  }
  const double r = p - 2.625 / 2.75;
  return c * (7.5625 * r * r + 0.984375) + b;
}
// This mirrors bounceEaseOut in time: at p = 0 it gives c - c + b = b.
double TQxAnimateEasing::bounceEaseIn(double p, int32_t b, int32_t c) { return c - bounceEaseOut(1 - p, 0, c) + b; }
double TQxAnimateEasing::circEaseIn(double p, int32_t b, int32_t c) { return -c * (std::sqrt(1 - p * p) - 1) + b; }
double TQxAnimateEasing::circEaseOut(double p, int32_t b, int32_t c) {
  return c * std::sqrt(1 - (p - 1) * (p - 1)) + b;
}
double TQxAnimateEasing::circEaseInOut(double p, int32_t b, int32_t c) {
  const double t = 2 * p;
  if (t < 1) return -c / 2.0 * (std::sqrt(1 - t * t) - 1) + b;
  const double r = t - 2;
  return c / 2.0 * (std::sqrt(1 - r * r) + 1) + b;
}
double TQxAnimateEasing::cubicEaseIn(double p, int32_t b, int32_t c) { return c * p * p * p + b; }
double TQxAnimateEasing::cubicEaseOut(double p, int32_t b, int32_t c) {
  const double q = p - 1;
  return c * (q * q * q + 1) + b;
}
double TQxAnimateEasing::cubicEaseInOut(double p, int32_t b, int32_t c) {
  const double t = 2 * p;
  if (t < 1) return c / 2.0 * t * t * t + b;
  const double r = t - 2;
  return c / 2.0 * (r * r * r + 2) + b;
}
double TQxAnimateEasing::elasticEaseIn(double p, int32_t b, int32_t c) {
  // Both ends return exact values, so the sine term is used only strictly between them.
  if (p == 0) return b;
  if (p == 1) return double(b) + c;
  const double r = p - 1;
  return -(c * std::pow(2.0, 10 * r) * std::sin((r - kElasticShift) * 2 * kPi / kElasticPeriod)) + b;
}
double TQxAnimateEasing::elasticEaseOut(double p, int32_t b, int32_t c) {
  // A zero difference returns b straight away.
  if (c == 0 || p == 0) return b;
  if (p == 1) return double(b) + c;
  return c * std::pow(2.0, -10 * p) * std::sin((p - kElasticShift) * 2 * kPi / kElasticPeriod) + c + b;
}
double TQxAnimateEasing::expoEaseIn(double p, int32_t b, int32_t c) {
  if (p == 0) return b;
  // The c * 0.001 offset makes the curve start at about b, and at p = 1 it ends at b + 0.999 c.
  return c * std::pow(2.0, 10 * (p - 1)) + b - c * 0.001;
}
double TQxAnimateEasing::expoEaseOut(double p, int32_t b, int32_t c) {
  if (p == 1) return double(b) + c;
  // The 1.001 factor lifts the curve so that it reaches about b + c just before p = 1. p = 1
  // itself returns the exact end value.
  return c * 1.001 * (1 - std::pow(2.0, -10 * p)) + b;
}
double TQxAnimateEasing::expoEaseInOut(double p, int32_t b, int32_t c) {
  if (p == 0) return b;
  if (p == 1) return double(b) + c;
  const double t = 2 * p;
  // The in-out curve uses the same offsets at half size, 0.0005 and 1.0005.
  if (t < 1) return c / 2.0 * std::pow(2.0, 10 * (t - 1)) + b - c * 0.0005;
  return c / 2.0 * 1.0005 * (2 - std::pow(2.0, -10 * (t - 1))) + b;
}
double TQxAnimateEasing::quadEaseIn(double p, int32_t b, int32_t c) { return c * p * p + b; }
double TQxAnimateEasing::quadEaseOut(double p, int32_t b, int32_t c) { return -c * p * (p - 2) + b; }
double TQxAnimateEasing::quadEaseInOut(double p, int32_t b, int32_t c) {
  const double t = 2 * p;
  if (t < 1) return c / 2.0 * t * t + b;
  const double r = t - 1;
  return -c / 2.0 * (r * (r - 2) - 1) + b;
}
double TQxAnimateEasing::quartEaseIn(double p, int32_t b, int32_t c) { return c * p * p * p * p + b; }
double TQxAnimateEasing::quartEaseOut(double p, int32_t b, int32_t c) {
  const double q = p - 1;
  return -c * (q * q * q * q - 1) + b;
}
double TQxAnimateEasing::quartEaseInOut(double p, int32_t b, int32_t c) {
  const double t = 2 * p;
  if (t < 1) return c / 2.0 * t * t * t * t + b;
  const double r = t - 2;
  return -c / 2.0 * (r * r * r * r - 2) + b;
}
double TQxAnimateEasing::quintEaseIn(double p, int32_t b, int32_t c) { return c * p * p * p * p * p + b; }
double TQxAnimateEasing::quintEaseOut(double p, int32_t b, int32_t c) {
  const double q = p - 1;
  return c * (q * q * q * q * q + 1) + b;
}
double TQxAnimateEasing::quintEaseInOut(double p, int32_t b, int32_t c) {
  const double t = 2 * p;
  if (t < 1) return c / 2.0 * t * t * t * t * t + b;
  const double r = t - 2;
  return c / 2.0 * (r * r * r * r * r + 2) + b;
}
double TQxAnimateEasing::sineEaseIn(double p, int32_t b, int32_t c) { return -c * std::cos(p * kPi / 2) + c + b; }
double TQxAnimateEasing::sineEaseOut(double p, int32_t b, int32_t c) { return c * std::sin(p * kPi / 2) + b; }
double TQxAnimateEasing::sineEaseInOut(double p, int32_t b, int32_t c) {
  return -c / 2.0 * (std::cos(p * kPi) - 1) + b;
}

// The table is indexed by the enum value. Any index past the table falls back to quartEaseInOut.
TEasingFunction TQxAnimateEasing::GetEasingFunc(TEasingType Easing) {
  using F = double (*)(double, int32_t, int32_t);
  static constexpr F kCurves[] = {
      backEaseIn,     backEaseOut,    backEaseInOut,  bounceEaseIn,   bounceEaseOut,  circEaseIn,
      circEaseOut,    circEaseInOut,  cubicEaseIn,    cubicEaseOut,   cubicEaseInOut, elasticEaseIn,
      elasticEaseOut, expoEaseIn,     expoEaseOut,    expoEaseInOut,  quadEaseIn,     quadEaseOut,
      quadEaseInOut,  quartEaseIn,    quartEaseOut,   quartEaseInOut, quintEaseIn,    quintEaseOut,
      quintEaseInOut, sineEaseIn,     sineEaseOut,    sineEaseInOut};
  // This fails the build if the table and the enum's last value ever differ in length.
  static_assert(std::size(kCurves) == size_t(etSineEaseInOut) + 1);
  const auto index = size_t(Easing);
  return index < std::size(kCurves) ? kCurves[index] : quartEaseInOut;
}

// Entry i is the curve at i / StepCount with b = 0, so the values are offsets and the last one
// stops short of p = 1. For example, Different 100, StepCount 4 with quadEaseIn gives 0, 6.25, 25
// and 56.25.
TResultArray TQxAnimateEasing::GenerateValues(int32_t Different, int32_t StepCount, TEasingType Easing) {
  // A zero or negative step count gives an empty array.
  if (StepCount <= 0) return {};
  const TEasingFunction curve = GetEasingFunc(Easing);
  TResultArray values(static_cast<size_t>(StepCount));
  for (int32_t i = 0; i < StepCount; ++i) values[size_t(i)] = curve(double(i) / StepCount, 0, Different);
  return values;
}

// ---------------------------------------------------------------------------
// The motion

TQxAnimateEasing::TQxAnimateEasing()
    : FTimer(std::make_unique<TTimer>(nullptr)), FDelayTimer(std::make_unique<TTimer>(nullptr)) {
  FTimer->SetEnabled(false);
  // The 10 ms interval here matches the CycleTime the shorter Animating overloads pass.
  FTimer->SetInterval(10);
  // A failing handler must not stop the message loop: its failure ends here.
  FTimer->SetOnTimer([this](TObject*) {
    try {
      DoTimer();
    } catch (const std::exception&) {
    }
  });
  FDelayTimer->SetEnabled(false);
  FDelayTimer->SetOnTimer([this](TObject*) {
    try {
      DoDelayTimer();
    } catch (const std::exception&) {
    }
  });
}

// FAlive is shared with every running callback, so a tick or finish handler that destroys this
// object can be noticed after it returns.
TQxAnimateEasing::~TQxAnimateEasing() { *FAlive = false; }

// This counts milliseconds since the motion began, or since its delay ended.
uint64_t TQxAnimateEasing::ElapsedMs() const { return GetTickCount64() - FStartTime; }

bool TQxAnimateEasing::IsAnimating() const { return FTimer->Enabled() || FDelayTimer->Enabled(); }

void TQxAnimateEasing::Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing) {
  // The shorter overloads fill in a 10 ms cycle, a StartDelay of -1 (which means no delay) and
  // empty handlers.
  Animating(StartPos, Different, AnimLength, Easing, 10, -1, nullptr, nullptr);
}

void TQxAnimateEasing::Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing,
                                 TAnimateTickEvent OnTickEvent) {
  Animating(StartPos, Different, AnimLength, Easing, 10, -1, std::move(OnTickEvent), nullptr);
}

void TQxAnimateEasing::Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing,
                                 TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent) {
  Animating(StartPos, Different, AnimLength, Easing, 10, -1, std::move(OnTickEvent), std::move(OnFinishEvent));
}

void TQxAnimateEasing::Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing,
                                 int32_t CycleTime, TAnimateTickEvent OnTickEvent, TANotifyEvent OnFinishEvent) {
  Animating(StartPos, Different, AnimLength, Easing, CycleTime, -1, std::move(OnTickEvent), std::move(OnFinishEvent));
}

void TQxAnimateEasing::Animating(int32_t StartPos, int32_t Different, int32_t AnimLength, TEasingType Easing,
                                 int32_t CycleTime, int32_t StartDelay, TAnimateTickEvent OnTickEvent,
                                 TANotifyEvent OnFinishEvent) {
  // Raising the generation makes any tick handler of the previous motion, still running, stop
  // before it re-arms the timer or finishes.
  ++FGeneration;
  FEasingFunc = GetEasingFunc(Easing);
  FStartPos = StartPos;
  FDifferent = Different;
  FAnimLength = AnimLength;
  FOnTick = std::move(OnTickEvent);
  FOnFinish = std::move(OnFinishEvent);
  FStartTime = GetTickCount64();
  // Both timers are stopped before being reconfigured, so no pending tick of the previous motion
  // fires with the new settings.
  FTimer->SetEnabled(false);
  FDelayTimer->SetEnabled(false);
  // The cycle is kept at 1 ms or more, so 0 or a negative value runs every millisecond.
  FTimer->SetInterval(unsigned(std::max(CycleTime, 1)));
  // Only -1 starts the motion at once. Any other value goes through the delay timer, with negative
  // delays treated as 0.
  if (StartDelay == -1) {
    StartMotion();
  } else {
    FDelayTimer->SetInterval(unsigned(std::max(StartDelay, 0)));
    FDelayTimer->SetEnabled(true);
  }
}

void TQxAnimateEasing::DoDelayTimer() {
  FDelayTimer->SetEnabled(false);
  // The start time is taken again here, so the delay does not count toward the animation length.
  FStartTime = GetTickCount64();
  StartMotion();
}

void TQxAnimateEasing::StartMotion() {
  // StartMotion is reached either directly from Animating or after the delay.
  if (FAnimLength > 0) {
    FTimer->SetEnabled(true);
    return;
  }
  // A motion without length is at its end as soon as it starts.
  const uint64_t generation = FGeneration;
  // A zero or negative length gives one tick with the end value, then the finish, all inside this
  // call. The finish is skipped when the tick handler freed this object or started or stopped
  // another motion.
  const std::shared_ptr<bool> alive = FAlive;
  if (FOnTick) FOnTick(this, double(FStartPos) + FDifferent);
  if (*alive && generation == FGeneration) FinishAnim();
}

void TQxAnimateEasing::DoTimer() {
  // The timer stays off while the handler runs and is turned back on only if this motion is still
  // the current one.
  FTimer->SetEnabled(false);
  const uint64_t generation = FGeneration;
  const uint64_t elapsed = ElapsedMs();
  // Example: with length 300 and elapsed 150, p is 0.5, and quadEaseIn with b 10 and c 100 gives
  // 35. At elapsed 310 the tick is the last one and reports exactly 110.
  const bool last = elapsed >= uint64_t(std::max(FAnimLength, 0));
  // The last tick reports the end value itself: some curves only approach it.
  const double p = last ? 1.0 : std::clamp(double(elapsed) / FAnimLength, 0.0, 1.0);
  const double value = last ? double(FStartPos) + FDifferent : FEasingFunc(p, FStartPos, FDifferent);
  const std::shared_ptr<bool> alive = FAlive;
  if (FOnTick) FOnTick(this, value);
  if (!*alive || generation != FGeneration) return;  // the handler freed this, or started or stopped a motion
  if (!last)
    FTimer->SetEnabled(true);
  else
    FinishAnim();
}

// Raising the generation stops a tick handler that calls this from re-arming the timer. OnFinish
// then fires even when no motion was running.
void TQxAnimateEasing::StopAnimating() {
  ++FGeneration;
  FTimer->SetEnabled(false);
  FDelayTimer->SetEnabled(false);
  FinishAnim();
}

void TQxAnimateEasing::FinishAnim() {
  // The finish handler is left in place, so a later StopAnimating calls it again.
  if (FOnFinish) FOnFinish(this);
}

}  // namespace qx
