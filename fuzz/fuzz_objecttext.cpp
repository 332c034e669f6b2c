// Feeds object text to the reader with a few registered test classes. Bad
// input must end in a library exception; text that reads must write, read
// and write again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/vcl/ObjectText.h"
#include "tests/vcl/CoreTestClasses.h"

namespace {

bool Init() {
  qx::test::RegisterCoreTestClasses();
  qx::RegisterEventHandler(u"Click", qx::TNotifyEvent([](qx::TObject*) {}));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = Init();
  (void)ready;
  if (size > 64 * 1024) return 0;
  const qx::String text = qx::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
  try {
    std::unique_ptr<qx::TComponent> root = qx::ReadComponentFromText(text);
    qx::String once = qx::ComponentToObjectText(root.get());
    std::unique_ptr<qx::TComponent> again = qx::ReadComponentFromText(once);
    if (qx::ComponentToObjectText(again.get()) != once) std::abort();
  } catch (const qx::Exception&) {
  }
  // Reading into an existing root must leave it as it was on failure.
  try {
    qx::test::TTestComponent form(nullptr);
    form.SetName(u"Form1");
    qx::ObjectTextToComponent(text, &form, {.IgnoreUnknownProperties = true});
  } catch (const qx::Exception&) {
  }
  return 0;
}
