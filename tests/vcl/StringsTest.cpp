// TStringList: editing, sorting and duplicates, the text forms, name=value
// lines, change events and files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <stdexcept>

#include "platform/vcl/Classes.h"

namespace qx {
namespace {

// Takes a snapshot as a vector, so EXPECT_EQ can compare whole lists and print them on failure.
std::vector<String> Items(const TStrings& s) { return s.ToVector(); }

TEST(StringList, EditingOperations) {
  TStringList list;
  list.AddStrings({u"a", u"b", u"c"});
  list.Insert(1, u"x");
  EXPECT_EQ(Items(list), (std::vector<String>{u"a", u"x", u"b", u"c"}));
  list.Delete(0);
  // After the Delete the list is x, b, c, and swapping both ends gives c, b, x.
  list.Exchange(0, 2);
  EXPECT_EQ(Items(list), (std::vector<String>{u"c", u"b", u"x"}));
  // c is taken out and put back at index 2, giving b, x, c.
  list.Move(0, 2);
  EXPECT_EQ(Items(list), (std::vector<String>{u"b", u"x", u"c"}));
  list.SetStrings(1, u"y");
  EXPECT_EQ(list[1], u"y");
  TObject marker;
  // Objects and IndexOfObject both go by the same pointer that was added.
  list.AddObject(u"o", &marker);
  EXPECT_EQ(list.Objects(3), &marker);
  EXPECT_EQ(list.IndexOfObject(&marker), 3);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
}

// Each bad index raises EStringListError with the offending index in the message. Insert accepts
// Count (1 here) but not 3, and Exchange names whichever of its two indexes is out of range.
TEST(StringList, IndexErrorsNameTheIndex) {
  TStringList list;
  list.Add(u"a");
  struct TCase {
    std::function<void()> Call;
    const char* Message;
  };
  const TCase cases[] = {
      {[&] { (void)list.Strings(1); }, "List index out of bounds (1)"},
      {[&] { list.Delete(-1); }, "List index out of bounds (-1)"},
      {[&] { list.Insert(3, u"x"); }, "List index out of bounds (3)"},
      {[&] { list.Exchange(0, 5); }, "List index out of bounds (5)"},
      {[&] { (void)list.Objects(2); }, "List index out of bounds (2)"},
  };
  for (const auto& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.Message;
    } catch (const EStringListError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

TEST(StringList, CaseRuleOfIndexOf) {
  TStringList list;
  list.AddStrings({u"Alpha", u"beta"});
  EXPECT_EQ(list.IndexOf(u"ALPHA"), 0);
  EXPECT_EQ(list.IndexOf(u"Ä"), -1);
  list.SetCaseSensitive(true);
  EXPECT_EQ(list.IndexOf(u"ALPHA"), -1);
  EXPECT_EQ(list.IndexOf(u"beta"), 1);
}

// SetSorted on a filled list sorts it at once and ignores case, so Apple comes before fig.
TEST(StringList, SortedListsInsertInOrderAndHandleDuplicates) {
  TStringList list;
  list.AddStrings({u"pear", u"Apple", u"fig"});
  list.SetSorted(true);
  EXPECT_EQ(Items(list), (std::vector<String>{u"Apple", u"fig", u"pear"}));
  list.Add(u"banana");
  EXPECT_EQ(list.IndexOf(u"BANANA"), 1);
  int index = -1;
  // On a miss, Find returns false and sets the index to where the string would be inserted: cherry
  // goes after banana, at 2.
  EXPECT_FALSE(list.Find(u"cherry", index));
  EXPECT_EQ(index, 2);
  // Inserting at a chosen place is refused on a sorted list.
  EXPECT_THROW(list.Insert(0, u"x"), EStringListError);

  struct TCase {
    TDuplicates Mode;
    int Count;
  };
  // B matches b because case is ignored. dupIgnore returns the existing index 1 and keeps 4 items,
  // while dupAccept inserts at 1 and grows the list to 5.
  for (auto c : {TCase{dupIgnore, 4}, TCase{dupAccept, 5}}) {
    TStringList l;
    l.SetSorted(true);
    l.SetDuplicates(c.Mode);
    l.AddStrings({u"a", u"b", u"c", u"d"});
    EXPECT_EQ(l.Add(u"B"), 1);
    EXPECT_EQ(l.Count(), c.Count);
  }
  TStringList strict;
  strict.SetSorted(true);
  strict.SetDuplicates(dupError);
  strict.Add(u"a");
  try {
    strict.Add(u"A");
    ADD_FAILURE();
  } catch (const EStringListError& e) {
    EXPECT_STREQ(e.what(), "Duplicates not allowed");
  }
}

TEST(StringList, TextSplitsEveryLineBreakKindAndWritesCrLf) {
  struct TCase {
    String Text;
    std::vector<String> Lines;
  };
  // CRLF, LF and CR each end a line. A break at the end adds no empty line, but two breaks give
  // two empty lines. In x\r\r\ny the lone CR ends x and the CRLF ends an empty line.
  const TCase cases[] = {
      {u"", {}},
      {u"a", {u"a"}},
      {u"a\r\nb\nc\rd", {u"a", u"b", u"c", u"d"}},
      {u"a\r\n", {u"a"}},
      {u"\n\n", {u"", u""}},
      {u"x\r\r\ny", {u"x", u"", u"y"}},
  };
  TStringList list;
  for (const auto& c : cases) {
    list.SetText(c.Text);
    EXPECT_EQ(Items(list), c.Lines) << ToUtf8(c.Text);
  }
  list.SetText(u"a\nb");
  // Text puts CRLF after every line, the last one included.
  EXPECT_EQ(list.Text(), u"a\r\nb\r\n");
}

TEST(StringList, DelimitedAndCommaText) {
  struct TCase {
    String Input;
    bool Strict;
    char16_t Delimiter;
    std::vector<String> Items;
  };
  // Without StrictDelimiter, spaces split items too and spaces around items are trimmed. Quotes
  // group text, a doubled quote stands for one quote, and a trailing delimiter adds an empty item.
  const TCase cases[] = {
      {u"a,b,c", false, u',', {u"a", u"b", u"c"}},
      {u"a b,c", false, u',', {u"a", u"b", u"c"}},
      {u"\"a b\",\"say \"\"hi\"\"\"", false, u',', {u"a b", u"say \"hi\""}},
      {u"a,", false, u',', {u"a", u""}},
      {u"  a ,  b  ", false, u',', {u"a", u"b"}},
      {u"a b;c", true, u';', {u"a b", u"c"}},
      {u"a;;b", true, u';', {u"a", u"", u"b"}},
      {u"", false, u',', {}},
  };
  for (const auto& c : cases) {
    TStringList list;
    list.SetStrictDelimiter(c.Strict);
    list.SetDelimiter(c.Delimiter);
    list.SetDelimitedText(c.Input);
    EXPECT_EQ(Items(list), c.Items) << ToUtf8(c.Input);
  }
  TStringList list;
  list.AddStrings({u"plain", u"two words", u"quote\"d", u""});
  // Items with spaces or quotes are quoted, with each inner quote doubled. The empty last item is
  // written as nothing after the final comma.
  EXPECT_EQ(list.CommaText(), u"plain,\"two words\",\"quote\"\"d\",");
  TStringList single;
  single.Add(u"");
  // A lone empty item is written as two quotes, because an empty text reads back as an empty list.
  EXPECT_EQ(single.CommaText(), u"\"\"");
  TStringList copy;
  copy.SetCommaText(list.CommaText());
  EXPECT_EQ(Items(copy), Items(list));
}

TEST(StringList, NamesAndValues) {
  TStringList list;
  list.AddStrings({u"Width=10", u"Name=Button=1", u"plain"});
  // Lines are split at the first separator only, so the value is Button=1. Name lookups ignore
  // case.
  EXPECT_EQ(list.Names(1), u"Name");
  EXPECT_EQ(list.Values(u"name"), u"Button=1");
  EXPECT_EQ(list.ValueFromIndex(2), u"");
  EXPECT_EQ(list.Names(2), u"");
  EXPECT_EQ(list.IndexOfName(u"WIDTH"), 0);
  list.SetValues(u"Height", u"5");
  EXPECT_EQ(list[3], u"Height=5");
  // Setting an empty value removes the line.
  list.SetValues(u"Width", u"");
  EXPECT_EQ(list.IndexOfName(u"Width"), -1);
  // A new separator changes how later lines split into name and value.
  list.SetNameValueSeparator(u':');
  list.Add(u"Key:Value");
  EXPECT_EQ(list.Values(u"Key"), u"Value");
  list.SetValueFromIndex(list.IndexOfName(u"Key"), u"Other");
  EXPECT_EQ(list.Values(u"Key"), u"Other");
}

// Between BeginUpdate and EndUpdate, the three edits add one OnChanging and one OnChange in total
// instead of three of each.
TEST(StringList, ChangeEventsAreHeldDuringUpdates) {
  TStringList list;
  int changing = 0, changed = 0;
  list.OnChanging = [&](TObject*) { ++changing; };
  list.OnChange = [&](TObject*) { ++changed; };
  list.Add(u"a");
  EXPECT_EQ(changing, 1);
  EXPECT_EQ(changed, 1);
  list.BeginUpdate();
  list.Add(u"b");
  list.Add(u"c");
  list.Delete(0);
  list.EndUpdate();
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
}

// A run of changes that throws part-way still closes its update bracket: the
// list keeps what was added and reports later changes again.
TEST(StringList, AFailedBulkChangeClosesItsUpdate) {
  TStringList list;
  list.SetSorted(true);
  list.SetDuplicates(dupError);
  int changed = 0;
  list.OnChange = [&](TObject*) { ++changed; };
  // The second a breaks dupError, so c is never added. The bracket inside AddStrings still ends
  // and fires one change.
  EXPECT_THROW(list.AddStrings({u"a", u"b", u"a", u"c"}), EStringListError);
  EXPECT_EQ(Items(list), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(changed, 1);  // the one change of the closing EndUpdate
  EXPECT_THROW(list.SetText(u"x\ny\nx\n"), EStringListError);
  EXPECT_EQ(changed, 2);
  // A plain Add fires again, which shows that neither failed call left an update open.
  list.Add(u"z");
  EXPECT_EQ(changed, 3);
}

// The scope on its own: EndUpdate runs on every way out; an EndUpdate that
// throws reaches the caller, except while an earlier exception is unwinding.
TEST(UpdateScope, ClosesOnEveryWayOut) {
  // Counts the nesting depth and the EndUpdate calls, and can be made to throw from EndUpdate.
  struct TTarget {
    int Depth = 0, Ends = 0;
    bool ThrowOnEnd = false;
    void BeginUpdate() { ++Depth; }
    void EndUpdate() {
      --Depth;
      ++Ends;
      if (ThrowOnEnd) throw std::runtime_error("end");
    }
  } t;
  { TUpdateScope update(t); EXPECT_EQ(t.Depth, 1); }
  EXPECT_EQ(t.Depth, 0);
  // The scope accepts a reference or a pointer, and an exception from the body still runs
  // EndUpdate.
  EXPECT_THROW({ TUpdateScope update(&t); throw std::logic_error("body"); }, std::logic_error);
  EXPECT_EQ(t.Depth, 0);
  t.ThrowOnEnd = true;
  // With nothing else unwinding, the EndUpdate exception reaches the caller.
  EXPECT_THROW({ TUpdateScope update(t); }, std::runtime_error);
  // The body's exception is already unwinding here, so EndUpdate's throw is dropped and the caller
  // sees "body".
  try {
    TUpdateScope update(t);
    throw std::logic_error("body");
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "body");
  }
  EXPECT_EQ(t.Depth, 0);
  // All four scopes ended once each, including the two whose EndUpdate threw.
  EXPECT_EQ(t.Ends, 4);
}

TEST(StringList, AssignCopiesStringsAndSettings) {
  TStringList a, b;
  a.SetDelimiter(u';');
  a.AddStrings({u"x", u"y"});
  b.Add(u"old");
  // The old item in b is replaced, and settings such as Delimiter are copied along with the
  // strings.
  b.Assign(&a);
  EXPECT_EQ(Items(b), Items(a));
  EXPECT_EQ(b.Delimiter(), u';');
  EXPECT_TRUE(b.Equals(&a));
}

TEST(StringList, FilesAreUtf8WithOptionalByteOrderMark) {
  String dir = FromUtf8(::testing::TempDir());
  String path = IncludeTrailingPathDelimiter(dir) + u"qx_strings_" + IntToStr(::getpid()) + u".txt";
  TStringList list;
  list.AddStrings({U8("确定"), u"b"});
  list.SaveToFile(path);
  TStringList back;
  back.LoadFromFile(path);
  EXPECT_EQ(Items(back), Items(list));
  // A leading UTF-8 byte order mark is skipped rather than becoming part of the first line.
  WriteFileBytes(path, {0xEF, 0xBB, 0xBF, 'h', 'i', '\n'});
  back.LoadFromFile(path);
  EXPECT_EQ(Items(back), std::vector<String>{u"hi"});
  DeleteFile(path);
  EXPECT_THROW(back.LoadFromFile(path), EFOpenError);
}

TEST(StringList, OwnsObjectsDeletesThem) {
  auto* list = new TStringList();
  // With OwnsObjects set, deleting an item or the whole list frees the objects it holds.
  list->SetOwnsObjects(true);
  auto* a = new TObject();
  auto* b = new TObject();
  list->AddObject(u"a", a);
  list->AddObject(u"b", b);
  list->Delete(0);
  EXPECT_FALSE(IsLiveObject(a));
  delete list;
  EXPECT_FALSE(IsLiveObject(b));
}

}  // namespace
}  // namespace qx
