// Writes the seed files of the codec fuzz targets: a few tiny valid images of
// each layout the readers know, under <dir>/fuzz_png, fuzz_jpeg, fuzz_bmp and fuzz_ico.
// Built and run by fuzz/corpus/make-seeds.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/IcoCodec.h"
#include "platform/gfx/JpegCodec.h"
#include "platform/gfx/PngCodec.h"

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

fs::path gRoot;

void Put(const char* target, const char* name, const Bytes& bytes) {
  const fs::path dir = gRoot / target;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  std::printf("%s/%s %zu bytes\n", target, name, bytes.size());
}

void Pattern(qx::TBitmap32& b, int w, int h) {
  b.SetSize(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.SetPixel(x, y, qx::Color32(uint8_t(x * 50), uint8_t(y * 70), uint8_t(x * y * 9), uint8_t(255 - x * 20)));
}

// --- PNG kinds our writer does not produce, written with libpng directly

void AppendPng(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

struct RawPng {
  int W = 0, H = 0, Type = 0, Depth = 8;
  bool Interlaced = false;
  Bytes Rows;
  std::vector<png_color> Palette;
  Bytes PaletteAlpha;
  bool Keyed = false;
  png_color_16 Key{};
};

// Plain data only in this frame (setjmp).
bool EncodePng(png_structp png, png_infop info, const RawPng& p, png_bytepp rows, Bytes* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendPng, nullptr);
  png_set_IHDR(png, info, png_uint_32(p.W), png_uint_32(p.H), p.Depth, p.Type,
               p.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, 0, 0);
  if (!p.Palette.empty()) png_set_PLTE(png, info, p.Palette.data(), int(p.Palette.size()));
  if (!p.PaletteAlpha.empty()) png_set_tRNS(png, info, p.PaletteAlpha.data(), int(p.PaletteAlpha.size()), nullptr);
  if (p.Keyed) png_set_tRNS(png, info, nullptr, 0, &p.Key);
  png_write_info(png, info);
  if (p.Interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

Bytes WritePng(const RawPng& p) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  const size_t stride = p.Rows.size() / size_t(p.H);
  for (int y = 0; y < p.H; ++y) rows.push_back(const_cast<png_bytep>(p.Rows.data() + stride * size_t(y)));
  Bytes out;
  if (!EncodePng(png, info, p, rows.data(), &out)) out.clear();
  png_destroy_write_struct(&png, &info);
  return out;
}

// --- JPEG colour spaces our writer does not produce

Bytes WriteJpeg(int w, int h, int components, J_COLOR_SPACE space, const Bytes& samples) {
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
  jpeg_set_quality(&c, 50, TRUE);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < h; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(y) * size_t(w) * size_t(components));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes result(out, out + size);
  std::free(out);
  return result;
}

// --- BMP layouts our writer does not produce

void U16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
void U32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}

// 40-byte header (12 for the core form), masks after it, palette, pixels.
Bytes Bmp(int32_t w, int32_t h, int bpp, uint32_t compression, const std::vector<uint32_t>& masks,
          const std::vector<uint32_t>& palette, const Bytes& pixels, bool core = false) {
  Bytes info;
  if (core) {
    U32(info, 12);
    U16(info, uint32_t(w));
    U16(info, uint32_t(h));
    U16(info, 1);
    U16(info, uint32_t(bpp));
  } else {
    U32(info, 40);
    U32(info, uint32_t(w));
    U32(info, uint32_t(h));
    U16(info, 1);
    U16(info, uint32_t(bpp));
    U32(info, compression);
    U32(info, uint32_t(pixels.size()));
    U32(info, 2835);
    U32(info, 2835);
    U32(info, uint32_t(palette.size()));
    U32(info, 0);
    for (uint32_t m : masks) U32(info, m);
  }
  for (uint32_t c : palette) {
    info.push_back(uint8_t(c));
    info.push_back(uint8_t(c >> 8));
    info.push_back(uint8_t(c >> 16));
    if (!core) info.push_back(0);
  }
  Bytes out{'B', 'M'};
  U32(out, uint32_t(14 + info.size() + pixels.size()));
  U32(out, 0);
  U32(out, uint32_t(14 + info.size()));
  out.insert(out.end(), info.begin(), info.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

// --- icon images as icon files store them: a 40-byte header with the doubled
// height, palette, colour rows and mask rows, both bottom-up. Pixel values
// are palette indexes up to 8 bits, else 0xAARRGGBB.
Bytes IcoBmp(int w, int h, int bpp, const std::vector<uint32_t>& palette) {
  Bytes b;
  U32(b, 40);
  U32(b, uint32_t(w));
  U32(b, uint32_t(h * 2));
  U16(b, 1);
  U16(b, uint32_t(bpp));
  for (int i = 0; i < 5; ++i) U32(b, 0);
  U32(b, 0);
  for (uint32_t c : palette) U32(b, c & 0xFFFFFF);
  const size_t stride = (size_t(w) * size_t(bpp) + 31) / 32 * 4;
  const uint32_t colors = palette.empty() ? 0 : uint32_t(palette.size());
  for (int y = h - 1; y >= 0; --y) {
    Bytes row(stride, 0);
    for (int x = 0; x < w; ++x) {
      const uint32_t v = colors ? uint32_t(x + y) % colors : qx::Color32(uint8_t(x * 40), uint8_t(y * 30), 200, uint8_t(255 - x * 10));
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

struct IcoEntry {
  Bytes Body;
  int W, H;
  uint16_t PlanesOrX = 1, BitsOrY = 32;
};

Bytes Ico(const std::vector<IcoEntry>& entries, uint16_t type = 1) {
  Bytes b;
  U16(b, 0);
  U16(b, type);
  U16(b, uint32_t(entries.size()));
  uint32_t offset = 6 + 16 * uint32_t(entries.size());
  for (const IcoEntry& e : entries) {
    b.push_back(uint8_t(e.W));
    b.push_back(uint8_t(e.H));
    b.push_back(0);
    b.push_back(0);
    U16(b, e.PlanesOrX);
    U16(b, e.BitsOrY);
    U32(b, uint32_t(e.Body.size()));
    U32(b, offset);
    offset += uint32_t(e.Body.size());
  }
  for (const IcoEntry& e : entries) b.insert(b.end(), e.Body.begin(), e.Body.end());
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  gRoot = argc > 1 ? argv[1] : "fuzz/corpus";
  qx::TBitmap32 b;

  // PNG
  Pattern(b, 4, 4);
  Put("fuzz_png", "rgba.png", qx::SavePngToMemory(b));
  qx::TPngSaveOptions keyed;
  keyed.SaveAlpha = false;
  keyed.Interlaced = true;
  keyed.TransparentColor = b.Pixel(1, 1);
  Pattern(b, 5, 3);
  Put("fuzz_png", "rgb-key-interlaced.png", qx::SavePngToMemory(b, keyed));
  RawPng pal;
  pal.W = 3, pal.H = 2, pal.Type = PNG_COLOR_TYPE_PALETTE, pal.Depth = 2;
  pal.Rows = {0x18, 0x24};
  pal.Palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  pal.PaletteAlpha = {0, 128};
  Put("fuzz_png", "palette2-alpha.png", WritePng(pal));
  RawPng grey16;
  grey16.W = 2, grey16.H = 2, grey16.Type = PNG_COLOR_TYPE_GRAY, grey16.Depth = 16;
  grey16.Rows = {0x12, 0x34, 0xFF, 0xFF, 0, 0, 0x80, 0};
  grey16.Keyed = true;
  grey16.Key.gray = 0x1234;
  Put("fuzz_png", "grey16-key.png", WritePng(grey16));
  RawPng grey1;
  grey1.W = 9, grey1.H = 2, grey1.Type = PNG_COLOR_TYPE_GRAY, grey1.Depth = 1;
  grey1.Rows = {0xA5, 0x80, 0x5A, 0x00};
  Put("fuzz_png", "grey1.png", WritePng(grey1));
  RawPng ga;
  ga.W = 3, ga.H = 3, ga.Type = PNG_COLOR_TYPE_GRAY_ALPHA, ga.Depth = 8, ga.Interlaced = true;
  for (int i = 0; i < 18; ++i) ga.Rows.push_back(uint8_t(i * 14));
  Put("fuzz_png", "grey-alpha-interlaced.png", WritePng(ga));

  // JPEG
  Pattern(b, 16, 16);
  qx::TJpegSaveOptions jpeg;
  jpeg.Quality = 75;
  Put("fuzz_jpeg", "baseline.jpg", qx::SaveJpegToMemory(b, jpeg));
  jpeg.Quality = 40;
  jpeg.Progressive = true;
  Pattern(b, 17, 9);
  Put("fuzz_jpeg", "progressive.jpg", qx::SaveJpegToMemory(b, jpeg));
  Bytes grey;
  for (int i = 0; i < 64; ++i) grey.push_back(uint8_t(i * 4));
  Put("fuzz_jpeg", "grey.jpg", WriteJpeg(8, 8, 1, JCS_GRAYSCALE, grey));
  Bytes cmyk;
  for (int i = 0; i < 64 * 4; ++i) cmyk.push_back(uint8_t(i * 3));
  Put("fuzz_jpeg", "cmyk.jpg", WriteJpeg(8, 8, 4, JCS_CMYK, cmyk));

  // BMP
  Pattern(b, 3, 2);
  Put("fuzz_bmp", "rgba32.bmp", qx::SaveBmpToMemory(b, 32));
  Put("fuzz_bmp", "rgb24.bmp", qx::SaveBmpToMemory(b, 24));
  const std::vector<uint32_t> palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  Put("fuzz_bmp", "rle8.bmp",
      Bmp(4, 3, 8, 1, {}, palette, {3, 1, 0, 0, 0, 3, 0, 2, 1, 0, 0, 0, 0, 2, 2, 0, 1, 2, 0, 1}));
  Put("fuzz_bmp", "rle4.bmp", Bmp(5, 2, 4, 2, {}, palette, {4, 0x12, 0, 0, 0, 3, 0x01, 0x20, 0, 1}));
  Put("fuzz_bmp", "pal1-topdown.bmp", Bmp(3, -2, 1, 0, {}, {0, 0xFFFFFF}, {0xA0, 0, 0, 0, 0x40, 0, 0, 0}));
  Put("fuzz_bmp", "pal4.bmp", Bmp(3, 1, 4, 0, {}, palette, {0x01, 0x20, 0, 0}));
  Put("fuzz_bmp", "rgb565.bmp", Bmp(2, 1, 16, 3, {0xF800, 0x07E0, 0x001F}, {}, {0x00, 0xF8, 0xE0, 0x07}));
  Put("fuzz_bmp", "rgb555.bmp", Bmp(2, 1, 16, 0, {}, {}, {0x00, 0x7C, 0x1F, 0x00}));
  Put("fuzz_bmp", "core8.bmp", Bmp(2, 2, 8, 0, {}, palette, {0, 1, 0, 0, 2, 3, 0, 0}, true));
  // ICO and CUR
  const std::vector<uint32_t> mono = {0x000000, 0xFFFFFF};
  std::vector<uint32_t> pal16, pal256;
  for (uint32_t i = 0; i < 16; ++i) pal16.push_back(i * 0x111111);
  for (uint32_t i = 0; i < 256; ++i) pal256.push_back(i * 0x010203);
  Put("fuzz_ico", "bmp1.ico", Ico({{IcoBmp(16, 16, 1, mono), 16, 16, 1, 1}}));
  Put("fuzz_ico", "bmp4.ico", Ico({{IcoBmp(16, 16, 4, pal16), 16, 16, 1, 4}}));
  Put("fuzz_ico", "bmp8.ico", Ico({{IcoBmp(5, 3, 8, pal256), 5, 3, 1, 8}}));
  Put("fuzz_ico", "bmp16.ico", Ico({{IcoBmp(3, 2, 16, {}), 3, 2, 1, 16}}));
  Put("fuzz_ico", "bmp24.ico", Ico({{IcoBmp(7, 4, 24, {}), 7, 4, 1, 24}}));
  Put("fuzz_ico", "bmp32-alpha.ico", Ico({{IcoBmp(6, 6, 32, {}), 6, 6, 1, 32}}));
  Pattern(b, 4, 4);
  Put("fuzz_ico", "png.ico", Ico({{qx::SavePngToMemory(b), 4, 4}}));
  Put("fuzz_ico", "sizes.ico",
      Ico({{IcoBmp(16, 16, 4, pal16), 16, 16, 1, 4}, {IcoBmp(32, 32, 8, pal256), 32, 32, 1, 8},
           {IcoBmp(24, 24, 32, {}), 24, 24, 1, 32}, {qx::SavePngToMemory(b), 4, 4}}));
  Put("fuzz_ico", "cursor.cur", Ico({{IcoBmp(8, 8, 1, mono), 8, 8, 3, 5}, {qx::SavePngToMemory(b), 4, 4, 1, 2}}, 2));
  qx::TIcoFile ours;
  for (int size : {16, 20}) {
    qx::TIcoImage image;
    Pattern(*image.Bitmap, size, size);
    image.Format = size == 20 ? qx::TIcoEntryFormat::Png : qx::TIcoEntryFormat::Bmp;
    ours.Images.push_back(std::move(image));
  }
  Put("fuzz_ico", "ours.ico", qx::SaveIcoToMemory(ours));
  return 0;
}
