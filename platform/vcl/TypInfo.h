// The class registry and published-property metadata. A class is registered
// once with its name, its parent class and, for components and collection
// items, a factory; its published properties follow in declaration order
// through a fluent builder:
//
//   RegisterClass<TPanel>(u"TPanel", u"TCustomPanel")
//       .Int(u"Left", &TControl::Left, &TControl::SetLeft, 0)
//       .Enum(u"Align", {u"alNone", u"alTop", ...}, &TControl::Align, &TControl::SetAlign, alNone)
//       .Color(u"Color", &TControl::Color, &TControl::SetColor, clBtnFace)
//       .Persistent(u"Font", &TControl::Font)
//       .Event(u"OnClick", &TControl::OnClick, &TControl::SetOnClick);
//
// A subclass inherits the properties of its parents (parents' first); registering
// a property of the same name again replaces it in place (a new default, say).
// The registry drives object-text streaming, the designer and the defaults test.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/vcl/Classes.h"

namespace qx {

enum class TPropKind : uint8_t {
  Integer,      // 32-bit ordinal, written as a number
  Int64,
  Boolean,      // True / False
  Enumeration,  // one of EnumNames, stored as its index
  Set,          // bits of EnumNames, written [a, b]
  String,
  Float,
  Color,        // TColor: clRed / clBtnFace when named, else a number
  Cursor,       // TCursor: crDefault ... when named, else a number
  Class,        // a nested persistent: font, margins, collection, string list
  Component,    // a reference to a component, written by name
  Event,        // a handler, written by name
  Binary,       // bytes, written as a {hex} block
};

// "No declared default": the property is always stored.
struct TNoDefault {};
inline constexpr TNoDefault NoDefault{};

// An ordinal default: a number, an enumeration value, a set, or NoDefault.
struct TOrdDefault {
  std::optional<int64_t> Value;
  TOrdDefault(TNoDefault) {}
  template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>)
  TOrdDefault(T v) : Value(int64_t(v)) {}
  template <class E>
  TOrdDefault(TSet<E> s) : Value(int64_t(s.Bits())) {}
};

class TPropInfo {
 public:
  String Name;
  TPropKind Kind = TPropKind::Integer;
  // Enumeration and set: the identifiers in order of their values.
  std::vector<String> EnumNames;
  // Integer: identifiers the value may be written as (DEFAULT_CHARSET = 1).
  std::vector<std::pair<String, int64_t>> IntConsts;
  // Class and Component: the class name of the value (for the designer and checks).
  String TypeName;

  std::function<int64_t(TObject*)> GetOrd;
  std::function<void(TObject*, int64_t)> SetOrd;
  std::function<double(TObject*)> GetFloat;
  std::function<void(TObject*, double)> SetFloat;
  std::function<String(TObject*)> GetStr;
  std::function<void(TObject*, const String&)> SetStr;
  std::function<std::vector<uint8_t>(TObject*)> GetBinary;
  std::function<void(TObject*, const std::vector<uint8_t>&)> SetBinary;
  // Class: the nested object (read into in place). Component: the referenced one.
  std::function<TObject*(TObject*)> GetObject;
  // Component: sets the reference; false when the component has the wrong class.
  std::function<bool(TObject*, TComponent*)> SetComponent;
  // Event: whether a handler is assigned; assigning a type-erased handler
  // (false when its type does not match); clearing.
  std::function<bool(TObject*)> EventAssigned;
  std::function<bool(TObject*, const std::any&)> SetEvent;
  std::function<void(TObject*)> ClearEvent;

  // The declared default (ordinal kinds), the default text (String), number (Float).
  std::optional<int64_t> OrdDefault;
  std::optional<String> StrDefault;
  std::optional<double> FloatDefault;
  // The stored rule; nullptr = stored.
  std::function<bool(TObject*)> StoredRule;

  bool IsOrdinal() const;
  bool HasDefault() const;
  bool Writable() const;
  bool IsStored(TObject* instance) const;
  // True when the instance's value equals the declared default (false without one).
  bool IsDefault(TObject* instance) const;
};

class TClassInfo {
 public:
  String Name;
  TClass Parent = nullptr;
  std::type_index Type = typeid(void);
  std::function<bool(const TObject*)> IsInstance;
  // Components: creates an instance owned by `owner`; empty for abstract classes.
  std::function<TComponent*(TComponent* owner)> CreateComponent;
  // Collection items: creates an item in `collection`.
  std::function<TCollectionItem*(TCollection* collection)> CreateItem;
  std::vector<TPropInfo> OwnProperties;

  // All published properties, the parents' first; a redeclared one takes its parent's place.
  std::vector<const TPropInfo*> Properties() const;
  // By name without regard to ASCII case, nullptr when none.
  const TPropInfo* FindProperty(const String& name) const;
  bool InheritsFrom(TClass ancestor) const;
  bool InheritsFrom(const String& ancestorName) const;
};

// Lookup. FindClass raises EClassNotFound "Class X not found"; GetClass gives nullptr.
TClass FindClass(const String& name);
TClass GetClass(const String& name);
TClass ClassOf(const std::type_info& type);
TClass ClassOf(std::type_index type);
template <class C>
TClass ClassOf() { return ClassOf(typeid(C)); }
// Every registered class in registration order.
std::vector<TClass> RegisteredClasses();
// Creates a component of a registered class (EClassNotFound, or EComponentError
// "Cannot create an instance of class X" for a class without a factory).
TComponent* CreateComponent(const String& className, TComponent* owner);

// Registers every class of the framework. Safe to call more than once. Units
// above the framework add their own registration through AddClassRegistration;
// each registration function runs once, in the order added.
void RegisterStandardClasses();
void AddClassRegistration(void (*registration)());

// ---------------------------------------------------------------------------
// Event handlers by name. A form's object text names its handlers
// ("OnClick = Button1Click"); the reader looks the name up first in the
// table it is given, then in the global table. A handler is stored as the
// exact std::function type of the event it serves.
class TEventHandlers {
 public:
  template <class Sig>
  void Add(const String& name, std::function<Sig> handler) {
    AddAny(name, std::any(std::move(handler)));
  }
  void Add(const String& name, TNotifyEvent handler) { AddAny(name, std::any(std::move(handler))); }
  void AddAny(const String& name, std::any handler);
  void Remove(const String& name);
  void Clear() { FItems.clear(); }
  // Without regard to ASCII case; nullptr when unknown.
  const std::any* Find(const String& name) const;

 private:
  std::vector<std::pair<String, std::any>> FItems;
};
TEventHandlers& GlobalEventHandlers();
template <class Sig>
void RegisterEventHandler(const String& name, std::function<Sig> handler) {
  GlobalEventHandlers().Add(name, std::move(handler));
}
inline void RegisterEventHandler(const String& name, TNotifyEvent handler) {
  GlobalEventHandlers().Add(name, std::move(handler));
}
// Assigns the handler called `handlerName` (from `handlers`, then the global
// table) to the event property and remembers the name for writing. Raises
// EPropertyError when the property, the handler or its type does not fit.
void AssignEventHandler(TPersistent* instance, const String& eventProperty, const String& handlerName,
                        const TEventHandlers* handlers = nullptr);

// ---------------------------------------------------------------------------
// Generic property access by name ("Font.Name" paths allowed). Raise
// EPropertyError "Property X does not exist" / "Invalid property value".
const TPropInfo* GetPropInfo(TObject* instance, const String& name);
int64_t GetOrdProp(TObject* instance, const String& name);
void SetOrdProp(TObject* instance, const String& name, int64_t value);
String GetStrProp(TObject* instance, const String& name);
void SetStrProp(TObject* instance, const String& name, const String& value);
double GetFloatProp(TObject* instance, const String& name);
void SetFloatProp(TObject* instance, const String& name, double value);
TObject* GetObjectProp(TObject* instance, const String& name);
// The property's value as object text writes it ("clRed", "[akLeft, akTop]", "'abc'").
String GetPropValueText(TObject* instance, const String& name);

// ---------------------------------------------------------------------------
namespace detail {

TClassInfo& AddClass(const String& name, const String& parentName, std::type_index type);
// The entry of a class registered before, to add properties to; raises
// EClassNotFound, or EFilerError when the name belongs to another type.
TClassInfo& ClassForUpdate(const String& name, std::type_index type);
void AddProperty(TClassInfo& cls, TPropInfo prop);

template <class T>
int64_t ToOrd(const T& v) {
  if constexpr (requires { v.Bits(); })
    return int64_t(v.Bits());
  else
    return int64_t(v);
}
template <class T>
T FromOrd(int64_t v) {
  if constexpr (requires { T::FromBits(uint64_t(0)); })
    return T::FromBits(uint64_t(v));
  else
    return static_cast<T>(v);
}

}  // namespace detail

template <class C>
class TClassBuilder {
 public:
  explicit TClassBuilder(TClassInfo& info) : FInfo(info) {}
  TClassInfo& Info() const { return FInfo; }

  template <class G, class S>
  TClassBuilder& Int(const String& name, G get, S set, TOrdDefault def = NoDefault) {
    return Ordinal(name, TPropKind::Integer, {}, get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Int64(const String& name, G get, S set, TOrdDefault def = NoDefault) {
    return Ordinal(name, TPropKind::Int64, {}, get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Bool(const String& name, G get, S set, TOrdDefault def = NoDefault) {
    return Ordinal(name, TPropKind::Boolean, {}, get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Enum(const String& name, std::vector<String> names, G get, S set, TOrdDefault def = NoDefault) {
    return Ordinal(name, TPropKind::Enumeration, std::move(names), get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Set(const String& name, std::vector<String> names, G get, S set, TOrdDefault def = NoDefault) {
    return Ordinal(name, TPropKind::Set, std::move(names), get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Color(const String& name, G get, S set, TOrdDefault def = NoDefault) {
    return Ordinal(name, TPropKind::Color, {}, get, set, def);
  }
  template <class G, class S>
  TClassBuilder& Cursor(const String& name, G get, S set, TOrdDefault def = NoDefault) {
    return Ordinal(name, TPropKind::Cursor, {}, get, set, def);
  }

  // Strings are stored when they differ from `def` (empty by default).
  template <class G, class S>
  TClassBuilder& Str(const String& name, G get, S set, std::optional<String> def = String()) {
    TPropInfo p = Make(name, TPropKind::String);
    p.GetStr = [get](TObject* o) -> String { return String(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetStr = [set](TObject* o, const String& v) { std::invoke(set, Self(o), v); };
    p.StrDefault = std::move(def);
    return Add(std::move(p));
  }
  TClassBuilder& Str(const String& name, String C::*field, std::optional<String> def = String()) {
    return Str(name, field, [field](C* c, const String& v) { c->*field = v; }, std::move(def));
  }

  // Floats are stored when they differ from `def` (0 by default).
  template <class G, class S>
  TClassBuilder& Float(const String& name, G get, S set, std::optional<double> def = 0.0) {
    TPropInfo p = Make(name, TPropKind::Float);
    p.GetFloat = [get](TObject* o) -> double { return double(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>) {
      p.SetFloat = [set](TObject* o, double v) {
        using V = std::remove_cvref_t<std::invoke_result_t<G, C*>>;
        std::invoke(set, Self(o), static_cast<V>(v));
      };
    }
    p.FloatDefault = def;
    return Add(std::move(p));
  }

  // Nested persistent (a font, margins, a collection, a string list): the
  // getter returns the owned object; reading fills it in place.
  template <class G>
  TClassBuilder& Persistent(const String& name, G get, const String& typeName = String()) {
    TPropInfo p = Make(name, TPropKind::Class);
    p.TypeName = typeName;
    p.GetObject = [get](TObject* o) -> TObject* { return static_cast<TObject*>(std::invoke(get, Self(o))); };
    return Add(std::move(p));
  }
  template <class G>
  TClassBuilder& Font(const String& name, G get) { return Persistent(name, get, u"TFont"); }
  template <class G>
  TClassBuilder& Collection(const String& name, G get) { return Persistent(name, get, u"TCollection"); }
  template <class G>
  TClassBuilder& Strings(const String& name, G get) { return Persistent(name, get, u"TStrings"); }

  // A reference to a component of class `typeName` (or a descendant), by name.
  template <class G, class S>
  TClassBuilder& Component(const String& name, const String& typeName, G get, S set) {
    TPropInfo p = Make(name, TPropKind::Component);
    p.TypeName = typeName;
    p.GetObject = [get](TObject* o) -> TObject* { return static_cast<TObject*>(std::invoke(get, Self(o))); };
    p.SetComponent = [set](TObject* o, TComponent* v) -> bool {
      using V = std::remove_cvref_t<std::invoke_result_t<G, C*>>;  // a pointer type
      using T = std::remove_pointer_t<V>;
      T* typed = nullptr;
      if (v) {
        typed = dynamic_cast<T*>(v);
        if (!typed) return false;
      }
      std::invoke(set, Self(o), typed);
      return true;
    };
    return Add(std::move(p));
  }

  // An event: the getter returns the std::function, the setter takes it.
  template <class G, class S>
  TClassBuilder& Event(const String& name, G get, S set) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, C*>>;
    TPropInfo p = Make(name, TPropKind::Event);
    p.EventAssigned = [get](TObject* o) -> bool { return bool(std::invoke(get, Self(o))); };
    p.SetEvent = [set](TObject* o, const std::any& handler) -> bool {
      const V* fn = std::any_cast<V>(&handler);
      if (!fn) return false;
      std::invoke(set, Self(o), *fn);
      return true;
    };
    p.ClearEvent = [set](TObject* o) { std::invoke(set, Self(o), V()); };
    return Add(std::move(p));
  }
  // An event held in a public std::function member.
  template <class V>
  TClassBuilder& Event(const String& name, V C::*field) {
    return Event(name, field, [field](C* c, const V& v) { c->*field = v; });
  }

  // Bytes, written as a {hex} block; stored when not empty.
  template <class G, class S>
  TClassBuilder& Binary(const String& name, G get, S set) {
    TPropInfo p = Make(name, TPropKind::Binary);
    p.GetBinary = [get](TObject* o) -> std::vector<uint8_t> { return std::invoke(get, Self(o)); };
    p.SetBinary = [set](TObject* o, const std::vector<uint8_t>& v) { std::invoke(set, Self(o), v); };
    return Add(std::move(p));
  }

  // The stored rule of the property registered last.
  template <class F>
  TClassBuilder& Stored(F rule) {
    Last().StoredRule = [rule](TObject* o) -> bool { return bool(std::invoke(rule, Self(o))); };
    return *this;
  }
  TClassBuilder& Stored(bool stored) {
    Last().StoredRule = [stored](TObject*) { return stored; };
    return *this;
  }
  // Identifiers the integer property registered last reads and writes as.
  TClassBuilder& IntConsts(std::vector<std::pair<String, int64_t>> consts) {
    Last().IntConsts = std::move(consts);
    return *this;
  }
  // No factory: the class cannot be created by name (abstract bases).
  TClassBuilder& NoFactory() {
    FInfo.CreateComponent = nullptr;
    FInfo.CreateItem = nullptr;
    return *this;
  }
  TClassBuilder& Factory(std::function<TComponent*(TComponent*)> factory) {
    FInfo.CreateComponent = std::move(factory);
    return *this;
  }

 private:
  static C* Self(TObject* o) { return static_cast<C*>(o); }
  TPropInfo Make(const String& name, TPropKind kind) {
    TPropInfo p;
    p.Name = name;
    p.Kind = kind;
    return p;
  }
  TClassBuilder& Add(TPropInfo p) {
    FLastName = p.Name;
    detail::AddProperty(FInfo, std::move(p));
    return *this;
  }
  TPropInfo& Last() {
    for (auto& p : FInfo.OwnProperties)
      if (p.Name == FLastName) return p;
    return FInfo.OwnProperties.back();
  }
  template <class G, class S>
  TClassBuilder& Ordinal(const String& name, TPropKind kind, std::vector<String> names, G get, S set,
                         TOrdDefault def) {
    using V = std::remove_cvref_t<std::invoke_result_t<G, C*>>;
    TPropInfo p = Make(name, kind);
    p.EnumNames = std::move(names);
    p.GetOrd = [get](TObject* o) -> int64_t { return detail::ToOrd(std::invoke(get, Self(o))); };
    if constexpr (!std::is_null_pointer_v<S>)
      p.SetOrd = [set](TObject* o, int64_t v) { std::invoke(set, Self(o), detail::FromOrd<V>(v)); };
    p.OrdDefault = def.Value;
    return Add(std::move(p));
  }

  TClassInfo& FInfo;
  String FLastName;
};

// Registers class C under `name` below `parentName` (empty only for TObject).
// Components constructible from an owner and collection items constructible
// from a collection get a factory. Registering the same class again starts
// its property list afresh; another class under a taken name raises
// EFilerError "A class named X already exists".
template <class C>
TClassBuilder<C> RegisterClass(const String& name, const String& parentName) {
  static_assert(std::is_base_of_v<TObject, C>, "registered classes derive from TObject");
  TClassInfo& info = detail::AddClass(name, parentName, typeid(C));
  info.IsInstance = [](const TObject* o) { return dynamic_cast<const C*>(o) != nullptr; };
  if constexpr (std::is_base_of_v<TComponent, C> && std::is_constructible_v<C, TComponent*> &&
                !std::is_abstract_v<C>)
    info.CreateComponent = [](TComponent* owner) -> TComponent* { return new C(owner); };
  if constexpr (std::is_base_of_v<TCollectionItem, C> && std::is_constructible_v<C, TCollection*> &&
                !std::is_abstract_v<C>)
    info.CreateItem = [](TCollection* c) -> TCollectionItem* { return new C(c); };
  return TClassBuilder<C>(info);
}

// Adds published properties to class C registered before under `name` (a
// unit that publishes more of a class than the unit registering it).
template <class C>
TClassBuilder<C> ExtendClass(const String& name) {
  return TClassBuilder<C>(detail::ClassForUpdate(name, typeid(C)));
}

}  // namespace qx
