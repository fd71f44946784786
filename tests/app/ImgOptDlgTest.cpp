/*
 * Tests the Image Options dialog by running it modally on a DocTest document under the headless
 * window system, with each test's checks carried out by a script that runs while the dialog is
 * active. Run queues that script through hb->Script and then enters ImgOptDlg::Run or RunForPrint,
 * so step works on the live dialog and must close it (OK, Cancel or Escape) before Run can return
 * its result. Messages the dialog shows are collected in messages, and answers queued before Run
 * reply to them in order. After Run returns, each test checks what the document kept: its size,
 * resolution, units, background, undo steps and the matrices of its objects.
 */
#include "DlgFixture.h"

#include "app/dialogs/ImgOptDlg.h"
#include "controls/ColorPick.h"
#include "controls/UiEnv.h"
#include "support/CutTexts.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "scene/DocFixture.h"

#include <cmath>
#include <functional>

// DlgTestOn adds the headless window system, the message recording and the shots on top of
// DocTest, whose doc these tests open the dialog on.
class ImgOptDlgTest : public DlgTestOn<DocTest> {
protected:
    // Runs the dialog (the print form when asked) on doc, letting step act on it while it is
    // open; answers the dialog's result.
    int Run(std::function<void(ImgOptDlg&)> step, bool print = false)
    {
        // The script is queued before the modal call below, so it has no pointer to the dialog and
        // can only find it as the active window.
        hb->Script([step] {
            auto* d = dynamic_cast<ImgOptDlg*>(Wnd::GetActive());
            // ASSERT_NE inside the lambda returns only from the lambda, so a missing dialog fails
            // the test and skips step.
            ASSERT_NE(d, nullptr);
            step(*d);
        });
        // Returns only once step has closed the dialog; the tests compare the result with ID_OK or
        // ID_CANCEL.
        return print ? ImgOptDlg::RunForPrint(nullptr, doc.get()) : ImgOptDlg::Run(nullptr, doc.get());
    }
    // Writes the header straight into the document: fixed 1 is a canvas of its own size and 0 one
    // that follows its objects; units is the index the units combo shows, 0 pixels, 1 inches, 2
    // centimetres.
    void Header(int fixed, int w, int h, int dpi, int units = 0)
    {
        doc->fixed = fixed;
        doc->SetCanvas(w, h, dpi);
        doc->units = units;
    }
    static ComboBox& Combo(ImgOptDlg& d, int id) { return *d.Item<ComboBox>(id); }
    // The picker edits this button's clr in place, and the swatch test checks that the picker
    // points at that very field.
    static ColorBtn2& Swatch(ImgOptDlg& d) { return *d.Item<ColorBtn2>(ImgOptDlg::IDC_IMGOP_CLR); }
    // Clicks the swatch as the user does; answers the picker it opened, or null.
    ColorPick* ClickSwatch(ImgOptDlg& d)
    {
        // Sends real mouse events at the swatch's screen centre so the swatch itself decides
        // whether to open a picker; when it opens none, the active window is still the dialog and
        // the cast gives null.
        const Point at = Swatch(d).GetWindowRect().CenterPoint();
        hb->Press(MOUSE_LEFT, at);
        hb->Release(MOUSE_LEFT, at);
        Pump();
        return dynamic_cast<ColorPick*>(Wnd::GetActive());
    }
    // Types into the combo's edit field rather than picking a list row, so the dialog's parsing of
    // free text is what gets tested.
    static void TypeDpi(ImgOptDlg& d, const std::string& text) { Combo(d, ImgOptDlg::IDC_DPI).GetEdit()->SetText(text); }
    static void Ok(ImgOptDlg& d) { d.Item<Button>(ID_OK)->Click(); }
    static std::string Width(ImgOptDlg& d) { return d.GetItemText(ImgOptDlg::IDC_WIDTH); }
    // The centre of a leaf in document pixels.
    static Vec3 Centre(const BoxLeaf* b) { return b->matrix.Apply(Vec3(0, 0)); }
    // The scale of a leaf is the x distance its matrix moves a unit step; a leaf scaled by 2 gives
    // 2.
    static float Side(const BoxLeaf* b) { return b->matrix.Apply(Vec3(1, 0)).x - b->matrix.Apply(Vec3(0, 0)).x; }
};

TEST_F(ImgOptDlgTest, TheSizeShowsInPixelsInchesAndCentimetres)
{
    // At 150 dpi 1500 pixels are 10.00 inches and 10 × 2.54 = 25.40 cm; switching units changes
    // only what is shown.
    Header(1, 1500, 600, 150);
    EXPECT_EQ(Run([this](ImgOptDlg& d) {
                  EXPECT_EQ(d.GetText(), "Image Options");
                  EXPECT_EQ(Width(d), "1500");
                  EXPECT_EQ(d.GetItemText(ImgOptDlg::IDC_DPI), "150 dpi");
                  EXPECT_EQ(Combo(d, ImgOptDlg::IDC_BACKGROUND).GetCurSel(), ImgOptDlg::kSolid);
                  EXPECT_FALSE(d.GetItem(ImgOptDlg::IDC_COLOR_PLACE)->IsVisible());
                  Shot(d, "image_options");
                  Combo(d, ImgOptDlg::IDC_UNITS).SetCurSel(1);
                  EXPECT_EQ(Width(d), "10.00");
                  EXPECT_EQ(d.GetItemText(ImgOptDlg::IDC_WIDTH_LABEL), "Width, inches:");
                  Combo(d, ImgOptDlg::IDC_UNITS).SetCurSel(2);
                  EXPECT_EQ(Width(d), "25.40");
                  EXPECT_EQ(d.GetItemText(ImgOptDlg::IDC_HEIGHT_LABEL), "Height, cm:");
                  Shot(d, "image_options_cm");
                  Key(VKEY_ESCAPE);
              }),
              ID_CANCEL);
    EXPECT_EQ(doc->units, 0);  // Cancel keeps the units
}

// The inch width gives the dpi in force: 1500 / 150 = 10.00, so "5" and "10" change nothing; 1500
// / 11 = 136.36; 1500 / 9999 = 0.15, which 10000 also shows; "300 dpi" reads as 300 and gives
// 5.00.
TEST_F(ImgOptDlgTest, TypedResolutionsBetween11And9999CountAndOkTakes72To1200)
{
    // The inch width of 1500 pixels tells which resolution is in force.
    struct Case {
        const char* typed;
        const char* inches;
    };
    Header(1, 1500, 600, 150, 1);
    Run([this](ImgOptDlg& d) {
        for (const Case c : {Case{"5", "10.00"}, Case{"10", "10.00"}, Case{"11", "136.36"}, Case{"9999", "0.15"},
                             Case{"10000", "0.15"}, Case{"300 dpi", "5.00"}}) {
            TypeDpi(d, c.typed);
            EXPECT_EQ(Width(d), c.inches) << c.typed;
        }
        // 50 lies below 72, so OK shows the range message and keeps the dialog open; the Escape
        // after it cancels, leaving 150.
        TypeDpi(d, "50");
        Ok(d);
        EXPECT_EQ(messages, std::vector<std::string>{"Resolution should be a value between 72 and 1200 dpi (dots per inch)"});
        EXPECT_TRUE(d.IsWindow());
        Key(VKEY_ESCAPE);
    });
    EXPECT_EQ(doc->Dpi(), 150);
    // Both ends of the range are taken as they are.
    for (int dpi : {72, 1200}) {
        messages.clear();
        EXPECT_EQ(Run([dpi](ImgOptDlg& d) {
                      TypeDpi(d, std::to_string(dpi));
                      Ok(d);
                  }),
                  ID_OK);
        EXPECT_EQ(doc->Dpi(), dpi);
        EXPECT_TRUE(messages.empty());  // a fixed canvas keeps its size: nothing to ask
    }
}

TEST_F(ImgOptDlgTest, AResolutionChosenFromTheListCounts)
{
    // List row 3 sets 600 dpi, since 1500 / 600 gives the 2.50 inches shown.
    Header(1, 1500, 600, 150, 1);
    Run([](ImgOptDlg& d) {
        Combo(d, ImgOptDlg::IDC_DPI).SetCurSel(3);
        EXPECT_EQ(Width(d), "2.50");
        Ok(d);
    });
    EXPECT_EQ(doc->Dpi(), 600);
}

TEST_F(ImgOptDlgTest, AFixedSizeRoundsUpAndOnePixelMoreCountsAsUnchanged)
{
    struct Case {
        int docWidth;
        const char* typed;
        int width;
        bool asked;  // the canvas changed, so the rescale question came
    };
    // One object, so that a changed canvas has content and the rescale question comes.
    AddAt(*doc, "a", Rect(-50, -50, 50, 50));
    // 800.2 rounds up to 801. A document 800 or 801 wide is within a pixel of that, so it keeps
    // its width and nothing is asked; one 802 wide becomes 801 and gets the rescale question. "
    // 1e3 " reads as 1000 despite its spaces, and 60000 is still accepted.
    for (const Case c : {Case{640, "800.2", 801, true}, Case{800, "800.2", 800, false}, Case{801, "800.2", 801, false},
                         Case{802, "800.2", 801, true}, Case{640, " 1e3 ", 1000, true}, Case{640, "60000", 60000, true}}) {
        Header(1, c.docWidth, 600, 72);
        messages.clear();
        EXPECT_EQ(Run([c](ImgOptDlg& d) {
                      d.SetItemText(ImgOptDlg::IDC_WIDTH, c.typed);
                      Ok(d);
                  }),
                  ID_OK)
            << c.typed;
        EXPECT_EQ(doc->Width(), c.width) << c.docWidth << " " << c.typed;
        EXPECT_EQ(doc->Height(), 600);
        EXPECT_EQ(messages.size(), c.asked ? 1u : 0u) << c.docWidth << " " << c.typed;
    }
}

// An empty document on a free canvas is measured as 0 by 0. OK there leaves the free canvas
// remembering that size; a fixed canvas is never left at it, not even for a size of 1 by 1,
// which lies within a pixel of the 0 remembered.
TEST_F(ImgOptDlgTest, AnEmptyFreeCanvasMeasuresNothingAndAFixedOneAlwaysGetsItsSize)
{
    struct Case {
        bool fix;
        const char* typed;  // width and height, when fixed
        int fixed, width, height;
    };
    // A free canvas with nothing in it keeps fixed 0 and measures 0 by 0; fixing it at "1" still
    // yields 1 by 1 even though 1 lies within a pixel of the 0 remembered, and "2" yields 2 by 2.
    for (const Case c : {Case{false, "", 0, 0, 0}, Case{true, "1", 1, 1, 1}, Case{true, "2", 1, 2, 2}}) {
        SCOPED_TRACE(c.typed);
        Header(0, 640, 480, 72);
        EXPECT_EQ(Run([c](ImgOptDlg& d) {
                      if (c.fix) {
                          d.Item<Button>(ImgOptDlg::IDC_FIXED)->Click();
                          d.SetItemText(ImgOptDlg::IDC_WIDTH, c.typed);
                          d.SetItemText(ImgOptDlg::IDC_HEIGHT, c.typed);
                      }
                      Ok(d);
                  }),
                  ID_OK);
        EXPECT_EQ(doc->fixed, c.fixed);
        EXPECT_EQ(doc->Width(), c.width);
        EXPECT_EQ(doc->Height(), c.height);
    }
}

TEST_F(ImgOptDlgTest, ARefusedOkThenCancelKeepsTheDocumentAsItWas)
{
    Header(1, 800, 600, 72);
    doc->transparent = 1;
    for (const char* size : {"0", "0.4", ""}) {
        messages.clear();
        EXPECT_EQ(Run([this, size](ImgOptDlg& d) {
                      Combo(d, ImgOptDlg::IDC_UNITS).SetCurSel(2);
                      Combo(d, ImgOptDlg::IDC_BACKGROUND).SetCurSel(ImgOptDlg::kBlack);
                      // Two clicks bring the check back to where it started, going through the
                      // dialog's handling of the box without changing the choice.
                      d.Item<Button>(ImgOptDlg::IDC_FIXED)->Click();
                      d.Item<Button>(ImgOptDlg::IDC_FIXED)->Click();
                      Combo(d, ImgOptDlg::IDC_UNITS).SetCurSel(0);
                      d.SetItemText(ImgOptDlg::IDC_HEIGHT, size);
                      Ok(d);
                      EXPECT_TRUE(d.IsWindow());
                      // Units switched after the refusal are dropped by the Escape just like those
                      // switched before it.
                      Combo(d, ImgOptDlg::IDC_UNITS).SetCurSel(2);
                      Key(VKEY_ESCAPE);
                  }),
                  ID_CANCEL);
        // "0", "0.4" and an empty height each give the same refusal.
        EXPECT_EQ(messages, std::vector<std::string>{"The image size is invalid"}) << size;
        EXPECT_EQ(doc->units, 0);
        EXPECT_EQ(doc->transparent, 1);
        EXPECT_EQ(doc->Height(), 600);
    }
}

TEST_F(ImgOptDlgTest, AbsurdSizesAndTextsThatAreNoNumberAreRefusedWithTheDocumentUnchanged)
{
    const std::string tooLarge =
        "The image size is too large: width and height can be at most 60000 pixels, the largest image the raster export can write";
    struct Case {
        int units;
        const char* typed;
        bool large;  // refused for its size, not for its text
    };
    AddAt(*doc, "a", Rect(-50, -50, 50, 50));
    // In inches at 72 dpi, 834 is 834 × 72 = 60048 pixels, over the 60000 limit, so it is refused
    // for its size; "1e309" overflows a double, and the other texts are no plain number.
    for (const Case c : {Case{0, "99999999999", true}, Case{0, "60001", true}, Case{1, "834", true},
                         Case{0, "1e309", false}, Case{0, "12px", false}, Case{0, "700,9", false},
                         Case{2, "inf", false}, Case{0, "nan", false}, Case{0, "1e", false}}) {
        Header(1, 800, 600, 72, c.units);
        messages.clear();
        // Any warning would be passed, so the single message expected shows the refusal comes
        // before any of them; CanUndo staying 0 shows no step was recorded.
        answers = {IdOk, IdYes};  // through every warning
        EXPECT_EQ(Run([this, c](ImgOptDlg& d) {
                      d.SetItemText(ImgOptDlg::IDC_WIDTH, c.typed);
                      d.SetItemText(ImgOptDlg::IDC_HEIGHT, c.typed);
                      Ok(d);
                      EXPECT_TRUE(d.IsWindow()) << c.typed;
                      Key(VKEY_ESCAPE);
                  }),
                  ID_CANCEL)
            << c.typed;
        EXPECT_EQ(messages, std::vector<std::string>{c.large ? tooLarge : "The image size is invalid"}) << c.typed;
        EXPECT_EQ(doc->Width(), 800) << c.typed;
        EXPECT_EQ(doc->Height(), 600) << c.typed;
        EXPECT_EQ(doc->CanUndo(), 0) << c.typed;
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(ImgOptDlgTest, AResolutionTextThatIsNoWholeNumberIsNeverTakenForAnother)
{
    Header(1, 1500, 600, 150, 1);
    // Each of these texts leaves 150 dpi in force while typed, and OK then refuses with the range
    // message instead of taking some other number from it.
    for (const char* typed : {"1e3", "5", "300x", "72.5"}) {
        messages.clear();
        EXPECT_EQ(Run([this, typed](ImgOptDlg& d) {
                      TypeDpi(d, typed);
                      EXPECT_EQ(Width(d), "10.00") << typed;  // 150 dpi still in force
                      Ok(d);
                      EXPECT_TRUE(d.IsWindow()) << typed;
                      Key(VKEY_ESCAPE);
                  }),
                  ID_CANCEL);
        EXPECT_EQ(messages, std::vector<std::string>{"Resolution should be a value between 72 and 1200 dpi (dots per inch)"})
            << typed;
        EXPECT_EQ(doc->Dpi(), 150);
    }
}

TEST_F(ImgOptDlgTest, AVeryLargeCanvasAsksFirstAndCancelKeepsTheDialog)
{
    Header(1, 800, 600, 72);
    // 12000 by 9000 brings the raster export warning; Cancel there keeps the dialog open with the
    // document still 800 wide.
    answers = {IdCancel};
    Run([this](ImgOptDlg& d) {
        d.SetItemText(ImgOptDlg::IDC_WIDTH, "12000");
        d.SetItemText(ImgOptDlg::IDC_HEIGHT, "9000");
        Ok(d);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The image can be too large for raster export. Are you sure you wish to continue?");
        EXPECT_TRUE(d.IsWindow());
        EXPECT_EQ(doc->Width(), 800);
        // The second OK passes the warning with OK and turns down the rescale question with No,
        // and the new size is still kept.
        answers = {IdOk, IdNo};
        Ok(d);
    });
    EXPECT_EQ(doc->Width(), 12000);
    EXPECT_EQ(doc->Height(), 9000);
    EXPECT_EQ(messages.back(), "You've changed canvas size. Would you like to resize image to fit new canvas?");
}

TEST_F(ImgOptDlgTest, TheSwatchPicksAColourThatOkWritesAndCancelForgets)
{
    const Vec3 red(0, 240, 120);
    // Runs once closing with OK and once with Cancel, starting each time from the same red
    // background.
    for (const int button : {ID_OK, ID_CANCEL}) {
        Header(1, 800, 600, 72);
        doc->bgcolor = red;
        doc->transparent = 0;
        Vec3 picked;
        EXPECT_EQ(Run([&](ImgOptDlg& d) {
                      ASSERT_NE(d.Item<ColorBtn2>(ImgOptDlg::IDC_IMGOP_CLR), nullptr);
                      EXPECT_EQ(Swatch(d).clr, red);
                      ColorPick* pick = ClickSwatch(d);
                      ASSERT_NE(pick, nullptr);
                      EXPECT_EQ(pick->clr, &Swatch(d).clr);
                      pick->ed2.SetText("#3366CC");
                      // Moves the headless clock on by two of the picker's timer periods and
                      // pumps, so whatever the picker does on its timer has run before the swatch
                      // is read.
                      hb->Advance(ColorPick::kTimerMs * 2);
                      Pump();
                      Shot(d, "image_options_picker");
                      // The picker edits the swatch; the document waits for OK.
                      EXPECT_EQ(doc->bgcolor, red);
                      pick->bt2.Click();
                      Pump();
                      EXPECT_EQ(pick->open, 0);
                      picked = Swatch(d).clr;
                      d.Item<Button>(button)->Click();
                  }),
                  button);
        // The swatch keeps the colour in a form RgbFromHsl turns back into the typed #3366CC.
        EXPECT_EQ(RgbFromHsl(picked) & 0xFFFFFFu, 0x3366CCu);
        EXPECT_EQ(doc->bgcolor, button == ID_OK ? picked : red) << button;
        EXPECT_EQ(doc->transparent, 0);
    }
    // Only a solid background has a colour to pick.
    Run([this](ImgOptDlg& d) {
        // With a white background the swatch opens no picker.
        Combo(d, ImgOptDlg::IDC_BACKGROUND).SetCurSel(ImgOptDlg::kWhite);
        EXPECT_EQ(ClickSwatch(d), nullptr);
        d.Item<Button>(ID_CANCEL)->Click();
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(ImgOptDlgTest, ItsLabelsShowWholeInEveryUnitAndAtEveryScale)
{
    Header(1, 800, 600, 72);
    for (int dpi : {96, 125, 150, 200}) {
        ScreenInfo sc = hb->Screen();
        sc.dpi = dpi;
        hb->SetScreen(sc);
        UiEnv::SetScale(static_cast<float>(UiScaleForDpi(dpi)));
        for (const bool print : {false, true}) {
            Run(
                [this, dpi, print](ImgOptDlg& d) {
                    EXPECT_EQ(d.GetItemText(ID_OK), "OK");
                    for (int unit : {0, 1, 2}) {
                        Combo(d, ImgOptDlg::IDC_UNITS).SetCurSel(unit);
                        // CutLabels gives an empty string when no label's text is cut off.
                        EXPECT_EQ(CutLabels(d), "") << dpi << " dpi, unit " << unit;
                    }
                    if (dpi == 96 || dpi == 150)
                        Shot(d, std::string(print ? "image_options_print_" : "image_options_") + std::to_string(dpi));
                    d.Item<Button>(ID_CANCEL)->Click();
                },
                print);
        }
    }
    // The screen and the UI scale outlive the test, so they go back to 96 dpi and 1.0.
    ScreenInfo sc = hb->Screen();
    sc.dpi = 96;
    hb->SetScreen(sc);
    UiEnv::SetScale(1.0f);
}

TEST_F(ImgOptDlgTest, WhiteAndBlackOverwriteTheColourAndTransparentKeepsIt)
{
    struct Case {
        int choice;
        Vec3 colour;
        int transparent;
    };
    const Vec3 red(0, 240, 120);
    // White and black write their own colour over the red, transparent keeps red and sets the
    // flag, and solid keeps red; only solid enables the swatch.
    for (const Case c : {Case{ImgOptDlg::kWhite, Vec3(0, 0, 240), 0}, Case{ImgOptDlg::kBlack, Vec3(0, 0, 0), 0},
                         Case{ImgOptDlg::kTransparent, red, 1}, Case{ImgOptDlg::kSolid, red, 0}}) {
        Header(1, 800, 600, 72);
        doc->bgcolor = red;
        doc->transparent = 0;
        Run([c, this](ImgOptDlg& d) {
            Combo(d, ImgOptDlg::IDC_BACKGROUND).SetCurSel(c.choice);
            EXPECT_EQ(Swatch(d).enabled != 0, c.choice == ImgOptDlg::kSolid);
            if (c.choice == ImgOptDlg::kSolid) Shot(d, "image_options_solid");
            Ok(d);
        });
        EXPECT_EQ(doc->transparent, c.transparent) << c.choice;
        EXPECT_EQ(doc->bgcolor.x, c.colour.x) << c.choice;
        EXPECT_EQ(doc->bgcolor.y, c.colour.y) << c.choice;
        EXPECT_EQ(doc->bgcolor.z, c.colour.z) << c.choice;
    }
}

TEST_F(ImgOptDlgTest, AResolutionChangeOnAFixedCanvasNeverRescales)
{
    // 800 pixels show as 0.67 inches at 1200 dpi, which would read back as 804.
    BoxLeaf* a = AddAt(*doc, "a", Rect(10, 10, 110, 110));
    Header(1, 800, 600, 72, 1);
    Run([](ImgOptDlg& d) {
        TypeDpi(d, "1200");
        EXPECT_EQ(Width(d), "0.67");
        Ok(d);
    });
    EXPECT_TRUE(messages.empty());
    // The fixed width stays 800 instead of being read back from the 0.67 inches shown, and the
    // leaf from Rect(10, 10, 110, 110) keeps centre 60 and side 100.
    EXPECT_EQ(doc->Dpi(), 1200);
    EXPECT_EQ(doc->Width(), 800);
    EXPECT_FLOAT_EQ(Centre(a).x, 60);
    EXPECT_FLOAT_EQ(Side(a), 100);
}

TEST_F(ImgOptDlgTest, AResolutionChangeWithoutAFixedCanvasRescalesOnYes)
{
    struct Case {
        int answer;
        float side, centre;
    };
    // Going from 72 to 144 dpi, Yes doubles the 100-pixel leaf to 200 and centres it at 0; No
    // leaves side 100 and centre 60.
    for (const Case c : {Case{IdYes, 200, 0}, Case{IdNo, 100, 60}}) {
        doc->Clear();
        BoxLeaf* a = AddAt(*doc, "a", Rect(10, 10, 110, 110));
        Header(0, 800, 600, 72);
        messages.clear();
        answers = {c.answer};
        Run([](ImgOptDlg& d) {
            // On a free canvas the width cannot be edited; it shows the content's width.
            EXPECT_FALSE(d.GetItem(ImgOptDlg::IDC_WIDTH)->IsEnabled());
            EXPECT_EQ(Width(d), "100");  // the content's size
            TypeDpi(d, "144");
            Ok(d);
        });
        EXPECT_EQ(messages,
                  std::vector<std::string>{"You've changed image resolution. Would you like to resize image to reflect resolution change?"});
        EXPECT_EQ(doc->Dpi(), 144);
        EXPECT_EQ(doc->Width(), 100);  // the content's size, set at opening
        EXPECT_FLOAT_EQ(Side(a), c.side) << c.answer;
        EXPECT_FLOAT_EQ(Centre(a).x, c.centre) << c.answer;
        // Centring and scaling are one step.
        EXPECT_EQ(doc->undoes.size(), c.answer == IdYes ? 1u : 0u) << c.answer;
    }
}

// Opening the dialog on a canvas that follows its objects measures them into the size it
// remembers; that changes no work, so cancelling leaves saved work saved.
TEST_F(ImgOptDlgTest, LookingAtAFreeCanvasAndCancellingLeavesTheWorkSaved)
{
    doc->Clear();
    AddAt(*doc, "a", Rect(10, 10, 110, 110));
    Header(0, 800, 600, 72);
    doc->MarkSaved();
    EXPECT_EQ(Run([](ImgOptDlg& d) { d.Item<Button>(ID_CANCEL)->Click(); }), ID_CANCEL);
    EXPECT_EQ(doc->Width(), 100);  // measured as the dialog opened
    EXPECT_EQ(doc->IsModified(), 0);
    // A fixed canvas of another size is other work.
    Header(1, 800, 600, 72);
    doc->MarkSaved();
    // Once the work is marked saved, a new size of the fixed canvas counts as a change.
    Header(1, 640, 600, 72);
    EXPECT_EQ(doc->IsModified(), 1);
}

TEST_F(ImgOptDlgTest, ThePrintFormRaisesTheResolutionAndRescalesWithoutAsking)
{
    BoxLeaf* a = AddAt(*doc, "a", Rect(-36, -36, 36, 36));
    Header(0, 800, 600, 72, 0);
    Run(
        [this](ImgOptDlg& d) {
            EXPECT_EQ(d.GetText(), "Save for High-Resolution Printing");
            EXPECT_EQ(d.GetItemText(ImgOptDlg::IDC_DPI), "300 dpi");
            EXPECT_EQ(Combo(d, ImgOptDlg::IDC_UNITS).GetCurSel(), 2);
            // 72 pixels at 300 dpi are 0.24 inches, which is 0.61 cm.
            EXPECT_EQ(Width(d), "0.61");  // 72 pixels at 300 dpi
            Shot(d, "image_options_print");
            Ok(d);
        },
        true);
    EXPECT_EQ(messages, std::vector<std::string>{"Image resolution has changed. Canvas will be resized for print quality"});
    EXPECT_EQ(doc->Dpi(), 300);
    EXPECT_EQ(doc->units, 2);
    // The content grows by 300 / 72, so the 72-pixel leaf becomes 300; a message says so and no
    // question is asked.
    EXPECT_NEAR(Side(a), 300, 0.01);
}

TEST_F(ImgOptDlgTest, ANewCanvasSizeRescalesTheContentToFit)
{
    BoxLeaf* a = AddAt(*doc, "a", Rect(0, 0, 100, 50));
    Header(1, 800, 600, 72);
    answers = {IdYes};
    Run([](ImgOptDlg& d) {
        d.SetItemText(ImgOptDlg::IDC_WIDTH, "400");
        d.SetItemText(ImgOptDlg::IDC_HEIGHT, "400");
        Ok(d);
    });
    // A 100 by 50 leaf fitted into 400 by 400 grows by min(4, 8) = 4 and stays centred on the
    // origin.
    EXPECT_FLOAT_EQ(Side(a), 400);  // min(400 / 100, 400 / 50)
    EXPECT_FLOAT_EQ(Centre(a).x, 0);
    EXPECT_FLOAT_EQ(Centre(a).y, 0);
}

TEST_F(ImgOptDlgTest, ContentOfNoAreaAndAResolutionOfZeroStayFinite)
{
    AddAt(*doc, "line", Rect(0, 0, 0, 40));  // no width
    Header(1, 800, 600, 0, 1);
    answers = {IdYes};
    // 0 dpi gives no length, so the width shows empty and OK refuses; then in pixels at 72 dpi, a
    // width of 400 with Yes rescales content of no width, and every matrix entry must still be
    // finite.
    Run([this](ImgOptDlg& d) {
        EXPECT_EQ(Width(d), "");  // no length at 0 dpi, never "inf"
        EXPECT_EQ(d.GetItemText(ImgOptDlg::IDC_DPI), "0 dpi");
        Ok(d);
        EXPECT_EQ(messages, std::vector<std::string>{"Resolution should be a value between 72 and 1200 dpi (dots per inch)"});
        Combo(d, ImgOptDlg::IDC_UNITS).SetCurSel(0);
        TypeDpi(d, "72");
        d.SetItemText(ImgOptDlg::IDC_WIDTH, "400");
        Ok(d);
    });
    EXPECT_EQ(doc->Width(), 400);
    for (const PqObj* o : doc->objs)
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 4; j++) EXPECT_TRUE(std::isfinite(o->matrix.m[i][j]));
    EXPECT_TRUE(reports.empty());
}
