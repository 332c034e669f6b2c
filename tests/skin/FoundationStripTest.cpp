// The state strip: frames cut from a skin image found by ID, its change
// notifications, and how it follows images replaced in the resource manager.
#include <gtest/gtest.h>

#include <cstdio>

#include "FoundationFixtures.h"
#include "foundation/uQxSkinIntf.h"
#include "resources/uQxSkinResManager.h"

namespace qx {
namespace {

using test::MarkerImage;

// Adds an image under a new ID and returns the ID.
String AddTestImage(const TBitmap32& image, const char* id) {
  // Each test uses its own ID so images added by one test do not meet another's.
  TQxSkinResManagerObj()->AddRes(image, FromUtf8(id), String());
  return FromUtf8(id);
}

// Frame `index` of the strip, as the getter gives it.
void ExpectFrame(const TBitmap32& frame, const TBitmap32& source, const TRect& part) {
  // Sizes are checked first so the pixel loop never reads outside the frame.
  ASSERT_EQ(frame.Width(), part.Width());
  ASSERT_EQ(frame.Height(), part.Height());
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x)
      ASSERT_EQ(frame.Pixel(x, y), source.Pixel(part.Left + x, part.Top + y)) << x << "," << y;
}

// The default three frames cut a 90x30 image into 30-pixel columns. Normal, Hot and Pressed start
// at 0, 30 and 60, and Disable shows frame 0.
TEST(FoundationStrip, DefaultStripCutsThreeFramesExactlyWithAlpha) {
  auto image = MarkerImage(90, 30, 0x80);
  TPngPictures strip;
  strip.SetImage(AddTestImage(*image, "FoundationStrip90"));
  EXPECT_EQ(strip.Count(), 3);
  EXPECT_EQ(strip.SourceSize(), (TSize{90, 30}));
  EXPECT_EQ(strip.GetSingleWidth(), 30);
  EXPECT_EQ(strip.GetSingleHeight(), 30);
  TQxSkinImage frame;
  frame.Tag = 7;
  struct Case {
    bool (TPngPictures::*get)(TBitmap32*);
    int left;
  };
  const Case cases[] = {{&TPngPictures::GetNormalImage, 0},
                        {&TPngPictures::GetHotImage, 30},
                        {&TPngPictures::GetPressedImage, 60},
                        {&TPngPictures::GetDisableImage, 0}};
  for (const Case& c : cases) {
    ASSERT_TRUE((strip.*c.get)(&frame));
    // Translucent pixels come out as they are in the source, not built up by repeated blends.
    ExpectFrame(frame, *image, Bounds(c.left, 0, 30, 30));
    EXPECT_EQ(frame.DrawMode(), dmBlend);
  }
  // The getters fill the frame's pixels and draw mode but leave its Tag alone.
  EXPECT_EQ(frame.Tag, 7);
}

TEST(FoundationStrip, FrameSizesAndStackedFrames) {
  TPngPictures strip;
  strip.SetImage(AddTestImage(*MarkerImage(100, 30), "FoundationStrip100"));
  // 100/3 gives 33-pixel frames, so column 99 falls outside every frame.
  EXPECT_EQ(strip.GetSingleWidth(), 33);  // the last column is never shown

  auto tall = MarkerImage(40, 120);
  TPngPictures stacked;
  // In multi-line mode, frames are stacked rows: 120/4 gives 30-row frames, and frame 3 starts at
  // row 90.
  stacked.SetMultiLineMode(true);
  stacked.SetCount(4);
  stacked.SetImage(AddTestImage(*tall, "FoundationStripTall"));
  EXPECT_EQ(stacked.GetSingleWidth(), 40);
  EXPECT_EQ(stacked.GetSingleHeight(), 30);
  TBitmap32 frame;
  ASSERT_TRUE(stacked.GetImageByIndex(3, &frame));
  ExpectFrame(frame, *tall, Bounds(0, 90, 40, 30));
}

TEST(FoundationStrip, GettersFailWithoutAUsableFrame) {
  TPngPictures strip;
  TBitmap32 frame;
  EXPECT_FALSE(strip.GetNormalImage(&frame));  // no image
  EXPECT_EQ(strip.GetSingleWidth(), 0);
  // An unknown ID is kept but fetches no image.
  strip.SetImage(u"FoundationNoSuchImage");
  EXPECT_EQ(strip.SourceImage(), nullptr);
  EXPECT_FALSE(strip.GetNormalImage(&frame));

  strip.SetImage(AddTestImage(*MarkerImage(30, 10), "FoundationStrip30"));
  EXPECT_FALSE(strip.GetNormalImage(nullptr));
  // With three frames, valid indexes are 0..2.
  EXPECT_FALSE(strip.GetImageByIndex(-1, &frame));
  EXPECT_FALSE(strip.GetImageByIndex(3, &frame));
  strip.SetCount(0);
  EXPECT_FALSE(strip.GetNormalImage(&frame));
  EXPECT_EQ(strip.GetSingleWidth(), 0);
  // 30/40 rounds to zero-width frames.
  strip.SetCount(40);  // frames less than a pixel wide
  EXPECT_FALSE(strip.GetNormalImage(&frame));

  TPngPictures huge;
  huge.SetCount(1);
  // A 10001-pixel-wide image is refused and the frame is left empty.
  huge.SetImage(AddTestImage(TBitmap32(10001, 1), "FoundationStripHuge"));
  EXPECT_FALSE(huge.GetNormalImage(&frame));
  EXPECT_TRUE(frame.Empty());
}

TEST(FoundationStrip, NotificationRules) {
  TPngPictures strip;
  int notified = 0;
  strip.SetPicturesChanged([&](TObject* sender) {
    EXPECT_EQ(sender, &strip);
    ++notified;
  });
  // The handler is called once on assignment, so each case resets the counter before its own
  // change.
  EXPECT_EQ(notified, 1);  // assigning the handler calls it once
  struct Case {
    const char* what;
    std::function<void()> change;
    int expected;
  };
  // Cases run in order on one strip, so each relies on the state left by those before it. Setting
  // Image to the same text is silent, while other letter case counts as a change and is kept as
  // written.
  const Case cases[] = {
      {"Normal to its own value", [&] { strip.SetNormal(strip.Normal()); }, 1},
      {"Hot", [&] { strip.SetHot(5); }, 1},
      {"Disable", [&] { strip.SetDisable(1); }, 1},
      {"Count", [&] { strip.SetCount(4); }, 1},
      {"Active", [&] { strip.SetActive(true); }, 1},
      {"Pressed", [&] { strip.SetPressed(3); }, 0},
      {"MultiLineMode", [&] { strip.SetMultiLineMode(true); }, 0},
      {"Image", [&] { strip.SetImage(u"FoundationNotify"); }, 1},
      {"the same Image", [&] { strip.SetImage(u"FoundationNotify"); }, 0},
      {"Image in other letter case", [&] { strip.SetImage(u"FOUNDATIONNOTIFY"); }, 1},
  };
  for (const Case& c : cases) {
    notified = 0;
    c.change();
    EXPECT_EQ(notified, c.expected) << c.what;
  }
  EXPECT_EQ(strip.Image(), u"FOUNDATIONNOTIFY");
}

TEST(FoundationStrip, LockedStripFetchesButStaysQuiet) {
  auto image = MarkerImage(30, 10);
  const String id = AddTestImage(*image, "FoundationStripLocked");
  TPngPictures strip;
  int notified = 0;
  strip.SetPicturesChanged([&](TObject*) { ++notified; });
  notified = 0;
  // While locked, SetImage still fetches the image, but no change is reported. UnLock itself
  // reports nothing; only the next change does.
  strip.Lock();
  strip.SetImage(id);
  strip.SetCount(2);
  EXPECT_NE(strip.SourceImage(), nullptr);
  strip.UnLock();
  EXPECT_EQ(notified, 0);
  strip.SetCount(3);
  EXPECT_EQ(notified, 1);
}

TEST(FoundationStrip, AssignCopiesThroughTheSettersAndFetchesTheImage) {
  const String id = AddTestImage(*MarkerImage(60, 10), "FoundationStripAssign");
  TPngPictures source;
  source.SetActive(true);
  source.SetImage(id);
  source.SetCount(2);
  source.SetNormal(1);
  source.SetHot(0);
  source.SetPressed(1);
  source.SetDisable(1);
  source.SetMultiLineMode(false);
  TPngPicturesEx copy;
  // The copy is a TPngPicturesEx filled from a plain TPngPictures. It ends up holding the very
  // image object the source holds.
  copy.Assign(&source);
  EXPECT_TRUE(copy.Active());
  EXPECT_EQ(copy.Image(), id);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Normal(), 1);
  EXPECT_EQ(copy.Hot(), 0);
  EXPECT_EQ(copy.Pressed(), 1);
  EXPECT_EQ(copy.Disable(), 1);
  EXPECT_EQ(copy.SourceImage(), source.SourceImage());
  TQxOffset other;
  EXPECT_THROW(copy.Assign(&other), Exception);
}

TEST(FoundationStrip, ReplacedImagesAreSeenAtTheNextFetchAndOldOnesStayValid) {
  TQxSkinResManager* manager = TQxSkinResManagerObj();
  const String id = AddTestImage(*MarkerImage(30, 10, 0xFF, 1), "FoundationStripReplace");
  TPngPictures strip;
  strip.SetImage(id);
  // The held pointer keeps the old image alive and unchanged after the manager replaces it.
  TQxSkinImagePtr before = strip.SourceImage();
  ASSERT_NE(before, nullptr);
  // The replacement differs only in its blue tag, 2 instead of 1.
  manager->ReplaceRes(id, *MarkerImage(30, 10, 0xFF, 2));
  TBitmap32 frame;
  ASSERT_TRUE(strip.GetNormalImage(&frame));
  EXPECT_EQ(BlueComponent(frame.Pixel(0, 0)), 2);  // the new image
  EXPECT_EQ(BlueComponent(before->Pixel(0, 0)), 1);  // the old one still drawable by its holder
  // After deletion the strip no longer finds the image.
  manager->Delete(id);
  EXPECT_EQ(strip.SourceImage(), nullptr);
  EXPECT_FALSE(strip.GetNormalImage(&frame));
  EXPECT_EQ(before->Width(), 30);
}

TEST(FoundationStrip, ADamagedImageFileRaisesWhenSetAndStaysQuietWhenPainting) {
  const std::string path = ::testing::TempDir() + "foundation_damaged.png";
  {
    // The file's content is not a valid picture, so loading it must fail.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\x89PNG not really", f);
    std::fclose(f);
  }
  TPngPictures strip;
  // SetImage throws EImageError but still keeps the new name.
  EXPECT_THROW(strip.SetImage(FromUtf8(path)), EImageError);
  EXPECT_EQ(strip.Image(), FromUtf8(path));
  // Another change in the manager makes the strip fetch again while painting: no exception.
  TQxSkinResManagerObj()->AddRes(TBitmap32(2, 2), u"FoundationStripNudge", String());
  TBitmap32 frame;
  EXPECT_FALSE(strip.GetNormalImage(&frame));
  EXPECT_EQ(strip.SourceImage(), nullptr);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace qx
