// Shared drawing steps of the buttons and toggles.
#include "controls/buttons/uQxButtonPaint.h"

#include "foundation/uQxComm.h"
#include "foundation/uQxGR32Lib.h"
#include "platform/gfx/Text.h"
#include "platform/vcl/Graphics.h"
#include "platform/win/DeviceContext.h"
#include "resources/uQxSkinResManager.h"

namespace qx::detail {

void DrawButtonGlow(TBitmap32& Bitmap, const TFontDesc& Font, const TRect& Rect, const String& Text,
                    uint32_t Flags, const TQxLightClass* Light) {
  // Returns before touching the bitmap when there is no light or it is inactive, so callers can
  // pass any button's Light unchecked.
  if (!Light || !Light->Active()) return;
  TCanvas canvas;
  // The canvas borrows the bitmap's device context so DrawEffectText draws the glow with a GDI
  // font, in Light's colour and blur radius.
  canvas.SetHandle(BitmapDC(Bitmap));
  canvas.Font()->SetDesc(Font);
  DrawEffectText(&canvas, Rect, Text, Flags, 0, Light->Color(), Light->BlurRadius());
  // The handle is cleared again so the canvas no longer refers to the bitmap's context once it is
  // destroyed.
  canvas.SetHandle(nullptr);
}

TSize MeasureButtonText(const TFontDesc& Font, const String& Text) {
  TRect r{0, 0, 0, 0};
  // With DT_CALCRECT, DrawText only grows the zero rectangle to the text's extent and draws
  // nothing.
  CalcTextRect(Font, Text, r, DT_CALCRECT | DT_SINGLELINE);
  return {r.Width(), r.Height()};
}

TQxSkinImagePtr FindButtonImage(const TQxResID& ImageID) {
  if (ImageID.empty()) return nullptr;
  try {
    return TQxSkinResManagerObj()->GetImageByName(ImageID, true);
  } catch (const Exception&) {
    return nullptr;  // a damaged image file: nothing drawn, painting goes on
  }
}

bool GetStripFrame(const TQxResID& ImageID, int Count, int Index, TBitmap32& Frame) {
  if (ImageID.empty() || Count <= 0 || Index < 0 || Index >= Count) return false;
  TQxSkinImagePtr image = FindButtonImage(ImageID);
  if (!image) return false;
  // Frames are a whole number of pixels wide, so leftover columns are never used: a 343-pixel
  // image with Count 5 gives 68-pixel frames, and frame 4 covers x 272 to 340.
  const int w = image->Width() / Count;
  // An image narrower than Count pixels gives w 0 and is refused.
  if (w <= 0 || image->Height() <= 0) return false;
  CopyExact(*image, Rect(Index * w, 0, Index * w + w, image->Height()), Frame);
  Frame.SetDrawMode(dmBlend);
  return true;
}

}  // namespace qx::detail
