// Polygon fillers: what colour each covered pixel of a filled polygon gets:
// one colour, a linear gradient (TColor32Gradient holds colour stops,
// TLinearGradientPolygonFiller spreads it along the axis between two points)
// or the pixels of a bitmap (a texture brush).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/Blend.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Types.h"

namespace qx {

class TBitmap32;

// Fills spans of a polygon. The rasteriser calls FillSpan for each row of the
// polygon's box with the coverage (0..255) of every pixel.
class TCustomPolygonFiller {
 public:
  virtual ~TCustomPolygonFiller() = default;
  // dst points at pixel (x, y); count pixels follow in the row.
  virtual void FillSpan(TColor32* dst, int x, int y, int count, const uint8_t* coverage,
                        TCombineMode mode) const = 0;
};

// Every pixel in one colour.
class TSolidPolygonFiller : public TCustomPolygonFiller {
 public:
  explicit TSolidPolygonFiller(TColor32 color = clBlack32) : FColor(color) {}
  TColor32 Color() const { return FColor; }
  void SetColor(TColor32 value) { FColor = value; }
  void FillSpan(TColor32* dst, int x, int y, int count, const uint8_t* coverage, TCombineMode mode) const override;

 private:
  TColor32 FColor = clBlack32;
};

// The pixels of a pattern bitmap, its top-left at (OffsetX, OffsetY) of the
// target: outside the pattern nothing is drawn (or, tiled, the pattern repeats).
// Pattern pixels keep their alpha. The pattern must outlive the filler.
class TBitmapPolygonFiller : public TCustomPolygonFiller {
 public:
  explicit TBitmapPolygonFiller(const TBitmap32& pattern, int offsetX = 0, int offsetY = 0, bool tiled = false)
      : FPattern(&pattern), FOffsetX(offsetX), FOffsetY(offsetY), FTiled(tiled) {}
  void FillSpan(TColor32* dst, int x, int y, int count, const uint8_t* coverage, TCombineMode mode) const override;

 private:
  const TBitmap32* FPattern;
  int FOffsetX = 0;
  int FOffsetY = 0;
  bool FTiled = false;
};

struct TColor32GradientStop {
  double Offset = 0;  // position on the axis, 0 = start, 1 = end
  TColor32 Color = 0;
  friend bool operator==(const TColor32GradientStop&, const TColor32GradientStop&) = default;
};

// Colour stops with alpha. Between two stops each channel (alpha too) runs
// linearly; before the first stop the first colour holds, after the last the
// last colour. Stops at one offset keep the order they were added in (a hard edge).
class TColor32Gradient {
 public:
  TColor32Gradient() = default;
  TColor32Gradient(TColor32 startColor, TColor32 endColor);

  void AddColorStop(double offset, TColor32 color);
  void ClearColorStops() { FStops.clear(); }
  const std::vector<TColor32GradientStop>& Stops() const { return FStops; }
  // The colour at offset t (no stops: transparent).
  TColor32 ColorAt(double t) const;

 private:
  std::vector<TColor32GradientStop> FStops;  // sorted by offset
};

// What happens to offsets outside 0..1.
enum TWrapMode : uint8_t { wmClamp, wmRepeat, wmMirror };

// A linear gradient: offset 0 at StartPoint, 1 at EndPoint, constant along
// lines perpendicular to the axis. Pixels are sampled at their centres.
// StartPoint = EndPoint gives every pixel the colour at offset 0.
class TLinearGradientPolygonFiller : public TCustomPolygonFiller {
 public:
  TLinearGradientPolygonFiller() = default;
  explicit TLinearGradientPolygonFiller(const TColor32Gradient& gradient) : FGradient(gradient) {}

  TColor32Gradient& Gradient() { return FGradient; }
  const TColor32Gradient& Gradient() const { return FGradient; }
  void SetGradient(const TColor32Gradient& value) { FGradient = value; }
  void SetPoints(const TFloatPoint& startPoint, const TFloatPoint& endPoint) {
    FStart = startPoint;
    FEnd = endPoint;
  }
  const TFloatPoint& StartPoint() const { return FStart; }
  const TFloatPoint& EndPoint() const { return FEnd; }
  TWrapMode WrapMode() const { return FWrapMode; }
  void SetWrapMode(TWrapMode value) { FWrapMode = value; }

  // The gradient offset of a point (before wrapping).
  double OffsetAt(double x, double y) const;
  void FillSpan(TColor32* dst, int x, int y, int count, const uint8_t* coverage, TCombineMode mode) const override;

 private:
  TColor32Gradient FGradient;
  TFloatPoint FStart;
  TFloatPoint FEnd{1, 0};
  TWrapMode FWrapMode = wmClamp;
};

}  // namespace qx
