/*
 * Device contexts are kept as GDI objects in the shared object table and reached through their
 * handle ids. A DC is one of three kinds. A Surface DC paints onto a given surface at an origin
 * under a system clip. A Memory DC draws into the bitmap selected into it. A BitmapView DC hangs
 * on a bitmap as its attachment and is destroyed with that bitmap. Each DC's State holds the ids
 * of its selected pen, brush, font and bitmap, along with colours, modes, origins, the user clip
 * and the current position. SelectObject, SaveDC, RestoreDC and the destructor keep each object's
 * SelectCount equal to the number of states that name it. The user clip is stored in device
 * coordinates. EffectiveClip turns it into surface coordinates and combines it with the surface
 * bounds and the system clip.
 */
#include "platform/win/DeviceContext.h"

#include <utility>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/DeviceContextState.h"

namespace qx {
namespace detail {

namespace {

// The DC view of a bitmap hangs on the bitmap and goes with it.
class TDCAttachment : public TBitmapAttachment {
 public:
  explicit TDCAttachment(uintptr_t id) : Id(id) {}
  // When the bitmap drops this attachment, the view DC's object is erased, so its handle stops
  // resolving.
  ~TDCAttachment() override { EraseGdiObject(Id); }
  uintptr_t Id;
};

void AdjustCount(uintptr_t id, int delta) {
  // Ids that no longer name an object are skipped, so a state may hold a deleted object's id.
  if (TGdiObject* o = FindGdiObject(id)) o->SelectCount += delta;
}

// The object kind a handle names, or nullptr.
TGdiObject* Lookup(HGDIOBJ handle) { return FindGdiObject(IdFromHandle(handle)); }

TRect NormalRect(int left, int top, int right, int bottom) { return ClampRect({left, top, right, bottom}); }

}  // namespace

TGdiDC::~TGdiDC() {
  // Releasing the current state and every saved state removes all of this DC's counts.
  Release(State);
  for (const TState& s : Saved) Release(s);
}

TBitmap32* TGdiDC::Pixels() const {
  // A memory DC draws into the bitmap its State names, looked up on every call; the other kinds
  // draw onto Surface.
  if (Type == TType::Memory) return BitmapOf(HandleFromId<HBITMAP>(State.Bitmap));
  return Surface;
}

TRegion TGdiDC::EffectiveClip() const {
  TBitmap32* pixels = Pixels();
  if (!pixels) return TRegion();
  // The effective clip is in surface coordinates: the surface bounds, intersected with the system
  // clip and then with the user clip shifted by Origin. Example: Origin (10, 20) and user clip (0,
  // 0, 50, 50) give (10, 20, 60, 70).
  TRegion clip(pixels->BoundsRect());
  if (SystemClip) clip.Intersect(*SystemClip);
  if (State.Clip) {
    TRegion user(*State.Clip);
    user.Offset(Origin.X, Origin.Y);
    clip.Intersect(user);
  }
  return clip;
}

void TGdiDC::Retain(const TState& s) {
  // Retain and Release are used in pairs, so each state on the current or saved stack holds
  // exactly one count per object it names.
  for (uintptr_t id : {s.Pen, s.Brush, s.Font, s.Bitmap}) AdjustCount(id, 1);
}

void TGdiDC::Release(const TState& s) {
  for (uintptr_t id : {s.Pen, s.Brush, s.Font, s.Bitmap}) AdjustCount(id, -1);
}

void TGdiDC::ResetState() {
  // Every saved level is dropped, and the DC starts over with a black pen, a white brush, the
  // default GUI font and, for a memory DC, the stock bitmap.
  Release(State);
  for (const TState& s : Saved) Release(s);
  Saved.clear();
  State = TState();
  State.Pen = IdFromHandle(GetStockObject(BLACK_PEN));
  State.Brush = IdFromHandle(GetStockObject(WHITE_BRUSH));
  State.Font = IdFromHandle(GetStockObject(DEFAULT_GUI_FONT));
  if (Type == TType::Memory) State.Bitmap = StockBitmapId();
  Retain(State);
}

TGdiDC* FindDC(HDC dc) { return FindGdiObjectAs<TGdiDC>(IdFromHandle(dc), TGdiKind::DC); }

HDC CreateSurfaceDC(TBitmap32* surface, TPoint origin, const TRegion& clip) {
  auto object = std::make_unique<TGdiDC>(TGdiDC::TType::Surface);
  object->Surface = surface;
  object->Origin = origin;
  object->SystemClip = clip;
  object->ResetState();
  return HandleFromId<HDC>(RegisterGdiObject(std::move(object)));
}

void ReleaseSurfaceDC(HDC dc) {
  TGdiDC* d = FindDC(dc);
  // Handles of other DC kinds are left alone.
  if (d && d->Type == TGdiDC::TType::Surface) EraseGdiObject(IdFromHandle(dc));
}

// This reuses an existing surface DC for a new surface or paint. The saved levels and selections
// are reset, as on creation.
bool ResetSurfaceDC(HDC dc, TBitmap32* surface, TPoint origin, const TRegion& clip) {
  TGdiDC* d = FindDC(dc);
  if (!d || d->Type != TGdiDC::TType::Surface) return false;
  d->Surface = surface;
  d->Origin = origin;
  d->SystemClip = clip;
  d->ResetState();
  return true;
}

bool SetSurfaceDCClip(HDC dc, const TRegion& clip) {
  TGdiDC* d = FindDC(dc);
  if (!d || d->Type != TGdiDC::TType::Surface) return false;
  // Only the system clip changes; the application's clip and state stay as they are.
  d->SystemClip = clip;
  return true;
}

bool SetDCWindow(HDC dc, HWND window) {
  TGdiDC* d = FindDC(dc);
  if (!d) return false;
  d->Window = window;
  return true;
}

bool GetDCView(HDC dc, TDCView& view) {
  TGdiDC* d = FindDC(dc);
  // This fails for a DC with no pixels, such as a memory DC whose selected bitmap can no longer be
  // found.
  if (!d || !d->Pixels()) return false;
  view.Surface = d->Pixels();
  view.LogicalToSurface = d->LogicalToSurface();
  view.Clip = d->EffectiveClip();
  return true;
}

}  // namespace detail

using detail::FindDC;
using detail::TGdiDC;
using detail::TRegion;

// The argument is ignored; every memory DC starts with the same defaults.
HDC CreateCompatibleDC(HDC) {
  auto object = std::make_unique<TGdiDC>(TGdiDC::TType::Memory);
  object->ResetState();
  return HandleFromId<HDC>(detail::RegisterGdiObject(std::move(object)));
}

BOOL DeleteDC(HDC dc) {
  TGdiDC* d = FindDC(dc);
  // The view of a bitmap belongs to the bitmap.
  if (!d || d->Type == TGdiDC::TType::BitmapView) return FALSE;
  detail::EraseGdiObject(IdFromHandle(dc));
  return TRUE;
}

HDC BitmapDC(TBitmap32& bitmap) {
  // While the attached view is still registered, the same handle comes back on every call.
  if (auto* a = dynamic_cast<detail::TDCAttachment*>(bitmap.Attachment()))
    if (FindDC(HandleFromId<HDC>(a->Id))) return HandleFromId<HDC>(a->Id);
  auto object = std::make_unique<TGdiDC>(TGdiDC::TType::BitmapView);
  object->Surface = &bitmap;
  object->ResetState();
  const uintptr_t id = detail::RegisterGdiObject(std::move(object));
  // Setting the new attachment replaces any earlier one on the bitmap.
  bitmap.SetAttachment(std::make_unique<detail::TDCAttachment>(id));
  return HandleFromId<HDC>(id);
}

HWND WindowFromDC(HDC dc) {
  TGdiDC* d = FindDC(dc);
  return d ? d->Window : nullptr;
}

// --- selected objects

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  TGdiDC* d = FindDC(dc);
  detail::TGdiObject* o = detail::Lookup(object);
  if (!d || !o) return nullptr;
  uintptr_t* slot = nullptr;
  switch (o->Kind()) {
    case detail::TGdiKind::Pen: slot = &d->State.Pen; break;
    case detail::TGdiKind::Brush: slot = &d->State.Brush; break;
    case detail::TGdiKind::Font: slot = &d->State.Font; break;
    case detail::TGdiKind::Bitmap:
      // Only memory DCs take bitmaps, and a bitmap lives in one DC at a time.
      if (d->Type != TGdiDC::TType::Memory) return nullptr;
      // Stock bitmaps may be selected anywhere. Any other bitmap already selected somewhere is
      // refused unless it is this DC's own current bitmap.
      if (o->SelectCount > 0 && !o->Stock && IdFromHandle(object) != d->State.Bitmap) return nullptr;
      slot = &d->State.Bitmap;
      break;
    case detail::TGdiKind::Region:
      // A region is copied into the clip instead of being stored in a slot. The clip kind is
      // returned, cast to a handle, in place of a previous object.
      return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(dc, reinterpret_cast<HRGN>(object))));
    case detail::TGdiKind::DC: return nullptr;
  }
  const uintptr_t previous = *slot;
  // Reselecting the current object returns early, so the counts stay unchanged.
  if (previous == IdFromHandle(object)) return object;
  o->SelectCount++;
  *slot = IdFromHandle(object);
  // The count is dropped only if the previous object still exists.
  if (detail::TGdiObject* p = detail::FindGdiObject(previous)) p->SelectCount--;
  return HandleFromId<HGDIOBJ>(previous);
}

HGDIOBJ GetCurrentObject(HDC dc, UINT objectType) {
  TGdiDC* d = FindDC(dc);
  if (!d) return nullptr;
  switch (objectType) {
    case OBJ_PEN: return HandleFromId<HGDIOBJ>(d->State.Pen);
    case OBJ_BRUSH: return HandleFromId<HGDIOBJ>(d->State.Brush);
    case OBJ_FONT: return HandleFromId<HGDIOBJ>(d->State.Font);
    case OBJ_BITMAP: return HandleFromId<HGDIOBJ>(d->State.Bitmap);
    default: return nullptr;
  }
}

// --- colours and modes

namespace {

// The field is written through a pointer to member, and its old value is returned; an unknown DC
// gives error without any change.
template <class T>
T Swap(HDC dc, T TGdiDC::TState::*field, T value, T error) {
  TGdiDC* d = FindDC(dc);
  if (!d) return error;
  T previous = d->State.*field;
  d->State.*field = value;
  return previous;
}

template <class T>
T Read(HDC dc, T TGdiDC::TState::*field, T error) {
  TGdiDC* d = FindDC(dc);
  return d ? d->State.*field : error;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) { return Swap(dc, &TGdiDC::TState::TextColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return Read(dc, &TGdiDC::TState::TextColor, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return Swap(dc, &TGdiDC::TState::BkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read(dc, &TGdiDC::TState::BkColor, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
  // Any other mode returns 0 and leaves the DC unchanged.
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return Swap(dc, &TGdiDC::TState::BkMode, mode, 0);
}
int GetBkMode(HDC dc) { return Read(dc, &TGdiDC::TState::BkMode, 0); }

int SetROP2(HDC dc, int rop) {
  // Raster operations outside R2_BLACK through R2_WHITE return 0 and leave the DC unchanged.
  if (rop < R2_BLACK || rop > R2_WHITE) return 0;
  return Swap(dc, &TGdiDC::TState::Rop2, rop, 0);
}
int GetROP2(HDC dc) { return Read(dc, &TGdiDC::TState::Rop2, 0); }

COLORREF SetDCBrushColor(HDC dc, COLORREF color) {
  return Swap(dc, &TGdiDC::TState::DCBrushColor, color, CLR_INVALID);
}
COLORREF SetDCPenColor(HDC dc, COLORREF color) { return Swap(dc, &TGdiDC::TState::DCPenColor, color, CLR_INVALID); }

int GetDeviceCaps(HDC dc, int index) {
  TGdiDC* d = FindDC(dc);
  if (!d) return 0;
  // Resolution is fixed at 96 dpi and 32 bits per pixel, and the size comes from the pixels.
  // Unknown indices give 0.
  TBitmap32* pixels = d->Pixels();
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case HORZRES: return pixels ? pixels->Width() : 0;
    case VERTRES: return pixels ? pixels->Height() : 0;
    default: return 0;
  }
}

// --- origins

namespace {

BOOL SetOrigin(HDC dc, TPoint TGdiDC::TState::*field, TPoint value, POINT* previous) {
  TGdiDC* d = FindDC(dc);
  if (!d) return FALSE;
  // previous receives the stored value, and the new one is passed through ClampPoint before it is
  // stored.
  if (previous) *previous = d->State.*field;
  d->State.*field = detail::ClampPoint(value);
  return TRUE;
}

BOOL GetOrigin(HDC dc, TPoint TGdiDC::TState::*field, POINT* origin) {
  TGdiDC* d = FindDC(dc);
  if (!d || !origin) return FALSE;
  *origin = d->State.*field;
  return TRUE;
}

}  // namespace

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &TGdiDC::TState::ViewportOrg, {x, y}, previous);
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  TGdiDC* d = FindDC(dc);
  if (!d) return FALSE;
  const TPoint p = d->State.ViewportOrg;
  // The sum is formed in 64 bits before ClampCoord, so large offsets cannot overflow int. Example:
  // 2147483600 + 100 is computed as 2147483700 before clamping.
  return SetOrigin(dc, &TGdiDC::TState::ViewportOrg, {detail::ClampCoord(int64_t(p.X) + dx), detail::ClampCoord(int64_t(p.Y) + dy)},
                   previous);
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin) { return GetOrigin(dc, &TGdiDC::TState::ViewportOrg, origin); }

BOOL SetWindowOrgEx(HDC dc, int x, int y, POINT* previous) {
  return SetOrigin(dc, &TGdiDC::TState::WindowOrg, {x, y}, previous);
}

BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, POINT* previous) {
  TGdiDC* d = FindDC(dc);
  if (!d) return FALSE;
  const TPoint p = d->State.WindowOrg;
  return SetOrigin(dc, &TGdiDC::TState::WindowOrg, {detail::ClampCoord(int64_t(p.X) + dx), detail::ClampCoord(int64_t(p.Y) + dy)},
                   previous);
}

BOOL GetWindowOrgEx(HDC dc, POINT* origin) { return GetOrigin(dc, &TGdiDC::TState::WindowOrg, origin); }

BOOL LPtoDP(HDC dc, POINT* points, int count) {
  TGdiDC* d = FindDC(dc);
  // A null array is accepted only when count is 0 or less; such a call changes nothing and returns
  // TRUE.
  if (!d || (!points && count > 0)) return FALSE;
  const TPoint off = d->LogicalToDevice();
  for (int i = 0; i < count; ++i) {
    const TPoint p = detail::ClampPoint(points[i]);
    // Logical to device adds the DC's LogicalToDevice offset; DPtoLP subtracts the same offset.
    points[i] = {p.X + off.X, p.Y + off.Y};
  }
  return TRUE;
}

BOOL DPtoLP(HDC dc, POINT* points, int count) {
  TGdiDC* d = FindDC(dc);
  if (!d || (!points && count > 0)) return FALSE;
  const TPoint off = d->LogicalToDevice();
  for (int i = 0; i < count; ++i) {
    const TPoint p = detail::ClampPoint(points[i]);
    points[i] = {p.X - off.X, p.Y - off.Y};
  }
  return TRUE;
}

// --- clipping

namespace {

// The application clip, or the whole device when there is none (in device coordinates).
TRegion CurrentUserClip(const TGdiDC& d) {
  if (d.State.Clip) return *d.State.Clip;
  // "No clip" is everything the DC can reach: the surface seen from the device origin.
  TRegion all = d.EffectiveClip();
  // Shifting by -Origin moves surface coordinates into device coordinates. Example: Origin (10,
  // 20) on a 100x100 surface with no system clip gives (-10, -20, 90, 80).
  all.Offset(-d.Origin.X, -d.Origin.Y);
  return all;
}

int ClipKind(const TGdiDC& d) { return d.EffectiveClip().Kind(); }

}  // namespace

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  TGdiDC* d = FindDC(dc);
  if (!d) return ERROR;
  // The rectangle is normalised and moved from logical into device coordinates, the same space the
  // stored clip uses.
  TRect r = detail::NormalRect(left, top, right, bottom);
  const TPoint off = d->LogicalToDevice();
  r.Offset(off.X, off.Y);
  TRegion clip = CurrentUserClip(*d);
  clip.Intersect(r);
  d->State.Clip = std::move(clip);
  // The kind of the effective clip is returned, not the kind of the user clip alone.
  return ClipKind(*d);
}

int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom) {
  TGdiDC* d = FindDC(dc);
  if (!d) return ERROR;
  TRect r = detail::NormalRect(left, top, right, bottom);
  const TPoint off = d->LogicalToDevice();
  r.Offset(off.X, off.Y);
  TRegion clip = CurrentUserClip(*d);
  clip.Subtract(r);
  d->State.Clip = std::move(clip);
  return ClipKind(*d);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
  TGdiDC* d = FindDC(dc);
  if (!d) return ERROR;
  // Without a user clip there is nothing to move.
  if (d->State.Clip) d->State.Clip->Offset(detail::ClampCoord(dx), detail::ClampCoord(dy));
  return ClipKind(*d);
}

int SelectClipRgn(HDC dc, HRGN region) {
  TGdiDC* d = FindDC(dc);
  if (!d) return ERROR;
  if (!region) {
    d->State.Clip.reset();
    return ClipKind(*d);
  }
  TRegion* r = detail::RegionFromHandle(region);
  if (!r) return ERROR;
  // The region is copied, so later changes to the HRGN do not reach the DC.
  d->State.Clip = *r;
  return ClipKind(*d);
}

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
  TGdiDC* d = FindDC(dc);
  if (!d) return ERROR;
  // RGN_COPY with a null region removes the user clip.
  if (mode == RGN_COPY) return SelectClipRgn(dc, region);
  TRegion* r = detail::RegionFromHandle(region);
  if (!r) return ERROR;
  TRegion clip = CurrentUserClip(*d);
  switch (mode) {
    case RGN_AND: clip.Intersect(*r); break;
    case RGN_OR: clip.Union(*r); break;
    case RGN_XOR: clip.Xor(*r); break;
    case RGN_DIFF: clip.Subtract(*r); break;
    default: return ERROR;
  }
  d->State.Clip = std::move(clip);
  return ClipKind(*d);
}

int GetClipBox(HDC dc, RECT* box) {
  TGdiDC* d = FindDC(dc);
  if (!d || !box) return ERROR;
  const TRegion clip = d->EffectiveClip();
  TRect r = clip.Bounds();
  // An empty clip keeps the rectangle Bounds gave; otherwise the box is moved back from surface
  // into logical coordinates.
  if (!clip.IsEmpty()) {
    const TPoint off = d->LogicalToSurface();
    r.Offset(-off.X, -off.Y);
  }
  *box = r;
  return clip.Kind();
}

int GetClipRgn(HDC dc, HRGN region) {
  TGdiDC* d = FindDC(dc);
  TRegion* r = detail::RegionFromHandle(region);
  if (!d || !r) return -1;
  // This returns 0 and leaves the region untouched when there is no user clip. Otherwise it copies
  // the clip in device coordinates and returns 1.
  if (!d->State.Clip) return 0;
  *r = *d->State.Clip;
  return 1;
}

BOOL RectVisible(HDC dc, const RECT* rect) {
  TGdiDC* d = FindDC(dc);
  if (!d || !rect) return FALSE;
  TRect r = detail::NormalRect(rect->Left, rect->Top, rect->Right, rect->Bottom);
  const TPoint off = d->LogicalToSurface();
  // Both visibility tests compare in surface coordinates against the effective clip.
  r.Offset(off.X, off.Y);
  return d->EffectiveClip().Intersects(r) ? TRUE : FALSE;
}

BOOL PtVisible(HDC dc, int x, int y) {
  TGdiDC* d = FindDC(dc);
  if (!d) return FALSE;
  const TPoint off = d->LogicalToSurface();
  const TPoint p = detail::ClampPoint({x, y});
  return d->EffectiveClip().Contains({p.X + off.X, p.Y + off.Y}) ? TRUE : FALSE;
}

// --- saved states

int SaveDC(HDC dc) {
  TGdiDC* d = FindDC(dc);
  if (!d) return 0;
  // The copy retains its objects, and the returned depth, counted from 1, is what RestoreDC takes.
  d->Saved.push_back(d->State);
  d->Retain(d->State);
  return int(d->Saved.size());
}

BOOL RestoreDC(HDC dc, int savedDC) {
  TGdiDC* d = FindDC(dc);
  if (!d) return FALSE;
  const int depth = int(d->Saved.size());
  // Negative values count back from the top. Example: at depth 3, -1 gives 3 and -3 gives 1; 0, or
  // anything past the depth, fails.
  const int target = savedDC < 0 ? depth + 1 + savedDC : savedDC;
  if (target < 1 || target > depth) return FALSE;
  // Drop the states above the target, then make the target current.
  while (int(d->Saved.size()) > target) {
    d->Release(d->Saved.back());
    d->Saved.pop_back();
  }
  d->Release(d->State);
  // The target's counts pass to the current state unchanged, because the current state's counts
  // were released first.
  d->State = std::move(d->Saved.back());
  d->Saved.pop_back();
  // Objects deleted meanwhile were not selected anywhere else; fall back to stock ones.
  auto fix = [](uintptr_t& id, HGDIOBJ stock) {
    // Ids that no longer name an object fall back to the stock object of that kind.
    if (!detail::FindGdiObject(id)) id = IdFromHandle(stock);
  };
  fix(d->State.Pen, GetStockObject(BLACK_PEN));
  fix(d->State.Brush, GetStockObject(WHITE_BRUSH));
  fix(d->State.Font, GetStockObject(DEFAULT_GUI_FONT));
  if (d->Type == TGdiDC::TType::Memory) fix(d->State.Bitmap, HandleFromId<HGDIOBJ>(detail::StockBitmapId()));
  return TRUE;
}

// --- current position

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
  // The current position is stored through SetOrigin, so it is clamped the same way as the
  // origins.
  return SetOrigin(dc, &TGdiDC::TState::Position, {x, y}, previous);
}

BOOL GetCurrentPositionEx(HDC dc, POINT* position) { return GetOrigin(dc, &TGdiDC::TState::Position, position); }

}  // namespace qx
