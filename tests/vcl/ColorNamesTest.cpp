// Colour and cursor names: order, both directions, numbers.
#include <gtest/gtest.h>

#include "platform/vcl/ColorNames.h"
#include "platform/vcl/SysUtils.h"

namespace qx {
namespace {

// GetColorValues calls the callback once per name: the 21 listed names first, clNone and clDefault
// last, and system colours such as clBtnFace in between.
TEST(ColorNames, ClassicOrderFromBlackToDefault) {
  std::vector<String> names;
  GetColorValues([&](const String& n) { names.push_back(n); });
  const std::vector<String> head = {u"clBlack", u"clMaroon", u"clGreen",    u"clOlive",     u"clNavy",
                                    u"clPurple", u"clTeal",  u"clGray",     u"clSilver",    u"clRed",
                                    u"clLime",  u"clYellow", u"clBlue",     u"clFuchsia",   u"clAqua",
                                    u"clWhite", u"clMoneyGreen", u"clSkyBlue", u"clCream", u"clMedGray",
                                    u"clActiveBorder"};
  // Requires more than head plus the two closing names, so at least one name sits between the head
  // slice and the last two and the slices stay in range.
  ASSERT_GT(names.size(), head.size() + 2);
  EXPECT_EQ(std::vector<String>(names.begin(), names.begin() + long(head.size())), head);
  EXPECT_EQ(names[names.size() - 2], u"clNone");
  EXPECT_EQ(names.back(), u"clDefault");
  EXPECT_NE(std::find(names.begin(), names.end(), u"clBtnFace"), names.end());
}

TEST(ColorNames, EveryNameRoundTrips) {
  // Checks both directions for each entry; c starts at 0, so a failed lookup shows as a mismatch.
  for (const auto& e : ColorIdents()) {
    TColor c = 0;
    ASSERT_TRUE(IdentToColor(e.Name, c));
    EXPECT_EQ(c, e.Value);
    EXPECT_EQ(ColorToString(c), e.Name);
    EXPECT_EQ(StringToColor(e.Name), c);
  }
}

TEST(ColorNames, NumbersAndErrors) {
  struct TCase {
    const char16_t* Text;
    TColor Color;
  };
  // Cases: a name matched regardless of case, a $ hex value, a plain decimal, and a negative
  // decimal that gives clBtnFace.
  for (const auto& c : {TCase{u"clred", clRed}, TCase{u"$00123456", 0x123456}, TCase{u"255", clRed},
                        TCase{u"clBtnFace", clBtnFace}, TCase{u"-16777201", clBtnFace}}) {
    EXPECT_EQ(StringToColor(c.Text), c.Color) << ToUtf8(c.Text);
  }
  // A colour with no name formats as $ followed by eight hex digits.
  EXPECT_EQ(ColorToString(0x123456), u"$00123456");
  EXPECT_EQ(ColorToString(clBtnFace), u"clBtnFace");
  // An unknown name throws rather than falling back to a default.
  EXPECT_THROW(StringToColor(u"clPink"), EConvertError);
  String ident;
  // ColorToIdent returns false for a value that has no name.
  EXPECT_FALSE(ColorToIdent(0x010203, ident));
}

TEST(CursorNames, BothDirections) {
  EXPECT_EQ(CursorToString(crHandPoint), u"crHandPoint");
  EXPECT_EQ(CursorToString(crDefault), u"crDefault");
  // 5 has no name, so it prints as a number.
  EXPECT_EQ(CursorToString(5), u"5");
  EXPECT_EQ(StringToCursor(u"crIBeam"), crIBeam);
  // The name crSize is accepted and gives crSizeAll; a decimal string is accepted too.
  EXPECT_EQ(StringToCursor(u"crSize"), crSizeAll);
  EXPECT_EQ(StringToCursor(u"-3"), crCross);
  EXPECT_THROW(StringToCursor(u"crBogus"), EConvertError);
  int count = 0;
  GetCursorValues([&](const String&) { ++count; });
  // Exactly 22 cursor names are listed.
  EXPECT_EQ(count, 22);
}

}  // namespace
}  // namespace qx
