// System services: the default locale, input-method contexts and results,
// the notification-area registry with its callback messages, and files
// dropped on windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win/DragDrop.h"
#include "platform/win/Ime.h"
#include "platform/win/Locale.h"
#include "platform/win/ShellNotify.h"
#include "platform/win/WinUser.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

// One watched message as the window procedure received it; the defaulted equality lets a test
// compare a whole logged sequence in one EXPECT_EQ.
struct TRecorded {
  HWND Window;
  UINT Message;
  WPARAM W;
  LPARAM L;
  friend bool operator==(const TRecorded&, const TRecorded&) = default;
};

// Windows of one class that record the messages the test cares about.
struct TServicesFixture : ::testing::Test {
  // Static because the window procedure is a lambda without captures, used as a plain function
  // pointer, so it can reach only static state; SetUp points Log at the running test's Messages
  // and TearDown resets it to null.
  static inline std::vector<TRecorded>* Log = nullptr;
  // Only message ids listed here are logged and passed to OnMessage; it starts empty, so nothing
  // is recorded until a test fills it.
  static inline std::vector<UINT> Watched;
  // Optional hook run inside the window procedure after logging, so a test can call functions that
  // must run while the message is being handled, such as reading a composition result.
  static inline std::function<void(HWND, UINT, WPARAM, LPARAM)> OnMessage;
  std::vector<TRecorded> Messages;

  void SetUp() override {
    // Starts each test from an empty window system, so windows, classes and tray icons from an
    // earlier test cannot show up in this one's log.
    ResetWindowSystem();
    Headless().SetScreen(800, 600);
    Log = &Messages;
    WNDCLASS wc;
    wc.lpszClassName = u"ServicesTestWindow";
    // Every message, watched or not, still reaches DefWindowProc, so the default handling the
    // tests rely on keeps running.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
      if (std::find(Watched.begin(), Watched.end(), m) != Watched.end()) {
        Log->push_back({h, m, w, l});
        if (OnMessage) OnMessage(h, m, w, l);
      }
      return DefWindowProc(h, m, w, l);
    };
    RegisterClass(wc);
  }
  void TearDown() override {
    Watched.clear();
    OnMessage = nullptr;
    Log = nullptr;
  }
  // A top-level overlapped window by default, a visible child when a parent is given; messages are
  // pumped before returning so creation traffic is delivered before the test goes on.
  HWND Window(int x = 100, int y = 100, int w = 200, int h = 150, HWND parent = nullptr) {
    const DWORD style = parent ? (WS_CHILD | WS_VISIBLE) : (WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND hwnd = CreateWindowEx(0, u"ServicesTestWindow", u"", style, x, y, w, h, parent, nullptr, nullptr, nullptr);
    Headless().ProcessMessages();
    return hwnd;
  }
};

// The language part decides, with case and region ignored: zh_CN, zh_TW and ZH all give 2052,
// while any other name, the empty string and null give 1033.
TEST(LocaleTest, FromTheEnvironmentOrFixed) {
  struct TCase {
    const char* Name;
    LCID Locale;
  };
  const TCase cases[] = {{"zh_CN.UTF-8", 2052}, {"zh_TW", 2052}, {"ZH", 2052}, {"en_US.UTF-8", 1033},
                         {"C", 1033},           {"", 1033},      {nullptr, 1033}};
  for (const TCase& c : cases) EXPECT_EQ(detail::LocaleFromName(c.Name), c.Locale) << (c.Name ? c.Name : "null");

  // Both variables are saved first because setenv changes them for the whole process, and they are
  // put back at the end of the test.
  const char* lcAll = std::getenv("LC_ALL");
  const char* lang = std::getenv("LANG");
  const std::string keepAll = lcAll ? lcAll : "", keepLang = lang ? lang : "";
  // Zero clears any fixed locale, so GetUserDefaultLCID reads LC_ALL and LANG again; a non-zero
  // value, as set further down, wins over the environment.
  detail::SetDefaultLocale(0);
  ::unsetenv("LC_ALL");
  ::setenv("LANG", "zh_CN.UTF-8", 1);
  EXPECT_EQ(GetUserDefaultLCID(), 2052u);
  EXPECT_EQ(GetSystemDefaultLangID(), 2052);
  // 2052 is a locale whose primary language is LANG_CHINESE.
  EXPECT_EQ(PRIMARYLANGID(GetSystemDefaultLangID()), LANG_CHINESE);
  ::setenv("LC_ALL", "en_GB.UTF-8", 1);  // LC_ALL wins
  // LANG still names Chinese here, yet LC_ALL decides.
  EXPECT_EQ(GetUserDefaultLCID(), 1033u);
  detail::SetDefaultLocale(2052);
  EXPECT_EQ(GetUserDefaultLCID(), 2052u);
  detail::SetDefaultLocale(0);
  // An empty saved value counts as unset, so the variable is removed rather than set to an empty
  // string.
  auto restore = [](const char* name, const std::string& value) {
    if (value.empty())
      ::unsetenv(name);
    else
      ::setenv(name, value.c_str(), 1);
  };
  restore("LC_ALL", keepAll);
  restore("LANG", keepLang);
}

TEST_F(TServicesFixture, InputMethodContextAndResult) {
  HWND w = Window();
  SetFocus(w);
  // The window keeps one context: asking again returns the same handle.
  HIMC imc = ImmGetContext(w);
  ASSERT_NE(imc, nullptr);
  EXPECT_EQ(ImmGetContext(w), imc);
  COMPOSITIONFORM form;
  form.dwStyle = CFS_POINT;
  form.ptCurrentPos = {12, 34};
  EXPECT_TRUE(ImmSetCompositionWindow(imc, &form));
  LOGFONT font;
  font.lfHeight = -20;
  EXPECT_TRUE(ImmSetCompositionFont(imc, &font));
  COMPOSITIONFORM back;
  EXPECT_TRUE(ImmGetCompositionWindow(imc, &back));
  EXPECT_EQ(back.ptCurrentPos, Point(12, 34));
  LOGFONT fontBack;
  // The composition window can also be read through the window itself, and it carries the font
  // that was set on the context.
  ASSERT_TRUE(detail::CompositionWindowOf(w, back, &fontBack));
  EXPECT_EQ(fontBack.lfHeight, -20);
  // Releasing does not end the context; imc is used again below and only dies with the window.
  EXPECT_TRUE(ImmReleaseContext(w, imc));

  // The input method delivers a result: the window reads it in WM_IME_COMPOSITION
  // and then gets it as characters.
  String readInHandler;
  Watched = {WM_IME_COMPOSITION, WM_IME_CHAR, WM_CHAR};
  OnMessage = [&](HWND h, UINT m, WPARAM, LPARAM l) {
    // Only the composition message that carries a finished result is read; other composition
    // messages pass through untouched.
    if (m != WM_IME_COMPOSITION || !(l & GCS_RESULTSTR)) return;
    HIMC c = ImmGetContext(h);
    // The first call, with no buffer, returns the size in bytes, and the string gets bytes / 2
    // UTF-16 units, e.g. "中文" gives 4 bytes and 2 units.
    const LONG bytes = ImmGetCompositionString(c, GCS_RESULTSTR, nullptr, 0);
    String s(size_t(bytes / 2), u'\0');
    EXPECT_EQ(ImmGetCompositionString(c, GCS_RESULTSTR, s.data(), DWORD(bytes)), bytes);
    readInHandler = s;
    ImmReleaseContext(h, c);
  };
  // Compose delivers at once: the handler has already stored the result when the call returns.
  Headless().Compose(u"中文");
  EXPECT_EQ(readInHandler, u"中文");
  std::vector<WPARAM> chars;
  for (const TRecorded& r : Messages)
    if (r.Message == WM_CHAR) chars.push_back(r.W);
  // Each character of the result arrives as its own WM_CHAR, in order.
  EXPECT_EQ(chars, (std::vector<WPARAM>{u'中', u'文'}));

  // A back end may store the result itself.
  detail::SetCompositionResult(w, u"abc");
  char16_t small[2];
  // A two-unit buffer holds 4 bytes while "abc" needs 6: the call copies what fits, returns the 4
  // bytes copied and adds no terminator, so small[1] is 'b'.
  EXPECT_EQ(ImmGetCompositionString(imc, GCS_RESULTSTR, small, sizeof(small)), 4);  // cut to the buffer
  EXPECT_EQ(small[1], u'b');
  // With no composition in progress the composition string is empty: 0 bytes.
  EXPECT_EQ(ImmGetCompositionString(imc, GCS_COMPSTR, nullptr, 0), 0);
  // An index code the call does not know is an error, not an empty result.
  EXPECT_EQ(ImmGetCompositionString(imc, 0x12345, nullptr, 0), IMM_ERROR_GENERAL);

  DestroyWindow(w);
  // Destroying the window kills its context: queries return IMM_ERROR_GENERAL, setters fail and
  // the window has no context any more.
  EXPECT_EQ(ImmGetCompositionString(imc, GCS_RESULTSTR, nullptr, 0), IMM_ERROR_GENERAL);
  EXPECT_FALSE(ImmSetCompositionWindow(imc, &form));
  EXPECT_EQ(ImmGetContext(w), nullptr);
}

TEST_F(TServicesFixture, TrayIconsAndTheirCallbacks) {
  // The callback message id is chosen by the program; only it is logged.
  constexpr UINT kCallback = WM_USER + 2008;
  Watched = {kCallback};
  HWND w = Window();
  NOTIFYICONDATA nid;
  nid.hWnd = w;
  nid.uID = 7;
  nid.uFlags = NIF_MESSAGE | NIF_TIP;
  nid.uCallbackMessage = kCallback;
  std::u16string tip = u"QxSkin 托盘";
  std::copy(tip.begin(), tip.end(), nid.szTip);
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
  // Adding the same icon again fails, and the registry keeps a single entry.
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid));
  ASSERT_EQ(detail::TrayIcons().size(), 1u);
  EXPECT_EQ(detail::TrayIcons()[0].Tip, tip);

  // A tip that fills its field without a terminator is read up to the field's end.
  std::fill(std::begin(nid.szTip), std::end(nid.szTip), u'x');
  EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &nid));
  // 128 is the length of the tip field; with no terminator the read stops at the field's end
  // instead of running past it.
  EXPECT_EQ(detail::TrayIcons()[0].Tip, String(128, u'x'));

  // Classic codes: wParam is the icon id, lParam the mouse message.
  ASSERT_TRUE(detail::ClickTrayIcon(0, 1));
  // The second argument picks the button: 1 yields left-button down and up, with the icon id in
  // wParam.
  Headless().ProcessMessages();
  EXPECT_EQ(Messages, (std::vector<TRecorded>{{w, kCallback, 7, WM_LBUTTONDOWN}, {w, kCallback, 7, WM_LBUTTONUP}}));
  Messages.clear();
  // With the double-click flag four callbacks arrive, the third being WM_LBUTTONDBLCLK.
  ASSERT_TRUE(detail::ClickTrayIcon(0, 1, true));
  Headless().ProcessMessages();
  ASSERT_EQ(Messages.size(), 4u);
  EXPECT_EQ(Messages[2].L, LPARAM(WM_LBUTTONDBLCLK));

  // Version 3 adds NIN_SELECT and WM_CONTEXTMENU; version 4 packs the id into lParam.
  nid.uVersion = NOTIFYICON_VERSION;
  // From this version on, a right click also sends WM_CONTEXTMENU after the button-up, and wParam
  // still holds the id.
  EXPECT_TRUE(Shell_NotifyIcon(NIM_SETVERSION, &nid));
  Messages.clear();
  detail::ClickTrayIcon(0, 2);
  Headless().ProcessMessages();
  EXPECT_EQ(Messages, (std::vector<TRecorded>{{w, kCallback, 7, WM_RBUTTONDOWN},
                                              {w, kCallback, 7, WM_RBUTTONUP},
                                              {w, kCallback, 7, WM_CONTEXTMENU}}));
  nid.uVersion = NOTIFYICON_VERSION_4;
  // Version 4 packs two words into lParam: the mouse message in the low word and the icon id in
  // the high word.
  EXPECT_TRUE(Shell_NotifyIcon(NIM_SETVERSION, &nid));
  Messages.clear();
  detail::HoverTrayIcon(0);
  Headless().ProcessMessages();
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(LOWORD(Messages[0].L), WM_MOUSEMOVE);
  EXPECT_EQ(HIWORD(Messages[0].L), 7);
  // Back to classic codes, so the balloon events below arrive with their code alone in lParam.
  nid.uVersion = 0;
  Shell_NotifyIcon(NIM_SETVERSION, &nid);

  // Balloons: shown, clicked; shown again, hidden by an empty text.
  nid.uFlags = NIF_INFO;
  std::u16string info = u"Done", title = u"Title";
  std::copy(info.begin(), info.end(), nid.szInfo);
  std::copy(title.begin(), title.end(), nid.szInfoTitle);
  nid.dwInfoFlags = NIIF_WARNING;
  nid.uTimeout = 5000;
  Messages.clear();
  // Text in szInfo shows a balloon and sends NIN_BALLOONSHOW; its title and flags are kept with
  // the icon.
  EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &nid));
  EXPECT_EQ(detail::TrayIcons()[0].BalloonTitle, u"Title");
  EXPECT_EQ(detail::TrayIcons()[0].BalloonFlags, NIIF_WARNING);
  // A click sends NIN_BALLOONUSERCLICK and removes the balloon, so a second click finds nothing.
  EXPECT_TRUE(detail::ClickTrayBalloon(0));
  EXPECT_FALSE(detail::ClickTrayBalloon(0));  // it is gone
  EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &nid));
  // An empty text hides the balloon that is showing and sends NIN_BALLOONHIDE.
  nid.szInfo[0] = u'\0';
  EXPECT_TRUE(Shell_NotifyIcon(NIM_MODIFY, &nid));
  Headless().ProcessMessages();
  std::vector<LPARAM> codes;
  for (const TRecorded& r : Messages) codes.push_back(r.L);
  EXPECT_EQ(codes, (std::vector<LPARAM>{NIN_BALLOONSHOW, NIN_BALLOONUSERCLICK, NIN_BALLOONSHOW, NIN_BALLOONHIDE}));

  EXPECT_TRUE(Shell_NotifyIcon(NIM_SETFOCUS, &nid));
  EXPECT_TRUE(Shell_NotifyIcon(NIM_DELETE, &nid));
  // A second delete fails: the icon is gone and the registry is empty again.
  EXPECT_FALSE(Shell_NotifyIcon(NIM_DELETE, &nid));
  EXPECT_TRUE(detail::TrayIcons().empty());
  EXPECT_FALSE(detail::ClickTrayIcon(0));

  // Icons of a destroyed window disappear; a stale window cannot add one.
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
  // Destroying the owner removes its icons; after that the stale window and a null data pointer
  // are both refused.
  DestroyWindow(w);
  EXPECT_TRUE(detail::TrayIcons().empty());
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, &nid));
  EXPECT_FALSE(Shell_NotifyIcon(NIM_ADD, nullptr));
}

TEST_F(TServicesFixture, TaskbarRecreatedIsAnnounced) {
  // Registered message ids start at 0xC000.
  const UINT taskbarCreated = RegisterWindowMessage(u"TaskbarCreated");
  EXPECT_GE(taskbarCreated, 0xC000u);
  Watched = {taskbarCreated};
  HWND w = Window();
  NOTIFYICONDATA nid;
  nid.hWnd = w;
  ASSERT_TRUE(Shell_NotifyIcon(NIM_ADD, &nid));
  // Recreating the taskbar drops every icon and sends TaskbarCreated to w, the only window, so the
  // program knows to add its icons again.
  detail::RecreateTaskbar();
  Headless().ProcessMessages();
  EXPECT_TRUE(detail::TrayIcons().empty());
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Window, w);
}

TEST_F(TServicesFixture, DroppedFilesReachTheAcceptingWindow) {
  Watched = {WM_DROPFILES};
  HWND top = Window(100, 100, 300, 200);
  HWND child = Window(10, 10, 100, 80, top);
  std::vector<String> names;
  UINT count = 0, firstLength = 0;
  POINT where;
  BOOL inClient = FALSE;
  String truncated;
  OnMessage = [&](HWND, UINT, WPARAM w, LPARAM) {
    HDROP drop = HandleFromId<HDROP>(w);
    // The index 0xFFFFFFFF asks for the number of files.
    count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    // A null buffer returns the length without the terminator: "/tmp/a.txt" is 10.
    firstLength = DragQueryFile(drop, 0, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
      char16_t buffer[260];
      // n is the number of characters copied, not counting the terminator.
      const UINT n = DragQueryFile(drop, i, buffer, 260);
      names.push_back(String(buffer, n));
    }
    char16_t small[4];
    // A four-unit buffer takes three characters plus the terminator: "/tm".
    DragQueryFile(drop, 0, small, 4);
    truncated = small;
    inClient = DragQueryPoint(drop, &where);
    // DragFinish frees the drop; any later query on the same handle returns 0.
    DragFinish(drop);
    EXPECT_EQ(DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0), 0u);  // freed
  };

  // Nobody accepts files yet: nothing arrives.
  POINT screen{60, 60};
  // The drop point lies inside the child, given in screen coordinates.
  ClientToScreen(child, &screen);
  // No window carries WS_EX_ACCEPTFILES yet, so the drop is ignored.
  Headless().DropFiles(screen, {u"/tmp/a.txt"});
  EXPECT_TRUE(Messages.empty());

  // The top-level window accepts them: a drop on its child reaches it.
  DragAcceptFiles(top, TRUE);
  EXPECT_TRUE(GetWindowLong(top, GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  // The drop over the child reaches the nearest accepting ancestor, top, and the drop point comes
  // in top's client coordinates.
  Headless().DropFiles(screen, {u"/tmp/a.txt", u"/home/用户/b c.png"});
  ASSERT_EQ(Messages.size(), 1u);
  EXPECT_EQ(Messages[0].Window, top);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(firstLength, 10u);
  EXPECT_EQ(names, (std::vector<String>{u"/tmp/a.txt", u"/home/用户/b c.png"}));
  EXPECT_EQ(truncated, u"/tm");
  POINT expected = screen;
  ScreenToClient(top, &expected);
  EXPECT_EQ(where, expected);
  EXPECT_TRUE(inClient);

  DragAcceptFiles(top, FALSE);
  Messages.clear();
  Headless().DropFiles(screen, {u"/tmp/a.txt"});
  EXPECT_TRUE(Messages.empty());
  // A handle id that names no drop yields 0 files and no point.
  EXPECT_EQ(DragQueryFile(HandleFromId<HDROP>(0x999), 0xFFFFFFFF, nullptr, 0), 0u);
  EXPECT_FALSE(DragQueryPoint(HandleFromId<HDROP>(0x999), &where));
}

}  // namespace
}  // namespace qx
