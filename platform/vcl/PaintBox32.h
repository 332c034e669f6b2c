// TCustomPaintBox32/TPaintBox32: a windowed control that paints into a 32-bit
// buffer of its client size and presents that buffer in its window. The
// buffer is redrawn (DoPaintBuffer) only when it was marked invalid; a valid
// buffer is copied to the window as it is.
#pragma once

#include <memory>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"

namespace qx {

class TCustomPaintBox32 : public TCustomControl {
 public:
  explicit TCustomPaintBox32(TComponent* AOwner);
  ~TCustomPaintBox32() override;

  // The off-screen picture of the client area (never null).
  TBitmap32* Buffer() const { return FBuffer.get(); }
  // Extra pixels the buffer keeps beyond the client size when it grows, so
  // that small growth does not reallocate (0 by default).
  int BufferOversize() const { return FBufferOversize; }
  void SetBufferOversize(int value);
  // Whether the buffer holds the current picture; an invalid buffer is
  // redrawn by DoPaintBuffer at the next paint.
  bool BufferValid() const { return FBufferValid; }
  void SetBufferValid(bool value) {
    FBufferValid = value;
    FBufferStale = !value;
  }
  // The control's own double buffering; the buffer already serves, so the
  // paint path is the same either way.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }

  // The client area the buffer covers.
  TRect GetViewportRect() const;
  // Sizes the buffer to the viewport (with the oversize rule); DoBufferResized
  // follows when the size changed, and the buffer is invalid afterwards.
  void ResizeBuffer();
  // Marks the buffer invalid and the window for repainting.
  void Invalidate() override;
  // Invalid buffer and the whole window repainted, without erasing.
  void ForceFullInvalidate();
  // Redraws the buffer now when it was invalidated since it was last drawn
  // (nothing is presented). Used by code that reads another control's picture
  // before that control painted.
  void UpdateBuffer();

  void Dispatch(TMessage& message) override;

  // Number of DoPaintBuffer runs since construction (diagnostics and tests).
  uint64_t PaintBufferCount() const { return FPaintBufferCount; }

 protected:
  // Draws the whole picture into Buffer(). The base marks the buffer valid and
  // fills it with Color; descendants override it.
  virtual void DoPaintBuffer();
  // After the buffer changed size (the previous size is given).
  virtual void DoBufferResized(int oldWidth, int oldHeight);
  // Drawn on the window after the buffer was copied (the canvas is the window's).
  virtual void DoPaintGDIOverlay() {}
  void Paint() override;
  void Resize() override;
  // The picture just drawn is right now, but the next paint draws it again
  // (it depends on pixels that nothing tells this control about).
  void LeaveBufferInvalid() { FBufferValid = false; }
  // Invalidated since DoPaintBuffer last started.
  bool BufferStale() const { return FBufferStale; }

  void WMEraseBkgnd(TMessage& message);
  void WMWindowPosChanged(TMessage& message);

 private:
  void RunPaintBuffer();

  std::unique_ptr<TBitmap32> FBuffer;
  int FBufferOversize = 0;
  bool FBufferValid = false;
  // Invalidated since the last DoPaintBuffer.
  bool FBufferStale = true;
  bool FDoubleBuffered = false;
  bool FInPaintBuffer = false;
  uint64_t FPaintBufferCount = 0;
};

// The published paint box: the application paints the buffer in OnPaintBuffer.
class TPaintBox32 : public TCustomPaintBox32 {
 public:
  explicit TPaintBox32(TComponent* AOwner);
  TNotifyEvent OnPaintBuffer;

 protected:
  void DoPaintBuffer() override;
};

}  // namespace qx
