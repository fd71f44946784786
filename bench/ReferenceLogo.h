// The reference logo of the benchmarks, in document pixels of a 1920 by 1080 page: a dozen
// filled shapes and groups using every composition code, with solid, linear and radial fills,
// a blur and a spread, and every effect switched on somewhere.
#pragma once

#include "scene/PqGroup.h"
#include "scene/PqShape.h"

#include <json/json.h>

#include <cmath>

namespace reference {

inline void AddCmd(Json::Value& d, int code, std::initializer_list<double> xy)
{
    Json::Value c(Json::arrayValue);
    c.append(code);
    for (double v : xy) c.append(v);
    d.append(c);
}

// A star of n points (sharp corners) or, with n = 0, a circle of eight conic arcs.
inline PqOutline Outline(int n)
{
    Json::Value d(Json::arrayValue);
    const double pi = 3.14159265358979;
    if (n == 0) {
        for (int i = 0; i < 8; i++) {
            const double a0 = i * pi / 4, am = a0 + pi / 8, a1 = a0 + pi / 4, k = 1 / std::cos(pi / 8);
            if (i == 0) AddCmd(d, 0, {std::cos(a0) * 100, std::sin(a0) * 100});
            AddCmd(d, 2, {std::cos(am) * 100 * k, std::sin(am) * 100 * k, std::cos(a1) * 100, std::sin(a1) * 100});
        }
    } else {
        for (int i = 0; i < 2 * n; i++) {
            const double a = i * pi / n, r = i % 2 ? 45 : 100;
            AddCmd(d, i == 0 ? 0 : 1, {std::cos(a) * r, std::sin(a) * r});
        }
    }
    PqOutline o;
    o.LoadJson(d);
    o.FixOrientation();
    return o;
}

inline std::unique_ptr<PqShape> Shape(int points, float cx, float cy, float size, float hue, int blend = PQB_OVERLAY)
{
    auto s = std::make_unique<PqShape>();
    s->SetOutline(Outline(points));
    s->matrix = Mat4::Translate(cx, cy) * Mat4::Scale(size);
    s->grad.color = Vec3(hue, 220, 120);
    s->blend = blend;
    return s;
}

// The shape effects beyond their defaults: larger radii and offsets, spread, choke and style
// variations, and strokes of all three styles.
inline void AddEffects(PqShape& lin, PqShape& rad, PqShape& soft, PqShape& bold)
{
    lin.stroke.style = FiStroke::kCenter;
    lin.stroke.fill = 1;
    lin.stroke.size = 20;
    lin.outshad.size = 4;
    lin.outshad.distance = 12;
    rad.outglow.size = 10;
    rad.outglow.spread = 30;
    rad.inglow.enable = 1;
    rad.inglow.size = 6;
    rad.stroke.enable = 1;
    rad.stroke.style = FiStroke::kOutside;
    soft.inshad.enable = 1;
    soft.inshad.size = 3;
    soft.inshad.distance = 8;
    soft.stroke.enable = 1;
    soft.stroke.style = FiStroke::kInside;
    soft.stroke.size = 30;
    bold.emboss.soften = 3;
    bold.emboss.size = 3;
    bold.outshad.enable = 1;
    bold.outshad.spread = 40;
    bold.inglow.style = FiInGlow::kCenter;
}

// The reference logo, in document pixels of a 1920 by 1080 page.
inline void BuildReference(PqGroup& doc)
{
    doc.objs.push_back(Shape(0, 960, 540, 1000, 140));  // backdrop disc
    PqShape* lin = doc.objs.push_back(Shape(5, 500, 400, 600, 20));
    lin->grad.fill = FiGradient::kLinear;
    lin->grad.angle = 0.6f;
    lin->stroke.enable = 1;
    lin->outshad.enable = 1;
    lin->glitter.enable = 1;
    PqShape* rad = doc.objs.push_back(Shape(0, 1400, 420, 550, 200));
    rad->grad.fill = FiGradient::kRadial;
    rad->inshad.enable = 1;
    rad->outglow.enable = 1;
    rad->reflect.enable = 1;
    doc.objs.push_back(Shape(8, 900, 700, 450, 60, PQB_ADD));
    doc.objs.push_back(Shape(0, 700, 450, 300, 0, PQB_KNOCKOUT));
    PqShape* soft = doc.objs.push_back(Shape(6, 1250, 800, 400, 100));
    soft->blur = 4;
    soft->opacity = 0.8f;
    PqShape* bold = doc.objs.push_back(Shape(12, 1650, 850, 350, 170));
    bold->embolden = 0.5f;
    bold->inglow.enable = 1;
    bold->emboss.enable = 1;
    bold->glitter.enable = 1;
    doc.objs.push_back(Shape(4, 1100, 520, 500, 220, PQB_INTERSECT));
    AddEffects(*lin, *rad, *soft, *bold);

    // A badge: a base shape with pattern stripes that show only inside it.
    PqGroup* badge = doc.objs.push_back(std::make_unique<PqGroup>());
    badge->objs.push_back(Shape(0, 300, 850, 350, 30));
    for (int i = 0; i < 3; i++) badge->objs.push_back(Shape(4, 200.0f + 100 * i, 850, 160, 90 + 30 * i, PQB_INTERSECT));
    badge->matrix = Mat4::Translate(300, 850) * Mat4::Scale(350);  // the group's unit square on its bounds
    badge->glitter.enable = 1;
    badge->reflect.enable = 1;
    // A framed group: everything outside the frame's disc is cleared.
    PqGroup* framed = doc.objs.push_back(std::make_unique<PqGroup>());
    framed->objs.push_back(Shape(7, 1600, 250, 420, 10));
    framed->objs.push_back(Shape(3, 1700, 330, 300, 180));
    framed->objs.push_back(Shape(0, 1620, 280, 360, 0, PQB_CLIP));
}

}  // namespace reference
