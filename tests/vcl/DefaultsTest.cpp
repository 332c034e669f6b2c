// The generic defaults check: for every registered class with a factory, a
// new instance holds the declared default of each published property, also
// inside its nested persistents. Every unit added through AddClassRegistration
// joins when RegisterStandardClasses runs.
#include <gtest/gtest.h>

#include "CoreTestClasses.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/StdReg.h"

namespace qx {
namespace {

// Checks the properties of `instance` with a declared default; `path` names it in messages.
void CheckDefaults(TObject* instance, const String& path, int depth, std::vector<std::string>& failures) {
  TClass cls = instance->ClassType();
  if (!cls || depth > 8) return;
  for (const TPropInfo* p : cls->Properties()) {
    String name = path + u"." + p->Name;
    if (p->Kind == TPropKind::Class) {
      TObject* nested = p->GetObject(instance);
      if (nested && nested != instance && !dynamic_cast<TComponent*>(nested))
        CheckDefaults(nested, name, depth + 1, failures);
      continue;
    }
    if (!p->HasDefault() || p->IsDefault(instance)) continue;
    failures.push_back(ToUtf8(name + u" is " + GetPropValueText(instance, p->Name)));
  }
}

TEST(Defaults, NewInstancesHoldTheirDeclaredDefaults) {
  test::RegisterCoreTestClasses();
  // Units linked from a static library join only when referenced: name the visual one.
  RegisterVisualClasses();
  RegisterStandardClasses();
  std::vector<std::string> failures;
  int checked = 0;
  for (TClass cls : RegisteredClasses()) {
    if (!cls->CreateComponent) continue;
    std::unique_ptr<TComponent> instance;
    try {
      instance.reset(cls->CreateComponent(nullptr));
    } catch (const Exception& e) {
      failures.push_back(ToUtf8(cls->Name) + " cannot be created: " + e.what());
      continue;
    }
    ++checked;
    CheckDefaults(instance.get(), cls->Name, 0, failures);
  }
  EXPECT_GT(checked, 0);
  ::testing::Test::RecordProperty("classes_checked", checked);
  for (const auto& f : failures) ADD_FAILURE() << f;
}

TEST(Defaults, TheCheckSeesAWrongDefault) {
  RegisterStandardClasses();
  struct TWrong : TComponent {
    using TComponent::TComponent;
    int Width = 5;
  };
  RegisterClass<TWrong>(u"TWrongDefaultProbe", u"TComponent")
      .Int(u"Width", &TWrong::Width, [](TWrong* w, int v) { w->Width = v; }, 4);
  TWrong probe(nullptr);
  std::vector<std::string> failures;
  CheckDefaults(&probe, u"TWrongDefaultProbe", 0, failures);
  EXPECT_EQ(failures, std::vector<std::string>{"TWrongDefaultProbe.Width is 5"});
  // Take the probe out of the way of the main check by giving it a matching default.
  RegisterClass<TWrong>(u"TWrongDefaultProbe", u"TComponent")
      .Int(u"Width", &TWrong::Width, [](TWrong* w, int v) { w->Width = v; }, 5);
}

}  // namespace
}  // namespace qx
