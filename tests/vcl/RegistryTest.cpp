// The class registry: lookup, inheritance of published properties, factories,
// stored rules, events and registration units.
#include <gtest/gtest.h>

#include "CoreTestClasses.h"
#include "platform/vcl/ObjectText.h"

namespace qx {
namespace {

using test::TTestButton;
using test::TTestComponent;

// Each test registers the core test classes again first, so no test depends on the order tests run
// in.
class Registry : public ::testing::Test {
 protected:
  void SetUp() override { test::RegisterCoreTestClasses(); }
};

std::vector<String> PropertyNames(TClass cls) {
  std::vector<String> names;
  for (const TPropInfo* p : cls->Properties()) names.push_back(p->Name);
  return names;
}

TEST_F(Registry, SubclassesInheritPropertiesInOrderAndMayRedeclareThem) {
  TClass button = FindClass(u"TTestButton");
  EXPECT_EQ(button->Parent, FindClass(u"TTestComponent"));
  // Left appears once even though the button redeclares it: its default is 10 there against the
  // parent's 0.
  EXPECT_EQ(PropertyNames(button),
            (std::vector<String>{u"Name", u"Tag", u"Left", u"Big", u"Visible", u"Align", u"Anchors", u"Caption",
                                 u"Ratio", u"Color", u"Cursor", u"Font", u"Lines", u"Items", u"Data", u"Peer",
                                 u"OnClick", u"Default"}));
  // Property lookup ignores case.
  EXPECT_EQ(*button->FindProperty(u"left")->OrdDefault, 10);
  EXPECT_EQ(*FindClass(u"TTestComponent")->FindProperty(u"Left")->OrdDefault, 0);
  EXPECT_EQ(button->FindProperty(u"Align")->EnumNames.size(), 4u);
  EXPECT_TRUE(button->InheritsFrom(u"TComponent"));
  // InheritsFrom accepts either a class name or a class.
  EXPECT_FALSE(FindClass(u"TTestComponent")->InheritsFrom(button));
  EXPECT_EQ(ClassOf<TTestButton>(), button);
}

TEST_F(Registry, LookupErrors) {
  // GetClass ignores case and returns null when nothing matches, while FindClass throws.
  EXPECT_EQ(GetClass(u"ttestbutton"), FindClass(u"TTestButton"));
  EXPECT_EQ(GetClass(u"TNope"), nullptr);
  try {
    FindClass(u"TNope");
    ADD_FAILURE();
  } catch (const EClassNotFound& e) {
    EXPECT_STREQ(e.what(), "Class TNope not found");
  }
  struct TOther : TComponent {
    using TComponent::TComponent;
  };
  try {
    // The name clash is reported even though the type being registered is a different one.
    RegisterClass<TOther>(u"TTestButton", u"TComponent");
    ADD_FAILURE();
  } catch (const EFilerError& e) {
    EXPECT_STREQ(e.what(), "A class named TTestButton already exists");
  }
  EXPECT_THROW(RegisterClass<TOther>(u"TOther", u"TMissingParent"), EClassNotFound);
  // A name that begins with a digit is refused.
  EXPECT_THROW(RegisterClass<TOther>(u"1Bad", u"TComponent"), EFilerError);
}

TEST_F(Registry, FactoriesCreateByName) {
  TComponent owner(nullptr);
  // The new component is given the owner passed in.
  TComponent* made = CreateComponent(u"TTestButton", &owner);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(made->ClassName(), u"TTestButton");
  EXPECT_TRUE(FindClass(u"TTestItem")->CreateItem != nullptr);
  // TTestFont has no component factory, so creating it by name throws.
  EXPECT_FALSE(FindClass(u"TTestFont")->CreateComponent);
  try {
    CreateComponent(u"TTestFont", &owner);
    ADD_FAILURE();
  } catch (const EComponentError& e) {
    EXPECT_STREQ(e.what(), "Cannot create an instance of class TTestFont");
  }
}

// Registering again keeps the count and leaves TTestFont with exactly its four properties, so the
// entries are replaced rather than added a second time.
TEST_F(Registry, RegisteringAgainReplacesTheEntry) {
  size_t before = RegisteredClasses().size();
  test::RegisterCoreTestClasses();
  EXPECT_EQ(RegisteredClasses().size(), before);
  EXPECT_EQ(PropertyNames(FindClass(u"TTestFont")), (std::vector<String>{u"Name", u"Size", u"Style", u"Color"}));
}

// A class whose Caption is stored only while Visible, and whose Hint has no default.
class TStoredDemo : public TComponent {
 public:
  using TComponent::TComponent;
  String Caption;
  bool Shown = true;
  int Hint = 0;
};

TEST_F(Registry, StoredRulesAndNoDefault) {
  // Stored applies to the property just before it, so only Caption depends on Shown. Shown has a
  // default of true and is left out while true. Hint has no default, so it is written even at 0.
  RegisterClass<TStoredDemo>(u"TStoredDemo", u"TComponent")
      .Bool(u"Shown", &TStoredDemo::Shown, [](TStoredDemo* d, bool v) { d->Shown = v; }, true)
      .Str(u"Caption", &TStoredDemo::Caption)
      .Stored([](TStoredDemo* d) { return d->Shown; })
      .Int(u"Hint", &TStoredDemo::Hint, [](TStoredDemo* d, int v) { d->Hint = v; });
  TStoredDemo demo(nullptr);
  demo.SetName(u"Demo");
  demo.Caption = u"x";
  EXPECT_EQ(ToUtf8(ComponentToObjectText(&demo)), "object Demo: TStoredDemo\n  Caption = 'x'\n  Hint = 0\nend\n");
  // With Shown false, Shown is written and Caption is dropped even though it holds x.
  demo.Shown = false;
  EXPECT_EQ(ToUtf8(ComponentToObjectText(&demo)), "object Demo: TStoredDemo\n  Shown = False\n  Hint = 0\nend\n");
}

// Handlers are found by name ignoring case and must match the event's type. A void(int) handler,
// an unknown name, or a property that is not an event such as Left each throw EPropertyError.
TEST_F(Registry, EventHandlersByNameAndType) {
  TEventHandlers table;
  int hits = 0;
  table.Add(u"Click", TNotifyEvent([&](TObject*) { ++hits; }));
  table.Add(u"Wrong", std::function<void(int)>([](int) {}));
  TTestComponent c(nullptr);
  AssignEventHandler(&c, u"OnClick", u"click", &table);
  c.OnClick()(&c);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(c.EventHandlerName(u"onclick"), u"click");
  EXPECT_THROW(AssignEventHandler(&c, u"OnClick", u"Wrong", &table), EPropertyError);
  EXPECT_THROW(AssignEventHandler(&c, u"OnClick", u"Unknown", &table), EPropertyError);
  EXPECT_THROW(AssignEventHandler(&c, u"Left", u"Click", &table), EPropertyError);
  // An empty handler name clears both the handler and its recorded name.
  AssignEventHandler(&c, u"OnClick", u"");
  EXPECT_FALSE(c.OnClick());
  EXPECT_EQ(c.EventHandlerName(u"OnClick"), u"");
}

// A function-local static, so the log lasts across the registration calls.
std::vector<int>& UnitLog() {
  static std::vector<int> log;
  return log;
}
void UnitOne() { UnitLog().push_back(1); }
void UnitTwo() {
  UnitLog().push_back(2);
  // Adding UnitOne again from inside a running unit does not make it run a second time.
  AddClassRegistration(&UnitOne);  // already known: not run again
}

// Each unit runs once, in the order it was added, however many times RegisterStandardClasses is
// called.
TEST_F(Registry, RegistrationUnitsRunOnceInOrder) {
  AddClassRegistration(&UnitOne);
  AddClassRegistration(&UnitTwo);
  RegisterStandardClasses();
  RegisterStandardClasses();
  EXPECT_EQ(UnitLog(), (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace qx
