// Icon handles: round trips between images, bitmaps and icons, the rules of
// CreateIconIndirect, drawing with DrawIconEx, the shared system icons, and
// stale handles.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Gdi.h"
#include "platform/win/Icons.h"
#include "platform/win/WinUser.h"

namespace qx {
namespace {

// Colours are 0xAARRGGBB: the top byte is alpha, so each of these four is fully opaque.
constexpr TColor32 kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kBlue = 0xFF0000FF;

// Copies the pixels row after row into one flat vector, so whole images compare with a single
// EXPECT_EQ. The size_t casts keep Width() * Height() from being an int product.
std::vector<TColor32> PixelsOf(const TBitmap32& b) {
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

// 3 x 2: opaque red, half-transparent green, transparent blue / white, black, transparent.
void Sample(TBitmap32& b) {
  // The six values below fill the 3 x 2 image in row order, so index 3 is the start of the second
  // row.
  b.SetSize(3, 2);
  const TColor32 px[] = {kRed, 0x8000FF00, 0x000000FF, kWhite, kBlack, 0};
  std::copy(std::begin(px), std::end(px), b.Bits());
}

HBITMAP BitmapOfPixels(int w, int h, std::vector<TColor32> pixels) {
  // One plane at 32 bits per pixel, with the pixels given in row order, w per row.
  return CreateBitmap(w, h, 1, 32, pixels.data());
}

TEST(IconTest, ImagesIconsAndBitmapsRoundTrip) {
  TBitmap32 image;
  Sample(image);
  HICON icon = CreateIconFromBitmap32(image);
  ASSERT_TRUE(icon);
  ASSERT_TRUE(IconImageOf(icon));
  EXPECT_EQ(PixelsOf(*IconImageOf(icon)), PixelsOf(image));

  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  EXPECT_EQ(PixelsOf(*BitmapOf(info.hbmColor)), PixelsOf(image));
  // The mask comes from alpha: any pixel with nonzero alpha is black (shown), and only alpha 0 is
  // white (hidden). For example the half-transparent green, alpha 0x80, still counts as shown.
  EXPECT_EQ(PixelsOf(*BitmapOf(info.hbmMask)),
            (std::vector<TColor32>{kBlack, kBlack, kWhite, kBlack, kBlack, kWhite}));

  // The parts make the same icon again; what the mask hides is transparent black.
  HICON again = CreateIconIndirect(&info);
  ASSERT_TRUE(again);
  // The third pixel, 0x000000FF, comes back as 0 because its mask bit is white. The sixth pixel
  // was already 0.
  EXPECT_EQ(PixelsOf(*IconImageOf(again)), (std::vector<TColor32>{kRed, 0x8000FF00, 0, kWhite, kBlack, 0}));

  // A cursor keeps its hot spot.
  HICON cursor = CreateIconFromBitmap32(image, false, {2, 1});
  ICONINFO cursorInfo;
  ASSERT_TRUE(GetIconInfo(cursor, &cursorInfo));
  EXPECT_FALSE(cursorInfo.fIcon);
  EXPECT_EQ(cursorInfo.xHotspot, 2u);
  EXPECT_EQ(cursorInfo.yHotspot, 1u);

  // GetIconInfo hands out bitmaps for the caller to delete, and each DeleteObject has to succeed.
  for (HBITMAP b : {info.hbmColor, info.hbmMask, cursorInfo.hbmColor, cursorInfo.hbmMask}) EXPECT_TRUE(DeleteObject(b));
  for (HICON i : {icon, again, cursor}) EXPECT_TRUE(DestroyIcon(i));
  // An empty image gives no icon.
  EXPECT_EQ(CreateIconFromBitmap32(TBitmap32()), nullptr);
}

struct IndirectCase {
  const char* Name;
  std::vector<TColor32> Color;  // 2 x 1
  std::vector<TColor32> Mask;   // empty: no mask
  std::vector<TColor32> Expected;
};

class IconIndirectTest : public ::testing::TestWithParam<IndirectCase> {};

TEST_P(IconIndirectTest, TheMaskAndTheAlphaMakeTheIcon) {
  const IndirectCase& c = GetParam();
  ICONINFO info;
  info.hbmColor = BitmapOfPixels(2, 1, c.Color);
  if (!c.Mask.empty()) info.hbmMask = BitmapOfPixels(2, 1, c.Mask);
  HICON icon = CreateIconIndirect(&info);
  ASSERT_TRUE(icon);
  EXPECT_EQ(PixelsOf(*IconImageOf(icon)), c.Expected);
  DestroyIcon(icon);
  DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
}

// Worked cases: in NoAlphaWithMask every alpha is 0, so the shown pixel 0x00FF0000 gets alpha FF
// and becomes kRed. In AlphaWithMask one pixel carries alpha, so the alpha is kept exactly as
// given, and even 0x000000FF stays as it is under a black mask.
INSTANTIATE_TEST_SUITE_P(
    Rules, IconIndirectTest,
    ::testing::Values(
        // Drawn with GDI (opaque) and a mask: the mask cuts the shape.
        IndirectCase{"OpaqueWithMask", {kRed, kBlue}, {kWhite, kBlack}, {0, kBlue}},
        // No alpha at all: the unmasked pixels are opaque.
        IndirectCase{"NoAlphaWithMask", {0x00FF0000, 0x000000FF}, {kBlack, kWhite}, {kRed, 0}},
        // Alpha and an empty mask: the alpha stays.
        IndirectCase{"AlphaWithMask", {0x80FF0000, 0x000000FF}, {kBlack, kBlack}, {0x80FF0000, 0x000000FF}},
        IndirectCase{"AlphaAlone", {0x40FF0000, kBlue}, {}, {0x40FF0000, kBlue}}),
    [](const ::testing::TestParamInfo<IndirectCase>& p) { return std::string(p.param.Name); });

TEST(IconTest, CreateIconIndirectRefusesWhatItCannotUse) {
  ICONINFO info;
  EXPECT_EQ(CreateIconIndirect(nullptr), nullptr);
  EXPECT_EQ(CreateIconIndirect(&info), nullptr);  // no colour bitmap
  info.hbmColor = BitmapOfPixels(2, 1, {kRed, kRed});
  info.hbmMask = BitmapOfPixels(1, 1, {kBlack});
  // The colour bitmap is 2 x 1 but this mask is 1 x 1, so the sizes differ.
  EXPECT_EQ(CreateIconIndirect(&info), nullptr);  // a mask of another size
  DeleteObject(info.hbmMask);
  // The colour bitmap is still live here, so the refusal can only come from the mask handle.
  info.hbmMask = HandleFromId<HBITMAP>(0x7FFFFFF0);
  EXPECT_EQ(CreateIconIndirect(&info), nullptr);  // a stale mask
  DeleteObject(info.hbmColor);
  // Deleting the colour bitmap makes it stale, and with it the call is refused again.
  EXPECT_EQ(CreateIconIndirect(&info), nullptr);  // a stale colour bitmap
}

TEST(IconTest, AMaskColourMakesThosePixelsTransparent) {
  TBitmap32 image(3, 1);
  const TColor32 magenta = 0xFFFF00FF;
  image.SetPixel(0, 0, magenta);
  image.SetPixel(1, 0, kRed);
  // The key matches this pixel even though its alpha is 0x80, so it also becomes 0.
  image.SetPixel(2, 0, SetAlpha(magenta, 0x80));  // the key is compared without alpha
  HICON icon = CreateMaskedIcon(image, RGB(255, 0, 255));
  ASSERT_TRUE(icon);
  EXPECT_EQ(PixelsOf(*IconImageOf(icon)), (std::vector<TColor32>{0, kRed, 0}));
  DestroyIcon(icon);
}

struct DrawCase {
  const char* Name;
  UINT Flags;
  // When true, a blue brush is passed as DrawIconEx's flicker-free brush. The icon's area is
  // filled with it before the icon is drawn.
  bool FlickerFreeBrush;
  // Expected pixels at (0,0) opaque red, (1,0) half green, (2,0) transparent over a white target.
  TColor32 Red, Green, Clear;
};

class IconDrawTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(IconDrawTest, DrawIconExDrawsWhatItsFlagsSay) {
  const DrawCase& c = GetParam();
  TBitmap32 image;
  Sample(image);
  HICON icon = CreateIconFromBitmap32(image);
  TBitmap32 target(6, 4);
  target.Clear(kWhite);
  // A null brush draws straight onto the target's white.
  HBRUSH brush = c.FlickerFreeBrush ? CreateSolidBrush(RGB(0, 0, 255)) : nullptr;
  // Width and height 0 draw the icon at its own 3 x 2 size. Placed at (1,1), icon pixel (x,0)
  // lands on target pixel (x+1,1).
  ASSERT_TRUE(DrawIconEx(BitmapDC(target), 1, 1, icon, 0, 0, 0, brush, c.Flags));
  EXPECT_EQ(target.Pixel(1, 1), c.Red);
  EXPECT_EQ(target.Pixel(2, 1), c.Green);
  EXPECT_EQ(target.Pixel(3, 1), c.Clear);
  // The icon starts at (1,1), so (0,0) must keep the white the target was cleared to.
  EXPECT_EQ(target.Pixel(0, 0), kWhite) << "nothing outside the icon";
  if (brush) DeleteObject(brush);
  DestroyIcon(icon);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, IconDrawTest,
    ::testing::Values(DrawCase{"Normal", DI_NORMAL, false, kRed, 0xFF7FFF7F, kWhite},
                      DrawCase{"OverABrush", DI_NORMAL, true, kRed, 0xFF00807F, kBlue},
                      DrawCase{"Image", DI_IMAGE, false, kRed, 0x8000FF00, 0x000000FF},
                      DrawCase{"Mask", DI_MASK, false, kBlack, kBlack, kWhite},
                      DrawCase{"BrushOnly", 0, true, kBlue, kBlue, kBlue}),
    [](const ::testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.Name); });

TEST(IconTest, DrawIconExStretchesAndTakesTheDefaultSize) {
  TBitmap32 red(2, 2);
  red.Clear(kRed);
  HICON icon = CreateIconFromBitmap32(red);
  TBitmap32 target(40, 40);
  target.Clear(kWhite);
  // The default size is 32 x 32 here, so pixel 31 is inside the stretched red and pixel 32 is
  // outside it.
  ASSERT_TRUE(DrawIcon(BitmapDC(target), 0, 0, icon));  // SM_CXICON x SM_CYICON
  EXPECT_EQ(target.Pixel(31, 31), kRed);
  EXPECT_EQ(target.Pixel(32, 32), kWhite);
  target.Clear(kWhite);
  // Stretched to 5 x 3, the red covers columns 0 to 4 and rows 0 to 2 only.
  ASSERT_TRUE(DrawIconEx(BitmapDC(target), 0, 0, icon, 5, 3, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(target.Pixel(4, 2), kRed);
  EXPECT_EQ(target.Pixel(5, 2), kWhite);
  EXPECT_EQ(target.Pixel(4, 3), kWhite);
  DestroyIcon(icon);
}

struct SystemCase {
  int Id;
  TPoint Point;     // on the 32-unit grid
  TColor32 Color;   // expected there
};

class SystemIconTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemIconTest, SystemIconsAreSharedAndDrawnAtEverySize) {
  const SystemCase& c = GetParam();
  HICON icon = LoadIcon(nullptr, c.Id);
  ASSERT_TRUE(icon);
  EXPECT_EQ(LoadIcon(nullptr, c.Id), icon) << "one shared handle";
  EXPECT_TRUE(DestroyIcon(icon));
  // DestroyIcon returns TRUE on a shared system icon but leaves the handle usable.
  EXPECT_TRUE(IsIcon(icon)) << "a shared icon outlives DestroyIcon";
  const TBitmap32* image = IconImageOf(icon);
  ASSERT_EQ(image->Width(), GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(image->Pixel(c.Point.X, c.Point.Y), c.Color);
  EXPECT_EQ(AlphaComponent(image->Pixel(0, 0)), 0) << "the corners are transparent";
  // Drawn larger, the artwork is drawn afresh: the same colour at the same place of the grid.
  TBitmap32 target(64, 64);
  target.Clear(kBlack);
  ASSERT_TRUE(DrawIconEx(BitmapDC(target), 0, 0, icon, 64, 64, 0, nullptr, DI_NORMAL));
  // Each Point is doubled because the target is 64 x 64.
  EXPECT_EQ(target.Pixel(c.Point.X * 2, c.Point.Y * 2), c.Color);
}

INSTANTIATE_TEST_SUITE_P(Ids, SystemIconTest,
                         ::testing::Values(SystemCase{IDI_ERROR, {16, 16}, kWhite},         // the cross
                                           SystemCase{IDI_ERROR, {16, 5}, 0xFFD9362B},      // the disc
                                           SystemCase{IDI_WARNING, {16, 15}, 0xFF202020},   // the mark
                                           SystemCase{IDI_WARNING, {10, 25}, 0xFFFAC51C},   // the triangle
                                           SystemCase{IDI_INFORMATION, {16, 20}, kWhite},   // the bar
                                           SystemCase{IDI_QUESTION, {16, 24}, kWhite},      // the dot
                                           SystemCase{IDI_QUESTION, {8, 24}, 0xFF1F6FD1},   // the disc
                                           SystemCase{IDI_APPLICATION, {16, 20}, kWhite},   // the client
                                           SystemCase{IDI_WINLOGO, {16, 7}, 0xFF1F6FD1},    // the caption
                                           SystemCase{IDI_SHIELD, {22, 14}, 0xFFFAC51C}));

TEST(IconTest, LoadIconKnowsOnlyTheSystemIcons) {
  // Id 1 is not a system icon, and a non-null module handle is refused even for IDI_ERROR.
  EXPECT_EQ(LoadIcon(nullptr, 1), nullptr);
  EXPECT_EQ(LoadIcon(HandleFromId<HINSTANCE>(1), IDI_ERROR), nullptr);
  TBitmap32 b;
  EXPECT_FALSE(RenderSystemIcon(12345, 32, b));
  // An unknown id or a size of 0 renders nothing.
  EXPECT_FALSE(RenderSystemIcon(IDI_ERROR, 0, b));
}

TEST(IconTest, StaleHandlesGiveErrorsAndCopiesLiveOn) {
  TBitmap32 image;
  Sample(image);
  HICON icon = CreateIconFromBitmap32(image);
  HICON copy = CopyIcon(icon);
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, icon);
  EXPECT_TRUE(DestroyIcon(icon));
  // The second DestroyIcon on the same handle fails.
  EXPECT_FALSE(DestroyIcon(icon));
  EXPECT_FALSE(IsIcon(icon));
  EXPECT_EQ(IconImageOf(icon), nullptr);
  EXPECT_EQ(CopyIcon(icon), nullptr);
  ICONINFO info;
  EXPECT_FALSE(GetIconInfo(icon, &info));
  TBitmap32 target(4, 4);
  EXPECT_FALSE(DrawIconEx(BitmapDC(target), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL));
  // A null DC fails even with the live copy.
  EXPECT_FALSE(DrawIconEx(nullptr, 0, 0, copy, 0, 0, 0, nullptr, DI_NORMAL));
  // The copy still holds the original pixels after the source icon was destroyed.
  EXPECT_EQ(PixelsOf(*IconImageOf(copy)), PixelsOf(image));
  EXPECT_TRUE(DestroyIcon(copy));
}

}  // namespace
}  // namespace qx
