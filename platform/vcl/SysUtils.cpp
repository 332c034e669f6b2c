// Run-time library: strings, integers, file names and the file system.
#include "platform/vcl/SysUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <cwctype>
#include <fstream>

#include "platform/gfx/Unicode.h"

namespace qx {

// Provides run-time helpers: integer text conversion, ASCII and locale-based case mapping and
// comparison, 1-based string slicing, file-name editing, POSIX file-system calls, command-line
// storage and rounded integer scaling. Strings are UTF-16 String values, converted with ToUtf8 and
// FromUtf8 at each system call. Conversions come as Try functions that return false, with throwing
// wrappers that raise EConvertError and Def wrappers that return a default. The Ansi case routines
// call EnsureLocale first, which switches LC_CTYPE to a UTF-8 locale once per process. Abort
// throws EAbort.
void Abort() { throw EAbort(u"Operation aborted"); }

// --- integers

String IntToStr(int64_t value) { return FromUtf8(std::to_string(value)); }

String UIntToStr(uint64_t value) { return FromUtf8(std::to_string(value)); }

// Builds from the lowest nibble; the do-while gives "0" for zero. Output is padded to `digits` but
// never cut, so IntToHex(255, 1) is "FF".
String IntToHex(uint64_t value, int digits) {
  static const char16_t hex[] = u"0123456789ABCDEF";
  String s;
  do {
    s.insert(s.begin(), hex[value & 15]);
    value >>= 4;
  } while (value);
  if (int(s.size()) < digits) s.insert(0, size_t(digits) - s.size(), u'0');
  return s;
}

// Pads the magnitude and puts the sign in front: (-7, 3) gives "-007".
String IntToStrPadded(int64_t value, int width) {
  String digits = IntToStr(value < 0 ? -value : value);
  if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), u'0');
  return value < 0 ? u"-" + digits : digits;
}

bool TryStrToInt64(const String& text, int64_t& value) {
  // Accepts spaces, an optional sign, a '$', "0x" or 'x' prefix in either case for hexadecimal,
  // then at least one digit; "", "-" and "$" fail.
  String s = Trim(text);
  size_t i = 0, n = s.size();
  bool neg = false;
  if (i < n && (s[i] == u'-' || s[i] == u'+')) neg = s[i++] == u'-';
  int base = 10;
  if (i < n && s[i] == u'$') {
    base = 16;
    ++i;
  } else if (i + 1 < n && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
    base = 16;
    i += 2;
  } else if (i < n && (s[i] == u'x' || s[i] == u'X')) {
    base = 16;
    ++i;
  }
  if (i >= n) return false;
  uint64_t acc = 0;
  for (; i < n; ++i) {
    char16_t c = s[i];
    int d;
    if (c >= u'0' && c <= u'9')
      d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f')
      d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F')
      d = c - u'A' + 10;
    else
      return false;
    // Rejects the digit before acc * base + d could pass UINT64_MAX.
    if (acc > (UINT64_MAX - uint64_t(d)) / uint64_t(base)) return false;
    acc = acc * uint64_t(base) + uint64_t(d);
  }
  if (base == 10) {
    // Decimal text must fit int64_t; a minus allows one more, so "-9223372036854775808" passes.
    if (neg ? acc > uint64_t(INT64_MAX) + 1 : acc > uint64_t(INT64_MAX)) return false;
    value = neg ? int64_t(0 - acc) : int64_t(acc);
  } else {
    // Hexadecimal spells the bits: $FFFFFFFFFFFFFFFF is -1.
    value = neg ? int64_t(0 - acc) : int64_t(acc);
  }
  return true;
}

bool TryStrToInt(const String& s, int& value) {
  int64_t v = 0;
  if (!TryStrToInt64(s, v)) return false;
  String t = Trim(s);
  // TryStrToInt64 has already succeeded, so any '$', 'x' or 'X' can only be the hex prefix.
  bool hex = t.find_first_of(u"$xX") != String::npos;
  if (hex && v >= 0 && v <= int64_t(UINT32_MAX)) {
    value = int(uint32_t(v));  // $FFFFFFFF is -1 as a 32-bit value
    return true;
  }
  // Values outside int fail; "-$1" gives -1 from TryStrToInt64 and passes here.
  if (v < INT_MIN || v > INT_MAX) return false;
  value = int(v);
  return true;
}

int StrToInt(const String& s) {
  int v = 0;
  if (!TryStrToInt(s, v)) throw EConvertError(u"'" + s + u"' is not a valid integer value");
  return v;
}

int64_t StrToInt64(const String& s) {
  int64_t v = 0;
  if (!TryStrToInt64(s, v)) throw EConvertError(u"'" + s + u"' is not a valid integer value");
  return v;
}

int StrToIntDef(const String& s, int def) {
  int v = 0;
  return TryStrToInt(s, v) ? v : def;
}

int64_t StrToInt64Def(const String& s, int64_t def) {
  int64_t v = 0;
  return TryStrToInt64(s, v) ? v : def;
}

bool TryStrToBool(const String& s, bool& value) {
  String t = Trim(s);
  // "True" and "False" match in any ASCII case; otherwise any number the global settings accept
  // counts, non-zero being true, so "0.0" is false and "NAN" is true, as NaN != 0.
  if (SameText(t, u"True")) {
    value = true;
    return true;
  }
  if (SameText(t, u"False")) {
    value = false;
    return true;
  }
  double d = 0;
  if (TryStrToFloat(t, d)) {
    value = d != 0;
    return true;
  }
  return false;
}

bool StrToBool(const String& s) {
  bool v = false;
  if (!TryStrToBool(s, v)) throw EConvertError(u"'" + s + u"' is not a valid boolean value");
  return v;
}

String BoolToStr(bool value, bool useBoolStrs) {
  if (useBoolStrs) return value ? u"True" : u"False";
  // Without the words, true is "-1" and false is "0".
  return value ? u"-1" : u"0";
}

// --- strings

namespace {

// Maps only 'a' to 'z' and 'A' to 'Z'; every other unit passes unchanged.
char16_t AsciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }
char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

// Case mapping of one UTF-16 unit through the C library's wide tables
// (the UTF-8 locale is selected once); surrogates pass unchanged.
char16_t UnicodeUpper(char16_t c) {
  // ASCII skips the wide-character tables. Lone surrogate halves are not mapped, and a mapping
  // that leaves the 16-bit range keeps the original unit.
  if (c < 0x80) return AsciiUpper(c);
  if (IsSurrogate(c)) return c;
  wint_t u = std::towupper(wint_t(c));
  return u <= 0xFFFF ? char16_t(u) : c;
}
char16_t UnicodeLower(char16_t c) {
  if (c < 0x80) return AsciiLower(c);
  if (IsSurrogate(c)) return c;
  wint_t u = std::towlower(wint_t(c));
  return u <= 0xFFFF ? char16_t(u) : c;
}

struct TLocaleInit {
  // Tries "C.UTF-8", then "C.utf8"; if both fail, LC_CTYPE stays as it was and the wide tables map
  // per that locale. The change applies to the whole process.
  TLocaleInit() {
    // towupper needs a Unicode-aware LC_CTYPE; leave the rest of the locale alone.
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) std::setlocale(LC_CTYPE, "C.utf8");
  }
};
// The function-local static runs the constructor on the first call only.
void EnsureLocale() { static TLocaleInit init; }

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

}  // namespace

// ASCII only, so accented letters keep their case; TryStrToFloat relies on this to match INF and
// NAN.
String UpperCase(const String& s) {
  String r = s;
  for (auto& c : r) c = AsciiUpper(c);
  return r;
}

String LowerCase(const String& s) {
  String r = s;
  for (auto& c : r) c = AsciiLower(c);
  return r;
}

// Maps each UTF-16 unit alone, so the length never changes; StringReplace depends on that.
String AnsiUpperCase(const String& s) {
  EnsureLocale();
  String r = s;
  for (auto& c : r) c = UnicodeUpper(c);
  return r;
}

String AnsiLowerCase(const String& s) {
  EnsureLocale();
  String r = s;
  for (auto& c : r) c = UnicodeLower(c);
  return r;
}

// Code-unit order, reduced to -1, 0 or 1.
int CompareStr(const String& a, const String& b) { return Sign(a.compare(b)); }

int CompareText(const String& a, const String& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Folds to upper case, so "a_" sorts after "aZ", since '_' (95) is above 'Z' (90). A shorter
    // string that is a prefix of the other comes first.
    int d = int(AsciiUpper(a[i])) - int(AsciiUpper(b[i]));
    if (d) return Sign(d);
  }
  return Sign(int(a.size()) - int(b.size()));
}

bool SameText(const String& a, const String& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

bool SameStr(const String& a, const String& b) { return a == b; }

int AnsiCompareStr(const String& a, const String& b) { return CompareStr(a, b); }

int AnsiCompareText(const String& a, const String& b) {
  EnsureLocale();
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Folds to lower case instead, so "_" sorts before "a" here but after it in CompareText, where
    // 'a' folds to 'A' (65).
    int d = int(UnicodeLower(a[i])) - int(UnicodeLower(b[i]));
    if (d) return Sign(d);
  }
  return Sign(int(a.size()) - int(b.size()));
}

bool AnsiSameText(const String& a, const String& b) { return AnsiCompareText(a, b) == 0; }

// Removes every unit up to and including space, control characters among them.
String Trim(const String& s) {
  size_t b = 0, e = s.size();
  while (b < e && s[b] <= u' ') ++b;
  while (e > b && s[e - 1] <= u' ') --e;
  return s.substr(b, e - b);
}

String TrimLeft(const String& s) {
  size_t b = 0;
  while (b < s.size() && s[b] <= u' ') ++b;
  return s.substr(b);
}

String TrimRight(const String& s) {
  size_t e = s.size();
  while (e > 0 && s[e - 1] <= u' ') --e;
  return s.substr(0, e);
}

// Doubles each quote inside, so it's becomes 'it''s'.
String AnsiQuotedStr(const String& s, char16_t quote) {
  String r(1, quote);
  for (char16_t c : s) {
    r += c;
    if (c == quote) r += c;
  }
  r += quote;
  return r;
}

String QuotedStr(const String& s) { return AnsiQuotedStr(s, u'\''); }

String AnsiDequotedStr(const String& s, char16_t quote) {
  // Text that does not both start and end with the quote is returned unchanged.
  if (s.size() < 2 || s.front() != quote || s.back() != quote) return s;
  String r;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    r += s[i];
    // Collapses a doubled quote to one, but not when the second would be the closing quote;
    // "'a''b'" becomes a'b.
    if (s[i] == quote && i + 2 < s.size() && s[i + 1] == quote) ++i;
  }
  return r;
}

String StringReplace(const String& s, const String& oldPattern, const String& newPattern, TReplaceFlags flags) {
  // An empty pattern leaves the text unchanged.
  if (oldPattern.empty()) return s;
  // Matches on upper-cased copies but copies from the original `s`; positions agree because
  // AnsiUpperCase keeps the length.
  String hay = flags & rfIgnoreCase ? AnsiUpperCase(s) : s;
  String needle = flags & rfIgnoreCase ? AnsiUpperCase(oldPattern) : oldPattern;
  String result;
  size_t pos = 0;
  for (;;) {
    size_t found = hay.find(needle, pos);
    if (found == String::npos) break;
    result.append(s, pos, found - pos);
    result += newPattern;
    // The search resumes after the match, so replaced text is not scanned again; "aaa" with
    // pattern "aa" matches once.
    pos = found + needle.size();
    if (!(flags & rfReplaceAll)) break;
  }
  result.append(s, pos, String::npos);
  return result;
}

int Pos(const String& sub, const String& s, int offset) {
  // Offsets are 1-based, and so is the result. 0 means not found, an empty `sub`, or an offset
  // outside the string.
  if (sub.empty() || offset < 1 || size_t(offset) > s.size()) return 0;
  size_t p = s.find(sub, size_t(offset - 1));
  return p == String::npos ? 0 : int(p) + 1;
}

String Copy(const String& s, int index, int count) {
  if (index < 1) index = 1;
  // Index is 1-based, and a count past the end stops at the end: Copy("hello", 2, 3) is "ell".
  if (count <= 0 || size_t(index) > s.size()) return String();
  return s.substr(size_t(index - 1), size_t(count));
}

String StringOfChar(char16_t c, int count) { return count > 0 ? String(size_t(count), c) : String(); }

bool IsValidIdent(const String& ident, bool allowDots) {
  if (ident.empty()) return false;
  auto alpha = [](char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_'; };
  auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  // With dots allowed, each dot-separated segment must be a valid identifier, so "a.b" passes
  // while ".a", "a..b" and "a." fail.
  bool start = true;
  for (char16_t c : ident) {
    if (allowDots && c == u'.') {
      if (start) return false;
      start = true;
      continue;
    }
    if (start ? !alpha(c) : !(alpha(c) || digit(c))) return false;
    start = false;
  }
  return !start;
}

bool StartsStr(const String& prefix, const String& s) { return s.compare(0, prefix.size(), prefix) == 0; }

bool EndsStr(const String& suffix, const String& s) {
  return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool StartsText(const String& prefix, const String& s) {
  return s.size() >= prefix.size() && AnsiSameText(s.substr(0, prefix.size()), prefix);
}

bool EndsText(const String& suffix, const String& s) {
  return s.size() >= suffix.size() && AnsiSameText(s.substr(s.size() - suffix.size()), suffix);
}

// An empty `sub` is always contained.
bool ContainsText(const String& s, const String& sub) { return AnsiUpperCase(s).find(AnsiUpperCase(sub)) != String::npos; }

String ReverseString(const String& s) { return String(s.rbegin(), s.rend()); }

// A count of zero or less gives an empty string.
String DupeString(const String& s, int count) {
  String r;
  for (int i = 0; i < count; ++i) r += s;
  return r;
}

String LeftStr(const String& s, int count) { return count <= 0 ? String() : s.substr(0, size_t(count)); }

String RightStr(const String& s, int count) {
  if (count <= 0) return String();
  return size_t(count) >= s.size() ? s : s.substr(s.size() - size_t(count));
}

String MidStr(const String& s, int start, int count) { return Copy(s, start, count); }

String AdjustLineBreaks(const String& s) {
  String r;
  // CR, LF and CRLF all become CRLF: "a\rb\n" gives "a\r\nb\r\n".
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'\r') {
      r += u"\r\n";
      if (i + 1 < s.size() && s[i + 1] == u'\n') ++i;
    } else if (s[i] == u'\n') {
      r += u"\r\n";
    } else {
      r += s[i];
    }
  }
  return r;
}

std::vector<String> SplitString(const String& s, const String& delimiters) {
  std::vector<String> parts;
  size_t start = 0;
  // Each delimiter character splits, and adjacent ones give empty parts, so "a,,b" gives "a", "",
  // "b". Empty input gives one empty part.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || delimiters.find(s[i]) != String::npos) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// --- file names

String ExtractFilePath(const String& path) {
  // Keeps the trailing delimiter; a name without one gives an empty path.
  size_t p = path.rfind(PathDelim);
  return p == String::npos ? String() : path.substr(0, p + 1);
}

String ExtractFileDir(const String& path) {
  size_t p = path.rfind(PathDelim);
  if (p == String::npos) return String();
  // The root stays as the delimiter itself, so "/x" gives "/".
  if (p == 0) return String(1, PathDelim);
  return path.substr(0, p);
}

String ExtractFileName(const String& path) {
  size_t p = path.rfind(PathDelim);
  return p == String::npos ? path : path.substr(p + 1);
}

String ExtractFileExt(const String& path) {
  // Stops at the last '.' or '/', so a dot in a directory name does not count: "dir.d/file" has no
  // extension, and "a.tar.gz" gives ".gz".
  size_t p = path.find_last_of(u"./");
  if (p == String::npos || path[p] != u'.') return String();
  return path.substr(p);
}

String ChangeFileExt(const String& path, const String& ext) {
  size_t p = path.find_last_of(u"./");
  // `ext` includes its dot; a name without one gets `ext` appended.
  if (p == String::npos || path[p] != u'.') return path + ext;
  return path.substr(0, p) + ext;
}

String IncludeTrailingPathDelimiter(const String& path) {
  return !path.empty() && path.back() == PathDelim ? path : path + PathDelim;
}

String ExcludeTrailingPathDelimiter(const String& path) {
  // Leaves a lone delimiter, the root, alone.
  return path.size() > 1 && path.back() == PathDelim ? path.substr(0, path.size() - 1) : path;
}

String GetCurrentDir() {
  char buffer[PATH_MAX];
  // A failing getcwd gives an empty string.
  return ::getcwd(buffer, sizeof buffer) ? FromUtf8(buffer) : String();
}

String ExpandFileName(const String& path) {
  // Works on the text only; links are not resolved, and nothing is checked on disk. `full` is
  // never empty, since at least a delimiter is added.
  String full = !path.empty() && path[0] == PathDelim ? path : IncludeTrailingPathDelimiter(GetCurrentDir()) + path;
  // Fold "." and ".." segments.
  std::vector<String> parts;
  for (const String& part : SplitString(full, u"/")) {
    if (part.empty() || part == u".") continue;
    // ".." above the root stays at the root, so "/a/./b/../c/" gives "/a/c/" and "/../x" gives
    // "/x".
    if (part == u"..") {
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(part);
  }
  String result;
  for (const String& part : parts) result += u"/" + part;
  if (result.empty()) result = u"/";
  if (full.back() == PathDelim && result != u"/") result += PathDelim;
  return result;
}

bool FileExists(const String& path) {
  struct stat st {};
  // stat follows symbolic links, and anything that is not a directory counts as a file.
  return ::stat(ToUtf8(path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const String& path) {
  struct stat st {};
  return ::stat(ToUtf8(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Fails when the parent is missing; the 0755 mode is further reduced by the umask.
bool CreateDir(const String& path) { return ::mkdir(ToUtf8(path).c_str(), 0755) == 0; }

bool RemoveDir(const String& path) { return ::rmdir(ToUtf8(path).c_str()) == 0; }

bool ForceDirectories(const String& path) {
  String dir = ExcludeTrailingPathDelimiter(path);
  if (dir.empty()) return false;
  // Creates missing parents first, recursively; the parent != dir test stops at the top.
  if (DirectoryExists(dir)) return true;
  String parent = ExtractFileDir(dir);
  if (!parent.empty() && parent != dir && !ForceDirectories(parent)) return false;
  // A failed create still succeeds when the directory exists by then.
  return CreateDir(dir) || DirectoryExists(dir);
}

// Only non-directories are unlinked.
bool DeleteFile(const String& path) { return FileExists(path) && ::unlink(ToUtf8(path).c_str()) == 0; }

bool RenameFile(const String& oldName, const String& newName) {
  return std::rename(ToUtf8(oldName).c_str(), ToUtf8(newName).c_str()) == 0;
}

int64_t FileSize(const String& path) {
  struct stat st {};
  // Returns -1 for a missing path or a directory.
  if (::stat(ToUtf8(path).c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return -1;
  return int64_t(st.st_size);
}

namespace {
std::vector<String>& CommandLine() {
  // Allocated once and never freed, so it stays usable for calls made while statics are destroyed.
  static auto* args = new std::vector<String>();
  return *args;
}
}  // namespace

void SetCommandLine(int argc, const char* const* argv) {
  auto& args = CommandLine();
  args.clear();
  // Replaces any earlier list; null entries become empty strings.
  for (int i = 0; i < argc; ++i) args.push_back(FromUtf8(argv[i] ? argv[i] : ""));
}

String ParamStr(int index) {
  if (index == 0) {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the string is built from the returned length; on failure
    // argv[0] is used.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n > 0) return FromUtf8(std::string(buffer, size_t(n)));
    return CommandLine().empty() ? String() : CommandLine()[0];
  }
  auto& args = CommandLine();
  // Indexes outside the stored arguments give an empty string.
  return index > 0 && size_t(index) < args.size() ? args[size_t(index)] : String();
}

// Excludes the program name.
int ParamCount() { return CommandLine().empty() ? 0 : int(CommandLine().size()) - 1; }

String ProgramFolder() { return ExtractFilePath(ParamStr(0)); }

String GetEnvironmentVariable(const String& name) {
  // An unset variable and an empty one both give an empty string.
  const char* v = std::getenv(ToUtf8(name).c_str());
  return v ? FromUtf8(v) : String();
}

std::vector<uint8_t> ReadFileBytes(const String& path) {
  std::ifstream in(ToUtf8(path), std::ios::binary);
  // Directories are rejected explicitly. When errno is 0, the message uses ENOENT.
  if (!in || DirectoryExists(path))
    throw EFOpenError(u"Cannot open file \"" + path + u"\". " + FromUtf8(std::strerror(errno ? errno : ENOENT)));
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const String& path, const std::vector<uint8_t>& data) {
  std::ofstream out(ToUtf8(path), std::ios::binary | std::ios::trunc);
  // Opening truncates any existing file.
  if (!out) throw EFCreateError(u"Cannot create file \"" + path + u"\". " + FromUtf8(std::strerror(errno)));
  out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
  // Flushing before the state check lets buffered write failures raise EWriteError.
  out.flush();
  if (!out) throw EWriteError(u"Stream write error");
}

// --- arithmetic

int MulDiv(int number, int numerator, int denominator) {
  // A zero denominator gives -1. The product is taken in 64 bits, and the quotient rounds half
  // away from zero: MulDiv(5, 1, 2) is 3 and MulDiv(-5, 1, 2) is -3.
  if (denominator == 0) return -1;
  int64_t prod = int64_t(number) * numerator;
  int64_t half = (denominator < 0 ? -int64_t(denominator) : int64_t(denominator)) / 2;
  bool negative = (prod < 0) != (denominator < 0);
  int64_t absProd = prod < 0 ? -prod : prod;
  int64_t absDen = denominator < 0 ? -int64_t(denominator) : int64_t(denominator);
  int64_t q = (absProd + half) / absDen;
  int64_t r = negative ? -q : q;
  // A quotient outside int also gives -1.
  if (r > INT_MAX || r < INT_MIN) return -1;
  return int(r);
}

}  // namespace qx
