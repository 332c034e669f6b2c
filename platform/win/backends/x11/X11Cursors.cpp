/*
 * Maps cursor ids to X cursors through a per-id cache. Get looks in the map; on a miss, Make picks
 * the table entry, tries its theme name through Xcursor, then falls back to its core font shape.
 * Id 0 yields a blank pixmap cursor, and every cached cursor lives until the destructor frees it.
 */
#include "platform/win/backends/x11/X11Cursors.h"

#include <X11/Xcursor/Xcursor.h>
#include <X11/cursorfont.h>

namespace qx::detail {

namespace {

struct TCursorShape {
  int Id;
  const char* ThemeName;  // name in freedesktop cursor themes
  unsigned FontShape;     // core cursor font fallback
};

// IDC_ARROW 32512 ... IDC_HELP 32651.
constexpr TCursorShape kShapes[] = {
    {32512, "left_ptr", XC_left_ptr},           {32513, "xterm", XC_xterm},
    {32514, "watch", XC_watch},                 {32515, "crosshair", XC_crosshair},
    {32516, "sb_up_arrow", XC_sb_up_arrow},     {32640, "fleur", XC_fleur},
    {32642, "bottom_right_corner", XC_bottom_right_corner},
    {32643, "bottom_left_corner", XC_bottom_left_corner},
    {32644, "sb_h_double_arrow", XC_sb_h_double_arrow},
    {32645, "sb_v_double_arrow", XC_sb_v_double_arrow},
    {32646, "fleur", XC_fleur},                 {32648, "crossed_circle", XC_X_cursor},
    {32649, "hand2", XC_hand2},                 {32650, "left_ptr_watch", XC_watch},
    {32651, "question_arrow", XC_question_arrow},
};

}  // namespace

TX11Cursors::~TX11Cursors() {
  // Entries holding None are cached like the others but are skipped here.
  for (auto& [id, cursor] : FCursors)
    if (cursor != None) XFreeCursor(FDisplay, cursor);
}

Cursor TX11Cursors::Get(int cursorId) {
  auto it = FCursors.find(cursorId);
  if (it != FCursors.end()) return it->second;
  const Cursor cursor = Make(cursorId);
  // The result is cached even when it is None, so a failed shape is not retried.
  FCursors[cursorId] = cursor;
  return cursor;
}

Cursor TX11Cursors::Make(int cursorId) {
  if (cursorId == 0) return MakeBlank();
  // An id absent from the table keeps the first entry and so gets its shape; the loop runs to the
  // end, so the last matching entry wins.
  const TCursorShape* shape = &kShapes[0];
  for (const TCursorShape& s : kShapes)
    if (s.Id == cursorId) shape = &s;
  Cursor cursor = XcursorLibraryLoadCursor(FDisplay, shape->ThemeName);
  if (cursor == None) cursor = XCreateFontCursor(FDisplay, shape->FontShape);
  return cursor;
}

Cursor TX11Cursors::MakeBlank() {
  // A single zero bit serves as both image and mask; the clear mask makes the one pixel
  // transparent, so the cursor shows nothing.
  const char bits[1] = {0};
  const Window root = DefaultRootWindow(FDisplay);
  Pixmap pixmap = XCreateBitmapFromData(FDisplay, root, bits, 1, 1);
  XColor black{};
  Cursor cursor = XCreatePixmapCursor(FDisplay, pixmap, pixmap, &black, &black, 0, 0);
  // The pixmap is no longer needed once the cursor has been made from it.
  XFreePixmap(FDisplay, pixmap);
  return cursor;
}

}  // namespace qx::detail
