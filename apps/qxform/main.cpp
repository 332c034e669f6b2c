// qxform: loads a form from object text with every registered class and
// renders it to PNG (headless), writes it back as object text, or shows it.
//
//   qxform render FORM.txt OUT.png [--size WxH] [--repeat N] [--select NAME:START:END]...
//       (--repeat: paints the whole form N times and prints the median time of one paint;
//        --select: sends EM_SETSEL(START, END) to the named edit control before the picture
//        is taken; a selection is not part of a form file, and shows on an unfocused
//        control whose HideSelection is False)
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
#include <string>
#include <vector>

#include "controls/base/uQxSkinClasses.h"
#include "platform/gfx/PngCodec.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/StdReg.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitBadFile = 1;
// The largest image rendered, either side.
constexpr int kMaxRenderSide = 16384;

void Usage() {
  std::fprintf(stderr,
               "usage: qxform render FORM.txt OUT.png [--size WxH] [--repeat N] [--select NAME:START:END]...\n"
               "       qxform roundtrip FORM.txt\n"
               "       qxform show FORM.txt\n");
}

// A selection asked for on the command line.
struct TSelection {
  std::string Name;
  int Start = 0;
  int End = 0;
};

bool ParseSelection(const std::string& s, TSelection& sel) {
  const size_t a = s.find(':'), b = s.rfind(':');
  if (a == std::string::npos || a == b || a == 0) return false;
  sel.Name = s.substr(0, a);
  char extra = 0;
  return std::sscanf(s.c_str() + a + 1, "%d:%d%c", &sel.Start, &sel.End, &extra) == 2;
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
  String text = FromUtf8(ReadFile(path));
  size_t start = 0, length = 0;
  if (!FindObjectTextClassName(text, start, length)) throw Exception("the file does not start with an object header");
  TLoadedForm result;
  result.FileClass = ToUtf8(text.substr(start, length));
  TClass cls = GetClass(FromUtf8(result.FileClass));
  if (!cls || !cls->InheritsFrom(u"TCustomForm")) {
    if (cls) throw Exception("the top object is a " + result.FileClass + ", not a form");
    text.replace(start, length, u"TForm");
  }
  // Handlers named in the file are not bound here: the reader notes them and goes on.
  auto form = std::make_unique<TForm>(nullptr);
  TObjectTextReadOptions options;
  options.IgnoreUnknownHandlers = true;
  options.OnUnknownHandler = [](const String&, const String& event, const String& handler, int line) {
    std::fprintf(stderr, "qxform: note: line %d: %s = %s is not bound; ignored\n", line, ToUtf8(event).c_str(),
                 ToUtf8(handler).c_str());
  };
  ObjectTextToComponent(text, form.get(), options);
  result.Form = form.release();
  return result;
}

// "WxH" with each side in 1..kMaxRenderSide.
bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  auto side = [](const std::string& digits, int& out) {
    if (digits.empty() || digits.size() > 5) return false;
    int v = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      v = v * 10 + (c - '0');
    }
    if (v < 1 || v > kMaxRenderSide) return false;
    out = v;
    return true;
  };
  return side(s.substr(0, x), w) && side(s.substr(x + 1), h);
}

// The form's window rectangle joined with its shown owned layered windows.
TRect FormWithFollowers(HWND form) {
  RECT fr;
  GetWindowRect(form, &fr);
  TRect r = fr;
  EnumWindows(
      [&](HWND w, LPARAM) -> BOOL {
        if (w != form && GetWindow(w, GW_OWNER) == form && IsWindowVisible(w) &&
            (GetWindowLong(w, GWL_EXSTYLE) & WS_EX_LAYERED)) {
          RECT wr;
          GetWindowRect(w, &wr);
          if (wr.Right > wr.Left && wr.Bottom > wr.Top) {
            r.Left = std::min(r.Left, wr.Left);
            r.Top = std::min(r.Top, wr.Top);
            r.Right = std::max(r.Right, wr.Right);
            r.Bottom = std::max(r.Bottom, wr.Bottom);
          }
        }
        return TRUE;
      },
      0);
  return r;
}

void RenderToPng(TForm* form, const std::string& out, int width, int height,
                 const std::vector<TSelection>& selections) {
  if (width > 0) form->SetBounds(form->Left(), form->Top(), width, height);
  if (form->Width() > kMaxRenderSide || form->Height() > kMaxRenderSide)
    throw Exception("the form is " + std::to_string(form->Width()) + "x" + std::to_string(form->Height()) +
                    " pixels, larger than " + std::to_string(kMaxRenderSide) + " a side; give --size");
  form->SetBounds(0, 0, form->Width(), form->Height());
  Headless().SetScreen(std::max(1280, form->Width() + 1), std::max(1024, form->Height() + 41));
  form->Show();
  Headless().ProcessMessages();
  for (const TSelection& sel : selections) {
    auto* control = dynamic_cast<TWinControl*>(form->FindComponent(FromUtf8(sel.Name)));
    if (!control) throw Exception("--select: no windowed control named " + sel.Name);
    SendMessage(control->Handle(), EM_SETSEL, WPARAM(sel.Start), LPARAM(sel.End));
  }
  Headless().ProcessMessages();
  // Forms that show themselves a moment after showing (a skinned form's
  // first-show hiding) are drawn once that moment has passed.
  Headless().AdvanceClock(100);
  // Layered windows the form owns (a border, a shadow) are part of the picture:
  // the form moves over so they are on the screen, and the picture takes them in.
  TRect r = FormWithFollowers(form->Handle());
  if (r.Left < 0 || r.Top < 0) {
    SetWindowPos(form->Handle(), nullptr, std::max(0, -r.Left), std::max(0, -r.Top), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Headless().ProcessMessages();
    r = FormWithFollowers(form->Handle());
  }
  if (r.Right > Headless().Screen().Width() || r.Bottom > Headless().Screen().Height() - 40) {
    Headless().SetScreen(std::max(r.Right, 1280), std::max(r.Bottom + 41, 1024));
    Headless().ProcessMessages();
  }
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
  String text = ComponentToObjectText(loaded.Form);
  size_t start = 0, length = 0;
  if (FindObjectTextClassName(text, start, length)) text.replace(start, length, FromUtf8(loaded.FileClass));
  return ToUtf8(text);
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
  std::vector<TSelection> selections;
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
      if (std::strcmp(argv[i], "--select") == 0 && i + 1 < argc) {
        TSelection sel;
        if (ParseSelection(argv[i + 1], sel)) {
          selections.push_back(sel);
          ++i;
          continue;
        }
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
      RenderToPng(loaded.Form, out, width, height, selections);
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
