// The table of window DCs (see DeviceContextTable.h).
#include "platform/win/detail/DeviceContextTable.h"

#include "platform/win/DeviceContext.h"

namespace qx::detail {

// Searches linearly and takes only the first record with this DC. The record is moved out before
// the erase, so the iterator is still valid when it is read.
std::optional<TOutstandingDC> TDeviceContextTable::Take(HDC dc) {
  for (auto it = FDCs.begin(); it != FDCs.end(); ++it) {
    if (it->Dc != dc) continue;
    TOutstandingDC record = std::move(*it);
    FDCs.erase(it);
    return record;
  }
  return std::nullopt;
}

void TDeviceContextTable::Detach(HWND window) {
  for (auto& d : FDCs) {
    if (d.Window == window || d.Top == window) {
      // Matching either the window or its top-level window catches DCs of child windows too. The
      // DC stays listed until ReleaseDC takes it, but it now draws on the detached surface at
      // origin 0,0 with an empty region.
      ResetSurfaceDC(d.Dc, &FDetachedSurface, {0, 0}, TRegion());
      d.Window = nullptr;
      d.Top = nullptr;
    }
  }
}

TBitmap32& TDeviceContextTable::ScreenCopy() {
  // Made on first use and never reset, so the returned reference stays valid for the table's life.
  if (!FScreenCopy) FScreenCopy = std::make_unique<TBitmap32>();
  return *FScreenCopy;
}

HDC TDeviceContextTable::ScreenDC() {
  TBitmap32& copy = ScreenCopy();
  TRegion all(copy.BoundsRect());
  // The copy may have been refilled at a new size, so each call points the DC at the copy's
  // current full bounds.
  if (FScreenDC) {
    ResetSurfaceDC(FScreenDC, &copy, {0, 0}, all);
  } else {
    FScreenDC = CreateSurfaceDC(&copy, {0, 0}, all);
  }
  return FScreenDC;
}

void TDeviceContextTable::ReleaseAll() {
  for (auto& dc : FDCs) ReleaseSurfaceDC(dc.Dc);
  FDCs.clear();
  // The screen DC is released as well, but the screen copy is kept for later use.
  if (FScreenDC) ReleaseSurfaceDC(FScreenDC);
  FScreenDC = nullptr;
}

}  // namespace qx::detail
