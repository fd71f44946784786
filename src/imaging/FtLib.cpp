#include "imaging/FtLib.h"

FT_Library FtLib::library = nullptr;

int FtLib::InitLibrary()
{
    if (library) return 0;
    return FT_Init_FreeType(&library);
}
