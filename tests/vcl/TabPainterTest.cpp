// The default painter's tabs, tab pane and header sections: for each part, side
// and state, the pixels that tell the look apart, with every system colour made
// distinct so a pixel names the colour it was drawn in.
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

constexpr TColor32 kBackground = test::kPainterBackground;

std::map<int, const char*> ColorNames() {
  return {
      {COLOR_BTNFACE, "face"},     {COLOR_BTNSHADOW, "shadow"}, {COLOR_BTNHIGHLIGHT, "highlight"},
      {COLOR_3DDKSHADOW, "dkshadow"}, {COLOR_3DLIGHT, "light"},
  };
}

struct TProbe {
  int X, Y;
  const char* Expected;  // a name of ColorNames(), or "bg"
};

struct TPartCase {
  const char* Name;
  TWidgetPart Part;
  unsigned State;
  int Size;
  TRect Box;
  TRect Inner;  // what DrawPart returns
  std::vector<TProbe> Probes;
};

using TTabPainter = test::TPainterProbeTest<TPartCase, 24, ColorNames>;

TEST_P(TTabPainter, TellingPixels) {
  const TPartCase& c = GetParam();
  HDC dc = BitmapDC(Surface);
  EXPECT_EQ(WidgetPainter().DrawPart(dc, c.Part, c.Box, c.State, c.Size), c.Inner);
  for (const TProbe& p : c.Probes) EXPECT_EQ(NameAt(p.X, p.Y), p.Expected) << "at (" << p.X << ", " << p.Y << ")";
}

// Tabs are 20 x 12 (or 12 x 20 on the sides) at (2, 2): cut outer corners, the
// highlight on the outer and leading edges, shadow and dark shadow on the
// trailing edge, nothing on the side that touches the pane.
const TPartCase kCases[] = {
    {"TabTop", TWidgetPart::Tab, wstNormal, 0, Rect(2, 2, 22, 14), Rect(3, 3, 20, 14),
     {{2, 2, "bg"}, {3, 3, "highlight"}, {2, 8, "highlight"}, {10, 2, "highlight"}, {21, 2, "bg"},
      {20, 8, "shadow"}, {21, 8, "dkshadow"}, {10, 13, "face"}, {10, 14, "bg"}}},
    {"TabTopSelectedLooksTheSame", TWidgetPart::Tab, wstSelected | wstHot, 0, Rect(2, 2, 22, 14), Rect(3, 3, 20, 14),
     {{3, 3, "highlight"}, {21, 8, "dkshadow"}, {10, 8, "face"}}},
    {"TabHighlighted", TWidgetPart::Tab, wstChecked, 0, Rect(2, 2, 22, 14), Rect(3, 3, 20, 14),
     {{10, 8, "highlight"}, {21, 8, "dkshadow"}}},
    {"TabBottom", TWidgetPart::Tab, wstNormal, 1, Rect(2, 2, 22, 14), Rect(3, 2, 20, 12),
     {{2, 2, "highlight"}, {10, 2, "face"}, {10, 12, "shadow"}, {10, 13, "dkshadow"}, {2, 13, "bg"},
      {21, 13, "bg"}, {21, 5, "dkshadow"}}},
    {"TabLeft", TWidgetPart::Tab, wstNormal, 2, Rect(2, 2, 14, 22), Rect(3, 3, 14, 20),
     {{2, 2, "bg"}, {8, 2, "highlight"}, {2, 8, "highlight"}, {8, 20, "shadow"}, {8, 21, "dkshadow"},
      {13, 8, "face"}, {2, 21, "bg"}}},
    {"TabRight", TWidgetPart::Tab, wstNormal, 3, Rect(2, 2, 14, 22), Rect(2, 3, 12, 20),
     {{2, 2, "highlight"}, {13, 2, "bg"}, {12, 8, "shadow"}, {13, 8, "dkshadow"}, {2, 8, "face"},
      {13, 21, "bg"}}},
    {"Pane", TWidgetPart::TabPane, wstNormal, 0, Rect(0, 0, 20, 20), Rect(2, 2, 18, 18),
     {{0, 0, "highlight"}, {1, 1, "light"}, {19, 19, "dkshadow"}, {18, 18, "shadow"}, {10, 10, "face"},
      {20, 20, "bg"}}},
    {"HeaderSection", TWidgetPart::HeaderSection, wstNormal, 0, Rect(0, 0, 20, 12), Rect(2, 2, 18, 10),
     {{0, 0, "highlight"}, {19, 11, "dkshadow"}, {18, 10, "shadow"}, {8, 6, "face"}}},
    {"HeaderSectionPressed", TWidgetPart::HeaderSection, wstPressed, 0, Rect(0, 0, 20, 12), Rect(3, 3, 19, 11),
     {{0, 0, "shadow"}, {19, 11, "shadow"}, {1, 1, "face"}, {18, 10, "face"}}},
};

INSTANTIATE_TEST_SUITE_P(Parts, TTabPainter, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TPartCase>& c) { return std::string(c.param.Name); });

// Empty, inverted and tiny rectangles draw nothing outside themselves.
TEST(TabPainterEdges, DegenerateRectanglesStayInside) {
  TBitmap32 surface(8, 8);
  surface.Clear(kBackground);
  HDC dc = BitmapDC(surface);
  for (TWidgetPart part : {TWidgetPart::Tab, TWidgetPart::TabPane, TWidgetPart::HeaderSection}) {
    for (int side = 0; side < 4; ++side) {
      for (const TRect& r : {Rect(4, 4, 4, 4), Rect(5, 5, 2, 2), Rect(4, 4, 5, 5)}) {
        WidgetPainter().DrawPart(dc, part, r, wstPressed | wstSelected, side);
        for (int y = 0; y < 8; ++y) {
          for (int x = 0; x < 8; ++x) {
            if (x == 4 && y == 4) continue;
            EXPECT_EQ(surface.Pixel(x, y), kBackground) << int(part) << " " << x << "," << y;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qx
