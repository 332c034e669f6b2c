// The gallery's "forms" page: buttons that open small skinned sample forms
// (both frame styles, a solid picture border, every fill style of the picture,
// the title-bar controls, the alpha form and the size grip), and the sample
// forms themselves.
#pragma once

#include <vector>

#include "GalleryForm.h"

namespace qx::gallery {

enum TSampleForm : uint8_t {
  sfColourFrame,
  sfPictureFrame,
  sfFlatFrame,
  sfFillBlur,
  sfFillTile,
  sfFillStretch,
  sfFillNineGrid,
  sfTitleBar,
  sfAlphaForm,
  sfSizeGrip,
  sfSolidBorder,
};

TPageContent BuildFormsColumn(TComponent* Owner, TWinControl* Column, TBackdrop Kind);

// Every sample form with its short name ("colour-frame" ...).
struct TSampleFormName {
  TSampleForm Kind;
  const char* Name;
};
const std::vector<TSampleFormName>& SampleFormNames();

// Makes and shows a sample form (owned by the application, freed when closed).
TForm* OpenSampleForm(TSampleForm Kind);

}  // namespace qx::gallery
