// TFont, TPen, TBrush and TCanvas.
#include <algorithm>
#include <map>
#include <memory>

#include "platform/gfx/Text.h"
#include "platform/vcl/Graphics.h"

namespace qx {

namespace {

// Passes the colour through ColorToRGB and keeps only its low 24 bits, the red, green and blue
// bytes of a COLORREF; whatever the top byte held is cleared.
COLORREF Ref(TColor color) { return COLORREF(ColorToRGB(color)) & 0x00FFFFFF; }

// Deletes the object if there is one and nulls the handle passed by reference, so a second call on
// the same variable deletes nothing.
void DropObject(HGDIOBJ& handle) {
  if (handle) DeleteObject(handle);
  handle = nullptr;
}

// Clamps in 64 bits so that a height computed from a huge point size cannot wrap before it is
// capped: 5000 becomes 2048 and -5000 becomes -2048.
int ClampFontHeight(int64_t height) { return int(std::clamp<int64_t>(height, -kMaxFontHeight, kMaxFontHeight)); }

}  // namespace

// Each setter below calls Changed only when its value really differs, so OnChange fires once per
// real change; with no handler nothing happens.
void TGraphicsObject::Changed() {
  if (OnChange) OnChange(this);
}

// --- TFont

TFont::TFont() { FDesc.SetSize(8); }

// DropObject takes a HGDIOBJ reference, so the typed handle is copied into a local first; the
// member need not be cleared because the font is being destroyed.
TFont::~TFont() {
  HGDIOBJ h = FHandle;
  DropObject(h);
}

// Deletes the cached font and nulls FHandle before notifying, so a handler that asks for Handle
// gets a font built from the new values.
void TFont::Changed() {
  HGDIOBJ h = FHandle;
  DropObject(h);
  FHandle = nullptr;
  TGraphicsObject::Changed();
}

// An equal source returns without Changed, so assigning the same settings on every paint (as
// PaintThroughCanvas does) does not rebuild the GDI font; sources that are not fonts go to the
// base Assign.
void TFont::Assign(TPersistent* source) {
  if (auto* f = dynamic_cast<TFont*>(source)) {
    if (f->FDesc == FDesc && f->FPitch == FPitch) return;
    FDesc = f->FDesc;
    FPitch = f->FPitch;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// The equality test sees the unclamped value; the stored height is then capped to ±kMaxFontHeight,
// the same rule SetHeight applies.
void TFont::SetDesc(const TFontDesc& value) {
  if (value == FDesc) return;
  FDesc = value;
  FDesc.Height = ClampFontHeight(value.Height);
  Changed();
}

// An empty name is ignored and leaves the current face in place.
void TFont::SetName(const String& value) {
  if (value.empty() || value == FDesc.Name) return;
  FDesc.Name = value;
  Changed();
}

// Worked: 8 points gives -((768 + 36) / 72) = -(804 / 72) = -11, the negative height meaning
// character height in pixels; 2000 points gives -26667, clamped to -2048.
void TFont::SetSize(int value) {
  // Height = -round(points * 96 / 72), in 64 bits so that any size converts.
  SetHeight(ClampFontHeight(-((int64_t(value) * 96 + 36) / 72)));
}

// Clamps before comparing, so setting 3000 when the height is already 2048 is a no-op.
void TFont::SetHeight(int value) {
  value = ClampFontHeight(value);
  if (value == FDesc.Height) return;
  FDesc.Height = value;
  Changed();
}

void TFont::SetStyle(TFontStyles value) {
  if (value == FDesc.Style) return;
  FDesc.Style = value;
  Changed();
}

void TFont::SetColor(TColor value) {
  if (value == FDesc.Color) return;
  FDesc.Color = value;
  Changed();
}

void TFont::SetCharset(int value) {
  if (value == FDesc.Charset) return;
  FDesc.Charset = value;
  Changed();
}

void TFont::SetPitch(TFontPitch value) {
  if (value == FPitch) return;
  FPitch = value;
  Changed();
}

// Built lazily from the whole description and owned by the font: callers must not delete it, and
// it is gone after the next change or the font's destruction.
HFONT TFont::Handle() {
  if (!FHandle) FHandle = CreateFontFromDesc(FDesc);
  return FHandle;
}

// --- TPen

TPen::~TPen() {
  HGDIOBJ h = FHandle;
  DropObject(h);
}

void TPen::Changed() {
  HGDIOBJ h = FHandle;
  DropObject(h);
  FHandle = nullptr;
  TGraphicsObject::Changed();
}

// Unlike TFont::Assign, this always calls Changed, so the pen handle is rebuilt and OnChange fires
// even when nothing differs.
void TPen::Assign(TPersistent* source) {
  if (auto* p = dynamic_cast<TPen*>(source)) {
    FColor = p->FColor;
    FWidth = p->FWidth;
    FStyle = p->FStyle;
    FMode = p->FMode;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

void TPen::SetColor(TColor value) {
  if (value == FColor) return;
  FColor = value;
  Changed();
}

// Negative widths are ignored; a width of 0 is accepted and passed to CreatePen as it is.
void TPen::SetWidth(int value) {
  if (value < 0 || value == FWidth) return;
  FWidth = value;
  Changed();
}

void TPen::SetStyle(TPenStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

void TPen::SetMode(TPenMode value) {
  if (value == FMode) return;
  FMode = value;
  Changed();
}

// The style table is indexed by TPenStyle, so its entries must stay in the enum's order; psClear
// becomes PS_NULL, a pen that draws nothing. Mode is not part of the pen: RequiredState applies it
// as a raster operation.
HPEN TPen::Handle() {
  if (!FHandle) {
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    FHandle = CreatePen(styles[FStyle], FWidth, Ref(FColor));
  }
  return FHandle;
}

// --- TBrush

TBrush::~TBrush() {
  HGDIOBJ h = FHandle;
  DropObject(h);
}

void TBrush::Changed() {
  HGDIOBJ h = FHandle;
  DropObject(h);
  FHandle = nullptr;
  TGraphicsObject::Changed();
}

// Shares the source's bitmap pointer (null if that bitmap was freed); neither brush owns it.
void TBrush::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TBrush*>(source)) {
    FColor = b->FColor;
    FStyle = b->FStyle;
    FBitmap = b->Bitmap();
    FBitmapObject = FBitmap;
    Changed();
    return;
  }
  TPersistent::Assign(source);
}

// Setting a colour makes a clear brush solid again, even when the colour is
// the one it already had: painting code relies on that to fill after text.
void TBrush::SetColor(TColor value) {
  if (value == FColor && FStyle != bsClear) return;
  FColor = value;
  if (FStyle == bsClear) FStyle = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle value) {
  if (value == FStyle) return;
  FStyle = value;
  Changed();
}

// FBitmap is returned only while IsLiveObject still recognises the object, so a freed pattern
// bitmap reads as no bitmap rather than a dangling pointer.
TBitmap* TBrush::Bitmap() const { return FBitmap && IsLiveObject(FBitmapObject) ? FBitmap : nullptr; }

void TBrush::SetBitmap(TBitmap* value) {
  if (value == Bitmap()) return;
  FBitmap = value;
  FBitmapObject = value;
  Changed();
}

HBRUSH TBrush::Handle() {
  // A pattern bitmap freed since the handle was made is noticed here; the handle built from it is
  // dropped so the brush falls back to its colour or clear style, without firing OnChange.
  if (FBitmap && !IsLiveObject(FBitmapObject)) {
    // The bitmap went: back to the colour.
    FBitmap = nullptr;
    FBitmapObject = nullptr;
    HGDIOBJ h = FHandle;
    DropObject(h);
    FHandle = nullptr;
  }
  if (!FHandle) {
    // An empty bitmap, or a pattern brush that could not be made, falls through to the plain brush
    // below; the temporary device bitmap is deleted right after the brush is made from it.
    if (FBitmap && !FBitmap->Empty()) {
      const TBitmap32& pixels = FBitmap->Bitmap32();
      HBITMAP pattern = CreateCompatibleBitmap(nullptr, pixels.Width(), pixels.Height());
      if (TBitmap32* copy = BitmapOf(pattern)) copy->Assign(pixels);
      FHandle = CreatePatternBrush(pattern);
      DeleteObject(pattern);
      if (FHandle) return FHandle;
    }
    // Only bsClear is special: it gives a BS_NULL brush that fills nothing, while every other
    // style, the hatch styles included, gives a solid brush of the colour.
    if (FStyle == bsClear) {
      LOGBRUSH lb;
      lb.lbStyle = BS_NULL;
      FHandle = CreateBrushIndirect(&lb);
    } else {
      FHandle = CreateSolidBrush(Ref(FColor));
    }
  }
  return FHandle;
}

// --- TCanvas

unsigned TextFormatFlags(TTextFormat f) {
  // Items absent from the table (tfLeft, tfTop) add no bit, matching DT_LEFT and DT_TOP being
  // zero; {tfCenter, tfSingleLine, tfVerticalCenter} gives DT_CENTER | DT_SINGLELINE | DT_VCENTER.
  struct Map { TTextFormats item; unsigned flag; };
  static const Map map[] = {
      {tfBottom, DT_BOTTOM}, {tfCalcRect, DT_CALCRECT}, {tfCenter, DT_CENTER}, {tfEditControl, DT_EDITCONTROL},
      {tfEndEllipsis, DT_END_ELLIPSIS}, {tfPathEllipsis, DT_PATH_ELLIPSIS}, {tfExpandTabs, DT_EXPANDTABS},
      {tfExternalLeading, DT_EXTERNALLEADING}, {tfModifyString, DT_MODIFYSTRING}, {tfNoClip, DT_NOCLIP},
      {tfNoPrefix, DT_NOPREFIX}, {tfRight, DT_RIGHT}, {tfRtlReading, DT_RTLREADING}, {tfSingleLine, DT_SINGLELINE},
      {tfVerticalCenter, DT_VCENTER}, {tfWordBreak, DT_WORDBREAK}, {tfHidePrefix, DT_HIDEPREFIX},
      {tfNoFullWidthCharBreak, DT_NOFULLWIDTHCHARBREAK}, {tfPrefixOnly, DT_PREFIXONLY}, {tfTabStop, DT_TABSTOP},
      {tfWordEllipsis, DT_WORD_ELLIPSIS}};
  unsigned flags = 0;
  for (const Map& m : map)
    if (f.Contains(m.item)) flags |= m.flag;
  return flags;
}

// The canvas owns its font, pen and brush; SetFont and the like copy into them, so pointers from
// Font(), Pen() and Brush() stay valid for the canvas's life.
TCanvas::TCanvas() : FFont(std::make_unique<TFont>()), FPen(std::make_unique<TPen>()), FBrush(std::make_unique<TBrush>()) {}

TCanvas::~TCanvas() = default;

// Only stores the DC: the canvas neither owns nor releases it, and nothing is selected here
// because each drawing call selects its objects afresh.
void TCanvas::SetHandle(HDC value) {
  if (value == FHandle) return;
  FHandle = value;
}

// Drawing calls fire OnChanging before touching the DC and OnChange after it; TBitmap's canvas
// uses OnChange to mark the bitmap modified.
void TCanvas::Changing() {
  if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(this);
}

// Callers wrap the drawing in SaveDC/RestoreDC so no object of ours stays
// selected once the call returns (a changed font can then be deleted).
void TCanvas::RequiredState(bool font, bool pen, bool brush) {
  // A canvas without a DC asks the subclass to make one; if it still has none, nothing is
  // selected.
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  if (font) {
    SelectObject(FHandle, FFont->Handle());
    SetTextColor(FHandle, Ref(FFont->Color()));
  }
  if (pen) {
    SelectObject(FHandle, FPen->Handle());
    // Indexed by TPenMode, so the table must keep the enum's order.
    static const int rops[] = {R2_BLACK, R2_WHITE, R2_NOP, R2_NOT, R2_COPYPEN, R2_COPYPEN, R2_XORPEN};
    SetROP2(FHandle, rops[FPen->Mode()]);
  }
  if (brush) {
    // The background colour and mode come from the brush: a clear brush makes text and hatch
    // backgrounds transparent, and any other style paints them in the brush colour.
    SelectObject(FHandle, FBrush->Handle());
    SetBkColor(FHandle, Ref(FBrush->Color()));
    SetBkMode(FHandle, FBrush->Style() == bsClear ? TRANSPARENT : OPAQUE);
  }
}

namespace {
// Saves the DC state for one drawing call and restores it afterwards.
class TDrawScope {
 public:
  // With no DC nothing is saved, and the destructor restores only when SaveDC returned a nonzero
  // level.
  explicit TDrawScope(HDC dc) : FDC(dc), FSaved(dc ? SaveDC(dc) : 0) {}
  ~TDrawScope() {
    if (FSaved) RestoreDC(FDC, FSaved);
  }
  TDrawScope(const TDrawScope&) = delete;
  TDrawScope& operator=(const TDrawScope&) = delete;

 private:
  HDC FDC;
  int FSaved;
};
}  // namespace

// Without a DC the result is a default TPoint; the position lives in the DC, not in the canvas.
TPoint TCanvas::PenPos() const {
  TPoint p;
  if (FHandle) GetCurrentPositionEx(FHandle, &p);
  return p;
}

// Nothing is drawn, so there is no Changing/Changed pair.
void TCanvas::MoveTo(int x, int y) {
  if (!FHandle) CreateHandle();
  if (FHandle) MoveToEx(FHandle, x, y, nullptr);
}

// The line is drawn in an inner scope so that RestoreDC, which also restores the current position,
// runs first; the pen is then moved to the line's end, so the next LineTo continues from there.
void TCanvas::LineTo(int x, int y) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  {
    TDrawScope scope(FHandle);
    RequiredState(false, true, true);
    ::qx::LineTo(FHandle, x, y);
  }
  MoveToEx(FHandle, x, y, nullptr);
  Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, true, true);
  ::qx::Rectangle(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, true, true);
  ::qx::Ellipse(FHandle, x1, y1, x2, y2);
  Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, true, true);
  ::qx::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
  Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
  if (!FHandle) CreateHandle();
  if (!FHandle || points.empty()) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, true, true);
  ::qx::Polygon(FHandle, points.data(), int(points.size()));
  Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
  if (!FHandle) CreateHandle();
  if (!FHandle || points.empty()) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, true, true);
  ::qx::Polyline(FHandle, points.data(), int(points.size()));
  Changed();
}

void TCanvas::FillRect(const TRect& r) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, false, true);
  // A clear brush skips the fill entirely; the handle fetched here is the same cached one that
  // RequiredState selected.
  if (FBrush->Style() != bsClear) ::qx::FillRect(FHandle, &r, FBrush->Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& r) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, false, true);
  ::qx::FrameRect(FHandle, &r, FBrush->Handle());
  Changed();
}

// The focus rectangle is drawn by XOR, so drawing the same rectangle twice removes it.
void TCanvas::DrawFocusRect(const TRect& r) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(false, false, true);
  ::qx::DrawFocusRect(FHandle, &r);
  Changed();
}

void TCanvas::TextOut(int x, int y, const String& text) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  {
    TDrawScope scope(FHandle);
    RequiredState(true, false, true);
    ::qx::TextOut(FHandle, x, y, text.c_str(), int(text.size()));
  }
  // As with LineTo, the position is set after the DC is restored: it ends just after the text,
  // measured from the font description, so TextOut calls in a row run on.
  MoveToEx(FHandle, x + TextWidth(text), y, nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& r, int x, int y, const String& text) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(true, false, true);
  // Text is clipped to r; with any brush but bsClear all of r is first filled with the background
  // colour that RequiredState set.
  ExtTextOut(FHandle, x, y, ETO_CLIPPED | (FBrush->Style() != bsClear ? ETO_OPAQUE : 0), &r, text.c_str(),
             UINT(text.size()), nullptr);
  Changed();
}

// The flags are computed before the handle check so that a tfCalcRect measurement still works
// without a DC, using only the font description; without tfCalcRect and without a DC nothing
// happens. r and text are in-out.
void TCanvas::TextRect(TRect& r, String& text, TTextFormat format) {
  unsigned flags = TextFormatFlags(format);
  if (!FHandle) CreateHandle();
  if (!FHandle) {
    if (flags & DT_CALCRECT) CalcTextRect(FFont->Desc(), text, r, flags);
    return;
  }
  Changing();
  TDrawScope scope(FHandle);
  RequiredState(true, false, true);
  ::qx::DrawText(FHandle, text, &r, flags);
  Changed();
}

// Works on copies of r and text, so any measured rectangle or modified string is discarded.
void TCanvas::TextRect(TRect r, const String& text, TTextFormat format) {
  String copy = text;
  TextRect(r, copy, format);
}

// Measures from the font description rather than the DC, so it works without a handle and fires no
// events.
TSize TCanvas::TextExtent(const String& text) {
  return ::qx::TextExtent(FFont->Desc(), text);
}

int TCanvas::TextWidth(const String& text) { return TextExtent(text).cx; }
int TCanvas::TextHeight(const String& text) { return TextExtent(text).cy; }

// Null or empty graphics are skipped before any handle is made; the graphic keeps its own size, so
// a 16 x 16 picture at (4, 4) covers (4, 4)-(20, 20).
void TCanvas::Draw(int x, int y, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  graphic->Draw(this, Bounds(x, y, graphic->Width(), graphic->Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
  if (!graphic || graphic->Empty()) return;
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  graphic->Draw(this, r);
  Changed();
}

// Both canvases may create their DC. The copy stretches when the sizes differ: a 10 x 10 source
// into a 20 x 20 destination doubles each pixel.
void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
  if (!canvas) return;
  if (!FHandle) CreateHandle();
  if (!canvas->FHandle) canvas->CreateHandle();
  if (!FHandle || !canvas->FHandle) return;
  Changing();
  StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->FHandle, source.Left, source.Top,
             source.Width(), source.Height(), SRCCOPY);
  Changed();
}

// No DC gives clNone; a pixel the DC cannot read (CLR_INVALID) gives TColor(-1).
TColor TCanvas::Pixels(int x, int y) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return clNone;
  COLORREF c = GetPixel(FHandle, x, y);
  return c == CLR_INVALID ? TColor(-1) : TColor(c);
}

void TCanvas::SetPixels(int x, int y, TColor value) {
  if (!FHandle) CreateHandle();
  if (!FHandle) return;
  Changing();
  SetPixelV(FHandle, x, y, Ref(value));
  Changed();
}

TRect TCanvas::ClipRect() const {
  TRect r;
  if (FHandle) GetClipBox(FHandle, &r);
  return r;
}

// Succeeds only when no lock is held. Locks nest, so two Lock calls need two Unlock calls, and
// Unlock at zero does nothing.
bool TCanvas::TryLock() {
  if (FLockCount) return false;
  Lock();
  return true;
}

void PaintThroughCanvas(TCanvas& canvas, HDC dc, TFont* font, TColor color, const std::function<void()>& paint) {
  struct TLend {
    TCanvas& Canvas;
    TLend(TCanvas& c, HDC handle) : Canvas(c) {
      Canvas.Lock();
      Canvas.SetHandle(handle);
    }
    ~TLend() {
      Canvas.SetHandle(nullptr);
      Canvas.Unlock();
    }
    TLend(const TLend&) = delete;
    TLend& operator=(const TLend&) = delete;
  } lend(canvas, dc);
  // The font and brush colour are set after the canvas is lent and locked, and they stay on the
  // canvas afterwards: TLend puts back only the handle and the lock.
  canvas.Font()->Assign(font);
  canvas.Brush()->SetColor(color);
  paint();
}

// Keyed by the exact ordered pair, so (a, b) and (b, a) are separate bitmaps. The bitmaps are
// never freed, and callers must not delete the returned pointer; pixels (0, 0) and (1, 1) are
// background, (1, 0) is foreground.
TBitmap* AllocPatternBitmap(TColor background, TColor foreground) {
  static std::map<std::pair<TColor, TColor>, std::unique_ptr<TBitmap>> cache;
  auto& slot = cache[{background, foreground}];
  if (!slot) {
    slot = std::make_unique<TBitmap>();
    slot->SetSize(8, 8);
    TBitmap32& pixels = slot->Bitmap32();
    const TColor32 bg = Color32(ColorToRGB(background)), fg = Color32(ColorToRGB(foreground));
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) pixels.SetPixel(x, y, (x + y) % 2 == 0 ? bg : fg);
  }
  return slot.get();
}

}  // namespace qx
