// The value slider: dragging, arrow keys and typed numbers, the step it picks, what it
// reports to its owner, and how it looks.
#include "CtrlFixture.h"

#include "controls/Slider2.h"
#include "platform/ui/UiFont.h"

namespace {

// Hears what a slider reports: its MSG_COMMAND and WMU_CLICK pairs.
class Listener : public Wnd {
public:
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if (msg == MSG_COMMAND || msg == WMU_CLICK) heard.push_back({msg, w, l});
        return DefWndProc(msg, w, l);
    }
    std::vector<Heard> heard;
};

class Slider2Test : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        ASSERT_TRUE(listener.CreateTopLevel("listener", Rect(0, 0, 10, 10)));
    }
    void TearDown() override
    {
        slider.Destroy();
        listener.Destroy();
        CtrlTest::TearDown();
    }
    // A slider 110 pixels wide at (10, 10) on the owner, reporting to the listener.
    void Make(int vmin, int vmax, int width = 110, const char* caption = "Opacity: %d%%")
    {
        ASSERT_TRUE(slider.Create(caption, vmin, vmax, UiFont::Get(FontSpec{}), 1, 0,
                                  Rect(10, 10, 10 + width, 40), owner.get(), 77));
        slider.SetOwner(&listener);
        Pump();
    }
    void Drag(int from, int to)
    {
        Press(10 + from, 20);
        Move(10 + to, 20);
        Release(10 + to, 20);
    }
    void Key(unsigned vkey)
    {
        hb->KeyDown(vkey);
        hb->KeyUp(vkey);
        Pump();
    }
    // The reported pairs: each must be a command with the slider's id and handle followed by
    // a click with its id.
    int Reports() const
    {
        const auto& h = listener.heard;
        EXPECT_EQ(h.size() % 2, 0u);
        for (size_t i = 0; i + 1 < h.size(); i += 2) {
            EXPECT_EQ(h[i].msg, unsigned(MSG_COMMAND));
            EXPECT_EQ(CommandId(h[i].w), 77);
            EXPECT_EQ(CommandCode(h[i].w), 0u);
            EXPECT_EQ(h[i].l, static_cast<LParam>(slider.Handle()));
            EXPECT_EQ(h[i + 1].msg, unsigned(WMU_CLICK));
            EXPECT_EQ(h[i + 1].w, WParam(77));
        }
        return int(h.size() / 2);
    }

    Slider2 slider;
    Listener listener;
};

TEST_F(Slider2Test, DragMapsTheClampedPointerOntoTheRange)
{
    Make(0, 100);
    ASSERT_EQ(slider.step, 1);
    const struct {
        int x, index;
    } cases[] = {{55, 50}, {200, 100}, {0, 0}, {-30, 0}, {5, 0}, {105, 100}, {6, 1}};
    for (const auto& c : cases) {
        slider.index = 37;
        Drag(40, c.x);
        EXPECT_EQ(slider.index, c.index) << "x " << c.x;
    }
    // A press alone moves nothing and reports nothing; each drag step reports once.
    listener.heard.clear();
    slider.index = 37;
    Press(60, 20);
    EXPECT_EQ(slider.index, 37);
    EXPECT_EQ(Reports(), 0);
    Move(70, 20);
    Move(80, 20);
    Release(80, 20);
    EXPECT_EQ(Reports(), 2);
    EXPECT_EQ(slider.GetValue(), 65);  // client x 70
    EXPECT_EQ(Wnd::GetCapture(), nullptr);
}

TEST_F(Slider2Test, CoarseStepsGiveOnlyMultiplesAboveTheMinimum)
{
    Make(-50, 450, 110);  // range 500 on 100 pixels: 5 per pixel, step 5
    ASSERT_EQ(slider.step, 5);
    Drag(40, 33);
    EXPECT_EQ(slider.GetValue(), -50 + 5 * ((28 * 500) / (100 * 5)));
    EXPECT_EQ((slider.GetValue() + 50) % 5, 0);
    slider.SetValue(452);
    EXPECT_EQ(slider.GetValue(), 450);
    slider.SetValue(-80);
    EXPECT_EQ(slider.GetValue(), -50);
}

TEST_F(Slider2Test, StepFollowsRangeOverGrooveWidth)
{
    const struct {
        int range, width, step;
    } cases[] = {{100, 100, 1}, {100, 200, 1}, {100, 99, 2}, {100, 50, 2}, {100, 49, 5},
                 {100, 20, 5},  {100, 19, 10}, {100, 0, 10}, {100, -5, 10}, {0, 0, 1}};
    for (const auto& c : cases) EXPECT_EQ(Slider2::StepFor(c.range, c.width), c.step) << c.range << "/" << c.width;
}

TEST_F(Slider2Test, TypedDigitsBuildANumberWithinTwoSeconds)
{
    Make(0, 100);
    slider.SetFocus();
    Pump();
    hb->Advance(5000);
    Key('1');
    EXPECT_EQ(slider.GetValue(), 1);
    hb->Advance(500);
    Key('2');
    EXPECT_EQ(slider.GetValue(), 12);
    hb->Advance(500);
    Key('5');  // 125 is beyond the maximum: starts over
    EXPECT_EQ(slider.GetValue(), 5);
    hb->Advance(2500);
    Key(VKEY_NUMPAD0 + 3);  // too late to join: a new number
    EXPECT_EQ(slider.GetValue(), 3);
    EXPECT_EQ(Reports(), 4);
}

TEST_F(Slider2Test, DigitsBelowTheMinimumSetNothingButStillCount)
{
    Make(10, 100);
    slider.SetFocus();
    slider.SetValue(40);
    hb->Advance(5000);
    Key('7');
    EXPECT_EQ(slider.GetValue(), 40);
    EXPECT_EQ(Reports(), 0);
    hb->Advance(3000);
    Key('1');
    EXPECT_EQ(slider.GetValue(), 40);
    hb->Advance(100);
    Key('5');
    EXPECT_EQ(slider.GetValue(), 15);
    EXPECT_EQ(Reports(), 1);
}

TEST_F(Slider2Test, ArrowKeysStepReportAndStopAtTheEnds)
{
    Make(0, 100);
    slider.SetFocus();
    Key(VKEY_LEFT);
    EXPECT_EQ(slider.index, 0);
    EXPECT_EQ(Reports(), 0);
    Key(VKEY_RIGHT);
    EXPECT_EQ(slider.index, 1);
    EXPECT_EQ(Reports(), 1);
    slider.SetValue(100);
    Key(VKEY_RIGHT);
    EXPECT_EQ(slider.index, 100);
    Key(VKEY_LEFT);
    EXPECT_EQ(slider.index, 99);
    EXPECT_EQ(Reports(), 2);
}

TEST_F(Slider2Test, DegenerateSlidersDoNotDivideByZero)
{
    Make(20, 20, 10);  // no groove and no range
    Drag(3, 8);
    EXPECT_EQ(slider.GetValue(), 20);
    slider.SetFocus();
    Key(VKEY_RIGHT);
    EXPECT_EQ(slider.GetValue(), 20);
    slider.Redraw();
}

TEST_F(Slider2Test, ValueTextFormatsOnlyCaptionsWithPercentD)
{
    Make(0, 100);
    slider.SetValue(42);
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"Opacity: %d%%", "Opacity: 42%"},
                 {"Shift Colors: %d%%", "Shift Colors: 42%"},
                 {"Plain 100%% text", "Plain 100%% text"},
                 {"%s %d %d", "%s 42 %d"},
                 {"", ""}};
    for (const auto& c : cases) {
        slider.SetText(c.caption);
        EXPECT_EQ(slider.ValueText(), c.shown);
    }
}

TEST_F(Slider2Test, DrawsGroovePointerAndValue)
{
    Make(0, 100, 150);
    slider.SetValue(50);
    slider.SetFocus();
    Pump();
    const SImage frame = Frame();
    Keep(frame, "slider2");
    // Client (10, 10) .. (160, 40): y0 = 20; the groove's bottom runs along y0 + 3.
    const int ox = 10, oy = 10, y0 = 20;
    EXPECT_EQ(PixelAt(ox + 5, oy + y0 + 3), 0x000000u);
    EXPECT_EQ(PixelAt(ox + 100, oy + y0 + 3), 0x000000u);
    // The pointer's base at g = (150 − 11) · 50 / 100 = 69 spans g .. g + 10 on y0 + 9.
    EXPECT_EQ(PixelAt(ox + 69 + 3, oy + y0 + 9), 0x000000u);
    EXPECT_EQ(PixelAt(ox + 69 + 13, oy + y0 + 8), GetSysColor(COLOR_BTNFACE) & 0xFFFFFFu);
    // Some ink of the value text above the groove.
    int ink = 0;
    for (int y = oy; y < oy + y0; ++y)
        for (int x = ox + 7; x < ox + 60; ++x) ink += PixelAt(x, y) != (GetSysColor(COLOR_BTNFACE) & 0xFFFFFFu);
    EXPECT_GT(ink, 20);
}

} // namespace
