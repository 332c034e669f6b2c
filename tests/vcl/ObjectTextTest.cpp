// Object-text streaming: exact text, round trips, references, Loaded, events,
// inherited blocks and errors.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CoreTestClasses.h"
#include "platform/vcl/ObjectText.h"

namespace qx {
namespace {

using test::TTestButton;
using test::TTestComponent;

class ObjectText : public ::testing::Test {
 protected:
  // Registration and the cleared loaded log and global handlers give each test a fresh start;
  // TearDown clears the handlers again.
  void SetUp() override {
    test::RegisterCoreTestClasses();
    test::LoadedLog().clear();
    GlobalEventHandlers().Clear();
  }
  void TearDown() override { GlobalEventHandlers().Clear(); }

  // Write, read into a fresh root, write again: the two texts must match.
  static String RoundTrip(TComponent* root) {
    String first = ComponentToObjectText(root);
    // The copy is read with unknown handlers ignored, so a handler name in the text need not be
    // known to this read.
    std::unique_ptr<TComponent> copy = ReadComponentFromText(first, {.IgnoreUnknownHandlers = true});
    String second = ComponentToObjectText(copy.get());
    // Comparing the two texts as UTF-8 shows any difference as readable text.
    EXPECT_EQ(ToUtf8(second), ToUtf8(first));
    return first;
  }
};

TEST_F(ObjectText, WritesOnlyNonDefaultValuesWithNestedObjects) {
  // AssignEventHandler below binds OnClick by this registered name, and the writer emits that
  // name.
  RegisterEventHandler(u"Button1Click", TNotifyEvent([](TObject*) {}));
  TTestComponent form(nullptr);
  form.SetName(u"Form1");
  form.SetLeft(5);
  form.SetCaption(u"Hello");
  auto* panel = new TTestComponent(&form);
  panel->SetName(u"Panel1");
  panel->SetParent(&form);
  panel->SetAlign(test::talClient);
  panel->SetAnchors({test::takLeft, test::takRight});
  panel->Font()->SetName(u"Arial");
  panel->Font()->SetStyle({test::tfsBold});
  auto* button = new TTestButton(&form);
  button->SetName(u"Button1");
  button->SetParent(panel);
  button->SetLeft(0);  // differs from the button's own default of 10
  button->SetPeer(panel);
  AssignEventHandler(button, u"OnClick", u"Button1Click");
  auto* list = new TTestComponent(&form);  // no parent: written after the controls
  list->SetName(u"List1");
  list->Lines()->AddStrings({u"one", u"two"});

  // Only values that differ from their defaults appear. Nested properties use dotted names, and
  // the parented Panel1 comes before List1.
  const char* expected =
      "object Form1: TTestComponent\n"
      "  Left = 5\n"
      "  Caption = 'Hello'\n"
      "  object Panel1: TTestComponent\n"
      "    Align = talClient\n"
      "    Anchors = [takLeft, takRight]\n"
      "    Font.Name = 'Arial'\n"
      "    Font.Style = [tfsBold]\n"
      "    object Button1: TTestButton\n"
      "      Left = 0\n"
      "      Peer = Panel1\n"
      "      OnClick = Button1Click\n"
      "    end\n"
      "  end\n"
      "  object List1: TTestComponent\n"
      "    Lines.Strings = (\n"
      "      'one'\n"
      "      'two')\n"
      "  end\n"
      "end\n";
  EXPECT_EQ(ToUtf8(ComponentToObjectText(&form)), expected);
  RoundTrip(&form);
}

TEST_F(ObjectText, ReadBuildsTheTreeFixesForwardReferencesAndCallsLoadedInCreationOrder) {
  int clicks = 0;
  // These handlers go to this read only, through its options, not into the global registry.
  TEventHandlers handlers;
  handlers.Add(u"FirstClick", TNotifyEvent([&](TObject*) { ++clicks; }));
  const String text =
      u"object Form1: TTestComponent\n"
      u"  object First: TTestComponent\n"
      u"    Peer = Second\n"  // forward reference
      u"    OnClick = FirstClick\n"
      u"    Items = <\n"
      u"      item\n"
      u"        Caption = 'a'\n"
      u"        Peer = Second\n"
      u"      end\n"
      u"      item\n"
      u"        Width = 7\n"
      u"      end>\n"
      u"  end\n"
      u"  object Second: TTestButton\n"
      u"    Peer = Form1\n"
      u"  end\n"
      u"end\n";
  auto root = ReadComponentFromText(text, {.Handlers = &handlers});
  auto* form = static_cast<TTestComponent*>(root.get());
  auto* first = static_cast<TTestComponent*>(form->FindComponent(u"First"));
  auto* second = static_cast<TTestComponent*>(form->FindComponent(u"Second"));
  ASSERT_TRUE(first && second);
  // The forward reference was resolved after Second was created.
  EXPECT_EQ(first->Peer(), second);
  EXPECT_EQ(second->Peer(), form);
  EXPECT_EQ(first->Parent(), form);
  EXPECT_EQ(first->Items()->Count(), 2);
  // References inside collection items resolve as well.
  EXPECT_EQ(first->Item(0)->Peer(), second);
  EXPECT_EQ(first->Item(1)->Width(), 7);
  EXPECT_EQ(first->EventHandlerName(u"OnClick"), u"FirstClick");
  first->OnClick()(first);
  EXPECT_EQ(clicks, 1);
  // Loaded ran once per component, in the order the text created them.
  EXPECT_EQ(test::LoadedLog(), (std::vector<String>{u"Form1", u"First", u"Second"}));
  EXPECT_TRUE(first->LoadedPeerSeen);
  for (TComponent* c : {static_cast<TComponent*>(form), static_cast<TComponent*>(first)}) {
    // No component is left marked as loading or reading after the read.
    EXPECT_FALSE(c->ComponentState().Contains(csLoading));
    EXPECT_FALSE(c->ComponentState().Contains(csReading));
  }
}

TEST_F(ObjectText, StringsUseEscapesAndSplitLongValues) {
  TTestComponent form(nullptr);
  form.SetName(u"Form1");
  struct TCase {
    String Value;
    const char* Written;
  };
  // A CR LF becomes #13#10 between quoted parts, and an apostrophe becomes #39. Non-ASCII
  // characters are written as decimal codes. The empty caption is the default and is not written,
  // so only its round trip is checked.
  const TCase cases[] = {
      {u"abc\r\ndef", "'abc'#13#10'def'"},
      {u"it's", "'it'#39's'"},
      {u"", nullptr},
      {U8("确定"), "#30830#23450"},
      {u"\t", "#9"},
  };
  for (const auto& c : cases) {
    form.SetCaption(c.Value);
    String text = ComponentToObjectText(&form);
    if (c.Written) {
      EXPECT_NE(ToUtf8(text).find(std::string("Caption = ") + c.Written + "\n"), std::string::npos) << ToUtf8(text);
    }
    auto copy = ReadComponentFromText(text);
    EXPECT_EQ(static_cast<TTestComponent*>(copy.get())->Caption(), c.Value);
  }
  // A long value starts on its own line and continues with " +" every 64 characters.
  String longText;
  // 150 letters cycling a to z, which splits into parts of 64, 64 and 22.
  for (int i = 0; i < 150; ++i) longText += char16_t(u'a' + i % 26);
  form.SetCaption(longText);
  std::string written = ToUtf8(RoundTrip(&form));
  // "Caption = " ends its line, the first 64 characters follow on the next, and " +" joins them to
  // the rest.
  std::string head = "  Caption = \n    '" + ToUtf8(longText.substr(0, 64)) + "' +\n    '";
  EXPECT_NE(written.find(head), std::string::npos) << written;
}

TEST_F(ObjectText, FloatsRoundTripExactly) {
  TTestComponent form(nullptr);
  struct TCase {
    double Value;
    const char* Written;
  };
  // Fixed notation with 18 decimals, where digits beyond a double's precision come out as zeros,
  // as in 1/3. Very large and very small values use the E form, and infinities are written as INF.
  const TCase cases[] = {
      {0.5, "0.500000000000000000"},
      {-2.25, "-2.250000000000000000"},
      {1.0 / 3.0, "0.333333333333333300"},
      {0.1, "0.100000000000000000"},
      {123456789.125, "123456789.125000000000000000"},
      {1.5e20, "1.5E20"},
      {2.5e-21, "2.5E-21"},
      {HUGE_VAL, "INF"},
      {-HUGE_VAL, "-INF"},
  };
  for (const auto& c : cases) {
    form.SetRatio(c.Value);
    String text = RoundTrip(&form);
    EXPECT_NE(ToUtf8(text).find(std::string("Ratio = ") + c.Written + "\n"), std::string::npos) << ToUtf8(text);
    auto copy = ReadComponentFromText(text);
    // The read value must equal the written one exactly, not approximately.
    EXPECT_EQ(static_cast<TTestComponent*>(copy.get())->Ratio(), c.Value);
  }
  form.SetRatio(std::nan(""));
  auto copy = ReadComponentFromText(RoundTrip(&form));
  // NaN never equals itself, so only isnan is checked.
  EXPECT_TRUE(std::isnan(static_cast<TTestComponent*>(copy.get())->Ratio()));
}

TEST_F(ObjectText, BinaryCollectionsSetsColoursAndCursorsRoundTrip) {
  TTestComponent form(nullptr);
  form.SetName(u"Form1");
  std::vector<uint8_t> bytes(40);
  // Byte i is i * 7 truncated to 8 bits, so i = 37 gives 259 - 256 = 3, written as 03.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 7);
  form.SetData(bytes);
  form.SetColor(clRed);
  form.SetCursor(crHandPoint);
  form.SetBig(int64_t(1) << 40);
  form.SetVisible(false);
  // The default is [takLeft, takTop], so an empty set differs from it and is written as [].
  form.SetAnchors({});
  auto* item = static_cast<test::TTestItem*>(form.Items()->Add());
  item->SetCaption(u"x");
  item->SetData({0xAB});
  // An item left at its defaults is written as an empty item block.
  form.Items()->Add();
  std::string text = ToUtf8(RoundTrip(&form));
  // Binary data is written as hex, 32 bytes per line, so 40 bytes take a full line and then 8
  // more.
  EXPECT_NE(text.find("  Data = {\n    00070E151C232A31383F464D545B626970777E858C939AA1A8AFB6BDC4CBD2D9\n"
                      "    E0E7EEF5FC030A11}\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("  Color = clRed\n"), std::string::npos);
  EXPECT_NE(text.find("  Cursor = crHandPoint\n"), std::string::npos);
  EXPECT_NE(text.find("  Anchors = []\n"), std::string::npos);
  EXPECT_NE(text.find("  Visible = False\n"), std::string::npos);
  EXPECT_NE(text.find("  Items = <\n    item\n      Caption = 'x'\n      Data = {\n        AB}\n    end\n"
                      "    item\n    end>\n"),
            std::string::npos)
      << text;
  form.SetColor(0x123456);  // an unnamed colour is written as a number
  // 0x123456 is 1193046 in decimal.
  EXPECT_NE(ToUtf8(RoundTrip(&form)).find("  Color = 1193046\n"), std::string::npos);
  auto copy = ReadComponentFromText(ComponentToObjectText(&form));
  auto* read = static_cast<TTestComponent*>(copy.get());
  EXPECT_EQ(read->Data(), bytes);
  EXPECT_EQ(read->Big(), int64_t(1) << 40);
  EXPECT_EQ(read->Item(0)->Data(), std::vector<uint8_t>{0xAB});
}

TEST_F(ObjectText, InheritedBlocksUpdateExistingComponents) {
  TTestComponent form(nullptr);
  auto* button = new TTestButton(&form);
  button->SetName(u"Button1");
  const String text =
      u"inherited Form1: TTestComponent\n"
      u"  Caption = 'Derived'\n"
      u"  inherited Button1: TTestButton\n"
      u"    Caption = 'OK'\n"
      u"  end\n"
      u"  object Extra: TTestComponent\n"
      u"  end\n"
      u"end\n";
  // The given root is returned. Inherited blocks update the existing Form1 and Button1, and object
  // blocks create new components.
  EXPECT_EQ(ObjectTextToComponent(text, &form), &form);
  EXPECT_EQ(form.Name(), u"Form1");
  EXPECT_EQ(form.Caption(), u"Derived");
  EXPECT_EQ(button->Caption(), u"OK");
  // Button1 and Extra, with no duplicate created for Button1.
  EXPECT_EQ(form.ComponentCount(), 2);
  EXPECT_EQ(test::LoadedLog(), (std::vector<String>{u"Form1", u"Button1", u"Extra"}));
}

TEST_F(ObjectText, ParserErrorsGiveTheLine) {
  struct TCase {
    const char16_t* Text;
    const char* Message;
  };
  const TCase cases[] = {
      {u"", "Line 1: 'object' expected"},
      {u"object Form1: TTestComponent\n  Left 5\nend", "Line 2: '=' expected"},
      {u"object Form1: TTestComponent\n  Caption = 'open\nend", "Line 2: Unterminated string"},
      {u"object Form1: TTestComponent\n  Left = 5\n", "Line 3: 'end' expected"},
      {u"object Form1: TTestComponent\n\n  Items = <\n  thing\n  end>\nend", "Line 4: 'item' expected"},
      {u"object Form1: TTestComponent\n  Data = {0A1}\nend", "Line 2: Invalid binary value"},
      {u"object Form1: TTestComponent\n  Caption = #99999\nend", "Line 2: Invalid character code"},
      {u"object Form1: TTestComponent\nend\nend", "Line 3: End of file expected"},
  };
  for (const auto& c : cases) {
    try {
      ReadComponentFromText(c.Text);
      ADD_FAILURE() << c.Message;
    } catch (const EParserError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  String deep;
  for (int i = 0; i < 200; ++i) deep += u"object A: TTestComponent\n";
  // Only the error type is checked for this 200-level nesting.
  EXPECT_THROW(ReadComponentFromText(deep), EParserError);
}

TEST_F(ObjectText, ContentErrorsRaiseAndLeaveNothingBehind) {
  struct TCase {
    const char16_t* Text;
    const char* Message;
  };
  // Messages give the line and, for unknown properties, the component path. 99999999999 is out of
  // range for the integer Left.
  const TCase cases[] = {
      {u"object F: TTestComponent\n  Nope = 1\nend", "Line 2: Error reading F.Nope: Property Nope does not exist"},
      {u"object F: TTestComponent\n  Left = 'x'\nend", "Line 2: Invalid property value for Left"},
      {u"object F: TTestComponent\n  Align = alSideways\nend", "Line 2: Invalid property value for Align"},
      {u"object F: TTestComponent\n  Anchors = [takLeft, takNowhere]\nend", "Line 2: Invalid property value for Anchors"},
      {u"object F: TTestComponent\n  Peer = Ghost\nend", "Line 2: Unresolved reference to Ghost"},
      {u"object F: TTestComponent\n  OnClick = Missing\nend", "Line 2: Event handler Missing not found"},
      {u"object F: TTestComponent\n  Left = 99999999999\nend", "Line 2: Invalid property value for Left"},
      {u"object F: TTestComponent\n  inherited B: TTestButton\n  end\nend", "Line 2: Ancestor for 'B' not found"},
  };
  for (const auto& c : cases) {
    try {
      ReadComponentFromText(c.Text);
      ADD_FAILURE() << c.Message;
    } catch (const EReadError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
  EXPECT_THROW(ReadComponentFromText(u"object F: TNoSuchClass\nend"), EClassNotFound);
  // A and a are the same name when case is ignored, so the second component is refused.
  EXPECT_THROW(ReadComponentFromText(u"object F: TTestComponent\n object A: TTestComponent\n end\n"
                                     u" object a: TTestComponent\n end\nend"),
               EComponentError);

  // Reading into a given root: components made before the failure are removed again.
  TTestComponent form(nullptr);
  const String bad =
      u"object Form1: TTestComponent\n"
      u"  object A: TTestComponent\n  end\n"
      u"  object B: TTestComponent\n    Left = oops\n  end\n"
      u"end\n";
  // A was created before B failed, and it was removed again.
  EXPECT_THROW(ObjectTextToComponent(bad, &form), EReadError);
  EXPECT_EQ(form.ComponentCount(), 0);
  EXPECT_FALSE(form.ComponentState().Contains(csLoading));

  // The tolerant options skip what they cover.
  auto tolerant = ReadComponentFromText(
      u"object F: TTestComponent\n  Nope = 1\n  OnClick = Missing\n  Peer = Ghost\n  Left = 3\nend",
      {.IgnoreUnknownHandlers = true, .IgnoreUnknownProperties = true, .IgnoreUnresolvedReferences = true});
  EXPECT_EQ(static_cast<TTestComponent*>(tolerant.get())->Left(), 3);
}

TEST_F(ObjectText, OwnerQualifiedReferencesResolveThroughTheGlobalFinder) {
  TTestComponent other(nullptr);
  other.SetName(u"Form2");
  auto* target = new TTestComponent(&other);
  target->SetName(u"Button1");
  // The finder resolves owner names for references to components under another root.
  SetFindGlobalComponent([&](const String& name) -> TComponent* { return SameText(name, u"Form2") ? &other : nullptr; });
  TTestComponent form(nullptr);
  form.SetName(u"Form1");
  form.SetPeer(target);
  std::string text = ToUtf8(ComponentToObjectText(&form));
  // A component owned by another root is written as Owner.Name.
  EXPECT_NE(text.find("  Peer = Form2.Button1\n"), std::string::npos);
  auto copy = ReadComponentFromText(FromUtf8(text));
  EXPECT_EQ(static_cast<TTestComponent*>(copy.get())->Peer(), target);
  copy.reset();
  // The finder is cleared so later tests run without it.
  SetFindGlobalComponent(nullptr);
}

TEST_F(ObjectText, TheHeaderClassIsFoundByAPlainScan) {
  struct TCase {
    String Text;
    bool Found;
    size_t Start;
    size_t Length;
  };
  // A word far longer than any stack: the scan looks at the header only.
  const String longWord(1 << 20, u'w');
  // Traces: "object " is 7, "Form1" brings it to 12, ": " to 14, and TForm1 is 6 long. In the
  // second text, 4 whitespace characters, INHERITED and two spaces reach 15, and Form1 and " :"
  // reach 22, so the keyword's case does not matter. A header without a name has its class at 7.
  const TCase cases[] = {
      {u"object Form1: TForm1\nend\n", true, 14, 6},
      {u" \r\n\tINHERITED  Form1 :TForm1\nend", true, 22, 6},
      {u"object TForm1\nend", true, 7, 6},
      {u"object Form1: TForm1\n  Caption = '" + longWord + u"'\nend\n", true, 14, 6},
      {u"object " + longWord + u": T\nend", true, 7 + longWord.size() + 2, 1},
      {u"objects Form1: TForm1", false, 0, 0},
      {u"object Form1:", false, 0, 0},
      {u"", false, 0, 0},
  };
  for (const TCase& c : cases) {
    // 99 shows whether the call wrote the outputs.
    size_t start = 99, length = 99;
    EXPECT_EQ(FindObjectTextClassName(c.Text, start, length), c.Found) << ToUtf8(c.Text.substr(0, 30));
    if (!c.Found) continue;
    EXPECT_EQ(start, c.Start) << ToUtf8(c.Text.substr(0, 30));
    EXPECT_EQ(length, c.Length) << ToUtf8(c.Text.substr(0, 30));
  }
}

TEST_F(ObjectText, SkippedHandlersAreReported) {
  std::vector<String> skipped;
  TObjectTextReadOptions options;
  options.IgnoreUnknownHandlers = true;
  // The callback receives the component path, the event, the handler name and the line.
  options.OnUnknownHandler = [&](const String& path, const String& event, const String& handler, int line) {
    skipped.push_back(path + u"." + event + u"=" + handler + u"@" + IntToStr(line));
  };
  // Handler-like text inside a string is no handler.
  auto root = ReadComponentFromText(
      u"object F: TTestComponent\n  Caption = 'OnClick = Fake'\n  OnClick = Missing\nend", options);
  EXPECT_EQ(skipped, std::vector<String>{u"F.OnClick=Missing@3"});
}

TEST_F(ObjectText, PropertyAccessByName) {
  TTestComponent form(nullptr);
  SetOrdProp(&form, u"Left", 12);
  // A dotted path reaches the nested Font's property.
  SetStrProp(&form, u"Font.Name", u"Verdana");
  EXPECT_EQ(form.Left(), 12);
  // Property paths resolve without regard to case.
  EXPECT_EQ(GetStrProp(&form, u"font.name"), u"Verdana");
  EXPECT_EQ(GetPropValueText(&form, u"Anchors"), u"[takLeft, takTop]");
  EXPECT_EQ(GetPropValueText(&form, u"Font.Color"), u"clWindowText");
  // An unknown property name throws EPropertyError.
  EXPECT_THROW(GetOrdProp(&form, u"Missing"), EPropertyError);
}

}  // namespace
}  // namespace qx
