// Writes the seed files of the codec fuzz targets: a tiny valid image of each
// layout the readers accept, under <dir>/fuzz_png, fuzz_jpeg, fuzz_bmp and fuzz_ico.
// Built and run by fuzz/corpus/make-seeds; the images come from the writers
// the codec tests use (tests/gfx/TinyImages.h) and from our own encoders.
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/IcoCodec.h"
#include "platform/gfx/JpegCodec.h"
#include "platform/gfx/PngCodec.h"
#include "tests/gfx/TinyImages.h"

namespace fs = std::filesystem;
using qx::test::Bytes;

namespace {

fs::path gRoot;

void Put(const char* target, const std::string& name, const Bytes& bytes) {
  const fs::path dir = gRoot / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::printf("%s/%s %zu bytes\n", target, name.c_str(), bytes.size());
}

void Pattern(qx::TBitmap32& b, int w, int h) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, qx::Color32(uint8_t(x * 50), uint8_t(y * 70), uint8_t(x * y * 9), uint8_t(255 - x * 20)));
}

// --- PNG: every colour type and bit depth, plain and interlaced, and the odd chunks

void PngSeeds() {
  struct Kind {
    const char* Name;
    int ColorType;
    int Channels;
  };
  const Kind kinds[] = {{"grey", PNG_COLOR_TYPE_GRAY, 1},       {"rgb", PNG_COLOR_TYPE_RGB, 3},
                        {"palette", PNG_COLOR_TYPE_PALETTE, 1}, {"grey-alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
                        {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 4}};
  const std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  for (const Kind& k : kinds) {
    for (int depth : {1, 2, 4, 8, 16}) {
      if (k.ColorType == PNG_COLOR_TYPE_PALETTE ? depth == 16 : (k.ColorType != PNG_COLOR_TYPE_GRAY && depth < 8)) continue;
      for (bool interlaced : {false, true}) {
        qx::test::RawPng p;
        p.Width = 5;
        p.Height = 3;
        p.ColorType = k.ColorType;
        p.BitDepth = depth;
        p.Interlaced = interlaced;
        const size_t stride = (size_t(p.Width) * size_t(k.Channels) * size_t(depth) + 7) / 8;
        // Palette images: every index within the palette of min(4, 2^depth) entries.
        const uint8_t keep = k.ColorType != PNG_COLOR_TYPE_PALETTE ? 0xFF : depth == 4 ? 0x33 : depth == 8 ? 0x03 : 0xFF;
        for (size_t i = 0; i < stride * size_t(p.Height); ++i) p.Rows.push_back(uint8_t((i * 37 + 11) & keep));
        if (k.ColorType == PNG_COLOR_TYPE_PALETTE) {
          p.Palette.assign(palette.begin(), palette.begin() + (depth == 1 ? 2 : 4));
          p.PaletteAlpha = {0, 128};
        }
        const std::string name = std::string(k.Name) + std::to_string(depth) + (interlaced ? "-interlaced" : "") + ".png";
        Put("fuzz_png", name, qx::test::WritePng(p));
      }
    }
  }
  // A transparent value in grey and truecolour at 8 and 16 bits.
  for (int depth : {8, 16}) {
    for (int type : {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB}) {
      qx::test::RawPng p;
      p.Width = 3;
      p.Height = 2;
      p.ColorType = type;
      p.BitDepth = depth;
      const int channels = type == PNG_COLOR_TYPE_GRAY ? 1 : 3;
      for (int i = 0; i < 6 * channels * depth / 8; ++i) p.Rows.push_back(uint8_t(i % 3 * 100));
      p.HasKey = true;
      p.Key.gray = p.Key.red = p.Key.green = p.Key.blue = 0;
      Put("fuzz_png", std::string(type == PNG_COLOR_TYPE_GRAY ? "grey" : "rgb") + std::to_string(depth) + "-key.png",
          qx::test::WritePng(p));
    }
  }
  // Text chunks, an unknown ancillary chunk before and after the image data,
  // and image data split over several IDAT chunks.
  qx::test::RawPng text;
  text.Width = 4;
  text.Height = 4;
  text.ColorType = PNG_COLOR_TYPE_RGB;
  for (int i = 0; i < 48; ++i) text.Rows.push_back(uint8_t(i * 5));
  text.Texts = true;
  Put("fuzz_png", "text-chunks.png", qx::test::WritePng(text));
  text.Texts = false;
  const Bytes plain = qx::test::WritePng(text);
  const Bytes unknown = qx::test::PngChunk("prVt", {1, 2, 3, 4, 5});
  Put("fuzz_png", "unknown-chunks.png",
      qx::test::PngWithBytesAt(qx::test::PngWithBytesAt(plain, plain.size() - 12, unknown), qx::test::kPngAfterHeader,
                               unknown));
  text.IdatBytes = 16;
  Put("fuzz_png", "split-idat.png", qx::test::WritePng(text));
}

// --- JPEG: baseline, progressive, arithmetic, restarts; grey, YCbCr, RGB, CMYK, YCCK

void JpegSeeds() {
  struct Seed {
    const char* Name;
    int Components;
    J_COLOR_SPACE In;
    J_COLOR_SPACE File;
    bool Progressive;
    bool Arithmetic;
    bool FullChroma;
    unsigned Restart;
  };
  const Seed seeds[] = {
      {"baseline.jpg", 3, JCS_RGB, JCS_UNKNOWN, false, false, false, 0},
      {"baseline-444.jpg", 3, JCS_RGB, JCS_UNKNOWN, false, false, true, 0},
      {"progressive.jpg", 3, JCS_RGB, JCS_UNKNOWN, true, false, false, 0},
      {"grey.jpg", 1, JCS_GRAYSCALE, JCS_UNKNOWN, false, false, false, 0},
      {"grey-progressive.jpg", 1, JCS_GRAYSCALE, JCS_UNKNOWN, true, false, false, 0},
      {"rgb.jpg", 3, JCS_RGB, JCS_RGB, false, false, false, 0},
      {"cmyk.jpg", 4, JCS_CMYK, JCS_UNKNOWN, false, false, false, 0},
      {"cmyk-progressive.jpg", 4, JCS_CMYK, JCS_UNKNOWN, true, false, false, 0},
      {"ycck.jpg", 4, JCS_CMYK, JCS_YCCK, false, false, false, 0},
      {"arithmetic.jpg", 3, JCS_RGB, JCS_UNKNOWN, false, true, false, 0},
      {"arithmetic-progressive.jpg", 3, JCS_RGB, JCS_UNKNOWN, true, true, false, 0},
      {"restarts.jpg", 3, JCS_RGB, JCS_UNKNOWN, false, false, false, 1},
  };
  for (const Seed& s : seeds) {
    qx::test::RawJpeg j;
    j.Width = 17;
    j.Height = 9;
    j.Components = s.Components;
    j.InSpace = s.In;
    j.FileSpace = s.File;
    j.Samples = qx::test::SampleRamp(j.Width, j.Height, s.Components);
    j.Progressive = s.Progressive;
    j.Arithmetic = s.Arithmetic;
    j.FullChroma = s.FullChroma;
    j.RestartRows = s.Restart;
    Put("fuzz_jpeg", s.Name, qx::test::WriteJpeg(j));
  }
  qx::TBitmap32 b;
  Pattern(b, 16, 16);
  qx::TJpegSaveOptions ours;
  ours.Quality = 75;
  Put("fuzz_jpeg", "ours-baseline.jpg", qx::SaveJpegToMemory(b, ours));
  ours.Progressive = true;
  Put("fuzz_jpeg", "ours-progressive.jpg", qx::SaveJpegToMemory(b, ours));
}

// --- BMP: every depth, header, mask kind and row order, and RLE with every escape

qx::test::BmpFile Bmp(int32_t w, int32_t h, int bpp, Bytes pixels, std::vector<uint32_t> palette = {},
                      uint32_t compression = 0, std::vector<uint32_t> masks = {}, uint32_t header = 40) {
  qx::test::BmpFile f;
  f.Width = w;
  f.Height = h;
  f.Bpp = bpp;
  f.Pixels = std::move(pixels);
  f.Palette = std::move(palette);
  f.Compression = compression;
  f.Masks = std::move(masks);
  f.HeaderSize = header;
  return f;
}

void BmpSeeds() {
  const std::vector<uint32_t> pal = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  const std::vector<uint32_t> grey16 = {0x000000, 0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666, 0x777777,
                                        0x888888, 0x999999, 0xAAAAAA, 0xBBBBBB, 0xCCCCCC, 0xDDDDDD, 0xEEEEEE, 0xFFFFFF};
  const Bytes px16(16, 0x5A);
  struct Seed {
    const char* Name;
    qx::test::BmpFile File;
  };
  const Seed seeds[] = {
      {"pal1.bmp", Bmp(3, 2, 1, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}, {0, 0xFFFFFF})},
      {"pal1-topdown.bmp", Bmp(3, -2, 1, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}, {0, 0xFFFFFF})},
      {"pal4.bmp", Bmp(3, 2, 4, {0x01, 0x20, 0, 0, 0x32, 0x10, 0, 0}, grey16)},
      {"pal8.bmp", Bmp(2, 2, 8, {0, 1, 0, 0, 2, 3, 0, 0}, pal)},
      {"pal8-short-palette.bmp", Bmp(2, 1, 8, {1, 9, 0, 0}, {0xFF0000, 0x00FF00})},
      {"rgb555.bmp", Bmp(2, 1, 16, {0x00, 0x7C, 0x1F, 0x00})},
      {"rgb565-masks.bmp", Bmp(2, 1, 16, {0x00, 0xF8, 0xE0, 0x07}, {}, 3, {0xF800, 0x07E0, 0x001F})},
      {"argb4444-masks56.bmp", Bmp(2, 1, 16, {0x0F, 0x8F, 0xF0, 0x70}, {}, 3, {0x0F00, 0x00F0, 0x000F, 0xF000}, 56)},
      {"argb1555-alphabitfields.bmp", Bmp(2, 1, 16, {0x00, 0xFC, 0x1F, 0x00}, {}, 6, {0x7C00, 0x03E0, 0x001F, 0x8000})},
      {"rgb24-topdown.bmp", Bmp(2, -2, 24, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0})},
      {"rgb32-plain.bmp", Bmp(2, 1, 32, {1, 2, 3, 0, 4, 5, 6, 0})},
      {"argb32-plain.bmp", Bmp(2, 1, 32, {1, 2, 3, 0, 4, 5, 6, 0x80})},
      {"argb32-masks52.bmp", Bmp(1, 1, 32, {1, 2, 3, 4}, {}, 3, {0xFF0000, 0xFF00, 0xFF}, 52)},
      {"argb32-masks124.bmp", Bmp(1, 2, 32, {1, 2, 3, 4, 5, 6, 7, 8}, {}, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 124)},
      {"abgr32-alphabitfields.bmp",
       Bmp(1, 1, 32, {0x40, 0x30, 0x20, 0x10}, {}, 6, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000})},
      {"core1.bmp", Bmp(3, 1, 1, {0xA0, 0, 0, 0}, {0, 0xFFFFFF}, 0, {}, 12)},
      {"core8.bmp", Bmp(2, 2, 8, {0, 1, 0, 0, 2, 3, 0, 0}, pal, 0, {}, 12)},
      {"core24.bmp", Bmp(1, 2, 24, {1, 2, 3, 0, 4, 5, 6, 0}, {}, 0, {}, 12)},
      // RLE8, 4 x 3: a run, end of line; a literal of 3 (padded), end of line; a
      // delta of (2, 0), a run of 1; end of bitmap.
      {"rle8.bmp", Bmp(4, 3, 8, {3, 1, 0, 0, 0, 3, 0, 2, 1, 0, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1}, pal, 1)},
      // RLE8 whose deltas move past the row and past the top; no end-of-bitmap mark.
      {"rle8-delta-outside.bmp", Bmp(4, 3, 8, {2, 1, 0, 2, 255, 0, 2, 3, 0, 0, 1, 2, 0, 2, 0, 255, 4, 1}, pal, 1)},
      // RLE8 with a literal longer than the row and many ends of line.
      {"rle8-long-literal.bmp", Bmp(2, 2, 8, {0, 5, 1, 2, 3, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 1}, pal, 1)},
      // RLE4, 5 x 2: a run of 4 alternating 1, 2; end of line; a literal of 3
      // (2 bytes, padded); a delta of (1, 0); end of bitmap.
      {"rle4.bmp", Bmp(5, 2, 4, {4, 0x12, 0, 0, 0, 3, 0x01, 0x20, 0, 2, 1, 0, 1, 0x33, 0, 1}, grey16, 2)},
      {"rle4-delta-outside.bmp", Bmp(3, 2, 4, {2, 0x45, 0, 2, 200, 1, 3, 0x67, 0, 2, 0, 9, 1, 0x11}, grey16, 2)},
  };
  for (const Seed& s : seeds) Put("fuzz_bmp", s.Name, s.File.Encode());
  qx::TBitmap32 b;
  Pattern(b, 3, 2);
  Put("fuzz_bmp", "ours32.bmp", qx::SaveBmpToMemory(b, 32));
  Put("fuzz_bmp", "ours24.bmp", qx::SaveBmpToMemory(b, 24));
}

// --- ICO and CUR: BMP images of every depth with their masks, PNG images,
// several sizes in one file, a cursor, and a file of our writer

// An image as icon files store it: a 40-byte header with the doubled height,
// palette, colour rows and mask rows, both bottom-up. Pixel values are palette
// indexes up to 8 bits, else 0xAARRGGBB.
Bytes IcoBmp(int w, int h, int bpp, const std::vector<uint32_t>& palette) {
  using qx::test::PutU16;
  using qx::test::PutU32;
  Bytes b;
  PutU32(b, 40);
  PutU32(b, uint32_t(w));
  PutU32(b, uint32_t(h * 2));
  PutU16(b, 1);
  PutU16(b, uint32_t(bpp));
  for (int i = 0; i < 6; ++i) PutU32(b, 0);
  for (uint32_t c : palette) PutU32(b, c & 0xFFFFFF);
  const size_t stride = (size_t(w) * size_t(bpp) + 31) / 32 * 4;
  const uint32_t colors = uint32_t(palette.size());
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = colors ? uint32_t(x + y) % colors
                                : qx::Color32(uint8_t(x * 40), uint8_t(y * 30), 200, uint8_t(255 - x * 10));
      switch (bpp) {
        case 1: row[size_t(x / 8)] |= uint8_t((v & 1) << (7 - x % 8)); break;
        case 4: row[size_t(x / 2)] |= uint8_t((v & 15) << (x % 2 ? 0 : 4)); break;
        case 8: row[size_t(x)] = uint8_t(v); break;
        default:
          for (int i = 0; i < bpp / 8; ++i) row[size_t(x * (bpp / 8) + i)] = uint8_t(v >> (8 * i));
      }
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  const size_t maskStride = (size_t(w) + 31) / 32 * 4;
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(maskStride, 0);
    for (int x = 0; x < w; ++x)
      if ((x + 2 * y) % 5 == 0) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

using qx::test::IcoEntry;

Bytes Ico(const std::vector<IcoEntry>& entries, uint16_t type = 1) { return qx::test::WriteIco(entries, type); }

void IcoSeeds() {
  const std::vector<uint32_t> mono = {0x000000, 0xFFFFFF};
  std::vector<uint32_t> pal16, pal256;
  for (uint32_t i = 0; i < 16; ++i) pal16.push_back(i * 0x111111);
  for (uint32_t i = 0; i < 256; ++i) pal256.push_back(i * 0x010203);
  qx::TBitmap32 b;
  Pattern(b, 4, 4);
  const Bytes png = qx::SavePngToMemory(b);
  Put("fuzz_ico", "bmp1.ico", Ico({{IcoBmp(16, 16, 1, mono), 16, 16, 1, 1}}));
  Put("fuzz_ico", "bmp4.ico", Ico({{IcoBmp(16, 16, 4, pal16), 16, 16, 1, 4}}));
  Put("fuzz_ico", "bmp8.ico", Ico({{IcoBmp(5, 3, 8, pal256), 5, 3, 1, 8}}));
  Put("fuzz_ico", "bmp16.ico", Ico({{IcoBmp(3, 2, 16, {}), 3, 2, 1, 16}}));
  Put("fuzz_ico", "bmp24.ico", Ico({{IcoBmp(7, 4, 24, {}), 7, 4, 1, 24}}));
  Put("fuzz_ico", "bmp32-alpha.ico", Ico({{IcoBmp(6, 6, 32, {}), 6, 6, 1, 32}}));
  Put("fuzz_ico", "png.ico", Ico({{png, 4, 4}}));
  Put("fuzz_ico", "sizes.ico",
      Ico({{IcoBmp(16, 16, 4, pal16), 16, 16, 1, 4}, {IcoBmp(32, 32, 8, pal256), 32, 32, 1, 8},
           {IcoBmp(24, 24, 32, {}), 24, 24, 1, 32}, {png, 4, 4}}));
  Put("fuzz_ico", "cursor.cur", Ico({{IcoBmp(8, 8, 1, mono), 8, 8, 3, 5}, {png, 4, 4, 1, 2}}, 2));
  qx::TIcoFile ours;
  for (int size : {16, 20}) {
    qx::TIcoImage image;
    Pattern(*image.Bitmap, size, size);
    image.Format = size == 20 ? qx::TIcoEntryFormat::Png : qx::TIcoEntryFormat::Bmp;
    ours.Images.push_back(std::move(image));
  }
  Put("fuzz_ico", "ours.ico", qx::SaveIcoToMemory(ours));
}

}  // namespace

int main(int argc, char** argv) {
  gRoot = argc > 1 ? argv[1] : "fuzz/corpus";
  for (const char* target : {"fuzz_png", "fuzz_jpeg", "fuzz_bmp", "fuzz_ico"}) fs::remove_all(gRoot / target);
  PngSeeds();
  JpegSeeds();
  BmpSeeds();
  IcoSeeds();
  return 0;
}
