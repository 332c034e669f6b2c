// Fuzz target of the PNG reader. Bad input must end in a qx::Exception; a
// crash, a leak, any other exception or a decode that holds more memory
// than the image limits allow is a finding. An image that decodes is
// written with our PNG writer and read back, and must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/ImageFuzzBudget.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/PngCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Small enough to keep every run fast; the limit check itself is still exercised.
  qx::SetImageSizeLimits({4096, int64_t(1) << 22});
  qx::fuzz::InstallMemoryBudget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::TBitmap32 bitmap;
  try {
    qx::fuzz::MemoryWatch watch;
    qx::LoadPngFromMemory(data, size, bitmap);
  } catch (const qx::Exception&) {
    return 0;
  }
  qx::TPngSaveOptions options;
  options.CompressionLevel = 1;
  const std::vector<uint8_t> again = qx::SavePngToMemory(bitmap, options);
  qx::TBitmap32 back;
  qx::LoadPngFromMemory(again.data(), again.size(), back);
  if (back.Width() != bitmap.Width() || back.Height() != bitmap.Height() ||
      std::memcmp(back.Bits(), bitmap.Bits(), size_t(bitmap.Width()) * size_t(bitmap.Height()) * 4) != 0)
    __builtin_trap();
  return 0;
}
