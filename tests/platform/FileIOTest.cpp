#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(FileIO, AtomicWriteReplacesTheFile)
{
    TempDir dir;
    const std::string path = dir.file("a.bin");
    WriteFileAtomic(path, std::vector<uint8_t>{1, 2, 3});
    WriteFileAtomic(path, std::vector<uint8_t>{4, 5});
    EXPECT_EQ(ReadWholeFile(path), (std::vector<uint8_t>{4, 5}));
}

TEST(FileIO, FailedWriteLeavesTheOldFileAndNoTemporary)
{
    TempDir dir;
    const std::string path = dir.file("project.ql4");
    WriteFileAtomic(path, std::vector<uint8_t>(1000, 0xAB));

    SetAtomicWriteFailAfter(100);  // the disk fills up part-way
    EXPECT_THROW(WriteFileAtomic(path, std::vector<uint8_t>(5000, 0xCD)), FileError);
    SetAtomicWriteFailAfter(-1);

    EXPECT_EQ(ReadWholeFile(path), std::vector<uint8_t>(1000, 0xAB));
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) { (void)e; files++; }
    EXPECT_EQ(files, 1);
}

TEST(FileIO, ErrorsCarryThePath)
{
    TempDir dir;
    const std::string missing = dir.file("nope/none.dat");
    try {
        ReadWholeFile(missing);
        FAIL() << "no exception";
    } catch (const FileError& e) {
        EXPECT_EQ(e.path(), missing);
        EXPECT_EQ(e.cause(), FileError::NotFound);
    }
    EXPECT_THROW(WriteFileAtomic(missing, std::vector<uint8_t>{1}), FileError);
}
