// Conversion between the old Windows code pages and Unicode. Supported: 874, 932, 936, 949,
// 950 and 1250..1258; any other page is treated as 1252. Bytes or characters that do not
// convert become '?' instead of failing the whole string.
#pragma once

#include <string>
#include <vector>

std::u32string ToUnicode(const std::string& bytes, int codePage);
std::string FromUnicode(const std::u32string& text, int codePage);

// The code page actually used for codePage (1252 for unknown pages).
int EffectiveCodePage(int codePage);

// Whether the page holds every character of text: each converts and comes back as itself.
bool PageHolds(const std::u32string& text, int codePage);
// The supported pages in the order a text tries them when its own page lacks a character:
// the single-byte pages first, Western European leading.
const std::vector<int>& SupportedCodePages();

// UTF-8, the text of the interface, to and from characters. Bytes that are not valid UTF-8
// stand for themselves (Latin-1), as the edit fields read them.
std::u32string FromUtf8(const std::string& utf8);
std::string ToUtf8(const std::u32string& text);

// Character boundaries in the bytes of a code page: on the double-byte pages (932, 936, 949,
// 950) a lead byte and the byte after it form one character, elsewhere every byte is one.
// CharAt gives the byte span [start, end) of the character that holds byte `pos`; at or past
// the end both are the size.
struct CharSpan {
    size_t start, end;
};
CharSpan CharAt(const std::string& bytes, size_t pos, int codePage);
