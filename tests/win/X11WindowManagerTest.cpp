// The X11 back end under a real window manager (openbox on a private Xvfb):
// undecorated windows where they were asked to be, interactive moves handed to
// the manager, maximise, iconify and activation with the notices they bring back.
#include <gtest/gtest.h>

#include "platform/win/Messages.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <X11/Xatom.h>

#include <functional>

#include "win/X11Xvfb.h"

namespace qx {
namespace {

// When this path is not executable, every test of the suite is skipped.
constexpr const char* kOpenbox = "/usr/bin/openbox";

HWND Handle(uintptr_t id) { return HandleFromId<HWND>(id); }

// All tests share one Xvfb running openbox for the whole suite. Each test gets a fresh back end
// whose events go to Events, plus Peer, a second connection used to inspect properties and to act
// the way a pager would.
class X11WindowManagerTest : public ::testing::Test {
 protected:
  // Server is always allocated, so TearDownTestSuite can delete it even when the tools are
  // missing. Openbox is spawned only if the server started, and SetUp skips every test before
  // Server is used in that case.
  static void SetUpTestSuite() {
    Server = new test::TXvfb();
    if (test::TXvfb::Program().empty() || access(kOpenbox, X_OK) != 0) return;
    if (Server->Start()) Server->Spawn(kOpenbox, "--sm-disable");
  }
  static void TearDownTestSuite() {
    // Ready is cleared with the server, so a repeated run of the suite waits for its new manager
    // again.
    Ready = false;
    delete Server;
    Server = nullptr;
  }

  void SetUp() override {
    // The skips come before the Running assertion, so a machine without the tools skips instead of
    // failing.
    if (test::TXvfb::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (access(kOpenbox, X_OK) != 0) GTEST_SKIP() << "openbox is not installed";
    ASSERT_TRUE(Server->Running());
    Backend = CreateX11BackendFor(Server->Name().c_str());
    ASSERT_TRUE(Backend);
    Backend->SetEventSink([this](const TBackendEvent& e) { Events.push_back(e); });
    Peer = XOpenDisplay(Server->Name().c_str());
    ASSERT_TRUE(Peer);
    // The manager is up once it announces itself on the root window.
    ASSERT_TRUE(WaitForManager()) << "openbox did not start";
  }

  // The manager is ready once it manages a window: map a probe until it has a WM_STATE.
  bool WaitForManager() {
    // Ready is static: after one test has seen the manager working, later tests skip the probe.
    // Each of up to 20 attempts polls 50 times, 10 ms apart, so the sleeping totals about 10 s.
    if (Ready) return true;
    Window probe = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 0, 0, 10, 10, 0, 0, 0);
    for (int attempt = 0; attempt < 20 && !Ready; ++attempt) {
      XMapWindow(Peer, probe);
      for (int i = 0; i < 50 && !Ready; ++i) {
        XSync(Peer, False);
        Ready = !Property(probe, "WM_STATE").empty();
        if (!Ready) usleep(10000);
      }
      // A map sent while the manager was still starting can be lost: send it again.
      if (!Ready) XUnmapWindow(Peer, probe);
    }
    XDestroyWindow(Peer, probe);
    XSync(Peer, False);
    return Ready;
  }

  void TearDown() override {
    Backend.reset();
    if (Peer) XCloseDisplay(Peer);
  }

  // Reads up to 1024 32-bit items. A missing property, a failed read and any format other than 32
  // all give an empty vector, so callers treat empty as absent.
  std::vector<long> Property(Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> value;
    if (XGetWindowProperty(Peer, window, XInternAtom(Peer, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      if (format == 32) value.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
      XFree(data);
    }
    return value;
  }
  std::vector<long> RootProperty(const char* name) { return Property(DefaultRootWindow(Peer), name); }

  // Up to twenty seconds: a window manager on a busy machine can be slow to answer.
  bool PumpUntil(const std::function<bool()>& done, int rounds = 2000) {
    // The sync first makes the server act on Peer's requests, then the back end gets up to 10 ms
    // for its events.
    for (int i = 0; i < rounds; ++i) {
      XSync(Peer, False);
      Backend->WaitForEvents(10);
      if (done()) return true;
    }
    return false;
  }

  // Scans from the newest event, so a kind that repeats, such as Configured, yields its latest
  // instance; returns nullptr if none arrived.
  const TBackendEvent* Last(TBackendEvent::Kind kind) const {
    for (auto it = Events.rbegin(); it != Events.rend(); ++it)
      if (it->Type == kind) return &*it;
    return nullptr;
  }

  Window Xid(uintptr_t id) const { return Backend->NativeWindow(Handle(id)); }

  // Creates and shows a top-level window and waits until the manager has mapped it.
  void Show(uintptr_t id, TRect bounds, TNativeWindowKind kind = TNativeWindowKind::Normal, bool activate = false) {
    // WS_THICKFRAME with WS_POPUP gives a resizable window without a caption, which the tests
    // expect to stay undecorated.
    TNativeWindowDesc desc;
    desc.Handle = Handle(id);
    desc.Bounds = bounds;
    desc.Style = WS_POPUP | WS_THICKFRAME;
    desc.Kind = kind;
    desc.Title = u"managed";
    Backend->CreateNativeWindow(desc);
    Backend->SetNativeShowState(desc.Handle, TNativeShowState::Normal, activate);
    XWindowAttributes attrs{};
    // Every kind is waited on until it is viewable; only Normal windows also wait for the
    // manager's WM_STATE.
    ASSERT_TRUE(PumpUntil([&] {
      XGetWindowAttributes(Peer, Xid(id), &attrs);
      return attrs.map_state == IsViewable;
    }));
    // A managed window is only ready for requests once the manager has taken it.
    if (kind == TNativeWindowKind::Normal) {
      ASSERT_TRUE(PumpUntil([&] { return !Property(Xid(id), "WM_STATE").empty(); }));
    }
  }

  TPoint ScreenOrigin(Window window) {
    int x = 0, y = 0;
    Window child = None;
    // Translating the window's own origin to the root gives its screen position, even when the
    // manager has reparented it into a frame.
    XTranslateCoordinates(Peer, window, DefaultRootWindow(Peer), 0, 0, &x, &y, &child);
    return {x, y};
  }

  // Sends an EWMH _NET_WM_STATE request to the root, where the substructure masks let the manager
  // receive it. l[0] is the action (0 removes, 1 adds, 2 toggles), l[1] and l[2] are the states,
  // and l[3] = 2 marks a pager as the source.
  void SendNetState(Window window, long action, const char* state1, const char* state2) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(Peer, "_NET_WM_STATE", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = action;
    e.xclient.data.l[1] = long(XInternAtom(Peer, state1, False));
    e.xclient.data.l[2] = state2 ? long(XInternAtom(Peer, state2, False)) : 0;
    e.xclient.data.l[3] = 2;
    XSendEvent(Peer, DefaultRootWindow(Peer), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(Peer, False);
  }

  static test::TXvfb* Server;
  static inline bool Ready = false;
  std::unique_ptr<TX11Backend> Backend;
  std::vector<TBackendEvent> Events;
  Display* Peer = nullptr;
};

test::TXvfb* X11WindowManagerTest::Server = nullptr;

TEST_F(X11WindowManagerTest, UndecoratedWindowSitsWhereItWasAsked) {
  // Zero frame extents show that the manager added no decoration, and the origin matches the
  // requested 120,90.
  Show(1, Bounds(120, 90, 200, 150));
  EXPECT_TRUE(PumpUntil([&] { return ScreenOrigin(Xid(1)) == Point(120, 90); }));
  const std::vector<long> extents = Property(Xid(1), "_NET_FRAME_EXTENTS");
  EXPECT_EQ(extents, (std::vector<long>{0, 0, 0, 0}));
}

TEST_F(X11WindowManagerTest, InteractiveMoveGoesToTheManager) {
  Show(1, Bounds(50, 50, 200, 150));
  Show(2, Bounds(300, 50, 100, 100), TNativeWindowKind::PopupMenu);
  struct TCase {
    uintptr_t Id;
    int HitCode;
    bool Handed;
  };
  // A caption and a resize corner on a managed window are handed to the manager. The client area
  // and anything on a popup menu are not.
  const TCase cases[] = {{1, HTCAPTION, true}, {1, HTBOTTOMRIGHT, true}, {1, HTCLIENT, false}, {2, HTCAPTION, false}};
  for (const TCase& c : cases) {
    EXPECT_EQ(Backend->BeginSystemMoveSize(Handle(c.Id), c.HitCode, Point(60, 60)), c.Handed)
        << "window " << c.Id << " hit " << c.HitCode;
    XUngrabPointer(Peer, CurrentTime);
    XSync(Peer, False);
  }
}

TEST_F(X11WindowManagerTest, MaximiseAndRestoreByTheManagerAreReported) {
  Show(1, Bounds(100, 100, 200, 150));
  Events.clear();
  Backend->SetNativeShowState(Handle(1), TNativeShowState::Maximized, true);
  // The test treats a Configured event 1024 wide as the maximised window on this server.
  ASSERT_TRUE(PumpUntil([&] {
    const TBackendEvent* e = Last(TBackendEvent::Configured);
    return e && e->Bounds.Width() == 1024;
  }));
  // Our own request comes back without a state notice.
  EXPECT_EQ(Last(TBackendEvent::StateChanged), nullptr);

  // The manager (as a pager would ask it) restores the window: that is news.
  SendNetState(Xid(1), 0, "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ");
  ASSERT_TRUE(PumpUntil([&] { return Last(TBackendEvent::StateChanged) != nullptr; }));
  EXPECT_EQ(Last(TBackendEvent::StateChanged)->ShowState, TNativeShowState::Normal);
  ASSERT_TRUE(PumpUntil([&] { return Last(TBackendEvent::Configured)->Bounds.Width() == 200; }));
}

TEST_F(X11WindowManagerTest, IconifiedWindowRestoredByTheManagerIsReported) {
  Show(1, Bounds(100, 100, 200, 150));
  Backend->SetNativeShowState(Handle(1), TNativeShowState::Minimized, false);
  ASSERT_TRUE(PumpUntil([&] {
    const std::vector<long> state = Property(Xid(1), "WM_STATE");
    // In WM_STATE, the first long is the ICCCM state; IconicState means that the manager has
    // iconified the window.
    return !state.empty() && state[0] == IconicState;
  }));
  EXPECT_EQ(Last(TBackendEvent::StateChanged), nullptr);

  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = Xid(1);
  e.xclient.message_type = XInternAtom(Peer, "_NET_ACTIVE_WINDOW", False);
  e.xclient.format = 32;
  // With source 2, this activation request comes as a pager's and should de-iconify the window,
  // reported as a change to Normal.
  e.xclient.data.l[0] = 2;  // a pager asks
  XSendEvent(Peer, DefaultRootWindow(Peer), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
  ASSERT_TRUE(PumpUntil([&] { return Last(TBackendEvent::StateChanged) != nullptr; }));
  EXPECT_EQ(Last(TBackendEvent::StateChanged)->ShowState, TNativeShowState::Normal);
}

TEST_F(X11WindowManagerTest, ActivationGoesThroughTheManager) {
  Show(1, Bounds(10, 10, 100, 100));
  Show(2, Bounds(200, 10, 100, 100));
  Backend->ActivateNative(Handle(1));
  // The first check tests for null, because no FocusIn may have arrived yet.
  ASSERT_TRUE(PumpUntil([&] { return Last(detail::kEventFocusIn) && Last(detail::kEventFocusIn)->Window == Handle(1); }));
  Backend->ActivateNative(Handle(2));
  ASSERT_TRUE(PumpUntil([&] { return Last(detail::kEventFocusIn)->Window == Handle(2); }));
  EXPECT_TRUE(PumpUntil([&] {
    const std::vector<long> active = RootProperty("_NET_ACTIVE_WINDOW");
    return !active.empty() && Window(active[0]) == Xid(2);
  }));
}

TEST_F(X11WindowManagerTest, LayeredFollowerStaysRightBelowItsOwnerWhenTheManagerRaisesOrMapsIt) {
  Show(1, Bounds(100, 100, 200, 150));
  Show(2, Bounds(150, 150, 200, 150));
  TNativeWindowDesc follower;
  follower.Handle = Handle(3);
  follower.Owner = Handle(1);
  // The follower frames its owner with a 10 px margin on every side: 100 - 10 = 90, and 200 + 2 *
  // 10 = 220 wide.
  follower.Bounds = Bounds(90, 90, 220, 170);
  follower.Style = WS_POPUP;
  follower.ExStyle = WS_EX_LAYERED | WS_EX_TOOLWINDOW;
  follower.Kind = TNativeWindowKind::Popup;
  Backend->CreateNativeWindow(follower);
  Backend->SetNativeShowState(follower.Handle, TNativeShowState::Normal, false);

  // Stacking position among the root's children of a window's top-level ancestor.
  auto stackIndex = [&](Window window) {
    // Climbs from the window to the ancestor whose parent is the root, which is the manager's
    // frame if there is one. Its index among the root's children, listed bottom to top, is the
    // stacking position; -1 means a failed query or a window not found.
    Window root = None, parent = None, *children = nullptr;
    unsigned count = 0;
    for (;;) {
      if (!XQueryTree(Peer, window, &root, &parent, &children, &count)) return -1;
      if (children) XFree(children);
      if (parent == root) break;
      window = parent;
    }
    XQueryTree(Peer, root, &root, &parent, &children, &count);
    int index = -1;
    for (unsigned i = 0; i < count; ++i)
      if (children[i] == window) index = int(i);
    if (children) XFree(children);
    return index;
  };
  // Directly below means exactly one place lower in the root's list.
  auto followerRightBelowOwner = [&] { return stackIndex(Xid(3)) == stackIndex(Xid(1)) - 1; };
  auto activate = [&](uintptr_t id) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Xid(id);
    e.xclient.message_type = XInternAtom(Peer, "_NET_ACTIVE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = 2;  // a pager or task bar asks, as a user's pick
    XSendEvent(Peer, DefaultRootWindow(Peer), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(Peer, False);
  };
  activate(2);
  ASSERT_TRUE(PumpUntil([&] { return stackIndex(Xid(2)) > stackIndex(Xid(1)); }));
  activate(1);
  EXPECT_TRUE(PumpUntil([&] { return stackIndex(Xid(1)) > stackIndex(Xid(2)) && followerRightBelowOwner(); }));
  // Withdrawn and mapped again, the owner takes its follower along.
  activate(2);
  ASSERT_TRUE(PumpUntil([&] { return stackIndex(Xid(2)) > stackIndex(Xid(1)); }));
  // The wait ends once WM_STATE is gone or 0, the ICCCM withdrawn state.
  Backend->SetNativeShowState(Handle(1), TNativeShowState::Hidden, false);
  ASSERT_TRUE(PumpUntil([&] {
    // One read: the manager may change the property between two.
    const std::vector<long> state = Property(Xid(1), "WM_STATE");
    return state.empty() || state[0] == 0;
  }));
  Backend->SetNativeShowState(Handle(1), TNativeShowState::Normal, true);
  EXPECT_TRUE(PumpUntil([&] { return stackIndex(Xid(1)) > stackIndex(Xid(2)) && followerRightBelowOwner(); }));
  // The follower is never focused.
  XWMHints* hints = XGetWMHints(Peer, Xid(3));
  ASSERT_TRUE(hints);
  EXPECT_FALSE(hints->input);
  XFree(hints);
}

}  // namespace
}  // namespace qx
