#include "platform/Str.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(StrArray, AddInsertRemoveKeepOrder)
{
    StrArray a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Add("one"), 0);
    EXPECT_EQ(a.Add("three"), 1);
    a.InsertAt(1, "two");
    a.InsertAt(99, "four");  // past the end appends
    EXPECT_EQ(a, (StrArray{"one", "two", "three", "four"}));
    a.RemoveAt(1, 2);
    EXPECT_EQ(a, (StrArray{"one", "four"}));
    a.RemoveAt(1, 10);  // a count past the end removes to the end
    a.RemoveAt(5);      // outside: nothing
    a.RemoveAt(-1);
    ASSERT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a[0], "one");
    EXPECT_THROW(a[1], std::out_of_range);
}

TEST(StrArray, ContainsIsExactAndContainsNoCaseFoldsAscii)
{
    StrArray a{"Arial", "Comic Sans MS", "caf\xc9"};
    EXPECT_TRUE(a.Contains("Arial"));
    EXPECT_FALSE(a.Contains("arial"));
    EXPECT_TRUE(a.ContainsNoCase("ARIAL"));
    EXPECT_EQ(a.FindNoCase("comic sans ms"), 1);
    EXPECT_FALSE(a.Contains("Arial "));
    // Only ASCII folds: the 8-bit letter stays distinct from its lower-case neighbour.
    EXPECT_TRUE(a.ContainsNoCase("CAF\xc9"));
    EXPECT_FALSE(a.ContainsNoCase("caf\xe9"));
}

TEST(Str, CompareNoCase)
{
    struct Case { const char* a; const char* b; int sign; };
    const Case cases[] = {
        {"abc", "ABC", 0},
        {"", "", 0},
        {"abc", "abd", -1},
        {"ABD", "abc", 1},
        {"ab", "abc", -1},
        {"abc", "AB", 1},
        {"_", "A", -1},     // letters fold to lower case, as strcasecmp does
        {"Z", "a", 1},
        {"\x80", "a", 1},   // bytes above 127 compare unsigned
    };
    for (const Case& c : cases) {
        int r = CompareNoCase(c.a, c.b);
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
    }
    EXPECT_EQ(ToLowerAscii("MiXeD 12"), "mixed 12");
    EXPECT_EQ(ToUpperAscii("MiXeD 12"), "MIXED 12");
}

// The extension is the file name's: dots in folders, a trailing dot and a name without
// one give none, and a second extension ("x.png.bak") is what counts.
TEST(Str, ExtensionOfAPath)
{
    struct Case { const char* path; const char* ext; };
    const Case cases[] = {
        {"logo.PNG", "png"},
        {"/home/a.b/logo.Jpeg", "jpeg"},
        {"/home/a.b/logo", ""},
        {"logo.", ""},
        {"x.png.bak", "bak"},
        {".svg", "svg"},
        {"imagepng", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExtensionOf(c.path), c.ext) << c.path;
        EXPECT_TRUE(HasExtension(c.path, c.ext)) << c.path;
        EXPECT_EQ(HasExtension(c.path, "png"), std::string(c.ext) == "png") << c.path;
    }
    EXPECT_TRUE(HasExtension("project.QL4", "ql4"));
    EXPECT_TRUE(HasExtension("project.ql4", "QL4"));
    EXPECT_FALSE(HasExtension("project.ql44", "ql4"));
    EXPECT_FALSE(HasExtension("old.ql4/project", "ql4"));
}

TEST(Str, NumberFormatting)
{
    EXPECT_EQ(FormatInt(0), "0");
    EXPECT_EQ(FormatInt(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatInt64(1234567890123LL), "1234567890123");
    EXPECT_EQ(FormatFloat(3.14159, 2), "3.14");
    EXPECT_EQ(FormatFloat(-0.5, 0), "-0");
    EXPECT_EQ(FormatFloat(2.5, 3), "2.500");
    EXPECT_EQ(FormatFloat(1.0, -4), "1");
    EXPECT_EQ(FormatC("%s=%d;%.1f", "w", 7, 0.25), "w=7;0.2");
    std::string longText(1000, 'x');
    EXPECT_EQ(FormatC("<%s>", longText.c_str()), "<" + longText + ">");
}

TEST(Str, Parsing)
{
    int i = 42;
    EXPECT_TRUE(ParseInt(" -17 ", i));
    EXPECT_EQ(i, -17);
    for (const char* bad : {"", "  ", "12x", "x12", "2147483648", "1.5"}) {
        i = 42;
        EXPECT_FALSE(ParseInt(bad, i)) << bad;
        EXPECT_EQ(i, 42) << bad;
    }
    double d = 0;
    EXPECT_TRUE(ParseDouble("1.25", d));
    EXPECT_DOUBLE_EQ(d, 1.25);
    const struct {
        const char* text;
        double want;
    } decimals[] = {{" 12 ", 12}, {"-0.5", -0.5}, {"1e3", 1000}, {"2.", 2}, {".5E-1", 0.05}, {"+7", 7}};
    for (const auto& c : decimals) {
        EXPECT_TRUE(ParseDouble(c.text, d)) << c.text;
        EXPECT_DOUBLE_EQ(d, c.want) << c.text;
    }
    // Only the whole text counts: an exponent is a number or an error, never its prefix.
    for (const char* bad : {"1,25", "1e999", "1e309", "1e", "12px", ".", "e5", "inf", "nan", "0x10", "1.2.3", ""}) {
        d = 42;
        EXPECT_FALSE(ParseDouble(bad, d)) << bad;
        EXPECT_EQ(d, 42) << bad;
    }
}

// Numbers written to files must keep '.' even when the user interface runs in a locale
// with a decimal comma.
TEST(Str, FormattingIgnoresADecimalCommaLocale)
{
    std::string old = std::setlocale(LC_ALL, nullptr);
    const char* de = std::setlocale(LC_ALL, "de_DE.UTF-8");
    if (!de) GTEST_SKIP() << "locale de_DE.UTF-8 is not installed (generate it with localedef)";
    char check[32];
    std::snprintf(check, sizeof check, "%.1f", 1.5);
    const std::string plain = check;
    std::string f = FormatFloat(1234.5, 2), c = FormatC("%g|%.3f", 0.5, -2.0);
    double d = 0;
    bool parsed = ParseDouble("2.75", d);
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(plain, "1,5");  // the locale really is in force
    EXPECT_EQ(f, "1234.50");
    EXPECT_EQ(c, "0.5|-2.000");
    EXPECT_TRUE(parsed);
    EXPECT_DOUBLE_EQ(d, 2.75);
}
