// Affine transformations of the plane (translate, scale, rotate, skew) and
// Transform(), which draws a bitmap through one: each destination pixel is
// sampled from the source by the source's resampler and combined by the
// source's draw mode.
#pragma once

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Types.h"

namespace qx {

// A 3 x 3 matrix acting on column vectors (x, y, 1): M[row][col].
using TFloatMatrix = double[3][3];

class TAffineTransformation {
 public:
  TAffineTransformation() { Clear(); }

  // Back to the identity (SrcRect is kept).
  void Clear();
  // Each operation is applied after the ones before it.
  void Translate(double dx, double dy);
  void Scale(double sx, double sy);
  void Scale(double s) { Scale(s, s); }
  // Rotation by `degrees` about (cx, cy); positive turns counter-clockwise on
  // the screen (whose y axis points down).
  void Rotate(double cx, double cy, double degrees);
  void Rotate(double degrees) { Rotate(0, 0, degrees); }
  void Skew(double fx, double fy);

  // The source area that Transform() draws (in source pixels, right and
  // bottom exclusive). Empty means the whole source bitmap.
  const TFloatRect& SrcRect() const { return FSrcRect; }
  void SetSrcRect(const TFloatRect& r) { FSrcRect = r; }
  void SetSrcRect(const TRect& r) { FSrcRect = {double(r.Left), double(r.Top), double(r.Right), double(r.Bottom)}; }

  // The bounding box of the transformed SrcRect (or of r).
  TFloatRect GetTransformedBounds() const { return GetTransformedBounds(FSrcRect); }
  TFloatRect GetTransformedBounds(const TFloatRect& r) const;

  TFloatPoint Transform(TFloatPoint p) const;
  // The inverse mapping; a singular matrix (zero scale) maps every point to a
  // far-away point outside any bitmap.
  TFloatPoint ReverseTransform(TFloatPoint p) const;
  bool IsInvertible() const;

  const TFloatMatrix& Matrix() const { return FMatrix; }
  void SetMatrix(const TFloatMatrix& m);

 private:
  void Multiply(const TFloatMatrix& op);

  TFloatMatrix FMatrix = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  TFloatRect FSrcRect;
};

// Draws Src through T into Dst: every destination pixel (inside Dst's
// ClipRect) whose centre maps back into T's SrcRect is sampled there by Src's
// resampler and combined by Src's DrawMode, CombineMode and MasterAlpha. A
// pure integer translation gives an exact copy of an opaque source.
void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T);
// The same, limited to DstClip as well.
void Transform(TBitmap32& Dst, const TBitmap32& Src, const TAffineTransformation& T, const TRect& DstClip);

}  // namespace qx
