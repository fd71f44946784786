/*
 * Tests the print dialog and its helpers through printer, page and job doubles that count and
 * record calls. RowLogo is the image, with rows that can be told apart. TestPrinters answers the
 * printer choice and page queries from queues and opens SharedJob objects, which pass every call
 * to the RecordingPrintJob the test holds. Run scripts the open dialog through a step callback,
 * and each test then checks the fields, the preview, the recorded bands, the messages and the
 * counters.
 */
#include "DlgFixture.h"

#include "app/dialogs/PrintDlg2.h"
#include "app/dialogs/PrintDlg2Printers.h"
#include "app/dialogs/PrintingDlg.h"
#include "imaging/SImage.h"
#include "platform/print/RecordingPrintJob.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "scene/ExportSource.h"

#include <climits>
#include <cmath>
#include <functional>

namespace {

// A logo of w by h document pixels whose left half is opaque, each row in a colour of its
// own (its document row in the low bits), and whose right half is transparent.
class RowLogo : public ExportSource {
public:
    RowLogo(int w, int h) : w_(w), h_(h) {}
    Rect GetExportRect(float scale) override
    {
        return {0, 0, static_cast<int>(std::lround(w_ * scale)), static_cast<int>(std::lround(h_ * scale))};
    }
    // Only pixels left of half the scaled width are written, each as opaque 0xFF000000 with its
    // row minus offset.y in the low bits, so a band's row shows which document row it came from;
    // pixels to the right keep whatever the buffer held.
    int ExportRender(SImage& img, Point offset, float scale) override
    {
        // Counts the calls to this method.
        ++renders;
        const int half = static_cast<int>(std::lround(w_ * scale)) / 2;
        for (int y = 0; y < img.h; ++y)
            for (int x = 0; x < img.w; ++x)
                if (x - offset.x < half) img.buf[size_t(y) * img.w + x] = 0xFF000000u | uint32_t(y - offset.y);
        return 0;
    }
    void InvalidateView() override {}
    int Transparent() const override { return transparent; }
    uint32_t Background() const override { return background; }
    int Dpi() const override { return 72; }

    int transparent = 1;
    uint32_t background = 0x3366CC;
    int renders = 0;

private:
    int w_, h_;
};

// A job of the dialog's own that hands every step to a recording job the test keeps.
class SharedJob : public PrintJob {
public:
    // Takes its page from the recording job, so both report the same caps.
    explicit SharedJob(RecordingPrintJob& rec) : PrintJob(rec.Caps()), rec_(rec) {}

protected:
    bool OnBeginDoc(const std::string& title, PrintResult& failure) override
    {
        failure = rec_.BeginDoc(title);
        return failure == PrintResult::Ok;
    }
    bool OnBeginPage() override { return rec_.BeginPage() == PrintResult::Ok; }
    bool OnPutBand(int x, int y, const PrintBand& band) override { return rec_.PutBand(x, y, band) == PrintResult::Ok; }
    bool OnEndPage() override { return rec_.EndPage() == PrintResult::Ok; }
    // A failed EndDoc hands the recording job's failure text to Fail, whose result becomes the
    // return; the test expects that text to reach the user word for word.
    bool OnEndDoc() override { return rec_.EndDoc() == PrintResult::Ok || Fail(rec_.FailureText()); }
    // Cancelling passes to the recording job, which then never reports Finished.
    void Discard() override { rec_.Cancel(); }

private:
    RecordingPrintJob& rec_;
};

// A 600-dpi printer with a page of 4800 by 6600 printer pixels.
PageCaps Page600()
{
    PageCaps c;
    // 4800 by 6600 at 600 dpi is 8 by 11 inches; the 5100 by 6900 paper is 8.5 by 11.5, and 300
    // extra pixels each way leave a 150-pixel margin on each side.
    c.width = 4800;
    c.height = 6600;
    c.dpi = 600;
    c.paperWidth = 5100;
    c.paperHeight = 6900;
    c.offsetX = c.offsetY = 150;
    return c;
}

class TestPrinters : public PrintDlg2Printers {
public:
    // The printer name is set even on Cancel, and an empty queue always answers ID_CANCEL, so each
    // extra call to Choose ends the dialog and adds to chooses.
    int Choose(Wnd*, PrinterRecord& chosen) override
    {
        ++chooses;
        chosen.printer = "Office";
        if (answers.empty()) return ID_CANCEL;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    PageCaps Caps(const PrinterRecord&) override
    {
        if (pages.empty()) return Page600();
        PageCaps c = pages.front();
        pages.pop_front();
        return c;
    }
    std::unique_ptr<PrintJob> OpenJob(const PrinterRecord&, Wnd*) override
    {
        ++opened;
        // Each job wraps the current rec, so replacing rec between runs starts a new recording.
        return std::make_unique<SharedJob>(*rec);
    }

    std::deque<int> answers;      // of Choose, in order; then Cancel
    std::deque<PageCaps> pages;   // of Caps, in order; then the 600-dpi page
    std::unique_ptr<RecordingPrintJob> rec = std::make_unique<RecordingPrintJob>(Page600());
    int chooses = 0, opened = 0;
};

}  // namespace

class PrintDlg2Test : public DlgTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, and the teardown undoes the steps in reverse, so no test sees
        // a printer chosen by another or a stale printers object.
        DlgTest::SetUp();
        ClearPrintSetup();
        PrintDlg2Printers::Install(&printers);
    }
    void TearDown() override
    {
        PrintDlg2Printers::Install(nullptr);
        ClearPrintSetup();
        DlgTest::TearDown();
    }
    // Prints logo with a printer chosen at once, letting step act on the dialog while it is
    // open.
    void Run(ExportSource& logo, std::function<void(PrintDlg2&)> step)
    {
        // A single ID_OK answers the first printer choice; any later choice is cancelled.
        printers.answers = {ID_OK};
        hb->Script([step] {
            auto* d = dynamic_cast<PrintDlg2*>(Wnd::GetActive());
            ASSERT_NE(d, nullptr);
            step(*d);
        });
        // GetPrinter returns 1 whether the dialog printed, was escaped or failed, so results are
        // checked through the recorded job and messages.
        EXPECT_EQ(PrintDlg2::GetPrinter(nullptr, logo), 1);
    }
    static std::vector<std::string> Fields(PrintDlg2& d)
    {
        return {d.GetItemText(PrintDlg2::IDC_WIDTH), d.GetItemText(PrintDlg2::IDC_HEIGHT),
                d.GetItemText(PrintDlg2::IDC_LEFT), d.GetItemText(PrintDlg2::IDC_TOP)};
    }
    static void Units(PrintDlg2& d, int u) { d.Item<ComboBox>(PrintDlg2::IDC_UNITS)->SetCurSel(u); }
    static void Press(PrintDlg2& d, int id) { d.Item<Button>(id)->Click(); }
    void Type(PrintDlg2& d, int id, const std::string& text)
    {
        d.SetItemText(id, text);
        // Every check that follows a Type expects the other fields updated, which depends on this
        // Advance(100) after the text is set.
        hb->Advance(100);
    }

    TestPrinters printers;
    RowLogo logo{800, 600};
};

TEST_F(PrintDlg2Test, OpensCentredAtOnePrinterPixelPerDocumentPixel)
{
    Run(logo, [this](PrintDlg2& d) {
        EXPECT_EQ(d.GetText(), "Print Image...");
        // 800 by 600 document pixels at 600 dpi is 1.33 by 1.00 inches, and centring on the 4800
        // by 6600 page puts the left at (4800-800)/2 = 2000 pixels (3.33 in) and the top at
        // (6600-600)/2 = 3000 pixels (5.00 in).
        EXPECT_EQ(Fields(d), (std::vector<std::string>{"1.33", "1.00", "3.33", "5.00"}));
        EXPECT_EQ(d.GetItemText(PrintDlg2::IDC_WIDTH_UNIT), "inches");
        EXPECT_FLOAT_EQ(d.m_preview.pagew, 4800);
        EXPECT_FLOAT_EQ(d.m_preview.pageh, 6600);
        EXPECT_FLOAT_EQ(d.m_preview.imagex, 2000);
        EXPECT_FLOAT_EQ(d.m_preview.imagey, 3000);
        Shot(d, "print_dialog");
        Units(d, 1);
        // Times 2.54: 1.333 in gives 3.39 cm and 3.333 in gives 8.47 cm.
        EXPECT_EQ(Fields(d), (std::vector<std::string>{"3.39", "2.54", "8.47", "12.70"}));
        EXPECT_EQ(d.GetItemText(PrintDlg2::IDC_LEFT_UNIT), "cm");
        Key(VKEY_ESCAPE);
    });
    EXPECT_EQ(printers.opened, 0);
}

TEST_F(PrintDlg2Test, FitToPageAndTypedSizesKeepTheAspectRatio)
{
    Run(logo, [this](PrintDlg2& d) {
        Press(d, PrintDlg2::IDC_FIT);
        Units(d, 2);
        // Fit fills the page width with 4800 pixels, so the 4:3 image is 3600 tall and centred
        // vertically at (6600-3600)/2 = 1500.
        EXPECT_EQ(Fields(d), (std::vector<std::string>{"4800", "3600", "0", "1500"}));
        EXPECT_EQ(d.GetItemText(PrintDlg2::IDC_HEIGHT_UNIT), "pixels");
        EXPECT_FLOAT_EQ(d.m_preview.imagew, 4800);
        Shot(d, "print_dialog_fit");
        Units(d, 0);
        Type(d, PrintDlg2::IDC_WIDTH, "2");
        // 2 inches wide at 4:3 gives 1.50 inches, which is 1200 by 900 pixels at 600 dpi.
        EXPECT_EQ(d.GetItemText(PrintDlg2::IDC_HEIGHT), "1.50");
        Units(d, 2);
        EXPECT_EQ(Fields(d)[0], "1200");
        EXPECT_EQ(Fields(d)[1], "900");
        Type(d, PrintDlg2::IDC_HEIGHT, "300");
        EXPECT_EQ(d.GetItemText(PrintDlg2::IDC_WIDTH), "400");
        Type(d, PrintDlg2::IDC_LEFT, "12");
        EXPECT_FLOAT_EQ(d.m_preview.imagex, 12);
        EXPECT_FLOAT_EQ(d.m_preview.imagew, 400);
        Key(VKEY_ESCAPE);
    });
}

TEST_F(PrintDlg2Test, BandsOfAboutAMillionPixelsCoverTheImageInOrder)
{
    // Every expected count equals the pixel count divided by a million, plus one: 12,000,000 gives
    // 13, 120,000 gives 1, 3,600,000,000 gives 3601.
    EXPECT_EQ(PrintDlg2::BandCount(4000, 3000), 13);
    EXPECT_EQ(PrintDlg2::BandCount(400, 300), 1);
    EXPECT_EQ(PrintDlg2::BandCount(60000, 60000), 3601);
    EXPECT_EQ(PrintDlg2::BandCount(INT_MAX, INT_MAX), 0);  // the count overflows: nothing
    struct Case {
        int w, h, bands;
    };
    for (const Case c : {Case{4000, 3000, 13}, Case{400, 300, 1}}) {
        RowLogo big(c.w, c.h);
        RecordingPrintJob rec(Page600());
        ASSERT_EQ(rec.BeginDoc("t"), PrintResult::Ok);
        ASSERT_EQ(rec.BeginPage(), PrintResult::Ok);
        // Scale 1 with a white background, placed at 5,7, so bands start at y 7 and each must come
        // right below the previous one.
        EXPECT_EQ(PrintDlg2::SendImage(rec, big, 1.0f, 0xFFFFFF, 5, 7), PrintResult::Ok);
        const auto& bands = rec.Pages().at(0).bands;
        ASSERT_EQ(int(bands.size()), c.bands) << c.w;
        int y = 7;
        for (const auto& b : bands) {
            EXPECT_EQ(b.x, 5);
            EXPECT_EQ(b.y, y);
            EXPECT_EQ(b.width, c.w);
            // The band's first and last rows are the document rows it stands for.
            EXPECT_EQ(b.At(0, 0) & 0xFFFFFF, uint32_t(y - 7));
            EXPECT_EQ(b.At(0, b.height - 1) & 0xFFFFFF, uint32_t(y - 7 + b.height - 1));
            // A band may hold one row of the image more than a million pixels.
            EXPECT_LE(b.width * b.height, 1000000 + c.w);
            y += b.height;
        }
        // The bands' heights add up to exactly the image height, with no gap or overlap.
        EXPECT_EQ(y - 7, c.h);
    }
}

TEST_F(PrintDlg2Test, PrintsTheImageAtItsPlaceOverWhiteOrTheBackground)
{
    for (int transparent : {1, 0}) {
        logo.transparent = transparent;
        // A fresh recording job each round, so the second round's pages are not added to the first
        // round's.
        printers.rec = std::make_unique<RecordingPrintJob>(Page600());
        Run(logo, [this](PrintDlg2& d) {
            Units(d, 2);
            Type(d, PrintDlg2::IDC_WIDTH, "400");
            Type(d, PrintDlg2::IDC_LEFT, "100.7");
            Type(d, PrintDlg2::IDC_TOP, "50");
            Press(d, PrintDlg2::IDC_PRINT);
        });
        ASSERT_TRUE(printers.rec->Finished()) << transparent;
        EXPECT_EQ(printers.rec->Title(), "Quillane Document");
        ASSERT_EQ(printers.rec->Pages().size(), 1u);
        const auto& bands = printers.rec->Pages()[0].bands;
        ASSERT_EQ(bands.size(), 1u);
        const auto& b = bands[0];
        // The typed 100.7 becomes 100, and 50 stays 50, before the one-pixel shift.
        EXPECT_EQ(b.x, 101);  // truncated, then one printer pixel right and down
        EXPECT_EQ(b.y, 51);
        EXPECT_EQ(b.width, 400);
        EXPECT_EQ(b.height, 300);
        // Row 20 of the band is document row 20, opaque.
        EXPECT_EQ(b.At(10, 20), 0xFF000000u | 20u);
        // Column 390 is right of the 200-pixel half, so it is left unwritten by the logo and
        // prints white when transparent, or the logo's background when not.
        EXPECT_EQ(b.At(390, 20) & 0xFFFFFF, transparent ? 0xFFFFFFu : 0x3366CCu);
    }
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(printers.chooses, 1);  // the printer stays chosen for the second print
}

TEST_F(PrintDlg2Test, PrintSetupReplacesTheChosenPrinter)
{
    PrintDlg2::Setup(nullptr);  // cancelled: none chosen
    // Each Setup call makes one Choose call; the queue is empty, so this one is cancelled.
    EXPECT_EQ(pd.chosen, 0);
    printers.answers = {ID_OK};
    PrintDlg2::Setup(nullptr);
    EXPECT_EQ(pd.chosen, 1);
    EXPECT_EQ(pd.printer.printer, "Office");
    EXPECT_EQ(pd.caps.dpi, 600);
    hb->Script([this] { Key(VKEY_ESCAPE); });
    PrintDlg2::GetPrinter(nullptr, logo);
    // Setup's chosen printer is kept, and GetPrinter reaches the dialog without a second Choose
    // call, so the second call here is Setup's.
    EXPECT_EQ(printers.chooses, 2);
}

TEST_F(PrintDlg2Test, NothingIsPrintedWithoutAnImageOrAPrinter)
{
    RowLogo empty(0, 0);
    EXPECT_EQ(PrintDlg2::GetPrinter(nullptr, empty), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"The image is empty: there is nothing to print."}));
    // The empty image is refused before any printer choice is offered.
    EXPECT_EQ(printers.chooses, 0);

    messages.clear();
    EXPECT_EQ(PrintDlg2::GetPrinter(nullptr, logo), 1);  // the printer choice cancelled
    EXPECT_EQ(printers.chooses, 1);
    EXPECT_TRUE(messages.empty());

    printers.answers = {-1};
    EXPECT_EQ(PrintDlg2::GetPrinter(nullptr, logo), 1);
    // The raw Choose result is quoted in the message; this is the second Choose call.
    EXPECT_EQ(messages, (std::vector<std::string>{"Common dialog function PrintDlg failed: -1"}));

    // A printer without a page is refused and the choice offered again; cancelling it ends.
    messages.clear();
    printers.answers = {ID_OK};
    printers.pages = {PageCaps{}};
    EXPECT_EQ(PrintDlg2::GetPrinter(nullptr, logo), 1);
    EXPECT_EQ(messages, (std::vector<std::string>{"The printer reports no printable page, please choose different printer"}));
    // Calls three and four: the OK with an empty page, then the Cancel from the empty queue.
    EXPECT_EQ(printers.chooses, 4);
    EXPECT_EQ(pd.chosen, 0);
    EXPECT_EQ(printers.opened, 0);
}

TEST_F(PrintDlg2Test, PrinterFailuresAreReportedAndDropTheJob)
{
    const std::string notConnected = "Please check that you've selected a valid device and printer is connected";
    for (auto step : {RecordingPrintJob::Step::BeginDoc, RecordingPrintJob::Step::PutBand, RecordingPrintJob::Step::EndDoc}) {
        messages.clear();
        printers.rec = std::make_unique<RecordingPrintJob>(Page600());
        printers.rec->FailAt(step);
        bool closed = false;
        // Each step fails on its own fresh job; the dialog must close after the message, and the
        // job must not finish.
        Run(logo, [&](PrintDlg2& d) {
            Press(d, PrintDlg2::IDC_PRINT);
            closed = !d.IsVisible();
        });
        EXPECT_TRUE(closed) << int(step);
        EXPECT_EQ(messages, std::vector<std::string>{notConnected}) << int(step);
        EXPECT_FALSE(printers.rec->Finished());
    }
    // A printer that says why is quoted: a stopped printer is not a missing one.
    messages.clear();
    printers.rec = std::make_unique<RecordingPrintJob>(Page600());
    const std::string stopped = "The printer \"Office\" is stopped (paused), so nothing was printed.";
    printers.rec->FailAt(RecordingPrintJob::Step::EndDoc, stopped);
    Run(logo, [&](PrintDlg2& d) { Press(d, PrintDlg2::IDC_PRINT); });
    EXPECT_EQ(messages, std::vector<std::string>{stopped});
}

TEST_F(PrintDlg2Test, SizesThatAreNoSizesAreRefusedAtPrint)
{
    Run(logo, [this](PrintDlg2& d) {
        for (const char* text : {"0", "abc", "-2", "1e30", "2x", "1e", "0x1"}) {
            Type(d, PrintDlg2::IDC_WIDTH, text);
            EXPECT_EQ(d.GetItemText(PrintDlg2::IDC_HEIGHT), "1.00") << text;  // the last good size stays
            // lw stays at 800 pixels, the last accepted width, whatever was typed.
            EXPECT_FLOAT_EQ(d.lw, 800) << text;
            Press(d, PrintDlg2::IDC_PRINT);
            EXPECT_TRUE(d.IsVisible());
        }
        Type(d, PrintDlg2::IDC_WIDTH, "1.33");
        // Width is valid again, so now the top alone decides whether the press is refused.
        Type(d, PrintDlg2::IDC_TOP, "9e9");
        Press(d, PrintDlg2::IDC_PRINT);
        EXPECT_TRUE(d.IsVisible());
        Type(d, PrintDlg2::IDC_TOP, "0.5in");
        Press(d, PrintDlg2::IDC_PRINT);
        EXPECT_TRUE(d.IsVisible());
        Key(VKEY_ESCAPE);
    });
    // Seven bad widths, 9e9 and "0.5in" give nine refused presses and nine messages in all, and no
    // job is opened.
    EXPECT_EQ(messages.size(), 9u);
    EXPECT_EQ(printers.opened, 0);
}

TEST_F(PrintDlg2Test, ThePrintingWindowSaysWhatHappens)
{
    PrintingDlg p(nullptr);
    ASSERT_TRUE(p.IsWindow());
    EXPECT_EQ(p.GetText(), "Printing...");
    Shot(p, "printing");
}
