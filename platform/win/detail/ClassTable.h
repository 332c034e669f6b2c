// The registered window classes, found by name without regard to ASCII case.
#pragma once

#include <map>
#include <memory>

#include "platform/win/detail/WindowRecord.h"

namespace qx::detail {

// Invariants:
// - One record per name; names that differ only in ASCII case are the same name.
// - Atoms count up from 0xC000 and are never given out twice.
// - Removing a class drops its name only: windows of the class keep their record.
class TClassTable {
 public:
  std::shared_ptr<TWndClassRec> Find(const String& name) const;
  bool Contains(const String& name) const { return FClasses.count(Key(name)) != 0; }
  // The new class's atom; 0 when the name is empty or taken.
  ATOM Add(const WNDCLASS& info);
  bool Remove(const String& name);

  static bool SameName(const String& a, const String& b) { return Key(a) == Key(b); }

 private:
  static String Key(const String& name);

  std::map<String, std::shared_ptr<TWndClassRec>> FClasses;
  ATOM FNextAtom = 0xC000;
};

}  // namespace qx::detail
