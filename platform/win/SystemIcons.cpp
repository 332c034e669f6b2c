// The artwork of the system icons, drawn as anti-aliased shapes on a 32-unit
// grid scaled to the size asked: error (red disc, white cross), warning
// (yellow triangle, exclamation mark), information (blue disc, "i"), question
// (blue disc, question mark), application and logo (a window), shield.
#include <cmath>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Vector.h"
#include "platform/win/Icons.h"

namespace qx {
namespace {

// Draws in 32-unit coordinates scaled by size / 32. At size 16 the scale is 0.5, so the point (16,
// 16) lands on pixel (8, 8). It holds a reference to the target bitmap and must not outlive it.
class TArtwork {
 public:
  TArtwork(TBitmap32& target, int size) : FTarget(target), FScale(size / 32.0) {}

  TFloatPoint P(double x, double y) const { return {x * FScale, y * FScale}; }
  double S(double v) const { return v * FScale; }

  TArrayOfFloatPoint Scaled(const TArrayOfFloatPoint& points) const {
    TArrayOfFloatPoint out;
    for (const TFloatPoint& p : points) out.push_back(P(p.X, p.Y));
    return out;
  }
  void Fill(const TArrayOfFloatPoint& unitPoints, TColor32 color) { PolygonFS(FTarget, Scaled(unitPoints), color, pfWinding); }
  void Outline(const TArrayOfFloatPoint& unitPoints, TColor32 color, double width) {
    // A closed outline never thinner than one pixel: width 1 at size 16 scales to 0.5 and is drawn
    // 1 wide.
    PolylineFS(FTarget, Scaled(unitPoints), color, true, std::max(1.0, S(width)), jsRound);
  }
  void Disc(double cx, double cy, double r, TColor32 fill, TColor32 edge) {
    const TArrayOfFloatPoint circle = BuildCircle(cx, cy, r, 96);
    Fill(circle, fill);
    // The edge runs half a unit inside the fill's rim, so at full scale its one-unit stroke covers
    // r - 1 to r and stays on the disc.
    Outline(BuildCircle(cx, cy, r - 0.5, 96), edge, 1);
  }
  void Dot(double cx, double cy, double r, TColor32 color) { Fill(BuildCircle(cx, cy, r, 48), color); }
  void Bar(double left, double top, double right, double bottom, TColor32 color) {
    // The corner radius is half the shorter side, so both ends are fully round. The warning bar,
    // 3.2 by 11.5, gets radius 1.6.
    Fill(BuildRoundRect({left, top, right, bottom}, std::min(right - left, bottom - top) / 2), color);
  }
  // A bar of the given length and thickness through (cx, cy), turned by angle degrees.
  void TurnedBar(double cx, double cy, double length, double thickness, double angle, TColor32 color) {
    const TArrayOfFloatPoint bar =
        BuildRoundRect({cx - length / 2, cy - thickness / 2, cx + length / 2, cy + thickness / 2}, thickness / 2);
    // Rotated about its own centre; the error cross is two of these at +45 and -45 degrees.
    Fill(RotatePoints(bar, {cx, cy}, angle), color);
  }
  void Stroke(const TArrayOfFloatPoint& unitPoints, TColor32 color, double width) {
    // Open and round-capped, and unlike Outline its width is not raised to one pixel.
    PolylineFS(FTarget, Scaled(unitPoints), color, false, S(width), jsRound, esRound);
  }

 private:
  TBitmap32& FTarget;
  double FScale;
};

constexpr TColor32 kWhite = clWhite32;
constexpr TColor32 kRed = Color32(0xD9, 0x36, 0x2B);
constexpr TColor32 kRedEdge = Color32(0xA1, 0x1F, 0x17);
constexpr TColor32 kBlue = Color32(0x1F, 0x6F, 0xD1);
constexpr TColor32 kBlueEdge = Color32(0x12, 0x4A, 0x94);
constexpr TColor32 kYellow = Color32(0xFA, 0xC5, 0x1C);
constexpr TColor32 kYellowEdge = Color32(0xB3, 0x85, 0x06);
constexpr TColor32 kInk = Color32(0x20, 0x20, 0x20);
constexpr TColor32 kFrame = Color32(0x5A, 0x5A, 0x5A);

void DrawError(TArtwork& a) {
  a.Disc(16, 16, 15, kRed, kRedEdge);
  a.TurnedBar(16, 16, 15, 3.4, 45, kWhite);
  a.TurnedBar(16, 16, 15, 3.4, -45, kWhite);
}

void DrawWarning(TArtwork& a) {
  const TArrayOfFloatPoint triangle = {{16, 2.5}, {30.5, 28.5}, {1.5, 28.5}};
  a.Fill(triangle, kYellow);
  a.Outline(triangle, kYellowEdge, 1.4);
  // The bar ends at 21 and the dot starts at 22.7, leaving the gap of the exclamation mark.
  a.Bar(14.4, 9.5, 17.6, 21, kInk);
  a.Dot(16, 24.6, 1.9, kInk);
}

void DrawInformation(TArtwork& a) {
  a.Disc(16, 16, 15, kBlue, kBlueEdge);
  a.Dot(16, 8.8, 2.3, kWhite);
  a.Bar(14.2, 13, 17.8, 25.5, kWhite);
}

void DrawQuestion(TArtwork& a) {
  a.Disc(16, 16, 15, kBlue, kBlueEdge);
  // The hook: an arc over the top from the left to the lower right, then down to the stem.
  TArrayOfFloatPoint hook = BuildArc({16, 11.8}, 165, -55, 4.8, 48);
  // A short vertical stem below the arc, from 17.2 to 19.2, above the dot at 24.4.
  hook.push_back({16, 17.2});
  hook.push_back({16, 19.2});
  a.Stroke(hook, kWhite, 3.2);
  a.Dot(16, 24.4, 2.1, kWhite);
}

void DrawApplication(TArtwork& a) {
  const TArrayOfFloatPoint window = BuildRoundRect({2.5, 4.5, 29.5, 27.5}, 1.5);
  a.Fill(window, kWhite);
  // The title bar shares the window's rounded top corners; the plain rectangle over its lower part
  // squares off its bottom corners. The outline goes last so it lies over both fills.
  a.Fill(BuildRoundRect({2.5, 4.5, 29.5, 10.5}, 1.5), kBlue);
  a.Fill(BuildRectangle({2.5, 8.5, 29.5, 10.5}), kBlue);
  a.Outline(window, kFrame, 1);
}

void DrawShield(TArtwork& a) {
  // The outline runs from the top centre over the right shoulder and down a curve to the bottom
  // point. It then climbs the left curve to the left shoulder, and the fill closes it back to the
  // start.
  TArrayOfFloatPoint shield = {{16, 2}, {28, 6}, {28, 15}};
  const TArrayOfFloatPoint right = BuildQuadraticBezier({28, 15}, {27, 25}, {16, 30});
  const TArrayOfFloatPoint left = BuildQuadraticBezier({16, 30}, {5, 25}, {4, 15});
  shield.insert(shield.end(), right.begin(), right.end());
  shield.insert(shield.end(), left.begin(), left.end());
  shield.push_back({4, 6});
  a.Fill(shield, kBlue);
  // The right half runs down the centre line and back up the same right curve to the shoulder,
  // painted yellow over the blue. The blue edge is stroked last, over both halves.
  TArrayOfFloatPoint half = {{16, 2}, {16, 30}};
  const TArrayOfFloatPoint back = BuildQuadraticBezier({16, 30}, {27, 25}, {28, 15});
  half.insert(half.end(), back.begin(), back.end());
  half.push_back({28, 6});
  a.Fill(half, kYellow);
  a.Outline(shield, kBlueEdge, 1.2);
}

}  // namespace

bool RenderSystemIcon(int id, int size, TBitmap32& target) {
  // An unknown id returns false before the target is touched, as does a size below 1.
  void (*draw)(TArtwork&) = nullptr;
  switch (id) {
    case IDI_HAND: draw = DrawError; break;
    case IDI_EXCLAMATION: draw = DrawWarning; break;
    case IDI_ASTERISK: draw = DrawInformation; break;
    case IDI_QUESTION: draw = DrawQuestion; break;
    case IDI_APPLICATION:
    case IDI_WINLOGO: draw = DrawApplication; break;
    case IDI_SHIELD: draw = DrawShield; break;
    default: return false;
  }
  if (size < 1) return false;
  // The bitmap is resized and cleared to transparent, so none of its old content survives. Shapes
  // merge over one another while drawing, and the combine mode is left at blend afterwards,
  // whatever it was before.
  target.SetSize(size, size);
  target.Clear(clTransparent32);
  target.ResetClipRect();
  target.SetCombineMode(cmMerge);
  TArtwork artwork(target, size);
  draw(artwork);
  target.SetCombineMode(cmBlend);
  return true;
}

}  // namespace qx
