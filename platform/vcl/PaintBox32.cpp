// The buffered paint box: buffer sizing, the invalid/valid rule and presenting.
#include "platform/vcl/PaintBox32.h"

#include <algorithm>

#include "platform/win/Gdi.h"

namespace qx {

TCustomPaintBox32::TCustomPaintBox32(TComponent* AOwner)
    : TCustomControl(AOwner), FBuffer(std::make_unique<TBitmap32>()) {
  // The buffer covers the whole client area, so the window is never erased.
  FControlStyle += csOpaque;
  FWidth = 100;
  FHeight = 100;
}

TCustomPaintBox32::~TCustomPaintBox32() = default;

void TCustomPaintBox32::SetBufferOversize(int value) {
  value = std::max(value, 0);
  if (value == FBufferOversize) return;
  FBufferOversize = value;
  ResizeBuffer();
}

TRect TCustomPaintBox32::GetViewportRect() const {
  // The window's frame (if any) keeps its size while the control is resized;
  // the client size follows FWidth/FHeight even before the window moved.
  int frameW = 0, frameH = 0;
  if (HandleAllocated()) {
    TRect wr, cr;
    if (GetWindowRect(FHandle, &wr) && GetClientRect(FHandle, &cr)) {
      frameW = wr.Width() - cr.Width();
      frameH = wr.Height() - cr.Height();
    }
  }
  return Rect(0, 0, std::max(FWidth - frameW, 0), std::max(FHeight - frameH, 0));
}

void TCustomPaintBox32::ResizeBuffer() {
  const TRect view = GetViewportRect();
  const int newW = view.Width(), newH = view.Height();
  int w = FBuffer->Width(), h = FBuffer->Height();
  // Grow with the oversize margin; shrink once the buffer is larger than the margin allows.
  if (newW > w) w = newW + FBufferOversize;
  else if (newW < w - FBufferOversize) w = newW;
  if (newH > h) h = newH + FBufferOversize;
  else if (newH < h - FBufferOversize) h = newH;
  if (newW == 0 || newH == 0) w = h = 0;
  if (w == FBuffer->Width() && h == FBuffer->Height()) return;
  const int oldW = FBuffer->Width(), oldH = FBuffer->Height();
  FBuffer->SetSize(w, h);
  SetBufferValid(false);
  DoBufferResized(oldW, oldH);
}

void TCustomPaintBox32::DoBufferResized(int, int) {}

void TCustomPaintBox32::Invalidate() {
  SetBufferValid(false);
  TCustomControl::Invalidate();
}

void TCustomPaintBox32::ForceFullInvalidate() {
  SetBufferValid(false);
  if (HandleAllocated()) InvalidateRect(FHandle, nullptr, FALSE);
}

void TCustomPaintBox32::UpdateBuffer() {
  ResizeBuffer();
  if (FBufferStale) RunPaintBuffer();
}

void TCustomPaintBox32::RunPaintBuffer() {
  // A picture that asks for itself while it is being drawn (a capture that
  // reaches back) gets the buffer as it stands.
  if (FInPaintBuffer) return;
  FInPaintBuffer = true;
  FBufferStale = false;
  ++FPaintBufferCount;
  try {
    DoPaintBuffer();
  } catch (...) {
    FInPaintBuffer = false;
    throw;
  }
  FInPaintBuffer = false;
}

void TCustomPaintBox32::DoPaintBuffer() {
  FBufferValid = true;
  FBuffer->Clear(Color32(FColor));
}

void TCustomPaintBox32::Paint() {
  ResizeBuffer();
  if (!FBufferValid) RunPaintBuffer();
  if (HDC dc = Canvas()->Handle()) DrawBitmap(dc, 0, 0, *FBuffer);
  DoPaintGDIOverlay();
}

void TCustomPaintBox32::Resize() {
  ResizeBuffer();
  TCustomControl::Resize();
}

void TCustomPaintBox32::WMEraseBkgnd(TMessage& m) { m.Result = 1; }

void TCustomPaintBox32::WMWindowPosChanged(TMessage& m) {
  TCustomControl::Dispatch(m);
  ResizeBuffer();
}

void TCustomPaintBox32::Dispatch(TMessage& m) {
  switch (m.Msg) {
    case WM_ERASEBKGND: WMEraseBkgnd(m); return;
    case WM_WINDOWPOSCHANGED: WMWindowPosChanged(m); return;
    case CM_INVALIDATE: Invalidate(); return;
    default: break;
  }
  TCustomControl::Dispatch(m);
}

// --- TPaintBox32

TPaintBox32::TPaintBox32(TComponent* AOwner) : TCustomPaintBox32(AOwner) {}

void TPaintBox32::DoPaintBuffer() {
  TCustomPaintBox32::DoPaintBuffer();
  if (OnPaintBuffer) OnPaintBuffer(this);
}

}  // namespace qx
