// The clipboard of the X11 back end over the CLIPBOARD selection: it owns the
// selection and answers requests (TARGETS, UTF8_STRING, TEXT, STRING) while it
// holds text, and asks the owner for text otherwise, waiting a bounded time and
// answering requests meanwhile. Texts larger than one piece travel in the INCR
// protocol both ways; several requestors are served at once from the event
// loop, and one that stops taking pieces is dropped after a timeout.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/backends/x11/X11Display.h"

namespace qx::detail {

class TX11Clipboard {
 public:
  // Milliseconds of a monotonic clock; the deadlines of transfers run on it.
  using TClock = std::function<int64_t()>;

  // A transfer whose requestor takes no piece for this long is given up.
  static constexpr int kTransferTimeoutMs = 5000;
  // At most this many transfers at once; further large requests are refused.
  static constexpr size_t kMaxTransfers = 64;
  // The largest piece put in one property, and the size from which a text goes
  // in pieces (smaller still when one request of the server carries less).
  static constexpr size_t kMaxPiece = 256 * 1024;
  // The most we accept from another owner.
  static constexpr size_t kMaxReceived = size_t(256) << 20;

  // `window` is a hidden window of the back end that owns the selection and
  // receives answers. Without a clock, CLOCK_MONOTONIC serves.
  TX11Clipboard(TX11Display& display, Window window, TClock clock = {});
  ~TX11Clipboard();
  TX11Clipboard(const TX11Clipboard&) = delete;
  TX11Clipboard& operator=(const TX11Clipboard&) = delete;

  void SetText(const std::string& utf8);
  // The clipboard's text as UTF-8; false when there is none or the owner did
  // not answer within `timeoutMs` (each piece of a large text gets that long;
  // an owner busy serving a large text on a loaded machine may need seconds).
  bool GetText(std::string& utf8, int timeoutMs = 5000);

  // Answers a request for our selection; returns whether the event was one.
  bool HandleRequest(const XSelectionRequestEvent& request);
  // Another client took the selection; returns whether we had held it. Transfers
  // under way finish with the text they started with.
  bool HandleClear(const XSelectionClearEvent& clear);
  // A requestor deleted the property of a transfer: the next piece goes there.
  // Returns whether the event belonged to a transfer.
  bool HandleProperty(const XPropertyEvent& event);
  // Drops the transfers whose requestor let their deadline pass.
  void ExpireTransfers();
  // Milliseconds until the next transfer deadline (0 when one has passed); -1
  // when no transfer runs. The event loop waits no longer than this.
  int NextTimeoutMs() const;

  bool Owned() const { return FOwned; }
  size_t Transfers() const { return FTransfers.size(); }
  void SetClock(TClock clock);

 private:
  struct TTransfer {
    Window Requestor = None;
    Atom Property = None;
    Atom Type = None;
    std::shared_ptr<const std::string> Data;
    size_t Offset = 0;
    int64_t Deadline = 0;
    long SavedMask = 0;  // our event mask on the requestor before the transfer
  };

  Time ServerTime();
  size_t PieceSize() const;
  std::shared_ptr<const std::string> Latin1Text();
  bool StartTransfer(Window requestor, Atom property, Atom type, std::shared_ptr<const std::string> data);
  // Puts the next piece (or the empty end) in place; false when the transfer ended.
  bool SendPiece(TTransfer& transfer);
  void Finish(size_t index);
  // Answers queued requests and piece deletions without waiting.
  void ServeQueued();
  static Bool IsServable(Display*, XEvent* event, XPointer self);
  // Waits for an event of `type` on our window, serving meanwhile.
  bool WaitFor(int type, XEvent& event, int timeoutMs);
  bool Request(Atom target, std::string& data, Atom& type, int timeoutMs);
  bool ReadIncremental(std::string& data, int timeoutMs);

  TX11Display& FDisplay;
  Window FWindow;
  TClock FClock;
  std::shared_ptr<const std::string> FText;
  std::shared_ptr<const std::string> FLatin1;  // made on the first STRING request
  bool FOwned = false;
  Time FOwnedSince = CurrentTime;
  std::vector<TTransfer> FTransfers;
};

// UTF-8 <-> ISO 8859-1 for the STRING target; characters outside Latin-1 become '?'.
std::string Utf8ToLatin1(const std::string& utf8);
std::string Latin1ToUtf8(const std::string& latin1);

}  // namespace qx::detail
