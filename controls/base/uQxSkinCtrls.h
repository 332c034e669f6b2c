// The skinned control bases. TQxSkinCustomControl paints into its own 32-bit
// buffer over a captured copy of its parent's picture (so translucent skin
// images blend over whatever lies below) and is the base of almost every
// skinned control; TQxCustomControl is a plain buffered variant that neither
// captures nor registers; TQxSkinCustomLayerControl is the base for controls
// built on the layered image view. Also the library's custom message 3025
// and the DPI routines every control uses for sizes and fonts.
#pragma once

#include <functional>
#include <memory>

#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/Image32.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/PaintBox32.h"

namespace qx {

// The library's custom messages start at WM_USER + 2001.
// 3025: the parent's picture changed; recapture the background and repaint.
inline constexpr UINT CWM_CHECKPARENTBG = WM_USER + 2001;

// The window timer of a delayed refresh (on the control's own window).
inline constexpr UINT_PTR QxDelayRefreshTimerID = 10000;

// (Sendre, ACanvas): drawing into a control's buffer.
using TQxCustomDrawEvent = std::function<void(TObject* Sendre, TBitmap32* ACanvas)>;
// (Sender, Background, Handled): lets the application paint the background itself.
using TQxBackgroundEvent = std::function<void(TObject* Sender, TBitmap32* Background, bool& Handled)>;

// How a control takes part in drag and drop (TDragKind, TDragMode of
// Controls.h; stored with forms, no effect yet).

// A control whose whole painted picture its children may take as their
// parent's picture (skinned pages). TQxSkinCustomControl answers through
// BackgroundPicture instead.
class IQxParentPicture {
 public:
  virtual ~IQxParentPicture() = default;
  // The picture in the control's client coordinates; nullptr when none.
  virtual TBitmap32* ParentPicture() = 0;
};

// ---------------------------------------------------------------------------
class TQxSkinCustomControl : public TCustomPaintBox32 {
 public:
  explicit TQxSkinCustomControl(TComponent* AOwner);
  ~TQxSkinCustomControl() override;

  // --- published
  TQxAboutInfo About() const { return FAbout; }
  void SetAbout(TQxAboutInfo) {}
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor Value) { FDragCursor = Value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind Value) { FDragKind = Value; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode Value) { FDragMode = Value; }
  // Capture the parent's picture as background (takes effect at the next repaint).
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }
  // The background colour when not transparent, and after a resize. Setting it
  // always repaints.
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  // Repaint and refresh the child windows when the control moves.
  bool AutoInvalidate() const { return FAutoInvalidate; }
  void SetAutoInvalidate(bool Value) { FAutoInvalidate = Value; }
  // Answer an erase request marked with LParam 1 by drawing the buffer.
  bool EraseBackground() const { return FEraseBackground; }
  void SetEraseBackground(bool Value) { FEraseBackground = Value; }
  TQxDPIChangedEvent OnDPIChanged;
  TQxBackgroundEvent OnBackgroundChanging;
  TQxCustomDrawEvent OnBackgroundChanged;
  TNotifyEvent OnVisibleChanged;

  // --- public
  // The painted buffer, body included.
  TBitmap32* BackgroundPicture() { return GetBackgroundPicture(); }
  // Skip body drawing while the control is being resized (one repaint 10 ms
  // after the last size change).
  bool DelayRefresh() const { return FDelayRefresh; }
  void SetDelayRefresh(bool Value) { FDelayRefresh = Value; }
  // Posts message 3025 to every direct windowed child so each recaptures its
  // background from this control's new picture; nothing when All is true or
  // at design time.
  void RefreshSubControl(bool All);
  // With a non-client frame (client size differs from the control's), repaints it.
  void InvalidateNC();

  void Dispatch(TMessage& Message) override;
  void AdjustClientRect(TRect& Rect) override;

 protected:
  // --- virtual operations of the skinned base
  virtual TBitmap32* GetBackgroundPicture();
  // Each control paints itself here, over the background.
  virtual void DrawBody(TBitmap32* Bitmap32) {}
  virtual bool GetDoubleBuffer() { return false; }
  virtual void DoOnBackgroundChanging(TBitmap32* Bitmap32, bool& Handled);
  virtual void DoOnBackgroundChanged(TBitmap32* Bitmap32);
  virtual void DoVisibleChanged();
  virtual void ScaleControlsForDpi(int NewPPI) {}

  void CreateParams(TCreateParams& Params) override;
  void DoPaintBuffer() override;
  void Resize() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  // Added to the control's rectangle when the parent's picture is captured.
  int XOffset = 0;
  int YOffset = 0;
  // True while a delayed refresh is pending; DrawBody overrides skip heavy drawing then.
  bool StopDrawBody = false;

 private:
  void WMEraseBkgnd(TMessage& Message);
  void WMSize(TMessage& Message);
  void WMTimer(TMessage& Message);
  void WMWindowPosChanged(TMessage& Message);
  void WMMove(TMessage& Message);
  void CMCheckParentBg(TMessage& Message);
  // Transparent skinned siblings above that overlap this control see a new
  // picture below them: they recapture.
  void InvalidateOverlappingSiblings();

  TQxAboutInfo FAbout = aiQxSkinComponent;
  bool FTransparent = true;
  bool FAutoInvalidate = false;
  bool FEraseBackground = false;
  bool FDelayRefresh = false;
  TCursor FDragCursor = crDrag;
  TDragKind FDragKind = dkDrag;
  TDragMode FDragMode = dmManual;
  bool FRegistered = false;
};

// ---------------------------------------------------------------------------
// A plain buffered control: no capture, not registered; 3025 repaints it.
class TQxCustomControl : public TCustomPaintBox32 {
 public:
  explicit TQxCustomControl(TComponent* AOwner);
  TQxAboutInfo About() const { return FAbout; }
  void SetAbout(TQxAboutInfo) {}
  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;

 private:
  TQxAboutInfo FAbout = aiQxSkinComponent;
};

// ---------------------------------------------------------------------------
// A control on the layered image view whose main bitmap holds the background:
// the captured parent picture when Transparent, else Color. The background is
// taken again after a move, a resize or message 3025.
class TQxSkinCustomLayerControl : public TCustomImage32 {
 public:
  explicit TQxSkinCustomLayerControl(TComponent* AOwner);
  ~TQxSkinCustomLayerControl() override;

  TQxAboutInfo About() const { return FAbout; }
  void SetAbout(TQxAboutInfo) {}
  bool Transparent() const { return FTransparent; }
  // When changed: stores, takes the background again and repaints.
  void SetTransparent(bool Value);
  bool RedrawBackground() const { return FRedrawBackground; }
  void SetRedrawBackground(bool Value) { FRedrawBackground = Value; }
  bool HookPaintBufferProc() const { return FHookPaintBufferProc; }
  void SetHookPaintBufferProc(bool Value) { FHookPaintBufferProc = Value; }

  void Dispatch(TMessage& Message) override;

 protected:
  virtual void ScaleControlsForDpi(int NewPPI) {}
  virtual void DoDpiChangedProc(int NewPPI) {}
  void DoPaintBuffer() override;

 private:
  TQxAboutInfo FAbout = aiQxSkinComponent;
  bool FTransparent = false;
  bool FRedrawBackground = true;
  bool FHookPaintBufferProc = true;
};

// ---------------------------------------------------------------------------
// DPI routines. AppIsHighDPIMode() (the library's one switch, off) and the
// control-less GetDPIScaleValue() live with the skin vocabulary.

// The scale value of a control (1.0 while the switch is off).
double GetDPIScaleValue(TControl* Control);
// GetDPIScaleValue(nullptr) > 1.0.
bool AppInHighDPIMode();
// Value scaled to the screen's pixels per inch when the switch is on, else Value.
int GetDPIScaledPixels(TControl* Control, int Value);
TPoint GetDPIScaledPixels(TControl* Control, TPoint Value);
TRect GetDPIScaledPixels(TControl* Control, const TRect& Value);
int GetDPIScaledFontSize(TControl* Control, int Size);
// With the switch on: Font.Size becomes GetDPIScaledPixels(Control, Font.Size).
void SetDPIScaledFont(TControl* Control, TFont* Font);
// With the switch on: Dest takes everything from Source except its own style and colour.
void SetDPIScaledFont(TFont* Source, TFont* Dest);
// Image Index of the list scaled by the control's scale value into Bitmap32
// (blend mode); false (and nothing done) while the scale value is 1.0 or less.
bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index, TBitmap32& Bitmap32);
bool GetDPIScaledImageList(TControl* Control, TCustomImageList* ImageList, int Index,
                           std::unique_ptr<TPngImage>& Png);

namespace detail {
// The scaling switch as the control routines see it (off, 1.0), unless an
// override is set; tests use it to reach the scaled paths. Null removes it.
struct TSkinDPIState {
  bool HighDPIMode = false;
  double ScaleValue = 1.0;
};
void SetSkinDPIOverride(const TSkinDPIState* State);
// Registers / unregisters a skinned control in the process-wide list
// (nothing after the list was freed at exit).
void EnterSkinControlList(TWinControl* Control);
void LeaveSkinControlList(TWinControl* Control);
}  // namespace detail

}  // namespace qx
