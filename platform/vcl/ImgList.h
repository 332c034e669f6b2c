// Image lists: TCustomImageList/TImageList, a strip of equally sized 32-bit
// images with alpha that controls and menus draw by index, and TChangeLink,
// through which any number of users hear of the list's changes.
#pragma once

#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Graphics.h"

namespace qx {

class TIcon;
class TCustomImageList;

// One listener of an image list: RegisterChanges hooks it up, and each change
// of the list calls its OnChange once. A link freed while registered unhooks
// itself; a list freed first unhooks its links (Sender becomes nullptr).
class TChangeLink : public TObject {
 public:
  TChangeLink() = default;
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;
  ~TChangeLink() override;
  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* value) { FSender = value; }
  // Raises OnChange with the list as sender.
  virtual void Change();
  TNotifyEvent OnChange;

 private:
  TCustomImageList* FSender = nullptr;
};

class TCustomImageList : public TComponent {
 public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;

  int Width() const { return FWidth; }
  // Changing the size clears the list.
  void SetWidth(int value);
  int Height() const { return FHeight; }
  void SetHeight(int value);
  int Count() const { return int(FImages.size()); }

  // Adds the image (cut into Width-wide pieces when it is a strip); returns the
  // index of the first image added, -1 for an empty image.
  int Add(TBitmap* image, TBitmap* mask = nullptr);
  int Add(const TBitmap32& image);
  // Adds the image with every pixel of maskColor transparent.
  int AddMasked(TBitmap* image, TColor maskColor);
  void Delete(int index);
  void Clear();
  void Replace(int index, const TBitmap32& image);
  // Draws image index at (x, y) with its alpha; a disabled image is drawn grey and faded.
  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  // Copies image index into a bitmap (pf32bit with alpha).
  bool GetBitmap(int index, TBitmap* image);
  // Makes image index the icon's one image; false for a bad index (the icon stays as it was).
  bool GetIcon(int index, TIcon* icon) const;
  const TBitmap32* Image(int index) const;

  // Hooks a link up to this list (taking it from a list it was registered
  // with before); registering it again changes nothing.
  void RegisterChanges(TChangeLink* link);
  // Unhooks a link; one that is not registered here is left alone.
  void UnRegisterChanges(TChangeLink* link);
  int ChangeLinkCount() const { return int(FLinks.size()); }

  TNotifyEvent OnChange;

 protected:
  // Tells every registered link (in the order registered), then OnChange.
  // A link unhooked or freed by an earlier listener is skipped; a list freed
  // by a listener tells no one more.
  void Change();

 private:
  int AddPieces(const TBitmap32& source);
  int FWidth = 16;
  int FHeight = 16;
  std::vector<std::unique_ptr<TBitmap32>> FImages;
  std::vector<TChangeLink*> FLinks;
};

class TImageList : public TCustomImageList {
 public:
  explicit TImageList(TComponent* AOwner) : TCustomImageList(AOwner) {}
};

}  // namespace qx
