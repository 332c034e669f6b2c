// The settings store: a tree of keys holding string and integer values, kept
// in one UTF-8 text file, in place of the current user's registry hive.
// TSettingsStore is the C++ interface; the classic Reg* calls below work on
// the process-wide store under HKEY_CURRENT_USER.
//
// The file (by default $XDG_CONFIG_HOME/qxskin/registry, ~/.config when unset;
// QX_SETTINGS_FILE or detail::SetSettingsFile override it) is written whole,
// atomically (temporary file, fsync, rename), after every change. Every change
// rereads the file under an advisory lock (<name>.lock), so writers in several
// processes never lose each other's updates; opening the store removes the
// temporary files of writers that died in the middle of a save. Every name
// and string is quoted with escapes, so no value can forge keys or lines. A
// file that cannot be read is moved aside as <name>.bad-<timestamp> and the
// failure is reported; its content is never overwritten.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Exception.h"
#include "platform/win/WinDef.h"

namespace qx {

// The settings file cannot be read or written.
class ESettingsError : public Exception {
 public:
  using Exception::Exception;
};
// The file exists but cannot be read or understood (it is kept, see above).
class ESettingsCorrupt : public ESettingsError {
 public:
  using ESettingsError::ESettingsError;
};

namespace detail {

// One key of the tree. Names compare without regard to ASCII case and keep the
// case they were created with.
struct TSettingsValue {
  enum TKind { Sz, Dword };
  TKind Kind = Sz;
  qx::String Name;
  qx::String Text;
  uint32_t Number = 0;
};

struct TSettingsKey {
  qx::String Name;
  std::vector<TSettingsValue> Values;                    // in creation order
  std::vector<std::unique_ptr<TSettingsKey>> SubKeys;    // in creation order

  TSettingsKey* FindSubKey(const qx::String& name) const;
  TSettingsKey* AddSubKey(const qx::String& name);       // finds or creates
  bool RemoveSubKey(const qx::String& name);
  TSettingsValue* FindValue(const qx::String& name);
  const TSettingsValue* FindValue(const qx::String& name) const;
  bool RemoveValue(const qx::String& name);
};

bool SameName(const qx::String& a, const qx::String& b);
// The file format. Parse throws ESettingsError("line N: ...") for anything it
// does not understand; Serialize writes what Parse reads back exactly.
std::unique_ptr<TSettingsKey> ParseSettings(std::string_view text);
std::string SerializeSettings(const TSettingsKey& root);

// The file of the process-wide store; empty path = the default again.
void SetSettingsFile(const std::string& utf8Path);

// Whether `name` (a file name in the settings folder) is a temporary file of
// a save of the settings file `base` (also a bare name): "<base>.tmp-<pid>-<n>".
// Gives the writer's process id.
bool IsSettingsTempName(std::string_view base, std::string_view name, long& pid);

// A name beside path that does not exist yet, for a damaged file kept aside:
// <path>.bad-YYYYMMDD-HHMMSS[-n]. Shared by the stores that set files aside.
std::string BadFileName(const std::string& path);

// What an atomic write could not do: the step ("write", "flush", "close",
// "replace"), the file it failed on and errno. Empty (false) on success.
struct TAtomicWriteFailure {
  const char* Step = nullptr;
  std::string File;
  int Error = 0;
  explicit operator bool() const { return Step != nullptr; }
};
// Writes `text` to `path` through a temporary file in the same folder,
// "<path>.tmp-<pid>-<n>" made with `mode`, flushed and renamed over `path`, the
// folder flushed after: the file is either the old one or the new one, never a
// mix, even after a crash. The folder must exist. Shared by the stores that
// save whole files.
TAtomicWriteFailure WriteFileAtomically(const std::string& path, std::string_view text, unsigned mode);

}  // namespace detail

class TSettingsStore {
 public:
  // The store in `utf8Path`; the file is created at the first change. Throws
  // ESettingsError when an existing file cannot be read (it is moved aside first).
  explicit TSettingsStore(std::string utf8Path);
  ~TSettingsStore();
  TSettingsStore(const TSettingsStore&) = delete;
  TSettingsStore& operator=(const TSettingsStore&) = delete;

  // $QX_SETTINGS_FILE, else $XDG_CONFIG_HOME/qxskin/registry, else ~/.config/qxskin/registry.
  static std::string DefaultPath();
  // The process-wide store behind the Reg* calls.
  static TSettingsStore& Current();

  const std::string& Path() const { return FPath; }

  // Keys are paths with backslashes ("Software\\QxSkin"); empty names are refused.
  bool KeyExists(const String& key);
  void CreateKey(const String& key);
  // Removes the key with everything below it; false when there is none.
  bool DeleteKey(const String& key);
  std::vector<String> SubKeyNames(const String& key);
  std::vector<String> ValueNames(const String& key);

  // Empty value name = the key's default value.
  std::optional<String> ReadString(const String& key, const String& name);
  std::optional<uint32_t> ReadInteger(const String& key, const String& name);
  String ReadString(const String& key, const String& name, const String& fallback);
  uint32_t ReadInteger(const String& key, const String& name, uint32_t fallback);
  void WriteString(const String& key, const String& name, const String& value);
  void WriteInteger(const String& key, const String& name, uint32_t value);
  bool DeleteValue(const String& key, const String& name);

  // Reads the file again when another writer changed it.
  void Refresh();

  // A read-modify-write: holds the store's advisory lock and rereads the file
  // under it, so what is changed and saved before the scope ends overwrites no
  // other writer's update. Scopes nest; the lock is released by the outermost.
  class TUpdate {
   public:
    explicit TUpdate(TSettingsStore& store);
    ~TUpdate();
    TUpdate(const TUpdate&) = delete;
    TUpdate& operator=(const TUpdate&) = delete;

   private:
    TSettingsStore& FStore;
  };

  // --- for the Reg* calls: the tree itself (valid until the next Refresh).
  detail::TSettingsKey& Root() { return *FRoot; }
  detail::TSettingsKey* FindKey(const std::vector<String>& path);
  detail::TSettingsKey* MakeKey(const std::vector<String>& path, bool* created = nullptr);
  // Writes the tree to the file now (under the lock).
  void Save();

  static std::vector<String> SplitPath(const String& key);

 private:
  void Load();
  // The advisory lock on <path>.lock, counted so that scopes nest. `create`
  // makes the folder and the lock file when missing (writers); a reader that
  // finds no folder, or may not create the lock file, goes on without the lock.
  void Lock(bool create);
  void Unlock();
  void RemoveStaleTempFiles();
  class TLocked {
   public:
    TLocked(TSettingsStore& store, bool create) : FStore(store) { FStore.Lock(create); }
    ~TLocked() { FStore.Unlock(); }
    TLocked(const TLocked&) = delete;
    TLocked& operator=(const TLocked&) = delete;

   private:
    TSettingsStore& FStore;
  };

  std::string FPath;
  int FLockFd = -1;
  long FLockPid = 0;   // the process that opened FLockFd (a forked child opens its own)
  int FLockDepth = 0;
  bool FLockHeld = false;
  std::unique_ptr<detail::TSettingsKey> FRoot;
  // What the file looked like when it was last read or written.
  struct TStamp {
    bool Exists = false;
    int64_t Size = 0;
    int64_t MTimeNs = 0;
    uint64_t Inode = 0;
    friend bool operator==(const TStamp&, const TStamp&) = default;
  };
  TStamp Stamp() const;
  TStamp FStamp;
};

// --- the classic calls
QX_DECLARE_HANDLE(HKEY);
using LSTATUS = LONG;
using REGSAM = DWORD;
inline const HKEY HKEY_CURRENT_USER = HandleFromId<HKEY>(0x80000001);

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_REGISTRY_CORRUPT = 1015;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr DWORD REG_NONE = 0;
inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Keys other than HKEY_CURRENT_USER (and keys opened from it) give ERROR_INVALID_HANDLE.
// An unreadable store gives ERROR_REGISTRY_CORRUPT (the file is kept aside), a
// failed write ERROR_CANTWRITE.
LSTATUS RegCreateKeyEx(HKEY key, const char16_t* subKey, DWORD reserved, const char16_t* className, DWORD options,
                       REGSAM access, void* security, HKEY* result, DWORD* disposition);
LSTATUS RegOpenKeyEx(HKEY key, const char16_t* subKey, DWORD options, REGSAM access, HKEY* result);
LSTATUS RegCloseKey(HKEY key);
// REG_SZ data is UTF-16 with or without its terminator; REG_DWORD data is 4 bytes.
LSTATUS RegSetValueEx(HKEY key, const char16_t* valueName, DWORD reserved, DWORD type, const BYTE* data,
                      DWORD size);
// With data null, *size receives the bytes needed (REG_SZ: UTF-16 with terminator);
// a buffer too small gives ERROR_MORE_DATA and the size needed.
LSTATUS RegQueryValueEx(HKEY key, const char16_t* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                        DWORD* size);
LSTATUS RegDeleteValue(HKEY key, const char16_t* valueName);
// Refused (ERROR_ACCESS_DENIED) when the key has subkeys; RegDeleteTree removes everything.
LSTATUS RegDeleteKey(HKEY key, const char16_t* subKey);
LSTATUS RegDeleteTree(HKEY key, const char16_t* subKey);
// Names by index; ERROR_NO_MORE_ITEMS past the end. size is in characters.
LSTATUS RegEnumKeyEx(HKEY key, DWORD index, char16_t* name, DWORD* nameSize, DWORD* reserved, char16_t* className,
                     DWORD* classSize, void* lastWrite);
LSTATUS RegEnumValue(HKEY key, DWORD index, char16_t* name, DWORD* nameSize, DWORD* reserved, DWORD* type,
                     BYTE* data, DWORD* dataSize);

}  // namespace qx
