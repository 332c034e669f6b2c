/*
 * Keeps the CLIPBOARD selection for the back end, both as owner and as reader. SetText takes
 * ownership with a server timestamp, and HandleRequest answers other clients with TARGETS, UTF-8
 * or Latin-1 text. Data too large for one request goes out over INCR transfers, kept in
 * FTransfers, which HandleProperty advances on each deletion and ExpireTransfers drops on FClock
 * deadlines. GetText reads another owner's text through Request and ReadIncremental. These block
 * while polling the connection, but call ServeQueued in each round so that requests for our own
 * selection and our transfers still move meanwhile.
 */
#include "platform/win/backends/x11/X11Clipboard.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/gfx/Types.h"

namespace qx::detail {

namespace {

// Milliseconds on CLOCK_MONOTONIC, e.g. 12 s and 345678901 ns give 12345. It is the default
// FClock, and the blocking waits below always use it directly.
int64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// XCheckIfEvent predicate: matches a PropertyNewValue notice for the window and atom carried by
// the XPropertyEvent passed as arg.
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

// Each byte is widened to one UTF-16 unit, then encoded, so 0xE9 becomes the two bytes C3 A9.
std::string Latin1ToUtf8(const std::string& latin1) {
  String wide;
  for (unsigned char c : latin1) wide += char16_t(c);
  return ToUtf8(wide);
}

// A null clock falls back to MonotonicMs; the clock only times transfer deadlines.
TX11Clipboard::TX11Clipboard(TX11Display& display, Window window, TClock clock)
    : FDisplay(display), FWindow(window), FClock(clock ? std::move(clock) : TClock(MonotonicMs)) {}

TX11Clipboard::~TX11Clipboard() = default;

void TX11Clipboard::SetClock(TClock clock) { FClock = clock ? std::move(clock) : TClock(MonotonicMs); }

// Returns the timestamp of the PropertyNotify caused by the append, or CurrentTime after 500 ms.
// XCheckIfEvent takes only the matching event and leaves every other event queued.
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
    // Flushing sends the append to the server; without it the wait could never see its notice.
    XFlush(dpy);
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, 10);
  }
  return CurrentTime;
}

// The real timestamp lets HandleRequest refuse requests older than this ownership. Reading the
// owner back sets FOwned, because the server can ignore the claim without reporting an error.
void TX11Clipboard::SetText(const std::string& utf8) {
  Display* dpy = FDisplay.Dpy();
  FText = std::make_shared<const std::string>(utf8);
  FLatin1.reset();
  FOwnedSince = ServerTime();
  XSetSelectionOwner(dpy, FDisplay.Atoms().CLIPBOARD, FWindow, FOwnedSince);
  FOwned = XGetSelectionOwner(dpy, FDisplay.Atoms().CLIPBOARD) == FWindow;
}

// Returns whether we had owned it, so a repeated clear yields false; dropping FText also stops
// HandleRequest from serving.
bool TX11Clipboard::HandleClear(const XSelectionClearEvent& clear) {
  if (clear.window != FWindow || clear.selection != FDisplay.Atoms().CLIPBOARD) return false;
  const bool had = FOwned;
  FOwned = false;
  FText.reset();
  FLatin1.reset();
  return had;
}

// Request sizes come in 4-byte units: 262144 units give 1048476 bytes, which are then capped at
// kMaxPiece.
size_t TX11Clipboard::PieceSize() const {
  Display* dpy = FDisplay.Dpy();
  long units = XExtendedMaxRequestSize(dpy);
  if (units <= 0) units = XMaxRequestSize(dpy);
  const size_t oneRequest = size_t(units) * 4 - 100;  // less the request's own header
  return std::min(kMaxPiece, oneRequest);
}

// Converted once per SetText and shared by every later STRING request; FText must be set, which
// HandleRequest checks first.
std::shared_ptr<const std::string> TX11Clipboard::Latin1Text() {
  if (!FLatin1) FLatin1 = std::make_shared<const std::string>(Utf8ToLatin1(*FText));
  return FLatin1;
}

// Sends a SelectionNotify for every request addressed to our window. The property stays None,
// which means refusal, for unknown targets, lost ownership, too-early times or failed writes.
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
  // A request time before FOwnedSince belongs to an earlier ownership; CurrentTime on either side
  // is accepted.
  const bool timely = request.time == CurrentTime || FOwnedSince == CurrentTime || request.time >= FOwnedSince;
  // Writes the data in one property change, or starts an INCR transfer when it exceeds PieceSize;
  // the reply names the property only when that step succeeded.
  auto answer = [&](Atom type, std::shared_ptr<const std::string> data) {
    if (data->size() > PieceSize()) {
      // Too large for one piece: the INCR protocol hands it over piece by piece.
      if (StartTransfer(request.requestor, property, type, std::move(data))) reply.property = property;
      return;
    }
    if (FDisplay.Checked([&] {
          XChangeProperty(dpy, request.requestor, property, type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(data->data()), int(data->size()));
        }))
      reply.property = property;
  };
  if (FOwned && FText && timely && request.selection == a.CLIPBOARD) {
    if (request.target == a.TARGETS) {
      // Four atoms, written in format 32.
      const Atom targets[] = {a.TARGETS, a.UTF8_STRING, a.TEXT, XA_STRING};
      if (FDisplay.Checked([&] {
            XChangeProperty(dpy, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(targets), 4);
          }))
        reply.property = property;
    } else if (request.target == a.UTF8_STRING || request.target == a.TEXT) {
      answer(a.UTF8_STRING, FText);
    } else if (request.target == XA_STRING) {
      answer(XA_STRING, Latin1Text());
    }
  }
  // With NoEventMask the event goes to the client that created the requestor window, whatever it
  // selected.
  XSendEvent(dpy, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
  XFlush(dpy);
  return true;
}

// Keeps at most one transfer per requestor and property. An existing transfer for the same
// requestor supplies the saved mask, because reading the attributes again would include our own
// PropertyChangeMask and then restore it.
bool TX11Clipboard::StartTransfer(Window requestor, Atom property, Atom type,
                                  std::shared_ptr<const std::string> data) {
  Display* dpy = FDisplay.Dpy();
  // A new request on the property of a transfer replaces that transfer; the
  // requestor's window stays watched.
  long savedMask = 0;
  bool watching = false;
  for (size_t i = 0; i < FTransfers.size(); ++i) {
    if (FTransfers[i].Requestor != requestor) continue;
    savedMask = FTransfers[i].SavedMask;
    watching = true;
    if (FTransfers[i].Property == property) {
      FTransfers.erase(FTransfers.begin() + std::ptrdiff_t(i));
      break;
    }
  }
  // The requestor's mask is restored only when no other transfer still uses that window.
  auto unwatch = [&] {
    if (!watching) return;
    for (const TTransfer& t : FTransfers)
      if (t.Requestor == requestor) return;
    XSelectInput(dpy, requestor, savedMask);
  };
  // At the kMaxTransfers limit the request is refused and the reply property stays None.
  if (FTransfers.size() >= kMaxTransfers) {
    unwatch();
    return false;
  }
  if (!watching) {
    XWindowAttributes attrs{};
    Status status = 0;
    // A requestor whose attributes cannot be read, for example one already destroyed, is refused.
    if (!FDisplay.Checked([&] { status = XGetWindowAttributes(dpy, requestor, &attrs); }) || !status) return false;
    savedMask = attrs.your_event_mask;
    watching = true;
  }
  // Watch before the announcement: a quick requestor deletes it at once, and
  // that deletion asks for the first piece.
  const long size = long(std::min<size_t>(data->size(), LONG_MAX));
  if (!FDisplay.Checked([&] {
        XSelectInput(dpy, requestor, savedMask | PropertyChangeMask);
        XChangeProperty(dpy, requestor, property, FDisplay.Atoms().INCR, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&size), 1);
      })) {
    unwatch();
    return false;
  }
  TTransfer transfer;
  transfer.Requestor = requestor;
  transfer.Property = property;
  transfer.Type = type;
  transfer.Data = std::move(data);
  // Each piece sent renews this deadline, so only a stalled requestor expires.
  transfer.Deadline = FClock() + kTransferTimeoutMs;
  transfer.SavedMask = savedMask;
  FTransfers.push_back(std::move(transfer));
  return true;
}

// Writes up to PieceSize bytes from Offset. With 1 MB pieces, 2.5 MB go out as 1, 1 and 0.5 MB,
// then an empty piece (count 0) that ends the transfer and makes the caller Finish it.
bool TX11Clipboard::SendPiece(TTransfer& transfer) {
  Display* dpy = FDisplay.Dpy();
  const size_t count = std::min(transfer.Data->size() - transfer.Offset, PieceSize());
  const bool written = FDisplay.Checked([&] {
    XChangeProperty(dpy, transfer.Requestor, transfer.Property, transfer.Type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.Data->data() + transfer.Offset), int(count));
  });
  if (!written || count == 0) return false;  // the requestor is gone, or the empty piece ended it
  transfer.Offset += count;
  transfer.Deadline = FClock() + kTransferTimeoutMs;
  return true;
}

// Removes the transfer and puts back the requestor's event mask if none of its transfers remain.
void TX11Clipboard::Finish(size_t index) {
  const Window requestor = FTransfers[index].Requestor;
  const long savedMask = FTransfers[index].SavedMask;
  FTransfers.erase(FTransfers.begin() + std::ptrdiff_t(index));
  for (const TTransfer& t : FTransfers)
    if (t.Requestor == requestor) return;
  // A window that is gone meanwhile makes this fail harmlessly (the error handler records it).
  XSelectInput(FDisplay.Dpy(), requestor, savedMask);
  XFlush(FDisplay.Dpy());
}

// The requestor deleting the property asks for the next piece; only PropertyDelete on a tracked
// window and property pair is consumed.
bool TX11Clipboard::HandleProperty(const XPropertyEvent& event) {
  if (event.state != PropertyDelete) return false;
  for (size_t i = 0; i < FTransfers.size(); ++i) {
    if (FTransfers[i].Requestor != event.window || FTransfers[i].Property != event.atom) continue;
    if (!SendPiece(FTransfers[i])) Finish(i);
    XFlush(FDisplay.Dpy());
    return true;
  }
  return false;
}

// Walks backwards because Finish erases entries.
void TX11Clipboard::ExpireTransfers() {
  const int64_t now = FClock();
  for (size_t i = FTransfers.size(); i-- > 0;)
    if (FTransfers[i].Deadline <= now) Finish(i);
}

// Milliseconds to the earliest deadline, clamped to 0..INT_MAX, or -1 with no transfers, in the
// form poll expects for its timeout.
int TX11Clipboard::NextTimeoutMs() const {
  if (FTransfers.empty()) return -1;
  int64_t next = FTransfers.front().Deadline;
  for (const TTransfer& t : FTransfers) next = std::min(next, t.Deadline);
  return int(std::clamp<int64_t>(next - FClock(), 0, INT_MAX));
}

// Matches our SelectionRequests and deletions on tracked transfers, the events ServeQueued
// handles.
Bool TX11Clipboard::IsServable(Display*, XEvent* event, XPointer arg) {
  const auto* self = reinterpret_cast<const TX11Clipboard*>(arg);
  if (event->type == SelectionRequest) return event->xselectionrequest.owner == self->FWindow;
  if (event->type != PropertyNotify || event->xproperty.state != PropertyDelete) return False;
  for (const TTransfer& t : self->FTransfers)
    if (t.Requestor == event->xproperty.window && t.Property == event->xproperty.atom) return True;
  return False;
}

// Drains only those events and leaves the rest queued for the back end's own dispatch.
void TX11Clipboard::ServeQueued() {
  Display* dpy = FDisplay.Dpy();
  XEvent event;
  while (XCheckIfEvent(dpy, &event, IsServable, reinterpret_cast<XPointer>(this))) {
    if (event.type == SelectionRequest) {
      HandleRequest(event.xselectionrequest);
    } else {
      HandleProperty(event.xproperty);
    }
  }
  ExpireTransfers();
}

// Polls in slices of at most 20 ms until the whole timeoutMs has passed.
bool TX11Clipboard::WaitFor(int type, XEvent& event, int timeoutMs) {
  Display* dpy = FDisplay.Dpy();
  const int64_t deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    ServeQueued();
    if (XCheckTypedWindowEvent(dpy, FWindow, type, &event)) return true;
    const int64_t left = deadline - MonotonicMs();
    if (left <= 0) return false;
    XFlush(dpy);
    pollfd fd{ConnectionNumber(dpy), POLLIN, 0};
    poll(&fd, 1, int(left < 20 ? left : 20));
  }
}

// The property is deleted first so an old value cannot pass for the answer. Notices for another
// selection or target, such as a late answer to an earlier request, are skipped, and each skip
// starts a full new timeout.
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
  // Reads at most kMaxReceived bytes, given in 4-byte units, and asks for deletion.
  if (XGetWindowProperty(dpy, FWindow, a.QX_SELECTION, 0, long(kMaxReceived / 4), True, AnyPropertyType,
                         &actualType, &format, &count, &after, &bytes) != Success)
    return false;
  type = actualType;
  if (actualType == a.INCR) {
    if (bytes) XFree(bytes);
    data.clear();
    // The notice of the INCR value itself is still queued; pieces come only after our delete.
    XPropertyEvent match{};
    match.window = FWindow;
    match.atom = a.QX_SELECTION;
    XEvent stale;
    // Drops the queued notice of the INCR value itself, so ReadIncremental does not take it for
    // the first piece.
    while (XCheckIfEvent(dpy, &stale, IsPropertyNewValue, reinterpret_cast<XPointer>(&match))) {
    }
    return ReadIncremental(data, timeoutMs);
  }
  const bool ok = format == 8 && after == 0;  // more than we accept is refused whole
  if (ok && bytes) data.assign(reinterpret_cast<const char*>(bytes), count);
  if (bytes) XFree(bytes);
  // The server deletes only a property that was read to its end, so an over-large value is deleted
  // here.
  if (after != 0) XDeleteProperty(dpy, FWindow, a.QX_SELECTION);
  return ok;
}

bool TX11Clipboard::ReadIncremental(std::string& data, int timeoutMs) {
  // The owner sends the text in pieces; each piece is a new value of our
  // property, read and deleted in turn, and an empty piece ends it.
  Display* dpy = FDisplay.Dpy();
  const Atom prop = FDisplay.Atoms().QX_SELECTION;
  XPropertyEvent match{};
  match.window = FWindow;
  match.atom = prop;
  for (;;) {
    XEvent event;
    // The timeout applies to each piece, not to the whole transfer.
    const int64_t deadline = MonotonicMs() + timeoutMs;
    bool arrived = false;
    while (!arrived && MonotonicMs() < deadline) {
      ServeQueued();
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
    // The remaining allowance plus one unit: with 10 bytes left the room is 3 units (12 bytes), so
    // a 12-byte piece is read whole yet fails the size check.
    const long room = long((kMaxReceived - std::min(data.size(), kMaxReceived)) / 4 + 1);
    if (XGetWindowProperty(dpy, FWindow, prop, 0, room, True, AnyPropertyType, &actualType, &format, &count,
                           &after, &bytes) != Success)
      return false;
    // An empty piece ends the transfer.
    const bool done = count == 0;
    const bool fits = after == 0 && data.size() + count <= kMaxReceived;
    if (bytes && format == 8 && fits) data.append(reinterpret_cast<const char*>(bytes), count);
    if (bytes) XFree(bytes);
    if (!fits) {
      // More than we accept: stop here; with no deletion to answer, the owner gives up.
      data.clear();
      return false;
    }
    if (done) return true;
  }
}

// Our own text needs no round trip. Otherwise UTF8_STRING is tried, then STRING, whose data are
// converted from Latin-1 unless the owner labelled them UTF8_STRING anyway.
bool TX11Clipboard::GetText(std::string& utf8, int timeoutMs) {
  Display* dpy = FDisplay.Dpy();
  const TX11Atoms& a = FDisplay.Atoms();
  if (FOwned && FText) {
    utf8 = *FText;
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
