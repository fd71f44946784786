#include "TemplateSource.h"

#include "ToolText.h"

#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "imaging/Vec3.h"
#include "platform/FileSystem.h"
#include "scene/ObjFactory.h"
#include "scene/PqStyleLib.h"
#include "scene/PqText.h"
#include "scene/ShapeLib.h"
#include "scene/TmpScene.h"
#include "scene/effects/FiCommon.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <memory>
#include <sstream>

namespace {

// A line's words; a word in double quotes may hold blanks.
bool SplitWords(const std::string& line, std::vector<std::string>& words)
{
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            i++;
        } else if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            if (end == std::string::npos) return false;
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            const size_t end = line.find_first_of(" \t", i);
            words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
            i = end == std::string::npos ? line.size() : end;
        }
    }
    return true;
}

// Reports the first problem of a line as an exception: the reader turns it into its result.
struct SourceError {
    std::string text;
};

[[noreturn]] void Fail(const std::string& text) { throw SourceError{text}; }

// Walks a line's words after its first one.
class Words {
public:
    explicit Words(std::vector<std::string> w) : w_(std::move(w)) {}
    bool More() const { return at_ < w_.size(); }
    const std::string& Peek() const { return w_[at_]; }
    const std::string& Next(const char* what)
    {
        if (!More()) Fail(std::string("missing ") + what);
        return w_[at_++];
    }
    float Number(const char* what, float lo, float hi)
    {
        const std::string& s = Next(what);
        std::istringstream in(s);
        in.imbue(std::locale::classic());
        float v = 0;
        if (!(in >> v) || !in.eof() || !std::isfinite(v)) Fail(std::string("bad ") + what + " '" + s + "'");
        if (v < lo || v > hi) Fail(std::string(what) + " '" + s + "' out of range");
        return v;
    }
    // "#RRGGBB" as a hue, saturation, lightness colour.
    Vec3 Colour()
    {
        const std::string& s = Next("colour");
        uint32_t rgb = 0;
        bool ok = s.size() == 7 && s[0] == '#';
        for (size_t i = 1; ok && i < 7; i++) {
            const char c = s[i];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            ok = d >= 0;
            rgb = rgb * 16 + uint32_t(d);
        }
        if (!ok) Fail("bad colour '" + s + "' (expected #RRGGBB)");
        return HslFromRgb(rgb);
    }

private:
    std::vector<std::string> w_;
    size_t at_ = 1;
};

constexpr float kMaxSide = 4000;

PqObj* FindItem(ShapeLib& lib, const std::string& name)
{
    for (int c = 0; c < lib.CountCats(); c++)
        for (int i = 0; i < lib.CountShapes(c); i++)
            if (lib.GetShape(c, i)->objname == name) return lib.GetShape(c, i);
    return nullptr;
}

// The shapes that carry the effects: the object itself, or every shape of a group.
void CollectShapes(PqObj* o, std::vector<PqShape*>& out)
{
    if (auto* s = dynamic_cast<PqShape*>(o)) {
        out.push_back(s);
    } else if (auto* g = dynamic_cast<PqGroup*>(o)) {
        for (PqObj* c : g->objs) CollectShapes(c, out);
    }
}

// Device bounds of the object as it is placed now, effects left aside (it is not dressed yet).
Rect Bounds(PqObj& o)
{
    o.Invalidate();
    const Mat4 id;
    o.Update(id, id, id);
    const Rect r = o.GetRect(0);
    o.Invalidate();
    return r;
}

enum class Fit { kStretch, kLeft, kCentre, kRight };

// Moves the object, at its unit size, into the rectangle (document coordinates): stretched to
// fill it, or at the largest size that keeps its proportions, aligned as asked and centred
// vertically. Transform moves a group's children too, which its own matrix does not.
// Answers the object's own width over its height.
float Place(PqObj& o, float x0, float y0, float x1, float y1, Fit fit)
{
    constexpr float kRef = 1000;  // a large trial size keeps the pixel rounding small
    o.Transform(Mat4::Scale(kRef));
    const Rect b = Bounds(o);
    if (b.Width() <= 0 || b.Height() <= 0) Fail("nothing to draw");
    float sx = (x1 - x0) / float(b.Width()), sy = (y1 - y0) / float(b.Height());
    if (fit != Fit::kStretch) sx = sy = std::min(sx, sy);
    const float w = float(b.Width()) * sx;
    const float left = fit == Fit::kLeft ? x0 : fit == Fit::kRight ? x1 - w : (x0 + x1 - w) / 2;
    const float top = (y0 + y1) / 2 - float(b.Height()) * sy / 2;
    o.Transform(Mat4::Translate(left - float(b.left) * sx, top - float(b.top) * sy) * Mat4::Scale(sx, sy));
    return float(b.Width()) / float(b.Height());
}

void SetFill(PqShape& s, int kind, const Vec3& a, const Vec3& b)
{
    s.grad.fill = kind;
    s.grad.color = a;
    s.grad.angle = 1.5707964f;
    s.grad.gd.Clear();
    s.grad.gd.AddStop(0, 1, a);
    s.grad.gd.AddStop(1, 1, b);
}

// The place of an object line: "at X0 Y0 X1 Y1" in canvas pixels, as document coordinates.
struct Box {
    float x0, y0, x1, y1;
    float dx, dy;  // canvas pixels to document coordinates: subtract these
};

// Turns the object clockwise about the point.
void Rotate(PqObj& o, float degrees, float cx, float cy)
{
    const float a = degrees * 3.14159265f / 180, c = std::cos(a), sn = std::sin(a);
    Mat4 r;
    r.At(0, 0) = c;
    r.At(0, 1) = sn;
    r.At(1, 0) = -sn;
    r.At(1, 1) = c;
    o.Transform(Mat4::Translate(cx, cy) * r * Mat4::Translate(-cx, -cy));
}

// One setting of an object line; false when the word names none of the shared settings.
bool ApplySetting(const std::string& key, Words& w, PqObj& o, const Box& place, const TemplateLibs& libs)
{
    std::vector<PqShape*> shapes;
    CollectShapes(&o, shapes);
    if (key == "style") {
        const std::string& name = w.Next("style name");
        const PqObj* style = nullptr;
        for (const PqObj* e : libs.styles->objs)
            if (e->objname == name) style = e;
        if (!style) Fail("unknown style '" + name + "'");
        for (PqShape* s : shapes) s->CopyStyles(style);
    } else if (key == "fill" || key == "gradient" || key == "radial") {
        const Vec3 a = w.Colour();
        const Vec3 b = key == "fill" ? a : w.Colour();
        const int kind = key == "fill" ? FiGradient::kSolid : key == "gradient" ? FiGradient::kLinear : FiGradient::kRadial;
        for (PqShape* s : shapes) SetFill(*s, kind, a, b);
    } else if (key == "stroke") {
        const Vec3 c = w.Colour();
        const float width = w.Number("stroke width", 0, 100);
        for (PqShape* s : shapes) {
            s->stroke.enable = 1;
            s->stroke.fill = 0;
            s->stroke.color = c;
            // The stroke's size is relative to the object's placement and counts 26.6 units;
            // an outside stroke shows its radius.
            s->stroke.size = width * 640 / std::max(1e-3f, FiMeanScale(s->matrix));
        }
    } else if (key == "shadow") {
        const Vec3 c = w.Colour();
        const float d = w.Number("shadow distance", 0, 100);
        for (PqShape* s : shapes) {
            s->outshad.enable = 1;
            s->outshad.color = c;
            s->outshad.opacity = 0.45f;
            s->outshad.distance = d;
            s->outshad.size = 1 + d * 0.75f;
        }
    } else if (key == "glow" || key == "inglow") {
        const Vec3 c = w.Colour();
        const float size = w.Number("glow size", 0, 100);
        for (PqShape* s : shapes) {
            if (key == "glow") {
                s->outglow.enable = 1;
                s->outglow.color = c;
                s->outglow.size = size;
            } else {
                s->inglow.enable = 1;
                s->inglow.color = c;
                s->inglow.size = size;
            }
        }
    } else if (key == "emboss") {
        const float size = w.Number("emboss size", 0, 100);
        for (PqShape* s : shapes) {
            s->emboss.enable = 1;
            s->emboss.size = size;
        }
    } else if (key == "gloss") {
        for (PqShape* s : shapes) s->glitter.enable = 1;
    } else if (key == "rotate") {
        const float angle = w.Number("angle", -360, 360);
        float cx = (place.x0 + place.x1) / 2, cy = (place.y0 + place.y1) / 2;
        if (w.More() && w.Peek() == "around") {
            w.Next("'around'");
            cx = w.Number("centre x", -kMaxSide, kMaxSide) - place.dx;
            cy = w.Number("centre y", -kMaxSide, kMaxSide) - place.dy;
        }
        Rotate(o, angle, cx, cy);
    } else if (key == "opacity") {
        o.opacity = w.Number("opacity", 0, 100) / 100;
    } else {
        return false;
    }
    return true;
}

Box ReadBox(Words& w, const TmpScene& t)
{
    if (w.Next("'at' and a rectangle") != "at") Fail("expected 'at X0 Y0 X1 Y1' after the name");
    Box b{};
    b.x0 = w.Number("rectangle left", -kMaxSide, kMaxSide);
    b.y0 = w.Number("rectangle top", -kMaxSide, kMaxSide);
    b.x1 = w.Number("rectangle right", -kMaxSide, kMaxSide);
    b.y1 = w.Number("rectangle bottom", -kMaxSide, kMaxSide);
    if (b.x1 <= b.x0 || b.y1 <= b.y0) Fail("an empty rectangle");
    // Documents have their origin at the canvas's centre.
    const float dx = float(t.Width() / 2), dy = float(t.Height() / 2);
    return {b.x0 - dx, b.y0 - dy, b.x1 - dx, b.y1 - dy, dx, dy};
}

int WarpOf(const std::string& name)
{
    static const struct {
        const char* name;
        int code;
    } kWarps[] = {{"arch", PQW_ARCH},           {"bulge", PQW_BULGE},
                  {"arc-upper", PQW_ARC_UPPER}, {"arc-lower", PQW_ARC_LOWER},
                  {"circle-inside", PQW_CIRCLE_INSIDE}, {"circle-outside", PQW_CIRCLE_OUTSIDE}};
    for (const auto& k : kWarps)
        if (name == k.name) return k.code;
    Fail("unknown warp '" + name + "'");
}

// The settings after an object's place, in line order. A setting given twice is a slip: the
// later one would silently undo the first (a gradient overwritten by a fill).
void ReadSettings(Words& w, PqObj& o, const Box& place, const TemplateLibs& libs)
{
    std::vector<std::string> given;
    while (w.More()) {
        const std::string key = w.Next("setting");
        const std::string what = key == "gradient" || key == "radial" ? "fill" : key;
        if (std::find(given.begin(), given.end(), what) != given.end()) Fail("the " + what + " is set twice");
        given.push_back(what);
        if (!ApplySetting(key, w, o, place, libs)) Fail("unknown setting '" + key + "'");
    }
}

// True when the next word is a number: the optional amount after a warp's name.
bool NumberNext(const Words& w)
{
    if (!w.More()) return false;
    const char c = w.Peek()[0];
    return (c >= '0' && c <= '9') || c == '-' || c == '.';
}

ObjectNote NoteOf(const Box& b, int line)
{
    ObjectNote n;
    n.line = line;
    n.x0 = b.x0 + b.dx;
    n.y0 = b.y0 + b.dy;
    n.x1 = b.x1 + b.dx;
    n.y1 = b.y1 + b.dy;
    return n;
}

std::unique_ptr<PqObj> ReadShapeLine(Words& w, const TmpScene& t, const TemplateLibs& libs, ObjectNote& note)
{
    const std::string& name = w.Next("shape name");
    const PqObj* item = FindItem(*libs.shapes, name);
    if (!item) Fail("unknown shape '" + name + "'");
    std::unique_ptr<PqObj> o = NewSceneObj(item->type);
    item->CopyTo(o.get());
    o->SetSelected(0);
    const Box b = ReadBox(w, t);
    note = NoteOf(b, note.line);
    note.item = name;
    note.ownAspect = Place(*o, b.x0, b.y0, b.x1, b.y1, Fit::kStretch);
    if (w.More() && w.Peek() == "stretch") {
        w.Next("'stretch'");
        note.stretch = true;
    }
    ReadSettings(w, *o, b, libs);
    return o;
}

// The warp amount that bends a text of the given width (in font heights) round the arc: the
// circle warps take a radius of the font height times (1 + 100 e^(-10 amount)), or of the
// text's width over a full turn when that is larger.
float CircleAmount(float width, float degrees)
{
    const float radius = width / (degrees * 3.14159265f / 180);
    if (radius <= 1.0001f) return 1;
    return std::clamp(-std::log((radius - 1) / 100) / 10, 0.0f, 1.0f);
}

// The width of the text unwarped, in font heights.
float UnwarpedWidth(const PqText& o)
{
    PqText flat;
    o.CopyTo(&flat);
    flat.warp0 = PQW_NONE;
    flat.Transform(Mat4::Scale(1000));
    return float(Bounds(flat).Width()) / FiMeanScale(flat.matrix);
}

struct TextShape {
    Fit fit = Fit::kCentre;
    float arc = 0;  // degrees of a circle warp, 0 for its default bend
};

// The settings that shape a text's outline before it is fitted: alignment, warp, spacing.
TextShape ReadTextShape(Words& w, PqText& o)
{
    TextShape shape;
    while (w.More() && (w.Peek() == "align" || w.Peek() == "warp" || w.Peek() == "spacing")) {
        const std::string key = w.Next("setting");
        if (key == "warp") {
            o.warp0 = WarpOf(w.Next("warp name"));
            const bool circle = o.warp0 == PQW_CIRCLE_INSIDE || o.warp0 == PQW_CIRCLE_OUTSIDE;
            if (NumberNext(w) && circle) shape.arc = w.Number("warp arc", 1, 360);
            else if (NumberNext(w)) o.warp1 = w.Number("warp amount", 0, 100) / 100;
            continue;
        }
        if (key == "spacing") {
            o.spacing = w.Number("spacing", -50, 200) / 100;
            continue;
        }
        const std::string& a = w.Next("alignment");
        if (a == "left") {
            shape.fit = Fit::kLeft;
        } else if (a == "right") {
            shape.fit = Fit::kRight;
        } else if (a != "center") {
            Fail("unknown alignment '" + a + "'");
        }
    }
    if (shape.arc > 0) o.warp1 = CircleAmount(UnwarpedWidth(o), shape.arc);
    return shape;
}

// The caret's ends at the character boundary, as placed now: a radius of a circle warp.
void CaretAt(PqText& o, int at, Vec3& lo, Vec3& hi)
{
    o.caret = at;
    Bounds(o);
    lo = o.caret0;
    hi = o.caret1;
}

// Moves a circle-warped text so that the middle of its font's box runs round the circle. The
// caret's ends at two character boundaries lie on two radii; where they meet is the centre.
void PlaceOnRing(PqText& o, float cx, float cy, float radius)
{
    if (o.warp0 != PQW_CIRCLE_INSIDE && o.warp0 != PQW_CIRCLE_OUTSIDE) Fail("'ring' needs a circle warp");
    if (o.text.size() < 2) Fail("a text too short for a ring");
    o.Transform(Mat4::Scale(1000));
    Vec3 a0, a1, b0, b1;
    CaretAt(o, 0, a0, a1);
    CaretAt(o, int(o.text.size() / 2), b0, b1);
    o.caret = 0;
    const float dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
    const float det = dax * dby - day * dbx;
    if (std::fabs(det) < 1e-3f * std::hypot(dax, day) * std::hypot(dbx, dby)) Fail("a ring text bent too little");
    const float t = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / det;
    const float ox = a0.x + t * dax, oy = a0.y + t * day;
    const float mid = std::hypot((a0.x + a1.x) / 2 - ox, (a0.y + a1.y) / 2 - oy);
    if (mid <= 0) Fail("a ring text bent too little");
    o.Transform(Mat4::Translate(cx, cy) * Mat4::Scale(radius / mid) * Mat4::Translate(-ox, -oy));
}

// "at X0 Y0 X1 Y1", or for a circle-warped text "ring CX CY RADIUS" after its settings.
std::unique_ptr<PqObj> ReadTextLine(Words& w, const TmpScene& t, const TemplateLibs& libs, ObjectNote& note)
{
    auto o = std::make_unique<PqText>();
    o->text = w.Next("text");
    if (o->text.empty()) Fail("an empty text");
    if (w.Next("'font'") != "font") Fail("expected 'font \"FACE\"' after the text");
    o->font = w.Next("font name");
    if (!FtLib::IsFontLoaded(o->font)) Fail("unknown font '" + o->font + "'");
    const float dx = float(t.Width() / 2), dy = float(t.Height() / 2);
    Box b{};
    float ring[3] = {0, 0, 0};
    const bool onRing = w.More() && w.Peek() == "ring";
    if (onRing) {
        w.Next("'ring'");
        ring[0] = w.Number("ring centre x", -kMaxSide, kMaxSide) - dx;
        ring[1] = w.Number("ring centre y", -kMaxSide, kMaxSide) - dy;
        ring[2] = w.Number("ring radius", 1, kMaxSide);
    } else {
        b = ReadBox(w, t);
    }
    // Alignment, warp and spacing shape the outline that is fitted, so they come before the
    // look, whose stroke width depends on the fitted size.
    const TextShape shape = ReadTextShape(w, *o);
    if (onRing) {
        PlaceOnRing(*o, ring[0], ring[1], ring[2]);
        const Rect r = Bounds(*o);
        b = Box{float(r.left), float(r.top), float(r.right), float(r.bottom), dx, dy};
    } else {
        Place(*o, b.x0, b.y0, b.x1, b.y1, shape.fit);
    }
    note = NoteOf(b, note.line);
    ReadSettings(w, *o, b, libs);
    return o;
}

std::unique_ptr<TmpScene> ReadTemplateLine(Words& w)
{
    auto t = std::make_unique<TmpScene>();
    t->fixed = 1;
    const int cw = int32_t(w.Number("canvas width", 16, kMaxSide));
    t->SetCanvas(cw, int32_t(w.Number("canvas height", 16, kMaxSide)), t->Dpi());
    t->bgcolor = HslFromRgb(0xFFFFFF);
    t->marked = 1;
    while (w.More()) {
        if (w.Next("setting") != "background") Fail("expected 'background #RRGGBB' or 'background none'");
        if (w.More() && w.Peek() == "none") {
            w.Next("colour");
            t->transparent = 1;
        } else {
            t->bgcolor = w.Colour();
        }
    }
    return t;
}

} // namespace

std::string ReadTemplateSource(const std::string& text, const TemplateLibs& libs, OwnedList<TmpScene>& out,
                               std::vector<TemplateNote>* notes)
{
    std::vector<TemplateNote> unused;
    if (!notes) notes = &unused;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    TmpScene* current = nullptr;
    while (std::getline(in, line)) {
        lineNo++;
        line = Trim(line);
        if (line.empty() || line[0] == '#') continue;
        try {
            std::vector<std::string> words;
            if (!SplitWords(line, words)) Fail("a quote without its end");
            Words w(words);
            if (words[0] == "template") {
                current = out.push_back(ReadTemplateLine(w));
                notes->push_back(TemplateNote{lineNo, {}});
            } else if (words[0] == "shape" || words[0] == "text") {
                if (!current) Fail("an object before the first template");
                ObjectNote note;
                note.line = lineNo;
                current->objs.push_back(words[0] == "shape" ? ReadShapeLine(w, *current, libs, note)
                                                            : ReadTextLine(w, *current, libs, note));
                notes->back().objects.push_back(note);
            } else {
                Fail("unknown line '" + words[0] + "'");
            }
        } catch (const SourceError& e) {
            return "line " + std::to_string(lineNo) + ": " + e.text;
        }
    }
    if (out.empty()) return "no templates";
    return {};
}

int LoadTemplateFonts(const std::string& folder)
{
    int n = 0;
    for (const std::string& name : ListFiles(folder)) {
        const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
        if (ext != ".ttf" && ext != ".otf") continue;
        const std::string title = FileTitle(name);
        bool loaded = false;
        for (int i = 0; i < FtLib::n_fonts && !loaded; i++) loaded = FtLib::fonts[i].src == title;
        if (loaded || FtLib::LoadFont(0, -1, nullptr, JoinPath(folder, name).c_str())) n++;
    }
    return n;
}

int RenderTemplate(TmpScene& t, SImage& img, bool transparent, float scale)
{
    const Rect r = t.GetCanvasRect(scale);
    const uint32_t ground = transparent || t.transparent ? 0 : 0xFF000000u | RgbFromHsl(t.bgcolor);
    img.Create(r.Width(), r.Height(), ground);
    if (!img.IsValid()) return 1;
    return t.ExportRender(img, Point{-r.left, -r.top}, scale);
}
