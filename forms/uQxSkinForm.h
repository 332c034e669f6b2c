// TQxSkinForm gives an ordinary form a drawn frame: a title strip of its own
// height, a thin border with rounded corners, a colour or picture background
// that runs from the title strip into the client area, and the title-bar
// controls. It hooks its owner form's window procedure, answers the
// non-client messages (frame size, hit testing, painting), keeps the window
// region and styles in line with the drawn frame and runs minimise, maximise
// and restore like a native frame. TQxSkinFormOptions holds its taskbar and
// drag options.
#pragma once

#include <memory>
#include <vector>

#include "controls/base/uQxSkinHelper.h"
#include "forms/uQxSkinNCCtrlBase.h"
#include "forms/uQxStdCtrl.h"

namespace qx {

class TQxSkinRes;
class TQxFormLayerBorder;
class TQxSkinMainMenu;

enum TDragFullWindowsKind : uint8_t { wkSystem, wkActive, wkDisable };
extern const std::vector<String> kDragFullWindowsKindNames;

// The form's alpha settings saved across a minimise or the first show.
struct TQxAlphaBlend {
  bool Enabled = false;
  uint8_t Value = 255;
};

// FormState bits.
inline constexpr uint32_t QX_FS_MINIMIZING = 0x100;
inline constexpr uint32_t QX_FS_RESTORING = 0x200;

// The skin form's timers on the form's window.
inline constexpr UINT_PTR QX_TIMER_SIZEPAUSE = 3332;   // 50 ms after the last WM_SIZE: repaint the frame
inline constexpr UINT_PTR QX_TIMER_SHOWN = 3333;       // 30 ms after showing: put the alpha back
inline constexpr UINT_PTR QX_TIMER_MENUNEXT = 3334;    // 20 ms: the title-bar menu hand-over
inline constexpr UINT_PTR QX_TIMER_BORDERWATCH = 3335; // 500 ms: the layered border follows a minimise

class TQxSkinFormOptions : public TPersistent {
 public:
  TQxSkinFormOptions() = default;
  void Assign(TPersistent* Source) override;
  bool MinimizeToTaskbar() const { return FMinimizeToTaskbar; }
  void SetMinimizeToTaskbar(bool Value) { FMinimizeToTaskbar = Value; }
  bool HideInTaskbar() const { return FHideInTaskbar; }
  void SetHideInTaskbar(bool Value) { FHideInTaskbar = Value; }
  TDragFullWindowsKind DragFullWindows() const { return FDragFullWindows; }
  void SetDragFullWindows(TDragFullWindowsKind Value) { FDragFullWindows = Value; }

 private:
  bool FMinimizeToTaskbar = false;
  bool FHideInTaskbar = false;
  TDragFullWindowsKind FDragFullWindows = wkSystem;
};

class TQxSkinForm : public TQxHookWindowProc, public IQxSkinFormBackground {
 public:
  explicit TQxSkinForm(TComponent* AOwner);
  ~TQxSkinForm() override;

  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Copies CustomPicture into the process-wide theme settings.
  virtual void PictureChanged();
  // Copies this form's look into the process-wide theme settings.
  virtual void ResetGQxFormStyle();

  void BeginChange();
  void EndChange();
  // Propagate a change: frame, client area, theme settings, every skinned control.
  void Repaint();
  void Invalidate();
  // Repaints the frame (message 3027).
  void InvalidateNC();
  // Rebuilds the background cache and propagates (message 3028).
  void RefreshSkin();
  // The restore sequence.
  void Restoring();
  TBitmap32* GetBackgroundPicture();

  // --- painting (also used by the message handler)
  void ResetBkColor();
  void ResetBkGraphic();
  void DrawClient(HDC DC);
  void DrawERASEBKGND(HDC DC);
  void DrawNCRect();
  void DrawNCBoderSide(TBitmap32* Bitmap, TNCBoderSideKind Side);
  void DoChanged();

  // --- geometry as data (the message handler answers with these)
  // The client rectangle for a proposed window rectangle.
  TRect CalcClientRect(TRect WindowRect);
  // The hit code for a point relative to the form's window.
  int HitTestAt(TPoint P);
  // Fills the min/max structure as WM_GETMINMAXINFO does.
  void AdjustMinMaxInfo(MINMAXINFO& Info);
  // Rebuilds the window region and styles when a size change asked for it.
  void CreateNewRegion();
  // The scaled title height.
  int TitleHeightScaled();

  // --- public properties
  bool Active() const { return FActive; }
  void SetActive(bool Value) { FActive = Value; }
  bool BlockUIFlash() const { return FBlockUIFlash; }
  void SetBlockUIFlash(bool Value) { FBlockUIFlash = Value; }
  TColor ClientBkColor() const { return FClientBkColor; }
  TColor NCBkColor() const { return FNCBkColor; }
  TColor32 PictureBgColor() const { return FPictureBgColor; }
  TBitmap32* BackgroundPicture() { return GetBackgroundPicture(); }
  const std::vector<TQxSkinNCCtrlBase*>& NCCtrlList() const { return FNCCtrlList; }
  int32_t RealFrameWidth() const { return FOldFramWidth; }
  int32_t FramWidthNow() const { return FFramWidth; }
  uint32_t FormState() const { return FFormState; }
  // The alpha settings a minimise or the first show saved (tests).
  const TQxAlphaBlend& SavedAlphaBlend() const { return FOldAlphaBlend; }
  bool AlphaSaved() const { return FAlphaSaved; }

  // --- published
  TQxAboutInfo About() const { return aiQxSkinComponent; }
  void SetAbout(TQxAboutInfo) {}
  bool FlatFrame() const { return FFlatFrame; }
  void SetFlatFrame(bool Value) { FFlatFrame = Value; }
  int32_t TitleHeight() const { return FTitleHeight; }
  void SetTitleHeight(int32_t Value) { FTitleHeight = Value; }
  TColor TitlerColor() const { return FTitlerColor; }
  void SetTitlerColor(TColor Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  TQxSkinFormOptions* Options() const { return FOptions.get(); }
  void SetOptions(TQxSkinFormOptions* Value) { FOptions->Assign(Value); }
  bool RoundWindow() const { return FRoundWindow; }
  void SetRoundWindow(bool Value) { FRoundWindow = Value; }
  int32_t FramWidth() const { return FOldFramWidth; }
  void SetFramWidth(int32_t Value);
  TColor FrameColor() const { return FFrameColor; }
  void SetFrameColor(TColor Value) { FFrameColor = Value; }
  TQxFillStyle FillStyle() const { return FFillStyle; }
  void SetFillStyle(TQxFillStyle Value) { FFillStyle = Value; }
  int32_t HitTestWidth() const { return FHitTestWidth; }
  void SetHitTestWidth(int32_t Value) { FHitTestWidth = Value; }
  bool EraseBackGround() const { return FEraseBackGround; }
  void SetEraseBackGround(bool Value) { FEraseBackGround = Value; }
  int32_t GradientHeight() const { return FGradientHeight; }
  void SetGradientHeight(int32_t Value) { FGradientHeight = Value; }
  const TQxResID& CustomPicture() const { return FCustomPicture; }
  void SetCustomPicture(const TQxResID& Value);
  TQxSkinStyle Style() const { return FStyle; }
  void SetStyle(TQxSkinStyle Value) { FStyle = Value; }
  bool ActiveGradient() const { return FActiveGradient; }
  void SetActiveGradient(bool Value) { FActiveGradient = Value; }
  TQxSkinRes* SkinRes() const { return FSkinRes; }
  void SetSkinRes(TQxSkinRes* Value);
  bool DoubleFrame() const { return FDoubleFrame; }
  void SetDoubleFrame(bool Value) { FDoubleFrame = Value; }
  bool KeepTitlerColor() const { return FKeepTitlerColor; }
  void SetKeepTitlerColor(bool Value) { FKeepTitlerColor = Value; }
  bool KeepFrameColor() const { return FKeepFrameColor; }
  void SetKeepFrameColor(bool Value) { FKeepFrameColor = Value; }
  TQxFormLayerBorder* ImageBorder() const { return FImageBorder; }
  void SetImageBorder(TQxFormLayerBorder* Value);
  // The title-bar main menu settings (owned; assigning copies).
  TQxSkinMainMenu* MainMenu() const { return FMainMenu.get(); }
  void SetMainMenu(TQxSkinMainMenu* Value);
  TNotifyEvent Changed;

  // --- IQxSkinFormBackground
  TBitmap32* SkinBackgroundPicture() override { return GetBackgroundPicture(); }
  int SkinFrameWidth() const override { return FFramWidth; }
  int SkinTitleHeight() const override { return FTitleHeight; }
  TQxSkinStyle SkinStyle() const override { return FStyle; }

 protected:
  void NewWndProc(TMessage& Message) override;

 private:
  // --- message handling (uQxSkinForm.cpp)
  bool HasBorder() const;
  bool Sizeable() const;
  bool IsMaximized() const;
  bool IsMinimized() const;
  bool RunTime() const { return !ComponentState().Contains(csDesigning); }
  HWND FormHandle() const;
  void PassOn(TMessage& m) { TQxHookWindowProc::NewWndProc(m); }
  void WMSize(TMessage& m);
  void WMPaint(TMessage& m);
  void WMSetCursor(TMessage& m);
  void WMNCLButton(TMessage& m, bool down);
  void WMNCLButtonDblClk(TMessage& m);
  void WMSysCommand(TMessage& m);
  void WMTimer(TMessage& m);
  void WMWindowPosChanging(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void CMShowingChanged(TMessage& m);
  void CMDialogKey(TMessage& m);
  void MenuClosed();
  void AttachNCCtrl(TMessage& m);
  void DetachNCCtrl(TMessage& m);
  void ReleaseNCCtrls();
  void StartMinimizing();
  void StartRestoring();
  void SaveAlpha();
  void RestoreAlpha();
  void SetFormAlpha(bool enabled, uint8_t value);
  void UseMainSkin();
  void ResetCurrentCache();
  bool MainWindowHook(TMessage& m);
  TPoint WindowPoint(TPoint screen) const;
  // Has the client area computed again under the drawn frame.
  void RecalcFrame();
  // The layered border follows the form's window (uQxSkinFormBorder.cpp).
  void BorderMoveWithForm();
  void BorderWindowPosChanging(UINT flags);
  void BorderWindowPosChanged();
  void BorderRedrawNC();
  // A solid layered border is the frame of a picture-style form: its own frame
  // goes flat and square, without border width or resize band. True when that
  // changed the frame.
  bool TakeSolidBorderFrame();

  // --- painting helpers (uQxSkinFormPaint.cpp)
  void LayoutPicture(TBitmap32& cache, int dx, int dy, int W, int H, bool smooth);
  void PaintGradient(TBitmap32& target, int width, int height);

  int32_t FHitTestWidth = 5;
  int32_t FTitleHeight = 27;
  int32_t FFramWidth = 2;
  int32_t FOldFramWidth = 2;
  bool FActive = true;
  TColor FColor = 15920353;
  TColor FTitlerColor = 16761926;
  TColor FClientBkColor = 15920353;
  TColor FNCBkColor = 16761926;
  TQxResID FCustomPicture;
  TQxSkinStyle FStyle = ssColor;
  TQxFillStyle FFillStyle = mfsBlur;
  TQxSkinRes* FSkinRes = nullptr;
  TQxFormLayerBorder* FImageBorder = nullptr;
  TBitmap32 FColorBgBitmap;
  TBitmap32 FColorBkGraphic;
  TBitmap32 FPictureBgBitmap;
  TBitmap32 FPictureBkGraphic;
  // The picture as the resource store last gave it, before any shift or
  // smoothing: every rebuild starts from it.
  TBitmap32 FPictureSource;
  bool FHasPictureSource = false;
  TColor32 FPictureBgColor = 0xFFFFFFFF;
  bool FActiveGradient = true;
  int32_t FGradientHeight = 168;
  bool FRgnChanging = false;
  bool FRgnChanged = true;
  bool FFlatFrame = false;
  bool FDoubleFrame = true;
  bool FRoundWindow = true;
  bool FKeepTitlerColor = false;
  bool FKeepFrameColor = false;
  TColor FFrameColor = 0;
  int32_t FChangeCount = 0;
  bool FDoChanging = false;
  uint32_t FFormState = 0;
  std::vector<TQxSkinNCCtrlBase*> FNCCtrlList;
  TQxAlphaBlend FOldAlphaBlend;
  // A hide (minimise or first show) saved the alpha settings and has not put them back.
  bool FAlphaSaved = false;
  std::unique_ptr<TQxSkinFormOptions> FOptions;
  std::unique_ptr<TQxSkinMainMenu> FMainMenu;
  bool FIgnoreNCHit = false;
  bool FEraseBackGround = false;
  bool FFixedStartFlash = false;
  TBorderIcons FOldBorderIcons;
  TWindowState FOldWS = wsNormal;
  int32_t FMinMainInfoOffset_x = 0;
  int32_t FMinMainInfoOffset_y = 0;
  TPoint FOldPtMaxPosition{0, 0};
  TPoint FOldPtMaxSize{0, 0};
  bool FFixedMinMaxInfo = false;
  bool FFormOldMonitorIsPrimary = false;
  bool FBlockUIFlash = true;
  HBRUSH FBgDefBrush = nullptr;
  int FMainWindowHookId = 0;
  // The form this skin form is registered with (the registry entry is taken
  // out by this pointer: while the form destroys its components it is no
  // longer a TCustomForm to a dynamic_cast).
  TCustomForm* FRegisteredForm = nullptr;
};

}  // namespace qx
