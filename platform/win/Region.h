// Regions: TRegion, a value class over a pixman region (a set of pixels made of
// y-x banded rectangles) that the window system uses for window shapes, clip and
// update regions; and the classic HRGN calls built on it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win/GdiObjects.h"
#include "platform/win/WinDef.h"

struct pixman_region32;

namespace qx {

// Results of the region calls (CombineRgn, OffsetRgn, GetRgnBox, GetClipBox ...).
inline constexpr int ERROR = 0;
inline constexpr int RGN_ERROR = 0;
inline constexpr int NULLREGION = 1;
inline constexpr int SIMPLEREGION = 2;
inline constexpr int COMPLEXREGION = 3;

// CombineRgn modes.
inline constexpr int RGN_AND = 1;
inline constexpr int RGN_OR = 2;
inline constexpr int RGN_XOR = 3;
inline constexpr int RGN_DIFF = 4;
inline constexpr int RGN_COPY = 5;

// Polygon fill modes.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;

namespace detail {

// Coordinates the GDI works with are kept within ±kCoordLimit, so that adding
// origins and offsets never overflows.
inline constexpr int kCoordLimit = 1 << 28;
inline int ClampCoord(int64_t v) { return int(v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v); }
inline TPoint ClampPoint(TPoint p) { return {ClampCoord(p.X), ClampCoord(p.Y)}; }
// Corners put in order and clamped.
inline TRect ClampRect(const TRect& r) {
  return {ClampCoord(std::min(r.Left, r.Right)), ClampCoord(std::min(r.Top, r.Bottom)),
          ClampCoord(std::max(r.Left, r.Right)), ClampCoord(std::max(r.Top, r.Bottom))};
}

class TRegion {
 public:
  TRegion();
  explicit TRegion(const TRect& rect);
  explicit TRegion(const std::vector<TRect>& rects);
  TRegion(const TRegion& other);
  TRegion(TRegion&& other) noexcept;
  TRegion& operator=(const TRegion& other);
  TRegion& operator=(TRegion&& other) noexcept;
  ~TRegion();

  // Ellipse inscribed in rect, rasterised the way the classic elliptic region is.
  static TRegion Ellipse(const TRect& rect);
  // Rectangle with elliptic corners; the corner ellipse is cornerWidth x cornerHeight.
  static TRegion RoundRect(const TRect& rect, int cornerWidth, int cornerHeight);
  // Polygon with ALTERNATE (even-odd) or WINDING (non-zero) filling; pixel centres decide.
  static TRegion Polygon(const TPoint* points, int count, int fillMode);

  TRegion& Union(const TRegion& other);
  TRegion& Union(const TRect& rect);
  TRegion& Intersect(const TRegion& other);
  TRegion& Intersect(const TRect& rect);
  TRegion& Subtract(const TRegion& other);
  TRegion& Subtract(const TRect& rect);
  TRegion& Xor(const TRegion& other);
  TRegion& Offset(int dx, int dy);
  void Clear();
  void SetRect(const TRect& rect);

  bool Contains(TPoint point) const;
  // Whether any pixel of rect is inside the region.
  bool Intersects(const TRect& rect) const;
  // Whether every pixel of rect is inside the region.
  bool ContainsRect(const TRect& rect) const;
  TRect Bounds() const;
  bool IsEmpty() const;
  std::vector<TRect> Rects() const;
  int RectCount() const;
  bool Equal(const TRegion& other) const;
  friend bool operator==(const TRegion& a, const TRegion& b) { return a.Equal(b); }
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;

  // The region library's own object, for the region unit only.
  pixman_region32* Native() { return reinterpret_cast<pixman_region32*>(FStorage); }
  const pixman_region32* Native() const { return reinterpret_cast<const pixman_region32*>(FStorage); }

 private:
  // Storage of the native region, so that users of this header do not see the
  // region library (its size is checked where the library is included).
  static constexpr size_t kNativeSize = 32;
  alignas(8) unsigned char FStorage[kNativeSize];
};

// The region behind a live HRGN, nullptr for a stale or foreign handle. The
// pointer stays valid until the handle is deleted.
TRegion* RegionFromHandle(HRGN region);
// A new HRGN holding a copy of region.
HRGN CreateRegionHandle(const TRegion& region);

}  // namespace detail

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
// dst = a <mode> b; dst may be a or b. Returns the kind of the result or ERROR.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
int GetRgnBox(HRGN region, RECT* box);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);

}  // namespace qx
