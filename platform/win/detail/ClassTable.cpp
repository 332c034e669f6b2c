// The registered window classes (see ClassTable.h).
#include "platform/win/detail/ClassTable.h"

#include <cctype>

namespace qx::detail {

// Only code units below 128 are lowered, so non-ASCII letters keep their case; "Button" and
// "BUTTON" both become the key "button".
String TClassTable::Key(const String& name) {
  String key = name;
  for (auto& c : key) {
    if (c < 128) c = char16_t(std::tolower(int(c)));
  }
  return key;
}

std::shared_ptr<TWndClassRec> TClassTable::Find(const String& name) const {
  auto it = FClasses.find(Key(name));
  return it == FClasses.end() ? nullptr : it->second;
}

ATOM TClassTable::Add(const WNDCLASS& info) {
  if (info.lpszClassName.empty()) return 0;
  String key = Key(info.lpszClassName);
  // A name already taken in any ASCII case fails with 0 before an atom is drawn, so failed calls
  // never use up atoms.
  if (FClasses.count(key)) return 0;
  auto rec = std::make_shared<TWndClassRec>();
  rec->Name = info.lpszClassName;
  rec->Info = info;
  // Post-increment: the first class gets 0xC000, the second 0xC001.
  rec->Atom = FNextAtom++;
  FClasses[key] = rec;
  return rec->Atom;
}

bool TClassTable::Remove(const String& name) { return FClasses.erase(Key(name)) != 0; }

}  // namespace qx::detail
