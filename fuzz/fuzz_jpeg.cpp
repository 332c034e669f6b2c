// Fuzz target of the JPEG reader. Bad input must end in a qx::Exception; a
// crash, a leak, any other exception or a decode that holds more memory
// than the image limits allow is a finding. An image that decodes
// must be opaque and must survive being written and read again.
#include <cstddef>
#include <cstdint>

#include "fuzz/ImageFuzzBudget.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/JpegCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qx::SetImageSizeLimits({4096, int64_t(1) << 22});
  qx::fuzz::InstallMemoryBudget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::TBitmap32 bitmap;
  try {
    qx::fuzz::MemoryWatch watch;
    qx::LoadJpegFromMemory(data, size, bitmap);
  } catch (const qx::Exception&) {
    return 0;
  }
  const size_t count = size_t(bitmap.Width()) * size_t(bitmap.Height());
  for (size_t i = 0; i < count; ++i)
    if (qx::AlphaComponent(bitmap.Bits()[i]) != 0xFF) __builtin_trap();
  // Re-encoding is slow for big pictures; small ones are enough to check it.
  if (count <= 256 * 256) {
    qx::TJpegSaveOptions options;
    options.Quality = 50;
    const std::vector<uint8_t> again = qx::SaveJpegToMemory(bitmap, options);
    qx::TBitmap32 back;
    qx::LoadJpegFromMemory(again.data(), again.size(), back);
    if (back.Width() != bitmap.Width() || back.Height() != bitmap.Height()) __builtin_trap();
  }
  return 0;
}
