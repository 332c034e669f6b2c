// qxskin-art: draws the built-in skin image set.
//
//   qxskin-art OUTDIR            writes OUTDIR/<ID>.png for every image and
//                                OUTDIR/manifest.txt (stored order)
//   qxskin-art --sheet FILE.png  writes a review sheet of the set
//
// The palette and metrics live in ArtStyle.h; run this after changing them
// and commit the pictures.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "apps/qxskin-art/ArtImages.h"
#include "apps/qxskin-art/ContactSheet.h"
#include "platform/gfx/PngCodec.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: qxskin-art OUTDIR\n       qxskin-art --sheet FILE.png\n");
  return 2;
}

void WriteSet(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  std::ofstream manifest(dir / "manifest.txt", std::ios::binary | std::ios::trunc);
  const auto& images = qx::art::ArtImages();
  for (size_t i = 0; i < images.size(); ++i) {
    qx::TBitmap32 bitmap;
    qx::art::RenderArtImage(images[i], bitmap);
    qx::SavePngToFile(bitmap, qx::FromUtf8((dir / (images[i].ID + ".png")).string()));
    manifest << qx::art::ManifestLine(int(i), images[i]) << '\n';
  }
  if (!manifest.flush()) throw std::runtime_error("cannot write " + (dir / "manifest.txt").string());
  std::printf("%zu images written to %s\n", images.size(), dir.string().c_str());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 3 && std::string(argv[1]) == "--sheet") {
      qx::art::WriteContactSheet(argv[2]);
      std::printf("%s\n", argv[2]);
      return 0;
    }
    if (argc != 2 || argv[1][0] == '-') return Usage();
    WriteSet(argv[1]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qxskin-art: %s\n", e.what());
    return 1;
  }
}
