// Internal: the state behind an HDC, shared by the DC calls and the drawing
// code. Not for use outside the GDI units.
#pragma once

#include <optional>
#include <vector>

#include "platform/win/DeviceContext.h"

namespace qx::detail {

class TGdiDC : public TGdiObject {
 public:
  enum class TType { Surface, Memory, BitmapView };

  // What SaveDC keeps.
  struct TState {
    TPoint ViewportOrg;
    TPoint WindowOrg;
    std::optional<TRegion> Clip;  // the application clip, device coordinates
    uintptr_t Pen = 0;
    uintptr_t Brush = 0;
    uintptr_t Font = 0;
    uintptr_t Bitmap = 0;         // memory DCs only
    COLORREF TextColor = 0x000000;
    COLORREF BkColor = 0xFFFFFF;
    int BkMode = OPAQUE;
    int Rop2 = R2_COPYPEN;
    int StretchMode = 1;          // BLACKONWHITE
    int PolyFillMode = 1;         // ALTERNATE
    COLORREF DCBrushColor = 0xFFFFFF;
    COLORREF DCPenColor = 0x000000;
    TPoint Position;
  };

  explicit TGdiDC(TType type) : TGdiObject(TGdiKind::DC), Type(type) {}
  ~TGdiDC() override;

  TType Type;
  TBitmap32* Surface = nullptr;     // Surface and BitmapView DCs
  TPoint Origin;                    // device (0,0) on the surface
  std::optional<TRegion> SystemClip;  // surface coordinates; none = whole surface
  HWND Window = nullptr;
  TState State;
  std::vector<TState> Saved;

  // The surface drawn on: the selected bitmap of a memory DC.
  TBitmap32* Pixels() const;
  TPoint DeviceToSurface() const { return Origin; }
  // Logical point + this = surface point.
  TPoint LogicalToSurface() const {
    return {State.ViewportOrg.X - State.WindowOrg.X + Origin.X, State.ViewportOrg.Y - State.WindowOrg.Y + Origin.Y};
  }
  TPoint LogicalToDevice() const {
    return {State.ViewportOrg.X - State.WindowOrg.X, State.ViewportOrg.Y - State.WindowOrg.Y};
  }
  // Everything that may be drawn, surface coordinates.
  TRegion EffectiveClip() const;
  // Selects the stock objects into a fresh state.
  void ResetState();
  // Keeps the selection counts of the objects of State.
  void Retain(const TState& state);
  void Release(const TState& state);
};

TGdiDC* FindDC(HDC dc);

}  // namespace qx::detail
