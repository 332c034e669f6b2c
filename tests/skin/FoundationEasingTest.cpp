// Easing curves at their ends, precomputed motions, and the timer-driven
// motion on the headless back end's virtual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "vcl/VclTestSupport.h"
#include "foundation/uQxAE.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

using E = TQxAnimateEasing;

// Walks every easing type from the first up to etSineEaseInOut, reading each name from
// kEasingTypeNames by the same index. A curve takes a progress p from 0 to 1, a start b and a
// change c, so it should give b at p = 0 and b + c (here 10 + 90 = 100) at p = 1.
TEST(FoundationEasing, EveryCurveStartsAtTheFirstValueAndEndsAtTheLast) {
  constexpr int b = 10, c = 90;
  for (int t = 0; t <= int(etSineEaseInOut); ++t) {
    const auto type = TEasingType(t);
    const TEasingFunction curve = E::GetEasingFunc(type);
    const std::string name = ToUtf8(kEasingTypeNames[size_t(t)]);
    EXPECT_NEAR(curve(0, b, c), b, 1e-9) << name;
    // The exponential ease-in stops a thousandth short of the end by its formula.
    const double end = type == etExpoEaseIn ? b + 0.999 * c : b + c;
    // For the exponential ease-in the end is 10 + 0.999 * 90 = 99.91 rather than 100.
    EXPECT_NEAR(curve(1, b, c), end, 1e-9) << name;
    // Nine samples, 0, 0.125, ... 1.0; these steps are exact in binary, so the loop does reach
    // 1.0.
    for (double p = 0; p <= 1.0; p += 0.125) EXPECT_TRUE(std::isfinite(curve(p, b, c))) << name << " " << p;
  }
}

TEST(FoundationEasing, CurveDetails) {
  // At p = 1 the bounce ends at start plus change: 5 + 20 = 25.
  EXPECT_NEAR(E::bounceEaseOut(1, 5, 20), 25, 1e-12);
  // With a change of 0 the elastic curve must stay at its start, 7, for every progress.
  for (double p : {0.0, 0.3, 0.7, 1.0}) EXPECT_EQ(E::elasticEaseOut(p, 7, 0), 7) << p;
  EXPECT_NEAR(E::quadEaseInOut(0.5, 0, 100), 50, 1e-12);
  EXPECT_NEAR(E::backEaseIn(0.5, 0, 100), -8.769750, 1e-6);  // back curves overshoot
  // A value outside the list selects the quartic in-out curve.
  const TEasingFunction fallback = E::GetEasingFunc(TEasingType(200));
  EXPECT_EQ(fallback(0.3, 0, 100), E::quartEaseInOut(0.3, 0, 100));
}

TEST(FoundationEasing, GenerateValuesStopsOneStepShortOfTheEnd) {
  // Four values at p = 0, 1/4, 2/4, 3/4 of a quadratic ease-in over 100: 100 * (0, 1/16, 1/4,
  // 9/16). The value at p = 1 (100) is never produced.
  EXPECT_EQ(E::GenerateValues(100, 4, etQuadEaseIn), (TResultArray{0, 6.25, 25, 56.25}));
  // A count of zero or below gives an empty array.
  EXPECT_TRUE(E::GenerateValues(100, 0, etQuadEaseIn).empty());
  EXPECT_TRUE(E::GenerateValues(100, -3, etQuadEaseIn).empty());
  // A negative span still yields one value per step.
  EXPECT_EQ(E::GenerateValues(-40, 2, etSineEaseOut).size(), 2u);
}

// Records every tick value, counts finish calls and notes how many ticks had arrived when finish
// ran.
class FoundationAnimation : public test::TVclTest {
 protected:
  std::vector<double> FTicks;
  int FFinished = 0;
  TAnimateTickEvent Tick() {
    return [this](TObject*, double v) { FTicks.push_back(v); };
  }
  TANotifyEvent Finish() {
    return [this](TObject*) {
      ++FFinished;
      FFinishedAfterTicks = FTicks.size();
    };
  }
  size_t FFinishedAfterTicks = 0;
};

TEST_F(FoundationAnimation, TicksFollowTheCurveAndTheLastDeliversTheEnd) {
  TQxAnimateEasing anim;
  // The arguments are start 10, change 90, length 100, the circular ease-in, a tick interval of
  // 10, no delay (-1), then the tick and finish handlers.
  anim.Animating(10, 90, 100, etCircEaseIn, 10, -1, Tick(), Finish());
  Headless().AdvanceClock(300);
  ASSERT_GE(FTicks.size(), 5u);
  for (double v : FTicks) {
    ASSERT_TRUE(std::isfinite(v));
    ASSERT_GE(v, 10);
    ASSERT_LE(v, 100);
  }
  // The circular ease-in only rises, so the ticks come in ascending order.
  EXPECT_TRUE(std::is_sorted(FTicks.begin(), FTicks.end()));
  EXPECT_EQ(FTicks.back(), 100.0);
  EXPECT_EQ(FFinished, 1);
  EXPECT_EQ(FFinishedAfterTicks, FTicks.size());  // finished after the last tick
  const size_t ticks = FTicks.size();
  // Once finished, a further 200 ms of clock brings no more ticks.
  Headless().AdvanceClock(200);
  EXPECT_EQ(FTicks.size(), ticks);
  EXPECT_FALSE(anim.IsAnimating());
}

TEST_F(FoundationAnimation, ALateTickIsClampedToTheEnd) {
  // Past its end a circular curve would take the root of a negative number.
  TQxAnimateEasing anim;
  // The interval of 500 lies past the length of 100, so the only tick falls after the end and must
  // read 0 + 50.
  anim.Animating(0, 50, 100, etCircEaseOut, 500, -1, Tick(), Finish());
  Headless().AdvanceClock(600);
  ASSERT_EQ(FTicks.size(), 1u);
  EXPECT_EQ(FTicks[0], 50.0);
  EXPECT_EQ(FFinished, 1);
}

TEST_F(FoundationAnimation, NoLengthDeliversTheEndAtOnce) {
  for (int length : {0, -5}) {
    FTicks.clear();
    FFinished = 0;
    TQxAnimateEasing anim;
    // The overload without interval and delay; start 3 plus change 4 gives the single tick 7,
    // delivered inside the call.
    anim.Animating(3, 4, length, etQuadEaseIn, Tick(), Finish());
    EXPECT_EQ(FTicks, (std::vector<double>{7})) << length;
    EXPECT_EQ(FFinished, 1) << length;
  }
}

TEST_F(FoundationAnimation, DelayedStartAndStop) {
  TQxAnimateEasing anim;
  anim.Animating(0, 100, 100, etQuadEaseIn, 10, 50, Tick(), Finish());
  Headless().AdvanceClock(45);
  EXPECT_TRUE(FTicks.empty());
  EXPECT_TRUE(anim.IsAnimating());
  // The clock now stands at 85. Ticks at 60, 70 and 80 are 10 to 30 ms into the motion: 100 * 0.3²
  // = 9 at most. Measured from creation, the tick at 80 would read 100 * 0.8² = 64.
  Headless().AdvanceClock(40);  // the delay fired at 50, the first tick at 60
  ASSERT_FALSE(FTicks.empty());
  EXPECT_LT(FTicks.back(), 10);  // measured from the end of the delay
  // Stopping early still runs the finish handler once.
  anim.StopAnimating();
  EXPECT_EQ(FFinished, 1);
  const size_t ticks = FTicks.size();
  Headless().AdvanceClock(200);
  EXPECT_EQ(FTicks.size(), ticks);
}

TEST_F(FoundationAnimation, AHandlerMayRestartTheMotion) {
  TQxAnimateEasing anim;
  int restarts = 0;
  anim.Animating(0, 10, 20, etQuadEaseIn, 10, -1,
                 [&](TObject*, double v) {
                   FTicks.push_back(v);
                   // The first motion ends at 0 + 10 = 10; only on that first arrival does the
                   // handler start a new motion from 100 with change 10, so the last tick is 110.
                   if (v == 10 && restarts++ == 0) anim.Animating(100, 10, 20, etQuadEaseOut, 10, -1, Tick(), Finish());
                 },
                 Finish());
  Headless().AdvanceClock(200);
  EXPECT_EQ(restarts, 1);
  EXPECT_EQ(FTicks.back(), 110.0);
  EXPECT_EQ(FFinished, 1);  // the first motion gave way without finishing
}

TEST_F(FoundationAnimation, AHandlerMayFreeTheMotion) {
  auto anim = std::make_unique<TQxAnimateEasing>();
  // The tick handler destroys the object that is running it; the motion must stop without a finish
  // call.
  anim->Animating(0, 10, 100, etQuadEaseIn, 10, -1, [&](TObject*, double) { anim.reset(); }, Finish());
  Headless().AdvanceClock(50);
  EXPECT_EQ(anim, nullptr);
  EXPECT_EQ(FFinished, 0);
  auto instant = std::make_unique<TQxAnimateEasing>();
  // A length of 0 ticks at once inside Animating, so the object is freed before the call returns.
  instant->Animating(0, 10, 0, etQuadEaseIn, 10, -1, [&](TObject*, double) { instant.reset(); }, Finish());
  EXPECT_EQ(instant, nullptr);
  EXPECT_EQ(FFinished, 0);
}

}  // namespace
}  // namespace qx
