// The X11 clipboard on a private Xvfb: large texts in pieces (INCR) to several
// requestors at once and from another owner.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/win/Clipboard.h"
#include "platform/win/HeadlessDriver.h"
#include "platform/win/WinUser.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <X11/Xatom.h>

#include "win/X11XvfbSuite.h"

namespace qx {
namespace {

// --- X11: large texts

// A text of `bytes` or a little more, with two- and three-byte characters, so
// pieces end inside characters too.
std::string BigText(size_t bytes) {
  std::string text;
  for (int line = 0; text.size() < bytes; ++line)
    text += "line " + std::to_string(line) + " Grüße 确定 ✓ abcdefghijklmnopqrstuvwxyz\n";
  return text;
}

// A requestor of the CLIPBOARD selection on its own connection, stepped by the
// test so several can run at once, or one can stop half-way.
class TRequestor {
 public:
  explicit TRequestor(const std::string& display) : FDpy(XOpenDisplay(display.c_str())) {
    if (!FDpy) return;
    FWindow = XCreateSimpleWindow(FDpy, DefaultRootWindow(FDpy), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(FDpy, FWindow, PropertyChangeMask);
    FProperty = XInternAtom(FDpy, "QX_TEST_PASTE", False);
  }
  ~TRequestor() {
    if (FDpy) XCloseDisplay(FDpy);
  }
  bool Connected() const { return FDpy != nullptr; }

  void Ask(const char* target) {
    XConvertSelection(FDpy, XInternAtom(FDpy, "CLIPBOARD", False), XInternAtom(FDpy, target, False), FProperty,
                      FWindow, CurrentTime);
    XFlush(FDpy);
  }

  // Handles what arrived: the answer, then each piece of an INCR transfer.
  void Step() {
    XSync(FDpy, False);
    XEvent event;
    while (!Done && XPending(FDpy)) {
      XNextEvent(FDpy, &event);
      if (event.type == SelectionNotify) {
        if (event.xselection.property == None) {
          Done = Failed = true;
          continue;
        }
        Atom type = None;
        const std::string value = Take(type);
        if (type == XInternAtom(FDpy, "INCR", False)) {
          Incremental = true;  // taking the announcement asked for the first piece
        } else {
          Data = value;
          Done = true;
        }
      } else if (event.type == PropertyNotify && Incremental && event.xproperty.atom == FProperty &&
                 event.xproperty.state == PropertyNewValue) {
        Atom type = None;
        const std::string piece = Take(type);
        if (piece.empty()) {
          Done = true;
        } else {
          Data += piece;
          ++Pieces;
        }
      }
    }
  }

  std::string Data;
  bool Incremental = false;
  bool Done = false;
  bool Failed = false;
  int Pieces = 0;

 private:
  // Reads and deletes the property.
  std::string Take(Atom& type) {
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* bytes = nullptr;
    std::string value;
    if (XGetWindowProperty(FDpy, FWindow, FProperty, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count,
                           &after, &bytes) == Success &&
        bytes) {
      if (format == 8) value.assign(reinterpret_cast<char*>(bytes), count);
      XFree(bytes);
    }
    return value;
  }

  Display* FDpy = nullptr;
  Window FWindow = None;
  Atom FProperty = None;
};

class X11ClipboardTest : public test::TXvfbSuite {
 protected:
  void SetUp() override {
    test::TXvfbSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Backend = CreateX11BackendFor(Server->Name().c_str());
    ASSERT_TRUE(Backend);
    Backend->Clipboard().SetClock([this] { return Now; });
  }

  std::unique_ptr<TX11Backend> Backend;
  int64_t Now = 1000;  // the clock of transfer deadlines, moved by the tests
};

TEST_F(X11ClipboardTest, LargeTextGoesInPiecesToSeveralRequestorsAtOnce) {
  const std::string text = BigText(1200 * 1024);
  Backend->SetClipboardText(FromUtf8(text));

  // Three requestors ask at once; the third never takes its announcement.
  TRequestor utf8(Server->Name()), latin1(Server->Name()), stuck(Server->Name());
  ASSERT_TRUE(utf8.Connected() && latin1.Connected() && stuck.Connected());
  utf8.Ask("UTF8_STRING");
  latin1.Ask("STRING");
  stuck.Ask("UTF8_STRING");
  size_t most = 0;
  for (int round = 0; round < 2000 && !(utf8.Done && latin1.Done); ++round) {
    Backend->WaitForEvents(2);
    most = std::max(most, Backend->Clipboard().Transfers());
    utf8.Step();
    latin1.Step();
  }
  ASSERT_TRUE(utf8.Done && latin1.Done);
  EXPECT_FALSE(utf8.Failed || latin1.Failed);
  EXPECT_EQ(most, 3u);
  EXPECT_TRUE(utf8.Incremental);
  EXPECT_GE(utf8.Pieces, int(text.size() / detail::TX11Clipboard::kMaxPiece));
  EXPECT_TRUE(utf8.Data == text) << utf8.Data.size() << " of " << text.size() << " bytes";
  EXPECT_TRUE(latin1.Data == detail::Utf8ToLatin1(text)) << latin1.Data.size() << " bytes";

  // The one that stopped holds a transfer until its deadline passes, and holds
  // up nobody meanwhile; then it is given up.
  EXPECT_EQ(Backend->Clipboard().Transfers(), 1u);
  EXPECT_EQ(Backend->Clipboard().NextTimeoutMs(), detail::TX11Clipboard::kTransferTimeoutMs);
  Now += detail::TX11Clipboard::kTransferTimeoutMs;
  Backend->WaitForEvents(0);
  EXPECT_EQ(Backend->Clipboard().Transfers(), 0u);
  EXPECT_EQ(Backend->Clipboard().NextTimeoutMs(), -1);

  // A small text still goes at once.
  Backend->SetClipboardText(u"small");
  TRequestor small(Server->Name());
  small.Ask("UTF8_STRING");
  for (int round = 0; round < 500 && !small.Done; ++round) {
    Backend->WaitForEvents(2);
    small.Step();
  }
  EXPECT_FALSE(small.Incremental);
  EXPECT_EQ(small.Data, "small");
}

TEST_F(X11ClipboardTest, LargeTextFromAnotherOwnerIsReadInPieces) {
  const std::string text = BigText(700 * 1024);
  std::unique_ptr<TX11Backend> owner = CreateX11BackendFor(Server->Name().c_str());
  ASSERT_TRUE(owner);
  owner->SetClipboardText(FromUtf8(text));
  std::atomic<bool> stop{false};
  std::thread serving([&] {
    while (!stop) owner->WaitForEvents(5);
  });
  String pasted;
  const bool ok = Backend->GetClipboardText(pasted);
  stop = true;
  serving.join();
  ASSERT_TRUE(ok);
  EXPECT_TRUE(ToUtf8(pasted) == text) << ToUtf8(pasted).size() << " of " << text.size() << " bytes";
  EXPECT_EQ(owner->Clipboard().Transfers(), 0u);
}

}  // namespace
}  // namespace qx
