/*
 * Checks UTF-8 and UTF-16 round trips, U+FFFD in place of malformed input, and rectangle
 * intersection and union, including their empty cases.
 */
#include <gtest/gtest.h>

#include "platform/gfx/Types.h"

using namespace qx;

TEST(Utf, RoundTripsAcrossPlanes) {
  const char* samples[] = {"", "abc", "确定取消", "a\xF0\x9F\x98\x80z"};
  for (const char* s : samples) EXPECT_EQ(ToUtf8(FromUtf8(s)), s) << s;
  EXPECT_EQ(FromUtf8("a\xF0\x9F\x98\x80").size(), 3u);  // surrogate pair counts two units
}

TEST(Utf, BadBytesBecomeReplacementCharacters) {
  EXPECT_EQ(FromUtf8("a\xFF" "b"), u"a\uFFFDb");
  EXPECT_EQ(FromUtf8("\xE4\xB8"), u"\uFFFD\uFFFD");
  EXPECT_EQ(ToUtf8(u"\xD800x"), "\xEF\xBF\xBDx");
}

TEST(RectOps, IntersectAndUnion) {
  TRect r;
  EXPECT_TRUE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
  EXPECT_EQ(r, Rect(5, 5, 10, 10));
  EXPECT_FALSE(IntersectRect(r, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  // A failed intersection leaves the output empty rather than keeping the previous result.
  EXPECT_EQ(r, TRect{});
  // An empty rectangle is left out of the union, so the result is just the other rectangle.
  EXPECT_TRUE(UnionRect(r, Rect(0, 0, 0, 0), Rect(1, 1, 2, 2)));
  EXPECT_EQ(r, Rect(1, 1, 2, 2));
  EXPECT_TRUE(UnionRect(r, Rect(0, 0, 1, 1), Rect(4, 4, 5, 5)));
  EXPECT_EQ(r, Rect(0, 0, 5, 5));
}
