// TBitmap32: a 32-bit bitmap of non-premultiplied ARGB pixels (TColor32, blue
// first in memory, rows top to bottom without padding) with the settings that
// say how it is drawn onto other bitmaps: draw mode, combine mode, master
// alpha, outer colour and resampler. Also carries a font for its text methods
// and an attachment slot where the window system hangs a device context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Blend.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/FontDesc.h"
#include "platform/gfx/Resampler.h"
#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

namespace detail {

// Pixel memory of a bitmap, or of an image being decoded for one: zeroed
// pixels from calloc, so the system hands out zero pages and a large buffer
// costs only the pages that are written. Copies copy the pixels (into the
// memory already there when the sizes match).
class TPixelBuffer {
 public:
  TPixelBuffer() = default;
  // `count` zero pixels; throws std::bad_alloc when the memory is not there.
  explicit TPixelBuffer(size_t count);
  TPixelBuffer(const TPixelBuffer& other);
  TPixelBuffer& operator=(const TPixelBuffer& other);
  TPixelBuffer(TPixelBuffer&& other) noexcept { swap(other); }
  TPixelBuffer& operator=(TPixelBuffer&& other) noexcept;
  ~TPixelBuffer();

  TColor32* data() { return FData; }
  const TColor32* data() const { return FData; }
  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  TColor32* begin() { return FData; }
  TColor32* end() { return FData + FSize; }
  const TColor32* begin() const { return FData; }
  const TColor32* end() const { return FData + FSize; }
  void swap(TPixelBuffer& other) noexcept;

 private:
  TColor32* FData = nullptr;
  size_t FSize = 0;
};

}  // namespace detail

// Something another layer keeps on a bitmap (a device context over its pixels).
// It lives as long as the bitmap or until replaced, and hears about new sizes.
struct TBitmapAttachment {
  virtual ~TBitmapAttachment();
  virtual void BitmapResized(TBitmap32& /*Bitmap*/) {}
};

// dmCustom: combines source pixel F into destination pixel B; M is the source's MasterAlpha.
using TPixelCombineEvent = std::function<void(TColor32 F, TColor32& B, TColor32 M)>;
using TBitmapChangeEvent = std::function<void(TBitmap32& Sender)>;

// Names for streaming ("dmOpaque", "dmBlend", "dmCustom"; "cmBlend", "cmMerge").
String DrawModeName(TDrawMode mode);
// Returns false and leaves `mode` as it is for an unknown name.
bool DrawModeFromName(const String& name, TDrawMode& mode);
String CombineModeName(TCombineMode mode);
bool CombineModeFromName(const String& name, TCombineMode& mode);

class TBitmap32 {
 public:
  TBitmap32();
  TBitmap32(int width, int height);
  ~TBitmap32();
  TBitmap32(const TBitmap32&) = delete;
  TBitmap32& operator=(const TBitmap32&) = delete;
  // Moving takes the value: size, pixels, clip rectangle and the settings that
  // Assign copies; the source is left an empty 0 x 0 bitmap with default
  // settings. The events, the update bracket and the attachment stay with
  // their object and never move: a device context the window system hung on
  // either bitmap goes on drawing on that object (the source's now empty), so
  // no attachment is left pointing at a bitmap it does not belong to. Both
  // attachments hear the new size and both bitmaps raise OnChange.
  TBitmap32(TBitmap32&& other);
  TBitmap32& operator=(TBitmap32&& other);

  // --- size and pixels
  // New size; the pixels are undefined (set to 0) afterwards. Zero or negative
  // sides give an empty 0 x 0 bitmap. Returns whether the size changed.
  bool SetSize(int width, int height);
  bool SetSizeFrom(const TBitmap32& other) { return SetSize(other.Width(), other.Height()); }
  // New size and content at once: `pixels` holds width * height pixels, rows
  // top to bottom (an empty buffer with a zero or negative side gives an empty
  // bitmap). A new size takes the buffer over without copying it, so the image
  // codecs decode into one and hand it over once the whole file was read; at
  // the same size the pixels are copied into the bitmap's memory, which stays
  // where it is. One change notice. Throws qx::Exception when the buffer does
  // not hold width * height pixels or the size is too large.
  void AssignPixels(int width, int height, detail::TPixelBuffer&& pixels);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }
  TRect BoundsRect() const { return {0, 0, FWidth, FHeight}; }
  // Width * Height pixels, row after row; nullptr when empty.
  TColor32* Bits() { return FBits.empty() ? nullptr : FBits.data(); }
  const TColor32* Bits() const { return FBits.empty() ? nullptr : FBits.data(); }
  // Row y (unchecked).
  TColor32* ScanLine(int y) { return FBits.data() + size_t(y) * size_t(FWidth); }
  const TColor32* ScanLine(int y) const { return FBits.data() + size_t(y) * size_t(FWidth); }
  TColor32* PixelPtr(int x, int y) { return ScanLine(y) + x; }

  // Unchecked pixel access (the caller keeps x, y inside the bitmap).
  TColor32 Pixel(int x, int y) const { return ScanLine(y)[x]; }
  void SetPixel(int x, int y, TColor32 value) { ScanLine(y)[x] = value; }
  // Checked: outside the bitmap the getter gives OuterColor; the setter
  // writes only inside ClipRect.
  TColor32 PixelS(int x, int y) const;
  void SetPixelS(int x, int y, TColor32 value);
  // Blended by this bitmap's CombineMode (master alpha is not applied);
  // SetPixelT is unchecked, SetPixelTS clips to ClipRect.
  void SetPixelT(int x, int y, TColor32 value);
  void SetPixelTS(int x, int y, TColor32 value);

  // Every pixel becomes `color` (ClipRect is ignored).
  void Clear(TColor32 color = 0);
  // Sets the alpha of every pixel, keeping the colour.
  void ResetAlpha(uint8_t alpha = 0xFF);

  // --- rectangles (right and bottom exclusive)
  // FillRect clips to the bitmap, FillRectS to ClipRect; the T forms blend
  // `value` by the CombineMode.
  void FillRect(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectS(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectS(const TRect& r, TColor32 value) { FillRectS(r.Left, r.Top, r.Right, r.Bottom, value); }
  void FillRectT(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectTS(int x1, int y1, int x2, int y2, TColor32 value);
  void FillRectTS(const TRect& r, TColor32 value) { FillRectTS(r.Left, r.Top, r.Right, r.Bottom, value); }
  // The one-pixel outline just inside the rectangle, clipped to ClipRect.
  void FrameRectS(int x1, int y1, int x2, int y2, TColor32 value);
  void FrameRectS(const TRect& r, TColor32 value) { FrameRectS(r.Left, r.Top, r.Right, r.Bottom, value); }
  void FrameRectTS(int x1, int y1, int x2, int y2, TColor32 value);
  void FrameRectTS(const TRect& r, TColor32 value) { FrameRectTS(r.Left, r.Top, r.Right, r.Bottom, value); }

  // --- lines: the end point is excluded unless L is true. The plain forms clip
  // to the bitmap, the S forms to ClipRect; the T forms blend by the CombineMode.
  void HorzLine(int x1, int y, int x2, TColor32 value);
  void HorzLineS(int x1, int y, int x2, TColor32 value);
  void HorzLineT(int x1, int y, int x2, TColor32 value);
  void HorzLineTS(int x1, int y, int x2, TColor32 value);
  void VertLine(int x, int y1, int y2, TColor32 value);
  void VertLineS(int x, int y1, int y2, TColor32 value);
  void VertLineT(int x, int y1, int y2, TColor32 value);
  void VertLineTS(int x, int y1, int y2, TColor32 value);
  void Line(int x1, int y1, int x2, int y2, TColor32 value, bool L = false);
  void LineS(int x1, int y1, int x2, int y2, TColor32 value, bool L = false);
  void LineT(int x1, int y1, int x2, int y2, TColor32 value, bool L = false);
  void LineTS(int x1, int y1, int x2, int y2, TColor32 value, bool L = false);

  // --- drawing this bitmap's pixels into another, by THIS bitmap's DrawMode,
  // CombineMode and MasterAlpha, stretched through its Resampler when the
  // rectangles differ in size; clipped to Dst's ClipRect.
  void DrawTo(TBitmap32& Dst) const { DrawTo(Dst, 0, 0); }
  void DrawTo(TBitmap32& Dst, int dstX, int dstY) const;
  void DrawTo(TBitmap32& Dst, int dstX, int dstY, const TRect& SrcRect) const;
  void DrawTo(TBitmap32& Dst, const TRect& DstRect) const { DrawTo(Dst, DstRect, BoundsRect()); }
  void DrawTo(TBitmap32& Dst, const TRect& DstRect, const TRect& SrcRect) const;
  // The same seen from the destination: Src is drawn into this bitmap.
  void Draw(int dstX, int dstY, const TBitmap32& Src) { Src.DrawTo(*this, dstX, dstY); }
  void Draw(int dstX, int dstY, const TRect& SrcRect, const TBitmap32& Src) { Src.DrawTo(*this, dstX, dstY, SrcRect); }
  void Draw(const TRect& DstRect, const TRect& SrcRect, const TBitmap32& Src) { Src.DrawTo(*this, DstRect, SrcRect); }

  // Puts one source pixel onto a destination pixel by this bitmap's settings.
  void CombinePixel(TColor32 F, TColor32& B) const;
  // Puts a row of source pixels onto a destination row by this bitmap's settings.
  void CombineRow(const TColor32* src, TColor32* dst, int count) const;

  // --- settings
  TDrawMode DrawMode() const { return FDrawMode; }
  void SetDrawMode(TDrawMode value);
  TCombineMode CombineMode() const { return FCombineMode; }
  void SetCombineMode(TCombineMode value);
  uint8_t MasterAlpha() const { return FMasterAlpha; }
  void SetMasterAlpha(uint8_t value);
  // What checked reads outside the bitmap give.
  TColor32 OuterColor() const { return FOuterColor; }
  void SetOuterColor(TColor32 value);
  const TPixelCombineEvent& OnPixelCombine() const { return FOnPixelCombine; }
  void SetOnPixelCombine(TPixelCombineEvent handler) { FOnPixelCombine = std::move(handler); }

  // The resampler (never null; a TNearestResampler by default).
  TCustomResampler& Resampler() const { return *FResampler; }
  // Takes ownership; null restores the default.
  void SetResampler(std::unique_ptr<TCustomResampler> resampler);
  String ResamplerClassName() const { return FResampler->ClassName(); }
  // Raises EResamplerError for an unknown name (the resampler is kept then).
  void SetResamplerClassName(const String& className);

  // Writes of the S and T forms stay inside it; always inside the bitmap.
  const TRect& ClipRect() const { return FClipRect; }
  void SetClipRect(const TRect& value);
  void ResetClipRect() { SetClipRect(BoundsRect()); }

  // --- copies
  // Size, pixels and settings (not the events nor the attachment).
  void Assign(const TBitmap32& Src);
  // Settings only: draw mode, combine mode, master alpha, outer colour,
  // resampler (a clone), the custom combine handler and the font.
  void CopyPropertiesTo(TBitmap32& Dst) const;

  // --- change notification: every drawing method calls Changed(); inside
  // BeginUpdate/EndUpdate the changes collapse into one OnChange at the last EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void Changed();
  int UpdateCount() const { return FUpdateCount; }
  const TBitmapChangeEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TBitmapChangeEvent handler) { FOnChange = std::move(handler); }

  // --- text (Bitmap32Text.cpp): drawn in Font(), clipped to ClipRect.
  TFontDesc& Font() { return FFont; }
  const TFontDesc& Font() const { return FFont; }
  void SetFont(const TFontDesc& value) { FFont = value; }
  void Textout(int X, int Y, const String& Text);
  void Textout(int X, int Y, const TRect& ClipRect, const String& Text);
  void Textout(TRect& DstRect, unsigned Flags, const String& Text);
  void RenderText(int X, int Y, const String& Text, int AALevel, TColor32 Color);
  int TextWidth(const String& Text);
  int TextHeight(const String& Text);
  TSize TextExtent(const String& Text);

  // --- the window system's slot
  TBitmapAttachment* Attachment() const { return FAttachment.get(); }
  void SetAttachment(std::unique_ptr<TBitmapAttachment> attachment) { FAttachment = std::move(attachment); }

 private:
  void HorzRun(int x1, int y, int x2, TColor32 value, const TRect& clip, bool blend);
  void VertRun(int x, int y1, int y2, TColor32 value, const TRect& clip, bool blend);
  void FillArea(int x1, int y1, int x2, int y2, TColor32 value, const TRect& clip, bool blend);
  void LineImpl(int x1, int y1, int x2, int y2, TColor32 value, bool L, const TRect& clip, bool blend);
  // Exchanges what a move carries (size, pixels, clip and settings).
  void SwapValue(TBitmap32& other) noexcept;
  // Tells the attachment and OnChange that a move changed the value.
  void MovedValue();

  int FWidth = 0;
  int FHeight = 0;
  detail::TPixelBuffer FBits;
  TRect FClipRect;
  TDrawMode FDrawMode = dmOpaque;
  TCombineMode FCombineMode = cmBlend;
  uint8_t FMasterAlpha = 0xFF;
  TColor32 FOuterColor = 0;
  std::unique_ptr<TCustomResampler> FResampler = std::make_unique<TNearestResampler>();
  TPixelCombineEvent FOnPixelCombine;
  int FUpdateCount = 0;
  bool FChangedInUpdate = false;
  TBitmapChangeEvent FOnChange;
  TFontDesc FFont;
  std::unique_ptr<TBitmapAttachment> FAttachment;
};

}  // namespace qx
