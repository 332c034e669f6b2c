// Small drawing steps the buttons and toggles share: the glow under a text,
// a text measured the way DrawText measures it, and one frame of a skin
// image cut into equal frames.
#pragma once

#include "foundation/uQxSkinIntf.h"
#include "platform/gfx/Bitmap32.h"

namespace qx::detail {

// The glow of Light (when active) under Text laid out in Rect with the
// DrawText flags, drawn into Bitmap in Font.
void DrawButtonGlow(TBitmap32& Bitmap, const TFontDesc& Font, const TRect& Rect, const String& Text,
                    uint32_t Flags, const TQxLightClass* Light);
// The size DrawText computes for Text on one line (prefixes resolved).
TSize MeasureButtonText(const TFontDesc& Font, const String& Text);
// The image of an ID or path from the resource store; null when there is
// none or its file cannot be read (painting never raises).
TQxSkinImagePtr FindButtonImage(const TQxResID& ImageID);
// Frame Index of ImageID cut into Count equal frames side by side, copied
// exactly into Frame with the blend draw mode; false when there is no image
// or no such frame.
bool GetStripFrame(const TQxResID& ImageID, int Count, int Index, TBitmap32& Frame);

}  // namespace qx::detail
