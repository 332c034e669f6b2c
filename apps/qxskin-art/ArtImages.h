// The built-in skin image set as the generator makes it: every image's ID,
// size and draw mode in stored order, with the painter that draws it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"

namespace qx::art {

struct TArtImage {
  std::string ID;
  int Width = 0;
  int Height = 0;
  bool Opaque = false;  // stored with the opaque draw mode; every other image blends
  std::function<void(TBitmap32&)> Paint;
};

// All images in stored order (index 0 first).
const std::vector<TArtImage>& ArtImages();

// A new picture of the image at its size: transparent where nothing is drawn
// (opaque images cover every pixel), with the draw mode the set stores it with.
void RenderArtImage(const TArtImage& image, TBitmap32& out);

// The manifest line of the image at `index`: "<index> <ID> <w> <h> <blend|opaque>".
std::string ManifestLine(int index, const TArtImage& image);

}  // namespace qx::art
