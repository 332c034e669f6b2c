// The application's one caret: its window, place, size, visibility and blinking.
#pragma once

#include "platform/win/WinDef.h"

namespace qx::detail {

// Invariants:
// - The hide count of a new caret is 1; ShowCaret lowers it to 0 at the lowest, and
//   the caret shows only at 0.
// - Inverted is true exactly while the caret's rectangle is inverted on its window's
//   surface, so inverting twice always restores the pixels; it is false with no caret.
// - OffForPaint is true only between taking the caret off for its window's painting
//   and putting it back.
// - The blink time is never 0 (0 sets the default of 530 ms).
class TCaretState {
 public:
  HWND Window() const { return FWindow; }
  TSize Size() const { return FSize; }
  TPoint Pos() const { return FPos; }
  void SetPos(TPoint client) { FPos = client; }

  // A new caret for the window: hidden, at (0, 0).
  void Create(HWND window, TSize size) {
    FWindow = window;
    FSize = size;
    FPos = {0, 0};
    FHideCount = 1;
    FInverted = false;
  }
  // No caret; the timer id stays for the caller to stop.
  void Clear() {
    FWindow = nullptr;
    FInverted = false;
    FOffForPaint = false;
    FHideCount = 1;
  }

  bool Shown() const { return FHideCount == 0; }
  // Answers whether the caret became visible; false when it already was.
  bool Show() {
    if (FHideCount == 0) return false;
    return --FHideCount == 0;
  }
  void Hide() { ++FHideCount; }

  bool Inverted() const { return FInverted; }
  void Flip() { FInverted = !FInverted; }
  bool OffForPaint() const { return FOffForPaint; }
  void SetOffForPaint(bool off) { FOffForPaint = off; }

  UINT BlinkTime() const { return FBlinkTime; }
  void SetBlinkTime(UINT ms) { FBlinkTime = ms ? ms : 530; }
  UINT_PTR Timer() const { return FTimer; }
  void SetTimer(UINT_PTR id) { FTimer = id; }

 private:
  HWND FWindow = nullptr;
  TSize FSize;
  TPoint FPos;                 // client coordinates
  int FHideCount = 1;
  bool FInverted = false;
  bool FOffForPaint = false;
  UINT FBlinkTime = 530;
  UINT_PTR FTimer = 0;
};

}  // namespace qx::detail
