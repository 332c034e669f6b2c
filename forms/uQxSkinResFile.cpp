// The theme file's storage: reading with limits, atomic writes under a lock,
// and keeping a damaged file aside.
#include "forms/uQxSkinResFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include "forms/uQxSkinRes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/SettingsStore.h"

namespace qx::detail {

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// The folder part of a path: "a/b.xml" gives "a", "/b.xml" gives "/", and a bare "b.xml" gives
// ".".
std::string Directory(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Reads at most kQxThemeFileLimit + 1 bytes of a regular file.
enum class TFileRead { Ok, Missing, Error };
TFileRead ReadFile(const std::string& path, std::string& text, int& error) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    // Only ENOENT counts as missing. Any other open failure, such as EACCES, makes the file
    // Unreadable and leaves it in place.
    return error == ENOENT ? TFileRead::Missing : TFileRead::Error;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // st stays zeroed when fstat fails, so that case reports EINVAL. An open directory reports
    // EISDIR.
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return TFileRead::Error;
  }
  text.clear();
  char buf[16384];
  // Reading stops once the text passes the limit, so an oversized file is never read whole, and
  // ParseChecked then refuses it as Damaged.
  while (text.size() <= kQxThemeFileLimit) {
    const ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0) {
      // EINTR retries the read; any other error abandons the partial text.
      if (errno == EINTR) continue;
      error = errno;
      ::close(fd);
      return TFileRead::Error;
    }
    if (n == 0) break;
    text.append(buf, size_t(n));
  }
  ::close(fd);
  return TFileRead::Ok;
}

// Parses `text`, or reports why it is not a theme file.
TQxThemeRead ParseChecked(const std::string& text, const std::string& name) {
  if (text.size() > kQxThemeFileLimit) {
    TQxThemeRead r;
    r.Outcome = TQxThemeRead::Damaged;
    r.Error = name + ": larger than " + std::to_string(kQxThemeFileLimit) + " bytes, not a theme file";
    return r;
  }
  return ParseQxTheme(text, name);
}

// The advisory lock of one write; released by the destructor.
class TWriteLock {
 public:
  explicit TWriteLock(const std::string& path) {
    // The lock is a separate <path>.lock file, so replacing or renaming the theme file does not
    // release it. O_NOFOLLOW makes the open fail when that name is a symbolic link.
    FFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0) throw EQxThemeError("Cannot lock the theme file " + path + ": " + ErrnoText(errno));
    // Blocks until no other writer holds the exclusive lock, retrying after signals.
    while (::flock(FFd, LOCK_EX) != 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(FFd);
      throw EQxThemeError("Cannot lock the theme file " + path + ": " + ErrnoText(error));
    }
  }
  ~TWriteLock() {
    ::flock(FFd, LOCK_UN);
    ::close(FFd);
  }
  TWriteLock(const TWriteLock&) = delete;
  TWriteLock& operator=(const TWriteLock&) = delete;

 private:
  int FFd = -1;
};

void WriteAtomically(const std::string& path, const std::string& text) {
  if (const auto failure = WriteFileAtomically(path, text, 0644))
    throw EQxThemeError(std::string("Cannot ") + failure.Step + " the theme file " + failure.File + ": " +
                        ErrnoText(failure.Error));
}

}  // namespace

// --- the document

struct TQxThemeDocument::TImpl {
  // The last document read or written.
  pugi::xml_document Doc;
};

TQxThemeDocument::TQxThemeDocument() : FImpl(std::make_unique<TImpl>()) {}
TQxThemeDocument::~TQxThemeDocument() = default;

TQxThemeRead TQxThemeDocument::Read(const std::string& path) {
  std::string text;
  int error = 0;
  switch (ReadFile(path, text, error)) {
    case TFileRead::Missing:
      // A default TQxThemeRead already has Outcome Missing and an empty Error.
      return TQxThemeRead();
    case TFileRead::Error: {
      TQxThemeRead r;
      r.Outcome = TQxThemeRead::Unreadable;
      r.Error = "Cannot read the theme file " + path + ": " + ErrnoText(error);
      return r;
    }
    case TFileRead::Ok:
      break;
  }
  TQxThemeRead r = ParseChecked(text, path);
  if (r.Outcome == TQxThemeRead::Read) {
    // Doc is refreshed only from a file that parsed as a theme file; otherwise it keeps the last
    // good document.
    FImpl->Doc.load_buffer(text.data(), text.size());
    return r;
  }
  // Keep the content: move the file aside before anything can overwrite it.
  const std::string bad = BadFileName(path);
  // The Outcome stays Damaged either way; only the message tells whether the file was moved aside.
  if (::rename(path.c_str(), bad.c_str()) != 0)
    r.Error = "The theme file is damaged (" + r.Error + ") and could not be kept aside: " + ErrnoText(errno);
  else
    r.Error = "The theme file is damaged (" + r.Error + "); it was kept as " + bad;
  return r;
}

void TQxThemeDocument::Write(const std::string& path, const TQxThemeValues& values) {
  const std::string text = SerializeQxTheme(values);
  const std::string dir = Directory(path);
  // Missing folders are created before the lock is taken, since the lock file lives beside the
  // theme file.
  if (!ForceDirectories(FromUtf8(dir)))
    throw EQxThemeError("Cannot create the theme folder " + dir + ": " + ErrnoText(errno));
  // The lock is held until Write returns, covering the check of the old file, its move aside and
  // the replacement.
  TWriteLock lock(path);
  // A file that is there but is no theme file is kept, never overwritten.
  std::string old;
  int error = 0;
  // Only a file that reads but is Damaged is moved aside. A missing or unreadable file is simply
  // replaced.
  if (ReadFile(path, old, error) == TFileRead::Ok && ParseChecked(old, path).Outcome == TQxThemeRead::Damaged) {
    const std::string bad = BadFileName(path);
    if (::rename(path.c_str(), bad.c_str()) != 0)
      throw EQxThemeError("The theme file " + path + " is damaged and could not be kept aside: " + ErrnoText(errno));
  }
  WriteAtomically(path, text);
  // Doc then matches the text just written.
  FImpl->Doc.load_buffer(text.data(), text.size());
}

void ShowThemeDesignWriteFailure(const std::exception& e) {
  MessageBox(nullptr,
             u"The theme file could not be written (" + FromUtf8(e.what()) +
                 u"). To use the TQxSkinRes component, save the project to a disk partition other than the "
                 u"system's, or run the development environment with administrator rights.",
             u"Information", MB_ICONWARNING | MB_OK);
}

}  // namespace qx::detail
