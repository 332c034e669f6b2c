// Screen composition of top-level surfaces (see Compositor.h).
#include "platform/win/Compositor.h"

#include <algorithm>

#include "platform/gfx/Blend.h"

namespace qx::detail {

// Layers are drawn in list order, so each one covers the ones before it. A layer is limited to the
// smaller of its bounds and its surface, then to its shape, then to the target.
void ComposeScreen(TBitmap32& target, const TRect& screen, TColor32 desktop, const std::vector<TComposeLayer>& layers) {
  target.SetSize(screen.Width(), screen.Height());
  target.Clear(desktop);
  if (target.Empty()) return;
  for (const auto& layer : layers) {
    if (!layer.Surface || layer.Surface->Empty() || layer.ConstantAlpha == 0) continue;
    TRegion area(Bounds(0, 0, std::min(layer.Bounds.Width(), layer.Surface->Width()),
                        std::min(layer.Bounds.Height(), layer.Surface->Height())));
    if (layer.Shape) area.Intersect(*layer.Shape);
    // The area is built in window coordinates; this shift moves it into target coordinates.
    // Example: a layer at screen (300, 200) with the screen at (0, 0) moves by (300, 200).
    area.Offset(layer.Bounds.Left - screen.Left, layer.Bounds.Top - screen.Top);
    area.Intersect(target.BoundsRect());
    for (const TRect& r : area.Rects()) {
      for (int y = r.Top; y < r.Bottom; ++y) {
        // This maps target rows and columns back to surface ones. Example: a layer top of 100 with
        // a screen top of 0 makes target row 150 read surface row 50.
        const TColor32* src = layer.Surface->ScanLine(y - (layer.Bounds.Top - screen.Top)) +
                              (r.Left - (layer.Bounds.Left - screen.Left));
        TColor32* dst = target.ScanLine(y) + r.Left;
        int n = r.Width();
        if (!layer.PerPixelAlpha && layer.ConstantAlpha == 255) {
          // An opaque copy ORs in 0xFF000000, so every written pixel has a full alpha byte.
          for (int i = 0; i < n; ++i) dst[i] = src[i] | 0xFF000000;
        } else if (!layer.PerPixelAlpha) {
          // The source's alpha byte is forced to full, so only ConstantAlpha weights this blend.
          for (int i = 0; i < n; ++i) dst[i] = BlendRegEx(src[i] | 0xFF000000, dst[i], layer.ConstantAlpha);
        } else {
          for (int i = 0; i < n; ++i) dst[i] = BlendRegEx(src[i], dst[i], layer.ConstantAlpha);
        }
      }
    }
  }
}

}  // namespace qx::detail
