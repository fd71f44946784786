// The style dialog: which pages it offers for a selection and which it shows, where it
// opens, how Close, Cancel, Escape and leaving it end it, and that it stays one.
#include "FormFixture.h"

#include "controls/FcCheckBox.h"
#include "controls/FcColorSel.h"
#include "controls/FcSlider.h"
#include "controls/StyleDlg.h"
#include "platform/Settings.h"
#include "platform/ui/ComboBox.h"
#include "platform/window/VirtualKey.h"
#include "scene/PqBitmap.h"
#include "scene/PqGroup.h"

namespace {

using Pages = std::vector<int>;
const Pages kShapePages = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const Pages kTextPages = {1, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
const Pages kPlainPages = {1, 9, 10};

class StyleDlgTest : public FormTest {
protected:
    void SetUp() override
    {
        FormTest::SetUp();
        StyleDlg::SetRememberedPage(StyleDlg::fGeneral);
        owner->Show(SHOW_NORMAL);
        Pump();
    }
    void TearDown() override
    {
        if (StyleDlg* d = StyleDlg::Current()) d->Destroy();
        FormTest::TearDown();
    }
    StyleDlg* Open(int page)
    {
        StyleDlg* d = StyleDlg::Open(owner.get(), page);
        Pump();
        return d;
    }
    void Select(const char* what)
    {
        doc->Clear();
        const std::string w = what;
        if (w == "shape") AddShape();
        if (w == "text") AddText();
        if (w == "picture") doc->SelectOnly(doc->CreateObj(PQO_BITMAP));
        if (w == "group") {
            auto* g = static_cast<PqGroup*>(doc->CreateObj(PQO_GROUP));
            g->CreateObj(PQO_TEXT);
            doc->SelectOnly(g);
        }
    }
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
        for (int asked : {0, -1, 11, 3, 9}) {
            StyleDlg::SetRememberedPage(7);
            StyleDlg* d = Open(asked);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->ListedPages(), s.pages) << s.selection << " " << asked;
            const int want = asked == 0 ? 7 : asked;
            const bool listed = std::find(s.pages.begin(), s.pages.end(), want) != s.pages.end();
            EXPECT_EQ(d->CurrentPage(), listed ? want : 1) << s.selection << " " << asked;
            EXPECT_EQ(StyleDlg::RememberedPage(), listed ? want : 1) << s.selection << " " << asked;
            ASSERT_NE(d->CurrentForm(), nullptr);
            EXPECT_TRUE(d->CurrentForm()->IsVisible());
            // Forms of pages not offered are not even made.
            EXPECT_EQ(d->text.IsWindow(), std::find(s.pages.begin(), s.pages.end(), 11) != s.pages.end());
            d->Destroy();
            Pump();
            EXPECT_EQ(StyleDlg::Current(), nullptr);
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(StyleDlgTest, ChoosingAPageShowsItWithoutRememberingIt)
{
    Select("shape");
    StyleDlg* d = Open(3);
    ComboBox* list = d->Item<ComboBox>(StyleDlg::IDC_STYLE_LIST);
    list->SetCurSel(7);  // Stroke
    Pump();
    EXPECT_EQ(d->CurrentPage(), 8);
    EXPECT_EQ(d->CurrentForm(), &d->stroke);
    EXPECT_FALSE(d->outshad.IsVisible());
    EXPECT_EQ(StyleDlg::RememberedPage(), 3);
    // The page sits on the placeholder's area.
    EXPECT_EQ(d->stroke.GetPlacement(), d->GetItem(StyleDlg::IDC_STYLE_PLACE)->GetPlacement());
    // Asking again while it is open switches the open dialog's page.
    EXPECT_EQ(Open(5), d);
    EXPECT_EQ(d->CurrentPage(), 5);
}

TEST_F(StyleDlgTest, PlacementKeepsTheStoredCentreOnlyWellInsideTheScreen)
{
    const Size dlg(200, 300), screen(1000, 800);
    const Point fallback(1000 * 3 / 4 - 100, 800 / 3 - 150);
    const struct {
        Point centre, want;
    } cases[] = {
        {{0, 0}, fallback},          {{500, 400}, {400, 250}},   {{129, 400}, fallback},
        {{130, 400}, {30, 250}},     {{1000, 400}, {900, 250}},  {{1001, 400}, fallback},
        {{500, 179}, fallback},      {{500, 850}, {400, 700}},   {{500, 851}, fallback},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StyleDlg::Placement(c.centre, dlg, screen), c.want) << c.centre.x << "," << c.centre.y;
}

TEST_F(StyleDlgTest, OpensWhereItWasLeft)
{
    Select("shape");
    StyleDlg* d = Open(1);
    const Rect first = d->GetWindowRect();
    const ScreenInfo sc = ws->Screen();
    EXPECT_EQ(first.left, sc.widthPx * 3 / 4 - first.Width() / 2);
    EXPECT_EQ(first.top, sc.heightPx / 3 - first.Height() / 2);
    d->Move(Rect(Point(200, 150), first.GetSize()));
    Key(VKEY_ESCAPE);
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(Settings::GetInt("StyleDlg", "Cx", 0), 200 + first.Width() / 2);
    d = Open(1);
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
    doc->CopyScene(&before);
    StyleDlg* d = Open(3);
    shadowOn(d);
    EXPECT_EQ(Get("styles.outshad.enable"), 1);
    owner->heard.clear();
    Click(*d, StyleDlg::IDC_STYLE_CANCEL);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_TRUE(before.IsEqual(doc.get()));
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 0u);
    EXPECT_EQ(owner->Count(WMU_SCENECHANGED), 1u);  // the canvas shows the restored document

    d = Open(3);
    shadowOn(d);
    owner->heard.clear();
    Click(*d, StyleDlg::IDC_STYLE_CLOSE);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(Get("styles.outshad.enable"), 1);
    EXPECT_EQ(Get("styles.outshad.size"), 40);
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 1u);
    // One undo goes back to before the dialog.
    doc->Undo();
    EXPECT_EQ(Get("styles.outshad.enable"), 0);

    d = Open(3);
    dynamic_cast<FcSlider*>(d->outshad.FindCtrl("opacity"))->edit.SetText("77");
    Pump();
    owner->heard.clear();
    Key(VKEY_ESCAPE);
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(Get("styles.outshad.opacity"), 77);
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 0u);
    EXPECT_EQ(owner->Count(WMU_SCENECHANGED), 0u);
}

TEST_F(StyleDlgTest, EnterClosesLikeTheCloseButton)
{
    AddShape();
    StyleDlg* d = Open(1);
    dynamic_cast<FcSlider*>(d->general.FindCtrl("opacity"))->edit.SetFocus();
    owner->heard.clear();
    Key(VKEY_RETURN);
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 1u);
}

TEST_F(StyleDlgTest, OpeningTakesASnapshotOnlyWhenSomethingChanged)
{
    AddShape();
    doc->SaveUndo();
    const size_t held = doc->undoes.size();
    Open(1);
    Key(VKEY_ESCAPE);
    EXPECT_EQ(doc->undoes.size(), held);
    doc->SetParam("styles.general.opacity", 40);
    Open(1);
    EXPECT_EQ(doc->undoes.size(), held + 1);
}

TEST_F(StyleDlgTest, LeavingForItsOwnWindowsKeepsItOpenLeavingThemClosesIt)
{
    AddShape();
    StyleDlg* d = Open(3);
    ASSERT_EQ(Wnd::GetActive(), d);
    // A popup the dialog opened (the colour picker is one) takes the activation.
    Wnd picker;
    ASSERT_TRUE(picker.CreatePopup(d, Rect(10, 10, 60, 60), {}, true));
    picker.SetFocus();
    WindowSystem::Get()->Activate(picker.Handle());
    Pump();
    ASSERT_EQ(StyleDlg::Current(), d);
    hb->Advance(StyleDlg::kWatchMs * 3);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), d);
    owner->heard.clear();
    // From there to the main window: the dialog goes, keeping the edits.
    WindowSystem::Get()->Activate(owner->Handle());
    hb->Advance(StyleDlg::kWatchMs * 2);
    Pump();
    EXPECT_EQ(StyleDlg::Current(), nullptr);
    EXPECT_EQ(owner->Count(WMU_REFRESHRECENT), 1u);

    // Straight from the dialog to the main window closes it at once.
    Open(3);
    owner->heard.clear();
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
    row->cbtn.clr = Vec3(80, 240, 120);
    row->cbtn.PostMsg(WMU_VALUECHANGED, 0, 0);
    Pump();
    EXPECT_EQ(*reinterpret_cast<const Vec3*>(Get("styles.outshad.color")), Vec3(80, 240, 120));
    EXPECT_EQ(SceneChanges() - before, 1u);
    EXPECT_TRUE(reports.empty());
}

// A window that runs a step when it is handed a message or a timer.
class Stepper : public Wnd {
public:
    std::function<void()> onStep;
    LResult WndProc(unsigned msg, WParam w, LParam l) override
    {
        if ((msg == MSG_TIMER || msg == MSG_USER) && onStep) {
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
    finish.onStep = [&] {
        open = StyleDlg::Current() == d;
        question.EndDialog(ID_OK);
    };
    finish.SetTimer(9, StyleDlg::kWatchMs * 5);
    // Once the question runs, the activation moves to the main window, as a click there
    // would, and the clock goes past the dialog's look and then the finishing timer.
    Stepper mover;
    ASSERT_TRUE(mover.CreateTopLevel("mover", Rect(0, 0, 10, 10)));
    mover.onStep = [&] {
        WindowSystem::Get()->Activate(owner->Handle());
        hb->Advance(StyleDlg::kWatchMs * 10);
    };
    mover.PostMsg(MSG_USER);
    EXPECT_EQ(question.DoModal(d), ID_OK);
    EXPECT_TRUE(open);
    EXPECT_EQ(StyleDlg::Current(), d);
}

TEST_F(StyleDlgTest, DialogRenders)
{
    AddText()->font = FtLib::GetFontName(0);
    StyleDlg* d = Open(3);
    Keep(FrameOf(*d), "style-dialog-shadow");
    d->SelectPage(StyleDlg::fGlitter);
    Pump();
    Keep(FrameOf(*d), "style-dialog-gloss");
    d->SelectPage(StyleDlg::fStroke);
    Pump();
    Keep(FrameOf(*d), "style-dialog-stroke");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
