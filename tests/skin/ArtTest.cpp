// The built-in skin pictures as committed under resources/images: the
// manifest lists every image in stored order with its size and draw mode,
// each PNG matches its line, the opaque images have no transparent pixel,
// and every frame of a state strip differs from its siblings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/PngCodec.h"

namespace {

// One picture as the manifest must describe it. Mode holds the manifest's word, "blend" or
// "opaque", and the tests compare it as text.
struct TExpected {
  const char* ID;
  int Width;
  int Height;
  const char* Mode;
};

// Stored order: index = position in this table.
const TExpected kSet[] = {
    {"QxSkinCheckBox", 68, 17, "blend"},
    {"QxSkinButton", 340, 27, "blend"},
    {"QxSkinRadiobtn", 68, 17, "blend"},
    {"QxSkinDropdownMenu", 60, 32, "blend"},
    {"QxSkinFlatBtn", 66, 22, "blend"},
    {"QxSkinMsgIcon_Error", 40, 40, "blend"},
    {"QxSkinMsgIcon_Warn", 40, 40, "blend"},
    {"QxSkinMsgIcon_Info", 40, 40, "blend"},
    {"QxSkinMsgIcon_OK", 40, 40, "blend"},
    {"QxSkinMsgIcon_Question", 40, 40, "blend"},
    {"QxSkinBorderHot", 35, 35, "opaque"},
    {"QxSkinBorderNormal", 35, 35, "opaque"},
    {"QxSkinBtn_close", 117, 19, "blend"},
    {"QxSkinBtn_max", 84, 19, "blend"},
    {"QxSkinBtn_mini", 84, 19, "blend"},
    {"QxSkinBtn_restore", 84, 19, "blend"},
    {"QxSkinTips_close", 54, 18, "blend"},
    {"QxSkinSlider_dragBackground", 12, 21, "blend"},
    {"QxSkinPreview_bkg", 60, 134, "blend"},
    {"QxSkinSlider_Aio_light_bkg", 60, 134, "blend"},
    {"QxSkinPasswordchar", 6, 6, "blend"},
    {"QxSkinKeyboard", 20, 20, "blend"},
    {"QxSkinDrop_arrow_hot", 23, 24, "blend"},
    {"QxSkinDrop_arrow_normal", 23, 24, "blend"},
    {"QxSkinExpand_1", 17, 17, "blend"},
    {"QxSkinExpand_2", 17, 17, "blend"},
    {"QxSkinCancel_18_Normal", 18, 18, "blend"},
    {"QxSkinCancel_18_Hot", 18, 18, "blend"},
    {"QxSkinMenu_bk", 182, 59, "blend"},
    {"QxSkinMenu_hilight", 22, 22, "blend"},
    {"QxSkinMenu_sub_arrow", 21, 11, "blend"},
    {"QxSkinMenu_icon_check", 60, 20, "blend"},
    {"QxSkinMenu_icon_radio", 60, 20, "blend"},
    {"QxSkinTabDown", 10, 35, "opaque"},
    {"QxSkinTabHover", 10, 35, "blend"},
    {"QxSkinTab_button_normal", 10, 25, "blend"},
    {"QxSkinTab_button_hot", 10, 25, "blend"},
    {"QxSkinTab_button_down", 10, 25, "blend"},
    {"QxSkinBar_base", 102, 13, "blend"},
    {"QxSkinBar_cur", 102, 13, "blend"},
    {"QxSkinScrollbar_bar_down", 10, 42, "blend"},
    {"QxSkinScrollbar_bar_highlight", 10, 42, "blend"},
    {"QxSkinScrollbar_bar_normal", 10, 42, "blend"},
    {"QxSkinScrollbar_bkg", 10, 62, "blend"},
    {"QxSkinScrollbar_arrowdown_normal", 10, 9, "blend"},
    {"QxSkinScrollbar_arrowup_normal", 10, 9, "blend"},
    {"QxSkinScrollbar_horz_bkg", 34, 10, "blend"},
    {"QxSkinScrollbar_horzbar_down", 34, 10, "blend"},
    {"QxSkinScrollbar_horzbar_highlight", 34, 10, "blend"},
    {"QxSkinScrollbar_horzbar_normal", 34, 10, "blend"},
    {"QxSkinScrollbar_arrowleft_normal", 9, 10, "blend"},
    {"QxSkinScrollbar_arrowright_normal", 9, 10, "blend"},
    {"QxSkinScrollbar_arrowdown_down", 10, 9, "blend"},
    {"QxSkinScrollbar_arrowdown_highlight", 10, 9, "blend"},
    {"QxSkinScrollbar_arrowleft_down", 9, 10, "blend"},
    {"QxSkinScrollbar_arrowleft_highlight", 9, 10, "blend"},
    {"QxSkinScrollbar_arrowright_down", 9, 10, "blend"},
    {"QxSkinScrollbar_arrowright_highlight", 9, 10, "blend"},
    {"QxSkinScrollbar_arrowup_down", 10, 9, "blend"},
    {"QxSkinScrollbar_arrowup_highlight", 10, 9, "blend"},
    {"QxSkinDrag_flag", 8, 8, "blend"},
    {"QxSkinSwitch_on", 102, 17, "blend"},
    {"QxSkinSwitch_off", 102, 17, "blend"},
    {"QxSkinMini_close_btn", 24, 12, "blend"},
    {"QxSkinColor_tabs", 360, 40, "blend"},
    {"QxSkinBrower_back", 120, 29, "blend"},
    {"QxSkinBrower_front", 120, 29, "blend"},
    {"QxSkinBrower_up", 29, 120, "blend"},
    {"QxSkinBrower_down", 29, 120, "blend"},
    {"QxSkinSearch_icon", 16, 14, "blend"},
    {"QxSkinCalendar_18_N", 25, 16, "blend"},
    {"QxSkinCalendar_18_H", 25, 16, "blend"},
    {"QxSkinSpin_normal_up", 23, 12, "blend"},
    {"QxSkinSpin_highlight_up", 23, 12, "blend"},
    {"QxSkinSpin_pushed_up", 23, 12, "blend"},
    {"QxSkinSpin_normal_down", 23, 12, "blend"},
    {"QxSkinSpin_highlight_down", 23, 12, "blend"},
    {"QxSkinSpin_pushed_down", 23, 12, "blend"},
    {"QxSkinToolbtn", 87, 29, "blend"},
    {"QxSkinCheckedCheckbox_18", 15, 15, "blend"},
    {"QxSkinCheckedCheckbox_h_18", 15, 15, "blend"},
    {"QxSkinUncheckedCheckbox_18", 15, 15, "blend"},
    {"QxSkinUncheckedCheckbox_h_18", 15, 15, "blend"},
    {"QxSkinSlides", 160, 69, "blend"},
};

std::filesystem::path ImagesDir() {
  // Falls back to the relative path "tests" when the variable is unset. The result then depends on
  // the working directory, with resources/images taken as a sibling of the tests directory.
  const char* tests = std::getenv("QX_TESTS_DIR");
  return std::filesystem::path(tests ? tests : "tests") / ".." / "resources" / "images";
}

void Load(const std::string& id, qx::TBitmap32& bitmap, qx::TPngInfo* info = nullptr) {
  const auto file = ImagesDir() / (id + ".png");
  // The path goes through FromUtf8 because the loader takes a UTF-16 name. The returned info is
  // copied out only when the caller asked for it.
  const qx::TPngInfo i = qx::LoadPngFromFile(qx::FromUtf8(file.string()), bitmap);
  if (info) *info = i;
}

// Cuts frame index out of a strip of count equal frames, laid side by side or, when stacked, top
// to bottom. For QxSkinButton, 340 wide with 5 frames, each frame is 68 wide and frame 2 starts at
// x0 = 136. Integer division would silently drop leftover pixels, which is why the caller first
// asserts that the size divides evenly.
std::vector<uint32_t> FramePixels(const qx::TBitmap32& strip, int count, int index, bool stacked) {
  const int w = stacked ? strip.Width() : strip.Width() / count;
  const int h = stacked ? strip.Height() / count : strip.Height();
  const int x0 = stacked ? 0 : index * w, y0 = stacked ? index * h : 0;
  std::vector<uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out.push_back(strip.Pixel(x0 + x, y0 + y));
  return out;
}

TEST(Art, ManifestListsTheSetInStoredOrder) {
  std::ifstream in(ImagesDir() / "manifest.txt");
  // A missing file stops the test here instead of reporting every line as wrong.
  ASSERT_TRUE(in) << "no manifest in " << ImagesDir();
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  // Extra or missing lines fail before any per-line comparison.
  ASSERT_EQ(lines.size(), std::size(kSet));
  for (size_t i = 0; i < lines.size(); ++i) {
    const TExpected& e = kSet[i];
    std::ostringstream want;
    want << i << ' ' << e.ID << ' ' << e.Width << ' ' << e.Height << ' ' << e.Mode;
    EXPECT_EQ(lines[i], want.str()) << "line " << i;
  }
}

TEST(Art, EveryPictureIsA32BitPngOfItsSize) {
  for (const TExpected& e : kSet) {
    // Tags every failure inside the loop with the picture's ID.
    SCOPED_TRACE(e.ID);
    qx::TBitmap32 bitmap;
    qx::TPngInfo info;
    // A fatal assertion returns from the test, so a picture that throws stops the check of all
    // pictures after it.
    ASSERT_NO_THROW(Load(e.ID, bitmap, &info));
    EXPECT_EQ(bitmap.Width(), e.Width);
    EXPECT_EQ(bitmap.Height(), e.Height);
    EXPECT_EQ(info.ColorType, 6);  // truecolour with alpha
    EXPECT_EQ(info.BitDepth, 8);
  }
}

TEST(Art, OpaquePicturesCoverEveryPixel) {
  for (const TExpected& e : kSet) {
    // Only the pictures marked "opaque" are checked.
    if (std::string(e.Mode) != "opaque") continue;
    SCOPED_TRACE(e.ID);
    qx::TBitmap32 bitmap;
    Load(e.ID, bitmap);
    for (int y = 0; y < bitmap.Height(); ++y)
      for (int x = 0; x < bitmap.Width(); ++x) ASSERT_EQ(qx::AlphaComponent(bitmap.Pixel(x, y)), 255) << x << "," << y;
  }
}

TEST(Art, BlendedPicturesHaveTransparentPixels) {
  // Pictures laid over a control's background: some part of each lets it
  // through (a full-bleed fill would hide the parent).
  for (const TExpected& e : kSet) {
    if (std::string(e.Mode) != "blend") continue;
    SCOPED_TRACE(e.ID);
    qx::TBitmap32 bitmap;
    Load(e.ID, bitmap);
    bool seeThrough = false;
    // Both loops stop at the first pixel whose alpha is below 255; one is enough.
    for (int y = 0; y < bitmap.Height() && !seeThrough; ++y)
      for (int x = 0; x < bitmap.Width() && !seeThrough; ++x) seeThrough = qx::AlphaComponent(bitmap.Pixel(x, y)) < 255;
    EXPECT_TRUE(seeThrough);
  }
}

// A picture cut into Count frames. Stacked means the frames run top to bottom instead of left to
// right.
struct TStrip {
  const char* ID;
  int Count;
  bool Stacked;
};

// Every ID here also appears in kSet, and each listed width (height when stacked) divides by its
// count. Examples: 117 / 3 = 39 for QxSkinBtn_close, and 120 / 4 = 30 for the stacked
// QxSkinBrower_up.
const TStrip kStrips[] = {
    {"QxSkinCheckBox", 4, false},        {"QxSkinButton", 5, false},        {"QxSkinRadiobtn", 4, false},
    {"QxSkinDropdownMenu", 4, false},    {"QxSkinFlatBtn", 3, false},       {"QxSkinBtn_close", 3, false},
    {"QxSkinBtn_max", 3, false},         {"QxSkinBtn_mini", 3, false},      {"QxSkinBtn_restore", 3, false},
    {"QxSkinTips_close", 3, false},      {"QxSkinMenu_sub_arrow", 3, false}, {"QxSkinMenu_icon_check", 3, false},
    {"QxSkinMenu_icon_radio", 3, false}, {"QxSkinSwitch_on", 3, false},     {"QxSkinSwitch_off", 3, false},
    {"QxSkinMini_close_btn", 2, false},  {"QxSkinColor_tabs", 3, false},    {"QxSkinBrower_back", 4, false},
    {"QxSkinBrower_front", 4, false},    {"QxSkinBrower_up", 4, true},      {"QxSkinBrower_down", 4, true},
    {"QxSkinToolbtn", 3, false},         {"QxSkinSlides", 4, false},
};

TEST(Art, StripFramesDifferFromEachOther) {
  for (const TStrip& s : kStrips) {
    SCOPED_TRACE(s.ID);
    qx::TBitmap32 bitmap;
    Load(s.ID, bitmap);
    // Checked before slicing, because FramePixels would otherwise cut uneven frames and ignore the
    // remainder.
    ASSERT_EQ((s.Stacked ? bitmap.Height() : bitmap.Width()) % s.Count, 0) << "frames of unequal size";
    // Every pair is compared once, so a strip of 5 frames makes 10 comparisons and a failure names
    // both frame numbers.
    for (int a = 0; a < s.Count; ++a)
      for (int b = a + 1; b < s.Count; ++b)
        EXPECT_NE(FramePixels(bitmap, s.Count, a, s.Stacked), FramePixels(bitmap, s.Count, b, s.Stacked))
            << "frames " << a << " and " << b;
  }
}

}  // namespace
