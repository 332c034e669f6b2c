/*
 * Keeps a tree of keys and values in one text file, with the loaded tree cached in memory. The
 * process-wide store is built on first use and rebuilt whenever the configured path changes. Reads
 * compare the file's stamp with the one recorded at the last read or write, and reload only when
 * they differ. A change runs inside a TUpdate, which takes an advisory flock on "<path>.lock" and
 * rereads the file; Save then writes the whole tree through a temporary file and a rename, and
 * records the new stamp. A file that fails to parse is renamed aside, and a file that exists but
 * could not be read is left as it is.
 */
#include "platform/win/SettingsStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace qx {

namespace {

// Set by SetSettingsFile; while it is empty, DefaultPath falls back to the environment.
std::string& OverridePath() {
  static std::string path;
  return path;
}

// The cached store behind Current; SetSettingsFile empties it so that the next call opens the file
// again.
std::unique_ptr<TSettingsStore>& CurrentStore() {
  static std::unique_ptr<TSettingsStore> store;
  return store;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// "/a/b" gives "/a", "/b" gives "/", and a bare "b" gives ".".
std::string Directory(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// "/a/registry" gives "registry", the form IsSettingsTempName compares against.
std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the process `pid` is gone: only a definite "no such process" counts;
// a process of another user (EPERM) is alive.
bool ProcessGone(long pid) { return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH; }

// mkdir -p with private permissions for what it creates.
void MakeDirectories(const std::string& dir) {
  // The recursion stops at these three, and a path that already exists is not created again.
  if (dir.empty() || dir == "/" || dir == ".") return;
  struct stat st {};
  if (::stat(dir.c_str(), &st) == 0) return;
  MakeDirectories(Directory(dir));
  // EEXIST is accepted because another process may create the same folder between the stat and the
  // mkdir.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw ESettingsError("Cannot create the settings folder " + dir + ": " + ErrnoText(errno));
}

// On false, error holds errno and text is not to be used; reads cut short by signals (EINTR) are
// retried.
bool ReadWholeFile(const std::string& path, std::string& text, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return false;
  }
  text.clear();
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
  }
  ::close(fd);
  return true;
}

// Writes text to path atomically. The name of the temporary file carries our
// process id (see IsSettingsTempName), so the next opener can tell a writer
// that died from one at work.
void WriteAtomically(const std::string& path, const std::string& text) {
  // The folder is made first, since WriteFileAtomically expects it to exist.
  MakeDirectories(Directory(path));
  // The failure becomes a message such as "Cannot flush the settings file <temp>: <errno text>".
  if (const auto failure = detail::WriteFileAtomically(path, text, 0600))
    throw ESettingsError(std::string("Cannot ") + failure.Step + " the settings file " + failure.File + ": " +
                         ErrnoText(failure.Error));
}

}  // namespace

detail::TAtomicWriteFailure detail::WriteFileAtomically(const std::string& path, std::string_view text,
                                                        unsigned mode) {
  // Atomic so that threads of one process get distinct names; with the pid in the name, no two
  // writers share a temporary file.
  static std::atomic<unsigned> counter{0};
  const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  // O_EXCL fails when the name already exists, so the write never goes into a file another writer
  // is using.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(mode));
  if (fd < 0) return {"write", temp, errno};
  // Every failure removes the temporary file; close is false once the descriptor has already been
  // closed.
  auto fail = [&](const char* step, const std::string& file, int error, bool close) {
    if (close) ::close(fd);
    ::unlink(temp.c_str());
    return TAtomicWriteFailure{step, file, error};
  };
  size_t done = 0;
  // Loops because write may store fewer bytes than asked.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write", temp, errno, true);
    }
    done += size_t(n);
  }
  // The data must reach the disk before the rename; otherwise a crash could leave a renamed but
  // empty or partial file.
  if (::fsync(fd) != 0) return fail("flush", temp, errno, true);
  if (::close(fd) != 0) return fail("close", temp, errno, false);
  // A failed rename is reported against the target path, and the old file is left in place.
  if (::rename(temp.c_str(), path.c_str()) != 0) return fail("replace", path, errno, false);
  // Make the rename itself durable.
  const int dfd = ::open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Best effort: if the folder cannot be opened or flushed, the write still counts as done.
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return {};
}

// A name beside path that does not exist yet: <path>.bad-YYYYMMDD-HHMMSS[-n].
std::string detail::BadFileName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &tm);
  std::string name = path + ".bad-" + stamp;
  struct stat st {};
  // lstat, so even a dangling link takes the name; when "<path>.bad-<stamp>" exists, "-2", then
  // "-3" and so on are tried.
  for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = path + ".bad-" + stamp + "-" + std::to_string(n);
  return name;
}

void detail::SetSettingsFile(const std::string& utf8Path) {
  OverridePath() = utf8Path;
  // Reset even when the path is unchanged, so the next Current opens the file anew.
  CurrentStore().reset();
}

bool detail::IsSettingsTempName(std::string_view base, std::string_view name, long& pid) {
  const std::string_view tag = ".tmp-";
  // The name must start with "<base>.tmp-" and have at least one character after it.
  if (name.size() <= base.size() + tag.size() || name.substr(0, base.size()) != base ||
      name.substr(base.size(), tag.size()) != tag)
    return false;
  std::string_view rest = name.substr(base.size() + tag.size());
  // <pid>-<counter>, both plain decimal numbers.
  const size_t dash = rest.find('-');
  // The pid has 1 to 9 digits and the counter 1 to 10 digits, so stol below cannot overflow. For
  // base "registry", "registry.tmp-4321-7" gives pid 4321.
  if (dash == std::string_view::npos || dash == 0 || dash > 9 || dash + 1 == rest.size() ||
      rest.size() - dash - 1 > 10)
    return false;
  auto digits = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(rest.substr(0, dash)) || !digits(rest.substr(dash + 1))) return false;
  pid = std::stol(std::string(rest.substr(0, dash)));
  // A pid of 0, as in "registry.tmp-0-1", is rejected, since kill(0, 0) would probe the whole
  // process group.
  return pid > 0;
}

TSettingsStore::TSettingsStore(std::string utf8Path) : FPath(std::move(utf8Path)) {
  // An empty tree, so that a store that loads nothing still has a root.
  FRoot = std::make_unique<detail::TSettingsKey>();
  try {
    // The lock is taken without creating anything, so merely opening the store never makes the
    // folder or the lock file.
    TLocked lock(*this, false);
    RemoveStaleTempFiles();
    Load();
  } catch (...) {
    // A constructor that throws runs no destructor, so the lock descriptor is closed here; lock
    // has already unlocked by this point.
    if (FLockFd >= 0) ::close(FLockFd);
    throw;
  }
}

TSettingsStore::~TSettingsStore() {
  if (FLockFd >= 0) ::close(FLockFd);
}

void TSettingsStore::Lock(bool create) {
  // The depth is counted before any early return, so each Lock pairs with one Unlock even when no
  // lock was obtained.
  ++FLockDepth;
  if (FLockHeld) return;
  try {
    // A forked child shares its parent's open lock file, and with it the lock:
    // it opens its own.
    if (FLockFd >= 0 && FLockPid != long(::getpid())) {
      ::close(FLockFd);
      FLockFd = -1;
    }
    const std::string lockPath = FPath + ".lock";
    if (FLockFd < 0) {
      if (create) MakeDirectories(Directory(FPath));
      FLockFd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
      if (FLockFd < 0) {
        // A reader goes on unlocked: FLockHeld stays false, and the depth is still undone by its
        // Unlock.
        if (!create) return;  // no folder yet, or a folder we may not write: read unlocked
        throw ESettingsError("Cannot lock the settings file " + FPath + ": " + ErrnoText(errno));
      }
      FLockPid = long(::getpid());
    }
    while (::flock(FLockFd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      if (!create) return;
      throw ESettingsError("Cannot lock the settings file " + FPath + ": " + ErrnoText(errno));
    }
    FLockHeld = true;
  } catch (...) {
    // The caller's guard was never built, so no Unlock will follow; the depth is undone here.
    --FLockDepth;
    throw;
  }
}

void TSettingsStore::Unlock() {
  // Only the outermost Unlock releases the lock. The descriptor stays open for the next Lock.
  if (--FLockDepth > 0 || !FLockHeld) return;
  ::flock(FLockFd, LOCK_UN);
  FLockHeld = false;
}

void TSettingsStore::RemoveStaleTempFiles() {
  // Only while we hold the lock: every save of this store runs under it, so no
  // temporary file belongs to a save under way. A writer that takes no lock
  // still counts as at work while its process lives.
  if (!FLockHeld) return;
  const std::string dir = Directory(FPath);
  const std::string base = BaseName(FPath);
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  const long self = long(::getpid());
  while (dirent* e = ::readdir(d)) {
    long pid = 0;
    // Only names of the form "<base>.tmp-<pid>-<n>" are considered.
    if (!detail::IsSettingsTempName(base, e->d_name, pid)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // A link or a file of another user is never removed.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    // Our own pid can only be left over, since this process holds the lock and is not saving.
    if (pid == self || ProcessGone(pid)) ::unlinkat(::dirfd(d), e->d_name, 0);
  }
  ::closedir(d);
}

TSettingsStore::TUpdate::TUpdate(TSettingsStore& store) : FStore(store) {
  // The writer creates the folder and the lock file when missing, and fails if it cannot lock.
  FStore.Lock(true);
  try {
    // Always read again: a file stamp can repeat (coarse times, reused inodes),
    // and a stale tree saved now would undo another writer's change.
    FStore.Load();
  } catch (...) {
    // The destructor won't run when the constructor throws, so the lock is released here.
    FStore.Unlock();
    throw;
  }
}

TSettingsStore::TUpdate::~TUpdate() { FStore.Unlock(); }

std::string TSettingsStore::DefaultPath() {
  // The order is the override, then QX_SETTINGS_FILE, then the config folder. For example,
  // HOME=/home/u with XDG_CONFIG_HOME unset gives /home/u/.config/qxskin/registry.
  if (!OverridePath().empty()) return OverridePath();
  if (const char* env = std::getenv("QX_SETTINGS_FILE"); env && *env) return env;
  std::string base;
  // A relative XDG_CONFIG_HOME is ignored; only a value starting with '/' is used.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.config";
  }
  return base + "/qxskin/registry";
}

TSettingsStore& TSettingsStore::Current() {
  std::unique_ptr<TSettingsStore>& store = CurrentStore();
  // Comparing on each call lets a changed environment variable switch stores.
  if (!store || store->Path() != DefaultPath()) {
    // The old store is destroyed first, closing its lock descriptor. If the new constructor
    // throws, store stays empty and the next call tries again.
    store.reset();
    store = std::make_unique<TSettingsStore>(DefaultPath());
  }
  return *store;
}

TSettingsStore::TStamp TSettingsStore::Stamp() const {
  struct stat st {};
  TStamp s;
  // A missing file gives the default stamp, equal to what Load records for a missing file, so
  // Refresh sees no change.
  if (::stat(FPath.c_str(), &st) != 0) return s;
  s.Exists = true;
  s.Size = int64_t(st.st_size);
  // For example, 5 seconds and 7 nanoseconds become 5000000007.
  s.MTimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  s.Inode = uint64_t(st.st_ino);
  return s;
}

void TSettingsStore::Load() {
  // The stamp is taken before the read. If the file changes in between, the recorded stamp is
  // older than the content, and the next Refresh reads again.
  const TStamp stamp = Stamp();
  std::string text;
  int error = 0;
  if (!ReadWholeFile(FPath, text, error)) {
    if (error == ENOENT) {
      FRoot = std::make_unique<detail::TSettingsKey>();
      FStamp = TStamp();
      return;
    }
    // Unreadable for another reason: keep the old stamp so Save refuses to overwrite it.
    FStamp = stamp;
    // The file exists but FStamp says it does not, which is exactly the case Save refuses at its
    // check.
    FStamp.Exists = false;
    throw ESettingsCorrupt("Cannot read the settings file " + FPath + ": " + ErrnoText(error));
  }
  try {
    FRoot = detail::ParseSettings(text);
    FStamp = stamp;
  } catch (const ESettingsError& e) {
    // Keep the content: move the file aside before anything can overwrite it.
    const std::string bad = detail::BadFileName(FPath);
    // The damaged file is moved aside before the error is raised, so no later Save can write over
    // it.
    if (::rename(FPath.c_str(), bad.c_str()) != 0)
      throw ESettingsCorrupt("The settings file " + FPath + " is unreadable (" + e.what() +
                           ") and could not be kept aside: " + ErrnoText(errno));
    // After the move the tree is empty and the stamp matches the now missing file, so a later
    // change starts a new file.
    FRoot = std::make_unique<detail::TSettingsKey>();
    FStamp = TStamp();
    throw ESettingsCorrupt("The settings file " + FPath + " is unreadable (" + e.what() + "); it was kept as " + bad);
  }
}

void TSettingsStore::Refresh() {
  // The common path is one stat and no read.
  if (Stamp() == FStamp) return;
  // Reads under the lock when it can be had, so a reload does not run in the middle of another
  // writer's save.
  TLocked lock(*this, false);
  Load();
}

void TSettingsStore::Save() {
  // Inside a TUpdate this only deepens the lock count.
  TLocked lock(*this, true);
  // A file that exists but could not be read is never overwritten.
  const TStamp now = Stamp();
  // This holds after Load failed to read an existing file (Exists false while the file is there).
  if (now.Exists && !FStamp.Exists)
    throw ESettingsCorrupt("The settings file " + FPath + " could not be read; it is left as it is");
  WriteAtomically(FPath, detail::SerializeSettings(*FRoot));
  // The stamp of our own write is recorded, so the next Refresh does not read it back.
  FStamp = Stamp();
}

std::vector<String> TSettingsStore::SplitPath(const String& key) {
  std::vector<String> parts;
  size_t start = 0;
  // "<=" lets the last part after the final backslash be taken. "Software\\\\Qx\\" gives Software
  // and Qx; an empty key gives no parts, that is, the root.
  while (start <= key.size()) {
    size_t end = key.find(u'\\', start);
    if (end == String::npos) end = key.size();
    if (end > start) parts.push_back(key.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

detail::TSettingsKey* TSettingsStore::FindKey(const std::vector<String>& path) {
  // An empty path gives the root.
  detail::TSettingsKey* key = FRoot.get();
  for (const String& name : path)
    if (!(key = key->FindSubKey(name))) return nullptr;
  return key;
}

// With only A present, A, B, C adds B and C and sets created to true; if every level existed, it
// is false.
detail::TSettingsKey* TSettingsStore::MakeKey(const std::vector<String>& path, bool* created) {
  detail::TSettingsKey* key = FRoot.get();
  bool made = false;
  for (const String& name : path) {
    detail::TSettingsKey* next = key->FindSubKey(name);
    if (!next) {
      next = key->AddSubKey(name);
      made = true;
    }
    key = next;
  }
  if (created) *created = made;
  return key;
}

bool TSettingsStore::KeyExists(const String& key) {
  // Every read starts with Refresh, so changes saved by other processes are seen.
  Refresh();
  return FindKey(SplitPath(key)) != nullptr;
}

void TSettingsStore::CreateKey(const String& key) {
  TUpdate update(*this);
  bool created = false;
  MakeKey(SplitPath(key), &created);
  // Nothing is written when every level already existed.
  if (created) Save();
}

bool TSettingsStore::DeleteKey(const String& key) {
  TUpdate update(*this);
  std::vector<String> path = SplitPath(key);
  // The root cannot be deleted; false is returned without saving.
  if (path.empty()) return false;  // the root stays
  const String last = path.back();
  path.pop_back();
  detail::TSettingsKey* parent = FindKey(path);
  if (!parent || !parent->RemoveSubKey(last)) return false;
  Save();
  return true;
}

std::vector<String> TSettingsStore::SubKeyNames(const String& key) {
  Refresh();
  std::vector<String> names;
  if (detail::TSettingsKey* k = FindKey(SplitPath(key)))
    for (const auto& sub : k->SubKeys) names.push_back(sub->Name);
  return names;
}

std::vector<String> TSettingsStore::ValueNames(const String& key) {
  Refresh();
  std::vector<String> names;
  if (detail::TSettingsKey* k = FindKey(SplitPath(key)))
    for (const auto& v : k->Values) names.push_back(v.Name);
  return names;
}

std::optional<String> TSettingsStore::ReadString(const String& key, const String& name) {
  Refresh();
  detail::TSettingsKey* k = FindKey(SplitPath(key));
  const detail::TSettingsValue* v = k ? k->FindValue(name) : nullptr;
  // A missing key, a missing value or an integer stored under the name all give nullopt.
  if (!v || v->Kind != detail::TSettingsValue::Sz) return std::nullopt;
  return v->Text;
}

std::optional<uint32_t> TSettingsStore::ReadInteger(const String& key, const String& name) {
  Refresh();
  detail::TSettingsKey* k = FindKey(SplitPath(key));
  const detail::TSettingsValue* v = k ? k->FindValue(name) : nullptr;
  // Likewise, a string stored under the name gives nullopt.
  if (!v || v->Kind != detail::TSettingsValue::Dword) return std::nullopt;
  return v->Number;
}

String TSettingsStore::ReadString(const String& key, const String& name, const String& fallback) {
  // The fallback also covers a value of the other kind.
  return ReadString(key, name).value_or(fallback);
}

uint32_t TSettingsStore::ReadInteger(const String& key, const String& name, uint32_t fallback) {
  return ReadInteger(key, name).value_or(fallback);
}

namespace {

detail::TSettingsValue& Slot(detail::TSettingsKey& key, const String& name) {
  // A value is found by name or appended at the end, keeping creation order; the reference holds
  // only until Values grows again.
  if (detail::TSettingsValue* v = key.FindValue(name)) return *v;
  key.Values.push_back({});
  key.Values.back().Name = name;
  return key.Values.back();
}

}  // namespace

void TSettingsStore::WriteString(const String& key, const String& name, const String& value) {
  TUpdate update(*this);
  // Missing keys on the way are created, so writing never fails for want of a key.
  detail::TSettingsValue& v = Slot(*MakeKey(SplitPath(key)), name);
  v.Kind = detail::TSettingsValue::Sz;
  v.Text = value;
  // The other field is cleared, so switching a value's kind leaves no old data in it.
  v.Number = 0;
  Save();
}

void TSettingsStore::WriteInteger(const String& key, const String& name, uint32_t value) {
  TUpdate update(*this);
  detail::TSettingsValue& v = Slot(*MakeKey(SplitPath(key)), name);
  v.Kind = detail::TSettingsValue::Dword;
  v.Text.clear();
  // The text is cleared for the same reason when a string becomes an integer.
  v.Number = value;
  Save();
}

bool TSettingsStore::DeleteValue(const String& key, const String& name) {
  TUpdate update(*this);
  detail::TSettingsKey* k = FindKey(SplitPath(key));
  // Nothing is saved when there was nothing to remove.
  if (!k || !k->RemoveValue(name)) return false;
  Save();
  return true;
}

}  // namespace qx
