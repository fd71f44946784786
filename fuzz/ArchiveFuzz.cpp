// The archive primitives every stored record is read with: the input's first bytes choose a
// sequence of reads (numbers, strings, colours, matrices, gradients, outlines, pictures), the
// rest is the stream they read, until it ends. Damage is an archive error, a record of a newer
// version a file error, as the readers of the scene model expect them.
#include "FuzzSupport.h"

#include "imaging/GradData.h"
#include "imaging/Mat4.h"
#include "imaging/MipImage.h"
#include "imaging/PqOutline.h"
#include "imaging/SImage.h"
#include "imaging/Vec3.h"
#include "platform/Archive.h"
#include "platform/MemFile.h"

#include <string>
#include <vector>

namespace {

constexpr size_t kOps = 8;

void ReadOne(Archive& ar, uint8_t op)
{
    switch (op % 11) {
    case 0: { int16_t v; ar >> v; break; }
    case 1: { uint32_t v; ar >> v; break; }
    case 2: { float v; ar >> v; break; }
    case 3: { double v; ar >> v; break; }
    case 4: { std::string s; ar >> s; break; }
    case 5: { Vec3 v; ar >> v; break; }
    case 6: { Mat4 m; ar >> m; break; }
    case 7: { GradData g; ar >> g; break; }
    case 8: { PqOutline o; (void)o.Read(ar); break; }
    case 9: { SImage si; (void)si.Read(ar); break; }
    default: { MipImage m; m.Read(ar); break; }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    const size_t nops = std::min(size, kOps);
    MemFile mf(std::vector<uint8_t>(data + nops, data + size));
    Archive ar(mf, Archive::Load);
    try {
        for (size_t round = 0; round < 64 && nops; round++) ReadOne(ar, data[round % nops]);
    } catch (const ArchiveError&) {
    } catch (const FileError&) {
    }
    return 0;
}
