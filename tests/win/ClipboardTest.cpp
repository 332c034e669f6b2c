// The clipboard: the classic open / empty / set / get round trip over the
// headless back end's clipboard, ownership rules and the direct helpers (the X11
// clipboard's large texts are in X11ClipboardTest.cpp).
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/win/Clipboard.h"
#include "platform/win/WinUser.h"
#include "platform/win/HeadlessDriver.h"

namespace qx {
namespace {

// Resets the window system and makes two plain windows, A and B, from one registered class, so the
// tests can have one window open the clipboard while the other is refused or becomes stale.
struct TClipboardFixture : ::testing::Test {
  HWND A = nullptr, B = nullptr;
  void SetUp() override {
    ResetWindowSystem();
    WNDCLASS wc;
    wc.lpszClassName = u"ClipboardTestWindow";
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); };
    RegisterClass(wc);
    A = CreateWindowEx(0, u"ClipboardTestWindow", u"A", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                       nullptr, nullptr);
    B = CreateWindowEx(0, u"ClipboardTestWindow", u"B", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                       nullptr, nullptr);
    ASSERT_TRUE(A && B);
  }
  // Runs after every test, even one that stopped with the clipboard still open; when nothing is
  // open the call just returns false.
  void TearDown() override { CloseClipboard(); }

  // Copies the text with its terminating zero into a new global block, so u"x" takes (1 + 1) * 2 =
  // 4 bytes; the caller gets the unlocked block and owns it until the clipboard takes it.
  static HGLOBAL TextBlock(const String& text) {
    HGLOBAL h = GlobalAlloc(GHND, (text.size() + 1) * sizeof(char16_t));
    std::memcpy(GlobalLock(h), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(h);
    return h;
  }
};

TEST_F(TClipboardFixture, RoundTripThroughTheBackEnd) {
  // Mixes ASCII, CJK and an emoji outside the BMP (a surrogate pair), so the round trip covers
  // every UTF-16 case.
  const String text = u"Hello, 中文 \U0001F600";
  ASSERT_TRUE(OpenClipboard(A));
  EXPECT_EQ(GetOpenClipboardWindow(), A);
  EXPECT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  HGLOBAL block = TextBlock(text);
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), HANDLE(block));
  // A size of zero means the block now belongs to the clipboard and the caller must not use or
  // free it.
  EXPECT_EQ(GlobalSize(block), 0u);  // the clipboard took the block
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), A);

  String seen;
  ASSERT_TRUE(Headless().Backend().GetClipboardText(seen));
  EXPECT_EQ(seen, text);
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  // Only CF_UNICODETEXT was set, but the narrow format is offered as well because it is derived
  // from the wide text.
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(2));

  // Another application puts text there; a window reads it both ways.
  Headless().Backend().SetClipboardText(u"from outside ✓");
  ASSERT_TRUE(OpenClipboard(B));
  HGLOBAL wide = static_cast<HGLOBAL>(GetClipboardData(CF_UNICODETEXT));
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(String(static_cast<const char16_t*>(GlobalLock(wide))), u"from outside ✓");
  GlobalUnlock(wide);
  HGLOBAL narrow = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
  ASSERT_NE(narrow, nullptr);
  // The narrow copy holds the UTF-8 bytes of the check mark.
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(narrow)), "from outside \xE2\x9C\x93");
  EXPECT_TRUE(CloseClipboard());
  // Blocks that GetClipboardData handed out are freed by CloseClipboard, so the handle no longer
  // locks.
  EXPECT_EQ(GlobalLock(wide), nullptr);  // the clipboard's blocks go with the close
}

TEST_F(TClipboardFixture, OneOpenerAtATime) {
  // Nothing is open yet, so emptying, setting and getting all fail.
  EXPECT_FALSE(EmptyClipboard());                                   // not open
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, TextBlock(u"x")), nullptr);
  EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), nullptr);
  ASSERT_TRUE(OpenClipboard(A));
  // While A holds the clipboard, B cannot open it and the direct helper also reports failure.
  EXPECT_FALSE(OpenClipboard(B));
  EXPECT_FALSE(SetClipboardString(u"y"));                           // busy
  // A handle that was never allocated is refused, not stored.
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, HandleFromId<HANDLE>(0x123)), nullptr);  // stale block
  EXPECT_TRUE(CloseClipboard());
  EXPECT_FALSE(CloseClipboard());
  DestroyWindow(B);
  EXPECT_FALSE(OpenClipboard(B));  // stale window
}

TEST_F(TClipboardFixture, DirectHelpersAndGlobalMemory) {
  // The direct helpers need no OpenClipboard. Setting an empty string succeeds, but reading it
  // back reports false.
  EXPECT_TRUE(SetClipboardString(u"plain"));
  String text;
  EXPECT_TRUE(GetClipboardString(text));
  EXPECT_EQ(text, u"plain");
  EXPECT_TRUE(SetClipboardString(u""));
  EXPECT_FALSE(GetClipboardString(text));

  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, 8);
  EXPECT_EQ(GlobalSize(h), 8u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(bytes, nullptr);
  // The last byte reads zero even though GMEM_MOVEABLE was passed without a zero-init flag.
  EXPECT_EQ(bytes[7], 0);  // always zeroed
  EXPECT_FALSE(GlobalUnlock(h));  // last lock released
  // GlobalFree returns null on success and gives back the handle when it is already freed; a
  // 2^40-byte request returns null.
  EXPECT_EQ(GlobalFree(h), nullptr);
  EXPECT_EQ(GlobalFree(h), h);
  EXPECT_EQ(GlobalAlloc(0, size_t(1) << 40), nullptr);
}

}  // namespace
}  // namespace qx
