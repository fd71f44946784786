// A change to one effect of the selected shape, as each step of a style slider makes it,
// redraws that shape from the effect's layer on, starting from the mask and the image of the
// layers below it kept from the step before. What the canvas shows must be exactly what a
// render of the same document from scratch shows: when the effect grows or shrinks the
// shape's bounds, when the window cuts the shape, for a text as for a shape, and beside an
// unselected shape that overlaps it.
#include "CanvasFixture.h"
#include "scene/PqText.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kW = 360, kH = 300;

// Every effect on, so that each layer lies over the ones below it and under the ones above.
void AllEffects(PqShape& s)
{
    s.grad.fill = FiGradient::kLinear;
    s.grad.angle = 0.4f;
    s.glitter.enable = 1;
    s.inshad.enable = 1;
    s.inshad.distance = 4;
    s.inglow.enable = 1;
    s.stroke.enable = 1;
    s.stroke.size = 4;
    s.emboss.enable = 1;
    s.outglow.enable = 1;
    s.outglow.spread = 10;
    s.outshad.enable = 1;
    s.outshad.size = 2;
    s.outshad.distance = 5;
}

struct Kind {
    const char* what;
    std::function<PqShape*(PqScene&)> build;  // adds the objects, answers the one changed
    // The window cuts the shape: as its bounds change, so does what the window cuts of the
    // layers below, and a step may draw whole instead.
    bool cut = false;
};

PqShape* ShapeWithNeighbour(PqScene& d, const Rect& r, float blur)
{
    // The unselected one lies under the changed one and overlaps its shadow.
    PqShape* other = d.objs.push_back(ShapeAt(Rect(r.left + 40, r.top + 30, r.right + 40, r.bottom + 50), Vec3(80, 200, 100)));
    other->outshad.enable = 1;
    PqShape* s = d.objs.push_back(ShapeAt(r, Vec3(20, 220, 120)));
    AllEffects(*s);
    s->blur = blur;
    return s;
}

std::vector<Kind> Kinds()
{
    return {
        {"shape beside an unselected one", [](PqScene& d) { return ShapeWithNeighbour(d, Rect(40, 40, 140, 120), 0); }},
        {"blurred shape", [](PqScene& d) { return ShapeWithNeighbour(d, Rect(60, 30, 150, 110), 2); }},
        {"shape cut by the window's left edge",
         [](PqScene& d) { return ShapeWithNeighbour(d, Rect(-140, 20, -20, 110), 1); }, true},
        // A backdrop past the image's edges holds the window of the shape to the image, so
        // that only how much of the mask the effect reads changes with its size.
        {"blurred shape cut by the window's edge over a backdrop", [](PqScene& d) {
             d.objs.push_back(ShapeAt(Rect(-200, -200, kW, kH), Vec3(120, 100, 200)));
             return ShapeWithNeighbour(d, Rect(-120, 60, 0, 150), 2);
         }},
        {"text", [](PqScene& d) {
             PqText* t = static_cast<PqText*>(d.CreateObj(PQO_TEXT));
             t->font = "Poppins Regular";
             t->text = "Slide";
             t->matrix = Mat4::Translate(40, 20) * Mat4::Scale(70);
             AllEffects(*t);
             return static_cast<PqShape*>(t);
         }},
    };
}

struct Step {
    const char* path;
    intptr_t value;
    int from;    // the first layer this step draws
    bool keeps;  // whether the parts below the effect stay for the next step
};

Vec3 gShadowColor(160, 240, 60), gGlowColor(40, 240, 200);

constexpr int F = PQL_FILL;

// Each run is a drag on one row: its first step draws whole, the next ones from the row's
// layer on, the bounds growing and shrinking.
const std::vector<std::vector<Step>> kRuns = {
    {{"styles.outshad.size", 12, F, true}, {"styles.outshad.size", 60, PQL_OUTSHAD, true},
     {"styles.outshad.size", 5, PQL_OUTSHAD, true}},
    {{"styles.outshad.distance", 12, F, true}, {"styles.outshad.distance", 40, PQL_OUTSHAD, true},
     {"styles.outshad.distance", 0, PQL_OUTSHAD, true}},
    {{"styles.outshad.opacity", 90, F, true},
     {"styles.outshad.color", reinterpret_cast<intptr_t>(&gShadowColor), PQL_OUTSHAD, true}},
    {{"styles.glitter.opacity", 20, F, true}, {"styles.glitter.opacity", 80, PQL_GLOSS, true}},
    {{"styles.stroke.size", 10, F, true}, {"styles.stroke.size", 40, PQL_STROKE, true},
     {"styles.stroke.size", 2, PQL_STROKE, true}},
    {{"styles.outglow.size", 20, F, true}, {"styles.outglow.size", 60, PQL_OUTGLOW, true},
     {"styles.outglow.color", reinterpret_cast<intptr_t>(&gGlowColor), PQL_OUTGLOW, true}},
    {{"styles.emboss.depth", 200, F, true}, {"styles.emboss.size", 8, PQL_EMBOSS, true},
     {"styles.emboss.angle", 200, PQL_EMBOSS, true}},
    {{"styles.inshad.size", 16, F, true}, {"styles.inshad.distance", 12, PQL_INSHAD, true}},
    {{"styles.inglow.size", 24, F, true}, {"styles.inglow.size", 4, PQL_INGLOW, true}},
    {{"styles.reflect.enable", 1, F, true}, {"styles.reflect.pos", 40, PQL_REFLECT, true}},
    // From one row to another: a layer below the one kept draws whole, then runs on; one above
    // it draws whole too, as what lies below it was not kept.
    {{"styles.outshad.size", 20, F, true}, {"styles.outglow.size", 30, F, true},
     {"styles.outglow.size", 34, PQL_OUTGLOW, true}, {"styles.outshad.size", 24, F, true},
     {"styles.outshad.size", 28, PQL_OUTSHAD, true}},
    // The fill changes what every layer is drawn from.
    {{"styles.outshad.size", 20, F, true}, {"styles.gradient.angle", 90, F, false},
     {"styles.outshad.size", 24, F, true}},
};

class LayerRedrawTest : public CanvasTest {
protected:
    void TearDown() override
    {
        live.reset();
        fresh.reset();
        CanvasTest::TearDown();
    }

    static SImage Draw(PqScene& doc) { return DrawCanvas(doc, kW, kH); }
    static PqShape* Start(PqScene& doc, const Kind& kind)
    {
        doc.Clear();
        doc.ResetView();
        doc.SetPhase(-1);  // no selection frames: the objects alone
        PqShape* s = kind.build(doc);
        doc.SelectOnly(s);
        return s;
    }
    // The first pixel where a and b differ, or an empty string.
    static std::string FirstDifference(const SImage& a, const SImage& b)
    {
        if (a.w != b.w || a.h != b.h) return "sizes differ";
        const size_t n = size_t(a.w) * a.h;
        const size_t at = size_t(std::mismatch(a.buf, a.buf + n, b.buf).first - a.buf);
        if (at == n) return "";
        char text[80];
        std::snprintf(text, sizeof text, "(%zu, %zu): %08x against %08x", at % a.w, at / a.w, a.buf[at], b.buf[at]);
        return text;
    }

    std::unique_ptr<PqScene> live = std::make_unique<PqScene>(), fresh = std::make_unique<PqScene>();
};

TEST_F(LayerRedrawTest, AStepOfOneEffectDrawsTheSamePixelsAsARenderFromScratch)
{
    for (const Kind& kind : Kinds()) {
        for (const auto& run : kRuns) {
            PqShape* s = Start(*live, kind);
            Start(*fresh, kind);
            Draw(*live);
            for (size_t i = 0; i < run.size(); ++i) {
                const Step& step = run[i];
                const std::string where = std::string(kind.what) + ", " + step.path + " step " + std::to_string(i);
                live->SetParam(step.path, step.value);
                fresh->SetParam(step.path, step.value);
                const SImage shown = Draw(*live);
                fresh->Invalidate();
                EXPECT_EQ(FirstDifference(shown, Draw(*fresh)), "") << where;
                if (!kind.cut || s->DrawnFrom() != PQL_FILL) {
                    EXPECT_EQ(s->DrawnFrom(), step.from) << where;
                }
                EXPECT_EQ(s->KeptBytes() > 0, step.keeps) << where;
            }
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(LayerRedrawTest, WhatARunKeepsGoesWhenItNoLongerServes)
{
    const Kind kind = Kinds()[0];
    const struct {
        const char* what;
        std::function<void(PqScene&, PqShape&)> change;
    } ends[] = {
        {"selection lost", [](PqScene& d, PqShape&) { d.SelectAll(0); }},
        {"general opacity", [](PqScene& d, PqShape&) { d.SetParam("styles.general.opacity", 50); }},
        {"moved", [](PqScene& d, PqShape&) {
             d.TransformSelected(Mat4(), Mat4::Translate(0.5f, 0.25f));
             d.InvalidateSelected();
         }},
        {"zoomed", [](PqScene& d, PqShape&) { d.SetZoom(1.5f); }},
        {"images freed", [](PqScene& d, PqShape&) { d.FreeImages(); }},
        {"outline replaced", [](PqScene&, PqShape& s) { s.SetOutline(RingOutline()); }},
        {"another shape copied over it", [](PqScene&, PqShape& s) {
             std::unique_ptr<PqShape> other = ShapeAt(Rect(50, 50, 130, 140), Vec3(200, 240, 90));
             AllEffects(*other);
             other->stroke.size = 12;
             other->CopyTo(&s);
         }},
    };
    for (const auto& end : ends) {
        PqShape* s = Start(*live, kind);
        PqShape* f = Start(*fresh, kind);
        Draw(*live);
        for (int size : {12, 20}) {
            live->SetParam("styles.outshad.size", size);
            fresh->SetParam("styles.outshad.size", size);
            Draw(*live);
        }
        ASSERT_GT(s->KeptBytes(), 0u) << end.what;
        end.change(*live, *s);
        end.change(*fresh, *f);
        EXPECT_EQ(s->KeptBytes(), 0u) << end.what;
        // What follows is drawn from the document as it is now, not from what was kept.
        live->SelectOnly(s);
        fresh->SelectOnly(f);
        live->SetParam("styles.outshad.size", 28);
        fresh->SetParam("styles.outshad.size", 28);
        const SImage shown = Draw(*live);
        fresh->Invalidate();
        EXPECT_EQ(FirstDifference(shown, Draw(*fresh)), "") << end.what;
    }
    EXPECT_TRUE(reports.empty());
}

}  // namespace
