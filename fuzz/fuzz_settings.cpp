// Feeds arbitrary bytes to the settings-file reader: it must either give a
// tree that writes back to text it reads again identically, or throw
// ESettingsError; never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/win/SettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    auto root = qx::detail::ParseSettings(text);
    const std::string once = qx::detail::SerializeSettings(*root);
    const std::string twice = qx::detail::SerializeSettings(*qx::detail::ParseSettings(once));
    if (once != twice) std::abort();
  } catch (const qx::ESettingsError&) {
  }
  return 0;
}
