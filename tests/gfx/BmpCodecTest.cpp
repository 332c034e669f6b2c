// BMP codec: files of every supported layout built byte by byte here, round
// trips through our writer, the size function, and damaged input.
#include <gtest/gtest.h>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/Exception.h"

using namespace qx;

namespace {

void U16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void U32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// A BMP put together from its parts: headers, optional masks and palette, pixel bytes.
struct BmpFile {
  int32_t Width = 0;
  int32_t Height = 0;  // negative: top-down
  int Bpp = 24;
  uint32_t Compression = 0;
  uint32_t HeaderSize = 40;
  std::vector<uint32_t> Masks;      // written after a 40-byte header, or inside a longer one
  std::vector<uint32_t> Palette;    // 0x00RRGGBB entries
  std::vector<uint8_t> Pixels;      // exactly as stored, rows padded

  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> info;
    if (HeaderSize == 12) {
      U32(info, 12);
      U16(info, uint32_t(Width));
      U16(info, uint32_t(Height));
      U16(info, 1);
      U16(info, uint32_t(Bpp));
    } else {
      U32(info, HeaderSize);
      U32(info, uint32_t(Width));
      U32(info, uint32_t(Height));
      U16(info, 1);
      U16(info, uint32_t(Bpp));
      U32(info, Compression);
      U32(info, uint32_t(Pixels.size()));
      U32(info, 0);
      U32(info, 0);
      U32(info, uint32_t(Palette.size()));
      U32(info, 0);
      if (HeaderSize > 40) {
        for (size_t i = 0; i < 4; ++i) U32(info, i < Masks.size() ? Masks[i] : 0);
        info.resize(HeaderSize, 0);
      } else {
        for (uint32_t m : Masks) U32(info, m);
      }
    }
    for (uint32_t c : Palette) {
      info.push_back(uint8_t(c));
      info.push_back(uint8_t(c >> 8));
      info.push_back(uint8_t(c >> 16));
      if (HeaderSize != 12) info.push_back(0);
    }
    std::vector<uint8_t> out{'B', 'M'};
    U32(out, uint32_t(14 + info.size() + Pixels.size()));
    U32(out, 0);
    U32(out, uint32_t(14 + info.size()));
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), Pixels.begin(), Pixels.end());
    return out;
  }
};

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
  };
  for (const BmpCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TBmpInfo info;
    EXPECT_EQ(Load(c.File.Bytes(), &info), c.Expected);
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
  EXPECT_EQ(Load(rle8.Bytes()), (std::vector<TColor32>{T, T, B, T,  //
                                                       R, B, G, T,  //
                                                       G, G, G, T}));
  // RLE4, 5 x 1: a run of 4 alternating 1, 2, then a literal of three index-0
  // pixels of which only the first fits in the row.
  BmpFile rle4 = Make(5, 1, 4, {4, 0x12, 0, 3, 0x00, 0x00, 0, 1}, palette);
  rle4.Compression = 2;
  EXPECT_EQ(Load(rle4.Bytes()), (std::vector<TColor32>{G, B, G, B, R}));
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
  const std::vector<uint8_t> bytes = rle.Bytes();
  TBitmap32 b;
  EXPECT_THROW(LoadBmpFromMemory(bytes.data(), bytes.size(), b), EImageError);
}

TEST(BmpRead, MalformedHeadersRaiseClearErrors) {
  auto messageOf = [](const BmpFile& f) -> std::string {
    const std::vector<uint8_t> bytes = f.Bytes();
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
