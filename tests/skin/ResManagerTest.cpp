// The resource manager: the built-in set, lookups by ID, file path and DPI
// name, changes of the main list, shared images, backups and grey copies,
// resource files and the install-path record.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gfx/ImageLoader.h"
#include "platform/gfx/PngCodec.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/SettingsStore.h"
#include "resources/uQxResourcesReg.h"
#include "resources/uQxSkinInstallPath.h"
#include "resources/uQxSkinResDM.h"
#include "resources/uQxSkinResManager.h"

using namespace qx;
namespace fs = std::filesystem;

namespace {

// The pixel count is computed in size_t, and the pixels are copied so they can be compared after
// the image changes.
std::vector<TColor32> PixelsOf(const TBitmap32& b) {
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

// A w x h image of one colour (kept alive by the caller's full expression).
TQxSkinImagePtr MakeSolid(int w, int h, TColor32 color) {
  auto image = std::make_shared<TQxSkinImage>(w, h);
  image->Clear(color);
  return image;
}

// libpng's write callback: it appends each chunk of output to the vector given as the io pointer.
void AppendBytes(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Only plain data in this frame (setjmp).
bool EncodePalette(png_structp png, png_infop info, png_colorp palette, png_bytep alpha, png_bytepp rows,
                   std::vector<uint8_t>* out) {
  // libpng reports errors by longjmp back to this setjmp, and the function then returns false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendBytes, nullptr);
  // The image is a 2 x 1, 8-bit paletted image with two palette entries.
  png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, palette, 2);
  // The transparency table has one entry, so only palette entry 0 gets alpha 0x40. PNG treats the
  // entries with no table value as opaque.
  png_set_tRNS(png, info, alpha, 1, nullptr);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// A 2 x 1 paletted PNG: entry 0 red at alpha 0x40 (the alpha table), entry 1 blue (opaque).
std::vector<uint8_t> PalettePngWithAlpha() {
  png_color palette[2] = {{0xFF, 0, 0}, {0, 0, 0xFF}};
  png_byte alpha[1] = {0x40};
  png_byte row[2] = {0, 1};
  png_bytep rows[1] = {row};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<uint8_t> out;
  const bool ok = EncodePalette(png, info, palette, alpha, rows, &out);
  // The write structures are freed before the result is checked, so they are released even when
  // encoding failed.
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok);
  return out;
}

void WriteBytes(const fs::path& file, const std::vector<uint8_t>& bytes) {
  // The stream is a temporary, so the file is flushed and closed by the end of this statement.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void WritePng(const fs::path& file, const TBitmap32& image, bool alpha) {
  TPngSaveOptions options;
  // SaveAlpha chooses whether the PNG stores the alpha channel. The loader's draw mode is checked
  // against it further down.
  options.SaveAlpha = alpha;
  SavePngToFile(image, FromUtf8(file.string()), options);
}

String S(const fs::path& p) { return FromUtf8(p.string()); }

// A manager of its own over the same data module, to see the hooks.
class TCountingManager : public TQxSkinResManager {
 public:
  int ImageChanges = 0;
  int VariantAsks = 0;
  int Variant = -1;

 protected:
  void DoImageChanged() override { ++ImageChanges; }
  int GetResIDByDPIScale(const String&) override {
    ++VariantAsks;
    return Variant;
  }
};

class ResManagerTest : public ::testing::Test {
 protected:
  // Each test starts from a reloaded built-in set in the shared manager, with no lookup hook and
  // an empty run-time list.
  void SetUp() override {
    RegisterResourceClasses();
    M = TQxSkinResManagerObj();
    M->Reload();
    M->SetOnGetImage(nullptr);
    M->RunTimeImageList()->Bitmaps()->Clear();
    char dir[] = "/tmp/qxresmXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
    OldCwd = fs::current_path();
    // The temporary folder becomes the current folder, so IDs that name files (such as "f.png")
    // resolve to files written here.
    fs::current_path(Dir);
    // A settings file inside the temporary folder keeps the install-path record away from any
    // other settings.
    detail::SetSettingsFile((Dir / "registry").string());
  }
  void TearDown() override {
    // The DPI override is reset, and the old current folder restored, before the folder is
    // removed.
    detail::SetQxResDPIOverride(nullptr);
    detail::SetSettingsFile("");
    fs::current_path(OldCwd);
    fs::remove_all(Dir);
  }

  TQxSkinResManager* M = nullptr;
  fs::path Dir;
  fs::path OldCwd;
};

}  // namespace

TEST_F(ResManagerTest, TheBuiltInSetHoldsTheManifestsImagesInStoredOrder) {
  // QX_TESTS_DIR locates the manifest beside the tests folder.
  const char* tests = std::getenv("QX_TESTS_DIR");
  ASSERT_NE(tests, nullptr) << "QX_TESTS_DIR is not set";
  std::ifstream manifest(std::string(tests) + "/../resources/images/manifest.txt");
  ASSERT_TRUE(manifest) << "manifest not found";
  std::string line;
  int count = 0;
  while (std::getline(manifest, line)) {
    std::istringstream in(line);
    int index = 0, w = 0, h = 0;
    std::string id, mode;
    // Each manifest line reads as index, ID, width, height and mode. Lines that do not parse as
    // these five fields are skipped.
    if (!(in >> index >> id >> w >> h >> mode)) continue;
    SCOPED_TRACE(id);
    EXPECT_EQ(M->IndexOfRes(FromUtf8(id)), index);
    TQxSkinBitmapItem* item = M->ImageList()->Bitmaps()->Items(index);
    EXPECT_EQ(item->Bitmap()->Width(), w);
    EXPECT_EQ(item->Bitmap()->Height(), h);
    EXPECT_EQ(item->Bitmap()->DrawMode(), mode == "blend" ? dmBlend : dmOpaque);
    EXPECT_EQ(item->Bitmap()->ResamplerClassName(), u"TNearestResampler");
    EXPECT_TRUE(item->Description().empty());
    ++count;
  }
  // The manifest and the built-in list must both hold 84 images.
  EXPECT_EQ(count, 84);
  EXPECT_EQ(M->ImageList()->Count(), 84);
  EXPECT_EQ(M->ImageList()->Name(), u"QxSkinImageListMain");
  EXPECT_EQ(QxSkinResDM()->Name(), u"QxSkinResDM");
}

TEST_F(ResManagerTest, LookupByIdTrimsBlanksAndControlsAndIgnoresAsciiCase) {
  // The new item lands at index 84, after the 84 built-in items.
  M->AddRes(*MakeSolid(1, 1, clRed32), u"Été", String());
  const struct {
    const char16_t* ID;
    int Index;
  } cases[] = {
      {u"QxSkinButton", 1},        {u"  QxSkinButton  ", 1}, {u"\tqxskinBUTTON\r\n", 1},
      {u"QxSkinButto", -1},        {u"QxSkin Button", -1},   {u"QxSkinButton\u00A0", -1},
      {u"été", -1},                {u"ÉTÉ", -1},             {u" Été", 84},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.ID));
    EXPECT_EQ(M->IndexOfRes(c.ID), c.Index);
    const TQxSkinImagePtr image = M->GetImageByName(c.ID, true);
    if (c.Index < 0)
      EXPECT_EQ(image, nullptr);
    else
      EXPECT_EQ(image, M->ImageList()->Bitmap(c.Index));
  }
}

TEST_F(ResManagerTest, TheHookSeesEveryNonEmptyLookupAndMaySupplyTheImage) {
  std::vector<String> asked;
  auto own = std::make_shared<TQxSkinImage>(2, 2);
  // The hook receives the ID exactly as given. It may set the result: setting it to nullptr for an
  // existing item makes the lookup return nothing.
  M->SetOnGetImage([&](TObject* sender, const String& id, TQxSkinImagePtr& image) {
    EXPECT_EQ(sender, M);
    asked.push_back(id);
    if (id == u"Mine") image = own;
    if (id == u"QxSkinFlatBtn") image = nullptr;
  });
  EXPECT_EQ(M->GetImageByName(u"", true), nullptr);
  // Empty and blank IDs return nothing without the hook being asked.
  EXPECT_EQ(M->GetImageByName(u"   \t", true), nullptr);
  EXPECT_TRUE(asked.empty());
  EXPECT_EQ(M->GetImageByName(u"Mine", true), own);
  EXPECT_EQ(M->GetImageByName(u"QxSkinFlatBtn", false), nullptr);
  // Here the hook leaves the result alone, so the trimmed ID finds item 1.
  EXPECT_EQ(M->GetImageByName(u" QxSkinButton", false), M->ImageList()->Bitmap(1));
  EXPECT_EQ(asked, (std::vector<String>{u"Mine", u"QxSkinFlatBtn", u" QxSkinButton"}));
}

TEST_F(ResManagerTest, ASecondItemUnderAnExistingIdIsNeverFound) {
  // The ID matches QxSkinButton after trimming and case folding, yet it is appended at 84. Lookups
  // stop at the first match, index 1, whose built-in image is 340 wide.
  const int added = M->AddRes(*MakeSolid(3, 3, clRed32), u"qxskinbutton ", u"again");
  EXPECT_EQ(added, 84);
  EXPECT_EQ(M->IndexOfRes(u"QxSkinButton"), 1);
  EXPECT_EQ(M->GetImageByName(u"QxSkinButton", false)->Width(), 340);
  // ReplaceRes also replaces the first match, so item 84 keeps its 3-pixel width.
  EXPECT_EQ(M->ReplaceRes(u"QxSkinButton", *MakeSolid(5, 5, clBlue32)), 1);
  EXPECT_EQ(M->ImageList()->Bitmap(84)->Width(), 3);
}

TEST_F(ResManagerTest, FilesAreLoadedByKindWithTheirTransparency) {
  // The same colours are saved with and without alpha, so only the stored alpha can decide the
  // draw mode.
  WritePng(Dir / "alpha.png", *MakeSolid(4, 3, 0x80102030), true);
  WritePng(Dir / "plain.png", *MakeSolid(4, 3, 0xFF102030), false);
  WriteBytes(Dir / "palette.png", PalettePngWithAlpha());
  SaveImage(*MakeSolid(2, 2, 0xFF00FF00), S(Dir / "pic.bmp"));
  const struct {
    const char* File;
    TDrawMode Mode;
    TColor32 FirstPixel;
  } cases[] = {
      {"alpha.png", dmBlend, 0x80102030},
      {"plain.png", dmOpaque, 0xFF102030},
      // The palette's alpha table is kept, so the image blends.
      {"palette.png", dmBlend, 0x40FF0000},
      {"pic.bmp", dmOpaque, 0xFF00FF00},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    const TQxSkinImagePtr image = M->GetImageByName(S(Dir / c.File), false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->DrawMode(), c.Mode);
    EXPECT_EQ(image->Pixel(0, 0), c.FirstPixel);
  }
  // Entry 1 has no transparency-table value, so it loads as opaque blue.
  EXPECT_EQ(M->GetImageByName(S(Dir / "palette.png"), false)->Pixel(1, 0), 0xFF0000FFu);
  bool alphaUsed = false;
  TBitmap32 direct;
  // The direct loader also reports that the alpha table was used.
  LoadPNGintoBitmap32(direct, S(Dir / "palette.png"), alphaUsed);
  EXPECT_TRUE(alphaUsed);
}

TEST_F(ResManagerTest, AFileNamedByTheIdWinsAndIsReadOnce) {
  // The file is named exactly like a built-in ID and sits in the current folder. The lookup
  // returns the file's 5 x 5 image instead of the item.
  WritePng(Dir / "QxSkinButton", *MakeSolid(5, 5, clRed32), true);
  const TQxSkinImagePtr first = M->GetImageByName(u"QxSkinButton", false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Width(), 5);
  // Damaged now: a second read would fail, but the file is not read again.
  WriteBytes(Dir / "QxSkinButton", {1, 2, 3});
  EXPECT_EQ(M->GetImageByName(u"QxSkinButton", false), first);
  EXPECT_EQ(M->RunTimeImageList()->Count(), 1);
  EXPECT_EQ(M->IndexOfFileName_RunTime(u"QxSkinButton"), 0);
  // File keys are exact, as file names are: another spelling is another file.
  EXPECT_EQ(M->IndexOfFileName_RunTime(u"qxskinbutton"), -1);
  // A folder of that name is no image file: the item is found.
  fs::create_directory(Dir / "QxSkinFlatBtn");
  // A folder is not loaded as an image, so the lookup falls through to built-in item 4.
  EXPECT_EQ(M->GetImageByName(u"QxSkinFlatBtn", false), M->ImageList()->Bitmap(4));
}

TEST_F(ResManagerTest, DamagedImageFilesReachedByIdRaiseAClearError) {
  // The first file has the PNG signature and then only three zero bytes, and the second is plain
  // text.
  WriteBytes(Dir / "broken.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0});
  WriteBytes(Dir / "text.bmp", {'h', 'e', 'l', 'l', 'o'});
  for (const char* name : {"broken.png", "text.bmp"}) {
    SCOPED_TRACE(name);
    try {
      M->GetImageByName(FromUtf8(name), false);
      FAIL() << "no exception";
    } catch (const EImageError& e) {
      // The rfind at position 0 is a prefix test: the message must start with the quoted text.
      EXPECT_EQ(std::string(e.what()).rfind("Cannot load image \"", 0), 0u) << e.what();
    }
  }
  // Failed loads leave nothing behind in the run-time list.
  EXPECT_EQ(M->RunTimeImageList()->Count(), 0);
}

TEST_F(ResManagerTest, ARelativeIdIsFoundBelowTheProgramFolder) {
  // The process ID makes the subfolder name unique, since it is created under the shared program
  // folder.
  const std::string sub = "restest-" + std::to_string(getpid());
  const fs::path folder = fs::path(ToUtf8(ProgramFolder())) / sub;
  fs::create_directories(folder);
  WritePng(folder / "img.png", *MakeSolid(3, 3, clLime32), true);
  const TQxSkinImagePtr image = M->GetImageByName(FromUtf8(sub + "/img.png"), false);
  // The "./" and "../" path resolves to the same file, and it is expected to return the same
  // shared image.
  const TQxSkinImagePtr folded = M->GetImageByName(FromUtf8("./" + sub + "/../" + sub + "/img.png"), false);
  // The folder is removed before the assertions, so a failed ASSERT cannot leave it behind.
  fs::remove_all(folder);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 3);
  EXPECT_EQ(folded, image);
}

TEST_F(ResManagerTest, AddResFromAFileDerivesTheIdFromTheFileName) {
  WritePng(Dir / "btn.png", *MakeSolid(2, 2, clRed32), true);
  WritePng(Dir / "a.png.png", *MakeSolid(2, 2, clRed32), true);
  const struct {
    const char* File;
    const char16_t* ID;
    const char16_t* Expected;
  } cases[] = {
      {"btn.png", u"", u"btn"},
      {"a.png.png", u"", u"a.png"},
      {"btn.png", u"MyButton", u"MyButton"},
  };
  for (const auto& c : cases) {
    const int index = M->AddRes(S(Dir / c.File), c.ID, u"desc");
    EXPECT_EQ(M->ImageList()->Bitmaps()->Items(index)->ResID(), c.Expected);
    EXPECT_EQ(M->ImageList()->Bitmaps()->Items(index)->Description(), u"desc");
  }
  const int before = M->ImageList()->Count();
  // A missing file throws EImageError and adds no item.
  EXPECT_THROW(M->AddRes(S(Dir / "none.png"), String(), String()), EImageError);
  EXPECT_EQ(M->ImageList()->Count(), before);
}

TEST_F(ResManagerTest, AddResByResourceNameTakesABuiltInImage) {
  // This AddRes form copies a built-in resource by name. Its pixels must match item 0, and an
  // unknown name throws EResNotFound.
  const int index = M->AddRes(nullptr, u"QxSkinCheckBox", u"Copy", String());
  EXPECT_EQ(PixelsOf(*M->ImageList()->Bitmap(index)), PixelsOf(*M->ImageList()->Bitmap(0)));
  EXPECT_THROW(M->AddRes(nullptr, u"NoSuchResource", u"X", String()), EResNotFound);
}

TEST_F(ResManagerTest, ReplaceResPutsANewImageAndKeepsTheOldOneForItsHolders) {
  const uint64_t count = M->ChangeCount();
  // A failed replacement returns -1 and leaves the change count as it was.
  EXPECT_EQ(M->ReplaceRes(u"NoSuchID", *MakeSolid(1, 1, clRed32)), -1);
  EXPECT_EQ(M->ChangeCount(), count);

  const TQxSkinImagePtr held = M->GetImageByName(u"QxSkinButton", false);
  const std::vector<TColor32> pixels = PixelsOf(*held);
  // The ID matches in any ASCII case. The held pointer keeps the old pixels while the list gets a
  // new 7 x 7 image.
  EXPECT_EQ(M->ReplaceRes(u"qxskinbutton", *MakeSolid(7, 7, clRed32)), 1);
  EXPECT_EQ(M->GetImageByName(u"QxSkinButton", false)->Width(), 7);
  EXPECT_EQ(PixelsOf(*held), pixels);

  WritePng(Dir / "new.png", *MakeSolid(6, 2, clBlue32), true);
  // With an empty new ID and description the item keeps its ID. The next call, with both given,
  // renames it and sets its description.
  EXPECT_EQ(M->ReplaceRes(u"QxSkinButton", S(Dir / "new.png"), String(), String()), 1);
  EXPECT_EQ(M->ImageList()->Bitmaps()->Items(1)->ResID(), u"QxSkinButton");
  EXPECT_EQ(M->ImageList()->Bitmap(1)->Width(), 6);
  EXPECT_EQ(M->ReplaceRes(u"QxSkinButton", S(Dir / "new.png"), u"Renamed", u"text"), 1);
  EXPECT_EQ(M->ImageList()->Bitmaps()->Items(1)->ResID(), u"Renamed");
  EXPECT_EQ(M->ImageList()->Bitmaps()->Items(1)->Description(), u"text");
}

TEST_F(ResManagerTest, HeldImagesSurviveDeleteReloadAndRefresh) {
  const TQxSkinImagePtr button = M->GetImageByName(u"QxSkinButton", false);
  const TQxSkinImagePtr check = M->GetImageByName(u"QxSkinCheckBox", false);
  const TQxSkinImagePtr slides = M->GetImageByName(u"QxSkinSlides", false);
  const std::vector<TColor32> buttonPixels = PixelsOf(*button), checkPixels = PixelsOf(*check),
                              slidesPixels = PixelsOf(*slides);
  WritePng(Dir / "file.png", *MakeSolid(2, 2, clRed32), true);
  const TQxSkinImagePtr file = M->GetImageByName(u"file.png", false);

  // The built-in item is deleted, then the file image by its key, then Reload restores item 1.
  // Refresh loads a one-item file over the main list.
  M->Delete(u"QxSkinButton");
  EXPECT_EQ(M->IndexOfRes(u"QxSkinButton"), -1);
  M->Delete(u"file.png");  // not an item: the run-time image of that key
  EXPECT_EQ(M->RunTimeImageList()->Count(), 0);
  M->Reload();
  EXPECT_EQ(M->IndexOfRes(u"QxSkinButton"), 1);
  TQxSkinImageList two(nullptr);
  two.SetName(u"QxSkinImageListMain");
  two.Bitmaps()->Add()->SetResID(u"Only");
  SaveImageListToFile(S(Dir / "two.tmp"), &two, true);
  M->Refresh(S(Dir / "two.tmp"));
  EXPECT_EQ(M->ImageList()->Count(), 1);

  // Every image handed out before is whole (the sanitizer would see a freed one).
  EXPECT_EQ(PixelsOf(*button), buttonPixels);
  EXPECT_EQ(PixelsOf(*check), checkPixels);
  EXPECT_EQ(PixelsOf(*slides), slidesPixels);
  EXPECT_EQ(file->Pixel(1, 1), clRed32);
}

TEST_F(ResManagerTest, GreyingTwiceKeepsOneBackupAndRestoreBringsTheColoursBack) {
  const TQxSkinImagePtr image = M->GetImageByName(u"QxSkinCheckBox", false);
  const std::vector<TColor32> colours = PixelsOf(*image);
  EXPECT_EQ(M->MakeGrayscaleImageByID(u"NoSuchID", false), nullptr);

  // Greying works on the image object that was handed out, so the same pointer comes back.
  const TQxSkinImagePtr grey = M->MakeGrayscaleImageByID(u"QxSkinCheckBox", false);
  ASSERT_EQ(grey, image);  // greyed in place
  const std::vector<TColor32> once = PixelsOf(*grey);
  for (size_t i = 0; i < once.size(); ++i) {
    EXPECT_EQ(RedComponent(once[i]), GreenComponent(once[i]));
    EXPECT_EQ(GreenComponent(once[i]), BlueComponent(once[i]));
    // Each grey pixel is Gray32 of the original's intensity with the original alpha kept.
    EXPECT_EQ(once[i], Gray32(Intensity(colours[i]), AlphaComponent(colours[i])));
  }
  // A second greying changes no pixel and adds no second backup. The one backup item, ID +
  // "_$Bak$", still holds the original colours.
  M->MakeGrayscaleImageByID(u"QxSkinCheckBox", false);
  EXPECT_EQ(PixelsOf(*image), once);
  int backups = 0;
  for (int i = 0; i < M->ImageList()->Count(); ++i)
    backups += M->ImageList()->Bitmaps()->Items(i)->ResID() == u"QxSkinCheckBox_$Bak$";
  EXPECT_EQ(backups, 1);
  EXPECT_EQ(PixelsOf(*M->GetImageByName(u"QxSkinCheckBox_$Bak$", false)), colours);

  // Restoring writes the colours back into the same image object, so the pointer fetched earlier
  // sees them as well.
  M->RestoreImageByID(u"QxSkinCheckBox", false);
  EXPECT_EQ(PixelsOf(*M->GetImageByName(u"QxSkinCheckBox", false)), colours);
  EXPECT_EQ(PixelsOf(*image), colours);  // the image handed out before, too
}

TEST_F(ResManagerTest, BackupOfAnUnknownIdIsAnEmptyItem) {
  // Backing up an ID with no item still creates the "_$Bak$" item, holding an empty image.
  M->BackupImageByID(u"Missing");
  const int index = M->IndexOfRes(u"Missing_$Bak$");
  ASSERT_GE(index, 0);
  EXPECT_TRUE(M->ImageList()->Bitmap(index)->Empty());
}

TEST_F(ResManagerTest, ChangeCountGrowsWithEveryChangeOfEitherList) {
  WritePng(Dir / "f.png", *MakeSolid(1, 1, clRed32), true);
  TQxSkinImageList one(nullptr);
  // The list is written to one.tmp so that the "refresh" step has a file to read.
  one.Bitmaps()->Add()->SetResID(u"One");
  SaveImageListToFile(S(Dir / "one.tmp"), &one, true);
  const struct {
    const char* What;
    std::function<void()> Do;
  } steps[] = {
      {"add", [&] { M->AddRes(*MakeSolid(1, 1, clRed32), u"N", String()); }},
      {"replace", [&] { M->ReplaceRes(u"N", *MakeSolid(2, 2, clRed32)); }},
      {"backup", [&] { M->BackupImageByID(u"N"); }},
      {"grey", [&] { M->MakeGrayscaleImageByID(u"N", false); }},
      {"restore", [&] { M->RestoreImageByID(u"N", false); }},
      {"delete", [&] { M->Delete(u"N"); }},
      {"file image", [&] { M->GetImageByName(u"f.png", false); }},
      {"delete file image", [&] { M->Delete(u"f.png"); }},
      {"refresh", [&] { M->Refresh(S(Dir / "one.tmp")); }},
      {"reload", [&] { M->Reload(); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.What);
    const uint64_t before = M->ChangeCount();
    step.Do();
    EXPECT_GT(M->ChangeCount(), before);
  }
  const uint64_t before = M->ChangeCount();
  // Looking up an existing item and deleting an unknown ID are expected to change nothing.
  M->GetImageByName(u"QxSkinButton", true);
  M->Delete(u"NoSuchID");
  EXPECT_EQ(M->ChangeCount(), before);
}

TEST_F(ResManagerTest, DoImageChangedFollowsEveryChangeOfTheMainList) {
  // The counting manager is a separate instance, so its hook counts only its own changes. A failed
  // replacement does not call it.
  TCountingManager counting;
  counting.AddRes(*MakeSolid(1, 1, clRed32), u"N", String());
  EXPECT_EQ(counting.ImageChanges, 1);
  counting.ReplaceRes(u"N", *MakeSolid(1, 1, clBlue32));
  EXPECT_EQ(counting.ImageChanges, 2);
  counting.ReplaceRes(u"Missing", *MakeSolid(1, 1, clBlue32));
  EXPECT_EQ(counting.ImageChanges, 2);
  counting.Delete(u"N");
  EXPECT_EQ(counting.ImageChanges, 3);
}

TEST_F(ResManagerTest, RefreshReadsAResourceFileAndCreatesAMissingOne) {
  const String file = S(Dir / "design.tmp");
  std::vector<std::vector<TColor32>> pixels;
  for (int i = 0; i < M->ImageList()->Count(); ++i) pixels.push_back(PixelsOf(*M->ImageList()->Bitmap(i)));
  const String text = ImageListToObjectText(M->ImageList());
  // The file is missing, so Refresh first writes the current list to it and then reads it back.
  M->Refresh(file);  // missing: written from the current list, then read back
  ASSERT_TRUE(fs::exists(Dir / "design.tmp"));
  // The whole built-in set comes back exactly: IDs, modes, resamplers, sizes, pixels.
  EXPECT_EQ(ImageListToObjectText(M->ImageList()), text);
  ASSERT_EQ(M->ImageList()->Count(), 84);
  for (int i = 0; i < 84; ++i) EXPECT_EQ(PixelsOf(*M->ImageList()->Bitmap(i)), pixels[size_t(i)]) << i;

  WriteBytes(Dir / "bad.tmp", {'o', 'b', 'j', 'e', 'c', 't'});
  // A file holding only the word "object" is refused with an exception, and the 84 items stay.
  EXPECT_THROW(M->Refresh(S(Dir / "bad.tmp")), Exception);
  EXPECT_EQ(M->ImageList()->Count(), 84);

  try {
    M->Refresh(S(Dir / "no-such-folder" / "x.tmp"));
    FAIL() << "no exception";
  } catch (const Exception& e) {
    // A missing folder raises an error naming the default resource file, not the path that was
    // passed in.
    EXPECT_EQ(e.Message(), u"Not found QxSkinDesignTimeRes.tmp file!");
  }
}

TEST_F(ResManagerTest, TheInstallPathRecordLocatesTheDesignTimeResourceFile) {
  TQxSkinImageList small(nullptr);
  small.Bitmaps()->Add()->SetResID(u"A");
  small.Bitmaps()->Add()->SetResID(u"B");
  // A two-item list makes it easy to tell this list apart from the 84 built-in items.
  M->SetImageList(&small);
  EXPECT_EQ(GetQxSkinInstallPath(), u"");
  M->Refresh();  // no record: the file name relative to the current folder
  EXPECT_TRUE(fs::exists(Dir / "QxSkinDesignTimeRes.tmp"));

  const fs::path install = Dir / "install";
  fs::create_directory(install);
  SetQxSkinInstallPath(S(install));
  // The path is recorded under Software\QxSkin, value Path30, exactly as given.
  // GetQxSkinInstallPath returns it with a trailing "/".
  EXPECT_EQ(TSettingsStore::Current().ReadString(u"Software\\QxSkin", u"Path30").value_or(u""), S(install));
  EXPECT_EQ(GetQxSkinInstallPath(), S(install) + u"/");
  M->WriteDefaultDesignTimeRes();
  EXPECT_TRUE(fs::exists(install / "QxSkinDesignTimeRes.tmp"));
  // The second write to an existing file throws EFCreateError.
  EXPECT_THROW(M->WriteDefaultDesignTimeRes(), EFCreateError);  // created exclusively
  M->AddRes(*MakeSolid(1, 1, clRed32), u"Extra", String());
  // Refresh reads the existing install-folder file (A and B), so the Extra item added after the
  // write disappears.
  M->Refresh();  // the install folder's file, written before Extra was added
  EXPECT_EQ(M->IndexOfRes(u"Extra"), -1);
  EXPECT_EQ(M->ImageList()->Count(), 2);
  SetQxSkinInstallPath(String());
  EXPECT_EQ(GetQxSkinInstallPath(), u"");
}

TEST_F(ResManagerTest, DpiNamesSplitAndJoinTheScaleSuffix) {
  const struct {
    const char16_t* ID;
    const char16_t* Text;
    TQxResDPIScale Scale;
    const char16_t* Trimmed;
  } cases[] = {
      {u"QxSkinButton", u"", ds100, u"QxSkinButton"},
      {u"QxSkinButton@DPI150", u"@DPI150", ds150, u"QxSkinButton"},
      {u"a@DPI200.png", u"@DPI200", ds200, u"a"},
      {u"QxSkinButton@DPI300x@DPI150", u"@DPI300", ds300, u"QxSkinButton"},
      {u"QxSkinButton@dpi150", u"", ds100, u"QxSkinButton@dpi150"},
      {u"b@DPI125", u"@DPI125", ds100, u"b"},
      {u"c@DPI", u"@DPI", ds100, u"c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(ToUtf8(c.ID));
    EXPECT_EQ(GetDPIScaleTextFromResID(c.ID), c.Text);
    EXPECT_EQ(GetDPIScaleFromResID(c.ID), c.Scale);
    EXPECT_EQ(TrimDPIScaleText(c.ID), c.Trimmed);
  }
  EXPECT_EQ(IncludeDPIScaleText(u"X@DPI150", ds200), u"X@DPI200");
  // Including ds100 removes the suffix altogether instead of writing "@DPI100".
  EXPECT_EQ(IncludeDPIScaleText(u"X@DPI150", ds100), u"X");
  EXPECT_EQ(QxResDPIScaleToText(ds300), u"@DPI300");
  // The expected size is 4 bytes for each pixel of a 68 x 17 image, plus fixed 14- and 108-byte
  // parts.
  EXPECT_EQ(GetQxSkinImageBytes(M->ImageList()->Bitmap(0).get()), 14 + 108 + 4 * 68 * 17);
}

TEST_F(ResManagerTest, WithTheHighDpiSwitchOffSuffixesAreOrdinaryCharacters) {
  TCountingManager counting;
  counting.Variant = 4;
  // With the switch off the variant hook is never asked, even though Variant would point at item
  // 4.
  EXPECT_EQ(counting.GetImageByName(u"QxSkinButton", true), counting.ImageList()->Bitmap(1));
  EXPECT_EQ(counting.VariantAsks, 0);
  // The suffix is taken literally, so no item has the ID "QxSkinButton@DPI150".
  EXPECT_EQ(counting.GetImageByName(u"QxSkinButton@DPI150", true), nullptr);
  WritePng(Dir / "pic.png", *MakeSolid(1, 1, clRed32), true);
  counting.GetImageByName(u"pic.png", true);
  // The run-time key is the bare file name, with no scale suffix.
  EXPECT_EQ(counting.RunTimeImageList()->Bitmaps()->Items(0)->ResID(), u"pic.png");
}

TEST_F(ResManagerTest, WithTheSwitchOnVariantsAndScaledFileKeysAreUsed) {
  TCountingManager counting;
  counting.Variant = 4;
  const detail::TQxResDPIState on{true, 2.0};
  detail::SetQxResDPIOverride(&on);
  // With the switch on at scale 2, the cached lookup asks the hook and uses item 4. The uncached
  // lookup ignores the variant, which is why only one query is counted.
  EXPECT_EQ(counting.GetImageByName(u"QxSkinButton", true), counting.ImageList()->Bitmap(4));
  EXPECT_EQ(counting.GetImageByName(u"QxSkinButton", false), counting.ImageList()->Bitmap(1));
  EXPECT_EQ(counting.VariantAsks, 1);

  WritePng(Dir / "pic.png", *MakeSolid(1, 1, clRed32), true);
  const struct {
    double Scale;
    const char16_t* Key;
  } cases[] = {{1.0, u"pic.png"}, {1.25, u"pic.png@DPI150"}, {2.0, u"pic.png@DPI200"}, {2.994, u"pic.png@DPI200"}, {2.996, u"pic.png@DPI300"},
               {4.0, u"pic.png@DPI300"}};
  for (const auto& c : cases) {
    const detail::TQxResDPIState state{true, c.Scale};
    detail::SetQxResDPIOverride(&state);
    counting.GetImageByName(u"pic.png", true);
    EXPECT_GE(counting.IndexOfFileName_RunTime(c.Key), 0) << c.Scale;
  }
}
