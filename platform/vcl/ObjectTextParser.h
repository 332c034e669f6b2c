// The syntax tree of object text and the parser that builds it. Internal to
// ObjectText: the reader applies the tree through the class registry.
#pragma once

#include <memory>
#include <vector>

#include "platform/vcl/SysUtils.h"

namespace qx::detail {

struct TOTItem;
struct TOTProperty;

struct TOTValue {
  enum TKind { vIdent, vInteger, vFloat, vString, vSet, vList, vCollection, vBinary };
  TKind Kind = vIdent;
  int Line = 0;
  qx::String Text;  // Ident and String
  int64_t Int = 0;
  double Float = 0;
  std::vector<qx::String> SetItems;
  std::vector<TOTValue> Items;  // List
  std::vector<TOTItem> CollectionItems;
  std::vector<uint8_t> Bytes;
};

struct TOTProperty {
  qx::String Name;
  TOTValue Value;
  int Line = 0;
};

struct TOTItem {
  std::vector<TOTProperty> Properties;
  int Line = 0;
};

struct TOTObject {
  enum TKind { Object, Inherited, Inline };
  TKind Kind = Object;
  qx::String Name;
  qx::String ClassName;
  int Line = 0;
  std::vector<TOTProperty> Properties;
  std::vector<std::unique_ptr<TOTObject>> Children;
};

// Deepest nesting of objects, lists, collections and items accepted.
inline constexpr int kMaxObjectTextDepth = 64;

// Parses one top-level object; raises EParserError "Line N: ..." on bad syntax.
std::unique_ptr<TOTObject> ParseObjectText(const qx::String& text);

}  // namespace qx::detail
