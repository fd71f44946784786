/*
 * Tests the fatal-error reporter. VeriFail builds a report from the VeriTrace stack of named
 * calls, the failed line, an error code and each frame's file and line, then hands it to the
 * presenter: answer 1 (Retry) returns to the caller and 2 (Cancel) calls the exit hook. The
 * fixture installs a presenter that records reports and an exit hook that throws Exited, so Cancel
 * can be caught. TearDown restores both and clears the static depth and busy so one test's state
 * does not reach the next, and the death tests keep the real exit.
 */
#include "imaging/Veri.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <sys/wait.h>

namespace {

struct Exited : std::runtime_error {
    int status;
    explicit Exited(int s) : std::runtime_error("exit"), status(s) {}
};

// Records every report and answers with a scripted choice.
class VeriFixture : public testing::Test {
protected:
    void SetUp() override
    {
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return answer;
        });
        // Throwing here leaves VeriFail without ending the test process.
        SetVeriExit([](int status) { throw Exited(status); });
    }
    void TearDown() override
    {
        SetVeriPresenter(nullptr);
        SetVeriExit(nullptr);
        VeriTrace::depth = 0;
        VeriTrace::busy = 0;
    }
    std::vector<std::string> reports;
    int answer = 1;
};

int Fails() { return -6; }

// Overlapping matches count too, since each search restarts one past the last hit.
size_t Count(const std::string& s, const std::string& what)
{
    size_t n = 0;
    for (size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) n++;
    return n;
}

// The status check for EXPECT_EXIT: a normal exit whose status is not 0.
bool ExitedNonZero(int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; }

} // namespace

TEST_F(VeriFixture, EmptyTraceReport)
{
    VeriFail(5, "x!=NULL");
    ASSERT_EQ(reports.size(), 1u);
    const std::string& r = reports[0];
    EXPECT_EQ(r.rfind("Error sequence: \r\n\r\nError in line: x!=NULL\r\n\r\nError code: 5\r\n\r\n\r\n"
                      "File version: K42RM",
                      0),
              0u)
        << r;
    EXPECT_EQ(r.find("File: "), std::string::npos);
    const std::string tail = std::string("-D\r\n\r\nPlease email this error message to:\r\n") +
                             QUILLANE_SUPPORT_ADDRESS;
    ASSERT_GE(r.size(), tail.size());
    EXPECT_EQ(r.substr(r.size() - tail.size()), tail);
}

TEST_F(VeriFixture, NestedCallsFormAChain)
{
    auto inner = [] { return VERI_EC(Fails()); };
    auto middle = [&] { return VERI_EC_T("middle()", inner()); };
    // Each VERI_EC_T pushes its given name for the call, while VERI_EC names its expression text,
    // here Fails().
    int r = VERI_EC_T("outer()", middle());
    EXPECT_EQ(r, -6);  // the result reaches the caller after Retry
    // Under Retry every level sees -6 and reports again, innermost first.
    ASSERT_EQ(reports.size(), 3u);  // inner, then middle and outer see the code too
    const std::string& first = reports[0];
    EXPECT_NE(first.find("Error sequence: outer() -> middle() -> Fails()\r\n"), std::string::npos);
    EXPECT_NE(first.find("Error code: -6"), std::string::npos);
    size_t n = 0;
    for (size_t p = first.find("File: "); p != std::string::npos; p = first.find("File: ", p + 1)) n++;
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(VeriTrace::depth, 0);
}

TEST_F(VeriFixture, BlitFailuresAndReentranceAreIgnored)
{
    // Failures of this exact blit line are dropped without a report.
    VeriFail(1, "cdc.BitBlt(r0.left,r0.top,dx,dy,&mdc,0,0,SRCCOPY)");
    EXPECT_TRUE(reports.empty());
    VeriTrace::busy = 1;
    VeriFail(1, "other");
    EXPECT_TRUE(reports.empty());
    VeriTrace::busy = 0;
    VeriFail(1, "first");
    VeriFail(2, "second");  // busy was cleared by Retry
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(VeriFixture, CancelExitsWithNonZeroStatus)
{
    answer = 2;
    try {
        VERI(nullptr != nullptr);
        FAIL() << "Cancel returned";
    } catch (const Exited& e) {
        EXPECT_NE(e.status, 0);
    }
}

TEST_F(VeriFixture, FileLinesFollowTheChainOutwardIn)
{
    // File lines keep paths from their src/ segment on and bare names as they are, listed outer
    // frame first.
    VeriTrace::Push("a()", "quillane/src/scene/PqGroup.cpp", 10);
    VeriTrace::Push("b()", "x/src/imaging/SImage.cpp", 20);
    VeriTrace::Push("c()", "plain.cpp", 30);
    VeriFail(-14, "c()");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Error sequence: a() -> b() -> c()\r\n\r\nError in line: c()\r\n\r\n"
                              "Error code: -14\r\n"
                              "\r\nFile: src/scene/PqGroup.cpp; line: 10"
                              "\r\nFile: src/imaging/SImage.cpp; line: 20"
                              "\r\nFile: plain.cpp; line: 30\r\n\r\nFile version: "),
              std::string::npos)
        << reports[0];
}

TEST_F(VeriFixture, ConditionsReportTheSystemErrorAndPassResultsOn)
{
    int value = 7;
    int* p = VERI(&value);
    EXPECT_EQ(p, &value);
    EXPECT_TRUE(reports.empty());
    // For a false condition the code reported is errno, here ENOENT.
    const bool ok = VERI_T("buf!=NULL", (errno = ENOENT, false));
    EXPECT_FALSE(ok);  // after Retry the caller sees the failure
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Error sequence: buf!=NULL\r\n"), std::string::npos);
    EXPECT_NE(reports[0].find("Error code: " + std::to_string(ENOENT) + "\r\n"), std::string::npos);
    // A zero code counts as success, so no report is made.
    EXPECT_EQ(VERI_EC(0 * Fails()), 0);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(VeriTrace::depth, 0);
}

TEST_F(VeriFixture, FailureWhileTheReportIsUpIsSwallowed)
{
    int inner = -1;
    SetVeriPresenter([&](const std::string& r) {
        reports.push_back(r);
        // The report's own message loop paints and fails again: the caller must go on.
        inner = VERI_EC_T("paint()", Fails());
        return 1;
    });
    // busy is set while the presenter runs, so the failure inside it is swallowed and its -6 still
    // comes back. busy is 0 again afterwards.
    VERI_EC(Fails());
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(inner, -6);
    EXPECT_EQ(VeriTrace::busy, 0);
    VeriFail(3, "later");
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(VeriFixture, TraceBeyondAHundredIsNotWrittenOutside)
{
    // depth counts all 150 pushes, but only kMax entries are stored, the last at index kMax - 1.
    // The report lists kMax files joined by kMax - 1 arrows.
    for (int i = 0; i < 150; i++) VeriTrace::Push("p", "f", i);
    EXPECT_EQ(VeriTrace::depth, 150);
    EXPECT_EQ(VeriTrace::line[VeriTrace::kMax - 1], VeriTrace::kMax - 1);
    VeriFail(0, "deep");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(Count(reports[0], "File: "), static_cast<size_t>(VeriTrace::kMax));
    EXPECT_EQ(Count(reports[0], " -> "), static_cast<size_t>(VeriTrace::kMax - 1));
    for (int i = 0; i < 150; i++) VeriTrace::Pop();
    // Back below the limit the trace is written again.
    VeriTrace::Push("q", "g", 1);
    VeriFail(0, "shallow");
    EXPECT_NE(reports.back().find("Error sequence: q\r\n"), std::string::npos);
    VeriTrace::Pop();
    EXPECT_EQ(VeriTrace::depth, 0);
}

using VeriDeathTest = VeriFixture;

TEST_F(VeriDeathTest, CancelEndsTheProcessWithFailureStatus)
{
    // With the exit hook gone, Cancel ends the process for real.
    SetVeriExit(nullptr);
    SetVeriPresenter([](const std::string&) { return 2; });
    EXPECT_EXIT(VeriFail(1, "x"), ExitedNonZero, "");
    // The default presenter writes the report to standard error and cancels.
    SetVeriPresenter(nullptr);
    // The pattern escapes the parentheses because EXPECT_EXIT matches a regular expression against
    // standard error.
    EXPECT_EXIT(VERI_EC_T("si.Create(dx,dy)", Fails()), ExitedNonZero,
                "Error sequence: si.Create\\(dx,dy\\)");
}
