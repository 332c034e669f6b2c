// The window DCs handed out and not yet released, the empty surface a DC draws on
// once its window is gone, and the one DC on a copy of the screen.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Region.h"
#include "platform/win/WinDef.h"

namespace qx::detail {

struct TOutstandingDC {
  HDC Dc = nullptr;
  HWND Window = nullptr;
  HWND Top = nullptr;
  TRegion Area;                      // what it may draw, top-level window coordinates
  bool Paint = false;                // from BeginPaint
};

// Invariants:
// - Every DC of GetDCEx and BeginPaint is listed from its creation until ReleaseDC takes it.
// - When its window or top-level window goes, a listed DC draws on the detached
//   surface with an empty clip and names no window, so a late drawing call is harmless.
// - There is one screen DC, made on first use and pointed at the fresh copy after.
class TDeviceContextTable {
 public:
  void Add(TOutstandingDC dc) { FDCs.push_back(std::move(dc)); }
  // Takes the DC out of the table; nothing when it is not listed.
  std::optional<TOutstandingDC> Take(HDC dc);
  void Detach(HWND window);

  // The copy of the screen the screen DC draws on (the caller fills it), and the DC.
  TBitmap32& ScreenCopy();
  HDC ScreenDC();
  bool IsScreenDC(HDC dc) const { return dc && dc == FScreenDC; }

  // Releases every DC (the window system is being replaced).
  void ReleaseAll();

 private:
  std::vector<TOutstandingDC> FDCs;
  TBitmap32 FDetachedSurface;
  std::unique_ptr<TBitmap32> FScreenCopy;
  HDC FScreenDC = nullptr;
};

}  // namespace qx::detail
