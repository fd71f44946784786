/*
 * Checks how a user-dirs.dirs text is parsed and how the lookup uses it. ParseUserDir turns the
 * text into a folder for one key, or into an empty string when no line has an accepted form.
 * UserDir reads the file from XDG_CONFIG_HOME and otherwise falls back to the home folder plus the
 * given name.
 */
#include "platform/UserDirs.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

TEST(UserDirsTest, OnlyTheFormsTheDesktopWritesAreRead)
{
    struct Case {
        const char* text;
        // The expected folder; an empty string means the text yields none.
        const char* dir;
    } cases[] = {
        {"XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n", "/h/Schreibtisch"},
        {"# comment\n  XDG_DESKTOP_DIR=\"/srv/desk/\"  \r\n", "/srv/desk"},
        {"XDG_DESKTOP_DIR=\"$HOME/a \\\"b\\\" \\\\c\"", "/h/a \"b\" \\c"},
        {"XDG_DESKTOP_DIR=\"$HOME\"", "/h"},
        {"XDG_DESKTOP_DIR=\"$HOME/../elsewhere\"", "/elsewhere"},
        {"XDG_DESKTOP_DIR=\"/first\"\nXDG_DESKTOP_DIR=\"/second\"", "/second"},
        {"XDG_DESKTOP_DIR=$HOME/unquoted", ""},
        {"XDG_DESKTOP_DIR=\"$HOMEX/d\"", ""},
        {"XDG_DESKTOP_DIR=\"relative/d\"", ""},
        {"XDG_DESKTOP_DIR=\"$(rm -rf ~)\"", ""},
        {"XDG_DESKTOP_DIR=\"/a\" trailing", ""},
        {"XDG_DESKTOP_DIR=\"/unterminated", ""},
        {"#XDG_DESKTOP_DIR=\"/commented\"", ""},
        {"XDG_DOCUMENTS_DIR=\"/docs\"", ""},
        {"XDG_DESKTOP_DIR_OLD=\"/old\"", ""},
    };
    // The key is passed without its XDG_ prefix and _DIR suffix, and "/h" is the value $HOME
    // expands to; the last matching line wins, and ".." segments are resolved, so
    // "$HOME/../elsewhere" gives "/elsewhere".
    for (const Case& c : cases) EXPECT_EQ(ParseUserDir(c.text, "DESKTOP", "/h"), c.dir) << c.text;
}

// The file is read from the settings folder of all programs; without it, or with a file far
// larger than any the desktop writes, the usual folder under the home folder counts.
TEST(UserDirsTest, TheUsersFileOrTheUsualFolder)
{
    TempDir config;
    EnvVar home("HOME", "/home/someone");
    EnvVar xdg("XDG_CONFIG_HOME", config.path());
    EXPECT_EQ(UserDir("PICTURES", "Pictures"), "/home/someone/Pictures");
    WriteTestFile(config.file("user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(UserDir("PICTURES", "Pictures"), "/home/someone/Bilder");
    EXPECT_EQ(UserDir("DESKTOP", "Desktop"), "/home/someone/Desktop");
    // The 100000 padding characters make the file too large, so even its valid line is ignored.
    WriteTestFile(config.file("user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n" + std::string(100000, '#'));
    EXPECT_EQ(UserDir("PICTURES", "Pictures"), "/home/someone/Pictures");
}
