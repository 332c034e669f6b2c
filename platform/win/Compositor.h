// Composition of top-level window surfaces into one screen image: the desktop
// colour, then each window bottom to top, clipped by its region, with its
// per-pixel alpha (layered windows) and constant alpha. The headless back end
// shows its screen this way; CopyScreen uses it for any back end.
#pragma once

#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Region.h"

namespace qx::detail {

struct TComposeLayer {
  const TBitmap32* Surface = nullptr;
  TRect Bounds;                        // screen coordinates of the surface's top-left and size
  const TRegion* Shape = nullptr;      // window coordinates; nullptr: the whole window
  bool PerPixelAlpha = false;
  uint8_t ConstantAlpha = 255;
};

// target is sized to screen and filled; layers are given bottom first.
void ComposeScreen(TBitmap32& target, const TRect& screen, TColor32 desktop, const std::vector<TComposeLayer>& layers);

}  // namespace qx::detail
