// TIcon: files in and out, the image chosen by size, change notices, copies,
// handles, drawing, object text, pictures and image lists.
#include <filesystem>
#include <unistd.h>

#include "VclTestSupport.h"
#include "platform/gfx/IcoCodec.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/Icons.h"

namespace qx::test {
namespace {

// A component that publishes an icon, as the tray icon does.
class TIconHolder : public TComponent {
 public:
  explicit TIconHolder(TComponent* AOwner) : TComponent(AOwner) {}
  // The holder keeps ownership of the icon; callers get a borrowed pointer that dies with the
  // holder.
  TIcon* Icon() const { return FIcon.get(); }

 private:
  // Created with the holder, so Icon() never returns null, even before any data is set.
  std::unique_ptr<TIcon> FIcon = std::make_unique<TIcon>();
};

// An icon file with square images of these sizes, each filled with its own colour.
std::vector<uint8_t> IconFile(std::initializer_list<int> sizes) {
  TIcoFile file;
  for (int size : sizes) {
    TIcoImage image;
    image.Bitmap->SetSize(size, size);
    // The red channel holds the image's size, so a drawn pixel tells which image was used: the
    // 32-pixel image paints Color32(32, 0x40, 0x80).
    image.Bitmap->Clear(Color32(uint8_t(size), 0x40, 0x80));
    image.Bitmap->SetPixel(0, 0, 0);  // a transparent corner
    // Images of 256 pixels and more are stored as PNG entries and smaller ones as BMP, so {16, 32,
    // 48, 256} puts both kinds in one file.
    image.Format = size >= 256 ? TIcoEntryFormat::Png : TIcoEntryFormat::Bmp;
    file.Images.push_back(std::move(image));
  }
  return SaveIcoToMemory(file);
}

class TIconTest : public TVclTest {
 protected:
  void SetUp() override {
    TVclTest::SetUp();
    // The registration lets object text create a TIconHolder by class name and write its Icon as a
    // TIcon property.
    RegisterClass<TIconHolder>(u"TIconHolder", u"TComponent").Persistent(u"Icon", &TIconHolder::Icon, u"TIcon");
    char name[] = "/tmp/qxicon-XXXXXX";
    // mkdtemp fills in the X's of the local array and returns it; Dir copies that text before the
    // array goes out of scope.
    Dir = mkdtemp(name);
  }
  void TearDown() override {
    // Removes the directory together with every file the test saved in it.
    std::filesystem::remove_all(Dir);
    TVclTest::TearDown();
  }
  String Path(const char* name) const { return FromUtf8(Dir + "/" + name); }
  std::string Dir;
};

TEST_F(TIconTest, FilesRoundTripAndTheImageNearestTheSizeIsShown) {
  const std::vector<uint8_t> bytes = IconFile({16, 32, 48, 256});
  TIcon icon;
  int changes = 0;
  icon.OnChange = [&](TObject*) { ++changes; };
  icon.SetData(bytes);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(icon.Images().Images.size(), 4u);
  EXPECT_EQ(icon.Width(), 32) << "the system's icon size by default";
  icon.SetSize(16, 16);
  EXPECT_EQ(icon.Width(), 16);
  EXPECT_EQ(changes, 2);
  // 15 is nearest to 16, so the same image stays chosen and OnChange does not fire.
  icon.SetSize(15, 15);  // still the 16-pixel image: no change to tell
  EXPECT_EQ(changes, 2);
  // 300 is past every image, so the largest, 256, is chosen.
  icon.SetSize(300, 300);
  EXPECT_EQ(icon.Width(), 256);

  icon.SaveToFile(Path("a.ico"));
  TIcon back;
  back.LoadFromFile(Path("a.ico"));
  // Data is the file as read, untouched by the chosen size.
  EXPECT_EQ(back.Data(), bytes) << "the file is written as it was read";
  // The chosen size is not saved, so a loaded icon starts again at the system's 32.
  EXPECT_EQ(back.Height(), 32);
}

TEST_F(TIconTest, DamagedDataIsRefusedAndLeavesTheIconAsItWas) {
  TIcon icon;
  icon.SetData(IconFile({32}));
  std::vector<uint8_t> bad = IconFile({32});
  // Cutting 10 bytes off the end leaves a file whose images no longer fit in it.
  bad.resize(bad.size() - 10);
  EXPECT_THROW(icon.SetData(bad), EInvalidGraphic);
  EXPECT_EQ(icon.Width(), 32);
  TMemoryStream empty;
  TIcon none;
  // An empty icon has no file to write, so saving throws rather than writing nothing.
  EXPECT_THROW(none.SaveToStream(&empty), EInvalidGraphic);
  EXPECT_THROW(icon.LoadFromFile(Path("missing.ico")), Exception);
}

TEST_F(TIconTest, AssignCopiesAndHandlesAreMadeOnDemand) {
  TIcon a;
  a.SetData(IconFile({16, 32}));
  TIcon b;
  b.Assign(&a);
  EXPECT_EQ(b.Data(), a.Data());
  ASSERT_TRUE(a.Handle());
  ASSERT_TRUE(b.Handle());
  // Each Handle() call on an icon without one builds a fresh handle from that icon's own images.
  EXPECT_NE(a.Handle(), b.Handle()) << "copies never share a handle";
  EXPECT_EQ(IconImageOf(b.Handle())->Width(), 32);

  // A released handle belongs to the caller; the icon makes a new one.
  HICON released = a.ReleaseHandle();
  // After ReleaseHandle the icon holds no handle; the caller must destroy the one it got.
  EXPECT_FALSE(a.HandleAllocated());
  EXPECT_TRUE(IsIcon(released));
  EXPECT_NE(a.Handle(), released);
  DestroyIcon(released);

  // A handle given to the icon is its own: its image is the icon's only image.
  TBitmap32 red(8, 8);
  red.Clear(clRed32);
  HICON given = CreateIconFromBitmap32(red);
  b.SetHandle(given);
  EXPECT_EQ(b.Handle(), given);
  EXPECT_EQ(b.Width(), 8);
  EXPECT_EQ(b.Images().Images.size(), 1u);
  TIcon fromData;
  // The data comes from the handle's single 8x8 image, so its pixels survive the trip.
  fromData.SetData(b.Data());
  EXPECT_EQ(fromData.Images().Images[0].Bitmap->Pixel(3, 3), clRed32);
  b.SetHandle(nullptr);
  EXPECT_TRUE(b.Empty());
  EXPECT_FALSE(IsIcon(given)) << "an emptied icon frees its handle";
  // Once destroyed, the handle is no longer an icon, and SetHandle refuses it.
  EXPECT_THROW(b.SetHandle(given), EInvalidGraphic);

  TBitmap bitmap(4, 4);
  // An icon takes only another icon, or nullptr to empty it; a TBitmap is refused.
  EXPECT_THROW(b.Assign(&bitmap), EConvertError);
  b.Assign(&a);
  b.Assign(nullptr);
  EXPECT_TRUE(b.Empty());
}

TEST_F(TIconTest, IconsDrawWithTheirAlphaAndBitmapsTakeThem) {
  TIcon icon;
  icon.SetData(IconFile({16, 32}));
  TBitmap target(40, 40);
  target.Canvas()->Brush()->SetColor(clWhite);
  target.Canvas()->FillRect(Rect(0, 0, 40, 40));
  target.Canvas()->Draw(4, 4, &icon);
  // Pixel (4, 4) is the icon's pixel (0, 0), whose zero alpha lets the white fill show through.
  EXPECT_EQ(target.Bitmap32().Pixel(4, 4), clWhite32) << "the transparent corner";
  // Pixel (20, 20) lies inside the 32-pixel image drawn at (4, 4); its red of 32 shows that image
  // was chosen.
  EXPECT_EQ(target.Bitmap32().Pixel(20, 20), Color32(32, 0x40, 0x80));
  // Stretched into a small rectangle, the nearest image is used.
  target.Canvas()->StretchDraw(Rect(0, 0, 16, 16), &icon);
  // The 16x16 rectangle picks the 16-pixel image, whose red is 16.
  EXPECT_EQ(target.Bitmap32().Pixel(8, 8), Color32(16, 0x40, 0x80));
  TBitmap copy;
  copy.Assign(&icon);
  // The bitmap takes the icon's current size, the default 32.
  EXPECT_EQ(copy.Width(), 32);
}

TEST_F(TIconTest, AnIconStreamsAsItsFileInObjectText) {
  auto* holder = new TIconHolder(nullptr);
  holder->SetName(u"Holder");
  EXPECT_EQ(ComponentToObjectText(holder).find(u"Icon.Data"), String::npos) << "an empty icon is not written";
  holder->Icon()->SetData(IconFile({16}));
  const String text = ComponentToObjectText(holder);
  // The icon's file bytes are written as an indented block of hex text under Icon.Data.
  EXPECT_NE(text.find(u"  Icon.Data = {\n    00000100010010100000010020"), String::npos) << ToUtf8(text);
  // With no owner the read component belongs to the test, which deletes it.
  auto* read = static_cast<TIconHolder*>(ObjectTextToComponent(text, nullptr));
  EXPECT_EQ(read->Icon()->Data(), holder->Icon()->Data());
  // Writing the read holder again gives the same text, so nothing is lost or added.
  EXPECT_EQ(ComponentToObjectText(read), text);
  delete read;
  delete holder;
}

TEST_F(TIconTest, PicturesReadIconFilesAndImageListsGiveIcons) {
  TIcon source;
  source.SetData(IconFile({24}));
  source.SaveToFile(Path("p.ico"));
  TPicture picture;
  picture.LoadFromFile(Path("p.ico"));
  // Loading an .ico file into a picture gives it a TIcon graphic.
  ASSERT_TRUE(dynamic_cast<TIcon*>(picture.Graphic()));
  EXPECT_EQ(picture.Width(), 24);
  TPicture copy;
  copy.Assign(&picture);
  EXPECT_TRUE(dynamic_cast<TIcon*>(copy.Graphic())) << "a copy stays an icon";

  TImageList list(nullptr);
  TBitmap32 strip(32, 16);
  strip.Clear(clBlue32);
  for (int x = 16; x < 32; ++x)
    for (int y = 0; y < 16; ++y) strip.SetPixel(x, y, 0x80FF0000);
  // The 32x16 strip goes in as two 16x16 images: blue at index 0 and half-alpha red at index 1.
  list.Add(strip);
  TIcon icon;
  EXPECT_TRUE(list.GetIcon(1, &icon));
  EXPECT_EQ(icon.Width(), 16);
  // The alpha of 0x80 survives into the icon's image.
  EXPECT_EQ(icon.Images().Images[0].Bitmap->Pixel(5, 5), 0x80FF0000u);
  EXPECT_FALSE(list.GetIcon(2, &icon));
  EXPECT_EQ(icon.Images().Images[0].Bitmap->Pixel(5, 5), 0x80FF0000u) << "a bad index leaves the icon alone";

  // A bitmap with a mask colour, through AddMasked: the tray's way to an icon.
  TBitmap masked(16, 16);
  masked.Canvas()->Brush()->SetColor(clFuchsia);
  masked.Canvas()->FillRect(Rect(0, 0, 16, 16));
  masked.Canvas()->Brush()->SetColor(clLime);
  masked.Canvas()->FillRect(Rect(4, 4, 12, 12));
  TImageList maskedList(nullptr);
  // Every fuchsia pixel becomes transparent; the lime square keeps its colour.
  maskedList.AddMasked(&masked, clFuchsia);
  ASSERT_TRUE(maskedList.GetIcon(0, &icon));
  // Pixel (1, 1) lies in the fuchsia border, so its alpha is 0.
  EXPECT_EQ(AlphaComponent(icon.Images().Images[0].Bitmap->Pixel(1, 1)), 0);
  EXPECT_EQ(icon.Images().Images[0].Bitmap->Pixel(8, 8), clLime32);
}

}  // namespace
}  // namespace qx::test
