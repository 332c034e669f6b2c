// Presenting a window's surface on X: TX11Surface keeps the window's last
// picture in an image of the window's visual (in shared memory when MIT-SHM
// works, in process memory otherwise), copies the dirty rectangles of a new
// surface into it, converting on the way (premultiplied for ARGB windows), and
// puts those rectangles on the window. An expose is repainted from the kept picture.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include <cstdint>
#include <vector>

#include "platform/gfx/Types.h"
#include "platform/win/backends/x11/X11Display.h"

namespace qx::detail {

// How the surface's alpha reaches the window.
enum class TX11AlphaMode {
  Ignore,    // an opaque window: colour bytes as they are
  Blend,     // an ARGB window: premultiplied by the pixel's alpha times the constant alpha
  Constant,  // an ARGB window whose surface carries no alpha: every pixel at the constant alpha
};

// A view of the pixels to present: non-premultiplied 0xAARRGGBB, `Stride` pixels per row.
struct TX11Pixels {
  const uint32_t* Bits = nullptr;
  int Width = 0;
  int Height = 0;
  int Stride = 0;
};

class TX11Surface {
 public:
  TX11Surface(TX11Display& display, Window window, Visual* visual, int depth);
  ~TX11Surface();
  TX11Surface(const TX11Surface&) = delete;
  TX11Surface& operator=(const TX11Surface&) = delete;

  // Copies `dirty` (window coordinates; empty = everything) into the kept picture and shows it.
  void Present(const TX11Pixels& pixels, const std::vector<TRect>& dirty, TX11AlphaMode mode,
               uint8_t constantAlpha);
  // Shows a part of the kept picture again; false when nothing was presented yet.
  bool Repaint(const TRect& area);
  // The server finished reading shared memory for this window.
  void CompletionArrived() { FPending = false; }
  bool UsesShm() const { return FShmInfo.shmaddr != nullptr; }
  int Width() const { return FImage ? FImage->width : 0; }
  int Height() const { return FImage ? FImage->height : 0; }

 private:
  bool EnsureImage(int width, int height);
  bool CreateShmImage(int width, int height);
  void CreatePlainImage(int width, int height);
  void ReleaseImage();
  void WaitForServer();
  void CopyRect(const TX11Pixels& pixels, const TRect& r, TX11AlphaMode mode, uint8_t constantAlpha);
  void PutRect(const TRect& r);

  TX11Display& FDisplay;
  Window FWindow;
  Visual* FVisual;
  int FDepth;
  GC FGC = nullptr;
  XImage* FImage = nullptr;
  XShmSegmentInfo FShmInfo{};
  std::vector<uint32_t> FPlainBits;
  bool FPending = false;
  bool FDirect = false;  // 32 bits per pixel, 0xRRGGBB masks, host byte order
};

}  // namespace qx::detail
