// Conversion between the old Windows code pages and Unicode. Supported: 874, 932, 936, 949,
// 950 and 1250..1258; any other page is treated as 1252. Bytes or characters that do not
// convert become '?' instead of failing the whole string.
#pragma once

#include <string>

std::u32string ToUnicode(const std::string& bytes, int codePage);
std::string FromUnicode(const std::u32string& text, int codePage);

// The code page actually used for codePage (1252 for unknown pages).
int EffectiveCodePage(int codePage);
