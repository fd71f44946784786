/*
 * Tests the path and file helpers against a temporary folder. The helpers cover listing a folder,
 * reading a file's status, checking existence, making nested folders and removing files. Splitting
 * and joining path strings is checked on strings alone, with no files behind them.
 */
#include "platform/FileSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

TEST(FileSystem, ListFilesSortsByNameAndSkipsFolders)
{
    TempDir dir;
    // The names show that sorting is by bytes, with case kept, and that dot files are listed.
    for (const char* name : {"b.ttf", "A.ttf", "c.otf", "a.ttf", ".hidden"}) WriteTestFile(dir.file(name), "x");
    ASSERT_EQ(::mkdir(dir.file("aa-folder").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(dir.file("z.ttf").c_str(), 0777), 0);  // a folder that looks like a font
    // Links are followed. A link to a file is listed, while a link to a folder and a dangling link
    // are left out with the folders.
    ASSERT_EQ(::symlink(dir.file("b.ttf").c_str(), dir.file("link.ttf").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("aa-folder").c_str(), dir.file("dirlink").c_str()), 0);
    ASSERT_EQ(::symlink(dir.file("gone").c_str(), dir.file("dangling").c_str()), 0);

    // Byte order puts '.' before capitals and capitals before lower case.
    const std::vector<std::string> expected = {".hidden", "A.ttf", "a.ttf", "b.ttf", "c.otf", "link.ttf"};
    EXPECT_EQ(ListFiles(dir.path()), expected);
    EXPECT_EQ(ListFiles(dir.path() + "/"), expected);
    // A missing path and a path that is a file both give an empty list rather than an error.
    EXPECT_TRUE(ListFiles(dir.file("missing")).empty());
    EXPECT_TRUE(ListFiles(dir.file("b.ttf")).empty());
}

TEST(FileSystem, StatOfAFileAndOfAMissingPath)
{
    TempDir dir;
    const std::string path = dir.file("data.bin");
    WriteTestFile(path, std::string(1234, 'q'));
    const int64_t now = static_cast<int64_t>(std::time(nullptr));

    FileStat st = Stat(path);
    ASSERT_TRUE(st.ok);
    EXPECT_FALSE(st.isDirectory);
    EXPECT_EQ(st.size, 1234u);
    // A minute of slack allows for a slow run or coarse file-system times.
    EXPECT_LE(std::abs(st.mtime - now), 60);
    EXPECT_LE(std::abs(st.ctime - now), 60);
    // Where the file system keeps a creation time it is recent; elsewhere it reads 0.
    EXPECT_TRUE(st.birthTime == 0 || std::abs(st.birthTime - now) <= 60) << st.birthTime;

    EXPECT_TRUE(Stat(dir.path()).isDirectory);

    // A missing path reports ok as false, with every field read here at zero.
    FileStat missing = Stat(dir.file("missing.bin"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.size, 0u);
    EXPECT_EQ(missing.mtime, 0);
    EXPECT_EQ(missing.birthTime, 0);
    EXPECT_FALSE(Stat("").ok);
}

TEST(FileSystem, ExistsMakeDirsRemove)
{
    TempDir dir;
    const std::string deep = dir.file("one/two/three");
    EXPECT_FALSE(IsDirectory(deep));
    EXPECT_TRUE(MakeDirs(deep));
    EXPECT_TRUE(IsDirectory(deep));
    EXPECT_TRUE(MakeDirs(deep + "/"));  // already there, trailing slash
    EXPECT_FALSE(FileExists(deep));     // a folder is not a file

    const std::string file = deep + "/f.txt";
    WriteTestFile(file, "x");
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(IsDirectory(file));
    // An existing file on the way down makes MakeDirs fail instead of replacing it.
    EXPECT_FALSE(MakeDirs(file + "/sub"));  // a file is in the way
    EXPECT_FALSE(RemoveFile(deep));         // folders are not removed
    EXPECT_TRUE(RemoveFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(RemoveFile(file));
    EXPECT_FALSE(MakeDirs(""));
}

TEST(FileSystem, PathPieces)
{
    struct Case { const char* path; const char* name; const char* title; const char* ext; const char* folder; };
    // The extension starts at the last dot of the name only. So "logo.tar.gz" gives ".gz" and
    // title "logo.tar", the dot in "dir.d" is ignored, and a leading dot as in ".hidden" is not an
    // extension. A trailing slash leaves an empty name.
    const Case cases[] = {
        {"a/b/logo.ql4", "logo.ql4", "logo", ".ql4", "a/b"},
        {"logo.tar.gz", "logo.tar.gz", "logo.tar", ".gz", ""},
        {"/top", "top", "top", "", "/"},
        {"dir.d/noext", "noext", "noext", "", "dir.d"},
        {"a/.hidden", ".hidden", ".hidden", "", "a"},
        {"a/b/", "", "", "", "a/b"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileName(c.path), c.name) << c.path;
        EXPECT_EQ(FileTitle(c.path), c.title) << c.path;
        EXPECT_EQ(FileExtension(c.path), c.ext) << c.path;
        EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
    }
    EXPECT_EQ(JoinPath("a", "b"), "a/b");
    // Slashes on both sides collapse to one, and an empty side yields the other piece unchanged.
    EXPECT_EQ(JoinPath("a/", "/b"), "a/b");
    EXPECT_EQ(JoinPath("a/", "b"), "a/b");
    EXPECT_EQ(JoinPath("", "b"), "b");
    EXPECT_EQ(JoinPath("a", ""), "a");
}
