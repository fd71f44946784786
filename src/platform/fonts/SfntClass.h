// What a font file's OS/2 table says the face is for, read from the file itself: fontconfig
// does not keep it, and opening every face with FreeType to list the fonts would take seconds
// on a desktop with the large CJK collections.
#pragma once

#include <string>

// Whether the face (index as fontconfig and FreeType number it, named instance in the upper
// bits) is a face of pictures: its family class is Symbolic or its PANOSE family Pictorial.
// Dingbat and symbol faces map their pictures onto the Latin letters' codes, so by their
// character map they look like Latin faces. False for a file that cannot be read or has no
// OS/2 table: the face is taken for what its character map says.
bool IsPictureFace(const std::string& file, int index);
