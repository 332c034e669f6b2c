// The persistence and component classes of the framework: TPersistent (values
// that can be assigned and streamed), TComponent (ownership, names,
// free-notification, loading state), TCollection/TCollectionItem, the string
// lists TStrings/TStringList and the streams TStream, TMemoryStream,
// TFileStream and TStringStream; TUpdateScope brackets a run of changes.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/System.h"

namespace qx {

class TComponent;
class TCollection;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// ---------------------------------------------------------------------------
// TUpdateScope: BeginUpdate on construction, EndUpdate when the scope ends, for
// anything with that pair (strings, collections, lists, bitmaps). The changes
// made inside collapse into the one notification of the last EndUpdate, and
// the bracket is closed also when the changes throw. An EndUpdate that throws
// on the normal path reaches the caller; while another exception is already
// on its way out, that first exception is the one reported.
//
//   TUpdateScope update(*this);
//   Clear();
//   ... many Adds ...
template <class T>
class [[nodiscard]] TUpdateScope {
 public:
  explicit TUpdateScope(T& target) : FTarget(target) { FTarget.BeginUpdate(); }
  explicit TUpdateScope(T* target) : TUpdateScope(*target) {}
  ~TUpdateScope() noexcept(false) {
    if (std::uncaught_exceptions() <= FUncaught) {
      FTarget.EndUpdate();
      return;
    }
    try {
      FTarget.EndUpdate();
    } catch (...) {  // unwinding already: keep the exception that started it
    }
  }
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;

 private:
  T& FTarget;
  int FUncaught = std::uncaught_exceptions();
};

// ---------------------------------------------------------------------------
// TPersistent: an object whose published state can be copied with Assign and
// streamed. A subclass that knows how to copy from another class overrides
// Assign (and calls the inherited one for sources it does not know); a class
// that knows how to copy itself into another overrides AssignTo.
class TPersistent : public TObject {
 public:
  TPersistent() = default;
  ~TPersistent() override;

  // Copies `source` into this object. The base asks the source (AssignTo) and
  // raises EConvertError "Cannot assign a TSource to a TDest" when neither knows.
  virtual void Assign(TPersistent* source);
  // The object that owns this one for naming and streaming (nullptr when none).
  virtual TPersistent* GetOwner() const { return nullptr; }
  // The name the designer shows: "Form1.Button1.Font", "Form1.StatusBar1.Panels[0]".
  virtual String GetNamePath() const;

  // Name of the handler assigned to an event property through streaming or
  // AssignEventHandler (TypInfo.h); empty when none. The writer stores it.
  String EventHandlerName(const String& eventProperty) const;
  void SetEventHandlerName(const String& eventProperty, const String& handlerName);

 protected:
  virtual void AssignTo(TPersistent* dest);
  [[noreturn]] void AssignError(TPersistent* source);

 private:
  std::unique_ptr<std::vector<std::pair<String, String>>> FEventNames;
};

// ---------------------------------------------------------------------------
// TComponent: a persistent object with an owner, a name and a state.
enum TComponentStateItem : uint8_t {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = TSet<TComponentStateItem>;

enum TOperation : uint8_t { opInsert, opRemove };

using TGetChildProc = std::function<void(TComponent* child)>;

// Ownership: a component deletes the components it owns, last inserted first,
// when it is destroyed. References to components it does not own are plain
// pointers kept valid by free-notification: FreeNotification(a) makes both
// components tell each other, through Notification(x, opRemove), when they go.
//
// Destruction order: C++ runs a subclass's destructor before ~TComponent.
// A container whose owned components call back into it while they are
// destroyed (a form and its controls) calls Destroying() and
// DestroyComponents() at the start of its own destructor.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return int(FComponents.size()); }
  // Raises EListError "List index out of bounds (N)" for a bad index.
  TComponent* Components(int index) const;
  // Index of this component in its owner's list, -1 without owner.
  int ComponentIndex() const;
  void SetComponentIndex(int index);

  const String& Name() const { return FName; }
  // Validates the identifier ("'X' is not a valid component name") and its
  // uniqueness among the owner's components ("A component named X already exists").
  virtual void SetName(const String& value);
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t value) { FTag = value; }

  TComponentState ComponentState() const { return FComponentState; }
  bool Designing() const { return FComponentState.Contains(csDesigning); }
  bool Loading() const { return FComponentState.Contains(csLoading); }
  bool IsDestroying() const { return FComponentState.Contains(csDestroying); }
  // Sets or clears csDesigning here and, when `inclusive`, in every owned component.
  void SetDesigning(bool value, bool inclusive = true);
  // Marks the component as being destroyed (csDestroying) and tells the owned ones.
  void Destroying();

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);
  // Owned component by name, without regard to ASCII case; nullptr when none.
  TComponent* FindComponent(const String& name) const;
  // Deletes every owned component, last inserted first.
  void DestroyComponents();

  // Asks `component` to call this component's Notification(component, opRemove)
  // when it is destroyed, and the other way round.
  void FreeNotification(TComponent* component);
  void RemoveFreeNotification(TComponent* component);
  // Told when `component` is inserted into or removed from this component's
  // owner list, or when a free-notification peer goes. Overrides clear their
  // pointers to a removed component and call the inherited one, which passes
  // the notice on to the owned components.
  virtual void Notification(TComponent* component, TOperation operation);

  // Called after the component and its siblings were read and references
  // fixed up; the base clears csLoading.
  virtual void Loaded();
  // Called by the reader before and after it reads this component's properties.
  virtual void BeginReading() { FComponentState += csReading; }
  virtual void EndReading() { FComponentState -= csReading; }
  void SetLoadingState(bool loading);
  // Sets or clears one state flag (the reader and writer mark their work with it).
  void SetComponentStateFlag(TComponentStateItem flag, bool on);

  // Streaming hooks. GetChildren lists the components written inside this
  // one when `root` is written; the base lists, for the root itself, the owned
  // components without a parent. Controls override it to add their children.
  virtual void GetChildren(const TGetChildProc& proc, TComponent* root);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  // The reader calls it with the enclosing object of a nested object.
  virtual void SetParentComponent(TComponent* parent) {}

  TPersistent* GetOwner() const override { return FOwner; }
  String GetNamePath() const override { return FName; }

  // Called by SetName and InsertComponent: raises when `newName` is taken by
  // another component owned by this one.
  virtual void ValidateRename(TComponent* component, const String& curName, const String& newName);
  // A container may refuse a component (raises EComponentError).
  virtual void ValidateInsert(TComponent* component) {}

 protected:
  virtual void ChangeName(const String& newName) { FName = newName; }
  // The owner of a new component hears of it (opInsert) while only its
  // TComponent part exists, so its components cannot yet tell it by its class.
  // A class whose type matters to them calls this at the end of its
  // constructor: the owner is told again, now of what the component is.
  void AnnounceInsert();

 private:
  void Insert(TComponent* component);
  void Remove(TComponent* component);
  void AddFreeNotify(TComponent* component);
  void RemoveFreeNotify(TComponent* component);

  TComponent* FOwner = nullptr;
  String FName;
  intptr_t FTag = 0;
  TComponentState FComponentState;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
};

// ---------------------------------------------------------------------------
// Collections: an owned list of items of one item class.
class TCollectionItem;

// How a collection makes its items: the item's C++ type and a factory.
struct TCollectionItemClass {
  std::type_index Type = typeid(void);
  TCollectionItem* (*Create)(TCollection* collection) = nullptr;
};
template <class TItem>
TCollectionItemClass CollectionItemClassOf() {
  return {typeid(TItem), [](TCollection* c) -> TCollectionItem* { return new TItem(c); }};
}

class TCollectionItem : public TPersistent {
 public:
  // Adds the item to `collection` when given.
  explicit TCollectionItem(TCollection* collection);
  ~TCollectionItem() override;

  TCollection* Collection() const { return FCollection; }
  void SetCollection(TCollection* value);
  int ID() const { return FID; }
  int Index() const;
  // Moves the item to `value` within its collection.
  virtual void SetIndex(int value);
  // The name a designer shows; the base gives the class name.
  virtual String DisplayName() const;
  virtual void SetDisplayName(const String& value);

  TPersistent* GetOwner() const override;
  String GetNamePath() const override;

 protected:
  // Tells the collection that this item (allChanged = false) or all changed.
  void Changed(bool allChanged);

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  int FID = 0;
};

class TCollection : public TPersistent {
 public:
  TCollection(TPersistent* owner, TCollectionItemClass itemClass);
  template <class TItem>
  static std::unique_ptr<TCollection> Create(TPersistent* owner = nullptr) {
    return std::make_unique<TCollection>(owner, CollectionItemClassOf<TItem>());
  }
  ~TCollection() override;

  // A new item of the item class, appended.
  TCollectionItem* Add();
  // A new item at `index` (0..Count).
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();
  int Count() const { return int(FItems.size()); }
  // Raises EListError "List index out of bounds (N)" for a bad index.
  TCollectionItem* Items(int index) const;
  void SetItem(int index, TCollectionItem* value);  // copies with Assign
  TCollectionItem* FindItemID(int id) const;
  // Copies another collection: clears, then adds one item per source item and
  // assigns it.
  void Assign(TPersistent* source) override;

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }

  const TCollectionItemClass& ItemClassRef() const { return FItemClass; }
  // The registry entry of the item class; nullptr when the class is not registered.
  TClass ItemClass() const;
  TPersistent* GetOwner() const override { return FOwner; }
  String GetNamePath() const override;
  // The name of the owner's property that holds this collection, for GetNamePath.
  const String& PropName() const { return FPropName; }
  void SetPropName(const String& value) { FPropName = value; }

  TNotifyEvent OnChange;

 protected:
  friend class TCollectionItem;
  // Called for every change outside BeginUpdate/EndUpdate; `item` is the
  // changed item or nullptr when the whole collection changed.
  virtual void Update(TCollectionItem* item);
  virtual void Notify(TCollectionItem* item, bool added) {}
  void Changed();

 private:
  void InsertItem(TCollectionItem* item);
  void RemoveItem(TCollectionItem* item);
  void MoveItem(int from, int to);

  TPersistent* FOwner = nullptr;
  TCollectionItemClass FItemClass;
  std::vector<TCollectionItem*> FItems;
  int FNextID = 0;
  int FUpdateCount = 0;
  String FPropName;
};

// ---------------------------------------------------------------------------
// String lists.
enum TDuplicates : uint8_t { dupIgnore, dupAccept, dupError };

// The abstract list of strings, each with an attached object pointer. The
// text forms: Text (lines), CommaText and DelimitedText (quoted fields), and
// Names/Values for "name=value" lines.
class TStrings : public TPersistent {
 public:
  TStrings() = default;

  virtual int Count() const = 0;
  String Strings(int index) const { return Get(index); }
  void SetStrings(int index, const String& value) { Put(index, value); }
  String operator[](int index) const { return Get(index); }
  TObject* Objects(int index) const { return GetObject(index); }
  void SetObjects(int index, TObject* value) { PutObject(index, value); }

  virtual int Add(const String& s);
  virtual int AddObject(const String& s, TObject* object);
  virtual void Insert(int index, const String& s) = 0;
  void InsertObject(int index, const String& s, TObject* object);
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual void Exchange(int index1, int index2);
  virtual void Move(int curIndex, int newIndex);
  // First index of `s` by the list's case rule (CompareStrings), -1 when absent.
  virtual int IndexOf(const String& s) const;
  int IndexOfName(const String& name) const;
  int IndexOfObject(TObject* object) const;
  void AddStrings(TStrings* strings);
  void AddStrings(std::initializer_list<String> strings);
  bool Equals(TStrings* other) const;
  void Assign(TPersistent* source) override;

  // Lines joined with CRLF (each line followed by one); reading splits at LF, CRLF or CR.
  virtual String Text() const;
  virtual void SetText(const String& value);
  String CommaText() const;
  void SetCommaText(const String& value);
  String DelimitedText() const;
  void SetDelimitedText(const String& value);
  char16_t Delimiter() const { return FDelimiter; }
  void SetDelimiter(char16_t value) { FDelimiter = value; }
  char16_t QuoteChar() const { return FQuoteChar; }
  void SetQuoteChar(char16_t value) { FQuoteChar = value; }
  bool StrictDelimiter() const { return FStrictDelimiter; }
  void SetStrictDelimiter(bool value) { FStrictDelimiter = value; }
  char16_t NameValueSeparator() const { return FNameValueSeparator; }
  void SetNameValueSeparator(char16_t value) { FNameValueSeparator = value; }
  String LineBreak() const { return FLineBreak; }
  void SetLineBreak(const String& value) { FLineBreak = value; }

  String Names(int index) const;
  String Values(const String& name) const;
  // Sets the value of `name`; an empty value deletes the line.
  void SetValues(const String& name, const String& value);
  String ValueFromIndex(int index) const;
  void SetValueFromIndex(int index, const String& value);

  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  virtual int Capacity() const { return Count(); }
  virtual void SetCapacity(int value) {}

  // UTF-8 files; a byte-order mark is accepted on reading, none is written.
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;
  std::vector<String> ToVector() const;

 protected:
  virtual String Get(int index) const = 0;
  virtual void Put(int index, const String& s);
  virtual TObject* GetObject(int index) const { return nullptr; }
  virtual void PutObject(int index, TObject* object) {}
  // Compares two strings by the list's case rule (the base ignores ASCII case).
  virtual int CompareStrings(const String& a, const String& b) const;
  // Called when the update count goes from 0 to 1 (updating) and back (false).
  virtual void SetUpdateState(bool updating) {}
  [[noreturn]] void Error(const String& message, int data) const;

 private:
  String QuoteField(const String& s) const;
  char16_t FDelimiter = u',';
  char16_t FQuoteChar = u'"';
  char16_t FNameValueSeparator = u'=';
  bool FStrictDelimiter = false;
  String FLineBreak = u"\r\n";
  int FUpdateCount = 0;
};

class TStringList : public TStrings {
 public:
  TStringList() = default;
  ~TStringList() override;

  int Count() const override { return int(FList.size()); }
  int Add(const String& s) override;
  int AddObject(const String& s, TObject* object) override;
  void Insert(int index, const String& s) override;
  void Delete(int index) override;
  void Clear() override;
  void Exchange(int index1, int index2) override;
  int IndexOf(const String& s) const override;
  // Binary search of a sorted list: true and the index when found, else the insertion index.
  virtual bool Find(const String& s, int& index) const;
  virtual void Sort();
  void CustomSort(const std::function<int(TStringList* list, int index1, int index2)>& compare);
  int Capacity() const override { return int(FList.capacity()); }
  void SetCapacity(int value) override;

  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  TDuplicates Duplicates() const { return FDuplicates; }
  void SetDuplicates(TDuplicates value) { FDuplicates = value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool value);
  // The list deletes its objects when they are removed or the list goes.
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  String Get(int index) const override;
  void Put(int index, const String& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  int CompareStrings(const String& a, const String& b) const override;
  void SetUpdateState(bool updating) override;
  virtual void Changed();
  virtual void Changing();
  void InsertItem(int index, const String& s, TObject* object);

 private:
  struct TStringItem {
    String FString;
    TObject* FObject = nullptr;
  };
  void CheckIndex(int index) const;
  std::vector<TStringItem> FList;
  bool FSorted = false;
  bool FCaseSensitive = false;
  bool FOwnsObjects = false;
  TDuplicates FDuplicates = dupIgnore;
};

// ---------------------------------------------------------------------------
// Streams.
enum TSeekOrigin : uint8_t { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
 public:
  // Read/Write move up to `count` bytes and return how many moved.
  virtual int64_t Read(void* buffer, int64_t count) = 0;
  virtual int64_t Write(const void* buffer, int64_t count) = 0;
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  // Exactly `count` bytes or EReadError "Stream read error" / EWriteError "Stream write error".
  void ReadBuffer(void* buffer, int64_t count);
  void WriteBuffer(const void* buffer, int64_t count);
  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t value) { Seek(value, soBeginning); }
  virtual int64_t Size();
  virtual void SetSize(int64_t value);
  // Copies `count` bytes from `source` (0 = all of it from its start); returns the count.
  int64_t CopyFrom(TStream* source, int64_t count);
  std::vector<uint8_t> ReadAll();
};

class TMemoryStream : public TStream {
 public:
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  int64_t Size() override { return int64_t(FData.size()); }
  void SetSize(int64_t value) override;
  void Clear();
  const uint8_t* Memory() const { return FData.data(); }
  uint8_t* Memory() { return FData.data(); }
  const std::vector<uint8_t>& Bytes() const { return FData; }
  void LoadFromStream(TStream* stream);
  void SaveToStream(TStream* stream) const;
  void LoadFromFile(const String& fileName);
  void SaveToFile(const String& fileName) const;

 protected:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

// A stream over a string's UTF-8 bytes.
class TStringStream : public TMemoryStream {
 public:
  explicit TStringStream(const String& text = String());
  String DataString() const;
  String ReadString(int64_t count);
  void WriteString(const String& text);
};

enum : uint16_t {
  fmOpenRead = 0x0000,
  fmOpenWrite = 0x0001,
  fmOpenReadWrite = 0x0002,
  fmCreate = 0xFF00,
};

class TFileStream : public TStream {
 public:
  // fmCreate makes or truncates the file (EFCreateError "Cannot create file "X". reason");
  // the fmOpen* modes open an existing one (EFOpenError "Cannot open file "X". reason").
  TFileStream(const String& fileName, uint16_t mode);
  ~TFileStream() override;
  int64_t Read(void* buffer, int64_t count) override;
  int64_t Write(const void* buffer, int64_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t value) override;
  const String& FileName() const { return FFileName; }

 private:
  String FFileName;
  int FHandle = -1;
};

}  // namespace qx
