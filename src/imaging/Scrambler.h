// The byte scrambler of our data files. One seed serves every kind; each group of kinds has
// its own step. The values are fixed for good: files written with other values cannot be read,
// and the built-in data files are produced with these same ones.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Scrambler {

inline constexpr uint32_t kSeed = 0x5A17C3E5u;

// One step per group of kinds (see PackedFile.h for which kind uses which).
inline constexpr uint32_t kStepA = 0x9E3779B1u;
inline constexpr uint32_t kStepB = 0x7F4A7C15u;
inline constexpr uint32_t kStepC = 0x2545F491u;
inline constexpr uint32_t kStepD = 0xC2B2AE35u;
inline constexpr uint32_t kStepE = 0x165667B1u;
inline constexpr uint32_t kStepF = 0x27D4EB2Fu;

// The key byte of the state s.
inline uint8_t KeyByte(uint32_t s)
{
    return static_cast<uint8_t>(((s & (s >> 8)) | (s >> 16)) + (s >> 24));
}

// Adds (Scramble) or subtracts (Unscramble) the keystream of step, which starts anew at
// byte 0 for every buffer; the key of byte i depends only on i, the seed and the step.
void Scramble(uint8_t* buf, size_t len, uint32_t step);
void Unscramble(uint8_t* buf, size_t len, uint32_t step);
// The same for a part of a block: buf holds its bytes from offset on.
void Unscramble(uint8_t* buf, size_t len, uint32_t step, size_t offset);

} // namespace Scrambler
