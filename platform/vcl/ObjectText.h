// Object-text streaming: a component and the components it owns written as
// the classic text form ("object Form1: TForm1 ... end") and read back
// through the class registry. Writing, reading and writing again gives the
// same text byte for byte.
#pragma once

#include <memory>

#include "platform/vcl/Classes.h"
#include "platform/vcl/TypInfo.h"

namespace qx {

struct TObjectTextReadOptions {
  // Handlers searched before the global table (TypInfo.h).
  const TEventHandlers* Handlers = nullptr;
  // Unknown handler names are skipped instead of raising EReadError.
  bool IgnoreUnknownHandlers = false;
  // Unknown properties are skipped instead of raising EReadError.
  bool IgnoreUnknownProperties = false;
  // References to components that cannot be found stay nil instead of raising EReadError.
  bool IgnoreUnresolvedReferences = false;
  // Told of every handler skipped under IgnoreUnknownHandlers: the object's
  // name path, the event property, the handler name and the line.
  std::function<void(const String& path, const String& eventProperty, const String& handlerName, int line)>
      OnUnknownHandler = nullptr;
};

// Writes `root`, its properties and its children (GetChildren) as object text.
// Lines end with "\n"; nesting indents by two spaces.
String ComponentToObjectText(TComponent* root);

// Reads object text. With `root` given, the text's top object is read into it
// ("object"/"inherited" with the root's class or an ancestor of it), and the
// result is `root`; otherwise the top object's class is created through the
// registry and returned (the caller owns it). Nested objects are created with
// the root as owner; "inherited" nested blocks update an existing component
// of that name. References are fixed up after the whole text is read, then
// Loaded is called on every component read, in the order they were created.
// Failures raise EParserError ("Line 3: ... expected") for the syntax and
// EReadError / EClassNotFound / EComponentError for content; a root created
// here is deleted again, components created in a given root are removed.
TComponent* ObjectTextToComponent(const String& text, TComponent* root,
                                  const TObjectTextReadOptions& options = {});
std::unique_ptr<TComponent> ReadComponentFromText(const String& text, const TObjectTextReadOptions& options = {});

// Where the class name of the top object's header lies ("object Form1: TForm1"
// gives the place of "TForm1"; "object TForm1" too), found by a plain scan that
// looks at the header only. False when the text does not start with a header.
bool FindObjectTextClassName(const String& text, size_t& start, size_t& length);

// Files in UTF-8 (a byte-order mark is accepted on reading).
void WriteComponentResFile(const String& fileName, TComponent* root);
TComponent* ReadComponentResFile(const String& fileName, TComponent* root,
                                 const TObjectTextReadOptions& options = {});

// Writes one persistent's published properties as "Name = value" lines
// (a collection item's or a nested object's body), `indent` levels deep.
String PersistentToObjectText(TPersistent* instance, TComponent* root, int indent);

// Global lookup of components by name for references written "Form2.Button1":
// the application installs a finder for its forms. Returns nullptr when unknown.
using TFindGlobalComponent = std::function<TComponent*(const String& name)>;
void SetFindGlobalComponent(TFindGlobalComponent finder);
TComponent* FindGlobalComponent(const String& name);

}  // namespace qx
