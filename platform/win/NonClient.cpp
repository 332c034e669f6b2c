// The default non-client protocol: hit testing of the frame and caption, the
// plain default frame painting, min/max information, and the modal loops of
// an interactive move or size and of a pressed caption button.
#include <algorithm>

#include "platform/gfx/Text.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Gdi.h"
#include "platform/win/WindowSystem.h"
#include "platform/win/detail/ScrollBars.h"

namespace qx {

using namespace detail;

namespace {

// Gives one border width per window, chosen in priority order: a sizing frame beats a dialog
// frame, which beats a thin border, and no border style gives 0. The X metric serves both axes,
// because each fixed metric pair here returns the same value for X and Y.
int FrameThickness(DWORD style, DWORD exStyle) {
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return GetSystemMetrics(SM_CXDLGFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
  return 0;
}

// Both bits of WS_CAPTION (WS_BORDER and WS_DLGFRAME) must be set, so a window with only a border
// or only a dialog frame has no caption.
bool HasCaption(const TWnd* w) { return (w->Style & WS_CAPTION) == WS_CAPTION; }

int CaptionHeight(const TWnd* w) {
  return GetSystemMetrics((w->ExStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int ButtonWidth(const TWnd* w) {
  return GetSystemMetrics((w->ExStyle & WS_EX_TOOLWINDOW) ? SM_CXSMSIZE : SM_CXSIZE);
}

// The caption buttons, right to left: their hit codes and rectangles (window coordinates).
struct TCaptionButton {
  // One of HTCLOSE, HTMAXBUTTON or HTMINBUTTON, which DefaultHitTest returns and
  // RunButtonTrackLoop turns into a system command.
  int Hit;
  // The button's rectangle, one caption tall and starting at the frame's inner top edge.
  TRect Rect;
};

// Buttons are laid out leftward from the frame's inner right edge. With f = 4 and bw = 36 on a
// window 300 wide, close spans 260..296, maximise 224..260 and minimise 188..224. Tool windows get
// only close, while either box style adds both maximise and minimise. The last element is the
// leftmost button, which DefaultFramePaint uses to end the title text.
std::vector<TCaptionButton> CaptionButtons(const TWnd* w) {
  std::vector<TCaptionButton> buttons;
  if (!HasCaption(w) || !(w->Style & WS_SYSMENU)) return buttons;
  int f = FrameThickness(w->Style, w->ExStyle);
  int ch = CaptionHeight(w);
  int bw = ButtonWidth(w);
  int right = w->Rect.Width() - f;
  buttons.push_back({HTCLOSE, Rect(right - bw, f, right, f + ch)});
  right -= bw;
  if (!(w->ExStyle & WS_EX_TOOLWINDOW) && (w->Style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
    buttons.push_back({HTMAXBUTTON, Rect(right - bw, f, right, f + ch)});
    right -= bw;
    buttons.push_back({HTMINBUTTON, Rect(right - bw, f, right, f + ch)});
  }
  return buttons;
}

// Creates and deletes a brush on each call, and skips empty rectangles.
void Fill(HDC dc, const TRect& r, TColor color) {
  if (r.IsEmpty()) return;
  HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(color)));
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

}  // namespace

namespace detail {

// The tests run in order: outside, client, minimised, border strip, scroll bars, caption. A
// minimised window answers HTCAPTION for every point outside its client area.
int DefaultHitTest(TWnd* w, TPoint screen) {
  TRect r = ScreenRect(w);
  if (!r.Contains(screen)) return HTNOWHERE;
  TPoint p{screen.X - r.Left, screen.Y - r.Top};
  if (w->Client.Contains(p)) return HTCLIENT;
  if (w->Style & WS_MINIMIZE) return HTCAPTION;
  int W = r.Width(), H = r.Height();
  int f = FrameThickness(w->Style, w->ExStyle);
  // The frame is a strip f wide on each side of the window, so with f = 0 no point lies in it.
  bool inBorder = p.X < f || p.X >= W - f || p.Y < f || p.Y >= H - f;
  if (inBorder) {
    // Only a sizable window that is not maximised reports edge and corner codes.
    if (!(w->Style & WS_THICKFRAME) || (w->Style & WS_MAXIMIZE)) return HTBORDER;
    // Corner zones run caption height plus frame along each edge. With f = 4 the zone is 27
    // pixels, so on a 300 x 200 window the point (10,2) gives HTTOPLEFT and (150,2) gives HTTOP.
    int corner = GetSystemMetrics(SM_CYCAPTION) + f;
    if (p.Y < f) return p.X < corner ? HTTOPLEFT : p.X >= W - corner ? HTTOPRIGHT : HTTOP;
    if (p.Y >= H - f) return p.X < corner ? HTBOTTOMLEFT : p.X >= W - corner ? HTBOTTOMRIGHT : HTBOTTOM;
    if (p.X < f) return p.Y < corner ? HTTOPLEFT : p.Y >= H - corner ? HTBOTTOMLEFT : HTLEFT;
    return p.Y < corner ? HTTOPRIGHT : p.Y >= H - corner ? HTBOTTOMRIGHT : HTRIGHT;
  }
  if (int bar = ScrollBarHitTest(w, p)) return bar;
  if (HasCaption(w)) {
    int ch = CaptionHeight(w);
    if (p.Y >= f && p.Y < f + ch) {
      for (const auto& b : CaptionButtons(w)) {
        if (b.Rect.Contains(p)) return b.Hit;
      }
      // The system-menu spot is a square ch wide at the caption's left end, and only non-tool
      // windows with WS_SYSMENU have it.
      if ((w->Style & WS_SYSMENU) && !(w->ExStyle & WS_EX_TOOLWINDOW) && p.X >= f && p.X < f + ch) return HTSYSMENU;
      return HTCAPTION;
    }
  }
  // Any other non-client pixel, such as one below the caption but outside the client area, falls
  // through to HTBORDER.
  return HTBORDER;
}

// Paints in window coordinates in this order: the frame area (window minus client) in button face,
// a one-pixel dark outline when there is a frame, the sunken client edge, the caption with its
// glyphs and title, and finally the scroll bars on top. SaveDC and RestoreDC leave the caller's DC
// state as it was.
void DefaultFramePaint(TWnd* w, HDC dc) {
  int W = w->Rect.Width(), H = w->Rect.Height();
  TRect c = w->Client;
  if (c == Bounds(0, 0, W, H)) return;
  int saved = SaveDC(dc);
  TRegion frame(Bounds(0, 0, W, H));
  frame.Subtract(c);
  for (const TRect& r : frame.Rects()) Fill(dc, r, clBtnFace);
  int f = FrameThickness(w->Style, w->ExStyle);
  if (f > 0) {
    HBRUSH outline = CreateSolidBrush(COLORREF(ColorToRGB(cl3DDkShadow)));
    TRect all = Bounds(0, 0, W, H);
    FrameRect(dc, &all, outline);
    DeleteObject(outline);
  }
  if (w->ExStyle & WS_EX_CLIENTEDGE) {
    int e = GetSystemMetrics(SM_CXEDGE);
    TRect edge = c;
    edge.Inflate(e, e);
    // The edge lines sit SM_CXEDGE pixels outside the client area, one pixel each: shadow on the
    // top and left, highlight on the bottom and right.
    Fill(dc, Rect(edge.Left, edge.Top, edge.Right, edge.Top + 1), clBtnShadow);
    Fill(dc, Rect(edge.Left, edge.Top, edge.Left + 1, edge.Bottom), clBtnShadow);
    Fill(dc, Rect(edge.Left, edge.Bottom - 1, edge.Right, edge.Bottom), clBtnHighlight);
    Fill(dc, Rect(edge.Right - 1, edge.Top, edge.Right, edge.Bottom), clBtnHighlight);
  }
  if (HasCaption(w)) {
    TWnd* top = TopLevelOf(w);
    // The caption is drawn active only when the application is active and the focus state's active
    // window is this window's top-level window.
    bool active = FocusState().AppActive() && FocusState().Active() == top->Handle;
    int ch = CaptionHeight(w);
    TRect cap = Rect(f, f, W - f, f + ch);
    Fill(dc, cap, active ? clActiveCaption : clInactiveCaption);
    TColor glyph = active ? clCaptionText : clInactiveCaptionText;
    HPEN pen = CreatePen(PS_SOLID, 1, COLORREF(ColorToRGB(glyph)));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    for (const auto& b : CaptionButtons(w)) {
      TRect g = b.Rect;
      // Shrinks each button to a glyph box centred in it. A 36 x 23 button is inset by 13
      // horizontally and 6 vertically, leaving a 10 x 11 box.
      g.Inflate(-(g.Width() / 2 - 5), -(g.Height() / 2 - 5));
      switch (b.Hit) {
        case HTCLOSE:
          Line(dc, g.Left, g.Top, g.Right, g.Bottom);
          Line(dc, g.Right - 1, g.Top, g.Left - 1, g.Bottom);
          break;
        case HTMAXBUTTON: {
          HBRUSH brush = CreateSolidBrush(COLORREF(ColorToRGB(glyph)));
          FrameRect(dc, &g, brush);
          DeleteObject(brush);
          break;
        }
        // The minimise glyph is a single line along the bottom of the box.
        default: Line(dc, g.Left, g.Bottom - 1, g.Right, g.Bottom - 1); break;
      }
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    TRect text = cap;
    text.Left += 6;
    auto buttons = CaptionButtons(w);
    // The title starts 6 pixels in and stops 2 pixels left of the leftmost button, which
    // CaptionButtons pushed last.
    if (!buttons.empty()) text.Right = buttons.back().Rect.Left - 2;
    if (!w->Text.empty() && text.Width() > 0) {
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, COLORREF(ColorToRGB(glyph)));
      DrawText(dc, w->Text, &text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  PaintScrollBars(w, dc);
  RestoreDC(dc, saved);
}

}  // namespace detail

namespace {

// Defaults that a WM_GETMINMAXINFO handler may change: the maximised size and position fill the
// work area from WorkAreaFor, and the tracking limits come from the fixed metrics.
MINMAXINFO DefaultMinMax(TWnd* w) {
  MINMAXINFO info;
  TRect work = WorkAreaFor(w);
  info.ptMaxSize = {work.Width(), work.Height()};
  info.ptMaxPosition = {work.Left, work.Top};
  info.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  info.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return info;
}

// Relies on WMSZ_LEFT..WMSZ_BOTTOMRIGHT and HTLEFT..HTBOTTOMRIGHT running in the same order, so a
// constant offset maps, for example, WMSZ_TOPLEFT to HTTOPLEFT.
int HitOfEdge(WPARAM edge) { return int(edge) - int(WMSZ_LEFT) + HTLEFT; }

}  // namespace

namespace detail {

// A modal loop for SC_MOVE and SC_SIZE. Top-level windows are offered to the back end first.
// Otherwise the loop captures the mouse, pumps messages itself, and recomputes each new rectangle
// from the original one plus the total pointer offset from start. It ends on button up, Enter
// (keep), Escape (restore), WM_QUIT, lost capture, a change of move-size window, or destruction.
void RunMoveSizeLoop(TWnd* w, UINT command, TPoint start) {
  auto& focus = FocusState();
  HWND h = w->Handle;
  bool sizing = (command & 0xFFF0) == SC_SIZE;
  // For SC_SIZE the low four bits carry the WMSZ edge, and any value outside the WMSZ range
  // becomes bottom-right.
  WPARAM edge = sizing ? (command & 0x000F) : 0;
  if (sizing && (edge < WMSZ_LEFT || edge > WMSZ_BOTTOMRIGHT)) edge = WMSZ_BOTTOMRIGHT;
  if (w->Style & WS_MAXIMIZE) return;  // a maximised window neither moves nor sizes
  if (sizing && !(w->Style & WS_THICKFRAME)) return;
  int hit = sizing ? HitOfEdge(edge) : HTCAPTION;
  if (IsTopLevel(w) && Backend().BeginSystemMoveSize(h, hit, start)) return;  // the window manager runs it

  MINMAXINFO info = DefaultMinMax(w);
  SendTo(w, WM_GETMINMAXINFO, 0, LPARAM(&info));
  // The handler may destroy the window, so the handle is looked up again after every SendTo in
  // this loop.
  if (!(w = Wnd(h))) return;
  // Registers the loop's window. The check at the top of the loop ends the loop when other code
  // clears or replaces it.
  focus.SetMoveSizeWindow(h);
  SetCapture(h);
  SendTo(w, WM_ENTERSIZEMOVE, 0, 0);
  const TRect original = w->Rect;  // parent client coordinates
  TRect current = original;
  bool cancelled = false;
  for (;;) {
    if (!Wnd(h) || focus.MoveSizeWindow() != h || GetCapture() != h) break;
    MSG msg;
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (!got) {
      // WM_QUIT is posted again so that the outer message loop still sees it after this one
      // returns.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (got == -1) break;
    if (msg.message == WM_LBUTTONUP) break;
    if (msg.message == WM_KEYDOWN && (msg.wParam == VK_ESCAPE || msg.wParam == VK_RETURN)) {
      cancelled = msg.wParam == VK_ESCAPE;
      break;
    }
    if (msg.message == WM_MOUSEMOVE && msg.hwnd == h) {
      if (!(w = Wnd(h))) break;
      int dx = msg.pt.X - start.X, dy = msg.pt.Y - start.Y;
      TRect r = original;
      if (!sizing) {
        r.Offset(dx, dy);
        TRect screen = r;
        // WM_MOVING works in screen coordinates, so a child's rectangle is moved from parent
        // client coordinates to screen coordinates here and back after the handler has adjusted
        // it.
        if (w->Parent) {
          TPoint o = ClientOrigin(w->Parent);
          screen.Offset(o.X, o.Y);
        }
        SendTo(w, WM_MOVING, 0, LPARAM(&screen));
        if (!(w = Wnd(h))) break;
        if (w->Parent) {
          TPoint o = ClientOrigin(w->Parent);
          screen.Offset(-o.X, -o.Y);
        }
        r = screen;
      } else {
        bool left = edge == WMSZ_LEFT || edge == WMSZ_TOPLEFT || edge == WMSZ_BOTTOMLEFT;
        bool right = edge == WMSZ_RIGHT || edge == WMSZ_TOPRIGHT || edge == WMSZ_BOTTOMRIGHT;
        bool topEdge = edge == WMSZ_TOP || edge == WMSZ_TOPLEFT || edge == WMSZ_TOPRIGHT;
        bool bottom = edge == WMSZ_BOTTOM || edge == WMSZ_BOTTOMLEFT || edge == WMSZ_BOTTOMRIGHT;
        // The upper bound max(min, max) keeps std::clamp's requirement lo <= hi even when a
        // handler sets a max track size below the min.
        auto clampW = [&](int v) { return std::clamp(v, info.ptMinTrackSize.X, std::max(info.ptMinTrackSize.X, info.ptMaxTrackSize.X)); };
        auto clampH = [&](int v) { return std::clamp(v, info.ptMinTrackSize.Y, std::max(info.ptMinTrackSize.Y, info.ptMaxTrackSize.Y)); };
        // Example with a min track width of 136: a window 300 wide whose left edge is dragged
        // right by 200 gives 300 - 200 = 100, clamped to 136, so Left = Right - 136 and the right
        // edge stays put.
        if (left) r.Left = r.Right - clampW(original.Width() - dx);
        if (right) r.Right = r.Left + clampW(original.Width() + dx);
        if (topEdge) r.Top = r.Bottom - clampH(original.Height() - dy);
        if (bottom) r.Bottom = r.Top + clampH(original.Height() + dy);
        SendTo(w, WM_SIZING, edge, LPARAM(&r));
        if (!(w = Wnd(h))) break;
      }
      // The window is moved only when the rectangle changed, and then repainted at once.
      if (r != current) {
        current = r;
        SetWindowPos(h, nullptr, r.Left, r.Top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(h);
      }
      continue;
    }
    // Mouse input for this window and all keyboard messages are swallowed. Everything else,
    // including other windows' mouse input, is dispatched as usual.
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd == h) continue;
    if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (focus.MoveSizeWindow() == h) focus.SetMoveSizeWindow(nullptr);
  // Escape puts back the rectangle taken before the first move.
  if (cancelled && Wnd(h)) {
    SetWindowPos(h, nullptr, original.Left, original.Top, original.Width(), original.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (GetCapture() == h) ReleaseCapture();
  if (TWnd* again = Wnd(h)) SendTo(again, WM_EXITSIZEMOVE, 0, 0);
}

// While the button is held, the loop tracks whether the pointer is still over the same caption
// button by running DefaultHitTest on each move. A release over the button sends the matching
// WM_SYSCOMMAND, and a release anywhere else sends nothing. inside starts true, so a press and
// release with no move in between counts.
void RunButtonTrackLoop(TWnd* w, int hit) {
  HWND h = w->Handle;
  SetCapture(h);
  bool inside = true;
  for (;;) {
    if (!Wnd(h) || GetCapture() != h) return;
    MSG msg;
    BOOL got = GetMessage(&msg, nullptr, 0, 0);
    if (!got) {
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (got == -1) return;
    if ((msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) && msg.hwnd == h) {
      TWnd* cur = Wnd(h);
      if (!cur) return;
      inside = DefaultHitTest(cur, msg.pt) == hit;
      if (msg.message == WM_LBUTTONUP) break;
      continue;
    }
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST && msg.hwnd == h) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  if (GetCapture() == h) ReleaseCapture();
  TWnd* cur = Wnd(h);
  if (!cur || !inside) return;
  // The maximise button sends SC_RESTORE when the window is already maximised, and hit codes other
  // than the three buttons map to 0, which sends nothing.
  UINT command = hit == HTCLOSE      ? SC_CLOSE
                 : hit == HTMINBUTTON ? SC_MINIMIZE
                 : hit == HTMAXBUTTON ? ((cur->Style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE)
                                      : 0;
  TPoint pt = PointerState().Position();
  if (command) SendTo(cur, WM_SYSCOMMAND, command, MAKELPARAM(pt.X, pt.Y));
}

// Gives the rest of the window system the same MINMAXINFO defaults that the move and size loop
// starts from.
MINMAXINFO DefaultMinMaxInfo(TWnd* w) { return DefaultMinMax(w); }

}  // namespace detail

}  // namespace qx
