// TCustomPanel, TPaintBox and TTimer.
#include "platform/vcl/ExtCtrls.h"

#include <algorithm>
#include <memory>

#include "platform/vcl/Forms.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

// --- TCustomPanel

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
  // The panel accepts child controls, paints its whole area (csOpaque), and can take the parent's
  // background.
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque, csDoubleClicks,
                   csReplicatable, csParentBackground};
  FWidth = 185;
  FHeight = 41;
  FParentColor = false;
  FColor = clBtnFace;
  FParentBackground = true;
  FUseDockManager = true;
}

// Any style other than bsSingle is stored as bsNone; bsSizeable, for example, becomes bsNone. A
// real change recreates the window, because WS_BORDER is only applied in CreateParams.
void TCustomPanel::SetBorderStyle(TBorderStyle value) {
  if (value != bsSingle) value = bsNone;
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (FBorderStyle == bsSingle) params.Style |= WS_BORDER;
}

// Borders change the client rectangle that AdjustClientRect reports, so aligned children are laid
// out again before the repaint.
void TCustomPanel::BordersChanged() {
  Realign();
  Invalidate();
}

void TCustomPanel::SetBevelOuter(TBevelCut value) {
  if (value == FBevelOuter) return;
  FBevelOuter = value;
  BordersChanged();
}

void TCustomPanel::SetBevelInner(TBevelCut value) {
  if (value == FBevelInner) return;
  FBevelInner = value;
  BordersChanged();
}

// Widths below 1 are ignored. A border width of 0 is allowed, since SetBorderWidth rejects only
// negative values.
void TCustomPanel::SetBevelWidth(TBevelWidth value) {
  if (value < 1 || value == FBevelWidth) return;
  FBevelWidth = value;
  BordersChanged();
}

void TCustomPanel::SetBorderWidth(TBorderWidth value) {
  if (value < 0 || value == FBorderWidth) return;
  FBorderWidth = value;
  BordersChanged();
}

void TCustomPanel::SetAlignment(TAlignment value) {
  if (value == FAlignment) return;
  FAlignment = value;
  Invalidate();
}

void TCustomPanel::SetVerticalAlignment(TVerticalAlignment value) {
  if (value == FVerticalAlignment) return;
  FVerticalAlignment = value;
  Invalidate();
}

void TCustomPanel::SetShowCaption(bool value) {
  if (value == FShowCaption) return;
  FShowCaption = value;
  Invalidate();
}

void TCustomPanel::AdjustClientRect(TRect& rect) {
  int64_t inset = FBorderWidth;
  if (FBevelOuter != bvNone) inset += FBevelWidth;
  if (FBevelInner != bvNone) inset += FBevelWidth;
  // Huge border widths leave an empty rectangle in the middle, never a wrapped one.
  using detail::ClampControlCoord;
  const int64_t cx = (int64_t(rect.Left) + rect.Right) / 2, cy = (int64_t(rect.Top) + rect.Bottom) / 2;
  rect = {ClampControlCoord(std::min(rect.Left + inset, cx)), ClampControlCoord(std::min(rect.Top + inset, cy)),
          ClampControlCoord(std::max(rect.Right - inset, cx)), ClampControlCoord(std::max(rect.Bottom - inset, cy))};
}

void TCustomPanel::Paint() {
  HDC dc = Canvas()->Handle();
  TRect r = ClientRect();
  // For a drawn bevel, r takes the inner rectangle that DrawPart returns, so the later frames and
  // the caption go inside it.
  auto bevel = [&](TBevelCut cut) {
    if (cut == bvNone) return;
    if (cut == bvSpace)
      Frame3D(dc, r, FColor, FColor, FBevelWidth);
    else
      r = WidgetPainter().DrawPart(dc, cut == bvLowered ? TWidgetPart::BevelLowered : TWidgetPart::BevelRaised, r,
                                   wstNormal, FBevelWidth);
  };
  // The whole client area is filled here because Dispatch suppresses the background erase.
  FillColor(dc, r, FColor);
  bevel(FBevelOuter);
  if (FBorderWidth > 0) Frame3D(dc, r, FColor, FColor, FBorderWidth);
  bevel(FBevelInner);
  if (!FShowCaption || Caption().empty()) return;
  // Indexed by FAlignment and FVerticalAlignment, so the entry order must match the order of the
  // values of those enums.
  static const unsigned halign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  static const unsigned valign[] = {DT_TOP, DT_BOTTOM, DT_VCENTER};
  // SaveDC and RestoreDC undo the font, background mode and text colour that were changed for the
  // caption.
  int saved = SaveDC(dc);
  SelectObject(dc, FFont->Handle());
  SetBkMode(dc, TRANSPARENT);
  // A disabled panel draws its caption in clGrayText.
  SetTextColor(dc, ColorRefOf(FEnabled ? FFont->Color() : clGrayText));
  String caption = Caption();
  DrawText(dc, caption, &r, halign[FAlignment] | valign[FVerticalAlignment] | DT_SINGLELINE | DT_EXPANDTABS);
  RestoreDC(dc, saved);
}

// Reports the erase as done without drawing anything, so the background is painted once, by Paint.
void TCustomPanel::Dispatch(TMessage& m) {
  if (m.Msg == WM_ERASEBKGND) {
    m.Result = 1;
    return;
  }
  TCustomControl::Dispatch(m);
}

// --- TPaintBox

TPaintBox::TPaintBox(TComponent* AOwner) : TGraphicControl(AOwner) {
  FWidth = 105;
  FHeight = 105;
}

// All drawing is left to OnPaint; without a handler the box draws nothing.
void TPaintBox::Paint() {
  if (OnPaint) OnPaint(this);
}

// --- TTimer

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

// Kills the timer whose callback captures this, so the callback cannot run after destruction.
TTimer::~TTimer() {
  if (FTimerId) KillTimer(nullptr, FTimerId);
}

// Always kills the current timer first, so any change restarts the count from zero. A new timer
// starts only when the timer is enabled, the interval is non-zero and a handler is set, and the
// component is neither loading nor in design mode. Interval 0 leaves no timer even while Enabled
// is true.
void TTimer::UpdateTimer() {
  if (FTimerId) KillTimer(nullptr, FTimerId);
  FTimerId = 0;
  if (!FEnabled || FInterval == 0 || !FOnTimer || Loading() || Designing()) return;
  // The std::exception handler keeps these exceptions from leaving the timer callback and hands
  // them to Application->HandleException.
  FTimerId = SetTimer(nullptr, 0, FInterval, [this](HWND, UINT, UINT_PTR, DWORD) {
    try {
      Timer();
    } catch (const std::exception& e) {
      Application->HandleException(e);
    }
  });
}

// Checks again, so a subclass or a late tick sees no call once the timer is disabled or the
// handler cleared.
void TTimer::Timer() {
  if (FEnabled && FOnTimer) FOnTimer(this);
}

void TTimer::SetEnabled(bool value) {
  if (value == FEnabled) return;
  FEnabled = value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned value) {
  if (value == FInterval) return;
  FInterval = value;
  UpdateTimer();
}

// Calls UpdateTimer without an equality check, since std::function values cannot be compared.
// Assigning an empty handler stops the timer.
void TTimer::SetOnTimer(TNotifyEvent value) {
  FOnTimer = std::move(value);
  UpdateTimer();
}

// UpdateTimer did nothing while loading, so the timer starts here, after the properties have been
// read.
void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

}  // namespace qx
