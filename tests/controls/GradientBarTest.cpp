// The gradient editor: its stop bars, the hue shift, what is enabled when, presets, Cancel,
// and how the dialog looks. The editor runs modally on a swatch's gradient; each test acts on
// it from a scripted step of the modal loop.
#include "CtrlFixture.h"

#include "controls/ColorPick.h"
#include "controls/GradName.h"
#include "controls/GradientBar.h"
#include "support/CutTexts.h"
#include "platform/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/window/VirtualKey.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

#include "../app/DialogShot.h"

#include <filesystem>
#include <functional>

namespace {

// The hue-shift test reads a stop colour's x as its hue, so kRed starts at hue 0 and kBlue at hue
// 160; SetUp gives the swatch one stop of each.
const Vec3 kRed(0, 240, 120), kBlue(160, 240, 120);

TEST(GradSliderGeometry, StopColumnsAndPositions)
{
    // A bar 200 wide with the margin 5: stops from column 5 to 194.
    EXPECT_EQ(GradSlider::StopX(0, 200, 5), 5);
    // The span between the margins is the width minus both margins minus one: 200 - 10 - 1 = 189,
    // so position 1 lands on 5 + 189 = 194, the last column before the right margin.
    EXPECT_EQ(GradSlider::StopX(1, 200, 5), 194);
    EXPECT_EQ(GradSlider::StopX(0.5f, 200, 5), 99);  // int(94.5) + 5
    EXPECT_FLOAT_EQ(GradSlider::PosAt(5, 200, 5), 0);
    EXPECT_FLOAT_EQ(GradSlider::PosAt(194, 200, 5), 1);
    // PosAt does not clamp: a column inside either margin maps below 0 or above 1, and the drag
    // test shows the editor pinning such values instead.
    EXPECT_LT(GradSlider::PosAt(4, 200, 5), 0);
    EXPECT_GT(GradSlider::PosAt(195, 200, 5), 1);
    // Width 11 with margin 5 leaves a span of 11 - 10 - 1 = 0, and PosAt then answers 0 for any
    // column rather than dividing by zero.
    EXPECT_FLOAT_EQ(GradSlider::PosAt(50, 11, 5), 0);  // no room between the margins
}

class GradientBarTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        // Boxes go into messages instead of being shown, and the presenter answers at once, so a
        // scripted modal run is never held up by a box and tests can check exactly what was
        // reported.
        SetMessagePresenter([this](const std::string& text, int buttons) {
            messages.push_back(text);
            return NeutralAnswer(buttons);
        });
        // Only the folder is made, not the presets file: tests that want presets write it
        // themselves, and the missing-file test depends on its absence.
        std::filesystem::create_directories(program.file("data"));
        // The id 1500 is what Notices filters WMU_VALUECHANGED on, so notices from any other
        // control are not counted.
        ASSERT_TRUE(swatch.Create(owner.get(), Rect(20, 20, 120, 42), 1500));
        swatch.gradmode = 1;
        swatch.gradient.Clear();
        swatch.gradient.AddStop(0, 1, kRed);
        // A linear two-stop gradient: opaque red at 0 and half-opaque blue at 1, so Delete starts
        // disabled and the style choice is locked.
        swatch.gradient.AddStop(1, 0.5f, kBlue);
        Pump();
        // Creating the swatch and pumping already posts messages to the owner; clearing them here
        // means counts start from the test's own actions.
        owner->heard.clear();
    }
    void TearDown() override
    {
        swatch.Destroy();
        // The presenter lambda captures this, so it is removed before the fixture goes away.
        SetMessagePresenter(nullptr);
        CtrlTest::TearDown();
    }
    // Runs the editor on the swatch's gradient; step acts on it and ends it.
    int Edit(std::function<void(GradientBar&)> step)
    {
        GradientBar bar;
        // The step runs from inside the modal loop that DoEdit starts, because DoEdit does not
        // return until the loop ends; bar lives on this frame and outlives the whole run.
        hb->Script([&bar, step] {
            step(bar);
            // When the step has already ended the loop through OK or Escape, that result stands,
            // as the tests expecting ID_OK show; -2 only matters when a failed assertion returned
            // early.
            bar.EndModalLoop(-2);  // a failed step still ends the run
        });
        return bar.DoEdit(&swatch.gradient, &swatch);
    }
    size_t Notices() const
    {
        size_t n = 0;
        // Each notice is counted once per message whose w is the swatch's id, so the tests can
        // tell one restore notice from several.
        for (const Heard& h : owner->Of(WMU_VALUECHANGED)) n += h.w == 1500;
        return n;
    }
    void WritePresets(const std::string& path)
    {
        GradPresetList list;
        auto p = std::make_unique<GradPreset>();
        p->name = "Three";
        p->gd.Clear();
        p->gd.AddStop(0, 1, Vec3(80, 240, 120));
        p->gd.AddStop(0.5f, 1, Vec3(40, 240, 120));
        // One preset, "Three", with three opaque stops of hues 80, 40 and 200; the preset test
        // checks the first of these after applying it.
        p->gd.AddStop(1, 1, Vec3(200, 240, 120));
        list.push_back(std::move(p));
        ASSERT_TRUE(GradPresets::Save(path, list));
    }
    // A missing control counts as disabled instead of being dereferenced.
    static bool Enabled(GradientBar& b, int id) { return b.GetItem(id) && b.GetItem(id)->IsEnabled(); }
    void ClickAt(const Wnd& w, Point p)
    {
        // The harness works in screen coordinates, so the control's client point is converted
        // first.
        hb->Click(w.ClientToScreen(p));
        Pump();
    }
    void Key(unsigned vkey)
    {
        hb->KeyDown(vkey);
        hb->KeyUp(vkey);
        Pump();
    }
    // OK is sent as a button-click command, so the editor ends through its own OK handling exactly
    // as a real press would.
    static void End(GradientBar& b) { b.SendMsg(MSG_COMMAND, MakeCommand(IDC_GRAD_OK, BUTTON_CLICKED), 0); }

    TempDir user{"quillane-user"}, program{"quillane-program"};
    // These members are built in declaration order, so both TempDirs exist before the EnvVars read
    // their paths; moving them below would hand the variables empty folders.
    EnvVar xdg{"XDG_DATA_HOME", user.path()};
    EnvVar prog{"QUILLANE_PROGRAM_DIR", program.path()};
    ColorBtn2 swatch;
    std::vector<std::string> messages;
};

TEST_F(GradientBarTest, OpensOverTheSwatchWindowAndShowsTheFirstColourStop)
{
    WritePresets(program.file("data/gset.dat"));
    OwnerWnd other;  // another window of the program: still while the editor runs
    ASSERT_TRUE(other.CreateTopLevel("other", Rect(600, 100, 700, 200), {}, true));
    EXPECT_EQ(Edit([this, &other](GradientBar& b) {
                  // The editor disables the program's other top-level windows while it runs, yet
                  // the swatch's owner stays enabled.
                  EXPECT_FALSE(other.IsEnabled());
                  EXPECT_TRUE(owner->IsEnabled());
                  EXPECT_EQ(b.GetText(), "Gradient Tool");
                  const Rect o = owner->GetWindowRect();
                  EXPECT_EQ(b.GetWindowRect().TopLeft(), Point(o.left + 20, o.top + 30));
                  EXPECT_EQ(b.cbtn.clr, kRed);
                  EXPECT_EQ(b.active, 0);
                  ComboBox* p = b.PresetList();
                  ASSERT_EQ(p->GetCount(), 2);
                  EXPECT_EQ(p->GetItemText(0), "Three");
                  // The swatch's gradient matches no preset, so the selection sits on "Custom",
                  // listed after the presets.
                  EXPECT_EQ(p->GetItemText(p->GetCurSel()), "Custom");
                  Pump();
                  SaveWindowShot(*hb, b.Handle(), "gradientbar");
                  End(b);
              }),
              ID_OK);
    EXPECT_TRUE(messages.empty());
    EXPECT_GE(Notices(), 1u);  // the opening sync already tells the swatch
    // Ending the loop re-enables the window it disabled.
    EXPECT_TRUE(other.IsEnabled());
}

TEST_F(GradientBarTest, ItsLabelsAndButtonsShowWholeAtEveryScale)
{
    for (int dpi : {96, 125, 150, 200}) {
        ScreenInfo sc = hb->Screen();
        sc.dpi = dpi;
        hb->SetScreen(sc);
        UiEnv::SetScale(static_cast<float>(UiScaleForDpi(dpi)));
        Edit([this, dpi](GradientBar& b) {
            EXPECT_EQ(CutLabels(b), "") << dpi << " dpi";
            for (Slider2* s : {&b.hue, &b.opac}) {
                const Rect c = s->GetClientRect();
                const Rect text = Slider2::TextRect(c.Width(), c.Height());
                // Every scale uses the same check: the value text has to fit inside
                // Slider2::TextRect at that scale's client size.
                s->SetValue(s->min);  // the longest value
                EXPECT_LE(s->font->TextWidth(s->ValueText()), text.Width()) << s->ValueText() << " " << dpi << " dpi";
                EXPECT_LE(s->font->Height(), text.Height()) << s->ValueText() << " " << dpi << " dpi";
            }
            EXPECT_EQ(b.GetItemText(IDC_GRAD_OK), "OK");
            Pump();
            if (dpi == 96 || dpi == 150) Keep(FrameOf(b), "gradientbar-" + std::to_string(dpi));
            End(b);
        });
    }
    // Only the screen dpi is put back to 96 so that later tests start from the base screen.
    ScreenInfo sc = hb->Screen();
    sc.dpi = 96;
    hb->SetScreen(sc);
}

TEST_F(GradientBarTest, EnablingFollowsTheActiveBarAndTheStopCount)
{
    // A third opacity stop at 0.5 with full opacity, so pressing it selects a bar that has three
    // stops.
    swatch.gradient.opacs.push_back(GradStop{0.5f, 1, {}, 0});
    Edit([this](GradientBar& b) {
        // Colour bar, two stops: no Delete; the swatch is on, the opacity slider off.
        EXPECT_FALSE(Enabled(b, IDC_GRAD_DELETE));
        EXPECT_TRUE(b.cbtn.enabled);
        EXPECT_FALSE(b.opac.IsEnabled());
        EXPECT_TRUE(Enabled(b, IDC_GRAD_SAVE));
        EXPECT_FALSE(Enabled(b, IDC_GRAD_STYLE));  // a linear gradient stays linear
        // A press on the opacity bar's middle stop: three stops, Delete on.
        ClickAt(b.ops, Point(GradSlider::StopX(0.5f, b.ops.GetClientRect().Width(), b.ops.m), 3));
        EXPECT_EQ(b.active, 1);
        EXPECT_TRUE(Enabled(b, IDC_GRAD_DELETE));
        EXPECT_FALSE(b.cbtn.enabled);
        EXPECT_TRUE(b.opac.IsEnabled());
        // The slider shows opacity as a percentage: the stop's 1 reads 100.
        EXPECT_EQ(b.opac.GetValue(), 100);
        EXPECT_FALSE(b.gd->colors[0].selected);
        // Delete removes it and leaves two, so Delete goes off again.
        b.SendMsg(MSG_COMMAND, MakeCommand(IDC_GRAD_DELETE, BUTTON_CLICKED), 0);
        Pump();
        EXPECT_EQ(b.gd->opacs.size(), 2u);
        EXPECT_FALSE(Enabled(b, IDC_GRAD_DELETE));
        // Pressed again at two stops, Delete does nothing; a bar never drops below two stops.
        b.SendMsg(MSG_COMMAND, MakeCommand(IDC_GRAD_DELETE, BUTTON_CLICKED), 0);
        EXPECT_EQ(b.gd->opacs.size(), 2u);
        End(b);
    });
    // A smooth gradient may be switched to linear.
    swatch.gradient.style = 1;
    Edit([](GradientBar& b) {
        EXPECT_TRUE(Enabled(b, IDC_GRAD_STYLE));
        // SetCurSel notifies the editor the way a user's choice does, so gd->style changes at once
        // and reaches the swatch on OK.
        b.Item<ComboBox>(IDC_GRAD_STYLE)->SetCurSel(0);  // notifies as a user's choice does
        EXPECT_EQ(b.gd->style, 0);
        End(b);
    });
    EXPECT_EQ(swatch.gradient.style, 0);
}

TEST_F(GradientBarTest, PressBesideTheStopsAddsABlackStopAndDragsPinAtTheEnds)
{
    Edit([this](GradientBar& b) {
        const int w = b.cls.GetClientRect().Width(), m = b.cls.m;
        // A quarter of the way along and clear of both stops: the press adds a stop instead of
        // selecting one.
        const Point at(GradSlider::StopX(0.25f, w, m), 10);
        ClickAt(b.cls, at);
        ASSERT_EQ(b.gd->colors.size(), 3u);
        // A new stop is appended, not sorted in, so it is index 2 even though its position lies
        // between 0 and 1.
        const GradStop& s = b.gd->colors[2];
        EXPECT_NEAR(s.pos, GradSlider::PosAt(at.x, w, m), 1e-6);
        EXPECT_EQ(s.color, Vec3(0, 0, 0));
        EXPECT_EQ(s.opacity, 1.0f);
        EXPECT_EQ(s.selected, 1);
        EXPECT_EQ(b.gd->colors[0].selected, 0);
        EXPECT_EQ(b.cbtn.clr, Vec3(0, 0, 0));
        // Dragged past the left end: pinned at 0; past the right end: at 1; the stop stays.
        hb->Advance(1000);  // not a double click
        hb->Press(MOUSE_LEFT, b.cls.ClientToScreen(at));
        Pump();
        hb->MoveMouse(b.cls.ClientToScreen(Point(-80, 10)));
        Pump();
        EXPECT_EQ(b.gd->colors[2].pos, 0.0f);
        // The pointer also leaves the bar vertically (y 40), and the stop stays, as the size check
        // after release shows.
        hb->MoveMouse(b.cls.ClientToScreen(Point(w + 80, 40)));
        Pump();
        EXPECT_EQ(b.gd->colors[2].pos, 1.0f);
        hb->Release(MOUSE_LEFT, b.cls.ClientToScreen(Point(w + 80, 40)));
        Pump();
        EXPECT_EQ(b.gd->colors.size(), 3u);
        End(b);
    });
    EXPECT_EQ(swatch.gradient.colors.size(), 3u);
    EXPECT_EQ(swatch.gradient.colors[2].pos, 1.0f);
}

TEST_F(GradientBarTest, DoubleClickOnAColourStopPicksItsColourLive)
{
    Edit([this](GradientBar& b) {
        const int w = b.cls.GetClientRect().Width();
        const Point last(GradSlider::StopX(1, w, b.cls.m), 10);
        ClickAt(b.cls, last);
        // No time passes between the two presses, so the second counts as a double click and opens
        // the picker.
        ClickAt(b.cls, last);  // at once again: a double click
        ASSERT_TRUE(b.cls.cbar && b.cls.cbar->IsWindow());
        // The picker edits the stop's colour in place through this pointer; that is what makes the
        // change live.
        EXPECT_EQ(b.cls.cbar->clr, &b.gd->colors[1].color);
        owner->heard.clear();
        b.cls.cbar->ed2.SetText("#00FF00");
        // The picker applies typed text on its timer, so the clock is moved on by exactly one
        // period.
        hb->Advance(ColorPick::kTimerMs);
        Pump();
        EXPECT_EQ(b.gd->colors[1].color, HslFromRgb(0x00FF00));
        EXPECT_EQ(b.cbtn.clr, b.gd->colors[1].color);  // the stop swatch follows
        EXPECT_GE(Notices(), 1u);                         // and so does the document
        // A press on the bar closes the picker before a stop is added.
        hb->Advance(1000);
        ClickAt(b.cls, Point(w / 2, 10));
        EXPECT_FALSE(b.cls.cbar->IsWindow());
        EXPECT_EQ(b.gd->colors.size(), 3u);
        End(b);
    });
}

TEST_F(GradientBarTest, HueShiftAddsTheStepFromTheAppliedShift)
{
    swatch.gradient.colors[1].color.x = 230;
    Edit([](GradientBar& b) {
        const struct {
            int d;
            float h0, h1;
        } steps[] = {{10, 23.9f, 14.9f}, {20, 47.8f, 38.8f}, {20, 47.8f, 38.8f}, {0, 0, 230}};
        for (const auto& s : steps) {
            b.hue.SetValue(s.d);
            b.SendMsg(WMU_CLICK, IDC_GRAD_HUE, 0);
            EXPECT_NEAR(b.gd->colors[0].color.x, s.h0, 1e-3) << s.d;
            EXPECT_NEAR(b.gd->colors[1].color.x, s.h1, 1e-3) << s.d;
            EXPECT_EQ(b.shift, s.d);
        }
        End(b);
    });
}

TEST_F(GradientBarTest, CancelRestoresExactlyAndTellsTheSwatchOnceMore)
{
    const GradData before = swatch.gradient;
    Edit([this, &before](GradientBar& b) {
        b.hue.SetValue(17);
        b.SendMsg(WMU_CLICK, IDC_GRAD_HUE, 0);
        // Column 30 is beside both stops, so this press adds one, a second kind of change for
        // Cancel to undo.
        ClickAt(b.cls, Point(30, 10));
        Pump();
        ASSERT_FALSE(*b.gd == before);
        owner->heard.clear();
        Key(VKEY_ESCAPE);
        // Escape cancels, and the restored gradient reaches the swatch in exactly one notice.
        EXPECT_EQ(Notices(), 1u);
    });
    EXPECT_TRUE(swatch.gradient == before);
    ASSERT_EQ(swatch.gradient.colors.size(), before.colors.size());
    // The colours are also checked one stop at a time, on top of the whole-gradient comparison.
    for (size_t i = 0; i < before.colors.size(); ++i) EXPECT_EQ(swatch.gradient.colors[i].color, before.colors[i].color);
}

TEST_F(GradientBarTest, PresetsApplySaveAndDelete)
{
    WritePresets(program.file("data/gset.dat"));
    Edit([this](GradientBar& b) {
        b.hue.SetValue(10);
        b.SendMsg(WMU_CLICK, IDC_GRAD_HUE, 0);
        ComboBox* p = b.PresetList();
        // Choosing a preset replaces the gradient and resets the shift, which the following checks
        // show.
        p->SetCurSel(0);
        // The preset's own colours, the shift reset, the name kept, Save off until an edit.
        ASSERT_EQ(b.gd->colors.size(), 3u);
        EXPECT_EQ(b.gd->colors[0].color, Vec3(80, 240, 120));
        EXPECT_EQ(b.shift, 0);
        EXPECT_EQ(b.hue.GetValue(), 0);
        EXPECT_EQ(p->GetItemText(p->GetCurSel()), "Three");
        EXPECT_FALSE(Enabled(b, IDC_GRAD_SAVE));
        ClickAt(b.cls, Point(3 + b.cls.m, 10));  // select the first stop: an edit, so Custom
        EXPECT_EQ(p->GetItemText(p->GetCurSel()), "Custom");
        EXPECT_TRUE(Enabled(b, IDC_GRAD_SAVE));

        // Saving with an empty name adds and writes nothing.
        hb->Script([] {
            auto* n = dynamic_cast<GradName*>(Wnd::GetActive());
            ASSERT_NE(n, nullptr);
            n->SendMsg(MSG_COMMAND, MakeCommand(ID_OK, BUTTON_CLICKED), 0);
        });
        b.SendMsg(MSG_COMMAND, MakeCommand(IDC_GRAD_SAVE, BUTTON_CLICKED), 0);
        EXPECT_FALSE(std::filesystem::exists(user.file("quillane/data/gset.dat")));
        EXPECT_EQ(p->GetCount(), 2);
        // A name: written to the user's file and listed.
        hb->Script([] {
            auto* n = dynamic_cast<GradName*>(Wnd::GetActive());
            ASSERT_NE(n, nullptr);
            EXPECT_EQ(n->GetText(), "Gradient Preset Name");
            EXPECT_EQ(n->GetItemText(IDC_GRADNAME_LABEL), "Preset Name:");
            n->SetItemText(IDC_GRADNAME_EDIT, "Mine");
            n->SendMsg(MSG_COMMAND, MakeCommand(ID_OK, BUTTON_CLICKED), 0);
        });
        b.SendMsg(MSG_COMMAND, MakeCommand(IDC_GRAD_SAVE, BUTTON_CLICKED), 0);
        ASSERT_EQ(p->GetCount(), 3);
        EXPECT_EQ(p->GetItemText(1), "Mine");
        GradPresetList saved;
        // The user's file gets the full list, the program file's "Three" plus "Mine", though only
        // "Three" came from the program folder.
        ASSERT_EQ(GradPresets::Load(user.file("quillane/data/gset.dat"), saved), 1);
        ASSERT_EQ(saved.size(), 2u);

        // The Delete key on "Custom" does nothing; on a preset it removes it from the file.
        p->SetFocus();
        // Index 2 is "Custom", which comes after the two presets.
        p->SetCurSel(2);
        Key(VKEY_DELETE);
        EXPECT_EQ(p->GetCount(), 3);
        p->SetCurSel(0);
        Key(VKEY_DELETE);
        ASSERT_EQ(p->GetCount(), 2);
        EXPECT_EQ(p->GetItemText(0), "Mine");
        ASSERT_EQ(GradPresets::Load(user.file("quillane/data/gset.dat"), saved), 1);
        EXPECT_EQ(saved.size(), 1u);
        End(b);
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(GradientBarTest, AMissingFileIsReportedOnceAndTheEditorWorksOn)
{
    EXPECT_EQ(Edit([](GradientBar& b) {
                  ComboBox* p = b.PresetList();
                  // With no file, the list holds only "Custom", yet the run still ends with OK.
                  ASSERT_EQ(p->GetCount(), 1);
                  EXPECT_EQ(p->GetItemText(0), "Custom");
                  End(b);
              }),
              ID_OK);
    ASSERT_EQ(messages.size(), 1u);
    // The message names the program folder's path, the one the read falls back to when the user
    // folder has no file.
    EXPECT_EQ(messages[0], "File could not be opened: " + program.file("data/gset.dat"));
    EXPECT_TRUE(reports.empty());  // no fatal-error report
}

TEST_F(GradientBarTest, SwatchClickOpensTheEditor)
{
    int seen = 0;
    hb->Script([&seen] {
        auto* b = dynamic_cast<GradientBar*>(Wnd::GetActive());
        ASSERT_NE(b, nullptr);
        ++seen;
        End(*b);
    });
    // The point lies inside the swatch's rectangle, so the press goes to the swatch and the editor
    // opens modally there; seen proves the script ran once inside it.
    Click(50, 30);
    EXPECT_EQ(seen, 1);
}

} // namespace
