// Exceptions that escape a window procedure, a timer or a paint reach the fault handler; the
// loop goes on after Retry and the program ends with status 1 after Cancel.
#include "WindowTestSupport.h"

#include <new>
#include <stdexcept>

namespace {

struct ArchiveError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace

TEST_F(WindowTest, AFaultInAHandlerReachesTheHookAndTheLoopGoesOnAfterRetry)
{
    auto top = Top("top", {0, 0, 100, 100});
    auto kid = Child("kid", top.get(), {0, 0, 10, 10}, 1);
    std::vector<std::string> reports;
    ws->SetFaultHandler([&](const std::string& d) {
        reports.push_back(d);
        return FAULT_RETRY;
    });
    struct Case {
        const char* what;
        std::function<void()> arm;
        const char* said;  // in the description
    };
    bool throwInPaint = false;
    kid->on = [&](unsigned m, WParam w, LParam, LResult&) {
        if (m == MSG_USER) throw ArchiveError("the archive is damaged");
        if (m == MSG_TIMER && w == 7) throw std::bad_alloc();
        if (m == MSG_PAINT && throwInPaint) {
            throwInPaint = false;
            throw std::runtime_error("the disk is full");
        }
        return false;
    };
    const Case cases[] = {
        {"a posted message", [&] { kid->PostMsg(MSG_USER); }, "ArchiveError: the archive is damaged (in message 1024"},
        {"a timer", [&] { kid->SetTimer(7, 10); }, "std::bad_alloc"},
        {"a paint", [&] { throwInPaint = true; kid->Invalidate(); }, "std::runtime_error: the disk is full"},
    };
    for (const Case& c : cases) {
        reports.clear();
        c.arm();
        top->on = [&](unsigned m, WParam, LParam, LResult&) {
            if (m == MSG_USER + 1) ws->PostQuit(5);
            return false;
        };
        // Once the loop has nothing left to do, time passes and a message comes that only a
        // loop still running can take.
        hb->Script([&] {
            hb->Advance(10);
            top->PostMsg(MSG_USER + 1);
        });
        EXPECT_EQ(ws->RunMessageLoop(), 5) << c.what;
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_NE(reports[0].find(c.said), std::string::npos) << c.what << ": " << reports[0];
        kid->KillTimer(7);
    }
    // After a failed paint the window is not asked to paint again and again.
    kid->color = 0xff00ff00;
    kid->Invalidate();
    Pump();
    EXPECT_EQ(hb->PixelAt(top->Handle(), {5, 5}), 0xff00ff00u);
}

TEST(WindowFaultDeathTest, CancelOrTheDefaultHandlerEndsWithStatusOne)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto run = [](bool install) {
        auto ws = HeadlessBackend::Start();
        if (install) ws->SetFaultHandler([](const std::string&) { return FAULT_CANCEL; });
        std::vector<Heard> log;
        RecWnd w("w", &log);
        w.on = [](unsigned m, WParam, LParam, LResult&) -> bool {
            if (m == MSG_USER) throw std::runtime_error("the file cannot be read");
            return false;
        };
        w.CreateTopLevel("w", {0, 0, 10, 10}, {}, false);
        w.PostMsg(MSG_USER);
        ws->PumpUntilIdle();
        std::exit(0);  // not reached
    };
    EXPECT_EXIT(run(false), ::testing::ExitedWithCode(1), "unexpected error: std::runtime_error: the file cannot be read");
    EXPECT_EXIT(run(true), ::testing::ExitedWithCode(1), "");
}
