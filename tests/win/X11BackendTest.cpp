// The X11 back end against a private Xvfb: windows and their properties,
// presenting and reading pixels back, shapes, layered windows with and without
// a compositor, input events, focus, the clipboard, file drops and monitors.
#include <gtest/gtest.h>

#include "platform/win/Messages.h"
#include "platform/win/backends/x11/X11Backend.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/shape.h>
#include <X11/keysym.h>

#include <atomic>
#include <functional>
#include <thread>

#include "platform/win/backends/x11/X11Keys.h"
#include "platform/win/backends/x11/X11Monitors.h"
#include "win/X11XvfbSuite.h"

namespace qx {
namespace {

// Turns a small test id into the HWND the back end keys its windows by, so tests can name windows
// 1, 2, 10 and so on, and Xid() can ask for the X window behind the same id.
HWND Handle(uintptr_t id) { return HandleFromId<HWND>(id); }

// Builds the description every test makes windows from: WS_POPUP style, the given kind and
// extended style, a title made from the id, and a fixed class name that
// WindowPropertiesFollowTheDescription reads back as WM_CLASS. Callers change Style, Owner or
// Title on the returned copy before handing it to the back end.
TNativeWindowDesc Desc(uintptr_t id, TRect bounds, TNativeWindowKind kind = TNativeWindowKind::Normal,
                       DWORD exStyle = 0) {
  TNativeWindowDesc d;
  d.Handle = Handle(id);
  d.Bounds = bounds;
  d.Style = WS_POPUP;
  d.ExStyle = exStyle;
  d.Kind = kind;
  // For id 1 the title is "Qx window 1". Tests that check _NET_WM_NAME set their own title
  // instead.
  d.Title = U8("Qx window ") + FromUtf8(std::to_string(id));
  d.ClassName = u"TQxTestForm";
  return d;
}

// Each test holds two connections to the same private server. Backend is the one under test, and
// its events are appended to Events. Peer is a plain Xlib connection that reads what the back end
// asked of the server and plays another program, a window manager or a drag source. The two
// connections' requests are not ordered against each other, so helpers sync the back end's display
// before Peer reads.
class X11BackendTest : public test::TXvfbSuite {
 protected:
  void SetUp() override {
    test::TXvfbSuite::SetUp();
    // When the base suite skipped or failed, Backend stays null, and gtest does not run the test
    // body after a skip or fatal failure in SetUp.
    if (IsSkipped() || HasFatalFailure()) return;
    Backend = CreateX11BackendFor(Server->Name().c_str());
    ASSERT_TRUE(Backend);
    // The sink only appends. Tests clear Events before the step they check, then search it with
    // FindEvent.
    Backend->SetEventSink([this](const TBackendEvent& e) { Events.push_back(e); });
    // Peer opens the same server name as the back end, so atoms and window ids are shared between
    // the two.
    Peer = XOpenDisplay(Server->Name().c_str());
    ASSERT_TRUE(Peer);
  }

  void TearDown() override {
    // The back end is released first. Peer is closed only if SetUp got as far as opening it.
    Backend.reset();
    if (Peer) XCloseDisplay(Peer);
  }

  // Pumps the back end until `done` holds, at most `rounds` short waits.
  // Up to twenty seconds: the server or a peer on a busy machine can be slow to answer.
  bool PumpUntil(const std::function<bool()>& done, int rounds = 2000) {
    // Each round flushes Peer's requests to the server, waits up to 10 ms for back-end events,
    // then tests the condition. The default 2000 rounds give the twenty seconds named above as the
    // worst case, and the loop returns as soon as done() holds. False means it never held, and
    // callers ASSERT on that.
    for (int i = 0; i < rounds; ++i) {
      XSync(Peer, False);
      Backend->WaitForEvents(10);
      if (done()) return true;
    }
    return false;
  }
  // Runs a fixed number of 5 ms rounds and checks no condition. Tests use it to let settle the
  // events that may arrive before they assert that something did not happen.
  void Pump(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
      XSync(Peer, False);
      Backend->WaitForEvents(5);
    }
  }

  // Returns the earliest event of that kind in arrival order. The pointer is into Events, so
  // clearing or appending to Events invalidates it.
  const TBackendEvent* FindEvent(TBackendEvent::Kind kind) const {
    for (const TBackendEvent& e : Events)
      if (e.Type == kind) return &e;
    return nullptr;
  }
  bool HasEvent(TBackendEvent::Kind kind) const { return FindEvent(kind) != nullptr; }

  // The back end can make a window anew (see AWindowLayeredAfterItWasMadeKeepsItsXWindow). That is
  // why tests call Xid again instead of caching it, except where they keep a copy to check that it
  // did not change.
  Window Xid(uintptr_t id) const { return Backend->NativeWindow(Handle(id)); }

  // Mapping is asynchronous, so after asking the back end to show the window this polls through
  // Peer until the server reports it viewable. Only then do pixel reads and expose checks mean
  // anything.
  void ShowAndWait(uintptr_t id) {
    Backend->SetNativeShowState(Handle(id), TNativeShowState::Normal, false);
    XWindowAttributes attrs{};
    ASSERT_TRUE(PumpUntil([&] {
      XGetWindowAttributes(Peer, Xid(id), &attrs);
      return attrs.map_state == IsViewable;
    }));
  }

  // Both connections are synced so the back end's drawing requests are processed before Peer reads
  // a single pixel in the window's own visual format. When XGetImage fails, a fixed constant is
  // returned instead of a pixel, so the caller's comparison fails rather than crashing. Tests mask
  // the result with 0xFFFFFF for 24-bit windows and compare the whole value for 32-bit ARGB ones.
  uint32_t PixelAt(Window window, int x, int y) {
    XSync(Backend->XDisplay(), False);  // our drawing is done before the peer looks
    XSync(Peer, False);
    XImage* image = XGetImage(Peer, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0xDEADBEEF;
    const uint32_t value = uint32_t(XGetPixel(image, 0, 0));
    XDestroyImage(image);
    return value;
  }

  // Reads the property in any type. The byte length is the item count times format/8, so an 8-bit
  // UTF8_STRING gives count bytes. An absent property or a failed read gives an empty string.
  std::string StringProperty(Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(Peer, window, XInternAtom(Peer, name, False), 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      value.assign(reinterpret_cast<char*>(data), count * size_t(format / 8));
      XFree(data);
    }
    return value;
  }

  // Format-32 data comes from Xlib as an array of long, so the pointer range covers count items.
  // Any other format, an absent property or a failed read leaves the vector empty, and tests treat
  // empty as "not set". Backend may be null, so the sync is guarded.
  std::vector<long> LongProperty(Window window, const char* name) {
    if (Backend) XSync(Backend->XDisplay(), False);  // what the back end asked has reached the server
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> value;
    if (XGetWindowProperty(Peer, window, XInternAtom(Peer, name, False), 0, 4096, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
      if (format == 32) value.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
      XFree(data);
    }
    return value;
  }

  // Atoms are server-wide, so interning the name on Peer yields the same value the back end wrote
  // into the list.
  bool HasAtom(const std::vector<long>& list, const char* name) {
    const long atom = long(XInternAtom(Peer, name, False));
    return std::find(list.begin(), list.end(), atom) != list.end();
  }

  // Sends a synthetic event to one of our windows as the server would deliver it.
  void SendToWindow(Window window, XEvent& event, long mask) {
    // With propagate False, the event goes to clients that selected the mask on the window. With
    // NoEventMask it goes to the client that created the window, which is how the ClientMessages
    // below reach the back end. The event arrives flagged as sent.
    XSendEvent(Peer, window, False, mask, &event);
    XSync(Peer, False);
  }

  std::unique_ptr<TX11Backend> Backend;
  std::vector<TBackendEvent> Events;
  Display* Peer = nullptr;
};

// The test expects no server to answer at this display name, and the factory to return null in
// that case.
TEST(X11BackendOpen, ReturnsNullWhenNoDisplayCanBeOpened) {
  EXPECT_EQ(CreateX11BackendFor(":4999"), nullptr);
}

// As the table shows, a lower-case letter gives the upper-case virtual key. A shifted symbol such
// as percent gives its key's digit. Both Shift keysyms give the generic VK_SHIFT, and keypad Enter
// shares VK_RETURN. A keysym with no mapping, here a Cyrillic letter, gives 0.
TEST(X11Keys, KeySymsMapToVirtualKeys) {
  struct TCase {
    KeySym Sym;
    unsigned Vk;
  };
  const TCase cases[] = {
      {XK_a, 'A'}, {XK_Z, 'Z'}, {XK_5, '5'}, {XK_percent, '5'}, {XK_F1, VK_F1}, {XK_F24, VK_F24},
      {XK_Left, VK_LEFT}, {XK_Home, VK_HOME}, {XK_Prior, VK_PRIOR}, {XK_Next, VK_NEXT}, {XK_Insert, VK_INSERT},
      {XK_Delete, VK_DELETE}, {XK_BackSpace, VK_BACK}, {XK_Tab, VK_TAB}, {XK_ISO_Left_Tab, VK_TAB},
      {XK_Return, VK_RETURN}, {XK_Escape, VK_ESCAPE}, {XK_space, VK_SPACE}, {XK_Shift_L, VK_SHIFT},
      {XK_Shift_R, VK_SHIFT}, {XK_Control_R, VK_CONTROL}, {XK_Alt_L, VK_MENU}, {XK_semicolon, VK_OEM_1},
      {XK_plus, VK_OEM_PLUS}, {XK_comma, VK_OEM_COMMA}, {XK_minus, VK_OEM_MINUS}, {XK_period, VK_OEM_PERIOD},
      {XK_slash, VK_OEM_2}, {XK_grave, VK_OEM_3}, {XK_bracketleft, VK_OEM_4}, {XK_backslash, VK_OEM_5},
      {XK_bracketright, VK_OEM_6}, {XK_apostrophe, VK_OEM_7}, {XK_KP_7, VK_NUMPAD7}, {XK_KP_Add, VK_ADD},
      {XK_KP_Enter, VK_RETURN}, {XK_Cyrillic_a, 0},
  };
  // The keysym number is printed on failure, because the table has many rows.
  for (const TCase& c : cases) EXPECT_EQ(detail::VirtualKeyFromKeySym(c.Sym), c.Vk) << "keysym " << c.Sym;
}

TEST(X11Keys, KeypadFollowsNumLockAndLayoutsFallBackToKeyPositions) {
  // evdev 79 (keypad 1) + 8: with Num Lock the state keysym is KP_1, without it KP_End.
  EXPECT_EQ(detail::VirtualKeyForKey(87, XK_KP_End, XK_KP_1), VK_NUMPAD1);
  // The same keypad key with the navigation keysym in both places gives the navigation key, not
  // the digit.
  EXPECT_EQ(detail::VirtualKeyForKey(87, XK_KP_End, XK_KP_End), VK_END);
  // A Cyrillic layout: the key in the position of Q is still 'Q'.
  EXPECT_EQ(detail::VirtualKeyForKey(16 + 8, XK_Cyrillic_shorti, XK_Cyrillic_shorti), unsigned('Q'));
  // The ISO key between left Shift and Z.
  EXPECT_EQ(detail::VirtualKeyForKey(86 + 8, XK_less, XK_less), VK_OEM_102);
  // Scan codes: classic set 1, extended keys flagged.
  EXPECT_EQ(detail::ScanCodeFromKeyCode(30 + 8), 30u);
  // X keycodes here are evdev codes plus 8. A set-1 key gives its code back (30 + 8 gives 30), and
  // an extended key gets kX11ExtendedScanCode added by OR.
  EXPECT_EQ(detail::ScanCodeFromKeyCode(97 + 8), 0x1Du | detail::kX11ExtendedScanCode);
  // A keycode below the offset of 8 has no scan code and gives 0.
  EXPECT_EQ(detail::ScanCodeFromKeyCode(3), 0u);
}

// The text is UTF-8. A Latin-1 keysym becomes two bytes, and a keysym of the form 0x01000000 |
// code point becomes that code point. Keypad digits type their digit, and keys with no character
// give an empty string.
TEST(X11Keys, KeySymText) {
  EXPECT_EQ(detail::TextFromKeySym(XK_a), "a");
  EXPECT_EQ(detail::TextFromKeySym(XK_eacute), "\xC3\xA9");
  EXPECT_EQ(detail::TextFromKeySym(0x01000000 | 0x786E), "\xE7\xA1\xAE");  // 确
  EXPECT_EQ(detail::TextFromKeySym(XK_KP_5), "5");
  EXPECT_EQ(detail::TextFromKeySym(XK_Left), "");
  EXPECT_EQ(detail::TextFromKeySym(0x0100D800), "");  // a lone surrogate types nothing
}

// Traced through the list, the '#' line is skipped and both CRLF and LF end a line, and so does
// the end of the string. Only file URIs with an empty host, localhost or the given host name
// survive, and they are percent-decoded. The entry for another host, the http one, the malformed
// escape and the one decoding to a NUL byte are dropped, so eight lines give four paths.
TEST(X11Drop, UriListGivesLocalPathsOnly) {
  const std::string list =
      "# comment\r\n"
      "file:///tmp/a%20b.txt\r\n"
      "file://localhost/home/u/%E7%A1%AE.png\r\n"
      "file://thishost/x\r\n"
      "file://otherhost/etc/passwd\r\n"
      "http://example.invalid/file\r\n"
      "file:///bad%2\r\n"
      "file:///nul%00byte\n"
      "file:///last";
  // The second argument is the host name accepted as local, next to localhost and the empty host.
  const std::vector<std::string> files = detail::ParseUriList(list, "thishost");
  EXPECT_EQ(files, (std::vector<std::string>{"/tmp/a b.txt", "/home/u/\xE7\xA1\xAE.png", "/x", "/last"}));
}

TEST_F(X11BackendTest, WindowPropertiesFollowTheDescription) {
  Backend->CreateNativeWindow(Desc(1, Bounds(10, 20, 200, 100)));
  TNativeWindowDesc owned = Desc(2, Bounds(30, 40, 120, 80), TNativeWindowKind::Dialog, WS_EX_TOPMOST);
  owned.Owner = Handle(1);
  owned.Title = U8("确定 – dialog");
  Backend->CreateNativeWindow(owned);
  // Syncs the back end's display so its property writes are on the server before Peer reads them.
  XSync(Backend->XDisplay(), False);

  EXPECT_EQ(StringProperty(Xid(2), "_NET_WM_NAME"), "确定 – dialog");
  // _NET_WM_PID holds this process's id as a single 32-bit item.
  EXPECT_EQ(LongProperty(Xid(1), "_NET_WM_PID"), std::vector<long>{long(getpid())});
  XClassHint hint{};
  ASSERT_TRUE(XGetClassHint(Peer, Xid(1), &hint));
  EXPECT_STREQ(hint.res_class, "TQxTestForm");
  // XGetClassHint allocates both strings, so both are freed even though only the class is checked.
  XFree(hint.res_name);
  XFree(hint.res_class);
  Window transientFor = None;
  ASSERT_TRUE(XGetTransientForHint(Peer, Xid(2), &transientFor));
  EXPECT_EQ(transientFor, Xid(1));
  // The Dialog kind becomes the dialog window type. WS_EX_TOPMOST becomes _NET_WM_STATE_ABOVE, and
  // being owned adds SKIP_TASKBAR, which the unowned window 1 lacks.
  EXPECT_TRUE(HasAtom(LongProperty(Xid(2), "_NET_WM_WINDOW_TYPE"), "_NET_WM_WINDOW_TYPE_DIALOG"));
  const std::vector<long> state = LongProperty(Xid(2), "_NET_WM_STATE");
  EXPECT_TRUE(HasAtom(state, "_NET_WM_STATE_ABOVE"));
  EXPECT_TRUE(HasAtom(state, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_FALSE(HasAtom(LongProperty(Xid(1), "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"));
  // The library draws its own frame: no decorations asked of the window manager.
  const std::vector<long> motif = LongProperty(Xid(1), "_MOTIF_WM_HINTS");
  // _MOTIF_WM_HINTS is five longs: flags, functions, decorations, input mode and status. Index 2
  // being zero asks for no decorations.
  ASSERT_EQ(motif.size(), 5u);
  EXPECT_EQ(motif[2], 0);
  // Without WM_DELETE_WINDOW in WM_PROTOCOLS the window manager would not send the close message
  // that WindowManagerNoticesBecomeEvents turns into CloseRequest.
  EXPECT_TRUE(HasAtom(LongProperty(Xid(1), "WM_PROTOCOLS"), "WM_DELETE_WINDOW"));

  owned.Title = u"renamed";
  // An update rewrites the title on the existing X window. Xid(2) is the same window that was read
  // above.
  Backend->UpdateNativeWindow(owned);
  XSync(Backend->XDisplay(), False);
  EXPECT_EQ(StringProperty(Xid(2), "_NET_WM_NAME"), "renamed");
}

TEST_F(X11BackendTest, OwnedWindowsTaskbarEntriesFocusAndSizeHints) {
  Backend->CreateNativeWindow(Desc(1, Bounds(10, 20, 200, 100)));
  struct TCase {
    DWORD ExStyle;
    bool SkipTaskbar;
    bool TakesFocus;
  };
  // Owned windows stay off the task bar unless they ask for an entry; a layered window
  // that follows its owner is never focused.
  const TCase cases[] = {{0, true, true},
                         {WS_EX_APPWINDOW, false, true},
                         {WS_EX_LAYERED | WS_EX_TOOLWINDOW, true, false},
                         {WS_EX_LAYERED | WS_EX_TRANSPARENT, true, false}};
  // The cases use ids 2 to 5, all owned by window 1 and all WS_OVERLAPPEDWINDOW, so only the
  // extended style varies.
  uintptr_t id = 2;
  for (const TCase& c : cases) {
    TNativeWindowDesc owned = Desc(id, Bounds(30, 40, 120, 80), TNativeWindowKind::Normal, c.ExStyle);
    owned.Style = WS_OVERLAPPEDWINDOW;
    owned.Owner = Handle(1);
    Backend->CreateNativeWindow(owned);
    XSync(Backend->XDisplay(), False);
    EXPECT_EQ(HasAtom(LongProperty(Xid(id), "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_TASKBAR"), c.SkipTaskbar) << id;
    // SKIP_PAGER goes together with SKIP_TASKBAR in every case.
    EXPECT_EQ(HasAtom(LongProperty(Xid(id), "_NET_WM_STATE"), "_NET_WM_STATE_SKIP_PAGER"), c.SkipTaskbar) << id;
    Window transientFor = None;
    // Every owned window gets WM_TRANSIENT_FOR, whatever its extended style.
    EXPECT_TRUE(XGetTransientForHint(Peer, Xid(id), &transientFor)) << id;
    // XGetWMHints returns an allocated structure or null. Its input field is what a window manager
    // reads to decide whether to give the window focus.
    XWMHints* hints = XGetWMHints(Peer, Xid(id));
    ASSERT_TRUE(hints);
    EXPECT_EQ(hints->input != False, c.TakesFocus) << id;
    XFree(hints);
    ++id;
  }

  // The track sizes become WM_NORMAL_HINTS; the default largest one means no maximum.
  Backend->SetNativeSizeHints(Handle(1), TPoint{150, 90}, TPoint{640, 480});
  // The back end's hints are read back through Peer after a sync of the back end's display.
  XSizeHints size{};
  long supplied = 0;
  XSync(Backend->XDisplay(), False);
  ASSERT_TRUE(XGetWMNormalHints(Peer, Xid(1), &size, &supplied));
  EXPECT_TRUE(size.flags & PMinSize);
  EXPECT_TRUE(size.flags & PMaxSize);
  EXPECT_EQ(size.min_width, 150);
  EXPECT_EQ(size.max_height, 480);
  // 100000 stands for the default largest track size, so PMaxSize must be left out instead of
  // passing a huge maximum.
  Backend->SetNativeSizeHints(Handle(1), TPoint{150, 90}, TPoint{100000, 100000});
  XSync(Backend->XDisplay(), False);
  ASSERT_TRUE(XGetWMNormalHints(Peer, Xid(1), &size, &supplied));
  EXPECT_FALSE(size.flags & PMaxSize);
}

TEST_F(X11BackendTest, MenusTipsAndHelperPopupsBypassTheWindowManager) {
  struct TCase {
    TNativeWindowKind Kind;
    DWORD Style;
    DWORD ExStyle;
    bool Owned;
    bool OverrideRedirect;
  };
  const DWORD captioned = WS_POPUP | WS_CAPTION;
  const TCase cases[] = {
      {TNativeWindowKind::Normal, WS_OVERLAPPEDWINDOW, 0, false, false},
      {TNativeWindowKind::Dialog, captioned, 0, true, false},
      {TNativeWindowKind::Utility, captioned, WS_EX_TOOLWINDOW, false, false},  // a floating palette
      {TNativeWindowKind::Notification, WS_POPUP, 0, false, false},
      {TNativeWindowKind::PopupMenu, WS_POPUP, 0, false, true},
      {TNativeWindowKind::Tooltip, WS_POPUP, 0, false, true},
      {TNativeWindowKind::Popup, WS_POPUP, 0, true, true},                        // a drop-down
      {TNativeWindowKind::Utility, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_LAYERED, false, true},  // a shadow
      {TNativeWindowKind::Popup, WS_POPUP, WS_EX_NOACTIVATE, false, true},
      {TNativeWindowKind::Popup, WS_POPUP, 0, false, false},  // a borderless main form
  };
  // Window 1 is only the owner for the cases marked Owned.
  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 50, 50)));
  // The case windows use ids 10 upwards, so id - 10 in the messages is the case's index in the
  // table.
  uintptr_t id = 10;
  for (const TCase& c : cases) {
    TNativeWindowDesc desc = Desc(id, Bounds(0, 0, 50, 50), c.Kind, c.ExStyle);
    desc.Style = c.Style;
    if (c.Owned) desc.Owner = Handle(1);
    Backend->CreateNativeWindow(desc);
    XSync(Backend->XDisplay(), False);
    XWindowAttributes attrs{};
    ASSERT_TRUE(XGetWindowAttributes(Peer, Xid(id), &attrs));
    // An override-redirect window is placed and stacked by the back end alone, without a window
    // manager.
    EXPECT_EQ(attrs.override_redirect != 0, c.OverrideRedirect) << "case " << id - 10;
    if (c.Kind == TNativeWindowKind::Popup) {
      // An override-redirect Popup is typed as a dropdown menu. A managed borderless Popup keeps
      // the normal type, so a window manager treats it as an ordinary window.
      const char* type = c.OverrideRedirect ? "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU" : "_NET_WM_WINDOW_TYPE_NORMAL";
      EXPECT_TRUE(HasAtom(LongProperty(Xid(id), "_NET_WM_WINDOW_TYPE"), type)) << "case " << id - 10;
    }
    ++id;
  }
}

TEST_F(X11BackendTest, PresentShowsTheDirtyRectanglesWithAndWithoutSharedMemory) {
  // MIT-SHM runs first, because DisableSharedMemory is never undone. That is also why
  // UsesSharedMemory is false at the end.
  for (bool shm : {true, false}) {
    SCOPED_TRACE(shm ? "MIT-SHM" : "XPutImage");
    if (!shm) Backend->DisableSharedMemory();
    const uintptr_t id = shm ? 1 : 2;
    Backend->CreateNativeWindow(Desc(id, Bounds(100, 100, 64, 48)));
    ShowAndWait(id);
    // Pixels are 0xAARRGGBB, and only the low 24 bits are compared below.
    std::vector<uint32_t> pixels(64 * 48, 0xFFFF0000);  // red
    // An empty dirty list puts the whole picture.
    Backend->PresentPixels(Handle(id), pixels.data(), 64, 48, 64, {}, false, 255);
    EXPECT_EQ(PixelAt(Xid(id), 5, 5) & 0xFFFFFF, 0xFF0000u);
    // Only the dirty rectangle is shown again.
    std::fill(pixels.begin(), pixels.end(), 0xFF0000FF);  // blue
    Backend->PresentPixels(Handle(id), pixels.data(), 64, 48, 64, {Rect(10, 10, 20, 20)}, false, 255);
    EXPECT_EQ(PixelAt(Xid(id), 15, 15) & 0xFFFFFF, 0x0000FFu);
    // Pixels outside the dirty rectangle keep the first, red picture, which shows only the
    // rectangle was sent again.
    EXPECT_EQ(PixelAt(Xid(id), 5, 5) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(PixelAt(Xid(id), 63, 47) & 0xFFFFFF, 0xFF0000u);
    // The kept picture serves an expose without the window system.
    Events.clear();
    // Hiding and showing again makes the server expose the window. The back end repaints from the
    // picture it kept, so no Expose event reaches the sink.
    Backend->SetNativeShowState(Handle(id), TNativeShowState::Hidden, false);
    ShowAndWait(id);
    Pump();
    EXPECT_EQ(PixelAt(Xid(id), 15, 15) & 0xFFFFFF, 0x0000FFu);
    EXPECT_FALSE(HasEvent(detail::kEventExpose));
  }
  EXPECT_FALSE(Backend->UsesSharedMemory());
}

// A window shown before any picture was presented has nothing kept, so the server's expose is
// passed on. Its bounds are the whole client area.
TEST_F(X11BackendTest, UnpresentedWindowAsksForAnExpose) {
  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 40, 30)));
  ShowAndWait(1);
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(detail::kEventExpose); }));
  const TBackendEvent* e = FindEvent(detail::kEventExpose);
  EXPECT_EQ(e->Window, Handle(1));
  EXPECT_EQ(e->Bounds, Rect(0, 0, 40, 30));
}

TEST_F(X11BackendTest, WindowRegionAndClickThroughBecomeShapes) {
  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 100, 100)));
  // Rect takes left, top, right and bottom, so the second rectangle becomes x 20, width 60 in the
  // X shape.
  Backend->SetNativeShape(Handle(1), {Rect(0, 0, 100, 50), Rect(20, 50, 80, 100)});
  Backend->SetNativeClickThrough(Handle(1), true);
  XSync(Backend->XDisplay(), False);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(Peer, Xid(1), ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(rects[1].x, 20);
  EXPECT_EQ(rects[1].width, 60);
  XFree(rects);
  rects = XShapeGetRectangles(Peer, Xid(1), ShapeInput, &count, &ordering);
  // Click-through leaves an empty input shape, so the pointer passes through every pixel.
  EXPECT_EQ(count, 0);
  if (rects) XFree(rects);

  Backend->SetNativeShape(Handle(1), {});
  Backend->SetNativeClickThrough(Handle(1), false);
  XSync(Backend->XDisplay(), False);
  rects = XShapeGetRectangles(Peer, Xid(1), ShapeInput, &count, &ordering);
  // With both cleared, each shape returns to a single rectangle covering the whole window.
  EXPECT_EQ(count, 1);
  if (rects) XFree(rects);
  rects = XShapeGetRectangles(Peer, Xid(1), ShapeBounding, &count, &ordering);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(rects[0].width, 100);
  XFree(rects);
}

TEST_F(X11BackendTest, LayeredWindowWithoutCompositorIsShapedWhereAlphaIsAtLeastHalf) {
  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 40, 40), TNativeWindowKind::Popup, WS_EX_LAYERED));
  // Without a compositor a layered window gets no ARGB visual, and its alpha can only reach the
  // screen as a bounding shape.
  EXPECT_FALSE(Backend->UsesArgbVisual(Handle(1)));
  // A 20 x 10 opaque block, a pixel at exactly half alpha, and a faint one that a shadow has.
  std::vector<uint32_t> pixels(40 * 40, 0);
  for (int y = 10; y < 20; ++y)
    for (int x = 5; x < 25; ++x) pixels[y * 40 + x] = 0xFF00FF00;
  pixels[30 * 40 + 30] = 0x8000FF00;
  pixels[35 * 40 + 35] = 0x7F000000;
  struct TCase {
    uint8_t ConstantAlpha;
    int Rects;
  };
  // The constant alpha scales the pixels' alpha before the rule applies.
  for (TCase c : {TCase{255, 2}, TCase{200, 1}, TCase{100, 0}, TCase{0, 0}}) {
    Backend->PresentPixels(Handle(1), pixels.data(), 40, 40, 40, {}, true, c.ConstantAlpha);
    XSync(Backend->XDisplay(), False);
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(Peer, Xid(1), ShapeBounding, &count, &ordering);
    EXPECT_EQ(count, c.Rects) << "constant alpha " << int(c.ConstantAlpha);
    if (count > 0) {
      // The block's ten rows are alike, so it comes back as a single rectangle at (5, 10), 20 x
      // 10.
      EXPECT_EQ(rects[0].x, 5);
      EXPECT_EQ(rects[0].y, 10);
      EXPECT_EQ(rects[0].width, 20);
      EXPECT_EQ(rects[0].height, 10);
    }
    if (count > 1) {
      // The second rectangle is the lone half-alpha pixel at (30, 30).
      EXPECT_EQ(rects[1].x, 30);
    }
    if (rects) XFree(rects);
  }
}

TEST_F(X11BackendTest, ClickThroughShadowStaysUnmappedWithoutCompositor) {
  Backend->CreateNativeWindow(
      Desc(1, Bounds(0, 0, 40, 40), TNativeWindowKind::Popup, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW));
  // Window 2 is shown and waited for, so by then the server has also processed the requests made
  // for window 1.
  Backend->CreateNativeWindow(Desc(2, Bounds(50, 0, 40, 40), TNativeWindowKind::Popup, WS_EX_LAYERED));
  Backend->SetNativeShowState(Handle(1), TNativeShowState::Normal, false);
  ShowAndWait(2);
  Pump();
  XWindowAttributes attrs{};
  XGetWindowAttributes(Peer, Xid(1), &attrs);
  // A layered, click-through tool window stands for a shadow. It stays unmapped without a
  // compositor, even though it was asked to show.
  EXPECT_EQ(attrs.map_state, IsUnmapped);
}

TEST_F(X11BackendTest, LayeredWindowUnderACompositorIsArgbWithOpacityProperty) {
  // Stand in for a compositing manager by owning its selection.
  const std::string cm = "_NET_WM_CM_S" + std::to_string(DefaultScreen(Peer));
  Window owner = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 0, 0, 1, 1, 0, 0, 0);
  XSetSelectionOwner(Peer, XInternAtom(Peer, cm.c_str(), False), owner, CurrentTime);
  XSync(Peer, False);

  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup, WS_EX_LAYERED));
  Backend->CreateNativeWindow(Desc(2, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup));
  Backend->CreateNativeWindow(
      Desc(3, Bounds(30, 0, 20, 20), TNativeWindowKind::Popup, WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW));
  // Under a compositor only the layered window gets the 32-bit ARGB visual. The plain one keeps
  // the default visual.
  ASSERT_TRUE(Backend->UsesArgbVisual(Handle(1)));
  EXPECT_FALSE(Backend->UsesArgbVisual(Handle(2)));
  ShowAndWait(1);
  ShowAndWait(3);  // a shadow is shown while a compositor runs
  XWindowAttributes attrs{};
  XGetWindowAttributes(Peer, Xid(1), &attrs);
  EXPECT_EQ(attrs.depth, 32);
  const Window made = Xid(1);

  // The property as its 32-bit items (Xlib hands them out sign-extended).
  auto opacity = [&] {
    std::vector<uint32_t> items;
    for (long item : LongProperty(Xid(1), "_NET_WM_WINDOW_OPACITY")) items.push_back(uint32_t(item));
    return items;
  };
  std::vector<uint32_t> pixels(20 * 20, 0x80FF0000);  // red at half alpha
  Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, true, 255);
  // The colour is premultiplied by the alpha: red 0xFF at alpha 0x80 reads back as 0x80, giving
  // 0x80800000.
  EXPECT_EQ(PixelAt(Xid(1), 3, 3), 0x80800000u);
  // At constant alpha 255 no opacity property is set at all.
  EXPECT_TRUE(opacity().empty());
  // The constant alpha goes to the compositor as a property; the pixels stay as they are.
  Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, true, 128);
  EXPECT_EQ(PixelAt(Xid(1), 3, 3), 0x80800000u);
  // The property repeats the constant alpha in each byte: 128 is 0x80, giving 0x80808080, and 64
  // below gives 0x40404040.
  EXPECT_EQ(opacity(), std::vector<uint32_t>{0x80808080u});
  Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, false, 64);
  // With per-pixel alpha off the picture is put opaque and unscaled, so the same red reads back as
  // 0xFFFF0000.
  EXPECT_EQ(PixelAt(Xid(1), 3, 3), 0xFFFF0000u);
  EXPECT_EQ(opacity(), std::vector<uint32_t>{0x40404040u});
  Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, true, 255);
  // Returning to 255 removes the property rather than writing a full value.
  EXPECT_TRUE(opacity().empty());
  EXPECT_EQ(Xid(1), made);  // never made anew for alpha

  // The compositor stops: nothing is made anew; the shadow goes, the window asks to be put again.
  Events.clear();
  // Destroying the owner window gives up the selection, which is how the back end learns that the
  // compositor stopped.
  XDestroyWindow(Peer, owner);
  ASSERT_TRUE(PumpUntil([&] { return !Backend->CompositorRunning(); }));
  // The update after the compositor stops keeps the same X window and raises an Expose, so the
  // picture is presented again.
  Backend->UpdateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup, WS_EX_LAYERED));
  EXPECT_EQ(Xid(1), made);
  EXPECT_TRUE(HasEvent(detail::kEventExpose));
  ASSERT_TRUE(PumpUntil([&] {
    XGetWindowAttributes(Peer, Xid(3), &attrs);
    return attrs.map_state == IsUnmapped;
  }));
  // Put again without a compositor, the ARGB window is shaped by its alpha.
  Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, true, 255);
  XSync(Backend->XDisplay(), False);
  int count = 0, ordering = 0;
  XRectangle* rects = XShapeGetRectangles(Peer, Xid(1), ShapeBounding, &count, &ordering);
  // Every pixel sits at exactly half alpha, which passes the half rule, so the whole 20 x 20
  // window is one rectangle.
  EXPECT_EQ(count, 1);
  if (rects) XFree(rects);

  // Turning layering off keeps the window and its visual.
  Backend->UpdateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup));
  EXPECT_EQ(Xid(1), made);
  // The ARGB visual chosen at creation stays even after layering is turned off.
  EXPECT_TRUE(Backend->UsesArgbVisual(Handle(1)));
}

// A form that fades in (or hides while it minimises) turns layering on for a moment,
// with constant alpha only. Its X window stays the one it was made with, with or
// without a compositor; the alpha reaches the screen as the opacity property or a shape.
// Only a per-pixel picture under a compositor makes such a window anew, once.
TEST_F(X11BackendTest, AWindowLayeredAfterItWasMadeKeepsItsXWindow) {
  const std::string cm = "_NET_WM_CM_S" + std::to_string(DefaultScreen(Peer));
  auto opacity = [&](Window xid) {
    std::vector<uint32_t> items;
    for (long item : LongProperty(xid, "_NET_WM_WINDOW_OPACITY")) items.push_back(uint32_t(item));
    return items;
  };
  // Reports whether a bounding shape is set at all, and writes its rectangle count to `rects`.
  // This tells a window shaped to nothing (set, 0 rectangles) from an unshaped one.
  auto shaped = [&](Window xid, int& rects) {
    XSync(Backend->XDisplay(), False);
    Bool bounding = False, clip = False;
    int bx = 0, by = 0, cx = 0, cy = 0;
    unsigned bw = 0, bh = 0, cw = 0, ch = 0;
    XShapeQueryExtents(Peer, xid, &bounding, &bx, &by, &bw, &bh, &clip, &cx, &cy, &cw, &ch);
    int ordering = 0;
    rects = 0;
    if (XRectangle* r = XShapeGetRectangles(Peer, xid, ShapeBounding, &rects, &ordering)) XFree(r);
    return bounding != False;
  };
  std::vector<uint32_t> pixels(20 * 20, 0xFF00FF00);
  // Each pass makes window 1 anew and destroys it at the end. With a compositor, the pass also
  // waits until the back end has seen it stop, so no state is left behind.
  for (bool compositing : {false, true}) {
    SCOPED_TRACE(compositing ? "with a compositor" : "without a compositor");
    Window cmOwner = None;
    if (compositing) {
      cmOwner = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 0, 0, 1, 1, 0, 0, 0);
      XSetSelectionOwner(Peer, XInternAtom(Peer, cm.c_str(), False), cmOwner, CurrentTime);
      XSync(Peer, False);
    }
    Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup));
    ShowAndWait(1);
    const Window made = Xid(1);
    Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, false, 255);

    // Hidden by alpha: layered with constant alpha 0.
    Backend->UpdateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup, WS_EX_LAYERED));
    EXPECT_EQ(Xid(1), made);
    EXPECT_FALSE(Backend->UsesArgbVisual(Handle(1)));
    Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, false, 0);
    int rects = -1;
    if (compositing) {
      // Under a compositor constant alpha 0 is the property value 0 and no shape. Without one it
      // is a bounding shape with no rectangles.
      EXPECT_EQ(opacity(made), std::vector<uint32_t>{0u});
      EXPECT_FALSE(shaped(made, rects));
    } else {
      EXPECT_TRUE(opacity(made).empty());
      EXPECT_TRUE(shaped(made, rects));
      EXPECT_EQ(rects, 0);  // nothing of it shows
    }

    // Shown again: full alpha, then layering off.
    Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, false, 255);
    EXPECT_TRUE(opacity(made).empty());
    // Back at full alpha both the property and the shape are removed.
    EXPECT_FALSE(shaped(made, rects));
    Backend->UpdateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup));
    Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, false, 255);
    EXPECT_EQ(Xid(1), made);
    // The green picture shows opaque after layering is off.
    EXPECT_EQ(PixelAt(made, 3, 3) & 0xFFFFFFu, 0x00FF00u);

    // Layering off while still hidden leaves nothing hidden behind.
    Backend->UpdateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup, WS_EX_LAYERED));
    Backend->PresentPixels(Handle(1), pixels.data(), 20, 20, 20, {}, false, 0);
    Backend->UpdateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup));
    // Turning layering off while the alpha is still 0 must clear the property and the shape;
    // otherwise the window would stay invisible.
    EXPECT_TRUE(opacity(made).empty());
    EXPECT_FALSE(shaped(made, rects));
    EXPECT_EQ(Xid(1), made);

    // A per-pixel picture (a menu or an alpha form layered at its first paint): under
    // a compositor only an alpha channel shows it translucent, so the window is made
    // anew once with one and the whole picture is put; without a compositor it keeps
    // its window and is shaped.
    Backend->UpdateNativeWindow(Desc(1, Bounds(0, 0, 20, 20), TNativeWindowKind::Popup, WS_EX_LAYERED));
    std::vector<uint32_t> soft(20 * 20, 0x80FF0000);  // red at half alpha
    // The dirty list names only a 5 x 5 corner. Under a compositor the window is made anew and the
    // whole picture is put, which the pixel at (12, 12) outside that corner checks.
    Backend->PresentPixels(Handle(1), soft.data(), 20, 20, 20, {Bounds(0, 0, 5, 5)}, true, 255);
    if (compositing) {
      const Window again = Xid(1);
      EXPECT_NE(again, made);
      EXPECT_TRUE(Backend->UsesArgbVisual(Handle(1)));
      // This is the premultiplied half-alpha red, as in the test above.
      EXPECT_EQ(PixelAt(again, 12, 12), 0x80800000u);
      Backend->PresentPixels(Handle(1), soft.data(), 20, 20, 20, {}, true, 128);
      // A later present with constant alpha 128 reuses the new window and only sets the property.
      EXPECT_EQ(Xid(1), again);
      EXPECT_EQ(opacity(again), std::vector<uint32_t>{0x80808080u});
    } else {
      EXPECT_EQ(Xid(1), made);
      EXPECT_FALSE(Backend->UsesArgbVisual(Handle(1)));
      EXPECT_TRUE(shaped(made, rects));
      // Without a compositor every pixel passes the half rule, so the shape is a single rectangle.
      EXPECT_EQ(rects, 1);
    }

    Backend->DestroyNativeWindow(Handle(1));
    if (cmOwner != None) {
      XDestroyWindow(Peer, cmOwner);
      // Waiting here keeps the back end from carrying a running compositor into the next pass or
      // test.
      ASSERT_TRUE(PumpUntil([&] { return !Backend->CompositorRunning(); }));
    }
  }
}

TEST_F(X11BackendTest, PointerMotionButtonsWheelAndLeave) {
  Backend->CreateNativeWindow(Desc(1, Bounds(100, 100, 50, 50)));
  ShowAndWait(1);
  // The window sits at (100, 100). Warping to root (120, 130) puts the pointer inside it, and
  // event points are in screen coordinates.
  XWarpPointer(Peer, None, DefaultRootWindow(Peer), 0, 0, 0, 0, 120, 130);
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::PointerMove); }));
  EXPECT_EQ(Events.back().Point, Point(120, 130));

  struct TCase {
    unsigned XButton;
    TBackendEvent::Kind Kind;
    int Button;
    int Delta;
    bool Horizontal;
  };
  // X buttons 2 and 3 are middle and right, so they map to 3 and 2. Buttons 8 and 9 become 4 and
  // 5. Buttons 4 and 5 are vertical wheel steps of +120 and -120, and 6 and 7 are horizontal steps
  // of -120 and +120.
  const TCase cases[] = {
      {Button1, TBackendEvent::ButtonDown, 1, 0, false}, {Button3, TBackendEvent::ButtonDown, 2, 0, false},
      {Button2, TBackendEvent::ButtonDown, 3, 0, false}, {8, TBackendEvent::ButtonDown, 4, 0, false},
      {9, TBackendEvent::ButtonDown, 5, 0, false},       {Button4, TBackendEvent::Wheel, 0, 120, false},
      {Button5, TBackendEvent::Wheel, 0, -120, false},   {6, TBackendEvent::Wheel, 0, -120, true},
      {7, TBackendEvent::Wheel, 0, 120, true},
  };
  for (const TCase& c : cases) {
    Events.clear();
    XEvent press{};
    press.xbutton.type = ButtonPress;
    press.xbutton.window = Xid(1);
    press.xbutton.root = DefaultRootWindow(Peer);
    press.xbutton.x = 10;
    press.xbutton.y = 12;
    press.xbutton.x_root = 110;
    press.xbutton.y_root = 112;
    press.xbutton.button = c.XButton;
    press.xbutton.same_screen = True;
    SendToWindow(Xid(1), press, ButtonPressMask);
    ASSERT_TRUE(PumpUntil([&] { return !Events.empty(); })) << "button " << c.XButton;
    const TBackendEvent& e = Events.back();
    EXPECT_EQ(e.Type, c.Kind) << "button " << c.XButton;
    // The event point comes from x_root and y_root (110, 112), not the window-relative (10, 12).
    EXPECT_EQ(e.Point, Point(110, 112));
    EXPECT_EQ(e.Button, c.Button);
    EXPECT_EQ(e.Delta, c.Delta);
    EXPECT_EQ(e.Horizontal, c.Horizontal);
  }

  Events.clear();
  XWarpPointer(Peer, None, DefaultRootWindow(Peer), 0, 0, 0, 0, 600, 600);
  // Leaving the window by a warp far outside it gives PointerLeave.
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::PointerLeave); }));
  EXPECT_EQ(Backend->CursorPos(), Point(600, 600));
  // CursorPos reads the server's pointer, so the set position is seen at once.
  Backend->SetCursorPos(Point(7, 9));
  EXPECT_EQ(Backend->CursorPos(), Point(7, 9));
}

TEST_F(X11BackendTest, GrabbedPointerReportsMotionOutsideOurWindows) {
  Backend->CreateNativeWindow(Desc(1, Bounds(100, 100, 50, 50), TNativeWindowKind::PopupMenu));
  ShowAndWait(1);
  XWarpPointer(Peer, None, DefaultRootWindow(Peer), 0, 0, 0, 0, 110, 110);
  Pump();
  // The grab is taken after the pointer is inside the menu and pumped, so the later motion is the
  // first one outside.
  Backend->GrabPointer(Handle(1));
  Events.clear();
  XWarpPointer(Peer, None, DefaultRootWindow(Peer), 0, 0, 0, 0, 700, 500);
  ASSERT_TRUE(PumpUntil([&] {
    const TBackendEvent* e = FindEvent(TBackendEvent::PointerMove);
    return e && e->Point == Point(700, 500);
  }));
  // Released, the pointer outside is nobody's business.
  Backend->UngrabPointer();
  Pump();
  Events.clear();
  XWarpPointer(Peer, None, DefaultRootWindow(Peer), 0, 0, 0, 0, 650, 450);
  // Twenty rounds give a stray motion event time to arrive before its absence is asserted.
  Pump(20);
  EXPECT_FALSE(HasEvent(TBackendEvent::PointerMove));
}

TEST_F(X11BackendTest, KeysGiveVirtualKeysAndText) {
  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 50, 50)));
  ShowAndWait(1);
  // The keycode comes from Peer's keymap, which is the same server's. Press and release carry the
  // same fixed time.
  auto key = [&](KeySym sym, unsigned state, int type) {
    XEvent event{};
    event.xkey.type = type;
    event.xkey.window = Xid(1);
    event.xkey.root = DefaultRootWindow(Peer);
    event.xkey.keycode = XKeysymToKeycode(Peer, sym);
    event.xkey.state = state;
    event.xkey.time = 1000;
    event.xkey.same_screen = True;
    SendToWindow(Xid(1), event, type == KeyPress ? KeyPressMask : KeyReleaseMask);
  };
  struct TCase {
    KeySym Sym;
    unsigned State;
    unsigned Vk;
    const char* Text;  // nullptr: no text
  };
  // The virtual key ignores the modifiers. Shift changes only the text, Control alone suppresses
  // it, and keys with no character give no TextInput.
  const TCase cases[] = {
      {XK_a, 0, 'A', "a"},        {XK_a, ShiftMask, 'A', "A"},   {XK_a, ControlMask, 'A', nullptr},
      {XK_Return, 0, VK_RETURN, nullptr}, {XK_BackSpace, 0, VK_BACK, nullptr}, {XK_Left, 0, VK_LEFT, nullptr},
      {XK_F5, 0, VK_F5, nullptr}, {XK_space, 0, VK_SPACE, " "},
      // An Alt chord's character goes on (the window system makes it WM_SYSCHAR); Ctrl+Alt types nothing.
      {XK_f, Mod1Mask, 'F', "f"}, {XK_f, Mod1Mask | ControlMask, 'F', nullptr},
  };
  for (const TCase& c : cases) {
    Events.clear();
    key(c.Sym, c.State, KeyPress);
    key(c.Sym, c.State, KeyRelease);
    // KeyUp is last, so once it has arrived the KeyDown and any TextInput for the same key are in
    // Events.
    ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::KeyUp); })) << "keysym " << c.Sym;
    ASSERT_TRUE(HasEvent(TBackendEvent::KeyDown));
    EXPECT_EQ(FindEvent(TBackendEvent::KeyDown)->VirtualKey, c.Vk);
    EXPECT_FALSE(FindEvent(TBackendEvent::KeyDown)->Repeat);
    EXPECT_EQ(FindEvent(TBackendEvent::KeyUp)->VirtualKey, c.Vk);
    const TBackendEvent* text = FindEvent(TBackendEvent::TextInput);
    if (c.Text) {
      ASSERT_TRUE(text) << "keysym " << c.Sym;
      EXPECT_EQ(ToUtf8(text->Text), c.Text);
    } else {
      EXPECT_FALSE(text) << "keysym " << c.Sym;
    }
  }
  // A second press without a release in between is a repeat.
  Events.clear();
  key(XK_b, 0, KeyPress);
  key(XK_b, 0, KeyPress);
  key(XK_b, 0, KeyRelease);
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::KeyUp); }));
  std::vector<bool> repeats;
  for (const TBackendEvent& e : Events)
    if (e.Type == TBackendEvent::KeyDown) repeats.push_back(e.Repeat);
  // Only the second of two presses without a release between them is flagged as a repeat.
  EXPECT_EQ(repeats, (std::vector<bool>{false, true}));
}

TEST_F(X11BackendTest, WindowManagerNoticesBecomeEvents) {
  Backend->CreateNativeWindow(Desc(1, Bounds(10, 10, 80, 60)));
  ShowAndWait(1);
  // Our own move is no news to the window system.
  Backend->SetNativeBounds(Handle(1), Bounds(20, 30, 90, 70));
  Pump();
  EXPECT_FALSE(HasEvent(TBackendEvent::Configured));
  // Someone else's is.
  XMoveResizeWindow(Peer, Xid(1), 200, 150, 120, 90);
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::Configured); }));
  EXPECT_EQ(FindEvent(TBackendEvent::Configured)->Bounds, Bounds(200, 150, 120, 90));

  XEvent close{};
  close.xclient.type = ClientMessage;
  close.xclient.window = Xid(1);
  close.xclient.message_type = XInternAtom(Peer, "WM_PROTOCOLS", False);
  close.xclient.format = 32;
  close.xclient.data.l[0] = long(XInternAtom(Peer, "WM_DELETE_WINDOW", False));
  // Sent with NoEventMask, the ClientMessage goes to the client that created the window, which is
  // the back end.
  SendToWindow(Xid(1), close, NoEventMask);
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::CloseRequest); }));
  EXPECT_EQ(FindEvent(TBackendEvent::CloseRequest)->Window, Handle(1));

  // Without a window manager there is nobody to take an interactive move.
  EXPECT_FALSE(Backend->BeginSystemMoveSize(Handle(1), HTCAPTION, Point(50, 50)));
}

TEST_F(X11BackendTest, FocusComesAndGoes) {
  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 50, 50)));
  Backend->CreateNativeWindow(Desc(2, Bounds(60, 0, 50, 50)));
  ShowAndWait(1);
  ShowAndWait(2);
  Backend->ActivateNative(Handle(1));
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(detail::kEventFocusIn); }));
  EXPECT_EQ(FindEvent(detail::kEventFocusIn)->Window, Handle(1));
  // Between our own windows focus only moves in.
  Events.clear();
  Backend->ActivateNative(Handle(2));
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(detail::kEventFocusIn); }));
  EXPECT_EQ(FindEvent(detail::kEventFocusIn)->Window, Handle(2));
  EXPECT_FALSE(HasEvent(detail::kEventFocusOut));
  // To another program it goes out.
  Window other = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 300, 300, 20, 20, 0, 0, 0);
  XMapWindow(Peer, other);
  XSync(Peer, False);
  Pump();
  // Focus moved by Peer to its own window is focus leaving the program, so the last of our windows
  // gets FocusOut.
  XSetInputFocus(Peer, other, RevertToParent, CurrentTime);
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(detail::kEventFocusOut); }));
  EXPECT_EQ(FindEvent(detail::kEventFocusOut)->Window, Handle(2));
  XDestroyWindow(Peer, other);
}

TEST_F(X11BackendTest, ClipboardRoundTripBetweenTwoConnections) {
  const String text = U8("Grüße 确定 clipboard");
  // The same connection reads back its own clipboard before a second client is involved.
  Backend->SetClipboardText(text);
  String back;
  ASSERT_TRUE(Backend->GetClipboardText(back));
  EXPECT_EQ(back, text);

  // A second client asks while the first one serves in its loop.
  std::unique_ptr<TX11Backend> other = CreateX11BackendFor(Server->Name().c_str());
  ASSERT_TRUE(other);
  std::atomic<bool> stop{false};
  // The second client's read waits for the owner to answer, so the owner is pumped on a thread.
  // The main thread does not touch Events until after the join.
  std::thread server([&] {
    while (!stop) Backend->WaitForEvents(5);
  });
  String fetched;
  const bool ok = other->GetClipboardText(fetched);
  stop = true;
  server.join();
  ASSERT_TRUE(ok);
  EXPECT_EQ(fetched, text);

  // Taking the clipboard away tells the first owner.
  Events.clear();
  // A second client taking ownership tells the first one through ClipboardChanged.
  other->SetClipboardText(u"new owner");
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::ClipboardChanged); }));
}

TEST_F(X11BackendTest, FilesDroppedFromAnotherProgram) {
  Backend->CreateNativeWindow(Desc(1, Bounds(0, 0, 100, 100)));
  ShowAndWait(1);
  // XdndAware holds the protocol version, 5, as a single item.
  EXPECT_EQ(LongProperty(Xid(1), "XdndAware"), std::vector<long>{5});

  // A drag source on the peer connection: enter, position, drop, then serve the list.
  Window source = XCreateSimpleWindow(Peer, DefaultRootWindow(Peer), 0, 0, 1, 1, 0, 0, 0);
  const Atom selection = XInternAtom(Peer, "XdndSelection", False);
  XSetSelectionOwner(Peer, selection, source, CurrentTime);
  // Every XDND message carries the source window in data.l[0], and the other four longs follow.
  auto message = [&](const char* type, long l1, long l2, long l3, long l4) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = Xid(1);
    e.xclient.message_type = XInternAtom(Peer, type, False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = long(source);
    e.xclient.data.l[1] = l1;
    e.xclient.data.l[2] = l2;
    e.xclient.data.l[3] = l3;
    e.xclient.data.l[4] = l4;
    SendToWindow(Xid(1), e, NoEventMask);
  };
  const long uriList = long(XInternAtom(Peer, "text/uri-list", False));
  // The version goes in the top byte of l[1], and the first offered type in l[2].
  message("XdndEnter", 5L << 24, uriList, 0, 0);
  // The position is packed as (x << 16) | y in root coordinates, so the drop reports the point
  // (40, 50).
  message("XdndPosition", 0, (40L << 16) | 50, CurrentTime, long(XInternAtom(Peer, "XdndActionCopy", False)));
  message("XdndDrop", 0, CurrentTime, 0, 0);
  Pump();
  XEvent request{};
  bool served = false;
  // Peer serves the back end's selection request itself. It writes the list into the requestor's
  // property and answers with SelectionNotify, trying for up to 200 rounds of 5 ms.
  for (int i = 0; i < 200 && !served; ++i) {
    Backend->WaitForEvents(5);
    while (XPending(Peer) && !served) {
      XNextEvent(Peer, &request);
      if (request.type != SelectionRequest) continue;
      const std::string list = "file:///tmp/one.txt\r\nfile:///tmp/two%20words.png\r\n";
      XChangeProperty(Peer, request.xselectionrequest.requestor, request.xselectionrequest.property,
                      request.xselectionrequest.target, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(list.data()), int(list.size()));
      XEvent reply{};
      reply.xselection.type = SelectionNotify;
      reply.xselection.requestor = request.xselectionrequest.requestor;
      reply.xselection.selection = request.xselectionrequest.selection;
      reply.xselection.target = request.xselectionrequest.target;
      reply.xselection.property = request.xselectionrequest.property;
      XSendEvent(Peer, request.xselectionrequest.requestor, False, NoEventMask, &reply);
      XSync(Peer, False);
      served = true;
    }
  }
  ASSERT_TRUE(served);
  ASSERT_TRUE(PumpUntil([&] { return HasEvent(TBackendEvent::FilesDropped); }));
  const TBackendEvent* drop = FindEvent(TBackendEvent::FilesDropped);
  EXPECT_EQ(drop->Window, Handle(1));
  EXPECT_EQ(drop->Point, Point(40, 50));
  // The paths are percent-decoded, as ParseUriList does: %20 becomes a space.
  EXPECT_EQ(drop->Files, (std::vector<String>{u"/tmp/one.txt", u"/tmp/two words.png"}));
  XDestroyWindow(Peer, source);
}

TEST_F(X11BackendTest, MonitorsAndWake) {
  const std::vector<TMonitorDesc> monitors = Backend->Monitors();
  ASSERT_EQ(monitors.size(), 1u);
  // The private server's single screen is 1024 x 768. With no window manager the work area equals
  // the bounds.
  EXPECT_EQ(monitors[0].Bounds, Bounds(0, 0, 1024, 768));
  EXPECT_EQ(monitors[0].WorkArea, monitors[0].Bounds);
  EXPECT_TRUE(monitors[0].Primary);
  // A reported work area inside the monitor is used as it is.
  EXPECT_EQ(detail::MonitorWorkArea(Bounds(0, 0, 1024, 768), Bounds(0, 30, 1024, 700)), Bounds(0, 30, 1024, 700));
  // For a monitor at x = 1024, outside the reported work area, the monitor's own bounds are the
  // work area.
  EXPECT_EQ(detail::MonitorWorkArea(Bounds(1024, 0, 800, 600), Bounds(0, 30, 1024, 700)), Bounds(1024, 0, 800, 600));

  // A wake-up ends an unbounded wait.
  Pump();
  Backend->Wake();
  // The earlier Wake makes the unbounded wait (-1) return true instead of blocking.
  EXPECT_TRUE(Backend->WaitForEvents(-1));
  EXPECT_LE(Backend->NowMs(), Backend->NowMs());
}

}  // namespace
}  // namespace qx
