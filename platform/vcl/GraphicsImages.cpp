// TGraphic, TBitmap, TPngImage, TJPEGImage and TPicture.
#include <cstring>

#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/ImageLoader.h"
#include "platform/gfx/JpegCodec.h"
#include "platform/gfx/PngCodec.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Icon.h"

namespace qx {

// The canvas of a TBitmap: the device-context view of its pixels.
class TBitmapCanvas : public TCanvas {
 public:
  // Keeps a reference to the owning bitmap's pixels; TBitmap destroys its canvas before its
  // pixels, which keeps this reference valid.
  explicit TBitmapCanvas(TBitmap32& bits) : FBits(bits) {}

 protected:
  // The DC is made on first drawing through TCanvas's CreateHandle hook, and BitmapDC gives a DC
  // over these pixels.
  void CreateHandle() override { SetHandle(BitmapDC(FBits)); }

 private:
  TBitmap32& FBits;
};

namespace {

// Four bytes a pixel, with width times height computed in size_t; an empty source leaves dst at
// its zero size.
void CopyInto(TBitmap32& dst, const TBitmap32& src) {
  dst.SetSize(src.Width(), src.Height());
  if (!src.Empty()) std::memcpy(dst.Bits(), src.Bits(), size_t(src.Width()) * size_t(src.Height()) * 4);
}

// A null stream is an invalid graphic; otherwise all the bytes left in the stream are read.
std::vector<uint8_t> ReadRest(TStream* stream) {
  if (!stream) throw EInvalidGraphic("No stream to read a picture from");
  return stream->ReadAll();
}

void WriteAll(TStream* stream, const std::vector<uint8_t>& bytes) {
  if (!stream) throw EInvalidGraphic("No stream to write a picture to");
  stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

// Draws bits into r of the canvas: blended by alpha, or copied.
void DrawBits(TCanvas* canvas, const TRect& r, TBitmap32& bits, bool alpha) {
  // No canvas, no DC or no pixels draws nothing; both branches stretch the whole source into r.
  if (!canvas || !canvas->Handle() || bits.Empty()) return;
  HDC src = BitmapDC(bits);
  if (alpha) {
    BLENDFUNCTION bf;
    bf.AlphaFormat = AC_SRC_ALPHA;
    AlphaBlend(canvas->Handle(), r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, bits.Width(), bits.Height(), bf);
  } else {
    StretchBlt(canvas->Handle(), r.Left, r.Top, r.Width(), r.Height(), src, 0, 0, bits.Width(), bits.Height(),
               SRCCOPY);
  }
}

// Negative sizes become 0. The old pixels are set aside, the bitmap is refilled white, then the
// overlap is copied row by row: going from 4x4 to 6x3 keeps the top 3 rows of 4 pixels and fills
// columns 4 and 5 white.
void ResizeKeeping(TBitmap32& bits, int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == bits.Width() && height == bits.Height()) return;
  TBitmap32 old;
  CopyInto(old, bits);
  bits.SetSize(width, height);
  bits.Clear(clWhite32);
  int w = std::min(width, old.Width()), h = std::min(height, old.Height());
  for (int y = 0; y < h; ++y) std::memcpy(bits.ScanLine(y), old.ScanLine(y), size_t(w) * 4);
}

}  // namespace

// --- TGraphic

void TGraphic::SetTransparent(bool value) {
  if (value == FTransparent) return;
  FTransparent = value;
  Changed();
}

// Clearing the flag is silent; only setting it notifies.
void TGraphic::SetModified(bool value) {
  FModified = value;
  if (value && OnChange) OnChange(this);
}

// Every change marks the picture modified before notifying, so a handler already sees Modified()
// true.
void TGraphic::Changed() {
  FModified = true;
  if (OnChange) OnChange(this);
}

// The subclass's stream reader decides the format; the file name's extension plays no part.
void TGraphic::LoadFromFile(const String& fileName) {
  TFileStream stream(fileName, fmOpenRead);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& fileName) {
  TFileStream stream(fileName, fmCreate);
  SaveToStream(&stream);
}

// --- TBitmap

TBitmap::TBitmap() : FBits(std::make_unique<TBitmap32>()) {}

TBitmap::TBitmap(int width, int height) : TBitmap() { SetSize(width, height); }

// The canvas goes first because TBitmapCanvas holds a reference to *FBits.
TBitmap::~TBitmap() {
  FCanvas.reset();
  FBits.reset();
}

// Three cases: another TBitmap copies its pixels and every format and transparency setting; any
// other graphic hands over 32-bit pixels, with the alpha counted only for PNG; null empties the
// bitmap.
void TBitmap::Assign(TPersistent* source) {
  if (auto* b = dynamic_cast<TBitmap*>(source)) {
    CopyInto(*FBits, *b->FBits);
    FPixelFormat = b->FPixelFormat;
    FAlphaFormat = b->FAlphaFormat;
    FTransparent = b->FTransparent;
    FTransparentMode = b->FTransparentMode;
    FTransparentColor = b->FTransparentColor;
    Changed();
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    g->AssignToBitmap32(*FBits);
    FPixelFormat = pf32bit;
    FAlphaFormat = dynamic_cast<TPngImage*>(g) ? afDefined : afIgnored;
    Changed();
    return;
  }
  if (!source) {
    FBits->SetSize(0, 0);
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

// The same size returns without Changed.
void TBitmap::SetSize(int width, int height) {
  if (width == Width() && height == Height()) return;
  ResizeKeeping(*FBits, width, height);
  Changed();
}

// Leaving pf32bit makes every pixel opaque, so switching back to pf32bit later does not bring the
// old alpha back.
void TBitmap::SetPixelFormat(TPixelFormat value) {
  if (value == FPixelFormat) return;
  FPixelFormat = value;
  if (value != pf32bit) FBits->ResetAlpha(0xFF);
  Changed();
}

void TBitmap::SetAlphaFormat(TAlphaFormat value) {
  if (value == FAlphaFormat) return;
  FAlphaFormat = value;
  Changed();
}

// Throws rather than returning null; rows run from 0 to Height() - 1, each holding Width() pixels.
TColor32* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= Height()) throw EInvalidGraphic("Scan line index out of range");
  return FBits->ScanLine(row);
}

// Created on first use; drawing through it sets FModified directly and does not fire the bitmap's
// OnChange.
TCanvas* TBitmap::Canvas() {
  if (!FCanvas) {
    FCanvas = std::make_unique<TBitmapCanvas>(*FBits);
    FCanvas->OnChange = [this](TObject*) { FModified = true; };
  }
  return FCanvas.get();
}

// tmFixed with a real colour returns that colour; otherwise the pixel in column 0 of the last row
// decides, e.g. Pixel(0, 9) of a 10x10 bitmap. An empty bitmap gives clDefault.
TColor TBitmap::TransparentColor() const {
  if (FTransparentMode == tmFixed && FTransparentColor != clDefault) return FTransparentColor;
  if (FBits->Empty()) return clDefault;
  return WinColor(FBits->Pixel(0, FBits->Height() - 1));
}

// clDefault switches back to automatic mode; any other colour fixes it.
void TBitmap::SetTransparentColor(TColor value) {
  if (value == FTransparentColor) return;
  FTransparentColor = value;
  FTransparentMode = value == clDefault ? tmAuto : tmFixed;
  Changed();
}

// Switching to tmFixed freezes the colour now in effect, so later pixel changes no longer move it.
void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == FTransparentMode) return;
  if (value == tmAuto) FTransparentColor = clDefault;
  else FTransparentColor = TransparentColor();
  FTransparentMode = value;
  Changed();
}

// Transparent drawing hides the pixels of the transparent colour and ignores alpha; otherwise
// alpha blends only for pf32bit with defined or premultiplied alpha.
void TBitmap::Draw(TCanvas* canvas, const TRect& r) {
  if (!canvas || !canvas->Handle() || Empty()) return;
  if (FTransparent) {
    TransparentBlt(canvas->Handle(), r.Left, r.Top, r.Width(), r.Height(), BitmapDC(*FBits), 0, 0, Width(),
                   Height(), UINT(ColorToRGB(TransparentColor()) & 0xFFFFFF));
    return;
  }
  DrawBits(canvas, r, *FBits, FPixelFormat == pf32bit && FAlphaFormat != afIgnored);
}

// Decodes into a separate bitmap first, so a bad file leaves the current pixels and formats as
// they were, and the codec's error comes out as EInvalidGraphic.
void TBitmap::LoadFromStream(TStream* stream) {
  std::vector<uint8_t> bytes = ReadRest(stream);
  TBitmap32 loaded;
  TBmpInfo info;
  try {
    info = LoadBmpFromMemory(bytes.data(), bytes.size(), loaded);
  } catch (const EImageError& e) {
    throw EInvalidGraphic(e.Message());
  }
  CopyInto(*FBits, loaded);
  FPixelFormat = info.BitsPerPixel == 32 ? pf32bit : pf24bit;
  FAlphaFormat = info.HasAlpha ? afDefined : afIgnored;
  Changed();
}

void TBitmap::SaveToStream(TStream* stream) {
  if (Empty()) throw EInvalidGraphic("Cannot save an empty bitmap");
  // pf32bit saves 32 bits; every other format saves 24.
  WriteAll(stream, SaveBmpToMemory(*FBits, FPixelFormat == pf32bit ? 32 : 24));
}

void TBitmap::AssignToBitmap32(TBitmap32& target) const {
  CopyInto(target, *FBits);
  // Alpha is made opaque unless it counts for drawing, so a 24-bit or afIgnored bitmap hands on no
  // stray alpha.
  if (FPixelFormat != pf32bit || FAlphaFormat == afIgnored) target.ResetAlpha(0xFF);
}

// --- TPngImage

TPngImage::TPngImage() : FBits(std::make_unique<TBitmap32>()) {}
TPngImage::~TPngImage() = default;

// Takes any graphic's pixels, alpha included; anything that is not a graphic, null included, goes
// to the base Assign.
void TPngImage::Assign(TPersistent* source) {
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    g->AssignToBitmap32(*FBits);
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TPngImage::SetWidth(int value) {
  ResizeKeeping(*FBits, value, Height());
  Changed();
}

void TPngImage::SetHeight(int value) {
  ResizeKeeping(*FBits, Width(), value);
  Changed();
}

// Always alpha-blended.
void TPngImage::Draw(TCanvas* canvas, const TRect& r) { DrawBits(canvas, r, *FBits, true); }

void TPngImage::LoadFromStream(TStream* stream) {
  std::vector<uint8_t> bytes = ReadRest(stream);
  TBitmap32 loaded;
  try {
    LoadPngFromMemory(bytes.data(), bytes.size(), loaded);
  } catch (const EImageError& e) {
    throw EInvalidGraphic(e.Message());
  }
  CopyInto(*FBits, loaded);
  Changed();
}

void TPngImage::SaveToStream(TStream* stream) {
  if (Empty()) throw EInvalidGraphic("Cannot save an empty picture");
  WriteAll(stream, SavePngToMemory(*FBits));
}

void TPngImage::AssignToBitmap32(TBitmap32& target) const { CopyInto(target, *FBits); }

// --- TJPEGImage

TJPEGImage::TJPEGImage() : FBits(std::make_unique<TBitmap32>()) {}
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(TPersistent* source) {
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    g->AssignToBitmap32(*FBits);
    // JPEG keeps no alpha, so pixels from a PNG or a 32-bit bitmap are made opaque.
    FBits->ResetAlpha(0xFF);
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TJPEGImage::SetWidth(int value) {
  ResizeKeeping(*FBits, value, Height());
  Changed();
}

void TJPEGImage::SetHeight(int value) {
  ResizeKeeping(*FBits, Width(), value);
  Changed();
}

// Copied and never blended.
void TJPEGImage::Draw(TCanvas* canvas, const TRect& r) { DrawBits(canvas, r, *FBits, false); }

void TJPEGImage::LoadFromStream(TStream* stream) {
  std::vector<uint8_t> bytes = ReadRest(stream);
  TBitmap32 loaded;
  try {
    LoadJpegFromMemory(bytes.data(), bytes.size(), loaded);
  } catch (const EImageError& e) {
    throw EInvalidGraphic(e.Message());
  }
  CopyInto(*FBits, loaded);
  Changed();
}

void TJPEGImage::SaveToStream(TStream* stream) {
  if (Empty()) throw EInvalidGraphic("Cannot save an empty picture");
  // FQuality, 90 unless changed, goes to the encoder as it is.
  TJpegSaveOptions options;
  options.Quality = FQuality;
  WriteAll(stream, SaveJpegToMemory(*FBits, options));
}

void TJPEGImage::AssignToBitmap32(TBitmap32& target) const { CopyInto(target, *FBits); }

// --- TPicture

std::unique_ptr<TGraphic> CreateGraphicForFile(const String& fileName) {
  // Format detection by name covers BMP, PNG and JPEG; icons and cursors are matched here by
  // extension without regard to case, so "A.ICO" works. Anything else throws with the extension in
  // the message.
  switch (ImageFormatFromFileName(fileName)) {
    case TImageFormat::Bmp: return std::make_unique<TBitmap>();
    case TImageFormat::Png: return std::make_unique<TPngImage>();
    case TImageFormat::Jpeg: return std::make_unique<TJPEGImage>();
    default: break;
  }
  String ext = ExtractFileExt(fileName);
  if (SameText(ext, u".ico") || SameText(ext, u".cur")) return std::make_unique<TIcon>();
  throw EInvalidGraphic(u"Unknown picture file extension (" + ext + u")");
}

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::Changed(TObject*) {
  if (OnChange) OnChange(this);
}

// Replacing the graphic destroys the previous one, and the new one's changes are forwarded to the
// picture's OnChange; Adopt notifies even for null.
void TPicture::Adopt(std::unique_ptr<TGraphic> graphic) {
  FGraphic = std::move(graphic);
  if (FGraphic) FGraphic->OnChange = [this](TObject* s) { Changed(s); };
  Changed(this);
}

void TPicture::Assign(TPersistent* source) {
  if (!source) {
    Adopt(nullptr);
    return;
  }
  // Another picture's graphic is copied through SetGraphic, not shared.
  if (auto* p = dynamic_cast<TPicture*>(source)) {
    SetGraphic(p->Graphic());
    return;
  }
  if (auto* g = dynamic_cast<TGraphic*>(source)) {
    SetGraphic(g);
    return;
  }
  TPersistent::Assign(source);
}

void TPicture::SetGraphic(TGraphic* value) {
  if (!value) {
    Adopt(nullptr);
    return;
  }
  std::unique_ptr<TGraphic> copy;
  // The copy's type follows the source (PNG, JPEG or icon); anything else, a TBitmap included,
  // becomes a TBitmap filled through Assign.
  if (dynamic_cast<TPngImage*>(value)) copy = std::make_unique<TPngImage>();
  else if (dynamic_cast<TJPEGImage*>(value)) copy = std::make_unique<TJPEGImage>();
  else if (dynamic_cast<TIcon*>(value)) copy = std::make_unique<TIcon>();
  else copy = std::make_unique<TBitmap>();
  copy->Assign(value);
  Adopt(std::move(copy));
}

// A graphic of another kind is discarded with its pixels; an empty picture also gets a new empty
// bitmap, and OnChange fires.
TBitmap* TPicture::Bitmap() {
  if (auto* b = dynamic_cast<TBitmap*>(FGraphic.get())) return b;
  Adopt(std::make_unique<TBitmap>());
  return static_cast<TBitmap*>(FGraphic.get());
}

// The file is loaded before adoption, so a failed load leaves the current graphic in place.
void TPicture::LoadFromFile(const String& fileName) {
  std::unique_ptr<TGraphic> g = CreateGraphicForFile(fileName);
  g->LoadFromFile(fileName);
  Adopt(std::move(g));
}

void TPicture::SaveToFile(const String& fileName) {
  // The graphic saves in its own format, whatever extension fileName has.
  if (!FGraphic) throw EInvalidGraphic("The picture is empty");
  FGraphic->SaveToFile(fileName);
}

}  // namespace qx
