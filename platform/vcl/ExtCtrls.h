// More controls: TCustomPanel/TPanel (a container with 3D bevels and a
// caption), TPaintBox (a graphic control painted by its OnPaint) and TTimer
// (OnTimer at an interval, on a window-system timer).
#pragma once

#include "platform/vcl/StdCtrls.h"

namespace qx {

using TBevelWidth = int;
using TBorderWidth = int;

// A container whose client area shrinks by its border and bevels (AdjustClientRect) and whose
// caption is drawn inside them. Each setter that changes the borders triggers a realign and a
// repaint.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value);
  TBevelWidth BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(TBevelWidth value);
  TBorderWidth BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(TBorderWidth value);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool value);
  // bsSingle puts a one-pixel border around the panel's window.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  void AdjustClientRect(TRect& rect) override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void CreateParams(TCreateParams& params) override;
  void BordersChanged();

 private:
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  // Each bevel that is not bvNone uses this width. The setter keeps it at 1 or more.
  TBevelWidth FBevelWidth = 1;
  // A frame painted in the panel colour between the outer and inner bevels. The setter rejects
  // negative values.
  TBorderWidth FBorderWidth = 0;
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  bool FShowCaption = true;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

// Owns a window-system timer that exists only under the conditions UpdateTimer checks. Every
// setter, and Loaded, rebuilds the timer.
class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  unsigned Interval() const { return FInterval; }
  void SetInterval(unsigned value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent value);
  void Loaded() override;

 protected:
  // Runs on each tick. It calls OnTimer only while the timer is enabled and a handler is set.
  virtual void Timer();

 private:
  void UpdateTimer();
  bool FEnabled = true;
  // Passed to SetTimer, so it is in milliseconds: 1000 ticks once a second.
  unsigned FInterval = 1000;
  TNotifyEvent FOnTimer;
  // 0 means that no timer is running.
  UINT_PTR FTimerId = 0;
};

}  // namespace qx
