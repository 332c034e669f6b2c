// The choice of display back end: QX_BACKEND=headless|x11 forces one;
// otherwise X11 when DISPLAY is set and can be opened, headless when not.
// Also the default of the back-end calls that have one.
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/gfx/Exception.h"
#include "platform/win/Backend.h"

namespace qx {

void TBackend::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::unique_ptr<TBackend> CreateDefaultBackend() {
  const char* forced = std::getenv("QX_BACKEND");
  std::string choice = forced ? forced : "";
  if (choice == "headless") return CreateHeadlessBackend();
  if (choice == "x11") {
    if (auto x11 = CreateX11Backend()) return x11;
    throw Exception("QX_BACKEND=x11 is set but no X display can be opened");
  }
  const char* display = std::getenv("DISPLAY");
  if (display && *display) {
    if (auto x11 = CreateX11Backend()) return x11;
  }
  return CreateHeadlessBackend();
}

}  // namespace qx
