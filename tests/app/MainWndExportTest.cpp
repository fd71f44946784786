// The progress dialog of long raster exports, as the main window installs it.
#include "AppFixture.h"
#include "DialogShot.h"

#include "app/dialogs/ExportProgressUi.h"
#include "imaging/SImage.h"
#include "platform/FileSystem.h"
#include "scene/ExportSource.h"
#include "scene/ExportUi.h"
#include "scene/PqSceneHolder.h"
#include "scene/RasterExport.h"

#include <dirent.h>
#include <functional>

namespace {

// A plain grey picture of 4000 by 3000 pixels: two bands of the export, each drawn in strips.
class FlatSource : public ExportSource {
public:
    Rect GetExportRect(float) override { return Rect(0, 0, 4000, 3000); }
    int ExportRender(SImage& img, Point, float) override
    {
        img.Fill(0xFF808080u);
        if (onStrip) onStrip(strips);
        ++strips;
        return 0;
    }
    void InvalidateView() override {}
    int Transparent() const override { return 0; }
    uint32_t Background() const override { return 0xFFFFFF; }
    int Dpi() const override { return 72; }

    int strips = 0;
    std::function<void(int)> onStrip;
};

int FilesIn(const std::string& dir)
{
    int n = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') ++n;
        closedir(d);
    }
    return n;
}

}  // namespace

class MainWndExportTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Start(), 1);
        out = home.file("out");
        ASSERT_TRUE(MakeDirs(out));
    }
    ExportProgressUi& Ui() { return static_cast<ExportProgressUi&>(GetExportUi()); }
    std::string out;
};

TEST_F(MainWndExportTest, TheProgressDialogShowsWhileTheBandsAreWrittenAndBlocksTheWindow)
{
    ASSERT_NE(dynamic_cast<ExportProgressUi*>(&GetExportUi()), nullptr);
    FlatSource src;
    std::vector<int> seen;
    std::vector<bool> enabled;
    src.onStrip = [&](int) {
        ExportProgress* p = Ui().Progress();
        ASSERT_NE(p, nullptr);
        seen.push_back(p->Pos());
        enabled.push_back(Main().IsEnabled());
        if (seen.size() == 3) SaveWindowShot(*hb, p->Handle(), "export_progress");  // at 50 %
    };
    RasterExport job(out + "/big.png");
    ASSERT_EQ(RasterExport::BandCount(4000, 3000), 2);
    // Each band of 1500 rows is drawn as two strips, one encoded while the other is drawn.
    ASSERT_EQ(PqSceneHolder::SliceRows(4000), 1500);
    EXPECT_TRUE(job.Export(src, &Main(), 1.0f));
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 50, 50}));
    EXPECT_EQ(enabled, (std::vector<bool>{false, false, false, false}));
    EXPECT_EQ(Ui().Progress(), nullptr);
    EXPECT_TRUE(Main().IsEnabled());
    EXPECT_TRUE(FileExists(out + "/big.png"));
    EXPECT_TRUE(messages.empty());
}

// What a closed dialog uncovered (the save dialog that asked for the file) is drawn again
// before the first band: the export gives the window no time of its own until the next band.
TEST_F(MainWndExportTest, TheWindowIsDrawnAgainBeforeTheFirstBand)
{
    FlatSource src;
    std::vector<Rect> before;
    src.onStrip = [&](int strip) {
        if (strip == 0) before = hb->TakePresented(Main().Handle());
    };
    ws->PumpUntilIdle();
    hb->TakePresented(Main().Handle());
    Main().Invalidate();
    RasterExport job(out + "/big.png");
    EXPECT_TRUE(job.Export(src, &Main(), 1.0f));
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(before.back(), Main().GetClientRect());
}

// The close box of the dialog stops the export between two bands; nothing is left behind.
TEST_F(MainWndExportTest, ClosingTheDialogStopsTheExportWithoutAPartialFile)
{
    FlatSource src;
    src.onStrip = [&](int strip) {
        if (strip == 0) hb->RequestClose(Ui().Progress()->Handle());
    };
    RasterExport job(out + "/stopped.png");
    EXPECT_TRUE(job.Export(src, &Main(), 1.0f).IsStopped());
    EXPECT_EQ(src.strips, 2);  // the first band's two strips
    EXPECT_EQ(FilesIn(out), 0);
    EXPECT_TRUE(messages.empty());  // a stop is the user's own choice: no message
    EXPECT_TRUE(Main().IsEnabled());
    // Closing the main window while the export ran was not possible either.
    EXPECT_TRUE(Main().IsWindow());
}

TEST_F(MainWndExportTest, TheMainWindowCannotBeClosedDuringAnExport)
{
    FlatSource src;
    src.onStrip = [&](int strip) {
        if (strip == 0) hb->RequestClose(Main().Handle());
    };
    RasterExport job(out + "/kept.png");
    EXPECT_TRUE(job.Export(src, &Main(), 1.0f));
    EXPECT_TRUE(Main().IsWindow());
    EXPECT_TRUE(FileExists(out + "/kept.png"));
}
