// The skin image list: a component holding a collection of named 32-bit skin
// images (TQxSkinBitmapItem: ResID, Bitmap, Description). Its object text is
// the image-list stream of the resource store and of the design-time resource
// file; each item's image is shared (TQxSkinImagePtr), so whoever holds an
// image keeps it alive after the list drops or replaces it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/uQxSkinIntf.h"
#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Classes.h"

namespace qx {

class TQxSkinBitmapItem;

namespace detail {

// The streamed face of an item's bitmap ("Bitmap.DrawMode",
// "Bitmap.ResamplerClassName", "Bitmap.Data"); it reads and writes whatever
// image the item holds at that moment.
class TQxSkinBitmapData : public TPersistent {
 public:
  explicit TQxSkinBitmapData(TQxSkinBitmapItem* Item) : FItem(Item) {}
  TDrawMode DrawMode() const;
  void SetDrawMode(TDrawMode Value);
  String ResamplerClassName() const;
  void SetResamplerClassName(const String& Value);
  // 32-bit LE width, 32-bit LE height, then width x height pixels (B, G, R, A), top row first.
  std::vector<uint8_t> Data() const;
  // Raises EReadError for damaged data (see DecodeSkinBitmapData); the image is unchanged then.
  void SetData(const std::vector<uint8_t>& Value);
  TPersistent* GetOwner() const override;

 private:
  TQxSkinBitmapItem* FItem;
};

// The Bitmap.Data layout. Encode writes it; Decode checks the size fields
// (not negative, within the image size limits, exactly matching the byte
// count) before it allocates, and raises EReadError otherwise.
std::vector<uint8_t> EncodeSkinBitmapData(const TBitmap32& Bitmap);
void DecodeSkinBitmapData(const uint8_t* Data, size_t Size, TBitmap32& Bitmap);

}  // namespace detail

// One named image of a list.
class TQxSkinBitmapItem : public TCollectionItem {
 public:
  explicit TQxSkinBitmapItem(TCollection* Collection);
  ~TQxSkinBitmapItem() override;

  // The item's image; never null (an empty bitmap until one is set).
  const TQxSkinImagePtr& Bitmap() const { return FBitmap; }
  // Copies `Value` (size, pixels and settings) into a NEW image object held by
  // the item; holders of the previous image keep theirs unchanged.
  void SetBitmap(const TBitmap32& Value);
  // Puts an image object into the item as it is (null gives an empty image).
  void SetBitmapPtr(TQxSkinImagePtr Value);

  const String& ResID() const { return FResID; }
  void SetResID(const String& Value);
  const String& Description() const { return FDescription; }
  void SetDescription(const String& Value);

  // From another item: ResID, Description, then a copy of the bitmap.
  void Assign(TPersistent* Source) override;
  String DisplayName() const override;

  // The nested object streamed as "Bitmap".
  detail::TQxSkinBitmapData* BitmapData() { return &FBitmapData; }

 private:
  TQxSkinImagePtr FBitmap;
  String FResID;
  String FDescription;
  detail::TQxSkinBitmapData FBitmapData{this};
};

class TQxSkinImageList;

// The items of one image list.
class TQxSkinBitmapCollection : public TCollection {
 public:
  explicit TQxSkinBitmapCollection(TQxSkinImageList* Owner);

  TQxSkinBitmapItem* Add();
  // Raises EListError for a bad index.
  TQxSkinBitmapItem* Items(int Index) const;
  TQxSkinImageList* ImageList() const { return FImageList; }

 protected:
  void Update(TCollectionItem* Item) override;
  void Notify(TCollectionItem* Item, bool Added) override;

 private:
  TQxSkinImageList* FImageList;
};

class TQxSkinImageList : public TComponent {
 public:
  explicit TQxSkinImageList(TComponent* AOwner);
  ~TQxSkinImageList() override;

  TQxSkinBitmapCollection* Bitmaps() const { return FBitmaps.get(); }
  // Replaces the items by copies of `Value`'s; never adopts it.
  void SetBitmaps(TQxSkinBitmapCollection* Value);

  int Count() const { return FBitmaps->Count(); }
  // The image of item `Index` (EListError for a bad index).
  TQxSkinImagePtr Bitmap(int Index) const;
  // Item `Index` gets a copy of `Value` (a new image object).
  void SetBitmap(int Index, const TBitmap32& Value);

  // Grows by one with every change of the items: added, deleted, moved,
  // changed (ResID, Description, a new bitmap) or the whole list replaced.
  uint64_t ChangeCount() const { return FChangeCount; }
  void NoteChange() { ++FChangeCount; }

 private:
  std::unique_ptr<TQxSkinBitmapCollection> FBitmaps;
  uint64_t FChangeCount = 0;
};

// --- The image-list stream as object text ("object Name: TQxSkinImageList",
// the format of the design-time resource file).

// Largest resource file read (bytes).
inline constexpr int64_t QxMaxImageListFileBytes = int64_t(256) << 20;

String ImageListToObjectText(TQxSkinImageList* List);
// Replaces List's items by those of the text. The text must hold exactly one
// TQxSkinImageList object without nested objects; anything else, bad syntax or
// damaged bitmap data raises (EParserError, EReadError) and List stays as it was.
void ImageListFromObjectText(const String& Text, TQxSkinImageList* List);
// The same through a UTF-8 file (a byte-order mark is accepted); EFOpenError /
// EReadError when it cannot be read or is too large.
void LoadImageListFromFile(const String& FileName, TQxSkinImageList* List);
// Writes the object text to a file. Exclusive: the file must not exist yet
// (EFCreateError otherwise); the text appears whole or not at all.
void SaveImageListToFile(const String& FileName, TQxSkinImageList* List, bool Exclusive);

}  // namespace qx
