// TIcon and TCustomImageList::GetIcon.
#include "platform/vcl/Icon.h"

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Exception.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Icons.h"

namespace qx {

TIcon::TIcon() = default;

TIcon::~TIcon() { FreeHandle(); }

void TIcon::FreeHandle() {
  // The handle is nulled after it is destroyed, so a later FreeHandle or the destructor never
  // destroys it twice.
  if (FHandle) DestroyIcon(FHandle);
  FHandle = nullptr;
}

void TIcon::Choose() {
  // A requested size of 0 means the system's icon size.
  const int w = FRequestedWidth > 0 ? FRequestedWidth : GetSystemMetrics(SM_CXICON);
  const int h = FRequestedHeight > 0 ? FRequestedHeight : GetSystemMetrics(SM_CYICON);
  FCurrent = BestIcoImage(FFile, w, h);
}

void TIcon::Adopt(TIcoFile file, std::vector<uint8_t> data) {
  // The old handle was made from the old images, so it goes first. Choose then picks among the new
  // images, and Changed tells listeners.
  FreeHandle();
  FFile = std::move(file);
  FData = std::move(data);
  Choose();
  Changed();
}

void TIcon::Assign(TPersistent* source) {
  if (!source) {
    Adopt(TIcoFile(), {});
    return;
  }
  if (auto* icon = dynamic_cast<TIcon*>(source)) {
    // Assigning an icon to itself changes nothing.
    if (icon == this) return;
    TIcoFile copy;
    copy.Kind = icon->FFile.Kind;
    for (const TIcoImage& image : icon->FFile.Images) copy.Images.push_back(image.Clone());
    // The requested size is copied before Adopt, so Choose picks the same image as in the source.
    FRequestedWidth = icon->FRequestedWidth;
    FRequestedHeight = icon->FRequestedHeight;
    // The source's bytes are kept, so Data returns them unchanged rather than re-encoding.
    Adopt(std::move(copy), icon->FData);
    return;
  }
  TGraphic::Assign(source);
}

int TIcon::Width() const { return FCurrent >= 0 ? FFile.Images[size_t(FCurrent)].Width() : 0; }

int TIcon::Height() const { return FCurrent >= 0 ? FFile.Images[size_t(FCurrent)].Height() : 0; }

void TIcon::SetSize(int width, int height) {
  // Negative sizes clamp to 0, which means the system size.
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == FRequestedWidth && height == FRequestedHeight) return;
  FRequestedWidth = width;
  FRequestedHeight = height;
  const int before = FCurrent;
  Choose();
  // The cached handle is freed only when a different image gets chosen.
  if (FCurrent != before) {
    FreeHandle();
    Changed();
  }
}

HICON TIcon::Handle() {
  // The handle is created lazily from the current image; the file kind decides whether it is made
  // as an icon or as a cursor with its hot spot.
  if (!FHandle && FCurrent >= 0) {
    const TIcoImage& image = FFile.Images[size_t(FCurrent)];
    FHandle = CreateIconFromBitmap32(*image.Bitmap, FFile.Kind == TIcoKind::Icon, image.HotSpot);
  }
  return FHandle;
}

void TIcon::SetHandle(HICON value) {
  // Re-setting the current handle must be a no-op, because Adopt would destroy it.
  if (value == FHandle) return;
  if (!value) {
    Adopt(TIcoFile(), {});
    return;
  }
  const TBitmap32* source = IconImageOf(value);
  if (!source) throw EInvalidGraphic("Invalid icon handle");
  ICONINFO info;
  // GetIconInfo returns colour and mask bitmaps that the caller must delete; only the hot spot and
  // the icon/cursor flag are used.
  GetIconInfo(value, &info);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  TIcoFile file;
  file.Kind = info.fIcon ? TIcoKind::Icon : TIcoKind::Cursor;
  TIcoImage image;
  image.Bitmap->Assign(*source);
  image.HotSpot = {int(info.xHotspot), int(info.yHotspot)};
  // Large images go into a file as PNG, as the classic writers do.
  image.Format = std::max(source->Width(), source->Height()) >= 256 ? TIcoEntryFormat::Png : TIcoEntryFormat::Bmp;
  file.Images.push_back(std::move(image));
  Adopt(std::move(file), {});
  // The handle is taken over only after Adopt has freed the old one; the icon now owns it. FData
  // stays empty, so Data encodes the file afresh.
  FHandle = value;
}

HICON TIcon::ReleaseHandle() {
  // Handle() makes the handle if need be. Nulling it hands ownership to the caller, and the next
  // Handle() call makes a new one.
  HICON handle = Handle();
  FHandle = nullptr;
  return handle;
}

void TIcon::Draw(TCanvas* canvas, const TRect& r) {
  if (!canvas || !canvas->Handle() || Empty() || r.IsEmpty()) return;
  const int best = BestIcoImage(FFile, r.Width(), r.Height());
  // The cached handle is reused only when the best image for this size is the one shown; otherwise
  // a temporary icon is made and destroyed right after drawing.
  if (best == FCurrent) {
    DrawIconEx(canvas->Handle(), r.Left, r.Top, Handle(), r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
    return;
  }
  HICON icon = CreateIconFromBitmap32(*FFile.Images[size_t(best)].Bitmap);
  DrawIconEx(canvas->Handle(), r.Left, r.Top, icon, r.Width(), r.Height(), 0, nullptr, DI_NORMAL);
  DestroyIcon(icon);
}

void TIcon::LoadFromStream(TStream* stream) {
  if (!stream) throw EInvalidGraphic("No stream to read a picture from");
  SetData(stream->ReadAll());
}

void TIcon::SaveToStream(TStream* stream) {
  if (!stream) throw EInvalidGraphic("No stream to write a picture to");
  if (Empty()) throw EInvalidGraphic("The icon is empty");
  const std::vector<uint8_t> bytes = Data();
  stream->WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TIcon::AssignToBitmap32(TBitmap32& target) const {
  if (FCurrent < 0) {
    target.SetSize(0, 0);
    return;
  }
  target.Assign(*FFile.Images[size_t(FCurrent)].Bitmap);
}

std::vector<uint8_t> TIcon::Data() const {
  if (Empty()) return {};
  // Unchanged bytes are returned as read; otherwise the images are encoded again, and codec errors
  // surface as EInvalidGraphic.
  if (!FData.empty()) return FData;
  try {
    return SaveIcoToMemory(FFile);
  } catch (const EImageError& e) {
    throw EInvalidGraphic(e.Message());
  }
}

void TIcon::SetData(const std::vector<uint8_t>& value) {
  // Empty data empties the icon instead of failing to parse.
  if (value.empty()) {
    Adopt(TIcoFile(), {});
    return;
  }
  TIcoFile file;
  try {
    file = LoadIcoFromMemory(value.data(), value.size());
  } catch (const EImageError& e) {
    throw EInvalidGraphic(e.Message());
  }
  Adopt(std::move(file), value);
}

// --- TCustomImageList::GetIcon

bool TCustomImageList::GetIcon(int index, TIcon* icon) const {
  const TBitmap32* image = Image(index);
  if (!image || !icon) return false;
  // The icon takes ownership of the new handle through SetHandle. The function returns false when
  // the image or the icon is missing or when icon creation fails.
  HICON handle = CreateIconFromBitmap32(*image);
  if (!handle) return false;
  icon->SetHandle(handle);
  return true;
}

}  // namespace qx
