/*
 * Tests the splash dialog over a started application's main window. The checks cover its size and
 * centring, that its picture is drawn over the client area, and which inputs close it with which
 * result. The last test checks that the scaled picture is rebuilt when the client size changes but
 * not on a move.
 */
#include "AppFixture.h"
#include "platform/window/VirtualKey.h"
#include "DialogShot.h"

#include "app/dialogs/SplashDlg.h"

namespace {

class SplashDlgTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Every test needs the main window, so a start that does not answer 1 stops the test.
        ASSERT_EQ(Start(), 1);
    }
    // Masks off the top byte so that only the colour channels are compared.
    uint32_t Pixel(const SplashDlg& d, Point p) const { return hb->PixelAt(d.Handle(), p) & 0xFFFFFFu; }
};

TEST_F(SplashDlgTest, ShowsTheProductPictureCentredOnTheMainWindow)
{
    SplashDlg d(&Main());
    hb->Script([&] {
        ws->PumpUntilIdle();
        EXPECT_EQ(ws->Text(d.Handle()), "Quillane 5.5");
        const Rect r = d.GetWindowRect(), m = Main().GetWindowRect();
        EXPECT_EQ(r.GetSize(), Size(SplashDlg::kWidth, SplashDlg::kHeight));
        // Allows one pixel either way for rounding of the centres.
        EXPECT_LE(std::abs(r.CenterPoint().x - m.CenterPoint().x), 1);
        EXPECT_LE(std::abs(r.CenterPoint().y - m.CenterPoint().y), 1);
        // The picture fills the client area: its pixels differ from the dialog face, and
        // the corners and the middle are not all one colour.
        const uint32_t mid = Pixel(d, {375, 250}), corner = Pixel(d, {2, 2}), far = Pixel(d, {748, 498});
        EXPECT_FALSE(mid == corner && corner == far);
        EXPECT_NE(mid, GetSysColor(COLOR_BTNFACE) & 0xFFFFFFu);
        SaveWindowShot(*hb, d.Handle(), "about");
        // A click inside the picture closes the dialog with result 0, unlike the close box and
        // Escape.
        hb->Click(d.ClientToScreen({600, 400}));
    });
    EXPECT_EQ(d.DoModal(), 0);
    EXPECT_FALSE(d.IsWindow());
    // Opening, drawing and closing the splash must leave no reports behind.
    EXPECT_TRUE(reports.empty());
}

TEST_F(SplashDlgTest, TheCloseBoxAndEscapeCloseItToo)
{
    for (int how = 0; how < 2; ++how) {
        SplashDlg d(&Main());
        hb->Script([&] {
            if (how == 0) {
                hb->RequestClose(d.Handle());
            } else {
                hb->KeyDown(VKEY_ESCAPE);
                hb->KeyUp(VKEY_ESCAPE);
            }
            ws->PumpUntilIdle();
        });
        // The close box and Escape both end the dialog with ID_CANCEL and destroy its window.
        EXPECT_EQ(d.DoModal(), ID_CANCEL) << how;
        EXPECT_FALSE(d.IsWindow()) << how;
    }
}

TEST_F(SplashDlgTest, ThePictureIsScaledOncePerClientSize)
{
    SplashDlg d(&Main());
    hb->Script([&] {
        ws->PumpUntilIdle();
        // The first paint builds the scaled picture once.
        EXPECT_EQ(d.Rebuilds(), 1);
        const Rect r = d.GetWindowRect();
        d.Move(Rect(Point(r.left + 30, r.top + 20), r.GetSize()));
        d.Invalidate();
        ws->PumpUntilIdle();
        EXPECT_EQ(d.Rebuilds(), 1) << "moving keeps the scaled picture";
        // A new client size of 400 by 300 forces a rebuild, and the picture still draws there.
        d.Move(Rect(Point(r.left, r.top), Size(400, 300)));
        ws->PumpUntilIdle();
        EXPECT_EQ(d.Rebuilds(), 2) << "a new size scales it again";
        EXPECT_NE(Pixel(d, {200, 150}), 0u);
        d.EndDialog(5);
    });
    // DoModal answers the code passed to EndDialog.
    EXPECT_EQ(d.DoModal(), 5);
}

}  // namespace
