/*
 * Checks the process helpers: the tick count, a seeded Rand that stays within 0 to 32767, the
 * hooks that replace the tick source, the random source and process exit, and OpenUrl. Each hook
 * is set back with nullptr within its test, so later tests get the real behaviour. The OpenUrl
 * tests put a shell script named xdg-open first on PATH and read back what it was given or how it
 * ended.
 */
#include "platform/Process.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <vector>

TEST(Process, TickCountIsMonotonicAndReplaceable)
{
    uint64_t a = TickCount(), b = TickCount();
    EXPECT_LE(a, b);
    // While a source is set, TickCount returns its value as is; once it is cleared the real count
    // resumes, no lower than the earlier reading b.
    SetTickSource([] { return uint64_t(123456); });
    EXPECT_EQ(TickCount(), 123456u);
    SetTickSource(nullptr);
    EXPECT_GE(TickCount(), b);
}

TEST(Process, RandStaysInRangeAndRepeatsForASeed)
{
    SeedRand(42);
    std::vector<int> first;
    std::set<int> distinct;
    for (int i = 0; i < 2000; ++i) {
        int r = Rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
        first.push_back(r);
        distinct.insert(r);
    }
    EXPECT_GT(distinct.size(), 1500u);  // not stuck on a few values
    SeedRand(42);
    for (int expected : first) ASSERT_EQ(Rand(), expected);
    SeedRand(43);
    std::vector<int> other;
    for (int i = 0; i < 10; ++i) other.push_back(Rand());
    EXPECT_NE(other, std::vector<int>(first.begin(), first.begin() + 10));
}

TEST(Process, RandSourceReplacesTheGenerator)
{
    int next = 0;
    SetRandSource([&next] { return next++; });
    EXPECT_EQ(Rand(), 0);
    EXPECT_EQ(Rand(), 1);
    SetRandSource(nullptr);
    SeedRand(7);
    int a = Rand();
    SeedRand(7);
    EXPECT_EQ(Rand(), a);
}

TEST(Process, ExitNowGoesThroughTheHook)
{
    int got = -1;
    // With the hook set, ExitNow hands it the status and returns, so the test goes on. Without a
    // hook, EXPECT_EXIT runs ExitNow(5) in a child process that must end with code 5.
    SetExitHook([&got](int status) { got = status; });
    ExitNow(3);
    SetExitHook(nullptr);
    EXPECT_EQ(got, 3);
    EXPECT_EXIT(ExitNow(5), testing::ExitedWithCode(5), "");
}

namespace {

// Reads the file once it holds a complete record (ending in "END\n"), waiting a bounded time.
std::string WaitForRecord(const std::string& path)
{
    // Up to 1000 polls 10 ms apart, about ten seconds. The script writes a .part file and renames
    // it, so a file ending in END holds a whole record.
    for (int i = 0; i < 1000; ++i) {
        std::string text = ReadTestFile(path);
        if (text.size() >= 4 && text.compare(text.size() - 4, 4, "END\n") == 0) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "(no record)";
}

} // namespace

TEST(Process, OpenUrlPassesTheAddressAsOneArgumentWithoutAShell)
{
    TempDir bin;
    const std::string record = bin.file("record.txt");
    // A stand-in for the desktop's handler that writes down each argument it gets.
    WriteTestFile(bin.file("xdg-open"),
                  "#!/bin/sh\n"
                  "out='" + record + "'\n"
                  "{ echo \"argc=$#\"; for a in \"$@\"; do printf '<%s>\\n' \"$a\"; done; echo END; } > \"$out.part\"\n"
                  "mv \"$out.part\" \"$out\"\n");
    ASSERT_EQ(::chmod(bin.file("xdg-open").c_str(), 0755), 0);
    EnvVar path("PATH", bin.path() + ":/usr/bin:/bin");

    // Spaces, quotes, a semicolon and $(id) would split the address or run touch if a shell saw
    // it; the script must report one argument equal to the whole text, and no pwned file may
    // appear.
    const std::string url = "https://quillane.example/a b?x='1'&y=\"2\"; touch " + bin.file("pwned") + " $(id)";
    const OpenResult started = OpenUrl(url);
    std::string got = WaitForRecord(record);
    // No xdg-open exists on this PATH, so the handler cannot start: the outcome is NotStarted with
    // ENOENT as detail.
    path.Set(bin.path() + "/nowhere");
    const OpenResult withoutHandler = OpenUrl("https://quillane.example");

    EXPECT_TRUE(started) << started.Why();
    EXPECT_EQ(got, "argc=1\n<" + url + ">\nEND\n");
    EXPECT_FALSE(std::ifstream(bin.file("pwned")).good());
    EXPECT_EQ(withoutHandler.outcome, OpenResult::NotStarted);
    EXPECT_EQ(withoutHandler.detail, ENOENT);
    EXPECT_FALSE(OpenUrl(""));
}

// A handler that starts but cannot hand the page over (no browser, or one that refuses to
// run) fails the call, so the caller can say where the page is.
TEST(Process, OpenUrlFailsWhenTheHandlerFails)
{
    TempDir bin;
    struct Case {
        const char* exit;
        int detail;  // the status, or the signal negated
    } cases[] = {{"exit 3", 3}, {"exit 4", 4}, {"kill -9 $$", -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exit);
        WriteTestFile(bin.file("xdg-open"), std::string("#!/bin/sh\n") + c.exit + "\n");
        ASSERT_EQ(::chmod(bin.file("xdg-open").c_str(), 0755), 0);
        EnvVar path("PATH", bin.path() + ":/usr/bin:/bin");
        const OpenResult r = OpenUrl("https://quillane.example");
        EXPECT_EQ(r.outcome, OpenResult::Refused);
        EXPECT_EQ(r.detail, c.detail);
    }
}
