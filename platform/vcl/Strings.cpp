// TStrings and TStringList.
#include <algorithm>

#include "platform/vcl/Classes.h"

namespace qx {

// --- TStrings

void TStrings::Error(const String& message, int data) const {
  // The message is a Format pattern with one integer argument, e.g. "List index out of bounds
  // (%d)" with 7 becomes "List index out of bounds (7)".
  throw EStringListError(Format(message, {data}));
}

// Appending goes through the virtual Insert at index Count, so subclasses only need to implement
// Insert.
int TStrings::Add(const String& s) {
  int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const String& s, TObject* object) {
  int index = Add(s);
  PutObject(index, object);
  return index;
}

void TStrings::InsertObject(int index, const String& s, TObject* object) {
  Insert(index, s);
  PutObject(index, object);
}

// The default replacement deletes and reinserts the line, reading the object first so that it
// stays attached to the new text.
void TStrings::Put(int index, const String& s) {
  TObject* object = GetObject(index);
  Delete(index);
  InsertObject(index, s, object);
}

// Runs inside an update scope, so the four separate changes are reported as one. Put keeps the old
// object, which is why each slot's object is then written explicitly.
void TStrings::Exchange(int index1, int index2) {
  TUpdateScope update(*this);
  String s = Get(index1);
  TObject* o = GetObject(index1);
  Put(index1, Get(index2));
  PutObject(index1, GetObject(index2));
  Put(index2, s);
  PutObject(index2, o);
}

// newIndex is applied after the deletion, so it refers to the list that is one item shorter.
void TStrings::Move(int curIndex, int newIndex) {
  if (curIndex == newIndex) return;
  TUpdateScope update(*this);
  String s = Get(curIndex);
  TObject* o = GetObject(curIndex);
  Delete(curIndex);
  InsertObject(newIndex, s, o);
}

// The base comparison ignores case; TStringList overrides it to honour its case-sensitivity flag.
int TStrings::CompareStrings(const String& a, const String& b) const { return AnsiCompareText(a, b); }

int TStrings::IndexOf(const String& s) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (CompareStrings(Get(i), s) == 0) return i;
  return -1;
}

// Only the text before the first separator is compared, so lines with no separator never match.
int TStrings::IndexOfName(const String& name) const {
  for (int i = 0, n = Count(); i < n; ++i) {
    String s = Get(i);
    size_t p = s.find(FNameValueSeparator);
    if (p != String::npos && CompareStrings(s.substr(0, p), name) == 0) return i;
  }
  return -1;
}

// Objects are matched by pointer identity.
int TStrings::IndexOfObject(TObject* object) const {
  for (int i = 0, n = Count(); i < n; ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

// A null source is ignored. Objects are copied as pointers, so both lists then refer to the same
// objects.
void TStrings::AddStrings(TStrings* strings) {
  if (!strings) return;
  TUpdateScope update(*this);
  for (int i = 0, n = strings->Count(); i < n; ++i) AddObject(strings->Get(i), strings->GetObject(i));
}

void TStrings::AddStrings(std::initializer_list<String> strings) {
  TUpdateScope update(*this);
  for (const String& s : strings) Add(s);
}

// Strings are compared exactly with !=, not with CompareStrings, and attached objects are not
// compared.
bool TStrings::Equals(TStrings* other) const {
  if (!other || other->Count() != Count()) return false;
  for (int i = 0, n = Count(); i < n; ++i)
    if (Get(i) != other->Get(i)) return false;
  return true;
}

void TStrings::Assign(TPersistent* source) {
  if (auto* other = dynamic_cast<TStrings*>(source)) {
    // Assigning to itself must return early, because Clear would otherwise empty the source before
    // it is copied.
    if (other == this) return;
    TUpdateScope update(*this);
    Clear();
    FNameValueSeparator = other->FNameValueSeparator;
    FQuoteChar = other->FQuoteChar;
    FDelimiter = other->FDelimiter;
    FLineBreak = other->FLineBreak;
    FStrictDelimiter = other->FStrictDelimiter;
    AddStrings(other);
    return;
  }
  TPersistent::Assign(source);
}

// A line break follows every line, including the last one, so an empty list gives an empty string.
String TStrings::Text() const {
  String result;
  for (int i = 0, n = Count(); i < n; ++i) {
    result += Get(i);
    result += FLineBreak;
  }
  return result;
}

// Splits on CR, LF or CRLF. A final line break adds no empty line: "a\r\nb\n" gives "a","b", while
// "a\n\nb" gives "a","","b".
void TStrings::SetText(const String& value) {
  TUpdateScope update(*this);
  Clear();
  size_t start = 0, i = 0, n = value.size();
  while (i < n) {
    char16_t c = value[i];
    if (c == u'\r' || c == u'\n') {
      Add(value.substr(start, i - start));
      if (c == u'\r' && i + 1 < n && value[i + 1] == u'\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < n) Add(value.substr(start));
}

// A field is quoted when it contains NUL, the quote character or the delimiter, or, when the
// delimiter is not strict, any character up to space.
String TStrings::QuoteField(const String& s) const {
  for (char16_t c : s) {
    if (c == u'\0' || c == FQuoteChar || c == FDelimiter || (!FStrictDelimiter && c <= u' '))
      return AnsiQuotedStr(s, FQuoteChar);
  }
  return s;
}

String TStrings::DelimitedText() const {
  int n = Count();
  // A single empty string becomes two quote characters so that it can be told apart from an empty
  // list, which gives an empty string.
  if (n == 1 && Get(0).empty()) return String(2, FQuoteChar);
  String result;
  for (int i = 0; i < n; ++i) {
    if (i > 0) result += FDelimiter;
    result += QuoteField(Get(i));
  }
  return result;
}

// Parsing stops at a NUL character. Outside strict mode, blanks between fields are skipped and
// also end an unquoted field.
void TStrings::SetDelimitedText(const String& value) {
  auto blank = [](char16_t c) { return c >= 1 && c <= u' '; };
  TUpdateScope update(*this);
  Clear();
  size_t p = 0, n = value.size();
  if (!FStrictDelimiter)
    while (p < n && blank(value[p])) ++p;
  while (p < n && value[p] != 0) {
    String s;
    if (value[p] == FQuoteChar) {
      ++p;
      while (p < n) {
        if (value[p] == FQuoteChar) {
          // A doubled quote character inside a quoted field stands for one literal quote
          // character.
          if (p + 1 < n && value[p + 1] == FQuoteChar) {
            s += FQuoteChar;
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        s += value[p++];
      }
    } else {
      size_t start = p;
      while (p < n && value[p] != 0 && value[p] != FDelimiter && (FStrictDelimiter || value[p] > u' ')) ++p;
      s = value.substr(start, p - start);
    }
    Add(s);
    if (!FStrictDelimiter)
      while (p < n && blank(value[p])) ++p;
    if (p < n && value[p] == FDelimiter) {
      // A delimiter at the very end adds a final empty item, so "a," gives "a" and "".
      if (p + 1 >= n) Add(String());
      do {
        ++p;
      } while (!FStrictDelimiter && p < n && blank(value[p]));
    }
  }
}

namespace {
// Saves the delimiter, quote and strict settings, then forces comma, double quote and non-strict
// mode; the destructor restores the saved settings even when the delimited call throws.
struct TDelimiterScope {
  TStrings* List;
  char16_t Delimiter, Quote;
  bool Strict;
  explicit TDelimiterScope(TStrings* list)
      : List(list), Delimiter(list->Delimiter()), Quote(list->QuoteChar()), Strict(list->StrictDelimiter()) {
    list->SetDelimiter(u',');
    list->SetQuoteChar(u'"');
    list->SetStrictDelimiter(false);
  }
  ~TDelimiterScope() {
    List->SetDelimiter(Delimiter);
    List->SetQuoteChar(Quote);
    List->SetStrictDelimiter(Strict);
  }
};
}  // namespace

String TStrings::CommaText() const {
  // The const_cast is needed because the settings are changed temporarily, even though the scope
  // restores them before returning.
  TDelimiterScope scope(const_cast<TStrings*>(this));
  return DelimitedText();
}

void TStrings::SetCommaText(const String& value) {
  TDelimiterScope scope(this);
  SetDelimitedText(value);
}

String TStrings::Names(int index) const {
  String s = Get(index);
  size_t p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::Values(const String& name) const {
  int i = IndexOfName(name);
  return i < 0 ? String() : ValueFromIndex(i);
}

// An empty value removes an existing name; a non-empty value replaces the line, or first appends
// an empty one. On a sorted TStringList the Put call throws.
void TStrings::SetValues(const String& name, const String& value) {
  int i = IndexOfName(name);
  if (!value.empty()) {
    if (i < 0) i = Add(String());
    Put(i, name + FNameValueSeparator + value);
  } else if (i >= 0) {
    Delete(i);
  }
}

String TStrings::ValueFromIndex(int index) const {
  // A negative index, such as IndexOfName's "not found" result, yields an empty value.
  if (index < 0) return String();
  String s = Get(index);
  size_t p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(int index, const String& value) {
  if (!value.empty()) {
    // A new line has no name, so it becomes the separator followed by the value, e.g. "=v" when
    // the separator is '='.
    if (index < 0) index = Add(String());
    Put(index, Names(index) + FNameValueSeparator + value);
  } else if (index >= 0) {
    Delete(index);
  }
}

void TStrings::BeginUpdate() {
  // Calls nest. SetUpdateState runs only while the count is still zero, so TStringList's Changing
  // check passes and fires once.
  if (FUpdateCount == 0) SetUpdateState(true);
  ++FUpdateCount;
}

void TStrings::EndUpdate() {
  if (FUpdateCount <= 0) return;
  // Extra EndUpdate calls are ignored. The count reaches zero before SetUpdateState(false), so
  // TStringList's Changed fires once at the end.
  if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::LoadFromFile(const String& fileName) {
  std::vector<uint8_t> bytes = ReadFileBytes(fileName);
  // Skips a UTF-8 byte order mark if there is one.
  size_t skip = bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF ? 3 : 0;
  SetText(FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()) + skip, bytes.size() - skip)));
}

void TStrings::SaveToFile(const String& fileName) const {
  // The file is written with no byte order mark, and with a line break after every line.
  std::string utf8 = ToUtf8(Text());
  WriteFileBytes(fileName, std::vector<uint8_t>(utf8.begin(), utf8.end()));
}

std::vector<String> TStrings::ToVector() const {
  std::vector<String> result;
  for (int i = 0, n = Count(); i < n; ++i) result.push_back(Get(i));
  return result;
}

// --- TStringList

TStringList::~TStringList() {
  // The handlers are cleared before owned objects are deleted, so any change call during teardown
  // finds no handler to fire.
  OnChange = nullptr;
  OnChanging = nullptr;
  if (FOwnsObjects)
    for (auto& item : FList) delete item.FObject;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error(u"List index out of bounds (%d)", index);
}

void TStringList::Changed() {
  // Notifications are suppressed while any update scope is open; EndUpdate sends a single one at
  // the end instead.
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

void TStringList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TStringList::SetUpdateState(bool updating) {
  if (updating)
    Changing();
  else
    Changed();
}

int TStringList::Add(const String& s) { return AddObject(s, nullptr); }

int TStringList::AddObject(const String& s, TObject* object) {
  int index = Count();
  // On a sorted list, Find supplies the insertion point. dupIgnore returns the existing index,
  // dupError throws, and dupAccept inserts at Find's index; an unsorted list simply appends.
  if (FSorted && Find(s, index)) {
    if (FDuplicates == dupIgnore) return index;
    if (FDuplicates == dupError) Error(u"Duplicates not allowed", 0);
  }
  InsertItem(index, s, object);
  return index;
}

// Does no bounds checking; callers must pass an index from 0 to Count.
void TStringList::InsertItem(int index, const String& s, TObject* object) {
  Changing();
  FList.insert(FList.begin() + index, TStringItem{s, object});
  Changed();
}

void TStringList::Insert(int index, const String& s) {
  if (FSorted) Error(u"Operation not allowed on sorted list", 0);
  if (index < 0 || index > Count()) Error(u"List index out of bounds (%d)", index);
  InsertItem(index, s, nullptr);
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  Changing();
  TObject* object = FList[size_t(index)].FObject;
  FList.erase(FList.begin() + index);
  // The owned object is deleted only after its item is out of the list.
  if (FOwnsObjects) delete object;
  Changed();
}

void TStringList::Clear() {
  if (FList.empty()) return;
  Changing();
  // The items are swapped out before owned objects are deleted, so the list is already empty while
  // the objects are destroyed. An empty list sends no notifications.
  std::vector<TStringItem> old;
  old.swap(FList);
  if (FOwnsObjects)
    for (auto& item : old) delete item.FObject;
  Changed();
}

void TStringList::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  Changing();
  // Whole items are swapped, so each object moves with its string in one notification pair.
  std::swap(FList[size_t(index1)], FList[size_t(index2)]);
  Changed();
}

String TStringList::Get(int index) const {
  CheckIndex(index);
  return FList[size_t(index)].FString;
}

void TStringList::Put(int index, const String& s) {
  // Changing the text in place could break the sort order, so sorted lists reject Put.
  if (FSorted) Error(u"Operation not allowed on sorted list", 0);
  CheckIndex(index);
  Changing();
  FList[size_t(index)].FString = s;
  Changed();
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return FList[size_t(index)].FObject;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  Changing();
  FList[size_t(index)].FObject = object;
  Changed();
}

int TStringList::CompareStrings(const String& a, const String& b) const {
  return FCaseSensitive ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

// Binary search that requires the list to be ordered by CompareStrings; index receives the match
// or the insertion point. For ["a","c"] and "b": mid 0 sets lo=1, mid 1 sets hi=0, so index is 1.
// With dupAccept the search keeps going left to the first equal item; otherwise lo=mid ends the
// loop on the match it found.
bool TStringList::Find(const String& s, int& index) const {
  bool found = false;
  int lo = 0, hi = Count() - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = CompareStrings(FList[size_t(mid)].FString, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (FDuplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int TStringList::IndexOf(const String& s) const {
  // A sorted list uses the binary search; an unsorted one falls back to the linear scan.
  if (!FSorted) return TStrings::IndexOf(s);
  int index = -1;
  return Find(s, index) ? index : -1;
}

void TStringList::Sort() {
  CustomSort([](TStringList* list, int a, int b) {
    return list->CompareStrings(list->FList[size_t(a)].FString, list->FList[size_t(b)].FString);
  });
}

// The sort is stable. The items are not moved until the permutation is complete, so compare always
// reads the list in its original order.
void TStringList::CustomSort(const std::function<int(TStringList*, int, int)>& compare) {
  if (Count() < 2) return;
  Changing();
  // Sort an index permutation so that `compare` sees the list's own indexes.
  std::vector<int> order(FList.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
  std::vector<TStringItem> sorted;
  sorted.reserve(FList.size());
  for (int i : order) sorted.push_back(std::move(FList[size_t(i)]));
  FList = std::move(sorted);
  Changed();
}

void TStringList::SetCapacity(int value) {
  // Capacity only grows; a smaller value is ignored.
  if (value > int(FList.capacity())) FList.reserve(size_t(value));
}

void TStringList::SetSorted(bool value) {
  if (FSorted == value) return;
  // The list is sorted before the flag is set; turning sorting off keeps the current order.
  if (value) Sort();
  FSorted = value;
}

void TStringList::SetCaseSensitive(bool value) {
  if (FCaseSensitive == value) return;
  FCaseSensitive = value;
  // The order depends on the comparison, so a sorted list is re-sorted with the new case rule.
  if (FSorted) Sort();
}

}  // namespace qx
