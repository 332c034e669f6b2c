// Drawing helpers of the skin-image generator, on the graphics layer's
// vector shapes: pixel-aligned fills and one-pixel rings, rounded shapes,
// discs, strokes and the small glyphs (chevrons, crosses, check marks,
// pixel triangles) the images are made of. Everything composes with the
// "over" operator, so shapes stack correctly on transparent pixels.
#pragma once

#include <functional>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Vector.h"

namespace qx::art {

enum class TDir { Left, Up, Right, Down };

// Radii of the four corners, clockwise from the top-left.
struct TCorners {
  double TopLeft = 0, TopRight = 0, BottomRight = 0, BottomLeft = 0;
  static TCorners All(double r) { return {r, r, r, r}; }
  static TCorners Top(double r) { return {r, r, 0, 0}; }
};

// A fresh transparent bitmap that composes by the "over" operator.
void PrepareCanvas(TBitmap32& bitmap, int width, int height);

// --- shapes
TFloatRect Box(double x, double y, double w, double h);
TArrayOfFloatPoint RoundShape(const TFloatRect& r, const TCorners& corners);
void Fill(TBitmap32& b, const TArrayOfFloatPoint& shape, TColor32 color);
void FillRect(TBitmap32& b, int x, int y, int w, int h, TColor32 color);
void FillRound(TBitmap32& b, const TFloatRect& r, const TCorners& corners, TColor32 color);
// A ring `width` thick just inside the rounded rectangle: on whole-pixel
// rectangles a one-pixel ring covers exactly the outer row and column.
void Ring(TBitmap32& b, const TFloatRect& r, const TCorners& corners, TColor32 color, double width = 1);
// Face filling the shape with a ring on its edge.
void Panel(TBitmap32& b, const TFloatRect& r, const TCorners& corners, TColor32 face, TColor32 border);
void Disc(TBitmap32& b, double cx, double cy, double radius, TColor32 color);
void Circle(TBitmap32& b, double cx, double cy, double radius, TColor32 color, double width = 1);

// --- strokes
void Stroke(TBitmap32& b, const TArrayOfFloatPoint& points, TColor32 color, double width, bool closed = false,
            TEndStyle end = esRound, TJoinStyle join = jsRound);
// A chevron pointing `dir`, its tip `depth` from its open side, `span` wide.
void Chevron(TBitmap32& b, double cx, double cy, TDir dir, double span, double depth, TColor32 color,
             double width);
// A diagonal cross from (cx - half, cy - half) to (cx + half, cy + half).
void Cross(TBitmap32& b, double cx, double cy, double half, TColor32 color, double width);
// A check mark inside a box of `size` centred on (cx, cy).
void CheckMark(TBitmap32& b, double cx, double cy, double size, TColor32 color, double width);
// A crisp triangle of whole pixels pointing `dir`: `depth` rows (or columns)
// from `start` along the direction, the widest `base` pixels from `lo`
// across it, each row two pixels narrower towards the tip.
void PixelTriangle(TBitmap32& b, int lo, int start, TDir dir, int base, int depth, TColor32 color);

// --- layers
// Draws `paint` into a transparent layer of the bitmap's size, keeps only the
// rows [top, bottom) of it, and lays it over the bitmap.
void BandLayer(TBitmap32& b, int top, int bottom, const std::function<void(TBitmap32&)>& paint);
// Cuts a strip of `count` frames (side by side, or stacked when `vertical`)
// and paints each through `paint(frame bitmap, index)`.
void PaintFrames(TBitmap32& strip, int count, bool vertical, const std::function<void(TBitmap32&, int)>& paint);

}  // namespace qx::art
