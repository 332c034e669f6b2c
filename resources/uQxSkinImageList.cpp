// The skin image list, its items and their streamed bitmap data.
#include "resources/uQxSkinImageList.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/gfx/CodecCommon.h"
#include "platform/vcl/ObjectText.h"
#include "platform/vcl/ObjectTextParser.h"
#include "platform/vcl/SysUtils.h"
#include "resources/uQxResourcesReg.h"

namespace qx {

namespace detail {

namespace {

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
  const uint32_t v = uint32_t(value);
  // Little-endian order: 0x01020304 is written as 04 03 02 01.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

int32_t GetInt32(const uint8_t* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

[[noreturn]] void Damaged(const std::string& reason) {
  throw EReadError(FromUtf8("Bitmap data is damaged: " + reason));
}

}  // namespace

// Layout: width and height as little-endian int32, then 4 bytes per pixel in blue, green, red,
// alpha order. A 2x3 bitmap gives 8 + 6*4 = 32 bytes.
std::vector<uint8_t> EncodeSkinBitmapData(const TBitmap32& Bitmap) {
  std::vector<uint8_t> out;
  const size_t pixels = size_t(Bitmap.Width()) * size_t(Bitmap.Height());
  out.reserve(8 + pixels * 4);
  PutInt32(out, Bitmap.Width());
  PutInt32(out, Bitmap.Height());
  const TColor32* bits = Bitmap.Bits();
  for (size_t i = 0; i < pixels; ++i) {
    const TColor32 c = bits[i];
    out.push_back(uint8_t(c));        // blue
    out.push_back(uint8_t(c >> 8));   // green
    out.push_back(uint8_t(c >> 16));  // red
    out.push_back(uint8_t(c >> 24));  // alpha
  }
  return out;
}

void DecodeSkinBitmapData(const uint8_t* Data, size_t Size, TBitmap32& Bitmap) {
  if (Size < 8) Damaged("it holds " + std::to_string(Size) + " bytes, fewer than the 8 of its size fields");
  const int32_t width = GetInt32(Data);
  const int32_t height = GetInt32(Data + 4);
  if (width < 0 || height < 0)
    Damaged("negative size " + std::to_string(width) + " x " + std::to_string(height));
  const TImageSizeLimits limits = ImageSizeLimits();
  // Computed in 64 bits so that width times height cannot overflow before it is checked.
  const int64_t pixels = int64_t(width) * int64_t(height);
  // The limits apply only to non-empty sizes, so 0 x 5 passes here and becomes an empty bitmap
  // below.
  if (pixels > 0 && (width > limits.MaxSide || height > limits.MaxSide || pixels > limits.MaxPixels))
    Damaged("size " + std::to_string(width) + " x " + std::to_string(height) + " is above the image size limit");
  const uint64_t expected = 8 + uint64_t(pixels) * 4;
  // The size must match exactly, so both trailing and missing bytes are rejected. Example: 2 x 3
  // needs exactly 32 bytes.
  if (uint64_t(Size) != expected)
    Damaged(std::to_string(width) + " x " + std::to_string(height) + " pixels need " + std::to_string(expected) +
            " bytes, the data has " + std::to_string(Size));
  if (pixels == 0) {
    Bitmap.SetSize(0, 0);
    Bitmap.Changed();
    return;
  }
  // BeginUpdate and EndUpdate bracket the resize and the pixel fill, so a single Changed notice
  // covers the whole update.
  Bitmap.BeginUpdate();
  Bitmap.SetSize(width, height);
  TColor32* bits = Bitmap.Bits();
  const uint8_t* p = Data + 8;
  for (int64_t i = 0; i < pixels; ++i, p += 4)
    bits[i] = TColor32(p[0]) | TColor32(p[1]) << 8 | TColor32(p[2]) << 16 | TColor32(p[3]) << 24;
  Bitmap.Changed();
  Bitmap.EndUpdate();
}

// These accessors forward to the owning item's current bitmap, so streaming reads and writes that
// bitmap directly.
TDrawMode TQxSkinBitmapData::DrawMode() const { return FItem->Bitmap()->DrawMode(); }

void TQxSkinBitmapData::SetDrawMode(TDrawMode Value) { FItem->Bitmap()->SetDrawMode(Value); }

String TQxSkinBitmapData::ResamplerClassName() const { return FItem->Bitmap()->ResamplerClassName(); }

void TQxSkinBitmapData::SetResamplerClassName(const String& Value) { FItem->Bitmap()->SetResamplerClassName(Value); }

std::vector<uint8_t> TQxSkinBitmapData::Data() const { return EncodeSkinBitmapData(*FItem->Bitmap()); }

void TQxSkinBitmapData::SetData(const std::vector<uint8_t>& Value) {
  DecodeSkinBitmapData(Value.data(), Value.size(), *FItem->Bitmap());
}

// The owning item is reported as the owner, placing this object under its item for the persistence
// framework.
TPersistent* TQxSkinBitmapData::GetOwner() const { return FItem; }

}  // namespace detail

// --- TQxSkinBitmapItem

TQxSkinBitmapItem::TQxSkinBitmapItem(TCollection* Collection)
    : TCollectionItem(nullptr), FBitmap(std::make_shared<TQxSkinImage>()) {
  // Joining the collection last: its notices may already look at the item.
  SetCollection(Collection);
}

TQxSkinBitmapItem::~TQxSkinBitmapItem() = default;

void TQxSkinBitmapItem::SetBitmap(const TBitmap32& Value) {
  // Deep-copies into a new shared image, so anyone still holding the old pointer keeps the old
  // pixels.
  auto copy = std::make_shared<TQxSkinImage>();
  copy->Assign(Value);
  SetBitmapPtr(std::move(copy));
}

void TQxSkinBitmapItem::SetBitmapPtr(TQxSkinImagePtr Value) {
  // A null value is replaced by a new empty image, so Bitmap() never returns null. A non-null
  // pointer is shared, not copied.
  FBitmap = Value ? std::move(Value) : std::make_shared<TQxSkinImage>();
  // The collection's Update receives this notice and tells the image list through NoteChange.
  Changed(false);
}

void TQxSkinBitmapItem::SetResID(const String& Value) {
  // An equal value returns early, so no change notice is raised.
  if (FResID == Value) return;
  FResID = Value;
  Changed(false);
}

void TQxSkinBitmapItem::SetDescription(const String& Value) {
  if (FDescription == Value) return;
  FDescription = Value;
  Changed(false);
}

void TQxSkinBitmapItem::Assign(TPersistent* Source) {
  if (auto* item = dynamic_cast<TQxSkinBitmapItem*>(Source)) {
    SetResID(item->ResID());
    SetDescription(item->Description());
    // Goes through SetBitmap, so the bitmap is copied and not shared with the source item.
    SetBitmap(*item->Bitmap());
    return;
  }
  TCollectionItem::Assign(Source);
}

String TQxSkinBitmapItem::DisplayName() const {
  // Falls back to the base display name when no ResID is set.
  return FResID.empty() ? TCollectionItem::DisplayName() : FResID;
}

// --- TQxSkinBitmapCollection

TQxSkinBitmapCollection::TQxSkinBitmapCollection(TQxSkinImageList* Owner)
    : TCollection(Owner, CollectionItemClassOf<TQxSkinBitmapItem>()), FImageList(Owner) {
  SetPropName(u"Bitmaps");
}

TQxSkinBitmapItem* TQxSkinBitmapCollection::Add() { return static_cast<TQxSkinBitmapItem*>(TCollection::Add()); }

TQxSkinBitmapItem* TQxSkinBitmapCollection::Items(int Index) const {
  return static_cast<TQxSkinBitmapItem*>(TCollection::Items(Index));
}

void TQxSkinBitmapCollection::Update(TCollectionItem* Item) {
  // The image list, when there is one, learns of every item change before the base class handles
  // it.
  if (FImageList) FImageList->NoteChange();
  TCollection::Update(Item);
}

void TQxSkinBitmapCollection::Notify(TCollectionItem* Item, bool Added) {
  // Additions and removals also reach the image list, through NoteChange.
  if (FImageList) FImageList->NoteChange();
  TCollection::Notify(Item, Added);
}

// --- TQxSkinImageList

TQxSkinImageList::TQxSkinImageList(TComponent* AOwner)
    : TComponent(AOwner), FBitmaps(std::make_unique<TQxSkinBitmapCollection>(this)) {}

TQxSkinImageList::~TQxSkinImageList() {
  // The items go while the list is still whole (their notices reach it).
  FBitmaps.reset();
}

void TQxSkinImageList::SetBitmaps(TQxSkinBitmapCollection* Value) {
  // Null and self-assignment are ignored; otherwise the items are copied from Value.
  if (Value && Value != FBitmaps.get()) FBitmaps->Assign(Value);
}

// Returns the item's shared image, so the caller and the item point to the same pixels.
TQxSkinImagePtr TQxSkinImageList::Bitmap(int Index) const { return FBitmaps->Items(Index)->Bitmap(); }

void TQxSkinImageList::SetBitmap(int Index, const TBitmap32& Value) { FBitmaps->Items(Index)->SetBitmap(Value); }

// --- object text and files

namespace {

// Reads errno when called, so it has to run before any other call that may change errno.
String ErrnoText() { return FromUtf8(std::strerror(errno)); }

// Closes a descriptor when it goes.
struct TFd {
  int Fd = -1;
  ~TFd() {
    if (Fd >= 0) ::close(Fd);
  }
};

// Only a plain image-list object is read: nested objects would be created as
// components of any registered class, which a resource file has no business doing.
void CheckImageListText(const String& Text) {
  // The text is parsed only to check its shape here; nothing is created from it at this step.
  const std::unique_ptr<detail::TOTObject> top = detail::ParseObjectText(Text);
  // The class name is compared without regard to case.
  if (top->Kind != detail::TOTObject::Object || !SameText(top->ClassName, u"TQxSkinImageList"))
    throw EReadError(u"Line " + IntToStr(top->Line) + u": an image list (object Name: TQxSkinImageList) expected");
  if (!top->Children.empty())
    throw EReadError(u"Line " + IntToStr(top->Children.front()->Line) + u": an image list holds no nested objects");
}

}  // namespace

String ImageListToObjectText(TQxSkinImageList* List) {
  RegisterResourceClasses();
  return ComponentToObjectText(List);
}

void ImageListFromObjectText(const String& Text, TQxSkinImageList* List) {
  RegisterResourceClasses();
  CheckImageListText(Text);
  // Reading into a scratch list first means a read error throws before List has been touched.
  TQxSkinImageList scratch(nullptr);
  ObjectTextToComponent(Text, &scratch);
  // The update scope brackets the clear and all the adds, so List's notices for the whole swap are
  // batched.
  TUpdateScope update(List->Bitmaps());
  List->Bitmaps()->Clear();
  // The scratch list goes with this function: its images move over as they are.
  for (int i = 0; i < scratch.Count(); ++i) {
    TQxSkinBitmapItem* from = scratch.Bitmaps()->Items(i);
    TQxSkinBitmapItem* to = List->Bitmaps()->Add();
    to->SetResID(from->ResID());
    to->SetDescription(from->Description());
    // The shared image pointer is moved over, not copied, so no pixels are duplicated.
    to->SetBitmapPtr(from->Bitmap());
  }
}

void LoadImageListFromFile(const String& FileName, TQxSkinImageList* List) {
  TFd f;
  // O_CLOEXEC keeps the descriptor from passing into child processes; TFd closes it on every exit
  // path.
  f.Fd = ::open(ToUtf8(FileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (f.Fd < 0) throw EFOpenError(u"Cannot open file \"" + FileName + u"\". " + ErrnoText());
  struct stat st {};
  if (::fstat(f.Fd, &st) != 0 || !S_ISREG(st.st_mode))
    throw EFOpenError(u"Cannot open file \"" + FileName + u"\". Not a regular file");
  // Writers replace the file whole (SaveImageListToFile), so the open file is
  // either the old text or the new one, never half of one.
  if (st.st_size > QxMaxImageListFileBytes)
    throw EReadError(u"File \"" + FileName + u"\" is too large for an image list");
  std::string bytes(size_t(st.st_size), '\0');
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(f.Fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError(u"Cannot read file \"" + FileName + u"\". " + ErrnoText());
    // A read of zero bytes ends early if the file shrank after fstat; resize then trims the buffer
    // to what was read.
    if (n == 0) break;
    done += size_t(n);
  }
  bytes.resize(done);
  // A leading UTF-8 byte order mark (three bytes) is dropped before the text is converted.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  ImageListFromObjectText(FromUtf8(bytes), List);
}

void SaveImageListToFile(const String& FileName, TQxSkinImageList* List, bool Exclusive) {
  const std::string text = ToUtf8(ImageListToObjectText(List));
  const std::string path = ToUtf8(FileName);
  // This check only reports an existing target early. The exclusive create itself is the link()
  // below.
  if (Exclusive && ::access(path.c_str(), F_OK) == 0)
    throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + FromUtf8(std::strerror(EEXIST)));
  // The text goes to a temporary file beside the target first, so a reader
  // never sees half a file.
  std::string temp = path + ".XXXXXX";
  TFd f;
  // mkstemp replaces the XXXXXX with a unique suffix and creates the file, so two writers never
  // share one temporary file.
  f.Fd = ::mkstemp(temp.data());
  if (f.Fd < 0) throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + ErrnoText());
  // Removes the temporary file and throws. The descriptor is closed by TFd as the stack unwinds.
  auto fail = [&](int err) {
    ::unlink(temp.c_str());
    throw EFCreateError(u"Cannot create file \"" + FileName + u"\". " + FromUtf8(std::strerror(err)));
  };
  ::fchmod(f.Fd, 0644);
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(f.Fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    done += size_t(n);
  }
  // The data is flushed to disk before the name changes, so the renamed file is never left empty
  // after a crash.
  if (::fsync(f.Fd) != 0) fail(errno);
  // A non-exclusive save replaces an existing target through rename, which swaps the name
  // atomically.
  if (Exclusive) {
    // link() refuses an existing name: the exclusive create, done atomically.
    if (::link(temp.c_str(), path.c_str()) != 0) fail(errno);
    ::unlink(temp.c_str());
  } else if (::rename(temp.c_str(), path.c_str()) != 0) {
    // If the rename fails, the target is left as it was.
    fail(errno);
  }
}

}  // namespace qx
