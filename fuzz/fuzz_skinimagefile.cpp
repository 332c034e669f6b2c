// Fuzz target of the image files the resource manager reaches through an ID
// that is a file path. The first byte picks the file's extension (which picks
// the loader: ".png" the PNG loader, others the picture loader), the rest is
// the file. Bad input must end in a library exception; an image that loads
// must match what the picture loader reads from the same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/CodecCommon.h"
#include "platform/gfx/ImageLoader.h"
#include "resources/uQxSkinResManager.h"

namespace {

std::string gFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qx::SetImageSizeLimits({4096, int64_t(1) << 22});
  char folder[] = "/tmp/qxfuzzimgXXXXXX";
  if (!mkdtemp(folder)) std::abort();
  gFolder = folder;
  qx::TQxSkinResManagerObj();  // the built-in set, once
  std::atexit([] {
    for (const char* ext : {".png", ".PNG", ".bmp", ".jpg", ""}) std::remove((gFolder + "/image" + ext).c_str());
    rmdir(gFolder.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const char* const kExtensions[] = {".png", ".PNG", ".bmp", ".jpg", ""};
  const std::string path = gFolder + "/image" + kExtensions[data[0] % 5];
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
  std::fclose(f);

  qx::TQxSkinResManager* manager = qx::TQxSkinResManagerObj();
  const qx::String id = qx::FromUtf8(path);
  qx::TQxSkinImagePtr image;
  try {
    image = manager->GetImageByName(id, true);
  } catch (const qx::Exception&) {
  }
  manager->Delete(id);
  if (manager->RunTimeImageList()->Count() != 0) std::abort();
  if (image) {
    qx::TBitmap32 direct;
    qx::LoadImageFromMemory(data + 1, size - 1, direct, id);
    if (direct.Width() != image->Width() || direct.Height() != image->Height() ||
        std::memcmp(direct.Bits(), image->Bits(), size_t(direct.Width()) * size_t(direct.Height()) * 4) != 0)
      std::abort();
  }
  std::remove(path.c_str());
  return 0;
}
