// Painting: update regions and WM_PAINT, BeginPaint, redraw flags, DCs with
// their origins and clips (children, siblings, window regions), WM_PRINT, and
// what reaches the screen.
#include "WinTestSupport.h"

namespace qx::test {
namespace {

using TPaint = TWinTest;

// Three distinct opaque colours, one per role, so a screen pixel shows which window or fill
// reached it last.
constexpr TColor32 kParent = 0xFFCC0000;
constexpr TColor32 kChild = 0xFF00CC00;
constexpr TColor32 kSibling = 0xFF0000CC;

// Fills through a GDI brush made from the colour's red, green and blue parts, then deletes the
// brush; the alpha part is not passed on.
void FillVia(HDC dc, const RECT& r, TColor32 c) {
  HBRUSH brush = CreateSolidBrush(RGB(RedComponent(c), GreenComponent(c), BlueComponent(c)));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

// The window is painted once so that it starts with no update region. Invalidating (10,10,20,20)
// and (50,30,60,40) gives the bounding rectangle (10,10,60,40); validating the first leaves
// exactly the second, and that is all the paint handler then sees.
TEST_F(TPaint, UpdateRegionCollectsInvalidationsUntilPainted) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 200, 100));
  Screen().ProcessMessages();
  RECT r;
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
  RECT a{10, 10, 20, 20}, b{50, 30, 60, 40};
  InvalidateRect(w, &a, FALSE);
  // Only this call asks for erasing, and the test expects the flag to stay with the update region
  // after the first rectangle is validated.
  InvalidateRect(w, &b, TRUE);
  EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
  EXPECT_EQ(r, Rect(10, 10, 60, 40));
  ValidateRect(w, &a);
  GetUpdateRect(w, &r, FALSE);
  EXPECT_EQ(r, b);
  ClearLog();
  RECT painted{};
  BOOL erase = FALSE;
  Handle(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      painted = ps.rcPaint;
      erase = ps.fErase;
      EndPaint(h, &ps);
      return 0;
    }
    return std::nullopt;
  });
  Screen().ProcessMessages();
  EXPECT_EQ(painted, b);
  EXPECT_TRUE(erase);  // WM_ERASEBKGND was sent; the class has no brush, so nothing was erased
  EXPECT_EQ(Messages(w, {WM_PAINT}).size(), 1u);
  EXPECT_EQ(Messages(w, {WM_ERASEBKGND}).size(), 1u);
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));
}

// The handler returns without calling BeginPaint, so the update region is never validated; the
// test expects one WM_PAINT in a whole ProcessMessages run rather than one on every turn.
TEST_F(TPaint, APaintHandlerThatDoesNotValidateIsNotAskedForever) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 20, 20));
  Handle(w, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_PAINT) return 0;
    return std::nullopt;
  });
  Screen().ProcessMessages();
  EXPECT_EQ(Messages(w, {WM_PAINT}).size(), 1u);
}

// Each case clears the log, redraws the top window with its flags and reads which watched messages
// reached the top window and the child while RedrawWindow ran; ProcessMessages then drains
// whatever the flags left pending, so the next case starts with nothing invalid.
TEST_F(TPaint, RedrawFlagsDecideWhatIsPaintedAndWhen) {
  HWND top = CreatePainted(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(0, 0, 200, 100), kParent);
  HWND child = CreatePainted(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(10, 10, 50, 50), kChild, top);
  Screen().ProcessMessages();
  struct TCase {
    const char* Name;
    UINT Flags;
    std::vector<UINT> Top;
    std::vector<UINT> Child;
  };
  // Without RDW_ALLCHILDREN only the top window repaints. WM_ERASEBKGND is logged after WM_PAINT
  // because BeginPaint sends it. RDW_INTERNALPAINT gives WM_PAINT with nothing invalid.
  // RDW_ERASENOW without RDW_UPDATENOW erases at once and leaves the WM_PAINT for the drain.
  const std::vector<TCase> cases = {
      {"invalidate+updatenow", RDW_INVALIDATE | RDW_UPDATENOW, {WM_PAINT}, {}},
      {"all children", RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW, {WM_PAINT}, {WM_PAINT}},
      {"erase", RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW, {WM_PAINT, WM_ERASEBKGND}, {}},
      // WM_NCPAINT comes from inside the child's BeginPaint.
      {"frame of the child", RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW,
       {WM_PAINT},
       {WM_PAINT, WM_NCPAINT}},
      {"internal paint", RDW_INTERNALPAINT | RDW_UPDATENOW, {WM_PAINT}, {}},
      {"erase now", RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW, {WM_ERASEBKGND}, {}},
  };
  const std::vector<UINT> watched = {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT};
  for (const auto& c : cases) {
    ClearLog();
    RedrawWindow(top, nullptr, nullptr, c.Flags);
    EXPECT_EQ(MessageNames(Messages(top, watched)), MessageNames(c.Top)) << c.Name;
    EXPECT_EQ(MessageNames(Messages(child, watched)), MessageNames(c.Child)) << c.Name;
    Screen().ProcessMessages();
  }
}

// The top window has no frame, so its client area starts at (100,100). The child at (20,30) has a
// one-pixel border, so its window starts at (120,130) and its client area at (121,131); its far
// border corner is (120 + 60 - 1, 130 + 40 - 1) = (179,169).
TEST_F(TPaint, ChildrenPaintIntoTheTopLevelSurfaceAtTheirOrigin) {
  HWND top = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 150), kParent);
  HWND child = CreatePainted(WS_CHILD | WS_VISIBLE | WS_BORDER, Bounds(20, 30, 60, 40), kChild, top);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(105, 105), kParent);
  EXPECT_EQ(ScreenPixel(121, 131), kChild);   // first client pixel, inside the one-pixel border
  EXPECT_EQ(ScreenPixel(120, 130), Color32(TColor(cl3DDkShadow)));
  EXPECT_EQ(ScreenPixel(179, 169), ScreenPixel(120, 130));  // the far corner of the border
  // A DC of the child draws at the child's client origin and nowhere outside its client area.
  HDC dc = GetDC(child);
  // Rect(-5,-5,3,2) is clipped to the client area, which leaves columns 0 to 2 and rows 0 to 1,
  // that is screen (121..123, 131..132); (124,131) and the border pixel keep their colour.
  FillVia(dc, Rect(-5, -5, 3, 2), kSibling);
  ReleaseDC(child, dc);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(121, 131), kSibling);
  EXPECT_EQ(ScreenPixel(123, 132), kSibling);
  EXPECT_EQ(ScreenPixel(124, 131), kChild);
  EXPECT_NE(ScreenPixel(120, 130), kSibling);
}

// The top window has no frame, so client and screen coordinates match. The lower child covers
// (10,10) to (110,110) and the upper child (60,60) to (160,160), so (80,80) lies in their overlap
// and (20,20) in the lower child only.
TEST_F(TPaint, ClipChildrenAndClipSiblingsDecideWhoIsOverdrawn) {
  struct TCase {
    DWORD ParentStyle;
    DWORD LowerStyle;
    TColor32 ChildAfterParentDraws;   // pixel inside the child when the parent fills its whole client
    TColor32 OverlapAfterLowerDraws;  // pixel where the upper sibling covers the lower one
  };
  // With WS_CLIPSIBLINGS the lower child's DC leaves out the upper sibling, so the overlap keeps
  // kSibling; without it the fill reaches there. With WS_CLIPCHILDREN the parent's full fill
  // leaves the children alone; without it (20,20) becomes kParent.
  const TCase cases[] = {
      {WS_CLIPCHILDREN, WS_CLIPSIBLINGS, kChild, kSibling},
      {0, 0, kParent, kChild},
  };
  for (const auto& c : cases) {
    HWND top = CreatePainted(WS_POPUP | WS_VISIBLE | c.ParentStyle, Bounds(0, 0, 200, 200), kParent);
    HWND lower = CreatePainted(WS_CHILD | WS_VISIBLE | c.LowerStyle, Bounds(10, 10, 100, 100), kChild, top);
    HWND upper = CreatePainted(WS_CHILD | WS_VISIBLE, Bounds(60, 60, 100, 100), kSibling, top);
    Screen().ProcessMessages();
    EXPECT_EQ(ScreenPixel(20, 20), kChild);
    EXPECT_EQ(ScreenPixel(80, 80), kSibling);  // painting order follows the z-order either way
    HDC dc = GetDC(top);
    FillVia(dc, Rect(0, 0, 200, 200), kParent);
    ReleaseDC(top, dc);
    dc = GetDC(lower);
    FillVia(dc, Rect(0, 0, 100, 100), kChild);
    ReleaseDC(lower, dc);
    Screen().ProcessMessages();
    EXPECT_EQ(ScreenPixel(20, 20), kChild);
    EXPECT_EQ(ScreenPixel(80, 80), c.OverlapAfterLowerDraws);
    dc = GetDC(top);
    FillVia(dc, Rect(0, 0, 200, 200), kParent);
    ReleaseDC(top, dc);
    Screen().ProcessMessages();
    EXPECT_EQ(ScreenPixel(20, 20), c.ChildAfterParentDraws);
    (void)upper;
    // Destroying the top window takes its children with it, so the next case draws on an empty
    // area.
    DestroyWindow(top);
  }
}

// The ellipse is in the child's window coordinates and the child sits at (50,50), so its centre is
// screen (100,100); (52,52) is child point (2,2), outside the ellipse, so both painting and
// WindowFromPoint fall through to the parent there.
TEST_F(TPaint, AWindowRegionClipsPaintingAndHitTesting) {
  HWND top = CreatePainted(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, Bounds(0, 0, 200, 200), kParent);
  HWND child = CreatePainted(WS_CHILD | WS_VISIBLE, Bounds(50, 50, 100, 100), kChild, top);
  SetWindowRgn(child, CreateEllipticRgn(0, 0, 100, 100), TRUE);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(100, 100), kChild);  // centre of the ellipse
  EXPECT_EQ(ScreenPixel(52, 52), kParent);   // corner of the child, outside the ellipse
  EXPECT_EQ(WindowFromPoint({100, 100}), child);
  EXPECT_EQ(WindowFromPoint({52, 52}), top);
  // GetWindowRgn copies into an existing region, so an empty one is made first; the copy is in
  // window coordinates, where (50,50) is the centre.
  HRGN copy = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(GetWindowRgn(child, copy), COMPLEXREGION);
  EXPECT_TRUE(PtInRegion(copy, 50, 50));
  EXPECT_FALSE(PtInRegion(copy, 1, 1));
  DeleteObject(copy);
  // With the region removed, the whole rectangle paints and hit-tests as the child again.
  SetWindowRgn(child, nullptr, TRUE);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(52, 52), kChild);
  EXPECT_EQ(WindowFromPoint({52, 52}), child);
}

// The fills put kChild at (10,10) to (20,20). Scrolling down by 30 moves it to (10,40) to (20,50),
// so (15,45) was (15,15) and (15,35) was (15,5). The uncovered strip is the top 30 rows, and
// SW_SCROLLCHILDREN moves the hidden child from y = 50 to y = 80.
TEST_F(TPaint, ScrollingMovesPixelsAndInvalidatesWhatIsUncovered) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100));
  Screen().ProcessMessages();
  HDC dc = GetDC(w);
  FillVia(dc, Rect(0, 0, 100, 100), kParent);
  FillVia(dc, Rect(10, 10, 20, 20), kChild);
  ReleaseDC(w, dc);
  HWND child = Create(WS_CHILD, Bounds(50, 50, 10, 10), w);
  RECT uncovered;
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(ScrollWindowEx(w, 0, 30, nullptr, nullptr, region, &uncovered, SW_SCROLLCHILDREN), SIMPLEREGION);
  EXPECT_EQ(uncovered, Rect(0, 0, 100, 30));
  EXPECT_TRUE(PtInRegion(region, 5, 5));
  DeleteObject(region);
  RECT r;
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE));  // without SW_INVALIDATE nothing is invalidated
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(15, 45), kChild);  // moved down by 30
  EXPECT_EQ(ScreenPixel(15, 35), kParent);  // what was above it came along
  GetWindowRect(child, &r);
  EXPECT_EQ(r, Bounds(50, 80, 10, 10));
  // ScrollWindow does invalidate: a shift left by 10 leaves the right 10 columns, (90,0,100,100),
  // to repaint.
  ScrollWindow(w, -10, 0, nullptr, nullptr);
  EXPECT_TRUE(GetUpdateRect(w, &r, FALSE));
  EXPECT_EQ(r, Rect(90, 0, 100, 100));
}

// The caret is 2 x 16 at (10,10) on a white window and is drawn by inverting, so a shown caret
// makes the colour bits at (10,10) black while (12,10), just past its width, stays white. Each
// blink period switches it.
TEST_F(TPaint, TheCaretBlinksByInvertingAndStaysOutOfPainting) {
  HWND w = CreatePainted(WS_POPUP | WS_VISIBLE, Bounds(0, 0, 100, 100), 0xFFFFFFFF);
  Screen().ProcessMessages();
  ASSERT_TRUE(CreateCaret(w, nullptr, 2, 16));
  SetCaretPos(10, 10);
  EXPECT_EQ(ScreenPixel(10, 10), 0xFFFFFFFFu);  // hidden until shown
  ShowCaret(w);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(10, 10) & 0xFFFFFF, 0u);
  EXPECT_EQ(ScreenPixel(12, 10), 0xFFFFFFFFu);
  Screen().AdvanceClock(GetCaretBlinkTime());
  EXPECT_EQ(ScreenPixel(10, 10), 0xFFFFFFFFu);  // blinked off
  Screen().AdvanceClock(GetCaretBlinkTime());
  EXPECT_EQ(ScreenPixel(10, 10) & 0xFFFFFF, 0u);
  // A repaint under a shown caret leaves the caret shown, not doubly inverted.
  InvalidateRect(w, nullptr, TRUE);
  Screen().ProcessMessages();
  EXPECT_EQ(ScreenPixel(10, 10) & 0xFFFFFF, 0u);
  HideCaret(w);
  // Hiding puts the pixels back at once, without waiting for a paint.
  EXPECT_EQ(ScreenPixel(10, 10), 0xFFFFFFFFu);
  POINT p;
  // The position is kept while the caret is hidden.
  GetCaretPos(&p);
  EXPECT_EQ(p, (POINT{10, 10}));
  DestroyWindow(w);
  EXPECT_FALSE(GetCaretPos(&p));  // the caret went with its window
}

// The top window is not visible, so only WM_PRINT draws it. Its one-pixel border moves the client
// area in by 1, so the child at (10,10) lands at (11,11) in the bitmap and (16,16) falls inside
// it; (0,0) is the frame.
TEST_F(TPaint, PrintRendersAWindowAndItsChildrenIntoAnyDC) {
  HWND top = CreatePainted(WS_POPUP | WS_BORDER, Bounds(0, 0, 100, 80), kParent);
  CreatePainted(WS_CHILD | WS_VISIBLE, Bounds(10, 10, 20, 20), kChild, top);
  TBitmap32 target(100, 80);
  target.Clear(0);
  // The bitmap's DC travels in wParam as an id; the flags ask for the frame, the client area and
  // the children.
  SendMessage(top, WM_PRINT, WPARAM(IdFromHandle(BitmapDC(target))), PRF_NONCLIENT | PRF_CLIENT | PRF_CHILDREN);
  EXPECT_EQ(target.Pixel(5, 5), kParent);
  EXPECT_EQ(target.Pixel(11 + 5, 11 + 5), kChild);  // inside the border, offset by the child's position
  EXPECT_NE(target.Pixel(0, 0), kParent);           // the frame
  TBitmap32 hidden(100, 80);
  hidden.Clear(0);
  // With PRF_CHECKVISIBLE the hidden window prints nothing, so the cleared bitmap stays 0.
  SendMessage(top, WM_PRINT, WPARAM(IdFromHandle(BitmapDC(hidden))), PRF_CHECKVISIBLE | PRF_CLIENT);
  EXPECT_EQ(hidden.Pixel(5, 5), 0u);  // not visible: nothing printed
}

}  // namespace
}  // namespace qx::test
