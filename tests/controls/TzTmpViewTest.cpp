#include "CtrlFixture.h"
#include "scene/ShapeFixture.h"

#include "controls/TzTmpView.h"
#include "controls/ViewScroll.h"
#include "platform/MessageBox.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"
#include "support/EnvVar.h"
#include "support/TempDir.h"

namespace {

// A template known by its canvas width, holding a red square in the middle of its canvas
// (wrapped in a group of its own when grouped).
std::unique_ptr<TmpScene> Template(int w, int h, bool grouped = false)
{
    auto s = std::make_unique<TmpScene>();
    s->fixed = 1;
    s->SetCanvas(w, h, s->Dpi());
    PqGroup* into = grouped ? static_cast<PqGroup*>(s->CreateObj(PQO_GROUP)) : s.get();
    into->objs.push_back(ShapeAt(Rect(-w / 4, -h / 4, w / 4, h / 4)));
    s->Measure();
    return s;
}

void Save(const std::string& code, OwnedList<TmpScene> scenes)
{
    TemplateFile f;
    f.path = TemplateFile::CodeName(code);
    f.scenes = std::move(scenes);
    ASSERT_TRUE(f.Save());
}

// The templates, in order, as the collection of code.
template <class... Scenes>
void Save(const std::string& code, std::unique_ptr<Scenes>... scenes)
{
    OwnedList<TmpScene> list;
    (list.push_back(std::move(scenes)), ...);
    Save(code, std::move(list));
}

// The widths of a collection on disk, in order.
std::string WidthsOnDisk(const std::string& code)
{
    TemplateFile f;
    EXPECT_TRUE(f.Load(TemplateFile::CodeName(code)));
    std::string s;
    for (const TmpScene* t : f.scenes) s += (s.empty() ? "" : " ") + std::to_string(t->Width());
    return s;
}

} // namespace

class TzTmpViewTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        SetMessagePresenter([this](const std::string& text, int) {
            messages.push_back(text);
            return IdOk;
        });
        doc = std::make_unique<PqScene>();
        StBase::gscene = doc.get();
        ASSERT_TRUE(bg.Create(400, 300, 0x00406080u));
        ASSERT_EQ(scr.Create(owner.get(), Rect(380, 0, 400, 300), 1370, 1), 1);
        view.SetScroll(&scr);
        view.SetBgImage(&bg, Point(0, 0));
        ASSERT_EQ(view.Create(owner.get(), Rect(0, 0, 380, 300), 1369), 1);
        Pump();
    }
    void TearDown() override
    {
        StBase::gscene = nullptr;
        view.Destroy();
        scr.Destroy();
        SetMessagePresenter(nullptr);
        CtrlTest::TearDown();
    }
    // Nine 100 x 100 templates, widths 100..108 telling them apart.
    void SaveSquares(const std::string& code, int n)
    {
        OwnedList<TmpScene> v;
        for (int i = 0; i < n; ++i) v.push_back(Template(100 + i, 100));
        Save(code, std::move(v));
    }
    Point Centre(int i) const { return view.ViewRect(i).CenterPoint(); }
    // The chosen template becomes the document, as the main window makes it.
    int Open()
    {
        PqSceneHolder chosen;
        if (!view.OpenSelected(chosen)) return 0;
        doc->Replace(chosen);
        return 1;
    }

    TempDir user{"quillane-tmpview"};
    EnvVar userEnv{"XDG_DATA_HOME", user.path()};
    std::unique_ptr<PqScene> doc;
    SImage bg;
    ViewScroll scr;
    TzTmpView view;
    std::vector<std::string> messages;
};

TEST_F(TzTmpViewTest, BlocksBecomeViewRectanglesInsideTheMarginAndGap)
{
    SaveSquares("sq", 9);
    ASSERT_TRUE(view.Load("sq", 2));
    EXPECT_EQ(view.columns, 9);
    EXPECT_FLOAT_EQ(view.cell, (380.0f - 20.0f) / 9.0f);  // 40 pixels
    for (int i = 0; i < 9; ++i) {
        const TmpScene* t = view.templates.scenes[size_t(i)];
        EXPECT_EQ(t->crect, Rect((i % 3) * 3, (i / 3) * 3, (i % 3) * 3 + 3, (i / 3) * 3 + 3)) << i;
    }
    // Block (3, 0)-(6, 3) of 40-pixel cells: 3·40 + 10 + 5 = 135 to 6·40 + 10 − 5 = 245.
    EXPECT_EQ(view.ViewRect(1), Rect(135, 15, 245, 125));
    // Nine rows of 40 pixels and the top margin: 370 − 300 pixels to scroll.
    EXPECT_EQ(scr.min, -70);
    EXPECT_EQ(scr.max, 0);
    EXPECT_EQ(scr.pos, 0);
    EXPECT_EQ(scr.enabled, 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TzTmpViewTest, AFewTemplatesLeaveNothingToScrollAndAnEmptyCollectionResetsTheWall)
{
    SaveSquares("two", 2);
    ASSERT_TRUE(view.Load("two", 4));
    EXPECT_EQ(scr.min, scr.max);
    EXPECT_EQ(scr.enabled, 0);
    SaveSquares("many", 20);
    ASSERT_TRUE(view.Load("many", 2));
    EXPECT_LT(scr.min, 0);
    Move(Centre(0).x, Centre(0).y);
    EXPECT_EQ(view.hovered, 0);
    // A category without a file: nothing to show, nothing hovered, nothing to scroll.
    EXPECT_FALSE(view.Load("none", -1));
    EXPECT_EQ(view.templates.Count(), 0);
    EXPECT_EQ(view.hovered, -1);
    EXPECT_EQ(scr.min, 0);
    EXPECT_EQ(scr.max, 0);
    EXPECT_EQ(scr.enabled, 0);
    EXPECT_EQ(view.mode, 2) << "the last mode stays";
}

TEST_F(TzTmpViewTest, ATemplateWithoutACanvasSideGetsNoBlock)
{
    // A canvas that follows its objects has no side while it holds none.
    auto empty = std::make_unique<TmpScene>();
    empty->Measure();
    Save("flat", std::move(empty), Template(200, 100));
    ASSERT_TRUE(view.Load("flat", 3));
    ASSERT_EQ(view.templates.Count(), 2);
    EXPECT_TRUE(view.templates.scenes[0]->crect.IsRectEmpty());
    EXPECT_TRUE(view.ViewRect(0).IsRectEmpty());
    // The other one takes the first place: 4 x 1 in compact mode, grown by a free column.
    EXPECT_EQ(view.templates.scenes[1]->crect, Rect(0, 0, 5, 1));
    Pump();
    EXPECT_EQ(view.HitTest(Point(15, 15)), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TzTmpViewTest, ThumbnailsShowTheTemplateAndAreRenderedOncePerSize)
{
    SaveSquares("sq", 9);
    ASSERT_TRUE(view.Load("sq", 2));
    view.RedrawNow();
    Pump();
    const int first = view.RenderCount();
    // Two bands are visible: six thumbnails (the third band starts below the view at 250).
    EXPECT_EQ(first, 9);
    const Point c = Centre(4);
    EXPECT_EQ(PixelAt(c.x, c.y), 0xFF0000u) << "the red square in the middle of the thumbnail";
    // The corner of a block shows the background under the light gradient, not the square.
    const Rect r = view.ViewRect(4);
    const uint32_t corner = PixelAt(r.left + 3, r.top + 3);
    EXPECT_NE(corner, 0xFF0000u);
    EXPECT_NE(corner, 0x406080u);
    // Hovering and scrolling composite the kept pictures.
    Move(c.x, c.y);
    EXPECT_EQ(view.hovered, 4);
    scr.SetPos(-40);
    view.RedrawNow();
    Pump();
    EXPECT_EQ(view.RenderCount(), first);
    EXPECT_EQ(PixelAt(c.x, c.y - 40), 0xFF0000u);
    // Another size renders again.
    view.Move(Rect(0, 0, 300, 300));
    view.Arrange(-1);
    Pump();
    EXPECT_GT(view.RenderCount(), first);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TzTmpViewTest, TheHoveredTemplateIsFramedMoreStrongly)
{
    SaveSquares("sq", 2);
    ASSERT_TRUE(view.Load("sq", 2));
    Pump();
    const Rect r0 = view.ViewRect(0);
    const uint32_t before = PixelAt(r0.left, r0.top + 20);
    Move(r0.left + 10, r0.top + 10);
    const uint32_t after = PixelAt(r0.left, r0.top + 20);
    EXPECT_LT(after & 0xFF, before & 0xFF) << "the outer frame darkens more";
    Move(390, 290);  // over the scroll bar: the view's hover ends
    EXPECT_EQ(view.hovered, -1);
    EXPECT_EQ(PixelAt(r0.left, r0.top + 20), before);
}

TEST_F(TzTmpViewTest, OpeningTakesTheTemplateUnderThePressNotAStaleHover)
{
    SaveSquares("sq", 20);
    ASSERT_TRUE(view.Load("sq", 2));
    Pump();
    const Point c = Centre(0);
    Move(c.x, c.y);
    ASSERT_EQ(view.hovered, 0);
    // The wall scrolls under a still mouse, as a wheel turn does: the press lands on the
    // template that is there now.
    scr.SetPos(-120);
    view.RedrawNow();
    Pump();
    const int under = view.HitTest(c);
    ASSERT_EQ(under, 3);
    Press(c.x, c.y);
    Release(c.x, c.y);
    EXPECT_EQ(Open(), 1);
    EXPECT_EQ(doc->Width(), 103);
    EXPECT_EQ(doc->type, PQO_SCENE);
    // The press is used once; a press between thumbnails opens nothing.
    EXPECT_EQ(Open(), 0);
    Press(2, 2);
    EXPECT_EQ(Open(), 0);
    view.chosen = 99;
    EXPECT_EQ(Open(), 0);
    EXPECT_TRUE(reports.empty());
}

TEST_F(TzTmpViewTest, AnOpenedTemplateLosesItsLoneGroupsAndIsCentred)
{
    auto loose = std::make_unique<TmpScene>();  // a canvas that follows its objects, off the origin
    loose->objs.push_back(ShapeAt(Rect(100, 40, 140, 60)));
    loose->objs.push_back(ShapeAt(Rect(160, 40, 180, 60)));
    loose->Measure();
    Save("g", Template(200, 100, true), std::move(loose));
    ASSERT_TRUE(view.Load("g", 3));
    Pump();
    Press(Centre(0).x, Centre(0).y);
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(doc->GetCount(), 1);
    EXPECT_EQ(doc->objs[0]->type, PQO_SHAPE) << "a group of one object is only its object";
    EXPECT_EQ(doc->Width(), 200);
    Press(Centre(1).x, Centre(1).y);
    ASSERT_EQ(Open(), 1);
    ASSERT_EQ(doc->GetCount(), 2);
    doc->Update();
    const Rect r = doc->GetCanvasRect(1.0f);
    EXPECT_LE(std::abs(r.left + r.right), 1);
    EXPECT_LE(std::abs(r.top + r.bottom), 1);
    EXPECT_NEAR(r.Width(), 80, 2);  // the bounds hold a pixel of edge coverage each side
    EXPECT_TRUE(reports.empty());
}

TEST_F(TzTmpViewTest, ATemplateExportsTheSamePixelsAtEveryInterfaceScale)
{
    // The square fills half the fixed page: any growth of the objects alone would show.
    Save("s", Template(200, 120));
    ASSERT_TRUE(view.Load("s", 3));
    Pump();
    auto exported = [&](float scale) {
        UiEnv::SetScale(scale);
        Press(Centre(0).x, Centre(0).y);
        EXPECT_EQ(Open(), 1) << scale;
        UiEnv::SetScale(1.0f);
        SImage img;
        const Rect r = doc->GetExportRect(1.0f);
        EXPECT_EQ(r.Width(), 200) << scale;
        EXPECT_TRUE(img.Create(r.Width(), r.Height()));
        EXPECT_EQ(doc->ExportRender(img, Point(-r.left, -r.top)), 0);
        return std::vector<uint32_t>(img.buf, img.buf + size_t(img.w) * size_t(img.h));
    };
    const std::vector<uint32_t> at1 = exported(1.0f), at144 = exported(1.44f);
    ASSERT_FALSE(at1.empty());
    EXPECT_TRUE(at1 == at144);
    // The page's edges stay clear of the square at every scale.
    EXPECT_EQ(at144[0], at1[0]);
    EXPECT_NE(at144[size_t(60) * 200 + 100], at144[0]);
}

TEST_F(TzTmpViewTest, MovingTemplatesReordersTheCollectionAndTheWall)
{
    Save("a", Template(100, 100), Template(101, 100), Template(300, 100));
    Save("b", Template(500, 100));
    ASSERT_TRUE(view.Load("a", 2));
    EXPECT_TRUE(view.MoveItem(2, TemplateFile::kFirst));
    EXPECT_EQ(WidthsOnDisk("a"), "300 100 101");
    EXPECT_EQ(view.templates.scenes[0]->crect, Rect(0, 0, 4, 2)) << "arranged again: the wide one leads";
    EXPECT_TRUE(view.MoveItem(7, TemplateFile::kFirst));
    EXPECT_TRUE(view.MoveItem(-1, TemplateFile::kLast));
    EXPECT_EQ(WidthsOnDisk("a"), "300 100 101");
    EXPECT_TRUE(view.MoveItem(1, TemplateFile::kUnmark));
    EXPECT_EQ(view.templates.scenes[1]->marked, 0);
    EXPECT_TRUE(view.MoveItemToFile(0, "b"));
    EXPECT_EQ(WidthsOnDisk("a"), "100 101");
    EXPECT_EQ(WidthsOnDisk("b"), "300 500");
    EXPECT_EQ(view.templates.Count(), 2);
    EXPECT_EQ(view.templates.scenes[0]->crect, Rect(0, 0, 3, 3));
    EXPECT_TRUE(view.MoveItemToFile(5, "b"));
    EXPECT_EQ(WidthsOnDisk("b"), "300 500");
    view.RedrawNow();
    Pump();
    EXPECT_TRUE(reports.empty());
}

TEST_F(TzTmpViewTest, WithoutAScrollBarNothingIsLaidOutOrDrawn)
{
    TzTmpView bare;
    bare.SetBgImage(&bg, Point());
    ASSERT_EQ(bare.Create(owner.get(), Rect(0, 0, 100, 100), 1), 1);
    SaveSquares("sq", 3);
    ASSERT_TRUE(bare.Load("sq", 2));
    EXPECT_EQ(reports.size(), 1u) << "the missing bar is reported once";
    Pump();
    EXPECT_EQ(reports.size(), 1u) << "drawing without it draws nothing and reports nothing";
    EXPECT_EQ(bare.HitTest(Point(20, 20)), -1);
}
