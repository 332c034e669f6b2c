// MessageBox: a modal form with the message on a window-coloured band (the
// system icon at its left) and the buttons right-aligned on a button-face
// strip below.
#include <algorithm>
#include <vector>

#include "platform/gfx/Bitmap32.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win/Clipboard.h"
#include "platform/win/Icons.h"

namespace qx {
namespace {

// Id becomes the button's modal result; 0 marks the Help button that the form appends for MB_HELP,
// whose click handler sends WM_HELP instead.
struct TButtonSpec {
  int Id;
  const char16_t* Caption;
};

// The buttons of each MB_TYPEMASK value, in the classic order.
bool ButtonSet(UINT type, std::vector<TButtonSpec>& out) {
  static const TButtonSpec ok{IDOK, u"OK"}, cancel{IDCANCEL, u"Cancel"}, abort{IDABORT, u"&Abort"},
      retry{IDRETRY, u"&Retry"}, ignore{IDIGNORE, u"&Ignore"}, yes{IDYES, u"&Yes"}, no{IDNO, u"&No"},
      tryAgain{IDTRYAGAIN, u"&Try Again"}, cont{IDCONTINUE, u"&Continue"};
  // Only the MB_TYPEMASK bits choose the set. An unknown value leaves `out` untouched and returns
  // false, and MessageBox then answers 0 without building a form.
  switch (type & MB_TYPEMASK) {
    case MB_OK: out = {ok}; break;
    case MB_OKCANCEL: out = {ok, cancel}; break;
    case MB_ABORTRETRYIGNORE: out = {abort, retry, ignore}; break;
    case MB_YESNOCANCEL: out = {yes, no, cancel}; break;
    case MB_YESNO: out = {yes, no}; break;
    case MB_RETRYCANCEL: out = {retry, cancel}; break;
    case MB_CANCELTRYCONTINUE: out = {cancel, tryAgain, cont}; break;
    default: return false;
  }
  return true;
}

// 0 means no icon; Layout then starts the text at kMargin with no icon column, and Run beeps with
// type 0.
int IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return 0;
  }
}

// Sizes of the layout, in pixels.
constexpr int kMargin = 16;       // around the message
constexpr int kIconSize = 32;
constexpr int kIconGap = 12;      // between the icon and the text
constexpr int kButtonWidth = 75;  // at least
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kStripPadding = 11; // above and below the buttons
constexpr int kStripSide = 12;    // right of the last button
constexpr int kMinClientWidth = 200;
constexpr int kMaxTextWidth = 480;

class TMessageForm : public TForm {
 public:
  TMessageForm(HWND owner, const String& text, const String& caption, UINT type)
      : TForm(nullptr), FOwner(owner), FText(text), FType(type) {
    SetBorderStyle(bsDialog);
    SetCaption(caption.empty() ? String(u"Error") : caption);
    // KeyPreview lets KeyDown below see Ctrl+C and F1 before the focused button does.
    SetKeyPreview(true);
    NONCLIENTMETRICS metrics;
    SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    // The font has to be set before Layout runs, because Layout measures the text and captions
    // through Font()->Handle().
    Font()->SetDesc(FontDescFromLogFont(metrics.lfMessageFont));
    if (type & (MB_TOPMOST | MB_SYSTEMMODAL)) SetFormStyle(fsStayOnTop);
    if (int id = IconOf(type)) FIcon = LoadIcon(nullptr, id);

    std::vector<TButtonSpec> specs;
    // The result is ignored here because MessageBox has already rejected every type for which
    // ButtonSet returns false.
    ButtonSet(type, specs);
    // Escape answers IDCANCEL where there is a Cancel button, and IDOK for the one-button MB_OK
    // set. Yes/No and Abort/Retry/Ignore leave FEscapeResult at 0, so Escape and closing do
    // nothing and the system menu is hidden.
    for (const TButtonSpec& s : specs) {
      if (s.Id == IDCANCEL) FEscapeResult = IDCANCEL;
    }
    if (specs.size() == 1) FEscapeResult = IDOK;
    SetBorderIcons(FEscapeResult ? TBorderIcons{biSystemMenu} : TBorderIcons{});
    // Help is appended after the escape result is settled, so MB_OK | MB_HELP still lets Escape
    // answer IDOK.
    if (type & MB_HELP) specs.push_back({0, u"Help"});
    // Example: MB_DEFBUTTON2 is 0x100, which shifts to index 1. An index past the end, such as
    // MB_DEFBUTTON3 with two buttons, falls back to the first button. Because the count includes
    // Help, Help itself can be the default.
    size_t defaultIndex = (type & MB_DEFMASK) >> 8;
    if (defaultIndex >= specs.size()) defaultIndex = 0;
    for (size_t i = 0; i < specs.size(); ++i) {
      auto* button = new TButton(this);
      button->SetParent(this);
      button->SetCaption(specs[i].Caption);
      button->SetModalResult(specs[i].Id);
      if (specs[i].Id == FEscapeResult) button->SetCancel(true);
      if (specs[i].Id == 0) button->OnClick = [this](TObject*) { SendHelp(); };
      if (i == defaultIndex) {
        button->SetDefault(true);
        FDefault = button;
      }
      FButtons.push_back(button);
    }
    // Layout needs the buttons and the font already in place, since it measures their captions.
    Layout();
  }

  // The text the box puts on the clipboard for Ctrl+C.
  String ClipboardText() const {
    const String line = u"---------------------------\r\n";
    String buttons;
    for (TButton* b : FButtons) {
      // Every '&' is dropped, so "&Yes" is copied as "Yes"; three spaces follow each caption.
      for (char16_t c : b->Caption())
        if (c != u'&') buttons += c;
      buttons += u"   ";
    }
    return line + Caption() + u"\r\n" + line + FText + u"\r\n" + line + buttons + u"\r\n" + line;
  }

  int Run() {
    // The window has to exist before SetActiveControl can give the default button focus ahead of
    // ShowModal.
    HandleNeeded();
    SetActiveControl(FDefault);
    // The icon bits serve as the sound type; with no icon this is 0, the value of MB_OK.
    MessageBeep(FType & MB_ICONMASK);
    return ShowModal();
  }

 protected:
  void CreateParams(TCreateParams& params) override {
    TForm::CreateParams(params);
    // The owner's top-level window becomes the parent, so a child control passed as owner still
    // yields a proper owner window.
    if (FOwner) params.WndParent = GetAncestor(FOwner, GA_ROOT);
  }

  // The band above FStripTop is filled with clWindow and everything below with clBtnFace, with a
  // cl3DLight line between them. The text is drawn with a clear brush and the same TextFlags that
  // Layout measured with, so it wraps at the same places. The brush style is set back afterwards.
  void Paint() override {
    TCanvas* c = Canvas();
    c->Brush()->SetColor(clWindow);
    c->FillRect(Rect(0, 0, ClientWidth(), FStripTop));
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, FStripTop, ClientWidth(), ClientHeight()));
    c->Pen()->SetColor(cl3DLight);
    c->MoveTo(0, FStripTop);
    c->LineTo(ClientWidth(), FStripTop);
    if (FIcon) DrawIconEx(c->Handle(), FIconRect.Left, FIconRect.Top, FIcon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    c->Font()->Assign(Font());
    c->Font()->SetColor(clWindowText);
    c->Brush()->SetStyle(bsClear);
    RECT r = FTextRect;
    DrawText(c->Handle(), FText, &r, TextFlags());
    c->Brush()->SetStyle(bsSolid);
  }

  void KeyDown(WORD& key, TShiftState shift) override {
    // Only Ctrl with no other modifier copies. Setting key to 0 consumes the keystroke, so the
    // focused button never sees it.
    if (key == 'C' && shift == TShiftState{ssCtrl}) {
      SetClipboardString(ClipboardText());
      key = 0;
      return;
    }
    if (key == VK_F1 && shift.Empty() && (FType & MB_HELP)) {
      SendHelp();
      key = 0;
      return;
    }
    TForm::KeyDown(key, shift);
  }

  void Dispatch(TMessage& m) override {
    // Returning before TForm::Dispatch keeps the default close handling from running; the box ends
    // only through a modal result.
    if (m.Msg == WM_CLOSE) {
      // Closing answers what Escape answers, and nothing where Escape does nothing.
      if (FEscapeResult) SetModalResult(FEscapeResult);
      return;
    }
    TForm::Dispatch(m);
  }

 private:
  UINT TextFlags() const {
    // DT_NOPREFIX draws '&' in the message literally, unlike in the button captions.
    return DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX | DT_EDITCONTROL | ((FType & MB_RIGHT) ? DT_RIGHT : DT_LEFT);
  }

  void Layout() {
    // The work area comes from the owner's monitor, or from the active window's monitor, falling
    // back to the primary monitor.
    HMONITOR monitor = MonitorFromWindow(FOwner ? FOwner : GetActiveWindow(), MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info;
    GetMonitorInfo(monitor, &info);
    const TRect work = info.rcWork;

    // The text measured with the form's font, wrapped at the widest line the screen allows.
    TBitmap32 scratch(1, 1);
    HDC dc = BitmapDC(scratch);
    HGDIOBJ old = SelectObject(dc, Font()->Handle());
    // The wrap width is clamped between 100 and 480. A work area 1024 wide gives 1024 - 32 - 32 -
    // 60 = 900, so 480 is used; one 200 wide gives 76, so 100 is used.
    const int maxText = std::max(100, std::min(kMaxTextWidth, work.Width() - 2 * kMargin - kIconSize - 60));
    RECT measure = Rect(0, 0, maxText, 0);
    // Empty text is measured as a single space, so the body still gets the height of one line.
    DrawText(dc, FText.empty() ? String(u" ") : FText, &measure, TextFlags() | DT_CALCRECT);
    int buttonWidth = kButtonWidth;
    for (TButton* b : FButtons) {
      RECT caption = Rect(0, 0, 0, 0);
      DrawText(dc, b->Caption(), &caption, DT_SINGLELINE | DT_CALCRECT);
      // Each button is at least 75 wide or its caption plus 22, whichever is larger; all buttons
      // share the widest value.
      buttonWidth = std::max(buttonWidth, caption.Width() + 2 * kStripPadding);
    }
    SelectObject(dc, old);

    const int textLeft = kMargin + (FIcon ? kIconSize + kIconGap : 0);
    const int textWidth = measure.Width(), textHeight = measure.Height();
    const int bodyHeight = std::max(FIcon ? kIconSize : 0, textHeight);
    // Three 75-pixel buttons with two 6-pixel gaps give 237.
    const int buttonsWidth = int(FButtons.size()) * buttonWidth + (int(FButtons.size()) - 1) * kButtonGap;
    // Two pixels of slack, so the text measured is never wrapped again where it is drawn.
    const int clientWidth = std::max({kMinClientWidth, textLeft + textWidth + 2 + kMargin, buttonsWidth + 2 * kStripSide});
    FStripTop = bodyHeight + 2 * kMargin;
    const int clientHeight = FStripTop + kButtonHeight + 2 * kStripPadding;

    // The icon and the text are each centred in the body. Text 15 high beside a 32-pixel icon gets
    // top 16 + 8 = 24.
    FIconRect = Bounds(kMargin, kMargin + (bodyHeight - kIconSize) / 2, kIconSize, kIconSize);
    const int textTop = kMargin + (bodyHeight - textHeight) / 2;
    // The text rectangle reaches to clientWidth - kMargin, so it can be wider than the measured
    // text when the buttons set the width.
    FTextRect = Rect(textLeft, textTop, clientWidth - kMargin, textTop + textHeight);

    // Buttons are laid out left to right, starting so that the last one ends kStripSide short of
    // the right edge.
    int x = clientWidth - kStripSide - buttonsWidth;
    for (TButton* b : FButtons) {
      b->SetBounds(x, FStripTop + kStripPadding, buttonWidth, kButtonHeight);
      x += buttonWidth + kButtonGap;
    }
    SetClientWidth(clientWidth);
    // The height is capped at the work area's height; the width is not.
    SetClientHeight(std::min(clientHeight, work.Height()));

    // Centred over the owner, or on the work area; kept on the work area.
    TRect around = work;
    if (FOwner) GetWindowRect(GetAncestor(FOwner, GA_ROOT), &around);
    int left = around.Left + (around.Width() - Width()) / 2;
    int top = around.Top + (around.Height() - Height()) / 2;
    // The clamps keep the right and bottom edges on the work area. When the form is larger than
    // the work area, the left/top clamp applied last wins.
    left = std::max(work.Left, std::min(left, work.Right - Width()));
    top = std::max(work.Top, std::min(top, work.Bottom - Height()));
    SetBounds(left, top, Width(), Height());
  }

  void SendHelp() {
    // WM_HELP goes to the owner when there is one, otherwise to the box itself; hItemHandle is
    // always the box.
    HWND target = FOwner ? FOwner : Handle();
    HELPINFO help;
    help.hItemHandle = Handle();
    GetCursorPos(&help.MousePos);
    SendMessage(target, WM_HELP, 0, LPARAM(&help));
  }

  HWND FOwner;
  String FText;
  UINT FType;
  HICON FIcon = nullptr;
  // A value of 0 means that Escape and WM_CLOSE do nothing.
  int FEscapeResult = 0;
  std::vector<TButton*> FButtons;
  TButton* FDefault = nullptr;
  // The y of the boundary between the band and the button strip; Layout sets it and Paint reads
  // it.
  int FStripTop = 0;
  TRect FIconRect;
  TRect FTextRect;
};

}  // namespace

int MessageBox(HWND owner, const String& text, const String& caption, UINT type) {
  std::vector<TButtonSpec> specs;
  if (!ButtonSet(type, specs)) return 0;
  // A non-null owner that is not a live window also answers 0.
  if (owner && !IsWindow(owner)) return 0;
  std::unique_ptr<TMessageForm> form(new TMessageForm(owner, text, caption, type));
  TObject* self = form.get();
  const int result = form->Run();
  // A handler may have freed the box meanwhile.
  if (!IsLiveObject(self)) (void)form.release();
  return result;
}

}  // namespace qx
