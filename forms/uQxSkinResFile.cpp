// The theme file's format (pugixml) and its atomic storage.
#include "forms/uQxSkinResFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <sstream>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <pugixml.hpp>

#include "forms/uQxSkinRes.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/SysUtils.h"

namespace qx::detail {

namespace {

// The value elements of the Form element, in the order the writer emits them.
const char* const kStyle = "Style";
const char* const kFormBg = "FormBg";
const char* const kDefaultSkinOrder = "DefaultSkinOrder";
const char* const kHitTestWidth = "HitTestWidth";
const char* const kGradientHeight = "GradientHeight";
const char* const kTitleHeight = "TitleHeight";
const char* const kTitlerColor = "TitlerColor";
const char* const kColor = "Color";
const char* const kFramWidth = "FramWidth";
const char* const kHSB_H = "HSB_H";
const char* const kHSB_S = "HSB_S";
const char* const kHSB_B = "HSB_B";

// The longest picture name taken from FormBg (a file name on this system).
constexpr size_t kMaxPictureName = 255;

std::string ErrnoText(int error) { return std::strerror(error); }

// 1-based line of a byte offset.
int LineOf(std::string_view text, ptrdiff_t offset) {
  if (offset < 0) return 0;
  const size_t end = std::min(size_t(offset), text.size());
  int line = 1;
  for (size_t i = 0; i < end; ++i)
    if (text[i] == '\n') ++line;
  return line;
}

std::string Where(std::string_view text, const pugi::xml_node& node) {
  const int line = LineOf(text, node.offset_debug());
  return line > 0 ? "line " + std::to_string(line) + ": " : std::string();
}

// Shows a value in a message: at most 40 bytes, control characters escaped.
std::string Shown(std::string_view value) {
  std::string out = "'";
  for (size_t i = 0; i < value.size() && i < 40; ++i) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof(buf), "\\x%02X", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  if (value.size() > 40) out += "...";
  return out + "'";
}

// A decimal integer with an optional sign and surrounding blanks; false when
// the text is not one or does not fit 64 bits.
bool ParseInteger(std::string_view s, int64_t& value) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  uint64_t magnitude = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    if (magnitude > (uint64_t(INT64_MAX) + 1 - uint64_t(c - '0')) / 10) return false;
    magnitude = magnitude * 10 + uint64_t(c - '0');
  }
  if (!negative && magnitude > uint64_t(INT64_MAX)) return false;
  value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
  return true;
}

TQxThemeInt ReadInt(std::string_view text, const pugi::xml_node& form, const char* name, int64_t low, int64_t high) {
  TQxThemeInt result;
  const pugi::xml_node node = form.child(name);
  if (!node) {
    result.Problem = std::string(name) + " is missing";
    return result;
  }
  const std::string_view value = node.text().get();
  int64_t number = 0;
  if (!ParseInteger(value, number)) {
    result.Problem = Where(text, node) + name + ": " + Shown(value) + " is not an integer";
  } else if (number < low || number > high) {
    result.Problem = Where(text, node) + name + ": " + Shown(value) + " is out of range (" + std::to_string(low) +
                     ".." + std::to_string(high) + ")";
  } else {
    result.Value = number;
  }
  return result;
}

void AddValue(pugi::xml_node form, const char* name, const std::string& value) {
  form.append_child(name).text().set(value.c_str());
}

class TStringWriter : public pugi::xml_writer {
 public:
  void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
  std::string Text;
};

// A name beside path that does not exist yet: <path>.bad-YYYYMMDD-HHMMSS[-n].
std::string BadFileName(const std::string& path) {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  ::localtime_r(&now, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &tm);
  std::string name = path + ".bad-" + stamp;
  struct stat st {};
  for (int n = 2; ::lstat(name.c_str(), &st) == 0; ++n) name = path + ".bad-" + stamp + "-" + std::to_string(n);
  return name;
}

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
    return error == ENOENT ? TFileRead::Missing : TFileRead::Error;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    ::close(fd);
    return TFileRead::Error;
  }
  text.clear();
  char buf[16384];
  while (text.size() <= kQxThemeFileLimit) {
    const ssize_t n = ::read(fd, buf, sizeof(buf));
    if (n < 0) {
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
    FFd = ::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (FFd < 0) throw EQxThemeError("Cannot lock the theme file " + path + ": " + ErrnoText(errno));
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
  static std::atomic<unsigned> counter{0};
  const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw EQxThemeError("Cannot write the theme file " + temp + ": " + ErrnoText(errno));
  auto fail = [&](const char* step, int error) {
    ::unlink(temp.c_str());
    throw EQxThemeError(std::string("Cannot ") + step + " the theme file " + path + ": " + ErrnoText(error));
  };
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      ::close(fd);
      fail("write", error);
    }
    done += size_t(n);
  }
  if (::fsync(fd) != 0) {
    const int error = errno;
    ::close(fd);
    fail("flush", error);
  }
  if (::close(fd) != 0) fail("close", errno);
  if (::rename(temp.c_str(), path.c_str()) != 0) fail("replace", errno);
  const int dfd = ::open(Directory(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

}  // namespace

TQxThemeRead ParseQxTheme(std::string_view text, const std::string& name) {
  TQxThemeRead r;
  r.Outcome = TQxThemeRead::Damaged;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
  if (!parsed) {
    r.Error = name + ": line " + std::to_string(LineOf(text, parsed.offset)) + ": not an XML document (" +
              parsed.description() + ")";
    return r;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root) {
    r.Error = name + ": line 1: no root element";
    return r;
  }
  if (std::strcmp(root.name(), "QxSkinRes") != 0) {
    r.Error = name + ": " + Where(text, root) + "the root element is " + Shown(root.name()) + ", not 'QxSkinRes'";
    return r;
  }
  const pugi::xml_node form = root.child("Config").child("Custom").child("Form");
  if (!form) {
    r.Error = name + ": " + Where(text, root) + "no element QxSkinRes/Config/Custom/Form";
    return r;
  }
  r.Outcome = TQxThemeRead::Read;
  TQxThemeValues& v = r.Values;
  constexpr int64_t kInt32Min = INT32_MIN, kInt32Max = INT32_MAX;
  v.Style = ReadInt(text, form, kStyle, 0, 1);
  if (const pugi::xml_node bg = form.child(kFormBg); !bg) {
    v.FormBgProblem = std::string(kFormBg) + " is missing";
  } else {
    const std::string value = bg.text().get();
    if (!value.empty() && (value.size() > kMaxPictureName || !IsQxSkinPictureName(FromUtf8(value))))
      v.FormBgProblem = Where(text, bg) + kFormBg + ": " + Shown(value) + " is not a plain file name";
    else
      v.FormBg = value;
  }
  v.DefaultSkinOrder = ReadInt(text, form, kDefaultSkinOrder, kInt32Min, kInt32Max);
  v.HitTestWidth = ReadInt(text, form, kHitTestWidth, 0, 1000);
  v.GradientHeight = ReadInt(text, form, kGradientHeight, 0, 10000);
  v.TitleHeight = ReadInt(text, form, kTitleHeight, 0, 1000);
  v.TitlerColor = ReadInt(text, form, kTitlerColor, kInt32Min, kInt32Max);
  v.Color = ReadInt(text, form, kColor, kInt32Min, kInt32Max);
  v.FramWidth = ReadInt(text, form, kFramWidth, 0, 1000);
  v.HSB_H = ReadInt(text, form, kHSB_H, -180, 180);
  v.HSB_S = ReadInt(text, form, kHSB_S, -100, 100);
  v.HSB_B = ReadInt(text, form, kHSB_B, -100, 100);
  return r;
}

std::string SerializeQxTheme(const TQxThemeValues& v) {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node form = doc.append_child("QxSkinRes").append_child("Config").append_child("Custom").append_child("Form");
  auto number = [](const TQxThemeInt& x) { return std::to_string(x.Value); };
  AddValue(form, kStyle, number(v.Style));
  AddValue(form, kFormBg, v.FormBg);
  AddValue(form, kDefaultSkinOrder, number(v.DefaultSkinOrder));
  AddValue(form, kHitTestWidth, number(v.HitTestWidth));
  AddValue(form, kGradientHeight, number(v.GradientHeight));
  AddValue(form, kTitleHeight, number(v.TitleHeight));
  AddValue(form, kTitlerColor, number(v.TitlerColor));
  AddValue(form, kColor, number(v.Color));
  AddValue(form, kFramWidth, number(v.FramWidth));
  AddValue(form, kHSB_H, number(v.HSB_H));
  AddValue(form, kHSB_S, number(v.HSB_S));
  AddValue(form, kHSB_B, number(v.HSB_B));
  TStringWriter writer;
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return writer.Text;
}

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
    FImpl->Doc.load_buffer(text.data(), text.size());
    return r;
  }
  // Keep the content: move the file aside before anything can overwrite it.
  const std::string bad = BadFileName(path);
  if (::rename(path.c_str(), bad.c_str()) != 0)
    r.Error = "The theme file is damaged (" + r.Error + ") and could not be kept aside: " + ErrnoText(errno);
  else
    r.Error = "The theme file is damaged (" + r.Error + "); it was kept as " + bad;
  return r;
}

void TQxThemeDocument::Write(const std::string& path, const TQxThemeValues& values) {
  const std::string text = SerializeQxTheme(values);
  const std::string dir = Directory(path);
  if (!ForceDirectories(FromUtf8(dir)))
    throw EQxThemeError("Cannot create the theme folder " + dir + ": " + ErrnoText(errno));
  TWriteLock lock(path);
  // A file that is there but is no theme file is kept, never overwritten.
  std::string old;
  int error = 0;
  if (ReadFile(path, old, error) == TFileRead::Ok && ParseChecked(old, path).Outcome == TQxThemeRead::Damaged) {
    const std::string bad = BadFileName(path);
    if (::rename(path.c_str(), bad.c_str()) != 0)
      throw EQxThemeError("The theme file " + path + " is damaged and could not be kept aside: " + ErrnoText(errno));
  }
  WriteAtomically(path, text);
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
