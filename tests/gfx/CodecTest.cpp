// PNG and JPEG codecs and the image loader: transparency kinds of PNG files
// written here with libpng directly, round trips through our writers, and
// damaged, truncated, oversized and unknown input.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/ImageLoader.h"
#include "platform/gfx/JpegCodec.h"
#include "platform/gfx/PngCodec.h"
#include "tests/gfx/TinyImages.h"

using namespace qx;

namespace {

using qx::test::RawPng;

// Builds the description that qx::test::WritePng turns into a file through libpng; rows holds the
// samples packed as PNG packs them, e.g. four 1-bit grey pixels 0, 1, 1, 0 fit in the single byte
// 0x60.
RawPng Raw(int w, int h, int colorType, int bitDepth, std::vector<uint8_t> rows, bool interlaced = false) {
  RawPng p;
  p.Width = w;
  p.Height = h;
  p.ColorType = colorType;
  p.BitDepth = bitDepth;
  p.Rows = std::move(rows);
  p.Interlaced = interlaced;
  return p;
}

// Takes and returns the RawPng by value so calls can wrap Raw(...) directly; key is the one
// transparent value, read from gray for grey files and from red, green and blue for RGB ones.
RawPng WithKey(RawPng p, png_color_16 key) {
  p.HasKey = true;
  p.Key = key;
  return p;
}

// Palette entries past alpha.size() get no alpha and load opaque, as entry 2 of the 2-bit case
// below shows.
RawPng WithPalette(RawPng p, std::vector<png_color> palette, std::vector<uint8_t> alpha = {}) {
  p.Palette = std::move(palette);
  p.PaletteAlpha = std::move(alpha);
  return p;
}

// Copies Width * Height pixels from Bits(), which relies on rows lying back to back; the size_t
// casts keep the product out of int range, and comparing two such vectors compares the images
// pixel by pixel.
std::vector<TColor32> PixelsOf(const TBitmap32& b) {
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

// A bitmap whose pixels all differ, alpha included.
void FillPattern(TBitmap32& b, int w, int h, bool opaque) {
  // The uint8_t casts wrap each channel, e.g. pixel (2, 1) gets red 2*37+1 = 75, green 1*53+7 =
  // 60, blue 2*1+100 = 102 and alpha 2*16+1*5 = 37, unless opaque forces alpha to 0xFF.
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, Color32(uint8_t(x * 37 + y), uint8_t(y * 53 + 7), uint8_t(x * y + 100),
                               opaque ? 0xFF : uint8_t(x * 16 + y * 5)));
}

std::filesystem::path TempDir() {
  // The process id in the name keeps test processes running at once apart, and create_directories
  // does not fail when the directory is already there; tests that use it remove it at their end.
  auto dir = std::filesystem::temp_directory_path() / ("qx-codec-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

String PathString(const std::filesystem::path& p) { return FromUtf8(p.string()); }

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // the caller reads it; write failures are not checked.
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs `load` and returns the EImageError message, or "" when nothing was thrown.
template <class F>
std::string ErrorOf(F&& load) {
  // Only EImageError is caught: any other exception escapes and fails the test, so a message check
  // also checks the exception type.
  try {
    load();
  } catch (const EImageError& e) {
    return e.what();
  }
  // The empty string stands for success, which the EXPECT_EQ(..., "") checks rely on.
  return "";
}

}  // namespace

// --- PNG: every colour type and bit depth, with the transparency kind it reports

struct PngCase {
  // Passed to SCOPED_TRACE so a failure names its case.
  const char* Name;
  RawPng File;
  // Pixels in row order as 0xAARRGGBB, e.g. RGB 10, 20, 30 made transparent is 0x000A141E.
  std::vector<TColor32> Expected;
  // What LoadPngFromMemory reports in TPngInfo::Transparency.
  TPngTransparency Kind;
};

// Each case is written by libpng and read back; the expectations show 16-bit samples keeping their
// high byte (0xFFFF, 0x0000, 0x8080 gives 0xFFFF0080) and transparent pixels keeping their colour,
// e.g. grey 0xFF with alpha 0 gives 0x00FFFFFF.
TEST(PngRead, DecodesEveryKindAndReportsItsTransparency) {
  // The keys are value-initialised so the fields a colour type does not use stay zero.
  png_color_16 grey16Key{};
  grey16Key.gray = 0x1234;
  png_color_16 grey8Key{};
  grey8Key.gray = 0x80;
  png_color_16 rgbKey{};
  rgbKey.red = 10;
  rgbKey.green = 20;
  rgbKey.blue = 30;

  // Low depths are scaled to the full 0..255 range: 2-bit byte 0x1B holds 0, 1, 2, 3, giving steps
  // of 0x55 (00, 55, AA, FF), and 4-bit 0x5F holds 5 and 15, giving 5*17 = 0x55 and 0xFF; in the
  // 2-bit palette case 0x18 holds indices 0, 1, 2 and two unused bits.
  const PngCase cases[] = {
      {"grey 1-bit", Raw(4, 1, PNG_COLOR_TYPE_GRAY, 1, {0x60}),
       {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000}, TPngTransparency::None},
      {"grey 2-bit", Raw(4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1B}),
       {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}, TPngTransparency::None},
      {"grey 4-bit", Raw(2, 1, PNG_COLOR_TYPE_GRAY, 4, {0x5F}), {0xFF555555, 0xFFFFFFFF}, TPngTransparency::None},
      {"grey 8-bit, transparent value", WithKey(Raw(2, 1, PNG_COLOR_TYPE_GRAY, 8, {0x80, 0x10}), grey8Key),
       {0x00808080, 0xFF101010}, TPngTransparency::TransparentColor},
      // The transparent value is compared at 16 bits: 0x1235 stays opaque.
      {"grey 16-bit, transparent value",
       WithKey(Raw(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0x12, 0x35}), grey16Key), {0x00121212, 0xFF121212},
       TPngTransparency::TransparentColor},
      {"rgb 8-bit, transparent colour", WithKey(Raw(2, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 10, 20, 31}), rgbKey),
       {0x000A141E, 0xFF0A141F}, TPngTransparency::TransparentColor},
      {"rgb 16-bit", Raw(2, 1, PNG_COLOR_TYPE_RGB, 16, {0xFF, 0xFF, 0, 0, 0x80, 0x80, 0, 0, 0x12, 0x34, 0xFF, 0xFF}),
       {0xFFFF0080, 0xFF0012FF}, TPngTransparency::None},
      {"grey+alpha 8-bit", Raw(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {0x40, 0x80, 0xFF, 0x00}),
       {0x80404040, 0x00FFFFFF}, TPngTransparency::AlphaChannel},
      {"rgba 16-bit", Raw(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80, 0x40, 0x40}),
       {0x40FF0080}, TPngTransparency::AlphaChannel},
      {"palette 2-bit with alpha",
       WithPalette(Raw(3, 1, PNG_COLOR_TYPE_PALETTE, 2, {0x18}), {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}, {0x00, 0x80}),
       {0x00FF0000, 0x8000FF00, 0xFF0000FF}, TPngTransparency::PaletteAlpha},
      {"palette 8-bit", WithPalette(Raw(2, 1, PNG_COLOR_TYPE_PALETTE, 8, {1, 0}), {{1, 2, 3}, {200, 100, 50}}),
       {0xFFC86432, 0xFF010203}, TPngTransparency::None},
  };
  for (const PngCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<uint8_t> file = qx::test::WritePng(c.File);
    TBitmap32 bitmap;
    // TPngInfo describes the file as stored (bit depth, colour type), not the 32-bit bitmap it was
    // decoded into.
    const TPngInfo info = LoadPngFromMemory(file.data(), file.size(), bitmap);
    EXPECT_EQ(info.Transparency, c.Kind);
    EXPECT_EQ(info.BitDepth, c.File.BitDepth);
    EXPECT_EQ(info.ColorType, c.File.ColorType);
    // ASSERT leaves the whole test on a size mismatch, so the later cases do not run.
    ASSERT_EQ(bitmap.Width(), c.File.Width);
    ASSERT_EQ(bitmap.Height(), c.File.Height);
    EXPECT_EQ(PixelsOf(bitmap), c.Expected);
  }
}

TEST(PngRead, InterlacedFilesDecodeLikePlainOnes) {
  for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
    const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    std::vector<uint8_t> rows;
    // 9 x 11 is not a multiple of the 8 x 8 interlace block, so the passes end in partial blocks;
    // the sample values wrap in uint8_t.
    for (int i = 0; i < 9 * 11 * channels; ++i) rows.push_back(uint8_t(i * 7 + 3));
    RawPng p = Raw(9, 11, colorType, 8, rows, true);
    const std::vector<uint8_t> interlaced = qx::test::WritePng(p);
    // Only the interlace flag differs between the two files, so their samples are identical.
    p.Interlaced = false;
    const std::vector<uint8_t> plain = qx::test::WritePng(p);
    TBitmap32 a, b;
    EXPECT_TRUE(LoadPngFromMemory(interlaced.data(), interlaced.size(), a).Interlaced);
    EXPECT_FALSE(LoadPngFromMemory(plain.data(), plain.size(), b).Interlaced);
    // Equal results alone would pass if both paths were wrong in the same way, hence the absolute
    // check of one pixel below.
    EXPECT_EQ(PixelsOf(a), PixelsOf(b));
    // Pixel (1, 0) starts at byte offset channels: for RGB bytes 3, 4, 5 hold 24, 31, 38 with
    // alpha 0xFF; for RGBA bytes 4 to 7 hold 31, 38, 45 and alpha 52.
    EXPECT_EQ(a.Pixel(1, 0), Color32(p.Rows[size_t(channels)], p.Rows[size_t(channels) + 1], p.Rows[size_t(channels) + 2],
                                     channels == 4 ? p.Rows[7] : 0xFF));
  }
}

// --- PNG: our writer

TEST(PngWrite, RoundTripsExactlyInEveryMode) {
  TBitmap32 source;
  // Non-opaque pattern, so a writer that lost or premultiplied alpha would change pixels.
  FillPattern(source, 13, 7, false);
  struct Mode {
    bool Alpha;
    bool Interlaced;
    int Level;
  };
  // Covers both colour types, both interlace settings and compression levels 0, 6 and 9.
  for (Mode m : {Mode{true, false, 9}, Mode{true, true, 0}, Mode{false, false, 6}, Mode{false, true, 9}}) {
    SCOPED_TRACE(testing::Message() << "alpha " << m.Alpha << " interlaced " << m.Interlaced << " level " << m.Level);
    TPngSaveOptions options;
    options.SaveAlpha = m.Alpha;
    options.Interlaced = m.Interlaced;
    options.CompressionLevel = m.Level;
    const std::vector<uint8_t> file = SavePngToMemory(source, options);
    TBitmap32 back;
    const TPngInfo info = LoadPngFromMemory(file.data(), file.size(), back);
    EXPECT_EQ(info.Interlaced, m.Interlaced);
    EXPECT_EQ(info.ColorType, m.Alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(info.Transparency, m.Alpha ? TPngTransparency::AlphaChannel : TPngTransparency::None);
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 13; ++x)
        ASSERT_EQ(back.Pixel(x, y), m.Alpha ? source.Pixel(x, y) : SetAlpha(source.Pixel(x, y), 0xFF)) << x << "," << y;
  }
}

TEST(PngWrite, TransparentColourMarksThoseColoursTransparent) {
  TBitmap32 source(3, 1);
  source.SetPixel(0, 0, 0xFFFF00FF);
  source.SetPixel(1, 0, 0x80FF00FF);  // alpha is not written; the colour decides
  source.SetPixel(2, 0, 0xFF123456);
  TPngSaveOptions options;
  options.SaveAlpha = false;
  options.TransparentColor = 0xFFFF00FF;
  const std::vector<uint8_t> file = SavePngToMemory(source, options);
  TBitmap32 back;
  EXPECT_EQ(LoadPngFromMemory(file.data(), file.size(), back).Transparency, TPngTransparency::TransparentColor);
  // Pixels 0 and 1 share the colour FF00FF, so both come back transparent with that colour kept;
  // pixel 2 stays opaque.
  EXPECT_EQ(PixelsOf(back), (std::vector<TColor32>{0x00FF00FF, 0x00FF00FF, 0xFF123456}));
}

TEST(PngWrite, RefusesEmptyBitmapsAndBadLevels) {
  TBitmap32 empty;
  // A default-constructed bitmap has no pixels to write.
  EXPECT_THROW(SavePngToMemory(empty), EImageError);
  TBitmap32 one(1, 1);
  TPngSaveOptions options;
  // One past the highest level, 9, that the round trip above accepts.
  options.CompressionLevel = 10;
  EXPECT_NE(ErrorOf([&] { SavePngToMemory(one, options); }).find("compression level"), std::string::npos);
}

TEST(PngClassic, AlphaChannelUsedAndSaveResult) {
  const auto dir = TempDir();
  TBitmap32 source;
  FillPattern(source, 4, 4, true);
  const String opaque = PathString(dir / "opaque.png");
  const String keyed = PathString(dir / "keyed.png");
  // No alpha and no transparent colour: the file carries no transparency, which alphaUsed reports
  // below.
  ASSERT_TRUE(SaveBitmap32ToPNG(source, false, std::nullopt, opaque, 9, false));
  // The colour of pixel (0, 0) is written as transparent, so that pixel loads with alpha 0 while
  // pixel (1, 0) stays at 255.
  ASSERT_TRUE(SaveBitmap32ToPNG(source, false, source.Pixel(0, 0), keyed, 1, true));
  // A missing directory makes the file API return false rather than throw.
  EXPECT_FALSE(SaveBitmap32ToPNG(source, true, std::nullopt, PathString(dir / "no-such-dir" / "x.png")));

  TBitmap32 back;
  // Starts true so the first check proves the loader writes false.
  bool alphaUsed = true;
  LoadPNGintoBitmap32(back, opaque, alphaUsed);
  EXPECT_FALSE(alphaUsed);
  LoadPNGintoBitmap32(back, keyed, alphaUsed);
  EXPECT_TRUE(alphaUsed);
  EXPECT_EQ(AlphaComponent(back.Pixel(0, 0)), 0);
  EXPECT_EQ(AlphaComponent(back.Pixel(1, 0)), 255);

  std::vector<uint8_t> png;
  // The in-memory overload with its default options.
  ASSERT_TRUE(SaveBitmap32ToPNG(source, png));
  LoadPNGintoBitmap32(back, png, alphaUsed);
  EXPECT_TRUE(alphaUsed);  // truecolour with alpha, even when every pixel is opaque
  std::filesystem::remove_all(dir);
}

// --- damaged input

TEST(PngRead, TruncatedAndCorruptedDataRaiseImageErrors) {
  TBitmap32 source;
  FillPattern(source, 16, 16, false);
  const std::vector<uint8_t> good = SavePngToMemory(source);
  // Filled beforehand so the failed loads below can be shown to leave it untouched.
  TBitmap32 target(2, 3);
  target.Clear(0x11223344);
  // Every 7th prefix: a cut below 8 bytes cannot hold the PNG signature, so 0 and 7 give "Not a
  // PNG image" while 14 and longer give "PNG data is truncated".
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    SCOPED_TRACE(cut);
    const std::string message = ErrorOf([&] { LoadPngFromMemory(good.data(), cut, target); });
    EXPECT_NE(message.find(cut < 8 ? "Not a PNG image" : "PNG data is truncated"), std::string::npos) << message;
  }
  // Offset 20 lies past the 8-byte signature and IHDR's 4-byte length and 4-byte type, in its
  // data, which the chunk checksum covers.
  std::vector<uint8_t> bad = good;
  bad[20] ^= 0x40;  // inside IHDR: the checksum no longer matches
  EXPECT_NE(ErrorOf([&] { LoadPngFromMemory(bad.data(), bad.size(), target); }).find("PNG data is damaged"),
            std::string::npos);
  bad = good;
  bad[bad.size() / 2] ^= 0xFF;  // inside the image data
  // Only the exception type is checked, since the damage can surface in more than one way.
  EXPECT_THROW(LoadPngFromMemory(bad.data(), bad.size(), target), EImageError);
  // A failed load leaves the bitmap as it was.
  EXPECT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Pixel(1, 2), 0x11223344u);
}

namespace {
// A valid 1 x 1 RGBA file, the base of the hostile ones below.
std::vector<uint8_t> TinyPng() { return qx::test::WritePng(Raw(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4})); }
}  // namespace

// Files that once made the reader allocate what a chunk or header claimed
// (2 GiB for a 44-byte file) are refused by a walk over the chunk frames
// before libpng or the pixel buffer take any memory for them.
TEST(PngRead, HostileFilesAreRefusedBeforeTheyCostMemory) {
  const std::vector<uint8_t> tiny = TinyPng();
  // Each file keeps the first kPngAfterHeader bytes of a valid one, so it fails only in what
  // withTail appends.
  const std::vector<uint8_t> header(tiny.begin(), tiny.begin() + qx::test::kPngAfterHeader);
  auto withTail = [&](std::vector<uint8_t> tail) {
    std::vector<uint8_t> f = header;
    f.insert(f.end(), tail.begin(), tail.end());
    return f;
  };
  struct Case {
    const char* Name;
    std::vector<uint8_t> File;
    const char* Message;
  };
  // 0x7FFFFFF0 is the 2147483632 in the message, followed by just three data bytes; 0x80000000 is
  // 2^31, past the largest PNG chunk length; dropping 12 bytes removes the empty IEND chunk
  // (length, type, checksum); 1 << 16 = 65536 is above the default side limit of 1 << 15.
  const Case cases[] = {
      {"a text chunk claiming 2 GiB in a 44-byte file",
       withTail({0x7F, 0xFF, 0xFF, 0xF0, 't', 'E', 'X', 't', 'a', 'b', 'c'}),
       "PNG data is truncated: a chunk of 2147483632 bytes runs past the end of the data"},
      {"a chunk length past 2^31", withTail({0x80, 0, 0, 0, 'p', 'r', 'V', 't', 0, 0, 0, 0}), "out of range"},
      {"no end chunk", std::vector<uint8_t>(tiny.begin(), tiny.end() - 12), "PNG data is truncated"},
      // A few bytes of image data cannot inflate to 16000 x 16000 pixels (1 GiB).
      {"a huge size over a 1-pixel image", qx::test::PngWithSize(tiny, 16000, 16000),
       "cannot hold 16000 x 16000 pixels"},
      {"a size past the limits", qx::test::PngWithSize(tiny, 1 << 16, 1), "invalid or too large size 65536 x 1"},
      // libpng lets a chunk past its size limit through as a "benign" error and allocates it.
      {"an ancillary chunk past the chunk size limit",
       qx::test::PngWithBytesAt(tiny, qx::test::kPngAfterHeader, qx::test::PngChunk("prVt", std::vector<uint8_t>(8'000'001))),
       "chunk data is too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TBitmap32 target(2, 1);
    target.Clear(0x11223344);
    const std::string message = ErrorOf([&] { LoadPngFromMemory(c.File.data(), c.File.size(), target); });
    EXPECT_NE(message.find(c.Message), std::string::npos) << message;
    EXPECT_EQ(target.Width(), 2);
    // Every refusal leaves the target at its old size and colour.
    EXPECT_EQ(target.Pixel(1, 0), 0x11223344u);
  }
}

// Only IHDR, PLTE, tRNS, IDAT and IEND make the pixels; text chunks, unknown
// ones before and after the image data and split image data change nothing.
TEST(PngRead, OtherChunksAreSkipped) {
  // 3 x 2 RGB, 18 sample bytes.
  RawPng p = Raw(3, 2, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  const std::vector<uint8_t> plain = qx::test::WritePng(p);
  TBitmap32 expected;
  LoadPngFromMemory(plain.data(), plain.size(), expected);
  RawPng texts = p;
  texts.Texts = true;
  RawPng split = p;
  split.IdatBytes = 8;
  // A complete framed chunk of a type the reader does not know.
  const std::vector<uint8_t> unknown = qx::test::PngChunk("prVt", {1, 2, 3});
  // Inserting before IEND first keeps plain.size() - 12 valid; the later insert at kPngAfterHeader
  // lies before it and shifts nothing it depends on.
  const std::vector<std::vector<uint8_t>> files = {
      qx::test::WritePng(texts),
      qx::test::WritePng(split),
      qx::test::PngWithBytesAt(qx::test::PngWithBytesAt(plain, plain.size() - 12, unknown), qx::test::kPngAfterHeader,
                               unknown),
  };
  for (size_t i = 0; i < files.size(); ++i) {
    TBitmap32 back;
    LoadPngFromMemory(files[i].data(), files[i].size(), back);
    EXPECT_EQ(PixelsOf(back), PixelsOf(expected)) << "file " << i;
  }
}

// The limits are process-wide, so they are restored after every test even when one fails, keeping
// lowered limits from leaking into later tests.
class ImageLimitsTest : public testing::Test {
 protected:
  void SetUp() override { FSaved = ImageSizeLimits(); }
  void TearDown() override { SetImageSizeLimits(FSaved); }
  TImageSizeLimits FSaved;
};

TEST_F(ImageLimitsTest, OversizedImagesAreRefusedBeforeDecoding) {
  // Defaults: 32768 per side and 268435456 pixels.
  EXPECT_EQ(FSaved.MaxSide, 1 << 15);
  EXPECT_EQ(FSaved.MaxPixels, int64_t(1) << 28);
  // Side limit 64 and pixel limit 1000: 64 x 15 = 960 and 40 x 25 = 1000 fit, an equal count being
  // allowed, while 40 x 26 = 1040 and any side of 65 do not.
  SetImageSizeLimits({64, 1000});
  struct Case {
    int W, H;
    bool Fits;
  };
  for (Case c : {Case{64, 15, true}, Case{65, 1, false}, Case{1, 65, false}, Case{40, 25, true}, Case{40, 26, false}}) {
    SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
    TBitmap32 source(c.W, c.H);
    for (TImageFormat format : {TImageFormat::Png, TImageFormat::Jpeg, TImageFormat::Bmp}) {
      // The writers do not apply the limits, so the oversized files exist and only the load
      // refuses them.
      const std::vector<uint8_t> file = SaveImageToMemory(source, format);
      TBitmap32 back;
      const std::string message = ErrorOf([&] { LoadImageFromMemory(file, back); });
      if (c.Fits) {
        EXPECT_EQ(message, "");
      } else {
        EXPECT_NE(message.find("too large size"), std::string::npos) << message;
      }
    }
  }
}

// The whole-image buffers of a progressive JPEG count against the working
// memory a decoder may take, which follows the pixel limit (4 bytes a pixel);
// a baseline file of the same size needs none of them.
TEST_F(ImageLimitsTest, JpegWorkingMemoryFollowsThePixelLimit) {
  // 128 * 128 pixels at 4 bytes each gives the 65536 bytes named in the message.
  SetImageSizeLimits({4096, 128 * 128});
  qx::test::RawJpeg j;
  j.Width = 128;
  j.Height = 128;
  j.Samples = qx::test::SampleRamp(128, 128, 3);
  j.FullChroma = true;  // coefficients of 3 full planes: 96 KiB, past the 64 KiB allowed
  const std::vector<uint8_t> baseline = qx::test::WriteJpeg(j);
  j.Progressive = true;
  const std::vector<uint8_t> progressive = qx::test::WriteJpeg(j);
  TBitmap32 back;
  // The baseline file of the same size loads under the same limit.
  EXPECT_EQ(ErrorOf([&] { LoadJpegFromMemory(baseline.data(), baseline.size(), back); }), "");
  EXPECT_NE(ErrorOf([&] { LoadJpegFromMemory(progressive.data(), progressive.size(), back); })
                .find("needs more than the 65536 bytes of working memory"),
            std::string::npos);
  // With the defaults back the progressive file loads, so the refusal came from the limit alone.
  SetImageSizeLimits(FSaved);
  EXPECT_EQ(ErrorOf([&] { LoadJpegFromMemory(progressive.data(), progressive.size(), back); }), "");
}

// --- JPEG

TEST(Jpeg, RoundTripIsCloseAndOpaque) {
  TBitmap32 source(32, 24);
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 32; ++x) source.SetPixel(x, y, Color32(uint8_t(x * 8), uint8_t(y * 10), 128, uint8_t(x)));
  for (bool progressive : {false, true}) {
    TJpegSaveOptions options;
    options.Quality = 95;
    options.Progressive = progressive;
    const std::vector<uint8_t> file = SaveJpegToMemory(source, options);
    TBitmap32 back;
    LoadJpegFromMemory(file.data(), file.size(), back);
    ASSERT_EQ(back.Width(), 32);
    ASSERT_EQ(back.Height(), 24);
    int worst = 0;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x) {
        const TColor32 a = source.Pixel(x, y);
        const TColor32 b = back.Pixel(x, y);
        ASSERT_EQ(AlphaComponent(b), 255);
        worst = std::max({worst, std::abs(RedComponent(a) - RedComponent(b)),
                          std::abs(GreenComponent(a) - GreenComponent(b)), std::abs(BlueComponent(a) - BlueComponent(b))});
      }
    // At quality 95 no channel may move by more than 8.
    EXPECT_LE(worst, 8) << "progressive " << progressive;
  }
  // A lower quality gives a smaller file.
  TJpegSaveOptions low;
  low.Quality = 10;
  // Compared with the default options.
  EXPECT_LT(SaveJpegToMemory(source, low).size(), SaveJpegToMemory(source).size());
}

namespace {
// A file at quality 100 from libjpeg directly, for what our writer does not produce.
std::vector<uint8_t> WriteRawJpeg(int w, int h, int components, J_COLOR_SPACE space, const std::vector<uint8_t>& samples,
                                  const std::vector<jpeg_scan_info>& scans = {}) {
  // Quality 100 keeps the loss small enough for the tight tolerances below.
  qx::test::RawJpeg j;
  j.Width = w;
  j.Height = h;
  j.Components = components;
  j.InSpace = space;
  j.Samples = samples;
  j.Quality = 100;
  j.Scans = scans;
  return qx::test::WriteJpeg(j);
}
}  // namespace

TEST(Jpeg, CmykFilesBecomeRgb) {
  // Adobe-style inverted inks (255 = none): white, full cyan, 50 % black.
  const uint8_t samples[] = {255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 127};
  std::vector<uint8_t> samplesWide;
  for (int i = 0; i < 8; ++i)  // 8 pixels of each, so the colours survive the block transform
    samplesWide.insert(samplesWide.end(), samples, samples + 12);
  // Each 4-byte group is one pixel, so the 24 x 1 image repeats white, cyan, grey; the expected
  // colours match scaling each inverted ink by K / 255, e.g. 255 * 127 / 255 = 0x7F for the grey.
  const std::vector<uint8_t> file = WriteRawJpeg(24, 1, 4, JCS_CMYK, samplesWide);
  TBitmap32 back;
  LoadJpegFromMemory(file.data(), file.size(), back);
  // Colour may drift by up to 6 per channel, alpha must match exactly.
  auto near = [](TColor32 a, TColor32 b) {
    return std::abs(RedComponent(a) - RedComponent(b)) <= 6 && std::abs(GreenComponent(a) - GreenComponent(b)) <= 6 &&
           std::abs(BlueComponent(a) - BlueComponent(b)) <= 6 && AlphaComponent(a) == AlphaComponent(b);
  };
  EXPECT_TRUE(near(back.Pixel(0, 0), 0xFFFFFFFF)) << std::hex << back.Pixel(0, 0);
  EXPECT_TRUE(near(back.Pixel(1, 0), 0xFF00FFFF)) << std::hex << back.Pixel(1, 0);
  EXPECT_TRUE(near(back.Pixel(2, 0), 0xFF7F7F7F)) << std::hex << back.Pixel(2, 0);
}

TEST(Jpeg, FilesWithTooManyScansAreRefused) {
  // A valid progressive grey file of 11 scans per coefficient band: 704 scans.
  std::vector<jpeg_scan_info> scans;
  // 64 bands times 11 steps; each band starts with a first scan at Al 10 (Ah 0) and refines one
  // bit at a time down to Al 0, with Ah one above Al.
  for (int band = 0; band < 64; ++band)
    for (int al = 10; al >= 0; --al) {
      // Value-initialised, so component_index[0] is 0, the only component.
      jpeg_scan_info s{};
      s.comps_in_scan = 1;
      s.Ss = band;
      s.Se = band;
      s.Ah = al == 10 ? 0 : al + 1;
      s.Al = al;
      scans.push_back(s);
    }
  const std::vector<uint8_t> file = WriteRawJpeg(8, 8, 1, JCS_GRAYSCALE, std::vector<uint8_t>(64, 100), scans);
  TBitmap32 back;
  EXPECT_NE(ErrorOf([&] { LoadJpegFromMemory(file.data(), file.size(), back); }).find("more than 500 scans"),
            std::string::npos);
  // The same picture in a few scans loads.
  scans.resize(11);
  const std::vector<uint8_t> few = WriteRawJpeg(8, 8, 1, JCS_GRAYSCALE, std::vector<uint8_t>(64, 100), scans);
  LoadJpegFromMemory(few.data(), few.size(), back);
  // Grey decodes with equal channels, so red stands for all three.
  EXPECT_NEAR(RedComponent(back.Pixel(3, 3)), 100, 2);
}

TEST(Jpeg, TruncatedCorruptedAndBadOptionsRaise) {
  TBitmap32 source;
  FillPattern(source, 24, 24, true);
  const std::vector<uint8_t> good = SaveJpegToMemory(source);
  TBitmap32 target;
  // Cuts range from no data and the bare start marker through the headers to a file missing its
  // last 3 bytes.
  for (size_t cut : {size_t(0), size_t(2), size_t(3), size_t(20), good.size() / 2, good.size() - 3})
    EXPECT_THROW(LoadJpegFromMemory(good.data(), cut, target), EImageError) << cut;
  std::vector<uint8_t> bad = good;
  // The search starts past the 2-byte start marker and changes only the first match.
  for (size_t i = 2; i + 1 < bad.size(); ++i)
    if (bad[i] == 0xFF && bad[i + 1] == 0xC0) {  // the frame header becomes an unknown marker
      bad[i + 1] = 0xCF;
      break;
    }
  EXPECT_NE(ErrorOf([&] { LoadJpegFromMemory(bad.data(), bad.size(), target); }).find("JPEG data is damaged"),
            std::string::npos);
  TJpegSaveOptions options;
  // Quality 0 and an empty bitmap are refused with EImageError.
  options.Quality = 0;
  EXPECT_THROW(SaveJpegToMemory(source, options), EImageError);
  EXPECT_THROW(SaveJpegToMemory(TBitmap32()), EImageError);
}

// --- the loader

TEST(ImageLoader, PicksTheCodecByContentAndNamesTheFileInErrors) {
  const auto dir = TempDir();
  TBitmap32 source;
  FillPattern(source, 5, 3, false);
  // PNG bytes behind a .bmp name: the content wins.
  WriteFile(dir / "really-png.bmp", SavePngToMemory(source));
  TBitmap32 back;
  TImageInfo info = LoadImage(PathString(dir / "really-png.bmp"), back);
  EXPECT_EQ(info.Format, TImageFormat::Png);
  // Default saving keeps alpha, so the exact pixel check below holds for this non-opaque pattern.
  EXPECT_EQ(info.Transparency, TPngTransparency::AlphaChannel);
  EXPECT_EQ(PixelsOf(back), PixelsOf(source));

  struct Bad {
    const char* File;
    std::vector<uint8_t> Bytes;
    const char* Reason;
  };
  // Unrecognised content under a .png name reaches the PNG reader and carries its message, an
  // unknown extension gives the list of formats, an empty file is caught first, and a JPEG start
  // cut after 5 bytes reaches the JPEG reader.
  const Bad cases[] = {
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, "Not a PNG image"},
      {"text.dat", {'h', 'e', 'l', 'l', 'o'}, "not a PNG, JPEG or BMP image"},
      {"empty.jpg", {}, "the file is empty"},
      {"cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, "JPEG data is damaged"},
  };
  for (const Bad& c : cases) {
    WriteFile(dir / c.File, c.Bytes);
    const std::string message = ErrorOf([&] { LoadImage(PathString(dir / c.File), back); });
    // Each message contains the quoted path ahead of the reason.
    EXPECT_NE(message.find(std::string("Cannot load image \"") + (dir / c.File).string() + "\""), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
  }
  const std::string missing = ErrorOf([&] { LoadImage(PathString(dir / "missing.png"), back); });
  EXPECT_NE(missing.find("missing.png"), std::string::npos);
  EXPECT_NE(missing.find("No such file"), std::string::npos) << missing;
  // A directory given as the file name.
  const std::string folder = ErrorOf([&] { LoadImage(PathString(dir), back); });
  EXPECT_NE(folder.find("Is a directory"), std::string::npos) << folder;
  // Three bytes match no format; the name passed in is used in the message.
  EXPECT_NE(ErrorOf([&] { LoadImageFromMemory(std::vector<uint8_t>{1, 2, 3}, back, u"skin.xyz"); }).find("skin.xyz"),
            std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(ImageLoader, SavesByExtensionAndLoadsBack) {
  const auto dir = TempDir();
  TBitmap32 source;
  FillPattern(source, 6, 4, false);
  struct Case {
    const char* File;
    TImageFormat Format;
    bool Exact;
  };
  // The extension is matched without regard to case; JPEG is lossy, so only its size and format
  // are checked.
  for (Case c : {Case{"a.png", TImageFormat::Png, true}, Case{"b.BMP", TImageFormat::Bmp, true},
                 Case{"c.jpeg", TImageFormat::Jpeg, false}}) {
    SCOPED_TRACE(c.File);
    const String name = PathString(dir / c.File);
    SaveImage(source, name);
    TImageInfo info;
    // This overload returns a new bitmap and fills info through the pointer.
    std::unique_ptr<TBitmap32> back = LoadImage(name, &info);
    EXPECT_EQ(info.Format, c.Format);
    EXPECT_EQ(ImageFormatFromFileName(name), c.Format);
    EXPECT_EQ(info.Width, 6);
    EXPECT_EQ(info.Height, 4);
    if (c.Exact) {
      EXPECT_EQ(PixelsOf(*back), PixelsOf(source));
    }
  }
  const std::string message = ErrorOf([&] { SaveImage(source, PathString(dir / "d.gif")); });
  EXPECT_NE(message.find("d.gif"), std::string::npos);
  EXPECT_NE(message.find("extension"), std::string::npos);
  // Refusing the extension creates no file.
  EXPECT_FALSE(std::filesystem::exists(dir / "d.gif"));
  std::filesystem::remove_all(dir);
}

// Decoders fill a buffer of their own and hand it over to the bitmap once the
// whole file was read: a new size takes the buffer itself, so the pixels
// exist once; the same size copies into the bitmap's memory, which stays put.
TEST(DecodedPixels, AreHandedOverToTheBitmap) {
  TBitmap32 bitmap;
  int changes = 0;
  // Counts change notifications; each AssignPixels below adds one.
  bitmap.SetOnChange([&](TBitmap32&) { ++changes; });
  // 6 pixels, the exact count for 3 x 2.
  detail::TPixelBuffer pixels(6);
  pixels.data()[5] = 0xFF123456;
  const TColor32* memory = pixels.data();
  bitmap.AssignPixels(3, 2, std::move(pixels));
  // The same address: the buffer was adopted, not copied.
  EXPECT_EQ(bitmap.Bits(), memory);
  EXPECT_EQ(bitmap.Pixel(2, 1), 0xFF123456u);
  EXPECT_EQ(changes, 1);

  detail::TPixelBuffer again(6);
  again.data()[0] = 0xFF000001;
  // Same size: the pixels are copied into the existing memory, so Bits() keeps its address.
  bitmap.AssignPixels(3, 2, std::move(again));
  EXPECT_EQ(bitmap.Bits(), memory);
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF000001u);
  // The old 0xFF123456 at (2, 1) was overwritten by the new buffer's 0, so the whole buffer is
  // copied.
  EXPECT_EQ(bitmap.Pixel(2, 1), 0u);
  EXPECT_EQ(changes, 2);

  // 4 x 2 needs 8 pixels but the buffer holds 6; the bitmap keeps its size.
  EXPECT_THROW(bitmap.AssignPixels(4, 2, detail::TPixelBuffer(6)), Exception);
  EXPECT_EQ(bitmap.Width(), 3);
  // A zero width with an empty buffer is accepted and leaves an empty bitmap.
  bitmap.AssignPixels(0, 5, detail::TPixelBuffer());
  EXPECT_TRUE(bitmap.Empty());
}
