// PNG pictures: from memory (resources), from a file (import) and as clipboard data.
#include "FuzzSupport.h"

#include "imaging/PictureFile.h"
#include "imaging/SImage.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    SImage mem, file;
    PictureFile::ReadPng(mem, nullptr, data, static_cast<int>(size));
    PictureFile::ReadPng(file, FuzzFile(data, size, ".png").c_str(), nullptr, 0);
    PictureFile::DecPng(std::vector<uint8_t>(data, data + size));
    return 0;
}
