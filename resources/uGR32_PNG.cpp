// PNG helpers over streams.
#include "resources/uGR32_PNG.h"

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"

namespace qx {

namespace {

// Returns the bytes from the current position to the end. A position past the end, or more bytes
// than the image file limit, raises EImageError.
std::vector<uint8_t> RestOfStream(TStream* Stream) {
  const int64_t left = Stream->Size() - Stream->Position();
  if (left < 0 || uint64_t(left) > detail::MaxImageFileBytes)
    throw EImageError(u"Cannot load image \"<stream>\": the data is too large");
  std::vector<uint8_t> bytes(static_cast<size_t>(left));
  // ReadBuffer is called only when there is something to read.
  if (left > 0) Stream->ReadBuffer(bytes.data(), left);
  return bytes;
}

}  // namespace

void LoadPNGintoBitmap32(TBitmap32& Bitmap, TStream* Stream, bool& AlphaChannelUsed) {
  LoadPNGintoBitmap32(Bitmap, RestOfStream(Stream), AlphaChannelUsed);
}

void LoadPNGintoBitmap32(TBitmap32& Bitmap, TStream* Stream) {
  bool alpha = false;
  LoadPNGintoBitmap32(Bitmap, Stream, alpha);
}

bool SaveBitmap32ToPNG(const TBitmap32& Bitmap, TStream* Stream) {
  std::vector<uint8_t> png;
  // The PNG is encoded into memory first, so a failed encode writes nothing to the stream.
  if (!SaveBitmap32ToPNG(Bitmap, png)) return false;
  try {
    // A write that throws is reported as false rather than passed on.
    Stream->WriteBuffer(png.data(), int64_t(png.size()));
  } catch (const Exception&) {
    return false;
  }
  return true;
}

}  // namespace qx
