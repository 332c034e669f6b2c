// Uniform scaling and rotation of skin bitmaps.
#include <algorithm>
#include <cmath>
#include <random>

#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/Transform.h"

namespace qx {

namespace {

// Src drawn through T into Dst as a plain copy of the resampled pixels: the
// target is a fresh buffer, so nothing of it should show through or darken
// translucent edges.
void TransformCopy(TBitmap32& Dst, TBitmap32& Src, const TAffineTransformation& T) {
  // The source's draw mode is restored afterwards, so the caller sees it unchanged.
  const TDrawMode mode = Src.DrawMode();
  Src.SetDrawMode(dmOpaque);
  Transform(Dst, Src, T);
  Src.SetDrawMode(mode);
}

// Negative sizes become 0; 12.5 rounds to 13.
int RoundSide(double v) { return int(std::lround(std::max(v, 0.0))); }

}  // namespace

void AutoStretchBitmap(TBitmap32* Src, TBitmap32* Dst, bool Flag, float Extra) {
  (void)Flag;
  // An empty source has no scale: there is nothing to draw.
  if (!Src || !Dst || Src->Empty()) return;
  // The larger of the two ratios makes the source cover all of Dst, plus Extra. For example, Src
  // 100×50 and Dst 200×200 give max(2, 4) = 4, so the scaled image is 400×200. It is drawn at
  // (-100, 0), centred, with the overflow cropped.
  const double scale =
      std::max(double(Dst->Width()) / Src->Width(), double(Dst->Height()) / Src->Height()) + double(Extra);
  // A zero, negative or NaN scale (a large negative Extra) draws nothing.
  if (!(scale > 0)) return;
  Src->SetResampler(std::make_unique<TLinearResampler>(pamTransparent));
  TAffineTransformation T;
  T.SetSrcRect(Src->BoundsRect());
  T.Scale(scale);
  const TFloatRect bounds = T.GetTransformedBounds();
  TBitmap32 scaled;
  scaled.SetSize(RoundSide(bounds.Width()), RoundSide(bounds.Height()));
  if (scaled.Empty()) return;
  // The target starts fully transparent, so pixels the transform leaves alone add nothing when
  // blended.
  scaled.Clear(0);
  TransformCopy(scaled, *Src, T);
  // Blending lets Dst's existing pixels show through translucent parts.
  scaled.SetDrawMode(dmBlend);
  scaled.DrawTo(*Dst, (Dst->Width() - scaled.Width()) / 2, (Dst->Height() - scaled.Height()) / 2);
}

void AutoStretchBitmapEx(TBitmap32* Src, TBitmap32* Dst) { AutoStretchBitmap(Src, Dst, false, 0); }

void ResizeBitmap32(TBitmap32& Src, TBitmap32& Dst, float Scale) {
  // An empty source or non-positive scale leaves Dst empty. Otherwise Dst takes the scaled bounds:
  // 100×40 at 1.5 gives 150×60.
  if (Src.Empty() || !(Scale > 0)) {
    Dst.SetSize(0, 0);
    return;
  }
  Src.SetResampler(std::make_unique<TLinearResampler>(pamTransparent));
  TAffineTransformation T;
  T.SetSrcRect(Src.BoundsRect());
  T.Scale(double(Scale));
  const TFloatRect bounds = T.GetTransformedBounds();
  Dst.SetSize(RoundSide(bounds.Width()), RoundSide(bounds.Height()));
  if (Dst.Empty()) return;
  Dst.Clear(0);
  TransformCopy(Dst, Src, T);
}

void ShakeBitmapGR32(TBitmap32& Bitmap, float Angle, bool Resize, TColor FillColor, bool KeepDrawMode) {
  if (Bitmap.Empty()) return;
  // One generator per thread, seeded once on first use.
  static thread_local std::minstd_rand random{std::random_device{}()};
  // f is one of 0.3 to 0.9. Shifting by f times the size, rotating about the origin, then shifting
  // back by f times the new size turns the image about a random point on its diagonal.
  const double f = double(std::uniform_int_distribution<int>(3, 9)(random)) / 10.0;
  TAffineTransformation T;
  T.SetSrcRect(Bitmap.BoundsRect());
  T.Translate(-f * Bitmap.Width(), -f * Bitmap.Height());
  T.Rotate(0, 0, -double(Angle));
  int w = Bitmap.Width(), h = Bitmap.Height();
  // With Resize, the canvas grows to the rotated bounds; without it, the corners that turn outside
  // are cut off.
  if (Resize) {
    const TFloatRect bounds = T.GetTransformedBounds();
    w = RoundSide(bounds.Width());
    h = RoundSide(bounds.Height());
  }
  T.Translate(f * w, f * h);
  const TColor32 fill = TColor32(FillColor);
  TBitmap32 target(w, h);
  target.Clear(fill);
  // KeepDrawMode chooses whether dmCustom is set before the transform, and so applies while
  // drawing, or only afterwards.
  if (!KeepDrawMode) Bitmap.SetDrawMode(dmCustom);
  Transform(target, Bitmap, T);
  Bitmap.BeginUpdate();
  Bitmap.SetSize(w, h);
  // The rotated pixels replace Bitmap's, and the fill colour also becomes its outer colour.
  if (!Bitmap.Empty()) std::copy_n(target.Bits(), size_t(w) * size_t(h), Bitmap.Bits());
  Bitmap.SetOuterColor(fill);
  if (KeepDrawMode) Bitmap.SetDrawMode(dmCustom);
  Bitmap.Changed();
  Bitmap.EndUpdate();
}

void ShakeBitmap(TBitmap32& Bitmap, float Angle) { ShakeBitmapGR32(Bitmap, Angle, false, clNone, false); }

}  // namespace qx
