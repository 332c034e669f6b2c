// Colours: TColor (the component model's 32-bit colour, red in the low byte,
// negative values are system colours) and TColor32 (a non-premultiplied ARGB
// pixel, alpha in the high byte, blue first in memory), with the conversions
// between them.
#pragma once

#include <cstdint>

namespace qx {

using TColor = int32_t;
using TColor32 = uint32_t;

// --- TColor constants (0x00BBGGRR).
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// System colours: clSystemColor | COLOR_* index.
inline constexpr TColor clSystemColor = int32_t(0xFF000000);
inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clBackground = clSystemColor | 1;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clInactiveCaption = clSystemColor | 3;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clWindowFrame = clSystemColor | 6;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clCaptionText = clSystemColor | 9;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clInactiveBorder = clSystemColor | 11;
inline constexpr TColor clAppWorkSpace = clSystemColor | 12;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor cl3DDkShadow = clSystemColor | 21;
inline constexpr TColor cl3DLight = clSystemColor | 22;
inline constexpr TColor clInfoText = clSystemColor | 23;
inline constexpr TColor clInfoBk = clSystemColor | 24;
inline constexpr TColor clHotLight = clSystemColor | 26;
inline constexpr TColor clGradientActiveCaption = clSystemColor | 27;
inline constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

// --- TColor32 constants (0xAARRGGBB).
inline constexpr TColor32 clBlack32 = 0xFF000000;
inline constexpr TColor32 clWhite32 = 0xFFFFFFFF;
inline constexpr TColor32 clRed32 = 0xFFFF0000;
inline constexpr TColor32 clLime32 = 0xFF00FF00;
inline constexpr TColor32 clBlue32 = 0xFF0000FF;
inline constexpr TColor32 clGray32 = 0xFF7F7F7F;
inline constexpr TColor32 clTransparent32 = 0x00000000;

// --- components
inline constexpr uint8_t AlphaComponent(TColor32 c) { return uint8_t(c >> 24); }
inline constexpr uint8_t RedComponent(TColor32 c) { return uint8_t(c >> 16); }
inline constexpr uint8_t GreenComponent(TColor32 c) { return uint8_t(c >> 8); }
inline constexpr uint8_t BlueComponent(TColor32 c) { return uint8_t(c); }
inline constexpr TColor32 Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 0xFF) {
  return (TColor32(a) << 24) | (TColor32(r) << 16) | (TColor32(g) << 8) | TColor32(b);
}
inline constexpr TColor32 SetAlpha(TColor32 c, uint8_t a) { return (c & 0x00FFFFFF) | (TColor32(a) << 24); }
inline constexpr TColor RGB(uint8_t r, uint8_t g, uint8_t b) { return TColor(r | (g << 8) | (b << 16)); }
inline constexpr uint8_t GetRValue(TColor c) { return uint8_t(c); }
inline constexpr uint8_t GetGValue(TColor c) { return uint8_t(c >> 8); }
inline constexpr uint8_t GetBValue(TColor c) { return uint8_t(c >> 16); }

// A system colour (negative TColor) resolved through the system-colour table;
// other values pass with their top byte cleared.
TColor ColorToRGB(TColor color);
// The system-colour table: COLOR_* index -> 0x00BBGGRR. The window system may replace entries.
TColor GetSysColor(int index);
void SetSysColor(int index, TColor rgb);

// TColor -> opaque TColor32 (system colours resolved first).
TColor32 Color32(TColor color);
// TColor32 -> TColor (alpha dropped).
TColor WinColor(TColor32 color);

// Luminance grey: (R*61 + G*174 + B*21) / 256.
uint8_t Intensity(TColor32 color);
TColor32 Gray32(uint8_t intensity, uint8_t alpha = 0xFF);

// Byte HSL, each component 0..255.
void RGBtoHSL(TColor32 rgb, uint8_t& h, uint8_t& s, uint8_t& l);
TColor32 HSLtoRGB(uint8_t h, uint8_t s, uint8_t l, uint8_t alpha = 0xFF);

}  // namespace qx
