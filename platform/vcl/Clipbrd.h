// The clipboard as the component framework sees it: TClipboard (text in and
// out, which formats are there, emptying, and Open/Close around several
// steps) over the window system's clipboard, and Clipboard(), the one
// instance a program uses. Text is the only format the window system carries.
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/win/Clipboard.h"

namespace qx {

// The clipboard could not be opened (another window has it open) or refused
// the data.
class EClipboardException : public Exception {
 public:
  using Exception::Exception;
};

class TClipboard : public TPersistent {
 public:
  TClipboard() = default;
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;
  ~TClipboard() override;

  // Opens the clipboard for several steps; calls nest, and the last Close
  // closes it. Open raises EClipboardException "Cannot open clipboard" when
  // another window has it open.
  void Open();
  void Close();
  bool IsOpen() const { return FOpenCount > 0; }
  // Empties the clipboard.
  void Clear();
  // Whether data of a format (CF_TEXT, CF_UNICODETEXT) is there.
  bool HasFormat(UINT format) const;

  // The text on the clipboard (empty when there is none); setting it
  // replaces whatever the clipboard held.
  String AsText();
  void SetAsText(const String& value);
  // Puts the text up to its NUL on the clipboard (nullptr: empty text).
  void SetTextBuf(const char16_t* buffer);
  // Copies at most bufSize - 1 units of the clipboard's text and a NUL into
  // buffer; returns the units copied.
  int GetTextBuf(char16_t* buffer, int bufSize);

 private:
  int FOpenCount = 0;
};

// The program's clipboard object (made on first use).
TClipboard* Clipboard();
// Puts another object in its place and returns the one before (the caller
// owns it); nullptr makes a fresh one on the next Clipboard().
TClipboard* SetClipboard(TClipboard* value);

}  // namespace qx
