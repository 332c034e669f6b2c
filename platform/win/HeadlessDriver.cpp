// The headless driver (see HeadlessDriver.h): input handed to the headless back
// end as its events, message pumping and the virtual clock, idle callbacks.
#include "platform/win/HeadlessDriver.h"

#include <algorithm>

#include "platform/gfx/Exception.h"
#include "platform/gfx/PngCodec.h"
#include "platform/win/WindowSystem.h"

namespace qx {

namespace {

// Holds the single driver in a function-local static. It is replaced whenever the back end
// changes.
std::unique_ptr<THeadlessDriver>& DriverSlot() {
  static std::unique_ptr<THeadlessDriver> driver;
  return driver;
}

// Whether the running window system is the one on this back end.
bool RunsOn(const THeadlessScreen* screen) { return detail::SysExists() && &detail::Backend() == screen; }

}  // namespace

// The idle handler runs at most one queued callback per call. It returns false once the queue is
// empty, so the screen can tell whether idle work remains.
THeadlessDriver::THeadlessDriver(THeadlessScreen& screen) : FScreen(screen), FIdle(std::make_shared<TIdle>()) {
  THeadlessScreen* target = &screen;
  FScreen.SetIdleHandler([idle = FIdle, target]() -> bool {
    // The local shared_ptr keeps the queue alive if the callback destroys this driver or the
    // handler that holds idle.
    auto keep = idle;  // the callback may replace the window system, and this handler with it
    if (keep->Callbacks.empty()) return false;
    auto callback = std::move(keep->Callbacks.front());
    keep->Callbacks.pop_front();
    ++keep->Running;
    // Running is decremented even when the callback throws.
    struct TLeave {
      int& Count;
      ~TLeave() { --Count; }
    } leave{keep->Running};
    callback();
    // Wake the waiting loop so it looks at its conditions again (its window may be gone).
    if (RunsOn(target)) PostMessage(nullptr, WM_NULL, 0, 0);
    return true;
  });
}

// --- the screen

const TBitmap32& THeadlessDriver::Screen() {
  // Pending presents are flushed first, so the image includes everything painted so far. This
  // happens only when the running window system uses this screen.
  if (RunsOn(&FScreen)) detail::FlushPresents();
  return FScreen.PresentedScreen();
}

TColor32 THeadlessDriver::ScreenPixel(int x, int y) {
  const TBitmap32& s = Screen();
  // Out-of-range pixels read as 0 instead of failing.
  if (x < 0 || y < 0 || x >= s.Width() || y >= s.Height()) return 0;
  return s.Pixel(x, y);
}

void THeadlessDriver::SaveScreen(const String& fileName) { SavePngToFile(Screen(), fileName); }

// --- input

void THeadlessDriver::Inject(const TBackendEvent& event) {
  FScreen.Deliver(event);
  AfterInput();
}

void THeadlessDriver::AfterInput() {
  // Messages are pumped after each injected event, except inside a batch or when another back end
  // is running.
  if (Batching() || !RunsOn(&FScreen)) return;
  detail::PumpAll();
}

void THeadlessDriver::MoveMouse(int x, int y) {
  TBackendEvent e;
  e.Type = TBackendEvent::PointerMove;
  e.Point = {x, y};
  Inject(e);
}

void THeadlessDriver::Press(int button) {
  TBackendEvent e;
  e.Type = TBackendEvent::ButtonDown;
  e.Point = FScreen.Pointer();
  e.Button = button;
  Inject(e);
}

void THeadlessDriver::Release(int button) {
  TBackendEvent e;
  e.Type = TBackendEvent::ButtonUp;
  e.Point = FScreen.Pointer();
  e.Button = button;
  Inject(e);
}

void THeadlessDriver::Click(int x, int y, int button) {
  // FBatch is raised around the move, press and release, so they are delivered together and pumped
  // once at the end.
  ++FBatch;
  MoveMouse(x, y);
  Press(button);
  Release(button);
  --FBatch;
  AfterInput();
}

void THeadlessDriver::DoubleClick(int x, int y, int button) {
  // The two clicks run inside an outer batch. The pump after the first release is held back until
  // the second has been delivered.
  ++FBatch;
  Click(x, y, button);
  Click(x, y, button);
  --FBatch;
  AfterInput();
}

void THeadlessDriver::Wheel(int delta, bool horizontal) {
  TBackendEvent e;
  e.Type = TBackendEvent::Wheel;
  e.Point = FScreen.Pointer();
  e.Delta = delta;
  e.Horizontal = horizontal;
  Inject(e);
}

void THeadlessDriver::KeyDown(UINT virtualKey, UINT scanCode) {
  TBackendEvent e;
  e.Type = TBackendEvent::KeyDown;
  e.VirtualKey = virtualKey;
  e.ScanCode = scanCode;
  Inject(e);
}

void THeadlessDriver::KeyUp(UINT virtualKey, UINT scanCode) {
  TBackendEvent e;
  e.Type = TBackendEvent::KeyUp;
  e.VirtualKey = virtualKey;
  e.ScanCode = scanCode;
  Inject(e);
}

void THeadlessDriver::KeyPress(UINT virtualKey) {
  ++FBatch;
  KeyDown(virtualKey);
  KeyUp(virtualKey);
  --FBatch;
  AfterInput();
}

// Plain characters are grouped into TextInput events, and control characters become key presses.
// "ab\ncd" sends TextInput "ab", a Return press, then TextInput "cd". "\r\n" gives two Return
// presses.
void THeadlessDriver::Type(const String& text) {
  ++FBatch;
  String run;
  auto flush = [&] {
    if (run.empty()) return;
    TBackendEvent e;
    e.Type = TBackendEvent::TextInput;
    e.Text = run;
    run.clear();
    Inject(e);
  };
  for (char16_t c : text) {
    UINT vk = c == u'\r' || c == u'\n' ? VK_RETURN : c == u'\b' ? VK_BACK : c == u'\t' ? VK_TAB : c == 27 ? VK_ESCAPE : 0;
    if (vk) {
      flush();
      KeyPress(vk);
    } else {
      run += c;
    }
  }
  flush();
  --FBatch;
  AfterInput();
}

void THeadlessDriver::Compose(const String& text) {
  TBackendEvent e;
  e.Type = TBackendEvent::Composition;
  e.Text = text;
  Inject(e);
}

void THeadlessDriver::DropFiles(TPoint screenPoint, const std::vector<String>& files) {
  TBackendEvent e;
  e.Type = TBackendEvent::FilesDropped;
  e.Point = screenPoint;
  e.Files = files;
  Inject(e);
}

void THeadlessDriver::DragFilesEnter(TPoint screenPoint, const std::vector<String>& files, uint32_t effects) {
  TBackendEvent e;
  e.Type = TBackendEvent::DragEnter;
  e.Point = screenPoint;
  e.Files = files;
  e.Effects = effects;
  Inject(e);
}

void THeadlessDriver::DragFilesOver(TPoint screenPoint, uint32_t effects) {
  TBackendEvent e;
  e.Type = TBackendEvent::DragOver;
  e.Point = screenPoint;
  e.Effects = effects;
  Inject(e);
}

void THeadlessDriver::DragFilesLeave() {
  TBackendEvent e;
  e.Type = TBackendEvent::DragLeave;
  Inject(e);
}

void THeadlessDriver::RequestClose(HWND window) {
  TBackendEvent e;
  e.Type = TBackendEvent::CloseRequest;
  e.Window = window;
  Inject(e);
}

void THeadlessDriver::FocusOut() {
  TBackendEvent e;
  e.Type = TBackendEvent::FocusOut;
  Inject(e);
}

void THeadlessDriver::FocusIn(HWND window) {
  TBackendEvent e;
  e.Type = TBackendEvent::FocusIn;
  e.Window = window;
  Inject(e);
}

// --- time

void THeadlessDriver::AdvanceClock(uint64_t ms) {
  // Time moves up to the next timer's due point, then messages are pumped, and this repeats, so
  // each timer fires at its own virtual time. With 100 ms asked and a timer due in 30, steps are
  // 30 and then whatever the next timer allows. Without timers the whole span passes at once.
  uint64_t target = FScreen.Now() + ms;
  FScreen.RestartIdleCount();
  bool ours = RunsOn(&FScreen);
  if (ours) detail::PumpAll();
  while (FScreen.Now() < target) {
    int next = ours ? detail::NextTimerTimeout() : -1;
    uint64_t left = target - FScreen.Now();
    // A step is at least 1 ms, so a timer already due cannot stop the clock from advancing.
    uint64_t step = next < 0 ? left : std::min<uint64_t>(uint64_t(std::max(next, 1)), left);
    FScreen.Advance(step);
    if (ours) detail::PumpAll();
  }
}

void THeadlessDriver::ProcessMessages() {
  if (RunsOn(&FScreen)) detail::PumpAll();
}

void THeadlessDriver::OnIdle(std::function<void()> callback) {
  // Empty callbacks are dropped; the others run first in, first out, one per idle call.
  if (callback) FIdle->Callbacks.push_back(std::move(callback));
}

// --- the driver of the running window system

THeadlessDriver& Headless() {
  auto* screen = dynamic_cast<THeadlessScreen*>(&detail::Backend());
  if (!screen) throw Exception("the window system does not run on the headless back end");
  auto& driver = DriverSlot();
  // A back end without an idle handler has no driver yet (even one at the address of an old one).
  if (!driver || &driver->Backend() != screen || !screen->HasIdleHandler()) {
    driver = std::make_unique<THeadlessDriver>(*screen);
  }
  return *driver;
}

void ResetWindowSystem() {
  auto screen = std::make_unique<THeadlessScreen>();
  THeadlessScreen& fresh = *screen;
  // The old driver is destroyed first, while the screen it refers to still exists. fresh is taken
  // before the unique_ptr is moved away.
  DriverSlot().reset();
  detail::ResetSys(std::move(screen));
  DriverSlot() = std::make_unique<THeadlessDriver>(fresh);
}

}  // namespace qx
