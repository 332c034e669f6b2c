// Structure-aware object-text fuzzing. The fuzz bytes choose a tree of
// registered classes (random nesting, properties of every kind with values at
// the edges, references between the objects), written as object text and
// read; then a second text of `inherited` blocks that reach into the tree
// (moving objects anywhere, also into their own children) and add objects is
// read into the same root, as an inherited form is. Whatever reads must
// write, read and write again to the same text, show and free cleanly; bad
// input ends in a library exception.
//
// QX_FUZZ_VERBOSE=1 prints the texts read. QX_FUZZ_WRITE_DICT=FILE writes the libFuzzer dictionary of the text target
// (keywords, registered class, property and value names) and exits.
#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fuzz/fuzz_objecttext_support.h"
#include "platform/vcl/ColorNames.h"

namespace qx::fuzz {
namespace {

// --- what the registry says about each class that can be made

struct TPropEntry {
  String Path;  // "Left", "Font.Style", "Lines" (strings), "Items" (collection)
  const TPropInfo* Info = nullptr;
  enum TShape { Plain, Strings, Collection } Shape = Plain;
  std::vector<TPropEntry> ItemProps;  // a collection's item properties
};

struct TClassEntry {
  String Name;
  bool IsMenu = false;
  bool IsMenuItem = false;
  std::vector<TPropEntry> Props;
};

// Plain writable properties go in under their dotted path; class-kind properties are judged by the
// object the live instance holds: a TStrings becomes a Strings entry, a TCollection a Collection
// entry, and any other object is walked with "Name." added to the prefix, e.g. Font at depth 0
// gives "Font.Style" at depth 1.
void CollectProps(TObject* instance, TClass cls, const String& prefix, int depth, std::vector<TPropEntry>& out) {
  // Stopping past depth 2 keeps paths at most three levels deep and ends any loop of objects that
  // hold each other.
  if (!cls || depth > 2) return;
  for (const TPropInfo* p : cls->Properties()) {
    if (p->Kind != TPropKind::Class) {
      if (p->Writable()) out.push_back({prefix + p->Name, p, TPropEntry::Plain, {}});
      continue;
    }
    // With no instance nothing is known of the held object, so class-kind properties are skipped.
    TObject* nested = instance ? p->GetObject(instance) : nullptr;
    if (dynamic_cast<TStrings*>(nested)) {
      out.push_back({prefix + p->Name, p, TPropEntry::Strings, {}});
    } else if (auto* collection = dynamic_cast<TCollection*>(nested)) {
      TPropEntry entry{prefix + p->Name, p, TPropEntry::Collection, {}};
      // A throwaway item is added only to learn the item class's properties and is deleted at
      // once; if Add gives null the entry still goes in, with no item properties.
      if (TCollectionItem* item = collection->Add()) {
        CollectProps(item, item->ClassType(), String(), depth + 1, entry.ItemProps);
        delete item;
      }
      out.push_back(std::move(entry));
    } else if (nested) {
      CollectProps(nested, nested->ClassType(), prefix + p->Name + u".", depth + 1, out);
    }
  }
}

// Built once, on the first call; Env() comes first so that every class is registered and the
// headless backend is set before any prototype is made.
const std::vector<TClassEntry>& Classes() {
  static const std::vector<TClassEntry> classes = [] {
    Env();
    std::vector<TClassEntry> list;
    for (TClass cls : RegisteredClasses()) {
      if (!cls->CreateComponent) continue;
      // Each class is made once with no owner to read its properties, and freed when the loop
      // iteration ends.
      std::unique_ptr<TComponent> prototype(cls->CreateComponent(nullptr));
      TClassEntry entry;
      entry.Name = cls->Name;
      entry.IsMenu = cls->InheritsFrom(u"TMenu");
      entry.IsMenuItem = cls->InheritsFrom(u"TMenuItem");
      CollectProps(prototype.get(), cls, String(), 0, entry.Props);
      list.push_back(std::move(entry));
    }
    return list;
  }();
  return classes;
}

// --- writing object text from the fuzz bytes

class TTreeText {
 public:
  // The provider is held by reference and must outlive the object; Ancestor must run before
  // Descendant, which uses the root class and names it records.
  explicit TTreeText(FuzzedDataProvider& in) : FIn(in) {}

  // "object Root: TClass ... end" with a random tree below.
  String Ancestor() {
    // The root is picked with no parent, so the menu bias never applies to it.
    const TClassEntry& root = PickClass(nullptr);
    FRootClass = root.Name;
    // FNames[0] is always "Root"; it can be referenced but is never the target of an inherited
    // block.
    FNames.push_back(u"Root");
    String text = u"object Root: " + root.Name + u"\n";
    Body(root, 1, text);
    return text + u"end\n";
  }

  // "inherited Root: TClass" with blocks that update, move and add objects.
  String Descendant() {
    const TClassEntry* root = Find(FRootClass);
    // One time in ten the second text opens with "object" instead of "inherited", so a plain block
    // is read over the existing root.
    String text = (FIn.ConsumeIntegralInRange(0, 9) == 0 ? u"object Root: " : u"inherited Root: ") + FRootClass + u"\n";
    // Set before Body so that Child may write inherited blocks and names made from here on no
    // longer count as names of the first text.
    FInherited = true;
    if (root) Body(*root, 1, text);
    return text + u"end\n";
  }

 private:
  // FObjects is never reset, so the cap counts objects of both texts together: a first text that
  // uses all 48 leaves the second with no children.
  static constexpr int kMaxObjects = 48;
  static constexpr int kMaxDepth = 12;

  const TClassEntry* Find(const String& name) const {
    for (const TClassEntry& c : Classes())
      if (c.Name == name) return &c;
    return nullptr;
  }

  // Under a menu or menu item, half the time a TMenuItem is chosen if registered; otherwise every
  // class is equally likely.
  const TClassEntry& PickClass(const TClassEntry* parent) {
    const auto& all = Classes();
    // Menus mostly hold items, as they do in real forms.
    if (parent && (parent->IsMenu || parent->IsMenuItem) && FIn.ConsumeBool())
      if (const TClassEntry* item = Find(u"TMenuItem")) return *item;
    return all[FIn.ConsumeIntegralInRange<size_t>(0, all.size() - 1)];
  }

  // Two spaces per level, e.g. depth 3 gives six spaces.
  static String Indent(int depth) { return String(size_t(depth) * 2, u' '); }

  void Body(const TClassEntry& cls, int depth, String& text) {
    // Properties are drawn with repetition, so one may be written more than once in a block.
    int props = FIn.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < props && !cls.Props.empty(); ++i)
      Property(cls.Props[FIn.ConsumeIntegralInRange<size_t>(0, cls.Props.size() - 1)], depth, text);
    int children = depth < kMaxDepth ? FIn.ConsumeIntegralInRange(0, 4) : 0;
    // Children are written only while depth is below 12 (the root body is depth 1), the object cap
    // allows and bytes remain.
    for (int i = 0; i < children && FObjects < kMaxObjects && FIn.remaining_bytes() > 0; ++i) Child(cls, depth, text);
  }

  // Inherited blocks count against the object cap too.
  void Child(const TClassEntry& parent, int depth, String& text) {
    ++FObjects;
    const String pad = Indent(depth);
    // An inherited block names an object of the first text, anywhere in the tree.
    if (FInherited && FAncestorNames > 1 && FIn.ConsumeBool()) {
      // The index range skips Root and names made in the second text, e.g. with Root, C1 and C2
      // from the first text only C1 or C2 can be picked.
      const String& name = FNames[FIn.ConsumeIntegralInRange<size_t>(1, FAncestorNames - 1)];
      const TClassEntry* cls = Find(FClassOf[name]);
      text += pad + u"inherited " + name + u": " + FClassOf[name] + u"\n";
      if (cls) Body(*cls, depth + 1, text);
      text += pad + u"end\n";
      return;
    }
    const TClassEntry& cls = PickClass(&parent);
    // Named from the count of names so far: with Root and C1 recorded, the next is "C2".
    String name = u"C" + IntToStr(int(FNames.size()));
    // One time in sixteen the object is nameless, and one time in sixteen it takes the last
    // recorded name (only when a name other than Root exists), giving a duplicate.
    switch (FIn.ConsumeIntegralInRange(0, 15)) {
      case 0: name.clear(); break;                                        // no name
      case 1: if (FNames.size() > 1) name = FNames.back(); break;        // a name taken already
      default: break;
    }
    // Empty and duplicate names are not recorded, so FNames has no repeats and FClassOf keeps the
    // first class given to a name.
    if (!name.empty() && !FClassOf.count(name)) {
      FNames.push_back(name);
      FClassOf[name] = cls.Name;
      if (!FInherited) FAncestorNames = FNames.size();
    }
    // One object in twenty uses the inline keyword.
    const char16_t* keyword = FIn.ConsumeIntegralInRange(0, 19) == 0 ? u"inline " : u"object ";
    text += pad + keyword + (name.empty() ? String() : name + u": ") + cls.Name + u"\n";
    Body(cls, depth + 1, text);
    text += pad + u"end\n";
  }

  void Property(const TPropEntry& p, int depth, String& text) {
    const String pad = Indent(depth);
    switch (p.Shape) {
      case TPropEntry::Strings: {
        // Written as "Lines.Strings = (", zero to four values each on its own line, then ")".
        text += pad + p.Path + u".Strings = (\n";
        int n = FIn.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < n; ++i) text += pad + u"  " + StringValue() + u"\n";
        text += pad + u"  )\n";
        return;
      }
      case TPropEntry::Collection: {
        // Written as "Items = <" then zero to three "item ... end" blocks, the item properties two
        // levels deeper; no items gives "Items = <>".
        text += pad + p.Path + u" = <";
        int n = FIn.ConsumeIntegralInRange(0, 3);
        for (int i = 0; i < n; ++i) {
          text += u"\n" + pad + u"  item\n";
          int props = FIn.ConsumeIntegralInRange(0, 3);
          for (int k = 0; k < props && !p.ItemProps.empty(); ++k)
            Property(p.ItemProps[FIn.ConsumeIntegralInRange<size_t>(0, p.ItemProps.size() - 1)], depth + 2, text);
          text += pad + u"  end";
        }
        text += u">\n";
        return;
      }
      case TPropEntry::Plain:
        text += pad + p.Path + u" = " + Value(*p.Info) + u"\n";
        return;
    }
  }

  // Half the time an edge value, some beyond 32 or 64 bits; otherwise -1000..5000, one in six of
  // those as eight hex digits of the low 32 bits, e.g. -1 gives "$FFFFFFFF".
  String Integer() {
    static const int64_t kEdges[] = {0,       1,       -1,       INT_MAX,  INT_MIN,   int64_t(1) << 28, -(int64_t(1) << 28),
                                     (1 << 28) + 1, UINT32_MAX, 65535, 2048, 99999999999, INT64_MAX, INT64_MIN};
    if (FIn.ConsumeBool()) return IntToStr(kEdges[FIn.ConsumeIntegralInRange<size_t>(0, std::size(kEdges) - 1)]);
    int64_t v = FIn.ConsumeIntegralInRange<int64_t>(-1000, 5000);
    return FIn.ConsumeIntegralInRange(0, 5) == 0 ? u"$" + IntToHex(v & 0xFFFFFFFF, 8) : IntToStr(v);
  }

  String Ident(const std::vector<String>& names) {
    // With no names, or one time in ten, the fixed identifier Nowhere is written.
    if (names.empty() || FIn.ConsumeIntegralInRange(0, 9) == 0) return u"Nowhere";
    return names[FIn.ConsumeIntegralInRange<size_t>(0, names.size() - 1)];
  }

  // One to four parts, sometimes joined with " +" and a new line: a decimal #char, a hex #$char, a
  // run of up to 300 'w' inside quotes, or fuzz bytes quoted.
  String StringValue() {
    String s;
    int parts = FIn.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < parts; ++i) {
      if (i > 0 && FIn.ConsumeBool()) s += u" +\n  ";
      switch (FIn.ConsumeIntegralInRange(0, 4)) {
        case 0: s += u"#" + IntToStr(FIn.ConsumeIntegralInRange(0, 0xFFFF)); break;
        case 1: s += u"#$" + IntToHex(FIn.ConsumeIntegralInRange(0, 0xFFFF), 4); break;
        case 2: s += u"'" + String(FIn.ConsumeIntegralInRange<size_t>(0, 300), u'w') + u"'"; break;
        default: {
          std::string raw = FIn.ConsumeRandomLengthString(40);
          String quoted = u"'";
          for (char c : raw) {
            // Line breaks are dropped so the literal stays on one line, non-ASCII bytes become
            // '?', and each quote is doubled, e.g. it's gives 'it''s'.
            if (c == '\n' || c == '\r') continue;
            quoted += char16_t(uint8_t(c) < 0x80 ? c : '?');
            if (c == '\'') quoted += u'\'';
          }
          s += quoted + u"'";
        }
      }
    }
    return s;
  }

  // Either nil, Ghost (no generated object has that name, since names are Root or C and a number),
  // Root, or a recorded name, half the time written as Root.Name; FNames is never empty because
  // Root comes first.
  String Reference() {
    switch (FIn.ConsumeIntegralInRange(0, 7)) {
      case 0: return u"nil";
      case 1: return u"Ghost";
      case 2: return u"Root";
      default: {
        const String& name = FNames[FIn.ConsumeIntegralInRange<size_t>(0, FNames.size() - 1)];
        return FIn.ConsumeBool() && name != u"Root" ? u"Root." + name : name;
      }
    }
  }

  // Each kind gets valid and invalid forms: booleans include 0, 1 and Maybe, enumerations an
  // integer one time in eight, sets zero to four names with repeats allowed, floats infinities,
  // NaN and extremes.
  String Value(const TPropInfo& p) {
    switch (p.Kind) {
      case TPropKind::Integer:
      case TPropKind::Int64:
        return Integer();
      case TPropKind::Boolean: {
        static const char16_t* kBools[] = {u"True", u"False", u"0", u"1", u"Maybe"};
        return kBools[FIn.ConsumeIntegralInRange(0, 4)];
      }
      case TPropKind::Enumeration:
        return FIn.ConsumeIntegralInRange(0, 7) == 0 ? Integer() : Ident(p.EnumNames);
      case TPropKind::Set: {
        String s = u"[";
        int n = FIn.ConsumeIntegralInRange(0, 4);
        for (int i = 0; i < n; ++i) s += (i ? u", " : u"") + Ident(p.EnumNames);
        return s + u"]";
      }
      case TPropKind::String:
        return StringValue();
      case TPropKind::Float: {
        static const char16_t* kFloats[] = {u"0.5", u"-1.5E20", u"INF", u"-INF", u"NAN", u"1E308", u"4.9E-324", u"3"};
        return kFloats[FIn.ConsumeIntegralInRange(0, 7)];
      }
      case TPropKind::Color: {
        if (FIn.ConsumeBool()) return Integer();
        std::vector<String> names;
        GetColorValues([&](const String& n) { names.push_back(n); });
        return Ident(names);
      }
      case TPropKind::Cursor: {
        if (FIn.ConsumeBool()) return Integer();
        std::vector<String> names;
        GetCursorValues([&](const String& n) { names.push_back(n); });
        return Ident(names);
      }
      case TPropKind::Binary: {
        String s = u"{";
        size_t n = FIn.ConsumeIntegralInRange<size_t>(0, 80);
        for (size_t i = 0; i < n; ++i) {
          // A line break comes before every 32 bytes, so up to 80 bytes span up to three lines.
          if (i % 32 == 0) s += u"\n  ";
          s += IntToHex(FIn.ConsumeIntegral<uint8_t>(), 2);
        }
        if (FIn.ConsumeIntegralInRange(0, 15) == 0) s += u"A";  // an odd digit count
        return s + u"}";
      }
      case TPropKind::Component:
        return Reference();
      case TPropKind::Event: {
        // Click is listed twice so it comes half the time; it is the handler registered in Env,
        // while Missing depends on IgnoreUnknownHandlers.
        static const char16_t* kHandlers[] = {u"Click", u"Click", u"nil", u"Missing"};
        return kHandlers[FIn.ConsumeIntegralInRange(0, 3)];
      }
      case TPropKind::Class:
        return u"nil";
    }
    // Reached only for kinds not listed above.
    return u"0";
  }

  FuzzedDataProvider& FIn;
  String FRootClass;
  std::vector<String> FNames;
  // How many of FNames came from the first text; frozen once the second text starts.
  size_t FAncestorNames = 1;
  // Maps every recorded name except Root to its class name.
  std::map<String, String> FClassOf;
  int FObjects = 0;
  bool FInherited = false;
};

// --- the dictionary of the text target

std::string DictEntry(const String& word) {
  // Quotes the UTF-8 word for the dictionary: quote and backslash are escaped, control bytes
  // become \xNN (the form feed gives "\x0C"), other bytes go as they are.
  std::string out = "\"";
  for (char c : ToUtf8(word)) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (uint8_t(c) < 0x20) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(uint8_t(c)));
      out += hex;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void WriteDictionary(const char* path) {
  Env();
  // The set sorts the words and drops duplicates; every registered class is included, also those
  // with no CreateComponent, together with dotted paths, item paths, color and cursor names.
  std::set<String> words = {u"object", u"inherited", u"inline", u"end", u"item", u"True", u"False", u"nil",
                            u"INF", u"-INF", u"NAN", u" = ", u"<", u">", u"(", u")", u"[", u"]", u"{", u"}",
                            u": ", u"'", u"''", u"#13#10", u"#$", u" +", u".Strings", u"$", u"Click", u"\f"};
  for (TClass cls : RegisteredClasses()) {
    words.insert(cls->Name);
    for (const TPropInfo* p : cls->Properties()) {
      words.insert(p->Name);
      for (const String& e : p->EnumNames) words.insert(e);
    }
  }
  for (const TClassEntry& c : Classes())
    for (const TPropEntry& p : c.Props) {
      words.insert(p.Path);
      for (const TPropEntry& i : p.ItemProps) words.insert(i.Path);
    }
  GetColorValues([&](const String& n) { words.insert(n); });
  GetCursorValues([&](const String& n) { words.insert(n); });
  std::ofstream out(path, std::ios::binary);
  out << "# Object text: keywords, registered class, property and value names.\n"
      << "# Written by QX_FUZZ_WRITE_DICT=<file> fuzz_objecttext_tree.\n";
  for (const String& w : words) out << DictEntry(w) << "\n";
}

}  // namespace
}  // namespace qx::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // With QX_FUZZ_WRITE_DICT set, only the dictionary is written and the process exits before any
  // input is run.
  if (const char* dict = std::getenv("QX_FUZZ_WRITE_DICT")) {
    qx::fuzz::WriteDictionary(dict);
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qx;
  // Building the class list first also sets up Env before any text is read.
  fuzz::Classes();
  FuzzedDataProvider in(data, size);
  TObjectTextReadOptions options;
  // The first two choices from the bytes set the read options, used for both texts and the round
  // trip.
  options.IgnoreUnknownHandlers = in.ConsumeBool();
  options.IgnoreUnresolvedReferences = in.ConsumeBool();
  fuzz::TTreeText tree(in);
  const String ancestor = tree.Ancestor();
  static const bool verbose = std::getenv("QX_FUZZ_VERBOSE") != nullptr;  // prints the texts read
  if (verbose) std::fprintf(stderr, "--- first text\n%s", ToUtf8(ancestor).c_str());
  // Skipped before reading, so no oversized form is ever made.
  if (fuzz::TooCostlyToShow(ancestor)) return 0;
  std::unique_ptr<TComponent> root;
  try {
    root = fuzz::ReadForFuzzing(ancestor, options);
  } catch (const Exception&) {
    // With no root there is nothing to read the second text into, so it is not even generated.
    return 0;
  }
  // Generated only now, from the bytes left after the first text.
  const String descendant = tree.Descendant();
  if (verbose) std::fprintf(stderr, "--- second text\n%s", ToUtf8(descendant).c_str());
  bool read = false;
  // A second text that is too costly is not read; the first root is still shown and freed, with no
  // round trip.
  if (!fuzz::TooCostlyToShow(descendant)) {
    try {
      ObjectTextToComponent(descendant, root.get(), options);
      read = true;
    } catch (const Exception&) {
      // A failed read removes what it made, but what it changed in the
      // existing objects was never followed by Loaded: no round trip then,
      // only showing and freeing.
    }
  }
  try {
    // CheckRoundTrip aborts on a mismatch; library exceptions from writing, showing or freeing are
    // caught below.
    if (read) fuzz::CheckRoundTrip(root.get(), options);
    fuzz::ShowAndFree(std::move(root));
  } catch (const Exception&) {
  }
  return 0;
}
