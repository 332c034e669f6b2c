// The fixture of the window-system tests: a fresh headless window system per
// test, a recording window class (every message a test window receives is
// logged, and a test may answer any message itself), and a painting class
// that fills its client area with the colour kept in GWLP_USERDATA.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/win/Windows.h"
#include "platform/win/HeadlessDriver.h"

namespace qx::test {

struct TLogEntry {
  HWND Window = nullptr;
  UINT Message = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
};

// A handler returns a result to answer the message itself, or nothing to let DefWindowProc answer.
using TTestHandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class TWinTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A window of the recording class (u"QxTest", CS_DBLCLKS) or the painting class (u"QxPaint").
  HWND Create(DWORD style, const TRect& bounds, HWND parent = nullptr, DWORD exStyle = 0,
              const String& className = u"QxTest");
  HWND CreatePainted(DWORD style, const TRect& bounds, TColor32 color, HWND parent = nullptr, DWORD exStyle = 0);

  // The messages a window received, in order; only those in `only` when it is given.
  std::vector<UINT> Messages(HWND window, const std::vector<UINT>& only = {}) const;
  std::vector<TLogEntry> Entries(HWND window, UINT message) const;
  void ClearLog();

  static void Handle(HWND window, TTestHandler handler);
  // The headless driver (input, clock, screen pixels) and its back end (what it was told).
  THeadlessDriver& Screen() { return Headless(); }
  THeadlessScreen& Native() { return Headless().Backend(); }
  // The pixel of a top-level window's surface as composed on the screen.
  TColor32 ScreenPixel(int x, int y) { return Headless().ScreenPixel(x, y); }
};

// Names of messages for readable failures.
std::string MessageName(UINT message);
std::vector<std::string> MessageNames(const std::vector<UINT>& messages);

}  // namespace qx::test
