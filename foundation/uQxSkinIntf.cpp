// The state strip, the settings objects and the piece-freeing routines.
#include "foundation/uQxSkinIntf.h"

#include <cstring>

#include "resources/uQxSkinResManager.h"

namespace qx {

// The switch is always off, so AutoSetImageForDPI always returns at its first check.
bool AppIsHighDPIMode() { return false; }
double GetDPIScaleValue() { return 1.0; }

// Each name list is indexed by ordinal, so a new enumerator needs its name at the same position.
const std::vector<String> kEllipsisPositionNames = {u"epNone", u"epPathEllipsis", u"epEndEllipsis",
                                                    u"epWordEllipsis"};
const std::vector<String> kGradientDirectionNames = {u"gdHorizontal", u"gdVertical"};
const std::vector<String> kGradientAlignNames = {u"gaCenter", u"gaLeft", u"gaRight"};
const std::vector<String> kQxTextKindNames = {u"tkAll", u"tkEN", u"tkNumInt", u"tkNumReal", u"tkENandNum"};
const std::vector<String> kQxSwitchButtonCaptionAlignNames = {u"sbcaLeft", u"sbcaRigth"};
const std::vector<String> kQxAboutInfoNames = {u"aiQxSkinComponent"};
const std::vector<String> kQxCornerNames = {u"TopLeft", u"TopRight", u"BottomLeft", u"BottomRight"};
const std::vector<String> kNCBoderSideKindNames = {u"skTitle", u"skLeft", u"skRight", u"skBottom"};
const std::vector<String> kQxSkinStyleNames = {u"ssColor", u"ssPicture"};
const std::vector<String> kQxFillStyleNames = {u"mfsBlur", u"mfsTile", u"mfsStretch", u"mfs9Block"};
const std::vector<String> kQxPngFillTypeNames = {u"ftNormal", u"ftTile",    u"ftAutoStretch",
                                                 u"ftCenter", u"ftStretch", u"ftGradient"};
const std::vector<String> kQxSkinCustomComboBoxStyleNames = {u"csDropDown", u"csDropDownList"};
const std::vector<String> kSideNames = {u"sdLeft", u"sdTop", u"sdRight", u"sdBottom"};
const std::vector<String> kQxColorBoxStylesNames = {u"qxcbStandardColors", u"qxcbExtendedColors",
                                                    u"qxcbSystemColors",   u"qxcbIncludeNone",
                                                    u"qxcbIncludeDefault", u"qxcbCustomColor",
                                                    u"qxcbPrettyNames"};

// ---------------------------------------------------------------------------
// Freeing pieces

void FreeDynImg(TDynQxSkinImage& images) {
  // Resetting first releases every piece before the slots themselves are removed.
  for (auto& image : images) image.reset();
  images.clear();
}

void FreeDynPng(TPngArray& pngs) {
  for (auto& png : pngs) png.reset();
  pngs.clear();
}

void FreeArray9BlockImg(TImgArray9Block& images) {
  // The fixed 3×3 arrays keep their slots; only the pieces are released.
  for (auto& column : images)
    for (auto& image : column) image.reset();
}

void FreeArray9BlockPng(TPngArray9Block& pngs) {
  for (auto& row : pngs)
    for (auto& png : row) png.reset();
}

void FreeArray3BlockPng(TPngArray3Block& pngs) {
  for (auto& png : pngs) png.reset();
}

// ---------------------------------------------------------------------------
// TPngPictures

namespace {
// Source images larger than this on either side are not cut.
constexpr int kMaxSourceSide = 10000;
}  // namespace

TPngPictures::~TPngPictures() = default;

void TPngPictures::DoPicturesChanged() {
  // Nothing happens without a handler or while locked, and notifications missed while locked are
  // not replayed.
  if (!FLocked && FPicturesChanged) FPicturesChanged(this);
}

// The change count is recorded on failure too, so a broken image is not refetched on every
// SourceImage call, only after the manager changes again.
void TPngPictures::FetchSourceImage(bool Quiet) {
  TQxSkinResManager* manager = TQxSkinResManagerObj();
  try {
    FSourceImage = manager->GetImageByName(FImage, true);
  } catch (const Exception&) {
    // A damaged image file: no source. Fetches made while painting stay quiet.
    FSourceImage.reset();
    FFetchedChangeCount = manager->ChangeCount();
    if (!Quiet) throw;
  }
  FFetchedChangeCount = manager->ChangeCount();
}

TQxSkinImagePtr TPngPictures::SourceImage() {
  // The manager's lists changed since the last fetch: the image under this ID
  // may be another object now.
  if (!FImage.empty()) {
    TQxSkinResManager* manager = TQxSkinResManagerObj();
    // Refetches are quiet because they happen while painting. An empty ID returns whatever was
    // last fetched.
    if (manager->ChangeCount() != FFetchedChangeCount) FetchSourceImage(true);
  }
  return FSourceImage;
}

void TPngPictures::AutoSetImageForDPI() {
  if (!AppIsHighDPIMode()) return;
  const double scale = GetDPIScaleValue();
  // Acts only when the scale value differs from the one recorded at the last fetch.
  if (scale == FDPIScale) return;
  FDPIScale = scale;
  FetchSourceImage(true);
  DoPicturesChanged();
}

bool TPngPictures::GetImageByIndex(int32_t Index, TBitmap32* AImage) {
  TQxSkinImagePtr source = SourceImage();
  // Index must lie in [0, FCount). This also rejects a zero or negative FCount before the division
  // below.
  if (!source || !AImage || Index < 0 || Index >= FCount) return false;
  const int sw = source->Width();
  const int sh = source->Height();
  if (sw <= 0 || sh <= 0 || sw > kMaxSourceSide || sh > kMaxSourceSide) return false;
  TRect frame;
  if (!FMultiLineMode) {
    // For example, a 90×30 source with Count 3 gives fw = 30, so Index 2 is the frame (60, 0, 30,
    // 30). With a width of 100, the 100th column is never used.
    const int fw = sw / FCount;
    // Fails when Count exceeds the source width.
    if (fw <= 0) return false;
    frame = Bounds(Index * fw, 0, fw, sh);
  } else {
    const int fh = sh / FCount;
    if (fh <= 0) return false;
    frame = Bounds(0, Index * fh, sw, fh);
  }
  // Without the copy, SetSize on AImage would discard the source pixels before they are read.
  if (AImage == source.get()) {
    // Cutting an image into itself: read from a copy.
    auto copy = std::make_shared<TQxSkinImage>();
    copy->Assign(*source);
    source = copy;
  }
  AImage->BeginUpdate();
  source->CopyPropertiesTo(*AImage);
  AImage->SetSize(frame.Width(), frame.Height());
  // The frame's pixels exactly as they are in the source, colour and alpha.
  for (int y = 0; y < frame.Height(); ++y)
    std::memcpy(AImage->ScanLine(y), source->ScanLine(frame.Top + y) + frame.Left,
                size_t(frame.Width()) * sizeof(TColor32));
  AImage->Changed();
  AImage->EndUpdate();
  return true;
}

bool TPngPictures::GetNormalImage(TBitmap32* AImage) {
  AutoSetImageForDPI();
  // Disable defaults to 0, the same frame as Normal.
  return GetImageByIndex(FNormal, AImage);
}

bool TPngPictures::GetHotImage(TBitmap32* AImage) {
  AutoSetImageForDPI();
  return GetImageByIndex(FHot, AImage);
}

bool TPngPictures::GetPressedImage(TBitmap32* AImage) {
  AutoSetImageForDPI();
  return GetImageByIndex(FPressed, AImage);
}

bool TPngPictures::GetDisableImage(TBitmap32* AImage) {
  AutoSetImageForDPI();
  return GetImageByIndex(FDisable, AImage);
}

int32_t TPngPictures::GetSingleWidth() {
  TQxSkinImagePtr source = SourceImage();
  if (!source || source->Empty()) return 0;
  // The size is checked again after the DPI refresh, which may replace the source. For example,
  // 90×30 with Count 3 gives 30; in multi-line mode the full width is returned.
  AutoSetImageForDPI();
  source = SourceImage();
  if (!source || source->Empty()) return 0;
  if (FMultiLineMode) return source->Width();
  return FCount > 0 ? source->Width() / FCount : 0;
}

int32_t TPngPictures::GetSingleHeight() {
  TQxSkinImagePtr source = SourceImage();
  if (!source || source->Empty()) return 0;
  AutoSetImageForDPI();
  source = SourceImage();
  if (!source || source->Empty()) return 0;
  if (!FMultiLineMode) return source->Height();
  return FCount > 0 ? source->Height() / FCount : 0;
}

TSize TPngPictures::SourceSize() {
  AutoSetImageForDPI();
  TQxSkinImagePtr source = SourceImage();
  if (!source || source->Empty()) return {0, 0};
  return {source->Width(), source->Height()};
}

void TPngPictures::SetActive(bool Value) {
  // Notifies on every call, even when the value is unchanged.
  FActive = Value;
  DoPicturesChanged();
}

// Unlike the other setters, MultiLineMode and Pressed do not notify.
void TPngPictures::SetMultiLineMode(bool Value) { FMultiLineMode = Value; }

void TPngPictures::SetImage(const TQxResID& Value) {
  if (Value == FImage) return;
  // The ID is stored before fetching. If the fetch throws, Image already holds the new ID and no
  // notification is sent.
  FImage = Value;
  FDPIScale = GetDPIScaleValue();
  FetchSourceImage(false);
  DoPicturesChanged();
}

void TPngPictures::SetNormal(int32_t Value) {
  FNormal = Value;
  DoPicturesChanged();
}

void TPngPictures::SetHot(int32_t Value) {
  FHot = Value;
  DoPicturesChanged();
}

void TPngPictures::SetDisable(int32_t Value) {
  FDisable = Value;
  DoPicturesChanged();
}

void TPngPictures::SetCount(int32_t Value) {
  FCount = Value;
  DoPicturesChanged();
}

void TPngPictures::SetPressed(int32_t Value) { FPressed = Value; }

void TPngPictures::SetPicturesChanged(TNotifyEvent Value) {
  FPicturesChanged = std::move(Value);
  DoPicturesChanged();
}

void TPngPictures::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TPngPictures*>(Source)) {
    if (src == this) return;
    SetActive(src->Active());
    // Each setter may notify, so an owner can see several PicturesChanged calls; Lock suppresses
    // them. The handler itself is not copied.
    SetImage(src->Image());
    SetCount(src->Count());
    SetNormal(src->Normal());
    SetHot(src->Hot());
    SetPressed(src->Pressed());
    SetDisable(src->Disable());
    SetMultiLineMode(src->MultiLineMode());
    return;
  }
  // Sources of other types go to the base class.
  TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TQxLightClass

void TQxLightClass::DoChanged() {
  if (FOnChanged) FOnChanged(this);
}

void TQxLightClass::SetBlurRadius(int32_t Value) {
  // Equal values neither assign nor notify.
  if (Value == FBlurRadius) return;
  FBlurRadius = Value;
  DoChanged();
}

void TQxLightClass::SetActive(bool Value) {
  if (Value == FActive) return;
  FActive = Value;
  DoChanged();
}

void TQxLightClass::SetColor(TColor Value) {
  if (Value == FColor) return;
  FColor = Value;
  DoChanged();
}

void TQxLightClass::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TQxLightClass*>(Source)) {
    // OnChanged is not copied; this light keeps its own handler.
    SetActive(src->Active());
    SetColor(src->Color());
    // The blur radius belongs to the look as much as the colour does.
    SetBlurRadius(src->BlurRadius());
    return;
  }
  TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TQxTextObj

TQxTextObj::TQxTextObj() : FLight(std::make_unique<TQxLightClass>()) {
  // The light reports to whatever OnChanged holds now, which is nothing;
  // an owner that wants light changes assigns Light()->OnChanged itself.
  FLight->SetOnChanged(FOnChanged);
}

TQxTextObj::~TQxTextObj() = default;

void TQxTextObj::DoChanged() {
  if (FOnChanged) FOnChanged(this);
}

void TQxTextObj::SetLight(TQxLightClass* Value) { FLight->Assign(Value); }

void TQxTextObj::SetText(const String& Value) {
  if (Value == FText) return;
  FText = Value;
  DoChanged();
}

void TQxTextObj::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  DoChanged();
}

void TQxTextObj::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TQxTextObj*>(Source)) {
    // Light changes reach the light's handler, not this object's. Text and visibility notify only
    // when they differ.
    FLight->Assign(src->Light());
    SetText(src->Text());
    SetVisible(src->Visible());
    return;
  }
  TPersistent::Assign(Source);
}

// ---------------------------------------------------------------------------
// TQxCaption

TQxCaption::TQxCaption() : FFont(std::make_unique<TFont>()) {
  // Font changes are reported through the text object's OnChanged.
  FFont->SetOnChange([this](TObject*) { DoChanged(); });
}

TQxCaption::~TQxCaption() = default;

void TQxCaption::SetOffsetX(int32_t Value) {
  if (Value == FOffsetX) return;
  FOffsetX = Value;
  DoChanged();
}

void TQxCaption::SetOffsetY(int32_t Value) {
  if (Value == FOffsetY) return;
  FOffsetY = Value;
  DoChanged();
}

void TQxCaption::SetFont(TFont* Value) {
  FFont->Assign(Value);
  DoChanged();
}

void TQxCaption::Assign(TPersistent* Source) {
  TQxTextObj::Assign(Source);
  // The base class copies text, visibility and light. The font is copied only from another
  // caption, so a plain text-object source leaves it as it is.
  if (auto* src = dynamic_cast<TQxCaption*>(Source)) FFont->Assign(src->Font());
}

// ---------------------------------------------------------------------------
// TQxOffset

void TQxOffset::DoChanged() {
  if (FOnChanged) FOnChanged(this);
}

void TQxOffset::SetX(int32_t Value) {
  if (Value == FX) return;
  FX = Value;
  DoChanged();
}

void TQxOffset::SetY(int32_t Value) {
  if (Value == FY) return;
  FY = Value;
  DoChanged();
}

void TQxOffset::Assign(TPersistent* Source) {
  if (auto* src = dynamic_cast<TQxOffset*>(Source)) {
    // Only X and Y are copied, each notifying only if changed; the handler stays.
    SetX(src->X());
    SetY(src->Y());
    return;
  }
  TPersistent::Assign(Source);
}

}  // namespace qx
