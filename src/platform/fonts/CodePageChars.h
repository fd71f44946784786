// The characters that a code page can write, and those that make it the page it is: a font is
// offered for a code page when it has the page's own letters.
#pragma once

#include <vector>

// Sorted Unicode values of the printable characters of codePage (CodePage.h's pages; any other
// page is 1252). Control characters and private-use values (the user-defined areas of the
// double-byte pages) are left out: no font is expected to carry them.
std::vector<char32_t> CodePageChars(int codePage);

// The sorted characters that set the page apart, CodePageChars less ASCII: those of its upper
// half and its byte pairs, less (on any page but 1252) those the Western page has as well, and
// less the dashes, quotes and currency signs pages share, and less the letters that other
// languages add to the Arabic alphabet (the Urdu and Persian letters of 1256). For Thai that
// is the Thai letters and signs, for 1250 the Central European letters, for 1252 its accented
// letters and signs, for 1256 the Arabic letters and marks.
// A face made for one script carries no Latin letters, and needs none to be that script's.
std::vector<char32_t> CodePageLetters(int codePage);
