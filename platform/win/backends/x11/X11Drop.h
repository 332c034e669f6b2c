// Files dragged onto our windows from other programs (the XDND protocol, version 5):
// TX11DropTarget marks windows as drop targets, follows a drag that passes over
// them (XdndEnter, XdndPosition, XdndLeave, XdndDrop), fetches the dragged
// text/uri-list through the XdndSelection as soon as the drag first moves over a
// window, turns it into local paths, and hands the window system enter, over,
// leave and drop events. The window system's answers come back through AnswerPosition
// (sent as XdndStatus with accept or refuse and the action) and AnswerDrop (XdndFinished).
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"
#include "platform/win/backends/x11/X11Display.h"

namespace qx::detail {

// The local paths of a text/uri-list: file URIs of this host only (no host,
// "localhost" or `hostName`), percent-decoded; other URIs and comments are skipped.
std::vector<std::string> ParseUriList(const std::string& list, const std::string& hostName);

// What a drag over one of our windows means for the window system.
struct TX11DragEvent {
  enum Kind { Enter, Over, Leave, Drop };
  Kind Type = Enter;
  Window Target = None;
  TPoint Point;                    // screen coordinates
  std::vector<std::string> Files;  // Enter and Drop: UTF-8 paths
  uint32_t Effects = 1;            // DROPEFFECT_* the source offers
};

class TX11DropTarget {
 public:
  explicit TX11DropTarget(TX11Display& display);

  void MakeAware(Window window);
  // Handles an XDND client message; returns whether the event was one. The events
  // it means for the window system are appended to `out`.
  bool HandleClientMessage(const XClientMessageEvent& message, std::vector<TX11DragEvent>& out);
  // Takes the dragged list when `event` answers our request for it; returns whether it did.
  bool HandleSelectionNotify(const XSelectionEvent& event, std::vector<TX11DragEvent>& out);
  // The window system's answer to the last Enter or Over on `target` (effect 0 refuses).
  void AnswerPosition(Window target, uint32_t effect);
  // The window system's answer to the Drop on `target` (effect 0: not taken).
  void AnswerDrop(Window target, uint32_t effect);

  // The source of the drag under way (None when there is none), for tests.
  Window Source() const { return FSource; }

 private:
  void SendToSource(Atom type, long l1, long l2, long l3, long l4);
  void Refuse();
  void RequestList(Time time);
  void EmitPosition(std::vector<TX11DragEvent>& out);
  void EmitDrop(std::vector<TX11DragEvent>& out);
  uint32_t EffectOf(Atom action) const;
  Atom ActionOf(uint32_t effect) const;
  void Reset();

  TX11Display& FDisplay;
  Atom FActionMove = None;
  Atom FActionLink = None;
  Window FSource = None;
  Window FTarget = None;
  int FVersion = 0;
  bool FAccepts = false;      // the source offers text/uri-list
  bool FRequested = false;    // the list was asked for
  bool FFetched = false;      // and arrived
  bool FEntered = false;      // the window system heard the enter
  bool FPositionWaiting = false;
  bool FDropWaiting = false;  // dropped before the list arrived
  bool FDropped = false;      // the window system heard the drop; Finished follows
  uint32_t FOffered = 1;
  TPoint FPoint;
  std::vector<std::string> FFiles;
};

}  // namespace qx::detail
