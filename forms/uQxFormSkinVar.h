// The theme's process-wide state and its settings object. THSBRec gHSB is the
// hue/saturation/brightness shift every skin form applies to its colours and
// pictures; TQxFormSkinRes holds one set of form-look settings (title and
// client colour, title height, frame width, resize band, background picture,
// style) and announces its changes; gQxFormStyle is the process-wide one into
// which skin forms copy their look and from which dialogs take theirs.
#pragma once

#include <cstdint>

#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

namespace qx {

class TQxSkinRes;

// The colour shift: hue in degrees, saturation and brightness in percent.
// All three zero means no shift.
struct THSBRec {
  int32_t H = 0;
  int32_t S = 0;
  int32_t B = 0;
  friend bool operator==(const THSBRec&, const THSBRec&) = default;
};

// The process-wide colour shift, all zero at start. Skin forms read it when
// they build their background; only the theme component writes it.
extern THSBRec gHSB;

// The form-look settings. Setters of the announced properties store the value
// and announce the change only when it differs: the owner's Apply (when there
// is an owner), then OnChanged. Nothing is announced while an update batch is
// open or while the settings are locked.
class TQxFormSkinRes : public TPersistent {
 public:
  // `AOwner` is the theme component that applies changes; nullptr for
  // gQxFormStyle.
  explicit TQxFormSkinRes(TQxSkinRes* AOwner = nullptr);
  ~TQxFormSkinRes() override;

  // Copies every value of another TQxFormSkinRes (one announcement at most).
  void Assign(TPersistent* Source) override;
  TPersistent* GetOwner() const override;
  TQxSkinRes* Owner() const { return FOwner; }

  // Batches: the EndUpdate that closes the outermost batch announces a change
  // (even when nothing changed).
  void BeginUpdate();
  void EndUpdate();
  int UpdateCount() const { return FUpdateCount; }
  // While locked, changes are not announced; unlocking announces nothing.
  void Lock();
  void UnLock();
  bool Locked() const { return FLocked; }

  // --- announced when changed
  const TQxResID& CustomPicture() const { return FCustomPicture; }
  void SetCustomPicture(const TQxResID& Value);
  int HitTestWidth() const { return FHitTestWidth; }
  void SetHitTestWidth(int Value);
  int TitleHeight() const { return FTitleHeight; }
  void SetTitleHeight(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TColor TitlerColor() const { return FTitlerColor; }
  void SetTitlerColor(TColor Value);
  TQxSkinStyle Style() const { return FStyle; }
  void SetStyle(TQxSkinStyle Value);
  // Negative values are ignored.
  int FramWidth() const { return FFramWidth; }
  void SetFramWidth(int Value);
  int GradientHeight() const { return FGradientHeight; }
  void SetGradientHeight(int Value);
  // Carried through the theme file for the application; not interpreted.
  int DefaultSkinOrder() const { return FDefaultSkinOrder; }
  void SetDefaultSkinOrder(int Value);

  // --- stored only
  const String& CustomPictureName() const { return FCustomPictureName; }
  void SetCustomPictureName(const String& Value) { FCustomPictureName = Value; }
  bool ActiveGradient() const { return FActiveGradient; }
  void SetActiveGradient(bool Value) { FActiveGradient = Value; }
  bool DoubleFrame() const { return FDoubleFrame; }
  void SetDoubleFrame(bool Value) { FDoubleFrame = Value; }
  bool RoundWindow() const { return FRoundWindow; }
  void SetRoundWindow(bool Value) { FRoundWindow = Value; }
  bool FlatFrame() const { return FFlatFrame; }
  void SetFlatFrame(bool Value) { FFlatFrame = Value; }
  TQxFillStyle FillStyle() const { return FFillStyle; }
  void SetFillStyle(TQxFillStyle Value) { FFillStyle = Value; }
  // The layered border component (a TQxFormLayerBorder); cleared when that
  // component is destroyed.
  TComponent* ImageBorder() const;
  void SetImageBorder(TComponent* Value);

  const TNotifyEvent& OnChanged() const { return FOnChanged; }
  void SetOnChanged(TNotifyEvent Value) { FOnChanged = std::move(Value); }

 protected:
  // Announces a change unless a batch is open or the settings are locked.
  virtual void DoChanged();

 private:
  class TBorderLink;

  TQxResID FCustomPicture;
  int FHitTestWidth = 5;
  int FTitleHeight = 27;
  TColor FColor = 15920353;
  TColor FTitlerColor = 16761926;
  TQxSkinStyle FStyle = ssColor;
  int FFramWidth = 2;
  TNotifyEvent FOnChanged;
  int FUpdateCount = 0;
  String FCustomPictureName;
  int FDefaultSkinOrder = 0;
  int FGradientHeight = 168;
  TQxSkinRes* FOwner = nullptr;
  bool FLocked = false;
  std::unique_ptr<TBorderLink> FImageBorder;
  bool FActiveGradient = true;
  bool FDoubleFrame = true;
  bool FRoundWindow = true;
  TQxFillStyle FFillStyle = mfsBlur;
  bool FFlatFrame = false;
};

// The process-wide settings object without owner: made on first use, freed
// once at process exit (after which it is nullptr).
struct TQxFormStyleRef {
  TQxFormSkinRes* operator->() const;
  operator TQxFormSkinRes*() const { return operator->(); }
};
inline constexpr TQxFormStyleRef gQxFormStyle{};

}  // namespace qx
