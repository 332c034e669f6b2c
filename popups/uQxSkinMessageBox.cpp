// The skinned message box and its style component.
#include "popups/uQxSkinMessageBox.h"

#include <algorithm>

#include "controls/base/uQxSkinCtrls.h"
#include "controls/buttons/uQxSkinButton.h"
#include "controls/buttons/uQxSkinCheckBox.h"
#include "controls/decoration/uQxSkinLabel.h"
#include "forms/uQxSkinForm.h"
#include "forms/uQxSkinNCButton.h"
#include "forms/uQxSkinNCLabel.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WinUser.h"

namespace qx {

// Indexed by TQxMsgBoxButton, so the order must follow the enum (mbOK first, mbIgnore last);
// Prepare reads ModalResults[b] for button b.
const std::array<TModalResult, kQxMsgBoxButtonCount> ModalResults = {mrOk,    mrYes,   mrNo,    mrCancel,
                                                                     mrAbort, mrRetry, mrIgnore};
// Built-in button captions, in the same enum order as ModalResults; MsgBoxButtonText falls back to
// these.
const std::array<String, kQxMsgBoxButtonCount> ButtonCaptions = {u"确定", u"是",   u"否",  u"取消",
                                                                 u"中止", u"重试", u"忽略"};
// Built-in caption of the check box, used when no style has set one through SetText.
const String DonotShowAgainCaption = u"下次不再显示";
// Warnings show the warning sign and information the information sign.
std::array<TQxResID, 5> IconIDs = {u"", u"QxSkinMsgIcon_Warn", u"QxSkinMsgIcon_Error", u"QxSkinMsgIcon_Info",
                                   u"QxSkinMsgIcon_Question"};

namespace {

// What the most recent style component sets for every message box.
struct TMsgBoxLook {
  // One slot per button plus a final slot for the check box caption; SetText fills them and
  // MsgBoxButtonText reads them.
  std::array<String, kQxMsgBoxButtonCount + 1> Captions;  // empty: built-in
  // Copied from the style by SetHideLine; each dialog reads it in its constructor to hide or draw
  // the line above the buttons.
  bool HideLine = false;
  // The last style constructed, or null after it is destroyed; dialogs read it when built and
  // again in Prepare.
  TQxSkinMessageBoxStyle* Style = nullptr;
};

// Never destroyed: a style freed late at process exit still finds it.
TMsgBoxLook& Look() {
  // Allocated on first use and never deleted, so a style destructor that runs at exit can still
  // reach it.
  static TMsgBoxLook* look = new TMsgBoxLook;
  return *look;
}

}  // namespace

String MsgBoxButtonText(TQxMsgBoxButton Button) {
  const String& custom = Look().Captions[Button];
  // An empty override means no caption was set, so the built-in caption for that button is shown.
  return custom.empty() ? ButtonCaptions[Button] : custom;
}

String MsgBoxDonotShowAgainText() {
  const String& custom = Look().Captions[kQxMsgBoxButtonCount];
  // The check box caption sits in the extra last slot of Captions, at index kQxMsgBoxButtonCount.
  return custom.empty() ? DonotShowAgainCaption : custom;
}

// ---------------------------------------------------------------------------
// TQxSkinMessageForm

TQxSkinMessageForm::TQxSkinMessageForm(TComponent* AOwner, int X, int Y) : TForm(AOwner) {
  // Key preview lets KeyDown see Ctrl+C before the focused push button gets the key.
  SetKeyPreview(true);
  // No system border icons: the close box is drawn by FCloseNCButton on the skinned title strip.
  SetBorderIcons(TBorderIcons{});
  SetBorderStyle(bsDialog);
  Font()->SetSize(9);
  // The QxMessageBox overloads without a position pass -100000, which is below kMsgCentred, so
  // those boxes are centred on the screen.
  if (X < kMsgCentred) {
    SetPosition(poScreenCenter);
  } else {
    SetPosition(poDesigned);
    SetLeft(X);
    SetTop(Y);
  }

  TQxSkinMessageBoxStyle* style = Look().Style;
  FQxSkinForm = new TQxSkinForm(this);
  FQxSkinForm->SetTag(kMsgSkinFormTag);
  FQxSkinForm->SetActiveGradient(false);
  FQxSkinForm->SetRoundWindow(false);
  // The global form theme is applied first. A style, if one exists, overrides these values below,
  // because its setters run later.
  TQxFormSkinRes* theme = gQxFormStyle;
  if (theme) {
    FQxSkinForm->SetColor(theme->Color());
    FQxSkinForm->SetCustomPicture(theme->CustomPicture());
    FQxSkinForm->SetFramWidth(theme->FramWidth());
    FQxSkinForm->SetHitTestWidth(theme->HitTestWidth());
    FQxSkinForm->SetStyle(theme->Style());
    FQxSkinForm->SetTitlerColor(theme->TitlerColor());
  }
  FQxSkinForm->Options()->SetMinimizeToTaskbar(false);

  // The close button is placed from the right edge by XValue 22; Prepare subtracts the same XValue
  // from the caption's maximum width.
  FCloseNCButton = new TQxSkinSystemButton(this);
  FCloseNCButton->SetKind(bkClose);
  FCloseNCButton->SetCloseImage(u"QxSkinTips_close");
  FCloseNCButton->Pos()->SetUseDefault(false);
  FCloseNCButton->Pos()->SetAlign(caRight);
  FCloseNCButton->Pos()->SetXValue(22);
  FCloseNCButton->Pos()->SetYValue(4);

  FCaption = new TQxSkinNCLabel(this);
  FCaption->Font()->SetSize(9);
  FCaption->Font()->SetStyle(TFontStyles{fsBold});
  FCaption->SetEllipsisPosition(epEndEllipsis);

  FBottomPanel = new TQxSkinPanel(this);
  FBottomPanel->SetParent(this);
  FBottomPanel->SetAlign(alBottom);
  // Scaled with the form's DPI so the panel height matches the button layout in Prepare, which
  // centres the buttons and the check box in it.
  FBottomPanel->SetHeight(GetDPIScaledPixels(this, kMsgBottomHeight));
  FBottomPanel->SetDoubleBorder(false);
  // With HideLine the panel is transparent and has no border sides, so no separator line shows
  // above the buttons.
  if (Look().HideLine) {
    FBottomPanel->SetAlpha(0);
    FBottomPanel->SetBorderSides(TSides{});
  } else {
    FBottomPanel->SetBorderSides(TSides{sdTop});
  }

  FMsg = new TQxSkinLabel(this);
  FMsg->SetParent(this);

  // The style's fonts, lights and form resources overwrite the theme values set above.
  if (style) {
    FMsg->Font()->Assign(style->MessageFont());
    FMsg->SetLight(style->MessageLight());
    FCaption->SetFont(style->CaptionFont());
    FCaption->SetLight(style->CaptionLight());
    TQxFormSkinRes* form = style->Form();
    FQxSkinForm->SetActiveGradient(form->ActiveGradient());
    FQxSkinForm->SetDoubleFrame(form->DoubleFrame());
    FQxSkinForm->SetFillStyle(form->FillStyle());
    FQxSkinForm->SetFlatFrame(form->FlatFrame());
    FQxSkinForm->SetRoundWindow(form->RoundWindow());
    FQxSkinForm->SetTitleHeight(form->TitleHeight());
    FQxSkinForm->SetTitlerColor(form->TitlerColor());
    FQxSkinForm->SetColor(form->Color());
    FQxSkinForm->SetFramWidth(form->FramWidth());
    FQxSkinForm->SetHitTestWidth(form->HitTestWidth());
    FQxSkinForm->SetGradientHeight(form->GradientHeight());
    FQxSkinForm->SetStyle(form->Style());
    FQxSkinForm->SetCustomPicture(form->CustomPicture());
  }
}

TQxSkinMessageForm::~TQxSkinMessageForm() = default;

void TQxSkinMessageForm::Prepare(const String& Caption, const String& Text, TQxMsgBoxIcon Icon,
                                 TQxMsgBoxButtons Buttons, bool ShowCheckBox, bool Checked) {
  // Every layout number is in 96-DPI pixels and goes through this lambda, so the layout scales
  // with the form.
  auto scaled = [this](int v) { return GetDPIScaledPixels(this, v); };
  // With no buttons requested the box still gets one, so the user can close it.
  if (Buttons.Empty()) Buttons = TQxMsgBoxButtons{mbOK};
  int n = 0;
  for (int b = 0; b < kQxMsgBoxButtonCount; ++b) n += Buttons.Contains(TQxMsgBoxButton(b)) ? 1 : 0;
  const int bw = scaled(kMsgButtonWidth), bh = scaled(kMsgButtonHeight), gap = scaled(kMsgButtonGap);
  // The total width of the button row. Example, with a scale of 1 and two buttons: 2*70 + 1*10 =
  // 150. With n = 0 the width is 0.
  const int tw = n > 0 ? n * bw + (n - 1) * gap : 0;

  SetCaption(Caption);
  FCaption->SetCaption(Caption);
  FText = Text;

  int left = scaled(10), top = scaled(25);
  // Clamps the icon index to the table, so an out-of-range value takes the last entry. An empty
  // resource ID gives no icon panel.
  const TQxResID& iconID = IconIDs[std::min<size_t>(Icon, IconIDs.size() - 1)];
  if (!iconID.empty()) {
    const int t = std::max(FMsg->Top() + FMsg->Height() / 2 - scaled(20), scaled(15));
    FIconPanel = new TQxSkinPanel(this);
    FIconPanel->SetParent(this);
    FIconPanel->SetAlpha(0);
    FIconPanel->SetBorderSides(TSides{});
    FIconPanel->SetBackgroundImage(iconID);
    FIconPanel->SetBounds(scaled(10), t, scaled(kMsgIconSize), scaled(kMsgIconSize));
    // With an icon, the text starts at 65 scaled pixels, to the right of the 40-pixel icon placed
    // at 10.
    left = scaled(65);
    // A text that contains a carriage return is taken as multi-line, and its top is aligned with
    // the icon's top instead of the default 25.
    if (Text.find(u'\r') != String::npos) top = t;
  }
  FMsg->SetAutoSize(true);
  FMsg->SetCaption(Text);
  FMsg->SetLeft(left);
  FMsg->SetTop(top);
  // The right edge of the auto-sized text decides the width, together with the button row.
  const int r = FMsg->Left() + FMsg->Width();

  // The height adds 60 pixels of margin to the text height and the button height.
  int clientHeight = scaled(60) + bh + FMsg->Height();
  // Example with a scale of 1: text 200 wide at left 65 gives r = 265; with tw = 150 the client
  // width is 60 + 265 = 325.
  int clientWidth = scaled(60) + std::max(r, tw);

  // The first of OK, Yes and Retry that is present becomes the default. If none of them is in the
  // set, no button matches and none is default.
  const TQxMsgBoxButton defaultButton = Buttons.Contains(mbOK) ? mbOK : Buttons.Contains(mbYes) ? mbYes : mbRetry;
  // Esc maps to Cancel, else No, else OK. If none of these is present, no button is the cancel
  // button.
  const TQxMsgBoxButton cancelButton = Buttons.Contains(mbCancel) ? mbCancel
                                       : Buttons.Contains(mbNo)   ? mbNo
                                                                  : mbOK;

  int buttonLeft;
  if (ShowCheckBox) {
    FCheckBox = new TQxSkinCheckBox(this);
    FCheckBox->SetParent(FBottomPanel);
    FCheckBox->SetChecked(Checked);
    FCheckBox->SetCaption(MsgBoxDonotShowAgainText());
    // Measures the caption with the form's font, through the form canvas, before the check box
    // width is set.
    Canvas()->Font()->Assign(Font());
    const int width = Canvas()->TextWidth(FCheckBox->Caption()) + scaled(30);
    // The check box sits 5 pixels from the left and is centred vertically in the bottom panel.
    FCheckBox->SetBounds(scaled(5), (scaled(kMsgBottomHeight) - FCheckBox->Height()) / 2, width,
                         FCheckBox->Height());
    if (clientWidth < width) clientWidth = scaled(30) + width;
    // If the button row, with a 40-pixel margin, would overlap the check box's right edge, the
    // form is widened to fit both.
    if (clientWidth - tw - scaled(40) < FCheckBox->Left() + FCheckBox->Width())
      clientWidth = scaled(40) + width + tw;
    // With a check box the buttons are right-aligned, 8 pixels from the right edge. Without one
    // they are centred: (325 - 150) / 2 = 87 in the example above.
    buttonLeft = clientWidth - tw - scaled(8);
  } else {
    buttonLeft = (clientWidth - tw) / 2;
  }
  SetClientWidth(clientWidth);
  SetClientHeight(clientHeight);
  // The caption may use the width left after its own left offset, the close button's right offset
  // and 5 pixels more; longer captions end in an ellipsis.
  FCaption->SetMaxWidth(clientWidth - FCaption->Pos()->XValue() - FCloseNCButton->Pos()->XValue() - scaled(5));

  // Read again here because Prepare may run a while after construction, and the style may have
  // gone.
  TQxSkinMessageBoxStyle* style = Look().Style;
  for (int b = 0; b < kQxMsgBoxButtonCount; ++b) {
    const auto kind = TQxMsgBoxButton(b);
    if (!Buttons.Contains(kind)) continue;
    auto* button = new TQxSkinButton(this);
    button->SetParent(FBottomPanel);
    if (style) {
      button->SetPictures(style->ButtonPictures());
      button->Font()->Assign(style->ButtonFont());
      button->SetHotFont(style->ButtonHotFont());
    }
    button->SetCaption(MsgBoxButtonText(kind));
    // The pressed button's ModalResult becomes ShowModal's return value.
    button->SetModalResult(ModalResults[b]);
    button->SetDefault(kind == defaultButton);
    // The default button starts with the focus, so Enter answers with it
    // whichever button comes first.
    if (kind == defaultButton) SetActiveControl(button);
    // The cancel button answers Esc with its modal result.
    button->SetCancel(kind == cancelButton);
    // The buttons are centred vertically in the bottom panel, one pixel lower, and laid out left
    // to right with the gap between them.
    button->SetBounds(buttonLeft, (FBottomPanel->Height() - bh) / 2 + 1, bw, bh);
    buttonLeft += bw + gap;
    FButtons.push_back(button);
  }
}

// Caption() is the form caption set by Prepare; FText is the unchanged message text.
String TQxSkinMessageForm::ClipboardText() const { return Caption() + u"\n" + FText + u"\n"; }

void TQxSkinMessageForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  // When the application keeps its main form on the taskbar, the dialog's owner window becomes the
  // application window.
  if (Application->MainFormOnTaskbar()) Params.WndParent = Application->Handle();
}

void TQxSkinMessageForm::CreateWnd() {
  TForm::CreateWnd();
  // The title strip's controls join the skin form with the window, so the
  // first frame shows them (their own retry timer would take a tick).
  for (TQxSkinNCCtrlBase* control : {static_cast<TQxSkinNCCtrlBase*>(FCloseNCButton),
                                     static_cast<TQxSkinNCCtrlBase*>(FCaption)})
    if (control && !control->Hooked())
      SendMessage(Handle(), QX_WM_ATTACHNCCTRL, WPARAM(static_cast<TObject*>(control)), 0);
}

void TQxSkinMessageForm::KeyDown(WORD& Key, TShiftState Shift) {
  // Ctrl with the C key, tested as either key code, copies ClipboardText. The key is still passed
  // on to the base handler.
  if ((Key == 67 || Key == 99) && Shift.Contains(ssCtrl)) SetClipboardString(ClipboardText());
  TForm::KeyDown(Key, Shift);
}

void TQxSkinMessageForm::Dispatch(TMessage& Message) {
  // The base handler runs first, so the frame is repainted only after the show state has changed.
  TForm::Dispatch(Message);
  // The frame is painted at once when the dialog shows.
  if (Message.Msg == CM_SHOWINGCHANGED && HandleAllocated()) SendMessage(Handle(), WM_NCPAINT, 1, 0);
}

// ---------------------------------------------------------------------------
// QxMessageBox

int32_t QxMessageBox(const String& Caption, const String& Text, TQxMsgBoxIcon Icon, TQxMsgBoxButtons Buttons) {
  // The check box is not shown, so this local is only a place for the out parameter.
  bool checked = false;
  return QxMessageBox(Caption, Text, Icon, Buttons, false, checked, -100000, -100000);
}

int32_t QxMessageBox(const String& Caption, const String& Text, TQxMsgBoxIcon Icon, TQxMsgBoxButtons Buttons,
                     bool ShowCheckBox, bool& Checked) {
  return QxMessageBox(Caption, Text, Icon, Buttons, ShowCheckBox, Checked, -100000, -100000);
}

int32_t QxMessageBox(const String& Caption, const String& Text, TQxMsgBoxIcon Icon, TQxMsgBoxButtons Buttons,
                     bool ShowCheckBox, bool& Checked, int X, int Y) {
  std::unique_ptr<TQxSkinMessageForm> dialog(new TQxSkinMessageForm(Application, X, Y));
  // The layout must be finished before ShowModal, which is what makes the window visible.
  dialog->Prepare(Caption, Text, Icon, Buttons, ShowCheckBox, Checked);
  dialog->SetFormStyle(fsStayOnTop);
  // The result is the ModalResult of the button that closed the dialog.
  const int32_t result = dialog->ShowModal();
  // Checked is written back only when a check box was requested; otherwise the caller's value is
  // left as it was.
  if (ShowCheckBox && dialog->CheckBox()) Checked = dialog->CheckBox()->Checked();
  return result;
}

// ---------------------------------------------------------------------------
// TQxSkinMessageBoxStyle

TQxSkinMessageBoxStyle::TQxSkinMessageBoxStyle(TComponent* AOwner)
    : TComponent(AOwner),
      FButtonPictures(std::make_unique<TQxOwnedPictures>()),
      FForm(std::make_unique<TQxFormSkinRes>()),
      FMessageFont(std::make_unique<TFont>()),
      FMessageLight(std::make_unique<TQxLightClass>()),
      FCaptionFont(std::make_unique<TQxMsgBoxCaptionFont>()),
      FButtonFont(std::make_unique<TQxMsgBoxFont>()),
      FButtonHotFont(std::make_unique<TQxMsgBoxFont>()),
      FCaptionLight(std::make_unique<TQxLightClass>()) {
  // Lock and UnLock wrap the property changes, so they take effect together.
  FButtonPictures->Lock();
  FButtonPictures->SetConstructedImage(u"QxSkinButton");
  FButtonPictures->SetCount(5);
  FButtonPictures->SetNormal(0);
  FButtonPictures->SetHot(1);
  FButtonPictures->SetPressed(2);
  FButtonPictures->SetDisable(3);
  FButtonPictures->SetActive(true);
  FButtonPictures->UnLock();
  // FTexts starts with the built-in captions so the getters report them. Look().Captions is left
  // as it is until SetText changes a slot.
  for (int b = 0; b < kQxMsgBoxButtonCount; ++b) FTexts[b] = ButtonCaptions[b];
  FTexts[kQxMsgBoxButtonCount] = DonotShowAgainCaption;
  Look().HideLine = false;
  // The newest style replaces any earlier one for every message box built after this point.
  Look().Style = this;
}

TQxSkinMessageBoxStyle::~TQxSkinMessageBoxStyle() {
  // Only clears the pointer if it still points here, so destroying an older style leaves a newer
  // one active. Captions and HideLine stay in Look().
  if (Look().Style == this) Look().Style = nullptr;
}

void TQxSkinMessageBoxStyle::SetButtonPictures(TPngPictures* Value) {
  // Null and self-assignment are ignored; otherwise the owned pictures copy the value. The caller
  // keeps ownership of Value. The setters below follow the same pattern.
  if (Value && Value != FButtonPictures.get()) FButtonPictures->Assign(Value);
}

void TQxSkinMessageBoxStyle::SetForm(TQxFormSkinRes* Value) {
  if (Value && Value != FForm.get()) FForm->Assign(Value);
}

void TQxSkinMessageBoxStyle::SetMessageFont(TFont* Value) {
  if (Value && Value != FMessageFont.get()) FMessageFont->Assign(Value);
}

void TQxSkinMessageBoxStyle::SetMessageLight(TQxLightClass* Value) {
  if (Value && Value != FMessageLight.get()) FMessageLight->Assign(Value);
}

void TQxSkinMessageBoxStyle::SetHideLine(bool Value) {
  FHideLine = Value;
  // Mirrored into Look() so the next dialog sees it without going through Look().Style.
  Look().HideLine = Value;
}

void TQxSkinMessageBoxStyle::SetCaptionFont(TFont* Value) {
  if (Value && Value != FCaptionFont.get()) FCaptionFont->Assign(Value);
}

void TQxSkinMessageBoxStyle::SetButtonFont(TFont* Value) {
  if (Value && Value != FButtonFont.get()) FButtonFont->Assign(Value);
}

void TQxSkinMessageBoxStyle::SetButtonHotFont(TFont* Value) {
  if (Value && Value != FButtonHotFont.get()) FButtonHotFont->Assign(Value);
}

void TQxSkinMessageBoxStyle::SetCaptionLight(TQxLightClass* Value) {
  if (Value && Value != FCaptionLight.get()) FCaptionLight->Assign(Value);
}

// Index runs from 0 to kQxMsgBoxButtonCount, the last being the check box. An empty value makes
// message boxes use the built-in caption again, while the getter returns the empty string.
void TQxSkinMessageBoxStyle::SetText(int Index, const String& Value) {
  FTexts[Index] = Value;
  Look().Captions[Index] = Value;
}

}  // namespace qx
