/*
 * Implements TBitmap32 over a TPixelBuffer, a calloc-backed pixel array whose copies reuse
 * existing memory when the sizes match. SetSize and AssignPixels are the only places the size
 * changes; each resets the clip rectangle and tells the attachment. Fills, frames and lines funnel
 * into four private workers (FillArea, HorzRun, VertRun, LineImpl) that clip against the bitmap
 * bounds or FClipRect and either write or blend by the CombineMode. DrawTo clips the source and
 * destination rectangles and hands each row to CombineRow, or goes through the resampler when the
 * sizes differ. Writes end in Changed(), which inside a BeginUpdate/EndUpdate bracket only sets a
 * flag.
 */
#include "platform/gfx/Bitmap32.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>

namespace qx {

namespace {

// 2^28 pixels (1 GiB) is far beyond any picture the library draws; larger
// requests are refused instead of exhausting memory.
constexpr int64_t kMaxPixels = int64_t(1) << 28;

TRect Intersect(const TRect& a, const TRect& b) {
  TRect r;
  IntersectRect(r, a, b);
  return r;
}

// The coordinates [first, last) of a run from `from` toward `to` with the end
// point excluded; a run that goes backwards covers the same number of pixels
// counted from its start.
void RunSpan(int from, int to, int64_t& first, int64_t& last) {
  // A backward run is shifted by one so it still covers the start pixel: from 5 to 2 gives [3, 6),
  // the pixels 5, 4 and 3. The int64 arithmetic keeps from + 1 from overflowing at INT_MAX.
  if (from <= to) {
    first = from;
    last = to;
  } else {
    first = int64_t(to) + 1;
    last = int64_t(from) + 1;
  }
}

}  // namespace

namespace detail {

// A zero count leaves FData null and FSize 0, which the rest of the class treats as empty.
TPixelBuffer::TPixelBuffer(size_t count) {
  if (count == 0) return;
  FData = static_cast<TColor32*>(std::calloc(count, sizeof(TColor32)));
  if (!FData) throw std::bad_alloc();
  FSize = count;
}

// malloc instead of calloc, because the memcpy overwrites every byte.
TPixelBuffer::TPixelBuffer(const TPixelBuffer& other) {
  if (other.FSize == 0) return;
  FData = static_cast<TColor32*>(std::malloc(other.FSize * sizeof(TColor32)));
  if (!FData) throw std::bad_alloc();
  std::memcpy(FData, other.FData, other.FSize * sizeof(TColor32));
  FSize = other.FSize;
}

// Different sizes go through copy-and-swap, so a failed allocation leaves this buffer's old pixels
// untouched.
TPixelBuffer& TPixelBuffer::operator=(const TPixelBuffer& other) {
  if (this == &other) return *this;
  if (FSize == other.FSize) {  // the memory stays where it is, as pointers into it expect
    if (FSize) std::memcpy(FData, other.FData, FSize * sizeof(TColor32));
    return *this;
  }
  TPixelBuffer copy(other);
  swap(copy);
  return *this;
}

// Self-move is harmless: `taken` empties this buffer, and the swap gives the memory straight back.
// Otherwise this buffer's old memory ends up in `taken` and is freed when `taken` is destroyed.
TPixelBuffer& TPixelBuffer::operator=(TPixelBuffer&& other) noexcept {
  TPixelBuffer taken(std::move(other));
  swap(taken);
  return *this;
}

TPixelBuffer::~TPixelBuffer() { std::free(FData); }

void TPixelBuffer::swap(TPixelBuffer& other) noexcept {
  std::swap(FData, other.FData);
  std::swap(FSize, other.FSize);
}

}  // namespace detail

TBitmapAttachment::~TBitmapAttachment() = default;

// dmOpaque, and any value outside the three listed modes, is named "dmOpaque".
String DrawModeName(TDrawMode mode) {
  switch (mode) {
    case dmBlend:
      return u"dmBlend";
    case dmCustom:
      return u"dmCustom";
    case dmOpaque:
      break;
  }
  return u"dmOpaque";
}

// Compares against the names DrawModeName produces, so only those exact strings are accepted.
bool DrawModeFromName(const String& name, TDrawMode& mode) {
  for (TDrawMode m : {dmOpaque, dmBlend, dmCustom}) {
    if (DrawModeName(m) == name) {
      mode = m;
      return true;
    }
  }
  return false;
}

// Every mode other than cmMerge is named "cmBlend".
String CombineModeName(TCombineMode mode) { return mode == cmMerge ? u"cmMerge" : u"cmBlend"; }

bool CombineModeFromName(const String& name, TCombineMode& mode) {
  for (TCombineMode m : {cmBlend, cmMerge}) {
    if (CombineModeName(m) == name) {
      mode = m;
      return true;
    }
  }
  return false;
}

// --- life and size

TBitmap32::TBitmap32() = default;

// Delegating first gives every member its default before SetSize runs, which may throw for too
// large a size.
TBitmap32::TBitmap32(int width, int height) : TBitmap32() { SetSize(width, height); }

// The new object starts as a default 0 x 0 bitmap with no attachment or OnChange. Only the source,
// which ends up with those defaults, needs the notice.
TBitmap32::TBitmap32(TBitmap32&& other) : TBitmap32() {
  SwapValue(other);
  other.MovedValue();
}

// Swapping the old value out into `previous` first leaves `other` with defaults instead of this
// bitmap's old pixels. `previous` frees those pixels on return.
TBitmap32& TBitmap32::operator=(TBitmap32&& other) {
  if (&other == this) return *this;
  TBitmap32 previous;  // takes this bitmap's old value away and frees it
  SwapValue(previous);
  SwapValue(other);
  MovedValue();
  other.MovedValue();
  return *this;
}

void TBitmap32::SwapValue(TBitmap32& other) noexcept {
  std::swap(FWidth, other.FWidth);
  std::swap(FHeight, other.FHeight);
  FBits.swap(other.FBits);
  std::swap(FClipRect, other.FClipRect);
  std::swap(FDrawMode, other.FDrawMode);
  std::swap(FCombineMode, other.FCombineMode);
  std::swap(FMasterAlpha, other.FMasterAlpha);
  std::swap(FOuterColor, other.FOuterColor);
  std::swap(FResampler, other.FResampler);
  std::swap(FOnPixelCombine, other.FOnPixelCombine);
  std::swap(FFont, other.FFont);
}

// The attachment hears first, so a device context is rebuilt before OnChange handlers draw.
void TBitmap32::MovedValue() {
  if (FAttachment) FAttachment->BitmapResized(*this);
  Changed();
}

TBitmap32::~TBitmap32() {
  // The attachment (a device context over the pixels) goes before the pixels.
  FAttachment.reset();
}

// Sides such as (-3, 10) become 0 x 0. The product is taken in int64: 20000 x 20000 = 400,000,000
// exceeds 2^28 = 268,435,456 and throws. An unchanged size returns false and keeps the pixels.
bool TBitmap32::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) width = height = 0;
  if (int64_t(width) * height > kMaxPixels)
    throw Exception("Bitmap size " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  if (width == FWidth && height == FHeight) return false;
  // The new buffer is built before anything is modified, so a bad_alloc leaves the bitmap as it
  // was. The old pixels are freed when `bits` goes out of scope.
  detail::TPixelBuffer bits(size_t(width) * size_t(height));
  FBits.swap(bits);
  FWidth = width;
  FHeight = height;
  // The clip is reset because an old clip could extend past the new size, and the unchecked writes
  // rely on it staying inside.
  FClipRect = BoundsRect();
  if (FAttachment) FAttachment->BitmapResized(*this);
  Changed();
  return true;
}

// Every check comes before any change, so a throw leaves the bitmap as it was.
void TBitmap32::AssignPixels(int width, int height, detail::TPixelBuffer&& pixels) {
  if (width <= 0 || height <= 0) width = height = 0;
  if (int64_t(width) * height > kMaxPixels)
    throw Exception("Bitmap size " + std::to_string(width) + " x " + std::to_string(height) + " is too large");
  // A 3 x 2 bitmap needs exactly 6 pixels. Sides made 0 x 0 above need an empty buffer.
  if (pixels.size() != size_t(width) * size_t(height))
    throw Exception("A buffer of " + std::to_string(pixels.size()) + " pixels cannot be a bitmap of " +
                    std::to_string(width) + " x " + std::to_string(height));
  // Copying into the existing memory keeps Bits() pointing to the same place for the attachment.
  // The caller's buffer keeps its own memory.
  if (width == FWidth && height == FHeight) {
    if (!pixels.empty()) std::memcpy(FBits.data(), pixels.data(), pixels.size() * sizeof(TColor32));
    Changed();
    return;
  }
  FBits = std::move(pixels);
  FWidth = width;
  FHeight = height;
  FClipRect = BoundsRect();
  if (FAttachment) FAttachment->BitmapResized(*this);
  Changed();
}

// --- pixels

TColor32 TBitmap32::PixelS(int x, int y) const {
  // This checks the bitmap bounds, not ClipRect, unlike the setters.
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) return FOuterColor;
  return Pixel(x, y);
}

void TBitmap32::SetPixelS(int x, int y, TColor32 value) {
  if (!FClipRect.Contains({x, y})) return;
  SetPixel(x, y, value);
  Changed();
}

void TBitmap32::SetPixelT(int x, int y, TColor32 value) {
  TColor32& b = *PixelPtr(x, y);
  b = CombineModeRegEx(FCombineMode, value, b, 255);
  Changed();
}

void TBitmap32::SetPixelTS(int x, int y, TColor32 value) {
  if (!FClipRect.Contains({x, y})) return;
  SetPixelT(x, y, value);
}

void TBitmap32::Clear(TColor32 color) {
  // The int cast cannot overflow, because SetSize and AssignPixels cap the pixel count at 2^28.
  FillLongword(Bits(), int(FBits.size()), color);
  Changed();
}

void TBitmap32::ResetAlpha(uint8_t alpha) {
  // For alpha 0x80, the pixel 0x12345678 becomes 0x80345678.
  const TColor32 a = TColor32(alpha) << 24;
  for (TColor32& p : FBits) p = (p & 0x00FFFFFF) | a;
  Changed();
}

// --- rectangles

void TBitmap32::FillArea(int x1, int y1, int x2, int y2, TColor32 value, const TRect& clip, bool blend) {
  // The clip always lies inside the bitmap, so every row and column of r can be indexed unchecked.
  // Nothing is written, and no notice is raised, when r is empty.
  const TRect r = Intersect(Rect(x1, y1, x2, y2), clip);
  if (r.IsEmpty()) return;
  for (int y = r.Top; y < r.Bottom; ++y) {
    TColor32* row = ScanLine(y) + r.Left;
    if (blend)
      BlendColorLine(value, row, r.Width(), FCombineMode);
    else
      FillLongword(row, r.Width(), value);
  }
  Changed();
}

void TBitmap32::FillRect(int x1, int y1, int x2, int y2, TColor32 value) {
  FillArea(x1, y1, x2, y2, value, BoundsRect(), false);
}
void TBitmap32::FillRectS(int x1, int y1, int x2, int y2, TColor32 value) {
  FillArea(x1, y1, x2, y2, value, FClipRect, false);
}
void TBitmap32::FillRectT(int x1, int y1, int x2, int y2, TColor32 value) {
  FillArea(x1, y1, x2, y2, value, BoundsRect(), true);
}
void TBitmap32::FillRectTS(int x1, int y1, int x2, int y2, TColor32 value) {
  FillArea(x1, y1, x2, y2, value, FClipRect, true);
}

void TBitmap32::FrameRectS(int x1, int y1, int x2, int y2, TColor32 value) {
  // Top row, then the bottom row if the height exceeds 1, then the side columns only between them,
  // so no corner is written twice. For (0,0)-(4,3): rows y=0 and y=2, then x=0 and x=3 at y=1. A
  // height of 2 needs no sides.
  if (x2 <= x1 || y2 <= y1) return;
  // The bracket turns the up to four runs into one OnChange.
  BeginUpdate();
  HorzRun(x1, y1, x2, value, FClipRect, false);
  if (y2 - 1 > y1) HorzRun(x1, y2 - 1, x2, value, FClipRect, false);
  if (y2 - y1 > 2) {
    VertRun(x1, y1 + 1, y2 - 1, value, FClipRect, false);
    if (x2 - 1 > x1) VertRun(x2 - 1, y1 + 1, y2 - 1, value, FClipRect, false);
  }
  EndUpdate();
}

void TBitmap32::FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value) {
  if (x2 <= x1 || y2 <= y1) return;
  BeginUpdate();
  // Each pixel of the outline is blended once, corners included.
  HorzRun(x1, y1, x2, value, FClipRect, true);
  if (y2 - 1 > y1) HorzRun(x1, y2 - 1, x2, value, FClipRect, true);
  if (y2 - y1 > 2) {
    VertRun(x1, y1 + 1, y2 - 1, value, FClipRect, true);
    if (x2 - 1 > x1) VertRun(x2 - 1, y1 + 1, y2 - 1, value, FClipRect, true);
  }
  EndUpdate();
}

// --- lines

// The run from x1 toward x2 (end excluded) on row y, clipped.
void TBitmap32::HorzRun(int x1, int y, int x2, TColor32 value, const TRect& clip, bool blend) {
  // Both ends are clamped to the clip before the int cast, so the cast stays in range. For x1=10,
  // x2=-5 and clip 0..8: the span [-4, 11) becomes a=0, b=8.
  if (y < clip.Top || y >= clip.Bottom) return;
  int64_t first, last;
  RunSpan(x1, x2, first, last);
  const int a = int(std::max<int64_t>(first, clip.Left));
  const int b = int(std::min<int64_t>(last, clip.Right));
  if (a >= b) return;
  TColor32* row = ScanLine(y) + a;
  if (blend)
    BlendColorLine(value, row, b - a, FCombineMode);
  else
    FillLongword(row, b - a, value);
  Changed();
}

// The run from y1 toward y2 (end excluded) in column x, clipped.
void TBitmap32::VertRun(int x, int y1, int y2, TColor32 value, const TRect& clip, bool blend) {
  if (x < clip.Left || x >= clip.Right) return;
  int64_t first, last;
  RunSpan(y1, y2, first, last);
  const int a = int(std::max<int64_t>(first, clip.Top));
  const int b = int(std::min<int64_t>(last, clip.Bottom));
  if (a >= b) return;
  TColor32* p = PixelPtr(x, a);
  // Each step adds FWidth to go one row down, because rows follow each other without padding.
  for (int y = a; y < b; ++y, p += FWidth) *p = blend ? CombineModeRegEx(FCombineMode, value, *p, 255) : value;
  Changed();
}

void TBitmap32::HorzLine(int x1, int y, int x2, TColor32 value) { HorzRun(x1, y, x2, value, BoundsRect(), false); }
void TBitmap32::HorzLineS(int x1, int y, int x2, TColor32 value) { HorzRun(x1, y, x2, value, FClipRect, false); }
void TBitmap32::HorzLineT(int x1, int y, int x2, TColor32 value) { HorzRun(x1, y, x2, value, BoundsRect(), true); }
void TBitmap32::HorzLineTS(int x1, int y, int x2, TColor32 value) { HorzRun(x1, y, x2, value, FClipRect, true); }
void TBitmap32::VertLine(int x, int y1, int y2, TColor32 value) { VertRun(x, y1, y2, value, BoundsRect(), false); }
void TBitmap32::VertLineS(int x, int y1, int y2, TColor32 value) { VertRun(x, y1, y2, value, FClipRect, false); }
void TBitmap32::VertLineT(int x, int y1, int y2, TColor32 value) { VertRun(x, y1, y2, value, BoundsRect(), true); }
void TBitmap32::VertLineTS(int x, int y1, int y2, TColor32 value) { VertRun(x, y1, y2, value, FClipRect, true); }

// A Bresenham line: step i along the major axis puts the minor coordinate at
// round(i * dMinor / dMajor), halves toward the start. Only the steps whose
// major coordinate lies inside the clip are visited, so far-off end points
// cost nothing.
void TBitmap32::LineImpl(int x1, int y1, int x2, int y2, TColor32 value, bool L, const TRect& clip, bool blend) {
  // The differences are taken in int64, so a line from INT_MIN to INT_MAX does not overflow.
  const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
  const int64_t adx = std::llabs(dx), ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const int64_t n = xMajor ? adx : ady;  // steps to the end point
  // Without L, a zero-length line (n=0) draws nothing. With L it draws the single start pixel.
  const int64_t last = L ? n : n - 1;    // last step drawn
  if (last < 0 || clip.IsEmpty()) return;
  const int64_t M1 = xMajor ? x1 : y1, m1 = xMajor ? y1 : x1;
  const int sM = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int sm = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t adm = xMajor ? ady : adx;
  const int64_t lo = xMajor ? clip.Left : clip.Top, hi = xMajor ? clip.Right : clip.Bottom;  // [lo, hi)
  // Steps i with M1 + sM * i in [lo, hi).
  int64_t iFirst, iLast;
  // This inverts major = M1 + sM * i for the clip range. For M1=-100, sM=1 and clip 0..50: i runs
  // from 100 to 149.
  if (sM > 0) {
    iFirst = lo - M1;
    iLast = hi - 1 - M1;
  } else {
    iFirst = M1 - (hi - 1);
    iLast = M1 - lo;
  }
  iFirst = std::max<int64_t>(iFirst, 0);
  iLast = std::min(iLast, last);
  bool any = false;
  for (int64_t i = iFirst; i <= iLast; ++i) {
    const int64_t major = M1 + sM * i;
    // 2 * i * adm can pass 2^63 for end points far outside the bitmap.
    const int64_t minor = n == 0 ? m1 : m1 + sm * int64_t((__int128(2) * i * adm + n - 1) / (__int128(2) * n));
    const int64_t x = xMajor ? major : minor, y = xMajor ? minor : major;
    // Only the major axis was clipped in advance, so the minor coordinate is checked here for each
    // pixel.
    if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) continue;
    TColor32& p = *PixelPtr(int(x), int(y));
    p = blend ? CombineModeRegEx(FCombineMode, value, p, 255) : value;
    any = true;
  }
  if (any) Changed();
}

void TBitmap32::Line(int x1, int y1, int x2, int y2, TColor32 value, bool L) {
  LineImpl(x1, y1, x2, y2, value, L, BoundsRect(), false);
}
void TBitmap32::LineS(int x1, int y1, int x2, int y2, TColor32 value, bool L) {
  LineImpl(x1, y1, x2, y2, value, L, FClipRect, false);
}
void TBitmap32::LineT(int x1, int y1, int x2, int y2, TColor32 value, bool L) {
  LineImpl(x1, y1, x2, y2, value, L, BoundsRect(), true);
}
void TBitmap32::LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool L) {
  LineImpl(x1, y1, x2, y2, value, L, FClipRect, true);
}

// --- drawing into another bitmap

void TBitmap32::CombinePixel(TColor32 F, TColor32& B) const {
  switch (FDrawMode) {
    case dmBlend:
      B = CombineModeRegEx(FCombineMode, F, B, FMasterAlpha);
      return;
    case dmCustom:
      if (FOnPixelCombine) {
        FOnPixelCombine(F, B, FMasterAlpha);
        return;
      }
      break;  // without a handler a custom bitmap copies
    case dmOpaque:
      break;
  }
  B = F;
}

// Only a positive count writes anything. memmove tolerates a source and destination that overlap.
void TBitmap32::CombineRow(const TColor32* src, TColor32* dst, int count) const {
  if (count <= 0) return;
  switch (FDrawMode) {
    case dmBlend:
      CombineModeLine(src, dst, count, FCombineMode, FMasterAlpha);
      return;
    case dmCustom:
      if (FOnPixelCombine) {
        for (int i = 0; i < count; ++i) FOnPixelCombine(src[i], dst[i], FMasterAlpha);
        return;
      }
      break;
    case dmOpaque:
      break;
  }
  std::memmove(dst, src, size_t(count) * sizeof(TColor32));
}

void TBitmap32::DrawTo(TBitmap32& Dst, int dstX, int dstY) const { DrawTo(Dst, dstX, dstY, BoundsRect()); }

void TBitmap32::DrawTo(TBitmap32& Dst, int dstX, int dstY, const TRect& SrcRect) const {
  // Assign also copies the settings, so the copy combines exactly as this bitmap would.
  if (&Dst == this) {  // drawing onto itself reads a copy
    TBitmap32 copy;
    copy.Assign(*this);
    copy.DrawTo(Dst, dstX, dstY, SrcRect);
    return;
  }
  // For an 8 x 6 source, SrcRect (-2,-1,10,10) drawn at (5,5) is cut to (0,0,8,6) and lands at
  // (7,6). Against a Dst clip of (0,0,10,10), that leaves 3 x 4 pixels. Any cut on the destination
  // side is moved back onto src.
  TRect src = Intersect(SrcRect, BoundsRect());
  if (src.IsEmpty()) return;
  // Where the source rectangle lands, clipped; then back to the source.
  TRect dst = Bounds(dstX + (src.Left - SrcRect.Left), dstY + (src.Top - SrcRect.Top), src.Width(), src.Height());
  const TRect clipped = Intersect(dst, Dst.ClipRect());
  if (clipped.IsEmpty()) return;
  src.Offset(clipped.Left - dst.Left, clipped.Top - dst.Top);
  for (int y = 0; y < clipped.Height(); ++y)
    CombineRow(ScanLine(src.Top + y) + src.Left, Dst.ScanLine(clipped.Top + y) + clipped.Left, clipped.Width());
  Dst.Changed();
}

void TBitmap32::DrawTo(TBitmap32& Dst, const TRect& DstRect, const TRect& SrcRect) const {
  // The same-size case goes to the unstretched path, which handles Dst being this bitmap by
  // itself.
  if (DstRect.Width() == SrcRect.Width() && DstRect.Height() == SrcRect.Height()) {
    DrawTo(Dst, DstRect.Left, DstRect.Top, SrcRect);
    return;
  }
  if (DstRect.IsEmpty() || SrcRect.IsEmpty() || Empty()) return;
  if (&Dst == this) {
    TBitmap32 copy;
    copy.Assign(*this);
    copy.DrawTo(Dst, DstRect, SrcRect);
    return;
  }
  bool any = false;
  // Each callback gives a run of `count` pixels for destination row y, starting at x. Dst is
  // notified only if at least one run came.
  FResampler->Stretch(*this, SrcRect, DstRect, Dst.ClipRect(), [&](int x, int y, const TColor32* row, int count) {
    CombineRow(row, Dst.ScanLine(y) + x, count);
    any = true;
  });
  if (any) Dst.Changed();
}

// --- settings

void TBitmap32::SetDrawMode(TDrawMode value) {
  // Each setter compares first, so setting an unchanged value raises no OnChange.
  if (value == FDrawMode) return;
  FDrawMode = value;
  Changed();
}

void TBitmap32::SetCombineMode(TCombineMode value) {
  if (value == FCombineMode) return;
  FCombineMode = value;
  Changed();
}

void TBitmap32::SetMasterAlpha(uint8_t value) {
  if (value == FMasterAlpha) return;
  FMasterAlpha = value;
  Changed();
}

void TBitmap32::SetOuterColor(TColor32 value) {
  if (value == FOuterColor) return;
  FOuterColor = value;
  Changed();
}

void TBitmap32::SetResampler(std::unique_ptr<TCustomResampler> resampler) {
  // A null resampler falls back to nearest-neighbour, so FResampler is never null.
  FResampler = resampler ? std::move(resampler) : std::make_unique<TNearestResampler>();
  Changed();
}

void TBitmap32::SetResamplerClassName(const String& className) {
  if (FResampler->ClassName() == className) return;
  SetResampler(CreateResampler(className));
}

// No Changed() is raised here. Intersecting with the bounds keeps the unchecked S and T writes
// inside the pixels.
void TBitmap32::SetClipRect(const TRect& value) { FClipRect = Intersect(value, BoundsRect()); }

// --- copies

void TBitmap32::Assign(const TBitmap32& Src) {
  if (&Src == this) return;
  BeginUpdate();
  // SetSize makes the sizes equal, so the copy below goes into the existing memory. The clip is
  // reset by hand because SetSize leaves it alone when the size did not change.
  SetSize(Src.Width(), Src.Height());
  FBits = Src.FBits;
  FClipRect = BoundsRect();
  Src.CopyPropertiesTo(*this);
  Changed();
  EndUpdate();
}

void TBitmap32::CopyPropertiesTo(TBitmap32& Dst) const {
  if (&Dst == this) return;
  Dst.FDrawMode = FDrawMode;
  Dst.FCombineMode = FCombineMode;
  Dst.FMasterAlpha = FMasterAlpha;
  Dst.FOuterColor = FOuterColor;
  // Each bitmap owns its own resampler, so the source's resampler is cloned rather than shared.
  Dst.FResampler = FResampler->Clone();
  Dst.FOnPixelCombine = FOnPixelCombine;
  Dst.FFont = FFont;
  Dst.Changed();
}

// --- change notification

void TBitmap32::EndUpdate() {
  // An EndUpdate without a matching BeginUpdate is ignored. The outermost EndUpdate raises
  // OnChange only if something changed inside the bracket.
  if (FUpdateCount == 0) return;
  if (--FUpdateCount == 0 && FChangedInUpdate) {
    FChangedInUpdate = false;
    if (FOnChange) FOnChange(*this);
  }
}

void TBitmap32::Changed() {
  if (FUpdateCount > 0) {
    FChangedInUpdate = true;
    return;
  }
  if (FOnChange) FOnChange(*this);
}

}  // namespace qx
