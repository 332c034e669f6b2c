// What the image codecs share: the largest image a decoder accepts (so a
// hostile file cannot exhaust memory), the decoded-pixel buffer handed over to
// a TBitmap32 only when decoding succeeded, and whole-file I/O that reports
// failures as EImageError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Types.h"

namespace qx {

// Largest decoded image: each side at most MaxSide pixels and at most MaxPixels
// pixels in all. Decoders check a file's declared size against these before
// they allocate anything for its pixels.
struct TImageSizeLimits {
  int MaxSide = 1 << 15;
  int64_t MaxPixels = int64_t(1) << 28;
};

// The process-wide limits (defaults above). Fuzz drivers and tools may lower them.
TImageSizeLimits ImageSizeLimits();
void SetImageSizeLimits(const TImageSizeLimits& limits);

namespace detail {

// Little-endian reads over a file's bytes that refuse to look past their end:
// a read beyond it throws EImageError("<format> data is truncated").
class TByteView {
 public:
  TByteView(const uint8_t* data, size_t size, const char* format)
      : FData(data), FSize(data ? size : 0), FFormat(format) {}
  size_t Size() const { return FSize; }
  const uint8_t* Data() const { return FData; }
  bool Has(uint64_t offset, uint64_t count) const { return offset <= FSize && count <= FSize - offset; }
  const uint8_t* At(uint64_t offset, uint64_t count) const {
    if (!Has(offset, count)) Truncated();
    return FData + offset;
  }
  uint8_t U8(uint64_t offset) const { return *At(offset, 1); }
  uint16_t U16(uint64_t offset) const {
    const uint8_t* p = At(offset, 2);
    return uint16_t(p[0] | (p[1] << 8));
  }
  uint32_t U32(uint64_t offset) const {
    const uint8_t* p = At(offset, 4);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  }
  int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }
  TByteView Sub(uint64_t offset, uint64_t count) const { return TByteView(At(offset, count), size_t(count), FFormat); }

 private:
  [[noreturn]] void Truncated() const;

  const uint8_t* FData;
  size_t FSize;
  const char* FFormat;
};

// Pixels of a decoded image, rows top to bottom. A decoder fills one and hands
// it over to the caller's bitmap at the end, so a failed load leaves that
// bitmap as it was and a successful one holds the pixels only once.
struct TDecodedImage {
  int Width = 0;
  int Height = 0;
  TPixelBuffer Pixels;

  // Allocates Width * Height zero pixels (after CheckImageSize). The memory is
  // the system's zero pages until written, so a file that fails early costs
  // little however large it claims to be.
  void Allocate(const char* format, int64_t width, int64_t height);
  TColor32* Row(int y) { return Pixels.data() + size_t(y) * size_t(Width); }
  // Gives the pixels to `bitmap` (TBitmap32::AssignPixels: one change notice);
  // this image is empty afterwards.
  void MoveTo(TBitmap32& bitmap);
};

// Throws EImageError("<format> image has an invalid size W x H") unless the size is
// positive and within the limits.
void CheckImageSize(const char* format, int64_t width, int64_t height);

// Working memory a codec library may take for one image besides its pixels
// (the coefficients of a progressive JPEG and the like): what the pixel limit
// allows for the pixels themselves, 4 bytes for each.
uint64_t MaxDecoderWorkingMemory();

// CRC-32 as PNG chunks and zlib streams use it.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);

// Largest file the loader reads into memory.
inline constexpr uint64_t MaxImageFileBytes = uint64_t(1) << 30;

// Reads a whole file; throws EImageError naming the file when it cannot.
std::vector<uint8_t> ReadWholeFile(const String& path);
// Writes a whole file (replacing it); throws EImageError naming the file when it cannot.
void WriteWholeFile(const String& path, const std::vector<uint8_t>& bytes);

// "Cannot <verb> image \"<path>\": <reason>" — the loader's message shape.
std::string ImageFileMessage(const char* verb, const String& path, const std::string& reason);

}  // namespace detail
}  // namespace qx
