// The shared vocabulary of the skin library: the skin bitmap TQxSkinImage and
// its shared handle, the state strip TPngPictures that cuts one skin image
// into equal frames (normal, hot, pressed, disabled), the small persistent
// settings objects many components publish (TQxLightClass, TQxTextObj,
// TQxCaption, TQxOffset), and the enumerations, records and events that more
// than one unit uses.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/gfx/Exception.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/OwnerDraw.h"

namespace qx {

// ---------------------------------------------------------------------------
// Skin images

// A 32-bit skin bitmap with one free integer for its owner. CopyPropertiesTo
// (inherited) copies the drawing settings; Tag is not copied.
class TQxSkinImage : public TBitmap32 {
 public:
  using TBitmap32::TBitmap32;
  int32_t Tag = 0;
};

// Every image the resource manager hands out is shared: whoever holds one can
// draw it even after the manager dropped it from its lists. Null means none.
using TQxSkinImagePtr = std::shared_ptr<TQxSkinImage>;

// A failure of a skin routine ("Invalid position/size").
class EQxSkinError : public Exception {
 public:
  using Exception::Exception;
};

// A skin image ID ("QxSkinButton") or the path of an image file.
using TQxResID = String;

// The library's one scaling switch and its scale value. The switch is off, so
// the scale is 1.0 and design sizes are used unchanged. The control base adds
// the per-control forms (GetDPIScaleValue(Control), GetDPIScaledPixels ...).
bool AppIsHighDPIMode();
double GetDPIScaleValue();

// ---------------------------------------------------------------------------
// Enumerations and sets (ordinals are the positions, as streamed)

enum TEllipsisPosition : uint8_t { epNone, epPathEllipsis, epEndEllipsis, epWordEllipsis };
enum TGradientDirection : uint8_t { gdHorizontal, gdVertical };
enum TGradientAlign : uint8_t { gaCenter, gaLeft, gaRight };
// Which characters an edit accepts.
enum TQxTextKind : uint8_t { tkAll, tkEN, tkNumInt, tkNumReal, tkENandNum };
enum TQxSwitchButtonCaptionAlign : uint8_t { sbcaLeft, sbcaRigth };
// The design-time "About" entry of many components; never stored.
enum TQxAboutInfo : uint8_t { aiQxSkinComponent };
enum TQxCorner : uint8_t { TopLeft, TopRight, BottomLeft, BottomRight };
using TQxCorners = TSet<TQxCorner>;
inline constexpr TQxCorners AllQxCorners{TopLeft, TopRight, BottomLeft, BottomRight};
enum TNCBoderSideKind : uint8_t { skTitle, skLeft, skRight, skBottom };
enum TQxSkinStyle : uint8_t { ssColor, ssPicture };
enum TQxFillStyle : uint8_t { mfsBlur, mfsTile, mfsStretch, mfs9Block };
// How a picture fills a rectangle (DrawImage / DrawPng).
enum TQxPngFillType : uint8_t { ftNormal, ftTile, ftAutoStretch, ftCenter, ftStretch, ftGradient };
enum TQxSkinCustomComboBoxStyle : uint8_t { csDropDown, csDropDownList };
enum TSide : uint8_t { sdLeft, sdTop, sdRight, sdBottom };
using TSides = TSet<TSide>;
inline constexpr TSides AllSides{sdLeft, sdTop, sdRight, sdBottom};
enum TQxColorBoxStylesRec : uint8_t {
  qxcbStandardColors,
  qxcbExtendedColors,
  qxcbSystemColors,
  qxcbIncludeNone,
  qxcbIncludeDefault,
  qxcbCustomColor,
  qxcbPrettyNames
};
using TQxColorBoxStyles = TSet<TQxColorBoxStylesRec>;

// The state of an owner-drawn list item: TOwnerDrawState of platform/vcl/OwnerDraw.h.

// The streamed identifiers of the enumerations above, in ordinal order.
extern const std::vector<String> kEllipsisPositionNames;
extern const std::vector<String> kGradientDirectionNames;
extern const std::vector<String> kGradientAlignNames;
extern const std::vector<String> kQxTextKindNames;
extern const std::vector<String> kQxSwitchButtonCaptionAlignNames;
extern const std::vector<String> kQxAboutInfoNames;
extern const std::vector<String> kQxCornerNames;
extern const std::vector<String> kNCBoderSideKindNames;
extern const std::vector<String> kQxSkinStyleNames;
extern const std::vector<String> kQxFillStyleNames;
extern const std::vector<String> kQxPngFillTypeNames;
extern const std::vector<String> kQxSkinCustomComboBoxStyleNames;
extern const std::vector<String> kSideNames;
extern const std::vector<String> kQxColorBoxStylesNames;

// ---------------------------------------------------------------------------
// Events

// A control's pixels per inch changed.
using TQxDPIChangedEvent = std::function<void(TObject* Sender, int32_t NewPPI)>;
// Lets the application paint into a control's off-screen buffer after the control's own drawing.
using TCustomPaintEvent = std::function<void(TObject* Sender, TBitmap32* Bitmap32)>;
// Owner drawing of a list item.
using TQxDrawSkinItemEvent = std::function<void(TObject* Sender, TCanvas* Cnvs, int32_t Index, int32_t ItemWidth,
                                                int32_t ItemHeight, TRect TxtRect, TOwnerDrawState State)>;

// ---------------------------------------------------------------------------
// Records

// One button of a combo-like control.
struct TQxCBButtonX {
  TRect R;
  bool MouseIn = false;
  bool Down = false;
};

// One drawn item.
struct TQxCBItem {
  TRect R;
  TOwnerDrawState State;
};

// The monitor-information layout used by the work-area routine.
struct TMonitorInfo {
  uint32_t cbSize = sizeof(TMonitorInfo);
  TRect rcMonitor;
  TRect rcWork;
  uint32_t dwFlags = 0;
};

using TqxColor = uint32_t;

// One 32-bit colour seen as bytes in the order of a skin pixel in memory:
// B byte 0, G byte 1, R byte 2, A byte 3; HiWord bytes 0-1, LoWord bytes 2-3.
struct TqxColorRec {
  TqxColor Color = 0;
  uint8_t B() const { return uint8_t(Color); }
  uint8_t G() const { return uint8_t(Color >> 8); }
  uint8_t R() const { return uint8_t(Color >> 16); }
  uint8_t A() const { return uint8_t(Color >> 24); }
  uint16_t HiWord() const { return uint16_t(Color); }
  uint16_t LoWord() const { return uint16_t(Color >> 16); }
  void SetB(uint8_t v) { SetByte(0, v); }
  void SetG(uint8_t v) { SetByte(1, v); }
  void SetR(uint8_t v) { SetByte(2, v); }
  void SetA(uint8_t v) { SetByte(3, v); }

 private:
  void SetByte(int index, uint8_t v) { Color = (Color & ~(0xFFu << (8 * index))) | (TqxColor(v) << (8 * index)); }
};

// The same overlay in the byte order of a platform TColor: R byte 0, G byte 1, B byte 2, A byte 3.
struct TqxColorRecBor {
  TqxColor Color = 0;
  uint8_t R() const { return uint8_t(Color); }
  uint8_t G() const { return uint8_t(Color >> 8); }
  uint8_t B() const { return uint8_t(Color >> 16); }
  uint8_t A() const { return uint8_t(Color >> 24); }
  uint16_t HiWord() const { return uint16_t(Color); }
  uint16_t LoWord() const { return uint16_t(Color >> 16); }
  void SetR(uint8_t v) { SetByte(0, v); }
  void SetG(uint8_t v) { SetByte(1, v); }
  void SetB(uint8_t v) { SetByte(2, v); }
  void SetA(uint8_t v) { SetByte(3, v); }

 private:
  void SetByte(int index, uint8_t v) { Color = (Color & ~(0xFFu << (8 * index))) | (TqxColor(v) << (8 * index)); }
};

// A pixel of a scan line seen as the classic RGBQUAD (blue first).
struct TRGBQuad {
  uint8_t rgbBlue = 0;
  uint8_t rgbGreen = 0;
  uint8_t rgbRed = 0;
  uint8_t rgbReserved = 0;
};
static_assert(sizeof(TRGBQuad) == 4);

// Open-ended arrays addressed through a pointer (a scan line, a colour table).
using PqxColorArray = TqxColor*;
using PIntArray = int32_t*;
using pRGBQuadArray = TRGBQuad*;

// ---------------------------------------------------------------------------
// Containers of image pieces. Pieces are owned by the container; the Free
// routines below release them.

using TDynQxSkinImage = std::vector<std::unique_ptr<TQxSkinImage>>;
// [column][row] for the bitmap cutters.
using TImgArray9Block = std::array<std::array<std::unique_ptr<TQxSkinImage>, 3>, 3>;
using TPngArray = std::vector<std::unique_ptr<TPngImage>>;
// [row][column] for the PNG cutters.
using TPngArray9Block = std::array<std::array<std::unique_ptr<TPngImage>, 3>, 3>;
using TPngArray3Block = std::array<std::unique_ptr<TPngImage>, 3>;

// Free every piece (set to none) and, for the dynamic arrays, empty the array.
void FreeDynImg(TDynQxSkinImage& images);
void FreeDynPng(TPngArray& pngs);
void FreeArray9BlockImg(TImgArray9Block& images);
void FreeArray9BlockPng(TPngArray9Block& pngs);
void FreeArray3BlockPng(TPngArray3Block& pngs);

// ---------------------------------------------------------------------------
// TPngPictures: one source image seen as Count equal frames side by side
// (or stacked with MultiLineMode). The owner wires PicturesChanged to its
// repaint and asks for the frame of a state when it paints.
class TPngPictures : public TPersistent {
 public:
  TPngPictures() = default;
  ~TPngPictures() override;

  void Assign(TPersistent* Source) override;
  // With the high-DPI switch on and a new scale value: refetch the source and notify.
  virtual void AutoSetImageForDPI();

  // Frame `Normal`, `Hot`, `Pressed` or `Disable` copied into AImage (an
  // image of the caller, resized and overwritten). False when there is none.
  bool GetNormalImage(TBitmap32* AImage);
  bool GetHotImage(TBitmap32* AImage);
  bool GetPressedImage(TBitmap32* AImage);
  bool GetDisableImage(TBitmap32* AImage);
  // Frame `Index` copied exactly (colour and alpha) into AImage.
  bool GetImageByIndex(int32_t Index, TBitmap32* AImage);

  // The size of one frame; 0 without a usable source.
  int32_t GetSingleWidth();
  int32_t GetSingleHeight();
  // The source image's size; (0, 0) without one.
  TSize SourceSize();

  // While locked, PicturesChanged is not raised; UnLock raises nothing either.
  void Lock() { FLocked = true; }
  void UnLock() { FLocked = false; }
  bool Locked() const { return FLocked; }

  // The image found for `Image` (not owned). Fetched again when the resource
  // manager's lists changed since the last fetch.
  TQxSkinImagePtr SourceImage();
  double DPIScale() const { return FDPIScale; }

  // --- published
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  bool MultiLineMode() const { return FMultiLineMode; }
  void SetMultiLineMode(bool Value);
  const TQxResID& Image() const { return FImage; }
  void SetImage(const TQxResID& Value);
  int32_t Normal() const { return FNormal; }
  void SetNormal(int32_t Value);
  int32_t Hot() const { return FHot; }
  void SetHot(int32_t Value);
  int32_t Disable() const { return FDisable; }
  void SetDisable(int32_t Value);
  int32_t Count() const { return FCount; }
  void SetCount(int32_t Value);
  int32_t Pressed() const { return FPressed; }
  void SetPressed(int32_t Value);
  const TNotifyEvent& PicturesChanged() const { return FPicturesChanged; }
  // Stores the handler and notifies at once.
  void SetPicturesChanged(TNotifyEvent Value);

 protected:
  // Calls PicturesChanged unless locked.
  void DoPicturesChanged();
  // Fetches SourceImage by Image from the resource manager. A damaged image
  // file leaves no source; its error is raised unless Quiet (fetches made
  // while painting).
  void FetchSourceImage(bool Quiet);

 private:
  int32_t FHot = 1;
  TQxSkinImagePtr FSourceImage;
  int32_t FPressed = 2;
  int32_t FNormal = 0;
  bool FActive = false;
  int32_t FCount = 3;
  TNotifyEvent FPicturesChanged;
  int32_t FDisable = 0;
  bool FMultiLineMode = false;
  TQxResID FImage;
  double FDPIScale = 1.0;
  bool FLocked = false;
  // The resource manager's change count at the last fetch.
  uint64_t FFetchedChangeCount = 0;
};

// A distinct published type of the same strip.
class TPngPicturesEx : public TPngPictures {
 public:
  TPngPicturesEx() = default;
};

// ---------------------------------------------------------------------------
// TQxLightClass: the glow drawn around a text.
class TQxLightClass : public TPersistent {
 public:
  TQxLightClass() = default;
  void Assign(TPersistent* Source) override;

  int32_t BlurRadius() const { return FBlurRadius; }
  void SetBlurRadius(int32_t Value);
  bool Active() const { return FActive; }
  void SetActive(bool Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  const TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }

 protected:
  virtual void DoChanged();

 private:
  int32_t FBlurRadius = 1;
  bool FActive = false;
  TColor FColor = 16777214;
  TNotifyEvent FOnChanged;
};

// TQxTextObj: a text with visibility and a glow.
class TQxTextObj : public TPersistent {
 public:
  TQxTextObj();
  ~TQxTextObj() override;
  void Assign(TPersistent* Source) override;

  TQxLightClass* Light() const { return FLight.get(); }
  // Copies Value into the owned light.
  void SetLight(TQxLightClass* Value);
  const String& Text() const { return FText; }
  void SetText(const String& Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  const TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }

 protected:
  virtual void DoChanged();

 private:
  std::unique_ptr<TQxLightClass> FLight;
  String FText;
  bool FVisible = true;
  TNotifyEvent FOnChanged;
};

// TQxCaption: a text object with an offset and its own font.
class TQxCaption : public TQxTextObj {
 public:
  TQxCaption();
  ~TQxCaption() override;
  // Copies text, visibility, light and font; the offsets stay.
  void Assign(TPersistent* Source) override;

  int32_t OffsetX() const { return FOffsetX; }
  void SetOffsetX(int32_t Value);
  int32_t OffsetY() const { return FOffsetY; }
  void SetOffsetY(int32_t Value);
  TFont* Font() const { return FFont.get(); }
  // Copies Value into the owned font, then notifies.
  void SetFont(TFont* Value);

 private:
  int32_t FOffsetX = 0;
  int32_t FOffsetY = 0;
  std::unique_ptr<TFont> FFont;
};

// TQxOffset: a pair X, Y.
class TQxOffset : public TPersistent {
 public:
  TQxOffset() = default;
  void Assign(TPersistent* Source) override;

  int32_t X() const { return FX; }
  void SetX(int32_t Value);
  int32_t Y() const { return FY; }
  void SetY(int32_t Value);
  const TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }

 protected:
  virtual void DoChanged();

 private:
  int32_t FX = 0;
  int32_t FY = 0;
  TNotifyEvent FOnChanged;
};

}  // namespace qx
