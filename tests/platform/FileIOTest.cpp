#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

std::vector<uint8_t> Pattern(size_t n)
{
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7 + i / 251);
    return v;
}

}  // namespace

// Every byte comes back in order, whatever the size: empty, on and across the sizes reads
// go in.
TEST(FileIO, ReadWholeFileReadsEveryByteOfAFile)
{
    TempDir dir;
    for (size_t n : {size_t(0), size_t(1), size_t(65536), size_t(65537), size_t(300001)}) {
        const std::string path = dir.file("f" + std::to_string(n));
        WriteFileAtomic(path, Pattern(n));
        EXPECT_EQ(ReadWholeFile(path), Pattern(n)) << n << " bytes";
    }
}

// A pipe named as a file would wait for a writer forever, and a device never ends: both are
// refused at once with a reason, and so is a folder.
TEST(FileIO, ReadWholeFileRefusesWhatIsNotAFileAtOnce)
{
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case { std::string path; std::string reason; };
    for (const Case& c : {Case{fifo, kNotAFile}, Case{"/dev/zero", kNotAFile},
                          Case{dir.path(), "It is a folder"}}) {
        try {
            ReadWholeFile(c.path);
            ADD_FAILURE() << c.path << " was read";
        } catch (const FileError& e) {
            EXPECT_EQ(e.reason(), c.reason) << c.path;
            EXPECT_EQ(e.path(), c.path);
        }
    }
}

// A mapped file holds the very bytes a read gives, and what a read refuses it refuses with the
// same reason: a pipe, a device, a folder, a missing file.
TEST(FileIO, MappedFileHoldsWhatAReadGivesAndRefusesTheSame)
{
    TempDir dir;
    for (size_t n : {size_t(0), size_t(1), size_t(4096), size_t(65537), size_t(300001)}) {
        const std::string path = dir.file("m" + std::to_string(n));
        WriteFileAtomic(path, Pattern(n));
        const MappedFile mapped(path);
        EXPECT_EQ(std::vector<uint8_t>(mapped.Data(), mapped.Data() + mapped.Size()), ReadWholeFile(path))
            << n << " bytes";
    }
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero"), dir.path(), dir.file("missing.dat")}) {
        std::string readReason, mapReason;
        try {
            ReadWholeFile(path);
        } catch (const FileError& e) {
            readReason = e.reason();
        }
        try {
            const MappedFile mapped(path);
            ADD_FAILURE() << path << " was mapped";
        } catch (const FileError& e) {
            mapReason = e.reason();
            EXPECT_EQ(e.path(), path);
        }
        EXPECT_FALSE(readReason.empty()) << path;
        EXPECT_EQ(mapReason, readReason) << path;
    }
}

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
