#include "TemplateCheck.h"

#include "TemplateBalance.h"
#include "TemplateSource.h"

#include "imaging/SImage.h"
#include "imaging/Vec3.h"
#include "scene/ObjFactory.h"
#include "scene/PqGroup.h"
#include "scene/PqText.h"
#include "scene/TmpScene.h"
#include "scene/effects/FiCommon.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// A template holding copies of some of another's objects, on the same canvas.
std::unique_ptr<TmpScene> Part(const TmpScene& t, size_t from, size_t to)
{
    std::vector<size_t> objs;
    for (size_t i = from; i < to && i < t.objs.size(); i++) objs.push_back(i);
    return CopyOfObjects(t, objs);
}

// The page a template is judged on: its colour, or white when it has none.
uint32_t Ground(const TmpScene& t)
{
    return t.transparent ? 0xFFFFFFFFu : 0xFF000000u | RgbFromHsl(t.bgcolor);
}

SImage Draw(TmpScene& t, uint32_t ground)
{
    SImage img;
    const Rect r = t.GetCanvasRect(1.0f);
    img.Create(r.Width(), r.Height(), ground);
    if (img.IsValid()) t.ExportRender(img, Point{-r.left, -r.top}, 1.0f);
    return img;
}

// The text's ink alone: its letters, with their outline when asked, without shadow, glow,
// bevel, gloss or reflection, fully opaque.
std::unique_ptr<PqText> Letters(const PqText& text, bool outline = true)
{
    auto bare = std::make_unique<PqText>();
    text.CopyTo(bare.get());
    bare->stroke.enable = outline ? bare->stroke.enable : 0;
    bare->outshad.enable = bare->inshad.enable = 0;
    bare->outglow.enable = bare->inglow.enable = bare->emboss.enable = 0;
    bare->glitter.enable = bare->reflect.enable = 0;
    bare->opacity = 1;
    bare->blend = PQB_OVERLAY;
    return bare;
}

// The shape's own fill alone, every part of it, without its effects (but its outline when
// asked), fully opaque; with a see-through fill made solid when asked, for its coverage.
std::unique_ptr<PqObj> Silhouette(const PqObj& o, bool outline = false, bool solidFill = false)
{
    std::unique_ptr<PqObj> bare = NewSceneObj(o.type);
    o.CopyTo(bare.get());
    std::vector<PqObj*> todo{bare.get()};
    while (!todo.empty()) {
        PqObj* p = todo.back();
        todo.pop_back();
        if (auto* g = dynamic_cast<PqGroup*>(p)) todo.insert(todo.end(), g->objs.begin(), g->objs.end());
        auto* s = dynamic_cast<PqShape*>(p);
        if (!s) continue;
        s->stroke.enable = outline ? s->stroke.enable : 0;
        s->outshad.enable = s->inshad.enable = 0;
        s->outglow.enable = s->inglow.enable = s->emboss.enable = 0;
        s->glitter.enable = s->reflect.enable = 0;
        s->opacity = 1;
        s->blend = PQB_OVERLAY;
        if (solidFill) s->grad.opacity = 1;
    }
    return bare;
}

// Coverage of an object over the canvas, one byte a pixel.
std::vector<uint8_t> Mask(const TmpScene& t, std::unique_ptr<PqObj> o)
{
    auto only = Part(t, 0, 0);
    only->objs.push_back(std::move(o));
    const SImage img = Draw(*only, 0);
    std::vector<uint8_t> mask(size_t(t.Width()) * size_t(t.Height()));
    for (size_t i = 0; i < mask.size() && img.IsValid(); i++) mask[i] = uint8_t(img.buf[i] >> 24);
    return mask;
}

// Coverage of the text's letters over the canvas.
std::vector<uint8_t> LetterMask(const TmpScene& t, const PqText& text, bool outline = true)
{
    return Mask(t, Letters(text, outline));
}

// The letters' bounds in canvas pixels, from their outline.
Rect LetterBounds(const TmpScene& t, const PqText& text)
{
    auto bare = Letters(text);
    const Rect c = t.GetCanvasRect(1.0f);
    const Mat4 m = Mat4::Translate(float(-c.left), float(-c.top));
    bare->Invalidate();
    bare->Update(m, m, m);
    return bare->GetRect(0);
}

float Linear(uint32_t channel)
{
    const float c = float(channel) / 255;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// Relative luminance of an opaque pixel.
float Luminance(uint32_t argb)
{
    return 0.2126f * Linear((argb >> 16) & 0xFF) + 0.7152f * Linear((argb >> 8) & 0xFF) + 0.0722f * Linear(argb & 0xFF);
}

float Ratio(float a, float b)
{
    return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

// Every solid letter pixel near an edge against the mean luminance of the uncovered pixels
// around it, as drawn; nine in ten of them reach the answer. Solid means all but uncovered,
// so that the ratio of flat colours comes out as their own; a text too thin for enough solid
// pixels is judged on its lighter coverage.
float EdgeContrast(const SImage& seen, const std::vector<uint8_t>& mask, int solid)
{
    constexpr int kReach = 2;
    const int w = seen.w, h = seen.h;
    std::vector<float> lum(size_t(w) * size_t(h));
    for (size_t i = 0; i < lum.size(); i++) lum[i] = Luminance(seen.buf[i]);
    std::vector<float> ratios;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            if (mask[size_t(y) * size_t(w) + size_t(x)] < solid) continue;
            float sum = 0;
            int n = 0;
            for (int yy = std::max(0, y - kReach); yy <= std::min(h - 1, y + kReach); yy++)
                for (int xx = std::max(0, x - kReach); xx <= std::min(w - 1, x + kReach); xx++)
                    if (mask[size_t(yy) * size_t(w) + size_t(xx)] == 0) {
                        sum += lum[size_t(yy) * size_t(w) + size_t(xx)];
                        n++;
                    }
            if (n) ratios.push_back(Ratio(lum[size_t(y) * size_t(w) + size_t(x)], sum / float(n)));
        }
    }
    constexpr size_t kEnough = 40;
    if (ratios.size() < kEnough && solid > 128) return EdgeContrast(seen, mask, solid > 224 ? 224 : 128);
    if (ratios.empty()) return 0;
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 10, ratios.end());
    return ratios[ratios.size() / 10];
}

float FontHeight(const PqText& t)
{
    return FiMeanScale(t.matrix);
}

std::string Quoted(const PqObj* o)
{
    const auto* t = dynamic_cast<const PqText*>(o);
    return t ? "text \"" + t->text + "\"" : "shape";
}

struct Report {
    std::ostream& out;
    int problems = 0;
    void Problem(const CheckedTemplate& c, int line, const std::string& what)
    {
        out << c.category << " " << c.index << " (line " << line << "): " << what << "\n";
        problems++;
    }
};

std::string Fixed1(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", double(v));
    return buf;
}

void CheckTexts(const CheckedTemplate& c, const CheckRules& rules, Report& report)
{
    TmpScene& t = *c.scene;
    const std::vector<TextContrast> contrast = MeasureContrast(t, rules);
    std::vector<std::vector<uint8_t>> masks;
    std::vector<size_t> at;
    size_t n = 0;
    for (size_t i = 0; i < t.objs.size(); i++) {
        const auto* text = dynamic_cast<const PqText*>(t.objs[i]);
        if (!text) continue;
        const int line = c.note->objects[i].line;
        const TextContrast& tc = contrast[n++];
        if (tc.ratio < tc.needed)
            report.Problem(c, line, Quoted(text) + " stands out at " + Fixed1(tc.ratio) + ":1 (needs " + Fixed1(tc.needed) + ":1)");
        const Rect r = LetterBounds(t, *text);
        if (r.left < 0 || r.top < 0 || r.right > t.Width() || r.bottom > t.Height())
            report.Problem(c, line, Quoted(text) + " leaves the page");
        masks.push_back(LetterMask(t, *text));
        at.push_back(i);
    }
    for (size_t a = 0; a < masks.size(); a++)
        for (size_t b = a + 1; b < masks.size(); b++) {
            size_t both = 0;
            for (size_t p = 0; p < masks[a].size(); p++) both += masks[a][p] >= 64 && masks[b][p] >= 64;
            if (both)
                report.Problem(c, c.note->objects[at[b]].line, Quoted(t.objs[at[b]]) + " overlaps " + Quoted(t.objs[at[a]]));
        }
}

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Near(const Box& b, float slack) const
    {
        return std::fabs(x0 - b.x0) <= slack && std::fabs(y0 - b.y0) <= slack && std::fabs(x1 - b.x1) <= slack &&
               std::fabs(y1 - b.y1) <= slack;
    }
    float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    void Unite(const Box& b)
    {
        if (Area() <= 0) {
            *this = b;
            return;
        }
        x0 = std::min(x0, b.x0);
        y0 = std::min(y0, b.y0);
        x1 = std::max(x1, b.x1);
        y1 = std::max(y1, b.y1);
    }
    bool Holds(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

Box BoxOf(const ObjectNote& o)
{
    return Box{o.x0, o.y0, o.x1, o.y1};
}

bool IsBackdrop(const Box& b, const TmpScene& t);
bool IsRule(const Box& b);

// The boxes a designer would lay out: the canvas, the mark (the shapes but a backdrop and
// rules) and each text.
struct Layout {
    int w = 0, h = 0;
    Box mark;
    std::vector<Box> texts;
    bool Same(const Layout& l, float slack) const
    {
        if (w != l.w || h != l.h || texts.size() != l.texts.size() || !mark.Near(l.mark, slack)) return false;
        for (size_t i = 0; i < texts.size(); i++)
            if (!texts[i].Near(l.texts[i], slack)) return false;
        return true;
    }
};

Layout LayoutOf(const CheckedTemplate& c)
{
    Layout l;
    l.w = c.scene->Width();
    l.h = c.scene->Height();
    for (const ObjectNote& o : c.note->objects) {
        if (o.item.empty()) l.texts.push_back(BoxOf(o));
        else if (!IsBackdrop(BoxOf(o), *c.scene) && !IsRule(BoxOf(o))) l.mark.Unite(BoxOf(o));
    }
    std::sort(l.texts.begin(), l.texts.end(), [](const Box& a, const Box& b) { return a.y0 < b.y0; });
    return l;
}

void CheckLayouts(const std::vector<CheckedTemplate>& all, const CheckRules& rules, Report& report)
{
    std::vector<Layout> kinds;
    std::vector<std::vector<const CheckedTemplate*>> members;
    for (const CheckedTemplate& c : all) {
        const Layout l = LayoutOf(c);
        size_t k = 0;
        while (k < kinds.size() && !kinds[k].Same(l, rules.layoutSlack)) k++;
        if (k == kinds.size()) {
            kinds.push_back(l);
            members.emplace_back();
        }
        members[k].push_back(&c);
    }
    std::vector<size_t> order(kinds.size());
    for (size_t i = 0; i < order.size(); i++) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return members[a].size() > members[b].size(); });
    report.out << all.size() << " templates in " << kinds.size() << " layouts; the most shared:\n";
    for (size_t i = 0; i < std::min<size_t>(5, order.size()); i++) {
        const auto& m = members[order[i]];
        const float share = float(m.size()) / float(all.size());
        report.out << "  " << m.size() << " (" << int(std::lround(share * 100)) << " %), " << kinds[order[i]].w << "x"
                   << kinds[order[i]].h << ", first " << m[0]->category << " " << m[0]->index << "\n";
        if (share <= rules.layoutShare) continue;
        std::string names;
        for (const CheckedTemplate* c : m) names += " " + c->category + " " + std::to_string(c->index);
        report.Problem(*m[0], m[0]->note->line, "its layout is shared by " + std::to_string(m.size()) + " templates:" + names);
    }
}

// How many of a category's templates are of each kind, and of the whole collection: no one
// arrangement may make up most of what a user browses.
void CheckKinds(const std::vector<CheckedTemplate>& all, const CheckRules& rules, Report& report)
{
    std::vector<std::vector<const CheckedTemplate*>> ofKind(int(LayoutKind::kBetween) + 1);
    for (const CheckedTemplate& c : all) ofKind[int(KindOf(*c.scene, *c.note))].push_back(&c);
    for (size_t k = 0; k < ofKind.size(); k++) {
        const float share = float(ofKind[k].size()) / float(std::max<size_t>(1, all.size()));
        if (share <= rules.kindShare) continue;
        const CheckedTemplate& first = *ofKind[k][0];
        report.Problem(first, first.note->line, std::to_string(ofKind[k].size()) + " templates (" + std::to_string(int(std::lround(share * 100))) +
                                                    " %) are laid out " + LayoutKindName(LayoutKind(k)));
    }
    std::vector<std::string> cats;
    for (const CheckedTemplate& c : all)
        if (std::find(cats.begin(), cats.end(), c.category) == cats.end()) cats.push_back(c.category);
    for (const std::string& cat : cats) {
        int count[int(LayoutKind::kBetween) + 1] = {}, total = 0;
        const CheckedTemplate* first = nullptr;
        for (const CheckedTemplate& c : all) {
            if (c.category != cat) continue;
            if (!first) first = &c;
            count[int(KindOf(*c.scene, *c.note))]++;
            total++;
        }
        int kinds = 0;
        report.out << cat << ":";
        for (int k = 0; k <= int(LayoutKind::kBetween); k++) {
            if (!count[k]) continue;
            kinds++;
            report.out << " " << LayoutKindName(LayoutKind(k)) << " " << count[k];
        }
        report.out << "\n";
        if (kinds < rules.kindsPerCategory)
            report.Problem(*first, first->note->line, "the category offers " + std::to_string(kinds) + " layout kinds");
        if (cat == "emb" && float(count[int(LayoutKind::kRing)]) < rules.emblemRings * float(total))
            report.Problem(*first, first->note->line, "only " + std::to_string(count[int(LayoutKind::kRing)]) + " emblems set text round a ring");
    }
}

bool IsBackdrop(const Box& b, const TmpScene& t)
{
    return b.Area() >= 0.6f * float(t.Width()) * float(t.Height());
}

bool IsRule(const Box& b)
{
    return std::min(b.x1 - b.x0, b.y1 - b.y0) < 12;
}

// Plain figures stay what they are at any proportions: a stretched square is a bar, a
// stretched circle an ellipse. Every other item is a drawing that a stretch distorts.
bool IsPlainFigure(const std::string& item)
{
    static const char* const kPlain[] = {"square", "rounded-square", "circle", "ellipse", "triangle", "diamond", "capsule", "half-circle"};
    return std::find(std::begin(kPlain), std::end(kPlain), item) != std::end(kPlain);
}

// A shape keeps its own aspect; one marked as stretched may leave it when it is a plain figure
// or drawn as a rule, and a drawing only a little further than an unmarked one.
void CheckAspects(const CheckedTemplate& c, const CheckRules& rules, Report& report)
{
    for (const ObjectNote& o : c.note->objects) {
        if (o.item.empty() || o.ownAspect <= 0) continue;
        if (o.stretch && (IsPlainFigure(o.item) || IsRule(BoxOf(o)))) continue;
        const float placed = (o.x1 - o.x0) / (o.y1 - o.y0);
        const float slack = o.stretch ? rules.stretchSlack : rules.aspectSlack;
        if (std::fabs(placed / o.ownAspect - 1) > slack)
            report.Problem(c, o.line, "shape " + o.item + " placed at " + Fixed1(placed) + ":1, its own is " + Fixed1(o.ownAspect) + ":1");
    }
}

// The median luminance of a drawing over the pixels the mask covers fully (a gradient counts
// by its middle, not its lightest end).
float MedianLuminance(const SImage& img, const std::vector<uint8_t>& mask)
{
    std::vector<float> lum;
    for (size_t i = 0; i < mask.size() && img.IsValid(); i++)
        if (mask[i] == 255) lum.push_back(Luminance(img.buf[i]));
    if (lum.empty()) return 0;
    std::nth_element(lum.begin(), lum.begin() + lum.size() / 2, lum.end());
    return lum[lum.size() / 2];
}

// A shape that a text is set on (a banner, a tile) must stand out from what it lies on, or the
// text seems to float on a smudge.
void CheckTextGrounds(const CheckedTemplate& c, const CheckRules& rules, Report& report)
{
    TmpScene& t = *c.scene;
    const std::vector<ObjectNote>& notes = c.note->objects;
    for (size_t i = 0; i < notes.size() && i < t.objs.size(); i++) {
        const Box b = BoxOf(notes[i]);
        if (notes[i].item.empty() || IsBackdrop(b, t) || IsRule(b)) continue;
        const PqText* onTop = nullptr;
        for (size_t j = i + 1; j < notes.size() && j < t.objs.size() && !onTop; j++) {
            const auto* text = dynamic_cast<const PqText*>(t.objs[j]);
            if (text && notes[j].item.empty() && b.Holds((notes[j].x0 + notes[j].x1) / 2, (notes[j].y0 + notes[j].y1) / 2)) onTop = text;
        }
        if (!onTop) continue;
        const float ratio = GroundContrast(t, i);
        if (ratio < rules.groundContrast)
            report.Problem(c, notes[i].line, "shape " + notes[i].item + " under " + Quoted(onTop) + " stands out from what it lies on at " +
                                                 Fixed1(ratio) + ":1 (needs " + Fixed1(rules.groundContrast) + ":1)");
    }
}

// A second text of about the name's size (a descender shrinks a fitted word) on the name's line,
// with the mark between the two.
bool MarkBetweenWords(const TmpScene& t, const TemplateNote& note, const PqText& name, const Box& nameBox, const Box& mark)
{
    const float mx = (mark.x0 + mark.x1) / 2, ny = (nameBox.y0 + nameBox.y1) / 2;
    for (size_t i = 0; i < t.objs.size() && i < note.objects.size(); i++) {
        const auto* text = dynamic_cast<const PqText*>(t.objs[i]);
        if (!text || text == &name || std::fabs(FontHeight(*text) / FontHeight(name) - 1) > 0.3f) continue;
        const Box b = BoxOf(note.objects[i]);
        if (!(b.y0 <= ny && ny <= b.y1)) continue;
        if ((b.x1 <= mx && mx <= nameBox.x0) || (nameBox.x1 <= mx && mx <= b.x0)) return true;
    }
    return false;
}

// A standing rule between the mark and the name beside it.
bool DividerBeside(const TemplateNote& note, const Box& nameBox, const Box& mark)
{
    for (const ObjectNote& o : note.objects) {
        const Box b = BoxOf(o);
        if (o.item.empty() || !IsRule(b) || b.y1 - b.y0 <= b.x1 - b.x0) continue;
        const float x = (b.x0 + b.x1) / 2;
        if (mark.x1 <= x + 1 && x <= nameBox.x0 && b.y0 < nameBox.y1 && b.y1 > nameBox.y0) return true;
    }
    return false;
}

size_t CountLetters(const std::string& s)
{
    return size_t(std::count_if(s.begin(), s.end(), [](char ch) { return ch != ' '; }));
}

// The content sits where the eye wants it: a little above the middle and midway across, or
// a margin is left empty and the other crowded.
void CheckBalance(const CheckedTemplate& c, const CheckRules& rules, Report& report)
{
    TmpScene& t = *c.scene;
    const Margins m = MeasureMargins(t, *c.note);
    const Offsets off = BalanceOffsets(m);
    const auto beyond = [&](float off, int a, int b, float slack, int side) {
        return std::fabs(off) > std::max(slack * float(a + b), rules.sideSlack * float(side));
    };
    const auto margins = [](const char* what, int a, const char* other, int b) {
        return std::string(what) + " margin " + std::to_string(a) + " px, " + other + " " + std::to_string(b) + " px";
    };
    if (beyond(off.down, m.top, m.bottom, rules.heightSlack, t.Height()))
        report.Problem(c, c.note->line, std::string("the content sits ") + (off.down < 0 ? "high" : "low") + ": " +
                                            margins("top", m.top, "bottom", m.bottom) + " (45:55 of the free height looks centred)");
    if (beyond(off.across, m.left, m.right, rules.widthSlack, t.Width()))
        report.Problem(c, c.note->line, std::string("the content sits to the ") + (off.across < 0 ? "left" : "right") + ": " +
                                            margins("left", m.left, "right", m.right));
}

} // namespace

// The shape's own fill against what it lies on (the page, or the shapes before it); an
// outlined shape reads by its outline too.
float GroundContrast(const TmpScene& t, size_t i)
{
    const PqObj& o = *t.objs[i];
    auto under = Part(t, 0, i);
    const SImage below = Draw(*under, Ground(t));
    const auto drawnAlone = [&](bool outline) {
        auto alone = Part(t, 0, 0);
        alone->objs.push_back(Silhouette(o, outline));
        return Draw(*alone, Ground(t));
    };
    // Where the fill lies, however see-through it is: what shows there is judged.
    const std::vector<uint8_t> fill = Mask(t, Silhouette(o, false, true));
    float ratio = Ratio(MedianLuminance(drawnAlone(false), fill), MedianLuminance(below, fill));
    std::vector<uint8_t> rim = Mask(t, Silhouette(o, true, true));
    for (size_t p = 0; p < rim.size(); p++) rim[p] = rim[p] == 255 && fill[p] == 0 ? 255 : 0;
    if (std::find(rim.begin(), rim.end(), 255) != rim.end())
        ratio = std::max(ratio, Ratio(MedianLuminance(drawnAlone(true), rim), MedianLuminance(below, rim)));
    return ratio;
}

const char* LayoutKindName(LayoutKind k)
{
    static const char* const kNames[] = {"wordmark", "beside", "above", "badge", "banner", "ring", "monogram", "divider", "between"};
    return kNames[int(k)];
}

std::vector<TextContrast> MeasureContrast(TmpScene& t, const CheckRules& rules)
{
    // Initials of a monogram may be far taller than the name beside them.
    float tallest = 0;
    for (const PqObj* o : t.objs)
        if (const auto* text = dynamic_cast<const PqText*>(o); text && CountLetters(text->text) > 3)
            tallest = std::max(tallest, FontHeight(*text));
    std::vector<TextContrast> out;
    for (size_t i = 0; i < t.objs.size(); i++) {
        const auto* text = dynamic_cast<const PqText*>(t.objs[i]);
        if (!text) continue;
        auto upTo = Part(t, 0, i + 1);
        const SImage seen = Draw(*upTo, Ground(t));
        TextContrast tc;
        tc.needed = FontHeight(*text) <= tallest / 2 ? rules.taglineContrast : rules.nameContrast;
        // An outlined text reads by its outline against the ground, or by its letters
        // against their outline.
        tc.ratio = seen.IsValid() ? EdgeContrast(seen, LetterMask(t, *text), 250) : 0;
        if (seen.IsValid() && text->stroke.enable)
            tc.ratio = std::max(tc.ratio, EdgeContrast(seen, LetterMask(t, *text, false), 250));
        out.push_back(tc);
    }
    return out;
}

LayoutKind KindOf(const TmpScene& t, const TemplateNote& note)
{
    // The name is the tallest text of more than three letters; a shorter one taller than it
    // is an initial, the mark of a monogram.
    const PqText *name = nullptr, *initial = nullptr;
    Box nameBox;
    for (size_t i = 0; i < t.objs.size() && i < note.objects.size(); i++) {
        const auto* text = dynamic_cast<const PqText*>(t.objs[i]);
        if (!text) continue;
        if (text->warp0 == PQW_CIRCLE_INSIDE || text->warp0 == PQW_CIRCLE_OUTSIDE) return LayoutKind::kRing;
        const bool word = CountLetters(text->text) > 3;
        const PqText*& best = word ? name : initial;
        if (best && FontHeight(*best) >= FontHeight(*text)) continue;
        best = text;
        if (word) nameBox = BoxOf(note.objects[i]);
    }
    if (!name) return initial ? LayoutKind::kMonogram : LayoutKind::kWordmark;
    const float cx = (nameBox.x0 + nameBox.x1) / 2, cy = (nameBox.y0 + nameBox.y1) / 2;
    bool banner = false, inside = false;
    Box mark;
    for (const ObjectNote& o : note.objects) {
        const Box b = BoxOf(o);
        if (o.item.empty() || IsBackdrop(b, t) || IsRule(b)) continue;
        const bool holds = b.Holds(cx, cy);
        banner |= holds && (o.item.find("banner") != std::string::npos || o.item.find("ribbon") != std::string::npos);
        inside |= holds;
        mark.Unite(b);
    }
    if (banner) return LayoutKind::kBanner;
    if (inside) return LayoutKind::kBadge;
    if (mark.Area() > 0 && MarkBetweenWords(t, note, *name, nameBox, mark)) return LayoutKind::kBetween;
    if (mark.Area() > 0 && DividerBeside(note, nameBox, mark)) return LayoutKind::kDivider;
    if (initial && FontHeight(*initial) > FontHeight(*name)) return LayoutKind::kMonogram;
    if (mark.Area() <= 0) return LayoutKind::kWordmark;
    if (mark.y1 <= nameBox.y0 + 4) return LayoutKind::kAbove;
    return LayoutKind::kBeside;
}

int CheckTemplates(const std::vector<CheckedTemplate>& all, const CheckRules& rules, std::ostream& out)
{
    Report report{out};
    for (const CheckedTemplate& c : all) {
        CheckTexts(c, rules, report);
        CheckAspects(c, rules, report);
        CheckTextGrounds(c, rules, report);
        if (rules.balance) CheckBalance(c, rules, report);
    }
    CheckLayouts(all, rules, report);
    CheckKinds(all, rules, report);
    out << report.problems << " problems\n";
    return report.problems;
}
