// The one writer of whole files: what the user had (permissions, links) survives a save, and
// what a killed or failing writer leaves is cleaned up.
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t ModeOf(const std::string& path)
{
    struct stat st{};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

bool IsLink(const std::string& path)
{
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::vector<uint8_t> Bytes(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

} // namespace

TEST(AtomicFile, SavingOverAFileKeepsItsPermissions)
{
    TempDir dir;
    for (mode_t mode : {0600, 0640, 0755}) {
        SCOPED_TRACE(mode);
        const std::string path = dir.file("logo.ql4");
        WriteTestFile(path, "old");
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        WriteFileAtomic(path, Bytes("new"));
        EXPECT_EQ(ReadTestFile(path), "new");
        EXPECT_EQ(ModeOf(path), mode);
        RemoveFile(path);
    }
    // A new file gets the mode of any new file: everything the umask allows.
    const mode_t mask = ::umask(022);
    WriteFileAtomic(dir.file("fresh.ql4"), Bytes("x"));
    ::umask(mask);
    EXPECT_EQ(ModeOf(dir.file("fresh.ql4")), 0644u);
}

TEST(AtomicFile, SavingOverALinkWritesItsTarget)
{
    TempDir dir;
    ASSERT_TRUE(MakeDirs(dir.file("real")));
    struct Case {
        const char* name;
        const char* link;    // where the link points, as written in it
        const char* target;  // the file that must get the content
    };
    const Case cases[] = {
        {"relative", "real/a.ql4", "real/a.ql4"},
        {"absolute", nullptr, "real/b.ql4"},
        {"link to a link", "c-link.ql4", "real/c.ql4"},
        {"dangling", "real/d.ql4", "real/d.ql4"},
    };
    ASSERT_EQ(::symlink("real/c.ql4", dir.file("c-link.ql4").c_str()), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir.file(c.target);
        const bool dangling = std::strcmp(c.name, "dangling") == 0;
        if (!dangling) {
            WriteTestFile(target, "old");
            ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
        }
        const std::string link = dir.file(std::string("link-") + c.name + ".ql4");
        ASSERT_EQ(::symlink(c.link ? c.link : target.c_str(), link.c_str()), 0);

        WriteFileAtomic(link, Bytes("new"));
        EXPECT_TRUE(IsLink(link)) << "the link became a file";
        EXPECT_EQ(ReadTestFile(target), "new");
        if (!dangling) {
            EXPECT_EQ(ModeOf(target), 0600u);
        }
    }
    // No temporary file is left beside the links or the targets.
    EXPECT_EQ(ListFiles(dir.file("real")), (std::vector<std::string>{"a.ql4", "b.ql4", "c.ql4", "d.ql4"}));
}

// A writer killed part-way leaves its temporary file; the next save of that file removes it,
// while a writer still at work and files that only look alike are left alone.
TEST(AtomicFile, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    TempDir dir;
    const std::string path = dir.file("logo.png");
    WriteTestFile(path, "old");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile f;
        if (f.Open(path)) (void)f.Write("partial", 7);
        ::raise(SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(ListFiles(dir.path()).size(), 2u) << "the killed writer left nothing to clean";

    // A writer of another program holding its temporary file, and a user's own file.
    const std::string busy = dir.file("logo.png.tmpBusy01");
    WriteTestFile(busy, "being written");
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    WriteTestFile(dir.file("logo.png.tmp-notes"), "mine");
    WriteTestFile(dir.file("other.png.tmpAbc123"), "another file's");

    WriteFileAtomic(path, Bytes("new"));
    ::close(held);
    EXPECT_EQ(ReadTestFile(path), "new");
    EXPECT_EQ(ListFiles(dir.path()),
              (std::vector<std::string>{"logo.png", "logo.png.tmp-notes", "logo.png.tmpBusy01", "other.png.tmpAbc123"}));
}

// The streaming form (exports) takes the same road: a full disk part-way keeps the old file,
// leaves no temporary file and says why.
TEST(AtomicFile, AFullDiskKeepsTheOldFileAndNamesTheReason)
{
    TempDir dir;
    const std::string path = dir.file("big.png");
    WriteTestFile(path, "old");
    AtomicFile::SetFailAfter(5000);
    AtomicFile f;
    ASSERT_TRUE(f.Open(path));
    FILE* s = f.Stream();
    ASSERT_NE(s, nullptr);
    const std::vector<uint8_t> block(4096, 0x5A);
    for (int i = 0; i < 4; i++) std::fwrite(block.data(), 1, block.size(), s);
    EXPECT_FALSE(f.Commit());
    EXPECT_EQ(f.Error(), ENOSPC);
    EXPECT_EQ(ReadTestFile(path), "old");
    EXPECT_EQ(ListFiles(dir.path()), std::vector<std::string>{"big.png"});

    try {
        WriteFileAtomic(path, std::vector<uint8_t>(6000, 1));
        FAIL() << "no exception";
    } catch (const FileError& e) {
        EXPECT_EQ(e.cause(), FileError::DiskFull);
        EXPECT_EQ(e.reason(), "No space left on device");
    }
    AtomicFile::SetFailAfter(-1);
    try {
        WriteFileAtomic(dir.file("no/folder/x.png"), block);
        FAIL() << "no exception";
    } catch (const FileError& e) {
        EXPECT_EQ(e.reason(), "The folder does not exist");
    }
}

// The exits that skip the destructors still take the unfinished temporary files away.
TEST(AtomicFile, UnfinishedFilesAreRemovedOnTheWayOut)
{
    TempDir dir;
    AtomicFile f;
    ASSERT_TRUE(f.Open(dir.file("a.svg")));
    ASSERT_TRUE(f.Write("<svg", 4));
    ASSERT_EQ(ListFiles(dir.path()).size(), 1u);
    AtomicFile::RemoveUnfinishedFiles();
    EXPECT_TRUE(ListFiles(dir.path()).empty());
    EXPECT_FALSE(f.Commit());
    EXPECT_TRUE(ListFiles(dir.path()).empty());
}

namespace {

// In a child that cannot create files in the folder (an ordinary user's, when the tests run
// as root), saves over the file: bigger, smaller, and with the disk filling up part-way.
// Returns 0, or the number of the step that went wrong.
int SaveInPlaceAsAnotherUser(const std::string& folder, const std::string& path)
{
    if (::geteuid() == 0 && ::setuid(65534) != 0) return 1;
    if (::access(folder.c_str(), W_OK) == 0) return 2;  // the folder must refuse new files
    try {
        const std::string big(100000, 'b');
        WriteFileAtomic(path, std::vector<uint8_t>(big.begin(), big.end()));
        if (ReadTestFile(path) != big) return 3;
        WriteFileAtomic(path, Bytes("small"));
        if (ReadTestFile(path) != "small") return 4;
    } catch (const FileError&) {
        return 5;
    }
    SetAtomicWriteFailAfter(2);
    try {
        WriteFileAtomic(path, Bytes("never written"));
        return 6;
    } catch (const FileError& e) {
        if (e.reason() != "No space left on device") return 7;
    }
    SetAtomicWriteFailAfter(-1);
    if (ReadTestFile(path) != "small") return 8;
    // A file the user may not write is still refused with the folder's reason.
    const std::string other = JoinPath(folder, "other.ql4");
    try {
        WriteFileAtomic(other, Bytes("x"));
        return 9;
    } catch (const FileError& e) {
        if (e.reason() != "The folder or the file is read-only") return 10;
    }
    return 0;
}

} // namespace

TEST(AtomicFile, AWritableFileInAFolderThatRefusesNewFilesIsWrittenInPlace)
{
    TempDir dir;
    const std::string path = dir.file("logo.ql4");
    WriteTestFile(path, "old");
    WriteTestFile(dir.file("other.ql4"), "theirs");
    ASSERT_EQ(::chmod(dir.file("other.ql4").c_str(), 0444), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0555), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) ::_exit(SaveInPlaceAsAnotherUser(dir.path(), path));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(dir.path().c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed";
    EXPECT_EQ(ReadTestFile(path), "small");
    // Nothing but the two files: no temporary file was left.
    EXPECT_EQ(ListFiles(dir.path()).size(), 2u);
}
