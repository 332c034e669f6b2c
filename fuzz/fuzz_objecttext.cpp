// Feeds object text to the reader with every registered class: the core
// test classes and the visual ones. Bad input must end in a library
// exception; text that reads must write, read and write again to the same
// text, show inside a host form and free without a fault. A form feed in the
// input starts a second text read into the same root (inherited blocks).
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_objecttext_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qx::fuzz::Env();
  if (size > 64 * 1024) return 0;
  const qx::String text = qx::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  // A form feed splits the input: the text after it is read into the root
  // the text before it made, as an inherited form is read over its ancestor.
  const size_t split = text.find(u'\f');
  const qx::String ancestor = text.substr(0, split);
  const qx::String descendant = split == qx::String::npos ? qx::String() : text.substr(split + 1);
  if (qx::fuzz::TooCostlyToShow(ancestor) || qx::fuzz::TooCostlyToShow(descendant)) return 0;
  try {
    std::unique_ptr<qx::TComponent> root = qx::fuzz::ReadForFuzzing(ancestor, {});
    bool read = true;
    if (split != qx::String::npos) {
      try {
        qx::ObjectTextToComponent(descendant, root.get());
      } catch (const qx::Exception&) {
        // A failed read removes what it made, but what it changed in the
        // existing objects was never followed by Loaded: no round trip then,
        // only showing and freeing.
        read = false;
      }
    }
    if (read) qx::fuzz::CheckRoundTrip(root.get(), {});
    qx::fuzz::ShowAndFree(std::move(root));
  } catch (const qx::Exception&) {
  }
  // Reading into an existing root must leave it as it was on failure.
  try {
    qx::test::TTestComponent form(nullptr);
    form.SetName(u"Form1");
    qx::TObjectTextReadOptions options;
    options.IgnoreUnknownProperties = true;
    qx::ObjectTextToComponent(ancestor, &form, options);
  } catch (const qx::Exception&) {
  }
  return 0;
}
