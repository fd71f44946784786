// Printing through a real scheduler to cups-pdf queues, and reading back the PDF they write.
// tests/e2e/print_cups.sh starts the scheduler (CUPS_SERVER is its socket) with a working queue
// "PDF", one whose driver has margins ("Margins"), one whose backend fails on every job
// ("Broken") and a stopped one ("Stopped"), and names the folder cups-pdf writes into in
// QUILLANE_TEST_CUPS_OUT (one folder per queue, each PDF named after its job), and the
// scheduler's process in QUILLANE_TEST_CUPSD_PID. Without them these tests are skipped.
#include "platform/print/CupsPrintJob.h"
#include "platform/print/PrintService.h"

#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cups/cups.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <dirent.h>
#include <optional>
#include <set>
#include <thread>

namespace {

struct Box {
    double x = 0, y = 0, w = 0, h = 0;  // millimetres from the sheet's top-left
};

std::string Run(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The files of a folder whose names end in suffix.
std::vector<std::string> FilesOf(const std::string& folder, const std::string& suffix)
{
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                out.push_back(folder + "/" + name);
        }
        closedir(d);
    }
    return out;
}

bool JobIn(const std::string& queue, int id, int which)
{
    cups_job_t* jobs = nullptr;
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.c_str(), 0, which);
    bool found = false;
    for (int i = 0; i < n; ++i) found = found || jobs[i].id == id;
    cupsFreeJobs(n, jobs);
    return found;
}

// The PDF of job id once the scheduler has it done, within a minute; empty when it never is.
std::string WaitForPdf(const std::string& out, const std::string& queue, int id)
{
    const std::string folder = out + "/" + queue;
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (std::chrono::steady_clock::now() < end) {
        if (JobIn(queue, id, CUPS_WHICHJOBS_COMPLETED)) {
            const std::vector<std::string> files = FilesOf(folder, "job_" + std::to_string(id) + ".pdf");
            if (!files.empty()) return files.front();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

// The first page's size in millimetres, from pdfinfo.
bool PageSize(const std::string& pdf, double& w, double& h)
{
    const std::string info = Run("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Page size:");
    return at != std::string::npos && std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h) == 2 &&
           ((w *= 25.4 / 72), (h *= 25.4 / 72), true);
}

// The box of the dark pixels of the first page rendered at dpi.
bool InkBox(const std::string& pdf, const std::string& prefix, int dpi, Box& box)
{
    Run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " '" + pdf + "' '" + prefix + "'");
    const std::string pgm = ReadTestFile(prefix + ".pgm");
    int w = 0, h = 0, max = 0, used = 0;
    if (std::sscanf(pgm.c_str(), "P5 %d %d %d%n", &w, &h, &max, &used) != 3) return false;
    const unsigned char* px = reinterpret_cast<const unsigned char*>(pgm.data()) + used + 1;
    if (pgm.size() < size_t(used + 1) + size_t(w) * h) return false;
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[size_t(y) * w + x] < 128) {
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return false;
    const double mm = 25.4 / dpi;
    box = {x0 * mm, y0 * mm, (x1 - x0 + 1) * mm, (y1 - y0 + 1) * mm};
    return true;
}

// A job of one small page for queue, all made but its end; nullptr when a step fails.
std::unique_ptr<PrintJob> PageMadeFor(const PrintService& service, const std::string& queue)
{
    std::unique_ptr<PrintJob> job = service.OpenJob({queue, "", kPortrait}, nullptr);
    const uint32_t px[4] = {0, 0, 0, 0};
    const bool made = job && job->BeginDoc("Quillane Document") == PrintResult::Ok &&
                      job->BeginPage() == PrintResult::Ok && job->PutBand(0, 0, {px, 2, 2, 2}) == PrintResult::Ok &&
                      job->EndPage() == PrintResult::Ok;
    return made ? std::move(job) : nullptr;
}

class CupsQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* out = std::getenv("QUILLANE_TEST_CUPS_OUT");
        if (!out || !*out) GTEST_SKIP() << "no print server of the tests' own (tests/e2e/print_cups.sh starts one)";
        out_ = out;
    }

    // A copy: the next look-up reads the queue's list again.
    std::optional<PaperSize> Find(const PrintService& service, const std::string& label,
                                  const std::string& queue = "PDF")
    {
        for (const PaperSize& p : service.Papers(queue))
            if (p.label == label) return p;
        return std::nullopt;
    }

    std::string out_;
    TempDir dir_{"quillane-cups-queue"};
};

} // namespace

TEST_F(CupsQueueTest, EveryPaperKeepsItsOwnSizeOnceUnderItsName)
{
    const PrintService service;
    const struct {
        const char* lang;
        std::vector<std::string> labels;
    } languages[] = {
        {"C.UTF-8", {"A4", "Letter", "Legal", "A5", "Env10"}},
        {"en_US.UTF-8", {"A4", "US Letter", "US Legal", "A5", "Envelope #10"}},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.lang);
        EnvVar all("LC_ALL", nullptr), messages("LC_MESSAGES", nullptr), lang("LANG", language.lang);
        const std::vector<PaperSize> papers = service.Papers("PDF");
        ASSERT_GT(papers.size(), 20u);
        std::set<std::string> names, labels, sizes;
        for (const PaperSize& p : papers) {
            SCOPED_TRACE(p.name);
            EXPECT_TRUE(names.insert(p.name).second);
            EXPECT_TRUE(labels.insert(p.label).second) << p.label;
            EXPECT_TRUE(sizes.insert(std::to_string(p.width) + "x" + std::to_string(p.length)).second);
            // The queue offers each size only without margins: no size is marked borderless.
            EXPECT_EQ(p.label.find("orderless"), std::string::npos) << p.label;
            for (int o : {kPortrait, kLandscape}) {
                const PageCaps caps = service.Caps({"PDF", p.name, o});
                const int across = o == kPortrait ? p.width : p.length, down = o == kPortrait ? p.length : p.width;
                EXPECT_EQ(caps.paperWidth, int(int64_t(across) * caps.dpi / 2540));
                EXPECT_EQ(caps.paperHeight, int(int64_t(down) * caps.dpi / 2540));
                EXPECT_EQ(caps.width, caps.paperWidth);  // cups-pdf prints to the edge
            }
        }
        for (const std::string& wanted : language.labels) EXPECT_EQ(labels.count(wanted), 1u) << wanted;
    }

    EnvVar lang("LANG", "C.UTF-8");
    // A size offered with margins and without is there twice, the borderless one marked; the
    // margins are the driver's own.
    std::optional<PaperSize> a4 = Find(service, "A4", "Margins");
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->name, "iso_a4_210x297mm");
    EXPECT_EQ(a4->left, 635);
    EXPECT_EQ(a4->top, 2540);
    EXPECT_EQ(a4->right, 1905);
    EXPECT_EQ(a4->bottom, 1270);
    const std::optional<PaperSize> borderless = Find(service, "A4 (Borderless)", "Margins");
    ASSERT_TRUE(borderless);
    EXPECT_EQ(borderless->left + borderless->top + borderless->right + borderless->bottom, 0);
    EXPECT_EQ(service.Caps({"Margins", borderless->name, kPortrait}).width, service.Caps({"PDF", a4->name, kPortrait}).width);

    // No paper named: the queue's default (its driver's A4). A paper it does not list: the
    // same default, and a notice that names the paper asked for.
    a4 = Find(service, "A4");
    ASSERT_TRUE(a4);
    EXPECT_EQ(service.DefaultPaper("PDF"), a4->name);
    std::string notice = "-";
    EXPECT_EQ(service.Caps({"PDF", "", kPortrait}, &notice).paperWidth, a4->width * 300 / 2540);
    EXPECT_EQ(notice, "");
    // A choice stored under CUPS's name for the borderless variant of a size the queue offers
    // only one way is that size.
    const PrintService::Choice older = service.Paper({"PDF", "na_letter_8.5x11in_borderless", kPortrait});
    EXPECT_EQ(older.paper.name, "na_letter_8.5x11in");
    EXPECT_EQ(older.notice, "");
    const PrintService::Choice gone = service.Paper({"PDF", "na_foolscap_8.5x13.4in", kLandscape});
    EXPECT_EQ(gone.paper.name, a4->name);
    EXPECT_NE(gone.notice.find("na_foolscap_8.5x13.4in"), std::string::npos) << gone.notice;
    EXPECT_NE(gone.notice.find("\"A4\""), std::string::npos) << gone.notice;
}

// A black box two inches by one, half an inch from the printable area's left and an inch from
// its top, on each paper in each orientation; or the whole printable area black, which must
// cover the sheet but for the driver's margins. A landscape page comes out on the sheet as the
// printer feeds it, turned a quarter counter-clockwise (the driver's landscape orientation):
// its top edge along the sheet's left edge.
TEST_F(CupsQueueTest, PrintsOnTheChosenPaperInTheChosenOrientation)
{
    const PrintService service;
    EnvVar lang("LANG", "C.UTF-8");
    const struct {
        const char* queue;
        const char* label;
        int orientation;
        bool fill = false;
    } cases[] = {
        {"PDF", "Letter", kPortrait},
        {"PDF", "A4", kLandscape},
        {"PDF", "Env10", kPortrait},
        {"PDF", "EnvDL", kLandscape},
        {"Margins", "A4", kPortrait},
        {"Margins", "A4", kLandscape},
        {"Margins", "A4 (Borderless)", kLandscape},
        {"Margins", "A4", kPortrait, true},
        {"Margins", "A4", kLandscape, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.queue) + " " + c.label + (c.orientation == kLandscape ? " landscape" : " portrait") +
                     (c.fill ? " filled" : ""));
        const std::optional<PaperSize> paper = Find(service, c.label, c.queue);
        ASSERT_TRUE(paper);
        const PaperSize sheet = *paper;
        std::unique_ptr<PrintJob> job = service.OpenJob({c.queue, sheet.name, c.orientation}, nullptr);
        ASSERT_TRUE(job);
        const PageCaps caps = job->Caps();
        const int dpi = caps.dpi;
        const int bx = c.fill ? 0 : dpi / 2, by = c.fill ? 0 : dpi;
        const int bw = c.fill ? caps.width : 2 * dpi, bh = c.fill ? caps.height : dpi;
        const std::vector<uint32_t> black(size_t(bw) * bh, 0);
        ASSERT_EQ(job->BeginDoc(c.label), PrintResult::Ok);
        ASSERT_EQ(job->BeginPage(), PrintResult::Ok);
        ASSERT_EQ(job->PutBand(bx, by, {black.data(), bw, bh, bw}), PrintResult::Ok);
        ASSERT_EQ(job->EndPage(), PrintResult::Ok);
        ASSERT_EQ(job->EndDoc(), PrintResult::Ok) << job->FailureText();
        const int id = static_cast<CupsPrintJob&>(*job).JobId();
        ASSERT_GT(id, 0);

        const std::string pdf = WaitForPdf(out_, c.queue, id);
        ASSERT_NE(pdf, "") << "cups-pdf wrote no PDF for job " << id;
        double w = 0, h = 0;
        ASSERT_TRUE(PageSize(pdf, w, h));
        EXPECT_NEAR(w, sheet.width / 100.0, 1.0);  // the sheet itself, in either orientation
        EXPECT_NEAR(h, sheet.length / 100.0, 1.0);

        const auto mm = [dpi](int px) { return px * 25.4 / dpi; };
        Box want{mm(caps.offsetX + bx), mm(caps.offsetY + by), mm(bw), mm(bh)};
        if (c.orientation == kLandscape) want = {want.y, mm(caps.paperWidth) - want.x - want.w, want.h, want.w};
        if (c.fill)
            want = {sheet.left / 100.0, sheet.top / 100.0, (sheet.width - sheet.left - sheet.right) / 100.0,
                    (sheet.length - sheet.top - sheet.bottom) / 100.0};
        Box got;
        ASSERT_TRUE(InkBox(pdf, dir_.file("page" + std::to_string(id)), 150, got)) << "nothing printed";
        EXPECT_NEAR(got.x, want.x, 1.0);
        EXPECT_NEAR(got.y, want.y, 1.0);
        EXPECT_NEAR(got.w, want.w, 1.0);
        EXPECT_NEAR(got.h, want.h, 1.0);
    }
}

// A printer that cannot print says why, and no job of it waits to come out when someone
// starts the printer again: nothing is printed that was reported unprinted.
TEST_F(CupsQueueTest, AFailingQueueSaysWhyAndKeepsNoJob)
{
    const PrintService service;
    const struct {
        const char* queue;
        const char* says;
    } cases[] = {
        {"Stopped", "The printer \"Stopped\" is stopped (paused for the test), so nothing was printed."},
        {"Broken", "The printer \"Broken\" could not print the job."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        std::unique_ptr<PrintJob> job = PageMadeFor(service, c.queue);
        ASSERT_TRUE(job);
        EXPECT_EQ(job->EndDoc(), PrintResult::Failed);
        EXPECT_EQ(job->FailureText(), c.says);
        cups_job_t* jobs = nullptr;
        const int waiting = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, c.queue, 0, CUPS_WHICHJOBS_ACTIVE);
        cupsFreeJobs(waiting, jobs);
        EXPECT_EQ(waiting, 0);
    }
    EXPECT_TRUE(FilesOf(out_ + "/Stopped", ".pdf").empty());
}

// A scheduler that stops answering while the document is made (it is held, as a hung or
// overloaded one is): the job says so at its end, within the service's timeout, and is not
// reported as printed.
TEST_F(CupsQueueTest, AServerThatStopsAnsweringMidJobSaysSo)
{
    const char* pid = std::getenv("QUILLANE_TEST_CUPSD_PID");
    ASSERT_TRUE(pid && std::atoi(pid) > 0);
    const PrintService service("", 0.5);
    std::unique_ptr<PrintJob> job = PageMadeFor(service, "PDF");
    ASSERT_TRUE(job);
    struct Held {
        pid_t pid;
        ~Held() { kill(pid, SIGCONT); }
    } held{static_cast<pid_t>(std::atoi(pid))};
    ASSERT_EQ(kill(held.pid, SIGSTOP), 0);
    EXPECT_EQ(job->EndDoc(), PrintResult::Failed);
    EXPECT_EQ(job->FailureText(), "The print server does not answer, so \"PDF\" printed nothing.");
}
