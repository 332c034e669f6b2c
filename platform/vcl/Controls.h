// Controls: TControl (a rectangle with a parent, font, colour, caption,
// alignment, anchors, mouse handling and a message entry point), TWinControl
// (a control with a window of the window system: focus, keys, tab order,
// children, painting of its graphic children), TGraphicControl (painted by
// its parent) and TCustomControl (a windowed control with a canvas). Also
// the CM_* notifications with their classic numbers and TMessage, and dragging
// inside the application (TDragObject and its kin, TDragImageList).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/ImgList.h"
#include "platform/win/Windows.h"

namespace qx {

// --- messages as the framework's handlers see them.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};
using TWndMethod = std::function<void(TMessage& Message)>;

// --- the framework's notifications (classic numbers).
inline constexpr UINT CM_BASE = 0xB000;
inline constexpr UINT CM_ACTIVATE = CM_BASE + 0;
inline constexpr UINT CM_DEACTIVATE = CM_BASE + 1;
inline constexpr UINT CM_GOTFOCUS = CM_BASE + 2;
inline constexpr UINT CM_LOSTFOCUS = CM_BASE + 3;
inline constexpr UINT CM_CANCELMODE = CM_BASE + 4;
inline constexpr UINT CM_DIALOGKEY = CM_BASE + 5;
inline constexpr UINT CM_DIALOGCHAR = CM_BASE + 6;
inline constexpr UINT CM_FOCUSCHANGED = CM_BASE + 7;
inline constexpr UINT CM_PARENTFONTCHANGED = CM_BASE + 8;
inline constexpr UINT CM_PARENTCOLORCHANGED = CM_BASE + 9;
inline constexpr UINT CM_HITTEST = CM_BASE + 10;
inline constexpr UINT CM_VISIBLECHANGED = CM_BASE + 11;
inline constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 12;
inline constexpr UINT CM_COLORCHANGED = CM_BASE + 13;
inline constexpr UINT CM_FONTCHANGED = CM_BASE + 14;
inline constexpr UINT CM_CURSORCHANGED = CM_BASE + 15;
inline constexpr UINT CM_TEXTCHANGED = CM_BASE + 18;
inline constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
inline constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
inline constexpr UINT CM_MENUCHANGED = CM_BASE + 21;
inline constexpr UINT CM_APPKEYDOWN = CM_BASE + 22;
inline constexpr UINT CM_APPSYSCOMMAND = CM_BASE + 23;
inline constexpr UINT CM_BUTTONPRESSED = CM_BASE + 24;
inline constexpr UINT CM_SHOWINGCHANGED = CM_BASE + 25;
inline constexpr UINT CM_ENTER = CM_BASE + 26;
inline constexpr UINT CM_EXIT = CM_BASE + 27;
inline constexpr UINT CM_DESIGNHITTEST = CM_BASE + 28;
inline constexpr UINT CM_ICONCHANGED = CM_BASE + 29;
inline constexpr UINT CM_WANTSPECIALKEY = CM_BASE + 30;
inline constexpr UINT CM_INVOKEHELP = CM_BASE + 31;
inline constexpr UINT CM_WINDOWHOOK = CM_BASE + 32;
inline constexpr UINT CM_RELEASE = CM_BASE + 33;
inline constexpr UINT CM_SHOWHINTCHANGED = CM_BASE + 34;
inline constexpr UINT CM_PARENTSHOWHINTCHANGED = CM_BASE + 35;
inline constexpr UINT CM_SYSCOLORCHANGE = CM_BASE + 36;
inline constexpr UINT CM_WININICHANGE = CM_BASE + 37;
inline constexpr UINT CM_FONTCHANGE = CM_BASE + 38;
inline constexpr UINT CM_TIMECHANGE = CM_BASE + 39;
inline constexpr UINT CM_TABSTOPCHANGED = CM_BASE + 40;
inline constexpr UINT CM_UIACTIVATE = CM_BASE + 41;
inline constexpr UINT CM_UIDEACTIVATE = CM_BASE + 42;
inline constexpr UINT CM_DOCWINDOWACTIVATE = CM_BASE + 43;
inline constexpr UINT CM_CONTROLLISTCHANGE = CM_BASE + 44;
inline constexpr UINT CM_GETDATALINK = CM_BASE + 45;
inline constexpr UINT CM_CHILDKEY = CM_BASE + 46;
inline constexpr UINT CM_DRAG = CM_BASE + 47;
inline constexpr UINT CM_HINTSHOW = CM_BASE + 48;
inline constexpr UINT CM_DIALOGHANDLE = CM_BASE + 49;
inline constexpr UINT CM_ISTOOLCONTROL = CM_BASE + 50;
inline constexpr UINT CM_RECREATEWND = CM_BASE + 51;
inline constexpr UINT CM_INVALIDATE = CM_BASE + 52;
inline constexpr UINT CM_SYSFONTCHANGED = CM_BASE + 53;
inline constexpr UINT CM_CONTROLCHANGE = CM_BASE + 54;
inline constexpr UINT CM_CHANGED = CM_BASE + 55;
inline constexpr UINT CM_BORDERCHANGED = CM_BASE + 59;
inline constexpr UINT CM_BIDIMODECHANGED = CM_BASE + 60;
inline constexpr UINT CM_PARENTBIDIMODECHANGED = CM_BASE + 61;
inline constexpr UINT CM_ACTIONUPDATE = CM_BASE + 63;
inline constexpr UINT CM_ACTIONEXECUTE = CM_BASE + 64;
inline constexpr UINT CM_HINTSHOWPAUSE = CM_BASE + 65;
inline constexpr UINT CM_MOUSEWHEEL = CM_BASE + 67;
// Notifications a control sends to itself for its window's own messages.
inline constexpr UINT CN_BASE = 0xBC00;
inline constexpr UINT CN_KEYDOWN = CN_BASE + WM_KEYDOWN;
inline constexpr UINT CN_CHAR = CN_BASE + WM_CHAR;
inline constexpr UINT CN_COMMAND = CN_BASE + WM_COMMAND;
// Notifications a parent reflects to the child control they are about.
inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
inline constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
inline constexpr UINT CN_MEASUREITEM = CN_BASE + WM_MEASUREITEM;
inline constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
inline constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
inline constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
inline constexpr UINT CN_CTLCOLOREDIT = CN_BASE + WM_CTLCOLOREDIT;
inline constexpr UINT CN_CTLCOLORLISTBOX = CN_BASE + WM_CTLCOLORLISTBOX;
inline constexpr UINT CN_CTLCOLORBTN = CN_BASE + WM_CTLCOLORBTN;
inline constexpr UINT CN_CTLCOLORDLG = CN_BASE + WM_CTLCOLORDLG;
inline constexpr UINT CN_CTLCOLORSCROLLBAR = CN_BASE + WM_CTLCOLORSCROLLBAR;
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

// --- enumerations and sets
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind>;
enum TBiDiMode : uint8_t { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateItem : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateItem>;
enum TControlStyleItem : uint8_t {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
  csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
  csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground,
  csPannable, csAlignWithMargins
};
using TControlStyle = TSet<TControlStyleItem>;
enum TControlStateItem : uint8_t {
  csLButtonDown, csClicked, csPalette, csReadingState, csAlignmentNeeded, csFocusing, csCreating, csPaintCopy,
  csCustomPaint, csDestroyingHandle, csDocking, csDesignerHide, csPanning, csRecreating, csAligning
};
using TControlState = TSet<TControlStateItem>;
enum TBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// Bevels, drag and dock, input method: kept and streamed as form files carry
// them (bevels other than a panel's and docking have no behaviour yet).
enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelKind : uint8_t { bkNone, bkTile, bkSoft, bkFlat };
enum TBevelEdge : uint8_t { beLeft, beTop, beRight, beBottom };
using TBevelEdges = TSet<TBevelEdge>;
enum TDragKind : uint8_t { dkDrag, dkDock };
enum TDragMode : uint8_t { dmManual, dmAutomatic };
// How the input method is set when a control gets the focus.
enum TImeMode : uint8_t {
  imDisable, imClose, imOpen, imDontCare, imSAlpha, imAlpha, imHira, imSKata, imKata, imChinese, imSHanguel,
  imHanguel
};
// What a press in an inactive window does (maDefault: ask the parent, then the window system).
enum TMouseActivate : uint8_t { maDefault, maActivate, maActivateAndEat, maNoActivate, maNoActivateAndEat };
using TModalResult = int;

// Key and mouse state of a message.
TShiftState KeysToShiftState(WORD keys);
TShiftState KeyDataToShiftState(LPARAM keyData);
TShiftState CurrentShiftState();

using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, char16_t& Key)>;
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
using TMouseWheelEvent =
    std::function<void(TObject* Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;
// MousePos is in client coordinates, (-1, -1) when the menu was asked for from the keyboard.
using TContextPopupEvent = std::function<void(TObject* Sender, TPoint MousePos, bool& Handled)>;
using TMouseActivateEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                               int Y, int HitTest, TMouseActivate& MouseActivate)>;

class TWinControl;
class TControl;
class TPopupMenu;
class TCustomForm;

// --- dragging inside the application (DragDrop*.cpp; the classes are at the end of this header)
class TDragObject;
class TDragImageList;
enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
// What CM_DRAG asks of a control (WParam); LParam points to a TDragRec of the drag
// loop (a control ignores CM_DRAG with any other LParam).
enum TDragMessage : uint8_t { dmDragEnter, dmDragLeave, dmDragMove, dmDragDrop, dmDragCancel, dmFindTarget };
struct TDragRec {
  TPoint Pos;                    // screen coordinates of the pointer
  TDragObject* Source = nullptr;
  TControl* Target = nullptr;
  bool Docking = false;
};
// Source is the dragged control when the framework made the drag object, else the drag object.
using TDragOverEvent =
    std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TStartDragEvent = std::function<void(TObject* Sender, TDragObject*& DragObject)>;
// Target is nullptr when the drag was cancelled or refused.
using TEndDragEvent = std::function<void(TObject* Sender, TObject* Target, int X, int Y)>;
// How far the pointer moves with the button down before a deferred drag starts.
inline constexpr int kDefaultDragThreshold = 5;

// Positions, sizes, margins and constraints of controls stay within
// ±kMaxControlCoord, the window system's coordinate limit; layout sums are
// taken in 64 bits and clamped, so extreme values never wrap.
inline constexpr int kMaxControlCoord = 1 << 28;
namespace detail {
struct TDragLoop;
inline int ClampControlCoord(int64_t v) {
  return int(v < -kMaxControlCoord ? -kMaxControlCoord : v > kMaxControlCoord ? kMaxControlCoord : v);
}
inline int ClampControlSize(int64_t v) { return int(v < 0 ? 0 : v > kMaxControlCoord ? kMaxControlCoord : v); }
}  // namespace detail

// The space kept around a control aligned with AlignWithMargins.
class TMargins : public TPersistent {
 public:
  explicit TMargins(TControl* control) : FControl(control) {}
  void Assign(TPersistent* source) override;
  int Left() const { return FLeft; }
  void SetLeft(int value) { Set(FLeft, value); }
  int Top() const { return FTop; }
  void SetTop(int value) { Set(FTop, value); }
  int Right() const { return FRight; }
  void SetRight(int value) { Set(FRight, value); }
  int Bottom() const { return FBottom; }
  void SetBottom(int value) { Set(FBottom, value); }
  void SetBounds(int left, int top, int right, int bottom);
  TPersistent* GetOwner() const override;
  TNotifyEvent OnChange;

 private:
  void Set(int& field, int value);
  void Changed();
  TControl* FControl;
  int FLeft = 3;
  int FTop = 3;
  int FRight = 3;
  int FBottom = 3;
};

// Smallest and largest sizes a control may take (0: no limit).
class TSizeConstraints : public TPersistent {
 public:
  explicit TSizeConstraints(TControl* control) : FControl(control) {}
  void Assign(TPersistent* source) override;
  int MaxHeight() const { return FMaxHeight; }
  void SetMaxHeight(int value) { Set(FMaxHeight, value); }
  int MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int value) { Set(FMaxWidth, value); }
  int MinHeight() const { return FMinHeight; }
  void SetMinHeight(int value) { Set(FMinHeight, value); }
  int MinWidth() const { return FMinWidth; }
  void SetMinWidth(int value) { Set(FMinWidth, value); }
  TPersistent* GetOwner() const override;
  TNotifyEvent OnChange;

 private:
  void Set(int& field, int value);
  TControl* FControl;
  int FMaxHeight = 0;
  int FMaxWidth = 0;
  int FMinHeight = 0;
  int FMinWidth = 0;
};

// The link of a control to its action: the control follows the action's
// caption, enabled, visible, hint and checked state and runs it on click.
class TControlActionLink : public TBasicActionLink {
 public:
  explicit TControlActionLink(TControl* client);
  void Change() override;
};

// What CM_HINTSHOW carries in LParam.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint HintPos;
  int HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  TRect CursorRect;
  TPoint CursorPos;
  int ReshowTimeout = 0;
  int HideTimeout = 0;
  String HintStr;
};

// ---------------------------------------------------------------------------
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // --- position and size (parent client coordinates; screen for top-level forms)
  int Left() const { return FLeft; }
  void SetLeft(int value) { SetBounds(value, FTop, FWidth, FHeight); }
  int Top() const { return FTop; }
  void SetTop(int value) { SetBounds(FLeft, value, FWidth, FHeight); }
  int Width() const { return FWidth; }
  void SetWidth(int value) { SetBounds(FLeft, FTop, value, FHeight); }
  int Height() const { return FHeight; }
  void SetHeight(int value) { SetBounds(FLeft, FTop, FWidth, value); }
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }
  virtual void SetBounds(int left, int top, int width, int height);
  virtual TRect ClientRect() const;
  int ClientWidth() const { return ClientRect().Width(); }
  void SetClientWidth(int value);
  int ClientHeight() const { return ClientRect().Height(); }
  void SetClientHeight(int value);
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint p) const;
  TPoint ScreenToClient(TPoint p) const;
  TPoint ClientToParent(TPoint p, TWinControl* parent = nullptr) const;

  // --- layout
  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);
  TMargins* Margins() const { return FMargins.get(); }
  void SetMargins(TMargins* value) { FMargins->Assign(value); }
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool value);
  TSizeConstraints* Constraints() const { return FConstraints.get(); }
  void SetConstraints(TSizeConstraints* value) { FConstraints->Assign(value); }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool value);

  // --- state
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible with every parent up to a shown top-level window.
  virtual bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);
  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* value);
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;
  bool HasParent() const override { return true; }

  TFont* Font() const { return FFont.get(); }
  void SetFont(TFont* value) { FFont->Assign(value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);
  const String& Caption() const { return GetText(); }
  void SetCaption(const String& value) { SetText(value); }
  const String& Text() const { return GetText(); }
  void SetText(const String& value);
  const String& Hint() const { return FHint; }
  void SetHint(const String& value) { FHint = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value);
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value);
  TBasicAction* Action() const;
  void SetAction(TBasicAction* value);
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode value);
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle value) { FControlStyle = value; }
  TControlState ControlState() const { return FControlState; }
  void SetControlState(TControlState value) { FControlState = value; }
  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  // --- bidi and docking as streamed (no behaviour yet)
  bool ParentBiDiMode() const { return FParentBiDiMode; }
  void SetParentBiDiMode(bool value) { FParentBiDiMode = value; }
  TDragKind DragKind() const { return FDragKind; }
  void SetDragKind(TDragKind value) { FDragKind = value; }

  // --- dragging inside the application (DragDrop.cpp)
  // dmAutomatic: a left press starts a deferred drag instead of reaching the control.
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode value) { FDragMode = value; }
  // The cursor over a target that accepts (crNoDrop elsewhere).
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }
  // Starts dragging this control: at once, or once the pointer has moved more than
  // Threshold pixels (negative: kDefaultDragThreshold) with the button down. OnStartDrag
  // runs now either way. Nothing happens while another drag is under way.
  void BeginDrag(bool Immediate, int Threshold = -1);
  // Ends this control's drag: dropped where the pointer is (Drop) or cancelled.
  void EndDrag(bool Drop);
  // Whether this control is being dragged (also while a deferred drag waits).
  bool Dragging() const;
  // Asked while a drag passes over the control (X, Y client coordinates). Accept
  // comes in as the framework's proposal and is False without an OnDragOver handler.
  virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
  // Something was dropped on the control: OnDragDrop.
  virtual void DragDrop(TObject* Source, int X, int Y);
  // The images the framework's own drag object shows for this control (none by default).
  virtual TDragImageList* GetDragImages() { return nullptr; }
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;
  // Raised by WM_CONTEXTMENU before the popup menu shows; Handled keeps it away.
  TContextPopupEvent OnContextPopup;
  // Raised by WM_MOUSEACTIVATE (a press in an inactive window).
  TMouseActivateEvent OnMouseActivate;

  // --- messages
  // Sends a message straight to WindowProc and returns its result.
  LRESULT Perform(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0);
  // The component-level message entry point (WndProc unless replaced).
  const TWndMethod& WindowProc() const { return FWindowProc; }
  void SetWindowProc(TWndMethod value);
  virtual void WndProc(TMessage& message);
  // Routes a message to its handler by number; unknown ones reach DefaultHandler.
  virtual void Dispatch(TMessage& message);
  virtual void DefaultHandler(TMessage& message);

  // --- painting and order
  virtual void Invalidate();
  virtual void Update();
  virtual void Repaint();
  void Refresh() { Repaint(); }
  void BringToFront();
  void SendToBack();

  // --- actions of the user
  virtual void Click();
  virtual void DblClick();

  // --- events
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TCanResizeEvent OnCanResize;
  TMouseWheelEvent OnMouseWheel;

  void Notification(TComponent* component, TOperation operation) override;
  void Loaded() override;
  // Takes the font, colour and hint flag of the parent that the Parent*
  // properties ask for, which SetParent leaves alone while the control is read.
  void EndReading() override;
  void SetName(const String& value) override;
  // Recomputes the anchor distances from the current bounds (after loading, reparenting).
  void UpdateAnchorRules();
  // Returns whether the point (client coordinates) hits the control.
  virtual bool HitTest(TPoint p) const;
  // Called by the action link when the action changes.
  virtual void ActionChange(TBasicAction* sender, bool checkDefaults);
  // The mouse-enter hint and action helpers need these.
  bool IsHintShowing() const;

 protected:
  friend class TWinControl;
  friend class TControlActionLink;
  friend class TBaseDragControlObject;
  // --- dragging: the start (OnStartDrag may hand over its own drag object), the end
  // (OnEndDrag), a cancel or refusal, and CM_DRAG from the drag loop.
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int X, int Y);
  virtual void DragCanceled() {}
  void CMDrag(TMessage& m);
  virtual const String& GetText() const { return FText; }
  virtual void TextChanged() {}
  // Lets a subclass limit or veto a new size (constraints and OnCanResize come first).
  [[nodiscard]] virtual bool CanResize(int& newWidth, int& newHeight);
  [[nodiscard]] virtual bool CanAutoSize(int& newWidth, int& newHeight) { return true; }
  virtual void ConstrainedResize(int& minW, int& minH, int& maxW, int& maxH) {}
  void DoConstraints(int& width, int& height);
  // Recomputes the automatic size.
  virtual void AdjustSize();
  virtual void Resize();
  virtual void RequestAlign();
  virtual void VisibleChanging() {}
  virtual void Changed() { Perform(CM_CHANGED, 0, LPARAM(this)); }
  void InvalidateControl(bool isVisible, bool isOpaque);
  virtual void SetZOrder(bool topMost);
  virtual void FontChanged(TObject* sender);
  void SetFontFromParent();
  void TakeParentValues();
  bool IsReading() const { return ComponentState().Contains(csReading); }
  TCustomForm* ParentForm() const;

  // --- dynamic handlers
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual bool DoMouseWheel(TShiftState shift, int delta, TPoint pos);
  virtual void DoContextPopup(TPoint mousePos, bool& handled);
  // The answer to a press in an inactive window: OnMouseActivate, else maDefault.
  virtual TMouseActivate MouseActivate(TMouseButton button, TShiftState shift, int x, int y, int hitTest);

  // --- message handlers
  void WMMouseButton(TMessage& m, TMouseButton button, bool down, bool dbl);
  void WMMouseMove(TMessage& m);
  void WMContextMenu(TMessage& m);
  void CMEnabledChanged(TMessage& m);
  void CMVisibleChanged(TMessage& m);
  void CMTextChanged(TMessage& m);
  void CMFontChanged(TMessage& m);
  void CMColorChanged(TMessage& m);
  void CMParentColorChanged(TMessage& m);
  void CMParentFontChanged(TMessage& m);
  void CMParentShowHintChanged(TMessage& m);
  void CMMouseEnter(TMessage& m);
  void CMMouseLeave(TMessage& m);
  void CMHintShow(TMessage& m);

  int FLeft = 0;
  int FTop = 0;
  int FWidth = 0;
  int FHeight = 0;
  TWinControl* FParent = nullptr;
  TAlign FAlign = alNone;
  TAnchors FAnchors = {akLeft, akTop};
  std::unique_ptr<TMargins> FMargins;
  bool FAlignWithMargins = false;
  std::unique_ptr<TSizeConstraints> FConstraints;
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  std::unique_ptr<TFont> FFont;
  bool FParentFont = true;
  TColor FColor = clWindow;
  bool FParentColor = true;
  String FText;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TPopupMenu* FPopupMenu = nullptr;
  std::unique_ptr<TControlActionLink> FActionLink;
  TBiDiMode FBiDiMode = bdLeftToRight;
  TControlStyle FControlStyle = {csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TControlState FControlState;
  TWndMethod FWindowProc;
  bool FUpdatingFont = false;
  bool FInResize = false;
  // Anchor distances: left, top, right and bottom gaps and the parent's client size they were taken at.
  TRect FAnchorGaps;
  TSize FAnchorParentSize;
  bool FAnchorRulesValid = false;
  bool FAnchorMove = false;
  bool FParentBiDiMode = true;
  TDragKind FDragKind = dkDrag;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
};

// A control painted on its parent's window: no window of its own.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }
  void Dispatch(TMessage& message) override;

 protected:
  virtual void Paint() {}
  void WMPaint(TMessage& m);

 private:
  std::unique_ptr<TCanvas> FCanvas;
};

// The creation parameters of a control's window.
struct TCreateParams {
  String Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  UINT WindowClassStyle = CS_DBLCLKS;
  String WinClassName;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  // A control whose window becomes a child of a foreign window.
  static TWinControl* CreateParented(HWND parentWindow);
  ~TWinControl() override;

  // --- the window
  HWND Handle();
  bool HandleAllocated() const { return FHandle != nullptr; }
  void HandleNeeded();
  void RecreateWnd();
  HWND ParentWindow() const { return FParentWindow; }
  void SetParentWindow(HWND value);

  // --- children in z-order (graphic controls below windowed ones)
  int ControlCount() const { return int(FControls.size() + FWinControls.size()); }
  TControl* Controls(int index) const;
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  bool ContainsControl(TControl* control) const;
  // The visible, enabled child under a point in client coordinates (graphic children included when asked).
  TControl* ControlAtPos(TPoint p, bool allowDisabled, bool allowWinControls = false) const;
  void Broadcast(TMessage& message);
  void PaintControls(HDC dc, TControl* first);
  void GetChildren(const TGetChildProc& proc, TComponent* root) override;

  // --- alignment
  void DisableAlign();
  void EnableAlign();
  bool AlignDisabled() const { return FAlignLevel > 0; }
  void Realign();
  virtual void AlignControls(TControl* control, TRect& rect);
  virtual void AdjustClientRect(TRect& rect) {}
  void ScrollBy(int deltaX, int deltaY);
  TRect ClientRect() const override;

  // --- focus and keys
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value);
  int TabOrder() const;
  void SetTabOrder(int value);
  virtual bool CanFocus() const;
  bool Focused() const;
  virtual void SetFocus();
  void SelectNext(TWinControl* current, bool goForward, bool checkTabStop);
  TWinControl* FindNextControl(TWinControl* current, bool goForward, bool checkTabStop, bool checkParent) const;
  // Every focusable descendant in tab order.
  void GetTabOrderList(std::vector<TWinControl*>& list) const;

  // --- state
  bool Showing() const override;
  void SetBounds(int left, int top, int width, int height) override;
  void Invalidate() override;
  void Update() override;
  void Repaint() override;
  bool ParentBackground() const { return FParentBackground; }
  void SetParentBackground(bool value);
  TBorderStyle BorderStyleValue() const { return FBorderStyle; }

  // --- bevels, 3D look and docking as streamed (no behaviour yet; a panel draws its own bevels)
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut value) { FBevelInner = value; }
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut value) { FBevelOuter = value; }
  TBevelKind BevelKind() const { return FBevelKind; }
  void SetBevelKind(TBevelKind value) { FBevelKind = value; }
  int BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int value) { FBevelWidth = value < 1 ? 1 : value; }
  TBevelEdges BevelEdges() const { return FBevelEdges; }
  void SetBevelEdges(TBevelEdges value) { FBevelEdges = value; }
  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value) { FCtl3D = value; }
  bool ParentCtl3D() const { return FParentCtl3D; }
  void SetParentCtl3D(bool value) { FParentCtl3D = value; }
  bool DockSite() const { return FDockSite; }
  void SetDockSite(bool value) { FDockSite = value; }
  bool UseDockManager() const { return FUseDockManager; }
  void SetUseDockManager(bool value) { FUseDockManager = value; }
  // Every window paints into a backing surface already: kept as streamed.
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool value) { FDoubleBuffered = value; }
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool value) { FParentDoubleBuffered = value; }

  // --- input method: applied to the window's input context when it gets the focus
  TImeMode ImeMode() const { return FImeMode; }
  void SetImeMode(TImeMode value);
  const String& ImeName() const { return FImeName; }
  void SetImeName(const String& value) { FImeName = value; }

  // The control's WM_GETDLGCODE answer (DLGC_*), asked through its window.
  LRESULT DialogCode();

  void WndProc(TMessage& message) override;
  void Dispatch(TMessage& message) override;
  void DefaultHandler(TMessage& message) override;

  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

 protected:
  friend class TControl;
  friend class TCustomForm;
  virtual void CreateParams(TCreateParams& params);
  virtual void CreateWnd();
  virtual void DestroyWnd();
  void CreateHandle();
  void DestroyHandle();
  virtual void CreateWindowHandle(const TCreateParams& params);
  // The window procedure link the control pushes on its window.
  LRESULT MainWndProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  virtual void PaintWindow(HDC dc) {}
  void PaintHandler(HDC dc);
  void UpdateBounds();
  void UpdateShowing();
  virtual void DoEnter();
  virtual void DoExit();
  virtual void KeyDown(WORD& key, TShiftState shift);
  virtual void KeyUp(WORD& key, TShiftState shift);
  virtual void KeyPress(char16_t& key);
  bool DoKeyDown(TMessage& m);
  bool DoKeyUp(TMessage& m);
  bool DoKeyPress(TMessage& m);
  // Whether the control wants a key that would otherwise be a dialog key (Tab, arrows, Return, Escape).
  virtual bool WantsKey(WORD key) const;
  // Whether the control takes typed characters (others pass them on as accelerators).
  virtual bool WantsChars() const { return false; }
  void SetZOrder(bool topMost) override;
  void FontChanged(TObject* sender) override;
  void RequestAlign() override;
  void Resize() override;
  void AlignControl(TControl* control);
  void DoAnchors();
  virtual void DoAlign(TAlign align, TControl* control, TRect& rect, const std::vector<TControl*>& list);
  // A child moved or changed size by itself (not through alignment); containers
  // that follow their children's extent override it.
  virtual void ControlBoundsChanged(TControl* control) {}

  void WMPaint(TMessage& m);
  void WMEraseBkgnd(TMessage& m);
  void WMSetFocus(TMessage& m);
  void WMKillFocus(TMessage& m);
  void WMKeyDown(TMessage& m);
  void WMKeyUp(TMessage& m);
  void WMChar(TMessage& m);
  void WMWindowPosChanged(TMessage& m);
  void WMMouseLeave(TMessage& m);
  void WMSetCursor(TMessage& m);
  void CMEnter(TMessage& m);
  void CMExit(TMessage& m);
  void CMDialogKey(TMessage& m);
  void CMDialogChar(TMessage& m);
  void CMShowingChanged(TMessage& m);
  void CMVisibleChangedWin(TMessage& m);
  void CMEnabledChangedWin(TMessage& m);
  void CMColorChangedWin(TMessage& m);
  void CMFontChangedWin(TMessage& m);
  bool IsControlMouseMsg(TMessage& m);
  // Applies ImeMode to the window's input context.
  virtual void SetIme();
  // Reflects a notification from a child control's window to that control
  // as CN_BASE + message; false when the message names no child control.
  bool ReflectToChild(TMessage& m);
  TWinControl* ReflectionTarget(const TMessage& m) const;
  void WMContextMenuWin(TMessage& m);
  void WMMouseActivate(TMessage& m);

  HWND FHandle = nullptr;
  HWND FParentWindow = nullptr;
  std::vector<TControl*> FControls;
  std::vector<TWinControl*> FWinControls;
  std::vector<TWinControl*> FTabList;
  bool FTabStop = false;
  int FAlignLevel = 0;
  bool FShowing = false;
  bool FParentBackground = false;
  TBorderStyle FBorderStyle = bsNone;
  bool FRealigning = false;
  TBevelCut FBevelInner = bvRaised;
  TBevelCut FBevelOuter = bvLowered;
  TBevelKind FBevelKind = bkNone;
  int FBevelWidth = 1;
  TBevelEdges FBevelEdges = {beLeft, beTop, beRight, beBottom};
  bool FCtl3D = true;
  bool FParentCtl3D = true;
  bool FDockSite = false;
  bool FUseDockManager = false;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
  TImeMode FImeMode = imDontCare;
  String FImeName;
};

// A control that can be painted via a canvas in its window. CreateParams style
// adds WS_CLIPCHILDREN.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  TCanvas* Canvas() const { return FCanvas.get(); }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC dc) override;

 private:
  std::unique_ptr<TCanvas> FCanvas;
};

// --- lookup and helpers
// The framework control that owns a window (nullptr for foreign or stale windows).
TWinControl* FindControl(HWND window);
// The innermost control under a screen point (graphic controls included).
TControl* FindDragTarget(TPoint screenPos, bool allowDisabled);
// The form a control sits on (nullptr when none).
TCustomForm* GetParentForm(TControl* control, bool topForm = true);
// The control that has the mouse captured (graphic controls through their parent).
TControl* GetCaptureControl();
void SetCaptureControl(TControl* control);
// The control under the mouse as the framework last saw it.
TControl* MouseControl();
// Whether key is the & accelerator of caption.
bool IsAccel(WORD key, const String& caption);
// Resolves a TColor to a COLORREF (system colours through the system table).
COLORREF ColorRefOf(TColor color);
// Fills a rectangle of a DC with a colour.
void FillColor(HDC dc, const TRect& r, TColor color);
// The classic 3D edge: raised or lowered frame of the given width, inside r.
void Frame3D(HDC dc, TRect& r, TColor topColor, TColor bottomColor, int width);

// --- dragging inside the application (DragDrop.cpp, DragImages.cpp)

// What is being dragged. The drag loop asks it for the cursor and the images, and
// tells it where it is and how the drag ended. An object made by OnStartDrag
// belongs to whoever made it, unless it is a TDragObjectEx (or
// TDragControlObjectEx), which the framework frees after Finished.
class TDragObject : public TObject {
 public:
  TDragObject() = default;
  ~TDragObject() override;
  TDragObject(const TDragObject&) = delete;
  TDragObject& operator=(const TDragObject&) = delete;
  virtual void Assign(TDragObject* Source);
  // The images that follow the pointer; nullptr for none.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // The cursor over a target that accepts or refuses (X, Y screen coordinates).
  virtual TCursor GetDragCursor(bool Accepted, int X, int Y) { return Accepted ? crDrag : crNoDrop; }
  virtual void ShowDragImage();
  virtual void HideDragImage();
  // The drag is over: dropped on Target (Accepted, X and Y in its client coordinates)
  // or cancelled or refused (Target nullptr).
  virtual void Finished(TObject* Target, int X, int Y, bool Accepted) {}
  virtual void EndDrag(TObject* Target, int X, int Y) {}

  TPoint DragPos() const { return FDragPos; }            // screen coordinates
  void SetDragPos(TPoint value) { FDragPos = value; }
  TPoint DragTargetPos() const { return FDragTargetPos; } // target client coordinates
  TControl* DragTarget() const { return FDragTarget; }
  HWND DragHandle() const { return FDragHandle; }          // the window under the pointer
  bool Cancelling() const { return FCancelling; }
  bool Dropped() const { return FDropped; }
  // Show the images over every control, not only over those with csDisplayDragImage.
  bool AlwaysShowDragImages() const { return FAlwaysShowDragImages; }
  void SetAlwaysShowDragImages(bool value) { FAlwaysShowDragImages = value; }
  // Whether the framework frees the object when the drag ends.
  bool FreedByFramework() const { return FFreedByFramework; }

 protected:
  bool FFreedByFramework = false;

 private:
  friend struct detail::TDragLoop;
  TPoint FDragPos;
  TPoint FDragTargetPos;
  TControl* FDragTarget = nullptr;
  HWND FDragHandle = nullptr;
  bool FCancelling = false;
  bool FDropped = false;
  bool FAlwaysShowDragImages = false;
};

// A drag object the framework frees when the drag ends.
class TDragObjectEx : public TDragObject {
 public:
  TDragObjectEx() { FFreedByFramework = true; }
};

// A drag object for a control: the end of the drag reaches the control's OnEndDrag,
// a cancel its DragCanceled.
class TBaseDragControlObject : public TDragObject {
 public:
  explicit TBaseDragControlObject(TControl* control) : FControl(control) {}
  void Assign(TDragObject* Source) override;
  TControl* Control() const { return FControl; }
  void SetControl(TControl* value) { FControl = value; }
  void Finished(TObject* Target, int X, int Y, bool Accepted) override;
  void EndDrag(TObject* Target, int X, int Y) override;

 private:
  TControl* FControl;
};

// The control's own cursor and images.
class TDragControlObject : public TBaseDragControlObject {
 public:
  using TBaseDragControlObject::TBaseDragControlObject;
  TDragImageList* GetDragImages() override;
  TCursor GetDragCursor(bool Accepted, int X, int Y) override;
};

// What BeginDrag makes when OnStartDrag hands over nothing; freed by the framework.
class TDragControlObjectEx : public TDragControlObject {
 public:
  explicit TDragControlObjectEx(TControl* control) : TDragControlObject(control) { FFreedByFramework = true; }
};

// An image list whose image follows the pointer while dragging: SetDragImage picks
// the image and its hot spot (the point of the image under the pointer), BeginDrag
// shows it, DragMove moves it, EndDrag takes it away. It is shown in a click-through,
// topmost layered popup with per-pixel alpha, so hit testing sees through it.
class TDragImageList : public TCustomImageList {
 public:
  explicit TDragImageList(TComponent* AOwner);
  ~TDragImageList() override;
  // False for an index outside the list.
  bool SetDragImage(int Index, int HotSpotX, int HotSpotY);
  int DragIndex() const { return FDragIndex; }
  TPoint GetHotSpot() const { return FDragHotspot; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }
  // X, Y in the client coordinates of Window (nullptr: the screen). False without an image.
  bool BeginDrag(HWND Window, int X, int Y);
  bool DragMove(int X, int Y);
  bool EndDrag();
  bool DragLock(HWND Window, int X, int Y);
  void DragUnlock();
  void ShowDragImage();
  void HideDragImage();
  bool Dragging() const { return FDragging; }
  // The popup while shown (nullptr otherwise).
  HWND DragImageWindow() const;

 private:
  TPoint ToScreen(int x, int y) const;
  void Place();
  int FDragIndex = 0;
  TPoint FDragHotspot;
  TCursor FDragCursor = crDefault;
  bool FDragging = false;
  bool FVisible = false;
  HWND FLockWindow = nullptr;
  TPoint FPos;  // screen coordinates of the pointer
  HWND FPopup = nullptr;
};

// Cancels the drag under way, if any.
void CancelDrag();
// The drag object of the drag under way (also while a deferred drag waits), else nullptr.
TDragObject* ActiveDragObject();

namespace detail {
// Hooks the application installs: mouse messages for the hint machinery, a
// handler for exceptions that reach a window procedure.
extern std::function<void(TControl* control, TMessage& message)> HintMouseMessageHook;
extern std::function<void(const std::exception& e)> HandleExceptionHook;
extern std::function<void(TControl* control)> ControlDestroyingHook;
void NotifyControlDestroying(TControl* control);
// While a drag is under way, the drag loop takes the pointer and key messages that
// reach a control's window (the capture window and the focus window); true when it did.
bool DragLoopMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
// A control is going: the drag forgets it (and ends when it was the dragged one).
void DragControlDestroying(TControl* control);
}  // namespace detail

}  // namespace qx
