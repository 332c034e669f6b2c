// The fixture and helpers of the visual framework's tests.
#include "VclTestSupport.h"

#include <cstdlib>

#include "platform/vcl/Menus.h"
#include "platform/vcl/StdReg.h"

namespace qx::test {

// Each test starts from a reset application and window system; the 1024x768 screen size and the
// class registration come after the reset, so the reset does not undo them.
void TVclTest::SetUp() {
  Application->ResetState();
  ResetWindowSystem();
  Headless().SetScreen(1024, 768);
  RegisterVisualClasses();
}

void TVclTest::TearDown() {
  // Any popup menu window still open from the test is closed before the application state is reset
  // for the next test.
  ClosePopupMenuWindow();
  Application->ResetState();
}

TForm* TVclTest::NewForm(int left, int top, int width, int height) {
  // The form's owner is Application, and its bounds are the outer window size. A test can still
  // delete the form itself, as the tree fixtures do in their TearDown.
  auto* form = new TForm(Application);
  form->SetBounds(left, top, width, height);
  return form;
}

void TVclTest::Pump() { Headless().ProcessMessages(); }

TColor32 TVclTest::PixelAt(TControl* control, int x, int y) {
  // The headless driver reads the screen in screen coordinates, so the client point is mapped
  // first. For example, a client origin at screen (100, 120) turns (5, 5) into (105, 125).
  TPoint p = control->ClientToScreen({x, y});
  return Headless().ScreenPixel(p.X, p.Y);
}

void TVclTest::MoveTo(TControl* control, int x, int y) {
  TPoint p = control->ClientToScreen({x, y});
  Headless().MoveMouse(p.X, p.Y);
}

void TVclTest::ClickAt(TControl* control, int x, int y, int button) {
  // Clicks go through the driver at a screen point, like real pointer input, so hit testing and
  // message routing are exercised as well.
  TPoint p = control->ClientToScreen({x, y});
  Headless().Click(p.X, p.Y, button);
}

String DataFile(const char* name) {
  // The data files sit in tests/vcl/data. The suite names the tests folder in
  // QX_TESTS_DIR; compiled paths may be relative to the build tree, so they are
  // only the fallback.
  std::string dir;
  // A set, non-empty QX_TESTS_DIR wins, so "SampleForm.txt" with QX_TESTS_DIR=/t gives
  // /t/vcl/data/SampleForm.txt. Otherwise the directory of this source file from __FILE__ is used,
  // or "." when that path has no slash.
  if (const char* tests = std::getenv("QX_TESTS_DIR"); tests && *tests) {
    dir = std::string(tests) + "/vcl";
  } else {
    std::string here = __FILE__;
    size_t slash = here.find_last_of('/');
    dir = slash == std::string::npos ? std::string(".") : here.substr(0, slash);
  }
  return FromUtf8(dir + "/data/" + name);
}

void CaptureForm(TCustomForm* form, TBitmap32& image) {
  TRect r;
  // The window rectangle includes the frame. The image takes its size and then copies it pixel by
  // pixel from the composed screen, reading through PixelS.
  GetWindowRect(form->Handle(), &r);
  const TBitmap32& screen = Headless().Screen();
  image.SetSize(r.Width(), r.Height());
  for (int y = 0; y < r.Height(); ++y)
    for (int x = 0; x < r.Width(); ++x) image.SetPixel(x, y, screen.PixelS(r.Left + x, r.Top + y));
}

TForm* BuildSampleForm(TComponent* owner) {
  auto* form = new TForm(owner);
  form->SetName(u"SampleForm");
  form->SetLeft(40);
  form->SetTop(30);
  form->SetCaption(u"Sample");
  form->SetClientWidth(360);
  form->SetClientHeight(220);

  // The header panel is aligned to the top, and the body panel takes the rest of the client area.
  // The inner panel inside the body holds the label and the edit.
  auto* top = new TPanel(form);
  top->SetName(u"TopPanel");
  top->SetParent(form);
  top->SetBounds(0, 0, 360, 41);
  top->SetAlign(alTop);
  top->SetCaption(u"Header");

  auto* body = new TPanel(form);
  body->SetName(u"BodyPanel");
  body->SetParent(form);
  body->SetAlign(alClient);
  body->SetBevelOuter(bvLowered);
  body->SetBorderWidth(4);
  body->SetCaption(u"");

  auto* inner = new TPanel(form);
  inner->SetName(u"InnerPanel");
  inner->SetParent(body);
  inner->SetBounds(12, 12, 200, 120);
  inner->SetCaption(u"");

  auto* label = new TLabel(form);
  label->SetName(u"NameLabel");
  label->SetParent(inner);
  label->SetLeft(10);
  label->SetTop(14);
  label->SetCaption(u"&Name:");

  auto* edit = new TEdit(form);
  edit->SetName(u"NameEdit");
  edit->SetParent(inner);
  edit->SetBounds(60, 10, 121, 21);
  edit->SetText(u"Hello");
  // The label's focus control is set only after the edit exists, because the label needs the edit.
  // It pairs the "&Name:" accelerator with the edit.
  label->SetFocusControl(edit);

  auto* ok = new TButton(form);
  ok->SetName(u"OkButton");
  ok->SetParent(body);
  ok->SetBounds(230, 20, 75, 25);
  ok->SetCaption(u"OK");
  // OK is the default button and Cancel is the cancel button, and each carries its modal result. A
  // key or click on either can then end a modal show with mrOk or mrCancel.
  ok->SetDefault(true);
  ok->SetModalResult(mrOk);

  auto* cancel = new TButton(form);
  cancel->SetName(u"CancelButton");
  cancel->SetParent(body);
  cancel->SetBounds(230, 52, 75, 25);
  cancel->SetCaption(u"Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  return form;
}

}  // namespace qx::test
