// Resamplers: how a bitmap's pixels are read between and beyond pixel centres
// when it is stretched or transformed. Nearest, linear and draft resamplers,
// and the registry that creates one by class name (the name is what streams).
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Color.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

// What a sample near or beyond the edge of the source sees.
enum TPixelAccessMode : uint8_t {
  pamSafe,         // outside pixels repeat the nearest edge pixel
  pamTransparent,  // outside pixels count as fully transparent (soft, fading edges)
};

// Receives one produced row of a stretch: `count` pixels for the destination
// row `y` starting at column `x`.
using TRowSink = std::function<void(int x, int y, const TColor32* pixels, int count)>;

// An unknown resampler class name.
class EResamplerError : public Exception {
 public:
  using Exception::Exception;
};

class TCustomResampler {
 public:
  virtual ~TCustomResampler() = default;

  virtual String ClassName() const = 0;
  virtual std::unique_ptr<TCustomResampler> Clone() const = 0;

  TPixelAccessMode PixelAccessMode() const { return FPixelAccessMode; }
  void SetPixelAccessMode(TPixelAccessMode mode) { FPixelAccessMode = mode; }

  // The colour of Src at a real position; pixel centres lie at integer
  // coordinates, so (0, 0) is the centre of the top-left pixel.
  virtual TColor32 GetSample(const TBitmap32& Src, double X, double Y) const = 0;

  // Samples `count` points starting at (X, Y) and stepping by (DX, DY).
  virtual void SampleRow(const TBitmap32& Src, double X, double Y, double DX, double DY, TColor32* out,
                         int count) const;

  // Maps SrcRect (inside Src) onto DstRect and produces the rows of
  // DstRect clipped by DstClip, each handed to Sink. Destination pixel centre
  // (x + 0.5) maps to source position SrcRect.Left + (x + 0.5 - DstRect.Left) * sw / dw.
  virtual void Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect, const TRect& DstClip,
                       const TRowSink& Sink) const;

 protected:
  TPixelAccessMode FPixelAccessMode = pamSafe;
};

// The pixel whose area holds the sample point. The default of every bitmap.
class TNearestResampler : public TCustomResampler {
 public:
  String ClassName() const override { return u"TNearestResampler"; }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TNearestResampler>(*this); }
  TColor32 GetSample(const TBitmap32& Src, double X, double Y) const override;
  void Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect, const TRect& DstClip,
               const TRowSink& Sink) const override;
};

// Bilinear interpolation of the four surrounding pixels, weighted by their
// alpha so that transparent pixels lend no colour.
class TLinearResampler : public TCustomResampler {
 public:
  TLinearResampler() = default;
  explicit TLinearResampler(TPixelAccessMode mode) { FPixelAccessMode = mode; }
  String ClassName() const override { return u"TLinearResampler"; }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TLinearResampler>(*this); }
  TColor32 GetSample(const TBitmap32& Src, double X, double Y) const override;
  void Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect, const TRect& DstClip,
               const TRowSink& Sink) const override;
};

// Fast approximation: linear when enlarging, a box average of the covered
// source pixels when reducing.
class TDraftResampler : public TLinearResampler {
 public:
  String ClassName() const override { return u"TDraftResampler"; }
  std::unique_ptr<TCustomResampler> Clone() const override { return std::make_unique<TDraftResampler>(*this); }
  void Stretch(const TBitmap32& Src, const TRect& SrcRect, const TRect& DstRect, const TRect& DstClip,
               const TRowSink& Sink) const override;
};

// --- registry of resampler classes by name

using TResamplerFactory = std::function<std::unique_ptr<TCustomResampler>()>;

// Adds or replaces a class. The three built-in classes are always registered.
void RegisterResampler(const String& className, TResamplerFactory factory);
// A new resampler of the named class (ASCII case ignored); raises
// EResamplerError for an unknown name.
std::unique_ptr<TCustomResampler> CreateResampler(const String& className);
bool ResamplerClassExists(const String& className);
std::vector<String> ResamplerClassNames();

}  // namespace qx
