// The theme file's format: reading a Config.xml text into values, each taken
// or refused with a reason, and writing values in the fixed element order
// (pugixml).
#include <cstdio>
#include <cstring>

#include <pugixml.hpp>

#include "forms/uQxSkinRes.h"
#include "forms/uQxSkinResFile.h"

namespace qx {

// Example: "leaf.jpg" passes, while "a/b", "a\b", "..", "" and names holding a tab or DEL do not.
// Spaces and non-ASCII letters pass.
bool IsQxSkinPictureName(const String& name) {
  if (name.empty() || name == u"." || name == u"..") return false;
  for (char16_t c : name)
    if (c == u'/' || c == u'\\' || c < 0x20 || c == 0x7F) return false;
  return true;
}

namespace detail {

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

// 1-based line of a byte offset.
int LineOf(std::string_view text, ptrdiff_t offset) {
  // A negative offset, which pugixml's offset_debug gives when no position is known, yields 0, and
  // Where then leaves out the line.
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
  // Example: "a\tb" shows as 'a\x09b', and a 50-byte value shows its first 40 bytes followed by
  // "...".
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
    // The bound lets magnitude reach 2^63 at most. "-9223372036854775808" fits as INT64_MIN, while
    // the same digits without '-' fail at the check below.
    if (magnitude > (uint64_t(INT64_MAX) + 1 - uint64_t(c - '0')) / 10) return false;
    magnitude = magnitude * 10 + uint64_t(c - '0');
  }
  if (!negative && magnitude > uint64_t(INT64_MAX)) return false;
  // Negating in unsigned arithmetic avoids signed overflow in the INT64_MIN case.
  value = negative ? int64_t(0 - magnitude) : int64_t(magnitude);
  return true;
}

TQxThemeInt ReadInt(std::string_view text, const pugi::xml_node& form, const char* name, int64_t low, int64_t high) {
  TQxThemeInt result;
  const pugi::xml_node node = form.child(name);
  // A missing element reports no line, since there is no node to locate. Value stays 0 whenever
  // Problem is set.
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

}  // namespace

TQxThemeRead ParseQxTheme(std::string_view text, const std::string& name) {
  TQxThemeRead r;
  // Outcome starts as Damaged, so every early return below reports a text that is not a theme
  // file. Only once the Form element is found does it become Read.
  r.Outcome = TQxThemeRead::Damaged;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(),
                                                        pugi::parse_default | pugi::parse_ws_pcdata_single);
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
  // Each child() of a missing node is itself empty, so one test covers a break anywhere along the
  // path.
  const pugi::xml_node form = root.child("Config").child("Custom").child("Form");
  if (!form) {
    r.Error = name + ": " + Where(text, root) + "no element QxSkinRes/Config/Custom/Form";
    return r;
  }
  // From here on, a bad element only gives that element a Problem; the file itself still counts as
  // a theme file.
  r.Outcome = TQxThemeRead::Read;
  TQxThemeValues& v = r.Values;
  constexpr int64_t kInt32Min = INT32_MIN, kInt32Max = INT32_MAX;
  v.Style = ReadInt(text, form, kStyle, 0, 1);
  if (const pugi::xml_node bg = form.child(kFormBg); !bg) {
    v.FormBgProblem = std::string(kFormBg) + " is missing";
  } else {
    const std::string value = bg.text().get();
    // An empty FormBg is taken as it is. A non-empty one must be a plain name of at most 255 UTF-8
    // bytes.
    if (!value.empty() && (value.size() > kMaxPictureName || !IsQxSkinPictureName(FromUtf8(value))))
      v.FormBgProblem = Where(text, bg) + kFormBg + ": " + Shown(value) + " is not a plain file name";
    else
      v.FormBg = value;
  }
  // The 32-bit ranges match the int and int32_t casts that the loader applies to these values.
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
  // The declaration names UTF-8, matching the encoding passed to save below.
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  pugi::xml_node form = doc.append_child("QxSkinRes").append_child("Config").append_child("Custom").append_child("Form");
  // Only Value is written; the Problem fields play no part.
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
  // TStringWriter collects pugixml's output in memory, indented by two spaces, and the caller
  // decides where the text goes.
  doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return writer.Text;
}

}  // namespace detail
}  // namespace qx
