// The published properties of the resource classes. Every declared default is
// the value a new instance has.
#include "resources/uQxResourcesReg.h"

#include "platform/vcl/TypInfo.h"
#include "resources/uQxSkinImageList.h"
#include "resources/uQxSkinResDM.h"

namespace qx {

namespace {

void RegisterAll() {
  using detail::TQxSkinBitmapData;
  // The streamed face of an item's bitmap: "Bitmap.DrawMode" (dmOpaque is not
  // written), "Bitmap.ResamplerClassName" (always written) and "Bitmap.Data".
  RegisterClass<TQxSkinBitmapData>(u"TQxSkinBitmapData", u"TPersistent")
      .NoFactory()
      .Enum(u"DrawMode", {u"dmOpaque", u"dmBlend", u"dmCustom"}, &TQxSkinBitmapData::DrawMode,
            &TQxSkinBitmapData::SetDrawMode, dmOpaque)
      .Str(u"ResamplerClassName", &TQxSkinBitmapData::ResamplerClassName,
           &TQxSkinBitmapData::SetResamplerClassName, std::nullopt)
      .Binary(u"Data", &TQxSkinBitmapData::Data, &TQxSkinBitmapData::SetData);
  RegisterClass<TQxSkinBitmapItem>(u"TQxSkinBitmapItem", u"TCollectionItem")
      .Str(u"ResID", &TQxSkinBitmapItem::ResID, &TQxSkinBitmapItem::SetResID)
      .Persistent(u"Bitmap", &TQxSkinBitmapItem::BitmapData, u"TQxSkinBitmapData")
      .Str(u"Description", &TQxSkinBitmapItem::Description, &TQxSkinBitmapItem::SetDescription);
  RegisterClass<TQxSkinImageList>(u"TQxSkinImageList", u"TComponent")
      .Collection(u"Bitmaps", &TQxSkinImageList::Bitmaps);
  RegisterClass<TQxSkinResDM>(u"TQxSkinResDM", u"TComponent");
}

}  // namespace

void RegisterResourceClasses() {
  AddClassRegistration(&RegisterAll);
  RegisterStandardClasses();
}

}  // namespace qx
