// PNG and JPEG codecs and the image loader: transparency kinds of PNG files
// written here with libpng directly, round trips through our writers, and
// damaged, truncated, oversized and unknown input.
#include <gtest/gtest.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/ImageLoader.h"
#include "platform/gfx/JpegCodec.h"
#include "platform/gfx/PngCodec.h"

using namespace qx;

namespace {

// --- a plain libpng writer for files our writer never produces

struct RawPng {
  int Width = 0;
  int Height = 0;
  int ColorType = PNG_COLOR_TYPE_GRAY;
  int BitDepth = 8;
  bool Interlaced = false;
  std::vector<uint8_t> Rows;        // packed rows as stored in the file (16-bit big-endian)
  std::vector<png_color> Palette;
  std::vector<uint8_t> PaletteAlpha;
  bool HasKey = false;
  png_color_16 Key{};              // the single transparent colour
};

void AppendPng(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Only plain data in this frame (setjmp); libpng does not fail on these inputs.
bool EncodeRaw(png_structp png, png_infop info, const RawPng& p, png_bytepp rows, std::vector<uint8_t>* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendPng, nullptr);
  png_set_IHDR(png, info, png_uint_32(p.Width), png_uint_32(p.Height), p.BitDepth, p.ColorType,
               p.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!p.Palette.empty()) png_set_PLTE(png, info, p.Palette.data(), int(p.Palette.size()));
  if (!p.PaletteAlpha.empty())
    png_set_tRNS(png, info, p.PaletteAlpha.data(), int(p.PaletteAlpha.size()), nullptr);
  if (p.HasKey) png_set_tRNS(png, info, nullptr, 0, &p.Key);
  png_write_info(png, info);
  if (p.Interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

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

RawPng WithKey(RawPng p, png_color_16 key) {
  p.HasKey = true;
  p.Key = key;
  return p;
}

RawPng WithPalette(RawPng p, std::vector<png_color> palette, std::vector<uint8_t> alpha = {}) {
  p.Palette = std::move(palette);
  p.PaletteAlpha = std::move(alpha);
  return p;
}

std::vector<uint8_t> WriteRaw(const RawPng& p) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const size_t stride = p.Rows.size() / size_t(p.Height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < p.Height; ++y) rows.push_back(const_cast<png_bytep>(p.Rows.data() + stride * size_t(y)));
  std::vector<uint8_t> out;
  const bool ok = EncodeRaw(png, info, p, rows.data(), &out);
  png_destroy_write_struct(&png, &info);
  EXPECT_TRUE(ok);
  return out;
}

std::vector<TColor32> PixelsOf(const TBitmap32& b) {
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

// A bitmap whose pixels all differ, alpha included.
void FillPattern(TBitmap32& b, int w, int h, bool opaque) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, Color32(uint8_t(x * 37 + y), uint8_t(y * 53 + 7), uint8_t(x * y + 100),
                               opaque ? 0xFF : uint8_t(x * 16 + y * 5)));
}

std::filesystem::path TempDir() {
  auto dir = std::filesystem::temp_directory_path() / ("qx-codec-test-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  return dir;
}

String PathString(const std::filesystem::path& p) { return FromUtf8(p.string()); }

void WriteFile(const std::filesystem::path& p, const std::vector<uint8_t>& bytes) {
  std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Runs `load` and returns the EImageError message, or "" when nothing was thrown.
template <class F>
std::string ErrorOf(F&& load) {
  try {
    load();
  } catch (const EImageError& e) {
    return e.what();
  }
  return "";
}

}  // namespace

// --- PNG: every colour type and bit depth, with the transparency kind it reports

struct PngCase {
  const char* Name;
  RawPng File;
  std::vector<TColor32> Expected;
  TPngTransparency Kind;
};

TEST(PngRead, DecodesEveryKindAndReportsItsTransparency) {
  png_color_16 grey16Key{};
  grey16Key.gray = 0x1234;
  png_color_16 grey8Key{};
  grey8Key.gray = 0x80;
  png_color_16 rgbKey{};
  rgbKey.red = 10;
  rgbKey.green = 20;
  rgbKey.blue = 30;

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
    const std::vector<uint8_t> file = WriteRaw(c.File);
    TBitmap32 bitmap;
    const TPngInfo info = LoadPngFromMemory(file.data(), file.size(), bitmap);
    EXPECT_EQ(info.Transparency, c.Kind);
    EXPECT_EQ(info.BitDepth, c.File.BitDepth);
    EXPECT_EQ(info.ColorType, c.File.ColorType);
    ASSERT_EQ(bitmap.Width(), c.File.Width);
    ASSERT_EQ(bitmap.Height(), c.File.Height);
    EXPECT_EQ(PixelsOf(bitmap), c.Expected);
  }
}

TEST(PngRead, InterlacedFilesDecodeLikePlainOnes) {
  for (int colorType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA}) {
    const int channels = colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    std::vector<uint8_t> rows;
    for (int i = 0; i < 9 * 11 * channels; ++i) rows.push_back(uint8_t(i * 7 + 3));
    RawPng p = Raw(9, 11, colorType, 8, rows, true);
    const std::vector<uint8_t> interlaced = WriteRaw(p);
    p.Interlaced = false;
    const std::vector<uint8_t> plain = WriteRaw(p);
    TBitmap32 a, b;
    EXPECT_TRUE(LoadPngFromMemory(interlaced.data(), interlaced.size(), a).Interlaced);
    EXPECT_FALSE(LoadPngFromMemory(plain.data(), plain.size(), b).Interlaced);
    EXPECT_EQ(PixelsOf(a), PixelsOf(b));
    EXPECT_EQ(a.Pixel(1, 0), Color32(p.Rows[size_t(channels)], p.Rows[size_t(channels) + 1], p.Rows[size_t(channels) + 2],
                                     channels == 4 ? p.Rows[7] : 0xFF));
  }
}

// --- PNG: our writer

TEST(PngWrite, RoundTripsExactlyInEveryMode) {
  TBitmap32 source;
  FillPattern(source, 13, 7, false);
  struct Mode {
    bool Alpha;
    bool Interlaced;
    int Level;
  };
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
  EXPECT_EQ(PixelsOf(back), (std::vector<TColor32>{0x00FF00FF, 0x00FF00FF, 0xFF123456}));
}

TEST(PngWrite, RefusesEmptyBitmapsAndBadLevels) {
  TBitmap32 empty;
  EXPECT_THROW(SavePngToMemory(empty), EImageError);
  TBitmap32 one(1, 1);
  TPngSaveOptions options;
  options.CompressionLevel = 10;
  EXPECT_NE(ErrorOf([&] { SavePngToMemory(one, options); }).find("compression level"), std::string::npos);
}

TEST(PngClassic, AlphaChannelUsedAndSaveResult) {
  const auto dir = TempDir();
  TBitmap32 source;
  FillPattern(source, 4, 4, true);
  const String opaque = PathString(dir / "opaque.png");
  const String keyed = PathString(dir / "keyed.png");
  ASSERT_TRUE(SaveBitmap32ToPNG(source, false, std::nullopt, opaque, 9, false));
  ASSERT_TRUE(SaveBitmap32ToPNG(source, false, source.Pixel(0, 0), keyed, 1, true));
  EXPECT_FALSE(SaveBitmap32ToPNG(source, true, std::nullopt, PathString(dir / "no-such-dir" / "x.png")));

  TBitmap32 back;
  bool alphaUsed = true;
  LoadPNGintoBitmap32(back, opaque, alphaUsed);
  EXPECT_FALSE(alphaUsed);
  LoadPNGintoBitmap32(back, keyed, alphaUsed);
  EXPECT_TRUE(alphaUsed);
  EXPECT_EQ(AlphaComponent(back.Pixel(0, 0)), 0);
  EXPECT_EQ(AlphaComponent(back.Pixel(1, 0)), 255);

  std::vector<uint8_t> png;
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
  TBitmap32 target(2, 3);
  target.Clear(0x11223344);
  for (size_t cut = 0; cut < good.size(); cut += 7) {
    SCOPED_TRACE(cut);
    const std::string message = ErrorOf([&] { LoadPngFromMemory(good.data(), cut, target); });
    EXPECT_NE(message.find(cut < 8 ? "Not a PNG image" : "PNG data is truncated"), std::string::npos) << message;
  }
  std::vector<uint8_t> bad = good;
  bad[20] ^= 0x40;  // inside IHDR: the checksum no longer matches
  EXPECT_NE(ErrorOf([&] { LoadPngFromMemory(bad.data(), bad.size(), target); }).find("PNG data is damaged"),
            std::string::npos);
  bad = good;
  bad[bad.size() / 2] ^= 0xFF;  // inside the image data
  EXPECT_THROW(LoadPngFromMemory(bad.data(), bad.size(), target), EImageError);
  // A failed load leaves the bitmap as it was.
  EXPECT_EQ(target.Width(), 2);
  EXPECT_EQ(target.Pixel(1, 2), 0x11223344u);
}

class ImageLimitsTest : public testing::Test {
 protected:
  void SetUp() override { FSaved = ImageSizeLimits(); }
  void TearDown() override { SetImageSizeLimits(FSaved); }
  TImageSizeLimits FSaved;
};

TEST_F(ImageLimitsTest, OversizedImagesAreRefusedBeforeDecoding) {
  EXPECT_EQ(FSaved.MaxSide, 1 << 15);
  EXPECT_EQ(FSaved.MaxPixels, int64_t(1) << 28);
  SetImageSizeLimits({64, 1000});
  struct Case {
    int W, H;
    bool Fits;
  };
  for (Case c : {Case{64, 15, true}, Case{65, 1, false}, Case{1, 65, false}, Case{40, 25, true}, Case{40, 26, false}}) {
    SCOPED_TRACE(testing::Message() << c.W << " x " << c.H);
    TBitmap32 source(c.W, c.H);
    for (TImageFormat format : {TImageFormat::Png, TImageFormat::Jpeg, TImageFormat::Bmp}) {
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
    EXPECT_LE(worst, 8) << "progressive " << progressive;
  }
  // A lower quality gives a smaller file.
  TJpegSaveOptions low;
  low.Quality = 10;
  EXPECT_LT(SaveJpegToMemory(source, low).size(), SaveJpegToMemory(source).size());
}

namespace {
// libjpeg used directly, for files our writer does not produce. Its default
// error handler ends the process, acceptable for these fixed inputs.
std::vector<uint8_t> WriteRawJpeg(int w, int h, int components, J_COLOR_SPACE space, const std::vector<uint8_t>& samples,
                                  const std::vector<jpeg_scan_info>& scans = {}) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  unsigned char* out = nullptr;
  unsigned long size = 0;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = components;
  c.in_color_space = space;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  if (!scans.empty()) {
    c.scan_info = scans.data();
    c.num_scans = int(scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < h; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(y) * size_t(w) * size_t(components));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> result(out, out + size);
  std::free(out);
  return result;
}
}  // namespace

TEST(Jpeg, CmykFilesBecomeRgb) {
  // Adobe-style inverted inks (255 = none): white, full cyan, 50 % black.
  const uint8_t samples[] = {255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 127};
  std::vector<uint8_t> samplesWide;
  for (int i = 0; i < 8; ++i)  // 8 pixels of each, so the colours survive the block transform
    samplesWide.insert(samplesWide.end(), samples, samples + 12);
  const std::vector<uint8_t> file = WriteRawJpeg(24, 1, 4, JCS_CMYK, samplesWide);
  TBitmap32 back;
  LoadJpegFromMemory(file.data(), file.size(), back);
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
  for (int band = 0; band < 64; ++band)
    for (int al = 10; al >= 0; --al) {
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
  EXPECT_NEAR(RedComponent(back.Pixel(3, 3)), 100, 2);
}

TEST(Jpeg, TruncatedCorruptedAndBadOptionsRaise) {
  TBitmap32 source;
  FillPattern(source, 24, 24, true);
  const std::vector<uint8_t> good = SaveJpegToMemory(source);
  TBitmap32 target;
  for (size_t cut : {size_t(0), size_t(2), size_t(3), size_t(20), good.size() / 2, good.size() - 3})
    EXPECT_THROW(LoadJpegFromMemory(good.data(), cut, target), EImageError) << cut;
  std::vector<uint8_t> bad = good;
  for (size_t i = 2; i + 1 < bad.size(); ++i)
    if (bad[i] == 0xFF && bad[i + 1] == 0xC0) {  // the frame header becomes an unknown marker
      bad[i + 1] = 0xCF;
      break;
    }
  EXPECT_NE(ErrorOf([&] { LoadJpegFromMemory(bad.data(), bad.size(), target); }).find("JPEG data is damaged"),
            std::string::npos);
  TJpegSaveOptions options;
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
  EXPECT_EQ(info.Transparency, TPngTransparency::AlphaChannel);
  EXPECT_EQ(PixelsOf(back), PixelsOf(source));

  struct Bad {
    const char* File;
    std::vector<uint8_t> Bytes;
    const char* Reason;
  };
  const Bad cases[] = {
      {"text.png", {'h', 'e', 'l', 'l', 'o'}, "Not a PNG image"},
      {"text.dat", {'h', 'e', 'l', 'l', 'o'}, "not a PNG, JPEG or BMP image"},
      {"empty.jpg", {}, "the file is empty"},
      {"cut.jpg", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, "JPEG data is damaged"},
  };
  for (const Bad& c : cases) {
    WriteFile(dir / c.File, c.Bytes);
    const std::string message = ErrorOf([&] { LoadImage(PathString(dir / c.File), back); });
    EXPECT_NE(message.find(std::string("Cannot load image \"") + (dir / c.File).string() + "\""), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.Reason), std::string::npos) << message;
  }
  const std::string missing = ErrorOf([&] { LoadImage(PathString(dir / "missing.png"), back); });
  EXPECT_NE(missing.find("missing.png"), std::string::npos);
  EXPECT_NE(missing.find("No such file"), std::string::npos) << missing;
  const std::string folder = ErrorOf([&] { LoadImage(PathString(dir), back); });
  EXPECT_NE(folder.find("Is a directory"), std::string::npos) << folder;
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
  for (Case c : {Case{"a.png", TImageFormat::Png, true}, Case{"b.BMP", TImageFormat::Bmp, true},
                 Case{"c.jpeg", TImageFormat::Jpeg, false}}) {
    SCOPED_TRACE(c.File);
    const String name = PathString(dir / c.File);
    SaveImage(source, name);
    TImageInfo info;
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
  EXPECT_FALSE(std::filesystem::exists(dir / "d.gif"));
  std::filesystem::remove_all(dir);
}
