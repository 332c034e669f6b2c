// Writing components as object text.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/vcl/ColorNames.h"
#include "platform/vcl/ObjectText.h"

namespace qx {

namespace detail {

// Floats: fixed notation with 18 decimals built from the shortest digits that
// read back to the same double ("0.500000000000000000"); scientific
// ("1.5E20", "2.5E-21") where fixed notation would need more than 18 decimals
// or 16 integer digits.
String FloatToObjectText(double value) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value < 0 ? u"-INF" : u"INF";
  if (value == 0) return u"0.000000000000000000";
  char buffer[64];
  // Scientific form gives the shortest digits that read back to the same double. For 0.5 that is
  // "5e-01": digits "5", exponent -1.
  auto r = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  std::string sci(buffer, r.ptr);
  size_t e = sci.find('e');
  std::string digits;
  for (size_t i = 0; i < e; ++i)
    if (sci[i] != '.') digits += sci[i];
  int exponent = std::atoi(sci.c_str() + e + 1);
  String sign = value < 0 ? u"-" : u"";
  // The count of digits after the point in fixed form. For 1.25 the digits are "125" with exponent
  // 0, which needs 2 decimals.
  int decimalsNeeded = std::max(0, int(digits.size()) - 1 - exponent);
  if (exponent >= 16 || decimalsNeeded > 18) {
    String mant = FromUtf8(digits.substr(0, 1));
    if (digits.size() > 1) mant += u"." + FromUtf8(digits.substr(1));
    return sign + mant + u"E" + IntToStr(exponent);
  }
  String intPart, frac;
  // Pads with zeros past the last digit. For 1200 the digits are "12" with exponent 3, giving
  // "1200".
  for (int pos = 0; pos <= exponent; ++pos) intPart += pos < int(digits.size()) ? char16_t(digits[size_t(pos)]) : u'0';
  if (intPart.empty()) intPart = u"0";
  for (int k = 1; k <= 18; ++k) {
    int pos = exponent + k;
    // For 0.5 the first decimal takes digit 0, "5", and the other 17 are zeros.
    frac += pos >= 0 && pos < int(digits.size()) ? char16_t(digits[size_t(pos)]) : u'0';
  }
  return sign + intPart + u"." + frac;
}

namespace {

// Strings break after 64 characters of quoted runs and codes, binary data after 32 bytes (64 hex
// digits), and nested property objects stop at 16 levels.
constexpr int kLineLength = 64;
constexpr int kBytesPerLine = 32;
constexpr int kMaxPersistentDepth = 16;

// Builds the text in FOut. FRoot decides which children GetChildren reports and how references are
// named.
class TWriter {
 public:
  explicit TWriter(TComponent* root) : FRoot(root) {}

  // Moves the text out, so each writer produces one result.
  String Run() {
    WriteObject(FRoot, 0);
    return std::move(FOut);
  }

  void WriteBody(TPersistent* instance, int level) { WriteProperties(instance, String(), level, 0); }
  String Take() { return std::move(FOut); }

  static String ValueText(TObject* instance, const TPropInfo& p, TComponent* root) {
    TWriter w(root);
    w.WriteValue(instance, p, 0);
    return std::move(w.FOut);
  }

 private:
  // Two spaces per level.
  void Indent(int level) { FOut.append(size_t(level) * 2, u' '); }
  void NewLine(int level) {
    FOut += u'\n';
    Indent(level);
  }

  void WriteObject(TComponent* comp, int level) {
    // The previous flag is restored at the end, so a component already being written keeps
    // csWriting.
    bool wasWriting = comp->ComponentState().Contains(csWriting);
    comp->SetComponentStateFlag(csWriting, true);
    Indent(level);
    FOut += u"object ";
    if (!comp->Name().empty()) FOut += comp->Name() + u": ";
    FOut += comp->ClassName();
    FOut += u'\n';
    WriteProperties(comp, String(), level + 1, 0);
    std::vector<TComponent*> children;
    // Children are collected before any of them is written, so no writing happens while
    // GetChildren enumerates.
    comp->GetChildren([&](TComponent* child) { children.push_back(child); }, FRoot);
    for (TComponent* child : children)
      if (child != comp && IsLiveObject(child)) WriteObject(child, level + 1);
    Indent(level);
    FOut += u"end\n";
    comp->SetComponentStateFlag(csWriting, wasWriting);
  }

  static bool ShouldWrite(TObject* obj, const TPropInfo& p) {
    // Properties that cannot be written or are not stored are skipped. For scalar kinds, default
    // values are skipped too.
    if (!p.Writable() || !p.IsStored(obj)) return false;
    switch (p.Kind) {
      case TPropKind::Class:
        return true;  // decided by the nested object
      case TPropKind::Binary:
        return !p.GetBinary(obj).empty();
      case TPropKind::Event: {
        auto* persistent = dynamic_cast<TPersistent*>(obj);
        // A handler assigned without a recorded name is not written, since only the name can go
        // into the text.
        return persistent && p.EventAssigned(obj) && !persistent->EventHandlerName(p.Name).empty();
      }
      case TPropKind::Component:
        return p.GetObject(obj) != nullptr;
      default:
        return !p.IsDefault(obj);
    }
  }

  void WriteProperties(TObject* obj, const String& prefix, int level, int depth) {
    TClass cls = obj->ClassType();
    if (!cls || depth > kMaxPersistentDepth) return;
    for (const TPropInfo* p : cls->Properties()) {
      if (!ShouldWrite(obj, *p)) continue;
      if (p->Kind == TPropKind::Class) {
        WriteNested(obj, *p, prefix, level, depth);
        continue;
      }
      // A reference to an unnamed target is left out entirely, with no "nil" written.
      if (p->Kind == TPropKind::Component && ReferenceName(p->GetObject(obj)).empty()) continue;
      Indent(level);
      FOut += prefix + p->Name + u" = ";
      WriteValue(obj, *p, level);
      FOut += u'\n';
    }
  }

  void WriteNested(TObject* obj, const TPropInfo& p, const String& prefix, int level, int depth) {
    TObject* nested = p.GetObject(obj);
    // A nested component gets no dotted properties. Neither does a property returning its owner,
    // which would recurse without end.
    if (!nested || nested == obj || dynamic_cast<TComponent*>(nested)) return;
    if (auto* strings = dynamic_cast<TStrings*>(nested)) {
      // Empty lists and collections are not written, so reading leaves them as they are.
      if (strings->Count() == 0) return;
      Indent(level);
      // ".Strings" matches the path the reader expects for a list.
      FOut += prefix + p.Name + u".Strings = (";
      for (int i = 0; i < strings->Count(); ++i) {
        NewLine(level + 1);
        WriteString(strings->Strings(i), level + 1);
      }
      FOut += u")\n";
      return;
    }
    if (auto* collection = dynamic_cast<TCollection*>(nested)) {
      if (collection->Count() == 0) return;
      Indent(level);
      FOut += prefix + p.Name + u" = <";
      for (int i = 0; i < collection->Count(); ++i) {
        NewLine(level + 1);
        FOut += u"item\n";
        WriteProperties(collection->Items(i), String(), level + 2, depth + 1);
        Indent(level + 1);
        FOut += u"end";
      }
      FOut += u">\n";
      return;
    }
    // Other objects are flattened into dotted names such as "Font.Color = clRed".
    WriteProperties(nested, prefix + p.Name + u".", level, depth + 1);
  }

  String ReferenceName(TObject* target) const {
    auto* comp = dynamic_cast<TComponent*>(target);
    if (!comp || comp->Name().empty()) return String();
    // Root, root-owned, ownerless and components whose owner has no name are written by name
    // alone. Otherwise "Owner.Name" is written, which the reader splits at the dot.
    if (comp == FRoot || comp->Owner() == FRoot || !comp->Owner() || comp->Owner()->Name().empty())
      return comp->Name();
    return comp->Owner()->Name() + u"." + comp->Name();
  }

  void WriteValue(TObject* obj, const TPropInfo& p, int level) {
    switch (p.Kind) {
      case TPropKind::Integer:
      case TPropKind::Int64: {
        const int64_t v = p.GetOrd(obj);
        // A value equal to one of the named constants is written as the first such name.
        auto named = std::find_if(p.IntConsts.begin(), p.IntConsts.end(), [v](const auto& c) { return c.second == v; });
        FOut += named != p.IntConsts.end() ? named->first : IntToStr(v);
        break;
      }
      case TPropKind::Boolean:
        FOut += p.GetOrd(obj) ? u"True" : u"False";
        break;
      case TPropKind::Enumeration: {
        int64_t v = p.GetOrd(obj);
        // An ordinal outside the names is written as a number.
        FOut += v >= 0 && v < int64_t(p.EnumNames.size()) ? p.EnumNames[size_t(v)] : IntToStr(v);
        break;
      }
      case TPropKind::Set: {
        uint64_t bits = uint64_t(p.GetOrd(obj));
        FOut += u'[';
        bool first = true;
        // Bits beyond the name list or past 63 are dropped. Bits 5 with names a, b and c give "[a,
        // c]".
        for (size_t i = 0; i < p.EnumNames.size() && i < 64; ++i) {
          if (!(bits & (uint64_t(1) << i))) continue;
          if (!first) FOut += u", ";
          FOut += p.EnumNames[i];
          first = false;
        }
        FOut += u']';
        break;
      }
      case TPropKind::Color: {
        String ident;
        TColor c = TColor(p.GetOrd(obj));
        FOut += ColorToIdent(c, ident) ? ident : IntToStr(c);
        break;
      }
      case TPropKind::Cursor: {
        String ident;
        int c = int(p.GetOrd(obj));
        FOut += CursorToIdent(c, ident) ? ident : IntToStr(c);
        break;
      }
      case TPropKind::String:
        WriteString(p.GetStr(obj), level);
        break;
      case TPropKind::Float:
        FOut += FloatToObjectText(p.GetFloat(obj));
        break;
      case TPropKind::Binary:
        WriteBinary(p.GetBinary(obj), level);
        break;
      case TPropKind::Component:
        // GetPropValueText can reach this with no target, so "nil" is still written here.
        FOut += p.GetObject(obj) ? ReferenceName(p.GetObject(obj)) : String(u"nil");
        break;
      case TPropKind::Event:
        // Writes the recorded handler name, not the handler itself.
        if (auto* persistent = dynamic_cast<TPersistent*>(obj)) FOut += persistent->EventHandlerName(p.Name);
        break;
      case TPropKind::Class:
        break;
    }
  }

  // 'printable'#13#10'text' runs; a string longer than a line starts on the
  // next line and continues with " +" line breaks every 64 characters.
  void WriteString(const String& s, int level) {
    if (s.empty()) {
      FOut += u"''";
      return;
    }
    size_t n = s.size();
    int inner = level + 1;
    if (n > size_t(kLineLength)) NewLine(inner);
    size_t i = 0, k = 0;
    // Quotes, control characters and code units of 127 or more go out as #codes. "a'b" becomes
    // 'a'#39'b'.
    auto plain = [](char16_t c) { return c >= u' ' && c != u'\'' && c < 127; };
    do {
      bool lineBreak = false;
      if (plain(s[i])) {
        size_t j = i;
        do {
          ++i;
        } while (i < n && plain(s[i]) && i - k < size_t(kLineLength));
        // k marks where the current line's content began, so a break follows once 64 characters
        // have gone out since then.
        if (i - k >= size_t(kLineLength)) lineBreak = true;
        FOut += u'\'';
        FOut.append(s, j, i - j);
        FOut += u'\'';
      } else {
        FOut += u'#';
        FOut += IntToStr(s[i]);
        ++i;
        if (i - k >= size_t(kLineLength)) lineBreak = true;
      }
      // No " +" after the last piece.
      if (lineBreak && i < n) {
        FOut += u" +";
        NewLine(inner);
        k = i;
      }
    } while (i < n);
  }

  void WriteBinary(const std::vector<uint8_t>& bytes, int level) {
    static const char16_t hex[] = u"0123456789ABCDEF";
    FOut += u'{';
    for (size_t i = 0; i < bytes.size(); ++i) {
      // The opening brace stays on the property line. Hex lines start one level deeper.
      if (i % kBytesPerLine == 0) NewLine(level + 1);
      FOut += hex[bytes[i] >> 4];
      FOut += hex[bytes[i] & 15];
    }
    FOut += u'}';
  }

  TComponent* FRoot;
  String FOut;
};

}  // namespace
}  // namespace detail

String ComponentToObjectText(TComponent* root) {
  // A null root is rejected.
  if (!root) throw EWriteError(u"No component to write");
  return detail::TWriter(root).Run();
}

String PersistentToObjectText(TPersistent* instance, TComponent* root, int indent) {
  detail::TWriter w(root);
  // Writes only the properties, at the given indent, with no object/end wrapper. root decides how
  // references are named.
  w.WriteBody(instance, indent);
  return w.Take();
}

String GetPropValueText(TObject* instance, const String& name) {
  const TPropInfo* p = GetPropInfo(instance, name);
  // Walk to the object that holds the last part of a dotted name.
  TObject* holder = instance;
  String rest = name;
  // Walks "Font.Color" to the Font object by taking one dotted head per step, until the holder
  // knows the rest as a property.
  while (holder && holder->ClassType() && !holder->ClassType()->FindProperty(rest)) {
    size_t dot = rest.find(u'.');
    if (dot == String::npos) break;
    const TPropInfo* head = holder->ClassType()->FindProperty(rest.substr(0, dot));
    holder = head ? head->GetObject(holder) : nullptr;
    rest = rest.substr(dot + 1);
  }
  // A missing or empty head leaves no holder.
  if (!holder) throw EPropertyError(u"Property " + name + u" does not exist");
  return detail::TWriter::ValueText(holder, *p, dynamic_cast<TComponent*>(instance));
}

void WriteComponentResFile(const String& fileName, TComponent* root) {
  // Written as UTF-8 without a byte order mark. The reader accepts files with or without one.
  std::string utf8 = ToUtf8(ComponentToObjectText(root));
  WriteFileBytes(fileName, std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

}  // namespace qx
