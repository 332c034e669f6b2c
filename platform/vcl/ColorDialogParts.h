// The pieces of the colour dialog: the hue/luminance/saturation conversions on
// the classic 0..240 scale, a grid of colour swatches chosen by mouse or
// arrows, the hue-by-saturation spectrum and the luminance bar.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"

namespace qx::detail {

inline constexpr int kHlsMax = 240;  // hue 0..239, luminance and saturation 0..240

struct THls {
  int H = 160;
  int L = 0;
  int S = 0;
  friend bool operator==(const THls&, const THls&) = default;
};

// A grey has no hue: the conversion then gives 160 (the classic "undefined" hue).
THls ColorToHls(COLORREF color);
COLORREF HlsToColor(const THls& hls);

// Swatches in Columns x Rows cells; the selected one is framed. Arrows move
// the selection, a click selects; OnSelect tells the new index.
class TColorGrid : public TCustomControl {
 public:
  TColorGrid(TComponent* AOwner, int columns, int rows);
  const std::vector<COLORREF>& Colors() const { return FColors; }
  void SetColors(const std::vector<COLORREF>& colors);
  void SetColor(int index, COLORREF color);
  int Selected() const { return FSelected; }
  // -1 for none; `notify` raises OnSelect.
  void SetSelected(int index, bool notify = false);
  int IndexOf(COLORREF color) const;
  // The cell rectangle of an index, in client coordinates.
  TRect CellRect(int index) const;

  std::function<void(int index)> OnSelect;

 protected:
  void Paint() override;
  bool WantsKey(WORD key) const override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void Dispatch(TMessage& message) override;

 private:
  int FColumns;
  int FRows;
  std::vector<COLORREF> FColors;
  int FSelected = -1;
};

// Hue from left (0) to right (239), saturation from top (240) to bottom (0),
// at the middle luminance; a cross marks the current hue and saturation.
class TColorSpectrum : public TCustomControl {
 public:
  explicit TColorSpectrum(TComponent* AOwner);
  void SetMarker(int hue, int saturation);
  // The hue and saturation of a client point (clamped to the control).
  void PointToHueSat(int x, int y, int& hue, int& saturation) const;

  std::function<void(int hue, int saturation)> OnPick;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  void Pick(int x, int y);
  TBitmap32 FPicture;
  int FHue = 0;
  int FSat = 0;
};

// The luminance scale of one hue and saturation, white at the top and black
// at the bottom, with an arrow at the current luminance.
class TLumBar : public TCustomControl {
 public:
  explicit TLumBar(TComponent* AOwner);
  void SetColor(int hue, int saturation, int luminance);
  int PointToLum(int y) const;

  std::function<void(int luminance)> OnPick;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;

 private:
  THls FHls;
};

}  // namespace qx::detail
