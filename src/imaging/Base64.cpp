/*
 * Encodes bytes as base64 text, each group of three input bytes becoming four characters, with a
 * final group of one or two bytes padded by '='.
 */
#include "imaging/Base64.h"

#include <new>

namespace {
const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
}

std::string Base64Encode(int n, const unsigned char* data)
{
    std::string out;
    if (n <= 0 || !data) return out;
    const size_t bytes = static_cast<size_t>(n);
    try {
        // This is the exact output length: four characters per started group of three bytes, so 4
        // bytes reserve (4+2)/3*4 = 8.
        out.reserve((bytes + 2) / 3 * 4);
    } catch (const std::bad_alloc&) {
        return std::string();
    }
    size_t i = 0;
    for (; i + 3 <= bytes; i += 3) {
        unsigned v = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One leftover byte yields two characters and "=="; two leftover bytes yield three characters
    // and "=".
    if (i < bytes) {
        unsigned v = data[i] << 16;
        if (i + 1 < bytes) v |= data[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += i + 1 < bytes ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
