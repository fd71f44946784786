// A reader of the geometry of SVG files: paths and basic shapes become contours, one shape per
// element that draws something, normalised together to a box whose larger side is 1. It reads
// geometry only — no colours, styles, transforms, text or pictures.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/Mat4.h"

class PqShape;

// One point of a contour in file coordinates. The tags are those of outlines: 1 on the curve,
// 0 the control point of a quadratic segment, 2 a control point of a cubic segment.
struct SvgPoint {
    float x = 0, y = 0;
    uint8_t tag = 1;
};
using SvgContour = std::vector<SvgPoint>;

// The contours of one element.
struct SvgGeometry {
    std::vector<SvgContour> contours;
};

// Collects the contours of one element. A contour ends with Close or the next MoveTo; one that
// is only a move draws nothing and is dropped. A point beyond float range refuses the element:
// it hands over no contours, whatever came before.
class SvgShapeBuilder {
public:
    void MoveTo(float x, float y);
    void LineTo(float x, float y);
    void ConicTo(float cx, float cy, float x, float y);
    void CubicTo(float c1x, float c1y, float c2x, float c2y, float x, float y);
    void Close();
    bool Open() const { return !pts.empty(); }
    void Refuse() { refused = true; }
    bool Refused() const { return refused; }

    // Closes what is open and hands over the contours.
    SvgGeometry Take();

private:
    void Add(float x, float y, uint8_t tag);

    SvgContour pts;
    SvgGeometry done;
    bool refused = false;
};

// Path data ("d"): appends its contours to the builder. A number beyond float range, or a
// point that relative steps carry beyond it, refuses the element before any of its geometry
// is worked out.
void ParseSvgPathData(std::string_view d, SvgShapeBuilder& out);

// Numbers of an attribute as SVG writes them: "10-5" is two numbers, "1.5.5" is 1.5 and .5.
// They end before the first number beyond float range.
std::vector<float> ParseSvgNumbers(std::string_view s);

// A length: a number, a unit ignored, except that "%" divides by 100. Missing, not a number
// or beyond float range gives fallback.
float ParseSvgLength(std::string_view s, float fallback = 0);

// Scans the tags of an SVG text. Groups nest up to 127 levels; a closing tag without an
// opening one is ignored, and levels refused for depth are not popped.
class SvgGeometryReader {
public:
    static constexpr int kMaxDepth = 127;

    void Parse(std::string_view text);
    const std::vector<SvgGeometry>& Shapes() const { return shapes; }
    std::vector<SvgGeometry> TakeShapes() { return std::move(shapes); }
    int Depth() const { return depth; }

    struct Attr {
        std::string_view name, value;
    };

private:
    void OpenElement(std::string_view name, const std::vector<Attr>& attrs);
    void CloseElement(std::string_view name);
    void BuildElement(std::string_view name, const std::vector<Attr>& attrs);

    std::vector<SvgGeometry> shapes;
    int depth = 0;
    int refused = 0;  // levels opened beyond the maximum, not yet closed
    int defs = 0;     // "defs" elements open: nothing inside them is drawn
};

// Where the shapes go so that together they fit a box whose larger side is 1, centred on the
// origin: translation by the centre of their union's control box, then scaling. Shapes whose
// points all coincide are only centred (no scaling).
Mat4 SvgNormalisation(const std::vector<SvgGeometry>& shapes);

// Reads an SVG file into shapes: each element that encloses an area becomes a plain shape
// whose outline is its contours and whose matrix places it in the common unit box.
class SvgRead {
public:
    SvgRead();
    ~SvgRead();

    // 0 when the file was read (an empty or shapeless file gives no shapes); 1 when it can't
    // be read.
    int Read(const std::string& path);

    // The result, in the order of the file; the caller takes them over.
    std::vector<std::unique_ptr<PqShape>> shapes;
};
