// TCustomImageList: images kept as separate 32-bit bitmaps of the list's size.
#include "platform/vcl/ImgList.h"

#include <algorithm>
#include <cstring>

namespace qx {

// Unhooks from the list it is still registered with. The list's destructor clears Sender first, so
// a link that outlives its list makes no call here.
TChangeLink::~TChangeLink() {
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (OnChange) OnChange(FSender);
}

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
  // Links outlive the list, so each one's Sender is cleared. Otherwise their own destructors would
  // call UnRegisterChanges on a freed list.
  for (TChangeLink* link : FLinks) link->SetSender(nullptr);
  FLinks.clear();
}

void TCustomImageList::RegisterChanges(TChangeLink* link) {
  if (!link) return;
  // A link belongs to one list at a time. It is taken off its previous list before this one adopts
  // it.
  if (link->Sender() && link->Sender() != this) link->Sender()->UnRegisterChanges(link);
  link->SetSender(this);
  if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) FLinks.push_back(link);
}

void TCustomImageList::UnRegisterChanges(TChangeLink* link) {
  auto it = std::find(FLinks.begin(), FLinks.end(), link);
  if (it == FLinks.end()) return;
  FLinks.erase(it);
  link->SetSender(nullptr);
}

void TCustomImageList::Change() {
  TObject* self = this;
  // Iterates over a copy, because a listener may register or unregister links and change FLinks
  // during the loop.
  const std::vector<TChangeLink*> links = FLinks;
  for (TChangeLink* link : links) {
    // A listener may free the list, or unhook or free links still to come.
    if (!IsLiveObject(self)) return;
    // A link that was unhooked or destroyed during this pass is no longer in FLinks, so it is
    // skipped.
    if (std::find(FLinks.begin(), FLinks.end(), link) == FLinks.end()) continue;
    link->Change();
  }
  if (!IsLiveObject(self)) return;
  if (OnChange) OnChange(this);
}

void TCustomImageList::SetWidth(int value) {
  // Non-positive or unchanged sizes are ignored. Clear notifies only when there were images, so
  // resizing an empty list raises no change.
  if (value <= 0 || value == FWidth) return;
  FWidth = value;
  Clear();
}

void TCustomImageList::SetHeight(int value) {
  if (value <= 0 || value == FHeight) return;
  FHeight = value;
  Clear();
}

int TCustomImageList::AddPieces(const TBitmap32& source) {
  if (source.Empty()) return -1;
  int first = Count();
  // A strip 40 pixels wide at Width 16 gives 2 images, and its last 8 columns are dropped. A
  // source narrower than Width still gives one image. Its missing columns and rows stay
  // transparent (0) from the Clear above.
  int pieces = std::max(1, source.Width() / FWidth);
  for (int p = 0; p < pieces; ++p) {
    auto image = std::make_unique<TBitmap32>(FWidth, FHeight);
    image->Clear(0);
    int w = std::min(FWidth, source.Width() - p * FWidth), h = std::min(FHeight, source.Height());
    for (int y = 0; y < h; ++y)
      std::memcpy(image->ScanLine(y), source.ScanLine(y) + p * FWidth, size_t(std::max(w, 0)) * 4);
    FImages.push_back(std::move(image));
  }
  Change();
  return first;
}

int TCustomImageList::Add(const TBitmap32& image) { return AddPieces(image); }

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  if (!image || image->Empty()) return -1;
  TBitmap32 bits;
  image->AssignToBitmap32(bits);
  if (mask && !mask->Empty()) {
    // Mask pixels that are white (set) make the image transparent there.
    for (int y = 0; y < std::min(bits.Height(), mask->Height()); ++y)
      for (int x = 0; x < std::min(bits.Width(), mask->Width()); ++x)
        if ((mask->Bitmap32().Pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) bits.SetPixel(x, y, 0);
  }
  return AddPieces(bits);
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) return -1;
  TBitmap32 bits;
  image->AssignToBitmap32(bits);
  // Only the RGB bits are compared, so a pixel's alpha does not affect the match. Matching pixels
  // become 0, fully transparent.
  TColor32 key = Color32(maskColor) & 0xFFFFFF;
  for (int y = 0; y < bits.Height(); ++y)
    for (int x = 0; x < bits.Width(); ++x)
      if ((bits.Pixel(x, y) & 0xFFFFFF) == key) bits.SetPixel(x, y, 0);
  return AddPieces(bits);
}

void TCustomImageList::Delete(int index) {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  FImages.erase(FImages.begin() + index);
  Change();
}

void TCustomImageList::Clear() {
  if (FImages.empty()) return;
  FImages.clear();
  Change();
}

void TCustomImageList::Replace(int index, const TBitmap32& image) {
  if (index < 0 || index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
  TBitmap32& dst = *FImages[size_t(index)];
  // The old pixels are wiped first. Then only the top-left overlap of the new image and the list
  // size is copied, and the rest stays transparent.
  dst.Clear(0);
  for (int y = 0; y < std::min(FHeight, image.Height()); ++y)
    std::memcpy(dst.ScanLine(y), image.ScanLine(y), size_t(std::min(FWidth, image.Width())) * 4);
  Change();
}

const TBitmap32* TCustomImageList::Image(int index) const {
  if (index < 0 || index >= Count()) return nullptr;
  return FImages[size_t(index)].get();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  const TBitmap32* image = Image(index);
  if (!canvas || !image || !canvas->Handle()) return;
  // Works on a copy so that greying a disabled image leaves the stored image unchanged.
  TBitmap32 copy(FWidth, FHeight);
  std::memcpy(copy.Bits(), image->Bits(), size_t(FWidth) * size_t(FHeight) * 4);
  if (!enabled) {
    // Grey and half as opaque.
    for (int yy = 0; yy < FHeight; ++yy)
      for (int xx = 0; xx < FWidth; ++xx) {
        TColor32 p = copy.Pixel(xx, yy);
        copy.SetPixel(xx, yy, Gray32(Intensity(p), uint8_t(AlphaComponent(p) / 2)));
      }
  }
  BLENDFUNCTION bf;
  // AC_SRC_ALPHA makes AlphaBlend use each pixel's own alpha.
  bf.AlphaFormat = AC_SRC_ALPHA;
  AlphaBlend(canvas->Handle(), x, y, FWidth, FHeight, BitmapDC(copy), 0, 0, FWidth, FHeight, bf);
}

bool TCustomImageList::GetBitmap(int index, TBitmap* image) {
  const TBitmap32* src = Image(index);
  if (!src || !image) return false;
  image->SetPixelFormat(pf32bit);
  image->SetAlphaFormat(afDefined);
  // The bitmap always takes the list's size, whatever size it had before, and receives every pixel
  // of the image.
  image->SetSize(FWidth, FHeight);
  std::memcpy(image->Bitmap32().Bits(), src->Bits(), size_t(FWidth) * size_t(FHeight) * 4);
  image->SetModified(true);
  return true;
}

}  // namespace qx
