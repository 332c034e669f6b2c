/*
 * Implements TRegion by keeping a pixman region inside the object's own fixed storage, and most
 * operations forward to the matching pixman call. Ellipses, rounded rectangles and polygons are
 * rasterised here into one-pixel-high row boxes, which FromBoxes hands to pixman in one go. The
 * HRGN calls at the end find the TRegion behind a handle through the GDI object table, work on it
 * and report the resulting region kind. A handle is made by moving a TRegion into a registered
 * TGdiRegion, and it owns that region from then on.
 */
#include "platform/win/Region.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <pixman.h>

namespace qx {

// The header reserves 32 bytes aligned to 8 for the native region; if pixman's structure ever
// exceeds that, the build stops here instead of overrunning FStorage.
static_assert(sizeof(pixman_region32_t) <= 32 && alignof(pixman_region32_t) <= 8,
              "TRegion's storage must hold a pixman region");
namespace detail {

namespace {

// Shapes are rasterised row by row; their coordinates are clamped to this
// range so a wild shape cannot take unbounded time or memory.
constexpr int kMaxShapeCoord = 1 << 16;

// pixman boxes use exclusive x2/y2, the same convention the Right/Bottom loops below rely on.
pixman_box32_t Box(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }

// Builds a region from row spans given in y-x order.
TRegion FromBoxes(const std::vector<pixman_box32_t>& boxes) {
  TRegion result;
  if (boxes.empty()) return result;
  // The default-constructed region is finalised before init_rects, so its initial state is
  // released rather than overwritten.
  pixman_region32_fini(result.Native());
  pixman_region32_init_rects(result.Native(), boxes.data(), int(boxes.size()));
  return result;
}

// 1 << 16 = 65536, so every shape coordinate ends up in [-65536, 65536].
int ClampShapeCoord(int v) { return std::clamp(v, -kMaxShapeCoord, kMaxShapeCoord); }

// ClampRect first puts the corners in order, so {10, 5, -3, 0} becomes {-3, 0, 10, 5} before the
// tighter shape clamp.
TRect ShapeRect(const TRect& rect) {
  TRect r = ClampRect(rect);
  return {ClampShapeCoord(r.Left), ClampShapeCoord(r.Top), ClampShapeCoord(r.Right), ClampShapeCoord(r.Bottom)};
}

// Half width of an ellipse of radii rx, ry at vertical distance dy from its
// centre; negative when the row misses it.
double HalfWidth(double rx, double ry, double dy) {
  // t is the vertical distance in units of ry; at t*t >= 1 the row centre is on or outside the
  // ellipse. Example: rx = ry = 5, dy = 3 gives t = 0.6 and a half width of 5 * 0.8 = 4.
  const double t = dy / ry;
  if (t * t >= 1.0) return -1;
  return rx * std::sqrt(1.0 - t * t);
}

}  // namespace

TRegion::TRegion() { pixman_region32_init(Native()); }

TRegion::TRegion(const TRect& rect) {
  if (rect.IsEmpty()) {
    pixman_region32_init(Native());
  } else {
    pixman_box32_t box = Box(rect);
    pixman_region32_init_with_extents(Native(), &box);
  }
}

TRegion::TRegion(const std::vector<TRect>& rects) {
  std::vector<pixman_box32_t> boxes;
  boxes.reserve(rects.size());
  for (const TRect& r : rects)
    if (!r.IsEmpty()) boxes.push_back(Box(r));
  if (boxes.empty())
    pixman_region32_init(Native());
  else
    pixman_region32_init_rects(Native(), boxes.data(), int(boxes.size()));
}

TRegion::TRegion(const TRegion& other) {
  // pixman_region32_copy needs an initialised destination.
  pixman_region32_init(Native());
  pixman_region32_copy(Native(), const_cast<pixman_region32_t*>(other.Native()));
}

// pixman keeps either no rectangle data or a heap block of its own, so swapping
// the structures moves a region.
TRegion::TRegion(TRegion&& other) noexcept : TRegion() { std::swap(FStorage, other.FStorage); }

TRegion& TRegion::operator=(const TRegion& other) {
  if (this != &other) pixman_region32_copy(Native(), const_cast<pixman_region32_t*>(other.Native()));
  return *this;
}

TRegion& TRegion::operator=(TRegion&& other) noexcept {
  // The old region passes to other, and other's destructor finalises it.
  std::swap(FStorage, other.FStorage);
  return *this;
}

TRegion::~TRegion() { pixman_region32_fini(Native()); }

TRegion TRegion::Ellipse(const TRect& rect) {
  const TRect r = ShapeRect(rect);
  std::vector<pixman_box32_t> boxes;
  if (r.IsEmpty()) return TRegion();
  // Each row is sampled at its centre y + 0.5. Example: rect {0,0,10,10} gives cx = cy = rx = ry =
  // 5; row 0 has dy = -4.5 and hw ≈ 2.18, so lround gives x from 3 to 7.
  const double cx = (r.Left + r.Right) / 2.0;
  const double cy = (r.Top + r.Bottom) / 2.0;
  const double rx = r.Width() / 2.0;
  const double ry = r.Height() / 2.0;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const double hw = HalfWidth(rx, ry, y + 0.5 - cy);
    if (hw < 0) continue;
    const int x1 = int(std::lround(cx - hw));
    const int x2 = int(std::lround(cx + hw));
    // Rows where rounding leaves no width add nothing.
    if (x2 > x1) boxes.push_back({x1, y, x2, y + 1});
  }
  return FromBoxes(boxes);
}

TRegion TRegion::RoundRect(const TRect& rect, int cornerWidth, int cornerHeight) {
  const TRect r = ShapeRect(rect);
  if (r.IsEmpty()) return TRegion();
  // Corner sizes are clamped to the rectangle; below 2 pixels the corner radius is under one
  // pixel, so the plain rectangle is returned.
  const int w = std::clamp(cornerWidth, 0, r.Width());
  const int h = std::clamp(cornerHeight, 0, r.Height());
  if (w < 2 || h < 2) return TRegion(r);
  const double rx = w / 2.0;
  const double ry = h / 2.0;
  // Rows whose centre lies between the two corner-ellipse centres keep inset 0 and span the full
  // width.
  const double topCentre = r.Top + ry;
  const double bottomCentre = r.Bottom - ry;
  std::vector<pixman_box32_t> boxes;
  for (int y = r.Top; y < r.Bottom; ++y) {
    const double yc = y + 0.5;
    int inset = 0;
    if (yc < topCentre || yc > bottomCentre) {
      const double dy = yc < topCentre ? yc - topCentre : yc - bottomCentre;
      const double hw = HalfWidth(rx, ry, dy);
      if (hw < 0) continue;
      // The inset is how far the curve sits in from each side. Example: rect {0,0,20,20} with
      // 10x10 corners gives row 0 dy = -4.5, hw ≈ 2.18 and inset 3, so the box runs from 3 to 17.
      inset = int(std::lround(rx - hw));
    }
    if (r.Right - inset > r.Left + inset) boxes.push_back({r.Left + inset, y, r.Right - inset, y + 1});
  }
  return FromBoxes(boxes);
}

TRegion TRegion::Polygon(const TPoint* points, int count, int fillMode) {
  // A null array or fewer than three points gives an empty region.
  if (!points || count < 3) return TRegion();
  // Each non-horizontal edge is stored top to bottom; Dir records whether it originally ran down
  // (+1) or up (-1), which the winding count needs.
  struct TEdge {
    double X0, Y0, X1, Y1;
    int Dir;
  };
  std::vector<TEdge> edges;
  int minY = std::numeric_limits<int>::max();
  int maxY = std::numeric_limits<int>::min();
  for (int i = 0; i < count; ++i) {
    TPoint a = points[i];
    // The modulo closes the outline from the last point back to the first.
    TPoint b = points[(i + 1) % count];
    a = {ClampShapeCoord(a.X), ClampShapeCoord(a.Y)};
    b = {ClampShapeCoord(b.X), ClampShapeCoord(b.Y)};
    // Only a is measured, but every vertex is the a of one edge, so all vertices are counted.
    minY = std::min(minY, a.Y);
    maxY = std::max(maxY, a.Y);
    // A horizontal edge never crosses a row centre.
    if (a.Y == b.Y) continue;
    if (a.Y < b.Y)
      edges.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y), 1});
    else
      edges.push_back({double(b.X), double(b.Y), double(a.X), double(a.Y), -1});
  }
  std::vector<pixman_box32_t> boxes;
  std::vector<std::pair<double, int>> crossings;
  for (int y = minY; y < maxY; ++y) {
    const double yc = y + 0.5;
    crossings.clear();
    for (const TEdge& e : edges) {
      // The half-open test [Y0, Y1) counts a vertex shared by two edges only once.
      if (yc < e.Y0 || yc >= e.Y1) continue;
      const double x = e.X0 + (yc - e.Y0) * (e.X1 - e.X0) / (e.Y1 - e.Y0);
      crossings.push_back({x, e.Dir});
    }
    std::sort(crossings.begin(), crossings.end());
    // A pixel is inside when its centre lies inside: x from ceil(xa - 0.5) to ceil(xb - 0.5).
    auto addSpan = [&](double xa, double xb) {
      // Example: xa = 2.3 and xb = 5.5 give x1 = 2 and x2 = 5, the pixels whose centres 2.5, 3.5
      // and 4.5 lie inside.
      const int x1 = int(std::ceil(xa - 0.5));
      const int x2 = int(std::ceil(xb - 0.5));
      if (x2 <= x1) return;
      // A span that touches or overlaps the previous box on the same row extends it, so a row
      // keeps one box per contiguous run.
      if (!boxes.empty() && boxes.back().y1 == y && boxes.back().x2 >= x1) {
        boxes.back().x2 = std::max(boxes.back().x2, x2);
        return;
      }
      boxes.push_back({x1, y, x2, y + 1});
    };
    if (fillMode == WINDING) {
      int winding = 0;
      double start = 0;
      // A span opens when the count leaves zero and closes when it returns to zero. For two nested
      // squares drawn the same way the counts run 1, 2, 1, 0, giving one filled span with no hole.
      for (const auto& [x, dir] : crossings) {
        const int before = winding;
        winding += dir;
        if (before == 0 && winding != 0) start = x;
        if (before != 0 && winding == 0) addSpan(start, x);
      }
    } else {
      // Crossings are paired 0–1, 2–3, …; a lone trailing crossing is dropped by the i + 1 bound.
      for (size_t i = 0; i + 1 < crossings.size(); i += 2) addSpan(crossings[i].first, crossings[i + 1].first);
    }
  }
  return FromBoxes(boxes);
}

TRegion& TRegion::Union(const TRegion& other) {
  pixman_region32_union(Native(), Native(), const_cast<pixman_region32_t*>(other.Native()));
  return *this;
}

TRegion& TRegion::Union(const TRect& rect) {
  // An empty rectangle leaves the region unchanged.
  if (!rect.IsEmpty()) Union(TRegion(rect));
  return *this;
}

TRegion& TRegion::Intersect(const TRegion& other) {
  pixman_region32_intersect(Native(), Native(), const_cast<pixman_region32_t*>(other.Native()));
  return *this;
}

TRegion& TRegion::Intersect(const TRect& rect) {
  // Intersecting with an empty rectangle always empties the region.
  if (rect.IsEmpty()) {
    Clear();
    return *this;
  }
  return Intersect(TRegion(rect));
}

TRegion& TRegion::Subtract(const TRegion& other) {
  pixman_region32_subtract(Native(), Native(), const_cast<pixman_region32_t*>(other.Native()));
  return *this;
}

TRegion& TRegion::Subtract(const TRect& rect) { return Subtract(TRegion(rect)); }

TRegion& TRegion::Xor(const TRegion& other) {
  // Computed as (other − this) ∪ (this − other). The copy of other is reduced before this changes,
  // which also makes x.Xor(x) come out empty.
  TRegion onlyOther(other);
  onlyOther.Subtract(*this);
  Subtract(other);
  return Union(onlyOther);
}

TRegion& TRegion::Offset(int dx, int dy) {
  pixman_region32_translate(Native(), dx, dy);
  return *this;
}

void TRegion::Clear() { pixman_region32_clear(Native()); }

// The move assignment swaps, so the old region ends up in the temporary and is freed by its
// destructor.
void TRegion::SetRect(const TRect& rect) { *this = TRegion(rect); }

bool TRegion::Contains(TPoint point) const {
  return pixman_region32_contains_point(const_cast<pixman_region32_t*>(Native()), point.X, point.Y, nullptr);
}

bool TRegion::Intersects(const TRect& rect) const {
  if (rect.IsEmpty()) return false;
  pixman_box32_t box = Box(rect);
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(Native()), &box) != PIXMAN_REGION_OUT;
}

bool TRegion::ContainsRect(const TRect& rect) const {
  if (rect.IsEmpty()) return false;
  pixman_box32_t box = Box(rect);
  return pixman_region32_contains_rectangle(const_cast<pixman_region32_t*>(Native()), &box) == PIXMAN_REGION_IN;
}

TRect TRegion::Bounds() const {
  // An empty region reports the zero rectangle.
  if (IsEmpty()) return {};
  const pixman_box32_t* e = pixman_region32_extents(const_cast<pixman_region32_t*>(Native()));
  return {e->x1, e->y1, e->x2, e->y2};
}

bool TRegion::IsEmpty() const { return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(Native())); }

std::vector<TRect> TRegion::Rects() const {
  int n = 0;
  const pixman_box32_t* boxes = pixman_region32_rectangles(const_cast<pixman_region32_t*>(Native()), &n);
  std::vector<TRect> result;
  result.reserve(size_t(n));
  for (int i = 0; i < n; ++i) result.push_back({boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
  return result;
}

int TRegion::RectCount() const { return pixman_region32_n_rects(const_cast<pixman_region32_t*>(Native())); }

bool TRegion::Equal(const TRegion& other) const {
  // Any two empty regions count as equal, and an empty region never equals a non-empty one,
  // whatever pixman would report for them.
  if (IsEmpty() || other.IsEmpty()) return IsEmpty() == other.IsEmpty();
  return pixman_region32_equal(const_cast<pixman_region32_t*>(Native()),
                               const_cast<pixman_region32_t*>(other.Native()));
}

// One rectangle is SIMPLEREGION; an L shape needs two bands and is COMPLEXREGION.
int TRegion::Kind() const {
  const int n = RectCount();
  if (n == 0) return NULLREGION;
  return n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// --- handles

namespace {

// The GDI object owns the region; RegionFromHandle pointers into it stay valid while the handle
// lives.
class TGdiRegion : public TGdiObject {
 public:
  TGdiRegion() : TGdiObject(TGdiKind::Region) {}
  TRegion Region;
};

HRGN NewRegion(TRegion region) {
  auto object = std::make_unique<TGdiRegion>();
  object->Region = std::move(region);
  return HandleFromId<HRGN>(RegisterGdiObject(std::move(object)));
}

}  // namespace

TRegion* RegionFromHandle(HRGN region) {
  auto* object = FindGdiObjectAs<TGdiRegion>(IdFromHandle(region), TGdiKind::Region);
  return object ? &object->Region : nullptr;
}

HRGN CreateRegionHandle(const TRegion& region) { return NewRegion(region); }

}  // namespace detail

using detail::TRegion;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  // ClampRect orders the corners, so CreateRectRgn(10, 10, 0, 0) makes the same region as (0, 0,
  // 10, 10).
  return detail::CreateRegionHandle(TRegion(detail::ClampRect({left, top, right, bottom})));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  return rect ? CreateRectRgn(rect->Left, rect->Top, rect->Right, rect->Bottom) : nullptr;
}

HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
  return detail::CreateRegionHandle(TRegion::RoundRect({left, top, right, bottom}, cornerWidth, cornerHeight));
}

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  return detail::CreateRegionHandle(TRegion::Ellipse({left, top, right, bottom}));
}

HRGN CreateEllipticRgnIndirect(const RECT* rect) {
  return rect ? CreateEllipticRgn(rect->Left, rect->Top, rect->Right, rect->Bottom) : nullptr;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  // A negative count or an unknown fill mode yields no handle; counts 0 to 2 yield a handle to an
  // empty region.
  if (!points || count < 0 || (fillMode != ALTERNATE && fillMode != WINDING)) return nullptr;
  return detail::CreateRegionHandle(TRegion::Polygon(points, count, fillMode));
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  TRegion* d = detail::RegionFromHandle(dst);
  TRegion* ra = detail::RegionFromHandle(a);
  if (!d || !ra) return ERROR;
  // RGN_COPY never looks at b, so b may be any value.
  if (mode == RGN_COPY) {
    *d = *ra;
    return d->Kind();
  }
  TRegion* rb = detail::RegionFromHandle(b);
  if (!rb) return ERROR;
  // The result is built in a copy and moved into d last, so dst may be a or b without changing an
  // operand mid-operation. An unknown mode returns ERROR and leaves dst unchanged.
  TRegion result(*ra);
  switch (mode) {
    case RGN_AND: result.Intersect(*rb); break;
    case RGN_OR: result.Union(*rb); break;
    case RGN_XOR: result.Xor(*rb); break;
    case RGN_DIFF: result.Subtract(*rb); break;
    default: return ERROR;
  }
  *d = std::move(result);
  return d->Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  TRegion* r = detail::RegionFromHandle(region);
  if (!r) return ERROR;
  r->Offset(dx, dy);
  return r->Kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  TRegion* r = detail::RegionFromHandle(region);
  return r && r->Contains({x, y}) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  TRegion* r = detail::RegionFromHandle(region);
  if (!r || !rect) return FALSE;
  // The rectangle is ordered and clamped first; an empty one never intersects.
  return r->Intersects(detail::ClampRect(*rect)) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* box) {
  TRegion* r = detail::RegionFromHandle(region);
  if (!r || !box) return ERROR;
  *box = r->Bounds();
  return r->Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
  TRegion* ra = detail::RegionFromHandle(a);
  TRegion* rb = detail::RegionFromHandle(b);
  // ERROR is 0, so a bad handle reads as FALSE.
  if (!ra || !rb) return ERROR;
  return ra->Equal(*rb) ? TRUE : FALSE;
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  TRegion* r = detail::RegionFromHandle(region);
  if (!r) return FALSE;
  r->SetRect(detail::ClampRect({left, top, right, bottom}));
  return TRUE;
}

}  // namespace qx
