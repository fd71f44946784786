/*
 * Draws the small pictures of a fixed table onto an ArtCanvas of the size the table gives, and
 * hands back its straight-alpha pixels. Names that are not in the table go on to the scene
 * renderer.
 */
#include "BuiltinArt.h"

#include "ArtCanvas.h"
#include "SceneArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// The mark of the current row of a menu: a round bullet.
bool Marker(ArtCanvas& c, const std::string&)
{
    c.Paint([](float x, float y) -> std::optional<ArtColor> {
        // The marker is a disc of radius 3.6 around (8, 8), with colour running from 0x4A8DB0 at
        // the centre to 0x27347A at the rim.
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
            // Crossing test: each edge crossed by the horizontal ray to the right of the point
            // flips in.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            const float ex = xj - xi, ey = yj - yi;
            // The projection onto the edge is clamped to its ends, so edge becomes the distance to
            // the segment rather than to its whole line.
            const float t = std::clamp(((x - xi) * ex + (y - yi) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            edge = std::min(edge, std::hypot(x - xi - t * ex, y - yi - t * ey));
        }
        // This is checked before in, so the 0.6 px rim straddles the outline, inside and out.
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
        {"marker", {16, 16, Marker}},
        {"cursor", {16, 16, Cursor}},
    };
    return r;
}

} // namespace

bool DrawBuiltinPicture(const std::string& name, const std::string& fontPath, BuiltinPicture& out)
{
    const auto it = Recipes().find(name);
    if (it == Recipes().end()) return RenderScenePicture(name, fontPath, out);
    ArtCanvas canvas(it->second.w, it->second.h);
    // A recipe that returns false leaves out untouched.
    if (!it->second.draw(canvas, fontPath)) return false;
    out.width = canvas.width();
    out.height = canvas.height();
    out.pixels = canvas.Pixels();
    return true;
}
