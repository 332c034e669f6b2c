// XDND on a private Xvfb: a drag source on its own connection drags files onto a
// window of the back end. The back end turns the drag into DragEnter, DragOver,
// DragLeave and FilesDropped, and passes the window system's answers back to the
// source as XdndStatus and XdndFinished. Also the text/uri-list reading.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win/DragDrop.h"
#include "platform/win/WinUser.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <X11/Xatom.h>

#include "win/X11XvfbSuite.h"

namespace qx {
namespace {

// A drag source on its own connection: owns XdndSelection, serves a text/uri-list
// and sends the XDND client messages it is told to.
class TSource {
 public:
  // Opens a connection of its own; if that fails, FDpy stays null, Connected() is false and no
  // other member may be used. Claiming XdndSelection makes this window the owner that the back
  // end's conversion requests reach, and the flush sends the claim out before any XDND message
  // follows.
  explicit TSource(const std::string& display) : FDpy(XOpenDisplay(display.c_str())) {
    if (!FDpy) return;
    FWindow = XCreateSimpleWindow(FDpy, DefaultRootWindow(FDpy), 0, 0, 1, 1, 0, 0, 0);
    FSelection = Atom("XdndSelection");
    XSetSelectionOwner(FDpy, FSelection, FWindow, CurrentTime);
    XFlush(FDpy);
  }
  ~TSource() {
    if (FDpy) XCloseDisplay(FDpy);
  }
  bool Connected() const { return FDpy != nullptr; }
  ::Atom Atom(const char* name) { return XInternAtom(FDpy, name, False); }

  // Builds a 32-bit ClientMessage in the XDND layout: l[0] is always this source's window and l[1]
  // to l[4] depend on the message. With an empty event mask, XSendEvent delivers it only to the
  // client that created the target window, and the flush sends it at once.
  void Send(Window target, const char* type, long l1 = 0, long l2 = 0, long l3 = 0, long l4 = 0) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = target;
    e.xclient.message_type = Atom(type);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(FWindow);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    XSendEvent(FDpy, target, False, NoEventMask, &e);
    XFlush(FDpy);
  }
  // Under XDND the high byte of l[1] carries the protocol version, 5 here, the same value the back
  // end announces in XdndAware. l[2] names the one offered type, so every drag from this source
  // offers exactly one type.
  void Enter(Window target, const char* type) { Send(target, "XdndEnter", long(5) << 24, long(Atom(type))); }
  // Packs the root position into l[2] with x in the upper 16 bits and y in the lower: (60, 70)
  // becomes 60 << 16 | 70 = 3932230. l[3] is the time and l[4] is the proposed action atom.
  void Position(Window target, int x, int y, const char* action = "XdndActionCopy") {
    Send(target, "XdndPosition", 0, (long(x) << 16) | y, CurrentTime, long(Atom(action)));
  }

  // Serves selection requests and collects the XDND answers.
  void Step() {
    // The sync makes sure that events already sent to this connection have arrived before the loop
    // drains them.
    XSync(FDpy, False);
    while (XPending(FDpy)) {
      XEvent e;
      XNextEvent(FDpy, &e);
      // The reply echoes the request. Its property stays None from the zeroed event unless the
      // target is text/uri-list, which tells the requestor that other targets are refused.
      if (e.type == SelectionRequest) {
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = r.requestor;
        reply.xselection.selection = r.selection;
        reply.xselection.target = r.target;
        reply.xselection.time = r.time;
        if (r.target == Atom("text/uri-list")) {
          // The list is stored as 8-bit data of the asked target on the requestor's window.
          // Requests counts only these served conversions, so tests can see how often the list was
          // fetched.
          XChangeProperty(FDpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(UriList.data()), int(UriList.size()));
          reply.xselection.property = r.property;
          ++Requests;
        }
        XSendEvent(FDpy, r.requestor, False, NoEventMask, &reply);
        XFlush(FDpy);
      } else if (e.type == ClientMessage) {
        Answers.push_back(e.xclient);
      }
    }
  }

  // The text served for text/uri-list. It must be set before the position that makes the back end
  // fetch it.
  std::string UriList;
  int Requests = 0;
  std::vector<XClientMessageEvent> Answers;

 private:
  Display* FDpy = nullptr;
  Window FWindow = None;
  ::Atom FSelection = None;
};

// Every test gets a back end on the suite's server with one shown, unactivated popup of id 7 at
// 40,30, sized 200x150, plus a TSource on a second connection. All back-end events are appended to
// Events.
class X11DropTest : public test::TXvfbSuite {
 protected:
  void SetUp() override {
    test::TXvfbSuite::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Backend = CreateX11BackendFor(Server->Name().c_str());
    ASSERT_TRUE(Backend);
    Backend->SetEventSink([this](const TBackendEvent& e) { Events.push_back(e); });
    TNativeWindowDesc d;
    d.Handle = HandleFromId<HWND>(7);
    d.Bounds = Bounds(40, 30, 200, 150);
    d.Style = WS_POPUP;
    d.Title = u"Qx drop window";
    d.ClassName = u"TQxTestForm";
    Backend->CreateNativeWindow(d);
    Backend->SetNativeShowState(d.Handle, TNativeShowState::Normal, false);
    Target = Backend->NativeWindow(d.Handle);
    Source = std::make_unique<TSource>(Server->Name());
    ASSERT_TRUE(Source->Connected());
  }
  void TearDown() override {
    Source.reset();
    Backend.reset();
  }
  // Steps source and back end until `done` holds (a few seconds at most).
  bool PumpUntil(const std::function<bool()>& done) {
    // Each round lets the source serve and collect, gives the back end up to 5 ms, then steps the
    // source again so it also reads replies sent in that wait. The 1000 rounds put an upper bound
    // on the wait.
    for (int i = 0; i < 1000; ++i) {
      Source->Step();
      Backend->WaitForEvents(5);
      Source->Step();
      if (done()) return true;
    }
    return false;
  }
  // Keeps only the four drag kinds, so other window events do not shift the indices that tests
  // use.
  std::vector<TBackendEvent> Drags() const {
    std::vector<TBackendEvent> out;
    for (const auto& e : Events)
      if (e.Type == TBackendEvent::DragEnter || e.Type == TBackendEvent::DragOver ||
          e.Type == TBackendEvent::DragLeave || e.Type == TBackendEvent::FilesDropped)
        out.push_back(e);
    return out;
  }
  size_t AnswersOf(const char* type) {
    size_t n = 0;
    for (const auto& a : Source->Answers)
      if (a.message_type == Source->Atom(type)) ++n;
    return n;
  }
  // Calling this with no answers collected is undefined, so callers only use it after PumpUntil
  // has seen one.
  const XClientMessageEvent& LastAnswer() { return Source->Answers.back(); }

  std::unique_ptr<TX11Backend> Backend;
  std::unique_ptr<TSource> Source;
  std::vector<TBackendEvent> Events;
  Window Target = None;
};

TEST_F(X11DropTest, OurWindowsAnnounceTheProtocolVersion) {
  Display* dpy = Backend->XDisplay();
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // A 32-bit property comes back as longs; the first must be 5, the version that TSource::Enter
  // also sends.
  ASSERT_EQ(XGetWindowProperty(dpy, Target, XInternAtom(dpy, "XdndAware", False), 0, 1, False, XA_ATOM, &type,
                               &format, &count, &after, &data),
            Success);
  ASSERT_TRUE(data);
  EXPECT_EQ(*reinterpret_cast<long*>(data), 5);
  XFree(data);
}

TEST_F(X11DropTest, AFileDragEntersMovesAndDropsWithTheAnswersTheSourceExpects) {
  // Only the two file URIs, one with an empty host and one with localhost, should come out as
  // decoded paths; the http entry must be left out.
  Source->UriList = "file:///tmp/a%20b.txt\r\nfile://localhost/home/%E7%94%A8/c.png\r\nhttp://example.com/x\r\n";
  Source->Enter(Target, "text/uri-list");
  Source->Position(Target, 60, 70, "XdndActionMove");
  // Enter alone produces no drag event: the first one waits for the position, and the list is
  // fetched then.
  ASSERT_TRUE(PumpUntil([&] { return !Drags().empty(); }));
  // The list was fetched once, at the first position.
  auto drags = Drags();
  ASSERT_EQ(drags.size(), 1u);
  EXPECT_EQ(drags[0].Type, TBackendEvent::DragEnter);
  EXPECT_EQ(drags[0].Window, HandleFromId<HWND>(7));
  EXPECT_EQ(drags[0].Point, (TPoint{60, 70}));
  EXPECT_EQ(drags[0].Files, (std::vector<String>{u"/tmp/a b.txt", u"/home/用/c.png"}));
  // The proposed XdndActionMove comes through as DROPEFFECT_MOVE.
  EXPECT_EQ(drags[0].Effects, DROPEFFECT_MOVE);
  EXPECT_EQ(Source->Requests, 1);
  EXPECT_EQ(AnswersOf("XdndStatus"), 0u);  // the status waits for the window system's answer

  // Accept as copy, refuse the next move: each status says so with its action.
  Backend->DragStatus(HandleFromId<HWND>(7), DROPEFFECT_COPY);
  // In XdndStatus, l[0] is the target window, bit 0 of l[1] is the accept flag and l[4] is the
  // accepted action.
  ASSERT_TRUE(PumpUntil([&] { return AnswersOf("XdndStatus") == 1; }));
  EXPECT_EQ(LastAnswer().data.l[0], long(Target));
  EXPECT_EQ(LastAnswer().data.l[1] & 1, 1);
  EXPECT_EQ(Atom(LastAnswer().data.l[4]), Source->Atom("XdndActionCopy"));
  // A further position uses the default copy action and yields DragOver, not a second DragEnter.
  Source->Position(Target, 62, 71);
  ASSERT_TRUE(PumpUntil([&] { return Drags().size() == 2; }));
  EXPECT_EQ(Drags()[1].Type, TBackendEvent::DragOver);
  EXPECT_EQ(Drags()[1].Point, (TPoint{62, 71}));
  // A refusal clears the accept bit and sends None as the action.
  Backend->DragStatus(HandleFromId<HWND>(7), DROPEFFECT_NONE);
  ASSERT_TRUE(PumpUntil([&] { return AnswersOf("XdndStatus") == 2; }));
  EXPECT_EQ(LastAnswer().data.l[1] & 1, 0);
  EXPECT_EQ(Atom(LastAnswer().data.l[4]), Atom(None));

  // The drop: the files, then XdndFinished once the window system has taken them.
  Source->Send(Target, "XdndDrop", 0, CurrentTime);
  // The drop reports FilesDropped, but XdndFinished is held back until DropFinished is called.
  ASSERT_TRUE(PumpUntil([&] { return Drags().size() == 3; }));
  EXPECT_EQ(Drags()[2].Type, TBackendEvent::FilesDropped);
  EXPECT_EQ(Drags()[2].Files.size(), 2u);
  EXPECT_EQ(AnswersOf("XdndFinished"), 0u);
  Backend->DropFinished(HandleFromId<HWND>(7), DROPEFFECT_COPY);
  ASSERT_TRUE(PumpUntil([&] { return AnswersOf("XdndFinished") == 1; }));
  // In XdndFinished, bit 0 of l[1] is success and l[2] is the action performed. After it is sent,
  // the drop target no longer holds a source.
  EXPECT_EQ(LastAnswer().data.l[1] & 1, 1);
  EXPECT_EQ(Atom(LastAnswer().data.l[2]), Source->Atom("XdndActionCopy"));
  EXPECT_EQ(Backend->DropTarget().Source(), Window(None));
}

// One refused drag: a label for the trace, the single offered type, and the list the source would
// serve.
struct TRefuseCase {
  const char* Name;
  const char* Type;
  const char* List;
};

TEST_F(X11DropTest, DragsWithoutLocalFilesAreRefusedWithoutTroublingTheWindowSystem) {
  // No offered list, no local file, and an undecodable escape each yield a refusing status and a
  // refusing finish with no drag event. So the back end answers these drags itself instead of
  // waiting for DragStatus or DropFinished.
  const TRefuseCase cases[] = {
      {"no uri list offered", "text/plain", ""},
      {"only remote files", "text/uri-list", "file://elsewhere.example/tmp/a\r\nhttp://x/y\r\n"},
      {"a broken escape", "text/uri-list", "file:///tmp/%zz\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Events and answers are reset so every case counts from zero; the source keeps owning
    // XdndSelection from case to case.
    Events.clear();
    Source->Answers.clear();
    Source->UriList = c.List;
    Source->Enter(Target, c.Type);
    Source->Position(Target, 50, 50);
    ASSERT_TRUE(PumpUntil([&] { return AnswersOf("XdndStatus") == 1; }));
    EXPECT_EQ(LastAnswer().data.l[1] & 1, 0);
    Source->Send(Target, "XdndDrop", 0, CurrentTime);
    ASSERT_TRUE(PumpUntil([&] { return AnswersOf("XdndFinished") == 1; }));
    EXPECT_EQ(LastAnswer().data.l[1] & 1, 0);
    EXPECT_TRUE(Drags().empty());
  }
}

TEST_F(X11DropTest, ALeaveAfterTheEnterReachesTheWindowSystem) {
  Source->UriList = "file:///tmp/x\r\n";
  Source->Enter(Target, "text/uri-list");
  Source->Position(Target, 50, 50);
  ASSERT_TRUE(PumpUntil([&] { return Drags().size() == 1; }));
  Source->Send(Target, "XdndLeave");
  ASSERT_TRUE(PumpUntil([&] { return Drags().size() == 2; }));
  EXPECT_EQ(Drags()[1].Type, TBackendEvent::DragLeave);
  EXPECT_EQ(Backend->DropTarget().Source(), Window(None));
  // A late answer to the abandoned drag goes nowhere.
  Backend->DragStatus(HandleFromId<HWND>(7), DROPEFFECT_COPY);
  Source->Step();
  EXPECT_EQ(AnswersOf("XdndStatus"), 0u);
}

TEST(X11UriListTest, OnlyLocalFilesPercentDecoded) {
  const auto files = detail::ParseUriList(
      "# comment\r\nfile:///a/b%20c\r\nfile://host1/x\r\nfile://me/y\r\nfile://localhost/z%2F1\nfile:///nul%00x\n"
      "ftp://me/q\n",
      "me");
  EXPECT_EQ(files, (std::vector<std::string>{"/a/b c", "/y", "/z/1"}));
}

}  // namespace
}  // namespace qx
