// The default painter's marks: for each part and state, the pixels that tell
// the look apart (frame rings, face, glyph) on a small bitmap, with every
// system colour made distinct so a pixel names the colour it was drawn in.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Gdi.h"
#include "platform/win/Messages.h"
#include "platform/win/WidgetPainter.h"
#include "win/PainterProbes.h"

namespace qx {
namespace {

// The colour the probe surface holds before drawing. The degenerate-rectangle test clears to it so
// that any pixel a part touches stands out.
constexpr TColor32 kBackground = test::kPainterBackground;

// The names that probes expect, keyed by system colour index. The probe fixture receives this
// table as a template argument.
std::map<int, const char*> ColorNames() {
  return {
      {COLOR_WINDOW, "window"},     {COLOR_WINDOWTEXT, "windowtext"},  {COLOR_BTNFACE, "face"},
      {COLOR_BTNSHADOW, "shadow"},  {COLOR_BTNHIGHLIGHT, "highlight"}, {COLOR_3DDKSHADOW, "dkshadow"},
      {COLOR_3DLIGHT, "light"},     {COLOR_BTNTEXT, "btntext"},        {COLOR_GRAYTEXT, "graytext"},
      {COLOR_MENUTEXT, "menutext"}, {COLOR_HIGHLIGHTTEXT, "hightext"},
  };
}

// One pixel to check after drawing, and the colour name expected there.
struct TProbe {
  int X, Y;
  const char* Expected;  // a name of ColorNames(), or "bg" for the untouched background
};

// One drawing case: the part, its state flags, the box to draw in, and the probes. Name becomes
// the test's name, so each case's Name must be unique.
struct TMarkCase {
  const char* Name;
  TWidgetPart Part;
  unsigned State;
  TRect Box;
  std::vector<TProbe> Probes;
};

using TWidgetPainterMarks = test::TPainterProbeTest<TMarkCase, 16, ColorNames>;

// Each case draws one part on the fixture's surface. Every probed pixel is then compared by colour
// name, and the streamed coordinates show which probe failed.
TEST_P(TWidgetPainterMarks, TellingPixels) {
  const TMarkCase& c = GetParam();
  HDC dc = BitmapDC(Surface);
  WidgetPainter().DrawPart(dc, c.Part, c.Box, c.State);
  for (const TProbe& p : c.Probes) EXPECT_EQ(NameAt(p.X, p.Y), p.Expected) << "at (" << p.X << ", " << p.Y << ")";
}

// 13 x 13 boxes: frame rings at 0 and 1, a 9 x 9 face, the check mark's
// middle column at x = 6 (rows 6..8). 16 x 16 arrow buttons: the glyph is
// four rows deep around (7, 7); pressed moves it to (8, 8).
const TMarkCase kMarkCases[] = {
    {"CheckBoxEmpty",
     TWidgetPart::CheckBox,
     wstNormal,
     Rect(0, 0, 13, 13),
     {{0, 0, "shadow"},
      {12, 12, "highlight"},
      {1, 1, "dkshadow"},
      {11, 11, "light"},
      {6, 7, "window"},
      {13, 13, "bg"}}},
    {"CheckBoxChecked",
     TWidgetPart::CheckBox,
     wstChecked,
     Rect(0, 0, 13, 13),
     {{6, 7, "windowtext"}, {3, 5, "windowtext"}, {9, 3, "windowtext"}, {3, 3, "window"}}},
    {"CheckBoxMixed", TWidgetPart::CheckBox, wstMixed, Rect(0, 0, 13, 13), {{6, 7, "shadow"}, {3, 3, "face"}}},
    {"CheckBoxPressed",
     TWidgetPart::CheckBox,
     wstChecked | wstPressed,
     Rect(0, 0, 13, 13),
     {{6, 7, "windowtext"}, {3, 3, "face"}}},
    {"CheckBoxDisabled",
     TWidgetPart::CheckBox,
     wstChecked | wstDisabled,
     Rect(0, 0, 13, 13),
     {{6, 7, "shadow"}, {3, 3, "face"}, {0, 0, "shadow"}}},
    {"RadioEmpty",
     TWidgetPart::RadioButton,
     wstNormal,
     Rect(0, 0, 13, 13),
     {{0, 0, "bg"},
      {12, 12, "bg"},
      {0, 6, "shadow"},
      {12, 6, "highlight"},
      {1, 6, "dkshadow"},
      {11, 6, "light"},
      {6, 6, "window"}}},
    {"RadioChecked",
     TWidgetPart::RadioButton,
     wstChecked,
     Rect(0, 0, 13, 13),
     {{6, 6, "windowtext"}, {3, 6, "window"}}},
    {"RadioPressed", TWidgetPart::RadioButton, wstPressed, Rect(0, 0, 13, 13), {{6, 6, "face"}, {3, 6, "face"}}},
    {"RadioDisabled",
     TWidgetPart::RadioButton,
     wstChecked | wstDisabled,
     Rect(0, 0, 13, 13),
     {{6, 6, "shadow"}, {3, 6, "face"}}},
    {"ArrowUp",
     TWidgetPart::ArrowUp,
     wstNormal,
     Rect(0, 0, 16, 16),
     {{0, 0, "light"},
      {15, 15, "dkshadow"},
      {1, 1, "highlight"},
      {14, 14, "shadow"},
      {7, 5, "btntext"},
      {7, 4, "face"},
      {4, 8, "btntext"},
      {3, 8, "face"}}},
    {"ArrowDown",
     TWidgetPart::ArrowDown,
     wstNormal,
     Rect(0, 0, 16, 16),
     {{7, 9, "btntext"}, {7, 10, "face"}, {4, 6, "btntext"}, {4, 9, "face"}}},
    {"ArrowLeft",
     TWidgetPart::ArrowLeft,
     wstNormal,
     Rect(0, 0, 16, 16),
     {{5, 7, "btntext"}, {4, 7, "face"}, {8, 4, "btntext"}, {5, 4, "face"}}},
    {"ArrowRight",
     TWidgetPart::ArrowRight,
     wstNormal,
     Rect(0, 0, 16, 16),
     {{9, 7, "btntext"}, {10, 7, "face"}, {6, 4, "btntext"}, {9, 4, "face"}}},
    {"ArrowPressed",
     TWidgetPart::ArrowUp,
     wstPressed,
     Rect(0, 0, 16, 16),
     {{0, 0, "shadow"}, {15, 15, "shadow"}, {1, 1, "face"}, {8, 6, "btntext"}, {7, 5, "face"}}},
    {"ArrowDisabled",
     TWidgetPart::ArrowUp,
     wstDisabled | wstPressed,
     Rect(0, 0, 16, 16),
     {{0, 0, "light"}, {7, 5, "shadow"}, {4, 8, "shadow"}, {7, 9, "highlight"}, {11, 9, "highlight"}}},
    {"MenuCheck",
     TWidgetPart::MenuCheck,
     wstChecked,
     Rect(0, 0, 16, 16),
     {{7, 8, "menutext"}, {0, 0, "bg"}, {7, 4, "bg"}}},
    {"MenuCheckSelected", TWidgetPart::MenuCheck, wstChecked | wstSelected, Rect(0, 0, 16, 16), {{7, 8, "hightext"}}},
    {"MenuCheckDisabled",
     TWidgetPart::MenuCheck,
     wstChecked | wstDisabled | wstSelected,
     Rect(0, 0, 16, 16),
     {{7, 8, "graytext"}}},
    {"MenuRadioDot",
     TWidgetPart::MenuCheck,
     wstMixed,
     Rect(0, 0, 16, 16),
     {{7, 7, "menutext"}, {5, 7, "menutext"}, {4, 7, "bg"}, {0, 0, "bg"}}},
    {"MenuUnchecked", TWidgetPart::MenuCheck, wstNormal, Rect(0, 0, 16, 16), {{7, 8, "bg"}, {7, 7, "bg"}}},
    {"TreeCollapsed",
     TWidgetPart::TreeExpander,
     wstNormal,
     Rect(0, 0, 9, 9),
     {{0, 0, "shadow"},
      {8, 8, "shadow"},
      {1, 1, "window"},
      {2, 4, "windowtext"},
      {6, 4, "windowtext"},
      {4, 2, "windowtext"},
      {4, 6, "windowtext"},
      {1, 4, "window"},
      {9, 9, "bg"}}},
    {"TreeExpanded",
     TWidgetPart::TreeExpander,
     wstChecked,
     Rect(0, 0, 9, 9),
     {{2, 4, "windowtext"}, {4, 2, "window"}, {4, 6, "window"}}},
    {"TreeEvenBoxCentred",
     TWidgetPart::TreeExpander,
     wstNormal,
     Rect(0, 0, 10, 10),
     {{0, 0, "shadow"}, {8, 8, "shadow"}, {9, 9, "bg"}, {4, 2, "windowtext"}}},
};

// The test names come from each case's Name field rather than from an index.
INSTANTIATE_TEST_SUITE_P(Parts, TWidgetPainterMarks, ::testing::ValuesIn(kMarkCases),
                         [](const ::testing::TestParamInfo<TMarkCase>& c) { return std::string(c.param.Name); });

// Frames return the area inside them; marks without a frame return their box.
TEST(WidgetPainterMarks, InnerAreas) {
  TBitmap32 surface(16, 16);
  HDC dc = BitmapDC(surface);
  // The check box's two frame rings take two pixels from each side of the 13 x 13 box, leaving the
  // 9 x 9 face from 2 to 11.
  EXPECT_EQ(WidgetPainter().DrawPart(dc, TWidgetPart::CheckBox, Rect(0, 0, 13, 13), wstNormal), Rect(2, 2, 11, 11));
  EXPECT_EQ(WidgetPainter().DrawPart(dc, TWidgetPart::ArrowLeft, Rect(0, 0, 16, 16), wstNormal), Rect(2, 2, 14, 14));
  // A pressed arrow button draws one ring instead of two, so its inner area grows by one pixel on
  // each side, from (2, 2, 14, 14) to (1, 1, 15, 15).
  EXPECT_EQ(WidgetPainter().DrawPart(dc, TWidgetPart::ArrowLeft, Rect(0, 0, 16, 16), wstPressed), Rect(1, 1, 15, 15));
  // The even 10 x 10 box is reduced to an odd 9 x 9 expander at the origin. This matches the
  // TreeEvenBoxCentred probes, where (9, 9) stays background.
  EXPECT_EQ(WidgetPainter().DrawPart(dc, TWidgetPart::TreeExpander, Rect(0, 0, 10, 10), wstNormal), Rect(0, 0, 9, 9));
}

// Empty, inverted and tiny rectangles draw nothing outside themselves and never fail.
TEST(WidgetPainterMarks, DegenerateRectanglesStayInside) {
  TBitmap32 surface(8, 8);
  // The surface is cleared only once. A stray pixel from any earlier draw therefore keeps failing
  // every later check.
  surface.Clear(kBackground);
  HDC dc = BitmapDC(surface);
  const TWidgetPart parts[] = {TWidgetPart::CheckBox,   TWidgetPart::RadioButton, TWidgetPart::ArrowUp,
                               TWidgetPart::ArrowRight, TWidgetPart::MenuCheck,   TWidgetPart::TreeExpander};
  for (TWidgetPart part : parts) {
    // Three rectangles in left, top, right, bottom form: empty at (4, 4), inverted from (5, 5) to
    // (2, 2), and the single pixel (4, 4).
    for (const TRect& r : {Rect(4, 4, 4, 4), Rect(5, 5, 2, 2), Rect(4, 4, 5, 5)}) {
      WidgetPainter().DrawPart(dc, part, r, wstChecked | wstPressed);
      for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
          // (4, 4) lies inside the one-pixel rectangle, so it may be painted. It is skipped for
          // every rectangle because the surface is not cleared between draws.
          if (x == 4 && y == 4) continue;
          EXPECT_EQ(surface.Pixel(x, y), kBackground) << int(part) << " at " << x << "," << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace qx
