/*
 * Keeps every GDI object in one process-wide table keyed by ids that only grow and never repeat,
 * and implements the creation, lookup, description and deletion calls on top of it. Create
 * functions build a TGdiPen, TGdiBrush, TGdiFont or TGdiBitmap and pass it to RegisterGdiObject,
 * which returns the id that becomes the handle. Stock objects and system-colour brushes are built
 * on first request and cached by index; each cache hit is checked against the table, so an erased
 * entry is rebuilt. DeleteObject leaves stock objects and objects selected into a DC in place.
 */
#include "platform/win/GdiObjects.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/gfx/Bitmap32.h"

namespace qx {
namespace detail {

namespace {

// The handle table. Ids start high so that small integers (system colour
// indexes passed as brushes) never name an object, and they are never reused.
struct TGdiTable {
  // Owns each live object; an id absent from this map is stale.
  std::unordered_map<uintptr_t, std::unique_ptr<TGdiObject>> Objects;
  // Incremented once per registration and never decremented, so an id freed by EraseGdiObject is
  // never handed out again.
  uintptr_t NextId = 0x10000;
  std::map<int, uintptr_t> Stock;        // GetStockObject index -> id
  std::map<int, uintptr_t> SysBrushes;   // system colour index -> id
  // 0 until StockBitmapId first builds the bitmap.
  uintptr_t StockBitmap = 0;
};

// Never destroyed: objects (and DCs hung on bitmaps) may be released by
// static destructors of other units after this one's would have run.
TGdiTable& Table() {
  static TGdiTable* table = new TGdiTable;
  return *table;
}

// The Stock flag makes DeleteObject return TRUE without erasing; EraseGdiObject still removes such
// entries.
uintptr_t RegisterStock(std::unique_ptr<TGdiObject> object) {
  object->Stock = true;
  return RegisterGdiObject(std::move(object));
}

// Builds a fresh object for a stock index; any index not listed, such as 9 to 12 or 14 to 16,
// gives 0, which GetStockObject turns into nullptr.
uintptr_t MakeStock(int index) {
  switch (index) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
    case DC_BRUSH: {
      // Indexed directly by the stock index, so the order must follow WHITE_BRUSH through
      // NULL_BRUSH being 0 to 5; DC_BRUSH (18) never reads it.
      static const COLORREF colors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, 0};
      auto brush = std::make_unique<TGdiBrush>();
      if (index == NULL_BRUSH) brush->Brush.lbStyle = BS_NULL;
      if (index == DC_BRUSH)
        brush->UseDCColor = true;
      else
        brush->Brush.lbColor = colors[index];
      return RegisterStock(std::move(brush));
    }
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
    case DC_PEN: {
      auto pen = std::make_unique<TGdiPen>();
      // Every stock pen is 1 pixel wide; BLACK_PEN keeps the default colour 0.
      pen->Pen.lopnWidth = {1, 0};
      if (index == WHITE_PEN) pen->Pen.lopnColor = 0xFFFFFF;
      if (index == NULL_PEN) pen->Pen.lopnStyle = PS_NULL;
      if (index == DC_PEN) pen->UseDCColor = true;
      return RegisterStock(std::move(pen));
    }
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT: {
      auto font = std::make_unique<TGdiFont>();
      // Both font indexes get the default description, and the LOGFONT is derived from it so the
      // two forms agree.
      font->Desc = TFontDesc();
      font->Font = LogFontFromFontDesc(font->Desc);
      return RegisterStock(std::move(font));
    }
    default: return 0;
  }
}

}  // namespace

// The pixel store exists from construction and stays empty until SetSize.
TGdiBitmap::TGdiBitmap() : TGdiObject(TGdiKind::Bitmap), Bits(std::make_unique<TBitmap32>()) {}
TGdiBitmap::~TGdiBitmap() = default;

// The table takes ownership; since ids never repeat, emplace never meets an existing key.
uintptr_t RegisterGdiObject(std::unique_ptr<TGdiObject> object) {
  TGdiTable& t = Table();
  const uintptr_t id = t.NextId++;
  t.Objects.emplace(id, std::move(object));
  return id;
}

// No kind check here; FindGdiObjectAs adds one.
TGdiObject* FindGdiObject(uintptr_t id) {
  TGdiTable& t = Table();
  auto it = t.Objects.find(id);
  return it == t.Objects.end() ? nullptr : it->second.get();
}

// An unknown id is ignored.
void EraseGdiObject(uintptr_t id) {
  TGdiTable& t = Table();
  auto it = t.Objects.find(id);
  if (it == t.Objects.end()) return;
  // Destroy after the entry is gone so a destructor that looks up handles sees a consistent table.
  std::unique_ptr<TGdiObject> object = std::move(it->second);
  t.Objects.erase(it);
  object.reset();
}

uintptr_t StockBitmapId() {
  TGdiTable& t = Table();
  // Rebuilt if never made or if its entry was erased (EraseGdiObject removes stock entries too),
  // so the id returned is always live.
  if (!t.StockBitmap || !FindGdiObject(t.StockBitmap)) {
    auto bitmap = std::make_unique<TGdiBitmap>();
    bitmap->Bits->SetSize(1, 1);
    bitmap->Bits->Clear(0);
    t.StockBitmap = RegisterStock(std::move(bitmap));
  }
  return t.StockBitmap;
}

// Example: 0xFF000005 is resolved with GetSysColor(5); CLR_INVALID also has top byte 0xFF but is
// excluded and comes out as opaque white. Plain values take red from the low byte.
TColor32 ColorRefToColor32(COLORREF color) {
  // A system colour in TColor form (0xFF0000nn) is resolved through the colour table.
  if ((color & 0xFF000000u) == 0xFF000000u && color != CLR_INVALID) color = COLORREF(GetSysColor(int(color & 0xFF)));
  return Color32(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), 0xFF);
}

// Alpha is dropped, so the top byte of the result is always 0.
COLORREF Color32ToColorRef(TColor32 color) {
  return COLORREF(RedComponent(color)) | (COLORREF(GreenComponent(color)) << 8) |
         (COLORREF(BlueComponent(color)) << 16);
}

}  // namespace detail

using namespace detail;

// A cached id is reused only while its object is still in the table; otherwise the object is
// rebuilt and the cache entry overwritten. An unknown index caches nothing.
HGDIOBJ GetStockObject(int index) {
  TGdiTable& t = Table();
  auto it = t.Stock.find(index);
  if (it != t.Stock.end() && FindGdiObject(it->second)) return HandleFromId<HGDIOBJ>(it->second);
  const uintptr_t id = MakeStock(index);
  if (!id) return nullptr;
  t.Stock[index] = id;
  return HandleFromId<HGDIOBJ>(id);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  LOGPEN pen;
  pen.lopnStyle = UINT(style);
  pen.lopnWidth = {width, 0};
  pen.lopnColor = color;
  return CreatePenIndirect(&pen);
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
  // Styles above PS_INSIDEFRAME (6) are refused; a width of 0 or less becomes 1.
  if (!pen || pen->lopnStyle > UINT(PS_INSIDEFRAME)) return nullptr;
  auto object = std::make_unique<TGdiPen>();
  object->Pen = *pen;
  if (object->Pen.lopnWidth.X < 1) object->Pen.lopnWidth.X = 1;
  return HandleFromId<HPEN>(RegisterGdiObject(std::move(object)));
}

// The style stays at the LOGBRUSH default, BS_SOLID.
HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH brush;
  brush.lbColor = color;
  return CreateBrushIndirect(&brush);
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
  // For BS_PATTERN, lbHatch is read as a bitmap id; any style other than pattern, solid or null is
  // refused.
  if (brush && brush->lbStyle == BS_PATTERN) return CreatePatternBrush(HandleFromId<HBITMAP>(brush->lbHatch));
  if (!brush || (brush->lbStyle != BS_SOLID && brush->lbStyle != BS_NULL)) return nullptr;
  auto object = std::make_unique<TGdiBrush>();
  object->Brush = *brush;
  return HandleFromId<HBRUSH>(RegisterGdiObject(std::move(object)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  const TBitmap32* source = BitmapOf(bitmap);
  if (!source || source->Empty()) return nullptr;
  auto object = std::make_unique<TGdiBrush>();
  object->Brush.lbStyle = BS_PATTERN;
  // lbHatch records the source bitmap id only for GetObject; painting uses the copy, so the bitmap
  // may later be deleted.
  object->Brush.lbHatch = IdFromHandle(bitmap);
  auto copy = std::make_shared<TBitmap32>();
  // A separate copy, shared with every TBrushFill made from this brush.
  copy->Assign(*source);
  object->Pattern = std::move(copy);
  return HandleFromId<HBRUSH>(RegisterGdiObject(std::move(object)));
}

HBRUSH CreateCheckerBrush(COLORREF first, COLORREF second) {
  // Example: pixel (1,0) has an odd sum and gets second; (1,1) gets first.
  auto pattern = std::make_shared<TBitmap32>(8, 8);
  const TColor32 a = ColorRefToColor32(first), b = ColorRefToColor32(second);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) *pattern->PixelPtr(x, y) = (x + y) % 2 == 0 ? a : b;
  auto object = std::make_unique<TGdiBrush>();
  object->Brush.lbStyle = BS_PATTERN;
  // first is also pattern pixel (0,0), which ResolveBrush returns as the brush's single colour.
  object->Brush.lbColor = first;
  object->Pattern = std::move(pattern);
  return HandleFromId<HBRUSH>(RegisterGdiObject(std::move(object)));
}

HBRUSH GetSysColorBrush(int index) {
  // Accepts 31 indexes, 0 to 30, the same range ResolveBrush accepts as values 1 to 31.
  if (index < 0 || index > 30) return nullptr;
  TGdiTable& t = Table();
  auto it = t.SysBrushes.find(index);
  if (it != t.SysBrushes.end() && FindGdiObject(it->second)) return HandleFromId<HBRUSH>(it->second);
  auto brush = std::make_unique<TGdiBrush>();
  // The colour is looked up at each use, so the brush follows later changes to the system colour
  // table.
  brush->SysColorIndex = index;
  const uintptr_t id = RegisterStock(std::move(brush));
  t.SysBrushes[index] = id;
  return HandleFromId<HBRUSH>(id);
}

// A zero height or empty face name keeps the TFontDesc default; weight 600 or more is bold, so 550
// is not.
TFontDesc FontDescFromLogFont(const LOGFONT& font) {
  TFontDesc desc;
  // The face ends at the first NUL or after 32 characters, whichever comes first.
  String face(font.lfFaceName, std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, u'\0'));
  if (!face.empty()) desc.Name = face;
  if (font.lfHeight != 0) desc.Height = font.lfHeight;
  desc.Style = 0;
  if (font.lfWeight >= 600) desc.Style |= fsBold;
  if (font.lfItalic) desc.Style |= fsItalic;
  if (font.lfUnderline) desc.Style |= fsUnderline;
  if (font.lfStrikeOut) desc.Style |= fsStrikeOut;
  desc.Charset = font.lfCharSet;
  return desc;
}

// Weight becomes exactly FW_BOLD or FW_NORMAL; width, escapement and the other fields keep their
// LOGFONT defaults.
LOGFONT LogFontFromFontDesc(const TFontDesc& font) {
  LOGFONT lf;
  lf.lfHeight = font.Height;
  lf.lfWeight = font.Bold() ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = font.Italic();
  lf.lfUnderline = font.Underline();
  lf.lfStrikeOut = font.StrikeOut();
  lf.lfCharSet = BYTE(font.Charset);
  // At most 31 characters, leaving room for the terminator.
  const size_t n = std::min(font.Name.size(), size_t(LF_FACESIZE - 1));
  std::copy_n(font.Name.data(), n, lf.lfFaceName);
  lf.lfFaceName[n] = u'\0';
  return lf;
}

HFONT CreateFontIndirect(const LOGFONT* font) {
  if (!font) return nullptr;
  auto object = std::make_unique<TGdiFont>();
  object->Font = *font;
  // Forcing the last character to NUL cuts a face name that fills all 32 slots to 31 before Desc
  // is derived from it.
  object->Font.lfFaceName[LF_FACESIZE - 1] = u'\0';
  object->Desc = FontDescFromLogFont(object->Font);
  return HandleFromId<HFONT>(RegisterGdiObject(std::move(object)));
}

HFONT CreateFontFromDesc(const TFontDesc& font) {
  auto object = std::make_unique<TGdiFont>();
  // Desc is stored as given, not derived from the LOGFONT, so fields the LOGFONT lacks survive.
  object->Desc = font;
  object->Font = LogFontFromFontDesc(font);
  return HandleFromId<HFONT>(RegisterGdiObject(std::move(object)));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char16_t* faceName) {
  LOGFONT lf;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Any nonzero flag becomes 1; the other DWORD arguments are truncated to a byte.
  lf.lfItalic = BYTE(italic != 0);
  lf.lfUnderline = BYTE(underline != 0);
  lf.lfStrikeOut = BYTE(strikeOut != 0);
  lf.lfCharSet = BYTE(charSet);
  lf.lfOutPrecision = BYTE(outPrecision);
  lf.lfClipPrecision = BYTE(clipPrecision);
  lf.lfQuality = BYTE(quality);
  lf.lfPitchAndFamily = BYTE(pitchAndFamily);
  if (faceName) {
    int i = 0;
    // At most 31 characters; a null faceName leaves the name empty.
    for (; i < LF_FACESIZE - 1 && faceName[i]; ++i) lf.lfFaceName[i] = faceName[i];
    lf.lfFaceName[i] = u'\0';
  }
  return CreateFontIndirect(&lf);
}

namespace {

// Bitmaps larger than this many pixels are refused (a bad size must not exhaust memory).
constexpr int64_t kMaxBitmapPixels = int64_t(1) << 28;

HBITMAP NewBitmap(int width, int height) {
  // The product is taken in 64 bits, so for example 70000 x 70000 cannot overflow int before the
  // comparison.
  if (width <= 0 || height <= 0 || int64_t(width) * height > kMaxBitmapPixels) return nullptr;
  auto object = std::make_unique<TGdiBitmap>();
  object->Bits->SetSize(width, height);
  object->Bits->Clear(0);
  return HandleFromId<HBITMAP>(RegisterGdiObject(std::move(object)));
}

}  // namespace

// The DC is not consulted.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) { return NewBitmap(width, height); }

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
  if (planes != 1) return nullptr;
  HBITMAP result = NewBitmap(width, height);
  // Pixels are copied only for 32 bits per pixel; otherwise the bitmap stays cleared. The caller's
  // buffer must hold width x height x 4 tightly packed bytes.
  if (result && bits && bitsPerPixel == 32) {
    TBitmap32* b = BitmapOf(result);
    std::memcpy(b->Bits(), bits, size_t(width) * size_t(height) * sizeof(TColor32));
  }
  return result;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, void*, DWORD) {
  // Cleared first so every failure leaves *bits null.
  if (bits) *bits = nullptr;
  if (!info || info->bmiHeader.biBitCount != 32 || info->bmiHeader.biCompression != BI_RGB) return nullptr;
  const LONG h = info->bmiHeader.biHeight;
  // The height's sign is dropped: -100 and 100 both give 100 rows.
  HBITMAP result = NewBitmap(info->bmiHeader.biWidth, h < 0 ? -h : h);
  // Points into the bitmap's own storage, valid for as long as the bitmap exists.
  if (result && bits) *bits = BitmapOf(result)->Bits();
  return result;
}

TBitmap32* BitmapOf(HBITMAP bitmap) {
  auto* object = FindGdiObjectAs<TGdiBitmap>(IdFromHandle(bitmap), TGdiKind::Bitmap);
  // Also nullptr when the handle names an object that is not a bitmap.
  return object ? object->Bits.get() : nullptr;
}

int GetObject(HGDIOBJ handle, int size, void* buffer) {
  TGdiObject* object = FindGdiObject(IdFromHandle(handle));
  if (!object) return 0;
  // A null buffer yields the size needed; a buffer smaller than that yields 0 and nothing is
  // written.
  auto copyOut = [&](const auto& value) {
    const int needed = int(sizeof(value));
    if (!buffer) return needed;
    if (size < needed) return 0;
    std::memcpy(buffer, &value, sizeof(value));
    return needed;
  };
  switch (object->Kind()) {
    case TGdiKind::Pen: return copyOut(static_cast<TGdiPen*>(object)->Pen);
    case TGdiKind::Brush: {
      auto* brush = static_cast<TGdiBrush*>(object);
      LOGBRUSH lb = brush->Brush;
      // A system-colour brush reports its current colour rather than the stored lbColor.
      if (brush->SysColorIndex >= 0) lb.lbColor = COLORREF(GetSysColor(brush->SysColorIndex));
      return copyOut(lb);
    }
    case TGdiKind::Font: return copyOut(static_cast<TGdiFont*>(object)->Font);
    case TGdiKind::Bitmap: {
      TBitmap32& b = *static_cast<TGdiBitmap*>(object)->Bits;
      BITMAP bm;
      bm.bmWidth = b.Width();
      bm.bmHeight = b.Height();
      // Rows are 4 bytes per pixel with no padding.
      bm.bmWidthBytes = b.Width() * 4;
      bm.bmBits = b.Bits();
      return copyOut(bm);
    }
    // Regions and DCs have no description here, so they give 0.
    default: return 0;
  }
}

UINT GetObjectType(HGDIOBJ handle) {
  TGdiObject* object = FindGdiObject(IdFromHandle(handle));
  if (!object) return 0;
  switch (object->Kind()) {
    case TGdiKind::Pen: return OBJ_PEN;
    case TGdiKind::Brush: return OBJ_BRUSH;
    case TGdiKind::Font: return OBJ_FONT;
    case TGdiKind::Bitmap: return OBJ_BITMAP;
    case TGdiKind::Region: return OBJ_REGION;
    case TGdiKind::DC: return OBJ_DC;
  }
  return 0;
}

BOOL DeleteObject(HGDIOBJ handle) {
  const uintptr_t id = IdFromHandle(handle);
  TGdiObject* object = FindGdiObject(id);
  if (!object || object->Kind() == TGdiKind::DC) return FALSE;
  // Checked before SelectCount, so a stock object selected into a DC still yields TRUE.
  if (object->Stock) return TRUE;
  if (object->SelectCount > 0) return FALSE;
  EraseGdiObject(id);
  return TRUE;
}

}  // namespace qx
