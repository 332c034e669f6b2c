// TObject, the root of every class of the component framework: class identity
// through the class registry, and the process-wide set of live objects used to
// check object references that travel in window messages. Also TSet, the small
// set-of-enumeration type the framework's set properties use.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <typeinfo>

#include "platform/gfx/Types.h"

namespace qx {

class TClassInfo;
// A class reference: the registry entry of a class (TypInfo.h), or nullptr.
using TClass = const TClassInfo*;

class TObject {
 public:
  TObject();
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  // The registered name of the object's class; for a class that was never
  // registered, its C++ name without namespaces ("TForm1").
  String ClassName() const;
  // The registry entry of the object's exact class, nullptr when not registered.
  TClass ClassType() const;
  TClass ClassInfo() const { return ClassType(); }
  // True when the object is an instance of the class or of a descendant.
  bool InheritsFrom(TClass cls) const;
  bool InheritsFrom(const String& className) const;
  template <class T>
  bool Is() const { return dynamic_cast<const T*>(this) != nullptr; }
};

// True while `p` is the address of a constructed, not yet destroyed TObject
// (compare the TObject* itself, not a pointer to another base).
bool IsLiveObject(const void* p);
// Number of live objects; for leak checks in tests.
size_t LiveObjectCount();

// The C++ class name of a type, without namespaces.
String TypeNameOf(const std::type_info& type);

// A set of up to 64 values of an enumeration whose values are 0..63
// (the classic `set of TEnum`).
template <class E>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> items) {
    for (E e : items) FBits |= Bit(e);
  }
  static constexpr TSet FromBits(uint64_t bits) {
    TSet s;
    s.FBits = bits;
    return s;
  }
  constexpr uint64_t Bits() const { return FBits; }
  constexpr bool Contains(E e) const { return (FBits & Bit(e)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr TSet& Include(E e) {
    FBits |= Bit(e);
    return *this;
  }
  constexpr TSet& Exclude(E e) {
    FBits &= ~Bit(e);
    return *this;
  }
  constexpr TSet operator+(TSet o) const { return FromBits(FBits | o.FBits); }
  constexpr TSet operator-(TSet o) const { return FromBits(FBits & ~o.FBits); }
  constexpr TSet operator*(TSet o) const { return FromBits(FBits & o.FBits); }
  constexpr TSet operator+(E e) const { return FromBits(FBits | Bit(e)); }
  constexpr TSet operator-(E e) const { return FromBits(FBits & ~Bit(e)); }
  constexpr TSet& operator+=(TSet o) { FBits |= o.FBits; return *this; }
  constexpr TSet& operator-=(TSet o) { FBits &= ~o.FBits; return *this; }
  constexpr TSet& operator+=(E e) { return Include(e); }
  constexpr TSet& operator-=(E e) { return Exclude(e); }
  friend constexpr bool operator==(TSet a, TSet b) { return a.FBits == b.FBits; }

 private:
  static constexpr uint64_t Bit(E e) { return uint64_t(1) << (static_cast<unsigned>(e) & 63); }
  uint64_t FBits = 0;
};

}  // namespace qx
