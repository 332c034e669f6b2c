// Fuzz target of the skin image-list reader (object text of a
// TQxSkinImageList, the design-time resource file's format). Bad input must end
// in a library exception and leave the list as it was; a list that reads must
// write, read and write again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/CodecCommon.h"
#include "resources/uQxResourcesReg.h"
#include "resources/uQxSkinImageList.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qx::SetImageSizeLimits({4096, int64_t(1) << 22});
  qx::RegisterResourceClasses();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 256 * 1024) return 0;
  const qx::String text = qx::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  qx::TQxSkinImageList list(nullptr);
  list.SetName(u"Kept");
  list.Bitmaps()->Add()->SetResID(u"Kept");
  const qx::String before = qx::ImageListToObjectText(&list);
  try {
    qx::ImageListFromObjectText(text, &list);
  } catch (const qx::Exception&) {
    if (qx::ImageListToObjectText(&list) != before) std::abort();
    return 0;
  }
  const qx::String once = qx::ImageListToObjectText(&list);
  qx::TQxSkinImageList again(nullptr);
  qx::ImageListFromObjectText(once, &again);
  again.SetName(list.Name());
  if (qx::ImageListToObjectText(&again) != once) std::abort();
  return 0;
}
