// Writers of tiny image files in every layout the readers accept, byte by byte
// for BMP and through libpng and libjpeg for the rest: the codec tests build
// their fixtures with them and fuzz/corpus/make_seeds.cpp writes the fuzz
// seeds with them. Also the raw PNG chunk and patch helpers that hostile-input
// tests use. Failures of libpng or libjpeg end the program: inputs are fixed.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <png.h>

#include "platform/gfx/CodecCommon.h"

namespace qx::test {

using Bytes = std::vector<uint8_t>;

inline void PutU16(Bytes& b, uint32_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void PutU32BE(Bytes& b, uint32_t v) {
  for (int i = 3; i >= 0; --i) b.push_back(uint8_t(v >> (8 * i)));
}

// --- BMP

// A BMP put together from its parts: headers, optional masks and palette, pixel bytes.
struct BmpFile {
  int32_t Width = 0;
  int32_t Height = 0;  // negative: top-down
  int Bpp = 24;
  uint32_t Compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 masks, 6 masks with alpha
  uint32_t HeaderSize = 40;  // 12 (core), 40, 52, 56, 108 or 124
  std::vector<uint32_t> Masks;    // after a 40-byte header, or inside a longer one
  std::vector<uint32_t> Palette;  // 0x00RRGGBB entries
  Bytes Pixels;                   // exactly as stored: rows padded, or the RLE stream

  Bytes Encode() const {
    Bytes info;
    if (HeaderSize == 12) {
      PutU32(info, 12);
      PutU16(info, uint32_t(Width));
      PutU16(info, uint32_t(Height));
      PutU16(info, 1);
      PutU16(info, uint32_t(Bpp));
    } else {
      PutU32(info, HeaderSize);
      PutU32(info, uint32_t(Width));
      PutU32(info, uint32_t(Height));
      PutU16(info, 1);
      PutU16(info, uint32_t(Bpp));
      PutU32(info, Compression);
      PutU32(info, uint32_t(Pixels.size()));
      PutU32(info, 2835);
      PutU32(info, 2835);
      PutU32(info, uint32_t(Palette.size()));
      PutU32(info, 0);
      if (HeaderSize > 40) {
        for (size_t i = 0; i < 4; ++i) PutU32(info, i < Masks.size() ? Masks[i] : 0);
        info.resize(HeaderSize, 0);
      } else {
        for (uint32_t m : Masks) PutU32(info, m);
      }
    }
    for (uint32_t c : Palette) {
      info.push_back(uint8_t(c));
      info.push_back(uint8_t(c >> 8));
      info.push_back(uint8_t(c >> 16));
      if (HeaderSize != 12) info.push_back(0);
    }
    Bytes out{'B', 'M'};
    PutU32(out, uint32_t(14 + info.size() + Pixels.size()));
    PutU32(out, 0);
    PutU32(out, uint32_t(14 + info.size()));
    out.insert(out.end(), info.begin(), info.end());
    out.insert(out.end(), Pixels.begin(), Pixels.end());
    return out;
  }
};

// --- PNG

// A PNG as libpng writes it from packed rows, with optional palette, tRNS and text chunks.
struct RawPng {
  int Width = 0;
  int Height = 0;
  int ColorType = PNG_COLOR_TYPE_GRAY;
  int BitDepth = 8;
  bool Interlaced = false;
  Bytes Rows;  // packed rows as stored in the file (16-bit samples big-endian)
  std::vector<png_color> Palette;
  Bytes PaletteAlpha;
  bool HasKey = false;
  png_color_16 Key{};  // the single transparent colour
  bool Texts = false;  // one tEXt, one zTXt and one iTXt chunk
  size_t IdatBytes = 0;  // image data split into IDAT chunks of this size (0: libpng's default)
};

inline void AppendPngBytes(png_structp png, png_bytep data, size_t n) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}

// Only plain data in this frame (setjmp).
inline bool EncodePngRows(png_structp png, png_infop info, const RawPng& p, png_bytepp rows, png_textp texts, Bytes* out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, out, AppendPngBytes, nullptr);
  png_set_IHDR(png, info, png_uint_32(p.Width), png_uint_32(p.Height), p.BitDepth, p.ColorType,
               p.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!p.Palette.empty()) png_set_PLTE(png, info, p.Palette.data(), int(p.Palette.size()));
  if (!p.PaletteAlpha.empty()) png_set_tRNS(png, info, p.PaletteAlpha.data(), int(p.PaletteAlpha.size()), nullptr);
  if (p.HasKey) png_set_tRNS(png, info, nullptr, 0, &p.Key);
  if (p.Texts) png_set_text(png, info, texts, 3);
  if (p.IdatBytes) png_set_compression_buffer_size(png, p.IdatBytes);
  png_write_info(png, info);
  if (p.Interlaced) png_set_interlace_handling(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

inline Bytes WritePng(const RawPng& p) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const size_t stride = p.Rows.size() / size_t(p.Height);
  std::vector<png_bytep> rows;
  for (int y = 0; y < p.Height; ++y) rows.push_back(const_cast<png_bytep>(p.Rows.data() + stride * size_t(y)));
  char key[] = "Comment", plain[] = "plain text", packed[] = "compressed text", intl[] = "international text";
  png_text texts[3] = {};
  texts[0] = {PNG_TEXT_COMPRESSION_NONE, key, plain, 0, 0, nullptr, nullptr};
  texts[1] = {PNG_TEXT_COMPRESSION_zTXt, key, packed, 0, 0, nullptr, nullptr};
  texts[2] = {PNG_ITXT_COMPRESSION_NONE, key, intl, 0, 0, nullptr, nullptr};
  Bytes out;
  const bool ok = EncodePngRows(png, info, p, rows.data(), texts, &out);
  png_destroy_write_struct(&png, &info);
  if (!ok) {
    std::fprintf(stderr, "libpng could not write a %d x %d test image\n", p.Width, p.Height);
    std::abort();
  }
  return out;
}

// One chunk: length, type, data and checksum.
inline Bytes PngChunk(const char (&type)[5], const Bytes& data) {
  const size_t n = data.size();
  Bytes c(n + 12);
  for (size_t i = 0; i < 4; ++i) c[i] = uint8_t(uint32_t(n) >> (24 - 8 * i));
  std::memcpy(c.data() + 4, type, 4);
  if (n) std::memcpy(c.data() + 8, data.data(), n);
  const uint32_t crc = qx::detail::Crc32(c.data() + 4, n + 4);
  for (size_t i = 0; i < 4; ++i) c[n + 8 + i] = uint8_t(crc >> (24 - 8 * i));
  return c;
}

// Where the chunks after IHDR start (signature 8 + IHDR 25).
inline constexpr size_t kPngAfterHeader = 33;

// `png` with `bytes` inserted at `offset` (kPngAfterHeader, or png.size() - 12 before IEND).
inline Bytes PngWithBytesAt(Bytes png, size_t offset, const Bytes& bytes) {
  png.insert(png.begin() + std::ptrdiff_t(offset), bytes.begin(), bytes.end());
  return png;
}

// `png` claiming another size in its header, with the header's checksum made right again.
inline Bytes PngWithSize(Bytes png, uint32_t width, uint32_t height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + size_t(i)] = uint8_t(width >> (24 - 8 * i));
    png[20 + size_t(i)] = uint8_t(height >> (24 - 8 * i));
  }
  const uint32_t crc = qx::detail::Crc32(png.data() + 12, 17);
  for (int i = 0; i < 4; ++i) png[29 + size_t(i)] = uint8_t(crc >> (24 - 8 * i));
  return png;
}

// --- JPEG

// A JPEG as libjpeg writes it from interleaved samples.
struct RawJpeg {
  int Width = 0;
  int Height = 0;
  int Components = 3;
  J_COLOR_SPACE InSpace = JCS_RGB;   // what Samples hold
  J_COLOR_SPACE FileSpace = JCS_UNKNOWN;  // the file's colour space when not the default for InSpace
  Bytes Samples;
  int Quality = 50;
  bool Progressive = false;
  std::vector<jpeg_scan_info> Scans;  // a scan script of its own
  bool Arithmetic = false;
  bool FullChroma = false;  // no subsampling
  unsigned RestartRows = 0;
};

inline Bytes WriteJpeg(const RawJpeg& j) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  unsigned char* out = nullptr;
  unsigned long size = 0;
  c.err = jpeg_std_error(&err);  // its error_exit ends the program
  jpeg_create_compress(&c);
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = JDIMENSION(j.Width);
  c.image_height = JDIMENSION(j.Height);
  c.input_components = j.Components;
  c.in_color_space = j.InSpace;
  jpeg_set_defaults(&c);
  if (j.FileSpace != JCS_UNKNOWN) jpeg_set_colorspace(&c, j.FileSpace);
  jpeg_set_quality(&c, j.Quality, TRUE);
  if (j.FullChroma)
    for (int i = 0; i < c.num_components; ++i) c.comp_info[i].h_samp_factor = c.comp_info[i].v_samp_factor = 1;
  if (j.Progressive) jpeg_simple_progression(&c);
  if (!j.Scans.empty()) {
    c.scan_info = j.Scans.data();
    c.num_scans = int(j.Scans.size());
  }
  c.arith_code = j.Arithmetic ? TRUE : FALSE;
  c.restart_in_rows = int(j.RestartRows);
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < j.Height; ++y) {
    JSAMPROW row = const_cast<JSAMPROW>(j.Samples.data() + size_t(y) * size_t(j.Width) * size_t(j.Components));
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes result(out, out + size);
  std::free(out);
  return result;
}

// `jpeg` claiming another size in its frame header (SOF0..SOF2).
inline Bytes JpegWithSize(Bytes jpeg, uint16_t width, uint16_t height) {
  for (size_t i = 2; i + 8 < jpeg.size(); ++i)
    if (jpeg[i] == 0xFF && jpeg[i + 1] >= 0xC0 && jpeg[i + 1] <= 0xC2) {
      jpeg[i + 5] = uint8_t(height >> 8);
      jpeg[i + 6] = uint8_t(height);
      jpeg[i + 7] = uint8_t(width >> 8);
      jpeg[i + 8] = uint8_t(width);
      break;
    }
  return jpeg;
}

// Samples that differ from pixel to pixel: `components` bytes per pixel.
inline Bytes SampleRamp(int width, int height, int components) {
  Bytes s;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (int c = 0; c < components; ++c) s.push_back(uint8_t(x * 29 + y * 47 + c * 71));
  return s;
}

// An icon or cursor file (type 1 or 2) around the given images, entries in order.
// For a cursor, PlanesOrX and BitsOrY are the hot spot.
struct IcoEntry {
  Bytes Body;
  int W = 0;
  int H = 0;
  uint16_t PlanesOrX = 1;
  uint16_t BitsOrY = 32;
};

inline Bytes WriteIco(const std::vector<IcoEntry>& entries, uint16_t type = 1) {
  Bytes b;
  PutU16(b, 0);
  PutU16(b, type);
  PutU16(b, uint32_t(entries.size()));
  uint32_t offset = 6 + 16 * uint32_t(entries.size());
  for (const IcoEntry& e : entries) {
    b.push_back(uint8_t(e.W));
    b.push_back(uint8_t(e.H));
    b.push_back(0);
    b.push_back(0);
    PutU16(b, e.PlanesOrX);
    PutU16(b, e.BitsOrY);
    PutU32(b, uint32_t(e.Body.size()));
    PutU32(b, offset);
    offset += uint32_t(e.Body.size());
  }
  for (const IcoEntry& e : entries) b.insert(b.end(), e.Body.begin(), e.Body.end());
  return b;
}

}  // namespace qx::test
