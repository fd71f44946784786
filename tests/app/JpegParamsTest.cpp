/*
 * Tests the JPEG quality dialog under the headless backend. Run queues a script that finds the
 * open dialog and acts on it with keys and clicks, then calls JpegParams::Ask, which returns the
 * dialog's result once the script closes it. Quality and baseline are read back from the Jpeg
 * settings section, where -1 means never written. The tests cover the defaults, storing on OK,
 * showing stored values on the next opening, clamping stored values into 10..100, and the caption
 * following the trackbar. They also check that cancelling from an export stores nothing and writes
 * no file.
 */
#include "DlgFixture.h"

#include "app/dialogs/JpegExportUi.h"
#include "app/dialogs/JpegParams.h"
#include "imaging/SImage.h"
#include "platform/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Trackbar.h"
#include "scene/ExportSource.h"
#include "scene/RasterExport.h"

#include <filesystem>

namespace {

// A plain grey square of 20 pixels.
class GreySource : public ExportSource {
public:
    Rect GetExportRect(float) override { return {0, 0, 20, 20}; }
    // Nothing is drawn: the source only has to get an export far enough to open the dialog.
    int ExportRender(SImage&, Point, float) override { return 0; }
    void InvalidateView() override {}
    int Transparent() const override { return 0; }
    uint32_t Background() const override { return 0x808080; }
    int Dpi() const override { return 72; }
};

}  // namespace

class JpegParamsTest : public DlgTest {
protected:
    // Runs the dialog, letting step act on it while it is open; answers Ask's result.
    int Run(std::function<void(JpegParams&)> step)
    {
        // The script is queued before Ask, because Ask does not return until the dialog is closed.
        // The cast checks that the active window really is this dialog.
        hb->Script([this, step] {
            auto* d = dynamic_cast<JpegParams*>(Wnd::GetActive());
            ASSERT_NE(d, nullptr);
            step(*d);
        });
        return JpegParams::Ask(nullptr);
    }
    static Trackbar& Track(JpegParams& d) { return *d.Item<Trackbar>(JpegParams::IDC_QUALITY); }
    static Button& Box(JpegParams& d) { return *d.Item<Button>(JpegParams::IDC_BASELINE); }
    // The default of -1 tells a value never written apart from any stored one.
    static int Quality() { return Settings::GetInt("Jpeg", "def_qual", -1); }
    static int Baseline() { return Settings::GetInt("Jpeg", "def_basel", -1); }
};

TEST_F(JpegParamsTest, FirstUseShowsTheDefaultsAndOkStoresThem)
{
    EXPECT_EQ(Run([this](JpegParams& d) {
                  EXPECT_EQ(d.GetText(), "Jpeg Parameters");
                  EXPECT_EQ(Track(d).GetPos(), 95);
                  EXPECT_EQ(Track(d).GetRangeMin(), 10);
                  EXPECT_EQ(Track(d).GetRangeMax(), 100);
                  EXPECT_EQ(Box(d).GetCheck(), 1);
                  EXPECT_EQ(d.GetItemText(JpegParams::IDC_QUALITY_TEXT), "Jpeg Quality: 95%");
                  Shot(d, "jpeg_params");
                  Key(VKEY_RETURN);
              }),
              1);
    EXPECT_EQ(Quality(), 95);
    EXPECT_EQ(Baseline(), 1);
}

TEST_F(JpegParamsTest, TheNextOpeningShowsTheStoredValues)
{
    Run([this](JpegParams& d) {
        Track(d).SetFocus();
        // Home moves to the minimum, 10, and Right moves one step, giving the stored 11.
        Key(VKEY_HOME);  // 10
        Key(VKEY_RIGHT);
        Box(d).Click();
        // Return is sent with OK focused, so the dialog closes through OK.
        d.GetItem(ID_OK)->SetFocus();
        Key(VKEY_RETURN);
    });
    EXPECT_EQ(Quality(), 11);
    EXPECT_EQ(Baseline(), 0);
    Run([this](JpegParams& d) {
        EXPECT_EQ(Track(d).GetPos(), 11);
        EXPECT_EQ(Box(d).GetCheck(), 0);
        Key(VKEY_ESCAPE);
    });
}

TEST_F(JpegParamsTest, StoredValuesOutsideTheRangeShowAndStoreTheNearestEnd)
{
    struct Case {
        int stored, shown;
    };
    // Out-of-range values are clamped to the nearer end: 150 gives 100, while 3 and -7 give 10.
    for (const Case c : {Case{150, 100}, Case{3, 10}, Case{-7, 10}}) {
        Settings::WriteInt("Jpeg", "def_qual", c.stored);
        Run([this, c](JpegParams& d) {
            EXPECT_EQ(Track(d).GetPos(), c.shown) << c.stored;
            EXPECT_EQ(d.GetItemText(JpegParams::IDC_QUALITY_TEXT), "Jpeg Quality: " + std::to_string(c.shown) + "%");
            Key(VKEY_RETURN);
        });
        EXPECT_EQ(Quality(), c.shown) << c.stored;
    }
}

TEST_F(JpegParamsTest, TheCaptionFollowsTheKeyboardAndTheMouse)
{
    Run([this](JpegParams& d) {
        Track(d).SetFocus();
        Key(VKEY_LEFT);
        EXPECT_EQ(d.GetItemText(JpegParams::IDC_QUALITY_TEXT), "Jpeg Quality: 94%");
        Key(VKEY_END);
        EXPECT_EQ(d.GetItemText(JpegParams::IDC_QUALITY_TEXT), "Jpeg Quality: 100%");
        const Rect r = Track(d).GetClientRect();
        // A click near the left end moves the thumb by an amount not fixed here. Only the
        // caption's agreement with the position and a value below 100 are checked.
        hb->Click(Track(d).ClientToScreen({r.left + 1, r.CenterPoint().y}));
        Pump();
        EXPECT_EQ(d.GetItemText(JpegParams::IDC_QUALITY_TEXT), "Jpeg Quality: " + std::to_string(Track(d).GetPos()) + "%");
        EXPECT_LT(Track(d).GetPos(), 100);
        Key(VKEY_ESCAPE);
    });
}

TEST_F(JpegParamsTest, CancelStoresNothingAndTheExportWritesNoFile)
{
    Settings::WriteInt("Jpeg", "def_qual", 40);
    JpegExportUi ui;
    // The export asks for its parameters through this UI, so the scripted dialog opens inside
    // Export; it is unset before the checks.
    SetExportUi(&ui);
    hb->Script([this] {
        auto* d = dynamic_cast<JpegParams*>(Wnd::GetActive());
        ASSERT_NE(d, nullptr);
        Track(*d).SetFocus();
        Key(VKEY_END);
        Box(*d).Click();
        Key(VKEY_ESCAPE);
    });
    GreySource src;
    const std::string path = home.file("logo.jpg");
    RasterExport job(path);
    // Escape stops the export.
    EXPECT_TRUE(job.Export(src, nullptr, 1.0f).IsStopped());
    SetExportUi(nullptr);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(Quality(), 40);
    // Still -1: the box was clicked, but cancelling wrote neither value.
    EXPECT_EQ(Baseline(), -1);
}
