/*
 * Checks how the path helpers turn a program file name written with backslashes into a relative
 * path, and how they place it under the program folder or the user's XDG folders. Each test sets
 * the environment through EnvVar objects, with braced blocks so that later checks in the same test
 * run with other values. The last test shows reading and writing working together: reads go to the
 * program's file until the user's own file exists, while the write path always names the user's
 * file and creates its folder.
 */
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(Paths, SystemNamesBecomeRelativePaths)
{
    struct Case { const char* name; const char* relative; };
    // Backslashes become slashes, and leading and repeated separators are dropped while a trailing
    // one stays, so the C text "\\\\fonts\\" (two backslashes, fonts, one backslash) gives
    // "fonts/".
    const Case cases[] = {
        {"\\data\\ires.dat", "data/ires.dat"},
        {"data\\stdfs.dat", "data/stdfs.dat"},
        {"/tmpf//abc.dat", "tmpf/abc.dat"},
        {"\\\\fonts\\", "fonts/"},
        {"quillane.chm", "quillane.chm"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(RelativeName(c.name), c.relative) << c.name;
}

TEST(Paths, ProgramFolderComesFromTheEnvironmentOrTheExecutable)
{
    {
        EnvVar dir("QUILLANE_PROGRAM_DIR", "/opt/q");
        EXPECT_EQ(ProgramDir(), "/opt/q");
        EXPECT_EQ(ProgramPath("\\data\\ires.dat"), "/opt/q/data/ires.dat");
    }
    EnvVar none("QUILLANE_PROGRAM_DIR", nullptr);
    char exe[4096];
    // readlink does not end the text with a null, so the count n bounds the string, and one byte
    // of the buffer is kept spare.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    EXPECT_EQ(ProgramDir(), FolderOf(std::string(exe, static_cast<size_t>(n))));
    EXPECT_TRUE(IsDirectory(ProgramDir()));
}

TEST(Paths, UserFoldersFollowXdgOrTheHomeFolder)
{
    {
        EnvVar data("XDG_DATA_HOME", "/x/data");
        EnvVar config("XDG_CONFIG_HOME", "/x/config");
        EXPECT_EQ(UserDataDir(), "/x/data/quillane");
        EXPECT_EQ(UserDataPath("\\data\\style.dat"), "/x/data/quillane/data/style.dat");
        EXPECT_EQ(UserConfigDir(), "/x/config/quillane");
    }
    EnvVar home("HOME", "/home/someone");
    EnvVar data("XDG_DATA_HOME", nullptr);
    EnvVar config("XDG_CONFIG_HOME", "relative/ignored");  // the standard asks for absolute paths
    EXPECT_EQ(UserDataDir(), "/home/someone/.local/share/quillane");
    EXPECT_EQ(UserConfigDir(), "/home/someone/.config/quillane");
}

TEST(Paths, TheUsersCopyIsReadFirstAndWrittenAlways)
{
    TempDir program, user;
    EnvVar dir("QUILLANE_PROGRAM_DIR", program.path());
    EnvVar data("XDG_DATA_HOME", user.path());
    const std::string name = "\\data\\gset.dat";
    const std::string mine = user.path() + "/quillane/data/gset.dat";

    EXPECT_EQ(ReadablePath(name), program.path() + "/data/gset.dat");
    EXPECT_FALSE(IsDirectory(user.path() + "/quillane/data"));
    EXPECT_EQ(WritablePath(name), mine);
    EXPECT_TRUE(IsDirectory(user.path() + "/quillane/data"));
    EXPECT_EQ(ReadablePath(name), program.path() + "/data/gset.dat");  // a folder is not a copy
    WriteTestFile(mine, "edited");
    EXPECT_EQ(ReadablePath(name), mine);
}
