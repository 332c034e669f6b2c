// Files dropped on our windows from other programs (the XDND protocol, version 5):
// TX11DropTarget marks windows as drop targets, answers the source while a drag
// passes over them, fetches the dropped text/uri-list and turns it into local paths.
#pragma once

#include <X11/Xlib.h>

#include <string>
#include <vector>

#include "platform/gfx/Types.h"
#include "platform/win/backends/x11/X11Display.h"

namespace qx::detail {

// The local paths of a text/uri-list: file URIs of this host only (no host,
// "localhost" or `hostName`), percent-decoded; other URIs and comments are skipped.
std::vector<std::string> ParseUriList(const std::string& list, const std::string& hostName);

struct TX11Drop {
  Window Target = None;
  TPoint Point;                      // screen coordinates of the drop
  std::vector<std::string> Files;    // UTF-8 paths
};

class TX11DropTarget {
 public:
  explicit TX11DropTarget(TX11Display& display) : FDisplay(display) {}

  void MakeAware(Window window);
  // Handles an XDND client message; returns whether the event was one.
  bool HandleClientMessage(const XClientMessageEvent& message);
  // Completes a drop when `event` answers our request for the dropped list.
  bool HandleSelectionNotify(const XSelectionEvent& event, TX11Drop& drop);

 private:
  void SendToSource(Atom type, long l1, long l2, long l3, long l4);
  void Reset();

  TX11Display& FDisplay;
  Window FSource = None;
  Window FTarget = None;
  bool FAccepts = false;
  bool FDropping = false;
  TPoint FPoint;
};

}  // namespace qx::detail
