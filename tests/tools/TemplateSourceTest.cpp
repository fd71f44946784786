#include "TemplateLibsTest.h"

#include "imaging/SImage.h"
#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "scene/PqText.h"
#include "scene/TemplateFile.h"
#include "scene/TextLayout.h"

#include <cmath>

namespace {

using TemplateSource = TemplateLibsTest;

// Device bounds with every effect, in canvas pixels from the top left.
Rect CanvasBounds(TmpScene& t, PqObj& o)
{
    const Rect c = t.GetCanvasRect(1.0f);
    const Mat4 m = Mat4::Translate(float(-c.left), float(-c.top));
    o.Invalidate();
    o.Update(m, m, m);
    return o.GetRect(1);
}

// Bounds of the object's outline alone: a copy without its effects.
Rect BareBounds(TmpScene& t, const PqObj& o)
{
    std::unique_ptr<PqShape> bare;
    if (dynamic_cast<const PqText*>(&o)) bare = std::make_unique<PqText>();
    else bare = std::make_unique<PqShape>();
    o.CopyTo(bare.get());
    bare->stroke.enable = bare->outshad.enable = bare->outglow.enable = 0;
    return CanvasBounds(t, *bare);
}

constexpr int kSlack = 2;  // antialiased edges and the rounding of the fitted size

void ExpectNear(const Rect& r, int l, int t, int rr, int b)
{
    EXPECT_NEAR(r.left, l, kSlack);
    EXPECT_NEAR(r.top, t, kSlack);
    EXPECT_NEAR(r.right, rr, kSlack);
    EXPECT_NEAR(r.bottom, b, kSlack);
}

} // namespace

TEST_F(TemplateSource, ObjectsFillOrFitTheirRectangles)
{
    ASSERT_EQ(Read("# a comment\n"
                   "template 600 300 background #102030\n"
                   "shape shield at 20 30 180 270 style Gold fill #FF0000\n"
                   "text \"Company Name\" font \"Lato Bold\" at 200 100 590 140 align left stroke #000000 3\n"
                   "text \"Tag\" font \"Lato Regular\" at 200 180 580 210\n"
                   "template 400 400 background none\n"
                   "shape badge-star at 100 50 300 250 gradient #FFFFFF #000000\n"),
              "");
    ASSERT_EQ(read.size(), 2u);
    TmpScene& t = *read[0];
    EXPECT_EQ(t.fixed, 1);
    EXPECT_EQ(t.Width(), 600);
    EXPECT_EQ(t.Height(), 300);
    EXPECT_EQ(t.transparent, 0);
    EXPECT_EQ(RgbFromHsl(t.bgcolor), 0x102030u);
    ASSERT_EQ(t.GetCount(), 3);

    // The shape is stretched to its rectangle; the style came first, the fill after it wins.
    auto* shield = dynamic_cast<PqShape*>(t.objs[0]);
    ASSERT_TRUE(shield);
    ExpectNear(CanvasBounds(t, *shield), 20, 30, 180, 270);
    EXPECT_EQ(shield->emboss.enable, 1);
    EXPECT_EQ(shield->grad.fill, FiGradient::kSolid);
    EXPECT_EQ(RgbFromHsl(shield->grad.color), 0xFF0000u);

    // A text keeps its proportions: it fills the height of the wide rectangle from its left
    // edge, or sits in the middle when not aligned. Its stroke is as wide as asked.
    auto* name = dynamic_cast<PqText*>(t.objs[1]);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text, "Company Name");
    EXPECT_EQ(name->font, "Lato Bold");
    const Rect nb = BareBounds(t, *name);
    EXPECT_NEAR(nb.left, 200, kSlack);
    EXPECT_NEAR(nb.top, 100, kSlack);
    EXPECT_NEAR(nb.bottom, 140, kSlack);
    EXPECT_LT(nb.right, 560);
    const Rect stroked = CanvasBounds(t, *name);
    EXPECT_NEAR(nb.left - stroked.left, 3, 1);
    EXPECT_NEAR(stroked.bottom - nb.bottom, 3, 1);
    const Rect tag = BareBounds(t, *t.objs[2]);
    EXPECT_NEAR(tag.left + tag.right, 200 + 580, kSlack);
    EXPECT_NEAR(tag.top, 180, kSlack);

    // A group item moves with all its parts; the background may be transparent.
    TmpScene& t2 = *read[1];
    EXPECT_EQ(t2.transparent, 1);
    ASSERT_EQ(t2.GetCount(), 1);
    ExpectNear(CanvasBounds(t2, *t2.objs[0]), 100, 50, 300, 250);
    EXPECT_TRUE(messages.empty());
}

TEST_F(TemplateSource, RotationTurnsAboutTheRectangleOrAGivenPoint)
{
    ASSERT_EQ(Read("template 400 400\n"
                   "shape square at 100 180 300 220 fill #000000 rotate 90\n"
                   "shape square at 180 20 220 120 fill #000000 rotate 180 around 200 200\n"),
              "");
    TmpScene& t = *read[0];
    ExpectNear(CanvasBounds(t, *t.objs[0]), 180, 100, 220, 300);
    ExpectNear(CanvasBounds(t, *t.objs[1]), 180, 280, 220, 380);
}

TEST_F(TemplateSource, MistakesNameTheirLine)
{
    const struct {
        const char* text;
        const char* problem;
    } bad[] = {
        {"shape circle at 0 0 10 10\n", "line 1: an object before the first template"},
        {"template 600 300\nshape nosuchshape at 0 0 10 10\n", "line 2: unknown shape 'nosuchshape'"},
        {"template 600 300\n\nshape circle at 0 0 10 10 style Plaid\n", "line 3: unknown style 'Plaid'"},
        {"template 600 300\ntext \"Hi\" font \"Comic Nope\" at 0 0 10 10\n", "line 2: unknown font 'Comic Nope'"},
        {"template 600 300\ntext \"Hi\" at 0 0 10 10\n", "line 2: expected 'font \"FACE\"' after the text"},
        {"template wide 300\n", "line 1: bad canvas width 'wide'"},
        {"template 600 0\n", "line 1: canvas height '0' out of range"},
        {"template 600 300\nshape circle at 0 0 10\n", "line 2: missing rectangle bottom"},
        {"template 600 300\nshape circle at 0 0 1e9 10\n", "line 2: rectangle right '1e9' out of range"},
        {"template 600 300\nshape circle at 0 0 10 nan\n", "line 2: bad rectangle bottom 'nan'"},
        {"template 600 300\nshape circle at 10 0 10 10\n", "line 2: an empty rectangle"},
        {"template 600 300\nshape circle 0 0 10 10\n", "line 2: expected 'at X0 Y0 X1 Y1' after the name"},
        {"template 600 300\nshape circle at 0 0 10 10 fill red\n", "line 2: bad colour 'red' (expected #RRGGBB)"},
        {"template 600 300\nshape circle at 0 0 10 10 fill #12345G\n", "line 2: bad colour '#12345G' (expected #RRGGBB)"},
        {"template 600 300\nshape circle at 0 0 10 10 stroke #000000\n", "line 2: missing stroke width"},
        {"template 600 300\nshape circle at 0 0 10 10 sparkle\n", "line 2: unknown setting 'sparkle'"},
        {"template 600 300\ntext \"Hi\" font \"Lato Bold\" at 0 0 10 10 gradient #FF0000 #0000FF fill #FFFFFF\n",
         "line 2: the fill is set twice"},
        {"template 600 300\nshape circle at 0 0 10 10 stroke #000000 2 stroke #FFFFFF 1\n", "line 2: the stroke is set twice"},
        {"template 600 300\ntext \"Hi font Lato at 0 0 10 10\n", "line 2: a quote without its end"},
        {"template 600 300\ntext \"Hi\" font \"Lato Bold\" at 0 0 10 10 warp twist\n", "line 2: unknown warp 'twist'"},
        {"template 600 300\ntext \"\" font \"Lato Bold\" at 0 0 10 10\n", "line 2: an empty text"},
        {"template 600 300\ntext \"Hi\" font \"Lato Bold\" at 0 0 10 10 spacing wide\n", "line 2: bad spacing 'wide'"},
        {"template 600 300\ntext \"Hi\" font \"Lato Bold\" at 0 0 10 10 warp circle-inside 400\n", "line 2: warp arc '400' out of range"},
        {"template 600 300\ntext \"Hi\" font \"Lato Bold\" ring 300 150 100 warp arch\n", "line 2: 'ring' needs a circle warp"},
        {"template 600 300\ntext \"H\" font \"Lato Bold\" ring 300 150 100 warp circle-inside\n", "line 2: a text too short for a ring"},
        {"template 600 300 background\n", "line 1: missing colour"},
        {"circle\n", "line 1: unknown line 'circle'"},
        {"# nothing\n", "no templates"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.text);
        OwnedList<TmpScene> out;
        EXPECT_EQ(ReadTemplateSource(c.text, TemplateLibs{shapes.get(), styles.get()}, out), c.problem);
    }
}

// Letter-spacing is the text's own setting, not blanks: the spaced text is set wider at the
// same height, and the note keeps the rectangle asked for.
TEST_F(TemplateSource, SpacingWidensTheTextAtItsHeight)
{
    ASSERT_EQ(Read("template 600 300\n"
                   "text \"MONO\" font \"Lato Bold\" at 10 20 590 60 align left\n"
                   "text \"MONO\" font \"Lato Bold\" at 10 120 590 160 align left spacing 50\n"
                   "text \"MONO\" font \"Lato Bold\" at 10 220 590 260 align left spacing -5\n"),
              "");
    TmpScene& t = *read[0];
    const auto* spaced = dynamic_cast<PqText*>(t.objs[1]);
    ASSERT_TRUE(spaced);
    EXPECT_FLOAT_EQ(spaced->spacing, 0.5f);
    const Rect plain = BareBounds(t, *t.objs[0]), wide = BareBounds(t, *t.objs[1]), tight = BareBounds(t, *t.objs[2]);
    EXPECT_NEAR(wide.Height(), plain.Height(), kSlack);
    // Three gaps of half the font's height (the last letter's is trimmed off the box).
    EXPECT_GT(wide.Width(), plain.Width() + plain.Height());
    EXPECT_LT(tight.Width(), plain.Width());
    ASSERT_EQ(notes.size(), 1u);
    ASSERT_EQ(notes[0].objects.size(), 3u);
    EXPECT_EQ(notes[0].objects[1].line, 3);
    EXPECT_FLOAT_EQ(notes[0].objects[1].y0, 120);
    EXPECT_TRUE(notes[0].objects[1].item.empty());
}

// Ring text: the middle of the font's box runs round the given circle, over its top with
// circle-inside and under its bottom with circle-outside, across the arc asked for.
TEST_F(TemplateSource, RingTextRunsRoundItsCircle)
{
    ASSERT_EQ(Read("template 400 400\n"
                   "text \"ROUND THE TOP\" font \"Lato Bold\" ring 200 200 120 warp circle-inside 180\n"
                   "text \"UNDER IT\" font \"Lato Bold\" ring 200 200 120 warp circle-outside 90\n"),
              "");
    TmpScene& t = *read[0];
    const Rect top = BareBounds(t, *t.objs[0]), bottom = BareBounds(t, *t.objs[1]);
    // Centred on the circle: half a turn over the top spans its width, its ends at the middle.
    EXPECT_NEAR(top.left + top.right, 400, 6);
    EXPECT_LT(top.top, 200 - 120);
    EXPECT_GT(top.top, 200 - 120 - 40);
    EXPECT_NEAR(top.Width(), 240, 40);
    EXPECT_GT(top.bottom, 180);
    // A quarter turn under the bottom: narrower, below the centre, upright letters.
    EXPECT_NEAR(bottom.left + bottom.right, 400, 6);
    EXPECT_GT(bottom.top, 200 + 60);
    EXPECT_LT(bottom.bottom, 200 + 120 + 40);
    EXPECT_LT(bottom.Width(), 200);
    const auto* ring = dynamic_cast<PqText*>(t.objs[0]);
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->warp0, PQW_CIRCLE_INSIDE);
    EXPECT_EQ(ring->caret, 0);
    // The note holds where the text ended up.
    EXPECT_NEAR(notes[0].objects[0].y0, top.top, kSlack);
}

// A shape's note keeps its item and proportions, and whether another aspect is meant.
TEST_F(TemplateSource, ShapeNotesKeepTheItemsOwnAspect)
{
    ASSERT_EQ(Read("template 400 400\n"
                   "shape hexagon at 0 0 100 100\n"
                   "shape square at 0 200 400 210 stretch fill #000000\n"),
              "");
    ASSERT_EQ(notes[0].objects.size(), 2u);
    const ObjectNote& hex = notes[0].objects[0];
    EXPECT_EQ(hex.item, "hexagon");
    EXPECT_NEAR(hex.ownAspect, 2 / std::sqrt(3.0f), 0.02f);
    EXPECT_FALSE(hex.stretch);
    EXPECT_TRUE(notes[0].objects[1].stretch);
    EXPECT_NEAR(notes[0].objects[1].ownAspect, 1, 0.02f);
}

TEST_F(TemplateSource, MakeWritesACollectionOrReportsTheLine)
{
    TempDir work;
    WriteTestFile(work.file("good.txt"), "template 300 100\ntext \"Name\" font \"Roboto Regular\" at 10 10 290 90\n"
                                         "template 200 200\nshape heart at 10 10 190 190\n");
    WriteTestFile(work.file("bad.txt"), "template 300 100\nshape heart at 10 10 190 190 glow #FFFFFF\n");
    const std::string out = work.file("t.dat");
    ASSERT_EQ(RunTool({"templates", "make", out, work.file("good.txt"), dir->path(), SourceFile("data/fonts")}), 0);
    TemplateFile f;
    ASSERT_TRUE(f.Load(out));
    ASSERT_EQ(f.Count(), 2);
    EXPECT_FLOAT_EQ(f.scenes[0]->aspect, 3.0f);
    EXPECT_EQ(f.scenes[1]->marked, 1);

    std::string err;
    EXPECT_EQ(RunTool({"templates", "make", work.file("t2.dat"), work.file("bad.txt"), dir->path(), SourceFile("data/fonts")}, &err), 1);
    EXPECT_EQ(err, work.file("bad.txt") + ": line 2: missing glow size\n");
    EXPECT_EQ(RunTool({"templates", "render", out, "0", work.file("t.png"), SourceFile("data/fonts")}), 0);
    EXPECT_GT(ReadTestFile(work.file("t.png")).size(), 100u);
    // The font library file in place of the font folder: no text could be drawn.
    for (const char* n : {"0", "all"}) {
        SCOPED_TRACE(n);
        const std::string fonts = ProgramPath("data/stdfs.dat");
        EXPECT_EQ(RunTool({"templates", "render", out, n, work.file("nofonts.png"), fonts}, &err), 1);
        EXPECT_EQ(err, fonts + ": no font files in this folder\n");
        EXPECT_FALSE(FileExists(work.file("nofonts.png")));
    }
}

// The collections the build puts into the program folder: every category has its templates,
// each a fixed canvas with an editable name, drawn in fonts the program has, and nothing of
// it falls outside the canvas.
TEST_F(TemplateSource, EveryBuiltInCollectionLoadsAndDraws)
{
    for (const char* code : {"bst", "bsa", "ent", "ena", "3d", "clr", "mon", "min", "crt", "let", "emb"}) {
        SCOPED_TRACE(code);
        TemplateFile f;
        ASSERT_TRUE(f.Load(ProgramPath(TemplateFile::CodeName(code))));
        EXPECT_GE(f.Count(), 12);
        for (int i = 0; i < f.Count(); i++) {
            SCOPED_TRACE(i);
            TmpScene& t = *f.scenes[size_t(i)];
            EXPECT_EQ(t.fixed, 1);
            int texts = 0;
            const Rect canvas(0, 0, t.Width(), t.Height());
            for (PqObj* o : t.objs) {
                if (auto* text = dynamic_cast<PqText*>(o)) {
                    texts += !text->text.empty();
                    EXPECT_TRUE(FtLib::IsFontLoaded(text->font)) << text->font;
                }
                Rect inside;
                const Rect r = CanvasBounds(t, *o);
                inside.IntersectRect(r, canvas);
                EXPECT_TRUE(inside == r) << o->GetDisplayName() << " at " << r.left << "," << r.top << ","
                                         << r.right << "," << r.bottom;
            }
            EXPECT_GE(texts, 1);
            SImage img;
            ASSERT_EQ(RenderTemplate(t, img, true), 0);
            ASSERT_EQ(img.w, t.Width());
            ASSERT_EQ(img.h, t.Height());
            int inked = 0;
            for (int p = 0; p < img.w * img.h; p++) inked += (img.buf[p] >> 24) > 128;
            EXPECT_GT(inked, img.w * img.h / 100);
        }
    }
    EXPECT_TRUE(messages.empty());
}
