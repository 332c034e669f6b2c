// Device contexts: origins, clipping, saved states, selected objects and the
// lifetimes of memory, surface and bitmap DCs.
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Gdi.h"

namespace qx {
namespace {

using detail::TRegion;

// Background and red, set so that Picture can tell drawn pixels from untouched ones.
constexpr TColor32 kBack = 0xFF101010;
constexpr TColor32 kRed = 0xFFFF0000;

// Rows of the surface as characters: '#' for red, '.' otherwise.
std::string Picture(const TBitmap32& b, TRect area) {
  // Walks the area row by row and ends each row with a newline, so the expected pictures can be
  // written as one string per row.
  std::string s;
  for (int y = area.Top; y < area.Bottom; ++y) {
    for (int x = area.Left; x < area.Right; ++x) s += b.Pixel(x, y) == kRed ? '#' : '.';
    s += '\n';
  }
  return s;
}

// Each test draws on a 12x8 surface cleared to kBack, through a surface DC the test creates.
// TearDown releases that DC and deletes the shared red brush.
struct TSurfaceFixture : ::testing::Test {
  TBitmap32 Surface{12, 8};
  HDC DC = nullptr;
  HBRUSH Red = CreateSolidBrush(RGB(255, 0, 0));
  void SetUp() override { Surface.Clear(kBack); }
  void TearDown() override {
    if (DC) detail::ReleaseSurfaceDC(DC);
    DeleteObject(Red);
  }
  void Fill(const TRect& r) { FillRect(DC, &r, Red); }
};

TEST_F(TSurfaceFixture, OriginAndSystemClip) {
  // The DC's (0,0) is at (2,1) of the surface; only (2,1)-(10,7) may be drawn.
  DC = detail::CreateSurfaceDC(&Surface, {2, 1}, TRegion(Rect(2, 1, 10, 7)));
  // With the DC origin at (2,1), logical (-5,-5,3,2) becomes device (-3,-4,5,3). The clip cuts
  // that to (2,1)-(5,3): columns 2 to 4 in rows 1 and 2.
  Fill(Rect(-5, -5, 3, 2));
  EXPECT_EQ(Picture(Surface, Surface.BoundsRect()),
            "............\n"
            "..###.......\n"
            "..###.......\n"
            "............\n"
            "............\n"
            "............\n"
            "............\n"
            "............\n");
  RECT box;
  EXPECT_EQ(GetClipBox(DC, &box), SIMPLEREGION);
  // The system clip (2,1,10,7), taken back through the origin (2,1), gives the logical box
  // (0,0,8,6).
  EXPECT_EQ(box, Rect(0, 0, 8, 6));
}

TEST_F(TSurfaceFixture, ViewportOriginWithIntersectAndExclude) {
  DC = detail::CreateSurfaceDC(&Surface, {0, 0}, TRegion(Surface.BoundsRect()));
  POINT previous{9, 9};
  EXPECT_TRUE(SetViewportOrgEx(DC, 2, 1, &previous));
  EXPECT_EQ(previous, Point(0, 0));
  // Clip rectangles are logical: shifted by the viewport origin too.
  EXPECT_EQ(IntersectClipRect(DC, 0, 0, 8, 6), SIMPLEREGION);
  // Logical (2,2,5,4) becomes device (4,3,7,5) and cuts a hole in the rectangle, so the clip is no
  // longer simple. The picture shows the hole as columns 4 to 6 in rows 3 and 4.
  EXPECT_EQ(ExcludeClipRect(DC, 2, 2, 5, 4), COMPLEXREGION);
  Fill(Rect(-10, -10, 100, 100));
  EXPECT_EQ(Picture(Surface, Surface.BoundsRect()),
            "............\n"
            "..########..\n"
            "..########..\n"
            "..##...###..\n"
            "..##...###..\n"
            "..########..\n"
            "..########..\n"
            "............\n");
  EXPECT_TRUE(PtVisible(DC, 0, 0));
  // Logical (3,2) is device (5,3), inside the hole. The rectangle part (1,1,3,3) maps to device
  // (3,2,5,4) and only partly overlaps the hole, so it is still visible.
  EXPECT_FALSE(PtVisible(DC, 3, 2));
  const RECT hole = Rect(2, 2, 5, 4), part = Rect(1, 1, 3, 3);
  EXPECT_FALSE(RectVisible(DC, &hole));
  EXPECT_TRUE(RectVisible(DC, &part));
  RECT box;
  EXPECT_EQ(GetClipBox(DC, &box), COMPLEXREGION);
  EXPECT_EQ(box, Rect(0, 0, 8, 6));
  // The application clip is kept in device coordinates.
  HRGN clip = CreateRectRgn(0, 0, 0, 0);
  // A return of 1 means an application clip exists; after SelectClipRgn(nullptr) the call returns
  // 0.
  EXPECT_EQ(GetClipRgn(DC, clip), 1);
  RECT rbox;
  GetRgnBox(clip, &rbox);
  EXPECT_EQ(rbox, Rect(2, 1, 10, 7));
  EXPECT_EQ(SelectClipRgn(DC, nullptr), SIMPLEREGION);
  EXPECT_EQ(GetClipRgn(DC, clip), 0);
  DeleteObject(clip);
}

TEST_F(TSurfaceFixture, WindowOriginMovesTheOtherWay) {
  DC = detail::CreateSurfaceDC(&Surface, {0, 0}, TRegion(Surface.BoundsRect()));
  // Device = logical - window origin + viewport origin. For logical (4,3): (4 - 3 + 1, 3 - 2 + 1)
  // = (2,2). DPtoLP reverses this.
  SetWindowOrgEx(DC, 3, 2, nullptr);
  OffsetViewportOrgEx(DC, 1, 1, nullptr);
  POINT p{4, 3};
  LPtoDP(DC, &p, 1);
  EXPECT_EQ(p, Point(2, 2));
  DPtoLP(DC, &p, 1);
  EXPECT_EQ(p, Point(4, 3));
  EXPECT_EQ(SetPixel(DC, 4, 3, RGB(255, 0, 0)), COLORREF(RGB(255, 0, 0)));
  EXPECT_EQ(Surface.Pixel(2, 2), kRed);
  EXPECT_EQ(GetPixel(DC, 4, 3), COLORREF(RGB(255, 0, 0)));
  // Logical -100 maps off the surface, so no colour can be read.
  EXPECT_EQ(GetPixel(DC, -100, 3), CLR_INVALID);
}

TEST_F(TSurfaceFixture, ExtSelectClipRgnModes) {
  DC = detail::CreateSurfaceDC(&Surface, {0, 0}, TRegion(Surface.BoundsRect()));
  HRGN left = CreateRectRgn(0, 0, 4, 8);
  HRGN top = CreateRectRgn(0, 0, 12, 2);
  // Left (0,0,4,8) OR top (0,0,12,2) forms an L, which is complex. Taking top away leaves
  // (0,2,4,8), a simple rectangle again, so only rows 2 and up of columns 0 to 3 turn red.
  EXPECT_EQ(ExtSelectClipRgn(DC, left, RGN_COPY), SIMPLEREGION);
  EXPECT_EQ(ExtSelectClipRgn(DC, top, RGN_OR), COMPLEXREGION);
  EXPECT_EQ(ExtSelectClipRgn(DC, top, RGN_DIFF), SIMPLEREGION);
  Fill(Surface.BoundsRect());
  EXPECT_EQ(Picture(Surface, Rect(0, 0, 6, 4)),
            "......\n"
            "......\n"
            "####..\n"
            "####..\n");
  // A region deleted after selection does not matter: the DC keeps a copy.
  DeleteObject(left);
  DeleteObject(top);
  RECT box;
  EXPECT_EQ(GetClipBox(DC, &box), SIMPLEREGION);
  EXPECT_EQ(box, Rect(0, 2, 4, 8));
  // Left was deleted above, so the handle is stale and the mode fails.
  EXPECT_EQ(ExtSelectClipRgn(DC, left, RGN_AND), ERROR);
}

TEST_F(TSurfaceFixture, SaveAndRestore) {
  DC = detail::CreateSurfaceDC(&Surface, {0, 0}, TRegion(Surface.BoundsRect()));
  HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SetTextColor(DC, RGB(1, 2, 3));
  // SaveDC numbers the states 1, 2, 3 in order. State 1 records the text colour (1,2,3), the stock
  // black pen, the zero origin and the full clip.
  EXPECT_EQ(SaveDC(DC), 1);
  SetViewportOrgEx(DC, 5, 5, nullptr);
  IntersectClipRect(DC, 0, 0, 1, 1);
  HGDIOBJ oldPen = SelectObject(DC, pen);
  EXPECT_EQ(oldPen, GetStockObject(BLACK_PEN));
  SetTextColor(DC, RGB(9, 9, 9));
  EXPECT_EQ(SaveDC(DC), 2);
  SetBkMode(DC, TRANSPARENT);
  EXPECT_EQ(SaveDC(DC), 3);

  // -1 pops only the newest state, saved after TRANSPARENT was set. Restoring to 1 then throws
  // away state 2 together with the pen, colour, origin and clip changes made after state 1.
  EXPECT_TRUE(RestoreDC(DC, -1));  // back to state 3
  EXPECT_EQ(GetBkMode(DC), TRANSPARENT);
  EXPECT_FALSE(RestoreDC(DC, 3));  // state 3 is gone now
  EXPECT_TRUE(RestoreDC(DC, 1));   // skips state 2
  EXPECT_EQ(GetTextColor(DC), COLORREF(RGB(1, 2, 3)));
  EXPECT_EQ(GetBkMode(DC), OPAQUE);
  EXPECT_EQ(GetCurrentObject(DC, OBJ_PEN), GetStockObject(BLACK_PEN));
  POINT org;
  GetViewportOrgEx(DC, &org);
  EXPECT_EQ(org, Point(0, 0));
  RECT box;
  GetClipBox(DC, &box);
  EXPECT_EQ(box, Surface.BoundsRect());
  // The stack is empty after restoring to 1, so -1 and 0 both fail.
  EXPECT_FALSE(RestoreDC(DC, -1));
  EXPECT_FALSE(RestoreDC(DC, 0));
  // Once no state holds the pen it can be deleted.
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(DeviceContextTest, SelectedObjectsAndDeletion) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // A new memory DC starts with the stock white brush.
  EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(DeleteObject(brush));  // selected: refused
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), HGDIOBJ(brush));
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(dc, brush), nullptr);  // stale
  // Deleting a stock object reports success but leaves it valid.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));  // stock objects stay
  EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);

  // A bitmap lives in one memory DC at a time and is freed by DeleteObject once deselected.
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 3);
  HDC other = CreateCompatibleDC(dc);
  // Selecting the bitmap returns the DC's previous bitmap, which is not null. A second DC is
  // refused while the first holds it.
  HGDIOBJ stock = SelectObject(dc, bitmap);
  EXPECT_NE(stock, nullptr);
  EXPECT_EQ(SelectObject(other, bitmap), nullptr);
  // HORZRES follows the selected 4x3 bitmap, while the logical resolution stays at 96.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 4);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  BITMAP bm;
  EXPECT_EQ(GetObject(bitmap, sizeof(bm), &bm), int(sizeof(bm)));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmHeight, 3);
  EXPECT_EQ(bm.bmBitsPixel, 32);
  EXPECT_EQ(bm.bmBits, BitmapOf(bitmap)->Bits());
  // The bitmap can be deleted only after its DC is gone; after that BitmapOf finds nothing.
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_TRUE(DeleteObject(bitmap));
  EXPECT_EQ(BitmapOf(bitmap), nullptr);
  EXPECT_TRUE(DeleteDC(other));

  // Every DC call on a stale handle gives its error result.
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(SaveDC(dc), 0);
  EXPECT_FALSE(SetViewportOrgEx(dc, 1, 1, nullptr));
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 1, 1), ERROR);
  EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  RECT r = Rect(0, 0, 1, 1);
  EXPECT_FALSE(FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH))));
  EXPECT_FALSE(BitBlt(dc, 0, 0, 1, 1, dc, 0, 0, SRCCOPY));
}

TEST(DeviceContextTest, DibSectionPixelsAreShared) {
  BITMAPINFO info;
  info.bmiHeader.biWidth = 4;
  // A negative height makes row 0 the top row, so pixel (x,y) sits at index y * 4 + x: (1,1) is
  // index 5 and (3,0) is index 3.
  info.bmiHeader.biHeight = -2;  // top-down
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_EQ(bits, BitmapOf(dib)->Bits());
  static_cast<TColor32*>(bits)[4 + 1] = 0xFF112233;  // (1, 1)
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, dib);
  // The 32-bit value 0xFF112233 reads back as RGB 0x11, 0x22, 0x33: alpha in the top byte, then
  // red, green, blue.
  EXPECT_EQ(GetPixel(dc, 1, 1), COLORREF(RGB(0x11, 0x22, 0x33)));
  SetPixel(dc, 3, 0, RGB(255, 0, 0));
  EXPECT_EQ(static_cast<TColor32*>(bits)[3], kRed);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(dib));

  // Only 32 bits per pixel, and no absurd sizes.
  info.bmiHeader.biBitCount = 24;
  // A 24-bit request fails and sets the bits pointer to null. 2^20 by 2^20 pixels and a zero width
  // are refused too.
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(bits, nullptr);
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biWidth = 1 << 20;
  info.bmiHeader.biHeight = 1 << 20;
  EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(nullptr, 0, 5), nullptr);
}

TEST(DeviceContextTest, FontsCreateAndDescribe) {
  LOGFONT lf;
  lf.lfHeight = -16;
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  std::u16string face = u"DejaVu Sans";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  HFONT font = CreateFontIndirect(&lf);
  LOGFONT back;
  EXPECT_EQ(GetObject(font, sizeof(back), &back), int(sizeof(back)));
  EXPECT_EQ(back.lfHeight, -16);
  EXPECT_EQ(String(back.lfFaceName), face);
  const TFontDesc desc = FontDescFromLogFont(back);
  EXPECT_EQ(desc.Name, face);
  EXPECT_EQ(desc.Height, -16);
  EXPECT_EQ(desc.Style, TFontStyles(fsBold | fsItalic));
  // Converting the description to a LOGFONT and back gives an equal description.
  EXPECT_EQ(FontDescFromLogFont(LogFontFromFontDesc(desc)), desc);
  // With no buffer, GetObject returns the size a LOGFONT needs; a 3-byte buffer is too small and
  // gives 0.
  EXPECT_EQ(GetObject(font, 0, nullptr), int(sizeof(LOGFONT)));
  EXPECT_EQ(GetObject(font, 3, &back), 0);
  EXPECT_TRUE(DeleteObject(font));
}

TEST(DeviceContextTest, BitmapViewLivesWithTheBitmap) {
  HDC dc = nullptr;
  {
    TBitmap32 bitmap(5, 5);
    bitmap.Clear(kBack);
    dc = BitmapDC(bitmap);
    // Each bitmap has one DC view. The bitmap owns it, so DeleteDC refuses it, and it keeps
    // drawing on the bitmap after SetSize.
    EXPECT_EQ(BitmapDC(bitmap), dc);  // one view per bitmap
    EXPECT_FALSE(DeleteDC(dc));       // it belongs to the bitmap
    SetPixel(dc, 1, 1, RGB(255, 0, 0));
    EXPECT_EQ(bitmap.Pixel(1, 1), kRed);
    // The view follows a new size.
    bitmap.SetSize(20, 20);
    bitmap.Clear(kBack);
    SetPixel(dc, 15, 15, RGB(255, 0, 0));
    EXPECT_EQ(bitmap.Pixel(15, 15), kRed);
  }
  // Once the bitmap is destroyed its view handle is invalid and drawing through it fails.
  EXPECT_EQ(GetObjectType(dc), 0u);
  EXPECT_EQ(SetPixel(dc, 1, 1, 0), CLR_INVALID);
}

TEST(DeviceContextTest, ResetSurfaceDCStartsFresh) {
  TBitmap32 a(4, 4), b(8, 8);
  HDC dc = detail::CreateSurfaceDC(&a, {0, 0}, TRegion(Rect(0, 0, 2, 2)));
  SetViewportOrgEx(dc, 3, 3, nullptr);
  SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  HWND fakeWindow = HandleFromId<HWND>(77);
  EXPECT_TRUE(detail::SetDCWindow(dc, fakeWindow));
  EXPECT_EQ(WindowFromDC(dc), fakeWindow);
  // Reset points the DC at surface b with origin (1,1). It drops the saved states, the viewport
  // origin and the background mode.
  EXPECT_TRUE(detail::ResetSurfaceDC(dc, &b, {1, 1}, TRegion(b.BoundsRect())));
  POINT org;
  GetViewportOrgEx(dc, &org);
  EXPECT_EQ(org, Point(0, 0));
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_FALSE(RestoreDC(dc, -1));
  RECT box;
  GetClipBox(dc, &box);
  // b's full bounds (0,0,8,8), moved back by the origin (1,1), give (-1,-1,7,7). The new clip
  // (0,0,3,3) gives (-1,-1,2,2) the same way.
  EXPECT_EQ(box, Rect(-1, -1, 7, 7));
  EXPECT_TRUE(detail::SetSurfaceDCClip(dc, TRegion(Rect(0, 0, 3, 3))));
  GetClipBox(dc, &box);
  EXPECT_EQ(box, Rect(-1, -1, 2, 2));
  detail::ReleaseSurfaceDC(dc);
  // After release the DC no longer reports the window set on it.
  EXPECT_EQ(WindowFromDC(dc), nullptr);
}

}  // namespace
// The DC view of a bitmap stays with its bitmap when the pixels move: the
// moved-to bitmap's own view draws on the new pixels, and the emptied source's
// view draws nothing and touches no freed memory.
TEST(DeviceContextTest, BitmapViewsStayWithTheirBitmapAcrossMoves) {
  TBitmap32 source(4, 4);
  TBitmap32 target(2, 2);
  HDC sourceDC = BitmapDC(source);
  HDC targetDC = BitmapDC(target);
  // Move-assignment moves the pixels but not the views. targetDC now draws on the 4x4 pixels that
  // came from source, while sourceDC belongs to a bitmap that is now empty.
  target = std::move(source);
  EXPECT_EQ(BitmapDC(target), targetDC);
  EXPECT_EQ(BitmapDC(source), sourceDC);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const RECT all = Rect(0, 0, 4, 4);
  EXPECT_TRUE(FillRect(targetDC, &all, red));
  EXPECT_EQ(target.Pixel(3, 3), 0xFFFF0000u);
  // The source has no pixels, so the fill has nowhere to land and GetPixel fails.
  FillRect(sourceDC, &all, red);  // lands nowhere: the source is empty
  EXPECT_TRUE(source.Empty());
  EXPECT_EQ(GetPixel(sourceDC, 0, 0), CLR_INVALID);
  TBitmap32 moved(std::move(target));
  EXPECT_EQ(moved.Pixel(3, 3), 0xFFFF0000u);
  // Move-construction gives the new bitmap a view of its own, different from targetDC.
  EXPECT_NE(BitmapDC(moved), targetDC);
  DeleteObject(red);
}

}  // namespace qx
