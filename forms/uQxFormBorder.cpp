// The layered border: its pieces, its four windows and how they follow the form.
#include "forms/uQxFormBorder.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/uQxGR32Lib.h"
#include "forms/uQxSkinForm.h"
#include "platform/win/DeviceContext.h"
#include "resources/uQxSkinResManager.h"

namespace qx {

// Names of TQxStretchKind in enum order (skAuto, then skTile); the registration file streams
// StretchKind through them.
const std::vector<String> kQxStretchKindNames = {u"skAuto", u"skTile"};

namespace {

// The form's OnClose and OnShow while the border has them: small callables
// the border can recognise, so it puts the form's own handlers back only
// while nobody has replaced its.
struct TBorderCloseHandler {
  // Border records which TQxFormLayerBorder installed the handler, so Unchain restores the form's
  // old handlers only while these are still in place.
  TQxFormLayerBorder* Border;
  // Run holds the chained logic. Wrapping it in a named functor lets std::function::target
  // recognise the handler later.
  std::function<void(TObject*, TCloseAction&)> Run;
  void operator()(TObject* Sender, TCloseAction& Action) const { Run(Sender, Action); }
};
struct TBorderShowHandler {
  TQxFormLayerBorder* Border;
  std::function<void(TObject*)> Run;
  void operator()(TObject* Sender) const { Run(Sender); }
};

// DrawSelf paints a title-bar control only on the window whose side equals the control's PutSide.
// A type outside the four sides gives false.
bool Matches(TqxFormLayerBorderType type, TSideKind side) {
  switch (type) {
    case mpflLeft: return side == skdLeft;
    case mpflTop: return side == skdTop;
    case mpflRight: return side == skdRight;
    case mpflBottom: return side == skdBottom;
  }
  return false;
}

// Copies a w x h block of P, starting at (x, y), into piece. A negative width or height gives an
// empty piece, so nothing is read.
void CopyPiece(const TBitmap32& P, TBitmap32& piece, int x, int y, int w, int h) {
  piece.SetSize(std::max(w, 0), std::max(h, 0));
  for (int row = 0; row < piece.Height(); ++row)
    for (int col = 0; col < piece.Width(); ++col) piece.SetPixel(col, row, P.PixelS(x + col, y + row));
}

}  // namespace

// --- TQxBorderSize

void TQxBorderSize::Assign(TPersistent* Source) {
  // Only another TQxBorderSize copies the four sides. FMade is not copied, so SideStored still
  // compares against this object's own construction values. Any other source goes to
  // TPersistent::Assign.
  auto* src = dynamic_cast<TQxBorderSize*>(Source);
  if (!src) {
    TPersistent::Assign(Source);
    return;
  }
  FLeft = src->FLeft;
  FTop = src->FTop;
  FRight = src->FRight;
  FBottom = src->FBottom;
}

bool TQxBorderSize::SideStored(int Side) const {
  // Side 0 is left, 1 top, 2 right, 3 bottom, and any other index reports not stored. E.g. an
  // InflateSize made as (5,5,-5,-5) whose Right is set to 0 stores Right (0 != -5) but not Left.
  const int32_t values[4] = {FLeft, FTop, FRight, FBottom};
  return Side >= 0 && Side < 4 && values[Side] != FMade[Side];
}

// --- TqxFormLayerWindow

TqxFormLayerWindow::TqxFormLayerWindow(TQxFormLayerBorder* AOwner, TCustomForm* AForm, bool ATransparent,
                                       TqxFormLayerBorderType AType)
    : TCustomForm(AOwner), FTransparent(ATransparent), FBorderType(AType), FLayerBorder(AOwner), FForm(AForm) {
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  // A stay-on-top form gives its border windows the same style, so they stay in the same band.
  if (AForm && AForm->FormStyle() == fsStayOnTop) SetFormStyle(fsStayOnTop);
}

TqxFormLayerWindow::~TqxFormLayerWindow() = default;

void TqxFormLayerWindow::CreateParams(TCreateParams& p) {
  TCustomForm::CreateParams(p);
  p.Style = WS_POPUP;
  // The form's styles are replaced: a layered pop-up with no taskbar button. A transparent border
  // gets WS_EX_TRANSPARENT so mouse input passes through it; a solid one gets WS_EX_NOACTIVATE
  // instead.
  p.ExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW | (FTransparent ? WS_EX_TRANSPARENT : WS_EX_NOACTIVATE);
  if (FormStyle() == fsStayOnTop) p.ExStyle |= WS_EX_TOPMOST;
  p.WindowClassStyle = CS_DBLCLKS | CS_OWNDC;
  // Owned by the form: the window system keeps it right below the form's
  // frame and gives it no taskbar entry.
  if (FForm && IsLiveObject(FForm)) p.WndParent = FForm->Handle();
}

void TqxFormLayerWindow::DoShow() {
  // The flag is cleared before drawing so that DrawSelf presents at full alpha.
  FHided = false;
  DrawSelf(0);
}

void TqxFormLayerWindow::DoHide() {
  // The flag is set first, so DrawSelf(1) presents at alpha 0: the window keeps its place but is
  // invisible.
  FHided = true;
  DrawSelf(1);
}

void TqxFormLayerWindow::DrawSelf(int AFlag) {
  if (!HandleAllocated() || IsDestroying() || !FLayerBorder) return;
  HWND h = Handle();
  TBitmap32 B;
  const TBitmap32& piece = FLayerBorder->Piece(FBorderType);
  // Controls paint onto B, not onto the border's piece.
  B.Assign(piece);
  // Title-bar controls are painted only for a full-alpha draw of a solid border; a transparent
  // border shows the bare piece.
  if (AFlag == 0 && !FHided && !FLayerBorder->Transparent() && FLayerBorder->FNCCtrlList) {
    // The loop walks a copy of the list, so controls added or removed while painting do not
    // disturb it.
    const std::vector<TQxSkinNCCtrlBase*> list = *FLayerBorder->FNCCtrlList;
    for (TQxSkinNCCtrlBase* c : list) {
      if (!IsLiveObject(c) || c->IsDestroying() || !Matches(FBorderType, c->PutSide())) continue;
      // Rehome makes this window the control's form before the control paints.
      FLayerBorder->Rehome(c, this);
      c->Paint(&B);
    }
  }
  RECT r;
  // The window keeps its screen position. The size comes from the picture, so presenting it also
  // resizes the window.
  GetWindowRect(h, &r);
  POINT position{r.Left, r.Top};
  SIZE size{B.Width(), B.Height()};
  POINT origin{0, 0};
  BLENDFUNCTION blend;
  blend.BlendOp = AC_SRC_OVER;
  blend.AlphaFormat = AC_SRC_ALPHA;
  // 0 for a hide request or a hidden window, 255 otherwise. AC_SRC_ALPHA still applies the piece's
  // per-pixel alpha on top.
  blend.SourceConstantAlpha = (AFlag != 0 || FHided) ? 0 : 255;
  FPresentedAlpha = blend.SourceConstantAlpha;
  UpdateLayeredWindow(h, nullptr, &position, &size, BitmapDC(B), &origin, 0, &blend, ULW_ALPHA);
}

void TqxFormLayerWindow::NCButton(TMessage& m, bool down) {
  // Kept as a TObject so that liveness can be checked after a control's handler runs; that handler
  // may free this window.
  TObject* self = this;
  bool taken = false;
  if (FLayerBorder && FLayerBorder->FNCCtrlList) {
    const std::vector<TQxSkinNCCtrlBase*> list = *FLayerBorder->FNCCtrlList;
    for (TQxSkinNCCtrlBase* c : list) {
      // Only the first live control on this window that has the cursor takes the press or release.
      if (!IsLiveObject(c) || c->FForm != this || !c->CursorEnter()) continue;
      if (down) c->LMouseDown();
      else c->LMouseUp();
      taken = true;
      break;
    }
  }
  // If a control's click destroyed this window, stop before touching any member.
  if (!IsLiveObject(self)) return;
  DrawSelf(0);
  if (down && !taken && FDrag && FForm && IsLiveObject(FForm) && FForm->HandleAllocated()) {
    // Mouse capture is released before the form is sent the system command, and only for a press
    // that no control took on a draggable window.
    ReleaseCapture();
    SendMessage(FForm->Handle(), WM_SYSCOMMAND, 0xF011, 0);
  }
  m.Result = 0;
}

void TqxFormLayerWindow::WndProc(TMessage& m) {
  switch (m.Msg) {
    // The whole window reports HTOBJECT, so all mouse input arrives as the non-client messages
    // handled below.
    case WM_NCHITTEST: m.Result = HTOBJECT; return;
    // Clicks never activate a border window, so the form keeps the activation.
    case WM_MOUSEACTIVATE: m.Result = MA_NOACTIVATE; return;
    case WM_NCMOUSEMOVE: {
      TCustomForm::WndProc(m);
      if (!FLayerBorder || !FLayerBorder->FNCCtrlList) return;
      const std::vector<TQxSkinNCCtrlBase*> list = *FLayerBorder->FNCCtrlList;
      // For non-client mouse messages the point is in screen coordinates, and every control on
      // this window receives it.
      const TPoint p{GET_X_LPARAM(m.LParam), GET_Y_LPARAM(m.LParam)};
      for (TQxSkinNCCtrlBase* c : list)
        if (IsLiveObject(c) && c->FForm == this) c->NCMouseMove(p);
      return;
    }
    case WM_NCLBUTTONDOWN: NCButton(m, true); return;
    case WM_NCLBUTTONUP: NCButton(m, false); return;
    case QX_WM_REDRAWNC: DrawSelf(0); return;
    case QX_WM_ATTACHNCCTRL:
    case QX_WM_DETACHNCCTRL:
      // A control painted here speaks to this window; its skin form is the real form's.
      if (FForm && IsLiveObject(FForm) && FForm->HandleAllocated())
        m.Result = SendMessage(FForm->Handle(), m.Msg, m.WParam, m.LParam);
      return;
    case WM_SYSCOMMAND:
      // Only system commands that match this mask are forwarded to the form. Any other is
      // swallowed, because the default handler is not called.
      if ((m.WParam & 0xFFF0) == 0xF010 && (m.WParam & 0xF) == 2 && FForm && IsLiveObject(FForm) &&
          FForm->HandleAllocated())
        m.Result = SendMessage(FForm->Handle(), WM_SYSCOMMAND, m.WParam, m.LParam);
      return;
    default: TCustomForm::WndProc(m); return;
  }
}

// --- TQxFormLayerBorder

TQxFormLayerBorder::TQxFormLayerBorder(TComponent* AOwner)
    : TComponent(AOwner),
      FInflateSize(std::make_unique<TQxBorderSize>(5, 5, -5, -5)),
      FImage(u"QxSkinSlider_Aio_light_bkg"),
      FSize(std::make_unique<TQxBorderSize>()) {}

TQxFormLayerBorder::~TQxFormLayerBorder() {
  // Order matters. Controls go home for good before the windows are freed, and the form's handlers
  // are restored last.
  Destroying();
  SendControlsHome(true);
  FreeLayerWindow();
  Unchain();
  // The peers (the form, the skin form) hear of this border's end from TComponent.
  FForm = nullptr;
  FQxSkinForm = nullptr;
}

void TQxFormLayerBorder::Unchain() {
  // The form's handlers go back only while the ones in place are still this
  // border's; a handler someone set since stays.
  if (!FInited || !FForm || !IsLiveObject(FForm)) return;
  if (auto* c = FForm->OnClose.target<TBorderCloseHandler>(); c && c->Border == this)
    FForm->OnClose = std::move(FOldCloseEvent);
  if (auto* s = FForm->OnShow.target<TBorderShowHandler>(); s && s->Border == this)
    FForm->OnShow = std::move(FOldShowEvent);
  // Clearing FInited lets InitFrame chain the handlers again.
  FInited = false;
}

void TQxFormLayerBorder::Notification(TComponent* AComponent, TOperation Operation) {
  TComponent::Notification(AComponent, Operation);
  if (Operation != opRemove) return;
  if (AComponent == FForm) {
    // The form is going: its handlers go with it.
    FForm = nullptr;
    // This lets InitFrame attach to a later form.
    FInited = false;
    FreeLayerWindow();
  }
  if (AComponent == static_cast<TComponent*>(FQxSkinForm)) {
    FQxSkinForm = nullptr;
    // The control list belongs to the skin form, so it is dropped together with it.
    FNCCtrlList = nullptr;
  }
}

void TQxFormLayerBorder::SetQxSkinForm(TQxSkinForm* Value) {
  if (Value == FQxSkinForm) return;
  // The free notification moves from the old skin form to the new one. Setting no skin form drops
  // the control list.
  if (FQxSkinForm) RemoveFreeNotification(FQxSkinForm);
  FQxSkinForm = Value;
  if (Value) Value->FreeNotification(this);
  else FNCCtrlList = nullptr;
}

void TQxFormLayerBorder::SetImage(const TQxResID& Value) {
  if (Value == FImage) return;
  // Only stored. The pieces use the new image at the next Show or SetBounds.
  FImage = Value;
}

TqxFormLayerWindow* TQxFormLayerBorder::BorderWindow(TqxFormLayerBorderType Side) const {
  switch (Side) {
    case mpflLeft: return FLeftBorder;
    case mpflTop: return FTopBorder;
    case mpflRight: return FRightBorder;
    case mpflBottom: return FBottomBorder;
  }
  return nullptr;
}

TBitmap32& TQxFormLayerBorder::Piece(TqxFormLayerBorderType Side) {
  switch (Side) {
    case mpflLeft: return FLeftImage;
    case mpflTop: return FTopImage;
    case mpflRight: return FRightImage;
    // Bottom and any value outside the four sides both return the bottom piece, so a reference is
    // always returned.
    case mpflBottom: break;
  }
  return FBottomImage;
}

HWND TQxFormLayerBorder::FormHandle() const {
  // Null unless the form is live, has a handle and that handle is still a window. Callers treat
  // null as "the form is not on screen".
  if (!FForm || !IsLiveObject(FForm) || !FForm->HandleAllocated()) return nullptr;
  HWND h = FForm->Handle();
  return IsWindow(h) ? h : nullptr;
}

bool TQxFormLayerBorder::FormIsMinimized() const {
  HWND h = FormHandle();
  // Without a usable handle, the form's WindowState decides.
  return h ? IsIconic(h) != FALSE : (FForm && FForm->WindowState() == wsMinimized);
}

void TQxFormLayerBorder::InitFrame(TCustomForm* AForm) {
  // Runs once until Unchain or the form's removal clears FInited.
  if (FInited || !AForm) return;
  FInited = true;
  if (FForm != AForm) {
    if (FForm) RemoveFreeNotification(FForm);
    FForm = AForm;
    AForm->FreeNotification(this);
  }
  // The form's current handlers are saved, and the wrappers call them before updating FFormClosed.
  FOldCloseEvent = AForm->OnClose;
  FOldShowEvent = AForm->OnShow;
  // Closing sets FFormClosed, which stops Show, SetBounds, MoveWithForm and Restoring. Showing the
  // form clears it again.
  AForm->OnClose = TBorderCloseHandler{this, [this](TObject* Sender, TCloseAction& Action) {
                                         if (FOldCloseEvent) FOldCloseEvent(Sender, Action);
                                         FFormClosed = true;
                                       }};
  AForm->OnShow = TBorderShowHandler{this, [this](TObject* Sender) {
                                       if (FOldShowEvent) FOldShowEvent(Sender);
                                       FFormClosed = false;
                                     }};
}

TQxFormLayerBorder::TMeasures TQxFormLayerBorder::Measures() const {
  // S* is the thickness outside the form (Size); i* is the reach under it, the magnitude of
  // InflateSize. E.g. the default (5,5,-5,-5) gives a reach of 5 on every side.
  TMeasures m{FSize->Left(), FSize->Top(), FSize->Right(), FSize->Bottom(),
              std::abs(FInflateSize->Left()), std::abs(FInflateSize->Top()), std::abs(FInflateSize->Right()),
              std::abs(FInflateSize->Bottom())};
  if (FTransparent && FStretchKind == skTile) {
    // A tiled shadow touches the form's edges exactly.
    FInflateSize->SetLeft(0);
    FInflateSize->SetTop(0);
    FInflateSize->SetRight(0);
    FInflateSize->SetBottom(0);
    m.iL = m.iT = m.iR = m.iB = 0;
  }
  return m;
}

void TQxFormLayerBorder::InitFrameImages(int W, int H) {
  // All pieces are cleared first, so any early return leaves them empty and the windows present
  // nothing.
  FLeftImage.SetSize(0, 0);
  FTopImage.SetSize(0, 0);
  FRightImage.SetSize(0, 0);
  FBottomImage.SetSize(0, 0);
  const TMeasures m = Measures();
  // E.g. a 400x300 form with Size 8 on every side and reach 5 gives a 416x316 picture. The top
  // piece is 416x13, and the bottom piece starts at row 316-13=303.
  const int TW = W + m.SL + m.SR, TH = H + m.ST + m.SB;
  if (TW <= 0 || TH <= 0) return;
  TQxSkinImagePtr image = TQxSkinResManagerObj()->GetImageByName(FImage, false);
  if (!image || image->Empty()) return;
  TBitmap32 P(TW, TH);
  if (FStretchKind == skAuto) StretchBitmap(*image, P, false);
  else TileBitmap(*image, P);
  const int topH = m.iT + m.ST, bottomH = m.iB + m.SB;
  CopyPiece(P, FTopImage, 0, 0, TW, topH);
  CopyPiece(P, FBottomImage, 0, TH - m.iB - m.SB, TW, bottomH);
  if (FTransparent) {
    // The side pieces start below the top piece plus its reach under the form.
    const int sideH = TH - topH - bottomH;
    // Continuing the example: each side piece is 13 wide and 316-13-13=290 high, starting at row
    // 5+13=18.
    CopyPiece(P, FLeftImage, 0, m.iT + topH, m.iL + m.SL, sideH);
    CopyPiece(P, FRightImage, TW - (m.iR + m.SR), m.iT + topH, m.iR + m.SR, sideH);
  } else {
    // A solid frame's side pieces span the whole height and overlap the top and bottom pieces.
    CopyPiece(P, FLeftImage, 0, 0, m.iL + m.SL, TH);
    CopyPiece(P, FRightImage, TW - (m.iR + m.SR), 0, m.iR + m.SR, TH);
  }
}

HWND TQxFormLayerBorder::StackingReference(bool& topmostBand) {
  topmostBand = false;
  HWND form = FormHandle();
  if (!form) return nullptr;
  // A stay-on-top form is itself the reference, or the window above it when minimized. A form that
  // only has the topmost style is re-asserted topmost, and the border windows join the topmost
  // band.
  if (FForm->FormStyle() == fsStayOnTop) {
    if (GetActiveWindow() == form) BringWindowToTop(form);
    if (IsIconic(form)) {
      HWND above = GetWindow(form, GW_HWNDPREV);
      return above ? above : form;
    }
    return form;
  }
  if (GetWindowLong(form, GWL_EXSTYLE) & WS_EX_TOPMOST) {
    SetWindowPos(form, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    topmostBand = true;
    return HWND_TOPMOST;
  }
  return form;
}

void TQxFormLayerBorder::PlaceWindows(int X, int Y, int W, int H, UINT extraFlags) {
  if (!AllWindows()) return;
  bool topmostBand = false;
  HWND ref = StackingReference(topmostBand);
  const TMeasures m = Measures();
  struct TPlace {
    TqxFormLayerWindow* Window;
    int X, Y;
  };
  const bool t = FTransparent;
  // For a form at (100,50), 400x300, with Size 8 and reach 5: top goes to (92,42), bottom to
  // (92,345), and right to x 495.
  const TPlace top{FTopBorder, X - m.SL, Y - m.ST};
  const TPlace bottom{FBottomBorder, X - m.SL, Y + H - m.iB};
  const TPlace left{FLeftBorder, X - m.SL, t ? Y + m.iT : Y - m.ST};
  const TPlace right{FRightBorder, X + W - m.iR, t ? Y + m.iT : Y - m.ST};
  // The windows are deferred in this order, each after ref. A transparent border moves top and
  // bottom first; a solid one moves the sides first.
  const TPlace order[4] = {t ? top : left, t ? bottom : right, t ? left : top, t ? right : bottom};
  // Without a reference window the z-order is left untouched.
  const UINT flags = SWP_NOSIZE | SWP_NOACTIVATE | extraFlags | (ref ? 0 : SWP_NOZORDER);
  HDWP batch = BeginDeferWindowPos(4);
  for (const TPlace& p : order) {
    // If the batch fails or a window has no handle, the loop stops.
    if (!batch || !p.Window->HandleAllocated()) break;
    HWND w = p.Window->Handle();
    // In the topmost band, a window that is itself topmost is only moved, not restacked in the
    // batch.
    if (topmostBand && (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
      p.Window->SetBounds(p.X, p.Y, p.Window->Width(), p.Window->Height());
      continue;
    }
    batch = DeferWindowPos(batch, w, ref, p.X, p.Y, 0, 0, flags);
  }
  if (batch) EndDeferWindowPos(batch);
  // After placement the form is put back on top of the topmost band.
  if (topmostBand)
    if (HWND form = FormHandle()) SetWindowPos(form, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TQxFormLayerBorder::DrawAll(int AFlag) {
  for (TqxFormLayerWindow* w : {FTopBorder, FBottomBorder, FLeftBorder, FRightBorder})
    if (w) w->DrawSelf(AFlag);
}

void TQxFormLayerBorder::Show(int X, int Y, int AWidth, int AHeight) {
  // Nothing happens for a closed form or one without a window. Otherwise the old windows are
  // destroyed and four new ones are built on every call.
  if (FFormClosed || !FormHandle()) return;
  FWidth = AWidth;
  FHeight = AHeight;
  FVisible = true;
  FHide = false;
  InitFrameImages(AWidth, AHeight);
  FreeLayerWindow();
  TObject* self = this;
  FLeftBorder = new TqxFormLayerWindow(this, FForm, FTransparent, mpflLeft);
  FRightBorder = new TqxFormLayerWindow(this, FForm, FTransparent, mpflRight);
  FTopBorder = new TqxFormLayerWindow(this, FForm, FTransparent, mpflTop);
  FBottomBorder = new TqxFormLayerWindow(this, FForm, FTransparent, mpflBottom);
  for (TqxFormLayerWindow* w : {FLeftBorder, FRightBorder, FTopBorder, FBottomBorder}) {
    w->SetDrag(FDragEnabled);
    // Handles are created now so the windows can be moved and presented before they are shown.
    w->HandleNeeded();
  }
  // Each window takes its place first, so the first picture is presented there.
  const TMeasures m = Measures();
  auto moveTo = [](TqxFormLayerWindow* w, int x, int y) {
    SetWindowPos(w->Handle(), nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  };
  moveTo(FTopBorder, X - m.SL, Y - m.ST);
  moveTo(FBottomBorder, X - m.SL, Y + AHeight - m.iB);
  moveTo(FLeftBorder, X - m.SL, FTransparent ? Y + m.iT : Y - m.ST);
  moveTo(FRightBorder, X + AWidth - m.iR, FTransparent ? Y + m.iT : Y - m.ST);
  DrawAll(0);
  // Drawing runs control paint code that may free this border or its windows.
  if (!IsLiveObject(self) || !AllWindows()) return;
  // The final placement stacks the windows and shows them.
  PlaceWindows(X, Y, AWidth, AHeight, SWP_SHOWWINDOW);
}

void TQxFormLayerBorder::ShowWithForm(const std::vector<TQxSkinNCCtrlBase*>* NCItems) {
  if (FFormClosed) return;
  // The list is stored before the checks, so it is kept even when the form has no window yet.
  FNCCtrlList = NCItems;
  HWND h = FormHandle();
  if (!h) return;
  RECT r;
  GetWindowRect(h, &r);
  Show(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TQxFormLayerBorder::SetBounds(int X, int Y, int AWidth, int AHeight) {
  // Only a border that Show has built and that is neither closed nor minimized is resized.
  if (!FVisible || FFormClosed || !AllWindows()) return;
  FWidth = AWidth;
  FHeight = AHeight;
  InitFrameImages(AWidth, AHeight);
  // The new pieces are presented at the new places in one go: the sizes come
  // with the pictures, the places with the batch.
  DrawAll(FHide ? 1 : 0);
  // While the form is minimized, the windows keep their places.
  if (!AllWindows() || FormIsMinimized()) return;
  PlaceWindows(X, Y, AWidth, AHeight, 0);
}

void TQxFormLayerBorder::SetBoundsWithForm() {
  if (FFormClosed) return;
  HWND h = FormHandle();
  if (!h) return;
  // A maximized form hides the border through Minimizing.
  if (IsZoomed(h)) {
    Minimizing();
    return;
  }
  // A border hidden by Minimizing comes back once the form is neither maximized nor minimized.
  if (FHide && !FormIsMinimized()) Restoring();
  if (!FVisible || !IsWindowVisible(h)) return;
  RECT r;
  GetWindowRect(h, &r);
  if (r.Right - r.Left == FWidth && r.Bottom - r.Top == FHeight) {
    // Same size: the pieces stay, the windows only move.
    MoveWithForm(r.Left, r.Top);
    return;
  }
  SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

void TQxFormLayerBorder::MoveWithForm(int ALeft, int ATop) {
  // Only the position comes from the caller; the size is read from the form's window.
  if (!FVisible || FFormClosed || FHide || !AllWindows() || FormIsMinimized()) return;
  HWND h = FormHandle();
  if (!h) return;
  RECT r;
  GetWindowRect(h, &r);
  PlaceWindows(ALeft, ATop, r.Right - r.Left, r.Bottom - r.Top, 0);
}

void TQxFormLayerBorder::Hide() {
  // Unlike Minimizing, FVisible stays set, so SetBounds still rebuilds the pieces, at alpha 0.
  // MoveWithForm does nothing while hidden.
  FHide = true;
  for (TqxFormLayerWindow* w : {FTopBorder, FBottomBorder, FLeftBorder, FRightBorder})
    if (w) w->DoHide();
}

void TQxFormLayerBorder::Show() {
  if (FFormClosed) return;
  FHide = false;
  for (TqxFormLayerWindow* w : {FTopBorder, FBottomBorder, FLeftBorder, FRightBorder})
    if (w) w->DoShow();
}

void TQxFormLayerBorder::Minimizing() {
  if (FMinimized) return;
  // FMinimized makes repeated calls do nothing, and it is the flag Restoring checks. Minimizing
  // also runs for a maximized form.
  FMinimized = true;
  FHide = true;
  FVisible = false;
  for (TqxFormLayerWindow* w : {FTopBorder, FBottomBorder, FLeftBorder, FRightBorder})
    if (w) w->DoHide();
}

void TQxFormLayerBorder::Restoring() {
  // Restoring only undoes Minimizing, and never after the form closed.
  if (!FMinimized || FFormClosed) return;
  FMinimized = false;
  FHide = false;
  FVisible = true;
  for (TqxFormLayerWindow* w : {FTopBorder, FBottomBorder, FLeftBorder, FRightBorder})
    if (w) w->DoShow();
  // The form may have moved or changed size meanwhile.
  if (HWND h = FormHandle()) {
    RECT r;
    GetWindowRect(h, &r);
    if (r.Right - r.Left != FWidth || r.Bottom - r.Top != FHeight)
      SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    else
      MoveWithForm(r.Left, r.Top);
  }
}

void TQxFormLayerBorder::ReAlign() {
  HWND h = FormHandle();
  // Restoring is a no-op unless Minimizing ran before.
  if (h && IsZoomed(h)) Minimizing();
  else Restoring();
}

void TQxFormLayerBorder::SetAlphaBlend() {
  // Needs a visible border whose top piece is built. Every window is redrawn at the alpha that
  // matches FHide.
  if (!FVisible || FTopImage.Empty()) return;
  DrawAll(FHide ? 1 : 0);
}

void TQxFormLayerBorder::CheckFormAlpha(bool AUpdate) {
  if (FVisible && AUpdate) SetAlphaBlend();
}

void TQxFormLayerBorder::Rehome(TQxSkinNCCtrlBase* c, TqxFormLayerWindow* window) {
  // The real form is kept once and the right-aligned offset reduced once;
  // afterwards the control only follows the window that paints it now.
  if (std::find(FRehomed.begin(), FRehomed.end(), c) == FRehomed.end()) {
    FRehomed.push_back(c);
    if (!c->FSourceForm) c->FSourceForm = c->FForm;
    // E.g. a right-aligned control at XValue 40 with Size Left and Right of 8 becomes 24.
    // SendControlsHome(true) adds the 16 back.
    if (c->Pos()->Align() == caRight) c->Pos()->SetXValue(c->Pos()->XValue() - (FSize->Left() + FSize->Right()));
  }
  c->FForm = window;
}

void TQxFormLayerBorder::SendControlsHome(bool forget) {
  // With forget false, controls point back at their form but stay in FRehomed with their offset,
  // so a later Rehome only re-points them.
  std::vector<TQxSkinNCCtrlBase*> list = FRehomed;
  if (forget) FRehomed.clear();
  for (TQxSkinNCCtrlBase* c : list) {
    if (!IsLiveObject(c) || c->IsDestroying() || !c->FSourceForm) continue;
    // Until a new window paints it, the control belongs to its form again.
    c->FForm = c->FSourceForm;
    if (!forget) continue;
    c->FSourceForm = nullptr;
    // With forget true, the list is already cleared, FSourceForm is reset and the right-aligned
    // offset is restored.
    if (c->Pos()->Align() == caRight) c->Pos()->SetXValue(c->Pos()->XValue() + FSize->Left() + FSize->Right());
  }
}

void TQxFormLayerBorder::FreeLayerWindow() {
  // Controls point back at their form before the window painting them is deleted.
  SendControlsHome(false);
  for (TqxFormLayerWindow** w : {&FLeftBorder, &FTopBorder, &FRightBorder, &FBottomBorder}) {
    TqxFormLayerWindow* window = *w;
    *w = nullptr;
    delete window;
  }
}

}  // namespace qx
