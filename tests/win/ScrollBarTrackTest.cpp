// Tracking window scroll bars with the pointer: clicks and drags on the arrows,
// the page areas and the thumb and the WM_VSCROLL / WM_HSCROLL codes they send,
// auto-repeat on the virtual clock, the full 32-bit thumb position, the wheel
// on a window without a handler of its own, and the scroll-bar control.
#include "WinTestSupport.h"

#include "platform/win/WidgetPainter.h"

namespace qx::test {
namespace {

struct TScrollMsg {
  UINT Message;
  UINT Code;
  int High;      // HIWORD of wParam
  int TrackPos;  // GetScrollInfo(SIF_TRACKPOS) while the message is handled
  bool operator==(const TScrollMsg&) const = default;
};

// A popup at (100, 100), 200 x 150, with a vertical bar over 0..99, page 10. Its
// handler records every WM_VSCROLL / WM_HSCROLL and moves the position as a
// classic program does.
class TScrollBarTrack : public TWinTest {
 protected:
  void SetUp() override {
    TWinTest::SetUp();
    Window = Create(WS_POPUP | WS_VISIBLE, Bounds(100, 100, 200, 150));
    SetInfo(0, 99, 10, 0);
    Handle(Window, [this](HWND h, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
      if (m != WM_VSCROLL && m != WM_HSCROLL) return std::nullopt;
      const int bar = m == WM_VSCROLL ? SB_VERT : SB_HORZ;
      SCROLLINFO si;
      si.fMask = SIF_ALL;
      GetScrollInfo(h, bar, &si);
      const UINT code = LOWORD(wp);
      Received.push_back({m, code, int(HIWORD(wp)), si.nTrackPos});
      int pos = si.nPos;
      switch (code) {
        case SB_LINEUP: --pos; break;
        case SB_LINEDOWN: ++pos; break;
        case SB_PAGEUP: pos -= int(si.nPage); break;
        case SB_PAGEDOWN: pos += int(si.nPage); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: pos = si.nTrackPos; break;
        default: break;
      }
      if (Moves) SetScrollPos(h, bar, pos, TRUE);
      return 0;
    });
    Screen().ProcessMessages();
  }
  void SetInfo(int min, int max, UINT page, int pos, int bar = SB_VERT) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = min;
    si.nMax = max;
    si.nPage = page;
    si.nPos = pos;
    SetScrollInfo(Window, bar, &si, TRUE);
  }
  SCROLLBARINFO Bar(LONG object = OBJID_VSCROLL) {
    SCROLLBARINFO sbi;
    EXPECT_TRUE(GetScrollBarInfo(Window, object, &sbi));
    return sbi;
  }
  // Screen points on the vertical bar.
  int BarX() { return Bar().rcScrollBar.Left + Bar().rcScrollBar.Width() / 2; }
  int ThumbY() { return Bar().rcScrollBar.Top + (Bar().xyThumbTop + Bar().xyThumbBottom) / 2; }
  std::vector<UINT> Codes() const {
    std::vector<UINT> out;
    for (const auto& r : Received) out.push_back(r.Code);
    return out;
  }
  size_t Count(UINT code) const {
    const std::vector<UINT> codes = Codes();
    return size_t(std::count(codes.begin(), codes.end(), code));
  }

  HWND Window = nullptr;
  bool Moves = true;
  std::vector<TScrollMsg> Received;
};

TEST_F(TScrollBarTrack, ClicksTable) {
  const int s = WidgetPainter().ScrollBarSize();
  struct TCase {
    const char* Name;
    int StartPos;
    int Y;  // window coordinates along the bar; -1: the thumb's middle
    std::vector<UINT> Codes;
    int EndPos;
  };
  const TCase cases[] = {
      {"up arrow", 50, s / 2, {SB_LINEUP, SB_ENDSCROLL}, 49},
      {"down arrow", 50, 150 - s / 2, {SB_LINEDOWN, SB_ENDSCROLL}, 51},
      {"up arrow at the top", 0, s / 2, {SB_LINEUP, SB_ENDSCROLL}, 0},
      {"page above the thumb", 50, s + 2, {SB_PAGEUP, SB_ENDSCROLL}, 40},
      {"page below the thumb", 50, 150 - s - 2, {SB_PAGEDOWN, SB_ENDSCROLL}, 60},
      {"the thumb, not moved", 50, -1, {SB_THUMBPOSITION, SB_ENDSCROLL}, 50},
  };
  for (const auto& t : cases) {
    SetScrollPos(Window, SB_VERT, t.StartPos, TRUE);
    Received.clear();
    const int y = t.Y < 0 ? ThumbY() : 100 + t.Y;
    Screen().Click(BarX(), y);
    EXPECT_EQ(Codes(), t.Codes) << t.Name;
    EXPECT_EQ(GetScrollPos(Window, SB_VERT), t.EndPos) << t.Name;
    EXPECT_EQ(GetCapture(), nullptr) << t.Name;
  }
  // A disabled arrow does nothing; the page area still works.
  EnableScrollBar(Window, SB_VERT, ESB_DISABLE_UP);
  Received.clear();
  Screen().Click(BarX(), 100 + s / 2);
  EXPECT_TRUE(Received.empty());
  // A disabled bar has no thumb and no page areas.
  EnableScrollBar(Window, SB_VERT, ESB_DISABLE_BOTH);
  Screen().Click(BarX(), 175);
  EXPECT_TRUE(Received.empty());
}

TEST_F(TScrollBarTrack, DraggingTheThumbTable) {
  // Track 118 pixels, thumb 11: 107 pixels of travel stand for positions 0..90.
  struct TCase {
    const char* Name;
    int Dy;
    int Pos;
  };
  const TCase cases[] = {
      {"a little", 12, 10},
      {"half way", 53, 45},
      {"past the end", 400, 90},
      {"back above the start", -50, 0},
  };
  for (const auto& t : cases) {
    SetScrollPos(Window, SB_VERT, 0, TRUE);
    Received.clear();
    const int x = BarX(), y = ThumbY();
    Screen().MoveMouse(x, y);
    Screen().OnIdle([=] { Headless().MoveMouse(x, y + t.Dy / 2); });
    Screen().OnIdle([=, window = Window] {
      // Held: the window has the capture while the thumb is dragged.
      EXPECT_EQ(GetCapture(), window);
      Headless().MoveMouse(x, y + t.Dy);
    });
    Screen().OnIdle([] { Headless().Release(); });
    Screen().Press();
    ASSERT_GE(Received.size(), 2u) << t.Name;
    for (size_t i = 0; i + 2 < Received.size(); ++i) {
      EXPECT_EQ(Received[i].Code, SB_THUMBTRACK) << t.Name;
      EXPECT_EQ(Received[i].High, Received[i].TrackPos) << t.Name;
    }
    const TScrollMsg& position = Received[Received.size() - 2];
    if (t.Pos != 0) {
      EXPECT_EQ(Received[Received.size() - 3].TrackPos, t.Pos) << t.Name;
    }
    EXPECT_EQ(position, (TScrollMsg{WM_VSCROLL, SB_THUMBPOSITION, t.Pos, t.Pos})) << t.Name;
    EXPECT_EQ(Received.back().Code, SB_ENDSCROLL) << t.Name;
    EXPECT_EQ(GetScrollPos(Window, SB_VERT), t.Pos) << t.Name;
  }
}

TEST_F(TScrollBarTrack, ThumbPositionsBeyondSixteenBits) {
  SetInfo(0, 1000000, 1000, 0);
  const int x = BarX(), y = ThumbY();
  Screen().MoveMouse(x, y);
  Screen().OnIdle([=] { Headless().MoveMouse(x, y + 60); });
  Screen().OnIdle([] { Headless().Release(); });
  Screen().Press();
  ASSERT_EQ(Codes(), (std::vector<UINT>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  const int full = Received[0].TrackPos;
  EXPECT_GT(full, 0xFFFF);
  EXPECT_EQ(Received[0].High, full & 0xFFFF);  // HIWORD keeps the low 16 bits for callers that read it
  EXPECT_EQ(Received[1].TrackPos, full);
  EXPECT_EQ(GetScrollPos(Window, SB_VERT), full);
  // Not dragging any more: the track position is the position again.
  SCROLLINFO si;
  si.fMask = SIF_TRACKPOS;
  GetScrollInfo(Window, SB_VERT, &si);
  EXPECT_EQ(si.nTrackPos, full);
}

TEST_F(TScrollBarTrack, HeldArrowRepeatsOnTheClock) {
  Moves = false;  // the position stays, so the arrow stays pressed under the pointer
  SetScrollPos(Window, SB_VERT, 50, TRUE);
  std::vector<size_t> seen;
  auto step = [&](uint64_t ms) {
    Screen().OnIdle([&, ms] {
      seen.push_back(Count(SB_LINEDOWN));
      Headless().Backend().Advance(ms);
    });
  };
  step(199);  // the first delay is not over
  step(1);    // first repeat
  step(49);
  step(1);    // then one every repeat interval
  step(100);  // a long wait fires once: timers do not pile up
  Screen().OnIdle([&] {
    seen.push_back(Count(SB_LINEDOWN));
    Headless().Release();
  });
  Screen().MoveMouse(BarX(), 250 - 4);
  Screen().Press();
  EXPECT_EQ(seen, (std::vector<size_t>{1, 1, 2, 2, 3, 4}));
  EXPECT_EQ(Received.back().Code, SB_ENDSCROLL);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TScrollBarTrack, PageRepeatStopsWhenTheThumbReachesThePointer) {
  // The thumb (11 pixels) starts at the top of the track; two pages down it covers y 50.
  std::vector<int> pressedState;
  for (int i = 0; i < 4; ++i) {
    Screen().OnIdle([&] {
      pressedState.push_back(int(Bar().rgstate[4] & STATE_SYSTEM_PRESSED));
      Headless().Backend().Advance(200);
    });
  }
  Screen().OnIdle([] { Headless().Release(); });
  Screen().MoveMouse(BarX(), 150);
  Screen().Press();
  EXPECT_EQ(Count(SB_PAGEDOWN), 2u);
  EXPECT_EQ(GetScrollPos(Window, SB_VERT), 20);
  // Pressed while the page area was under the pointer, not once the thumb got there.
  EXPECT_EQ(pressedState, (std::vector<int>{STATE_SYSTEM_PRESSED, 0, 0, 0}));
}

TEST_F(TScrollBarTrack, PressedPageAreaIsDrawnDark) {
  TColor32 held = 0, after = 0;
  const int x = BarX();
  Screen().OnIdle([&] {
    held = Headless().ScreenPixel(x, 220);
    Headless().Release();
  });
  Moves = false;
  Screen().MoveMouse(x, 220);
  Screen().Press();
  after = ScreenPixel(x, 220);
  EXPECT_EQ(held, Color32(TColor(GetSysColor(COLOR_3DDKSHADOW))));
  EXPECT_NE(after, held);
}

TEST_F(TScrollBarTrack, WindowDestroyedWhileTrackingEndsTheLoop) {
  Handle(Window, [](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (m == WM_VSCROLL) DestroyWindow(h);
    return std::nullopt;
  });
  Screen().MoveMouse(BarX(), 245);
  Screen().Press();
  EXPECT_FALSE(IsWindow(Window));
  EXPECT_EQ(GetCapture(), nullptr);
  Screen().Release();
}

TEST_F(TScrollBarTrack, HorizontalBarSendsHScroll) {
  SetInfo(0, 49, 5, 10, SB_HORZ);
  SCROLLBARINFO sbi = Bar(OBJID_HSCROLL);
  const int y = sbi.rcScrollBar.Top + 4;
  Screen().Click(sbi.rcScrollBar.Left + 3, y);
  Screen().Click(sbi.rcScrollBar.Right - 3, y);
  ASSERT_EQ(Received.size(), 4u);
  EXPECT_EQ(Received[0].Message, UINT(WM_HSCROLL));
  EXPECT_EQ(Codes(), (std::vector<UINT>{SB_LINELEFT, SB_ENDSCROLL, SB_LINERIGHT, SB_ENDSCROLL}));
  EXPECT_EQ(GetScrollPos(Window, SB_HORZ), 10);
}

TEST_F(TScrollBarTrack, WheelScrollsAWindowWithoutAHandlerTable) {
  HWND child = Create(WS_CHILD | WS_VISIBLE, Bounds(0, 0, 50, 50), Window);
  struct TCase {
    const char* Name;
    HWND Focus;
    std::vector<int> Deltas;
    bool Horizontal;
    UINT Lines;  // SPI_SETWHEELSCROLLLINES
    std::vector<TScrollMsg> Expect;
  };
  const TScrollMsg up{WM_VSCROLL, SB_LINEUP, 0, 50};
  auto down = [](int at) { return TScrollMsg{WM_VSCROLL, SB_LINEDOWN, 0, at}; };
  const TCase cases[] = {
      {"a notch away: lines up", Window, {120}, false, 3, {up, {WM_VSCROLL, SB_LINEUP, 0, 49}, {WM_VSCROLL, SB_LINEUP, 0, 48}, {WM_VSCROLL, SB_ENDSCROLL, 0, 47}}},
      {"a notch towards: lines down", Window, {-120}, false, 1, {down(50), {WM_VSCROLL, SB_ENDSCROLL, 0, 51}}},
      {"half notches add up", Window, {-60, -60}, false, 1, {down(50), {WM_VSCROLL, SB_ENDSCROLL, 0, 51}}},
      {"page scrolling", Window, {-120}, false, WHEEL_PAGESCROLL, {{WM_VSCROLL, SB_PAGEDOWN, 0, 50}, {WM_VSCROLL, SB_ENDSCROLL, 0, 60}}},
      {"a child without a bar passes it up", child, {120}, false, 1, {up, {WM_VSCROLL, SB_ENDSCROLL, 0, 49}}},
      {"the sideways wheel: three characters a notch", Window, {120}, true, 1,
       {{WM_HSCROLL, SB_LINERIGHT, 0, 10}, {WM_HSCROLL, SB_LINERIGHT, 0, 11}, {WM_HSCROLL, SB_LINERIGHT, 0, 12},
        {WM_HSCROLL, SB_ENDSCROLL, 0, 13}}},
  };
  SetInfo(0, 49, 5, 10, SB_HORZ);
  for (const auto& t : cases) {
    SetScrollPos(Window, SB_VERT, 50, TRUE);
    SetScrollPos(Window, SB_HORZ, 10, TRUE);
    SystemParametersInfo(SPI_SETWHEELSCROLLLINES, t.Lines, nullptr, 0);
    SetFocus(t.Focus);
    Received.clear();
    for (int d : t.Deltas) Screen().Wheel(d, t.Horizontal);
    EXPECT_EQ(Received, t.Expect) << t.Name;
  }
  // A window with no bar to scroll leaves the wheel alone.
  SetInfo(0, 9, 10, 0);
  ShowScrollBar(Window, SB_HORZ, FALSE);
  SetFocus(Window);
  Received.clear();
  Screen().Wheel(-120);
  EXPECT_TRUE(Received.empty());
}

TEST_F(TScrollBarTrack, ScrollBarControlTellsItsParent) {
  HWND bar = CreateWindowEx(0, u"ScrollBar", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | SBS_VERT, 20, 20, 16, 100,
                            Window, nullptr, nullptr, nullptr);
  ASSERT_NE(bar, nullptr);
  SCROLLINFO si;
  si.fMask = SIF_ALL;
  si.nMax = 20;
  si.nPage = 5;
  si.nPos = 3;
  EXPECT_EQ(SetScrollInfo(bar, SB_CTL, &si, TRUE), 3);
  std::vector<std::pair<UINT, LPARAM>> got;
  Handle(Window, [&](HWND, UINT m, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (m == WM_VSCROLL) got.emplace_back(LOWORD(wp), lp);
    return std::nullopt;
  });
  Screen().Click(100 + 28, 100 + 20 + 96);  // the bottom arrow
  EXPECT_EQ(GetFocus(), bar);
  Screen().KeyPress(VK_HOME);
  Screen().KeyPress(VK_NEXT);
  const LPARAM self = LPARAM(IdFromHandle(bar));
  const std::vector<std::pair<UINT, LPARAM>> expect = {{SB_LINEDOWN, self}, {SB_ENDSCROLL, self}, {SB_TOP, self},
                                                       {SB_ENDSCROLL, self}, {SB_PAGEDOWN, self}, {SB_ENDSCROLL, self}};
  EXPECT_EQ(got, expect);
  SCROLLBARINFO sbi;
  EXPECT_TRUE(GetScrollBarInfo(bar, OBJID_CLIENT, &sbi));
  EXPECT_EQ(sbi.rcScrollBar, Rect(120, 120, 136, 220));
  EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_BOTH));
  EXPECT_FALSE(IsWindowEnabled(bar));
}

}  // namespace
}  // namespace qx::test
