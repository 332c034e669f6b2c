#include "platform/win/backends/x11/X11Clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <time.h>

#include <cstdint>

#include "platform/gfx/Types.h"

namespace qx::detail {

namespace {

int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Bool IsPropertyNewValue(Display*, XEvent* event, XPointer arg) {
  const auto* match = reinterpret_cast<const XPropertyEvent*>(arg);
  return event->type == PropertyNotify && event->xproperty.window == match->window &&
         event->xproperty.atom == match->atom && event->xproperty.state == PropertyNewValue;
}

}  // namespace

std::string Utf8ToLatin1(const std::string& utf8) {
  std::string out;
  for (char16_t unit : FromUtf8(utf8)) out += unit < 0x100 ? char(unit) : '?';
  return out;
}

std::string Latin1ToUtf8(const std::string& latin1) {
  String wide;
  for (unsigned char c : latin1) wide += char16_t(c);
  return ToUtf8(wide);
}

Time TX11Clipboard::ServerTime() {
  // A zero-length append to a property of our own window makes the server tell the time.
  Display* dpy = FDisplay.Dpy();
  const Atom prop = FDisplay.Atoms().QX_SELECTION;
  XChangeProperty(dpy, FWindow, prop, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  XPropertyEvent match{};
  match.window = FWindow;
  match.atom = prop;
  const int64_t deadline = MonotonicMs() + 500;
  while (MonotonicMs() < deadline) {
    if (XCheckIfEvent(dpy, &event, IsPropertyNewValue, reinterpret_cast<XPointer>(&match)))
      return event.xproperty.time;
    XFlush(dpy);
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 10);
  }
  return CurrentTime;
}

void TX11Clipboard::SetText(const std::string& utf8) {
  Display* dpy = FDisplay.Dpy();
  FText = utf8;
  FOwnedSince = ServerTime();
  XSetSelectionOwner(dpy, FDisplay.Atoms().CLIPBOARD, FWindow, FOwnedSince);
  FOwned = XGetSelectionOwner(dpy, FDisplay.Atoms().CLIPBOARD) == FWindow;
}

bool TX11Clipboard::HandleClear(const XSelectionClearEvent& clear) {
  if (clear.window != FWindow || clear.selection != FDisplay.Atoms().CLIPBOARD) return false;
  const bool had = FOwned;
  FOwned = false;
  FText.clear();
  return had;
}

bool TX11Clipboard::HandleRequest(const XSelectionRequestEvent& request) {
  if (request.owner != FWindow) return false;
  Display* dpy = FDisplay.Dpy();
  const TX11Atoms& a = FDisplay.Atoms();
  XSelectionEvent reply{};
  reply.type = SelectionNotify;
  reply.display = dpy;
  reply.requestor = request.requestor;
  reply.selection = request.selection;
  reply.target = request.target;
  reply.time = request.time;
  reply.property = None;
  // Obsolete clients leave the property out; the target names it then.
  const Atom property = request.property != None ? request.property : request.target;
  const bool timely = request.time == CurrentTime || FOwnedSince == CurrentTime || request.time >= FOwnedSince;
  // Data larger than one request could carry is refused rather than sent in pieces.
  const size_t limit = size_t(XExtendedMaxRequestSize(dpy) ? XExtendedMaxRequestSize(dpy)
                                                           : XMaxRequestSize(dpy)) * 4 - 64;
  if (FOwned && timely && request.selection == a.CLIPBOARD) {
    FDisplay.Checked([&] {
      if (request.target == a.TARGETS) {
        const Atom targets[] = {a.TARGETS, a.UTF8_STRING, a.TEXT, XA_STRING};
        XChangeProperty(dpy, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(targets), 4);
        reply.property = property;
      } else if ((request.target == a.UTF8_STRING || request.target == a.TEXT) && FText.size() < limit) {
        XChangeProperty(dpy, request.requestor, property, a.UTF8_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(FText.data()), int(FText.size()));
        reply.property = property;
      } else if (request.target == XA_STRING && FText.size() < limit) {
        const std::string latin1 = Utf8ToLatin1(FText);
        XChangeProperty(dpy, request.requestor, property, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), int(latin1.size()));
        reply.property = property;
      }
    });
  }
  XSendEvent(dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy);
  return true;
}

bool TX11Clipboard::WaitFor(int type, XEvent& event, int timeoutMs) {
  Display* dpy = FDisplay.Dpy();
  const int64_t deadline = MonotonicMs() + timeoutMs;
  XEvent request;
  for (;;) {
    while (XCheckTypedEvent(dpy, SelectionRequest, &request)) HandleRequest(request.xselectionrequest);
    if (XCheckTypedWindowEvent(dpy, FWindow, type, &event)) return true;
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) return false;
    XFlush(dpy);
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, int(left < 20 ? left : 20));
  }
}

bool TX11Clipboard::Request(Atom target, std::string& data, Atom& type, int timeoutMs) {
  Display* dpy = FDisplay.Dpy();
  const TX11Atoms& a = FDisplay.Atoms();
  XDeleteProperty(dpy, FWindow, a.QX_SELECTION);
  XConvertSelection(dpy, a.CLIPBOARD, target, a.QX_SELECTION, FWindow, CurrentTime);
  XEvent event;
  for (;;) {
    if (!WaitFor(SelectionNotify, event, timeoutMs)) return false;
    if (event.xselection.selection == a.CLIPBOARD && event.xselection.target == target) break;
  }
  if (event.xselection.property == None) return false;

  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* bytes = nullptr;
  if (XGetWindowProperty(dpy, FWindow, a.QX_SELECTION, 0, 0x1FFFFFFF, True, AnyPropertyType, &actualType,
                         &format, &count, &after, &bytes) != Success)
    return false;
  type = actualType;
  if (actualType == a.INCR) {
    if (bytes) XFree(bytes);
    data.clear();
    // The notice of the INCR value itself is still queued; chunks come only after our delete.
    XPropertyEvent match{};
    match.window = FWindow;
    match.atom = a.QX_SELECTION;
    XEvent stale;
    while (XCheckIfEvent(dpy, &stale, IsPropertyNewValue, reinterpret_cast<XPointer>(&match))) {
    }
    return ReadIncremental(data, timeoutMs);
  }
  if (bytes && format == 8) data.assign(reinterpret_cast<const char*>(bytes), count);
  if (bytes) XFree(bytes);
  return format == 8;
}

bool TX11Clipboard::ReadIncremental(std::string& data, int timeoutMs) {
  // The owner sends the text in chunks; each chunk is a new value of our property,
  // read and deleted in turn, and an empty chunk ends it.
  Display* dpy = FDisplay.Dpy();
  const Atom prop = FDisplay.Atoms().QX_SELECTION;
  XPropertyEvent match{};
  match.window = FWindow;
  match.atom = prop;
  for (;;) {
    XEvent event;
    const int64_t deadline = MonotonicMs() + timeoutMs;
    bool arrived = false;
    while (!arrived && MonotonicMs() < deadline) {
      arrived = XCheckIfEvent(dpy, &event, IsPropertyNewValue, reinterpret_cast<XPointer>(&match));
      if (!arrived) {
        XFlush(dpy);
        pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
        poll(&fd, 1, 10);
      }
    }
    if (!arrived) return false;
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    if (XGetWindowProperty(dpy, FWindow, prop, 0, 0x1FFFFFFF, True, AnyPropertyType, &actualType, &format,
                           &count, &after, &bytes) != Success)
      return false;
    const bool done = count == 0;
    if (bytes && format == 8) data.append(reinterpret_cast<const char*>(bytes), count);
    if (bytes) XFree(bytes);
    if (done) return true;
  }
}

bool TX11Clipboard::GetText(std::string& utf8, int timeoutMs) {
  Display* dpy = FDisplay.Dpy();
  const TX11Atoms& a = FDisplay.Atoms();
  if (FOwned) {
    utf8 = FText;
    return true;
  }
  if (XGetSelectionOwner(dpy, a.CLIPBOARD) == None) return false;
  std::string data;
  Atom type = None;
  if (Request(a.UTF8_STRING, data, type, timeoutMs)) {
    utf8 = data;
    return true;
  }
  if (Request(XA_STRING, data, type, timeoutMs)) {
    utf8 = type == a.UTF8_STRING ? data : Latin1ToUtf8(data);
    return true;
  }
  return false;
}

}  // namespace qx::detail
