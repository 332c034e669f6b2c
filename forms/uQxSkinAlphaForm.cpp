// The alpha form: a layered surface with title-bar controls.
#include "forms/uQxSkinAlphaForm.h"

#include <algorithm>

#include "controls/buttons/uQxButtonPaint.h"
#include "forms/uQxSkinNCImage.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/win/DeviceContext.h"
#include "platform/win/Gdi.h"
#include "platform/win/WinUser.h"

namespace qx {

namespace {
// The debounce timer of attachments.
constexpr UINT_PTR kRedrawTimer = 10;
}  // namespace

TQxSkinAlphaForm::TQxSkinAlphaForm(TComponent* AOwner) : TQxHookWindowProc(AOwner) {
  // At design time, or without a destination form, the form keeps its border and style.
  if (!RunTime()) return;
  FDestForm->SetBorderStyle(bsNone);
  // This only acts when the window exists; otherwise WM_CREATE makes the window layered.
  MakeLayered();
}

TQxSkinAlphaForm::~TQxSkinAlphaForm() {
  // Unhooking first means no message reaches this object while it is torn down.
  UnhookForm();
  // The attach debounce timer is killed only while the form is still alive and has a window.
  if (FDestForm && IsLiveObject(FDestForm) && FDestForm->HandleAllocated())
    KillTimer(FDestForm->Handle(), kRedrawTimer);
  // The controls outlive this component only when it is freed alone: they
  // must not point at it any more.
  for (TQxSkinNCCtrlBase* c : FNCCtrlList) {
    if (!IsLiveObject(c)) continue;
    c->RemoveFreeNotification(this);
    // Only controls that still point at this component are unhooked; a control that already
    // belongs elsewhere is left as it is.
    if (c->ParentObject() == this) {
      c->SetParentObject(nullptr);
      c->SetHooked(false);
    }
  }
  FNCCtrlList.clear();
}

void TQxSkinAlphaForm::Notification(TComponent* AComponent, TOperation Operation) {
  TQxHookWindowProc::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  // Every entry equal to the departing component is removed, by address only, so a freed control
  // is never painted or clicked again.
  FNCCtrlList.erase(std::remove(FNCCtrlList.begin(), FNCCtrlList.end(), AComponent), FNCCtrlList.end());
}

void TQxSkinAlphaForm::MakeLayered() {
  if (!FDestForm || !FDestForm->HandleAllocated()) return;
  const HWND h = FDestForm->Handle();
  const LONG ex = GetWindowLong(h, GWL_EXSTYLE);
  // The layered style is required for UpdateLayeredWindow; it is added only when missing, so
  // repeated calls change nothing.
  if (!(ex & LONG(WS_EX_LAYERED))) SetWindowLong(h, GWL_EXSTYLE, ex | LONG(WS_EX_LAYERED));
  const LONG style = GetWindowLong(h, GWL_STYLE);
  if (style & LONG(WS_SYSMENU)) SetWindowLong(h, GWL_STYLE, style & ~LONG(WS_SYSMENU));
}

void TQxSkinAlphaForm::SetBackground(const TQxResID& Value) {
  // An equal resource ID returns without redrawing.
  if (Value == FBackground) return;
  FBackground = Value;
  Invalidate();
}

void TQxSkinAlphaForm::Invalidate() { DrawSurface(); }

bool TQxSkinAlphaForm::Listed(TObject* Control) const {
  return std::find(FNCCtrlList.begin(), FNCCtrlList.end(), Control) != FNCCtrlList.end();
}

void TQxSkinAlphaForm::DrawSurface() {
  // FDrawing stops re-entry: the message processing below can deliver WM_SIZE, timer or redraw
  // messages that call DrawSurface again.
  if (!RunTime() || FDrawing || !FDestForm->HandleAllocated()) return;
  const TQxSkinImagePtr picture = detail::FindButtonImage(FBackground);
  if (!picture) return;  // the window keeps its last surface
  const int W = FDestForm->Width(), H = FDestForm->Height();
  // A form with no area has nothing to compose, and the last surface stays.
  if (W <= 0 || H <= 0) return;
  FDrawing = true;
  // TDone clears FDrawing on every way out, including early returns and exceptions.
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FDrawing};
  TBitmap32 B(W, H);
  // The surface starts fully transparent, so anything the picture leaves uncovered lets the
  // desktop show through.
  B.Clear(0);
  StretchBitmap(*picture, B, false);
  // Every visible title-bar control of the form paints itself, pending
  // messages processed before each; controls or the form may go meanwhile.
  TCustomForm* form = FDestForm;
  std::vector<TComponent*> owned;
  // The components are listed before the loop because message processing can add or remove
  // components and shift their indices.
  for (int i = 0; i < form->ComponentCount(); ++i) owned.push_back(form->Components(i));
  for (TComponent* component : owned) {
    Application->ProcessMessages();
    if (!IsLiveObject(this) || !IsLiveObject(form) || form->IsDestroying()) return;
    // A component freed or handed to another owner while messages ran is skipped.
    if (!IsLiveObject(component) || component->Owner() != form) continue;
    auto* c = dynamic_cast<TQxSkinNCCtrlBase*>(component);
    // Controls paint in the form's component order, so a later one paints over an earlier one.
    if (c && c->Visible()) c->Paint(&B);
  }
  if (!form->HandleAllocated()) return;
  // The copy is taken before the window update, so it matches exactly what is shown.
  if (SaveBitmap) SaveBitmap->Assign(B);
  MakeLayered();
  const HWND h = form->Handle();
  RECT r;
  GetWindowRect(h, &r);
  // The window's current position is passed, so only the surface and size change, not the place.
  POINT position{r.Left, r.Top};
  SIZE size{W, H};
  POINT origin{0, 0};
  // A constant alpha of 255 with AC_SRC_ALPHA leaves the transparency to each pixel's alpha.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  UpdateLayeredWindow(h, nullptr, &position, &size, BitmapDC(B), &origin, 0, &blend, ULW_ALPHA);
  ++FSurfaceCount;
}

void TQxSkinAlphaForm::HitTest(TMessage& Message) {
  // A maximised window is not resized from its edges, so the base handler's answer stays.
  if (!FDestForm || !FDestForm->HandleAllocated() || IsZoomed(FDestForm->Handle())) return;
  RECT r;
  GetWindowRect(FDestForm->Handle(), &r);
  // Screen coordinates from the message become offsets from the window's top-left corner.
  const TPoint p{GET_X_LPARAM(Message.LParam) - r.Left, GET_Y_LPARAM(Message.LParam) - r.Top};
  // Example: W 400, H 300, t 10; the point (395, 150) lies in {390, 10, 400, 290}, so the answer
  // is HTRIGHT.
  const int W = r.Right - r.Left, H = r.Bottom - r.Top, t = FHitTestWidth;
  const struct {
    TRect Area;
    LRESULT Hit;
  } bands[] = {
      {{0, 0, t, t}, HTTOPLEFT},          {{t, 0, W - t, t}, HTTOP},
      {{W - t, 0, W, t}, HTTOPRIGHT},     {{W - t, t, W, H - t}, HTRIGHT},
      {{W - t, H - t, W, H}, HTBOTTOMRIGHT}, {{t, H - t, W - t, H}, HTBOTTOM},
      {{0, H - t, t, H}, HTBOTTOMLEFT},   {{0, t, t, H - t}, HTLEFT},
  };
  // The first band containing the point wins; outside every band the result set by the base
  // handler stays.
  for (const auto& band : bands)
    if (band.Area.Contains(p)) {
      Message.Result = band.Hit;
      return;
    }
}

void TQxSkinAlphaForm::MouseButton(bool Down) {
  // A copy is walked because a control's mouse handler can attach or detach controls; Listed
  // checks each one is still attached.
  const std::vector<TQxSkinNCCtrlBase*> list = FNCCtrlList;
  bool taken = false;
  for (TQxSkinNCCtrlBase* c : list) {
    if (!IsLiveObject(c) || !Listed(c)) continue;
    if (!c->Visible() || !c->CursorEnter()) continue;
    // An image control that does not capture the mouse lets the press fall through, so dragging
    // over it still moves the form.
    if (auto* image = dynamic_cast<TQxSkinNCImage*>(c); image && !image->CaptureMouse()) continue;
    if (Down)
      c->LMouseDown();
    else
      c->LMouseUp();
    taken = true;
    // Only the first visible control under the cursor gets the press.
    break;
  }
  if (!IsLiveObject(this)) return;
  // The surface is recomposed so pressed and released states show.
  DrawSurface();
  // A press that no control takes starts the system move loop after releasing the mouse capture,
  // which lets the whole surface drag the form.
  if (Down && !taken && FEnabledMove && FDestForm && FDestForm->HandleAllocated()) {
    ReleaseCapture();
    SendMessage(FDestForm->Handle(), WM_SYSCOMMAND, SC_MOVE | 0x0001, 0);
  }
}

void TQxSkinAlphaForm::Attach(TMessage& Message) {
  // The control comes as a number: only a live title-bar control of this
  // form that is not listed yet is taken.
  auto* obj = reinterpret_cast<TObject*>(Message.WParam);
  // The liveness check comes before the cast because the pointer in the message may refer to an
  // object already freed.
  if (!IsLiveObject(obj)) return;
  auto* c = dynamic_cast<TQxSkinNCCtrlBase*>(obj);
  // Controls of other forms and ones already listed are refused, so the list never holds
  // duplicates.
  if (!c || c->IsDestroying() || c->FForm != FDestForm || Listed(c)) return;
  FNCCtrlList.push_back(c);
  // The free notification lets Notification drop a control that is freed without sending a detach
  // message.
  c->FreeNotification(this);
  c->SetParentObject(this);
  c->SetHooked(true);
  // Each attach restarts the same 50 ms timer, so a burst of attaches ends in one redraw.
  if (FDestForm->HandleAllocated()) SetTimer(FDestForm->Handle(), kRedrawTimer, 50, nullptr);
}

void TQxSkinAlphaForm::Detach(TMessage& Message) {
  auto* obj = reinterpret_cast<TObject*>(Message.WParam);
  // The pointer is only compared by address until it is found in the list.
  auto it = std::find(FNCCtrlList.begin(), FNCCtrlList.end(), obj);
  if (it == FNCCtrlList.end()) return;
  TQxSkinNCCtrlBase* c = *it;
  FNCCtrlList.erase(it);
  c->RemoveFreeNotification(this);
  c->SetParentObject(nullptr);
  c->SetHooked(false);
  // With QX_NCCTRL_DESTROY, this component deletes the control after it is unhooked and unlisted.
  if (Message.LParam == QX_NCCTRL_DESTROY) delete c;
}

void TQxSkinAlphaForm::NewWndProc(TMessage& Message) {
  // The base handler runs first; the cases below add to its result.
  TQxHookWindowProc::NewWndProc(Message);
  if (!RunTime()) return;
  switch (Message.Msg) {
    case WM_CREATE: MakeLayered(); break;
    case WM_SHOWWINDOW:
      // A non-zero WParam means the window is being shown; hiding does not redraw.
      if (Message.WParam) DrawSurface();
      break;
    case WM_SIZE: DrawSurface(); break;
    // The edge answer replaces the base result only inside the resize bands.
    case WM_NCHITTEST: HitTest(Message); break;
    case WM_MOUSEMOVE: {
      POINT p;
      GetCursorPos(&p);
      const std::vector<TQxSkinNCCtrlBase*> list = FNCCtrlList;
      for (TQxSkinNCCtrlBase* c : list)
        if (IsLiveObject(c) && Listed(c)) c->NCMouseMove({p.X, p.Y});
      break;
    }
    case WM_LBUTTONDOWN: MouseButton(true); break;
    case WM_LBUTTONUP: MouseButton(false); break;
    case WM_TIMER:
      if (Message.WParam == kRedrawTimer) {
        DrawSurface();
        // The timer is killed after drawing, so each attach burst redraws once.
        if (FDestForm->HandleAllocated()) KillTimer(FDestForm->Handle(), kRedrawTimer);
      }
      break;
    case QX_WM_REDRAWNC: DrawSurface(); break;
    case QX_WM_ATTACHNCCTRL: Attach(Message); break;
    case QX_WM_DETACHNCCTRL: Detach(Message); break;
    default: break;
  }
}

}  // namespace qx
