// The skinned message box: QxMessageBox shows a modal dialog (TQxSkinMessageForm)
// with a drawn title strip, an icon, the text, push buttons and an optional
// "don't show again" check box; TQxSkinMessageBoxStyle sets the look and the
// captions every later message box uses.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "controls/base/uQxCustomButton.h"
#include "controls/base/uQxSkinPanel.h"
#include "forms/uQxFormSkinVar.h"
#include "foundation/uQxSkinIntf.h"
#include "platform/vcl/Forms.h"

namespace qx {

class TQxSkinForm;
class TQxSkinSystemButton;
class TQxSkinNCLabel;
class TQxSkinLabel;
class TQxSkinButton;
class TQxSkinCheckBox;

enum TQxMsgBoxIcon : uint8_t { biNone, biWarning, biError, biInformation, biConfirmation };
enum TQxMsgBoxButton : uint8_t { mbOK, mbYes, mbNo, mbCancel, mbAbort, mbRetry, mbIgnore };
using TQxMsgBoxButtons = TSet<TQxMsgBoxButton>;

inline constexpr int kQxMsgBoxButtonCount = 7;

// The process-wide tables. IconIDs may be replaced by the application.
extern const std::array<TModalResult, kQxMsgBoxButtonCount> ModalResults;
extern const std::array<String, kQxMsgBoxButtonCount> ButtonCaptions;
extern const String DonotShowAgainCaption;
extern std::array<TQxResID, 5> IconIDs;

// The caption a message box shows for a button: the style's override, else the
// built-in one. DonotShowAgainText likewise for the check box.
String MsgBoxButtonText(TQxMsgBoxButton Button);
String MsgBoxDonotShowAgainText();

// The dialog's layout numbers.
inline constexpr int kMsgButtonWidth = 70;
inline constexpr int kMsgButtonHeight = 27;
inline constexpr int kMsgButtonGap = 10;
inline constexpr int kMsgBottomHeight = 35;
inline constexpr int kMsgIconSize = 40;
// X below this means "centred on the screen".
inline constexpr int kMsgCentred = -9999;
inline constexpr int kMsgSkinFormTag = 99999;

// The dialog window of one message box.
class TQxSkinMessageForm : public TForm {
 public:
  // The dialog with its skin form, close button, caption, message label and
  // bottom panel; its top-left at (X, Y), or centred for X < -9999.
  TQxSkinMessageForm(TComponent* AOwner, int X, int Y);
  ~TQxSkinMessageForm() override;

  // Lays the box out for a message (the layout of QxMessageBox, without
  // showing it). An empty button set is taken as [mbOK].
  void Prepare(const String& Caption, const String& Text, TQxMsgBoxIcon Icon, TQxMsgBoxButtons Buttons,
               bool ShowCheckBox, bool Checked);
  // The caption and the text, each followed by a line break (what Ctrl+C copies).
  String ClipboardText() const;

  TQxSkinForm* SkinForm() const { return FQxSkinForm; }
  TQxSkinSystemButton* CloseNCButton() const { return FCloseNCButton; }
  TQxSkinNCLabel* CaptionLabel() const { return FCaption; }
  TQxSkinLabel* Msg() const { return FMsg; }
  TQxSkinPanel* BottomPanel() const { return FBottomPanel; }
  TQxSkinPanel* IconPanel() const { return FIconPanel; }
  TQxSkinCheckBox* CheckBox() const { return FCheckBox; }
  // The push buttons in enumeration order.
  const std::vector<TQxSkinButton*>& Buttons() const { return FButtons; }

  void Dispatch(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void KeyDown(WORD& Key, TShiftState Shift) override;

 private:
  TQxSkinSystemButton* FCloseNCButton = nullptr;
  TQxSkinForm* FQxSkinForm = nullptr;
  TQxSkinNCLabel* FCaption = nullptr;
  TQxSkinLabel* FMsg = nullptr;
  TQxSkinPanel* FBottomPanel = nullptr;
  TQxSkinPanel* FIconPanel = nullptr;
  TQxSkinCheckBox* FCheckBox = nullptr;
  std::vector<TQxSkinButton*> FButtons;
  String FText;
};

// Fonts of the style with the declared defaults they are made with.
class TQxMsgBoxFont : public TFont {
 public:
  TQxMsgBoxFont() { SetSize(9); }
};
class TQxMsgBoxCaptionFont : public TFont {
 public:
  TQxMsgBoxCaptionFont() {
    SetSize(9);
    SetStyle(TFontStyles{fsBold});
  }
};

// The look of every message box of the process (the most recently made style
// wins; freeing it brings back the built-in look).
class TQxSkinMessageBoxStyle : public TComponent {
 public:
  explicit TQxSkinMessageBoxStyle(TComponent* AOwner);
  ~TQxSkinMessageBoxStyle() override;

  TPngPictures* ButtonPictures() const { return FButtonPictures.get(); }
  void SetButtonPictures(TPngPictures* Value);
  TQxFormSkinRes* Form() const { return FForm.get(); }
  void SetForm(TQxFormSkinRes* Value);
  TFont* MessageFont() const { return FMessageFont.get(); }
  void SetMessageFont(TFont* Value);
  TQxLightClass* MessageLight() const { return FMessageLight.get(); }
  void SetMessageLight(TQxLightClass* Value);
  bool HideLine() const { return FHideLine; }
  void SetHideLine(bool Value);
  TFont* CaptionFont() const { return FCaptionFont.get(); }
  void SetCaptionFont(TFont* Value);
  TFont* ButtonFont() const { return FButtonFont.get(); }
  void SetButtonFont(TFont* Value);
  TFont* ButtonHotFont() const { return FButtonHotFont.get(); }
  void SetButtonHotFont(TFont* Value);
  TQxLightClass* CaptionLight() const { return FCaptionLight.get(); }
  void SetCaptionLight(TQxLightClass* Value);

  const String& DefineYesButtonText() const { return FTexts[mbYes]; }
  void SetDefineYesButtonText(const String& Value) { SetText(mbYes, Value); }
  const String& DefineNoButtonText() const { return FTexts[mbNo]; }
  void SetDefineNoButtonText(const String& Value) { SetText(mbNo, Value); }
  const String& DefineOKButtonText() const { return FTexts[mbOK]; }
  void SetDefineOKButtonText(const String& Value) { SetText(mbOK, Value); }
  const String& DefineCancelButtonText() const { return FTexts[mbCancel]; }
  void SetDefineCancelButtonText(const String& Value) { SetText(mbCancel, Value); }
  const String& DefineAbortButtonText() const { return FTexts[mbAbort]; }
  void SetDefineAbortButtonText(const String& Value) { SetText(mbAbort, Value); }
  const String& DefineRetryButtonText() const { return FTexts[mbRetry]; }
  void SetDefineRetryButtonText(const String& Value) { SetText(mbRetry, Value); }
  const String& DefineIgnoreButtonText() const { return FTexts[mbIgnore]; }
  void SetDefineIgnoreButtonText(const String& Value) { SetText(mbIgnore, Value); }
  const String& DefineDonotShowAgainText() const { return FTexts[kQxMsgBoxButtonCount]; }
  void SetDefineDonotShowAgainText(const String& Value) { SetText(kQxMsgBoxButtonCount, Value); }

 private:
  void SetText(int Index, const String& Value);

  std::unique_ptr<TQxOwnedPictures> FButtonPictures;
  std::unique_ptr<TQxFormSkinRes> FForm;
  std::unique_ptr<TFont> FMessageFont;
  std::unique_ptr<TQxLightClass> FMessageLight;
  bool FHideLine = false;
  std::unique_ptr<TQxMsgBoxCaptionFont> FCaptionFont;
  std::unique_ptr<TQxMsgBoxFont> FButtonFont;
  std::unique_ptr<TQxMsgBoxFont> FButtonHotFont;
  std::unique_ptr<TQxLightClass> FCaptionLight;
  std::array<String, kQxMsgBoxButtonCount + 1> FTexts;
};

// Shows a message box centred on the screen; returns the modal result.
int32_t QxMessageBox(const String& Caption, const String& Text, TQxMsgBoxIcon Icon, TQxMsgBoxButtons Buttons);
// With the check box when ShowCheckBox: Checked gives its first state and takes its last.
int32_t QxMessageBox(const String& Caption, const String& Text, TQxMsgBoxIcon Icon, TQxMsgBoxButtons Buttons,
                     bool ShowCheckBox, bool& Checked);
// The box's top-left at (X, Y) on the screen; X below -9999 centres it.
int32_t QxMessageBox(const String& Caption, const String& Text, TQxMsgBoxIcon Icon, TQxMsgBoxButtons Buttons,
                     bool ShowCheckBox, bool& Checked, int X, int Y);

}  // namespace qx
