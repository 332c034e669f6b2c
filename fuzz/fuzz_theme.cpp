// Feeds arbitrary bytes to the theme-file reader: it must either call the
// text damaged, or give values each taken or refused with a reason. The
// values taken, written and read again, must all be taken, unchanged, and
// write the same text again; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/uQxSkinResFile.h"

using qx::detail::TQxThemeInt;
using qx::detail::TQxThemeRead;
using qx::detail::TQxThemeValues;

namespace {

// The values as the theme component keeps them: refused ones stay as before (0 here).
TQxThemeValues Taken(const TQxThemeValues& v) {
  TQxThemeValues out;
  auto take = [](const TQxThemeInt& from, TQxThemeInt& to) {
    if (from.Problem.empty()) to.Value = from.Value;
  };
  take(v.Style, out.Style);
  if (v.FormBgProblem.empty()) out.FormBg = v.FormBg;
  take(v.DefaultSkinOrder, out.DefaultSkinOrder);
  take(v.HitTestWidth, out.HitTestWidth);
  take(v.GradientHeight, out.GradientHeight);
  take(v.TitleHeight, out.TitleHeight);
  take(v.TitlerColor, out.TitlerColor);
  take(v.Color, out.Color);
  take(v.FramWidth, out.FramWidth);
  take(v.HSB_H, out.HSB_H);
  take(v.HSB_S, out.HSB_S);
  take(v.HSB_B, out.HSB_B);
  return out;
}

bool AllTaken(const TQxThemeValues& v) {
  for (const TQxThemeInt* x : {&v.Style, &v.DefaultSkinOrder, &v.HitTestWidth, &v.GradientHeight, &v.TitleHeight,
                               &v.TitlerColor, &v.Color, &v.FramWidth, &v.HSB_H, &v.HSB_S, &v.HSB_B})
    if (!x->Problem.empty()) return false;
  return v.FormBgProblem.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > qx::detail::kQxThemeFileLimit) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TQxThemeRead read = qx::detail::ParseQxTheme(text, "Config.xml");
  if (read.Outcome == TQxThemeRead::Damaged) {
    if (read.Error.empty()) std::abort();
    return 0;
  }
  if (read.Outcome != TQxThemeRead::Read) std::abort();
  const std::string once = qx::detail::SerializeQxTheme(Taken(read.Values));
  const TQxThemeRead again = qx::detail::ParseQxTheme(once, "Config.xml");
  if (again.Outcome != TQxThemeRead::Read || !AllTaken(again.Values)) std::abort();
  if (qx::detail::SerializeQxTheme(again.Values) != once) std::abort();
  return 0;
}
