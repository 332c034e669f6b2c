// gallery: the library's main program. Shows every skin control in its states
// on plain, gradient and picture backgrounds, one page per control family.
//
//   gallery                       a real window (without a display: as --screenshot gallery-out)
//   gallery --screenshot DIR      renders every page headless to DIR/<page>.png and prints the paths;
//                                 the forms page's sample forms go to DIR/form-<name>.png, an open
//                                 popup menu to DIR/menus-popup.png, the open title-bar menu to
//                                 DIR/title-menu.png
//   gallery --msgbox CAPTION TEXT ICON BUTTONS [--check]
//                                 shows one message box (ICON none, warning, error, information,
//                                 confirmation; BUTTONS a comma list of ok, yes, no, cancel, abort,
//                                 retry, ignore) and prints "RESULT=n CHECKED=0|1" when it closes
//   options of the window:
//     --page NAME                 the page shown first (buttons, tools, toggles, panels, labels, msgbox, forms, data, menus)
//     --at X,Y                    the window's top-left corner on the screen
//     --focus NAME                the named control that takes the focus ("ProbeCheck")
//     --probe                     once shown, prints "NAME x y w h" (client coordinates) of the
//                                 named controls and "client X Y" (the client area's screen origin)
//     --print-pages               prints "PAGE=NAME" each time a page is shown (by a page button
//                                 or the title-bar menu "Pages")

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "GalleryForm.h"
#include "GalleryMsgBox.h"
#include "GalleryFormsPage.h"
#include "GalleryMenusPage.h"
#include "controls/base/uQxSkinClasses.h"
#include "platform/gfx/PngCodec.h"
#include "platform/win/HeadlessDriver.h"

using namespace qx;
using namespace qx::gallery;

namespace {

constexpr int kExitUsage = 2;
constexpr int kExitFailure = 1;

void Usage() {
  std::fprintf(stderr,
               "usage: gallery [--page NAME] [--at X,Y] [--focus NAME] [--probe] [--print-pages]\n"
               "       gallery --screenshot DIR\n"
               "       gallery --msgbox CAPTION TEXT ICON BUTTONS [--check]\n");
}

struct TOptions {
  std::string ScreenshotDir;
  std::string Page = "buttons";
  std::string Focus;
  bool At = false;
  int X = 0, Y = 0;
  bool Probe = false;
  bool PrintPages = false;
  bool MsgBox = false;
  std::string MsgCaption, MsgText;
  TQxMsgBoxIcon MsgIcon = biNone;
  TQxMsgBoxButtons MsgButtons;
  bool MsgCheck = false;
};

bool ParseOptions(int argc, char** argv, TOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--screenshot" && hasValue) o.ScreenshotDir = argv[++i];
    else if (arg == "--page" && hasValue) o.Page = argv[++i];
    else if (arg == "--focus" && hasValue) o.Focus = argv[++i];
    else if (arg == "--at" && hasValue && std::sscanf(argv[i + 1], "%d,%d", &o.X, &o.Y) == 2) o.At = (++i, true);
    else if (arg == "--probe") o.Probe = true;
    else if (arg == "--print-pages") o.PrintPages = true;
    else if (arg == "--msgbox" && i + 4 < argc) {
      o.MsgBox = true;
      o.MsgCaption = argv[i + 1];
      o.MsgText = argv[i + 2];
      if (!ParseMsgBoxIcon(argv[i + 3], o.MsgIcon) || !ParseMsgBoxButtons(argv[i + 4], o.MsgButtons)) return false;
      i += 4;
    } else if (arg == "--check" && o.MsgBox) o.MsgCheck = true;
    else return false;
  }
  return true;
}

// The form's window rectangle joined with the shown layered windows it owns
// (a border around it).
TRect WithOwnedLayered(TForm* form) {
  HWND handle = form->Handle();
  TRect r = form->BoundsRect();
  EnumWindows(
      [&](HWND w, LPARAM) -> BOOL {
        if (w == handle || GetWindow(w, GW_OWNER) != handle || !IsWindowVisible(w) ||
            !(GetWindowLong(w, GWL_EXSTYLE) & WS_EX_LAYERED))
          return TRUE;
        RECT wr;
        GetWindowRect(w, &wr);
        if (wr.Right <= wr.Left || wr.Bottom <= wr.Top) return TRUE;
        r.Left = std::min(r.Left, wr.Left);
        r.Top = std::min(r.Top, wr.Top);
        r.Right = std::max(r.Right, wr.Right);
        r.Bottom = std::max(r.Bottom, wr.Bottom);
        return TRUE;
      },
      0);
  return r;
}

// Opens every sample form of the forms page alone on the screen and saves its
// window (frame and layered border included) into Dir.
void SampleFormShots(const std::string& dir) {
  for (const TSampleFormName& sample : SampleFormNames()) {
    TForm* form = OpenSampleForm(sample.Kind);
    form->SetLeft(40);
    form->SetTop(40);
    Headless().ProcessMessages();
    Headless().AdvanceClock(1000);
    Headless().ProcessMessages();
    const TRect r = WithOwnedLayered(form);
    const TBitmap32& screen = Headless().Screen();
    TBitmap32 image(r.Width(), r.Height());
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, screen.PixelS(r.Left + x, r.Top + y));
    const std::string path = (std::filesystem::path(dir) / ("form-" + std::string(sample.Name) + ".png")).string();
    SavePngToFile(image, FromUtf8(path));
    std::printf("%s\n", path.c_str());
    delete form;
    Headless().ProcessMessages();
  }
}

// Renders every page into Dir; returns the paths written.
int Screenshots(const std::string& dir) {
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::fprintf(stderr, "gallery: cannot create the folder \"%s\": %s\n", dir.c_str(), error.message().c_str());
    return kExitFailure;
  }
  TGalleryForm* form = nullptr;
  Application->CreateForm(form);
  form->SetLeft(0);
  form->SetTop(0);
  Headless().SetScreen(1280, 800);
  form->Show();
  Headless().ProcessMessages();
  for (const String& page : form->PageNames()) {
    form->ShowPage(page);
    Headless().ProcessMessages();
    // Hovered animate buttons run to their last frame.
    Headless().AdvanceClock(1000);
    Headless().ProcessMessages();
    const TPoint origin = form->ClientToScreen({0, 0});
    const TBitmap32& screen = Headless().Screen();
    TBitmap32 image(form->ClientWidth(), form->ClientHeight());
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) image.SetPixel(x, y, screen.PixelS(origin.X + x, origin.Y + y));
    const std::string path = (std::filesystem::path(dir) / (ToUtf8(page) + ".png")).string();
    SavePngToFile(image, FromUtf8(path));
    std::printf("%s\n", path.c_str());
  }
  SampleFormShots(dir);
  MenuShots(dir, form);
  delete form;
  return 0;
}

int Window(const TOptions& o) {
  TGalleryForm* form = nullptr;
  Application->CreateForm(form);
  if (o.PrintPages)
    form->OnPageShown = [](const String& name) {
      std::printf("PAGE=%s\n", ToUtf8(name).c_str());
      std::fflush(stdout);
    };
  if (o.At) {
    form->SetPosition(poDesigned);
    form->SetLeft(o.X);
    form->SetTop(o.Y);
  } else {
    form->SetPosition(poScreenCenter);
  }
  if (!form->ShowPage(FromUtf8(o.Page))) {
    std::fprintf(stderr, "gallery: no page \"%s\"\n", o.Page.c_str());
    return kExitUsage;
  }
  if (!o.Focus.empty()) {
    auto* control = dynamic_cast<TWinControl*>(form->FindComponent(FromUtf8(o.Focus)));
    if (!control) {
      std::fprintf(stderr, "gallery: no control \"%s\"\n", o.Focus.c_str());
      return kExitUsage;
    }
    form->SetActiveControl(control);
  }
  form->Show();
  Application->ProcessMessages();
  if (o.Probe) {
    const TPoint origin = form->ClientToScreen({0, 0});
    std::printf("client %d %d\n", origin.X, origin.Y);
    for (const std::string& line : form->Probes()) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  }
  Application->Run();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  TOptions options;
  if (!ParseOptions(argc, argv, options)) {
    Usage();
    return kExitUsage;
  }
  const char* backend = std::getenv("QX_BACKEND");
  const char* display = std::getenv("DISPLAY");
  const bool forcedHeadless = backend && std::strcmp(backend, "headless") == 0;
  if (options.MsgBox && (forcedHeadless || !display || !*display)) {
    std::fprintf(stderr, "gallery: --msgbox needs a display\n");
    return kExitFailure;
  }
  if (options.ScreenshotDir.empty() && (forcedHeadless || !display || !*display)) {
    options.ScreenshotDir = "gallery-out";
    std::fprintf(stderr, "gallery: no display; the pages are rendered into %s/ instead\n",
                 options.ScreenshotDir.c_str());
  }
  if (!options.ScreenshotDir.empty()) setenv("QX_BACKEND", "headless", 1);
  try {
    RegisterSkinClasses();
    if (options.MsgBox)
      return RunMessageBox(options.MsgCaption, options.MsgText, options.MsgIcon, options.MsgButtons,
                           options.MsgCheck);
    return options.ScreenshotDir.empty() ? Window(options) : Screenshots(options.ScreenshotDir);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gallery: %s\n", e.what());
    return kExitFailure;
  }
}
