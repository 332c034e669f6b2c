// The settings file format.
//
//   qxskin-settings 1
//   key "Software" "QxSkin"
//   sz "InstallDir" "/opt/app \"x\"\n"
//   dword "Count" 42
//
// The first line names the format. A `key` line names a key by its path, one
// quoted string per level (none: the root); the `sz` and `dword` lines after
// it are its values. Strings are UTF-8 between double quotes; a backslash
// escapes `\\`, `\"`, `\n`, `\r`, `\t` and `\u{hex}` (any UTF-16 unit or code
// point, so even lone surrogates survive). Control characters never appear raw.
// Lines starting with `#` and empty lines are ignored.
#include <algorithm>
#include <cstdio>

#include "platform/gfx/Unicode.h"
#include "platform/win/SettingsStore.h"

namespace qx::detail {

namespace {

// The first line, with any trailing CR removed, must equal this exactly; SerializeSettings writes
// it the same way.
constexpr std::string_view kHeader = "qxskin-settings 1";
// Checked only while parsing; writing does not limit depth.
constexpr size_t kMaxDepth = 512;

// Only ASCII letters fold, so names that differ in any other UTF-16 unit never match.
char16_t FoldAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; }

// Every parse error throws with its 1-based line number.
[[noreturn]] void Fail(int line, const std::string& what) {
  throw ESettingsError("line " + std::to_string(line) + ": " + what);
}

// Splits one line into tokens separated by spaces only; a tab is neither a separator nor allowed
// raw inside a string.
class TLineParser {
 public:
  TLineParser(std::string_view text, int line) : FText(text), FLine(line) {}

  // Skipping spaces first lets a line end in trailing spaces.
  bool AtEnd() {
    SkipSpaces();
    return FPos >= FText.size();
  }

  // Returns an empty view at the end of the line.
  std::string_view Word() {
    SkipSpaces();
    const size_t start = FPos;
    while (FPos < FText.size() && FText[FPos] != ' ') ++FPos;
    return FText.substr(start, FPos - start);
  }

  uint32_t Number() {
    const std::string_view w = Word();
    // Only decimal digits are accepted, no sign; leading zeros are allowed, so "0042" reads as 42.
    if (w.empty() || w.size() > 10 || !std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
      Fail(FLine, "a number from 0 to 4294967295 was expected");
    // Ten digits reach 9999999999, beyond 32 bits, so the sum is built in 64 bits before the range
    // check.
    uint64_t v = 0;
    for (char c : w) v = v * 10 + uint64_t(c - '0');
    if (v > 0xFFFFFFFFu) Fail(FLine, "a number from 0 to 4294967295 was expected");
    return uint32_t(v);
  }

  String Quoted() {
    SkipSpaces();
    if (FPos >= FText.size() || FText[FPos] != '"') Fail(FLine, "a quoted string was expected");
    ++FPos;
    String out;
    for (;;) {
      if (FPos >= FText.size()) Fail(FLine, "the string is not closed");
      // Read as unsigned so UTF-8 lead bytes of 0x80 and above pass the control check and reach
      // the decoder.
      const unsigned char c = static_cast<unsigned char>(FText[FPos]);
      if (c == '"') {
        ++FPos;
        break;
      }
      if (c == '\\') {
        Escape(out);
        continue;
      }
      if (c < 0x20 || c == 0x7F) Fail(FLine, "a control character must be escaped");
      const TUtf8Decoded d = DecodeUtf8(FText, FPos);
      if (!d.Valid) Fail(FLine, "the text is not UTF-8");
      AppendUtf16(out, d.CodePoint);
      FPos += d.Length;
    }
    // A string must end the line or be followed by a space, so "a""b" is rejected.
    if (FPos < FText.size() && FText[FPos] != ' ') Fail(FLine, "a space must follow a string");
    return out;
  }

 private:
  void SkipSpaces() {
    while (FPos < FText.size() && FText[FPos] == ' ') ++FPos;
  }

  void Escape(String& out) {
    ++FPos;  // the backslash
    if (FPos >= FText.size()) Fail(FLine, "an escape is cut short");
    const char c = FText[FPos++];
    switch (c) {
      case '\\': out += u'\\'; return;
      case '"': out += u'"'; return;
      case 'n': out += u'\n'; return;
      case 'r': out += u'\r'; return;
      case 't': out += u'\t'; return;
      case 'u': break;
      default: Fail(FLine, "unknown escape");
    }
    if (FPos >= FText.size() || FText[FPos] != '{') Fail(FLine, "\\u must be followed by {hex}");
    ++FPos;
    uint32_t cp = 0;
    int digits = 0;
    while (FPos < FText.size() && FText[FPos] != '}') {
      const char h = FText[FPos++];
      int v = -1;
      if (h >= '0' && h <= '9') v = h - '0';
      if (h >= 'a' && h <= 'f') v = h - 'a' + 10;
      if (h >= 'A' && h <= 'F') v = h - 'A' + 10;
      // At most six hex digits keep the value within 32 bits for the range check after the loop.
      if (v < 0 || ++digits > 6) Fail(FLine, "bad \\u{hex} escape");
      cp = cp * 16 + uint32_t(v);
    }
    if (FPos >= FText.size() || digits == 0 || cp > 0x10FFFF) Fail(FLine, "bad \\u{hex} escape");
    ++FPos;  // '}'
    AppendUtf16(out, cp);  // a surrogate escape stays one unit
  }

  std::string_view FText;
  int FLine;
  size_t FPos = 0;
};

void WriteQuoted(std::string& out, const String& s) {
  out += '"';
  for (size_t i = 0; i < s.size(); ++i) {
    size_t units;
    // Walks by code points; a lone surrogate comes back as itself, one unit long, and is escaped
    // below so it survives reading back.
    const char32_t cp = CodePointAt(s, i, &units);
    // Moves past the extra unit of a surrogate pair; the loop's own increment steps over the last
    // one.
    i += units - 1;
    char buf[16];
    switch (cp) {
      case u'\\': out += "\\\\"; continue;
      case u'"': out += "\\\""; continue;
      case u'\n': out += "\\n"; continue;
      case u'\r': out += "\\r"; continue;
      case u'\t': out += "\\t"; continue;
      default: break;
    }
    if (cp < 0x20 || cp == 0x7F || IsSurrogate(cp)) {
      // Hex digits are written in upper case; Escape reads either case.
      std::snprintf(buf, sizeof(buf), "\\u{%X}", unsigned(cp));
      out += buf;
    } else {
      AppendUtf8(out, cp);
    }
  }
  out += '"';
}

void WriteKey(std::string& out, const TSettingsKey& key, std::vector<const String*>& path) {
  // The root writes no key line when it has no values, but every subkey does, so empty subkeys
  // survive a rewrite.
  if (!path.empty() || !key.Values.empty()) {
    out += "key";
    for (const String* name : path) {
      out += ' ';
      WriteQuoted(out, *name);
    }
    out += '\n';
  }
  for (const TSettingsValue& v : key.Values) {
    out += v.Kind == TSettingsValue::Sz ? "sz " : "dword ";
    WriteQuoted(out, v.Name);
    out += ' ';
    if (v.Kind == TSettingsValue::Sz)
      WriteQuoted(out, v.Text);
    else
      out += std::to_string(v.Number);
    out += '\n';
  }
  // Depth-first, each key line names the full path from the root, matching the parser's reset to
  // the root on every key line; the path holds only pointers to the names.
  for (const auto& sub : key.SubKeys) {
    path.push_back(&sub->Name);
    WriteKey(out, *sub, path);
    path.pop_back();
  }
}

}  // namespace

bool SameName(const String& a, const String& b) {
  // Lengths are compared in UTF-16 units, which folding never changes.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

TSettingsKey* TSettingsKey::FindSubKey(const String& name) const {
  for (const auto& k : SubKeys)
    if (SameName(k->Name, name)) return k.get();
  return nullptr;
}

TSettingsKey* TSettingsKey::AddSubKey(const String& name) {
  // A name already present in any ASCII case returns the existing key, keeping its spelling, so
  // repeated key lines merge.
  if (TSettingsKey* k = FindSubKey(name)) return k;
  auto key = std::make_unique<TSettingsKey>();
  key->Name = name;
  SubKeys.push_back(std::move(key));
  return SubKeys.back().get();
}

bool TSettingsKey::RemoveSubKey(const String& name) {
  auto it = std::find_if(SubKeys.begin(), SubKeys.end(), [&](const auto& k) { return SameName(k->Name, name); });
  if (it == SubKeys.end()) return false;
  SubKeys.erase(it);
  return true;
}

TSettingsValue* TSettingsKey::FindValue(const String& name) {
  for (TSettingsValue& v : Values)
    if (SameName(v.Name, name)) return &v;
  return nullptr;
}

const TSettingsValue* TSettingsKey::FindValue(const String& name) const {
  // The const overload reuses the non-const search; the value found is not changed.
  return const_cast<TSettingsKey*>(this)->FindValue(name);
}

bool TSettingsKey::RemoveValue(const String& name) {
  auto it = std::find_if(Values.begin(), Values.end(), [&](const auto& v) { return SameName(v.Name, name); });
  if (it == Values.end()) return false;
  Values.erase(it);
  return true;
}

std::unique_ptr<TSettingsKey> ParseSettings(std::string_view text) {
  auto root = std::make_unique<TSettingsKey>();
  TSettingsKey* current = root.get();
  int lineNo = 0;
  bool sawHeader = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    // A final line without a newline is still read; a trailing newline adds no extra line.
    pos = end + 1;
    ++lineNo;
    // CRLF files read the same as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!sawHeader) {
      if (line != kHeader) Fail(lineNo, "not a settings file (\"qxskin-settings 1\" expected)");
      sawHeader = true;
      continue;
    }
    // A comment must start in the first column; a line of spaces then '#' reaches the parser and
    // fails as unknown.
    if (line.empty() || line.front() == '#') continue;
    TLineParser p(line, lineNo);
    const std::string_view word = p.Word();
    if (word == "key") {
      // Each key line starts again from the root; a bare key line returns to the root.
      current = root.get();
      size_t depth = 0;
      while (!p.AtEnd()) {
        const String name = p.Quoted();
        if (name.empty()) Fail(lineNo, "a key name is empty");
        // Key names may not hold a backslash.
        if (name.find(u'\\') != String::npos) Fail(lineNo, "a key name holds a backslash");
        if (++depth > kMaxDepth) Fail(lineNo, "keys are nested too deeply");
        current = current->AddSubKey(name);
      }
    } else if (word == "sz" || word == "dword") {
      TSettingsValue v;
      v.Name = p.Quoted();
      if (word == "sz") {
        v.Kind = TSettingsValue::Sz;
        v.Text = p.Quoted();
      } else {
        v.Kind = TSettingsValue::Dword;
        v.Number = p.Number();
      }
      if (!p.AtEnd()) Fail(lineNo, "unexpected text after the value");
      // A repeated value name in the same key replaces the earlier one in place, name spelling
      // included, so the last line wins.
      if (TSettingsValue* old = current->FindValue(v.Name))
        *old = std::move(v);
      else
        current->Values.push_back(std::move(v));
    } else {
      Fail(lineNo, "unknown line");
    }
  }
  if (!sawHeader && !text.empty()) Fail(1, "not a settings file");
  // Empty text gives an empty root without error.
  return root;
}

std::string SerializeSettings(const TSettingsKey& root) {
  // The output always ends with a newline, since the header and every line written carry one.
  std::string out(kHeader);
  out += '\n';
  std::vector<const String*> path;
  WriteKey(out, root, path);
  return out;
}

}  // namespace qx::detail
