// Cursor shapes of the X11 back end: the classic IDC_* cursor ids (32512 ...)
// turned into X cursors from the user's cursor theme (Xcursor) or, failing
// that, the core cursor font. Each shape is made once and kept.
#pragma once

#include <X11/Xlib.h>

#include <map>

namespace qx::detail {

class TX11Cursors {
 public:
  explicit TX11Cursors(Display* display) : FDisplay(display) {}
  ~TX11Cursors();
  TX11Cursors(const TX11Cursors&) = delete;
  TX11Cursors& operator=(const TX11Cursors&) = delete;

  // The X cursor for an IDC_* id; 0 gives an invisible cursor, an unknown id the arrow.
  Cursor Get(int cursorId);

 private:
  Cursor Make(int cursorId);
  Cursor MakeBlank();

  Display* FDisplay;
  std::map<int, Cursor> FCursors;
};

}  // namespace qx::detail
