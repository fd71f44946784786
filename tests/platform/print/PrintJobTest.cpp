/*
 * Tests for RecordingPrintJob, which keeps every band it is given so a test can check the position
 * and pixels that reached the job. The first test runs the full BeginDoc, BeginPage, PutBand,
 * EndPage, EndDoc sequence and checks the title, the finish state and the copied pixels. The
 * second forces a failure at each step, or a Cancel after a given number of steps, and checks that
 * every later step repeats the first result that was not Ok. The third checks that steps out of
 * order and malformed bands return Failed.
 */
#include "platform/print/RecordingPrintJob.h"

#include <gtest/gtest.h>

namespace {

// A page with no margins: the printable area equals the 100 by 80 sheet at 96 dpi, and every other
// field keeps its default.
PageCaps SmallPage()
{
    PageCaps c;
    c.width = 100, c.height = 80, c.dpi = 96, c.paperWidth = 100, c.paperHeight = 80;
    return c;
}

// Rows of `width` pixels with `pad` spare pixels after each, the value telling row and column.
std::vector<uint32_t> Pixels(int width, int height, int pad, uint32_t base)
{
    // Padding pixels keep this marker and are never written, while each real pixel holds base + y
    // * 256 + x. For example, row 2, column 39 of a 0x100000 buffer holds 0x100227.
    std::vector<uint32_t> px(size_t(width + pad) * height, 0xDEADBEEF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) px[size_t(y) * (width + pad) + x] = base + uint32_t(y * 256 + x);
    return px;
}

} // namespace

TEST(RecordingPrintJob, ReceivesExactlyTheBandsAndPositions)
{
    RecordingPrintJob job(SmallPage());
    // The top buffer has 40 pixels per row plus 5 of padding, so its stride is 45; the bottom one
    // has no padding, so its stride equals its width of 40.
    const std::vector<uint32_t> top = Pixels(40, 3, 5, 0x100000), bottom = Pixels(40, 2, 0, 0x200000);
    ASSERT_EQ(job.BeginDoc("Quillane Document"), PrintResult::Ok);
    ASSERT_EQ(job.BeginPage(), PrintResult::Ok);
    ASSERT_EQ(job.PutBand(7, 11, {top.data(), 40, 3, 45}), PrintResult::Ok);
    // The second band starts at y 14 = 11 + 3, directly under the three rows of the first.
    ASSERT_EQ(job.PutBand(7, 14, {bottom.data(), 40, 2, 40}), PrintResult::Ok);
    ASSERT_EQ(job.EndPage(), PrintResult::Ok);
    ASSERT_EQ(job.EndDoc(), PrintResult::Ok);

    EXPECT_EQ(job.Title(), "Quillane Document");
    EXPECT_TRUE(job.Finished());
    EXPECT_FALSE(job.Discarded());
    ASSERT_EQ(job.Pages().size(), 1u);
    const auto& bands = job.Pages()[0].bands;
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_EQ(bands[0].x, 7);
    EXPECT_EQ(bands[0].y, 11);
    EXPECT_EQ(bands[0].width, 40);
    EXPECT_EQ(bands[0].height, 3);
    EXPECT_EQ(bands[0].pixels.size(), 120u);  // the padding of each row is not part of the band
    // This is the last pixel of the last row, 2 * 256 + 39 = 551 past the base. It matches only if
    // the copy stepped 45 pixels per source row while keeping 40.
    EXPECT_EQ(bands[0].At(39, 2), 0x100000u + 2 * 256 + 39);
    EXPECT_EQ(bands[1].y, 14);
    EXPECT_EQ(bands[1].At(0, 1), 0x200000u + 256);
}

// Whatever step fails, the job answers the same to every step after it and drops what it had.
TEST(RecordingPrintJob, FailureAndCancelEndTheJobWithTheirOwnResult)
{
    using Step = RecordingPrintJob::Step;
    const uint32_t px[4] = {0, 0, 0, 0};
    // A 2 by 2 band with a stride of 2, which is valid whenever a page is open.
    const PrintBand band{px, 2, 2, 2};
    const struct {
        Step failAt;
        int cancelAfter;  // steps done before Cancel (-1: no cancel)
        PrintResult expected;
        bool discarded;
    } cases[] = {
        {Step::None, -1, PrintResult::Ok, false},
        {Step::BeginDoc, -1, PrintResult::Failed, false},  // nothing begun, nothing to drop
        {Step::BeginPage, -1, PrintResult::Failed, true},
        {Step::PutBand, -1, PrintResult::Failed, true},
        {Step::EndPage, -1, PrintResult::Failed, true},
        {Step::EndDoc, -1, PrintResult::Failed, true},
        {Step::None, 0, PrintResult::Cancelled, false},
        {Step::None, 3, PrintResult::Cancelled, true},  // mid-page
        {Step::None, 4, PrintResult::Cancelled, true},  // between pages
    };
    for (const auto& c : cases) {
        // The trace joins the failing step and the cancel count into one number, so a failed
        // expectation names its case.
        SCOPED_TRACE(int(c.failAt) * 100 + c.cancelAfter);
        RecordingPrintJob job(SmallPage());
        job.FailAt(c.failAt);
        const std::function<PrintResult()> steps[] = {
            [&] { return job.BeginDoc("t"); }, [&] { return job.BeginPage(); },
            [&] { return job.PutBand(0, 0, band); }, [&] { return job.EndPage(); },
            [&] { return job.EndDoc(); }};
        PrintResult last = PrintResult::Ok;
        bool stopped = false;
        // All five steps run in every case. Cancel comes just before step cancelAfter: 0 cancels
        // before BeginDoc, 3 cancels after PutBand with the page open, and 4 cancels after
        // EndPage, before EndDoc.
        for (int i = 0; i < 5; ++i) {
            if (i == c.cancelAfter) job.Cancel();
            const PrintResult r = steps[i]();
            // Once a step has returned something other than Ok, each later step must return that
            // same result.
            if (stopped) {
                EXPECT_EQ(r, last) << "step " << i << " after the end";
            }
            if (r != PrintResult::Ok) stopped = true;
            last = r;
        }
        EXPECT_EQ(last, c.expected);
        EXPECT_EQ(job.Discarded(), c.discarded);
        // Finished must hold only when the whole sequence ended Ok.
        EXPECT_EQ(job.Finished(), c.expected == PrintResult::Ok);
    }
}

// Each case gets a fresh job. The results of the setup calls inside a case are not checked; only
// the last call must return Failed. The last case shows that a job accepts one document only.
TEST(RecordingPrintJob, StepsOutOfOrderOrEmptyBandsFail)
{
    const uint32_t px[4] = {0, 0, 0, 0};
    const struct {
        const char* what;
        std::function<PrintResult(PrintJob&)> run;
    } cases[] = {
        {"page before document", [](PrintJob& j) { return j.BeginPage(); }},
        {"band before page", [&](PrintJob& j) { j.BeginDoc("t"); return j.PutBand(0, 0, {px, 2, 2, 2}); }},
        {"no pixels", [](PrintJob& j) { j.BeginDoc("t"); j.BeginPage(); return j.PutBand(0, 0, {nullptr, 2, 2, 2}); }},
        {"zero height", [&](PrintJob& j) { j.BeginDoc("t"); j.BeginPage(); return j.PutBand(0, 0, {px, 2, 0, 2}); }},
        {"stride below width", [&](PrintJob& j) { j.BeginDoc("t"); j.BeginPage(); return j.PutBand(0, 0, {px, 2, 2, 1}); }},
        {"end document inside a page", [](PrintJob& j) { j.BeginDoc("t"); j.BeginPage(); return j.EndDoc(); }},
        {"second document", [](PrintJob& j) { j.BeginDoc("t"); j.EndDoc(); return j.BeginDoc("u"); }},
    };
    for (const auto& c : cases) {
        RecordingPrintJob job(SmallPage());
        EXPECT_EQ(c.run(job), PrintResult::Failed) << c.what;
    }
}
