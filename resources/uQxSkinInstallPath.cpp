// The install-path record in the settings store.
#include "resources/uQxSkinInstallPath.h"

#include "platform/vcl/SysUtils.h"
#include "platform/win/SettingsStore.h"

namespace qx {

namespace {

const char16_t* const kKey = u"Software\\QxSkin";

// Formats 30.0 with no decimals, so the value name is "Path30"; getting and setting both build it
// here, so they address the same value.
String ValueName() { return Format(u"Path%.0f", {30.0}); }

}  // namespace

String GetQxSkinInstallPath() {
  HKEY key = nullptr;
  // A key that is missing or cannot be opened for reading gives an empty path, not an error.
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return String();
  const String name = ValueName();
  DWORD type = 0, size = 0;
  String path;
  // The first query passes no buffer and only learns the type and byte size; a value of another
  // type, or shorter than one character, is ignored.
  if (RegQueryValueEx(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ &&
      size >= sizeof(char16_t)) {
    std::u16string buffer(size / sizeof(char16_t), u'\0');
    if (RegQueryValueEx(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
        ERROR_SUCCESS) {
      // The second read may report fewer bytes than the first, so the buffer is cut to that size
      // and then at the first NUL, because stored text may or may not carry its terminator.
      buffer.resize(std::min<size_t>(buffer.size(), size / sizeof(char16_t)));
      path = buffer.substr(0, buffer.find(u'\0'));
    }
  }
  RegCloseKey(key);
  return path.empty() ? String() : IncludeTrailingPathDelimiter(path);
}

void SetQxSkinInstallPath(const String& Path) {
  TSettingsStore& store = TSettingsStore::Current();
  if (Path.empty())
    store.DeleteValue(kKey, ValueName());
  else
    store.WriteString(kKey, ValueName(), Path);
}

}  // namespace qx
