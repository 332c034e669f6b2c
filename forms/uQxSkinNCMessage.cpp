// The title-bar ticker.
#include "forms/uQxSkinNCMessage.h"

#include <algorithm>

#include "controls/buttons/uQxSkinButton.h"
#include "forms/uQxSkinNCLabel.h"
#include "platform/gfx/Text.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/Gdi.h"
#include "platform/win/WinUser.h"

namespace qx {

namespace {

// Holds a window DC and gives it back whatever happens.
class TWindowDC {
 public:
  // The window DC is taken in the constructor and released in the destructor if one was obtained.
  // Copying is deleted so it is released exactly once.
  explicit TWindowDC(HWND h) : FWnd(h), FDC(GetWindowDC(h)) {}
  ~TWindowDC() {
    if (FDC) ReleaseDC(FWnd, FDC);
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC DC() const { return FDC; }

 private:
  HWND FWnd;
  HDC FDC;
};

// Whether a ticker has set its own cursor over the form.
bool gMessageCursorRaised = false;

}  // namespace

// Both fonts remeasure and repaint on change, and the timer runs Tick at the FSpeed interval. The
// default is right-aligned at XValue 150, and the band extends FWidth to the left of that point.
// StartScroll does nothing at design time.
TCustomQxSkinNCMessage::TCustomQxSkinNCMessage(TComponent* AOwner)
    : TQxSkinNCCtrlBase(AOwner),
      FFont(std::make_unique<TFont>()),
      FHotFont(std::make_unique<TQxURLHotFont>()),
      FBgCanvas(std::make_unique<TBitmap32>()),
      FTextCanvas(std::make_unique<TBitmap32>()) {
  FFont->SetOnChange([this](TObject*) { FontChanged(); });
  FHotFont->SetOnChange([this](TObject*) { FontChanged(); });
  FTimerObj = std::make_unique<TSimpleTimer>(FSpeed, [this](TObject*) { Tick(); });
  FText = u"TQxSkinNCMessage";
  FPos->Lock();
  FPos->SetAlign(caRight);
  FPos->SetXValue(150);
  FPos->SetYValue(5);
  FPos->UnLock();
  FOldPos = {150, 5};
  FPos->MarkConstructed();
  StartScroll();
}

// The timer goes first so no Tick runs during teardown. Then the cursor is restored and the font
// callbacks are cleared.
TCustomQxSkinNCMessage::~TCustomQxSkinNCMessage() {
  FTimerObj.reset();
  ClearCursor();
  FFont->SetOnChange(nullptr);
  FHotFont->SetOnChange(nullptr);
}

void TCustomQxSkinNCMessage::FontChanged() {
  MeasureText();
  Invalidate();
}

// Only Font is measured, not DPI-scaled. FTextHeight also sets the band height.
void TCustomQxSkinNCMessage::MeasureText() {
  TBitmap32 measure;
  measure.SetFont(FFont->Desc());
  const TSize size = measure.TextExtent(FText);
  FTextWidth = size.cx;
  FTextHeight = size.cy;
}

// FRestart makes the next tick bring the text in from the right edge if it lies outside the band.
void TCustomQxSkinNCMessage::StartScroll() {
  if (DesignTime()) return;
  MeasureText();
  FRestart = true;
  Invalidate();
  if (FTimerObj) FTimerObj->SetEnabled(true);
}

void TCustomQxSkinNCMessage::StopScroll() {
  if (FTimerObj) FTimerObj->SetEnabled(false);
}

void TCustomQxSkinNCMessage::SetActiveScroll(bool Value) {
  if (Value == FActiveScroll) return;
  FActiveScroll = Value;
  if (FActiveScroll)
    StartScroll();
  else
    StopScroll();
}

void TCustomQxSkinNCMessage::SetText(const String& Value) {
  if (Value == FText) return;
  FText = Value;
  StartScroll();
}

// Changing the band width restarts the scroll.
void TCustomQxSkinNCMessage::SetWidth(int32_t Value) {
  if (Value == FWidth) return;
  FWidth = Value;
  StartScroll();
}

// The interval is changed on the live timer.
void TCustomQxSkinNCMessage::SetSpeed(uint32_t Value) {
  if (Value == FSpeed) return;
  FSpeed = Value;
  if (FTimerObj) FTimerObj->SetInterval(Value);
}

// The band's right edge is X. For a form 800 wide, XValue 150 and Width 400 at 100%, the band runs
// from 250 to 650.
TRect TCustomQxSkinNCMessage::GetRect() {
  const int X = FPos->X(), Y = FPos->Y();
  return TRect{X - FWidth, Y, X, Y + FTextHeight};
}

// The strip under the band is copied opaquely into FBgCanvas. The negative offset puts the band's
// top-left at 0,0. The last tick's strip is redrawn at FNewX so a frame repaint does not wipe the
// ticker.
void TCustomQxSkinNCMessage::Paint(TBitmap32* Bitmap) {
  TQxSkinNCCtrlBase::Paint(Bitmap);
  if (!Bitmap || IsDestroying() || !FForm) return;
  MeasureText();
  FMessageRect = GetRect();
  const TRect& m = FMessageRect;
  // The title strip behind the band, for the ticks to draw over.
  FBgCanvas->SetSize(std::max(FWidth, 0), std::max(FTextHeight, 0));
  FBgCanvas->Clear(0);
  if (!FBgCanvas->Empty()) {
    const TDrawMode mode = Bitmap->DrawMode();
    Bitmap->SetDrawMode(dmOpaque);
    Bitmap->DrawTo(*FBgCanvas, -m.Left, -m.Top);
    Bitmap->SetDrawMode(mode);
  }
  FLaidOut = FWidth > 0 && FTextHeight > 0;
  if (FNewX >= m.Left && FNewX <= m.Right && !FTextCanvas->Empty()) {
    FTextCanvas->SetDrawMode(dmOpaque);
    FTextCanvas->DrawTo(*Bitmap, FNewX, m.Top);
  }
}

bool TCustomQxSkinNCMessage::CanDraw() const {
  if (!FVisible || !FLaidOut || !FForm || IsDestroying()) return false;
  if (!IsLiveObject(FForm) || !FForm->HandleAllocated()) return false;
  const HWND h = FForm->Handle();
  return IsWindowVisible(h) && !IsIconic(h);
}

// Blank text does nothing. Each tick moves the text left by FStep. Once its right end passes the
// band's left edge it wraps to the right edge in LoopMode, or else marks FPassed and stops. vw is
// the visible width: with the band 250..650 and FDispX 600, vw is 50. The background is then
// copied at offset -350, so its rightmost 50 px land at 0.
void TCustomQxSkinNCMessage::Tick() {
  try {
    if (Trim(FText).empty()) return;
    // Nothing to show and nothing to move while the band cannot be seen.
    if (!CanDraw()) return;
    const TRect& m = FMessageRect;
    // A start (or restart) while the text lies outside the band brings it in
    // from the right edge.
    if (FRestart) {
      FRestart = false;
      if (FPassed || FDispX + FTextWidth < m.Left || FDispX > m.Right) FDispX = m.Right;
      FPassed = false;
    }
    FDispX -= FStep;
    if (FDispX + FTextWidth < m.Left) {
      if (FLoopMode) {
        FDispX = m.Right;
      } else {
        FPassed = true;
        StopScroll();
        return;
      }
    } else if (FDispX > m.Right) {
      FDispX = m.Right;
    }
    const int vw = FDispX < m.Left ? FWidth : m.Right - FDispX;
    const int th = FBgCanvas->Height();
    FTextCanvas->SetSize(std::max(vw, 0), th);
    FTextCanvas->Clear(0);
    if (!FTextCanvas->Empty()) {
      FBgCanvas->SetDrawMode(dmOpaque);
      FBgCanvas->DrawTo(*FTextCanvas, vw - FWidth, 0);
    }
    // x is the text's offset inside the strip: 0 while the text starts inside the band, and
    // negative once it is past the left edge. FDispX 200 gives -50, and the full-width strip is
    // then drawn at m.Left.
    const int x = FDispX > m.Left ? 0 : FDispX - m.Left;
    FTextCanvas->SetFont(FState == bsHot ? FHotFont->Desc() : FFont->Desc());
    FTextCanvas->Textout(x, 0, FText);
    FNewX = x < 0 ? m.Left : FDispX;
    if (FTextCanvas->Empty()) return;
    // The strip is drawn straight onto the window DC, without a frame repaint.
    TWindowDC dc(FForm->Handle());
    if (dc.DC()) DrawBitmap(dc.DC(), FNewX, m.Top, *FTextCanvas);
  } catch (...) {
    // A failing tick leaves the ticker where it was.
  }
}

// The global flag lets any ticker's ClearCursor reset the cursor, but only once, for whichever
// ticker clears first.
void TCustomQxSkinNCMessage::SetCursorNow() {
  ::qx::SetCursor(Screen->Cursors(FCursor));
  gMessageCursorRaised = true;
  FRaisedCursor = true;
}

void TCustomQxSkinNCMessage::ClearCursor() {
  if (!FRaisedCursor) return;
  FRaisedCursor = false;
  if (gMessageCursorRaised) {
    gMessageCursorRaised = false;
    ::qx::SetCursor(Screen->Cursors(crDefault));
  }
}

// Without AllowClick, hover does nothing, including the base hint, repaint and OnMouseEnter.
void TCustomQxSkinNCMessage::MouseEnter() {
  if (!FAllowClick || !FVisible) return;
  FState = bsHot;
  SetCursorNow();
  TQxSkinNCCtrlBase::MouseEnter();
}

void TCustomQxSkinNCMessage::MouseLeave() {
  if (!FAllowClick || !FVisible) return;
  FState = bsNormal;
  ClearCursor();
  TQxSkinNCCtrlBase::MouseLeave();
}

void TCustomQxSkinNCMessage::MouseMove() {
  if (!FAllowClick || !FVisible) return;
  if (GetCursor() != Screen->Cursors(FCursor)) SetCursorNow();
}

// With AllowClick but hidden, a press does nothing; without AllowClick it drags the form.
void TCustomQxSkinNCMessage::LMouseDown() {
  if (FAllowClick && FVisible) {
    FState = bsHot;
    TQxSkinNCCtrlBase::LMouseDown();
  } else if (!FAllowClick) {
    detail::StartTitleDrag(this);
  }
}

// Click fires on release only with AllowClick and visible. Without AllowClick the base still
// repaints and runs OnLMouseUp.
void TCustomQxSkinNCMessage::LMouseUp() {
  if (FAllowClick && FVisible) {
    FState = bsHot;
    TQxSkinNCCtrlBase::LMouseUp();
    Click();
  } else if (!FAllowClick) {
    TQxSkinNCCtrlBase::LMouseUp();
  }
}

void TCustomQxSkinNCMessage::Click() {
  if (OnClick) OnClick(this);
}

}  // namespace qx
