// SVG files into shapes of the scene.
#include "scene/SvgReader.h"

#include "platform/FileError.h"
#include "platform/FileIO.h"
#include "scene/PqShape.h"
#include "scene/UiShape.h"

namespace {

Vec3 At(const SvgPoint& p)
{
    return Vec3(p.x, p.y);
}

// Builds the working shape from one element's contours and hands over a plain shape; null
// when the contours enclose no area.
std::unique_ptr<PqShape> MakeShape(const SvgGeometry& g)
{
    UiShape ui;
    for (size_t c = 0; c < g.contours.size(); ++c) {
        const SvgContour& pts = g.contours[c];
        // Every contour starts with a move to its first point, whatever that point's tag.
        ui.MoveTo(At(pts[0]));
        for (size_t i = 1; i < pts.size(); ++i) {
            // A point tagged 0 that has a successor is a quadratic control point. A tag 2 point
            // that has two successors starts a cubic. Any other point, including a control point
            // too near the end, becomes a line.
            if (pts[i].tag == 0 && i + 1 < pts.size()) {
                ui.ConicTo(At(pts[i]), At(pts[i + 1]));
                i += 1;
            } else if (pts[i].tag == 2 && i + 2 < pts.size()) {
                ui.CubicTo(At(pts[i]), At(pts[i + 1]), At(pts[i + 2]));
                i += 2;
            } else {
                ui.LineTo(At(pts[i]));
            }
        }
        // The argument tells ClosePath whether this is the last contour. A non-zero result drops
        // the whole element, including its earlier contours.
        if (ui.ClosePath(c + 1 == g.contours.size()) != 0)
            return nullptr;
    }
    auto shape = std::make_unique<PqShape>();
    ui.CopyTo(shape.get());
    return shape;
}

}  // namespace

SvgRead::SvgRead() = default;
SvgRead::~SvgRead() = default;

int SvgRead::Read(const std::string& path)
{
    // Cleared first, so a file that cannot be read leaves no shapes.
    shapes.clear();
    std::vector<uint8_t> bytes;
    try {
        bytes = ReadWholeFile(path);
    } catch (const FileError&) {
        return 1;
    }
    SvgGeometryReader reader;
    reader.Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::vector<SvgGeometry> kept;
    for (SvgGeometry& g : reader.TakeShapes()) {
        if (std::unique_ptr<PqShape> s = MakeShape(g)) {
            shapes.push_back(std::move(s));
            // kept runs parallel to shapes, so the fitting box covers only the elements that
            // became shapes.
            kept.push_back(std::move(g));
        }
    }
    // One matrix for all shapes keeps their placement relative to each other.
    const Mat4 fit = SvgNormalisation(kept);
    for (auto& s : shapes)
        s->Transform(fit);
    return 0;
}
