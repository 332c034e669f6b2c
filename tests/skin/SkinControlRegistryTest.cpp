// The registries of skinned controls and skinned forms, the class registry
// (every registered skin class starts at its declared defaults) and object
// text of forms that use the skinned controls.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SkinTestSupport.h"
#include "controls/base/uQxSkinCtrls.h"
#include "controls/base/uQxSkinPanel.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "platform/vcl/ObjectText.h"

namespace qx::test {
namespace {

class SkinControlRegistry : public TSkinTest {};

// The list may already hold controls from the fixture, so positions are checked relative to
// `before`: each skinned control is appended in order of creation, the panel at `before` and the
// layer at `before + 1`.
TEST_F(SkinControlRegistry, SkinnedControlsEnterTheListWhenMadeAndLeaveWhenFreed) {
  TQxWinControlHelper* list = TQxWinControlHelperObj();
  ASSERT_NE(list, nullptr);
  const int before = list->Count();
  auto* panel = new TQxSkinPanel(nullptr);
  auto* layer = new TQxSkinCustomLayerControl(nullptr);
  auto* plain = new TQxCustomControl(nullptr);
  // Only two of the three constructions add an entry, because the plain buffered control is not
  // listed.
  EXPECT_EQ(list->Count(), before + 2);
  EXPECT_EQ(list->IndexOf(panel), before);
  EXPECT_EQ(list->IndexOf(layer), before + 1);
  EXPECT_EQ(list->IndexOf(plain), -1) << "the plain buffered control is not a skinned one";
  delete panel;
  // Freeing the panel closes the gap: the layer moves down to index `before` instead of leaving a
  // hole.
  EXPECT_EQ(list->IndexOf(panel), -1);
  EXPECT_EQ(list->IndexOf(layer), before);
  delete layer;
  delete plain;
  // Deleting `plain` leaves the count alone, since it never entered the list.
  EXPECT_EQ(list->Count(), before);
}

// The registry keeps (form, skin) pairs in the order of `Add`, and one form may have several
// pairs.
TEST_F(SkinControlRegistry, FormRegistryKeepsPairsInOrderAndRemovesThePairThatLeaves) {
  TQxFormSkinHelper registry;
  TForm a(nullptr), b(nullptr);
  TComponent skinA1(nullptr), skinA2(nullptr), skinB(nullptr), stranger(nullptr);
  registry.Add(&a, &skinA1);
  registry.Add(&a, &skinA2);
  registry.Add(&b, &skinB);
  EXPECT_EQ(registry.Count(), 3);
  // With the form alone, `IndexOf` gives its first pair: `a` is at 0, and `b` is at 2 after the
  // two pairs of `a`.
  EXPECT_EQ(registry.IndexOf(&a), 0);
  EXPECT_EQ(registry.IndexOf(&b), 2);
  // With a skin as well, only the exact pair matches, so (a, skinA2) is found at 1.
  EXPECT_EQ(registry.IndexOf(&a, &skinA2), 1);
  // `Get` returns the first entry of the form, which holds `skinA1`.
  EXPECT_EQ(registry.Get(&a)->QxSkinObj, &skinA1);
  EXPECT_EQ(registry.Items(2)->Form, &b);

  registry.Remove(&a, &stranger);  // never added: nothing
  EXPECT_EQ(registry.Count(), 3);
  // The second skin form of a leaves first: a keeps the entry of the one still there.
  registry.Remove(&a, &skinA2);
  EXPECT_EQ(registry.Count(), 2);
  EXPECT_EQ(registry.Get(&a)->QxSkinObj, &skinA1);
  // Removing the last pair of `a` leaves nothing for it, while `b` keeps its entry.
  registry.Remove(&a, &skinA1);
  EXPECT_EQ(registry.Get(&a), nullptr);
  EXPECT_EQ(registry.IndexOf(&a), -1);
  EXPECT_EQ(registry.Get(&b)->QxSkinObj, &skinB);
  // Only one entry is left, so index 5 is out of range and `Items` throws.
  EXPECT_THROW(registry.Items(5), EListError);
  // The entry still registered is freed with the registry (the leak check sees it).
}

// The same rule, through real skin forms: after the second is freed, the registry entry and the
// background lookup both point at the first.
TEST_F(SkinControlRegistry, ASecondSkinFormFreedFirstLeavesTheFirstOneRegistered) {
  TForm* form = ShownForm();
  auto* first = new TFakeSkinForm(form, 4, 30, ssColor);
  auto* second = new TFakeSkinForm(form, 4, 30, ssPicture);
  first->Picture().SetSize(500, 400);
  first->Picture().Clear(Color32(clYellow));
  delete second;
  PFormSkinHelperData entry = TQxFormSkinHelperObj()->Get(form);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->QxSkinObj, first);
  EXPECT_EQ(FindSkinFormBackground(form), first);
  delete first;
  // Once both skin forms are gone, the form has no entry.
  EXPECT_EQ(TQxFormSkinHelperObj()->Get(form), nullptr);
}

// Checks the properties of `instance` that have a declared default.
void CheckDefaults(TObject* instance, const String& path, int depth, std::vector<std::string>& failures) {
  // Recursion stops below depth 8, so any chain of nested objects ends.
  TClass cls = instance->ClassType();
  if (!cls || depth > 8) return;
  for (const TPropInfo* p : cls->Properties()) {
    const String name = path + u"." + p->Name;
    // A property of class kind is followed into its object under the dotted path, for example
    // "TQxSkinPanel.Font". A property that returns the instance itself is not followed, and
    // neither is one that holds a component.
    if (p->Kind == TPropKind::Class) {
      TObject* nested = p->GetObject(instance);
      if (nested && nested != instance && !dynamic_cast<TComponent*>(nested))
        CheckDefaults(nested, name, depth + 1, failures);
      continue;
    }
    // Only properties with a declared default are compared, and each mismatch is recorded as "path
    // is value".
    if (!p->HasDefault() || p->IsDefault(instance)) continue;
    failures.push_back(ToUtf8(name + u" is " + GetPropValueText(instance, p->Name)));
  }
}

// Every registered class with a factory is created without an owner and checked. All failures are
// collected and reported at the end, so one bad class does not hide the others.
TEST_F(SkinControlRegistry, EveryRegisteredClassStartsAtItsDeclaredDefaults) {
  std::vector<std::string> failures;
  int checked = 0;
  for (TClass cls : RegisteredClasses()) {
    if (!cls->CreateComponent) continue;
    std::unique_ptr<TComponent> instance;
    try {
      // The `unique_ptr` frees the previous instance, and the last one is freed when the loop
      // ends.
      instance.reset(cls->CreateComponent(nullptr));
    } catch (const std::exception& e) {
      // A constructor that throws counts as a failure, and the loop goes on to the next class.
      failures.push_back(ToUtf8(cls->Name) + " cannot be created: " + e.what());
      continue;
    }
    ++checked;
    CheckDefaults(instance.get(), cls->Name, 0, failures);
  }
  // These names must be registered, so the loop is known to cover the skinned controls.
  for (const char* name : {"TQxSkinPanel", "TQxSkinBorderPanel", "TQxSkinLabel", "TPaintBox32", "TImage32"})
    EXPECT_NE(GetClass(FromUtf8(name)), nullptr) << name;
  // Without this check, an empty registry would let the test pass with nothing checked.
  EXPECT_GT(checked, 0);
  for (const auto& f : failures) ADD_FAILURE() << f;
}

// The file is read in binary so that its line endings stay as written. The folder comes from
// QX_TESTS_DIR plus "/../apps/forms/", or "apps/forms/" when that variable is unset or empty. A
// file that cannot be opened gives an empty string.
std::string ReadSample(const char* name) {
  const char* tests = std::getenv("QX_TESTS_DIR");
  const std::string dir = tests && *tests ? std::string(tests) + "/../apps/forms/" : std::string("apps/forms/");
  std::ifstream in(dir + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST_F(SkinControlRegistry, SampleFormsStreamBackUnchangedAndPaintTheSame) {
  for (const char* name : {"SkinPanels.txt", "SkinLabels.txt"}) {
    std::string text = ReadSample(name);
    ASSERT_FALSE(text.empty()) << name;
    // The files name their own form class; read them into a TForm.
    const size_t colon = text.find(':');
    const size_t end = text.find('\n');
    text.replace(colon + 1, end - colon - 1, " TForm");
    // Two forms of one name cannot share an owner: these have none.
    auto form = std::make_unique<TForm>(nullptr);
    ObjectTextToComponent(FromUtf8(text), form.get());
    const String written = ComponentToObjectText(form.get());
    // Writing the form back must give exactly the edited text.
    EXPECT_EQ(ToUtf8(written), text) << name << ": the sample is kept in written form";
    auto again = std::make_unique<TForm>(nullptr);
    ObjectTextToComponent(written, again.get());
    // A second read and write must be stable.
    EXPECT_EQ(ToUtf8(ComponentToObjectText(again.get())), ToUtf8(written)) << name;

    form->SetBounds(0, 0, form->Width(), form->Height());
    form->Show();
    Pump();
    TBitmap32 first;
    CaptureForm(form.get(), first);
    // The first form is hidden before the second is shown, so each capture sees only its own form
    // at the same place.
    form->Hide();
    again->SetBounds(0, 0, again->Width(), again->Height());
    again->Show();
    Pump();
    TBitmap32 second;
    CaptureForm(again.get(), second);
    ASSERT_EQ(first.Width(), second.Width());
    int differing = 0;
    for (int y = 0; y < first.Height(); ++y)
      for (int x = 0; x < first.Width(); ++x) differing += first.Pixel(x, y) != second.Pixel(x, y);
    EXPECT_EQ(differing, 0) << name;
  }
}

}  // namespace
}  // namespace qx::test
