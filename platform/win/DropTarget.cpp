// Drops of files from other programs: the drop-target registrations of windows,
// the drag that passes over our windows (enter, over, leave, drop routed to the
// target under the pointer, whose answers go back to the back end), and the
// WM_DROPFILES of windows that only accept files.
#include <exception>
#include <string>

#include "platform/win/DragDrop.h"
#include "platform/win/DropHandle.h"
#include "platform/win/WindowSystem.h"

namespace qx {

namespace {

const char16_t* const kTargetProp = u"QxDropTarget";

// The drag that passes over our windows now.
struct TExternalDrag {
  bool Active = false;
  std::vector<String> Files;
  DWORD Offered = DROPEFFECT_COPY;
  HWND Told = nullptr;  // the registered window that heard the last enter
  IDropTarget* ToldTarget = nullptr;
};

TExternalDrag& Drag() {
  static TExternalDrag drag;
  return drag;
}

DWORD KeyState() {
  const auto& keys = detail::KeyboardState();
  DWORD k = MK_LBUTTON;
  if (keys.IsDown(VK_SHIFT)) k |= MK_SHIFT;
  if (keys.IsDown(VK_CONTROL)) k |= MK_CONTROL;
  return k;
}

// The window under the point, then up its parents: the first with a drop target.
detail::TWnd* TargetWindowAt(TPoint pt, detail::TWnd** under) {
  detail::TWnd* w = detail::HitTestScreen(pt, nullptr);
  if (under) *under = w;
  for (; w; w = w->Parent) {
    if (GetProp(w->Handle, kTargetProp)) return w;
  }
  return nullptr;
}

bool AcceptsFiles(detail::TWnd* w) {
  for (; w; w = w->Parent)
    if (w->ExStyle & WS_EX_ACCEPTFILES) return true;
  return false;
}

POINT ClientPoint(detail::TWnd* w, TPoint screen) {
  TPoint o = detail::ClientOrigin(w);
  return {screen.X - o.X, screen.Y - o.Y};
}

// Calls into a target; an exception or a failed result counts as a refusal.
template <class F>
DWORD Ask(DWORD offered, F&& call) {
  DWORD effect = offered;
  HRESULT hr = E_UNEXPECTED;
  try {
    hr = call(&effect);
  } catch (const std::exception&) {
    hr = E_UNEXPECTED;
  }
  if (FAILED(hr)) return DROPEFFECT_NONE;
  // Only an effect that was offered counts (the first of them when several are left).
  effect &= offered;
  if (effect & DROPEFFECT_COPY) return DROPEFFECT_COPY;
  if (effect & DROPEFFECT_MOVE) return DROPEFFECT_MOVE;
  if (effect & DROPEFFECT_LINK) return DROPEFFECT_LINK;
  return DROPEFFECT_NONE;
}

void TellLeave() {
  auto& d = Drag();
  HWND told = d.Told;
  IDropTarget* target = d.ToldTarget;
  d.Told = nullptr;
  d.ToldTarget = nullptr;
  // A target revoked or a window destroyed meanwhile hears nothing more.
  if (!told || !target || GetDropTarget(told) != target) return;
  try {
    target->DragLeave();
  } catch (const std::exception&) {
  }
}

// Follows the pointer to the target under it (leave the old one, enter the new
// one, or move over the same) and returns the effect to report.
DWORD Track(TPoint pt) {
  auto& d = Drag();
  detail::TWnd* under = nullptr;
  detail::TWnd* w = TargetWindowAt(pt, &under);
  IDropTarget* target = w ? GetDropTarget(w->Handle) : nullptr;
  if (!w || w->Handle != d.Told || target != d.ToldTarget) {
    TellLeave();
    if (!w || !target) return AcceptsFiles(under) ? (d.Offered & DROPEFFECT_COPY) : DROPEFFECT_NONE;
    d.Told = w->Handle;
    d.ToldTarget = target;
    TDropData data(d.Files, ClientPoint(w, pt));
    return Ask(d.Offered, [&](DWORD* e) { return target->DragEnter(data, KeyState(), pt, e); });
  }
  return Ask(d.Offered, [&](DWORD* e) { return target->DragOver(KeyState(), pt, e); });
}

DWORD Offered(const TBackendEvent& e) {
  const DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  return e.Effects & all ? DWORD(e.Effects & all) : DROPEFFECT_COPY;
}

// Files dropped where no target is: WM_DROPFILES to the nearest window that accepts them.
bool PostDropFiles(const TBackendEvent& e) {
  // The window under the point, unless it belongs to another top-level than the one named.
  detail::TWnd* named = detail::Wnd(e.Window);
  detail::TWnd* target = detail::HitTestScreen(e.Point, nullptr);
  if (named && (!target || detail::TopLevelOf(target) != detail::TopLevelOf(named))) target = named;
  while (target && !(target->ExStyle & WS_EX_ACCEPTFILES)) target = target->Parent;
  if (!target) return false;
  detail::TDropList list;
  list.Files = e.Files;
  list.Point = ClientPoint(target, e.Point);
  TRect client = Bounds(0, 0, target->Client.Width(), target->Client.Height());
  list.NonClient = !client.Contains(list.Point);
  HDROP drop = detail::CreateDropHandle(std::move(list));
  MSG m;
  m.hwnd = target->Handle;
  m.message = WM_DROPFILES;
  m.wParam = WPARAM(IdFromHandle(drop));
  m.time = DWORD(detail::ClockMs());
  m.pt = e.Point;
  detail::PostInput(m);
  return true;
}

}  // namespace

HDROP TDropData::GetFileList() const {
  if (FFiles.empty()) return nullptr;
  detail::TDropList list;
  list.Files = FFiles;
  list.Point = FPoint;
  return detail::CreateDropHandle(std::move(list));
}

HRESULT RegisterDragDrop(HWND window, IDropTarget* target) {
  if (!IsWindow(window)) return DRAGDROP_E_INVALIDHWND;
  if (!target) return E_INVALIDARG;
  if (GetProp(window, kTargetProp)) return DRAGDROP_E_ALREADYREGISTERED;
  SetProp(window, kTargetProp, reinterpret_cast<uintptr_t>(target));
  return S_OK;
}

HRESULT RevokeDragDrop(HWND window) {
  if (!IsWindow(window) || !GetProp(window, kTargetProp)) return DRAGDROP_E_NOTREGISTERED;
  RemoveProp(window, kTargetProp);
  if (Drag().Told == window) {
    Drag().Told = nullptr;
    Drag().ToldTarget = nullptr;
  }
  return S_OK;
}

IDropTarget* GetDropTarget(HWND window) {
  return IsWindow(window) ? reinterpret_cast<IDropTarget*>(GetProp(window, kTargetProp)) : nullptr;
}

namespace detail {

void RouteFileDrag(const TBackendEvent& e) {
  auto& d = Drag();
  switch (e.Type) {
    case TBackendEvent::DragEnter:
      TellLeave();
      d.Active = true;
      d.Files = e.Files;
      d.Offered = Offered(e);
      Backend().DragStatus(e.Window, Track(e.Point));
      return;
    case TBackendEvent::DragOver:
      if (!d.Active) {
        Backend().DragStatus(e.Window, DROPEFFECT_NONE);
        return;
      }
      d.Offered = Offered(e);
      Backend().DragStatus(e.Window, Track(e.Point));
      return;
    case TBackendEvent::DragLeave:
      TellLeave();
      d = TExternalDrag();
      return;
    case TBackendEvent::FilesDropped: {
      if (!d.Active) {
        d.Files = e.Files;
        d.Offered = Offered(e);
      }
      std::vector<String> files = e.Files.empty() ? d.Files : e.Files;
      const DWORD offered = e.Effects ? Offered(e) : d.Offered;
      d.Active = true;
      d.Files = files;
      d.Offered = offered;
      // The drop lands where the pointer is now: a target there hears of it.
      Track(e.Point);
      DWORD effect = DROPEFFECT_NONE;
      if (d.Told && d.ToldTarget && GetDropTarget(d.Told) == d.ToldTarget) {
        IDropTarget* target = d.ToldTarget;
        TDropData data(files, ClientPoint(Wnd(d.Told), e.Point));
        d = TExternalDrag();
        effect = Ask(offered, [&](DWORD* ef) { return target->Drop(data, KeyState(), e.Point, ef); });
      } else {
        d = TExternalDrag();
        TBackendEvent legacy = e;
        legacy.Files = files;
        if (!files.empty() && PostDropFiles(legacy)) effect = DROPEFFECT_COPY;
      }
      Backend().DropFinished(e.Window, effect);
      return;
    }
    default: return;
  }
}

}  // namespace detail

}  // namespace qx
