/*
 * Turns XDND client messages into TX11DragEvent Enter, Over, Leave and Drop for drags that offer
 * text/uri-list. The list is fetched once per drag by converting XdndSelection on the first
 * position or drop; until its SelectionNotify arrives, the pending position or drop is remembered
 * and then emitted from HandleSelectionNotify. Only local file paths are kept, and a drag without
 * any is refused without emitting Enter or Over. The application answers through AnswerPosition
 * and AnswerDrop, which send XdndStatus and XdndFinished; Reset clears the per-drag state after a
 * leave, a refused drop or a finished one.
 */
#include "platform/win/backends/x11/X11Drop.h"

#include <X11/Xatom.h>
#include <unistd.h>

namespace qx::detail {

namespace {

// Gives the value of one hex digit in either case, and -1 for any other character.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decodes `text`; false for a broken escape or a decoded NUL.
bool PercentDecode(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // An escape needs two more characters: a trailing "%2" fails, while "%20" gives a space.
    if (i + 2 >= text.size()) return false;
    const int hi = HexValue(text[i + 1]);
    const int lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    const char c = char(hi * 16 + lo);
    // A decoded NUL is rejected, so "%00" fails the whole line.
    if (c == '\0') return false;
    out += c;
    i += 2;
  }
  return true;
}

std::string LocalHostName() {
  char name[256] = {};
  // One byte is held back so the name stays terminated even when cut short; after a failure, only
  // an empty host or "localhost" in a URI is accepted.
  if (gethostname(name, sizeof(name) - 1) != 0) return {};
  return name;
}

}  // namespace

std::vector<std::string> ParseUriList(const std::string& list, const std::string& hostName) {
  std::vector<std::string> files;
  size_t start = 0;
  while (start < list.size()) {
    size_t end = list.find('\n', start);
    if (end == std::string::npos) end = list.size();
    std::string line = list.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    constexpr const char* kScheme = "file://";
    if (line.compare(0, 7, kScheme) != 0) continue;
    const size_t slash = line.find('/', 7);
    if (slash == std::string::npos) continue;
    const std::string host = line.substr(7, slash - 7);
    // Files on other hosts are skipped, and a line whose path fails to decode is dropped on its
    // own.
    if (!host.empty() && host != "localhost" && host != hostName) continue;
    std::string path;
    if (!PercentDecode(line.substr(slash), path)) continue;
    files.push_back(path);
  }
  return files;
}

TX11DropTarget::TX11DropTarget(TX11Display& display) : FDisplay(display) {
  // The move and link atoms are interned here because the shared atom table lacks them.
  FActionMove = XInternAtom(display.Dpy(), "XdndActionMove", False);
  FActionLink = XInternAtom(display.Dpy(), "XdndActionLink", False);
}

void TX11DropTarget::MakeAware(Window window) {
  // Announces XDND protocol version 5 on the window.
  const long version = 5;
  XChangeProperty(FDisplay.Dpy(), window, FDisplay.Atoms().XdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

void TX11DropTarget::Reset() {
  FSource = None;
  FTarget = None;
  FVersion = 0;
  FAccepts = false;
  FRequested = false;
  FFetched = false;
  FEntered = false;
  FPositionWaiting = false;
  FDropWaiting = false;
  FDropped = false;
  // 1 is the copy effect, assumed until a position names an action.
  FOffered = 1;
  FFiles.clear();
}

// DROPEFFECT_* of an XDND action (copy for the unknown and the private one).
uint32_t TX11DropTarget::EffectOf(Atom action) const {
  if (action == FActionMove) return 2;
  if (action == FActionLink) return 4;
  return 1;
}

Atom TX11DropTarget::ActionOf(uint32_t effect) const {
  // Copy wins when several bits are set (3 gives copy); 0 gives None, which refuses.
  if (effect & 1) return FDisplay.Atoms().XdndActionCopy;
  if (effect & 2) return FActionMove;
  if (effect & 4) return FActionLink;
  return None;
}

void TX11DropTarget::SendToSource(Atom type, long l1, long l2, long l3, long l4) {
  if (FSource == None) return;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = FDisplay.Dpy();
  event.xclient.window = FSource;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  // Every message names our window, the current target, in its first item.
  event.xclient.data.l[0] = long(FTarget);
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  // Checked syncs with the server and absorbs the error when the source window is already gone.
  FDisplay.Checked([&] { XSendEvent(FDisplay.Dpy(), FSource, False, NoEventMask, &event); });
  XFlush(FDisplay.Dpy());
}

// Refuses the position: no drop here (and no more positions needed for that answer).
void TX11DropTarget::Refuse() { SendToSource(FDisplay.Atoms().XdndStatus, 0, 0, 0, long(None)); }

void TX11DropTarget::RequestList(Time time) {
  const TX11Atoms& a = FDisplay.Atoms();
  FRequested = true;
  // The answer arrives as a SelectionNotify for our window, with the list in the XdndSelection
  // property; FRequested keeps later messages from asking again.
  XConvertSelection(FDisplay.Dpy(), a.XdndSelection, a.TextUriList, a.XdndSelection, FTarget, time);
  XFlush(FDisplay.Dpy());
}

void TX11DropTarget::EmitPosition(std::vector<TX11DragEvent>& out) {
  FPositionWaiting = false;
  if (FFiles.empty()) {
    // Nothing we can take (no local files): refused without troubling the window system.
    Refuse();
    return;
  }
  TX11DragEvent e;
  // Enter is emitted once per drag and alone carries the file list; later positions become Over.
  e.Type = FEntered ? TX11DragEvent::Over : TX11DragEvent::Enter;
  e.Target = FTarget;
  e.Point = FPoint;
  e.Effects = FOffered;
  if (!FEntered) e.Files = FFiles;
  FEntered = true;
  out.push_back(std::move(e));
}

void TX11DropTarget::EmitDrop(std::vector<TX11DragEvent>& out) {
  FDropWaiting = false;
  if (FFiles.empty()) {
    // Finished with flag 0 and no action tells the source the drop was rejected; Leave goes out
    // only if the application saw Enter.
    SendToSource(FDisplay.Atoms().XdndFinished, 0, long(None), 0, 0);
    if (FEntered) out.push_back({TX11DragEvent::Leave, FTarget, FPoint, {}, FOffered});
    Reset();
    return;
  }
  // From here on, AnswerPosition is ignored and AnswerDrop is accepted.
  FDropped = true;
  out.push_back({TX11DragEvent::Drop, FTarget, FPoint, FFiles, FOffered});
}

bool TX11DropTarget::HandleClientMessage(const XClientMessageEvent& message, std::vector<TX11DragEvent>& out) {
  const TX11Atoms& a = FDisplay.Atoms();
  const Atom type = message.message_type;
  if (type == a.XdndEnter) {
    // A new drag: one still under way was abandoned by its source.
    if (FEntered) out.push_back({TX11DragEvent::Leave, FTarget, FPoint, {}, FOffered});
    Reset();
    FSource = Window(message.data.l[0]);
    FTarget = message.window;
    // The top byte of the second item holds the source's protocol version; its bit 0 means more
    // than three types, listed in XdndTypeList rather than in items 2 to 4.
    FVersion = int((unsigned long)message.data.l[1] >> 24);
    std::vector<long> types;
    if (message.data.l[1] & 1) {
      types = FDisplay.LongProperty(FSource, a.XdndTypeList, XA_ATOM);
    } else {
      for (int i = 2; i < 5; ++i) types.push_back(message.data.l[i]);
    }
    for (long t : types)
      if (Atom(t) == a.TextUriList) FAccepts = true;
    return true;
  }
  if (type == a.XdndPosition) {
    // Messages from another source are ignored but still reported as handled.
    if (FSource == None || Window(message.data.l[0]) != FSource) return true;
    FTarget = message.window;
    // x sits in the high 16 bits and y in the low 16, so 0x00640032 gives (100, 50).
    FPoint = {int((message.data.l[2] >> 16) & 0xFFFF), int(message.data.l[2] & 0xFFFF)};
    // Sources older than version 2 send no action, so copy is assumed.
    FOffered = FVersion >= 2 ? EffectOf(Atom(message.data.l[4])) : 1;
    if (!FAccepts) {
      Refuse();
      return true;
    }
    if (FFetched) {
      EmitPosition(out);
    } else {
      // The position waits for the list, and only the latest one is kept; item 3 is its timestamp,
      // used for the conversion.
      FPositionWaiting = true;
      if (!FRequested) RequestList(Time(message.data.l[3]));
    }
    return true;
  }
  if (type == a.XdndLeave) {
    if (FSource == None || Window(message.data.l[0]) != FSource) return true;
    if (FEntered) out.push_back({TX11DragEvent::Leave, FTarget, FPoint, {}, FOffered});
    Reset();
    return true;
  }
  if (type == a.XdndDrop) {
    if (FSource == None || Window(message.data.l[0]) != FSource) return true;
    if (!FAccepts) {
      SendToSource(a.XdndFinished, 0, long(None), 0, 0);
      Reset();
      return true;
    }
    // A drop replaces any waiting position, so only the drop is emitted once the list arrives.
    FPositionWaiting = false;
    if (FFetched) {
      EmitDrop(out);
    } else {
      FDropWaiting = true;
      if (!FRequested) RequestList(Time(message.data.l[2]));
    }
    return true;
  }
  return false;
}

bool TX11DropTarget::HandleSelectionNotify(const XSelectionEvent& event, std::vector<TX11DragEvent>& out) {
  const TX11Atoms& a = FDisplay.Atoms();
  // Ignores notifications that do not answer our one pending request.
  if (!FRequested || FFetched || event.selection != a.XdndSelection || event.requestor != FTarget) return false;
  Display* dpy = FDisplay.Dpy();
  std::string list;
  // A None property means the owner refused; the empty list then yields no files, and the drag is
  // refused.
  if (event.property != None) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    // Reads the list in one call and deletes the property; only 8-bit data is taken.
    if (XGetWindowProperty(dpy, FTarget, event.property, 0, 0x1000000, True, AnyPropertyType, &actualType,
                           &format, &count, &after, &bytes) == Success &&
        bytes) {
      if (format == 8) list.assign(reinterpret_cast<const char*>(bytes), count);
      XFree(bytes);
    }
  }
  // Set even when reading failed, so the list is never requested twice in one drag.
  FFetched = true;
  FFiles = ParseUriList(list, LocalHostName());
  // A waiting drop takes precedence over a waiting position.
  if (FDropWaiting) EmitDrop(out);
  else if (FPositionWaiting) EmitPosition(out);
  return true;
}

void TX11DropTarget::AnswerPosition(Window target, uint32_t effect) {
  // Ignored once the drop has happened or when the answer names another window.
  if (FSource == None || target != FTarget || FDropped) return;
  const Atom action = ActionOf(effect);
  // Bit 0: accepted; bit 1: keep sending positions (each may land on another control).
  SendToSource(FDisplay.Atoms().XdndStatus, (action != None ? 1 : 0) | 2, 0, 0, long(action));
}

void TX11DropTarget::AnswerDrop(Window target, uint32_t effect) {
  // Valid only after Drop was emitted; the drag ends here.
  if (FSource == None || target != FTarget || !FDropped) return;
  const Atom action = ActionOf(effect);
  SendToSource(FDisplay.Atoms().XdndFinished, action != None ? 1 : 0, long(action), 0, 0);
  Reset();
}

}  // namespace qx::detail
