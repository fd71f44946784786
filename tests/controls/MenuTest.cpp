// Popup menus: size and placement, what each kind of row does when pressed, shortcuts,
// the row limit, closing on deactivation and on a press outside, the keyboard, slider rows,
// the font list, and a render.
#include "CtrlFixture.h"

#include "controls/BarButton.h"
#include "controls/CtrlIds.h"
#include "controls/SMenu.h"
#include "controls/UiText.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/StBase.h"

#include <cstdlib>
#include <filesystem>

namespace {

class MenuTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        UiEnv::SetMainWnd(owner.get());
        UiEnv::SetRes(&BuiltinRes());
        ASSERT_TRUE(btn.Create(owner.get(), Rect(10, 10, 60, 30), 5));
        Pump();
    }
    // Presses and releases the left button over the middle of a row (screen pixels).
    void ClickRow(MenuButton& b, int dx = -1)
    {
        const Rect r = b.GetWindowRect();
        const Point p(dx < 0 ? (r.left + r.right) / 2 : r.left + dx, (r.top + r.bottom) / 2);
        hb->MoveMouse(p);
        hb->Press(MOUSE_LEFT, p);
        hb->Release(MOUSE_LEFT, p);
        Pump();
    }
    static int Extent(const char* text)
    {
        UiText ut(0, text, 0);
        int sz[2];
        ut.GetExtent(sz);
        return sz[0];
    }
    BarButton btn;
};

TEST_F(MenuTest, SizeFromRowsWithTheMinimaOfItsOpening)
{
    SMenu m;
    m.AddText(1, "A");
    m.AddText(2, "B");
    ASSERT_EQ(m.Create(owner.get(), &btn), 1);
    Pump();
    // 5 + 2 x 20 = 45 raised to 50, plus 5: 100 by 55 at the button's lower left corner.
    const Rect b = btn.GetWindowRect();
    EXPECT_EQ(m.GetWindowRect(), Rect(b.left, b.bottom, b.left + 100, b.bottom + 55));
    EXPECT_EQ(btn.forced, 1);  // the button shows pressed while the menu is open
    EXPECT_EQ(m.joined, 1);    // two arguments: joined under the button
    EXPECT_EQ(m.items[1]->GetPlacement(), Rect(0, 25, 100, 45));
    m.Close();
    EXPECT_EQ(btn.forced, -1);

    struct Case {
        const char* what;
        std::function<void(SMenu&)> build;
        int width;
    };
    const char* longText = "Select every object on the whole page#Ctrl+Shift+A";
    const Case cases[] = {
        {"slider", [](SMenu& s) { s.AddSlider(3, "Width"); }, 270},
        {"text extent + 55", [&](SMenu& s) { s.AddText(4, longText); }, Extent(longText) + 55},
        {"font list width", [](SMenu& s) { s.AddFontList(320, 200); }, 320},
    };
    for (const Case& c : cases) {
        SMenu s;
        c.build(s);
        EXPECT_EQ(s.mszx, c.width) << c.what;
    }
    EXPECT_GT(Extent(longText) + 55, 270);
    SMenu at;
    at.AddText(1, "A");
    at.Create(owner.get(), Point(150, 150));
    EXPECT_EQ(at.GetWindowRect(), Rect(150, 150, 250, 255));  // next y at least 100 at a point
}

TEST_F(MenuTest, PlacementKeepsTheMenuInsideTheMainWindowAndTheScreen)
{
    const Rect bounds(100, 100, 500, 400), screen(0, 0, 1280, 1024);
    struct Case {
        Rect in, out;
    };
    const Case cases[] = {
        {{200, 200, 300, 300}, {200, 200, 300, 300}},      // fits
        {{450, 200, 550, 300}, {400, 200, 500, 300}},      // past the right edge: moved left
        {{150, 350, 250, 450}, {150, 300, 250, 400}},      // past the bottom: moved up
        {{480, 390, 580, 495}, {400, 295, 500, 400}},      // both
        {{100, 900, 200, 2100}, {100, 0, 200, 1024}},      // taller than the screen: cut
    };
    for (const Case& c : cases) EXPECT_EQ(SMenu::Place(c.in, c.in.Height() > 1024 ? Rect() : bounds, screen), c.out);

    // Opened at a point near the owner's lower right corner.
    SMenu m;
    m.AddText(1, "A");
    m.Create(owner.get(), Point(480, 390));
    EXPECT_EQ(m.GetWindowRect(), Rect(400, 295, 500, 400));

    // Without a main window the menu is reported and opened where asked.
    UiEnv::SetMainWnd(nullptr);
    reports.clear();
    SMenu free;
    free.AddText(1, "A");
    free.Create(owner.get(), Point(480, 390));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(free.GetWindowRect(), Rect(480, 390, 580, 495));
}

TEST_F(MenuTest, AMenuTallerThanTheScreenScrollsWithTheWheel)
{
    UiEnv::SetMainWnd(nullptr);
    SetVeriPresenter([](const std::string&) { return 1; });
    SMenu m;
    for (int i = 0; i < 80; ++i) m.AddText(i + 1, "Row");  // 5 + 1600 + 5 pixels
    m.Create(owner.get(), Point(300, 200));
    EXPECT_EQ(m.GetWindowRect(), Rect(300, 0, 400, 1024));
    hb->Wheel(Point(350, 500), -WHEEL_STEP);
    Pump();
    EXPECT_EQ(m.scrolly, 20);
    EXPECT_EQ(m.items[0]->GetPlacement().top, 5 - 20);
    for (int i = 0; i < 100; ++i) hb->Wheel(Point(350, 500), -WHEEL_STEP);
    Pump();
    EXPECT_EQ(m.scrolly, 1610 - 1024);  // the last row ends at the bottom
    EXPECT_EQ(m.items[79]->GetWindowRect().bottom, 1024 - 5);
}

TEST_F(MenuTest, WhatEachRowDoesWhenPressed)
{
    struct Case {
        const char* what;
        std::function<void(SMenu&)> build;
        int row;
        std::vector<unsigned> heard;  // WMU_MENUCMD and WMU_MENUCLOSED as the owner hears them
        int stays;
    };
    const Case cases[] = {
        {"plain", [](SMenu& m) { m.AddText(11, "Open"); }, 0, {WMU_MENUCMD, WMU_MENUCLOSED}, 0},
        {"toggle", [](SMenu& m) { m.AddText(12, "Lock", "lock.png", MenuButton::kToggle); }, 0, {WMU_MENUCMD}, 1},
        {"caption", [](SMenu& m) { m.AddText(-1, "Fonts", nullptr, MenuButton::kCaption); }, 0, {}, 1},
        {"disabled", [](SMenu& m) { m.AddText(13, "Paste", nullptr, MenuButton::kDisabled); }, 0, {}, 1},
        {"slider label", [](SMenu& m) { m.AddSlider(14, "Width"); }, 0, {}, 1},
        {"slider", [](SMenu& m) { m.AddSlider(14, "Width"); }, 1, {WMU_MENUCMD}, 1},
        {"separator", [](SMenu& m) { m.AddText(15, "A"); m.Separator(); }, 1, {}, 1},
    };
    for (const Case& c : cases) {
        SMenu m;
        c.build(m);
        ASSERT_EQ(m.Create(owner.get(), &btn, 0), 1);
        Pump();
        owner->heard.clear();
        const int rowid = m.items[size_t(c.row)]->id;
        ClickRow(*m.items[size_t(c.row)]);
        std::vector<unsigned> heard;
        for (const Heard& h : owner->heard) {
            if (h.msg == WMU_MENUCMD || h.msg == WMU_MENUCLOSED) heard.push_back(h.msg);
            if (h.msg == WMU_MENUCMD) {
                EXPECT_EQ(h.w, WParam(rowid)) << c.what;
                EXPECT_EQ(h.l, reinterpret_cast<LParam>(&m)) << c.what;
            }
        }
        EXPECT_EQ(heard, c.heard) << c.what;
        EXPECT_EQ(m.open, c.stays) << c.what;
        EXPECT_EQ(m.IsWindow(), c.stays == 1) << c.what;
        if (!c.stays) {
            EXPECT_EQ(m.nitm, 0);  // closing deletes the rows
            EXPECT_TRUE(m.items.empty());
            EXPECT_EQ(m.nexty, 5);
        }
    }
}

TEST_F(MenuTest, SliderRowsReportTheirPositionWithTheirRowId)
{
    SMenu m;
    m.AddSlider(21, "Width");
    m.Create(owner.get(), Point(150, 150));
    Pump();
    MenuButton& s = *m.items[1];
    EXPECT_EQ(s.GetPlacement(), Rect(30, 28, 240, 43));  // [y + 3, y + R - 2), [30, 230 + R/2)
    const Rect r = s.GetWindowRect();
    owner->heard.clear();
    hb->MoveMouse(Point(r.left + 50, r.top + 5));
    hb->Press(MOUSE_LEFT, Point(r.left + 50, r.top + 5));
    Pump();
    EXPECT_EQ(owner->Count(WMU_MENUSLIDER), 0u);  // the press does not move the knob
    EXPECT_EQ(s.spos, 100);
    hb->MoveMouse(Point(r.left - 40, r.top + 5));
    Pump();
    hb->MoveMouse(Point(r.left + 120, r.top + 30));
    Pump();
    hb->MoveMouse(Point(r.right + 40, r.top));
    Pump();
    hb->Release(MOUSE_LEFT, Point(r.right + 40, r.top));
    Pump();
    const std::vector<Heard> steps = owner->Of(WMU_MENUSLIDER);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].w, 21u);
    EXPECT_EQ(steps[0].l, 0);
    EXPECT_EQ(steps[1].l, 120);
    EXPECT_EQ(steps[2].l, 200);
    EXPECT_EQ(s.spos, 200);
    EXPECT_EQ(owner->Count(WMU_MENUCMD), 1u);
    EXPECT_EQ(m.open, 1);

    // The label row above the slider takes the readout.
    m.SetText(21, "Width 150%");
    EXPECT_EQ(m.items[0]->text, "Width 150%");
    m.SetSPos(21, 150);
    EXPECT_EQ(s.spos, 150);
}

TEST(MenuShortcut, SplitsAtTheFirstHash)
{
    struct Case {
        const char* text;
        const char* label;
        const char* shortcut;
    };
    const Case cases[] = {{"Undo#Ctrl+Z", "Undo", "Ctrl+Z"}, {"A#B#C", "A", "B#C"}, {"Plain", "Plain", ""},
                          {"#F1", "", "F1"},                  {"Trail#", "Trail", ""}};
    for (const Case& c : cases) {
        std::string label, shortcut;
        MenuButton::SplitShortcut(c.text, label, shortcut);
        EXPECT_EQ(label, c.label) << c.text;
        EXPECT_EQ(shortcut, c.shortcut) << c.text;
    }
}

TEST_F(MenuTest, RowsPastTheThousandthAreIgnoredAndDuplicateIdsReported)
{
    SMenu m;
    for (int i = 0; i < 1001; ++i) m.AddText(i + 10, "r");
    EXPECT_EQ(m.nitm, 1000);
    EXPECT_EQ(m.items.size(), 1000u);
    EXPECT_EQ(m.GetItem(1009), m.items[999].get());
    EXPECT_EQ(m.GetItem(1010), nullptr);
    EXPECT_EQ(m.Separator(), 1);
    EXPECT_EQ(m.nitm, 1000);
    EXPECT_TRUE(reports.empty());

    SMenu d;
    d.AddText(3, "one");
    d.AddText(3, "two");
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(d.nitm, 2);
    EXPECT_EQ(d.GetItem(-1), nullptr);
}

TEST_F(MenuTest, DeactivationClosesUnlessKeptOpen)
{
    for (int keep : {0, 1}) {
        SMenu m;
        m.keepopen = keep;
        m.AddText(1, "A");
        m.Create(owner.get(), &btn);
        Pump();
        ASSERT_EQ(Wnd::GetActive(), &m);
        owner->heard.clear();
        hb->FocusOtherApp();
        Pump();
        EXPECT_EQ(m.open, keep ? 1 : 0) << keep;
        EXPECT_EQ(owner->Count(WMU_MENUCLOSED), keep ? 0u : 1u) << keep;
        m.Close();
        Pump();
        EXPECT_EQ(owner->Count(WMU_MENUCLOSED), 1u) << keep;
        EXPECT_EQ(btn.forced, -1);
    }
}

TEST_F(MenuTest, AFontListPressSetsTheFontUnderTheCursor)
{
    ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, SourceFont("Poppins-Regular.ttf").c_str()));
    ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, SourceFont("Lato-Regular.ttf").c_str()));
    ASSERT_GE(FtLib::GetFontCount(), 3);
    PqScene scene;
    PqText* text = static_cast<PqText*>(scene.CreateObj(PQO_TEXT));
    ASSERT_NE(text, nullptr);
    text->font = kLabel;
    text->selected = 1;
    PqScene* before = StBase::gscene;
    StBase::gscene = &scene;

    SMenu m;
    m.AddText(1, "Styles...");
    m.AddFontList(275, 200);
    m.Create(owner.get(), Point(150, 50));
    Pump();
    MenuButton& list = *m.items[1];
    EXPECT_EQ(list.GetPlacement(), Rect(25, 30, 245, 230));
    ASSERT_NE(list.scroll, nullptr);
    EXPECT_EQ(list.scroll->GetPlacement(), Rect(245, 30, 265, 230));
    EXPECT_FLOAT_EQ(list.scroll->stepval, 1.0f / float(FtLib::GetFontCount()));
    const Rect r = list.GetWindowRect();
    // Hover over font 0, then press over font 2 without a move between.
    hb->MoveMouse(Point(r.left + 40, r.top + 10));
    Pump();
    EXPECT_EQ(list.hoverfont, FtLib::GetFontName(0));
    owner->heard.clear();
    hb->Press(MOUSE_LEFT, Point(r.left + 40, r.top + 2 * 20 + 10));
    Pump();
    EXPECT_EQ(text->font, FtLib::GetFontName(2));
    ASSERT_EQ(owner->Count(WMU_MENUCMD), 1u);
    EXPECT_EQ(owner->Of(WMU_MENUCMD)[0].w, WParam(SMenu::kFontListId));
    EXPECT_EQ(m.open, 1);
    hb->Release(MOUSE_LEFT, Point(r.left + 40, r.top + 50));
    Pump();
    // A press below the last font changes nothing.
    hb->Press(MOUSE_LEFT, Point(r.left + 40, r.bottom - 5));
    Pump();
    EXPECT_EQ(text->font, FtLib::GetFontName(2));
    hb->Release(MOUSE_LEFT, Point(r.left + 40, r.bottom - 5));
    Pump();
    Keep(FrameOf(m), "fontlist");
    m.Close();
    StBase::gscene = before;
}

// A font from the list that draws fewer of the selected texts' characters says so beside the
// list, naming the first text it cuts and counting the others; the characters stay whole.
TEST_F(MenuTest, AFontFromTheListThatCutsASelectedTextSaysSo)
{
    ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, SourceFont("Poppins-Regular.ttf").c_str()));
    const std::string kPoppins = "Poppins Regular";
    const std::u32string many(6000, U'@');
    const size_t inLabel = PqText::DrawnChars(kLabel, many), inPoppins = PqText::DrawnChars(kPoppins, many);
    ASSERT_NE(inLabel, inPoppins);
    const std::string roomy = inLabel > inPoppins ? kLabel : kPoppins, tight = inLabel > inPoppins ? kPoppins : kLabel;
    const std::u32string line = many.substr(0, std::max(inLabel, inPoppins));
    const std::string cutNotice = PqText::CutNotice(tight, line);
    ASSERT_NE(cutNotice, "");
    struct Case {
        const char* name;
        int long_;  // selected texts of the long line, before one short one
        std::string said;
    };
    const Case cases[] = {
        {"short lines only", 0, ""},
        {"one long", 1, cutNotice},
        {"two long", 2, cutNotice + ".\nOne more text is drawn only in part too"},
    };
    for (const Case& c : cases) {
        PqScene scene;
        std::vector<PqText*> texts;
        for (int i = 0; i <= c.long_; ++i) {
            auto* t = static_cast<PqText*>(scene.CreateObj(PQO_TEXT));
            t->font = roomy;
            t->text = i < c.long_ ? std::string(line.size(), '@') : "Logo";
            t->selected = 1;
            texts.push_back(t);
        }
        PqScene* before = StBase::gscene;
        StBase::gscene = &scene;
        SMenu m;
        m.AddFontList(275, 200);
        m.Create(owner.get(), Point(150, 50));
        Pump();
        MenuButton& list = *m.items[0];
        int row = 0;
        while (row < FtLib::GetFontCount() && FtLib::GetFontName(row) != tight) ++row;
        ASSERT_EQ(list.FontAt(row * 20 + 10), row) << c.name;
        const Rect r = list.GetWindowRect();
        hb->Press(MOUSE_LEFT, Point(r.left + 40, r.top + row * 20 + 10));
        hb->Release(MOUSE_LEFT, Point(r.left + 40, r.top + row * 20 + 10));
        Pump();
        for (const PqText* t : texts) EXPECT_EQ(t->font, tight) << c.name;
        EXPECT_EQ(list.Notice().Text(), c.said) << c.name;
        if (c.long_ > 0) {
            EXPECT_EQ(texts[0]->Chars(), line) << c.name << ": the characters are all kept";
        }
        m.Close();
        StBase::gscene = before;
    }
}

// The font list opens with the ticked font in view, however far down it is, and the wheel
// scrolls the list under the pointer (over the names or its bar), not the menu around it.
TEST_F(MenuTest, TheFontListOpensAtTheCurrentFontAndScrollsWithTheWheel)
{
    const char* src = std::getenv("QUILLANE_SOURCE_DIR");
    for (const auto& e : std::filesystem::directory_iterator(std::string(src ? src : ".") + "/data/fonts")) {
        const std::string ext = e.path().extension().string();
        if (ext == ".ttf" || ext == ".otf") (void)FtLib::LoadFont(0, -1, nullptr, e.path().string().c_str());
    }
    const int n = FtLib::GetFontCount();
    ASSERT_GE(n, 30);  // far more than the list shows at once
    const int current = n - 8;
    PqScene scene;
    PqText* text = static_cast<PqText*>(scene.CreateObj(PQO_TEXT));
    ASSERT_NE(text, nullptr);
    text->font = FtLib::GetFontName(current);
    text->selected = 1;
    PqScene* before = StBase::gscene;
    StBase::gscene = &scene;

    SMenu m;
    m.AddText(1, "Styles...");
    m.AddFontList(275, 200);
    m.Create(owner.get(), Point(150, 50));
    Pump();
    MenuButton& list = *m.items[1];
    const int middle = 100;
    EXPECT_EQ(list.FontAt(middle), current);
    const Rect names = list.GetWindowRect(), bar = list.scroll->GetWindowRect();
    struct Step { Point at; int delta; int font; };
    const Step steps[] = {
        {Point(names.left + 40, names.top + middle), -WHEEL_STEP, current + 3},
        {Point(names.left + 40, names.top + middle), WHEEL_STEP, current},
        {Point((bar.left + bar.right) / 2, bar.top + middle), WHEEL_STEP, current - 3},
    };
    for (const Step& st : steps) {
        hb->Wheel(st.at, st.delta);
        Pump();
        EXPECT_EQ(list.FontAt(middle), st.font) << st.delta;
        EXPECT_EQ(m.scrolly, 0);
    }
    // Past the ends the list stops: the first font is at the top, the last at the bottom.
    for (int i = 0; i < n; ++i) hb->Wheel(Point(names.left + 40, names.top + middle), WHEEL_STEP);
    Pump();
    EXPECT_EQ(list.FontAt(1), 0);
    for (int i = 0; i < n; ++i) hb->Wheel(Point(names.left + 40, names.top + middle), -WHEEL_STEP);
    Pump();
    EXPECT_EQ(list.FontAt(199), n - 1);
    m.Close();
    StBase::gscene = before;
}

TEST(FontListRows, OnlyTheShownRowsAreLaidOut)
{
    struct Case {
        int n, rowh, h;
        float t;
        int first, count;
    };
    const Case cases[] = {
        {3, 20, 200, 0.0f, 0, 3},      // all fit: no scrolling
        {3, 20, 200, 1.0f, 0, 3},
        {500, 20, 200, 0.0f, 0, 10},
        {500, 20, 200, 1.0f, 490, 10}, // the last ten
        {500, 20, 210, 0.5f, 244, 12}, // travel 9790, shift 4895: rows 244..255 show
        {0, 20, 200, 0.5f, 0, 0},
    };
    for (const Case& c : cases) {
        int first, count;
        MenuButton::VisibleFonts(c.n, c.rowh, c.h, c.t, first, count);
        EXPECT_EQ(first, c.first) << c.n << " " << c.t;
        EXPECT_EQ(count, c.count) << c.n << " " << c.t;
    }
}

} // namespace

namespace {

class MenuRenderTest : public MenuTest {};

// The darkest pixel of a row of a popup's frame between x0 and x1.
int Darkest(const PixelBuffer& f, int y, int x0, int x1)
{
    int d = 255;
    for (int x = x0; x < x1; ++x) d = std::min(d, int(f.At(x, y) & 0xFF));
    return d;
}

TEST_F(MenuRenderTest, IconsShortcutsToggleAndSlider)
{
    SMenu m;
    m.AddText(1, "New#Ctrl+N", "page.png");
    m.AddText(2, "Open...#Ctrl+O", "folder.png");
    m.Separator();
    m.AddText(3, "Lock proportions", "lock.png", MenuButton::kToggle);
    m.AddText(4, "Paste#Ctrl+V", "page_paste.png", MenuButton::kDisabled);
    m.AddText(-1, "Size", nullptr, MenuButton::kCaption);
    m.AddSlider(5, "Width 100%");
    m.Create(owner.get(), &btn);
    Pump();
    // Hover the second row.
    const Rect r2 = m.items[1]->GetWindowRect();
    hb->MoveMouse(Point(r2.left + 60, r2.top + 10));
    Pump();
    m.SetSPos(5, 60);
    Pump();
    const PixelBuffer* f = ws->Frame(m.Handle());
    ASSERT_NE(f, nullptr);
    Keep(FrameOf(m), "menu");
    EXPECT_EQ(m.mszx, 270);
    // Row tops: 5, 25, separator at 45 + 5, 55, 75, 95, label 115, slider 135 + 3.
    const int sep = 50, hot = 25, disabled = 75, normal = 5, slider = 138;
    // The disabled row shows the menu's background, not a plain fill.
    EXPECT_NEAR(int(f->At(150, disabled + 2) & 0xFF), int(f->At(150, disabled - 1) & 0xFF), 3);
    EXPECT_NE(f->At(150, disabled + 2) & 0xFFFFFF, 0xFFFFFFu);
    // The hovered row's highlight runs from x 25 to width - 10, #86B4CA at its top (framed,
    // darker by 50) fading to white below.
    EXPECT_EQ(f->At(40, hot) & 0xFFFFFF, 0x86B4CAu - 0x323232u);
    EXPECT_EQ(f->At(40, hot + 1) & 0xFFFFFF, 0x8CB7CCu);
    EXPECT_GT(f->At(15, hot + 1) & 0xFF, 0xF0u);   // left of the highlight: the menu
    EXPECT_GT(f->At(40, hot + 18) & 0xFF, 0xF0u);
    // The separator is strongest in the middle and fades out at both ends.
    EXPECT_LT(f->At(135, sep) & 0xFF, f->At(5, sep) & 0xFF);
    EXPECT_LT(f->At(135, sep) & 0xFF, f->At(265, sep) & 0xFF);
    // Labels are black, shortcuts blue on the right, the disabled row faded.
    EXPECT_LT(Darkest(*f, normal + 10, 30, 80), 60);
    EXPECT_GT(Darkest(*f, disabled + 10, 30, 80), Darkest(*f, normal + 10, 30, 80) + 40);
    bool blue = false;
    for (int x = 200; x < 255; ++x) {
        const uint32_t p = f->At(x, normal + 10);
        blue = blue || ((p & 0xFF) > ((p >> 16) & 0xFF) + 30);
    }
    EXPECT_TRUE(blue);
    // The slider's knob at position 60: its frame at client x 30 + 60.
    EXPECT_LT(f->At(30 + 60, slider + 10) & 0xFF, f->At(30 + 80, slider + 10) & 0xFF);
    // The icon of the first row at (7, 2).
    EXPECT_NE(f->At(14, normal + 10) & 0xFFFFFF, f->At(14, normal + 1) & 0xFFFFFF);
    m.Close();
}

} // namespace

namespace {

// A press anywhere outside an open menu closes it (and still reaches what it hit), except on
// the button the menu hangs from, whose owner decides.
TEST_F(MenuTest, APressOutsideClosesTheMenuButNotOnItsButton)
{
    struct Case {
        const char* what;
        Point client;  // in the owner
        int stays;
    };
    const Case cases[] = {
        {"the owner's empty area", Point(300, 250), 0},
        {"the menu's own button", Point(20, 20), 1},
    };
    for (const Case& c : cases) {
        SMenu m;
        m.AddText(1, "A");
        ASSERT_EQ(m.Create(owner.get(), &btn), 1);
        Pump();
        owner->heard.clear();
        Press(c.client.x, c.client.y);
        Release(c.client.x, c.client.y);
        EXPECT_EQ(m.open, c.stays) << c.what;
        EXPECT_EQ(owner->Count(WMU_MENUCLOSED), c.stays ? 0u : 1u) << c.what;
        m.Close();
        Pump();
    }
}

class MenuKeysTest : public MenuTest {
protected:
    // Open, Save (disabled), a separator, a caption, Lock (a toggle), Close.
    void Open()
    {
        m.AddText(11, "Open");
        m.AddText(12, "Save", nullptr, MenuButton::kDisabled);
        m.Separator();
        m.AddText(-1, "Options", nullptr, MenuButton::kCaption);
        m.AddText(13, "Lock", nullptr, MenuButton::kToggle);
        m.AddText(14, "Close");
        ASSERT_EQ(m.Create(owner.get(), &btn), 1);
        Pump();
        ASSERT_EQ(Wnd::GetFocus(), &m);
        owner->heard.clear();
    }
    void Key(unsigned vkey)
    {
        hb->KeyDown(vkey);
        hb->KeyUp(vkey);
        Pump();
    }
    std::vector<WParam> Chosen() const
    {
        std::vector<WParam> ids;
        for (const Heard& h : owner->Of(WMU_MENUCMD)) ids.push_back(h.w);
        return ids;
    }
    SMenu m;
};

TEST_F(MenuKeysTest, UpAndDownSkipWhatCannotBeChosenAndEnterChooses)
{
    struct Case {
        std::vector<unsigned> keys;  // before Enter
        WParam chosen;
        int stays;
    };
    const Case cases[] = {
        {{VKEY_DOWN}, 11, 0},
        {{VKEY_DOWN, VKEY_DOWN}, 13, 1},  // past the disabled row, the separator and the caption
        {{VKEY_DOWN, VKEY_DOWN, VKEY_DOWN}, 14, 0},
        {{VKEY_DOWN, VKEY_DOWN, VKEY_DOWN, VKEY_DOWN}, 11, 0},  // round to the top
        {{VKEY_UP}, 14, 0},
        {{VKEY_UP, VKEY_UP}, 13, 1},
    };
    for (const Case& c : cases) {
        Open();
        for (unsigned k : c.keys) Key(k);
        EXPECT_EQ(m.items[size_t(m.hot)]->forced, 1) << "the highlighted row is drawn hot";
        Key(VKEY_RETURN);
        EXPECT_EQ(Chosen(), std::vector<WParam>{c.chosen});
        EXPECT_EQ(m.open, c.stays);
        m.Close();
        Pump();
    }
}

TEST_F(MenuKeysTest, EnterWithoutAHighlightChoosesNothingAndEscapeCloses)
{
    Open();
    Key(VKEY_RETURN);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(m.open, 1);
    Key(VKEY_ESCAPE);
    EXPECT_EQ(m.open, 0);
    EXPECT_TRUE(Chosen().empty());
    EXPECT_EQ(owner->Count(WMU_MENUCLOSED), 1u);
}

TEST_F(MenuKeysTest, ThePointerTakesTheHighlightFromTheKeyboard)
{
    Open();
    Key(VKEY_DOWN);
    ASSERT_EQ(m.hot, 0);
    const Rect close = m.items[5]->GetWindowRect();
    hb->MoveMouse(Point(close.left + 40, (close.top + close.bottom) / 2));
    Pump();
    EXPECT_EQ(m.hot, 5);
    EXPECT_EQ(m.items[0]->forced, -1);
    Key(VKEY_RETURN);
    EXPECT_EQ(Chosen(), std::vector<WParam>{14});
}

TEST_F(MenuKeysTest, LeftAndRightAskTheOwnerForTheNeighbouringMenu)
{
    Open();
    Key(VKEY_RIGHT);
    Key(VKEY_LEFT);
    const std::vector<Heard> steps = owner->Of(WMU_MENUSTEP);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(int(steps[0].w), 1);
    EXPECT_EQ(int(steps[1].w), -1);
    EXPECT_EQ(steps[0].l, reinterpret_cast<LParam>(&m));
    EXPECT_EQ(m.open, 1);
}

}  // namespace
