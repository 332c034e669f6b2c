// BMP codec: files of every supported layout built byte by byte here, round
// trips through our writer, the size function, and damaged or hostile input.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Exception.h"
#include "tests/gfx/TinyImages.h"

using namespace qx;

namespace {

using qx::test::BmpFile;

std::vector<TColor32> Load(const std::vector<uint8_t>& file, TBmpInfo* info = nullptr) {
  TBitmap32 b;
  const TBmpInfo i = LoadBmpFromMemory(file.data(), file.size(), b);
  if (info) *info = i;
  return std::vector<TColor32>(b.Bits(), b.Bits() + size_t(b.Width()) * size_t(b.Height()));
}

BmpFile Make(int32_t w, int32_t h, int bpp, std::vector<uint8_t> pixels, std::vector<uint32_t> palette = {}) {
  BmpFile f;
  f.Width = w;
  f.Height = h;
  f.Bpp = bpp;
  f.Pixels = std::move(pixels);
  f.Palette = std::move(palette);
  return f;
}

BmpFile Masked(BmpFile f, uint32_t compression, std::vector<uint32_t> masks, uint32_t headerSize = 40) {
  f.Compression = compression;
  f.Masks = std::move(masks);
  f.HeaderSize = headerSize;
  return f;
}

constexpr TColor32 R = 0xFFFF0000, G = 0xFF00FF00, B = 0xFF0000FF, K = 0xFF000000, W = 0xFFFFFFFF;

}  // namespace

struct BmpCase {
  const char* Name;
  BmpFile File;
  std::vector<TColor32> Expected;  // top row first
  bool HasAlpha;
};

TEST(BmpRead, DecodesEveryLayout) {
  const std::vector<uint32_t> rgbw = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  BmpFile core = Make(2, 2, 8, {0, 1, 0, 0, 2, 3, 0, 0}, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF});
  core.HeaderSize = 12;
  const BmpCase cases[] = {
      // 1 bit, 3 wide: rows padded to 4 bytes, bottom row first.
      {"1-bit", Make(3, 2, 1, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}, {0x000000, 0xFFFFFF}), {K, W, K, W, K, W}, false},
      {"4-bit", Make(3, 1, 4, {0x01, 0x20, 0, 0}, rgbw), {R, G, B}, false},
      {"8-bit", Make(2, 2, 8, {0, 1, 0, 0, 2, 3, 0, 0}, rgbw), {B, W, R, G}, false},
      {"8-bit, index past the palette", Make(2, 1, 8, {1, 9, 0, 0}, {0xFF0000, 0x00FF00}), {G, K}, false},
      {"8-bit, core header", core, {B, W, R, G}, false},
      {"16-bit 5-5-5", Make(2, 1, 16, {0x00, 0x7C, 0x1F, 0x00}), {R, B}, false},
      {"16-bit 5-6-5 masks", Masked(Make(2, 1, 16, {0x00, 0xF8, 0xE0, 0x07}), 3, {0xF800, 0x07E0, 0x001F}), {R, G}, false},
      {"16-bit 4-4-4-4 masks with alpha",
       Masked(Make(1, 1, 16, {0x0F, 0x8F, 0, 0}), 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, 56), {0x88FF00FF}, true},
      {"24-bit top-down", Make(2, -2, 24, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}), {R, G, B, W}, false},
      {"32-bit, fourth bytes zero: opaque", Make(2, 1, 32, {1, 2, 3, 0, 4, 5, 6, 0}), {0xFF030201, 0xFF060504}, false},
      {"32-bit with alpha", Make(2, 1, 32, {1, 2, 3, 0, 4, 5, 6, 0x80}), {0x00030201, 0x80060504}, true},
      {"32-bit masks, alpha declared", Masked(Make(1, 1, 32, {1, 2, 3, 0}), 3,
                                               {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 108),
       {0x00030201}, true},
      {"32-bit masks, alpha via alphabitfields", Masked(Make(1, 1, 32, {0x40, 0x30, 0x20, 0x10}), 6,
                                                         {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000}),
       {0x10403020}, true},
      // Mask arithmetic at its edges: a channel of all 32 bits, and 1-bit alpha in the top bit.
      {"32-bit, one mask of all 32 bits", Masked(Make(1, 1, 32, {0, 0, 0, 0xAB}), 3, {0xFFFFFFFF, 0, 0}), {0xFFAB0000}, false},
      {"16-bit 1-5-5-5, alpha in the top bit", Masked(Make(2, 1, 16, {0x00, 0xFC, 0x1F, 0x00}), 6,
                                                      {0x7C00, 0x03E0, 0x001F, 0x8000}),
       {0xFFFF0000, 0x000000FF}, true},
      {"32-bit, alpha mask of the top bit only", Masked(Make(1, 1, 32, {1, 2, 3, 0x80}), 3,
                                                        {0xFF0000, 0xFF00, 0xFF, 0x80000000}, 56),
       {0xFF030201}, true},
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBmpInfo info;
    EXPECT_EQ(Load(c.File.Encode(), &info), c.Expected);
    EXPECT_EQ(info.HasAlpha, c.HasAlpha);
    EXPECT_EQ(info.TopDown, c.File.Height < 0);
  }
}

TEST(BmpRead, RunLengthEncodedFiles) {
  const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF};
  constexpr TColor32 T = 0;  // skipped pixels stay transparent
  // RLE8, 4 x 3: bottom row: a run of 3 x index 1, end of line; middle row: the
  // literal 0, 2, 1 (padded to even), end of line; top row: a delta of (2, 0),
  // one index-2 pixel; end of bitmap.
  BmpFile rle8 = Make(4, 3, 8, {3, 1, 0, 0, 0, 3, 0, 2, 1, 0, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1}, palette);
  rle8.Compression = 1;
  EXPECT_EQ(Load(rle8.Encode()), (std::vector<TColor32>{T, T, B, T,  //
                                                       R, B, G, T,  //
                                                       G, G, G, T}));
  // RLE4, 5 x 1: a run of 4 alternating 1, 2, then a literal of three index-0
  // pixels of which only the first fits in the row.
  BmpFile rle4 = Make(5, 1, 4, {4, 0x12, 0, 3, 0x00, 0x00, 0, 1}, palette);
  rle4.Compression = 2;
  EXPECT_EQ(Load(rle4.Encode()), (std::vector<TColor32>{G, B, G, B, R}));
}

// Run-length escapes that move the position outside the image (past the end of
// the row, past the top) drop what would land there; nothing is written
// outside the image and the rest of the file is read on.
TEST(BmpRead, RunLengthPositionsStayInsideTheImage) {
  const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF};
  constexpr TColor32 T = 0;
  struct Case {
    const char* Name;
    int Width, Height;
    uint32_t Compression;
    std::vector<uint8_t> Stream;
    std::vector<TColor32> Expected;  // top row first
  };
  const Case cases[] = {
      // Bottom row: two pixels, a delta far past the row, a run that falls
      // outside, end of line; top row: a full run.
      {"RLE8 delta past the row", 4, 2, 1, {2, 1, 0, 2, 250, 0, 2, 2, 0, 0, 4, 1, 0, 1}, {G, G, G, G, G, G, T, T}},
      // A delta past the top ends the picture; what follows is not drawn.
      {"RLE8 delta past the top", 2, 2, 1, {1, 1, 0, 2, 0, 200, 2, 2, 0, 1}, {T, T, G, T}},
      {"RLE8 delta to the end of the row", 2, 1, 1, {0, 2, 2, 0, 1, 2, 0, 1}, {T, T}},
      {"RLE8 ends of line past the top", 1, 2, 1, {0, 0, 0, 0, 0, 0, 1, 1, 0, 1}, {T, T}},
      {"RLE8 literal longer than the row", 2, 1, 1, {0, 5, 1, 2, 0, 1, 2, 0, 0, 1}, {G, B}},
      {"RLE4 delta past the row", 3, 1, 2, {1, 0x10, 0, 2, 9, 0, 2, 0x22, 0, 1}, {G, T, T}},
      {"RLE4 delta past the top", 1, 1, 2, {0, 2, 0, 1, 1, 0x20, 0, 1}, {T}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    BmpFile f = Make(c.Width, c.Height, c.Compression == 1 ? 8 : 4, c.Stream, palette);
    f.Compression = c.Compression;
    TBmpInfo info;
    EXPECT_EQ(Load(f.Encode(), &info), c.Expected);
    EXPECT_EQ(info.HasAlpha, std::count(c.Expected.begin(), c.Expected.end(), T) > 0);
  }
}

// The position once overflowed 32 bits after about 8.4 million deltas of 255
// to the right and then wrote a pixel far outside the image.
TEST(BmpRead, DeltasPastTheIntegerRangeWriteNothing) {
  constexpr size_t kDeltas = size_t(INT32_MAX) / 255 + 1;
  std::vector<uint8_t> stream(2 + kDeltas * 4 + 4);
  uint8_t* p = stream.data();
  *p++ = 1;  // one pixel of index 1
  *p++ = 1;
  for (size_t i = 0; i < kDeltas; ++i, p += 4) {
    p[1] = 2;  // escape 0, 2: a delta of 255 to the right, 0 up
    p[2] = 255;
  }
  p[0] = 1;  // a pixel of index 0, then end of bitmap
  p[3] = 1;
  BmpFile f = Make(2, 1, 8, std::move(stream), {0xFF0000, 0x00FF00});
  f.Compression = 1;
  EXPECT_EQ(Load(f.Encode()), (std::vector<TColor32>{G, 0}));
}

TEST(BmpWrite, RoundTripsAndSizeMatches) {
  for (int bpp : {24, 32}) {
    for (int w : {1, 2, 3, 5, 8}) {
      SCOPED_TRACE(testing::Message() << bpp << " bits, width " << w);
      TBitmap32 source(w, 3);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x) source.SetPixel(x, y, Color32(uint8_t(x * 40), uint8_t(y * 90), 7, uint8_t(x * 60)));
      const std::vector<uint8_t> file = SaveBmpToMemory(source, bpp);
      EXPECT_EQ(file.size(), BmpFileSize(source, bpp));
      TBitmap32 back;
      LoadBmpFromMemory(file.data(), file.size(), back);
      ASSERT_EQ(back.Width(), w);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < w; ++x)
          EXPECT_EQ(back.Pixel(x, y), bpp == 32 ? source.Pixel(x, y) : SetAlpha(source.Pixel(x, y), 0xFF));
    }
  }
  // A wholly transparent bitmap stays transparent: the alpha is declared, not guessed.
  TBitmap32 clear(2, 2);
  clear.Clear(0x00102030);
  const std::vector<uint8_t> file = SaveBmpToMemory(clear);
  TBitmap32 back;
  EXPECT_TRUE(LoadBmpFromMemory(file.data(), file.size(), back).HasAlpha);
  EXPECT_EQ(back.Pixel(1, 1), 0x00102030u);

  EXPECT_EQ(BmpFileSize(10, 10, 32), 14u + 108u + 400u);
  EXPECT_EQ(BmpFileSize(3, 2, 24), 14u + 40u + 2u * 12u);
  EXPECT_EQ(BmpFileSize(0, 5, 32), 0u);
  EXPECT_THROW(SaveBmpToMemory(clear, 8), EImageError);
  EXPECT_THROW(SaveBmpToMemory(TBitmap32()), EImageError);
}

TEST(BmpRead, EveryTruncationOfAFileRaises) {
  TBitmap32 source(3, 2);
  source.Clear(0xFF336699);
  for (int bpp : {24, 32}) {
    const std::vector<uint8_t> file = SaveBmpToMemory(source, bpp);
    for (size_t cut = 0; cut < file.size(); ++cut) {
      TBitmap32 b;
      EXPECT_THROW(LoadBmpFromMemory(file.data(), cut, b), EImageError) << bpp << " bits, cut at " << cut;
    }
  }
  // RLE data that ends before its end-of-bitmap mark.
  BmpFile rle = Make(4, 2, 8, {4, 1, 0, 0, 4}, {0xFF0000, 0x00FF00});
  rle.Compression = 1;
  const std::vector<uint8_t> bytes = rle.Encode();
  TBitmap32 b;
  EXPECT_THROW(LoadBmpFromMemory(bytes.data(), bytes.size(), b), EImageError);
}

TEST(BmpRead, MalformedHeadersRaiseClearErrors) {
  auto messageOf = [](const BmpFile& f) -> std::string {
    const std::vector<uint8_t> bytes = f.Encode();
    TBitmap32 b;
    try {
      LoadBmpFromMemory(bytes.data(), bytes.size(), b);
    } catch (const EImageError& e) {
      return e.what();
    }
    return "";
  };
  const std::vector<uint8_t> px(16, 0);
  BmpFile badHeader = Make(1, 1, 24, px);
  badHeader.HeaderSize = 20;
  BmpFile topDownRle = Make(2, -2, 8, px, {0});
  topDownRle.Compression = 1;
  struct Case {
    const char* Name;
    BmpFile File;
    const char* Message;
  };
  const Case cases[] = {
      {"header size", badHeader, "unsupported header size 20"},
      {"depth", Make(1, 1, 7, px), "7 bits per pixel"},
      {"compression", Masked(Make(1, 1, 24, px), 4, {}), "compression 4"},
      {"zero width", Make(0, 1, 24, px), "invalid or too large size"},
      {"huge", Make(100000, 1, 24, px), "invalid or too large size"},
      {"lowest height", Make(1, INT32_MIN, 24, px), "invalid or too large size"},
      {"top-down RLE", topDownRle, "top-down"},
      {"mask with gaps", Masked(Make(1, 1, 16, px), 3, {0x0F0F, 0x00F0, 0x000F}), "gaps"},
  };
  for (const Case& c : cases) EXPECT_NE(messageOf(c.File).find(c.Message), std::string::npos) << c.Name << ": " << messageOf(c.File);
  const std::vector<uint8_t> notBmp = {'P', 'K', 3, 4};
  TBitmap32 b;
  EXPECT_THROW(LoadBmpFromMemory(notBmp.data(), notBmp.size(), b), EImageError);
}
