// Controls drawn in a skinned form's title strip: TNCCtrlPos (the position
// and size of one such control relative to the form's window) and
// TQxSkinNCCtrlBase, their common base. They are components owned by the
// form, not windows: the form's skin form lists them, paints them into its
// frame and feeds them the non-client mouse.
#pragma once

#include <memory>

#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"

namespace qx {

// The library's messages to a skinned form (WM_USER + 2003 ... + 2007).
inline constexpr UINT QX_WM_REDRAWNC = WM_USER + 2003;       // 3027: repaint the frame
inline constexpr UINT QX_WM_REFRESHSKIN = WM_USER + 2004;    // 3028: rebuild the background cache
// 3029 (follow the theme) is QX_WM_THEMECHANGED of the theme unit.
inline constexpr UINT QX_WM_ATTACHNCCTRL = WM_USER + 2006;   // 3030: WParam = the title-bar control
inline constexpr UINT QX_WM_DETACHNCCTRL = WM_USER + 2007;   // 3031: WParam = the title-bar control
// A popup menu closed (performed on the active form).
inline constexpr UINT QX_WM_MENUCLOSED = 52057;
inline constexpr UINT QX_WM_MENULOOPSTART = 52058;
inline constexpr UINT QX_WM_MENULOOPEND = 52059;
// LParam of 3031 when the control asks to be destroyed by the skin form
// (RemoveSelf); 0 when it only leaves the list (its destructor).
inline constexpr LPARAM QX_NCCTRL_DESTROY = 1;

enum TNCCtrlAlign : uint8_t { caLeft, caRight };
enum TSideKind : uint8_t { skdTop, skdBottom, skdLeft, skdRight };
extern const std::vector<String> kNCCtrlAlignNames;
extern const std::vector<String> kSideKindNames;

class TQxSkinNCCtrlBase;

// Position and size of one title-bar control. X and Y are design pixels
// scaled to the form's DPI; caRight measures XValue from the window's right
// edge to the control's left edge. Width and Height are device pixels.
class TNCCtrlPos : public TPersistent {
 public:
  explicit TNCCtrlPos(TCustomForm* AForm);
  void Assign(TPersistent* Source) override;

  virtual int32_t GetX();
  virtual int32_t GetY();
  virtual int32_t GetHeight();
  virtual int32_t GetWidth();
  int32_t X() { return GetX(); }
  int32_t Y() { return GetY(); }
  int32_t Width() { return GetWidth(); }
  int32_t Height() { return GetHeight(); }
  // Stored without notification.
  void SetWidth(int32_t Value) { FWidth = Value; }
  void SetHeight(int32_t Value) { FHeight = Value; }
  int32_t DisplayWidth();
  int32_t DisplayHeight();

  TNCCtrlAlign Align() const { return FAlign; }
  void SetAlign(TNCCtrlAlign Value);
  int32_t XValue() const { return FXValue; }
  void SetXValue(int32_t Value);
  int32_t YValue() const { return FYValue; }
  void SetYValue(int32_t Value);
  bool UseDefault() const { return FUseDefault; }
  void SetUseDefault(bool Value) { FUseDefault = Value; }
  TCustomForm* Form() const { return FForm; }

  void Lock() { FLocked = true; }
  void UnLock() { FLocked = false; }
  bool Locked() const { return FLocked; }

  // Remembers the current values as the ones the owning control is made
  // with: a form stores exactly the values that differ from them.
  void MarkConstructed();
  bool AlignStored() const { return FAlign != FMadeAlign; }
  bool XValueStored() const { return FXValue != FMadeXValue; }
  bool YValueStored() const { return FYValue != FMadeYValue; }
  bool UseDefaultStored() const { return FUseDefault != FMadeUseDefault; }

  TNotifyEvent OnChanged;

 protected:
  virtual void DoChanged();

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FXValue = 0;
  int32_t FYValue = 0;
  TNCCtrlAlign FAlign = caLeft;
  TCustomForm* FForm;
  bool FUseDefault = false;
  bool FLocked = false;
  TNCCtrlAlign FMadeAlign = caLeft;
  int32_t FMadeXValue = 0;
  int32_t FMadeYValue = 0;
  bool FMadeUseDefault = false;
};

// The base of every title-bar control. The owner must be the form whose
// title strip shows it; at run time the control asks that form's skin form
// to take it (message 3030) and retries every 100 ms until it is taken.
class TQxSkinNCCtrlBase : public TComponent {
 public:
  explicit TQxSkinNCCtrlBase(TComponent* AOwner);
  ~TQxSkinNCCtrlBase() override;

  // --- driven by the skin form
  virtual void DoTimer();
  virtual void LMouseDown();
  virtual void LMouseUp();
  virtual void Paint(TBitmap32* Bitmap);
  // CursorPos in screen coordinates.
  virtual void NCMouseMove(TPoint CursorPos);
  virtual void DPIChanged() {}
  // Whether a press on the hovered control is the control's (title-bar
  // labels and images take it only when they capture the mouse); otherwise
  // the press moves the window.
  virtual bool TakesTitleClicks() const { return true; }
  // Title-bar labels and images: a double click over them still maximises.
  virtual bool IsTitleDecoration() const { return false; }

  // Asks the skin form to drop and destroy this control.
  void RemoveSelf();
  // Repaints the form's frame now (message 3027).
  void Invalidate();

  // --- public properties
  bool CursorEnter() const { return FMouseEnter; }
  TRect ClientRect() { return GetRect(); }
  TPoint ClientRectOffset() const { return FClientRectOffset; }
  void SetClientRectOffset(TPoint Value) { FClientRectOffset = Value; }
  bool Hooked() const { return FHooked; }
  TObject* ParentObject() const { return FParentObject; }
  int32_t Data() const { return FData; }
  void SetData(int32_t Value) { FData = Value; }
  // The owner form; system commands go to SourceForm instead when it is set.
  TCustomForm* FForm = nullptr;
  TCustomForm* FSourceForm = nullptr;

  // --- published
  TQxAboutInfo About() const { return aiQxSkinComponent; }
  void SetAbout(TQxAboutInfo) {}
  TSideKind PutSide() const { return FPutSide; }
  void SetPutSide(TSideKind Value) { FPutSide = Value; }
  TNCCtrlPos* Pos() const { return FPos.get(); }
  void SetPos(TNCCtrlPos* Value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& Value) { FHint = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);

  TNotifyEvent OnLMouseDown;
  TNotifyEvent OnLMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TQxDPIChangedEvent OnDPIChanged;

  // --- what the skin form sets when it takes or lets go of the control
  void SetParentObject(TObject* Value) { FParentObject = Value; }
  void SetHooked(bool Value) { FHooked = Value; }
  // The hint window while it exists (tests look at it).
  THintWindow* HintWindow() const { return FHintWindow.get(); }

 protected:
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void MouseMove() {}
  virtual int32_t GetWidth();
  virtual int32_t GetHeight();
  virtual TRect GetRect();
  bool DesignTime() const { return ComponentState().Contains(csDesigning); }
  // The cursor's position relative to the form's window (as the skin form's hit test).
  TPoint FormPoint(TPoint CursorPos) const;
  void PostAttach();

  std::unique_ptr<THintWindow> FHintWindow;
  std::unique_ptr<TNCCtrlPos> FPos;
  String FHint;
  TPoint FClientRectOffset{0, 0};
  int32_t FData = 0;
  bool FVisible = true;
  TObject* FParentObject = nullptr;
  TPoint FOldPos{0, 0};
  TSideKind FPutSide = skdTop;
  std::unique_ptr<TTimer> FTimer;
  bool FHooked = false;
  bool FMouseEnter = false;
};

}  // namespace qx
