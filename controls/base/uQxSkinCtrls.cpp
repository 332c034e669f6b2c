// The skinned control bases and the DPI routines.
#include "controls/base/uQxSkinCtrls.h"

#include <cmath>

#include "controls/base/uQxCommParent.h"
#include "controls/base/uQxSkinHelper.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Gdi.h"

namespace qx {

namespace detail {

namespace {
bool gDPIOverridden = false;
TSkinDPIState gDPIOverride;

// Each helper reads the override when one is set, else the library's own switch or scale value;
// both read the same flag, so one override replaces both together.
bool HighDPIMode() { return gDPIOverridden ? gDPIOverride.HighDPIMode : AppIsHighDPIMode(); }
double ScaleValue() { return gDPIOverridden ? gDPIOverride.ScaleValue : GetDPIScaleValue(); }
}  // namespace

// Null clears the override; a non-null State is copied, so the caller's object need not outlive
// the call.
void SetSkinDPIOverride(const TSkinDPIState* State) {
  gDPIOverridden = State != nullptr;
  if (State) gDPIOverride = *State;
}

// The accessor returns nullptr once the registries were freed at process exit, so a control built
// or destroyed that late skips the list.
void EnterSkinControlList(TWinControl* Control) {
  if (TQxWinControlHelper* list = TQxWinControlHelperObj()) list->Add(Control);
}

void LeaveSkinControlList(TWinControl* Control) {
  if (TQxWinControlHelper* list = TQxWinControlHelperObj()) list->Remove(Control);
}

}  // namespace detail

// ---------------------------------------------------------------------------
// TQxSkinCustomControl

TQxSkinCustomControl::TQxSkinCustomControl(TComponent* AOwner) : TCustomPaintBox32(AOwner) {
  FColor = clWhite;
  FParentColor = false;
  // Only run-time instances join the process-wide list; FRegistered records it so the destructor
  // removes exactly those.
  if (!Designing()) {
    // The window system has no platform visual styles to switch off here.
    detail::EnterSkinControlList(this);
    FRegistered = true;
  }
}

TQxSkinCustomControl::~TQxSkinCustomControl() {
  if (FRegistered) detail::LeaveSkinControlList(this);
  // A delayed refresh may still be pending from WMSize; the timer belongs to this window's handle,
  // so it is stopped while the handle still exists.
  if (HandleAllocated()) KillTimer(FHandle, QxDelayRefreshTimerID);
}

void TQxSkinCustomControl::SetColor(TColor Value) {
  FColor = Value;
  // An explicit colour ends any following of the parent's colour; the repaint shows it when the
  // control is not Transparent.
  FParentColor = false;
  Invalidate();
}

TBitmap32* TQxSkinCustomControl::GetBackgroundPicture() { return Buffer(); }

void TQxSkinCustomControl::DoOnBackgroundChanging(TBitmap32* Bitmap32, bool& Handled) {
  if (OnBackgroundChanging) OnBackgroundChanging(this, Bitmap32, Handled);
}

void TQxSkinCustomControl::DoOnBackgroundChanged(TBitmap32* Bitmap32) {
  if (OnBackgroundChanged) OnBackgroundChanged(this, Bitmap32);
}

void TQxSkinCustomControl::DoVisibleChanged() {
  if (!Designing() && OnVisibleChanged) OnVisibleChanged(this);
}

void TQxSkinCustomControl::RefreshSubControl(bool All) {
  if (Designing() || All) return;
  for (int i = 0; i < ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(Controls(i));
    // Posted, not sent, so this call does not wait for the children; non-windowed controls (null
    // after the cast) and children without a handle are skipped.
    if (child && child->HandleAllocated()) PostMessage(child->Handle(), CWM_CHECKPARENTBG, 0, 0);
  }
}

void TQxSkinCustomControl::InvalidateNC() {
  if (!HandleAllocated()) return;
  const TRect client = ClientRect();
  // A client size different from the full size means a non-client frame exists; only then is
  // WM_NCPAINT sent, and synchronously.
  if (client.Width() != Width() || client.Height() != Height()) SendMessage(FHandle, WM_NCPAINT, 0, 0);
}

void TQxSkinCustomControl::CreateParams(TCreateParams& Params) {
  TCustomPaintBox32::CreateParams(Params);
  // Clipping children and siblings keeps this control's painting out of their areas.
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TQxSkinCustomControl::AdjustClientRect(TRect& Rect) {
  TCustomPaintBox32::AdjustClientRect(Rect);
  // A changed client area means the buffered picture no longer fits, so at run time the whole
  // control repaints.
  if (!Designing()) Invalidate();
}

void TQxSkinCustomControl::DoPaintBuffer() {
  // Order of the steps: background (event, parent capture or colour fill), the changed event, then
  // DrawBody over it; a handler that sets Handled replaces only the background step, and DrawBody
  // still runs.
  TBitmap32& buffer = *Buffer();
  {
    TUpdateScope update(buffer);
    bool handled = false;
    DoOnBackgroundChanging(&buffer, handled);
    if (!handled) {
      if (FTransparent) {
        // The capture rectangle is the control's bounds in parent coordinates shifted by XOffset
        // and YOffset; e.g. Left 10, Width 50, XOffset 5 takes parent columns 15 to 65.
        DrawParentImage(this, &buffer,
                        Rect(Left() + XOffset, Top() + YOffset, Left() + Width() + XOffset, Top() + Height() + YOffset));
      } else {
        buffer.FillRect(0, 0, Width(), Height(), Color32(FColor));
      }
    }
    DoOnBackgroundChanged(&buffer);
    DrawBody(&buffer);
  }
  // A control that sticks out of its parent captures pixels the parent does
  // not own: it draws again at every paint.
  TWinControl* parent = Parent();
  if (BufferStale()) {
    // Invalidated while it was drawn: the next paint draws it again.
  } else if (parent && parent->Width() >= Left() + Width() && parent->Height() >= Top() + Height()) {
    SetBufferValid(true);
  } else {
    LeaveBufferInvalid();
  }
  InvalidateOverlappingSiblings();
}

void TQxSkinCustomControl::InvalidateOverlappingSiblings() {
  TWinControl* parent = Parent();
  if (!parent) return;
  const TRect bounds = BoundsRect();
  bool above = false;
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    // Siblings listed after this control are the ones above it; the flag turns on at this control,
    // so earlier siblings are never touched.
    if (c == this) {
      above = true;
      continue;
    }
    if (!above) continue;
    // Cheap tests first: a form may hold a thousand siblings.
    TRect overlap;
    if (!c->Visible() || !IntersectRect(overlap, c->BoundsRect(), bounds)) continue;
    auto* sibling = dynamic_cast<TQxSkinCustomControl*>(c);
    // Only transparent skinned siblings repaint, since only they captured the picture below;
    // opaque ones and other control types are left alone.
    if (sibling && sibling->Transparent()) sibling->Invalidate();
  }
}

void TQxSkinCustomControl::Resize() {
  TCustomPaintBox32::Resize();
  TBitmap32& buffer = *Buffer();
  buffer.BeginUpdate();
  // After a resize the buffer holds plain background colour until the next DoPaintBuffer draws it
  // again.
  buffer.Clear(Color32(FColor));
  buffer.EndUpdate();
}

void TQxSkinCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomPaintBox32::MouseDown(Button, Shift, X, Y);
}

void TQxSkinCustomControl::WMEraseBkgnd(TMessage& m) {
  HDC dc = HDC(m.WParam);
  // Only an erase request with a DC and LParam 1 draws the buffer at the window origin; the Result
  // of 1 reports the background as handled in every case, so the system does not fill it.
  if (FEraseBackground && dc && m.LParam == 1) DrawBitmap(dc, 0, 0, *Buffer());
  m.Result = 1;
}

void TQxSkinCustomControl::WMSize(TMessage& m) {
  // Each size message stops body drawing and restarts the 10 ms timer, so a drag that resizes many
  // times gets one full repaint 10 ms after the last message; the message still reaches the base.
  if (FDelayRefresh && !Designing() && HandleAllocated()) {
    StopDrawBody = true;
    KillTimer(FHandle, QxDelayRefreshTimerID);
    SetTimer(FHandle, QxDelayRefreshTimerID, 10);
  }
  TCustomPaintBox32::Dispatch(m);
}

void TQxSkinCustomControl::WMTimer(TMessage& m) {
  // Other timers belong to the base. This ID ends the delayed refresh: the timer is stopped
  // (window timers repeat), body drawing resumes and the control repaints.
  if (m.WParam != QxDelayRefreshTimerID) {
    TCustomPaintBox32::Dispatch(m);
    return;
  }
  if (HandleAllocated()) KillTimer(FHandle, QxDelayRefreshTimerID);
  StopDrawBody = false;
  Invalidate();
}

void TQxSkinCustomControl::WMWindowPosChanged(TMessage& m) {
  TCustomPaintBox32::Dispatch(m);
  if (Designing() || IsDestroying()) return;
  ResizeBuffer();
  // A new place or size means a new background: repaint, not only redraw the buffer.
  const auto* pos = reinterpret_cast<const WINDOWPOS*>(m.LParam);
  // A move or resize (either flag cleared) repaints fully; with both SWP_NOMOVE and SWP_NOSIZE
  // set, e.g. a z-order change, only the buffer is marked invalid. A null WINDOWPOS also takes
  // this second path.
  if (pos && (pos->flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) Invalidate();
  else SetBufferValid(false);
}

void TQxSkinCustomControl::WMMove(TMessage& m) {
  TCustomPaintBox32::Dispatch(m);
  // With AutoInvalidate a move repaints and asks the direct windowed children to recapture, since
  // the picture under them moved too.
  if (FAutoInvalidate) {
    Invalidate();
    RefreshSubControl(false);
  }
}

void TQxSkinCustomControl::CMCheckParentBg(TMessage&) {
  if (Designing()) return;
  // Message 3025 recaptures through a full repaint, plus the non-client frame when there is one.
  Invalidate();
  InvalidateNC();
}

// The handled cases return here, so the base sees WM_SIZE, WM_TIMER, WM_WINDOWPOSCHANGED and
// WM_MOVE only through their handlers, and never sees WM_ERASEBKGND or 3025.
void TQxSkinCustomControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case WM_SIZE: WMSize(m); return;
    case WM_TIMER: WMTimer(m); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case WM_MOVE: WMMove(m); return;
    case CWM_CHECKPARENTBG: CMCheckParentBg(m); return;
    // Enabled and text changes reach the base first, then repaint, so DrawBody sees the new state.
    case CM_ENABLEDCHANGED:
    case CM_TEXTCHANGED:
      TCustomPaintBox32::Dispatch(m);
      Invalidate();
      return;
    // The base handles visibility first; the event then reports it, except at design time.
    case CM_VISIBLECHANGED:
      TCustomPaintBox32::Dispatch(m);
      DoVisibleChanged();
      return;
    default: break;
  }
  TCustomPaintBox32::Dispatch(m);
}

// ---------------------------------------------------------------------------
// TQxCustomControl

TQxCustomControl::TQxCustomControl(TComponent* AOwner) : TCustomPaintBox32(AOwner) { SetDoubleBuffered(true); }

void TQxCustomControl::CreateParams(TCreateParams& Params) {
  TCustomPaintBox32::CreateParams(Params);
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TQxCustomControl::Dispatch(TMessage& m) {
  // 3025 only repaints: this variant captures nothing, and the message does not reach the base.
  if (m.Msg == CWM_CHECKPARENTBG) {
    Invalidate();
    return;
  }
  TCustomPaintBox32::Dispatch(m);
}

// ---------------------------------------------------------------------------
// TQxSkinCustomLayerControl

TQxSkinCustomLayerControl::TQxSkinCustomLayerControl(TComponent* AOwner) : TCustomImage32(AOwner) {
  // Design-time instances are not listed; the destructor still calls Remove, which leaves the list
  // unchanged when the control is absent.
  if (!Designing()) detail::EnterSkinControlList(this);
}

TQxSkinCustomLayerControl::~TQxSkinCustomLayerControl() { detail::LeaveSkinControlList(this); }

void TQxSkinCustomLayerControl::SetTransparent(bool Value) {
  // An equal value returns early: no new capture and no repaint.
  if (Value == FTransparent) return;
  FTransparent = Value;
  FRedrawBackground = true;
  Invalidate();
}

void TQxSkinCustomLayerControl::DoPaintBuffer() {
  TCustomImage32::DoPaintBuffer();
  // The background is taken only with the hook on, once per request (the flag is cleared first),
  // at run time and with a non-empty size; otherwise only the base paint runs.
  if (!FHookPaintBufferProc || !FRedrawBackground || Designing() || Width() < 1 || Height() < 1) return;
  FRedrawBackground = false;
  // The background goes into the main bitmap; its change repaints the view,
  // so it shows at the paint that follows this one.
  TBitmap32& bitmap = *Bitmap();
  bitmap.BeginUpdate();
  // The main bitmap follows the control's size, so the capture or colour fills it pixel for pixel.
  bitmap.SetSize(Width(), Height());
  if (FTransparent) DrawParentImage(this, &bitmap, Rect(Left(), Top(), Left() + Width(), Top() + Height()));
  else bitmap.Clear(Color32(FColor));
  bitmap.EndUpdate();
}

void TQxSkinCustomLayerControl::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case CWM_CHECKPARENTBG:
      // 3025 flags a new background and repaints, and is not passed to the base.
      if (!Designing()) {
        FRedrawBackground = true;
        Invalidate();
      }
      return;
    case WM_MOVE:
    case WM_SIZE:
      // A move or size marks the background for retaking and still reaches the base.
      FRedrawBackground = true;
      break;
    default: break;
  }
  TCustomImage32::Dispatch(m);
}

// ---------------------------------------------------------------------------
// DPI routines

double GetDPIScaleValue(TControl*) { return detail::ScaleValue(); }

bool AppInHighDPIMode() { return GetDPIScaleValue(nullptr) > 1.0; }

int GetDPIScaledPixels(TControl*, int Value) {
  if (!detail::HighDPIMode()) return Value;
  // The scale is rounded to whole DPI before MulDiv: scale 1.25 gives 120, so 16 becomes
  // MulDiv(16, 120, 96) = 20. With the switch off the value is returned unchanged whatever the
  // scale.
  return MulDiv(Value, int(std::lround(96 * detail::ScaleValue())), 96);
}

TPoint GetDPIScaledPixels(TControl* Control, TPoint Value) {
  return {GetDPIScaledPixels(Control, Value.X), GetDPIScaledPixels(Control, Value.Y)};
}

TRect GetDPIScaledPixels(TControl* Control, const TRect& Value) {
  return {GetDPIScaledPixels(Control, Value.Left), GetDPIScaledPixels(Control, Value.Top),
          GetDPIScaledPixels(Control, Value.Right), GetDPIScaledPixels(Control, Value.Bottom)};
}

int GetDPIScaledFontSize(TControl* Control, int Size) {
  // Both the switch and a scale above 1.0 are needed; the scaled value is multiplied by 0.75 and
  // rounded: 12 at scale 1.5 gives 18, then 13.5, then 14.
  if (detail::HighDPIMode() && AppInHighDPIMode())
    return int(std::lround(GetDPIScaledPixels(Control, Size) * 0.75));
  return Size;
}

void SetDPIScaledFont(TControl* Control, TFont* Font) {
  if (!Font || !detail::HighDPIMode()) return;
  Font->SetSize(GetDPIScaledPixels(Control, Font->Size()));
}

void SetDPIScaledFont(TFont* Source, TFont* Dest) {
  if (!Source || !Dest || !detail::HighDPIMode()) return;
  // Style and colour are read before Assign overwrites them, then put back.
  const TFontStyles style = Dest->Style();
  const TColor color = Dest->Color();
  Dest->Assign(Source);
  Dest->SetStyle(style);
  Dest->SetColor(color);
}

bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index, TBitmap32& Bitmap32) {
  const double scale = GetDPIScaleValue(Control);
  // A scale of 1.0 or less, a null list or an index without an image returns false with Bitmap32
  // untouched.
  if (scale <= 1.0 || !ImageList) return false;
  const TBitmap32* image = ImageList->Image(Index);
  if (!image) return false;
  // The image is blended onto a canvas of the list's size cleared to 0 (fully transparent), and
  // that canvas is then resized by the scale into Bitmap32.
  TBitmap32 source(ImageList->Width(), ImageList->Height());
  source.Clear(0);
  source.SetDrawMode(dmBlend);
  image->DrawTo(source, 0, 0);
  ResizeBitmap32(source, Bitmap32, float(scale));
  Bitmap32.SetDrawMode(dmBlend);
  return true;
}

bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index,
                           std::unique_ptr<TPngImage>& Png) {
  TBitmap32 scaled;
  // Png is replaced only on success; on false it keeps what it held.
  if (!GetDPIScaledImageList(Control, ImageList, Index, scaled)) return false;
  Png = std::make_unique<TPngImage>();
  Png->Bitmap32().Assign(scaled);
  return true;
}

}  // namespace qx
