// GDI objects: pens, brushes, fonts, bitmaps and regions behind checked opaque
// handles, the stock objects, and the calls that create, inspect and delete them.
// A handle is an id that is never reused, so a stale handle is always detected
// and gives an error result.
#pragma once

#include <memory>

#include "platform/gfx/Color.h"
#include "platform/gfx/FontDesc.h"
#include "platform/win/WinDef.h"

namespace qx {

class TBitmap32;

// --- stock objects (GetStockObject)
inline constexpr int WHITE_BRUSH = 0;
inline constexpr int LTGRAY_BRUSH = 1;
inline constexpr int GRAY_BRUSH = 2;
inline constexpr int DKGRAY_BRUSH = 3;
inline constexpr int BLACK_BRUSH = 4;
inline constexpr int NULL_BRUSH = 5;
inline constexpr int HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr int WHITE_PEN = 6;
inline constexpr int BLACK_PEN = 7;
inline constexpr int NULL_PEN = 8;
inline constexpr int SYSTEM_FONT = 13;
inline constexpr int DEFAULT_GUI_FONT = 17;
inline constexpr int DC_BRUSH = 18;
inline constexpr int DC_PEN = 19;

// --- pen styles
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DASH = 1;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_DASHDOT = 3;
inline constexpr int PS_DASHDOTDOT = 4;
inline constexpr int PS_NULL = 5;
inline constexpr int PS_INSIDEFRAME = 6;

// --- brush styles
inline constexpr UINT BS_SOLID = 0;
inline constexpr UINT BS_NULL = 1;
inline constexpr UINT BS_HOLLOW = BS_NULL;
inline constexpr UINT BS_PATTERN = 3;  // lbHatch: the HBITMAP whose pixels repeat

// --- object types (GetObjectType, GetCurrentObject)
inline constexpr UINT OBJ_PEN = 1;
inline constexpr UINT OBJ_BRUSH = 2;
inline constexpr UINT OBJ_DC = 3;
inline constexpr UINT OBJ_FONT = 6;
inline constexpr UINT OBJ_BITMAP = 7;
inline constexpr UINT OBJ_REGION = 8;
inline constexpr UINT OBJ_MEMDC = 10;

// --- font weights and quality
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

inline constexpr int LF_FACESIZE = 32;

struct LOGPEN {
  UINT lopnStyle = PS_SOLID;
  POINT lopnWidth;           // only X is used
  COLORREF lopnColor = 0;
};

struct LOGBRUSH {
  UINT lbStyle = BS_SOLID;
  COLORREF lbColor = 0;
  uintptr_t lbHatch = 0;
};

struct LOGFONT {
  LONG lfHeight = 0;         // < 0: character height, > 0: cell height, 0: default
  LONG lfWidth = 0;
  LONG lfEscapement = 0;
  LONG lfOrientation = 0;
  LONG lfWeight = FW_NORMAL;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = DEFAULT_CHARSET;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char16_t lfFaceName[LF_FACESIZE] = {};
};
using LOGFONTW = LOGFONT;

// Bitmap description (GetObject on an HBITMAP). bmBits is the first pixel row
// of a 32-bit bitmap (rows top-down, bmWidthBytes apart).
struct BITMAP {
  LONG bmType = 0;
  LONG bmWidth = 0;
  LONG bmHeight = 0;
  LONG bmWidthBytes = 0;
  WORD bmPlanes = 1;
  WORD bmBitsPixel = 32;
  void* bmBits = nullptr;
};

// Device-independent bitmap header; only 32 bits per pixel is supported.
inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;
struct BITMAPINFOHEADER {
  DWORD biSize = sizeof(BITMAPINFOHEADER);
  LONG biWidth = 0;
  LONG biHeight = 0;         // the memory is always top-down; the sign is ignored
  WORD biPlanes = 1;
  WORD biBitCount = 32;
  DWORD biCompression = BI_RGB;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
};

// COLORREF is 0x00BBGGRR, the same as TColor without system colours.
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

HGDIOBJ GetStockObject(int index);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
// The brush of system colour `index` (a stock object; deleting it does nothing).
HBRUSH GetSysColorBrush(int index);
// A brush that repeats a copy of the bitmap's pixels from the device origin
// (the bitmap may be deleted afterwards); nullptr for a stale bitmap.
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// The classic half-tone of two colours: an 8 x 8 pattern whose pixel (x, y)
// has `first` where x + y is even and `second` where it is odd (scroll-bar
// tracks, drag rectangles drawn with PATINVERT). The caller deletes it.
HBRUSH CreateCheckerBrush(COLORREF first, COLORREF second);
HFONT CreateFontIndirect(const LOGFONT* font);
inline HFONT CreateFontIndirectW(const LOGFONT* font) { return CreateFontIndirect(font); }
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                 DWORD quality, DWORD pitchAndFamily, const char16_t* faceName);
// A 32-bit bitmap, cleared to transparent black.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A 32-bit bitmap whose pixels the caller reaches through *bits (TColor32, top-down).
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, void* section, DWORD offset);
// Fills *buffer (BITMAP, LOGPEN, LOGBRUSH or LOGFONT by the object's kind);
// returns the bytes written, or the size needed when buffer is null; 0 on error.
int GetObject(HGDIOBJ object, int size, void* buffer);
inline int GetObjectW(HGDIOBJ object, int size, void* buffer) { return GetObject(object, size, buffer); }
UINT GetObjectType(HGDIOBJ object);
// Deletes a pen, brush, font, bitmap or region. Stock objects stay; an object
// selected into a DC is not deleted (FALSE), as in the classic system.
BOOL DeleteObject(HGDIOBJ object);

// The bitmap behind an HBITMAP, nullptr for a stale handle.
TBitmap32* BitmapOf(HBITMAP bitmap);

// LOGFONT <-> TFontDesc (weight >= 600 is bold).
TFontDesc FontDescFromLogFont(const LOGFONT& font);
LOGFONT LogFontFromFontDesc(const TFontDesc& font);
HFONT CreateFontFromDesc(const TFontDesc& font);

namespace detail {

enum class TGdiKind { Pen, Brush, Font, Bitmap, Region, DC };

// Base of every object in the GDI handle table.
class TGdiObject {
 public:
  explicit TGdiObject(TGdiKind kind) : FKind(kind) {}
  virtual ~TGdiObject() = default;
  TGdiKind Kind() const { return FKind; }
  bool Stock = false;
  int SelectCount = 0;  // how many DCs have it selected

 private:
  TGdiKind FKind;
};

class TGdiPen : public TGdiObject {
 public:
  TGdiPen() : TGdiObject(TGdiKind::Pen) {}
  LOGPEN Pen;
  bool UseDCColor = false;  // DC_PEN
};

class TGdiBrush : public TGdiObject {
 public:
  TGdiBrush() : TGdiObject(TGdiKind::Brush) {}
  LOGBRUSH Brush;
  int SysColorIndex = -1;   // >= 0: follows the system colour table
  bool UseDCColor = false;  // DC_BRUSH
  std::shared_ptr<const TBitmap32> Pattern;  // BS_PATTERN: the pixels that repeat
};

class TGdiFont : public TGdiObject {
 public:
  TGdiFont() : TGdiObject(TGdiKind::Font) {}
  LOGFONT Font;
  TFontDesc Desc;
};

class TGdiBitmap : public TGdiObject {
 public:
  TGdiBitmap();
  ~TGdiBitmap() override;
  std::unique_ptr<TBitmap32> Bits;
};

// Adds an object to the handle table; the table owns it.
uintptr_t RegisterGdiObject(std::unique_ptr<TGdiObject> object);
// The live object of a handle when it is of the kind asked, else nullptr.
TGdiObject* FindGdiObject(uintptr_t id);
template <class T>
T* FindGdiObjectAs(uintptr_t id, TGdiKind kind) {
  TGdiObject* o = FindGdiObject(id);
  return o && o->Kind() == kind ? static_cast<T*>(o) : nullptr;
}
// Removes and destroys a table entry (stock objects and DCs included); used by
// DeleteObject and DeleteDC.
void EraseGdiObject(uintptr_t id);
// The 1 x 1 bitmap a new memory DC holds.
uintptr_t StockBitmapId();

// Resolved colours of pens and brushes as opaque pixels.
TColor32 ColorRefToColor32(COLORREF color);
COLORREF Color32ToColorRef(TColor32 color);

}  // namespace detail

}  // namespace qx
