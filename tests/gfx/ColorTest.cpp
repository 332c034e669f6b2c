// Colour conversions: system colours, TColor <-> TColor32, intensity and the
// byte HSL conversion.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/gfx/Color.h"

using namespace qx;

// The system-colour table is global state: GetSysColor reads it, and indexes outside it on either
// side read as 0.
TEST(Color, SystemColoursResolveThroughTheTable) {
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(15));
  EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
  EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
  EXPECT_EQ(ColorToRGB(clRed), clRed);
  EXPECT_EQ(ColorToRGB(clNone), 0xFFFFFF);  // top byte cleared
  EXPECT_EQ(GetSysColor(-1), 0);
  EXPECT_EQ(GetSysColor(99), 0);

  // Index 13 is the slot clHighlight resolves through, as the next checks show. It is saved first
  // so the table is the same for later tests.
  const TColor saved = GetSysColor(13);
  SetSysColor(13, RGB(1, 2, 3));
  EXPECT_EQ(ColorToRGB(clHighlight), RGB(1, 2, 3));
  // Color32 keeps the same red, green and blue bytes in 0xAARRGGBB order and makes the result
  // opaque.
  EXPECT_EQ(Color32(clHighlight), 0xFF010203u);
  SetSysColor(13, saved);
  // An index past the table is dropped without effect, which matches GetSysColor(99) returning 0
  // above.
  SetSysColor(200, 0);  // ignored
}

TEST(Color, ConversionsBetweenTColorAndTColor32) {
  struct Case {
    TColor c;
    TColor32 c32;
  };
  const Case cases[] = {
      {clRed, 0xFFFF0000}, {clLime, 0xFF00FF00}, {clBlue, 0xFF0000FF}, {RGB(0x12, 0x34, 0x56), 0xFF123456},
      {clBlack, 0xFF000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Color32(c.c), c.c32) << std::hex << c.c;
    EXPECT_EQ(WinColor(c.c32), c.c) << std::hex << c.c;
  }
  // WinColor ignores the alpha byte, so a fully transparent TColor32 maps to the same TColor as
  // its opaque form.
  EXPECT_EQ(WinColor(0x00123456), RGB(0x12, 0x34, 0x56));  // alpha dropped
}

TEST(Color, IntensityAndGray) {
  // The three weights in the comments below add up to 256, so white keeps 255: 255 * 256 / 256.
  EXPECT_EQ(Intensity(clWhite32), 255);
  EXPECT_EQ(Intensity(clBlack32), 0);
  EXPECT_EQ(Intensity(clRed32), 60);     // 255 * 61 / 256
  EXPECT_EQ(Intensity(clLime32), 173);   // 255 * 174 / 256
  EXPECT_EQ(Intensity(clBlue32), 20);    // 255 * 21 / 256
  EXPECT_EQ(Gray32(7), 0xFF070707u);
  EXPECT_EQ(Gray32(7, 0x10), 0x10070707u);
}

TEST(Color, HslOfKnownColours) {
  struct Case {
    TColor32 rgb;
    uint8_t h, s, l;
  };
  // Hue spans one byte. Green sits a third of the way round (256 / 3 ≈ 85), blue two thirds (171)
  // and yellow a sixth (43). The lightness of pure red is (255 + 0) / 2, rounded up to 128.
  const Case cases[] = {
      {0xFFFF0000, 0, 255, 128},   {0xFF00FF00, 85, 255, 128}, {0xFF0000FF, 171, 255, 128},
      {0xFFFFFFFF, 0, 0, 255},     {0xFF000000, 0, 0, 0},      {0xFF808080, 0, 0, 128},
      {0xFFFFFF00, 43, 255, 128},
  };
  for (const Case& c : cases) {
    uint8_t h, s, l;
    RGBtoHSL(c.rgb, h, s, l);
    EXPECT_EQ(int(h), c.h) << std::hex << c.rgb;
    EXPECT_EQ(int(s), c.s) << std::hex << c.rgb;
    EXPECT_EQ(int(l), c.l) << std::hex << c.rgb;
  }
  EXPECT_EQ(HSLtoRGB(0, 255, 128), 0xFFFF0101u);  // lightness 128 is just over one half
  EXPECT_EQ(HSLtoRGB(0, 0, 200, 0x40), 0x40C8C8C8u);
}

TEST(Color, HslRoundTripStaysClose) {
  std::mt19937 rng(5);
  for (int i = 0; i < 2000; ++i) {
    // OR-ing in the top byte makes every sample opaque, so only the colour channels at shifts 0, 8
    // and 16 are compared.
    const TColor32 c = rng() | 0xFF000000u;
    uint8_t h, s, l;
    RGBtoHSL(c, h, s, l);
    const TColor32 back = HSLtoRGB(h, s, l);
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = (c >> shift) & 0xFF, b = (back >> shift) & 0xFF;
      // Byte hue steps are 6 / 256 of a sector, so a saturated channel can move a few levels.
      ASSERT_LE(std::abs(a - b), 4) << std::hex << c << " -> " << back;
    }
  }
}
