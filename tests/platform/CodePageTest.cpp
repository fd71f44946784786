#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(CodePage, KnownPagesConvertBothWays)
{
    struct Case { int cp; std::string bytes; std::u32string text; };
    const Case cases[] = {
        {1252, "caf\xe9 \x80", U"caf\u00e9 \u20ac"},
        {1250, "\x8a\xe8", U"\u0160\u010d"},
        {1251, "\xcf\xf0\xe8", U"\u041f\u0440\u0438"},
        {1253, "\xc1\xe2", U"\u0391\u03b2"},
        {1254, "\xd0\xfe", U"\u011e\u015f"},
        {1255, "\xf9", U"\u05e9"},
        {1256, "\xc7", U"\u0627"},
        {1257, "\xc0", U"\u0104"},
        {1258, "\xc3", U"\u0102"},
        {874, "\xa1", U"\u0e01"},
        {932, "A\x93\xfa\x96\x7b\xb1", U"A\u65e5\u672c\uff71"},  // Shift-JIS with a half-width kana
        {936, "\xd6\xd0\xce\xc4", U"\u4e2d\u6587"},
        {949, "\xc7\xd1", U"\ud55c"},
        {950, "\xa4\xa4", U"\u4e2d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUnicode(c.bytes, c.cp), c.text) << c.cp;
        EXPECT_EQ(FromUnicode(c.text, c.cp), c.bytes) << c.cp;
    }
}

TEST(CodePage, UnknownPagesAreTreatedAs1252)
{
    for (int cp : {0, -1, 437, 65001, 1259}) {
        EXPECT_EQ(EffectiveCodePage(cp), 1252) << cp;
        EXPECT_EQ(ToUnicode("\x80", cp), U"\u20ac") << cp;
    }
    EXPECT_EQ(EffectiveCodePage(936), 936);
}

TEST(CodePage, WhatDoesNotConvertBecomesAQuestionMark)
{
    // A character the page lacks, an invalid code point and a lone surrogate.
    EXPECT_EQ(FromUnicode(U"a\u4e2db", 1252), "a?b");
    EXPECT_EQ(FromUnicode(std::u32string{U'x', char32_t(0x110000), U'y', char32_t(0xd800)}, 1252), "x?y?");
    EXPECT_EQ(FromUnicode(U"\u00e9\u4e2d", 932), "?\x92\x86");
    // Invalid and truncated double-byte sequences.
    EXPECT_EQ(ToUnicode("a\x81", 932), U"a?");
    EXPECT_EQ(ToUnicode(std::string("\xff" "b", 2), 936), U"?b");
    EXPECT_EQ(ToUnicode("\x81", 1252), U"?");  // unassigned in 1252
    EXPECT_EQ(ToUnicode("", 932), U"");
    EXPECT_EQ(FromUnicode(U"", 932), "");
}

TEST(CodePage, LongTextsSurviveARoundTrip)
{
    std::u32string text;
    for (int i = 0; i < 5000; ++i) text += static_cast<char32_t>(0x4e00 + (i * 37) % 0x5000);
    std::string bytes = FromUnicode(text, 936);
    EXPECT_EQ(bytes.size(), text.size() * 2);
    EXPECT_EQ(ToUnicode(bytes, 936), text);
}

TEST(CodePage, CharactersSpanTheirLeadAndTrailBytes)
{
    struct Case {
        int cp;
        const char* bytes;
        size_t pos, start, end;
    };
    const Case cases[] = {
        {932, "a\x82\xa0z", 0, 0, 1},
        {932, "a\x82\xa0z", 1, 1, 3},
        {932, "a\x82\xa0z", 2, 1, 3},  // the trail byte belongs to the pair
        {932, "a\x82\xa0z", 3, 3, 4},
        {932, "a\x82\xa0z", 4, 4, 4},  // the end
        {932, "a\x82\xa0z", 9, 4, 4},
        {932, "\x81\x81\x81", 1, 0, 2},  // a trail byte that looks like a lead byte
        {932, "\x81\x81\x81", 2, 2, 3},  // a lead byte with nothing after it stands alone
        {932, "\xa0\xa0", 0, 0, 1},      // half-width katakana are single bytes
        {936, "\xa0\xa0", 1, 0, 2},
        {949, "x\xb0\x41", 2, 1, 3},
        {950, "\xfe\x40", 0, 0, 2},
        {1252, "\x82\xa0", 1, 1, 2},  // single-byte pages: every byte is a character
        {1251, "", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const CharSpan s = CharAt(c.bytes, c.pos, c.cp);
        EXPECT_EQ(s.start, c.start) << c.cp << " " << c.pos;
        EXPECT_EQ(s.end, c.end) << c.cp << " " << c.pos;
    }
}
