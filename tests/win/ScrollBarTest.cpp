// Window scroll bars: what each SIF_* part of SetScrollInfo changes and when
// WS_VSCROLL / WS_HSCROLL toggle (with the client area they leave), the bar's
// layout, hit testing, the painter seam and the default look's pixels.
#include "WinTestSupport.h"

#include "platform/win/WidgetPainter.h"

namespace qx::test {
namespace {

using TScrollBarInfo = TWinTest;

// The bar thickness as the painter reports it; expected client sizes and layouts below are
// computed from it instead of being fixed.
int BarSize() { return WidgetPainter().ScrollBarSize(); }

// Converts a system colour to the 32-bit pixel form that ScreenPixel returns, so the two can be
// compared directly.
TColor32 Sys(int index) { return Color32(TColor(GetSysColor(index))); }

// SetScrollInfo uses only the fields named in the mask; the table's "position alone" rows pass a
// range of 0..0 that must be ignored.
SCROLLINFO Info(UINT mask, int min = 0, int max = 0, UINT page = 0, int pos = 0) {
  SCROLLINFO si;
  si.fMask = mask;
  si.nMin = min;
  si.nMax = max;
  si.nPage = page;
  si.nPos = pos;
  return si;
}

// Asks for every field and fails the test if the window has no bar to read.
SCROLLINFO Read(HWND w, int bar = SB_VERT) {
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  EXPECT_TRUE(GetScrollInfo(w, bar, &si));
  return si;
}

int ClientWidth(HWND w) {
  RECT r;
  GetClientRect(w, &r);
  return r.Width();
}

// rgstate[0] is the state of the bar as a whole; the other entries are for its arrows, track parts
// and thumb.
DWORD BarState(HWND w, LONG object = OBJID_VSCROLL) {
  SCROLLBARINFO sbi;
  EXPECT_TRUE(GetScrollBarInfo(w, object, &sbi));
  return sbi.rgstate[0];
}

// Each row creates a 200 x 150 popup, applies one SetScrollInfo to the vertical bar and checks
// what is read back, whether the bar is shown, the client width it leaves and its state flags.
TEST_F(TScrollBarInfo, InfoAndStyleTable) {
  struct TCase {
    const char* Name;
    DWORD Style;      // WS_VSCROLL or 0 at creation
    SCROLLINFO Set;
    int Min, Max;     // read back
    UINT Page;
    int Pos;
    bool Shown;       // WS_VSCROLL afterwards
    bool Disabled;
  };
  // Worked rows: with 0..99 and page 10 the last position is 99 - 10 + 1 = 90, so 95 stops at 90;
  // a page of 500 is clamped to the 100 values of the range; the full 31-bit row stops at
  // 0x7FFFFFFF - 0x10000 + 1 = 0x7FFF0000. A refused range leaves the default 0..100.
  const TCase cases[] = {
      {"a range shows the bar", 0, Info(SIF_RANGE, 0, 99), 0, 99, 0, 0, true, false},
      {"a page covering the range hides it", WS_VSCROLL, Info(SIF_RANGE | SIF_PAGE, 0, 99, 100), 0, 99, 100, 0, false, false},
      {"a page one short still scrolls", 0, Info(SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 99, 5), 0, 99, 99, 1, true, false},
      {"a page beyond the range is clamped", WS_VSCROLL, Info(SIF_RANGE | SIF_PAGE, 0, 99, 500), 0, 99, 100, 0, false, false},
      {"the position stops at max - page + 1", 0, Info(SIF_ALL, 0, 99, 10, 95), 0, 99, 10, 90, true, false},
      {"the position stops at min", 0, Info(SIF_ALL, 10, 20, 0, 3), 10, 20, 0, 10, true, false},
      {"negative ranges", 0, Info(SIF_ALL, -50, 50, 10, -60), -50, 50, 10, -50, true, false},
      {"an empty range hides", WS_VSCROLL, Info(SIF_RANGE, 5, 5), 5, 5, 0, 5, false, false},
      {"SIF_DISABLENOSCROLL keeps it shown, disabled", 0,
       Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10), 0, 9, 10, 0, true, true},
      {"the position alone shows nothing", 0, Info(SIF_POS, 0, 0, 0, 40), 0, 100, 0, 40, false, false},
      {"the position alone hides nothing", WS_VSCROLL, Info(SIF_POS, 0, 0, 0, 400), 0, 100, 0, 100, true, false},
      {"an inverted range is refused", WS_VSCROLL, Info(SIF_RANGE, 10, 0), 0, 100, 0, 0, true, false},
      {"a range wider than 31 bits is refused", WS_VSCROLL, Info(SIF_RANGE, -2, 0x7FFFFFFF), 0, 100, 0, 0, true, false},
      {"a full 31-bit range", 0, Info(SIF_ALL, 0, 0x7FFFFFFF, 0x10000, 0x7FFFFFF0), 0, 0x7FFFFFFF, 0x10000,
       0x7FFF0000, true, false},
  };
  for (const auto& t : cases) {
    HWND w = Create(WS_POPUP | WS_VISIBLE | t.Style, Bounds(10, 10, 200, 150));
    // SetScrollInfo returns the position after clamping, not the one asked for.
    EXPECT_EQ(SetScrollInfo(w, SB_VERT, &t.Set, TRUE), t.Pos) << t.Name;
    SCROLLINFO got = Read(w);
    EXPECT_EQ(got.nMin, t.Min) << t.Name;
    EXPECT_EQ(got.nMax, t.Max) << t.Name;
    EXPECT_EQ(got.nPage, t.Page) << t.Name;
    EXPECT_EQ(got.nPos, t.Pos) << t.Name;
    EXPECT_EQ(got.nTrackPos, t.Pos) << t.Name;  // nothing dragged: the position
    EXPECT_EQ((GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) != 0, t.Shown) << t.Name;
    // A shown bar takes its thickness from the 200-pixel client width.
    EXPECT_EQ(ClientWidth(w), t.Shown ? 200 - BarSize() : 200) << t.Name;
    EXPECT_EQ((BarState(w) & STATE_SYSTEM_UNAVAILABLE) != 0, t.Disabled) << t.Name;
    EXPECT_EQ((BarState(w) & STATE_SYSTEM_INVISIBLE) != 0, !t.Shown) << t.Name;
    DestroyWindow(w);
  }
}

// Each bar that appears takes its thickness off the client area and sends one WM_SIZE, so the
// second WM_SIZE carries the final size packed into the low and high words of lParam.
TEST_F(TScrollBarInfo, TogglingABarLaysTheFrameOutAgain) {
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, Bounds(10, 10, 300, 200));
  RECT before;
  GetClientRect(w, &before);
  ClearLog();
  SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE, 0, 999, 100);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  SetScrollInfo(w, SB_HORZ, &si, TRUE);
  RECT both;
  GetClientRect(w, &both);
  EXPECT_EQ(both.Width(), before.Width() - BarSize());
  EXPECT_EQ(both.Height(), before.Height() - BarSize());
  auto sizes = Entries(w, WM_SIZE);
  ASSERT_EQ(sizes.size(), 2u);  // one per bar that appeared
  EXPECT_EQ(LOWORD(uintptr_t(sizes[1].LParam)), both.Width());
  EXPECT_EQ(HIWORD(uintptr_t(sizes[1].LParam)), both.Height());
  EXPECT_FALSE(Entries(w, WM_NCCALCSIZE).empty());

  // A range that fits hides the bar again and gives the room back.
  si = Info(SIF_RANGE | SIF_PAGE, 0, 99, 100);
  // A page of 100 covers the whole range 0..99, so the vertical bar hides and the width comes
  // back.
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  RECT one;
  GetClientRect(w, &one);
  EXPECT_EQ(one.Width(), before.Width());
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL, 0);

  // Setting the same range again toggles nothing.
  ClearLog();
  // The first call hides the shown horizontal bar and sends one WM_SIZE; the second changes
  // nothing and sends none.
  SetScrollInfo(w, SB_HORZ, &si, TRUE);
  SetScrollInfo(w, SB_HORZ, &si, TRUE);
  EXPECT_EQ(Entries(w, WM_SIZE).size(), 1u);

  // ShowScrollBar toggles both at once; the bar keeps its numbers while hidden.
  EXPECT_TRUE(ShowScrollBar(w, SB_BOTH, TRUE));
  GetClientRect(w, &one);
  EXPECT_EQ(one.Width(), before.Width() - BarSize());
  EXPECT_EQ(one.Height(), before.Height() - BarSize());
  EXPECT_TRUE(ShowScrollBar(w, SB_BOTH, FALSE));
  GetClientRect(w, &one);
  EXPECT_EQ(one.Width(), before.Width());
  EXPECT_EQ(Read(w, SB_HORZ).nPage, 100u);
}

// A page of 10 over the 10 values 0..9 leaves nothing to scroll, so SIF_DISABLENOSCROLL keeps the
// bar shown but unavailable; a range that scrolls enables it again.
TEST_F(TScrollBarInfo, DisabledByLackOfRangeIsEnabledOnceItScrolls) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 200, 150));
  SCROLLINFO si = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 9, 10);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_TRUE(BarState(w) & STATE_SYSTEM_UNAVAILABLE);
  si = Info(SIF_RANGE | SIF_PAGE, 0, 99, 10);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EXPECT_FALSE(BarState(w) & STATE_SYSTEM_UNAVAILABLE);
  // An explicit disable stays, whatever the range does.
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH));
  // EnableScrollBar returns FALSE when the bar is already in the asked state.
  EXPECT_FALSE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_BOTH));  // nothing changed
  si = Info(SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 199, 10);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  // This time the range does scroll, yet the explicit disable holds.
  EXPECT_TRUE(BarState(w) & STATE_SYSTEM_UNAVAILABLE);
  // ESB_DISABLE_RTDN replaces the disable-both state: rgstate[1], the up arrow, is enabled again
  // and rgstate[5], the down arrow, stays unavailable.
  EXPECT_TRUE(EnableScrollBar(w, SB_VERT, ESB_DISABLE_RTDN));
  SCROLLBARINFO sbi;
  GetScrollBarInfo(w, OBJID_VSCROLL, &sbi);
  EXPECT_EQ(sbi.rgstate[1], 0u);
  EXPECT_EQ(sbi.rgstate[5], DWORD(STATE_SYSTEM_UNAVAILABLE));
}

TEST_F(TScrollBarInfo, PositionRangeAndErrors) {
  HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(10, 10, 200, 150));
  SCROLLINFO si = Info(SIF_ALL);
  EXPECT_FALSE(GetScrollInfo(w, SB_VERT, &si));  // no bar yet
  int min = -1, max = -1;
  // The call fails with no bar, but it still writes zero to both outputs, overwriting the -1
  // values.
  EXPECT_FALSE(GetScrollRange(w, SB_HORZ, &min, &max));
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 0);

  EXPECT_TRUE(SetScrollRange(w, SB_HORZ, 0, 500, TRUE));
  EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_HSCROLL);
  // SetScrollPos returns the previous position; 900 is then clamped to the maximum of 500.
  EXPECT_EQ(SetScrollPos(w, SB_HORZ, 300, TRUE), 0);  // the previous position
  EXPECT_EQ(SetScrollPos(w, SB_HORZ, 900, TRUE), 300);
  EXPECT_EQ(GetScrollPos(w, SB_HORZ), 500);
  // An inverted range is refused and the range 0..500 is left as it was.
  EXPECT_FALSE(SetScrollRange(w, SB_HORZ, 10, 5, TRUE));
  EXPECT_TRUE(GetScrollRange(w, SB_HORZ, &min, &max));
  EXPECT_EQ(max, 500);
  EXPECT_TRUE(SetScrollRange(w, SB_HORZ, 0, 200, TRUE));
  // Shrinking the range to 0..200 pulls the position from 500 down to 200.
  EXPECT_EQ(GetScrollPos(w, SB_HORZ), 200);  // the position follows the range
  // An empty range hides the bar and clears WS_HSCROLL.
  EXPECT_TRUE(SetScrollRange(w, SB_HORZ, 7, 7, TRUE));
  EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_HSCROLL);

  // SB_CTL belongs to scroll-bar controls; stale windows and unknown bars fail.
  SCROLLINFO set = Info(SIF_RANGE, 0, 10);
  // On a window that is not a scroll-bar control, SB_CTL, an unknown bar id 7 and a wrong cbSize
  // each make the call fail with 0.
  EXPECT_EQ(SetScrollInfo(w, SB_CTL, &set, TRUE), 0);
  EXPECT_FALSE(GetScrollInfo(w, SB_CTL, &si));
  EXPECT_EQ(SetScrollInfo(w, 7, &set, TRUE), 0);
  set.cbSize = 3;
  EXPECT_EQ(SetScrollInfo(w, SB_VERT, &set, TRUE), 0);
  DestroyWindow(w);
  // After destruction, every call on the handle fails instead of reviving a bar.
  EXPECT_EQ(SetScrollPos(w, SB_HORZ, 1, TRUE), 0);
  EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0);
  EXPECT_FALSE(GetScrollInfo(w, SB_HORZ, &si));
  EXPECT_FALSE(ShowScrollBar(w, SB_BOTH, TRUE));
  EXPECT_FALSE(EnableScrollBar(w, SB_BOTH, ESB_DISABLE_BOTH));
}

// The thumb is track * page / range long: for page 10 of 100 that is a tenth of the track. It then
// moves over track - thumb pixels as the position goes from 0 to 90.
TEST_F(TScrollBarInfo, ThumbLayoutTable) {
  // A popup 200 x 150 with a vertical bar: arrows as long as the bar is thick,
  // the thumb as long as the page is of the range.
  const int s = BarSize();
  const int track = 150 - 2 * s;
  struct TCase {
    const char* Name;
    int Height;
    SCROLLINFO Set;
    int Arrow;
    int ThumbTop, ThumbBottom;  // along the bar; both 0: no thumb
  };
  // The middle row rounds to the nearest pixel by adding half of 90 before dividing: with a travel
  // of 100, position 45 gives (4500 + 45) / 90 = 50.
  const int thumb = track * 10 / 100, travel = track - thumb;
  const TCase cases[] = {
      {"at the top", 150, Info(SIF_ALL, 0, 99, 10, 0), s, s, s + thumb},
      {"in the middle", 150, Info(SIF_ALL, 0, 99, 10, 45), s, s + (travel * 45 + 45) / 90, s + (travel * 45 + 45) / 90 + thumb},
      {"at the bottom", 150, Info(SIF_ALL, 0, 99, 10, 90), s, 150 - s - thumb, 150 - s},
      {"no page: a square thumb", 150, Info(SIF_ALL, 0, 99, 0, 0), s, s, 2 * s},
      {"a tiny page: the least thumb", 150, Info(SIF_ALL, 0, 99999, 1, 0), s, s, s + WidgetPainter().MinThumbSize()},
      {"a short bar: half arrows, no thumb", 20, Info(SIF_ALL, 0, 99, 10, 0), 10, 0, 0},
  };
  for (const auto& t : cases) {
    HWND w = Create(WS_POPUP | WS_VISIBLE, Bounds(30, 40, 200, t.Height));
    SetScrollInfo(w, SB_VERT, &t.Set, TRUE);
    SCROLLBARINFO sbi;
    ASSERT_TRUE(GetScrollBarInfo(w, OBJID_VSCROLL, &sbi)) << t.Name;
    // rcScrollBar is in screen coordinates: the bar's right edge is the popup's, at 30 + 200 =
    // 230, and it is s wide.
    EXPECT_EQ(sbi.rcScrollBar, Rect(30 + 200 - s, 40, 230, 40 + t.Height)) << t.Name;
    EXPECT_EQ(sbi.dxyLineButton, t.Arrow) << t.Name;
    EXPECT_EQ(sbi.xyThumbTop, t.ThumbTop) << t.Name;
    EXPECT_EQ(sbi.xyThumbBottom, t.ThumbBottom) << t.Name;
    // When there is no thumb, rgstate[3], the thumb entry, carries STATE_SYSTEM_INVISIBLE.
    EXPECT_EQ((sbi.rgstate[3] & STATE_SYSTEM_INVISIBLE) != 0, t.ThumbBottom == 0) << t.Name;
    DestroyWindow(w);
  }
}

// right and bottom are the inner edges of the frame, so the vertical bar spans right - s up to
// right - 1; one pixel further left is client and one pixel past the frame's edge is HTRIGHT.
TEST_F(TScrollBarInfo, HitTestTable) {
  // 300 x 200 at (100, 100): frame 4, caption below it, both bars.
  const int s = BarSize(), f = GetSystemMetrics(SM_CXFRAME);
  HWND w = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, Bounds(100, 100, 300, 200));
  HWND parent = Create(WS_POPUP | WS_VISIBLE, Bounds(500, 100, 300, 300));
  HWND child = Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, Bounds(10, 10, 100, 100), parent);
  HWND left = Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, Bounds(100, 400, 100, 100), nullptr, WS_EX_LEFTSCROLLBAR);
  struct TCase {
    HWND* Window;
    int X, Y;  // screen
    int Hit;
  };
  const int right = 100 + 300 - f, bottom = 100 + 200 - f;
  // The corner between the two bars answers HTBOTTOMRIGHT on a sizable top-level window but HTSIZE
  // on the child, whose client area starts at screen (510, 110) with no frame.
  const TCase cases[] = {
      {&w, right - s / 2, 200, HTVSCROLL},
      {&w, right - s, 200, HTVSCROLL},
      {&w, right - s - 1, 200, HTCLIENT},
      {&w, 200, bottom - s / 2, HTHSCROLL},
      {&w, 200, bottom - s - 1, HTCLIENT},
      {&w, right - s / 2, bottom - s / 2, HTBOTTOMRIGHT},  // the size box sizes the window
      {&w, right + 1, 200, HTRIGHT},
      {&child, 510 + 100 - s / 2, 150, HTVSCROLL},
      {&child, 510 + 100 - s / 2, 110 + 100 - s / 2, HTSIZE},
      {&left, 100 + s / 2, 450, HTVSCROLL},
      {&left, 100 + s + 1, 450, HTCLIENT},
  };
  for (const auto& t : cases) {
    EXPECT_EQ(SendMessage(*t.Window, WM_NCHITTEST, 0, MAKELPARAM(t.X, t.Y)), t.Hit) << "at " << t.X << "," << t.Y;
  }
  POINT origin{0, 0};
  ClientToScreen(left, &origin);
  // With WS_EX_LEFTSCROLLBAR the bar sits at the window's left edge and the client origin moves
  // right by s.
  EXPECT_EQ(origin, (POINT{100 + s, 400}));  // WS_EX_LEFTSCROLLBAR: the client starts after the bar
  // A window too narrow for its bar keeps its client area and shows no bar.
  HWND narrow = Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL, Bounds(700, 500, s - 1, 50));
  EXPECT_EQ(ClientWidth(narrow), s - 1);
  EXPECT_EQ(SendMessage(narrow, WM_NCHITTEST, 0, MAKELPARAM(701, 520)), HTCLIENT);
}

// A painter that records what it is asked to draw and makes bars wider.
class TRecordingPainter : public TWidgetPainter {
 public:
  // Each part requested and its state, in call order, with repeats kept.
  std::vector<std::pair<TWidgetPart, unsigned>> Parts;
  // Forwards to the base painter after recording, so the bars are still drawn normally.
  RECT DrawPart(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) override {
    Parts.emplace_back(part, state);
    return TWidgetPainter::DrawPart(dc, part, rect, state, size);
  }
  int ScrollBarSize() const override { return 24; }
};

TEST_F(TScrollBarInfo, BarsAreDrawnThroughThePainter) {
  TRecordingPainter painter;
  // The painter is swapped in before the window is created and put back at the end; it must
  // outlive every paint made while installed.
  TWidgetPainter* previous = SetWidgetPainter(&painter);
  HWND w = Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, Bounds(10, 10, 200, 150));
  SCROLLINFO si = Info(SIF_ALL, 0, 99, 10, 0);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  EnableScrollBar(w, SB_HORZ, ESB_DISABLE_LTUP);
  Screen().ProcessMessages();
  RECT client;
  GetClientRect(w, &client);
  // Both bars are 24 thick, which shows that the layout takes its thickness from the installed
  // painter.
  EXPECT_EQ(client.Width(), 200 - 24);
  EXPECT_EQ(client.Height(), 150 - 24);
  // Counts exact part and state pairs; the checks use at least one because repaints can draw a
  // part more than once.
  auto drawn = [&](TWidgetPart part, unsigned state) {
    return std::count(painter.Parts.begin(), painter.Parts.end(), std::make_pair(part, state));
  };
  EXPECT_GE(drawn(TWidgetPart::ArrowUp, wstNormal), 1);
  EXPECT_GE(drawn(TWidgetPart::ArrowDown, wstNormal), 1);
  EXPECT_GE(drawn(TWidgetPart::ScrollThumbVert, wstNormal), 1);
  EXPECT_GE(drawn(TWidgetPart::ScrollTrackVert, wstNormal), 1);  // below the thumb
  EXPECT_GE(drawn(TWidgetPart::ArrowLeft, wstDisabled), 1);
  EXPECT_GE(drawn(TWidgetPart::ArrowRight, wstNormal), 1);
  // The horizontal bar was never given a range; it draws a thumb over its default range 0..100.
  EXPECT_GE(drawn(TWidgetPart::ScrollThumbHorz, wstNormal), 1);  // the default range 0..100
  EXPECT_GE(drawn(TWidgetPart::SizeBox, wstNormal), 1);
  SetWidgetPainter(previous);
}

TEST_F(TScrollBarInfo, DefaultLookPixels) {
  // A popup at (100, 100), 200 x 150, both bars; the vertical thumb at the top.
  HWND w = Create(WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, Bounds(100, 100, 200, 150));
  SCROLLINFO si = Info(SIF_ALL, 0, 99, 10, 0);
  SetScrollInfo(w, SB_VERT, &si, TRUE);
  Screen().ProcessMessages();
  const int s = BarSize();
  SCROLLBARINFO sbi;
  GetScrollBarInfo(w, OBJID_VSCROLL, &sbi);
  // The bar's rectangle is in screen coordinates, and the thumb offsets are added to its top to
  // get screen rows.
  const int x = sbi.rcScrollBar.Left, top = sbi.rcScrollBar.Top;
  const int thumbTop = top + sbi.xyThumbTop, thumbBottom = top + sbi.xyThumbBottom;
  // The thumb: a raised button face.
  EXPECT_EQ(ScreenPixel(x, thumbTop), Sys(COLOR_3DLIGHT));
  EXPECT_EQ(ScreenPixel(x + 1, thumbTop + 1), Sys(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(ScreenPixel(x + s / 2, (thumbTop + thumbBottom) / 2), Sys(COLOR_BTNFACE));
  EXPECT_EQ(ScreenPixel(x + s - 1, thumbBottom - 1), Sys(COLOR_3DDKSHADOW));
  EXPECT_EQ(ScreenPixel(x + s - 2, thumbBottom - 2), Sys(COLOR_BTNSHADOW));
  // The track below it: a checker of face and highlight.
  const int y = thumbBottom + 20;
  const TColor32 a = ScreenPixel(x + 4, y), b = ScreenPixel(x + 5, y);
  EXPECT_NE(a, b);
  EXPECT_TRUE((a == Sys(COLOR_BTNFACE) && b == Sys(COLOR_BTNHIGHLIGHT)) ||
              (b == Sys(COLOR_BTNFACE) && a == Sys(COLOR_BTNHIGHLIGHT)));
  EXPECT_EQ(ScreenPixel(x + 4, y + 1), b);
  // The arrows come from the painter's marks: a dark glyph in the middle of a
  // face, the disabled one engraved.
  EXPECT_EQ(ScreenPixel(x + (s - 1) / 2, top + (s - 1) / 2), Sys(COLOR_BTNTEXT));
  EXPECT_EQ(ScreenPixel(x + s / 2, top + s - 3), Sys(COLOR_BTNFACE));
  EnableScrollBar(w, SB_HORZ, ESB_DISABLE_LTUP);
  Screen().ProcessMessages();
  // The disabled left arrow of the horizontal bar, at the bottom-left, has its glyph centre drawn
  // in shadow colour.
  EXPECT_EQ(ScreenPixel(100 + (s - 1) / 2, 100 + 150 - s + (s - 1) / 2), Sys(COLOR_BTNSHADOW));
  // The size box in the corner: plain face.
  EXPECT_EQ(ScreenPixel(100 + 200 - s / 2, 100 + 150 - s / 2), Sys(COLOR_BTNFACE));
}

}  // namespace
}  // namespace qx::test
