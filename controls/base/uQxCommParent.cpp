// Parent-background capture and PaintControls.
#include "controls/base/uQxCommParent.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "controls/base/uQxSkinCtrls.h"
#include "controls/base/uQxSkinHelper.h"
#include "platform/vcl/Forms.h"
#include "platform/win/Gdi.h"

namespace qx {

namespace {

constexpr TColor32 kWhite32 = 0xFFFFFFFF;
// A parent larger than this is painted directly instead of into a cached picture.
constexpr int64_t kMaxCachedPixels = int64_t(4096) * 4096;

// Lets capture paint a parent's own window without its graphic children.
struct TPaintAccess : TWinControl {
  using TWinControl::PaintWindow;
};

void PaintWindowOnly(TWinControl* control, HDC dc) {
  void (TWinControl::*paint)(HDC) = &TPaintAccess::PaintWindow;
  (control->*paint)(dc);
}

// Sets or clears the paint-copy mark (no focus marks or carets in copies).
class TPaintCopyMark {
 public:
  explicit TPaintCopyMark(TControl* control) : FControl(control), FWasSet(control->ControlState().Contains(csPaintCopy)) {
    if (!FWasSet) FControl->SetControlState(FControl->ControlState() + csPaintCopy);
  }
  ~TPaintCopyMark() {
    if (!FWasSet && IsLiveObject(static_cast<TObject*>(FControl)))
      FControl->SetControlState(FControl->ControlState() - csPaintCopy);
  }
  TPaintCopyMark(const TPaintCopyMark&) = delete;
  TPaintCopyMark& operator=(const TPaintCopyMark&) = delete;

 private:
  TControl* FControl;
  bool FWasSet;
};

// Saves the DC state and restores it on every way out.
class TSavedDC {
 public:
  explicit TSavedDC(HDC dc) : FDC(dc), FLevel(SaveDC(dc)) {}
  ~TSavedDC() { RestoreDC(FDC, FLevel); }
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;

 private:
  HDC FDC;
  int FLevel;
};

// Copies srcRect of src to (dstX, dstY) of dst exactly (colour and alpha),
// clipped to the source and to dst's ClipRect.
void BlitOpaque(const TBitmap32& src, TRect srcRect, TBitmap32& dst, int dstX, int dstY) {
  TRect s;
  if (!IntersectRect(s, srcRect, src.BoundsRect())) return;
  dstX += s.Left - srcRect.Left;
  dstY += s.Top - srcRect.Top;
  TRect d;
  if (!IntersectRect(d, Bounds(dstX, dstY, s.Width(), s.Height()), dst.ClipRect())) return;
  const int sx = s.Left + (d.Left - dstX), sy = s.Top + (d.Top - dstY);
  for (int y = 0; y < d.Height(); ++y)
    std::memcpy(dst.PixelPtr(d.Left, d.Top + y), src.ScanLine(sy + y) + sx, size_t(d.Width()) * sizeof(TColor32));
  dst.Changed();
}

// --- the cached picture of plain parents

// A plain parent painted once into a picture of its client area. A link on the
// parent's window procedure marks it stale whenever the parent paints again
// (or is resized or destroyed); the link holds the picture, so it goes with
// the window.
struct TParentPicture {
  TBitmap32 Bitmap;
  bool Valid = false;
};

uint64_t gParentRenders = 0;
bool gCacheEnabled = true;
const char kWatchTag = 0;

std::map<HWND, std::weak_ptr<TParentPicture>>& ParentPictures() {
  static std::map<HWND, std::weak_ptr<TParentPicture>> pictures;
  return pictures;
}

std::shared_ptr<TParentPicture> WatchedPicture(HWND window) {
  auto& pictures = ParentPictures();
  if (auto it = pictures.find(window); it != pictures.end()) {
    if (auto picture = it->second.lock(); picture && IsWindowSubclassed(window, UINT_PTR(&kWatchTag)))
      return picture;
    pictures.erase(it);
  }
  // Forget pictures of windows that are gone.
  for (auto it = pictures.begin(); it != pictures.end();) it = it->second.expired() ? pictures.erase(it) : ++it;
  auto picture = std::make_shared<TParentPicture>();
  SetWindowSubclass(
      window,
      [picture](HWND w, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        switch (msg) {
          case WM_PAINT:
          case WM_SIZE:
          case WM_SETREDRAW:
          case WM_NCDESTROY:
            picture->Valid = false;
            break;
          default:
            break;
        }
        return DefSubclassProc(w, msg, wp, lp);
      },
      UINT_PTR(&kWatchTag));
  pictures[window] = picture;
  return picture;
}

// The parent's client area painted (background and graphic children) into bitmap.
void RenderParent(TWinControl* parent, TBitmap32& bitmap) {
  const TRect client = parent->ClientRect();
  bitmap.SetSize(client.Width(), client.Height());
  bitmap.Clear(kWhite32);
  HDC dc = BitmapDC(bitmap);
  TPaintCopyMark mark(parent);
  TSavedDC saved(dc);
  IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
  parent->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
  parent->Perform(WM_PAINT, WPARAM(dc), 0);
  ++gParentRenders;
}

// The cached picture of a plain parent, painted again when stale; nullptr
// when the parent cannot be cached (no window yet, design time, too large).
TBitmap32* CachedParentPicture(TWinControl* parent) {
  if (!gCacheEnabled || parent->Designing() || !parent->HandleAllocated()) return nullptr;
  const TRect client = parent->ClientRect();
  if (client.IsEmpty() || int64_t(client.Width()) * client.Height() > kMaxCachedPixels) return nullptr;
  HWND window = parent->Handle();
  std::shared_ptr<TParentPicture> picture = WatchedPicture(window);
  // A repaint still pending means the picture the parent would paint now differs.
  TRect pending;
  if (GetUpdateRect(window, &pending, FALSE)) picture->Valid = false;
  if (!picture->Valid || picture->Bitmap.Width() != client.Width() || picture->Bitmap.Height() != client.Height()) {
    picture->Valid = false;
    RenderParent(parent, picture->Bitmap);
    picture->Valid = true;
  }
  return &picture->Bitmap;
}

// The parent (and the graphic controls beneath the control) painted into dc,
// whose logical (0, 0) is the control's top-left.
void PaintParentDirect(TControl* control, TWinControl* parent, HDC dc, TPoint origin) {
  ++gParentRenders;
  TPaintCopyMark mark(parent);
  TSavedDC saved(dc);
  OffsetViewportOrgEx(dc, -origin.X, -origin.Y, nullptr);
  const TRect client = parent->ClientRect();
  IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
  parent->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
  if (dynamic_cast<TWinControl*>(control)) {
    // Every graphic child lies beneath a windowed control: the parent's paint covers them.
    parent->Perform(WM_PAINT, WPARAM(dc), 0);
    return;
  }
  PaintWindowOnly(parent, dc);
  const TRect bounds = control->BoundsRect();
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == control) break;
    if (dynamic_cast<TWinControl*>(c) || !c->Visible()) continue;
    TRect overlap;
    if (!IntersectRect(overlap, c->BoundsRect(), bounds)) continue;
    TPaintCopyMark childMark(c);
    TSavedDC childSaved(dc);
    OffsetViewportOrgEx(dc, c->Left(), c->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
    c->Perform(WM_PAINT, WPARAM(dc), 0);
  }
}

// A windowed control and its windowed children painted into dc at its
// position (logical (0, 0) of dc is the control's client origin).
void PaintWindowTree(TWinControl* control, TBitmap32& bitmap, HDC dc) {
  if (auto* box = dynamic_cast<TCustomPaintBox32*>(control)) {
    box->UpdateBuffer();
    POINT org;
    GetViewportOrgEx(dc, &org);
    TBitmap32& target = bitmap;
    BlitOpaque(*box->Buffer(), box->GetViewportRect(), target, org.X, org.Y);
  } else {
    TPaintCopyMark mark(control);
    TSavedDC saved(dc);
    const TRect client = control->ClientRect();
    IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
    control->Perform(WM_ERASEBKGND, WPARAM(dc), 0);
    control->Perform(WM_PAINT, WPARAM(dc), 0);
  }
  TSavedDC saved(dc);
  const TRect client = control->ClientRect();
  IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
  for (int i = 0; i < control->ControlCount(); ++i) {
    auto* child = dynamic_cast<TWinControl*>(control->Controls(i));
    if (!child || !child->Visible()) continue;
    TSavedDC childSaved(dc);
    TPoint at = child->ClientToParent({0, 0}, control);
    OffsetViewportOrgEx(dc, at.X, at.Y, nullptr);
    PaintWindowTree(child, bitmap, dc);
  }
}

// Windowed siblings beneath the control that overlap it, laid over the
// captured parent picture as they show on the screen. `rect` is where the
// bitmap lies in the parent's client coordinates.
void LaySiblingsBeneath(TControl* control, TWinControl* parent, TBitmap32& bitmap, const TRect& rect) {
  if (!dynamic_cast<TWinControl*>(control)) return;
  // Cheap tests first: a form may hold a thousand siblings.
  for (int i = 0; i < parent->ControlCount(); ++i) {
    TControl* c = parent->Controls(i);
    if (c == control) break;
    TRect overlap;
    if (!c->Visible() || !IntersectRect(overlap, c->BoundsRect(), rect)) continue;
    auto* sibling = dynamic_cast<TWinControl*>(c);
    if (!sibling) continue;
    HDC dc = BitmapDC(bitmap);
    TSavedDC saved(dc);
    const TPoint at = sibling->ClientToParent({0, 0}, parent);
    OffsetViewportOrgEx(dc, at.X - rect.Left, at.Y - rect.Top, nullptr);
    PaintWindowTree(sibling, bitmap, dc);
  }
}

// The ready-made picture of a parent and the rectangle in it that lies under
// `rect`; nullptr for a parent that has none.
TBitmap32* ReadyPicture(TWinControl* parent, const TRect& rect, TRect& src) {
  src = rect;
  if (parent->Designing()) return nullptr;
  if (auto* form = dynamic_cast<TCustomForm*>(parent)) {
    IQxSkinFormBackground* skin = FindSkinFormBackground(form);
    if (!skin) return nullptr;
    int frame = 0, title = 0;
    if (form->BorderStyle() != bsNone) {
      frame = skin->SkinFrameWidth();
      title = GetDPIScaledPixels(form, skin->SkinTitleHeight());
    }
    if (skin->SkinStyle() == ssColor) src.Offset(frame, 0);
    else src.Offset(frame, title);
    return skin->SkinBackgroundPicture();
  }
  if (auto* skinned = dynamic_cast<TQxSkinCustomControl*>(parent)) {
    skinned->UpdateBuffer();
    return skinned->BackgroundPicture();
  }
  if (auto* page = dynamic_cast<IQxParentPicture*>(parent)) return page->ParentPicture();
  if (auto* box = dynamic_cast<TCustomPaintBox32*>(parent)) {
    box->UpdateBuffer();
    return box->Buffer();
  }
  return nullptr;
}

// The first component of the form whose class name is TQxSkinForm (any case).
IQxSkinFormBackground* ScanSkinForm(TCustomForm* form) {
  for (int i = 0; i < form->ComponentCount(); ++i) {
    String name = form->Components(i)->ClassName();
    for (auto& ch : name)
      if (ch < 128) ch = char16_t(std::toupper(int(ch)));
    if (name == u"TQXSKINFORM") return dynamic_cast<IQxSkinFormBackground*>(form->Components(i));
  }
  return nullptr;
}

// Copies src of picture into r of the DC (stretched when the sizes differ).
void CopyPictureToDC(TBitmap32& picture, const TRect& src, HDC dc, const TRect& r) {
  HDC pictureDC = detail::CreateSurfaceDC(&picture, {0, 0}, detail::TRegion(picture.BoundsRect()));
  StretchBlt(dc, r.Left, r.Top, r.Width(), r.Height(), pictureDC, src.Left, src.Top, src.Width(), src.Height(),
             SRCCOPY);
  detail::ReleaseSurfaceDC(pictureDC);
}

}  // namespace

void GetParentImage(TControl* Control, TBitmap32* Bitmap32, const TRect& Rect) {
  if (!Control || !Bitmap32) return;
  TWinControl* parent = Control->Parent();
  if (!parent) {
    Bitmap32->Clear(kWhite32);
    return;
  }
  TRect src;
  TBitmap32* picture = ReadyPicture(parent, Rect, src);
  if (picture && src.Width() > 0 && src.Height() > 0) {
    picture->DrawTo(*Bitmap32, Bitmap32->ClipRect(), src);
  } else if (TBitmap32* cached = dynamic_cast<TWinControl*>(Control) ? CachedParentPicture(parent) : nullptr) {
    BlitOpaque(*cached, Control->BoundsRect(), *Bitmap32, 0, 0);
  } else {
    // The control's own bounds, as the parent would paint them.
    PaintParentDirect(Control, parent, BitmapDC(*Bitmap32), Control->BoundsRect().TopLeft());
  }
  LaySiblingsBeneath(Control, parent, *Bitmap32, Rect);
}

void DrawParentImage(TControl* Control, TBitmap32* Bitmap32, const TRect& Rect) {
  GetParentImage(Control, Bitmap32, Rect);
}

void GetParentImage(TControl* Control, TCanvas* Canvas, const TRect& Rect) {
  if (!Control || !Canvas || !Canvas->HandleAllocated()) return;
  HDC dc = Canvas->Handle();
  TWinControl* parent = Control->Parent();
  if (!parent) {
    TRect r = qx::Rect(0, 0, Rect.Width(), Rect.Height());
    FillColor(dc, r, clWhite);
    return;
  }
  if (auto* form = dynamic_cast<TCustomForm*>(parent); form && !form->Designing()) {
    if (IQxSkinFormBackground* skin = ScanSkinForm(form)) {
      TRect src = Rect;
      int frame = 0, title = 0;
      if (form->BorderStyle() != bsNone) {
        frame = skin->SkinFrameWidth();
        title = skin->SkinTitleHeight();
      }
      if (skin->SkinStyle() == ssColor) src.Offset(frame, 0);
      else src.Offset(frame, title);
      TBitmap32* picture = skin->SkinBackgroundPicture();
      if (picture && !src.IsEmpty()) {
        CopyPictureToDC(*picture, src, dc, Canvas->ClipRect());
        return;
      }
    }
  }
  PaintParentDirect(Control, parent, dc, Control->BoundsRect().TopLeft());
}

void DrawParentImage(TControl* Control, TCanvas* Canvas, const TRect& Rect) { GetParentImage(Control, Canvas, Rect); }

void GetParentImageEx(TControl* Control, TCanvas* Canvas) {
  if (!Control || !Canvas || !Canvas->HandleAllocated()) return;
  TWinControl* parent = Control->Parent();
  if (!parent) {
    FillColor(Canvas->Handle(), Canvas->ClipRect(), clWhite);
    return;
  }
  PaintParentDirect(Control, parent, Canvas->Handle(), Control->BoundsRect().TopLeft());
}

void PaintControls(HDC DC, TWinControl* Control, bool Flag, TPoint Offset, uint32_t Flags) {
  (void)Flag;
  (void)Flags;
  if (!Control || !DC) return;
  if (!Control->Visible() && !Control->Designing()) return;
  std::vector<TControl*> children;
  for (int i = 0; i < Control->ControlCount(); ++i) {
    TControl* c = Control->Controls(i);
    if (dynamic_cast<TWinControl*>(c)) continue;
    if (!c->Visible() && !c->Designing()) continue;
    if (c->Width() < 1 || c->Height() < 1) continue;
    if (c->ControlState().Contains(csDesignerHide) || c->IsDestroying()) continue;
    TRect r = c->BoundsRect();
    r.Offset(Offset.X, Offset.Y);
    if (!RectVisible(DC, &r)) continue;
    children.push_back(c);
  }
  if (children.empty()) return;
  TBitmap32 memory(std::max(Control->Width(), 1), std::max(Control->Height(), 1));
  HDC mem = BitmapDC(memory);
  for (TControl* c : children) {
    if (c->ControlStyle().Contains(csOpaque)) continue;
    TBitmap32 background(c->Width(), c->Height());
    TCanvas canvas;
    canvas.SetHandle(BitmapDC(background));
    GetParentImage(c, &canvas, c->BoundsRect());
    canvas.SetHandle(nullptr);
    BlitOpaque(background, background.BoundsRect(), memory, c->Left(), c->Top());
  }
  const bool copy = Control->ControlState().Contains(csPaintCopy);
  for (TControl* c : children) {
    TSavedDC saved(mem);
    OffsetViewportOrgEx(mem, c->Left(), c->Top(), nullptr);
    IntersectClipRect(mem, 0, 0, c->Width(), c->Height());
    if (copy) {
      TPaintCopyMark mark(c);
      c->Perform(WM_PAINT, WPARAM(mem), 0);
    } else {
      c->Perform(WM_PAINT, WPARAM(mem), 0);
    }
  }
  for (TControl* c : children) {
    const int x = c->Left() + Offset.X, y = c->Top() + Offset.Y;
    if (GetPixel(mem, x, y) == COLORREF(clFuchsia)) continue;
    BitBlt(DC, x, y, c->Width(), c->Height(), mem, c->Left(), c->Top(), SRCCOPY);
  }
}

namespace detail {

uint64_t ParentPictureRenderCount() { return gParentRenders; }

void SetParentPictureCache(bool enabled) { gCacheEnabled = enabled; }

void ClearParentPictureCache() {
  auto& pictures = ParentPictures();
  for (auto& [window, weak] : pictures)
    if (IsWindow(window)) RemoveWindowSubclass(window, UINT_PTR(&kWatchTag));
  pictures.clear();
}

}  // namespace detail

}  // namespace qx
