// The scroll state of one window: its horizontal and vertical bars (and, for a
// scroll-bar control, the control's own bar), what the pointer holds while a bar
// is tracked, and the wheel's unspent remainder. Kept in the window record, so
// it lives and dies with its window.
#pragma once

#include <algorithm>
#include <cstdint>

#include "platform/win/WinDef.h"

namespace qx::detail {

// One bar's numbers. Invariants: Min <= Max; Max - Min <= 0x7FFFFFFF;
// Page <= Max - Min + 1; Min <= Pos <= MaxPos(); Min <= TrackPos <= MaxPos().
class TScrollBarValues {
 public:
  int Min() const { return FMin; }
  int Max() const { return FMax; }
  UINT Page() const { return FPage; }
  int Pos() const { return FPos; }
  int TrackPos() const { return FTrackPos; }
  // The highest position: Max - max(Page - 1, 0).
  int MaxPos() const { return int(std::max<int64_t>(FMin, int64_t(FMax) - std::max<int64_t>(int64_t(FPage) - 1, 0))); }
  // Whether there is anything to scroll: Max > Min and Page < Max - Min + 1.
  bool Scrollable() const { return FMax > FMin && int64_t(FPage) < int64_t(FMax) - FMin + 1; }

  // False (and nothing changes) for max < min or a span beyond 0x7FFFFFFF.
  bool SetRange(int min, int max) {
    if (max < min || int64_t(max) - min > 0x7FFFFFFF) return false;
    FMin = min;
    FMax = max;
    Clamp();
    return true;
  }
  void SetPage(UINT page) {
    FPage = page;
    Clamp();
  }
  void SetPos(int pos) {
    FPos = pos;
    Clamp();
  }
  void SetTrackPos(int pos) { FTrackPos = std::clamp(pos, FMin, MaxPos()); }

 private:
  void Clamp() {
    FPage = UINT(std::min<int64_t>(FPage, int64_t(FMax) - FMin + 1));
    FPos = std::clamp(FPos, FMin, MaxPos());
    FTrackPos = std::clamp(FTrackPos, FMin, MaxPos());
  }

  int FMin = 0;
  int FMax = 100;
  UINT FPage = 0;
  int FPos = 0;
  int FTrackPos = 0;
};

// The parts of a bar along it, as hit testing, painting and tracking name them.
enum class TScrollPart : uint8_t { None, ArrowLess, PageLess, Thumb, PageMore, ArrowMore };

struct TScrollBarSlot {
  TScrollBarValues Values;
  UINT Disabled = 0;             // ESB_DISABLE_LTUP | ESB_DISABLE_RTDN
  bool DisabledByNoScroll = false;  // SIF_DISABLENOSCROLL disabled it; it is enabled again once it can scroll
  bool Used = false;             // the bar was set or the window was made with it
};

// One window's bars. Tracking fields are set only while DefWindowProc tracks a
// bar of this window (Tracking is SB_HORZ, SB_VERT or SB_CTL, -1 otherwise).
struct TWindowScrollBars {
  TScrollBarSlot Horz;
  TScrollBarSlot Vert;
  TScrollBarSlot Ctl;
  int Tracking = -1;
  TScrollPart Pressed = TScrollPart::None;  // the part held down (drawn pressed while the pointer is on it)
  bool PressedShown = false;
  bool DraggingThumb = false;                // the thumb is drawn at TrackPos
  int WheelRemainder[2] = {0, 0};            // [SB_HORZ], [SB_VERT]: wheel delta not yet turned into lines

  TScrollBarSlot* Slot(int bar) {
    switch (bar) {
      case 0: return &Horz;
      case 1: return &Vert;
      case 2: return &Ctl;
      default: return nullptr;
    }
  }
};

}  // namespace qx::detail
