// Reading object text into components through the class registry.
#include <algorithm>
#include <cmath>
#include <climits>

#include "platform/vcl/ColorNames.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/ObjectTextParser.h"

namespace qx {

namespace {

// The finder object is allocated once and never deleted, so it stays usable during static
// destruction. SetFindGlobalComponent swaps the function it holds and keeps the same object.
TFindGlobalComponent& GlobalFinder() {
  static auto* finder = new TFindGlobalComponent();
  return *finder;
}

using detail::TOTItem;
using detail::TOTObject;
using detail::TOTProperty;
using detail::TOTValue;

// A component reference that cannot be set until the whole tree exists. Instance and Prop say
// where the target goes, Name is the text to resolve later, and Line goes into the error message.
struct TFixup {
  TObject* Instance;
  const TPropInfo* Prop;
  String Name;
  int Line;
};

// One reader serves one call. FCreated lists the components it made, FLoaded every component it
// put into loading state, and FFixups the references still waiting for their targets.
class TReader {
 public:
  TReader(const TObjectTextReadOptions& options) : FOptions(options) {}

  // Without a root, the top class's factory makes one. A given root must have the same class name
  // or inherit from the named class. Properties and children come first, then references.
  // EndReading runs for every loaded component before any Loaded runs, so no Loaded sees a
  // component that is still reading.
  TComponent* Read(const TOTObject& top, TComponent* root) {
    std::unique_ptr<TComponent> createdRoot;
    try {
      if (!root) {
        TClass cls = FindClass(top.ClassName);
        if (!cls->CreateComponent) Fail(top.Line, u"Cannot create an instance of class " + cls->Name);
        createdRoot.reset(cls->CreateComponent(nullptr));
        root = createdRoot.get();
      } else if (!SameText(root->ClassName(), top.ClassName) && !root->InheritsFrom(GetClass(top.ClassName))) {
        Fail(top.Line, u"Class " + top.ClassName + u" does not match " + root->ClassName());
      }
      FRoot = root;
      StartLoading(root);
      if (!top.Name.empty()) root->SetName(top.Name);
      ReadProperties(root, top.Properties, 0);
      for (const auto& child : top.Children) ReadObject(*child, root);
      // References resolve only after every child exists, so a property may name a component that
      // appears later in the text.
      FixupReferences();
      // Components freed by earlier handlers are skipped.
      for (TComponent* c : FLoaded)
        if (IsLiveObject(c)) c->EndReading();
      for (TComponent* c : FLoaded) {
        if (!IsLiveObject(c)) continue;
        c->Loaded();
        c->SetLoadingState(false);
      }
    } catch (...) {
      // When the root was made here, the unique_ptr destroys it during unwinding, together with
      // what it owns.
      Cleanup(createdRoot != nullptr);
      throw;
    }
    // On success the caller owns a root made here.
    createdRoot.release();
    return root;
  }

 private:
  // Every read error becomes an EReadError whose message starts with "Line N: ".
  [[noreturn]] static void Fail(int line, const String& message) {
    throw EReadError(u"Line " + IntToStr(line) + u": " + message);
  }

  void StartLoading(TComponent* c) {
    c->SetLoadingState(true);
    c->BeginReading();
    // An inherited block reuses a component that may already be listed, so it is added only once.
    if (std::find(FLoaded.begin(), FLoaded.end(), c) == FLoaded.end()) FLoaded.push_back(c);
  }

  void Cleanup(bool rootWasCreated) {
    if (rootWasCreated) return;  // the unique_ptr deletes the root with everything it owns
    // Deleted newest first. The liveness check skips components already freed as children or owned
    // objects of ones deleted before them.
    for (auto it = FCreated.rbegin(); it != FCreated.rend(); ++it)
      if (IsLiveObject(*it)) delete *it;
    // Survivors, including a caller's root, leave the reading and loading states so they do not
    // stay half loaded.
    for (TComponent* c : FLoaded) {
      if (!IsLiveObject(c)) continue;
      c->SetComponentStateFlag(csReading, false);
      c->SetLoadingState(false);
    }
  }

  void ReadObject(const TOTObject& node, TComponent* parent) {
    TComponent* comp = nullptr;
    if (node.Kind == TOTObject::Inherited) {
      // An inherited block reuses a component the root can find by name, and creates nothing.
      comp = FRoot->FindComponent(node.Name);
      if (!comp) Fail(node.Line, u"Ancestor for '" + node.Name + u"' not found");
      // An inherited block inside its own subtree would make the component
      // its own ancestor: reading and freeing such a tree would never end.
      for (TComponent* p = parent; p; p = p->GetParentComponent())
        if (p == comp) Fail(node.Line, u"'" + node.Name + u"' cannot be placed inside itself or one of its children");
    } else {
      TClass cls = FindClass(node.ClassName);
      if (!cls->CreateComponent) Fail(node.Line, u"Cannot create an instance of class " + cls->Name);
      comp = cls->CreateComponent(FRoot);
      FCreated.push_back(comp);
      // A factory may ignore the requested owner. The root then takes the component in as well.
      if (comp->Owner() != FRoot) FRoot->InsertComponent(comp);
    }
    StartLoading(comp);
    // An inherited component keeps its name. The block's name serves only to find it.
    if (node.Kind != TOTObject::Inherited && !node.Name.empty()) comp->SetName(node.Name);
    comp->SetParentComponent(parent);
    ReadProperties(comp, node.Properties, 0);
    for (const auto& child : node.Children) ReadObject(*child, comp);
  }

  // Errors that already are library exceptions pass unchanged. Other standard exceptions from
  // setters get the line and property name added.
  void ReadProperties(TObject* obj, const std::vector<TOTProperty>& props, int depth) {
    for (const TOTProperty& p : props) {
      try {
        ApplyPath(obj, p.Name, p.Value, p.Line, depth);
      } catch (const Exception&) {
        throw;
      } catch (const std::exception& e) {
        Fail(p.Line, u"Error reading " + p.Name + u": " + FromUtf8(e.what()));
      }
    }
  }

  static String ObjectName(TObject* obj) {
    // Used only for messages. An unnamed component shows its class name instead.
    if (auto* comp = dynamic_cast<TComponent*>(obj)) return comp->Name().empty() ? comp->ClassName() : comp->Name();
    if (auto* persistent = dynamic_cast<TPersistent*>(obj)) return persistent->GetNamePath();
    return obj->ClassName();
  }

  // The whole name is tried first, so a registered property whose name contains a dot wins.
  // Otherwise "Font.Color" splits at the first dot: the object held by Font receives "Color" at
  // depth + 1.
  void ApplyPath(TObject* obj, const String& path, const TOTValue& value, int line, int depth) {
    if (depth > detail::kMaxObjectTextDepth) Fail(line, u"Nesting too deep");
    TClass cls = obj->ClassType();
    const TPropInfo* prop = cls ? cls->FindProperty(path) : nullptr;
    if (prop) {
      Apply(obj, *prop, value, line, depth);
      return;
    }
    size_t dot = path.find(u'.');
    if (cls && dot != String::npos) {
      const TPropInfo* head = cls->FindProperty(path.substr(0, dot));
      String rest = path.substr(dot + 1);
      if (head && head->Kind == TPropKind::Class) {
        TObject* nested = head->GetObject(obj);
        // "Lines.Strings" reads the list held by Lines.
        if (auto* strings = dynamic_cast<TStrings*>(nested); strings && SameText(rest, u"Strings")) {
          ReadStrings(strings, value, line);
          return;
        }
        // A property that returns its own object would recurse on the same object forever, so it
        // is not followed.
        if (nested && nested != obj) {
          ApplyPath(nested, rest, value, line, depth + 1);
          return;
        }
      }
    }
    // An unknown name is dropped only under the option or as designer layout. Otherwise reading
    // stops.
    if (FOptions.IgnoreUnknownProperties || IsDesignerLayout(cls, path, value)) return;
    Fail(line, u"Error reading " + ObjectName(obj) + u"." + path + u": Property " + path + u" does not exist");
  }

  // What the classic designer writes for its own bookkeeping: of a control
  // ExplicitLeft/Top/Width/Height as numbers and DesignSize as a list of two,
  // of a component that is no control the Left and Top of its icon on the
  // design surface. Read and dropped: nothing at run time depends on them.
  static bool IsDesignerLayout(TClass cls, const String& path, const TOTValue& value) {
    // For a control, an Explicit name with a non-integer value returns false here and therefore
    // still fails as unknown.
    if (!cls) return false;
    if (!cls->InheritsFrom(u"TControl"))
      return cls->InheritsFrom(u"TComponent") && value.Kind == TOTValue::vInteger &&
             (SameText(path, u"Left") || SameText(path, u"Top"));
    for (const char16_t* name : {u"ExplicitLeft", u"ExplicitTop", u"ExplicitWidth", u"ExplicitHeight"})
      if (SameText(path, name)) return value.Kind == TOTValue::vInteger;
    if (!SameText(path, u"DesignSize") || value.Kind != TOTValue::vList || value.Items.size() != 2) return false;
    return value.Items[0].Kind == TOTValue::vInteger && value.Items[1].Kind == TOTValue::vInteger;
  }

  [[noreturn]] static void BadValue(int line, const TPropInfo& p) {
    Fail(line, u"Invalid property value for " + p.Name);
  }

  // Case-insensitive linear search where the first match wins. index is left unchanged when
  // nothing matches.
  static bool IdentIndex(const std::vector<String>& names, const String& ident, int64_t& index) {
    for (size_t i = 0; i < names.size(); ++i) {
      if (SameText(names[i], ident)) {
        index = int64_t(i);
        return true;
      }
    }
    return false;
  }

  void Apply(TObject* obj, const TPropInfo& p, const TOTValue& v, int line, int depth) {
    if (!p.Writable()) Fail(line, u"Property " + p.Name + u" is read-only");
    switch (p.Kind) {
      case TPropKind::Integer:
        if (v.Kind == TOTValue::vIdent) {
          // An identifier must be one of the property's named integer constants.
          auto it = std::find_if(p.IntConsts.begin(), p.IntConsts.end(),
                                 [&](const auto& c) { return SameText(c.first, v.Text); });
          if (it == p.IntConsts.end()) BadValue(line, p);
          p.SetOrd(obj, it->second);
          return;
        }
        // Both signed and unsigned 32-bit values are accepted. For example, 4294967295 goes
        // through uint32 0xFFFFFFFF and is stored as int32 -1.
        if (v.Kind != TOTValue::vInteger || v.Int < INT32_MIN || v.Int > int64_t(UINT32_MAX)) BadValue(line, p);
        p.SetOrd(obj, int64_t(int32_t(uint32_t(v.Int))));
        return;
      case TPropKind::Int64:
        if (v.Kind != TOTValue::vInteger) BadValue(line, p);
        p.SetOrd(obj, v.Int);
        return;
      case TPropKind::Boolean: {
        int64_t b = 0;
        // Only True and False in any case, or the numbers 0 and 1.
        if (v.Kind == TOTValue::vIdent && SameText(v.Text, u"True"))
          b = 1;
        else if (v.Kind == TOTValue::vIdent && SameText(v.Text, u"False"))
          b = 0;
        else if (v.Kind == TOTValue::vInteger && (v.Int == 0 || v.Int == 1))
          b = v.Int;
        else
          BadValue(line, p);
        p.SetOrd(obj, b);
        return;
      }
      case TPropKind::Enumeration: {
        int64_t index = 0;
        if (v.Kind == TOTValue::vIdent) {
          if (!IdentIndex(p.EnumNames, v.Text, index)) BadValue(line, p);
        } else if (v.Kind == TOTValue::vInteger && v.Int >= 0 && v.Int < int64_t(p.EnumNames.size())) {
          index = v.Int;
        } else {
          BadValue(line, p);
        }
        p.SetOrd(obj, index);
        return;
      }
      case TPropKind::Set: {
        if (v.Kind != TOTValue::vSet) BadValue(line, p);
        uint64_t bits = 0;
        for (const String& item : v.SetItems) {
          int64_t index = 0;
          // Each name sets the bit of its ordinal. With names a, b and c, [a, c] gives 0b101 = 5.
          // Ordinals of 64 and above cannot fit in the 64 bits.
          if (!IdentIndex(p.EnumNames, item, index) || index >= 64) BadValue(line, p);
          bits |= uint64_t(1) << index;
        }
        p.SetOrd(obj, int64_t(bits));
        return;
      }
      case TPropKind::Color: {
        TColor c = 0;
        if (v.Kind == TOTValue::vIdent) {
          if (!IdentToColor(v.Text, c)) BadValue(line, p);
        } else if (v.Kind == TOTValue::vInteger && v.Int >= INT32_MIN && v.Int <= int64_t(UINT32_MAX)) {
          c = TColor(uint32_t(v.Int));
        } else {
          BadValue(line, p);
        }
        p.SetOrd(obj, c);
        return;
      }
      case TPropKind::Cursor: {
        int c = 0;
        if (v.Kind == TOTValue::vIdent) {
          if (!IdentToCursor(v.Text, c)) BadValue(line, p);
        } else if (v.Kind == TOTValue::vInteger && v.Int >= INT16_MIN && v.Int <= INT16_MAX) {
          c = int(v.Int);
        } else {
          BadValue(line, p);
        }
        p.SetOrd(obj, c);
        return;
      }
      case TPropKind::String:
        if (v.Kind != TOTValue::vString) BadValue(line, p);
        p.SetStr(obj, v.Text);
        return;
      case TPropKind::Float: {
        double d = 0;
        if (v.Kind == TOTValue::vFloat)
          d = v.Float;
        else if (v.Kind == TOTValue::vInteger)
          d = double(v.Int);
        else if (v.Kind == TOTValue::vIdent && SameText(v.Text, u"INF"))
          d = HUGE_VAL;
        else if (v.Kind == TOTValue::vIdent && SameText(v.Text, u"NAN"))
          d = std::nan("");
        else
          BadValue(line, p);
        p.SetFloat(obj, d);
        return;
      }
      case TPropKind::Binary:
        if (v.Kind != TOTValue::vBinary) BadValue(line, p);
        p.SetBinary(obj, v.Bytes);
        return;
      case TPropKind::Component:
        if (v.Kind != TOTValue::vIdent) BadValue(line, p);
        // nil clears at once. Any other name waits in FFixups until the tree is complete.
        if (SameText(v.Text, u"nil")) {
          p.SetComponent(obj, nullptr);
          return;
        }
        FFixups.push_back({obj, &p, v.Text, line});
        return;
      case TPropKind::Event:
        ApplyEvent(obj, p, v, line);
        return;
      // A value given directly can only fill a string list or a collection. Other objects take
      // their values through dotted paths.
      case TPropKind::Class: {
        TObject* nested = p.GetObject(obj);
        if (auto* strings = dynamic_cast<TStrings*>(nested)) {
          ReadStrings(strings, v, line);
          return;
        }
        if (auto* collection = dynamic_cast<TCollection*>(nested)) {
          ReadCollection(collection, v, line, depth);
          return;
        }
        BadValue(line, p);
      }
    }
  }

  // The handler table from the options comes first, then the global table. The name is recorded on
  // the object so the writer can write it back.
  void ApplyEvent(TObject* obj, const TPropInfo& p, const TOTValue& v, int line) {
    if (v.Kind != TOTValue::vIdent || !IsValidIdent(v.Text)) BadValue(line, p);
    auto* persistent = dynamic_cast<TPersistent*>(obj);
    if (SameText(v.Text, u"nil")) {
      p.ClearEvent(obj);
      if (persistent) persistent->SetEventHandlerName(p.Name, String());
      return;
    }
    const std::any* handler = FOptions.Handlers ? FOptions.Handlers->Find(v.Text) : nullptr;
    if (!handler) handler = GlobalEventHandlers().Find(v.Text);
    if (!handler) {
      // Under the option, the callback hears of the missing handler and the event keeps its
      // current value.
      if (FOptions.IgnoreUnknownHandlers) {
        if (FOptions.OnUnknownHandler) FOptions.OnUnknownHandler(ObjectName(obj), p.Name, v.Text, line);
        return;
      }
      Fail(line, u"Event handler " + v.Text + u" not found");
    }
    // SetEvent returns false when the handler's type does not fit the event.
    if (!p.SetEvent(obj, *handler)) Fail(line, u"Event handler " + v.Text + u" does not fit event " + p.Name);
    if (persistent) persistent->SetEventHandlerName(p.Name, v.Text);
  }

  // The text replaces the whole list. A non-string item fails with its own line.
  void ReadStrings(TStrings* strings, const TOTValue& v, int line) {
    if (v.Kind != TOTValue::vList) Fail(line, u"Invalid property value");
    TUpdateScope update(strings);
    strings->Clear();
    for (const TOTValue& item : v.Items) {
      if (item.Kind != TOTValue::vString) Fail(item.Line, u"String expected");
      strings->Add(item.Text);
    }
  }

  // Existing items are cleared. Each item block adds one item, whose properties are read one level
  // deeper.
  void ReadCollection(TCollection* collection, const TOTValue& v, int line, int depth) {
    if (v.Kind != TOTValue::vCollection) Fail(line, u"Invalid property value");
    TUpdateScope update(collection);
    collection->Clear();
    // References recorded for items that just went must not be fixed up.
    std::erase_if(FFixups, [](const TFixup& f) { return !IsLiveObject(f.Instance); });
    for (const TOTItem& item : v.CollectionItems) {
      TCollectionItem* created = collection->Add();
      ReadProperties(created, item.Properties, depth + 1);
    }
  }

  // Order: the root by its own name, then the root's components, then "Owner.Name" through the
  // root or the global finder, as in "Form2.Button1", and finally the global finder for a plain
  // name.
  TComponent* Resolve(const String& name) const {
    if (!FRoot->Name().empty() && SameText(name, FRoot->Name())) return FRoot;
    if (TComponent* c = FRoot->FindComponent(name)) return c;
    size_t dot = name.find(u'.');
    if (dot != String::npos) {
      String ownerName = name.substr(0, dot), rest = name.substr(dot + 1);
      TComponent* owner = !FRoot->Name().empty() && SameText(ownerName, FRoot->Name())
                              ? FRoot
                              : FindGlobalComponent(ownerName);
      if (owner && IsLiveObject(owner)) return owner->FindComponent(rest);
      return nullptr;
    }
    return FindGlobalComponent(name);
  }

  // Fixups run in read order. Instances freed meanwhile are skipped, and a target that
  // SetComponent rejects is an invalid value.
  void FixupReferences() {
    for (const TFixup& f : FFixups) {
      if (!IsLiveObject(f.Instance)) continue;
      TComponent* target = Resolve(f.Name);
      if (!target) {
        if (FOptions.IgnoreUnresolvedReferences) continue;
        Fail(f.Line, u"Unresolved reference to " + f.Name);
      }
      if (!f.Prop->SetComponent(f.Instance, target)) Fail(f.Line, u"Invalid property value for " + f.Prop->Name);
    }
    FFixups.clear();
  }

  // Held by reference, so the options must outlive the reader. ObjectTextToComponent keeps the
  // reader alive only for a single call.
  const TObjectTextReadOptions& FOptions;
  TComponent* FRoot = nullptr;
  std::vector<TComponent*> FCreated;
  std::vector<TComponent*> FLoaded;
  std::vector<TFixup> FFixups;
};

}  // namespace

TComponent* ObjectTextToComponent(const String& text, TComponent* root, const TObjectTextReadOptions& options) {
  // The whole text is parsed before any component is made, so a syntax error creates nothing.
  std::unique_ptr<TOTObject> tree = detail::ParseObjectText(text);
  return TReader(options).Read(*tree, root);
}

std::unique_ptr<TComponent> ReadComponentFromText(const String& text, const TObjectTextReadOptions& options) {
  // The caller owns the new root.
  return std::unique_ptr<TComponent>(ObjectTextToComponent(text, nullptr, options));
}

TComponent* ReadComponentResFile(const String& fileName, TComponent* root, const TObjectTextReadOptions& options) {
  std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  // A leading UTF-8 byte order mark is skipped.
  size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  String text = FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip));
  return ObjectTextToComponent(text, root, options);
}

// Looks only at the header, "object Form1: TForm1" or "object TPanel". start and length then point
// at "TForm1" or "TPanel". Both are written only when it returns true.
bool FindObjectTextClassName(const String& text, size_t& start, size_t& length) {
  auto blank = [](char16_t c) {
    // The blanks include U+FEFF, so text that begins with a byte order mark still matches.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v' || c == 0xFEFF;
  };
  auto wordChar = [](char16_t c) {
    // Only ASCII letters, digits and underscores count, so a dotted class name stops at the dot.
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
  };
  size_t i = 0;
  auto skipBlanks = [&] {
    size_t from = i;
    while (i < text.size() && blank(text[i])) ++i;
    return i > from;
  };
  auto word = [&](size_t& from) {
    from = i;
    while (i < text.size() && wordChar(text[i])) ++i;
    return i > from;
  };
  size_t from = 0;
  skipBlanks();
  if (!word(from)) return false;
  const String keyword = text.substr(from, i - from);
  if (!SameText(keyword, u"object") && !SameText(keyword, u"inherited") && !SameText(keyword, u"inline")) return false;
  // At least one blank must separate the keyword from the next word.
  if (!skipBlanks() || !word(from)) return false;
  const size_t afterFirst = i;
  skipBlanks();
  if (i < text.size() && text[i] == u':') {
    ++i;
    skipBlanks();
    if (!word(from)) return false;
  } else {
    i = afterFirst;  // no name: the first word is the class
  }
  start = from;
  length = i - from;
  return true;
}

void SetFindGlobalComponent(TFindGlobalComponent finder) { GlobalFinder() = std::move(finder); }

TComponent* FindGlobalComponent(const String& name) {
  auto& finder = GlobalFinder();
  // With no finder set, no global component is found.
  return finder ? finder(name) : nullptr;
}

}  // namespace qx
