// The skin image list: items, shared images, change counting, and its stream
// as object text (layout of Bitmap.Data, round trip, damaged input refused).
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/CodecCommon.h"
#include "platform/vcl/ObjectText.h"
#include "resources/uQxResourcesReg.h"
#include "resources/uQxSkinImageList.h"

using namespace qx;

namespace {

class ResImageListTest : public ::testing::Test {
 protected:
  // Each test starts with the resource classes registered, before any object text is read or
  // written.
  void SetUp() override { RegisterResourceClasses(); }
};

// Two items: a blended 3 x 2 image whose pixels all differ (a fully
// transparent one with colour among them) and an opaque 1 x 1 one.
void FillFixture(TQxSkinImageList& list) {
  TQxSkinImage a(3, 2);
  // Pixel i is 0x10203040 * (i + 1) + i, so every pixel differs. For example, i = 0 gives
  // 0x10203040 and i = 1 gives 0x20406081.
  for (int i = 0; i < 6; ++i) a.Bits()[i] = 0x10203040u * uint32_t(i + 1) + uint32_t(i);
  // Pixel 4 becomes alpha 0 with a colour, to check that fully transparent pixels keep their
  // colour bits through a round trip.
  a.Bits()[4] = 0x00FF8040;
  a.SetDrawMode(dmBlend);
  TQxSkinBitmapItem* first = list.Bitmaps()->Add();
  first->SetResID(u"First");
  // The quotes and non-ASCII text exercise string escaping in the object text.
  first->SetDescription(u"with 'quotes' and 中文");
  first->SetBitmap(a);
  TQxSkinImage b(1, 1);
  b.Bits()[0] = 0xFF112233;
  TQxSkinBitmapItem* second = list.Bitmaps()->Add();
  second->SetResID(u"Second");
  second->SetBitmap(b);
}

std::vector<TColor32> PixelsOf(const TBitmap32& b) {
  // The pixel count is computed in size_t, and the pixels are copied so they can be compared after
  // the image changes.
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

// The helper builds the object text of one item with ResID 'X'. The optional property lines go
// before Bitmap.Data, and dataHex is the hex body of the data.
String ItemText(const std::string& dataHex, const std::string& extra = std::string()) {
  return FromUtf8("object L: TQxSkinImageList\n  Bitmaps = <\n    item\n      ResID = 'X'\n" + extra +
                  "      Bitmap.Data = {\n        " + dataHex + "}\n    end>\nend\n");
}

}  // namespace

TEST_F(ResImageListTest, BitmapDataIsWidthHeightThenBgraRowsTopDown) {
  TQxSkinImage image(2, 2);
  image.Bits()[0] = 0x80112233;  // (0, 0)
  image.Bits()[1] = 0xFF445566;  // (1, 0)
  image.Bits()[2] = 0x00778899;  // (0, 1)
  image.Bits()[3] = 0x01AABBCC;  // (1, 1)
  const std::vector<uint8_t> data = detail::EncodeSkinBitmapData(image);
  // Width and height come first as 4-byte little-endian values, then each pixel as B, G, R, A. For
  // example, 0x80112233 becomes 33 22 11 80.
  const std::vector<uint8_t> expected = {2, 0, 0, 0, 2, 0, 0, 0,  // width, height
                                         0x33, 0x22, 0x11, 0x80, 0x66, 0x55, 0x44, 0xFF,
                                         0x99, 0x88, 0x77, 0x00, 0xCC, 0xBB, 0xAA, 0x01};
  EXPECT_EQ(data, expected);
  TQxSkinImage back;
  detail::DecodeSkinBitmapData(data.data(), data.size(), back);
  EXPECT_EQ(PixelsOf(back), PixelsOf(image));
}

TEST_F(ResImageListTest, ObjectTextHoldsThePropertiesInOrderAndRoundTrips) {
  TQxSkinImageList list(nullptr);
  list.SetName(u"QxSkinImageListMain");
  FillFixture(list);
  const std::string text = ToUtf8(ImageListToObjectText(&list));
  // Each property is located by its position in the text so that the following checks can compare
  // the order.
  const size_t id = text.find("ResID = 'First'"), mode = text.find("Bitmap.DrawMode = dmBlend"),
               resampler = text.find("Bitmap.ResamplerClassName = 'TNearestResampler'"),
               data = text.find("Bitmap.Data = {"), description = text.find("Description = ");
  ASSERT_NE(description, std::string::npos) << text;
  EXPECT_LT(id, mode);
  EXPECT_LT(mode, resampler);
  EXPECT_LT(resampler, data);
  EXPECT_LT(data, description);
  // The opaque item writes no draw mode and no empty description.
  const std::string second = text.substr(text.find("ResID = 'Second'"));
  EXPECT_EQ(second.find("DrawMode"), std::string::npos);
  EXPECT_EQ(second.find("Description"), std::string::npos);

  TQxSkinImageList back(nullptr);
  ImageListFromObjectText(FromUtf8(text), &back);
  ASSERT_EQ(back.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    const TQxSkinBitmapItem* a = list.Bitmaps()->Items(i);
    const TQxSkinBitmapItem* b = back.Bitmaps()->Items(i);
    EXPECT_EQ(a->ResID(), b->ResID());
    EXPECT_EQ(a->Description(), b->Description());
    EXPECT_EQ(a->Bitmap()->DrawMode(), b->Bitmap()->DrawMode());
    EXPECT_EQ(a->Bitmap()->ResamplerClassName(), b->Bitmap()->ResamplerClassName());
    EXPECT_EQ(b->Bitmap()->Width(), a->Bitmap()->Width());
    EXPECT_EQ(PixelsOf(*b->Bitmap()), PixelsOf(*a->Bitmap()));
  }
  // The read list has no name of its own, and the object header includes the name, so it is set
  // before comparing the texts.
  back.SetName(u"QxSkinImageListMain");
  EXPECT_EQ(ToUtf8(ImageListToObjectText(&back)), text);
}

TEST_F(ResImageListTest, DamagedStreamsAreRefusedAndLeaveTheListAsItWas) {
  struct Case {
    const char* What;
    String Text;
  };
  const Case cases[] = {
      {"data shorter than its size fields", ItemText("0100")},
      {"negative width", ItemText("FFFFFFFF01000000")},
      {"pixels missing", ItemText("0200000001000000AABBCCDD")},
      {"pixels left over", ItemText("0100000001000000AABBCCDDEE")},
      {"size above the pixel cap", ItemText("0080000000800000")},
      {"size whose byte count overflows 32 bits", ItemText("FFFFFF7FFFFFFF7F")},
      {"unknown resampler", ItemText("0000000000000000", "      Bitmap.ResamplerClassName = 'TNoSuch'\n")},
      {"unknown draw mode", ItemText("0000000000000000", "      Bitmap.DrawMode = dmPaint\n")},
      {"unknown property", ItemText("0000000000000000", "      Colour = 5\n")},
      {"another class", u"object F: TComponent\nend\n"},
      {"a nested object", u"object L: TQxSkinImageList\n  object P: TQxSkinImageList\n  end\nend\n"},
      {"syntax", u"object L: TQxSkinImageList\n  Bitmaps = <\n    item\n"},
      {"not object text", u"\x89PNG"},
  };
  TQxSkinImageList list(nullptr);
  FillFixture(list);
  const String before = ImageListToObjectText(&list);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_THROW(ImageListFromObjectText(c.Text, &list), Exception);
    // Every refused stream must leave the list exactly as it was before, compared through its
    // object text.
    EXPECT_EQ(ImageListToObjectText(&list), before);
  }
}

TEST_F(ResImageListTest, DamagedDataNamesWhatIsWrong) {
  TQxSkinImageList list(nullptr);
  try {
    ImageListFromObjectText(ItemText("0200000001000000AABBCCDD"), &list);
    FAIL() << "no exception";
  } catch (const EReadError& e) {
    // The 2 x 1 image needs 8 header bytes plus 2 * 1 * 4 = 16 bytes in all, and the data holds 8
    // + 4 = 12.
    EXPECT_EQ(std::string(e.what()), "Bitmap data is damaged: 2 x 1 pixels need 16 bytes, the data has 12");
  }
}

TEST_F(ResImageListTest, AnEmptyImageStreamsAsItsSizeFieldsAlone) {
  TQxSkinImageList list(nullptr);
  ImageListFromObjectText(ItemText("0000000000000000"), &list);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_TRUE(list.Bitmap(0)->Empty());
  // An empty image encodes as just its two size fields: 8 zero bytes.
  EXPECT_EQ(detail::EncodeSkinBitmapData(*list.Bitmap(0)), std::vector<uint8_t>(8, 0));
}

TEST_F(ResImageListTest, ItemsCopyOnAssignAndHandOutSharedImages) {
  TQxSkinImageList list(nullptr);
  FillFixture(list);
  // The shared pointer keeps the first item's 3 x 2 image alive through the replacement and the
  // Clear below.
  TQxSkinImagePtr held = list.Bitmap(0);
  TQxSkinImage other(4, 4);
  list.SetBitmap(0, other);
  // The item took a new image; the one handed out before is unchanged.
  EXPECT_NE(list.Bitmap(0), held);
  EXPECT_EQ(held->Width(), 3);
  EXPECT_EQ(list.Bitmap(0)->Width(), 4);
  list.Bitmaps()->Clear();
  EXPECT_EQ(held->Width(), 3);
  // Pixel 4 is the fully transparent one set in FillFixture, so it still has its colour bits.
  EXPECT_EQ(PixelsOf(*held)[4], 0x00FF8040u);

  TQxSkinImageList copy(nullptr);
  // The list was cleared above, so it is refilled before being copied.
  FillFixture(list);
  // SetBitmaps copies the items: the copy gets separate image objects holding equal pixels and the
  // same descriptions.
  copy.SetBitmaps(list.Bitmaps());
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_NE(copy.Bitmap(0), list.Bitmap(0));
  EXPECT_EQ(PixelsOf(*copy.Bitmap(0)), PixelsOf(*list.Bitmap(0)));
  EXPECT_EQ(copy.Bitmaps()->Items(0)->Description(), list.Bitmaps()->Items(0)->Description());
}

TEST_F(ResImageListTest, ChangeCountGrowsWithEveryChangeOfTheItems) {
  TQxSkinImageList list(nullptr);
  uint64_t last = list.ChangeCount();
  auto changed = [&] {
    const bool grew = list.ChangeCount() > last;
    last = list.ChangeCount();
    return grew;
  };
  TQxSkinBitmapItem* item = list.Bitmaps()->Add();
  EXPECT_TRUE(changed());
  item->SetResID(u"A");
  EXPECT_TRUE(changed());
  item->SetResID(u"A");
  // Setting the same ResID again is expected to leave the count alone.
  EXPECT_FALSE(changed());
  item->SetDescription(u"d");
  EXPECT_TRUE(changed());
  item->SetBitmap(TQxSkinImage(1, 1));
  EXPECT_TRUE(changed());
  list.Bitmaps()->Add();
  // This call only resets last after the second Add, whose count change is not under test.
  changed();
  // Moving an item to another index, deleting one and reading object text each count as changes.
  list.Bitmaps()->Items(1)->SetIndex(0);
  EXPECT_TRUE(changed());
  list.Bitmaps()->Delete(0);
  EXPECT_TRUE(changed());
  ImageListFromObjectText(ItemText("0000000000000000"), &list);
  EXPECT_TRUE(changed());
}

TEST_F(ResImageListTest, FilesRoundTripAndExclusiveCreateRefusesAnExistingFile) {
  // mkdtemp replaces the X's in place, giving each run a directory of its own.
  char dir[] = "/tmp/qxresXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const String file = FromUtf8(std::string(dir) + "/list.tmp");
  TQxSkinImageList list(nullptr);
  list.SetName(u"QxSkinImageListMain");
  FillFixture(list);
  // With true the file must be newly created, so saving a second time to the same name throws
  // EFCreateError.
  SaveImageListToFile(file, &list, true);
  EXPECT_THROW(SaveImageListToFile(file, &list, true), EFCreateError);
  SaveImageListToFile(file, &list, false);  // replacing is allowed

  TQxSkinImageList back(nullptr);
  LoadImageListFromFile(file, &back);
  back.SetName(u"QxSkinImageListMain");
  EXPECT_EQ(ImageListToObjectText(&back), ImageListToObjectText(&list));
  // Loading a directory fails to open, and so does loading a name that does not exist.
  EXPECT_THROW(LoadImageListFromFile(FromUtf8(dir), &back), EFOpenError);
  EXPECT_THROW(LoadImageListFromFile(file + u".none", &back), EFOpenError);
  std::remove(ToUtf8(file).c_str());
  rmdir(dir);
}
