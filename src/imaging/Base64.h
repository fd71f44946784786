// Standard base64 (RFC 4648 alphabet, '=' padding, no line breaks), the form in which pictures
// are embedded in SVG documents.
#pragma once

#include <string>

// Base64 of n bytes; an empty string for n <= 0 or when the text cannot be allocated.
std::string Base64Encode(int n, const unsigned char* data);
