/*
 * Tests for PrintService when no print scheduler answers. The socket path and the 0.2 second
 * timeout given to its constructor point either at a socket that does not exist or at
 * SilentServer, which accepts connections and never replies; in both cases the PDF file is the
 * only destination. Further tests check that the PDF page follows the stored paper or else the
 * locale, that a PDF job writes to the path the callback returns, that PrinterRecord survives in
 * the settings file, and that PageCapsFor turns the margins for landscape.
 */
#include "platform/FileSystem.h"
#include "platform/Settings.h"
#include "platform/print/PrintService.h"

#include "support/EnvVar.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A local socket that takes connections and never answers, as a hung scheduler would.
class SilentServer {
public:
    // Nothing ever calls accept or reads, so a client's connection waits in the listen backlog.
    // The path is cut to fit sun_path with room left for the zero that the zeroed address
    // supplies. ok is false if socket, bind or listen fails.
    explicit SilentServer(const std::string& path)
    {
        fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 4) == 0;
    }
    ~SilentServer()
    {
        if (fd_ >= 0) close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_ = -1;
    bool ok_ = false;
};

// The single destination must also be the default, and DefaultDestination must name it.
void ExpectOnlyThePdfFile(const PrintService& service)
{
    const std::vector<PrintDestination> list = service.Destinations();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].name, kPdfFileDestination);
    EXPECT_TRUE(list[0].isDefault);
    EXPECT_TRUE(list[0].isPdfFile);
    EXPECT_EQ(service.DefaultDestination(), kPdfFileDestination);
}

} // namespace

TEST(PrintService, WithoutASchedulerOffersThePdfFileAtOnce)
{
    TempDir dir("quillane-cups");
    // No file exists at this path, so the connection fails straight away instead of waiting out
    // the timeout.
    ExpectOnlyThePdfFile(PrintService(dir.file("no-scheduler.sock"), 0.2));
    SilentServer silent(dir.file("silent.sock"));
    ASSERT_TRUE(silent.ok());
    // The connection succeeds but no answer comes: the timeout ends the wait.
    ExpectOnlyThePdfFile(PrintService(dir.file("silent.sock"), 0.2));
}

TEST(PrintService, PdfFilePageFollowsTheRecordOrTheLocale)
{
    TempDir dir("quillane-cups");
    const PrintService service(dir.file("no-scheduler.sock"), 0.2);
    // LC_ALL and LC_PAPER come before LANG in locale lookup, so both are given nullptr and LANG,
    // set in the loop, decides the paper.
    EnvVar all("LC_ALL", nullptr), paper("LC_PAPER", nullptr), lang("LANG", nullptr);
    const struct {
        const char* locale;
        const char* media;
        int orientation;
        int width, height;
    } cases[] = {
        {"en_US.UTF-8", "", kPortrait, 2550, 3300},             // Letter at 300 dpi
        {"de_DE.UTF-8", "", kPortrait, 2480, 3507},             // A4
        {"en_GB.UTF-8", "", kLandscape, 3507, 2480},
        {"C", "", kPortrait, 2480, 3507},
        {"en_US.UTF-8", "iso_a5_148x210mm", kPortrait, 1748, 2480},  // the record's paper wins
        {"de_DE.UTF-8", "na_legal_8.5x14in", kLandscape, 4200, 2550},
        {"de_DE.UTF-8", "no_such_paper", kPortrait, 2480, 3507},
    };
    // The sizes come from inches or millimetres times 300 dpi, cut down to a whole pixel. Letter
    // is 8.5 by 11 inches, giving 2550 by 3300. A4 is 210 by 297 mm, giving 2480.3 and 3507.9,
    // which become 2480 by 3507. Landscape swaps the two. Media the service does not know falls
    // back to the locale's paper.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.media);
        lang.Set(c.locale);
        const PageCaps caps = service.Caps({"", c.media, c.orientation});
        EXPECT_EQ(caps.dpi, 300);
        EXPECT_EQ(caps.width, c.width);
        EXPECT_EQ(caps.height, c.height);
        EXPECT_EQ(caps.paperWidth, c.width);  // a PDF page has no unprintable margin
        EXPECT_EQ(caps.offsetX, 0);
    }
    // The PDF destination offers every standard paper size.
    EXPECT_EQ(service.Papers(kPdfFileDestination).size(), StandardPaperSizes().size());
}

TEST(PrintService, PdfFileJobWritesTheChosenFile)
{
    TempDir dir("quillane-cups");
    const PrintService service(dir.file("no-scheduler.sock"), 0.2);
    const std::string path = dir.file("out.pdf");
    std::string askedTitle;
    // With no scheduler the named printer is not among the destinations, yet OpenJob still gives a
    // job: its width of 1748 is A5 (148 mm) at 300 dpi.
    std::unique_ptr<PrintJob> job = service.OpenJob({"a printer that is gone", "iso_a5_148x210mm", kPortrait},
                                                    [&](const std::string& title) {
                                                        askedTitle = title;
                                                        return path;
                                                    });
    ASSERT_TRUE(job);
    EXPECT_EQ(job->Caps().width, 1748);
    const uint32_t px[2] = {0, 0};
    ASSERT_EQ(job->BeginDoc("Quillane Document"), PrintResult::Ok);
    ASSERT_EQ(job->BeginPage(), PrintResult::Ok);
    ASSERT_EQ(job->PutBand(0, 0, {px, 2, 1, 2}), PrintResult::Ok);
    ASSERT_EQ(job->EndPage(), PrintResult::Ok);
    ASSERT_EQ(job->EndDoc(), PrintResult::Ok);
    EXPECT_EQ(askedTitle, "Quillane Document");
    // The file the job wrote begins with the PDF header.
    EXPECT_EQ(ReadTestFile(path).substr(0, 5), "%PDF-");
}

// This test expects the settings to start empty. Save returns nonzero on success, and Load reads
// the settings file again each time it is called.
TEST(PrinterRecord, SurvivesARestart)
{
    EXPECT_EQ(PrinterRecord::Load().printer, "");  // nothing stored yet
    EXPECT_EQ(PrinterRecord::Load().orientation, kPortrait);
    const PrinterRecord chosen{"Office Laser", "na_letter_8.5x11in", kLandscape};
    ASSERT_NE(chosen.Save(), 0);
    // What a new process sees: the settings file alone.
    const std::string file = ReadTestFile(Settings::FilePath());
    EXPECT_NE(file.find("Office Laser"), std::string::npos);
    const PrinterRecord again = PrinterRecord::Load();
    EXPECT_EQ(again.printer, "Office Laser");
    EXPECT_EQ(again.media, "na_letter_8.5x11in");
    EXPECT_EQ(again.orientation, kLandscape);
    // An orientation outside the known values is read as portrait.
    Settings::WriteInt("Printer", "orientation", 7);  // damaged: read as portrait
    EXPECT_EQ(PrinterRecord::Load().orientation, kPortrait);
}

// The sheet's sizes are in hundredths of a millimetre, so 25400 is 10 inches, or 100 pixels at 10
// dpi. The margins become 10, 20, 30 and 40 pixels. In landscape the offsets come from the bottom
// (40) and left (10) margins, and each printable side is the turned sheet's length minus the two
// margins across it.
TEST(PaperSize, LandscapeTurnsTheMarginsWithTheSheet)
{
    // Margins 1, 2, 3, 4 inches (left, top, right, bottom) on a 10 by 20 inch sheet at 10 dpi.
    const PaperSize p{"x", "x", 25400, 50800, 2540, 5080, 7620, 10160};
    const PageCaps portrait = PageCapsFor(p, kPortrait, 10);
    EXPECT_EQ(portrait.offsetX, 10);
    EXPECT_EQ(portrait.offsetY, 20);
    EXPECT_EQ(portrait.width, 100 - 10 - 30);
    EXPECT_EQ(portrait.height, 200 - 20 - 40);
    const PageCaps landscape = PageCapsFor(p, kLandscape, 10);
    EXPECT_EQ(landscape.paperWidth, 200);
    // The page's top runs along the sheet's left edge, as the print system lays it.
    EXPECT_EQ(landscape.offsetX, 40);  // the sheet's bottom
    EXPECT_EQ(landscape.offsetY, 10);  // the sheet's left
    EXPECT_EQ(landscape.width, 200 - 40 - 20);
    EXPECT_EQ(landscape.height, 100 - 10 - 30);
}
