// Helpers of the skinned-control tests: a fixture that registers the skin
// classes on a fresh headless window system, a stand-in skin form component
// for the form registry, and small pixel helpers.
#pragma once

#include <gtest/gtest.h>

#include "controls/base/uQxSkinHelper.h"
#include "vcl/VclTestSupport.h"

namespace qx::test {

class TSkinTest : public TVclTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A shown form (client area size) at (100, 100) with a solid client colour.
  TForm* ShownForm(int clientWidth = 400, int clientHeight = 300, TColor color = clWhite);
};

// A skin form component as capture sees it: a background picture, a frame
// width, a title height and a style. It enters the form registry when made
// and leaves it when freed.
class TFakeSkinForm : public TComponent, public IQxSkinFormBackground {
 public:
  TFakeSkinForm(TCustomForm* form, int frame, int title, TQxSkinStyle style);
  ~TFakeSkinForm() override;
  TBitmap32& Picture() { return FPicture; }
  TBitmap32* SkinBackgroundPicture() override { return &FPicture; }
  int SkinFrameWidth() const override { return FFrame; }
  int SkinTitleHeight() const override { return FTitle; }
  TQxSkinStyle SkinStyle() const override { return FStyle; }

 private:
  TCustomForm* FForm;
  TBitmap32 FPicture;
  int FFrame;
  int FTitle;
  TQxSkinStyle FStyle;
};

// A colour that is different at every pixel: (x, y) -> opaque rgb(x, y, 77).
TColor32 CoordColor(int x, int y);
// Fills a bitmap with CoordColor shifted by (dx, dy).
void FillCoords(TBitmap32& bitmap, int dx = 0, int dy = 0);
// The blend of an opaque background with a colour at alpha a (the library's one blend).
TColor32 Over(TColor32 background, TColor32 color, uint8_t alpha);
// "#AARRGGBB" for messages.
std::string Hex(TColor32 c);

}  // namespace qx::test
