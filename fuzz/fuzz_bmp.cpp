// Fuzz target of the BMP reader. Bad input must end in a qx::Exception; a
// crash, a leak, any other exception or a decode that holds more memory
// than the image limits allow is a finding. An image that decodes is
// written as a 32-bit BMP and read back, and must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/ImageFuzzBudget.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/BmpCodec.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qx::SetImageSizeLimits({4096, int64_t(1) << 22});
  qx::fuzz::InstallMemoryBudget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::TBitmap32 bitmap;
  try {
    qx::fuzz::MemoryWatch watch;
    qx::LoadBmpFromMemory(data, size, bitmap);
  } catch (const qx::Exception&) {
    return 0;
  }
  const std::vector<uint8_t> again = qx::SaveBmpToMemory(bitmap, 32);
  if (again.size() != qx::BmpFileSize(bitmap, 32)) __builtin_trap();
  qx::TBitmap32 back;
  qx::LoadBmpFromMemory(again.data(), again.size(), back);
  if (back.Width() != bitmap.Width() || back.Height() != bitmap.Height() ||
      std::memcmp(back.Bits(), bitmap.Bits(), size_t(bitmap.Width()) * size_t(bitmap.Height()) * 4) != 0)
    __builtin_trap();
  return 0;
}
