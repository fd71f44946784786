// Packed data files of every kind: the container's header, scrambling and stream.
#include "FuzzSupport.h"

#include "imaging/PackedFile.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    for (const PackKind& kind : {PackKinds::Project, PackKinds::StyleLib, PackKinds::ShapeLib, PackKinds::Templates,
                                 PackKinds::GradSet, PackKinds::FontLib}) {
        std::vector<uint8_t> in(data, data + size), out;
        UnpackBuffer(in.data(), in.size(), kind, out);
    }
    return 0;
}
