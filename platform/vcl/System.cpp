/*
 * Each TObject adds its address to a process-wide set when constructed and removes it when
 * destroyed, so IsLiveObject can test whether a pointer still names a live object. Class identity
 * is looked up in the registry by the object's dynamic type. TypeNameOf supplies the short C++
 * name for classes that were never registered.
 */
#include "platform/vcl/System.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_set>

#include "platform/vcl/TypInfo.h"

namespace qx {
namespace {

// Never destroyed: objects may outlive static destruction order.
std::unordered_set<const void*>& LiveObjects() {
  static auto* set = new std::unordered_set<const void*>();
  return *set;
}

}  // namespace

TObject::TObject() { LiveObjects().insert(this); }

TObject::~TObject() { LiveObjects().erase(this); }

String TObject::ClassName() const {
  if (TClass cls = ClassType()) return cls->Name;
  return TypeNameOf(typeid(*this));
}

TClass TObject::ClassType() const { return ClassOf(typeid(*this)); }

bool TObject::InheritsFrom(TClass cls) const { return cls && cls->IsInstance && cls->IsInstance(this); }

bool TObject::InheritsFrom(const String& className) const { return InheritsFrom(GetClass(className)); }

bool IsLiveObject(const void* p) { return p && LiveObjects().count(p) != 0; }

size_t LiveObjectCount() { return LiveObjects().size(); }

String TypeNameOf(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                    std::free);
  // If demangling fails, the raw type name from type_info is used as it is.
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop namespaces of the outermost name (templates keep theirs).
  size_t angle = name.find('<');
  // The search for "::" stops before the first '<', so template arguments keep their namespaces:
  // "qx::TList<qx::TItem>" becomes "TList<qx::TItem>", and "qx::TForm1" becomes "TForm1".
  size_t cut = name.rfind("::", angle == std::string::npos ? std::string::npos : angle);
  if (cut != std::string::npos) name = name.substr(cut + 2);
  return FromUtf8(name);
}

}  // namespace qx
