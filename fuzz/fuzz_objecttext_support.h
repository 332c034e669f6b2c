// What the object-text fuzz targets share: every registered class (the core
// test classes and the visual ones) on a headless window system, reading a
// text so that nothing shows while it is read, the write-read-write check,
// and showing what was read inside a small host form before it is freed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/ObjectTextParser.h"
#include "platform/vcl/StdReg.h"
#include "platform/win/HeadlessDriver.h"
#include "tests/vcl/CoreTestClasses.h"

namespace qx::fuzz {

// A top-level form costs its whole pixel area when it shows; inputs with a
// top-level-capable form larger than this a side are skipped (the window
// system's own limits are not what these targets look for).
inline constexpr int kMaxFormSide = 2048;

struct TObjectTextFuzzEnv {
  // Never shown: controls read into them make no windows. The first text and
  // its written copy are read into holders of their own, so that aligned
  // roots see the same space.
  TPanel* Holder = nullptr;
  TPanel* RoundTripHolder = nullptr;
  TForm* Host = nullptr;  // shown: what was read is shown inside it
};

inline TObjectTextFuzzEnv& Env() {
  static TObjectTextFuzzEnv env = [] {
    setenv("QX_BACKEND", "headless", 1);
    test::RegisterCoreTestClasses();
    RegisterVisualClasses();
    RegisterEventHandler(u"Click", TNotifyEvent([](TObject*) {}));
    Headless().SetScreen(1024, 768);
    TObjectTextFuzzEnv e;
    e.Holder = new TPanel(nullptr);
    e.RoundTripHolder = new TPanel(nullptr);
    e.Host = new TForm(nullptr);
    e.Host->SetBounds(0, 0, 640, 480);
    e.Host->Show();
    Headless().ProcessMessages();
    return e;
  }();
  return env;
}

// True when a form in the text asks for a size above kMaxFormSide.
inline bool HasHugeForm(const detail::TOTObject& node) {
  TClass cls = GetClass(node.ClassName);
  if (cls && cls->InheritsFrom(u"TCustomForm")) {
    for (const auto& p : node.Properties) {
      static const char16_t* kSizes[] = {u"Width", u"Height", u"ClientWidth", u"ClientHeight",
                                         u"Constraints.MinWidth", u"Constraints.MinHeight"};
      for (const char16_t* name : kSizes)
        if (SameText(p.Name, name) && p.Value.Kind == detail::TOTValue::vInteger &&
            (p.Value.Int > kMaxFormSide || p.Value.Int < -kMaxFormSide))
          return true;
    }
  }
  for (const auto& child : node.Children)
    if (HasHugeForm(*child)) return true;
  return false;
}

inline bool TooCostlyToShow(const String& text) {
  try {
    return HasHugeForm(*detail::ParseObjectText(text));
  } catch (const Exception&) {
    return false;  // the reader reports the syntax error itself
  }
}

// Reads text into a new root. A control at the top is made first and placed
// in the hidden holder, so that a visible form read from the text is a child
// there and shows nothing; any other class is made by the reader.
inline std::unique_ptr<TComponent> ReadForFuzzing(const String& text, const TObjectTextReadOptions& options,
                                                  TPanel* holder = Env().Holder) {
  size_t start = 0, length = 0;
  TClass cls = FindObjectTextClassName(text, start, length) ? GetClass(text.substr(start, length)) : nullptr;
  if (!cls || !cls->CreateComponent || !cls->InheritsFrom(u"TControl")) return ReadComponentFromText(text, options);
  std::unique_ptr<TComponent> root(cls->CreateComponent(nullptr));
  // Placed as part of the read: what it takes from the holder follows its
  // own values, as for any control read from text.
  root->BeginReading();
  static_cast<TControl*>(root.get())->SetParent(holder);
  ObjectTextToComponent(text, root.get(), options);
  return root;
}

// Write, read, write: the written text must read, and write the same again.
inline void CheckRoundTrip(TComponent* root, const TObjectTextReadOptions& options) {
  const String once = ComponentToObjectText(root);
  std::unique_ptr<TComponent> again;
  try {
    again = ReadForFuzzing(once, options, Env().RoundTripHolder);
  } catch (const Exception& e) {
    std::fprintf(stderr, "written text does not read back: %s\n%s", e.what(), ToUtf8(once).c_str());
    std::abort();
  }
  const String twice = ComponentToObjectText(again.get());
  if (twice != once) {
    std::fprintf(stderr, "round trip differs:\n%s\n---\n%s", ToUtf8(once).c_str(), ToUtf8(twice).c_str());
    std::abort();
  }
}

// Shows a control tree inside the host form (child windows paint into the
// host's surface, so the cost is bounded by the host's size), then frees it.
inline void ShowAndFree(std::unique_ptr<TComponent> root) {
  if (auto* control = dynamic_cast<TControl*>(root.get())) {
    control->SetParent(Env().Host);
    control->SetVisible(true);
    Headless().ProcessMessages();
  }
  root.reset();
  Headless().ProcessMessages();
}

}  // namespace qx::fuzz
