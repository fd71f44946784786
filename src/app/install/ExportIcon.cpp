// Build step of the installation: writes one picture of the resource file as a PNG file, so
// the desktop shows the program's own icon. Usage: quillane-icon RESFILE NAME OUT
#include "imaging/ResManager.h"

#include <cstdio>
#include <cstdint>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: quillane-icon RESFILE NAME OUT\n");
        return 2;
    }
    ResManager res;
    const void* data = nullptr;
    const int size = res.Load(argv[1]) ? res.GetData(argv[2], &data) : 0;
    if (size <= 0) {
        std::fprintf(stderr, "quillane-icon: no picture %s in %s\n", argv[2], argv[1]);
        return 1;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    std::FILE* f = std::fopen(argv[3], "wb");
    const bool ok = f && std::fwrite(bytes, 1, static_cast<size_t>(size), f) == static_cast<size_t>(size);
    if (f && std::fclose(f) != 0) return 1;
    return ok ? 0 : 1;
}
