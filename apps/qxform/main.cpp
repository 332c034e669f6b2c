// qxform: loads a form from object text with every registered class and
// renders it to PNG (headless), writes it back as object text, or shows it.
//
//   qxform render FORM.txt OUT.png [--size WxH] [--repeat N]
//       (--repeat: paints the whole form N times and prints the median time of one paint)
//   qxform roundtrip FORM.txt
//   qxform show FORM.txt
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "controls/base/uQxSkinClasses.h"
#include "platform/gfx/PngCodec.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/StdReg.h"
#include "platform/win/backends/headless/HeadlessScreen.h"

using namespace qx;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitBadFile = 1;

void Usage() {
  std::fprintf(stderr,
               "usage: qxform render FORM.txt OUT.png [--size WxH] [--repeat N]\n"
               "       qxform roundtrip FORM.txt\n"
               "       qxform show FORM.txt\n");
}

struct TLoadedForm {
  TForm* Form = nullptr;
  std::string FileClass;   // the class the file names for its top object
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception("cannot open file: " + std::string(std::strerror(errno)));
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  return bytes;
}

// The form's own class (TForm1) is not registered: the top object is read into
// a TForm, and the original name is put back when the text is written.
TLoadedForm LoadForm(const std::string& path) {
  std::string text = ReadFile(path);
  std::smatch m;
  static const std::regex header(R"(^\s*(object|inherited)\s+(\w+)\s*:\s*(\w+))");
  if (!std::regex_search(text, m, header)) throw Exception("the file does not start with an object header");
  TLoadedForm result;
  result.FileClass = m[3].str();
  TClass cls = GetClass(FromUtf8(result.FileClass));
  if (!cls || !cls->InheritsFrom(u"TCustomForm")) {
    if (cls) throw Exception("the top object is a " + result.FileClass + ", not a form");
    text.replace(size_t(m.position(3)), size_t(m.length(3)), "TForm");
  }
  // Handlers named in the file are not bound here: note them and go on.
  static const std::regex handler(R"((On\w+)\s*=\s*(\w+))");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), handler); it != std::sregex_iterator(); ++it)
    std::fprintf(stderr, "qxform: note: %s = %s is not bound; ignored\n", (*it)[1].str().c_str(),
                 (*it)[2].str().c_str());
  auto form = std::make_unique<TForm>(nullptr);
  TObjectTextReadOptions options;
  options.IgnoreUnknownHandlers = true;
  ObjectTextToComponent(FromUtf8(text), form.get(), options);
  result.Form = form.release();
  return result;
}

bool ParseSize(const std::string& s, int& w, int& h) {
  return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 && h <= 16384;
}

void RenderToPng(TForm* form, const std::string& out, int width, int height) {
  if (width > 0) form->SetBounds(form->Left(), form->Top(), width, height);
  form->SetBounds(0, 0, form->Width(), form->Height());
  Headless().SetScreen(std::max(1280, form->Width() + 1), std::max(1024, form->Height() + 41));
  form->Show();
  Headless().ProcessMessages();
  TRect r;
  GetWindowRect(form->Handle(), &r);
  const TBitmap32& screen = Headless().Screen();
  TBitmap32 image(r.Width(), r.Height());
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) image.SetPixel(x, y, screen.PixelS(r.Left + x, r.Top + y));
  SavePngToFile(image, FromUtf8(out));
}

// Marks every control of the form for a full repaint (buffered controls
// redraw their buffers too).
void InvalidateAll(TControl* control) {
  control->Invalidate();
  if (auto* parent = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < parent->ControlCount(); ++i) InvalidateAll(parent->Controls(i));
}

// Paints the shown form `times` times; the median time of one paint in milliseconds.
double MedianPaintMs(TForm* form, int times) {
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    InvalidateAll(form);
    const auto start = std::chrono::steady_clock::now();
    Headless().ProcessMessages();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

std::string WriteBack(const TLoadedForm& loaded) {
  std::string text = ToUtf8(ComponentToObjectText(loaded.Form));
  static const std::regex header(R"(^(object|inherited)(\s+\w+\s*:\s*)(\w+))");
  std::smatch m;
  if (std::regex_search(text, m, header)) text.replace(size_t(m.position(3)), size_t(m.length(3)), loaded.FileClass);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    Usage();
    return kExitUsage;
  }
  std::string command = argv[1];
  std::string file = argv[2];
  std::string out;
  int width = 0, height = 0;
  int repeat = 0;
  if (command == "render") {
    if (argc < 4) {
      Usage();
      return kExitUsage;
    }
    out = argv[3];
    for (int i = 4; i < argc; ++i) {
      if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc && ParseSize(argv[i + 1], width, height)) {
        ++i;
        continue;
      }
      if (std::strcmp(argv[i], "--repeat") == 0 && i + 1 < argc && std::sscanf(argv[i + 1], "%d", &repeat) == 1 &&
          repeat > 0 && repeat <= 100000) {
        ++i;
        continue;
      }
      std::fprintf(stderr, "qxform: bad argument: %s\n", argv[i]);
      Usage();
      return kExitUsage;
    }
  } else if (command != "roundtrip" && command != "show") {
    Usage();
    return kExitUsage;
  }
  const char* backend = std::getenv("QX_BACKEND");
  bool headless = command != "show" || (backend && std::strcmp(backend, "headless") == 0);
  if (headless) setenv("QX_BACKEND", "headless", 1);

  RegisterVisualClasses();
  RegisterSkinClasses();
  TLoadedForm loaded;
  try {
    loaded = LoadForm(file);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qxform: %s: %s\n", file.c_str(), e.what());
    return kExitBadFile;
  }
  std::unique_ptr<TForm> owner(loaded.Form);
  try {
    if (command == "roundtrip") {
      std::string text = WriteBack(loaded);
      std::fwrite(text.data(), 1, text.size(), stdout);
    } else if (command == "render" || headless) {
      if (out.empty()) {
        std::string base = file.substr(file.find_last_of('/') + 1);
        out = base.substr(0, base.find_last_of('.')) + ".png";
        std::printf("%s\n", out.c_str());
      }
      RenderToPng(loaded.Form, out, width, height);
      if (repeat > 0)
        std::printf("median full paint: %.3f ms (%d paints)\n", MedianPaintMs(loaded.Form, repeat), repeat);
    } else {
      Application->SetMainForm(loaded.Form);
      Application->Run();
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qxform: %s\n", e.what());
    return kExitBadFile;
  }
  owner.reset();
  return 0;
}
