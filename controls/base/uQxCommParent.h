// Parent-background capture: how a control gets the picture of what lies
// below it (its parent's picture and the siblings beneath it in z-order)
// into its own buffer or onto a canvas, and PaintControls, which paints the
// graphic children of a windowed control each over its captured background.
//
// Where the parent's picture comes from:
//   - a form with a skin form in the registry: the skin form's background cache;
//   - a skinned control or any buffered paint box: its buffer, as it is;
//   - a skinned page (IQxParentPicture): its picture;
//   - any other parent: the parent painted once into a cached picture of its
//     client area, kept until the parent paints again, so N children on one
//     plain parent cost one parent paint, not N.
// Windowed siblings beneath the control that overlap it are laid over that
// picture (buffered ones from their buffers), so overlapping translucent
// controls show each other.
#pragma once

#include <cstdint>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Controls.h"

namespace qx {

// Captures the picture under Control into the whole of Bitmap32. Rect is the
// control's rectangle in its parent's client coordinates (with any offset the
// control applies). Without a parent: opaque white.
void GetParentImage(TControl* Control, TBitmap32* Bitmap32, const TRect& Rect);
// The same onto a canvas: the picture of Rect is copied into the canvas's clip
// rectangle. Without a parent: (0, 0, width of Rect, height of Rect) white.
void GetParentImage(TControl* Control, TCanvas* Canvas, const TRect& Rect);
void DrawParentImage(TControl* Control, TBitmap32* Bitmap32, const TRect& Rect);
void DrawParentImage(TControl* Control, TCanvas* Canvas, const TRect& Rect);
// Always asks the parent (and the graphic controls beneath) to paint into the
// canvas, at the control's own bounds. Without a parent the clip rectangle is
// filled white.
void GetParentImageEx(TControl* Control, TCanvas* Canvas);
// Paints the graphic children of Control into DC, each over its captured
// background, at their positions moved by Offset. Flag and Flags do not
// change the result.
void PaintControls(HDC DC, TWinControl* Control, bool Flag, TPoint Offset, uint32_t Flags);

namespace detail {
// Number of times a plain parent was asked to paint for a capture, into its
// cached picture or directly (tests and measurements: N children on one
// parent should cost one).
uint64_t ParentPictureRenderCount();
// Drops every cached parent picture.
void ClearParentPictureCache();
// Switches the cache of plain parents' pictures (on by default); off, every
// capture asks the parent to paint. For measurements.
void SetParentPictureCache(bool enabled);
}  // namespace detail

}  // namespace qx
