// Helpers of the skinned-control tests.
#include "SkinTestSupport.h"

#include <cstdio>

#include "controls/base/uQxCommParent.h"
#include "controls/base/uQxSkinClasses.h"
#include "platform/gfx/Blend.h"

namespace qx::test {

// The base fixture is set up before the skin classes are registered, so registration finds the
// test's own window system.
void TSkinTest::SetUp() {
  TVclTest::SetUp();
  RegisterSkinClasses();
}

// The base fixture is torn down first, and then the cached parent pictures are dropped, so none of
// them reaches the next test.
void TSkinTest::TearDown() {
  TVclTest::TearDown();
  detail::ClearParentPictureCache();
}

// Pump runs after Show, so the messages that showing queues are handled before the caller looks at
// the form.
TForm* TSkinTest::ShownForm(int clientWidth, int clientHeight, TColor color) {
  TForm* form = NewForm();
  form->SetClientWidth(clientWidth);
  form->SetClientHeight(clientHeight);
  form->SetColor(color);
  form->Show();
  Pump();
  return form;
}

TFakeSkinForm::TFakeSkinForm(TCustomForm* form, int frame, int title, TQxSkinStyle style)
    : TComponent(form), FForm(form), FFrame(frame), FTitle(title), FStyle(style) {
  TQxFormSkinHelperObj()->Add(form, this);
}

TFakeSkinForm::~TFakeSkinForm() {
  // The registry getter can return null, so the destructor checks it before calling Remove.
  if (TQxFormSkinHelper* registry = TQxFormSkinHelperObj()) registry->Remove(FForm, this);
}

// The casts to uint8_t wrap each coordinate, so x = 300 gives red 44. Colours repeat every 256
// pixels.
TColor32 CoordColor(int x, int y) { return Color32(uint8_t(x), uint8_t(y), 77); }

void FillCoords(TBitmap32& bitmap, int dx, int dy) {
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, CoordColor(x + dx, y + dy));
}

TColor32 Over(TColor32 background, TColor32 color, uint8_t alpha) {
  return BlendReg(SetAlpha(color, alpha), background);
}

// The format is '#' plus 8 zero-padded hex digits and a terminator, which is 10 bytes and fits the
// 16-byte buffer.
std::string Hex(TColor32 c) {
  char text[16];
  std::snprintf(text, sizeof(text), "#%08X", unsigned(c));
  return text;
}

}  // namespace qx::test
