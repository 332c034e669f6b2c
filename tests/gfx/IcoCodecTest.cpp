// Icon and cursor files: BMP images of every depth with their masks and PNG
// images built byte by byte here, round trips through our writer, choosing an
// image by size, and damaged files.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/IcoCodec.h"
#include "platform/gfx/PngCodec.h"
#include "tests/gfx/TinyImages.h"

using namespace qx;

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the low 16 bits of v in little-endian order, the byte order of the ICO and BMP fields
// built here.
void U16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void U32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Overwrites 4 bytes at offset at in little-endian order. The damage cases use it to patch
// directory and header fields, and at + 4 must not pass the end.
void Put32(Bytes& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

// A BMP image as an icon stores it: header with the doubled height, palette,
// colour rows and mask rows, bottom-up. `colors` are palette indexes for
// depths up to 8, else pixels (0xAARRGGBB; 16 bits keep the 5 top bits).
Bytes BmpImage(int w, int h, int bpp, const std::vector<uint32_t>& palette, const std::vector<uint32_t>& colors,
               const std::vector<bool>& transparent, bool withMask = true) {
  Bytes b;
  // This is a 40-byte header. Its height field counts the colour rows and the mask rows together,
  // hence h * 2.
  U32(b, 40);
  U32(b, uint32_t(w));
  U32(b, uint32_t(h * 2));
  U16(b, 1);
  U16(b, uint32_t(bpp));
  U32(b, 0);
  U32(b, 0);
  U32(b, 0);
  U32(b, 0);
  // The colour count field gives the palette length. Each entry is written with its top byte
  // cleared.
  U32(b, uint32_t(palette.size()));
  U32(b, 0);
  for (uint32_t c : palette) U32(b, c & 0xFFFFFF);
  // Rows are padded to whole 32-bit words. For example, 3 pixels at 4 bits are 12 bits, and (12 +
  // 31) / 32 * 4 = 4 bytes.
  const size_t xorStride = (size_t(w) * size_t(bpp) + 31) / 32 * 4;
  // Rows are written bottom-up, so y = h - 1 comes first.
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(xorStride, 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = colors[size_t(y * w + x)];
      switch (bpp) {
        // 1-bit pixels fill each byte from the high bit. With 4-bit pixels, the left pixel of a
        // pair takes the high nibble.
        case 1: row[size_t(x / 8)] |= uint8_t((v & 1) << (7 - x % 8)); break;
        case 4: row[size_t(x / 2)] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[size_t(x)] = uint8_t(v); break;
        case 16: {
          // Keeps the top 5 bits of red, green and blue in a 5-5-5 word with red highest. For
          // example, 0xFFFF0000 becomes 31 << 10 = 0x7C00.
          const uint32_t p = (((v >> 19) & 31) << 10) | (((v >> 11) & 31) << 5) | ((v >> 3) & 31);
          row[size_t(2 * x)] = uint8_t(p);
          row[size_t(2 * x + 1)] = uint8_t(p >> 8);
          break;
        }
        case 24:
          // 24-bit pixels are stored blue, green, red, lowest byte first. The 32-bit default adds
          // the alpha byte after them.
          for (int i = 0; i < 3; ++i) row[size_t(3 * x + i)] = uint8_t(v >> (8 * i));
          break;
        default:
          for (int i = 0; i < 4; ++i) row[size_t(4 * x + i)] = uint8_t(v >> (8 * i));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  if (withMask) {
    // The AND mask has one bit per pixel, set for transparent, and its rows are padded like the
    // colour rows: 3 pixels still take 4 bytes.
    const size_t andStride = (size_t(w) + 31) / 32 * 4;
    for (int y = h - 1; y >= 0; --y) {
      Bytes row(andStride, 0);
      for (int x = 0; x < w; ++x)
        if (transparent[size_t(y * w + x)]) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
      b.insert(b.end(), row.begin(), row.end());
    }
  }
  return b;
}

// type goes into the file's type field: 1 loads as an icon and 2 as a cursor.
Bytes IcoFile(const std::vector<qx::test::IcoEntry>& entries, uint16_t type = 1) {
  return qx::test::WriteIco(entries, type);
}

TIcoFile Load(const Bytes& bytes) { return LoadIcoFromMemory(bytes.data(), bytes.size()); }

// Copies Width * Height pixels from Bits() in one run, in the same y * w + x order as the expected
// lists.
std::vector<TColor32> PixelsOf(const TBitmap32& b) {
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

// The 3 x 2 test image: the pixel at (2, 1) is masked out.
const std::vector<bool> kMask = {false, false, false, false, false, true};

struct DepthCase {
  int Bpp;
  std::vector<uint32_t> Palette;
  std::vector<uint32_t> Stored;    // what the file holds per pixel
  std::vector<TColor32> Expected;  // what the reader must give
};

class IcoDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(IcoDepthTest, BmpImagesOfEveryDepthDecodeWithTheirMask) {
  const DepthCase& c = GetParam();
  // The last two entry fields are written as 1 and the depth.
  const Bytes file = IcoFile({{BmpImage(3, 2, c.Bpp, c.Palette, c.Stored, kMask), 3, 2, 1, uint16_t(c.Bpp)}});
  ASSERT_TRUE(IsIcoData(file.data(), file.size()));
  const TIcoFile ico = Load(file);
  EXPECT_EQ(ico.Kind, TIcoKind::Icon);
  ASSERT_EQ(ico.Images.size(), 1u);
  const TIcoImage& image = ico.Images[0];
  EXPECT_EQ(image.Format, TIcoEntryFormat::Bmp);
  EXPECT_EQ(image.BitsPerPixel, c.Bpp);
  ASSERT_EQ(image.Width(), 3);
  ASSERT_EQ(image.Height(), 2);
  // Pixel (2, 1), the last one, is masked and must come back as T, a fully transparent 0.
  EXPECT_EQ(PixelsOf(*image.Bitmap), c.Expected);
}

constexpr TColor32 R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, W = 0xFFFFFFFF, K = 0xFF000000, T = 0;

// In every case the sixth pixel is masked. Depths up to 8 go through the palette. At 16 bits only
// full or empty channels are used, since 5-bit 31 must read back as 255. 24-bit values gain an
// opaque alpha.
INSTANTIATE_TEST_SUITE_P(
    Depths, IcoDepthTest,
    ::testing::Values(
        DepthCase{1, {0x000000, 0xFFFFFF}, {1, 0, 1, 0, 1, 1}, {W, K, W, K, W, T}},
        DepthCase{4, {0x000000, 0xFF0000, 0x00FF00, 0x0000FF}, {1, 2, 3, 0, 3, 1}, {R, G, B, K, B, T}},
        // An index past the palette reads as black.
        DepthCase{8, {0xFF0000, 0x00FF00, 0x0000FF}, {0, 1, 2, 200, 0, 0}, {R, G, B, K, R, T}},
        DepthCase{16, {}, {R, G, B, W, K, R}, {R, G, B, W, K, T}},
        DepthCase{24, {}, {0x102030, 0x405060, 0x708090, W, K, R}, {0xFF102030, 0xFF405060, 0xFF708090, W, K, T}},
        // 32 bits without any alpha: the mask decides.
        DepthCase{32, {}, {0x102030, 0x405060, 0x708090, 0xFFFFFF, 0, 0xFF0000}, {0xFF102030, 0xFF405060, 0xFF708090, W, K, T}},
        // 32 bits with alpha: the alpha decides, the mask is left aside.
        DepthCase{32, {}, {0x80102030, 0xFF405060, 0x00708090, W, K, 0x40FF0000},
                  {0x80102030, 0xFF405060, 0x00708090, W, K, 0x40FF0000}}));

// Fills a w x h bitmap with channels that vary by position. The fourth argument is 255 except
// where x + y is a multiple of 3, where it varies too, so round trips also check partial alpha. It
// returns b so the result can go straight to SavePngToMemory.
TBitmap32* Pattern(TBitmap32& b, int w, int h) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y, Color32(uint8_t(x * 7), uint8_t(y * 5), uint8_t(x ^ y), uint8_t((x + y) % 3 ? 255 : (x * 9) % 256)));
  return &b;
}

TEST(IcoCodecTest, PngAndBmpImagesSurviveARoundTrip) {
  TIcoFile file;
  for (int size : {16, 32, 256}) {
    TIcoImage image;
    Pattern(*image.Bitmap, size, size);
    image.Format = size == 256 ? TIcoEntryFormat::Png : TIcoEntryFormat::Bmp;
    file.Images.push_back(std::move(image));
  }
  const Bytes bytes = SaveIcoToMemory(file);
  // The third directory entry starts at 6 + 2 * 16, and its first byte is the width. 256 does not
  // fit in a byte, so the file stores 0.
  EXPECT_EQ(bytes[6 + 2 * 16], 0) << "a 256-pixel image is written as width 0";
  const TIcoFile back = Load(bytes);
  ASSERT_EQ(back.Images.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Images[i].Format, file.Images[i].Format) << i;
    // Both formats come back as 32 bits per pixel, so Pattern's partial alpha survives.
    EXPECT_EQ(back.Images[i].BitsPerPixel, 32) << i;
    EXPECT_EQ(PixelsOf(*back.Images[i].Bitmap), PixelsOf(*file.Images[i].Bitmap)) << i;
  }
  // And a file of ours read back is written byte for byte the same.
  EXPECT_EQ(SaveIcoToMemory(back), bytes);
}

TEST(IcoCodecTest, CursorFilesKeepTheirHotSpots) {
  const Bytes png = [] {
    TBitmap32 b;
    return SavePngToMemory(*Pattern(b, 5, 4));
  }();
  // An icon entry's last two fields held 1 and the depth. A cursor (type 2) reads the same two
  // fields as the hot spot, here (2, 3) and (1, 1).
  const Bytes file = IcoFile({{png, 5, 4, 2, 3}, {BmpImage(3, 2, 24, {}, {R, G, B, W, K, R}, kMask), 3, 2, 1, 1}}, 2);
  const TIcoFile cursor = Load(file);
  EXPECT_EQ(cursor.Kind, TIcoKind::Cursor);
  ASSERT_EQ(cursor.Images.size(), 2u);
  EXPECT_EQ(cursor.Images[0].Format, TIcoEntryFormat::Png);
  EXPECT_EQ(cursor.Images[0].HotSpot, (TPoint{2, 3}));
  EXPECT_EQ(cursor.Images[1].HotSpot, (TPoint{1, 1}));
  // Writing the cursor and reading it back keeps the kind and both hot spots.
  const TIcoFile again = Load(SaveIcoToMemory(cursor));
  EXPECT_EQ(again.Kind, TIcoKind::Cursor);
  EXPECT_EQ(again.Images[0].HotSpot, (TPoint{2, 3}));
  EXPECT_EQ(again.Images[1].HotSpot, (TPoint{1, 1}));
}

TEST(IcoCodecTest, TheBestImageIsTheNearestInSizeThenTheDeepest) {
  TIcoFile file;
  for (auto [size, bpp] : std::vector<std::pair<int, int>>{{16, 32}, {32, 8}, {32, 32}, {48, 32}}) {
    TIcoImage image;
    image.Bitmap->SetSize(size, size);
    image.BitsPerPixel = bpp;
    file.Images.push_back(std::move(image));
  }
  // Two 32 x 32 images tie on size, and the 32-bit one at index 2 beats the 8-bit one. For 20, 16
  // is nearer (4 away) than 32 (12 away). For 100 the nearest is 48. A file with no images gives
  // -1.
  EXPECT_EQ(BestIcoImage(file, 32, 32), 2);
  EXPECT_EQ(BestIcoImage(file, 20, 20), 0);
  EXPECT_EQ(BestIcoImage(file, 100, 100), 3);
  EXPECT_EQ(BestIcoImage(TIcoFile(), 32, 32), -1);
}

TEST(IcoCodecTest, TheWriterRefusesWhatAFileCannotHold) {
  // An empty file, an image with an empty bitmap, and a side past TIcoLimits::MaxSide all throw
  // EImageError before anything is written.
  EXPECT_THROW(SaveIcoToMemory(TIcoFile()), EImageError);
  TIcoFile empty;
  empty.Images.emplace_back();
  EXPECT_THROW(SaveIcoToMemory(empty), EImageError);
  TIcoFile huge;
  huge.Images.emplace_back();
  huge.Images[0].Bitmap->SetSize(TIcoLimits::MaxSide + 1, 1);
  EXPECT_THROW(SaveIcoToMemory(huge), EImageError);
}

struct Damage {
  const char* Name;
  std::function<Bytes()> Make;
  const char* Message;  // a part of the error text
};

// A valid 3 x 2, 8-bit icon with one directory entry at offset 6 and the image at 22. The image is
// 40 + 4 + 8 + 8 = 60 bytes, so MaskCut's corrected size is 56. Damage cases patch fixed offsets:
// 14 is the image size, 18 the image offset, 22 + 4 the width, 22 + 14 the depth, 22 + 16 the
// compression and 22 + 32 the palette count.
Bytes Good() { return IcoFile({{BmpImage(3, 2, 8, {0xFF0000}, {0, 0, 0, 0, 0, 0}, kMask), 3, 2}}); }

class IcoDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(IcoDamageTest, DamagedFilesAreRefusedWithAClearError) {
  const Bytes bytes = GetParam().Make();
  try {
    Load(bytes);
    FAIL() << "accepted";
  } catch (const EImageError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().Message), std::string::npos) << e.what();
  }
}

// The final lambda names each instance after Damage::Name.
INSTANTIATE_TEST_SUITE_P(
    Files, IcoDamageTest,
    ::testing::Values(
        Damage{"Empty", [] { return Bytes(); }, "truncated"},
        Damage{"NotAnIcon", [] { Bytes b = Good(); b[2] = 3; return b; }, "Not an icon"},
        Damage{"NoImages", [] { Bytes b = Good(); b[4] = 0; return b; }, "no images"},
        Damage{"DirectoryCut", [] { Bytes b = Good(); b.resize(12); return b; }, "truncated"},
        Damage{"ImageInsideTheDirectory", [] { Bytes b = Good(); Put32(b, 18, 10); return b; }, "inside the directory"},
        Damage{"ImagePastTheEnd", [] { Bytes b = Good(); Put32(b, 14, 100000); return b; }, "truncated"},
        Damage{"EmptyImage", [] { Bytes b = Good(); Put32(b, 14, 0); return b; }, "is empty"},
        Damage{"OverlappingImages",
               [] {
                 Bytes one = BmpImage(3, 2, 24, {}, {R, G, B, W, K, R}, kMask);
                 Bytes b = IcoFile({{one, 3, 2}, {one, 3, 2}});
                 // The second entry's offset field (entry at 6 + 16, field at + 12) points 8 bytes
                 // into the first image, which begins at 6 + 32 = 38.
                 Put32(b, 6 + 16 + 12, 6 + 32 + 8);  // the second starts inside the first
                 // Its size is shortened by the same 8 bytes, so it ends where the first image
                 // ends, inside the file. Only the overlap is wrong.
                 Put32(b, 6 + 16 + 8, uint32_t(one.size() - 8));
                 return b;
               },
               "overlap"},
        Damage{"CoreHeader", [] { Bytes b = Good(); Put32(b, 22, 12); return b; }, "12-byte header"},
        Damage{"OddDepth", [] { Bytes b = Good(); b[22 + 14] = 3; return b; }, "3 bits per pixel"},
        Damage{"Compressed", [] { Bytes b = Good(); b[22 + 16] = 1; return b; }, "compressed"},
        Damage{"ZeroWidth", [] { Bytes b = Good(); Put32(b, 22 + 4, 0); return b; }, "invalid size"},
        Damage{"PaletteTooLarge", [] { Bytes b = Good(); Put32(b, 22 + 32, 300); return b; }, "palette"},
        Damage{"MaskCut", [] { Bytes b = Good(); b.resize(b.size() - 4); Put32(b, 14, uint32_t(b.size() - 22)); return b; }, "truncated"},
        Damage{"TooLarge", [] { Bytes b = Good(); Put32(b, 22 + 4, 2048); return b; }, "too large size 2048 x 2"},
        Damage{"PngWithoutHeader",
               [] {
                 Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 'J', 'U', 'N', 'K', 0, 0, 0, 1, 0, 0, 0, 1};
                 return IcoFile({{png, 1, 1}});
               },
               "no header"},
        Damage{"PngDamaged",
               [] {
                 TBitmap32 p;
                 Bytes png = SavePngToMemory(*Pattern(p, 4, 4));
                 // Flipping a byte near the end damages the PNG content while the directory stays
                 // consistent, so the error comes from PNG decoding.
                 png[png.size() - 20] ^= 0xFF;
                 return IcoFile({{png, 4, 4}});
               },
               "PNG data"},
        // Seventeen headers that declare 1024 x 1024 each: refused before anything is decoded.
        Damage{"TooManyPixels",
               [] {
                 std::vector<qx::test::IcoEntry> entries;
                 for (int i = 0; i < 17; ++i) {
                   // Each image is a 1 x 1, 32-bit header without a mask. Its width and height
                   // fields are then raised to 1024 and 2048, the doubled height.
                   Bytes header = BmpImage(1, 1, 32, {}, {0}, {false}, false);
                   Put32(header, 4, 1024);
                   Put32(header, 8, 2048);
                   entries.push_back({header, 0, 0});
                 }
                 // Seventeen such headers declare 17 * 1024 * 1024 = 17,825,792 pixels, while each
                 // image holds only 4 bytes of pixel data.
                 return IcoFile(entries);
               },
               "too many pixels"}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.Name); });

TEST(IcoCodecTest, FilesReportTheirNameInErrors) {
  try {
    LoadIcoFromFile(u"/nonexistent/x.ico");
    FAIL();
  } catch (const EImageError& e) {
    // The error text quotes the file's path.
    EXPECT_NE(std::string(e.what()).find("Cannot load image \"/nonexistent/x.ico\""), std::string::npos);
  }
}

}  // namespace
