// Standard controls: TCustomLabel/TLabel (text painted on the parent, with an
// accelerator that focuses another control), TCustomEdit/TEdit (a single-line
// edit with caret, selection and the clipboard; it measures only the part of
// its text that shows, so long texts cost what they show) and TButton (a push
// button that may be the default or the cancel button of its form and close a
// modal form with its ModalResult).
#pragma once

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/Text.h"
#include "platform/vcl/Controls.h"

namespace qx {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
enum TVerticalAlignment : uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
// The vertical placement of a label's text (the classic TTextLayout; that name is the graphics layer's layout).
enum TLabelLayout : uint8_t { tlTop, tlCenter, tlBottom };

class TCustomLabel : public TGraphicControl {
 public:
  explicit TCustomLabel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment value);
  TLabelLayout Layout() const { return FLayout; }
  void SetLayout(TLabelLayout value);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool value);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool value);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* value);

  void Dispatch(TMessage& message) override;
  void Notification(TComponent* component, TOperation operation) override;

 protected:
  void Paint() override;
  bool CanAutoSize(int& newWidth, int& newHeight) override;
  unsigned TextFlags() const;

 private:
  TAlignment FAlignment = taLeftJustify;
  TLabelLayout FLayout = tlTop;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TLabel : public TCustomLabel {
 public:
  explicit TLabel(TComponent* AOwner) : TCustomLabel(AOwner) {}
};

class TCustomEdit : public TCustomControl {
 public:
  explicit TCustomEdit(TComponent* AOwner);

  int MaxLength() const { return FMaxLength; }
  void SetMaxLength(int value);
  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value) { FReadOnly = value; }
  char16_t PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char16_t value);
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool value) { FAutoSelect = value; }
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }
  // bsSingle draws the edit frame; bsNone draws none and the text starts nearer the edge.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle value);

  int SelStart() const { return std::min(FCaret, FAnchor); }
  void SetSelStart(int value);
  int SelLength() const { return std::abs(FCaret - FAnchor); }
  void SetSelLength(int value);
  String SelText() const;
  // Replaces the selection (MaxLength and ReadOnly apply).
  void SetSelText(const String& value);
  int CaretPos() const { return FCaret; }
  void SelectAll();
  void ClearSelection();
  void Clear();
  void CopyToClipboard();
  void CutToClipboard();
  void PasteFromClipboard();

  void Dispatch(TMessage& message) override;
  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  virtual void Change();
  void TextChanged() override;
  bool WantsKey(WORD key) const override;
  bool WantsChars() const override { return true; }
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyPress(char16_t& key) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void DoEnter() override;
  // Where the text area starts inside the control (and ends before its right edge).
  int TextInset() const;
  // The text as shown (PasswordChar in place of every unit).
  String DisplayText() const;
  // The caret index nearest to x (client coordinates): a code point and
  // cluster boundary among the characters that show.
  int CharAt(int x) const;
  // The x (client coordinates) of the caret before `index`; left of the text
  // area for characters scrolled out on the left, right of it for those past
  // the right edge.
  int TextX(int index) const;
  void MoveCaret(int pos, bool extend);
  // Scrolls so that the caret shows.
  void ScrollToCaret();
  // The caret positions one character before and after `index` (a surrogate
  // pair is one character).
  int PrevCharPos(int index) const;
  int NextCharPos(int index) const;
  void ReplaceSelection(const String& value);
  void SetTextInternal(const String& value);

  int FMaxLength = 0;
  bool FReadOnly = false;
  char16_t FPasswordChar = 0;
  bool FAutoSelect = true;
  bool FModified = false;
  int FCaret = 0;
  int FAnchor = 0;
  // The first character that shows at the left of the text area.
  int FFirstVisible = 0;
  bool FSelecting = false;
  bool FInternalChange = false;

 private:
  // The part of the text that shows: from FFirstVisible as far as the text
  // area is wide, shaped once with its caret offsets. Rebuilt when the text,
  // the font, the password character, the scroll position or the width change.
  struct TShownText {
    bool Valid = false;
    size_t TextVersion = 0;
    int First = 0;
    int Width = 0;
    char16_t PasswordChar = 0;
    TFontDesc Font;
    String Text;
    TTextRuler Ruler;
  };
  const TShownText& Shown() const;
  // The units of the display text in [from, to).
  String DisplaySpan(size_t from, size_t to) const;
  // The first visible character that puts the caret before `caret` at the
  // right edge of the text area.
  int FirstToShow(int caret) const;
  // The text with the selection replaced by `value` (line breaks dropped,
  // MaxLength applied) and the caret after the value; false when nothing
  // would change.
  bool ReplacedText(std::u16string_view value, String& text, int& caret) const;
  void ApplyText(const String& text, int caret);

  size_t FTextVersion = 0;
  mutable TShownText FShown;
};

class TEdit : public TCustomEdit {
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

class TButton : public TCustomControl {
 public:
  explicit TButton(TComponent* AOwner);

  bool Default() const { return FDefault; }
  void SetDefault(bool value);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool value) { FCancel = value; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  bool Pressed() const { return FPressed; }

  void Click() override;
  void Dispatch(TMessage& message) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void KeyDown(WORD& key, TShiftState shift) override;
  void KeyUp(WORD& key, TShiftState shift) override;
  // Whether Return clicks this button now: it has the focus, or it is the
  // default button and no other button has the focus.
  bool IsActive() const;

 private:
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = 0;
  bool FPressed = false;
  bool FMouseDown = false;
};

}  // namespace qx

// The multi-line and list controls live in their own headers; StdCtrls.h is
// the one users include.
#include "platform/vcl/StdCtrlsListBox.h"
#include "platform/vcl/StdCtrlsMemo.h"
