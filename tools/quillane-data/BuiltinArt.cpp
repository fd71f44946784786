#include "BuiltinArt.h"

#include "ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

constexpr float kPi = 3.14159265f;
const char kProductName[] = "Quillane";
const char kVersion[] = "5.5";

// The emblem: a quill feather from its nib at base to its tip, the vane wider on the left
// of the shaft, with a few slanted splits between the barbs.
struct Quill {
    float bx, by, tx, ty;  // nib end and tip, pixels
    ArtColor root, tip, shaft;

    std::optional<ArtColor> operator()(float x, float y) const
    {
        const float ax = tx - bx, ay = ty - by;
        const float len2 = ax * ax + ay * ay;
        const float len = std::sqrt(len2);
        const float t = ((x - bx) * ax + (y - by) * ay) / len2;  // 0 at the nib, 1 at the tip
        const float s = ((x - bx) * ay - (y - by) * ax) / len2;  // across, in lengths
        if (t < 0 || t > 1) return std::nullopt;
        const float shaftHalf = 0.006f + 0.006f * (1 - t) + 0.6f / len;
        if (t < 0.1f) {  // the nib: a point that widens into the shaft
            if (std::fabs(s) > shaftHalf * 1.6f * (t / 0.1f)) return std::nullopt;
            return shaft;
        }
        if (std::fabs(s) < shaftHalf) return shaft;
        const float u = (t - 0.22f) / 0.78f;  // along the vane
        if (u < 0) return std::nullopt;
        const float bulge = std::pow(std::sin(kPi * std::pow(u, 0.75f)), 0.8f);
        const float half = (s > 0 ? 0.16f : 0.11f) * bulge;
        if (std::fabs(s) > half) return std::nullopt;
        // Splits: thin gaps slanting towards the tip, away from the shaft.
        const float slant = t * 7.0f - std::fabs(s) * 9.0f;
        if (std::fabs(s) > 0.03f && slant - std::floor(slant) < 0.07f) return std::nullopt;
        ArtColor c = ArtMix(root, tip, u);
        const float sheen = 1 - std::fabs(s) / std::max(half, 1e-3f);
        return ArtMix(c, ArtRgb(0xFFFFFF), 0.25f * sheen * sheen);
    }
};

Quill MakeQuill(float bx, float by, float tx, float ty)
{
    return {bx, by, tx, ty, ArtRgb(0x27347A), ArtRgb(0x18A7B5), ArtRgb(0x1B2250)};
}

// A rounded rectangle with a vertical two-colour fill.
ArtCanvas::Shape RoundRect(float x0, float y0, float x1, float y1, float r, ArtColor top,
                           ArtColor bottom)
{
    return [=](float x, float y) -> std::optional<ArtColor> {
        const float dx = std::max({x0 + r - x, 0.0f, x - (x1 - r)});
        const float dy = std::max({y0 + r - y, 0.0f, y - (y1 - r)});
        if (x < x0 || x > x1 || y < y0 || y > y1 || dx * dx + dy * dy > r * r) return std::nullopt;
        return ArtMix(top, bottom, (y - y0) / (y1 - y0));
    };
}

std::function<ArtColor(float, float)> Solid(ArtColor c)
{
    return [c](float, float) { return c; };
}

// The product's name at size px, its baseline at y, starting at x; false for a bad font.
bool Name(ArtCanvas& c, const std::string& font, float px, float x, float y, ArtColor color)
{
    return ArtText(c, font, kProductName, px, x, y, Solid(color)) >= 0;
}

bool About(ArtCanvas& c, const std::string& font)
{
    const float w = float(c.width()), h = float(c.height());
    c.Paint([&](float, float y) -> std::optional<ArtColor> {
        return ArtMix(ArtRgb(0xF4F8FA), ArtRgb(0xC9DEE8), y / h);
    });
    c.Paint([&](float x, float y) -> std::optional<ArtColor> {  // a soft sweep behind the quill
        const float d = std::hypot(x - w * 0.25f, y - h * 0.55f) / (h * 0.5f);
        if (d > 1) return std::nullopt;
        return ArtRgb(0xFFFFFF, 0.55f * (1 - d));
    });
    const Quill q = MakeQuill(w * 0.12f, h * 0.86f, w * 0.42f, h * 0.08f);
    c.Paint(q, w * 0.05f, 0, w * 0.5f, h);
    if (!Name(c, font, 96, w * 0.40f, h * 0.56f, ArtRgb(0x1B2250))) return false;
    ArtText(c, font, kVersion, 40, w * 0.40f, h * 0.56f + 58, Solid(ArtRgb(0x18A7B5)));
    c.Paint([&](float x, float y) -> std::optional<ArtColor> {  // a rule under the name
        if (y < h * 0.60f || y > h * 0.60f + 2 || x < w * 0.40f || x > w * 0.92f) return std::nullopt;
        return ArtRgb(0x18A7B5, 0.6f);
    });
    return true;
}

// A quill beside the name, on a transparent ground, for the places that lay it over a band.
bool QuillAndName(ArtCanvas& c, const std::string& font)
{
    const float h = float(c.height());
    c.Paint(MakeQuill(h * 0.1f, h * 0.95f, h * 0.75f, h * 0.05f), 0, 0, h, h);
    const float px = h * 0.62f;
    const float room = c.width() - h * 0.9f;
    const float width = ArtTextWidth(font, kProductName, px);
    if (width < 0) return false;
    const float size = width > room ? px * room / width : px;
    return Name(c, font, size, h * 0.85f, h * 0.5f + size * 0.36f, ArtRgb(0x1B2250));
}

bool AppIcon(ArtCanvas& c, const std::string&)
{
    const float s = float(c.width());
    c.Paint(RoundRect(s * 0.04f, s * 0.04f, s * 0.96f, s * 0.96f, s * 0.2f, ArtRgb(0x2B8FBF),
                      ArtRgb(0x27347A)));
    Quill q = MakeQuill(s * 0.22f, s * 0.84f, s * 0.8f, s * 0.14f);
    q.root = ArtRgb(0xDDEFF7);
    q.tip = ArtRgb(0xFFFFFF);
    q.shaft = ArtRgb(0xF4F8FA);
    c.Paint(q);
    return true;
}

// The mark of the current row of a menu: a round bullet.
bool Marker(ArtCanvas& c, const std::string&)
{
    c.Paint([](float x, float y) -> std::optional<ArtColor> {
        const float d = std::hypot(x - 8, y - 8);
        if (d > 3.6f) return std::nullopt;
        return ArtMix(ArtRgb(0x4A8DB0), ArtRgb(0x27347A), d / 3.6f);
    });
    return true;
}

// An arrow pointer with a white body and a dark rim.
bool Cursor(ArtCanvas& c, const std::string&)
{
    static const float pts[][2] = {{3, 1},         {3, 14},          {6.2f, 11},     {8.6f, 15.5f},
                                   {10.6f, 14.6f}, {8.3f, 10.2f},    {12.6f, 10.2f}};
    constexpr int n = sizeof(pts) / sizeof(pts[0]);
    c.Paint([&](float x, float y) -> std::optional<ArtColor> {
        bool in = false;  // even-odd rule
        float edge = 1e9f;  // distance to the outline
        for (int i = 0, j = n - 1; i < n; j = i++) {
            const float xi = pts[i][0], yi = pts[i][1], xj = pts[j][0], yj = pts[j][1];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            const float ex = xj - xi, ey = yj - yi;
            const float t = std::clamp(((x - xi) * ex + (y - yi) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            edge = std::min(edge, std::hypot(x - xi - t * ex, y - yi - t * ey));
        }
        if (edge < 0.6f) return ArtRgb(0x1B1B1B);
        if (in) return ArtRgb(0xFFFFFF);
        return std::nullopt;
    });
    return true;
}

struct PictureRecipe {
    int w, h;
    bool (*draw)(ArtCanvas&, const std::string&);
};

const std::map<std::string, PictureRecipe>& Recipes()
{
    static const std::map<std::string, PictureRecipe> r = {
        {"about", {751, 501, About}},   {"banner", {182, 45, QuillAndName}},
        {"badge", {110, 34, QuillAndName}}, {"appicon", {48, 48, AppIcon}},
        {"marker", {16, 16, Marker}},   {"cursor", {16, 16, Cursor}},
    };
    return r;
}

} // namespace

bool DrawBuiltinPicture(const std::string& name, const std::string& fontPath, BuiltinPicture& out)
{
    const auto it = Recipes().find(name);
    if (it == Recipes().end()) return false;
    ArtCanvas canvas(it->second.w, it->second.h);
    if (!it->second.draw(canvas, fontPath)) return false;
    out.width = canvas.width();
    out.height = canvas.height();
    out.pixels = canvas.Pixels();
    return true;
}
