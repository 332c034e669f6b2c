// Fixture of the visual framework's tests: a fresh headless window system and
// application for each test, and helpers to read pixels and build a sample form.
#pragma once

#include <gtest/gtest.h>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/HeadlessDriver.h"

namespace qx::test {

class TVclTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A form owned by the application at (left, top) with the given outer size.
  TForm* NewForm(int left = 100, int top = 100, int width = 400, int height = 300);
  // Processes every queued message, paint and present.
  static void Pump();
  // The composed screen pixel at a point of a control's client area.
  static TColor32 PixelAt(TControl* control, int x, int y);
  // Moves the pointer to a point of a control's client area.
  static void MoveTo(TControl* control, int x, int y);
  static void ClickAt(TControl* control, int x, int y, int button = 1);
};

// The form of tests/vcl/data/SampleForm.txt, built in code.
TForm* BuildSampleForm(TComponent* owner);
// The path of a file under tests/vcl/data.
String DataFile(const char* name);
// The window image of a shown form (its frame included) from the composed screen.
void CaptureForm(TCustomForm* form, TBitmap32& image);

}  // namespace qx::test
