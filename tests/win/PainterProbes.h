// Pixel probes for the painter tests: while a test runs, every system colour it
// names gets a distinct value, so a pixel tells which colour it was drawn in.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "platform/gfx/Bitmap32.h"
#include "platform/win/Gdi.h"

namespace qx::test {

// What the painter must leave alone.
inline constexpr TColor32 kPainterBackground = 0xFFFF00FF;

class TNamedSysColors {
 public:
  explicit TNamedSysColors(std::map<int, const char*> names) : FNames(std::move(names)) {
    int n = 1;
    for (const auto& [index, name] : FNames) {
      FSaved[index] = GetSysColor(index);
      SetSysColor(index, RGB(uint8_t(20 * n), uint8_t(200 - 10 * n), uint8_t(7 * n)));
      ++n;
    }
  }
  ~TNamedSysColors() {
    for (const auto& [index, color] : FSaved) SetSysColor(index, color);
  }
  TNamedSysColors(const TNamedSysColors&) = delete;
  TNamedSysColors& operator=(const TNamedSysColors&) = delete;

  // "bg" for the background, the name of the colour the pixel has, or "other".
  std::string NameOf(TColor32 pixel) const {
    if (pixel == kPainterBackground) return "bg";
    for (const auto& [index, name] : FNames)
      if (Opaque(GetSysColor(index)) == pixel) return name;
    return "other";
  }

 private:
  static TColor32 Opaque(TColor rgb) {
    const auto c = uint32_t(rgb);
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
  }
  std::map<int, const char*> FNames;
  std::map<int, TColor> FSaved;
};

// A table test of painter parts: a Side x Side surface on the background, and
// the system colours that Names() gives distinct while each case runs.
template <class TCase, int Side, std::map<int, const char*> (*Names)()>
class TPainterProbeTest : public ::testing::TestWithParam<TCase> {
 protected:
  void SetUp() override {
    Colors.emplace(Names());
    Surface.Clear(kPainterBackground);
  }
  void TearDown() override { Colors.reset(); }
  std::string NameAt(int x, int y) { return Colors->NameOf(Surface.Pixel(x, y)); }
  std::optional<TNamedSysColors> Colors;
  TBitmap32 Surface{Side, Side};
};

}  // namespace qx::test
