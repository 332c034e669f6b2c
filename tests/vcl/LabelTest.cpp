// TLabel: a caption far longer than the label can show paints what shows
// exactly as a caption of just those lines does; repaints are stable.
#include "VclTestSupport.h"

namespace qx::test {
namespace {

struct TLabelTest : TVclTest {
  TForm* Form = nullptr;
  TLabel* Label = nullptr;
  void SetUp() override {
    TVclTest::SetUp();
    Form = NewForm(0, 0, 460, 380);
    Label = new TLabel(Form);
    Label->SetParent(Form);
    Label->SetAutoSize(false);
    Label->SetBounds(10, 10, 400, 300);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    delete Form;
    TVclTest::TearDown();
  }
  // The label's pixels on the composed screen.
  std::vector<TColor32> Pixels() {
    Label->Invalidate();
    Pump();
    const TBitmap32& screen = Headless().Screen();
    const TPoint origin = Label->ClientToScreen({0, 0});
    std::vector<TColor32> out;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 400; ++x) out.push_back(screen.PixelS(origin.X + x, origin.Y + y));
    return out;
  }
};

// `lines` lines of words, each about 90 characters; line 3 is one long word.
String Caption(int lines) {
  String text;
  for (int i = 0; i < lines; ++i) {
    if (i == 3) {
      text += String(5000, u'W');
    } else {
      for (int w = 0; w < 15; ++w) text += (w + i) % 4 ? u"word " : u"&ipsum ";
    }
    text += u"\r\n";
  }
  return text;
}

TEST_F(TLabelTest, HugeCaptionPaintsWhatShowsLikeAShortOne) {
  const struct {
    bool WordWrap;
    TAlignment Alignment;
    bool Enabled;
  } cases[] = {
      {false, taLeftJustify, true},
      {false, taRightJustify, true},
      {true, taLeftJustify, true},
      {true, taCenter, false},
  };
  const String huge = Caption(20000);  // about 1.8 million characters
  // Sixty lines fill the label however they wrap: every line wraps to at
  // least one line, and 300 pixels hold fewer than thirty.
  const String head = Caption(60);
  for (const auto& c : cases) {
    Label->SetWordWrap(c.WordWrap);
    Label->SetAlignment(c.Alignment);
    Label->SetEnabled(c.Enabled);
    Label->SetCaption(huge);
    const std::vector<TColor32> shown = Pixels();
    Label->SetCaption(head);
    const std::vector<TColor32> expected = Pixels();
    EXPECT_TRUE(shown == expected) << "wrap " << c.WordWrap << " alignment " << int(c.Alignment);
    // Something was drawn on the background among the first lines.
    EXPECT_NE(std::count_if(shown.begin(), shown.begin() + 400 * 40, [&](TColor32 p) { return p != shown[0]; }), 0);
  }
}

// The background is filled on every paint, so a caption is never drawn over
// its own old pixels.
TEST_F(TLabelTest, RepaintingGivesTheSamePixels) {
  Label->SetCaption(u"Repainted &caption");
  const std::vector<TColor32> first = Pixels();
  EXPECT_TRUE(first == Pixels());
}

}  // namespace
}  // namespace qx::test
