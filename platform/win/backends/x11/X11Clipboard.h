// The clipboard of the X11 back end over the CLIPBOARD selection: it owns the
// selection and answers requests (TARGETS, UTF8_STRING, TEXT, STRING) while it
// holds text, and asks the owner for text otherwise, waiting a bounded time and
// answering requests for its own selection meanwhile. Large transfers (INCR) are read.
#pragma once

#include <X11/Xlib.h>

#include <string>

#include "platform/win/backends/x11/X11Display.h"

namespace qx::detail {

class TX11Clipboard {
 public:
  // `window` is a hidden window of the back end that owns the selection and receives answers.
  TX11Clipboard(TX11Display& display, Window window) : FDisplay(display), FWindow(window) {}

  void SetText(const std::string& utf8);
  // The clipboard's text as UTF-8; false when there is none or the owner did not answer in time.
  bool GetText(std::string& utf8, int timeoutMs = 1000);

  // Answers a request for our selection; returns whether the event was one.
  bool HandleRequest(const XSelectionRequestEvent& request);
  // Another client took the selection; returns whether we had held it.
  bool HandleClear(const XSelectionClearEvent& clear);
  bool Owned() const { return FOwned; }

 private:
  Time ServerTime();
  // Waits for an event of `type` on our window, serving selection requests meanwhile.
  bool WaitFor(int type, XEvent& event, int timeoutMs);
  bool Request(Atom target, std::string& data, Atom& type, int timeoutMs);
  bool ReadIncremental(std::string& data, int timeoutMs);

  TX11Display& FDisplay;
  Window FWindow;
  std::string FText;
  bool FOwned = false;
  Time FOwnedSince = CurrentTime;
};

// UTF-8 <-> ISO 8859-1 for the STRING target; characters outside Latin-1 become '?'.
std::string Utf8ToLatin1(const std::string& utf8);
std::string Latin1ToUtf8(const std::string& latin1);

}  // namespace qx::detail
