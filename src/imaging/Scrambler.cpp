#include "imaging/Scrambler.h"

namespace Scrambler {

void Scramble(uint8_t* buf, size_t len, uint32_t step)
{
    uint32_t s = kSeed;
    for (size_t i = 0; i < len; ++i) {
        s += step;
        buf[i] = static_cast<uint8_t>(buf[i] + KeyByte(s));
    }
}

void Unscramble(uint8_t* buf, size_t len, uint32_t step) { Unscramble(buf, len, step, 0); }

void Unscramble(uint8_t* buf, size_t len, uint32_t step, size_t offset)
{
    // The state wraps at 32 bits: that of byte offset is the seed plus offset steps.
    uint32_t s = kSeed + step * static_cast<uint32_t>(offset);
    for (size_t i = 0; i < len; ++i) {
        s += step;
        buf[i] = static_cast<uint8_t>(buf[i] - KeyByte(s));
    }
}

} // namespace Scrambler
