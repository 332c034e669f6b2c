// Drawing objects of the component framework: TFont, TPen and TBrush (the
// settings a canvas draws with), TCanvas (drawing on a device context of the
// window system), and the picture classes TGraphic, TBitmap, TPngImage,
// TJPEGImage and TPicture over the graphics layer's bitmaps and codecs.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/FontDesc.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/ColorNames.h"
#include "platform/win/Windows.h"

namespace qx {

class TCanvas;
class TBitmap;

// A picture file or stream that cannot be read, or a picture operation that
// makes no sense ("Unknown picture file extension (.xyz)").
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

// ---------------------------------------------------------------------------
// Drawing settings. Each keeps a GDI object made on demand and drops it when
// a value changes; OnChange tells the owner (a canvas, a control).
class TGraphicsObject : public TPersistent {
 public:
  TNotifyEvent OnChange;
  const TNotifyEvent& GetOnChange() const { return OnChange; }
  void SetOnChange(TNotifyEvent value) { OnChange = std::move(value); }

 protected:
  virtual void Changed();
};

enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };

// The largest font height in pixels, either sign: the text engine renders no
// em larger than this, so Size and Height are capped here too.
inline constexpr int kMaxFontHeight = 2048;

class TFont : public TGraphicsObject {
 public:
  TFont();
  ~TFont() override;
  void Assign(TPersistent* source) override;

  const String& Name() const { return FDesc.Name; }
  void SetName(const String& value);
  // Points at 96 pixels per inch; two views of Height, which stays within
  // ±kMaxFontHeight.
  int Size() const { return FDesc.Size(); }
  void SetSize(int value);
  int Height() const { return FDesc.Height; }
  void SetHeight(int value);
  TFontStyles Style() const { return FDesc.Style; }
  void SetStyle(TFontStyles value);
  TColor Color() const { return FDesc.Color; }
  void SetColor(TColor value);
  int Charset() const { return FDesc.Charset; }
  void SetCharset(int value);
  TFontPitch Pitch() const { return FPitch; }
  void SetPitch(TFontPitch value);

  const TFontDesc& Desc() const { return FDesc; }
  void SetDesc(const TFontDesc& value);
  // The GDI font (owned; valid until the next change).
  HFONT Handle();

 protected:
  void Changed() override;

 private:
  TFontDesc FDesc;
  TFontPitch FPitch = fpDefault;
  HFONT FHandle = nullptr;
};

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : uint8_t { pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmXor };

class TPen : public TGraphicsObject {
 public:
  TPen() = default;
  ~TPen() override;
  void Assign(TPersistent* source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int Width() const { return FWidth; }
  void SetWidth(int value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);
  HPEN Handle();

 protected:
  void Changed() override;

 private:
  TColor FColor = clBlack;
  int FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
  HPEN FHandle = nullptr;
};

enum TBrushStyle : uint8_t { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
 public:
  TBrush() = default;
  ~TBrush() override;
  void Assign(TPersistent* source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  // A bitmap whose pixels the brush repeats (a pattern brush) instead of its
  // colour; not owned: a bitmap freed meanwhile is no longer used.
  TBitmap* Bitmap() const;
  void SetBitmap(TBitmap* value);
  HBRUSH Handle();

 protected:
  void Changed() override;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  HBRUSH FHandle = nullptr;
  TBitmap* FBitmap = nullptr;
  const TObject* FBitmapObject = nullptr;  // the same object, checked for life before FBitmap is used
};

// The classic half-tone of two colours as an 8 x 8 bitmap for TBrush::Bitmap
// (scroll-bar tracks, drag rectangles): background where x + y is even,
// foreground where odd. One shared bitmap per pair of colours, kept for the
// life of the program.
TBitmap* AllocPatternBitmap(TColor background, TColor foreground);

// ---------------------------------------------------------------------------
// TCanvas: drawing with a font, pen and brush on a device context.
enum TTextFormats : uint8_t {
  tfBottom, tfCalcRect, tfCenter, tfEditControl, tfEndEllipsis, tfPathEllipsis, tfExpandTabs,
  tfExternalLeading, tfLeft, tfModifyString, tfNoClip, tfNoPrefix, tfRight, tfRtlReading,
  tfSingleLine, tfTop, tfVerticalCenter, tfWordBreak, tfHidePrefix, tfNoFullWidthCharBreak,
  tfPrefixOnly, tfTabStop, tfWordEllipsis
};
using TTextFormat = TSet<TTextFormats>;
// The DT_* flags of a text format.
unsigned TextFormatFlags(TTextFormat format);

enum TFillStyle : uint8_t { fsSurface, fsBorder };
enum TCanvasStates : uint8_t { csHandleValid, csFontValid, csPenValid, csBrushValid };

class TGraphic;

class TCanvas : public TPersistent {
 public:
  TCanvas();
  ~TCanvas() override;

  // The device context drawn on; a canvas without one draws nothing.
  HDC Handle() const { return FHandle; }
  void SetHandle(HDC value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  TPen* Pen() const { return FPen.get(); }
  void SetPen(TPen* value) { FPen->Assign(value); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetBrush(TBrush* value) { FBrush->Assign(value); }

  TPoint PenPos() const;
  void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void Rectangle(int x1, int y1, int x2, int y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void Ellipse(int x1, int y1, int x2, int y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
  void Polygon(const std::vector<TPoint>& points);
  void Polyline(const std::vector<TPoint>& points);
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);
  void TextOut(int x, int y, const String& text);
  // Draws text clipped to r at (x, y) (the classic form).
  void TextRect(const TRect& r, int x, int y, const String& text);
  // Lays text out in r by the format; with tfCalcRect r receives the size and nothing is drawn.
  void TextRect(TRect& r, String& text, TTextFormat format);
  void TextRect(TRect r, const String& text, TTextFormat format);
  int TextWidth(const String& text);
  int TextHeight(const String& text);
  TSize TextExtent(const String& text);
  void Draw(int x, int y, TGraphic* graphic);
  void StretchDraw(const TRect& r, TGraphic* graphic);
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);

  TColor Pixels(int x, int y);
  void SetPixels(int x, int y, TColor value);
  // The clip box in logical coordinates (empty without a handle).
  TRect ClipRect() const;

  void Lock() { ++FLockCount; }
  void Unlock() { if (FLockCount > 0) --FLockCount; }
  [[nodiscard]] bool TryLock();
  int LockCount() const { return FLockCount; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Makes sure a DC exists (owners with their own DC override it).
  virtual void CreateHandle() {}
  // Selects the font, pen and brush into the DC and sets colours and modes.
  void RequiredState(bool font, bool pen, bool brush);
  void Changing();
  void Changed();

 private:
  HDC FHandle = nullptr;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  int FLockCount = 0;
};

// ---------------------------------------------------------------------------
// Pictures.
class TGraphic : public TPersistent {
 public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  bool Modified() const { return FModified; }
  void SetModified(bool value);

  // Draws the picture stretched into r of the canvas.
  virtual void Draw(TCanvas* canvas, const TRect& r) = 0;
  virtual void LoadFromStream(TStream* stream) = 0;
  virtual void SaveToStream(TStream* stream) = 0;
  virtual void LoadFromFile(const String& fileName);
  virtual void SaveToFile(const String& fileName);
  // The picture as 32-bit pixels (a copy), for image lists and converters.
  virtual void AssignToBitmap32(TBitmap32& target) const = 0;

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  bool FTransparent = false;
  bool FModified = false;
};

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode : uint8_t { tmAuto, tmFixed };
enum TAlphaFormat : uint8_t { afIgnored, afDefined, afPremultiplied };

class TBitmapCanvas;

// A bitmap of 32-bit pixels with a canvas. PixelFormat says how it is saved
// (24 or 32 bits) and whether its alpha counts when drawn (pf32bit with
// AlphaFormat afDefined). ScanLine gives rows of 32-bit TColor32 pixels.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height);
  ~TBitmap() override;
  void Assign(TPersistent* source) override;

  bool Empty() const override { return FBits->Empty(); }
  int Width() const override { return FBits->Width(); }
  int Height() const override { return FBits->Height(); }
  void SetWidth(int value) override { SetSize(value, Height()); }
  void SetHeight(int value) override { SetSize(Width(), value); }
  // Resizes keeping the pixels that still fit; new pixels are white (opaque).
  void SetSize(int width, int height);

  TPixelFormat PixelFormat() const { return FPixelFormat; }
  void SetPixelFormat(TPixelFormat value);
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat value);
  TColor32* ScanLine(int row);
  TCanvas* Canvas();

  TColor TransparentColor() const;
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return FTransparentMode; }
  void SetTransparentMode(TTransparentMode value);

  TBitmap32& Bitmap32() { return *FBits; }
  const TBitmap32& Bitmap32() const { return *FBits; }

  void Draw(TCanvas* canvas, const TRect& r) override;
  // BMP: 24 bits, or 32 with alpha for pf32bit.
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  void AssignToBitmap32(TBitmap32& target) const override;

 private:
  std::unique_ptr<TBitmap32> FBits;
  std::unique_ptr<TBitmapCanvas> FCanvas;
  TPixelFormat FPixelFormat = pfDevice;
  TAlphaFormat FAlphaFormat = afIgnored;
  TTransparentMode FTransparentMode = tmAuto;
  TColor FTransparentColor = clDefault;
};

// A PNG picture; drawn with its alpha.
class TPngImage : public TGraphic {
 public:
  TPngImage();
  ~TPngImage() override;
  void Assign(TPersistent* source) override;
  bool Empty() const override { return FBits->Empty(); }
  int Width() const override { return FBits->Width(); }
  int Height() const override { return FBits->Height(); }
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  void Draw(TCanvas* canvas, const TRect& r) override;
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  void AssignToBitmap32(TBitmap32& target) const override;
  TBitmap32& Bitmap32() { return *FBits; }

 private:
  std::unique_ptr<TBitmap32> FBits;
};

// A JPEG picture; opaque.
class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  void Assign(TPersistent* source) override;
  bool Empty() const override { return FBits->Empty(); }
  int Width() const override { return FBits->Width(); }
  int Height() const override { return FBits->Height(); }
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  int CompressionQuality() const { return FQuality; }
  void SetCompressionQuality(int value) { FQuality = value; }
  void Draw(TCanvas* canvas, const TRect& r) override;
  void LoadFromStream(TStream* stream) override;
  void SaveToStream(TStream* stream) override;
  void AssignToBitmap32(TBitmap32& target) const override;
  TBitmap32& Bitmap32() { return *FBits; }

 private:
  std::unique_ptr<TBitmap32> FBits;
  int FQuality = 90;
};

// Holds one graphic of any kind; files are read and written by extension
// (.bmp, .png, .jpg/.jpeg, .ico/.cur).
class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  void Assign(TPersistent* source) override;

  TGraphic* Graphic() const { return FGraphic.get(); }
  // Copies value (nullptr clears).
  void SetGraphic(TGraphic* value);
  // The graphic as a TBitmap; replaces another kind of graphic by an empty bitmap.
  TBitmap* Bitmap();
  int Width() const { return FGraphic ? FGraphic->Width() : 0; }
  int Height() const { return FGraphic ? FGraphic->Height() : 0; }

  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName);

  TNotifyEvent OnChange;

 private:
  void Changed(TObject* sender);
  void Adopt(std::unique_ptr<TGraphic> graphic);
  std::unique_ptr<TGraphic> FGraphic;
};

// A graphic of the kind a file extension names; EInvalidGraphic for others.
std::unique_ptr<TGraphic> CreateGraphicForFile(const String& fileName);

// Paints through a canvas: locks `canvas`, lends it `dc` with `font` and the
// brush colour `color`, runs `paint`, then takes the DC back and unlocks the
// canvas, also when `paint` throws. Controls and forms paint this way.
void PaintThroughCanvas(TCanvas& canvas, HDC dc, TFont* font, TColor color, const std::function<void()>& paint);

}  // namespace qx
