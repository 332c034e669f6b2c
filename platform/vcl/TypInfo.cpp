/*
 * Keeps a process-wide registry of class metadata and offers name-based access to published
 * properties. Each class entry is owned by one list and indexed by upper-cased name and by C++
 * type. detail::AddClass and detail::AddProperty fill the registry; they are reached through the
 * header's RegisterClass and builder. GetClass, FindClass and ClassOf look entries up, and
 * RegisterStandardClasses registers the core classes first and then the queued units. Event
 * handlers are kept in name tables. The generic getters and setters resolve a dotted path to an
 * object and a TPropInfo, then check the property kind before calling its accessor.
 */
#include "platform/vcl/TypInfo.h"

#include <memory>
#include <unordered_map>

namespace qx {
namespace {

// Classes owns the entries, and the two maps hold plain pointers into them. Because each entry
// sits behind a unique_ptr, its address stays fixed when the vector grows, so map values and
// Parent links stay valid.
struct TRegistry {
  std::vector<std::unique_ptr<TClassInfo>> Classes;
  std::unordered_map<String, TClassInfo*> ByName;  // upper-case ASCII key
  std::unordered_map<std::type_index, TClassInfo*> ByType;
};

TRegistry& Registry() {
  // Allocated on first use and never deleted, so lookups still work while other statics are being
  // destroyed.
  static auto* registry = new TRegistry();
  return *registry;
}

}  // namespace

// --- TPropInfo

bool TPropInfo::IsOrdinal() const {
  switch (Kind) {
    case TPropKind::Integer:
    case TPropKind::Int64:
    case TPropKind::Boolean:
    case TPropKind::Enumeration:
    case TPropKind::Set:
    case TPropKind::Color:
    case TPropKind::Cursor:
      return true;
    default:
      return false;
  }
}

bool TPropInfo::HasDefault() const {
  // Every ordinal kind shares OrdDefault; Class, Component, Event and Binary never report a
  // default.
  if (IsOrdinal()) return OrdDefault.has_value();
  if (Kind == TPropKind::String) return StrDefault.has_value();
  if (Kind == TPropKind::Float) return FloatDefault.has_value();
  return false;
}

bool TPropInfo::Writable() const {
  if (IsOrdinal()) return bool(SetOrd);
  switch (Kind) {
    case TPropKind::String: return bool(SetStr);
    case TPropKind::Float: return bool(SetFloat);
    case TPropKind::Binary: return bool(SetBinary);
    case TPropKind::Component: return bool(SetComponent);
    case TPropKind::Event: return bool(SetEvent);
    // A Class property has no setter, because reading fills the nested object in place. It counts
    // as writable when that object can be fetched.
    case TPropKind::Class: return bool(GetObject);
    default: return false;
  }
}

// With no rule set, the property is always stored.
bool TPropInfo::IsStored(TObject* instance) const { return !StoredRule || StoredRule(instance); }

bool TPropInfo::IsDefault(TObject* instance) const {
  // Without a declared default this is false, so the value is treated as different and gets
  // written. Floats are compared exactly.
  if (IsOrdinal()) return OrdDefault && GetOrd(instance) == *OrdDefault;
  if (Kind == TPropKind::String) return StrDefault && GetStr(instance) == *StrDefault;
  if (Kind == TPropKind::Float) return FloatDefault && GetFloat(instance) == *FloatDefault;
  return false;
}

// --- TClassInfo

std::vector<const TPropInfo*> TClassInfo::Properties() const {
  std::vector<const TPropInfo*> result;
  // Starts from the parent's full, already merged list. Each own property either takes over the
  // slot with the same case-insensitive name or is appended. For example, parent [Left, Color]
  // with own [Color, Caption] gives [Left, Color (own), Caption].
  if (Parent) result = Parent->Properties();
  for (const TPropInfo& p : OwnProperties) {
    bool replaced = false;
    for (auto& slot : result) {
      if (SameText(slot->Name, p.Name)) {
        slot = &p;
        replaced = true;
        break;
      }
    }
    if (!replaced) result.push_back(&p);
  }
  return result;
}

const TPropInfo* TClassInfo::FindProperty(const String& name) const {
  // Searches from this class upward, so a redeclared property shadows its parent's version.
  for (const TClassInfo* c = this; c; c = c->Parent)
    for (const TPropInfo& p : c->OwnProperties)
      if (SameText(p.Name, name)) return &p;
  return nullptr;
}

bool TClassInfo::InheritsFrom(TClass ancestor) const {
  // Compares entry pointers; each class has exactly one entry, even after it is registered again.
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (c == ancestor) return true;
  return false;
}

bool TClassInfo::InheritsFrom(const String& ancestorName) const {
  for (const TClassInfo* c = this; c; c = c->Parent)
    if (SameText(c->Name, ancestorName)) return true;
  return false;
}

// --- lookup

TClass GetClass(const String& name) {
  auto& reg = Registry();
  // Upper-casing matches the key AddClass stores, which makes lookup case-insensitive for ASCII.
  auto it = reg.ByName.find(UpperCase(name));
  return it == reg.ByName.end() ? nullptr : it->second;
}

TClass FindClass(const String& name) {
  if (TClass cls = GetClass(name)) return cls;
  throw EClassNotFound(u"Class " + name + u" not found");
}

TClass ClassOf(const std::type_info& type) { return ClassOf(std::type_index(type)); }

TClass ClassOf(std::type_index type) {
  auto& reg = Registry();
  auto it = reg.ByType.find(type);
  return it == reg.ByType.end() ? nullptr : it->second;
}

std::vector<TClass> RegisteredClasses() {
  std::vector<TClass> result;
  for (auto& c : Registry().Classes) result.push_back(c.get());
  return result;
}

TComponent* CreateComponent(const String& className, TComponent* owner) {
  TClass cls = FindClass(className);
  // Classes get no factory when they are abstract, when they cannot be built from an owner, or
  // when NoFactory cleared it.
  if (!cls->CreateComponent) throw EComponentError(u"Cannot create an instance of class " + cls->Name);
  return cls->CreateComponent(owner);
}

namespace detail {

TClassInfo& AddClass(const String& name, const String& parentName, std::type_index type) {
  if (!IsValidIdent(name)) throw EFilerError(u"'" + name + u"' is not a valid class name");
  auto& reg = Registry();
  // The parent must already be registered, otherwise FindClass raises EClassNotFound. That is why
  // registration order runs from ancestors to descendants.
  TClass parent = parentName.empty() ? nullptr : FindClass(parentName);
  String key = UpperCase(name);
  auto it = reg.ByName.find(key);
  if (it != reg.ByName.end()) {
    TClassInfo* existing = it->second;
    // The same name with the same type is a re-registration; the same name with a different type
    // is rejected.
    if (existing->Type != type) throw EFilerError(u"A class named " + name + u" already exists");
    // Registering again starts afresh; classes below keep pointing at this entry.
    existing->Parent = parent;
    // RegisterClass sets the factories again after this returns, so clearing them drops any
    // earlier Factory() override.
    existing->OwnProperties.clear();
    existing->CreateComponent = nullptr;
    existing->CreateItem = nullptr;
    return *existing;
  }
  auto info = std::make_unique<TClassInfo>();
  info->Name = name;
  info->Parent = parent;
  info->Type = type;
  TClassInfo* raw = info.get();
  reg.Classes.push_back(std::move(info));
  reg.ByName[key] = raw;
  // emplace leaves an existing entry untouched. A type registered under a second name therefore
  // keeps resolving to its first entry through ClassOf.
  reg.ByType.emplace(type, raw);  // a type keeps its first name
  return *raw;
}

TClassInfo& ClassForUpdate(const String& name, std::type_index type) {
  auto& reg = Registry();
  auto it = reg.ByName.find(UpperCase(name));
  if (it == reg.ByName.end()) throw EClassNotFound(u"Class " + name + u" not found");
  // Guards against extending a class under a name that belongs to another type, because the
  // builder casts instances to that type.
  if (it->second->Type != type) throw EFilerError(u"A class named " + name + u" already exists");
  return *it->second;
}

void AddProperty(TClassInfo& cls, TPropInfo prop) {
  if (!IsValidIdent(prop.Name, true)) throw EPropertyError(u"'" + prop.Name + u"' is not a valid property name");
  // A duplicate name replaces the property at its old position, which keeps declaration order
  // stable.
  for (auto& p : cls.OwnProperties) {
    if (SameText(p.Name, prop.Name)) {
      p = std::move(prop);
      return;
    }
  }
  cls.OwnProperties.push_back(std::move(prop));
}

}  // namespace detail

// --- registration units

namespace {

struct TRegistrationUnits {
  std::vector<void (*)()> Units;
  // Counts how many units have already run, so each unit runs once across calls.
  size_t Done = 0;
};

TRegistrationUnits& Units() {
  static auto* units = new TRegistrationUnits();
  return *units;
}

void RegisterCoreClasses() {
  // Each line needs its parent registered on an earlier line. Name has a null setter, so it stays
  // read-only and Writable reports false.
  RegisterClass<TObject>(u"TObject", u"");
  RegisterClass<TPersistent>(u"TPersistent", u"TObject");
  RegisterClass<TComponent>(u"TComponent", u"TPersistent")
      .Str(u"Name", &TComponent::Name, nullptr)
      .Int(u"Tag", &TComponent::Tag, &TComponent::SetTag, 0);
  RegisterClass<TCollectionItem>(u"TCollectionItem", u"TPersistent");
  RegisterClass<TCollection>(u"TCollection", u"TPersistent");
  RegisterClass<TStrings>(u"TStrings", u"TPersistent");
  RegisterClass<TStringList>(u"TStringList", u"TStrings");
  RegisterClass<TStream>(u"TStream", u"TObject");
  RegisterClass<TMemoryStream>(u"TMemoryStream", u"TStream");
  RegisterClass<TStringStream>(u"TStringStream", u"TMemoryStream");
  RegisterClass<TFileStream>(u"TFileStream", u"TStream");
}

}  // namespace

void AddClassRegistration(void (*registration)()) {
  auto& units = Units();
  // Adding the same function twice has no effect.
  for (auto* u : units.Units)
    if (u == registration) return;
  units.Units.push_back(registration);
}

void RegisterStandardClasses() {
  // The core classes are registered only on the first call; later calls just run units added
  // since.
  static bool core = false;
  if (!core) {
    core = true;
    RegisterCoreClasses();
  }
  auto& units = Units();
  // A unit may add further units while it runs.
  while (units.Done < units.Units.size()) units.Units[units.Done++]();
}

// --- event handlers

void TEventHandlers::AddAny(const String& name, std::any handler) {
  for (auto& item : FItems) {
    // Matching ignores ASCII case, and an existing name gets its handler replaced, so each name
    // appears only once.
    if (SameText(item.first, name)) {
      item.second = std::move(handler);
      return;
    }
  }
  FItems.emplace_back(name, std::move(handler));
}

void TEventHandlers::Remove(const String& name) {
  for (auto it = FItems.begin(); it != FItems.end(); ++it) {
    if (SameText(it->first, name)) {
      FItems.erase(it);
      return;
    }
  }
}

const std::any* TEventHandlers::Find(const String& name) const {
  for (auto& item : FItems)
    if (SameText(item.first, name)) return &item.second;
  return nullptr;
}

TEventHandlers& GlobalEventHandlers() {
  static auto* table = new TEventHandlers();
  return *table;
}

void AssignEventHandler(TPersistent* instance, const String& eventProperty, const String& handlerName,
                        const TEventHandlers* handlers) {
  const TPropInfo* prop = GetPropInfo(instance, eventProperty);
  if (prop->Kind != TPropKind::Event) throw EPropertyError(u"Property " + eventProperty + u" is not an event");
  // An empty handler name clears the event and forgets the stored name.
  if (handlerName.empty()) {
    prop->ClearEvent(instance);
    instance->SetEventHandlerName(prop->Name, String());
    return;
  }
  // The given table takes priority over the global one.
  const std::any* handler = handlers ? handlers->Find(handlerName) : nullptr;
  if (!handler) handler = GlobalEventHandlers().Find(handlerName);
  if (!handler) throw EPropertyError(u"Event handler " + handlerName + u" not found");
  // SetEvent uses an exact any_cast to the event's std::function type. A handler with any other
  // signature or wrapper type fails here.
  if (!prop->SetEvent(instance, *handler))
    throw EPropertyError(u"Event handler " + handlerName + u" does not fit event " + prop->Name);
  // Records the property's registered spelling, not the caller's.
  instance->SetEventHandlerName(prop->Name, handlerName);
}

// --- generic access

namespace {

// Resolves "A.B.C": the object holding the last part and that part's info.
std::pair<TObject*, const TPropInfo*> ResolvePath(TObject* instance, const String& path) {
  TObject* obj = instance;
  String rest = path;
  while (obj) {
    TClass cls = obj->ClassType();
    if (!cls) break;
    // The whole remaining text is tried as a name first; only after that is it split at the first
    // dot. For example, with "Font.Name", FindProperty("Font.Name") fails, "Font" is a Class
    // property, obj becomes the font, and "Name" is then found on it.
    if (const TPropInfo* p = cls->FindProperty(rest)) return {obj, p};
    size_t dot = rest.find(u'.');
    if (dot == String::npos) break;
    const TPropInfo* head = cls->FindProperty(rest.substr(0, dot));
    // Only nested Class properties are followed; a Component reference ends the search with an
    // error. A null nested object also stops the loop.
    if (!head || head->Kind != TPropKind::Class) break;
    obj = head->GetObject(obj);
    rest = rest.substr(dot + 1);
  }
  throw EPropertyError(u"Property " + path + u" does not exist");
}

}  // namespace

// The owning object is dropped; only the metadata is returned.
const TPropInfo* GetPropInfo(TObject* instance, const String& name) { return ResolvePath(instance, name).second; }

int64_t GetOrdProp(TObject* instance, const String& name) {
  auto [obj, p] = ResolvePath(instance, name);
  // All ordinal kinds, including sets and colors, are read as int64_t through GetOrd.
  if (!p->IsOrdinal()) throw EPropertyError(u"Invalid property value");
  return p->GetOrd(obj);
}

void SetOrdProp(TObject* instance, const String& name, int64_t value) {
  auto [obj, p] = ResolvePath(instance, name);
  // Raised both when the kind is wrong and when the property is read-only.
  if (!p->IsOrdinal() || !p->SetOrd) throw EPropertyError(u"Invalid property value");
  p->SetOrd(obj, value);
}

String GetStrProp(TObject* instance, const String& name) {
  auto [obj, p] = ResolvePath(instance, name);
  if (p->Kind != TPropKind::String) throw EPropertyError(u"Invalid property value");
  return p->GetStr(obj);
}

void SetStrProp(TObject* instance, const String& name, const String& value) {
  auto [obj, p] = ResolvePath(instance, name);
  if (p->Kind != TPropKind::String || !p->SetStr) throw EPropertyError(u"Invalid property value");
  p->SetStr(obj, value);
}

double GetFloatProp(TObject* instance, const String& name) {
  auto [obj, p] = ResolvePath(instance, name);
  if (p->Kind != TPropKind::Float) throw EPropertyError(u"Invalid property value");
  return p->GetFloat(obj);
}

void SetFloatProp(TObject* instance, const String& name, double value) {
  auto [obj, p] = ResolvePath(instance, name);
  if (p->Kind != TPropKind::Float || !p->SetFloat) throw EPropertyError(u"Invalid property value");
  p->SetFloat(obj, value);
}

TObject* GetObjectProp(TObject* instance, const String& name) {
  auto [obj, p] = ResolvePath(instance, name);
  // Both Class and Component properties fill GetObject, so either can be read here.
  if (p->Kind != TPropKind::Class && p->Kind != TPropKind::Component) throw EPropertyError(u"Invalid property value");
  return p->GetObject(obj);
}

}  // namespace qx
