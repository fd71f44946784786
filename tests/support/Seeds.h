// The seeds a randomised test runs: a fixed few by default, more through the environment
// (QUILLANE_PROPERTY_SEEDS how many, QUILLANE_PROPERTY_FIRST from which), so that a failing
// seed can be run again alone.
#pragma once

#include <cstdlib>

struct SeedRange {
    unsigned first = 1;
    unsigned count = 0;

    static SeedRange FromEnv(unsigned defaultCount)
    {
        SeedRange r;
        r.first = Number("QUILLANE_PROPERTY_FIRST", 1);
        r.count = Number("QUILLANE_PROPERTY_SEEDS", defaultCount);
        return r;
    }
    unsigned end() const { return first + count; }

private:
    static unsigned Number(const char* name, unsigned fallback)
    {
        const char* v = std::getenv(name);
        return v && *v ? static_cast<unsigned>(std::strtoul(v, nullptr, 10)) : fallback;
    }
};
