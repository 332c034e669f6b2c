// The standard dialogs: MessageBox (a modal box with a text, a system icon and
// the classic button sets, answered by mouse or keys), ChooseColor and the
// component TColorDialog over it (basic and custom colours, and the full
// spectrum with hue, saturation, luminance and RGB fields). Both are ordinary
// modal forms of the framework in a plain standard look.
#pragma once

#include <array>
#include <memory>

#include "platform/gfx/Color.h"
#include "platform/vcl/Classes.h"
#include "platform/win/WinDef.h"

namespace qx {

class TCustomForm;

// --- MessageBox: buttons (MB_TYPEMASK), icon (MB_ICONMASK), default button
// (MB_DEFMASK), modality (MB_MODEMASK) and the other flags.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_USERICON = 0x00000080;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFBUTTON4 = 0x00000300;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_MODEMASK = 0x00003000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_NOFOCUS = 0x00008000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_DEFAULT_DESKTOP_ONLY = 0x00020000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr UINT MB_RIGHT = 0x00080000;
inline constexpr UINT MB_RTLREADING = 0x00100000;
inline constexpr UINT MB_SERVICE_NOTIFICATION = 0x00200000;

// --- dialog results
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDCLOSE = 8;
inline constexpr int IDHELP = 9;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// What WM_HELP carries in lParam (the Help button of a message box sends it to the owner).
struct HELPINFO {
  UINT cbSize = sizeof(HELPINFO);
  int iContextType = 1;  // HELPINFO_WINDOW
  int iCtrlId = 0;
  HWND hItemHandle = nullptr;
  uintptr_t dwContextId = 0;
  POINT MousePos;
};

// Shows a modal message box and returns the ID* of the button chosen.
// - Buttons by MB_TYPEMASK in the classic order (OK; OK, Cancel; Abort, Retry,
//   Ignore; Yes, No, Cancel; Yes, No; Retry, Cancel; Cancel, Try Again,
//   Continue), plus Help with MB_HELP (it sends WM_HELP to the owner and
//   leaves the box open; so does F1).
// - The icon of MB_ICONMASK is the matching system icon; the box beeps with MessageBeep.
// - The default button (MB_DEFBUTTON1..4, the first when out of range) has the focus.
//   Return presses the focused button, Space too; Tab and the arrows move
//   between the buttons; a letter presses the button it underlines (Yes, No,
//   Abort, Retry, Ignore, Try Again, Continue) without Alt.
// - Escape and closing the box answer IDCANCEL when there is a Cancel button,
//   IDOK when OK is the only button, and are refused otherwise (the box then
//   has no close button either).
// - Ctrl+C puts the box's caption, text and buttons on the clipboard.
// - Every other window of the application is disabled while the box is open
//   (whatever the modality flags say); MB_TOPMOST and MB_SYSTEMMODAL keep it on
//   top. It is centred over its owner, or on the work area without one.
// An empty caption shows "Error". Returns 0 for an unknown button set or a
// stale owner window.
int MessageBox(HWND owner, const String& text, const String& caption, UINT type);
inline int MessageBoxW(HWND owner, const String& text, const String& caption, UINT type) {
  return MessageBox(owner, text, caption, type);
}

// --- ChooseColor
inline constexpr DWORD CC_RGBINIT = 0x00000001;        // rgbResult is the initial colour
inline constexpr DWORD CC_FULLOPEN = 0x00000002;       // opens with the spectrum shown
inline constexpr DWORD CC_PREVENTFULLOPEN = 0x00000004;  // no "Define Custom Colors" button
inline constexpr DWORD CC_SHOWHELP = 0x00000008;       // a Help button (WM_HELP to the owner)
inline constexpr DWORD CC_SOLIDCOLOR = 0x00000080;     // accepted: every colour shown is solid
inline constexpr DWORD CC_ANYCOLOR = 0x00000100;       // accepted: every colour may be chosen

struct CHOOSECOLOR {
  DWORD lStructSize = sizeof(CHOOSECOLOR);
  HWND hwndOwner = nullptr;
  COLORREF rgbResult = 0;
  COLORREF* lpCustColors = nullptr;  // 16 colours, read and written back
  DWORD Flags = 0;
};

// Runs the colour dialog. TRUE and rgbResult = the chosen colour when the user
// confirms; FALSE when they cancel (rgbResult unchanged). The 16 custom colours
// are written back either way, so what the user defined is never lost. FALSE
// without lpCustColors or with a stale owner.
BOOL ChooseColor(CHOOSECOLOR* cc);

// ---------------------------------------------------------------------------
// The base of the dialog components: Execute runs the dialog modally and says
// whether the user confirmed.
class TCommonDialog : public TComponent {
 public:
  explicit TCommonDialog(TComponent* AOwner);
  ~TCommonDialog() override;

  bool Ctl3D() const { return FCtl3D; }
  void SetCtl3D(bool value) { FCtl3D = value; }
  int HelpContext() const { return FHelpContext; }
  void SetHelpContext(int value) { FHelpContext = value; }
  // The dialog's window while it is open, nullptr otherwise.
  HWND Handle() const { return FHandle; }

  // Owned by the active window of the application.
  bool Execute();
  virtual bool Execute(HWND parent) = 0;

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;

 protected:
  // Called by the dialog as its window appears and goes.
  void DoShow(HWND window);
  void DoClose();

 private:
  bool FCtl3D = true;
  int FHelpContext = 0;
  HWND FHandle = nullptr;
};

enum TColorDialogOption : uint8_t { cdFullOpen, cdPreventFullOpen, cdShowHelp, cdSolidColor, cdAnyColor };
using TColorDialogOptions = TSet<TColorDialogOption>;

// The colour dialog. Color goes in as the initial colour and comes out as the
// chosen one when Execute returns true. Custom colours are kept for the whole
// run of the program: every colour dialog starts from the ones the user last
// defined, with the entries of CustomColors ("ColorA=FFFFFF" … "ColorP=…",
// hexadecimal 0x00BBGGRR) taking precedence; after Execute, CustomColors holds
// all sixteen.
class TColorDialog : public TCommonDialog {
 public:
  explicit TColorDialog(TComponent* AOwner);
  ~TColorDialog() override;

  TColor Color() const { return FColor; }
  void SetColor(TColor value) { FColor = value; }
  TStrings* CustomColors() const { return FCustomColors.get(); }
  void SetCustomColors(TStrings* value) { FCustomColors->Assign(value); }
  TColorDialogOptions Options() const { return FOptions; }
  void SetOptions(TColorDialogOptions value) { FOptions = value; }

  using TCommonDialog::Execute;
  bool Execute(HWND parent) override;

 private:
  TColor FColor = clBlack;
  std::unique_ptr<TStringList> FCustomColors;
  TColorDialogOptions FOptions;
};

// The process-wide custom colours every TColorDialog starts from (white at first).
std::array<COLORREF, 16>& ColorDialogCustomColors();

// Registers TIcon, TCommonDialog and TColorDialog with their published
// properties (part of the visual framework's registration).
void RegisterDialogClasses();

}  // namespace qx
