/*
 * Checks Base64Encode against fixed inputs. The inputs cover every length modulo three, the
 * padding of the final group, a byte pattern that walks all 64 output symbols in order, and a
 * negative length, which gives an empty string.
 */
#include "imaging/Base64.h"

#include <gtest/gtest.h>

#include <string>

TEST(Base64, EncodesGroupsAndPadsTheLastOne)
{
    struct Case { std::string in; const char* out; };
    const Case cases[] = {
        {"", ""},           {"a", "YQ=="},         {"ab", "YWI="},
        {"abc", "YWJj"},    {"abcd", "YWJjZA=="},  {"Man is", "TWFuIGlz"},
        {std::string("\xff\xfe\xfd\x00\x3e\x3f", 6), "//79AD4/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Base64Encode(static_cast<int>(c.in.size()), reinterpret_cast<const unsigned char*>(c.in.data())),
                  c.out)
            << c.in;
}

TEST(Base64, UsesTheWholeAlphabetAndNothingElse)
{
    // Bytes chosen so that every 6-bit value 0..63 occurs once, in order.
    unsigned char bytes[48];
    for (int i = 0; i < 16; i++) {
        // Packs four consecutive 6-bit values into 24 bits. For i = 1 these are 4, 5, 6 and 7, so
        // v is 0x105187 and the three bytes are 0x10, 0x51 and 0x87.
        unsigned v = (4 * i) << 18 | (4 * i + 1) << 12 | (4 * i + 2) << 6 | (4 * i + 3);
        bytes[3 * i] = static_cast<unsigned char>(v >> 16);
        bytes[3 * i + 1] = static_cast<unsigned char>(v >> 8);
        bytes[3 * i + 2] = static_cast<unsigned char>(v);
    }
    EXPECT_EQ(Base64Encode(48, bytes), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    EXPECT_EQ(Base64Encode(-3, bytes), "");
}
