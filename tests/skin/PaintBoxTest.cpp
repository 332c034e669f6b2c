// The buffered paint box: the buffer follows the client size (with the
// oversize rule), is redrawn only when invalid and is what the window shows.
#include <gtest/gtest.h>

#include "SkinTestSupport.h"
#include "platform/vcl/PaintBox32.h"

namespace qx::test {
namespace {

class PaintBox : public TSkinTest {
 protected:
  TPaintBox32* Box = nullptr;
  int Paints = 0;
  TColor32 Fill = clRed32;
  void SetUp() override {
    TSkinTest::SetUp();
    TForm* form = ShownForm(400, 300, clWhite);
    Box = new TPaintBox32(form);
    Box->SetParent(form);
    Box->SetBounds(10, 10, 100, 80);
    // Each buffer redraw bumps Paints and clears the whole buffer to the current Fill, so a
    // pixel's colour shows which Fill was in force at the last redraw.
    Box->OnPaintBuffer = [this](TObject*) {
      ++Paints;
      Box->Buffer()->Clear(Fill);
    };
    // Pump lets the first paint happen, so every test starts with Paints at 1 and a valid red
    // buffer.
    Pump();
  }
};

TEST_F(PaintBox, TheBufferHasTheClientSizeAndGrowsByTheOversize) {
  EXPECT_EQ(Box->Buffer()->Width(), 100);
  EXPECT_EQ(Box->Buffer()->Height(), 80);
  EXPECT_EQ(Box->BufferOversize(), 0);
  Box->SetBufferOversize(10);
  struct {
    int Width;
    int Buffer;
  } steps[] = {{105, 115}, {110, 115}, {106, 115}, {104, 104}, {104, 104}, {30, 30}};
  for (auto& s : steps) {
    Box->SetWidth(s.Width);
    Pump();
    EXPECT_EQ(Box->Buffer()->Width(), s.Buffer) << "client width " << s.Width;
  }
}

TEST_F(PaintBox, AValidBufferIsCopiedAndAnInvalidOneRedrawnFirst) {
  EXPECT_EQ(Paints, 1);
  EXPECT_TRUE(Box->BufferValid());
  EXPECT_EQ(Hex(PixelAt(Box, 50, 40)), Hex(clRed32));
  Fill = clBlue32;
  // The plain Win32 invalidation only marks the window. The buffer stays valid, so the window is
  // refilled from the red copy and the handler does not run.
  InvalidateRect(Box->Handle(), nullptr, FALSE);
  Pump();
  EXPECT_EQ(Paints, 1) << "the window repaints from the valid buffer";
  EXPECT_EQ(Hex(PixelAt(Box, 50, 40)), Hex(clRed32));
  // Invalidate on the box marks the buffer itself invalid, so the next paint calls the handler and
  // picks up the blue Fill.
  Box->Invalidate();
  EXPECT_FALSE(Box->BufferValid());
  Pump();
  EXPECT_EQ(Paints, 2);
  EXPECT_EQ(Hex(PixelAt(Box, 99, 79)), Hex(clBlue32));
  // A size change also counts as invalid, so the buffer is redrawn without any explicit
  // Invalidate.
  Box->SetHeight(90);
  Pump();
  EXPECT_EQ(Paints, 3) << "a new size redraws";
}

TEST_F(PaintBox, UpdateBufferDrawsOnlyWhatWasInvalidated) {
  // The buffer is still valid from SetUp, so UpdateBuffer draws nothing and Paints stays at 1.
  Box->UpdateBuffer();
  EXPECT_EQ(Paints, 1);
  Box->Invalidate();
  Box->UpdateBuffer();
  EXPECT_EQ(Paints, 2);
  EXPECT_TRUE(Box->BufferValid());
  Pump();
  EXPECT_EQ(Paints, 2) << "the paint that follows finds the buffer valid";
}

// With no handler the box fills its buffer from Color, converted to 32 bits.
TEST_F(PaintBox, WithoutAHandlerTheBufferShowsTheColour) {
  Box->OnPaintBuffer = nullptr;
  Box->SetColor(clYellow);
  Box->Invalidate();
  Pump();
  EXPECT_EQ(Hex(PixelAt(Box, 5, 5)), Hex(Color32(clYellow)));
}

}  // namespace
}  // namespace qx::test
