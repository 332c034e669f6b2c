// qxskin-res: the skin resource tool. Works on the built-in image set, or on
// the image list of a resource file (--from), and runs its commands in order:
//
//   qxskin-res [--from FILE] COMMAND [ARGS] [COMMAND [ARGS] ...]
//     list             index, ID, width x height, draw mode, resampler of every image
//     export FILE      the image list as object text (the design-time resource file's format)
//     import FILE      replace the image list by a resource file's
//     png ID OUT.png   one image as a PNG file
//
// Bad files exit with 1 and a message, bad arguments with 2.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/PngCodec.h"
#include "platform/vcl/SysUtils.h"
#include "controls/base/uQxSkinClasses.h"
#include "resources/uQxSkinImageList.h"
#include "resources/uQxSkinResManager.h"

using namespace qx;

namespace {

constexpr int kExitBadFile = 1;
constexpr int kExitUsage = 2;

void Usage() {
  std::fprintf(stderr,
               "usage: qxskin-res [--from FILE] COMMAND [ARGS] [COMMAND [ARGS] ...]\n"
               "commands:\n"
               "  list             index, ID, width x height, draw mode, resampler\n"
               "  export FILE      write the image list as object text\n"
               "  import FILE      replace the image list by the one in FILE\n"
               "  png ID OUT.png   write one image as a PNG file\n");
}

struct TCommand {
  std::string Name;
  std::vector<std::string> Args;
};

int ArgCount(const std::string& name) {
  if (name == "list") return 0;
  if (name == "export" || name == "import") return 1;
  if (name == "png") return 2;
  return -1;
}

// Replaces the manager's main list by a file's, which is read completely first.
void ImportFile(TQxSkinResManager* manager, const std::string& file) {
  TQxSkinImageList loaded(nullptr);
  LoadImageListFromFile(FromUtf8(file), &loaded);
  manager->SetImageList(&loaded);
  std::printf("imported %d images from %s\n", loaded.Count(), file.c_str());
}

void List(TQxSkinImageList* list) {
  for (int i = 0; i < list->Count(); ++i) {
    TQxSkinBitmapItem* item = list->Bitmaps()->Items(i);
    const TQxSkinImagePtr& image = item->Bitmap();
    const std::string size = std::to_string(image->Width()) + " x " + std::to_string(image->Height());
    std::printf("%3d  %-36s %-11s %-9s %s\n", i, ToUtf8(item->ResID()).c_str(), size.c_str(),
                ToUtf8(DrawModeName(image->DrawMode())).c_str(), ToUtf8(image->ResamplerClassName()).c_str());
  }
}

void ExportFile(TQxSkinImageList* list, const std::string& file) {
  SaveImageListToFile(FromUtf8(file), list, false);
  std::printf("exported %d images to %s\n", list->Count(), file.c_str());
}

void SavePng(TQxSkinResManager* manager, const std::string& id, const std::string& file) {
  const int index = manager->IndexOfRes(FromUtf8(id));
  if (index < 0) throw Exception("no image with the ID \"" + id + "\"");
  const TQxSkinImagePtr image = manager->ImageList()->Bitmap(index);
  if (image->Empty()) throw Exception("the image \"" + id + "\" is empty");
  if (!SaveBitmap32ToPNG(*image, true, clWhite32, FromUtf8(file), 9, false))
    throw Exception("cannot write \"" + file + "\"");
  std::printf("%s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string from;
  std::vector<TCommand> commands;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--from") {
      if (i + 1 >= argc || !from.empty()) {
        Usage();
        return kExitUsage;
      }
      from = argv[++i];
      continue;
    }
    if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    }
    const int count = ArgCount(arg);
    if (count < 0 || i + count > argc - 1) {
      std::fprintf(stderr, "qxskin-res: %s: %s\n", arg.c_str(), count < 0 ? "unknown command" : "missing argument");
      Usage();
      return kExitUsage;
    }
    TCommand command{arg, {}};
    for (int k = 0; k < count; ++k) command.Args.push_back(argv[++i]);
    commands.push_back(std::move(command));
  }
  if (commands.empty()) {
    Usage();
    return kExitUsage;
  }

  try {
    RegisterSkinClasses();
    TQxSkinResManager* manager = TQxSkinResManagerObj();
    if (!from.empty()) {
      TQxSkinImageList loaded(nullptr);
      LoadImageListFromFile(FromUtf8(from), &loaded);
      manager->SetImageList(&loaded);
    }
    for (const TCommand& c : commands) {
      if (c.Name == "list")
        List(manager->ImageList());
      else if (c.Name == "export")
        ExportFile(manager->ImageList(), c.Args[0]);
      else if (c.Name == "import")
        ImportFile(manager, c.Args[0]);
      else if (c.Name == "png")
        SavePng(manager, c.Args[0], c.Args[1]);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qxskin-res: %s\n", e.what());
    return kExitBadFile;
  }
  return 0;
}
