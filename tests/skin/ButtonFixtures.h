// Helpers of the button and toggle tests: a fixture with a shown white form,
// pointer and key steps on the headless screen, and the pixels of a built-in
// strip's frames as they look blended over white.
#pragma once

#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "platform/gfx/Blend.h"
#include "resources/uQxSkinResManager.h"

namespace qx::test {

class TButtonTest : public TSkinTest {
 protected:
  void SetUp() override {
    TSkinTest::SetUp();
    Form = ShownForm(400, 300, clWhite);
  }
  template <class T>
  T* Make(int left, int top, TWinControl* parent = nullptr) {
    auto* control = new T(Form);
    control->SetParent(parent ? parent : Form);
    control->SetLeft(left);
    control->SetTop(top);
    return control;
  }
  static void Hover(TControl* c, int x, int y) {
    MoveTo(c, x, y);
    Pump();
  }
  static void Press() {
    Headless().Press(1);
    Pump();
  }
  static void Release() {
    Headless().Release(1);
    Pump();
  }
  static void Key(UINT vk) {
    Headless().KeyPress(vk);
    Pump();
  }
  // Moves the pointer to a corner of the screen far from every control.
  static void Away() {
    Headless().MoveMouse(1000, 700);
    Pump();
  }

  // The control's client area as the screen shows it now.
  static void Shot(TControl* c, TBitmap32& image) {
    Pump();
    const TPoint origin = c->ClientToScreen({0, 0});
    const TBitmap32& screen = Headless().Screen();
    image.SetSize(c->ClientWidth(), c->ClientHeight());
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, screen.PixelS(origin.X + x, origin.Y + y));
  }

  TForm* Form = nullptr;
};

// Pixel (x, y) of frame `frame` of a built-in strip cut into `count` frames,
// blended over opaque white (how it shows on the white test form).
inline TColor32 StripPixelOverWhite(const char16_t* id, int count, int frame, int x, int y) {
  TQxSkinImagePtr image = TQxSkinResManagerObj()->GetImageByName(id, false);
  if (!image) return 0;
  const int w = image->Width() / count;
  return BlendReg(image->Pixel(frame * w + x, y), clWhite32);
}

}  // namespace qx::test
