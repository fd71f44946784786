// Key symbols of the X keyboard mapping turned into virtual keys and characters.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The virtual key of a key symbol, VKEY_NONE when it has none.
unsigned VirtualKeyFromKeysym(unsigned long keysym);
// The Unicode character a key symbol types (Latin-1 and Unicode symbols, and the control
// characters of Backspace, Tab, Enter and Escape), 0 when it types none.
uint32_t CharFromKeysym(unsigned long keysym);
// The code points of UTF-8 text (what an input method commits); malformed bytes, overlong
// forms and surrogates are dropped.
std::u32string CodePointsFromUtf8(const char* text, size_t length);
