#include "platform/win/backends/x11/X11Drop.h"

#include <X11/Xatom.h>
#include <unistd.h>

namespace qx::detail {

namespace {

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
    if (i + 2 >= text.size()) return false;
    const int hi = HexValue(text[i + 1]);
    const int lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    const char c = char(hi * 16 + lo);
    if (c == '\0') return false;
    out += c;
    i += 2;
  }
  return true;
}

std::string LocalHostName() {
  char name[256] = {};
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
    if (!host.empty() && host != "localhost" && host != hostName) continue;
    std::string path;
    if (!PercentDecode(line.substr(slash), path)) continue;
    files.push_back(path);
  }
  return files;
}

void TX11DropTarget::MakeAware(Window window) {
  const long version = 5;
  XChangeProperty(FDisplay.Dpy(), window, FDisplay.Atoms().XdndAware, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&version), 1);
}

void TX11DropTarget::Reset() {
  FSource = None;
  FTarget = None;
  FAccepts = false;
  FDropping = false;
}

void TX11DropTarget::SendToSource(Atom type, long l1, long l2, long l3, long l4) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.display = FDisplay.Dpy();
  event.xclient.window = FSource;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(FTarget);
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  FDisplay.Checked([&] { XSendEvent(FDisplay.Dpy(), FSource, False, NoEventMask, &event); });
}

bool TX11DropTarget::HandleClientMessage(const XClientMessageEvent& message) {
  const TX11Atoms& a = FDisplay.Atoms();
  Display* dpy = FDisplay.Dpy();
  const Atom type = message.message_type;
  if (type == a.XdndEnter) {
    Reset();
    FSource = Window(message.data.l[0]);
    FTarget = message.window;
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
    if (Window(message.data.l[0]) != FSource) return true;
    FTarget = message.window;
    FPoint = {int((message.data.l[2] >> 16) & 0xFFFF), int(message.data.l[2] & 0xFFFF)};
    SendToSource(a.XdndStatus, FAccepts ? 1 : 0, 0, 0, FAccepts ? long(a.XdndActionCopy) : long(None));
    return true;
  }
  if (type == a.XdndLeave) {
    Reset();
    return true;
  }
  if (type == a.XdndDrop) {
    if (Window(message.data.l[0]) != FSource) return true;
    if (!FAccepts) {
      SendToSource(a.XdndFinished, 0, None, 0, 0);
      Reset();
      return true;
    }
    FDropping = true;
    XConvertSelection(dpy, a.XdndSelection, a.TextUriList, a.XdndSelection, FTarget, Time(message.data.l[2]));
    XFlush(dpy);
    return true;
  }
  return false;
}

bool TX11DropTarget::HandleSelectionNotify(const XSelectionEvent& event, TX11Drop& drop) {
  const TX11Atoms& a = FDisplay.Atoms();
  if (!FDropping || event.selection != a.XdndSelection || event.requestor != FTarget) return false;
  Display* dpy = FDisplay.Dpy();
  std::string list;
  if (event.property != None) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(dpy, FTarget, event.property, 0, 0x1000000, True, AnyPropertyType, &actualType,
                           &format, &count, &after, &bytes) == Success &&
        bytes) {
      if (format == 8) list.assign(reinterpret_cast<const char*>(bytes), count);
      XFree(bytes);
    }
  }
  drop.Target = FTarget;
  drop.Point = FPoint;
  drop.Files = ParseUriList(list, LocalHostName());
  const bool ok = !drop.Files.empty();
  SendToSource(a.XdndFinished, ok ? 1 : 0, ok ? long(a.XdndActionCopy) : long(None), 0, 0);
  Reset();
  return ok;
}

}  // namespace qx::detail
