// JPEG pictures through the import.
#include "FuzzSupport.h"

#include "imaging/PictureFile.h"
#include "imaging/SImage.h"

// Whether the reader accepts the input is not checked: a refusal is fine, and only a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInit();
    SImage si;
    PictureFile::ReadJpeg(si, FuzzFile(data, size, ".jpg").c_str());
    return 0;
}
