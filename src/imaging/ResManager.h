// The interface pictures, kept as PNG files in the resource file "\data\ires.dat" of the
// program folder. The application loads it once at start-up and then asks for pictures by
// name (the picture's file name, such as "books.png"), compared exactly, case included; the
// first entry of a name wins. Pictures are decoded anew on every request.
//
// A resource file that cannot be read or is damaged fails with the message that tells the user
// to reinstall (ResFileDamagedMessage) and leaves the manager empty; the program cannot run
// without it, so the application ends after showing it (kDamagedExitStatus).
#pragma once

#include "imaging/ResFile.h"
#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <vector>

class SImage;

class ResManager {
public:
    // The exit status of a program whose resource file failed to load.
    static constexpr int kDamagedExitStatus = 1;

    // Reads "\data\ires.dat" under the program folder; called once.
    Outcome Load();
    // The same from the file at path.
    Outcome Load(const std::string& path);

    // The size of the picture of that name and, in ptr, its first byte within the data block;
    // 0 when no entry has the name (ptr untouched).
    int GetData(const char* name, const void** ptr) const;
    // Decodes the picture of that name into img and answers the PNG reader's result. A name
    // that is not in the file is a fatal traced error; after Retry the result is 0 and img is
    // unchanged.
    int GetImage(const char* name, SImage& img) const;

    int Count() const { return count; }

private:
    // The owner of the bytes of every picture and of the entries; both free with the manager.
    std::vector<uint8_t> rdata;
    std::vector<ResDesc> fdesc;
    int count = 0;
};

// The text shown before the end of the process when the resource file is damaged.
std::string ResFileDamagedMessage();
