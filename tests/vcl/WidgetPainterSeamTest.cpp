// The painter seam as the standard widgets use it: a replaced painter is what a
// button, an edit and a panel draw with, and putting the previous painter back
// gives the old pixels again.
#include <set>
#include <vector>

#include "platform/win/WidgetPainter.h"
#include "tests/vcl/VclTestSupport.h"

namespace qx::test {
namespace {

constexpr TColor32 kPainted = 0xFF00FF00;

// Fills every part it is asked for with one colour and remembers the parts.
class TFlatPainter : public TWidgetPainter {
 public:
  RECT DrawPart(HDC dc, TWidgetPart part, const RECT& rect, unsigned state, int size) override {
    Parts.insert(part);
    HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    RECT inner = rect;
    inner.Inflate(-3, -3);
    return inner;
  }
  std::set<TWidgetPart> Parts;
};

class TWidgetPainterSeam : public TVclTest {
 protected:
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(50, 50, 320, 200);
    Button = new TButton(Form);
    Button->SetParent(Form);
    Button->SetBounds(10, 10, 80, 26);
    Edit = new TEdit(Form);
    Edit->SetParent(Form);
    Edit->SetBounds(10, 50, 120, 24);
    Panel = new TPanel(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(150, 10, 100, 80);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    SetWidgetPainter(nullptr);  // a failed test must not leave its painter behind
    TVclTest::TearDown();
  }
  void Repaint() {
    for (TControl* c : Controls()) c->Invalidate();
    Pump();
  }
  std::vector<TControl*> Controls() const { return {Button, Edit, Panel}; }
  // The frame corner and an inner pixel of each control.
  std::vector<TColor32> Sample() const {
    std::vector<TColor32> pixels;
    for (TControl* c : Controls()) {
      pixels.push_back(PixelAt(c, 0, 0));
      pixels.push_back(PixelAt(c, 1, 1));
      pixels.push_back(PixelAt(c, c->Width() - 1, c->Height() - 1));
    }
    return pixels;
  }
  TForm* Form = nullptr;
  TButton* Button = nullptr;
  TEdit* Edit = nullptr;
  TPanel* Panel = nullptr;
};

TEST_F(TWidgetPainterSeam, AReplacedPainterDrawsTheWidgetsAndTheOldOneComesBack) {
  const std::vector<TColor32> before = Sample();
  TFlatPainter flat;
  TWidgetPainter* previous = SetWidgetPainter(&flat);
  EXPECT_EQ(&WidgetPainter(), &flat);
  Repaint();
  EXPECT_TRUE(flat.Parts.count(TWidgetPart::PushButton));
  EXPECT_TRUE(flat.Parts.count(TWidgetPart::EditFrame));
  EXPECT_TRUE(flat.Parts.count(TWidgetPart::BevelRaised));
  for (TControl* c : Controls()) {
    EXPECT_EQ(PixelAt(c, 0, 0), kPainted);
    EXPECT_EQ(PixelAt(c, c->Width() - 1, c->Height() - 1), kPainted);
  }

  EXPECT_EQ(SetWidgetPainter(previous), &flat);
  EXPECT_EQ(&WidgetPainter(), previous);
  Repaint();
  EXPECT_EQ(Sample(), before);
}

// nullptr brings the default painter back, whatever was set before.
TEST_F(TWidgetPainterSeam, NullRestoresTheDefaultPainter) {
  TWidgetPainter& defaultPainter = WidgetPainter();
  TFlatPainter flat;
  SetWidgetPainter(&flat);
  EXPECT_EQ(SetWidgetPainter(nullptr), &flat);
  EXPECT_EQ(&WidgetPainter(), &defaultPainter);
  Repaint();
  EXPECT_NE(PixelAt(Button, 0, 0), kPainted);
}

}  // namespace
}  // namespace qx::test
