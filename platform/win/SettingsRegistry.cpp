// The classic Reg* calls over the process-wide settings store. An HKEY is a
// checked id naming a key path; using a key that was deleted meanwhile gives
// ERROR_KEY_DELETED.
#include <cstring>
#include <unordered_map>

#include "platform/win/SettingsStore.h"

namespace qx {

namespace {

// Each handle id maps to a copy of its key path, which is looked up again on every use. A deleted
// key therefore leaves its handle valid but pointing at nothing, which gives ERROR_KEY_DELETED.
struct TKeyTable {
  std::unordered_map<uintptr_t, std::vector<String>> Open;
  // Ids count up from this start, so a closed handle's id is not handed to a later key.
  uintptr_t NextId = 0x5E770000;
};

TKeyTable& Keys() {
  static TKeyTable table;
  return table;
}

// The path of a key handle; false for an unknown handle.
bool PathOf(HKEY key, std::vector<String>& path) {
  // HKEY_CURRENT_USER is not in the table; it names the root as an empty path.
  if (key == HKEY_CURRENT_USER) {
    path.clear();
    return true;
  }
  auto it = Keys().Open.find(IdFromHandle(key));
  if (it == Keys().Open.end()) return false;
  path = it->second;
  return true;
}

// Each call makes a new id, even for a path that is already open, so each handle must be closed on
// its own.
HKEY NewHandle(std::vector<String> path) {
  TKeyTable& t = Keys();
  const uintptr_t id = t.NextId++;
  t.Open.emplace(id, std::move(path));
  return HandleFromId<HKEY>(id);
}

// A null name and an empty name both name the key's default value.
String NameOf(const char16_t* name) { return name ? String(name) : String(); }

enum class TAccess { Read, Modify };

// Runs op(store, keyPath) with the store refreshed, turning store failures into
// codes. A change runs as one locked read-modify-write of the file.
template <class Op>
LSTATUS WithKey(HKEY key, const char16_t* subKey, TAccess access, Op op) {
  std::vector<String> path;
  if (!PathOf(key, path)) return ERROR_INVALID_HANDLE;
  // Adds subKey to the handle's path: a handle on Software with "Qx\\Skin" gives Software, Qx,
  // Skin. Empty parts from doubled or trailing backslashes are dropped.
  for (String& part : TSettingsStore::SplitPath(NameOf(subKey))) path.push_back(std::move(part));
  try {
    TSettingsStore& store = TSettingsStore::Current();
    // A change holds the lock across op and starts from a fresh read, so the Save inside op keeps
    // other processes' updates. The lock is released when update leaves scope.
    if (access == TAccess::Modify) {
      TSettingsStore::TUpdate update(store);
      return op(store, path);
    }
    // A read reloads only when the file's stamp has changed.
    store.Refresh();
    return op(store, path);
  } catch (const ESettingsCorrupt&) {
    return ERROR_REGISTRY_CORRUPT;  // the file is kept aside or left untouched
  } catch (const ESettingsError&) {
    return ERROR_CANTWRITE;
  }
}

}  // namespace

LSTATUS RegCreateKeyEx(HKEY key, const char16_t* subKey, DWORD, const char16_t*, DWORD, REGSAM, void*,
                       HKEY* result, DWORD* disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return WithKey(key, subKey, TAccess::Modify, [&](TSettingsStore& store, const std::vector<String>& path) {
    bool created = false;
    store.MakeKey(path, &created);
    // Writes only when a level was added; opening an existing key saves nothing.
    if (created) store.Save();
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegOpenKeyEx(HKEY key, const char16_t* subKey, DWORD, REGSAM, HKEY* result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  return WithKey(key, subKey, TAccess::Read, [&](TSettingsStore& store, const std::vector<String>& path) {
    // Only looks; unlike RegCreateKeyEx, it never makes the key.
    if (!store.FindKey(path)) return ERROR_FILE_NOT_FOUND;
    *result = NewHandle(path);
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCloseKey(HKEY key) {
  // Closing HKEY_CURRENT_USER does nothing. Other handles are removed, so closing one twice gives
  // ERROR_INVALID_HANDLE.
  if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  return Keys().Open.erase(IdFromHandle(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LSTATUS RegSetValueEx(HKEY key, const char16_t* valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
  if (type != REG_SZ && type != REG_DWORD) return ERROR_INVALID_PARAMETER;
  // Null data is allowed only with size 0, which stores an empty string.
  if (!data && size > 0) return ERROR_INVALID_PARAMETER;
  if (type == REG_DWORD && size != 4) return ERROR_INVALID_PARAMETER;
  return WithKey(key, nullptr, TAccess::Modify, [&](TSettingsStore& store, const std::vector<String>& path) {
    detail::TSettingsKey* k = store.FindKey(path);
    // The handle's path is gone from the tree: the key was deleted after it was opened.
    if (!k) return ERROR_KEY_DELETED;
    detail::TSettingsValue v;
    v.Name = NameOf(valueName);
    if (type == REG_DWORD) {
      v.Kind = detail::TSettingsValue::Dword;
      std::memcpy(&v.Number, data, 4);
    } else {
      v.Kind = detail::TSettingsValue::Sz;
      // size is in bytes, two per character, and an odd last byte is dropped. "Hi" with its
      // terminator is 6 bytes, three characters, cut to two below; without it, 4 bytes gives the
      // same two.
      String text(size / 2, u'\0');
      if (!text.empty()) std::memcpy(text.data(), data, text.size() * 2);
      // The data may or may not carry its terminator; the string ends at the first one.
      const size_t nul = text.find(u'\0');
      if (nul != String::npos) text.resize(nul);
      v.Text = std::move(text);
    }
    if (detail::TSettingsValue* old = k->FindValue(v.Name)) {
      // A value found by FindValue keeps its stored name; only its content is replaced.
      v.Name = old->Name;
      *old = std::move(v);
    } else {
      k->Values.push_back(std::move(v));
    }
    store.Save();
    return ERROR_SUCCESS;
  });
}

LSTATUS RegQueryValueEx(HKEY key, const char16_t* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  // A buffer without a size cannot be checked, so it is refused before the store is touched.
  if (data && !size) return ERROR_INVALID_PARAMETER;
  return WithKey(key, nullptr, TAccess::Read, [&](TSettingsStore& store, const std::vector<String>& path) {
    detail::TSettingsKey* k = store.FindKey(path);
    if (!k) return ERROR_KEY_DELETED;
    const detail::TSettingsValue* v = k->FindValue(NameOf(valueName));
    if (!v) return ERROR_FILE_NOT_FOUND;
    const bool sz = v->Kind == detail::TSettingsValue::Sz;
    if (type) *type = sz ? REG_SZ : REG_DWORD;
    // "Hi" needs (2 + 1) * 2 = 6 bytes.
    const DWORD needed = sz ? DWORD((v->Text.size() + 1) * 2) : 4;
    // Without size, only the type was asked for.
    if (!size) return ERROR_SUCCESS;
    if (!data) {
      *size = needed;
      return ERROR_SUCCESS;
    }
    // Nothing is copied; the caller retries with *size bytes.
    if (*size < needed) {
      *size = needed;
      return ERROR_MORE_DATA;
    }
    if (sz) {
      std::memcpy(data, v->Text.c_str(), needed);
    } else {
      std::memcpy(data, &v->Number, 4);
    }
    *size = needed;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegDeleteValue(HKEY key, const char16_t* valueName) {
  return WithKey(key, nullptr, TAccess::Modify, [&](TSettingsStore& store, const std::vector<String>& path) {
    detail::TSettingsKey* k = store.FindKey(path);
    if (!k) return ERROR_KEY_DELETED;
    if (!k->RemoveValue(NameOf(valueName))) return ERROR_FILE_NOT_FOUND;
    store.Save();
    return ERROR_SUCCESS;
  });
}

namespace {

LSTATUS DeleteKeyImpl(HKEY key, const char16_t* subKey, bool tree) {
  // path is taken by value because its last name is popped to reach the parent.
  return WithKey(key, subKey, TAccess::Modify, [&](TSettingsStore& store, std::vector<String> path) {
    // An empty path is the root: HKEY_CURRENT_USER with no subkey, or RegDeleteTree with a null
    // subKey on it.
    if (path.empty()) return ERROR_ACCESS_DENIED;  // the root stays
    detail::TSettingsKey* k = store.FindKey(path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    if (!tree && !k->SubKeys.empty()) return ERROR_ACCESS_DENIED;
    const String last = path.back();
    path.pop_back();
    // The parent exists, since the key below it was just found.
    store.FindKey(path)->RemoveSubKey(last);
    store.Save();
    return ERROR_SUCCESS;
  });
}

// Copies name into a caller buffer of *size characters; *size gets the length.
LSTATUS CopyName(const String& name, char16_t* buffer, DWORD* size) {
  if (!buffer || !size) return ERROR_INVALID_PARAMETER;
  // "Ab" needs 3 characters. With *size 2, *size becomes 3 and nothing is copied; with 3, the name
  // and its terminator are copied and *size becomes 2.
  if (*size < name.size() + 1) {
    *size = DWORD(name.size() + 1);
    return ERROR_MORE_DATA;
  }
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * 2);
  *size = DWORD(name.size());
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS RegDeleteKey(HKEY key, const char16_t* subKey) {
  // Deleting the handle's own key is left to RegDeleteTree.
  if (!subKey || !*subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKeyImpl(key, subKey, false);
}

// A null subKey deletes the key the handle names; later calls on that handle give
// ERROR_KEY_DELETED.
LSTATUS RegDeleteTree(HKEY key, const char16_t* subKey) { return DeleteKeyImpl(key, subKey, true); }

LSTATUS RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, DWORD* nameSize, DWORD*, char16_t*, DWORD*, void*) {
  return WithKey(key, nullptr, TAccess::Read, [&](TSettingsStore& store, const std::vector<String>& path) {
    detail::TSettingsKey* k = store.FindKey(path);
    if (!k) return ERROR_KEY_DELETED;
    if (index >= k->SubKeys.size()) return ERROR_NO_MORE_ITEMS;
    return CopyName(k->SubKeys[index]->Name, name, nameSize);
  });
}

LSTATUS RegEnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameSize, DWORD*, DWORD* type, BYTE* data,
                     DWORD* dataSize) {
  return WithKey(key, nullptr, TAccess::Read, [&](TSettingsStore& store, const std::vector<String>& path) {
    detail::TSettingsKey* k = store.FindKey(path);
    if (!k) return ERROR_KEY_DELETED;
    if (index >= k->Values.size()) return ERROR_NO_MORE_ITEMS;
    const LSTATUS named = CopyName(k->Values[index].Name, name, nameSize);
    if (named != ERROR_SUCCESS) return named;
    // Only the name was wanted.
    if (!type && !data && !dataSize) return ERROR_SUCCESS;
    // Copied first, because the nested query may reload the tree and leave k dangling.
    const String valueName = k->Values[index].Name;
    // A temporary handle lets RegQueryValueEx apply its own size and ERROR_MORE_DATA rules to the
    // data.
    HKEY self = NewHandle(path);
    const LSTATUS r = RegQueryValueEx(self, valueName.c_str(), nullptr, type, data, dataSize);
    RegCloseKey(self);
    return r;
  });
}

}  // namespace qx
