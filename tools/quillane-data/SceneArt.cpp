#include "SceneArt.h"

#include "imaging/FtLib.h"
#include "imaging/SImage.h"
#include "scene/PqSceneHolder.h"
#include "scene/PqShape.h"
#include "scene/PqText.h"

#include <json/json.h>

#include <algorithm>
#include <cmath>

namespace {

const char kProductName[] = "Quillane";

void AddCmd(Json::Value& d, int code, std::initializer_list<double> xy)
{
    Json::Value c(Json::arrayValue);
    c.append(code);
    for (double v : xy) c.append(v);
    d.append(c);
}

// The feather in its own frame: t runs from the nib (0) to the tip (1) along a diagonal
// from lower left to upper right, s across it; the vane is wider on one side and has a
// split on each side.
PqOutline QuillOutline()
{
    const auto x = [](double t, double s) { return 12 + 76 * t + 76 * s; };
    const auto y = [](double t, double s) { return 8 + 84 * t - 84 * s; };  // y grows upwards
    Json::Value d(Json::arrayValue);
    const auto line = [&](double t, double s) { AddCmd(d, 1, {x(t, s), y(t, s)}); };
    const auto conic = [&](double ct, double cs, double t, double s) {
        AddCmd(d, 2, {x(ct, cs), y(ct, cs), x(t, s), y(t, s)});
    };
    AddCmd(d, 0, {x(0, 0), y(0, 0)});
    line(0.2, 0.012);
    conic(0.32, 0.2, 0.55, 0.17);
    line(0.5, 0.09);
    line(0.6, 0.15);
    conic(0.88, 0.12, 1.0, 0.0);
    conic(0.82, -0.12, 0.62, -0.12);
    line(0.56, -0.06);
    line(0.52, -0.12);
    conic(0.3, -0.13, 0.2, -0.012);
    PqOutline o;
    o.LoadJson(d);
    o.FixOrientation();
    return o;
}

// The common look of both objects: a vertical gradient, a thin dark stroke, a soft shadow
// below right and a gloss over the upper half.
void Dress(PqShape& s, const Vec3& light, const Vec3& dark, float scale)
{
    s.grad.fill = FiGradient::kLinear;
    s.grad.color = dark;
    s.grad.gd.Clear();
    s.grad.gd.AddStop(0, 1, dark);
    s.grad.gd.AddStop(1, 1, light);
    s.stroke.enable = 1;
    s.stroke.size = std::max(0.6f, 1.5f * scale);
    s.stroke.color = Vec3(160, 120, 40);
    s.outshad.enable = 1;
    s.outshad.size = 3 * scale;
    s.outshad.distance = 4 * scale;
    s.outshad.opacity = 0.4f;
    s.glitter.enable = 1;
}

std::unique_ptr<PqShape> Quill(float cx, float cy, float side, float scale)
{
    auto q = std::make_unique<PqShape>();
    q->SetOutline(QuillOutline());
    q->matrix = Mat4::Translate(cx, cy) * Mat4::Scale(side);
    Dress(*q, Vec3(120, 210, 165), Vec3(150, 170, 70), scale);
    return q;
}

// The name with its left edge at x, centred on y, as large as fits in height and room.
std::unique_ptr<PqText> Name(const std::string& font, float x, float y, float height, float room, float scale)
{
    auto t = std::make_unique<PqText>();
    t->font = font;
    t->text = kProductName;
    t->align = PQT_LEFT | PQT_OUTLINEBOX;
    t->matrix = Mat4::Translate(x, y) * Mat4::Scale(height);
    const Mat4 id;
    t->Invalidate();
    if (t->Update(id, id, id) == 0 && t->rect.Width() > room) {
        t->matrix = Mat4::Translate(x, y) * Mat4::Scale(height * room / float(t->rect.Width()));
    }
    t->Invalidate();
    Dress(*t, Vec3(140, 190, 135), Vec3(160, 160, 55), scale);
    return t;
}

// Loads the font file into the font table once and gives its look-up name.
bool NameFont(const std::string& path, std::string& name)
{
    static std::string loadedPath, loadedName;
    if (!loadedName.empty() && loadedPath == path && FtLib::IsFontLoaded(loadedName)) {
        name = loadedName;
        return true;
    }
    if (FtLib::InitLibrary() != 0) return false;
    const int before = FtLib::n_fonts;
    if (!FtLib::LoadFont(0, -1, nullptr, path.c_str()) || FtLib::n_fonts != before + 1) return false;
    loadedPath = path;
    loadedName = name = FtLib::GetFontName(before);
    return !name.empty();
}

bool Build(const std::string& picture, const std::string& font, int w, int h, PqSceneHolder& doc)
{
    const float fw = float(w), fh = float(h);
    if (picture == "about") {
        const float s = fh / 160;
        doc.objs.push_back(Quill(fw * 0.23f, fh * 0.5f, fh * 0.62f, s));
        doc.objs.push_back(Name(font, fw * 0.42f, fh * 0.5f, fh * 0.3f, fw * 0.52f, s));
    } else if (picture == "appicon") {
        doc.objs.push_back(Quill(fw / 2, fh / 2, fw * 0.84f, fw / 96));
    } else if (picture == "banner" || picture == "badge") {
        const float s = fh / 90;
        doc.objs.push_back(Quill(fh * 0.5f, fh * 0.5f, fh * 0.9f, s));
        doc.objs.push_back(Name(font, fh * 1.0f, fh * 0.5f, fh * 0.7f, fw - fh * 1.1f, s));
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool RenderScenePicture(const std::string& name, const std::string& fontPath, BuiltinPicture& out)
{
    static const struct {
        const char* name;
        int w, h;
        uint32_t ground;  // premultiplied
    } kPictures[] = {{"about", 751, 501, 0xFFF4F8FA}, {"banner", 182, 45, 0}, {"badge", 110, 34, 0},
                     {"appicon", 48, 48, 0}};
    for (const auto& p : kPictures) {
        if (name != p.name) continue;
        std::string font;
        if (!NameFont(fontPath, font)) return false;
        PqSceneHolder doc;
        if (!Build(name, font, p.w, p.h, doc)) return false;
        SImage img;
        img.Create(p.w, p.h, p.ground);
        if (!img.IsValid() || doc.ExportRender(img, Point{0, 0}) != 0) return false;
        img.Unpremultiply();
        out.width = p.w;
        out.height = p.h;
        out.pixels.assign(img.buf, img.buf + size_t(p.w) * p.h);
        return true;
    }
    return false;
}
