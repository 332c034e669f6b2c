// Scrolling containers: TControlScrollBar (one axis: range, position, line
// step), TScrollingWinControl (ranges from the children, the window's scroll
// bars, scroll messages, the wheel, scrolling a control into view) and
// TScrollBox.
#include <climits>

#include "platform/vcl/Forms.h"
#include "platform/win/WidgetPainter.h"

namespace qx {

namespace {

int ClampInt(int64_t v, int lo, int hi) { return int(v < lo ? lo : v > hi ? hi : v); }

// The width of a vertical bar and the height of a horizontal one: what the
// window system lays the bars out with.
int BarWidth() { return WidgetPainter().ScrollBarSize(); }
int BarHeight() { return WidgetPainter().ScrollBarSize(); }

}  // namespace

// ---------------------------------------------------------------------------
// TControlScrollBar

TControlScrollBar::TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind)
    : FControl(control), FKind(kind) {}

TPersistent* TControlScrollBar::GetOwner() const { return FControl; }

void TControlScrollBar::Assign(TPersistent* source) {
  auto* other = dynamic_cast<TControlScrollBar*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  FIncrement = other->FIncrement;
  FTracking = other->FTracking;
  FMargin = other->FMargin;
  FSmooth = other->FSmooth;
  FButtonSize = other->FButtonSize;
  FSize = other->FSize;
  FThumbSize = other->FThumbSize;
  FStyle = other->FStyle;
  FColor = other->FColor;
  FParentColor = other->FParentColor;
  FVisible = other->FVisible;
  // The range turns AutoScroll off only when the source's container does not compute its own.
  if (other->FControl->AutoScroll()) DoSetRange(other->FRange);
  else SetRange(other->FRange);
  SetPosition(other->FPosition);
}

int TControlScrollBar::Bar() const { return FKind == sbVertical ? SB_VERT : SB_HORZ; }

bool TControlScrollBar::IsScrollBarVisible() const {
  if (!FControl->HandleAllocated()) return false;
  const DWORD style = DWORD(GetWindowLong(FControl->Handle(), GWL_STYLE));
  return (style & (FKind == sbVertical ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

int TControlScrollBar::ClientSize() const {
  return FKind == sbVertical ? FControl->ClientHeight() : FControl->ClientWidth();
}

void TControlScrollBar::SetRange(int value) {
  if (FControl->ComponentState().Contains(csReading)) FControl->FAutoScrollRead = true;
  FControl->FAutoScroll = false;
  DoSetRange(value);
}

void TControlScrollBar::DoSetRange(int value) {
  value = ClampInt(value, 0, kMaxControlCoord);
  if (value == FRange) return;
  FRange = value;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int value) {
  if (FControl->ComponentState().Contains(csReading)) {
    // Read as written: the children were written where this position put them.
    FPosition = ClampInt(value, 0, kMaxControlCoord);
    return;
  }
  value = ClampInt(value, 0, FCalcRange);
  if (value != FPosition) {
    const int old = FPosition;
    FPosition = value;
    if (FKind == sbHorizontal) FControl->ScrollBy(old - value, 0);
    else FControl->ScrollBy(0, old - value);
  }
  if (FControl->HandleAllocated() && GetScrollPos(FControl->Handle(), Bar()) != FPosition)
    SetScrollPos(FControl->Handle(), Bar(), FPosition, TRUE);
}

void TControlScrollBar::SetIncrement(TScrollBarInc value) { FIncrement = ClampInt(value, 1, kMaxScrollBarInc); }

void TControlScrollBar::SetVisible(bool value) {
  if (value == FVisible) return;
  FVisible = value;
  FControl->CalcAutoRange();
}

void TControlScrollBar::SetMargin(int value) {
  value = ClampInt(value, 0, 65535);
  if (value == FMargin) return;
  FMargin = value;
  FControl->CalcAutoRange();
}

void TControlScrollBar::SetSmooth(bool value) {
  if (value == FSmooth) return;
  FSmooth = value;
  FControl->UpdateScrollBars();
}

void TControlScrollBar::SetColor(TColor value) {
  FColor = value;
  FParentColor = false;
}

void TControlScrollBar::SetParentColor(bool value) {
  FParentColor = value;
  if (value) FColor = clBtnHighlight;
}

int TControlScrollBar::ThumbPosition(WPARAM wParam) const {
  // The message carries 16 bits; the window's bar keeps the whole position
  // while the thumb is dragged. Its low 16 bits must agree with the message,
  // so a message sent by other code is taken as it stands.
  const int pos16 = HIWORD(wParam);
  if (FControl->HandleAllocated()) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_TRACKPOS;
    if (GetScrollInfo(FControl->Handle(), Bar(), &info) && (info.nTrackPos & 0xFFFF) == pos16) return info.nTrackPos;
  }
  return pos16;
}

void TControlScrollBar::ScrollMessage(const TMessage& m) {
  const int64_t pos = FPosition;
  switch (LOWORD(m.WParam)) {
    case SB_LINEUP: SetPosition(ClampInt(pos - FIncrement, 0, INT_MAX)); break;
    case SB_LINEDOWN: SetPosition(ClampInt(pos + FIncrement, 0, INT_MAX)); break;
    case SB_PAGEUP: SetPosition(ClampInt(pos - ClientSize(), 0, INT_MAX)); break;
    case SB_PAGEDOWN: SetPosition(ClampInt(pos + ClientSize(), 0, INT_MAX)); break;
    case SB_THUMBPOSITION: SetPosition(ThumbPosition(m.WParam)); break;
    case SB_THUMBTRACK:
      if (FTracking) SetPosition(ThumbPosition(m.WParam));
      break;
    case SB_TOP: SetPosition(0); break;
    case SB_BOTTOM: SetPosition(FCalcRange); break;
    default: break;  // SB_ENDSCROLL
  }
}

// ---------------------------------------------------------------------------
// TScrollingWinControl

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner),
      FHorzScrollBar(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      FVertScrollBar(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::SetAutoScroll(bool value) {
  if (ComponentState().Contains(csReading)) FAutoScrollRead = true;
  if (value == FAutoScroll) return;
  FAutoScroll = value;
  if (value) {
    CalcAutoRange();
    return;
  }
  FHorzScrollBar->DoSetRange(0);
  FVertScrollBar->DoSetRange(0);
}

int TScrollingWinControl::BareClientWidth() const {
  return ClientWidth() + (FVertScrollBar->IsScrollBarVisible() ? BarWidth() : 0);
}

void TScrollingWinControl::SetBareClientWidth(int value) {
  SetClientWidth(value - (FVertScrollBar->IsScrollBarVisible() ? BarWidth() : 0));
}

int TScrollingWinControl::BareClientHeight() const {
  return ClientHeight() + (FHorzScrollBar->IsScrollBarVisible() ? BarHeight() : 0);
}

void TScrollingWinControl::SetBareClientHeight(int value) {
  SetClientHeight(value - (FHorzScrollBar->IsScrollBarVisible() ? BarHeight() : 0));
}

void TScrollingWinControl::EnableAutoRange() {
  if (FAutoRangeLevel > 0 && --FAutoRangeLevel == 0) CalcAutoRange();
}

int TScrollingWinControl::AutoRange(TControlScrollBar* bar) const {
  if (!bar->Visible()) return 0;
  const bool horz = bar->Kind() == sbHorizontal;
  const TAlign nearSide = horz ? alLeft : alTop;
  const TAlign farSide = horz ? alRight : alBottom;
  const TAnchorKind nearAnchor = horz ? akLeft : akTop;
  const TAnchorKind farAnchor = horz ? akRight : akBottom;
  int64_t extent = 0, farAligned = 0;
  auto take = [&](const TControl* c) {
    if (!c->Visible()) return;
    const TAlign align = c->Align();
    if (align == farSide) {
      farAligned += horz ? c->Width() : c->Height();
      return;
    }
    if (align != alNone && align != nearSide) return;
    // Children held to the far edge or stretched with the container follow
    // its size; they do not make it scroll.
    if (align == alNone && (!c->Anchors().Contains(nearAnchor) || c->Anchors().Contains(farAnchor))) return;
    const int64_t end = int64_t(bar->Position()) + (horz ? int64_t(c->Left()) + c->Width()
                                                          : int64_t(c->Top()) + c->Height());
    extent = std::max(extent, end);
  };
  for (const TControl* c : FControls) take(c);
  for (const TControl* c : FWinControls) take(c);
  return ClampInt(extent + farAligned + bar->Margin(), 0, kMaxControlCoord);
}

void TScrollingWinControl::CalcAutoRange() {
  if (FAutoRangeLevel > 0 || Loading() || IsDestroying()) return;
  if (FAutoScroll) {
    // Both ranges first, then the bars once.
    ++FAutoRangeLevel;
    const int h = AutoRange(FHorzScrollBar.get()), v = AutoRange(FVertScrollBar.get());
    FHorzScrollBar->FRange = h;
    FVertScrollBar->FRange = v;
    --FAutoRangeLevel;
  }
  UpdateScrollBars();
}

TScrollingWinControl::TScrollLayout TScrollingWinControl::Layout() const {
  TRect r = ClientRect();
  int w = r.Width(), h = r.Height();
  if (FHandle) {
    // The client size the window would have without its bars.
    const DWORD style = DWORD(GetWindowLong(FHandle, GWL_STYLE));
    if (style & WS_VSCROLL) w += BarWidth();
    if (style & WS_HSCROLL) h += BarHeight();
  }
  const TControlScrollBar& hb = *FHorzScrollBar;
  const TControlScrollBar& vb = *FVertScrollBar;
  TScrollLayout l;
  l.Vert = vb.Visible() && vb.Range() > h;
  l.Horz = hb.Visible() && hb.Range() > w - (l.Vert ? BarWidth() : 0);
  if (l.Horz && !l.Vert) l.Vert = vb.Visible() && vb.Range() > h - BarHeight();
  l.Width = std::max(0, w - (l.Vert ? BarWidth() : 0));
  l.Height = std::max(0, h - (l.Horz ? BarHeight() : 0));
  return l;
}

void TScrollingWinControl::UpdateScrollBars() {
  if (FUpdatingScrollBars) {
    // Called back while the bars change (a bar that appears sizes the
    // client): the running update goes round once more.
    FScrollBarsAgain = true;
    return;
  }
  if (Loading() || IsDestroying()) return;
  FUpdatingScrollBars = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FUpdatingScrollBars};
  // A bar that appears or goes changes the client, the alignment and with it
  // the ranges; three rounds settle every case that can settle.
  for (int round = 0; round < 3; ++round) {
    FScrollBarsAgain = false;
    const TScrollLayout l = Layout();
    for (TControlScrollBar* bar : {FHorzScrollBar.get(), FVertScrollBar.get()}) {
      const bool horz = bar->Kind() == sbHorizontal;
      const int client = horz ? l.Width : l.Height;
      const bool shows = horz ? l.Horz : l.Vert;
      bar->FCalcRange = shows ? bar->FRange - client : 0;
      if (bar->FSmooth) bar->FIncrement = std::max(1, client * 9 / 10 / 10);
      if (!FHandle) continue;
      // The classic numbers: the bar shows while the page (client + 1) is
      // smaller than the range + 1, so the last position is range - client.
      SCROLLINFO info{};
      info.cbSize = sizeof(info);
      info.fMask = SIF_ALL;
      info.nMin = 0;
      info.nMax = shows ? bar->FRange : 0;
      info.nPage = UINT(client) + 1;
      info.nPos = ClampInt(bar->FPosition, 0, bar->FCalcRange);
      info.nTrackPos = info.nPos;
      SetScrollInfo(FHandle, bar->Bar(), &info, TRUE);
      if (IsDestroying() || !FHandle) return;
    }
    FHorzScrollBar->SetPosition(FHorzScrollBar->FPosition);
    FVertScrollBar->SetPosition(FVertScrollBar->FPosition);
    if (!FScrollBarsAgain) break;
  }
}

void TScrollingWinControl::AdjustClientRect(TRect& rect) {
  const int w = std::max(FHorzScrollBar->Range(), rect.Width());
  const int h = std::max(FVertScrollBar->Range(), rect.Height());
  rect = Bounds(rect.Left - FHorzScrollBar->ScrollPos(), rect.Top - FVertScrollBar->ScrollPos(), w, h);
  TWinControl::AdjustClientRect(rect);
}

void TScrollingWinControl::AlignControls(TControl* control, TRect& rect) {
  const TRect client = ClientRect();
  FAlignedClient = {client.Width(), client.Height()};
  CalcAutoRange();
  TWinControl::AlignControls(control, rect);
}

void TScrollingWinControl::ControlBoundsChanged(TControl* control) {
  // Moves made by alignment or by scrolling are settled when those end; fixed
  // ranges do not follow the children.
  if (FAutoScroll && FAlignLevel == 0 && !FControlState.Contains(csAligning)) CalcAutoRange();
  TWinControl::ControlBoundsChanged(control);
}

void TScrollingWinControl::CreateWnd() {
  TWinControl::CreateWnd();
  UpdateScrollBars();
}

void TScrollingWinControl::Loaded() {
  FAutoScrollRead = false;
  TWinControl::Loaded();
  CalcAutoRange();
}

void TScrollingWinControl::WMSize(TMessage& m) {
  DefaultHandler(m);
  if (m.WParam == SIZE_MINIMIZED) return;
  // A bar that came or went changed the client but not the window: the
  // aligned children follow the client here.
  ++FAutoRangeLevel;
  try {
    const TRect client = ClientRect();
    if (TSize{client.Width(), client.Height()} != FAlignedClient) Realign();
  } catch (...) {
    --FAutoRangeLevel;
    throw;
  }
  --FAutoRangeLevel;
  CalcAutoRange();
}

void TScrollingWinControl::ScrollInView(TControl* control) {
  if (!control || control == this || !ContainsControl(control) || !control->Parent()) return;
  // The control's bounds in this client's coordinates.
  const TPoint parentOrigin = control->Parent()->ClientOrigin(), origin = ClientOrigin();
  const int64_t dx = int64_t(parentOrigin.X) - origin.X, dy = int64_t(parentOrigin.Y) - origin.Y;
  const TControlScrollBar& hb = *FHorzScrollBar;
  const TControlScrollBar& vb = *FVertScrollBar;
  int64_t left = control->Left() + dx - hb.Margin(), right = control->Left() + dx + control->Width() + hb.Margin();
  int64_t top = control->Top() + dy - vb.Margin(), bottom = control->Top() + dy + control->Height() + vb.Margin();
  const TRect client = ClientRect();
  auto bring = [](TControlScrollBar& bar, int64_t nearEdge, int64_t farEdge, int64_t size) {
    int64_t pos = bar.Position();
    if (nearEdge < 0) pos += nearEdge;
    else if (farEdge > size) pos += std::min(farEdge, nearEdge + size) - size;
    else return;
    bar.SetPosition(ClampInt(pos, 0, INT_MAX));
  };
  bring(*FHorzScrollBar, left, right, client.Width());
  bring(*FVertScrollBar, top, bottom, client.Height());
}

void TScrollingWinControl::AutoScrollInView(TControl* control) {
  if (control && !control->Loading() && !Loading() && !IsDestroying()) ScrollInView(control);
}

void TScrollingWinControl::FocusChanged(TControl* control) {
  if (!control || !IsLiveObject(static_cast<TObject*>(control)) || !ContainsControl(control)) return;
  // The innermost scrolling container first, so the outer ones see where it put the control.
  for (TWinControl* p = control->Parent(); p; p = p->Parent()) {
    if (auto* s = dynamic_cast<TScrollingWinControl*>(p)) s->AutoScrollInView(control);
    if (p == this) break;
  }
}

bool TScrollingWinControl::WheelScroll(TControlScrollBar* bar, int delta) {
  if (!bar->Visible() || bar->CalcRange() <= 0 || delta == 0) return false;
  UINT lines = 3;
  SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  int64_t step;
  if (lines == UINT(-1)) step = int64_t(delta) * bar->ClientSize() / WHEEL_DELTA;  // a page a notch
  else step = int64_t(delta) * int64_t(std::min(lines, 1000u)) * bar->Increment() / WHEEL_DELTA;
  if (step == 0) step = delta > 0 ? 1 : -1;
  const int target = ClampInt(int64_t(bar->Position()) - step, 0, bar->CalcRange());
  if (target == bar->Position()) return false;
  bar->SetPosition(target);
  return true;
}

bool TScrollingWinControl::DoMouseWheel(TShiftState shift, int delta, TPoint pos) {
  if (TWinControl::DoMouseWheel(shift, delta, pos)) return true;
  if (shift.Contains(ssShift)) return WheelScroll(FHorzScrollBar.get(), delta);
  // A container that scrolls only sideways takes the plain wheel for that.
  if (FVertScrollBar->CalcRange() <= 0) return WheelScroll(FHorzScrollBar.get(), delta);
  return WheelScroll(FVertScrollBar.get(), delta);
}

void TScrollingWinControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_HSCROLL:
    case WM_VSCROLL:
      // lParam names a scroll-bar control; the window's own bars send 0.
      if (m.LParam == 0) {
        (m.Msg == WM_HSCROLL ? FHorzScrollBar : FVertScrollBar)->ScrollMessage(m);
        m.Result = 0;
        return;
      }
      break;
    case WM_MOUSEHWHEEL:
      // Tilting right shows what lies to the right.
      if (WheelScroll(FHorzScrollBar.get(), -GET_WHEEL_DELTA_WPARAM(m.WParam))) {
        m.Result = 0;
        return;
      }
      break;
    case WM_SIZE: WMSize(m); return;
    case CM_CONTROLCHANGE: CalcAutoRange(); break;
    case CM_FOCUSCHANGED: FocusChanged(reinterpret_cast<TWinControl*>(m.LParam)); break;
    default: break;
  }
  TWinControl::Dispatch(m);
}

// ---------------------------------------------------------------------------
// TScrollBox

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
  FControlStyle = {csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  FWidth = 185;
  FHeight = 41;
  FBorderStyle = bsSingle;
}

void TScrollBox::SetBorderStyle(TBorderStyle value) {
  value = value == bsNone ? bsNone : bsSingle;
  if (value == FBorderStyle) return;
  FBorderStyle = value;
  if (!FHandle) return;
  LONG ex = GetWindowLong(FHandle, GWL_EXSTYLE);
  ex = value == bsSingle ? (ex | LONG(WS_EX_CLIENTEDGE)) : (ex & ~LONG(WS_EX_CLIENTEDGE));
  SetWindowLong(FHandle, GWL_EXSTYLE, ex);
  SetWindowPos(FHandle, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

TRect TScrollBox::ClientRect() const {
  if (FHandle || FBorderStyle != bsSingle) return TScrollingWinControl::ClientRect();
  // Before the window exists: the sunken edge is what the window will take.
  const int ex = GetSystemMetrics(SM_CXEDGE), ey = GetSystemMetrics(SM_CYEDGE);
  return Rect(0, 0, std::max(0, FWidth - 2 * ex), std::max(0, FHeight - 2 * ey));
}

void TScrollBox::CreateParams(TCreateParams& p) {
  TScrollingWinControl::CreateParams(p);
  p.Style |= WS_CLIPCHILDREN;
  if (FBorderStyle == bsSingle) p.ExStyle |= WS_EX_CLIENTEDGE;
}

}  // namespace qx
