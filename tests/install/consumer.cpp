// A program as an application writes it: it includes the installed umbrella of
// the platform and links the installed libraries, then draws into a bitmap and
// runs a form on the headless back end.
#include <cstdio>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"

int main() {
  qx::TBitmap32 bitmap;
  bitmap.SetSize(8, 8);
  bitmap.Clear(qx::clRed32);
  qx::Application->Initialize();
  auto* form = new qx::TForm(qx::Application);
  auto* button = new qx::TButton(form);
  button->SetParent(form);
  button->SetCaption(u"OK");
  form->Show();
  qx::Application->ProcessMessages();
  bool ok = bitmap.Pixel(3, 3) == qx::clRed32 && form->HandleAllocated();
  delete form;
  std::printf("%s\n", ok ? "consumer ok" : "consumer FAILED");
  return ok ? 0 : 1;
}
