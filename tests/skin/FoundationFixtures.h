// Small images for the foundation's tests: every pixel says where it came
// from, so a copied, cut or tiled picture can be checked pixel for pixel.
#pragma once

#include "foundation/uQxSkinIntf.h"

namespace qx::test {

// Pixel (x, y) = red x, green y, blue `tag`, alpha `alpha`.
inline TColor32 Marker(int x, int y, uint8_t tag = 0, uint8_t alpha = 0xFF) {
  return Color32(uint8_t(x), uint8_t(y), tag, alpha);
}

// A width x height image of markers; translucent when alpha < 255.
inline std::shared_ptr<TQxSkinImage> MarkerImage(int width, int height, uint8_t alpha = 0xFF, uint8_t tag = 0) {
  auto image = std::make_shared<TQxSkinImage>();
  image->SetSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image->SetPixel(x, y, Marker(x, y, tag, alpha));
  if (alpha != 0xFF) image->SetDrawMode(dmBlend);
  return image;
}

}  // namespace qx::test
