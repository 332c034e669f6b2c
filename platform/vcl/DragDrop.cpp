// Dragging inside the application: BeginDrag and the drag loop, CM_DRAG on the
// controls it passes over, the end of the drag, and the drag objects.
//
// The loop has no message loop of its own. BeginDrag captures the pointer for the
// dragged control's window; while a drag is under way the pointer messages that
// reach the capture window and the keys that reach any control's window go to the
// loop (TWinControl::MainWndProc asks DragLoopMessage first), as the classic drag
// capture window took them. A deferred drag waits until the pointer has moved past
// the threshold; Esc, losing the capture or a button release end it.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/vcl/Controls.h"
#include "platform/vcl/Forms.h"

namespace qx {

namespace detail {

// The state of the one drag that can be under way; Object being non-null is what marks a drag as
// running.
struct TDragLoop {
  TDragObject* Object = nullptr;
  TControl* Control = nullptr;
  HWND Capture = nullptr;
  // Stays false for a deferred drag until the pointer leaves the threshold square around StartPos.
  bool Active = false;  // past the threshold (or immediate)
  TPoint StartPos;
  int Threshold = kDefaultDragThreshold;
  // Whether the current target accepted at the last move; it picks the drag cursor.
  bool Accepted = false;
  TDragImageList* Images = nullptr;  // began by this loop

  static TDragLoop& Instance() {
    static TDragLoop loop;
    return loop;
  }
  bool Running() const { return Object != nullptr; }

  void Begin(TControl* control, TDragObject* object, bool immediate, int threshold);
  void DragTo(TPoint pos);
  void Done(bool drop);
  void Forget(TControl* control);
  void ObjectGone(TDragObject* object);

 private:
  TControl* FindTarget(TPoint pos);
  bool Send(TControl* target, TDragMessage msg, TPoint pos);
  void UpdateImages(TControl* target);
  void StopImages();
  // Threshold and StartPos are left as they are; Begin sets both before they are read again.
  void Clear() {
    Object = nullptr;
    Control = nullptr;
    Capture = nullptr;
    Active = false;
    Accepted = false;
    Images = nullptr;
  }
};

namespace {

// The CM_DRAG records the loop is sending now: CM_DRAG carries a pointer in LParam,
// so a control honours only a record the loop made (any other LParam is ignored).
std::vector<const TDragRec*>& RecordsInFlight() {
  // A stack rather than a single slot because a drag handler may itself send CM_DRAG while an
  // outer record is still in flight.
  static std::vector<const TDragRec*> records;
  return records;
}

// The record stays registered only for the duration of Perform; the destructor of TPop removes it
// even if the handler throws.
LRESULT SendDragRecord(TControl* control, TDragMessage msg, TDragRec& rec) {
  auto& records = RecordsInFlight();
  records.push_back(&rec);
  struct TPop {
    std::vector<const TDragRec*>& Records;
    ~TPop() { Records.pop_back(); }
  } pop{records};
  return control->Perform(CM_DRAG, msg, LPARAM(&rec));
}

// Stops at the first windowed control up the parent chain; if that one has no handle yet there is
// no window to capture, even when a further ancestor has one.
HWND WindowOfControl(TControl* control) {
  for (TControl* c = control; c; c = c->Parent()) {
    if (auto* w = dynamic_cast<TWinControl*>(c)) return w->HandleAllocated() ? w->Handle() : nullptr;
  }
  return nullptr;
}

// The framework control of a window, or of its nearest ancestor that has one.
TWinControl* ControlOfWindow(HWND h) {
  // Climbs native parent windows until one belongs to a framework control, so a pointer over a
  // foreign child window still finds its host control.
  for (; h; h = GetParent(h)) {
    if (TWinControl* w = FindControl(h)) return w;
  }
  return nullptr;
}

}  // namespace

// Every per-drag flag on the object is reset here, so an object reused from an earlier drag starts
// clean.
void TDragLoop::Begin(TControl* control, TDragObject* object, bool immediate, int threshold) {
  Object = object;
  Control = control;
  // A negative threshold means the default one.
  Threshold = threshold < 0 ? kDefaultDragThreshold : threshold;
  Active = false;
  Accepted = false;
  Images = nullptr;
  object->FDragTarget = nullptr;
  object->FCancelling = false;
  object->FDropped = false;
  POINT start;
  GetCursorPos(&start);
  StartPos = start;
  object->FDragPos = start;
  Capture = WindowOfControl(control);
  if (Capture) SetCapture(Capture);
  // An immediate drag skips the threshold and looks for a target at once, at the position where it
  // started.
  if (immediate) {
    Active = true;
    DragTo(start);
  }
}

TControl* TDragLoop::FindTarget(TPoint pos) {
  HWND h = WindowFromPoint(pos);
  // The raw window under the pointer is recorded even when no framework control owns it.
  Object->FDragHandle = h;
  TWinControl* w = ControlOfWindow(h);
  if (!w) return nullptr;
  TDragRec rec;
  rec.Pos = pos;
  rec.Source = Object;
  // The control answers dmFindTarget with the control to drop on, returned as an LRESULT pointer;
  // it is used only if it is still a live object.
  LRESULT r = SendDragRecord(w, dmFindTarget, rec);
  auto* target = reinterpret_cast<TControl*>(r);
  return IsLiveObject(target) ? target : nullptr;
}

bool TDragLoop::Send(TControl* target, TDragMessage msg, TPoint pos) {
  if (!IsLiveObject(target)) return false;
  TDragRec rec;
  rec.Pos = pos;
  rec.Source = Object;
  rec.Target = target;
  return SendDragRecord(target, msg, rec) != 0;
}

void TDragLoop::UpdateImages(TControl* target) {
  TDragImageList* images = Object->GetDragImages();
  if (!images) return;
  if (images != Images) {
    StopImages();
    Images = images;
    // A new image list is started at the current drag position, after any list this loop began
    // earlier has been ended.
    images->BeginDrag(nullptr, Object->FDragPos.X, Object->FDragPos.Y);
  }
  const bool show = Object->AlwaysShowDragImages() ||
                    (target && target->ControlStyle().Contains(csDisplayDragImage));
  if (show) Object->ShowDragImage();
  else Object->HideDragImage();
  images->DragMove(Object->FDragPos.X, Object->FDragPos.Y);
}

void TDragLoop::StopImages() {
  if (Images && IsLiveObject(Images)) Images->EndDrag();
  Images = nullptr;
}

void TDragLoop::DragTo(TPoint pos) {
  if (!Running() || Object->FCancelling) return;
  TDragObject* object = Object;
  if (!Active) {
    // Movement of up to Threshold pixels on both axes is ignored: with threshold 5 a move of (5,
    // 5) keeps waiting and (6, 0) starts the drag.
    if (std::abs(pos.X - StartPos.X) <= Threshold && std::abs(pos.Y - StartPos.Y) <= Threshold) return;
    Active = true;
  }
  object->FDragPos = pos;
  TControl* target = FindTarget(pos);
  // FindTarget runs a handler, which may have ended the drag or begun another; comparing the
  // pointer detects both.
  if (Object != object) return;
  TControl* old = object->FDragTarget;
  bool accepted = false;
  // A change of target sends leave to the old one and enter to the new one; only a target that
  // stays the same gets a move.
  if (target != old) {
    if (old) Send(old, dmDragLeave, pos);
    if (Object != object) return;
    object->FDragTarget = target;
    if (target) accepted = Send(target, dmDragEnter, pos);
  } else if (target) {
    accepted = Send(target, dmDragMove, pos);
  }
  // A handler may have ended the drag or freed the target meanwhile.
  if (Object != object || object->FCancelling) return;
  if (object->FDragTarget && !IsLiveObject(object->FDragTarget)) object->FDragTarget = nullptr;
  // Acceptance counts only while a live target remains.
  Accepted = accepted && object->FDragTarget;
  if (object->FDragTarget) object->FDragTargetPos = object->FDragTarget->ScreenToClient(pos);
  ::qx::SetCursor(Screen->Cursors(object->GetDragCursor(Accepted, pos.X, pos.Y)));
  UpdateImages(object->FDragTarget);
}

// FCancelling is set first so that DragTo and Done, reached again from handlers or from the
// WM_CAPTURECHANGED caused by ReleaseCapture, return at once.
void TDragLoop::Done(bool drop) {
  if (!Running() || Object->FCancelling) return;
  TDragObject* object = Object;
  TControl* control = Control;
  object->FCancelling = true;
  object->FDropped = drop;
  if (Capture && GetCapture() == Capture) ReleaseCapture();
  TControl* target = object->FDragTarget;
  if (target && !IsLiveObject(target)) target = object->FDragTarget = nullptr;
  const TPoint pos = object->FDragPos;
  bool accepted = false;
  // A drop needs a drag past the threshold, a target whose dmDragLeave answer accepts and a drop
  // request; a deferred drag that never started drops nothing.
  if (Active && target) accepted = Send(target, dmDragLeave, pos) && drop;
  if (Object != object) return;  // the object was freed by the handler
  StopImages();
  TPoint targetPos = pos;
  if (target && IsLiveObject(target)) {
    targetPos = target->ScreenToClient(pos);
    object->FDragTargetPos = targetPos;
  } else {
    accepted = false;
    target = nullptr;
  }
  if (accepted) Send(target, dmDragDrop, pos);
  if (Object != object) return;
  if (target && !IsLiveObject(target)) {
    target = nullptr;
    accepted = false;
  }
  // The loop is over before the object hears of it, so its handlers may start the next drag.
  Clear();
  // Clears csClicked so the dragged control does not treat the end of the drag as a pending click.
  if (control && IsLiveObject(control)) control->SetControlState(control->ControlState() - csClicked);
  ::qx::SetCursor(Screen->Cursors(crDefault));
  // Read before Finished runs, since Finished's handlers may change or free the object; deletion
  // then happens only if it is still alive.
  const bool freeIt = object->FreedByFramework();
  object->Finished(accepted ? target : nullptr, targetPos.X, targetPos.Y, accepted);
  if (freeIt && IsLiveObject(object)) delete object;
}

// Called as a control is destroyed; a dying target is simply dropped, while a dying source cancels
// the whole drag.
void TDragLoop::Forget(TControl* control) {
  if (!Running()) return;
  if (Object->FDragTarget == control) Object->FDragTarget = nullptr;
  if (Control == control) {
    // The dragged control is going: the drag ends without it.
    Control = nullptr;
    if (auto* own = dynamic_cast<TBaseDragControlObject*>(Object); own && own->Control() == control)
      own->SetControl(nullptr);
    Done(false);
  }
}

// Called from the drag object's destructor: the loop is cleared without sending any drag messages,
// since the object can no longer take part.
void TDragLoop::ObjectGone(TDragObject* object) {
  if (Object != object) return;
  TDragImageList* images = Images;
  HWND capture = Capture;
  Clear();
  if (images && IsLiveObject(images)) images->EndDrag();
  if (capture && GetCapture() == capture) ReleaseCapture();
}

// Returns true when the loop consumed the message, so the window's own handling is skipped.
bool DragLoopMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TDragLoop& loop = TDragLoop::Instance();
  if (!loop.Running() || loop.Object->Cancelling()) return false;
  const bool pointer = (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST) || msg == WM_CAPTURECHANGED;
  // Pointer messages count only from the capture window; key messages count from any control's
  // window.
  if (pointer && (!loop.Capture || window != loop.Capture)) return false;
  switch (msg) {
    case WM_MOUSEMOVE: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // Mouse coordinates arrive relative to the capture window's client area and are turned into
      // screen coordinates.
      if (loop.Capture) ClientToScreen(loop.Capture, &p);
      loop.DragTo(p);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: loop.Done(true); return true;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN: case WM_MBUTTONUP:
    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
      // Other buttons are swallowed while a drag runs, so they neither end it nor reach the
      // control.
      return true;
    // Returns false so the window still sees the loss of capture after the drag has ended.
    case WM_CAPTURECHANGED: loop.Done(false); return false;
    case WM_KEYDOWN:
      if (wParam == VK_ESCAPE) {
        loop.Done(false);
      } else if ((wParam == VK_CONTROL || wParam == VK_SHIFT) && loop.Active) {
        loop.DragTo(loop.Object->DragPos());
      }
      return true;
    case WM_KEYUP:
    case WM_CHAR:
      if ((wParam == VK_CONTROL || wParam == VK_SHIFT) && msg == WM_KEYUP && loop.Active)
        loop.DragTo(loop.Object->DragPos());
      return true;
    default: return false;
  }
}

void DragControlDestroying(TControl* control) { TDragLoop::Instance().Forget(control); }

}  // namespace detail

// --- TControl

void TControl::BeginDrag(bool Immediate, int Threshold) {
  auto& loop = detail::TDragLoop::Instance();
  // Only one drag at a time; a call during a drag is ignored.
  if (loop.Running()) return;
  TObject* self = this;
  TDragObject* object = nullptr;
  DoStartDrag(object);
  // OnStartDrag may have freed this control, in which case nothing begins.
  if (!IsLiveObject(self)) return;
  if (loop.Running()) return;  // the handler started another drag
  if (object && !IsLiveObject(object)) object = nullptr;
  // Without an object from the handler the control drags itself through the framework's own drag
  // object.
  if (!object) object = new TDragControlObjectEx(this);
  loop.Begin(this, object, Immediate, Threshold);
}

void TControl::EndDrag(bool Drop) {
  if (Dragging()) detail::TDragLoop::Instance().Done(Drop);
}

bool TControl::Dragging() const {
  const auto& loop = detail::TDragLoop::Instance();
  return loop.Running() && loop.Control == this;
}

void TControl::DoStartDrag(TDragObject*& DragObject) {
  if (OnStartDrag) OnStartDrag(this, DragObject);
}

void TControl::DoEndDrag(TObject* Target, int X, int Y) {
  if (OnEndDrag) OnEndDrag(this, Target, X, Y);
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
  // Without an OnDragOver handler the control refuses; with one, the handler starts from
  // accepting.
  Accept = false;
  if (OnDragOver) {
    Accept = true;
    OnDragOver(this, Source, X, Y, State, Accept);
  }
}

void TControl::DragDrop(TObject* Source, int X, int Y) {
  if (OnDragDrop) OnDragDrop(this, Source, X, Y);
}

void TControl::CMDrag(TMessage& m) {
  const auto& records = detail::RecordsInFlight();
  auto* rec = reinterpret_cast<TDragRec*>(m.LParam);
  // Anything other than a record the loop is sending right now is ignored, so a stray CM_DRAG
  // cannot pass an arbitrary pointer.
  if (!rec || std::find(records.begin(), records.end(), rec) == records.end()) return;
  const auto message = TDragMessage(m.WParam);
  if (message == dmFindTarget) {
    TControl* found = this;
    if (auto* w = dynamic_cast<TWinControl*>(this)) {
      // A windowed control hands the target on to its child under the point when there is one.
      if (TControl* c = w->ControlAtPos(ScreenToClient(rec->Pos), false)) found = c;
    }
    m.Result = LRESULT(found);
    return;
  }
  // The framework's own drag object stands for its control.
  TObject* source = rec->Source;
  if (auto* own = dynamic_cast<TDragControlObjectEx*>(rec->Source); own && own->Control()) source = own->Control();
  const TPoint p = ScreenToClient(rec->Pos);
  switch (message) {
    case dmDragEnter:
    case dmDragLeave:
    case dmDragMove: {
      bool accept = true;
      // The drag message is passed on as the drag state, and the handler's answer becomes the
      // result the loop reads as acceptance.
      DragOver(source, p.X, p.Y, TDragState(message), accept);
      m.Result = accept ? 1 : 0;
      return;
    }
    case dmDragDrop: DragDrop(source, p.X, p.Y); return;
    default: return;
  }
}

// --- drag objects

TDragObject::~TDragObject() { detail::TDragLoop::Instance().ObjectGone(this); }

void TDragObject::Assign(TDragObject* Source) {
  if (!Source) return;
  FDragPos = Source->FDragPos;
  FDragTargetPos = Source->FDragTargetPos;
  FDragTarget = Source->FDragTarget;
  FDragHandle = Source->FDragHandle;
  FCancelling = Source->FCancelling;
  FDropped = Source->FDropped;
  FAlwaysShowDragImages = Source->FAlwaysShowDragImages;
}

void TDragObject::ShowDragImage() {
  if (TDragImageList* images = GetDragImages()) images->ShowDragImage();
}

void TDragObject::HideDragImage() {
  if (TDragImageList* images = GetDragImages()) images->HideDragImage();
}

void TBaseDragControlObject::Assign(TDragObject* Source) {
  TDragObject::Assign(Source);
  if (auto* other = dynamic_cast<TBaseDragControlObject*>(Source)) FControl = other->FControl;
}

void TBaseDragControlObject::Finished(TObject* Target, int X, int Y, bool Accepted) {
  // A refused or cancelled drag first tells the control through DragCanceled and then ends with no
  // target.
  if (!Accepted) {
    if (FControl && IsLiveObject(FControl)) {
      TObject* self = this;
      FControl->DragCanceled();
      if (!IsLiveObject(self)) return;
    }
    Target = nullptr;
  }
  EndDrag(Target, X, Y);
}

void TBaseDragControlObject::EndDrag(TObject* Target, int X, int Y) {
  if (FControl && IsLiveObject(FControl)) FControl->DoEndDrag(Target, X, Y);
}

TDragImageList* TDragControlObject::GetDragImages() {
  return Control() && IsLiveObject(Control()) ? Control()->GetDragImages() : nullptr;
}

TCursor TDragControlObject::GetDragCursor(bool Accepted, int X, int Y) {
  // Only an accepted target shows the control's drag cursor; anything else shows crNoDrop.
  if (Accepted && Control() && IsLiveObject(Control())) return Control()->DragCursor();
  return crNoDrop;
}

void CancelDrag() { detail::TDragLoop::Instance().Done(false); }

TDragObject* ActiveDragObject() { return detail::TDragLoop::Instance().Object; }

}  // namespace qx
