// The style dialog: which pages it offers for a selection and which it shows, where it
// opens, how Close, Cancel, Escape and leaving it end it, and that it stays one.
#include "FormFixture.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcComboBox.h"
#include "controls/FcSlider.h"
#include "controls/StyleDlg.h"
#include "platform/Settings.h"
#include "platform/ui/ComboBox.h"
#include "support/CutTexts.h"
#include "platform/window/VirtualKey.h"
#include "scene/PqGroup.h"
#include "scene/SceneEdit.h"

namespace {

using Pages = std::vector<int>;
// Pages a shape selection offers, in list order; ListedPages is compared with the whole vector, so
// order counts as well as membership.
const Pages kShapePages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// A text selection offers page 11 as well, placed second, straight after page 1.
const Pages kTextPages = {1, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
// No selection, or a picture, offers only these three pages.
const Pages kPlainPages = {1, 9, 10};

// Opens the style dialog over a form document whose selection each test sets up, and reaches it
// again through StyleDlg::Current.
class StyleDlgTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        // Opening a dialog writes the remembered page, and that value is static, so each test
        // starts from the general page whatever the previous test left there.
        StyleDlg::SetRememberedPage(PqScene::kPageGeneral);
        // The main window is shown so that activation can move to it and away from it.
        owner->Show(SHOW_NORMAL);
        Pump();
    }
    void TearDown() override
    {
        // StyleDlg::Current is static, so a dialog a test leaves open would be found by the next
        // test; it is destroyed before the fixture's own teardown.
        if (StyleDlg* d = StyleDlg::Current()) d->Destroy();
        FormTest::TearDown();
    }
    StyleDlg* Open(int page)
    {
        StyleDlg* d = StyleDlg::Open(owner.get(), page);
        // Pumps so the dialog's creation and first layout messages have run before the caller
        // inspects it.
        Pump();
        return d;
    }
    void Select(const char* what)
    {
        // Clears first, so "nothing" matches no branch and leaves an empty document.
        doc->Clear();
        const std::string w = what;
        if (w == "shape") AddShape();
        if (w == "text") AddText();
        if (w == "picture") doc->SelectOnly(doc->CreateObj(PQO_BITMAP));
        // A group holding a single text object; the expectations below give it the text pages, the
        // same as a text selection.
        if (w == "group") {
            auto* g = static_cast<PqGroup*>(doc->CreateObj(PQO_GROUP));
            g->CreateObj(PQO_TEXT);
            doc->SelectOnly(g);
        }
    }
    // Sends the button's command straight to the dialog, skipping the mouse, so the handler runs
    // before SendMsg returns.
    void Click(StyleDlg& d, int id) { d.SendMsg(MSG_COMMAND, MakeCommand(id, BUTTON_CLICKED), 0); }
};

TEST_F(StyleDlgTest, OffersThePagesOfTheSelectionAndShowsTheRequestedOne)
{
    const struct {
        const char* selection;
        Pages pages;
    } selections[] = {
        {"nothing", kPlainPages}, {"shape", kShapePages}, {"text", kTextPages},
        {"picture", kPlainPages}, {"group", kTextPages},
    };
    for (const auto& s : selections) {
        Select(s.selection);
        // 0 means the remembered page (7 here); -1 is never listed, and 11 is listed only with
        // text. For a shape asked 11, page 11 is missing from kShapePages, so both the shown page
        // and the remembered page become 1.
        for (int asked : {0, -1, 11, 3, 9}) {
            // Reset on every pass, because each opening overwrites the remembered page with the
            // page it actually shows.
            StyleDlg::SetRememberedPage(7);
            StyleDlg* d = Open(asked);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->ListedPages(), s.pages) << s.selection << " " << asked;
            // With nothing selected and asked 0, want is 7, which is not in {1, 9, 10}, so the
            // dialog falls back to page 1.
            const int want = asked == 0 ? 7 : asked;
            const bool listed = std::find(s.pages.begin(), s.pages.end(), want) != s.pages.end();
            EXPECT_EQ(d->CurrentPage(), listed ? want : 1) << s.selection << " " << asked;
            EXPECT_EQ(StyleDlg::RememberedPage(), listed ? want : 1) << s.selection << " " << asked;
            ASSERT_NE(d->CurrentForm(), nullptr);
            EXPECT_TRUE(d->CurrentForm()->IsVisible());
            // Forms of pages not offered are not even made.
            EXPECT_EQ(d->text.IsWindow(), std::find(s.pages.begin(), s.pages.end(), 11) != s.pages.end());
            // The dialog is destroyed and pumped before the next request, so each pass opens a new
            // one rather than switching the page of the open one.
            d->Destroy();
            Pump();
            EXPECT_EQ(StyleDlg::Current(), nullptr);
        }
    }
    // No problems may have been reported across the whole loop.
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleDlgTest, ChoosingAPageShowsItWithoutRememberingIt)
{
    Select("shape");
    StyleDlg* d = Open(3);
    ComboBox* list = d->Item<ComboBox>(StyleDlg::IDC_STYLE_LIST);
    // Index 7 of a shape's list {1..10} is page 8, the stroke page.
    list->SetCurSel(7);  // Stroke
    Pump();
    EXPECT_EQ(d->CurrentPage(), 8);
    EXPECT_EQ(d->CurrentForm(), &d->stroke);
    EXPECT_FALSE(d->outshad.IsVisible());
    // Picking from the list changes the page shown but keeps the page the dialog was opened with
    // as the remembered one.
    EXPECT_EQ(StyleDlg::RememberedPage(), 3);
    // The page sits on the placeholder's area.
    EXPECT_EQ(d->stroke.GetPlacement(), d->GetItem(StyleDlg::IDC_STYLE_PLACE)->GetPlacement());
    // Asking again while it is open switches the open dialog's page.
    EXPECT_EQ(Open(5), d);
    // A second Open returns the same dialog and only moves it to the new page.
    EXPECT_EQ(d->CurrentPage(), 5);
}

TEST_F(StyleDlgTest, PlacementKeepsTheStoredCentreOnlyWellInsideTheScreen)
{
    const Size dlg(200, 300), screen(1000, 800);
    // The centre goes three quarters across and a third down: (750, 266) minus half of 200 by 300
    // gives (650, 116).
    const Point fallback(1000 * 3 / 4 - 100, 800 / 3 - 150);
    const struct {
        Point centre, want;
    } cases[] = {
        {{0, 0}, fallback},          {{500, 400}, {400, 250}},   {{129, 400}, fallback},
        {{130, 400}, {30, 250}},     {{1000, 400}, {900, 250}},  {{1001, 400}, fallback},
        {{500, 179}, fallback},      {{500, 850}, {400, 700}},   {{500, 851}, fallback},
    };
    // The cases bound the accepted stored centre to x 130..1000 and y 180..850. Inside those
    // bounds the result is the centre minus half the size, so (500, 400) gives (400, 250); any
    // centre outside them gives the fallback.
    for (const auto& c : cases)
        EXPECT_EQ(StyleDlg::Placement(c.centre, dlg, screen), c.want) << c.centre.x << "," << c.centre.y;
}

TEST_F(StyleDlgTest, OpensWhereItWasLeft)
{
    Select("shape");
    StyleDlg* d = Open(1);
    const Rect first = d->GetWindowRect();
    const ScreenInfo sc = ws->Screen();
    // With no stored centre the first opening uses the fallback placement on the real screen.
    EXPECT_EQ(first.left, sc.widthPx * 3 / 4 - first.Width() / 2);
    EXPECT_EQ(first.top, sc.heightPx / 3 - first.Height() / 2);
    d->Move(Rect(Point(200, 150), first.GetSize()));
    Key(VKEY_ESCAPE);
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    // The centre is stored, not the corner: left 200 plus half the width.
    EXPECT_EQ(Settings::GetInt("StyleDlg", "Cx", 0), 200 + first.Width() / 2);
    d = Open(1);
    // The stored centre minus half the size gives back the same top-left corner.
    EXPECT_EQ(d->GetWindowRect().TopLeft(), Point(200, 150));
}

TEST_F(StyleDlgTest, CancelRestoresTheDocumentCloseKeepsItAndTellsTheMainWindow)
{
    PqShape* s = AddShape();
    s->objname = "star";
    auto shadowOn = [&](StyleDlg* d) {
        auto* box = dynamic_cast<FcCheckBox*>(d->outshad.FindCtrl("enable"));
        box->btn.Click();
        dynamic_cast<FcSlider*>(d->outshad.FindCtrl("size"))->edit.SetText("40");
        Pump();
    };
    PqSceneHolder before;
    // A copy of the scene before the dialog, compared after Cancel.
    doc->CopyScene(&before);
    StyleDlg* d = Open(3);
    shadowOn(d);
    // The edit has reached the document while the dialog is still open.
    EXPECT_EQ(Get("styles.outshad.enable"), 1);
    owner->heard.clear();
    // Empties the notice count so only the notices sent by Cancel are counted.
    notices.Take();
    Click(*d, StyleDlg::IDC_STYLE_CANCEL);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_TRUE(before.IsEqual(doc.get()));
    // Cancel tells the main window nothing, but the canvas still gets one notice for the restored
    // document.
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 0u);
    EXPECT_EQ(notices.Take(), 1u);  // the canvas shows the restored document

    d = Open(3);
    shadowOn(d);
    owner->heard.clear();
    Click(*d, StyleDlg::IDC_STYLE_CLOSE);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(Get("styles.outshad.enable"), 1);
    EXPECT_EQ(Get("styles.outshad.size"), 40);
    // Close keeps the edits and sends the main window one WMU_REFRESHRECENT.
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 1u);
    // One undo goes back to before the dialog.
    doc->Undo();
    // The two controls changed in that opening undo together as a single step.
    EXPECT_EQ(Get("styles.outshad.enable"), 0);

    d = Open(3);
    dynamic_cast<FcSlider*>(d->outshad.FindCtrl("opacity"))->edit.SetText("77");
    Pump();
    owner->heard.clear();
    notices.Take();
    // Escape keeps the edit, like Close, but sends neither the refresh nor a canvas notice.
    Key(VKEY_ESCAPE);
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(Get("styles.outshad.opacity"), 77);
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 0u);
    EXPECT_EQ(notices.Take(), 0u);
}

TEST_F(StyleDlgTest, EnterClosesLikeTheCloseButton)
{
    AddShape();
    StyleDlg* d = Open(1);
    dynamic_cast<FcSlider*>(d->general.FindCtrl("opacity"))->edit.SetFocus();
    owner->heard.clear();
    Key(VKEY_RETURN);
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    // Return in a slider's edit box ends the dialog with the same single refresh as Close.
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 1u);
}

// Each opening is one step at most, taken by its first change; Cancel takes back that step
// alone, never an edit made before the dialog.
TEST_F(StyleDlgTest, EachOpeningsChangesAreOneStepThatCancelTakesBack)
{
    AddShape();
    {
        // An edit made before any dialog opens, closed as its own undo step when the scope ends.
        SceneEdit before(*doc);
        doc->SetParam("styles.general.opacity", 40);
    }
    const size_t held = doc->undoes.size();
    auto change = [&](StyleDlg* d, const char* size) {
        dynamic_cast<FcCheckBox*>(d->outshad.FindCtrl("enable"))->btn.Click();
        dynamic_cast<FcSlider*>(d->outshad.FindCtrl("size"))->edit.SetText(size);
        Pump();
    };
    // An opening with no change, then cancelled, must add no undo step and undo nothing.
    Click(*Open(3), StyleDlg::IDC_STYLE_CANCEL);
    Pump();
    EXPECT_EQ(doc->undoes.size(), held) << "looking is no step";
    EXPECT_EQ(Get("styles.general.opacity"), 40);

    StyleDlg* d = Open(3);
    change(d, "40");
    // Two changes in one opening add one step, not two.
    EXPECT_EQ(doc->undoes.size(), held + 1);
    Click(*d, StyleDlg::IDC_STYLE_CLOSE);
    Pump();
    d = Open(3);
    change(d, "30");
    EXPECT_EQ(doc->undoes.size(), held + 2) << "a new opening, a new step";
    // Cancel undoes only the second opening's step: the first opening's shadow and the earlier
    // opacity of 40 stay.
    Click(*d, StyleDlg::IDC_STYLE_CANCEL);
    Pump();
    EXPECT_EQ(Get("styles.outshad.enable"), 1);
    EXPECT_EQ(Get("styles.outshad.size"), 40);
    EXPECT_EQ(Get("styles.general.opacity"), 40);
}

TEST_F(StyleDlgTest, LeavingForItsOwnWindowsKeepsItOpenLeavingThemClosesIt)
{
    AddShape();
    StyleDlg* d = Open(3);
    ASSERT_EQ(Wnd::GetActive(), d);
    // A popup the dialog opened (the colour picker is one) takes the activation.
    Wnd picker;
    // A popup owned by the dialog stands in for the colour picker.
    ASSERT_TRUE(picker.CreatePopup(d, Rect(10, 10, 60, 60), {}, true));
    picker.SetFocus();
    WindowSystem::Get()->Activate(picker.Handle());
    Pump();
    ASSERT_EQ(StyleDlg::Current(), d);
    // Three watch periods pass with the picker active, and the dialog must still be open.
    hb->Advance(StyleDlg::kWatchMs * 3);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), d);
    owner->heard.clear();
    // From there to the main window: the dialog goes, keeping the edits.
    WindowSystem::Get()->Activate(owner->Handle());
    // Going from the popup to the main window is noticed only by the periodic watch, so the clock
    // must move before the dialog goes.
    hb->Advance(StyleDlg::kWatchMs * 2);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 1u);

    // Straight from the dialog to the main window closes it at once.
    Open(3);
    owner->heard.clear();
    // Activation passes straight from the dialog to the main window, and the dialog closes with no
    // clock advance at all.
    WindowSystem::Get()->Activate(owner->Handle());
    Pump();
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 1u);
}

TEST_F(StyleDlgTest, TheColourPickerOfASwatchEditsTheDocumentAndKeepsTheDialog)
{
    AddShape();
    StyleDlg* d = Open(3);
    dynamic_cast<FcCheckBox*>(d->outshad.FindCtrl("enable"))->btn.Click();
    Pump();
    auto* row = dynamic_cast<FcColorSel*>(d->outshad.FindCtrl("color"));
    const Rect sw = row->cbtn.GetWindowRect();
    // A press and release on the swatch opens the picker, which takes the activation.
    hb->Press(MOUSE_LEFT, Point(sw.left + 5, sw.top + 5));
    hb->Release(MOUSE_LEFT, Point(sw.left + 5, sw.top + 5));
    Pump();
    // The picker took the activation; the dialog stays.
    ASSERT_NE(Wnd::GetActive(), d);
    ASSERT_NE(Wnd::GetActive(), nullptr);
    hb->Advance(StyleDlg::kWatchMs * 3);
    Pump();
    ASSERT_EQ(StyleDlg::Current(), d);
    // The picker edits the swatch's colour in place and tells the swatch, which tells the form.
    const size_t before = SceneChanges();
    // Acts as the picker does: it writes the swatch's colour in place, then posts
    // WMU_VALUECHANGED.
    row->cbtn.clr = Vec3(80, 240, 120);
    row->cbtn.PostMsg(WMU_VALUECHANGED, 0, 0);
    Pump();
    // Get hands back the address of the stored colour, read here as a Vec3.
    EXPECT_EQ(*reinterpret_cast<const Vec3*>(Get("styles.outshad.color")), Vec3(80, 240, 120));
    // The colour change makes exactly one scene change.
    EXPECT_EQ(SceneChanges() - before, 1u);
    EXPECT_TRUE(reports.empty());
}

// A window that runs a step when it is handed a message or a timer.
class Stepper : public Wnd {
public:
    std::function<void()> onStep;
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        // Only timers and MSG_USER run the step, and only once a step is set; all other messages
        // fall through to the default handler.
        if ((msg == MSG_TIMER || msg == MSG_USER) && onStep) {
            // Killing the timer first makes it one-shot, so the step runs once.
            if (msg == MSG_TIMER) KillTimer(static_cast<unsigned>(w));
            onStep();
            return 0;
        }
        return Wnd::WndProc(msg, w, l);
    }
};

TEST_F(StyleDlgTest, AModalWindowOverItKeepsItOpenWhileItRuns)
{
    AddShape();
    StyleDlg* d = Open(1);
    Dialog question(DlgTemplate{"Question", 80, 40, FontSpec{}, 0, {}});
    bool open = false;
    Stepper finish;
    ASSERT_TRUE(finish.CreateTopLevel("finish", Rect(0, 0, 10, 10)));
    // Records whether the dialog is still current at the moment the timer ends the question.
    finish.onStep = [&] {
        open = StyleDlg::Current() == d;
        question.EndDialog(ID_OK);
    };
    // Five watch periods: late enough that the dialog's watch runs first while the question is
    // still up.
    finish.SetTimer(9, StyleDlg::kWatchMs * 5);
    // Once the question runs, the activation moves to the main window, as a click there
    // would, and the clock goes past the dialog's look and then the finishing timer.
    Stepper mover;
    ASSERT_TRUE(mover.CreateTopLevel("mover", Rect(0, 0, 10, 10)));
    // The posted message is handled inside the question's modal loop. It moves activation to the
    // main window and then advances ten watch periods, past both the watch and the finishing
    // timer.
    mover.onStep = [&] {
        WindowSystem::Get()->Activate(owner->Handle());
        hb->Advance(StyleDlg::kWatchMs * 10);
    };
    mover.PostMsg(MSG_USER);
    EXPECT_EQ(question.DoModal(d), ID_OK);
    // The watch must not close the dialog while a modal window over it is running.
    EXPECT_TRUE(open);
    EXPECT_EQ(StyleDlg::Current(), d);
}

// The interface scales of the screens the dialog meets, by their dpi.
constexpr int kDpis[] = {96, 125, 150, 200};

class StyleDlgLayoutTest : public StyleDlgTest {
protected:
    // Sets the screen's dpi and the interface scale together, so control layout and font measuring
    // agree.
    void AtDpi(int dpi)
    {
        ScreenInfo sc = hb->Screen();
        sc.dpi = dpi;
        hb->SetScreen(sc);
        UiEnv::SetScale(static_cast<float>(UiScaleForDpi(dpi)));
    }
    void TearDown() override
    {
        if (StyleDlg* d = StyleDlg::Current()) d->Destroy();
        // Restored to 96 after the dialog is gone, so later tests lay out at the default scale.
        AtDpi(96);
        StyleDlgTest::TearDown();
    }
    // What of the page's texts does not fit where it is drawn, measured with the font it is
    // drawn in; empty when everything fits.
    std::string CutTexts(VeForm& form)
    {
        // Starts from the form's labels, then adds the list entries and slider captions that do
        // not fit.
        std::string cut = CutLabels(form);
        auto check = [&cut](const char* what, const UiFont& f, const std::string& text, int space) {
            CheckTextFits(cut, what, f, text, space);
        };
        for (int n = 0; n < form.RowCount(); ++n) {
            // The font list holds whatever is installed: its opened list grows to fit instead.
            if (auto* list = dynamic_cast<FcComboBox*>(form.Row(n)); list && list->key != "text.font") {
                const ComboBox& c = list->combo;
                for (int i = 0; i < c.GetCount(); ++i) check("list entry", *c.Font(), c.GetItemText(i), c.TextRect().Width());
            }
            auto* row = dynamic_cast<FcSlider*>(form.Row(n));
            if (!row) continue;
            Slider2& s = row->slider;
            const Rect c = s.GetClientRect();
            const Rect text = Slider2::TextRect(c.Width(), c.Height());
            const int was = s.GetValue();
            // The caption carries the value, so it is measured at both ends of the row's range.
            for (int v : {row->Min(), row->Max()}) {
                s.SetValue(v);
                check("slider caption", *s.font, s.ValueText(), text.Width());
            }
            // Puts the value back so that measuring leaves the form unchanged.
            s.SetValue(was);
            // The caption's line lies above the groove, not on it.
            if (text.top + s.font->Height() > Slider2::GrooveTop(c.Height()))
                cut += "slider caption \"" + s.ValueText() + "\" reaches the groove; ";
        }
        return cut;
    }
    // The focused control's row in form pixels, or an empty rectangle.
    static Rect FocusedRow(VeForm& form)
    {
        for (int n = 0; n < form.RowCount(); ++n) {
            FcCtrl* row = form.Row(n);
            Rect all;
            bool focused = false, first = true;
            // A row's parts are merged into one rectangle; null parts are skipped.
            for (Wnd* part : row->part) {
                if (!part) continue;
                const Rect r = part->GetPlacement();
                if (first) all = r;
                all.UnionRect(all, r);
                first = false;
                // Climbs from the focused window up its parents, so focus on a child of a part,
                // such as an edit inside a combo, still marks the row.
                for (Wnd* f = Wnd::GetFocus(); f; f = f->GetParent()) focused = focused || f == part;
            }
            if (focused) return all;
        }
        // Empty when the focus is on none of the form's rows, such as the dialog's own buttons.
        return {};
    }
};

TEST_F(StyleDlgLayoutTest, EveryPageShowsItsTextsWholeAtEveryScale)
{
    // A text object with the first installed font, so that the text pages are listed too.
    AddText()->font = FtLib::GetFontName(0);
    for (int dpi : kDpis) {
        AtDpi(dpi);
        StyleDlg* d = Open(PqScene::kPageGeneral);
        ASSERT_NE(d, nullptr);
        // The dialog's own labels and the entries of its page list are checked, as well as each
        // page.
        std::string own = CutLabels(*d);
        const ComboBox& pages = *d->Item<ComboBox>(StyleDlg::IDC_STYLE_LIST);
        for (int i = 0; i < pages.GetCount(); ++i)
            CheckTextFits(own, "page", *pages.Font(), pages.GetItemText(i), pages.TextRect().Width());
        EXPECT_EQ(own, "") << dpi << " dpi";
        for (int page : d->ListedPages()) {
            d->SelectPage(page);
            Pump();
            EXPECT_EQ(CutTexts(*d->CurrentForm()), "") << "page " << page << " at " << dpi << " dpi";
            // Frames are kept at two scales only, while the texts are checked at every scale.
            if (dpi == 96 || dpi == 150)
                Keep(FrameOf(*d), "style-page-" + std::to_string(page) + "-" + std::to_string(dpi));
        }
        d->Destroy();
        Pump();
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleDlgLayoutTest, TabKeepsTheFocusedRowInView)
{
    PqText* t = AddText();
    t->font = FtLib::GetFontName(0);
    // Every effect on, so that every row takes the focus.
    {
        SceneEdit edit(*doc);
        // Every effect is enabled, so that its rows are enabled and take part in the tab order.
        for (const char* e : {"outshad", "outglow", "inshad", "inglow", "emboss", "stroke", "glitter", "reflect"})
            doc->SetParam((std::string("styles.") + e + ".enable").c_str(), 1);
        doc->SetParam("styles.gradient.fill", 1);
    }
    for (int dpi : {96, 150}) {
        AtDpi(dpi);
        StyleDlg* d = Open(PqScene::kPageGeneral);
        ASSERT_NE(d, nullptr);
        for (int page : d->ListedPages()) {
            d->SelectPage(page);
            Pump();
            VeForm& form = *d->CurrentForm();
            const int stops = static_cast<int>(TabStops(d).size());
            int inForm = 0;
            // Two rounds of the tab order, so the focus also wraps around past the last stop.
            for (int i = 0; i < 2 * stops; ++i) {
                Key(VKEY_TAB);
                const Rect row = FocusedRow(form);
                // Stops outside the form, such as the dialog's buttons, are skipped.
                if (row.IsRectEmpty()) continue;
                ++inForm;
                // The focused row must lie wholly between 0 and the form's page height, so the
                // form must scroll it into view.
                EXPECT_GE(row.top, 0) << "page " << page << " at " << dpi << " dpi, tab " << i;
                EXPECT_LE(row.bottom, form.PageHeight()) << "page " << page << " at " << dpi << " dpi, tab " << i;
            }
            EXPECT_GT(inForm, 0) << page;
        }
        d->Destroy();
        Pump();
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleDlgLayoutTest, AngleCaptionsShowTheFieldsValueInDegreesAfterADrag)
{
    AddShape();
    {
        SceneEdit edit(*doc);
        for (const char* e : {"outshad", "inshad", "emboss", "stroke", "glitter"})
            doc->SetParam((std::string("styles.") + e + ".enable").c_str(), 1);
        doc->SetParam("styles.gradient.fill", 1);
        doc->SetParam("styles.stroke.fill", 1);
    }
    StyleDlg* d = Open(PqScene::kPageGeneral);
    ASSERT_NE(d, nullptr);
    int angles = 0;
    for (int page : d->ListedPages()) {
        d->SelectPage(page);
        Pump();
        VeForm& form = *d->CurrentForm();
        for (int n = 0; n < form.RowCount(); ++n) {
            auto* row = dynamic_cast<FcSlider*>(form.Row(n));
            if (!row || row->slider.GetText().find("Angle") == std::string::npos) continue;
            ++angles;
            Slider2& s = row->slider;
            const std::string where = std::to_string(page) + " " + row->key;
            EXPECT_NE(s.GetText().find("(%d\u00B0)"), std::string::npos) << where;
            // A value between two of the slider's steps, as a document brings it.
            ASSERT_GT(s.step, 1) << where;
            // With a step above 1, min + step + 1 is not a multiple of the step above the minimum,
            // so it falls between the slider's steps.
            row->SetValue(s.min + s.step + 1);
            auto agree = [&] {
                const std::string shown = s.ValueText();
                // The degrees in the caption must equal the number in the row's edit box.
                EXPECT_NE(shown.find("(" + row->edit.GetText() + "\u00B0)"), std::string::npos)
                    << where << ": " << shown << " against " << row->edit.GetText();
            };
            agree();
            // Dragged by the user, to any point.
            form.ScrollIntoView(s);
            Pump();
            const Rect sr = s.GetWindowRect();
            for (int x : {sr.Width() / 3, sr.Width() / 2 + 1, sr.Width() - 3}) {
                // Each drag starts 8 pixels in from the slider's left edge, at its vertical
                // centre.
                hb->Press(MOUSE_LEFT, Point(sr.left + 8, sr.CenterPoint().y));
                hb->MoveMouse(Point(sr.left + x, sr.CenterPoint().y));
                hb->Release(MOUSE_LEFT, Point(sr.left + x, sr.CenterPoint().y));
                Pump();
                agree();
                // After each drag the document holds the row's value.
                EXPECT_EQ(Get(row->key.c_str()), row->GetValue()) << where;
            }
        }
    }
    // Seven angle sliders in all, across the pages these effects open for a shape.
    EXPECT_EQ(angles, 7);
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleDlgTest, DialogRenders)
{
    AddText()->font = FtLib::GetFontName(0);
    StyleDlg* d = Open(3);
    // The dialog opens on page 3, and that frame is kept first.
    Keep(FrameOf(*d), "style-dialog-shadow");
    d->SelectPage(PqScene::kPageGlitter);
    Pump();
    Keep(FrameOf(*d), "style-dialog-gloss");
    d->SelectPage(PqScene::kPageStroke);
    Pump();
    Keep(FrameOf(*d), "style-dialog-stroke");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
