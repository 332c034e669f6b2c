/*
 * Converts colours between RGB and the 0..kHlsMax hue/luminance/saturation scale, and draws the
 * three colour-dialog controls built on it. Both conversions use integer arithmetic and round by
 * adding half the divisor. HlsToColor fills the spectrum's cached picture and each row of the
 * luminance bar. TColorGrid keeps a fixed-size swatch list and a selected index and moves the
 * selection itself. TColorSpectrum and TLumBar only report picks through OnPick, so their markers
 * move only when a caller passes the result back through SetMarker or SetColor.
 */
#include "platform/vcl/ColorDialogParts.h"

#include <algorithm>

namespace qx::detail {
namespace {

constexpr int kRgbMax = 255;
// Grey colours get this hue, 160 on the 240 scale.
constexpr int kUndefinedHue = kHlsMax * 2 / 3;

// Interpolates one channel between n1 and n2 along the hue circle: rising over the first sixth,
// flat at n2 up to half, falling until two thirds, flat at n1 after that. The kHlsMax/12 term is
// half the kHlsMax/6 divisor and makes the division round. Callers pass hues up to one period
// outside the range, so it wraps them once.
int HueToValue(int n1, int n2, int hue) {
  if (hue < 0) hue += kHlsMax;
  if (hue > kHlsMax) hue -= kHlsMax;
  if (hue < kHlsMax / 6) return n1 + ((n2 - n1) * hue + kHlsMax / 12) / (kHlsMax / 6);
  if (hue < kHlsMax / 2) return n2;
  if (hue < kHlsMax * 2 / 3) return n1 + ((n2 - n1) * (kHlsMax * 2 / 3 - hue) + kHlsMax / 12) / (kHlsMax / 6);
  return n1;
}

// Clamps a computed channel into 0..255 before narrowing, so rounding overshoot cannot wrap
// around.
uint8_t ToByte(int v) { return uint8_t(std::clamp(v, 0, kRgbMax)); }

// Packs the channels as a COLORREF, with red in the low byte and blue in bits 16..23.
COLORREF Rgb(uint8_t r, uint8_t g, uint8_t b) { return COLORREF(r | (g << 8) | (b << 16)); }

}  // namespace

THls ColorToHls(COLORREF color) {
  // Any high byte of the colour is ignored.
  const int r = color & 0xFF, g = (color >> 8) & 0xFF, b = (color >> 16) & 0xFF;
  const int cMax = std::max({r, g, b}), cMin = std::min({r, g, b});
  THls out;
  // Luminance is the rounded mean of the largest and smallest channel, scaled to 0..kHlsMax. Pure
  // red gives (255*240+255)/510 = 120.
  out.L = ((cMax + cMin) * kHlsMax + kRgbMax) / (2 * kRgbMax);
  if (cMax == cMin) {
    out.S = 0;
    out.H = kUndefinedHue;
    return out;
  }
  const int sum = cMax + cMin, diff = cMax - cMin;
  // At or below the middle luminance, saturation is divided by the sum of the channels; above it,
  // by the distance of that sum from 510. Pure red gives (255*240+127)/255 = 240.
  if (out.L <= kHlsMax / 2)
    out.S = (diff * kHlsMax + sum / 2) / sum;
  else
    out.S = (diff * kHlsMax + (2 * kRgbMax - sum) / 2) / (2 * kRgbMax - sum);
  // Each value is how far a channel lies below the maximum, scaled to a sixth of the hue circle.
  // For pure red, rd = 0 and gd = bd = 40, so H = bd - gd = 0.
  const int rd = ((cMax - r) * (kHlsMax / 6) + diff / 2) / diff;
  const int gd = ((cMax - g) * (kHlsMax / 6) + diff / 2) / diff;
  const int bd = ((cMax - b) * (kHlsMax / 6) + diff / 2) / diff;
  if (r == cMax)
    out.H = bd - gd;
  else if (g == cMax)
    out.H = kHlsMax / 3 + rd - bd;
  else
    out.H = 2 * kHlsMax / 3 + gd - rd;
  // bd - gd is negative when blue exceeds green under a red maximum; this folds H into
  // 0..kHlsMax-1.
  out.H = ((out.H % kHlsMax) + kHlsMax) % kHlsMax;
  return out;
}

COLORREF HlsToColor(const THls& hls) {
  // Clamping leaves h at most 240. Adding a third of the circle can then reach 320, which
  // HueToValue folds back once.
  const int h = std::clamp(hls.H, 0, kHlsMax), l = std::clamp(hls.L, 0, kHlsMax), s = std::clamp(hls.S, 0, kHlsMax);
  if (s == 0) {
    const uint8_t v = ToByte((l * kRgbMax + kHlsMax / 2) / kHlsMax);
    return Rgb(v, v, v);
  }
  // m2 and m1 are the upper and lower channel levels. For h=0, l=120, s=240: m2 = 240 and m1 = 0.
  // The channels come out as (255, 0, 0), because hue 80 falls in the flat n2 band, hue 0 rounds
  // to 0, and hue -80 wraps to 160, which gives n1.
  const int m2 = l <= kHlsMax / 2 ? (l * (kHlsMax + s) + kHlsMax / 2) / kHlsMax : l + s - (l * s + kHlsMax / 2) / kHlsMax;
  const int m1 = 2 * l - m2;
  auto channel = [&](int hue) { return ToByte((HueToValue(m1, m2, hue) * kRgbMax + kHlsMax / 2) / kHlsMax); };
  return Rgb(channel(h + kHlsMax / 3), channel(h), channel(h - kHlsMax / 3));
}

// --- TColorGrid

TColorGrid::TColorGrid(TComponent* AOwner, int columns, int rows)
    : TCustomControl(AOwner), FColumns(columns), FRows(rows), FColors(size_t(columns * rows), 0xFFFFFF) {
  SetTabStop(true);
  FParentColor = true;
}

// The copy is padded with 0xFFFFFF or cut to exactly columns*rows. Cell geometry and selection
// bounds rely on that size.
void TColorGrid::SetColors(const std::vector<COLORREF>& colors) {
  FColors = colors;
  FColors.resize(size_t(FColumns * FRows), 0xFFFFFF);
  Invalidate();
}

void TColorGrid::SetColor(int index, COLORREF color) {
  // An out-of-range index is ignored silently.
  if (index < 0 || index >= int(FColors.size())) return;
  FColors[size_t(index)] = color;
  Invalidate();
}

void TColorGrid::SetSelected(int index, bool notify) {
  // -1 clears the selection. OnSelect fires on every notified call with a valid index, even when
  // the index is unchanged, while a repaint happens only on change.
  if (index < -1 || index >= int(FColors.size())) return;
  const bool changed = index != FSelected;
  FSelected = index;
  if (changed) Invalidate();
  if (notify && index >= 0 && OnSelect) OnSelect(index);
}

int TColorGrid::IndexOf(COLORREF color) const {
  // Only the searched colour is masked to 24 bits. A stored entry with a high byte set never
  // matches.
  auto it = std::find(FColors.begin(), FColors.end(), color & 0xFFFFFF);
  return it == FColors.end() ? -1 : int(it - FColors.begin());
}

TRect TColorGrid::CellRect(int index) const {
  // Integer division leaves leftover pixels at the right and bottom. Paint fills them with the
  // control colour.
  const int w = Width() / FColumns, h = Height() / FRows;
  return Bounds((index % FColumns) * w, (index / FColumns) * h, w, h);
}

void TColorGrid::Paint() {
  HDC dc = Canvas()->Handle();
  FillColor(dc, ClientRect(), FColor);
  for (int i = 0; i < int(FColors.size()); ++i) {
    TRect cell = CellRect(i);
    // The selection frame covers the whole cell. The bevelled swatch sits 3 pixels inside it, so
    // the frame stays visible.
    if (i == FSelected) {
      TRect frame = cell;
      Frame3D(dc, frame, clWindowText, clWindowText, 1);
    }
    TRect swatch = cell;
    swatch.Inflate(-3, -3);
    Frame3D(dc, swatch, clBtnShadow, clBtnHighlight, 1);
    FillColor(dc, swatch, TColor(FColors[size_t(i)]));
  }
  if (Focused()) {
    // With nothing selected, the focus rectangle goes around cell 0, where the first arrow or
    // Space lands.
    TRect focus = CellRect(FSelected >= 0 ? FSelected : 0);
    focus.Inflate(-1, -1);
    ::qx::DrawFocusRect(dc, &focus);
  }
}

bool TColorGrid::WantsKey(WORD key) const {
  // Asks for the arrow keys in addition to the keys the base control wants.
  return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || TCustomControl::WantsKey(key);
}

void TColorGrid::KeyDown(WORD& key, TShiftState shift) {
  TCustomControl::KeyDown(key, shift);
  const int count = int(FColors.size());
  // With no selection, every arrow key selects cell 0 and does not move. Edges stop movement, with
  // no wrap to the next row.
  int next = FSelected < 0 ? 0 : FSelected;
  switch (key) {
    case VK_LEFT: if (FSelected >= 0 && next % FColumns > 0) --next; break;
    case VK_RIGHT: if (FSelected >= 0 && next % FColumns < FColumns - 1) ++next; break;
    case VK_UP: if (FSelected >= 0 && next >= FColumns) next -= FColumns; break;
    case VK_DOWN: if (FSelected >= 0 && next + FColumns < count) next += FColumns; break;
    case VK_HOME: next = 0; break;
    // On an empty grid this gives -1, which clears the selection and raises no OnSelect.
    case VK_END: next = count - 1; break;
    // Space re-selects the current cell, or cell 0, so that OnSelect fires again.
    case VK_SPACE: break;
    default: return;
  }
  // Zeroing the key marks it handled. Any other key returns above and keeps its code.
  key = 0;
  SetSelected(next, true);
}

void TColorGrid::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  // Any button takes focus, but only the left button selects. A click outside every cell selects
  // nothing.
  if (CanFocus()) SetFocus();
  if (button != mbLeft) return;
  for (int i = 0; i < int(FColors.size()); ++i)
    if (CellRect(i).Contains({x, y})) SetSelected(i, true);
}

void TColorGrid::Dispatch(TMessage& m) {
  TCustomControl::Dispatch(m);
  // Repaints on focus changes so Paint adds or drops the focus rectangle.
  if (m.Msg == WM_SETFOCUS || m.Msg == WM_KILLFOCUS) Invalidate();
}

// --- TColorSpectrum

TColorSpectrum::TColorSpectrum(TComponent* AOwner) : TCustomControl(AOwner) {}

void TColorSpectrum::SetMarker(int hue, int saturation) {
  // Unchanged values skip the repaint.
  if (hue == FHue && saturation == FSat) return;
  FHue = hue;
  FSat = saturation;
  Invalidate();
}

void TColorSpectrum::PointToHueSat(int x, int y, int& hue, int& saturation) const {
  // Treats sizes below 2 as 2 so the divisors w-1 and h-1 are never zero. On a 101-pixel-high
  // control, y=50 gives saturation 240 - 50*240/100 = 120.
  const int w = std::max(2, Width()), h = std::max(2, Height());
  // The right edge maps to hue 239, not 240, because hue 240 would equal hue 0.
  hue = std::clamp(x, 0, w - 1) * (kHlsMax - 1) / (w - 1);
  saturation = kHlsMax - std::clamp(y, 0, h - 1) * kHlsMax / (h - 1);
}

void TColorSpectrum::Paint() {
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  // The gradient is computed per pixel only when the size changes. Later paints copy the cached
  // bitmap.
  if (FPicture.Width() != w || FPicture.Height() != h) {
    FPicture.SetSize(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        THls hls;
        PointToHueSat(x, y, hls.H, hls.S);
        hls.L = kHlsMax / 2;
        FPicture.SetPixel(x, y, Color32(TColor(HlsToColor(hls))));
      }
  }
  HDC dc = Canvas()->Handle();
  BitBlt(dc, 0, 0, w, h, BitmapDC(FPicture), 0, 0, SRCCOPY);
  // The cross: four short black arms around the point, leaving it visible.
  const int cx = FHue * (w - 1) / (kHlsMax - 1), cy = (kHlsMax - FSat) * (h - 1) / kHlsMax;
  const TColor ink = clBlack;
  // Each arm is 3 pixels thick and stops 3 to 4 pixels from the centre.
  FillColor(dc, Rect(cx - 9, cy - 1, cx - 3, cy + 2), ink);
  FillColor(dc, Rect(cx + 4, cy - 1, cx + 10, cy + 2), ink);
  FillColor(dc, Rect(cx - 1, cy - 9, cx + 2, cy - 3), ink);
  FillColor(dc, Rect(cx - 1, cy + 4, cx + 2, cy + 10), ink);
}

void TColorSpectrum::Pick(int x, int y) {
  int hue = 0, sat = 0;
  PointToHueSat(x, y, hue, sat);
  if (OnPick) OnPick(hue, sat);
}

void TColorSpectrum::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button == mbLeft) Pick(x, y);
}

void TColorSpectrum::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (shift.Contains(ssLeft)) Pick(x, y);
}

// --- TLumBar

namespace {
constexpr int kBarWidth = 14;
constexpr int kArrowGap = 2;
}  // namespace

TLumBar::TLumBar(TComponent* AOwner) : TCustomControl(AOwner) {}

void TLumBar::SetColor(int hue, int saturation, int luminance) {
  // THls is laid out as H, L, S, hence the luminance in the middle.
  const THls hls{hue, luminance, saturation};
  if (hls == FHls) return;
  FHls = hls;
  Invalidate();
}

int TLumBar::PointToLum(int y) const {
  const int h = std::max(2, Height());
  // The top row maps to luminance 240 and the bottom row to 0. The minimum height of 2 keeps h-1
  // nonzero.
  return kHlsMax - std::clamp(y, 0, h - 1) * kHlsMax / (h - 1);
}

void TLumBar::Paint() {
  HDC dc = Canvas()->Handle();
  const int h = Height();
  FillColor(dc, ClientRect(), FColor);
  for (int y = 0; y < h; ++y) {
    const THls row{FHls.H, PointToLum(y), FHls.S};
    FillColor(dc, Rect(0, y, kBarWidth, y + 1), TColor(HlsToColor(row)));
  }
  // The arrow points left at the current luminance.
  const int ay = (kHlsMax - FHls.L) * (h - 1) / kHlsMax;
  const int ax = kBarWidth + kArrowGap;
  // Six one-pixel columns, each two pixels taller than the one before, form a triangle whose tip
  // at ax faces the bar.
  for (int i = 0; i < 6; ++i) FillColor(dc, Rect(ax + i, ay - i, ax + i + 1, ay + i + 1), clWindowText);
}

void TLumBar::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TCustomControl::MouseDown(button, shift, x, y);
  if (button == mbLeft && OnPick) OnPick(PointToLum(y));
}

void TLumBar::MouseMove(TShiftState shift, int x, int y) {
  TCustomControl::MouseMove(shift, x, y);
  if (shift.Contains(ssLeft) && OnPick) OnPick(PointToLum(y));
}

}  // namespace qx::detail
