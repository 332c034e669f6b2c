// Run-time library: Format, number conversions, strings and file names.
#include <gtest/gtest.h>

#include <unistd.h>

#include "platform/vcl/SysUtils.h"

namespace qx {
namespace {

// Each row's expected text pins a rule. The precision of %d is a minimum digit count with the sign
// outside it, so -42 gives "-0042". %u and %x show a negative int as its 32-bit pattern. An
// explicit index such as "%0:" moves the argument counter, so the plain %s after it takes index 1.
// %f defaults to two decimals and rounds 2.5 up to "3". -0.04 rounded to one decimal prints "0.0"
// with no minus sign.
TEST(Format, Table) {
  struct TCase {
    const char16_t* Fmt;
    std::vector<TVarRec> Args;
    const char16_t* Result;
  };
  const TCase cases[] = {
      {u"%d", {42}, u"42"},
      {u"[%5d]", {42}, u"[   42]"},
      {u"[%-5d]", {42}, u"[42   ]"},
      {u"%.4d", {42}, u"0042"},
      {u"%.4d", {-42}, u"-0042"},
      {u"%d", {int64_t(1) << 40}, u"1099511627776"},
      {u"%u", {-1}, u"4294967295"},
      {u"%x", {255}, u"FF"},
      {u"%.4x", {255}, u"00FF"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%s!", {u"abc"}, u"abc!"},
      {u"%.2s", {u"abc"}, u"ab"},
      {u"[%-6s]", {u"abc"}, u"[abc   ]"},
      {u"[%6s]", {u"abc"}, u"[   abc]"},
      {u"[%*d]", {5, 42}, u"[   42]"},
      {u"%1:s %0:s", {u"a", u"b"}, u"b a"},
      {u"%0:s %s %0:s", {u"a", u"b"}, u"a b a"},
      {u"%f", {3.14159}, u"3.14"},
      {u"%.3f", {3.14159}, u"3.142"},
      {u"%.0f", {2.5}, u"3"},
      {u"%.2f", {0.125}, u"0.13"},
      {u"%.1f", {-0.04}, u"0.0"},
      {u"%e", {1234.5}, u"1.23450000000000E+003"},
      {u"%.3e", {-0.000123}, u"-1.23E-004"},
      {u"%g", {0.5}, u"0.5"},
      {u"%g", {1e20}, u"1E20"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%m", {1234.5}, u"$1,234.50"},
      {u"100%%", {}, u"100%"},
      {u"%s", {char16_t(u'x')}, u"x"},
      {u"%d items", {std::size_t(3)}, u"3 items"},
  };
  // The settings are passed explicitly, and the format string is printed in UTF-8 so a failing row
  // can be identified.
  for (const auto& c : cases) EXPECT_EQ(Format(c.Fmt, c.Args, FormatSettings), c.Result) << ToUtf8(c.Fmt);
  // This overload has no settings argument, and a null pointer under %p prints as sixteen hex
  // digits.
  EXPECT_EQ(Format(u"%p", {static_cast<const void*>(nullptr)}), u"0000000000000000");
}

// Each row must throw EConvertError whose text matches exactly; a type mismatch, an unknown
// letter, a trailing '%' and a missing argument are all expected to throw.
TEST(Format, MismatchesRaise) {
  struct TCase {
    const char16_t* Fmt;
    std::vector<TVarRec> Args;
    const char* Message;
  };
  const TCase cases[] = {
      {u"%d", {u"x"}, "Format '%d' invalid or incompatible with argument"},
      {u"%s", {1}, "Format '%s' invalid or incompatible with argument"},
      {u"%f", {1}, "Format '%f' invalid or incompatible with argument"},
      {u"%q", {1}, "Format '%q' invalid or incompatible with argument"},
      {u"abc%", {1}, "Format 'abc%' invalid or incompatible with argument"},
      {u"%d %d", {1}, "No argument for format '%d %d'"},
  };
  for (const auto& c : cases) {
    try {
      Format(c.Fmt, c.Args, FormatSettings);
      // Reached only when Format returned instead of throwing.
      ADD_FAILURE() << c.Message;
    } catch (const EConvertError& e) {
      EXPECT_STREQ(e.what(), c.Message);
    }
  }
}

// Leading and trailing blanks are accepted. "$" and "0x" select hex, so "$FFFFFFFF" wraps to -1. A
// decimal one past 2147483647 is rejected, as are an embedded blank and a bare "$".
TEST(Integers, ParsingAndPrinting) {
  struct TCase {
    const char16_t* Text;
    bool Ok;
    int Value;
  };
  const TCase cases[] = {
      {u"12", true, 12},        {u" -7 ", true, -7},        {u"+3", true, 3},
      {u"$FF", true, 255},      {u"0x10", true, 16},        {u"$FFFFFFFF", true, -1},
      {u"2147483647", true, 2147483647},                    {u"2147483648", false, 0},
      {u"12a", false, 0},       {u"", false, 0},            {u"$", false, 0},
      {u"1 2", false, 0},
  };
  for (const auto& c : cases) {
    int v = 0;
    EXPECT_EQ(TryStrToInt(c.Text, v), c.Ok) << ToUtf8(c.Text);
    // The value is compared only on success, because the test makes no claim about v after a
    // failure.
    if (c.Ok) {
      EXPECT_EQ(v, c.Value);
    }
  }
  try {
    StrToInt(u"1x");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'1x' is not a valid integer value");
  }
  EXPECT_EQ(StrToIntDef(u"bad", 9), 9);
  // The most negative 64-bit value must parse even though its magnitude does not fit as a positive
  // number.
  EXPECT_EQ(StrToInt64(u"-9223372036854775808"), INT64_MIN);
  EXPECT_EQ(IntToStr(-15), u"-15");
  EXPECT_EQ(IntToHex(0xBEEF, 8), u"0000BEEF");
  // The digit count is a minimum width; longer values are not truncated.
  EXPECT_EQ(IntToHex(0x12345, 2), u"12345");
}

// Up to 15 significant digits are printed, so 0.1 + 0.2 comes out as "0.3". The 15-digit integer
// 123456789012345 stays plain while 1e15 switches to exponent form. 0.00001 stays plain but
// 0.000001 does not.
TEST(Floats, ClassicText) {
  struct TCase {
    double Value;
    const char16_t* Text;
  };
  const TCase cases[] = {
      {0, u"0"},
      {0.1 + 0.2, u"0.3"},
      {1.0 / 3.0, u"0.333333333333333"},
      {-1.5, u"-1.5"},
      {123456789012345.0, u"123456789012345"},
      {1e15, u"1E15"},
      {0.00001, u"0.00001"},
      {0.000001, u"1E-6"},
      {2.5e-10, u"2.5E-10"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.Value), c.Text);
  // With precision 4, 1234.5 rounds to 1.235, and the exponent is padded to the two digits asked
  // for.
  EXPECT_EQ(FloatToStrF(1234.5, ffExponent, 4, 2), u"1.235E+03");
  // Precision 4 rounds 1/3 to 0.3333, and the six requested decimals are then filled with zeros.
  EXPECT_EQ(FloatToStrF(1.0 / 3.0, ffFixed, 4, 6), u"0.333300");
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5), u"1,234.50");
  EXPECT_EQ(FormatFloat(u"0.###", 2.5), u"2.5");
  EXPECT_EQ(FormatFloat(u"000", 7), u"007");
  // The section after ';' formats negative values, and the sign is dropped in favour of the
  // parentheses.
  EXPECT_EQ(FormatFloat(u"0.00;(0.00)", -3.14159), u"(3.14)");
}

TEST(Floats, Parsing) {
  EXPECT_DOUBLE_EQ(StrToFloat(u" 2.5e3 "), 2500);
  EXPECT_DOUBLE_EQ(StrToFloat(u"-.5"), -0.5);
  EXPECT_DOUBLE_EQ(StrToFloat(u"7"), 7);
  double v = 0;
  // Under the default settings a comma is not a decimal separator, and an exponent marker needs
  // digits after it.
  for (const char16_t* bad : {u"", u"1,5", u"abc", u"1e", u"1.2.3", u"--1"}) EXPECT_FALSE(TryStrToFloat(bad, v)) << ToUtf8(bad);
  try {
    StrToFloat(u"abc");
    ADD_FAILURE();
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "'abc' is not a valid floating point value");
  }
  // The copy changes only the separator, and both parsing and printing follow it.
  TFormatSettings comma = DefaultFormatSettings();
  comma.DecimalSeparator = u',';
  EXPECT_DOUBLE_EQ(StrToFloat(u"1,5", comma), 1.5);
  EXPECT_EQ(FloatToStr(1.5, comma), u"1,5");
}

TEST(Strings, CaseTrimQuoteReplace) {
  // UpperCase folds ASCII only and leaves ä and ß as they are; the Ansi variants also fold ä.
  EXPECT_EQ(UpperCase(U8("straße ä")), U8("STRAßE ä"));
  EXPECT_EQ(AnsiUpperCase(U8("straße ä")), U8("STRAßE Ä"));
  EXPECT_EQ(AnsiLowerCase(U8("ÄÖÜ")), U8("äöü"));
  EXPECT_EQ(LowerCase(u"ABC"), u"abc");
  EXPECT_EQ(CompareText(u"abc", u"ABD"), -1);
  EXPECT_TRUE(SameText(u"Hello", u"hELLO"));
  EXPECT_FALSE(SameText(U8("ä"), U8("Ä")));
  EXPECT_TRUE(AnsiSameText(U8("ä"), U8("Ä")));
  EXPECT_EQ(Trim(u"\t x y \r\n"), u"x y");
  EXPECT_EQ(TrimLeft(u"  x "), u"x ");
  EXPECT_EQ(TrimRight(u"  x "), u"  x");
  EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
  EXPECT_EQ(AnsiQuotedStr(u"a\"b", u'"'), u"\"a\"\"b\"");
  EXPECT_EQ(AnsiDequotedStr(u"'it''s'", u'\''), u"it's");
  struct TReplace {
    const char16_t* Source;
    TReplaceFlags Flags;
    const char16_t* Result;
  };
  // Without rfReplaceAll only the first match changes. rfIgnoreCase lets "a" match "A" as well.
  for (const auto& c : {TReplace{u"a-a-A-A", 0, u"x-a-A-A"}, TReplace{u"a-a-A-A", rfReplaceAll, u"x-x-A-A"},
                        TReplace{u"A-a-A-A", rfIgnoreCase, u"x-a-A-A"},
                        TReplace{u"a-a-A-A", TReplaceFlags(rfReplaceAll | rfIgnoreCase), u"x-x-x-x"}}) {
    EXPECT_EQ(StringReplace(c.Source, u"a", u"x", c.Flags), c.Result) << int(c.Flags);
  }
  // Inserted text is not searched again, so each of the three "a" characters becomes "aa" exactly
  // once.
  EXPECT_EQ(StringReplace(u"aaa", u"a", u"aa", rfReplaceAll), u"aaaaaa");
  // Positions are 1-based and 0 means not found. Copy clamps a count that runs past the end.
  EXPECT_EQ(Pos(u"lo", u"hello"), 4);
  EXPECT_EQ(Pos(u"x", u"hello"), 0);
  EXPECT_EQ(Copy(u"hello", 2, 3), u"ell");
  EXPECT_EQ(Copy(u"hello", 4, 99), u"lo");
  EXPECT_TRUE(IsValidIdent(u"_a1"));
  EXPECT_FALSE(IsValidIdent(u"1a"));
  // The second argument allows dotted names, but an empty segment between two dots is still
  // rejected.
  EXPECT_TRUE(IsValidIdent(u"Form1.Button1", true));
  EXPECT_FALSE(IsValidIdent(u"Form1..Button1", true));
}

// The extension comes from the last dot of the name part only, so the dot in "/root.d" is ignored
// and "libx.so.1" yields ".1". The directory drops the trailing delimiter except for the root "/".
TEST(FileNames, Table) {
  struct TCase {
    const char16_t* Path;
    const char16_t* Name;
    const char16_t* Dir;
    const char16_t* PathPart;
    const char16_t* Ext;
  };
  const TCase cases[] = {
      {u"/usr/lib/libx.so.1", u"libx.so.1", u"/usr/lib", u"/usr/lib/", u".1"},
      {u"file.txt", u"file.txt", u"", u"", u".txt"},
      {u"/root.d/file", u"file", u"/root.d", u"/root.d/", u""},
      {u"/file", u"file", u"/", u"/", u""},
      {u"dir/", u"", u"dir", u"dir/", u""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExtractFileName(c.Path), c.Name) << ToUtf8(c.Path);
    EXPECT_EQ(ExtractFileDir(c.Path), c.Dir) << ToUtf8(c.Path);
    EXPECT_EQ(ExtractFilePath(c.Path), c.PathPart) << ToUtf8(c.Path);
    EXPECT_EQ(ExtractFileExt(c.Path), c.Ext) << ToUtf8(c.Path);
  }
  // The dot in "/a.b" is not an extension, so a name without one simply gets ".xml" appended.
  EXPECT_EQ(ChangeFileExt(u"/a.b/c.txt", u".xml"), u"/a.b/c.xml");
  EXPECT_EQ(ChangeFileExt(u"/a.b/c", u".xml"), u"/a.b/c.xml");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/tmp"), u"/tmp/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(u"/tmp/"), u"/tmp/");
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/tmp/"), u"/tmp");
  // The root keeps its only delimiter.
  EXPECT_EQ(ExcludeTrailingPathDelimiter(u"/"), u"/");
}

TEST(Files, ExistenceCreationDeletionAndProgramFolder) {
  // The process id keeps concurrent test runs from sharing a directory.
  String base = IncludeTrailingPathDelimiter(FromUtf8(::testing::TempDir())) + u"qx_sysutils_" + IntToStr(::getpid());
  String deep = base + u"/a/b/c";
  EXPECT_FALSE(DirectoryExists(deep));
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(deep));
  String file = deep + u"/f.txt";
  WriteFileBytes(file, {'x'});
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(deep));
  EXPECT_EQ(FileSize(file), 1);
  EXPECT_TRUE(DeleteFile(file));
  // The second call returns false because the file is already gone.
  EXPECT_FALSE(DeleteFile(file));
  // Removes c, then b, then a, walking up until d is no longer longer than base; base itself is
  // removed on the next line.
  for (String d = deep; d.size() > base.size(); d = ExtractFileDir(d)) RemoveDir(d);
  RemoveDir(base);
  EXPECT_FALSE(DirectoryExists(base));
  // ParamStr(0) names the running test executable, so it must exist and its folder must equal
  // ProgramFolder().
  EXPECT_TRUE(FileExists(ParamStr(0)));
  EXPECT_EQ(ProgramFolder(), ExtractFilePath(ParamStr(0)));
  EXPECT_EQ(GetEnvironmentVariable(u"QX_SURELY_UNSET_VARIABLE"), u"");
  EXPECT_FALSE(GetEnvironmentVariable(u"PATH").empty());
}

// Results are rounded, not truncated: 10*3/4 = 7.5 gives 8, -7.5 gives -8, and 7*-1/2 = -3.5 gives
// -4. A zero denominator returns -1. So does (1<<30)*4/2, which is 2^31 and cannot fit in an int.
TEST(Arithmetic, MulDivRoundsAndGuardsZero) {
  struct TCase {
    int N, Num, Den, Result;
  };
  for (const auto& c : {TCase{10, 3, 4, 8}, TCase{-10, 3, 4, -8}, TCase{5, 2, 3, 3}, TCase{1, 1, 0, -1},
                        TCase{96, 120, 96, 120}, TCase{7, -1, 2, -4}, TCase{1 << 30, 4, 2, -1}}) {
    EXPECT_EQ(MulDiv(c.N, c.Num, c.Den), c.Result) << c.N << "*" << c.Num << "/" << c.Den;
  }
}

}  // namespace
}  // namespace qx
