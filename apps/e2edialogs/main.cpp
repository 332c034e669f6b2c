// e2edialogs: the standard dialogs on their own, for the tests on a real display.
//   e2edialogs message        a message box titled "QxSkin e2e message" (Yes, No,
//                             Cancel; question icon); prints RESULT=<ID*>
//   e2edialogs color [--full] the colour dialog (titled "Color"), starting from
//                             red; prints CONFIRMED=<0|1> COLOR=<RRGGBB>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdReg.h"

using namespace qx;

int main(int argc, char** argv) {
  const bool message = argc == 2 && std::strcmp(argv[1], "message") == 0;
  const bool color = (argc == 2 || argc == 3) && std::strcmp(argv[1], "color") == 0;
  const bool full = argc == 3 && std::strcmp(argv[2], "--full") == 0;
  if (!message && !(color && (argc == 2 || full))) {
    std::fprintf(stderr, "usage: e2edialogs message | color [--full]\n");
    return 2;
  }
  try {
    RegisterVisualClasses();
    if (message) {
      const int result = MessageBox(nullptr, u"Save the changes to the document?", u"QxSkin e2e message",
                                    MB_YESNOCANCEL | MB_ICONQUESTION);
      std::printf("RESULT=%d\n", result);
    } else {
      TColorDialog dialog(nullptr);
      dialog.SetColor(clRed);
      if (full) dialog.SetOptions({cdFullOpen});
      const bool confirmed = dialog.Execute();
      const TColor c = dialog.Color();
      std::printf("CONFIRMED=%d COLOR=%02X%02X%02X\n", confirmed ? 1 : 0, GetRValue(c), GetGValue(c), GetBValue(c));
    }
    std::fflush(stdout);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "e2edialogs: %s\n", e.what());
    return 1;
  }
  return 0;
}
