// The instruction sets the kernels have paths for: those this machine runs, and their names for
// failure messages.
#pragma once

#include "platform/kernels/KernelUtil.h"

#include <vector>

inline const char* IsaName(prim::Isa isa)
{
    switch (isa) {
    case prim::Isa::Scalar: return "scalar";
    case prim::Isa::Sse2: return "sse2";
    case prim::Isa::Avx2: return "avx2";
    case prim::Isa::Avx512: return "avx512";
    }
    return "?";
}

// Scalar first: every machine runs it.
inline std::vector<prim::Isa> RunningIsas()
{
    std::vector<prim::Isa> all;
    for (prim::Isa isa : {prim::Isa::Scalar, prim::Isa::Sse2, prim::Isa::Avx2, prim::Isa::Avx512})
        if (prim::IsaRuns(isa))
            all.push_back(isa);
    return all;
}
