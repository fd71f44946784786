#include "imaging/Veri.h"

#include <gtest/gtest.h>

#include <stdexcept>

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
    EXPECT_NE(r.find("Please email this error message to:\r\n"), std::string::npos);
}

TEST_F(VeriFixture, NestedCallsFormAChain)
{
    auto inner = [] { return VERI_EC(Fails()); };
    auto middle = [&] { return VERI_EC_T("middle()", inner()); };
    int r = VERI_EC_T("outer()", middle());
    EXPECT_EQ(r, -6);  // the result reaches the caller after Retry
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

TEST_F(VeriFixture, MoreThanAHundredPendingCallsStayBalanced)
{
    for (int i = 0; i < 150; i++) VeriTrace::Push("p", "f", i);
    VeriFail(0, "deep");
    ASSERT_EQ(reports.size(), 1u);
    for (int i = 0; i < 150; i++) VeriTrace::Pop();
    EXPECT_EQ(VeriTrace::depth, 0);
}
