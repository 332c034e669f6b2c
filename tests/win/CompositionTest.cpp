// The composed screen: window regions, layered windows with per-pixel and
// constant alpha or a colour key, click-through, and the screen copies.
#include <cstdio>

#include "WinTestSupport.h"

#include "platform/gfx/Blend.h"
#include "platform/gfx/PngCodec.h"

namespace qx::test {
namespace {

using TComposition = TWinTest;

// An opaque green that sits under the layered windows, so every blend result can be checked
// against a known background.
constexpr TColor32 kBelow = 0xFF00A000;

TEST_F(TComposition, PerPixelAlphaFromUpdateLayeredWindow) {
  HWND below = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(90, 90, 100, 100), kBelow);
  HWND layered = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 40, 20), nullptr, WS_EX_LAYERED);
  TBitmap32 picture(40, 20);
  picture.Clear(0xFFFF0000);                                             // opaque red
  for (int y = 0; y < 20; ++y) {
    for (int x = 20; x < 40; ++x) picture.SetPixel(x, y, 0x800000FF);  // half-transparent blue
  }
  // The bottom row has alpha 0 in every pixel. The test uses it for a pixel that shows only what
  // lies below, and for a point that the pointer passes through.
  for (int x = 0; x < 40; ++x) picture.SetPixel(x, 19, 0);             // fully transparent bottom row
  BLENDFUNCTION blend;
  // A constant alpha of 255 with AC_SRC_ALPHA means each pixel's own alpha decides its coverage.
  blend.SourceConstantAlpha = 255;
  blend.AlphaFormat = AC_SRC_ALPHA;
  POINT origin{0, 0};
  SIZE size{40, 20};
  POINT at{100, 100};
  // Places the 40x20 picture at screen (100,100) and reads it from the picture's DC. Screen
  // (105,105) then maps to picture (5,5), which is red; screen (125,105) maps to (25,5), which is
  // blue.
  ASSERT_TRUE(UpdateLayeredWindow(layered, nullptr, &at, &size, BitmapDC(picture), &origin, 0, &blend, ULW_ALPHA));
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(105, 105), 0xFFFF0000u);
  EXPECT_EQ(ScreenPixel(125, 105), BlendReg(0x800000FF, kBelow));
  EXPECT_EQ(ScreenPixel(105, 119), kBelow);
  EXPECT_EQ(WindowFromPoint({105, 105}), layered);
  EXPECT_EQ(WindowFromPoint({105, 119}), below);  // alpha 0 lets the pointer through
  // The content comes from the picture alone, so the layered window is never asked to paint.
  EXPECT_TRUE(Messages(layered, {WM_PAINT}).empty());
  // Half the constant alpha on top of the per-pixel alpha.
  blend.SourceConstantAlpha = 128;
  // A null position and size keep the previous ones; only the alpha changes. The opaque red is now
  // scaled by 128 over the green.
  UpdateLayeredWindow(layered, nullptr, nullptr, nullptr, BitmapDC(picture), &origin, 0, &blend, ULW_ALPHA);
  EXPECT_EQ(ScreenPixel(105, 105), BlendRegEx(0xFFFF0000, kBelow, 128));
  // Only layered windows take it.
  HWND plain = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 10, 10));
  // The plain window lacks WS_EX_LAYERED, so the call fails.
  EXPECT_FALSE(UpdateLayeredWindow(plain, nullptr, nullptr, nullptr, BitmapDC(picture), &origin, 0, &blend, ULW_ALPHA));
}

TEST_F(TComposition, LayeredAttributesAlphaAndColourKey) {
  CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200), kBelow);
  HWND w = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(50, 50, 50, 50), 0xFF2040C0, nullptr, WS_EX_LAYERED);
  // A constant alpha of 100 applies to the whole painted window; the attributes can be read back
  // unchanged.
  ASSERT_TRUE(SetLayeredWindowAttributes(w, 0, 100, LWA_ALPHA));
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(60, 60), BlendRegEx(0xFF2040C0, kBelow, 100));
  BYTE alpha = 0;
  DWORD flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(w, nullptr, &alpha, &flags));
  EXPECT_EQ(alpha, 100);
  EXPECT_EQ(flags, DWORD(LWA_ALPHA));
  // The key equals the window's fill colour, so every pixel matches it. The window disappears from
  // the screen and from hit testing.
  SetLayeredWindowAttributes(w, RGB(0x20, 0x40, 0xC0), 255, LWA_COLORKEY);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(60, 60), kBelow);  // the key colour is a hole
  EXPECT_NE(WindowFromPoint({60, 60}), w);
}

TEST_F(TComposition, ATopLevelRegionShapesTheScreenAndThePointer) {
  HWND w = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 100, 100), 0xFFC00000);
  // Window-relative (1,1) falls outside the 40x40 rounded corner, so the desktop shows and no
  // window is hit there. (50,1) on the top edge is inside the region.
  SetWindowRgn(w, CreateRoundRectRgn(0, 0, 100, 100, 40, 40), TRUE);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(150, 150), 0xFFC00000u);
  EXPECT_EQ(ScreenPixel(101, 101), Screen().DesktopColor());  // the rounded corner
  EXPECT_EQ(WindowFromPoint({101, 101}), nullptr);
  EXPECT_EQ(WindowFromPoint({150, 101}), w);
  RECT box;
  EXPECT_EQ(GetWindowRgnBox(w, &box), COMPLEXREGION);
  // The region box is reported in window coordinates, not screen coordinates.
  EXPECT_EQ(box, Rect(0, 0, 100, 100));
}

TEST_F(TComposition, TransparentLayeredWindowsAreClickedThrough) {
  // The overlay covers the same area, is topmost and is half transparent; with WS_EX_TRANSPARENT
  // it receives neither the hit test nor the button message.
  HWND below = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200));
  HWND overlay = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 200), 0xFF000080, nullptr,
                               WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_NOACTIVATE);
  SetLayeredWindowAttributes(overlay, 0, 128, LWA_ALPHA);
  Screen().Click(50, 50);
  EXPECT_EQ(Entries(below, WM_LBUTTONDOWN).size(), 1u);
  EXPECT_TRUE(Messages(overlay, {WM_LBUTTONDOWN, WM_NCHITTEST}).empty());
  // Without WS_EX_TRANSPARENT the same window takes the click.
  SetWindowLong(overlay, GWL_EXSTYLE, LONG(WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_NOACTIVATE));
  SetLayeredWindowAttributes(overlay, 0, 128, LWA_ALPHA);
  Screen().Click(50, 50);
  EXPECT_EQ(Entries(overlay, WM_LBUTTONDOWN).size(), 1u);
}

TEST_F(TComposition, TheScreenCanBeCopiedAndSaved) {
  HWND w = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 30, 30), 0xFF123456);
  Screen().ProcessMessages();
  TBitmap32 copy;
  ASSERT_TRUE(CopyScreen(copy));
  // The copy has the full headless screen width of 1024 and matches ScreenPixel.
  EXPECT_EQ(copy.Width(), 1024);
  EXPECT_EQ(copy.Pixel(20, 20), 0xFF123456u);
  EXPECT_EQ(copy.Pixel(20, 20), ScreenPixel(20, 20));
  // Saves to the test temp directory, reads the PNG back and then removes the file.
  String file = FromUtf8(::testing::TempDir()) + u"wincore-screen.png";
  Screen().SaveScreen(file);
  TBitmap32 loaded;
  LoadPngFromFile(file, loaded);
  EXPECT_EQ(loaded.Pixel(20, 20), 0xFF123456u);
  std::remove(ToUtf8(file).c_str());
  // Hidden and minimised windows are not on the screen.
  ShowWindow(w, SW_MINIMIZE);
  EXPECT_EQ(ScreenPixel(20, 20), Screen().DesktopColor());
}

}  // namespace
}  // namespace qx::test
