/*
 * Keeps the process-wide size limits that decoders check before allocating, and gives the image
 * codecs their shared pieces: the truncation error thrown by TByteView, the decoded-pixel buffer,
 * CRC-32 and whole-file I/O. A decoder calls TDecodedImage::Allocate, which runs CheckImageSize
 * first, then fills the rows and calls MoveTo once to hand the pixels to the bitmap. Every
 * failure, including out-of-memory and file errors, surfaces as EImageError.
 */
#include "platform/gfx/CodecCommon.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Exception.h"

namespace qx {

namespace {
// Read on each call to CheckImageSize and MaxDecoderWorkingMemory, so a SetImageSizeLimits call
// affects only decodes that start afterwards.
TImageSizeLimits gLimits;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

TImageSizeLimits ImageSizeLimits() { return gLimits; }

void SetImageSizeLimits(const TImageSizeLimits& limits) { gLimits = limits; }

namespace detail {

void TByteView::Truncated() const { throw EImageError(std::string(FFormat) + " data is truncated"); }

void TDecodedImage::Allocate(const char* format, int64_t width, int64_t height) {
  CheckImageSize(format, width, height);
  try {
    // The size_t product cannot overflow: CheckImageSize has already bounded width * height by
    // MaxPixels.
    Pixels = TPixelBuffer(size_t(width) * size_t(height));
  } catch (const std::bad_alloc&) {
    throw EImageError(std::string("Not enough memory for a ") + format + " image of " + std::to_string(width) +
                      " x " + std::to_string(height));
  }
  // Set only after the buffer exists, so a throwing Allocate leaves the old size in place.
  Width = int(width);
  Height = int(height);
}

void TDecodedImage::MoveTo(TBitmap32& bitmap) {
  bitmap.AssignPixels(Width, Height, std::move(Pixels));
  Pixels = TPixelBuffer();
  Width = Height = 0;
}

void CheckImageSize(const char* format, int64_t width, int64_t height) {
  if (width <= 0 || height <= 0 || width > gLimits.MaxSide || height > gLimits.MaxSide ||
      width * height > gLimits.MaxPixels) {
    throw EImageError(std::string(format) + " image has an invalid or too large size " + std::to_string(width) +
                      " x " + std::to_string(height));
  }
}

// Clamping keeps a negative limit at 0 and caps the product below overflow; the default 2^28
// pixels gives 1 GiB.
uint64_t MaxDecoderWorkingMemory() { return uint64_t(std::clamp<int64_t>(gLimits.MaxPixels, 0, int64_t(1) << 40)) * 4; }

uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  // The inversion on entry and exit lets a previous result be passed back in to continue over more
  // bytes.
  crc = ~crc;
  for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::string ImageFileMessage(const char* verb, const String& path, const std::string& reason) {
  return std::string("Cannot ") + verb + " image \"" + ToUtf8(path) + "\": " + reason;
}

std::vector<uint8_t> ReadWholeFile(const String& path) {
  const std::string name = ToUtf8(path);
  FilePtr f(std::fopen(name.c_str(), "rb"));
  if (!f) throw EImageError(ImageFileMessage("load", path, std::strerror(errno)));
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  for (;;) {
    errno = 0;
    const size_t n = std::fread(chunk, 1, sizeof chunk, f.get());
    if (n > 0) {
      // Checked before inserting, so the buffer never grows past the limit.
      if (bytes.size() + n > MaxImageFileBytes) throw EImageError(ImageFileMessage("load", path, "the file is too large"));
      bytes.insert(bytes.end(), chunk, chunk + n);
    }
    if (n < sizeof chunk) break;
  }
  if (std::ferror(f.get()))
    throw EImageError(ImageFileMessage("load", path, errno ? std::strerror(errno) : "read error"));
  return bytes;
}

void WriteWholeFile(const String& path, const std::vector<uint8_t>& bytes) {
  const std::string name = ToUtf8(path);
  FilePtr f(std::fopen(name.c_str(), "wb"));
  if (!f) throw EImageError(ImageFileMessage("save", path, std::strerror(errno)));
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
    throw EImageError(ImageFileMessage("save", path, "write error"));
  // release() hands the handle over so the deleter does not close it again, and a failing close is
  // still reported.
  if (std::fclose(f.release()) != 0) throw EImageError(ImageFileMessage("save", path, "write error"));
}

}  // namespace detail
}  // namespace qx
