// The data module of the built-in set.
#include "resources/uQxSkinResDM.h"

#include "platform/gfx/PngCodec.h"
#include "platform/vcl/SysUtils.h"

namespace qx {

TQxSkinResDM::TQxSkinResDM(TComponent* AOwner) : TComponent(AOwner) {
  // Created with this module as its owner, so DestroyComponents in the destructor frees it.
  FQxSkinImageListMain = new TQxSkinImageList(this);
  FQxSkinImageListMain->SetName(u"QxSkinImageListMain");
  detail::LoadBuiltinImages(*FQxSkinImageListMain);
}

TQxSkinResDM::~TQxSkinResDM() {
  Destroying();
  DestroyComponents();
}

namespace detail {

void LoadBuiltinImages(TQxSkinImageList& List) {
  TQxSkinBitmapCollection* items = List.Bitmaps();
  // The fill runs as one batched update; the catch makes EndUpdate run on failure too, but the
  // cleared items and the ones already added stay as they are.
  items->BeginUpdate();
  try {
    items->Clear();
    for (const TQxBuiltinImage& res : QxBuiltinImages()) {
      auto image = std::make_shared<TQxSkinImage>();
      LoadPngFromMemory(res.Png, res.PngSize, *image);
      // A decoded size that differs from the table's entry raises and stops the fill.
      if (image->Width() != res.Width || image->Height() != res.Height)
        throw EInvalidOperation(u"Built-in image " + String(res.ID) + u" has the wrong size");
      // Each built-in image takes blend or opaque drawing from its table flag, and the
      // nearest-neighbour resampler.
      image->SetDrawMode(res.Blend ? dmBlend : dmOpaque);
      image->SetResamplerClassName(u"TNearestResampler");
      TQxSkinBitmapItem* item = items->Add();
      item->SetResID(res.ID);
      item->SetBitmapPtr(std::move(image));
    }
  } catch (...) {
    items->EndUpdate();
    throw;
  }
  items->EndUpdate();
}

}  // namespace detail

}  // namespace qx
