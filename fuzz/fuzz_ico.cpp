// Fuzz target of the icon and cursor reader. Bad input must end in a
// qx::Exception; a crash, a leak, any other exception or a decode that holds
// more memory than the image limits allow is a finding. A file
// that decodes is written with our writer and read back: every image must come
// back with the same pixels, kind and hot spot, and the written file must read
// back into the same bytes when written again.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz/ImageFuzzBudget.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/Exception.h"
#include "platform/gfx/IcoCodec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qx::SetImageSizeLimits({4096, int64_t(1) << 22});
  qx::fuzz::InstallMemoryBudget();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::TIcoFile file;
  try {
    qx::fuzz::MemoryWatch watch;
    file = qx::LoadIcoFromMemory(data, size);
  } catch (const qx::Exception&) {
    return 0;
  }
  if (file.Images.empty() || qx::BestIcoImage(file, 32, 32) < 0) __builtin_trap();
  const std::vector<uint8_t> again = qx::SaveIcoToMemory(file);
  const qx::TIcoFile back = qx::LoadIcoFromMemory(again.data(), again.size());
  if (back.Kind != file.Kind || back.Images.size() != file.Images.size()) __builtin_trap();
  for (size_t i = 0; i < file.Images.size(); ++i) {
    const qx::TBitmap32& a = *file.Images[i].Bitmap;
    const qx::TBitmap32& b = *back.Images[i].Bitmap;
    if (a.Width() != b.Width() || a.Height() != b.Height() || back.Images[i].Format != file.Images[i].Format ||
        std::memcmp(a.Bits(), b.Bits(), size_t(a.Width()) * size_t(a.Height()) * 4) != 0)
      __builtin_trap();
    if (file.Kind == qx::TIcoKind::Cursor && !(back.Images[i].HotSpot == file.Images[i].HotSpot)) __builtin_trap();
  }
  if (qx::SaveIcoToMemory(back) != again) __builtin_trap();
  return 0;
}
