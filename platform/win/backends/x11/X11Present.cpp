/*
 * TX11Surface holds one XImage per window, sized to the last presented surface. Present calls
 * EnsureImage, which reuses that image or rebuilds it in shared memory or process memory. CopyRect
 * then converts each clipped dirty rectangle into it, and PutRect sends it to the window. With
 * MIT-SHM, each put asks for a completion event and sets FPending; WaitForServer, or
 * CompletionArrived from the event loop, clears it. The image is not overwritten or released while
 * FPending is set. Repaint resends part of the kept image.
 */
#include "platform/win/backends/x11/X11Present.h"

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace qx::detail {

namespace {

// Rounded x / 255 without a division, for x up to 255 * 255: 65025 plus 128 is 65153, plus 65153
// >> 8 (254) is 65407, and >> 8 gives 255.
inline uint32_t Div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// One pixel for an ARGB visual: premultiplied, alpha scaled by the constant alpha.
inline uint32_t Premultiply(uint32_t c, uint32_t constantAlpha) {
  // Example: 0x80FF0000 at constant alpha 255 keeps a = 128 and scales red to Div255(255 * 128) =
  // 128, giving 0x80800000.
  uint32_t a = c >> 24;
  if (constantAlpha != 255) a = Div255(a * constantAlpha);
  if (a == 255) return c | 0xFF000000u;
  if (a == 0) return 0;
  const uint32_t r = Div255(((c >> 16) & 0xFF) * a);
  const uint32_t g = Div255(((c >> 8) & 0xFF) * a);
  const uint32_t b = Div255((c & 0xFF) * a);
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// A colour channel placed under an arbitrary visual mask.
inline unsigned long ToMask(uint32_t value8, unsigned long mask) {
  // The 8-bit value is narrowed or widened to the mask's bit count and shifted to its lowest set
  // bit: under a 5-bit mask at bit 11 (0xF800), 0xFF becomes 31 << 11 = 0xF800.
  if (mask == 0) return 0;
  const int shift = std::countr_zero(mask);
  const int bits = std::popcount(mask);
  const unsigned long v = bits >= 8 ? (unsigned long)value8 << (bits - 8) : value8 >> (8 - bits);
  return (v << shift) & mask;
}

struct TShmCompletionMatch {
  int Type;
  Window Target;
};

// Predicate for XCheckIfEvent: the display's MIT-SHM completion type for this window's drawable,
// so completions for other windows stay queued.
Bool IsCompletionFor(Display*, XEvent* event, XPointer arg) {
  const auto* match = reinterpret_cast<const TShmCompletionMatch*>(arg);
  return event->type == match->Type &&
         reinterpret_cast<XShmCompletionEvent*>(event)->drawable == match->Target;
}

}  // namespace

TX11Surface::TX11Surface(TX11Display& display, Window window, Visual* visual, int depth)
    : FDisplay(display), FWindow(window), FVisual(visual), FDepth(depth) {
  FGC = XCreateGC(FDisplay.Dpy(), FWindow, 0, nullptr);
}

TX11Surface::~TX11Surface() {
  ReleaseImage();
  if (FGC) XFreeGC(FDisplay.Dpy(), FGC);
}

void TX11Surface::ReleaseImage() {
  if (!FImage) return;
  Display* dpy = FDisplay.Dpy();
  if (FShmInfo.shmaddr) {
    // The server may still be reading the segment, and XSync makes it process the detach before
    // the memory leaves our address space.
    WaitForServer();
    XShmDetach(dpy, &FShmInfo);
    XSync(dpy, False);
    shmdt(FShmInfo.shmaddr);
    FShmInfo = XShmSegmentInfo{};
  }
  FImage->data = nullptr;  // the pixels belong to the segment or to FPlainBits
  XDestroyImage(FImage);
  FImage = nullptr;
  FPlainBits.clear();
  FPlainBits.shrink_to_fit();
}

bool TX11Surface::CreateShmImage(int width, int height) {
  Display* dpy = FDisplay.Dpy();
  // The image keeps a pointer to the segment info: it must be our member, not a local.
  XShmSegmentInfo& info = FShmInfo;
  info = XShmSegmentInfo{};
  XImage* image = XShmCreateImage(dpy, FVisual, unsigned(FDepth), ZPixmap, nullptr, &info, unsigned(width),
                                  unsigned(height));
  if (!image) return false;
  info.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * size_t(height), IPC_CREAT | 0600);
  if (info.shmid < 0) {
    XDestroyImage(image);
    info = XShmSegmentInfo{};
    return false;
  }
  void* address = shmat(info.shmid, nullptr, 0);
  if (address == reinterpret_cast<void*>(-1)) {
    shmctl(info.shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    info = XShmSegmentInfo{};
    return false;
  }
  info.shmaddr = image->data = static_cast<char*>(address);
  info.readOnly = False;
  const bool attached = FDisplay.Checked([&] { XShmAttach(dpy, &info); });
  // Marked for removal at once: the segment goes away with its last user, even after a crash.
  shmctl(info.shmid, IPC_RMID, nullptr);
  if (!attached) {
    shmdt(address);
    image->data = nullptr;
    XDestroyImage(image);
    info = XShmSegmentInfo{};
    // When the attach fails, shared memory is switched off on the display so later images go
    // straight to process memory; EnsureImage then falls back to CreatePlainImage.
    FDisplay.DisableShm();
    return false;
  }
  FImage = image;
  return true;
}

void TX11Surface::CreatePlainImage(int width, int height) {
  // First try: one uint32_t per pixel, with rows of width * 4 bytes, the layout CopyRect's direct
  // path writes. Setting the host byte order lets FDirect hold for a plain image.
  FPlainBits.assign(size_t(width) * size_t(height), 0);
  FImage = XCreateImage(FDisplay.Dpy(), FVisual, unsigned(FDepth), ZPixmap, 0,
                        reinterpret_cast<char*>(FPlainBits.data()), unsigned(width), unsigned(height), 32,
                        width * 4);
  if (FImage) {
    FImage->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (FImage->bits_per_pixel != 32) {
      // A visual of another pixel size: let Xlib lay the image out itself.
      FImage->data = nullptr;
      XDestroyImage(FImage);
      FImage = XCreateImage(FDisplay.Dpy(), FVisual, unsigned(FDepth), ZPixmap, 0, nullptr, unsigned(width),
                            unsigned(height), 32, 0);
      if (FImage) {
        // Xlib computed bytes_per_line, and the buffer is rounded up to whole uint32_t: a 16-bit
        // image 10 pixels wide has 20-byte rows, and 3 rows need (60 + 3) / 4 = 15 words.
        FPlainBits.assign((size_t(FImage->bytes_per_line) * size_t(height) + 3) / 4, 0);
        FImage->data = reinterpret_cast<char*>(FPlainBits.data());
      }
    }
  }
}

bool TX11Surface::EnsureImage(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // At the same size the picture is kept, but a pending shared-memory put must finish before
  // CopyRect overwrites it.
  if (FImage && FImage->width == width && FImage->height == height) {
    WaitForServer();
    return true;
  }
  ReleaseImage();
  if (!FDisplay.HasShm() || !CreateShmImage(width, height)) CreatePlainImage(width, height);
  if (!FImage) return false;
  const bool hostOrder = (FImage->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
  // FDirect lets CopyRect store 32-bit pixels without XPutPixel; any other layout goes through the
  // visual's masks.
  FDirect = FImage->bits_per_pixel == 32 && hostOrder && FImage->red_mask == 0xFF0000 &&
            FImage->green_mask == 0xFF00 && FImage->blue_mask == 0xFF;
  return true;
}

void TX11Surface::WaitForServer() {
  if (!FPending) return;
  Display* dpy = FDisplay.Dpy();
  TShmCompletionMatch match{FDisplay.ShmCompletionType(), FWindow};
  XEvent event;
  // The completion always comes; the bound only guards against a server that went away.
  for (int attempt = 0; attempt < 50 && FPending; ++attempt) {
    if (XCheckIfEvent(dpy, &event, IsCompletionFor, reinterpret_cast<XPointer>(&match))) {
      FPending = false;
      break;
    }
    XFlush(dpy);
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    // Each round blocks at most 20 ms for input, so the loop gives up after about one second.
    poll(&fd, 1, 20);
  }
  // Cleared even after giving up, so a lost completion cannot block every later present.
  FPending = false;
}

void TX11Surface::CopyRect(const TX11Pixels& pixels, const TRect& r, TX11AlphaMode mode,
                           uint8_t constantAlpha) {
  for (int y = r.Top; y < r.Bottom; ++y) {
    const uint32_t* src = pixels.Bits + size_t(y) * size_t(pixels.Stride) + r.Left;
    if (FDirect) {
      auto* dst = reinterpret_cast<uint32_t*>(FImage->data + size_t(y) * size_t(FImage->bytes_per_line)) + r.Left;
      if (mode == TX11AlphaMode::Ignore) {
        std::memcpy(dst, src, size_t(r.Width()) * 4);
      } else if (mode == TX11AlphaMode::Constant) {
        // Constant mode forces the source alpha to 255, so each pixel ends up at exactly
        // constantAlpha.
        for (int x = 0; x < r.Width(); ++x) dst[x] = Premultiply(src[x] | 0xFF000000u, constantAlpha);
      } else {
        for (int x = 0; x < r.Width(); ++x) dst[x] = Premultiply(src[x], constantAlpha);
      }
      continue;
    }
    // Other layouts drop the alpha byte: only the three colour channels are placed under the
    // visual's masks, pixel by pixel.
    for (int x = 0; x < r.Width(); ++x) {
      uint32_t c = src[x];
      if (mode == TX11AlphaMode::Blend) c = Premultiply(c, constantAlpha);
      if (mode == TX11AlphaMode::Constant) c = Premultiply(c | 0xFF000000u, constantAlpha);
      const unsigned long value = ToMask((c >> 16) & 0xFF, FImage->red_mask) |
                                  ToMask((c >> 8) & 0xFF, FImage->green_mask) | ToMask(c & 0xFF, FImage->blue_mask);
      XPutPixel(FImage, r.Left + x, y, value);
    }
  }
}

void TX11Surface::PutRect(const TRect& r) {
  Display* dpy = FDisplay.Dpy();
  if (FShmInfo.shmaddr) {
    // The final True asks the server for a completion event; until it arrives, FPending keeps the
    // image from being written or released.
    XShmPutImage(dpy, FWindow, FGC, FImage, r.Left, r.Top, r.Left, r.Top, unsigned(r.Width()),
                 unsigned(r.Height()), True);
    FPending = true;
  } else {
    XPutImage(dpy, FWindow, FGC, FImage, r.Left, r.Top, r.Left, r.Top, unsigned(r.Width()),
              unsigned(r.Height()));
  }
}

void TX11Surface::Present(const TX11Pixels& pixels, const std::vector<TRect>& dirty, TX11AlphaMode mode,
                          uint8_t constantAlpha) {
  if (!pixels.Bits || !EnsureImage(pixels.Width, pixels.Height)) return;
  const TRect whole{0, 0, pixels.Width, pixels.Height};
  std::vector<TRect> rects;
  // An empty dirty list redraws everything; given rectangles are clipped to the surface, and those
  // wholly outside are dropped.
  if (dirty.empty()) {
    rects.push_back(whole);
  } else {
    for (const TRect& d : dirty) {
      TRect r;
      if (IntersectRect(r, d, whole)) rects.push_back(r);
    }
  }
  // Every rectangle is converted before any is sent, and one flush pushes all the requests out.
  for (const TRect& r : rects) CopyRect(pixels, r, mode, constantAlpha);
  for (const TRect& r : rects) PutRect(r);
  XFlush(FDisplay.Dpy());
}

bool TX11Surface::Repaint(const TRect& area) {
  if (!FImage) return false;
  TRect r;
  if (!IntersectRect(r, area, TRect{0, 0, FImage->width, FImage->height})) return true;
  WaitForServer();
  PutRect(r);
  XFlush(FDisplay.Dpy());
  return true;
}

}  // namespace qx::detail
