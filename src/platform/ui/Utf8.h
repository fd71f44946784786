// UTF-8 steps for text drawing and editing: decoding one code point and moving between code
// point boundaries. Bytes that are not valid UTF-8 stand for themselves (Latin-1), so any
// 8-bit text can be drawn and edited.
#pragma once

#include <cstdint>
#include <string>

// Decodes the code point at byte i and moves i past it; i must be below s.size().
uint32_t NextCodePoint(const std::string& s, size_t& i);
// The boundary before / after byte position i (clamped to the text).
size_t PrevBoundary(const std::string& s, size_t i);
size_t NextBoundary(const std::string& s, size_t i);
void AppendUtf8(std::string& s, uint32_t cp);
