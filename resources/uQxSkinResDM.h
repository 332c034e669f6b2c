// The data module of the built-in skin image set: TQxSkinResDM ("QxSkinResDM")
// holds one image list, "QxSkinImageListMain", filled in stored order from the
// PNG files embedded into the library at build time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/vcl/Classes.h"
#include "resources/uQxSkinImageList.h"

namespace qx {

class TQxSkinResDM : public TComponent {
 public:
  // Creates QxSkinImageListMain and fills it with the built-in set.
  explicit TQxSkinResDM(TComponent* AOwner);
  ~TQxSkinResDM() override;

  TQxSkinImageList* QxSkinImageListMain() const { return FQxSkinImageListMain; }

 private:
  TQxSkinImageList* FQxSkinImageListMain = nullptr;  // owned as a component
};

// The live data module (null before the resource manager's first use and after
// shut-down).
TQxSkinResDM* QxSkinResDM();

namespace detail {

// One embedded image of the built-in set, in stored order.
struct TQxBuiltinImage {
  const char16_t* ID;
  int Width;
  int Height;
  bool Blend;  // dmBlend; false = dmOpaque
  const uint8_t* Png;
  size_t PngSize;
};
// The table generated at build time from resources/images/manifest.txt.
std::span<const TQxBuiltinImage> QxBuiltinImages();
// Fills `list` with the built-in set (replacing its items).
void LoadBuiltinImages(TQxSkinImageList& List);

}  // namespace detail

}  // namespace qx
