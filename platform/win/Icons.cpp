// Icon handles: the icon table, creation, copies, GetIconInfo and drawing.
#include "platform/win/Icons.h"

#include <map>
#include <memory>
#include <unordered_map>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Resampler.h"
#include "platform/win/Gdi.h"
#include "platform/win/WinUser.h"

namespace qx {
namespace {

// One icon or cursor: a private 32-bit image in which alpha alone decides transparency, because
// each creation path folds any mask into the alpha.
struct TIconObject {
  TBitmap32 Image;
  bool IsIcon = true;
  // Only stored, copied and handed back by GetIconInfo; drawing ignores it.
  TPoint HotSpot;
  int SystemId = 0;     // the IDI_* artwork it shows, 0 for others
  bool Shared = false;  // a system icon: DestroyIcon leaves it
};

// Icon handles are ids of their own range, far above the GDI object ids, and
// never reused, so a stale handle is always detected.
struct TIconTable {
  std::unordered_map<uintptr_t, std::unique_ptr<TIconObject>> Icons;
  uintptr_t NextId = 0x40000000;
  // Lets LoadIcon answer the same handle on every call with one id.
  std::map<int, uintptr_t> System;  // IDI_* -> id
};

// Never destroyed: icons may be drawn or released by static destructors of other units.
TIconTable& Table() {
  static TIconTable* table = new TIconTable;
  return *table;
}

// Null for an unknown or destroyed handle; each entry point checks this before using the object.
TIconObject* Find(HICON icon) {
  auto& icons = Table().Icons;
  auto it = icons.find(IdFromHandle(icon));
  return it == icons.end() ? nullptr : it->second.get();
}

// Takes ownership and hands out the next id. The table keeps the object until DestroyIcon erases
// it.
HICON Register(std::unique_ptr<TIconObject> object) {
  TIconTable& t = Table();
  const uintptr_t id = t.NextId++;
  t.Icons.emplace(id, std::move(object));
  return HandleFromId<HICON>(id);
}

// Any non-black RGB marks a transparent pixel and the mask's alpha byte is ignored, so 0xFF000000
// still keeps its pixel.
bool MaskMarks(TColor32 maskPixel) { return (maskPixel & 0x00FFFFFF) != 0; }

// The icon's image at width x height: the image itself, the system artwork
// drawn afresh, or a smooth resampling.
const TBitmap32& ImageAtSize(TIconObject& icon, int width, int height, TBitmap32& scratch) {
  // An exact size returns the icon's own image. Otherwise the result lives in scratch, which the
  // caller must keep alive while it uses the returned reference.
  if (width == icon.Image.Width() && height == icon.Image.Height()) return icon.Image;
  // Artwork is drawn afresh only for square sizes and only when RenderSystemIcon knows the id.
  // Otherwise it falls through to resampling: a system icon asked at 48x24 is stretched.
  if (icon.SystemId && width == height && RenderSystemIcon(icon.SystemId, width, scratch)) return scratch;
  scratch.SetSize(width, height);
  scratch.Clear(clTransparent32);
  TDraftResampler resampler;  // edges repeat: the icon fills its whole rectangle
  // Each row segment the resampler produces is copied straight into scratch, so no blending
  // happens here.
  resampler.Stretch(icon.Image, icon.Image.BoundsRect(), scratch.BoundsRect(), scratch.BoundsRect(),
                    [&](int x, int y, const TColor32* pixels, int count) {
                      std::copy(pixels, pixels + count, scratch.PixelPtr(x, y));
                    });
  return scratch;
}

}  // namespace

HICON CreateIconIndirect(const ICONINFO* info) {
  if (!info) return nullptr;
  const TBitmap32* color = BitmapOf(info->hbmColor);
  // A stale or empty colour bitmap fails. A stale mask fails only when hbmMask is set.
  if (!color || color->Empty()) return nullptr;
  const TBitmap32* mask = nullptr;
  if (info->hbmMask) {
    mask = BitmapOf(info->hbmMask);
    if (!mask || mask->Width() != color->Width() || mask->Height() != color->Height()) return nullptr;
  }
  const int w = color->Width(), h = color->Height();
  const size_t n = size_t(w) * size_t(h);
  bool anyAlpha = false;
  // Stops at the first pixel with non-zero alpha; one such pixel makes the whole colour bitmap
  // count as having alpha.
  for (size_t i = 0; i < n && !anyAlpha; ++i) anyAlpha = AlphaComponent(color->Bits()[i]) != 0;
  auto object = std::make_unique<TIconObject>();
  object->Image.SetSize(w, h);
  for (size_t i = 0; i < n; ++i) {
    TColor32 c = color->Bits()[i];
    // Example: with a mask and no alpha anywhere, colour 0x00336699 under a black mask pixel
    // becomes 0xFF336699, and under a white one it becomes transparent. Without a mask the pixel
    // is copied as it is.
    if (mask && MaskMarks(mask->Bits()[i]))
      c = clTransparent32;
    else if (mask && !anyAlpha)
      c = SetAlpha(c, 0xFF);
    object->Image.Bits()[i] = c;
  }
  object->IsIcon = info->fIcon != FALSE;
  object->HotSpot = {int(info->xHotspot), int(info->yHotspot)};
  return Register(std::move(object));
}

HICON CreateIconFromBitmap32(const TBitmap32& image, bool icon, TPoint hotSpot) {
  if (image.Empty()) return nullptr;
  auto object = std::make_unique<TIconObject>();
  object->Image.SetSize(image.Width(), image.Height());
  std::copy(image.Bits(), image.Bits() + size_t(image.Width()) * size_t(image.Height()), object->Image.Bits());
  object->IsIcon = icon;
  object->HotSpot = hotSpot;
  return Register(std::move(object));
}

HICON CreateMaskedIcon(const TBitmap32& image, COLORREF maskColor) {
  if (image.Empty()) return nullptr;
  const TColor32 key = detail::ColorRefToColor32(maskColor) & 0x00FFFFFF;
  auto object = std::make_unique<TIconObject>();
  object->Image.SetSize(image.Width(), image.Height());
  const size_t n = size_t(image.Width()) * size_t(image.Height());
  for (size_t i = 0; i < n; ++i) {
    const TColor32 c = image.Bits()[i];
    // Matching pixels become fully transparent. All others keep their colour and alpha, so a pixel
    // whose alpha is zero stays invisible.
    object->Image.Bits()[i] = (c & 0x00FFFFFF) == key ? clTransparent32 : c;
  }
  return Register(std::move(object));
}

HICON CopyIcon(HICON icon) {
  TIconObject* source = Find(icon);
  if (!source) return nullptr;
  auto object = std::make_unique<TIconObject>();
  object->Image.Assign(source->Image);
  object->IsIcon = source->IsIcon;
  object->HotSpot = source->HotSpot;
  // The copy keeps SystemId, so it is still drawn afresh at other square sizes. It does not keep
  // Shared, so DestroyIcon frees the copy.
  object->SystemId = source->SystemId;
  return Register(std::move(object));
}

BOOL DestroyIcon(HICON icon) {
  TIconObject* object = Find(icon);
  if (!object) return FALSE;
  // A shared system icon stays in the table, so its handle remains valid and LoadIcon keeps
  // returning it.
  if (!object->Shared) Table().Icons.erase(IdFromHandle(icon));
  return TRUE;
}

BOOL GetIconInfo(HICON icon, ICONINFO* info) {
  TIconObject* object = Find(icon);
  if (!object || !info) return FALSE;
  const TBitmap32& image = object->Image;
  const int w = image.Width(), h = image.Height();
  HBITMAP color = CreateBitmap(w, h, 1, 32, image.Bits());
  HBITMAP mask = CreateBitmap(w, h, 1, 32, nullptr);
  // On a partial failure the one bitmap that was made is deleted, so the caller never receives
  // half a result.
  if (!color || !mask) {
    if (color) DeleteObject(color);
    if (mask) DeleteObject(mask);
    return FALSE;
  }
  TBitmap32* maskBits = BitmapOf(mask);
  const size_t n = size_t(w) * size_t(h);
  // The mask comes from alpha only: zero alpha gives white and any other alpha gives black, so
  // semi-transparent pixels count as opaque in it.
  for (size_t i = 0; i < n; ++i) maskBits->Bits()[i] = AlphaComponent(image.Bits()[i]) == 0 ? clWhite32 : clBlack32;
  info->fIcon = object->IsIcon ? TRUE : FALSE;
  info->xHotspot = DWORD(object->HotSpot.X);
  info->yHotspot = DWORD(object->HotSpot.Y);
  info->hbmColor = color;
  info->hbmMask = mask;
  return TRUE;
}

BOOL DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH flickerFreeBrush,
                UINT flags) {
  TIconObject* object = Find(icon);
  // Negative sizes fail. Zero asks for a default size, resolved on the next two lines.
  if (!object || !dc || width < 0 || height < 0) return FALSE;
  if (width == 0) width = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CXICON) : object->Image.Width();
  if (height == 0) height = (flags & DI_DEFAULTSIZE) ? GetSystemMetrics(SM_CYICON) : object->Image.Height();
  // The brush fill happens before the flags are checked, so flags without DI_IMAGE or DI_MASK only
  // fill.
  if (flickerFreeBrush) {
    const RECT r = Bounds(x, y, width, height);
    if (!FillRect(dc, &r, flickerFreeBrush)) return FALSE;
  }
  if (!(flags & DI_NORMAL)) return TRUE;
  TBitmap32 scratch;
  const TBitmap32& image = ImageAtSize(*object, width, height, scratch);
  // A private copy to draw from: the source DC hangs on it while the blit runs.
  TBitmap32 source;
  source.SetSize(width, height);
  // DI_MASK alone: ANDing white leaves the destination as it is and ANDing black clears it, so the
  // icon's opaque silhouette is drawn in black.
  if ((flags & DI_NORMAL) == DI_MASK) {
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
      source.Bits()[i] = AlphaComponent(image.Bits()[i]) == 0 ? clWhite32 : clBlack32;
    return StretchBlt(dc, x, y, width, height, BitmapDC(source), 0, 0, width, height, SRCAND);
  }
  std::copy(image.Bits(), image.Bits() + size_t(width) * size_t(height), source.Bits());
  // DI_IMAGE alone copies colours and alpha without blending.
  if ((flags & DI_NORMAL) == DI_IMAGE) return BitBlt(dc, x, y, width, height, BitmapDC(source), 0, 0, SRCCOPY);
  BLENDFUNCTION blend;
  blend.AlphaFormat = AC_SRC_ALPHA;
  return AlphaBlend(dc, x, y, width, height, BitmapDC(source), 0, 0, width, height, blend);
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  return DrawIconEx(dc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_DEFAULTSIZE);
}

HICON LoadIcon(HINSTANCE instance, int id) {
  // Any non-null instance fails.
  if (instance) return nullptr;
  TIconTable& t = Table();
  // A cached id returns its handle without rendering again.
  if (auto it = t.System.find(id); it != t.System.end()) return HandleFromId<HICON>(it->second);
  auto object = std::make_unique<TIconObject>();
  // An unknown id leaves no entry in the table, so a later call with it tries again.
  if (!RenderSystemIcon(id, GetSystemMetrics(SM_CXICON), object->Image)) return nullptr;
  object->SystemId = id;
  object->Shared = true;
  HICON icon = Register(std::move(object));
  t.System[id] = IdFromHandle(icon);
  return icon;
}

const TBitmap32* IconImageOf(HICON icon) {
  TIconObject* object = Find(icon);
  return object ? &object->Image : nullptr;
}

BOOL IsIcon(HICON icon) { return Find(icon) ? TRUE : FALSE; }

}  // namespace qx
