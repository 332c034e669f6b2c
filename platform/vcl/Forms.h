// Forms and the application: TScrollingWinControl (a container whose children
// scroll behind the window's scroll bars, each described by a
// TControlScrollBar) and TScrollBox, TCustomForm/TForm (a top-level window with
// border style, modal loop, close protocol, active control and dialog keys),
// TApplication (the message loop, the hidden application window, main-window
// hooks and the hint machinery), TScreen (monitors, forms, cursors) with
// TMonitor, and THintWindow. The globals Application and Screen reach the one
// instance of each.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "platform/vcl/Controls.h"

namespace qx {

class TMainMenu;
class TIcon;
class TMonitor;

enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TFormStyle : uint8_t { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };
enum TPosition : uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter, poMainFormCenter,
  poOwnerFormCenter
};
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TFormStateItem : uint8_t { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
using TFormState = TSet<TFormStateItem>;

inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
inline constexpr TModalResult mrClose = 8;
inline constexpr TModalResult mrHelp = 9;
inline constexpr TModalResult mrTryAgain = 10;
inline constexpr TModalResult mrContinue = 11;
inline constexpr TModalResult mrAll = 12;
inline constexpr TModalResult mrNoToAll = 13;
inline constexpr TModalResult mrYesToAll = 14;

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum TScrollBarStyle : uint8_t { ssRegular, ssFlat, ssHotTrack };
// The line step of a scroll bar: 1 ... 32767.
using TScrollBarInc = int;
inline constexpr TScrollBarInc kMaxScrollBarInc = 32767;

class TScrollingWinControl;

// One axis of a scrolling container: the size of its content (Range), how far
// it is scrolled (Position), the line step (Increment) and whether the axis
// scrolls at all (Visible). It drives the container window's scroll bar of
// that axis; Position moves the container's children.
class TControlScrollBar : public TPersistent {
 public:
  TControlScrollBar(TScrollingWinControl* control, TScrollBarKind kind);
  void Assign(TPersistent* source) override;
  TPersistent* GetOwner() const override;

  TScrollBarKind Kind() const { return FKind; }
  // Whether the window's bar of this axis shows now.
  bool IsScrollBarVisible() const;
  // The position the children are scrolled by (0 for a hidden axis).
  int ScrollPos() const { return FVisible ? FPosition : 0; }
  // The largest position: the range less the client size (0 when it fits).
  int CalcRange() const { return FCalcRange; }

  // The content size in pixels. Setting it turns the container's AutoScroll off.
  int Range() const { return FRange; }
  void SetRange(int value);
  // Clamped to 0 ... CalcRange(); the children move by the difference.
  int Position() const { return FPosition; }
  void SetPosition(int value);
  TScrollBarInc Increment() const { return FIncrement; }
  void SetIncrement(TScrollBarInc value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  // Whether the content follows the thumb while it is dragged (otherwise on release).
  bool Tracking() const { return FTracking; }
  void SetTracking(bool value) { FTracking = value; }
  // Room kept beyond the children (AutoScroll) and around a control scrolled into view.
  int Margin() const { return FMargin; }
  void SetMargin(int value);
  // Smooth: the line step follows the client size (a tenth of nine tenths of it).
  bool Smooth() const { return FSmooth; }
  void SetSmooth(bool value);
  // Looks kept for the skin and for form files; the window bars use the system sizes.
  int ButtonSize() const { return FButtonSize; }
  void SetButtonSize(int value) { FButtonSize = std::max(0, value); }
  int Size() const { return FSize; }
  void SetSize(int value) { FSize = std::max(0, value); }
  int ThumbSize() const { return FThumbSize; }
  void SetThumbSize(int value) { FThumbSize = std::max(0, value); }
  TScrollBarStyle Style() const { return FStyle; }
  void SetStyle(TScrollBarStyle value) { FStyle = value; }
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);

 private:
  friend class TScrollingWinControl;
  // Stores a range without touching AutoScroll.
  void DoSetRange(int value);
  // Handles WM_HSCROLL / WM_VSCROLL of the window's bar.
  void ScrollMessage(const TMessage& message);
  // The thumb position a scroll message reports, in full 32 bits where the window has it.
  int ThumbPosition(WPARAM wParam) const;
  int Bar() const;
  // The client size along this axis, as the bars stand now.
  int ClientSize() const;

  TScrollingWinControl* FControl;
  TScrollBarKind FKind;
  int FRange = 0;
  int FPosition = 0;
  int FCalcRange = 0;
  TScrollBarInc FIncrement = 8;
  bool FVisible = true;
  bool FTracking = false;
  bool FSmooth = false;
  bool FParentColor = true;
  int FMargin = 0;
  int FButtonSize = 0;
  int FSize = 0;
  int FThumbSize = 0;
  TScrollBarStyle FStyle = ssRegular;
  TColor FColor = clBtnHighlight;
};

// A windowed container whose children scroll: HorzScrollBar and VertScrollBar
// describe the two axes and drive the window's scroll bars; with AutoScroll
// their ranges follow the children. The base of TScrollBox and of forms.
class TScrollingWinControl : public TWinControl {
 public:
  explicit TScrollingWinControl(TComponent* AOwner);
  ~TScrollingWinControl() override;

  // Ranges computed from the children (their far edges plus Margin).
  bool AutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool value);
  TControlScrollBar* HorzScrollBar() const { return FHorzScrollBar.get(); }
  void SetHorzScrollBar(TControlScrollBar* value) { FHorzScrollBar->Assign(value); }
  TControlScrollBar* VertScrollBar() const { return FVertScrollBar.get(); }
  void SetVertScrollBar(TControlScrollBar* value) { FVertScrollBar->Assign(value); }
  // Scrolls so that the control (a child or any descendant) and the bars'
  // margins around it are in the client area, its left or top edge first.
  void ScrollInView(TControl* control);
  // The client size without the window's scroll bars: what a form stores, so
  // that bars which show do not change the size read back.
  int BareClientWidth() const;
  void SetBareClientWidth(int value);
  int BareClientHeight() const;
  void SetBareClientHeight(int value);
  // Whether the form file being read set AutoScroll or a range itself.
  bool AutoScrollRead() const { return FAutoScrollRead && ComponentState().Contains(csReading); }
  // Holds the automatic ranges while many children change.
  void DisableAutoRange() { ++FAutoRangeLevel; }
  void EnableAutoRange();

  // Aligned children fill the whole scrolled area, shifted by the positions.
  void AdjustClientRect(TRect& rect) override;
  void AlignControls(TControl* control, TRect& rect) override;
  void Dispatch(TMessage& message) override;
  void Loaded() override;

 protected:
  friend class TControlScrollBar;
  void CreateWnd() override;
  void ControlBoundsChanged(TControl* control) override;
  // Without an OnMouseWheel handler that takes it, the wheel scrolls
  // (Shift or a horizontal wheel: the horizontal axis); at the end of the
  // range it passes on to the parent.
  bool DoMouseWheel(TShiftState shift, int delta, TPoint pos) override;
  virtual void AutoScrollInView(TControl* control);
  // Recomputes the automatic ranges (AutoScroll), then the bars.
  void CalcAutoRange();
  // Sets the window's bars from the ranges and clamps the positions.
  void UpdateScrollBars();

 private:
  struct TScrollLayout {
    int Width = 0;   // the client size with the bars that show
    int Height = 0;
    bool Horz = false;
    bool Vert = false;
  };
  TScrollLayout Layout() const;
  int AutoRange(TControlScrollBar* bar) const;
  void WMSize(TMessage& m);
  void FocusChanged(TControl* control);
  bool WheelScroll(TControlScrollBar* bar, int delta);

  std::unique_ptr<TControlScrollBar> FHorzScrollBar;
  std::unique_ptr<TControlScrollBar> FVertScrollBar;
  bool FAutoScroll = true;
  bool FAutoScrollRead = false;
  int FAutoRangeLevel = 0;
  bool FUpdatingScrollBars = false;
  bool FScrollBarsAgain = false;
  TSize FAlignedClient{-1, -1};
};

// A plain scrolling container, bordered by default (BorderStyle bsSingle: a sunken edge).
class TScrollBox : public TScrollingWinControl {
 public:
  explicit TScrollBox(TComponent* AOwner);
  // bsNone or bsSingle.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TRect ClientRect() const override;

 protected:
  void CreateParams(TCreateParams& params) override;
};

// The border styles of forms the user can size (and that scroll to their content by default).
inline bool IsSizeableBorder(TBorderStyle style) { return style == bsSizeable || style == bsSizeToolWin; }

using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObject* Sender, bool& CanClose)>;

class TCustomForm : public TScrollingWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TWindowState WindowState() const { return FWindowState; }
  void SetWindowState(TWindowState value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  bool AlphaBlend() const { return FAlphaBlend; }
  void SetAlphaBlend(bool value);
  uint8_t AlphaBlendValue() const { return FAlphaBlendValue; }
  void SetAlphaBlendValue(uint8_t value);
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value);
  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* value);
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* value);
  TFormState FormState() const { return FFormState; }
  TMonitor* Monitor();
  TCanvas* Canvas() const { return FCanvas.get(); }
  bool Active() const { return FActive; }
  TRect ClientRect() const override;
  // A form with a parent is a child window: shown, hidden and placed like a
  // child control; otherwise it is a top-level window.
  bool Showing() const override;
  bool IsChildForm() const;

  void Show();
  void Hide();
  // Runs the close protocol: OnCloseQuery, then OnClose with its action.
  void Close();
  // Frees the form after the messages already queued (through a posted message).
  void Release();
  // Shows the form and runs a nested message loop until ModalResult is set;
  // returns it. Survives the form being freed meanwhile (then gives the last
  // ModalResult, or mrCancel).
  TModalResult ShowModal();
  virtual bool CloseQuery();
  void FocusControl(TWinControl* control);
  // Called when a child window gets the focus.
  void SetFocusedControl(TWinControl* control);
  // Forgets a control that leaves the form.
  void ControlRemoved(TWinControl* control);
  void DoCreate();

  void Dispatch(TMessage& message) override;
  void Loaded() override;

  // --- the window's icon and what the classic designer writes for a form
  // The icon the window shows (WM_SETICON); an empty icon shows none.
  TIcon* Icon() const { return FIcon.get(); }
  void SetIcon(TIcon* value);
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool value) { FOldCreateOrder = value; }
  // Kept as read: the framework lays forms out at 96 pixels per inch.
  int DesignPixelsPerInch() const { return FDesignPixelsPerInch; }
  void SetDesignPixelsPerInch(int value) { FDesignPixelsPerInch = value; }
  int TextHeight() const { return FTextHeight; }
  void SetTextHeight(int value) { FTextHeight = value; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool value) { FScaled = value; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnPaint;
  TNotifyEvent OnDestroy;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;

 protected:
  friend class TWinControl;
  friend class TApplication;
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void PaintWindow(HDC dc) override;
  virtual void Paint();
  virtual void DoClose(TCloseAction& action);
  virtual void DoShow();
  virtual void DoHide();
  void SetVisibleState(bool value);
  void PlaceForm();
  void CloseModal();
  void UpdateWindowStyle();
  void WMActivate(TMessage& m);
  void CMDialogKeyForm(TMessage& m);

  // State shared with a running ShowModal, which outlives the form.
  struct TModalState {
    bool Alive = true;
    TModalResult Result = mrNone;
  };

  TBorderIcons FBorderIcons = {biSystemMenu, biMinimize, biMaximize};
  TFormStyle FFormStyle = fsNormal;
  TWindowState FWindowState = wsNormal;
  TPosition FPosition = poDesigned;
  bool FAlphaBlend = false;
  uint8_t FAlphaBlendValue = 255;
  TModalResult FModalResult = mrNone;
  TWinControl* FActiveControl = nullptr;
  TWinControl* FFocusedControl = nullptr;
  bool FKeyPreview = false;
  TMainMenu* FMenu = nullptr;
  TFormState FFormState;
  std::unique_ptr<TCanvas> FCanvas;
  bool FActive = false;
  bool FShown = false;
  std::shared_ptr<TModalState> FModalState = std::make_shared<TModalState>();
  std::unique_ptr<TIcon> FIcon;
  bool FOldCreateOrder = false;
  int FDesignPixelsPerInch = 96;
  int FTextHeight = 13;
  bool FScaled = true;
  void IconChanged();
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

// ---------------------------------------------------------------------------
// A popup that shows a hint: WS_EX_TOOLWINDOW | WS_EX_TOPMOST, never activated.
class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* AOwner);
  // Shows text in rect (screen coordinates) without activating.
  virtual void ActivateHint(TRect rect, const String& hint);
  // The size the hint needs, at most maxWidth wide, placed at (0, 0).
  virtual TRect CalcHintRect(int maxWidth, const String& hint, void* data);
  void ReleaseHandle();
  bool IsHintVisible();

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
};

using THintWindowClass = std::function<THintWindow*(TComponent* owner)>;
using TShowHintEvent = std::function<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;
using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
using TIdleEvent = std::function<void(TObject* Sender, bool& Done)>;
using TExceptionEvent = std::function<void(TObject* Sender, const std::exception& E)>;
using TWindowHook = std::function<bool(TMessage& Message)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;

  void Initialize() {}
  // Creates a form owned by the application; the first becomes the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!FMainForm) FMainForm = reference;
  }
  void Run();
  void ProcessMessages();
  void HandleMessage();
  void Terminate();
  bool Terminated() const { return FTerminated; }
  TCustomForm* MainForm() const { return FMainForm; }
  void SetMainForm(TCustomForm* value) { FMainForm = value; }
  bool MainFormOnTaskbar() const { return FMainFormOnTaskbar; }
  void SetMainFormOnTaskbar(bool value) { FMainFormOnTaskbar = value; }
  void Minimize();
  void Restore();
  // The hidden application window.
  HWND Handle();
  const String& Title() const { return FTitle; }
  void SetTitle(const String& value);
  // Main-window hooks see every message of the application window first; a
  // hook that returns true consumes the message. Returns an id for unhooking.
  int HookMainWindow(TWindowHook hook);
  void UnhookMainWindow(int id);
  void HandleException(const std::exception& e);
  int ModalLevel() const { return FModalLevel; }

  // --- hints
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  int HintPause() const { return FHintPause; }
  void SetHintPause(int value) { FHintPause = value; }
  int HintHidePause() const { return FHintHidePause; }
  void SetHintHidePause(int value) { FHintHidePause = value; }
  int HintShortPause() const { return FHintShortPause; }
  void SetHintShortPause(int value) { FHintShortPause = value; }
  TColor HintColor() const { return FHintColor; }
  void SetHintColor(TColor value) { FHintColor = value; }
  const THintWindowClass& HintWindowClass() const { return FHintWindowClass; }
  void SetHintWindowClass(THintWindowClass value);
  // Shows the hint of the control under the cursor now.
  void ActivateHint(TPoint cursorPos);
  void CancelHint();
  void HideHint();
  THintWindow* HintWindow() const { return FHintWindow; }
  TControl* HintControl() const { return FHintControl; }
  // Mouse movement over a control (the controls call it).
  void HintMouseMessage(TControl* control, TMessage& message);

  TMessageEvent OnMessage;
  TIdleEvent OnIdle;
  TExceptionEvent OnException;
  TShowHintEvent OnShowHint;
  TNotifyEvent OnHint;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // Drops every form and the state tied to the old window system (tests).
  void ResetState();

 private:
  friend class TCustomForm;
  bool ProcessMessage(MSG& msg);
  void Idle();
  void AppWndProc(TMessage& m);
  void StartHintTimer(int ms);
  void ShowHintNow();

  HWND FHandle = nullptr;
  TCustomForm* FMainForm = nullptr;
  bool FTerminated = false;
  bool FMainFormOnTaskbar = false;
  String FTitle;
  std::vector<std::pair<int, TWindowHook>> FHooks;
  int FNextHookId = 1;
  int FModalLevel = 0;
  bool FRunning = false;

  bool FShowHint = true;
  int FHintPause = 500;
  int FHintHidePause = 2500;
  int FHintShortPause = 50;
  TColor FHintColor = clInfoBk;
  THintWindowClass FHintWindowClass;
  THintWindow* FHintWindow = nullptr;
  TControl* FHintControl = nullptr;
  bool FHintActive = false;
  uint64_t FLastHintHide = 0;
  // Where the last answer of the hint control holds (screen coordinates):
  // leaving it asks the control again.
  TRect FHintCursorRect{};
  bool FHintAsked = false;
};

// ---------------------------------------------------------------------------
class TMonitor : public TObject {
 public:
  HMONITOR Handle() const { return FHandle; }
  int MonitorNum() const { return FNum; }
  TRect BoundsRect() const;
  TRect WorkareaRect() const;
  int Left() const { return BoundsRect().Left; }
  int Top() const { return BoundsRect().Top; }
  int Width() const { return BoundsRect().Width(); }
  int Height() const { return BoundsRect().Height(); }
  bool Primary() const;

 private:
  friend class TScreen;
  HMONITOR FHandle = nullptr;
  int FNum = 0;
};

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;

  int Width() const;
  int Height() const;
  TRect DesktopRect() const;
  TRect WorkAreaRect() const;
  int MonitorCount();
  TMonitor* Monitors(int index);
  TMonitor* MonitorFromWindow(HWND window);
  TMonitor* MonitorFromPoint(TPoint point);
  TMonitor* PrimaryMonitor();
  int FormCount() const { return int(FForms.size()); }
  TCustomForm* Forms(int index) const { return FForms.at(size_t(index)); }
  TCustomForm* ActiveForm() const { return FActiveForm; }
  TWinControl* ActiveControl() const { return FActiveForm ? FActiveForm->ActiveControl() : nullptr; }
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  HCURSOR Cursors(TCursor cursor) const;
  int PixelsPerInch() const { return 96; }

  TNotifyEvent OnActiveFormChange;

 private:
  friend class TCustomForm;
  friend class TApplication;
  void AddForm(TCustomForm* form);
  void RemoveForm(TCustomForm* form);
  void SetActiveForm(TCustomForm* form);
  void RefreshMonitors();
  std::vector<TCustomForm*> FForms;
  TCustomForm* FActiveForm = nullptr;
  TCursor FCursor = crDefault;
  std::vector<std::unique_ptr<TMonitor>> FMonitors;
};

// The process-wide instances, made on first use.
struct TApplicationRef {
  TApplication* operator->() const;
  operator TApplication*() const { return operator->(); }
};
struct TScreenRef {
  TScreen* operator->() const;
  operator TScreen*() const { return operator->(); }
};
inline constexpr TApplicationRef Application{};
inline constexpr TScreenRef Screen{};

}  // namespace qx
