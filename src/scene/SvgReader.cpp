// Tag scanning and the basic shapes of SVG files.
#include "scene/SvgReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Attributes beyond this count are silently dropped, so Find never sees them.
constexpr size_t kMaxAttrs = 126;
// The distance of a cubic's control points from the ends of a quarter circle of radius 1.
constexpr float kQuarter = 0.5522847498f;

bool IsSpace(char c)
{
    // The check for zero matters because strchr would otherwise match the string's terminator.
    return c != 0 && std::strchr(" \t\n\v\f\r", c) != nullptr;
}

// The end of a tag that starts at text[from] ('<'): the '>' outside quoted values, or npos.
size_t TagEnd(std::string_view text, size_t from)
{
    // A '>' inside a quoted value does not end the tag; an unmatched quote runs to the end and
    // gives npos.
    char quote = 0;
    for (size_t i = from + 1; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

struct Tag {
    std::string_view name;
    std::vector<SvgGeometryReader::Attr> attrs;
    bool closing = false;
    bool selfClosing = false;
};

// Splits the inside of a tag (between '<' and '>') into its name and attributes.
Tag SplitTag(std::string_view s)
{
    Tag tag;
    size_t i = 0;
    auto skipSpace = [&] {
        while (i < s.size() && IsSpace(s[i]))
            ++i;
    };
    skipSpace();
    // A leading '/' marks a closing tag such as "</g>".
    if (i < s.size() && s[i] == '/') {
        tag.closing = true;
        ++i;
    }
    size_t n = i;
    // The name stops at a '/', so "<rect/>" gives "rect".
    while (i < s.size() && !IsSpace(s[i]) && s[i] != '/')
        ++i;
    tag.name = s.substr(n, i - n);
    while (true) {
        skipSpace();
        if (i >= s.size())
            break;
        // A '/' where an attribute would start marks the tag as self-closing and ends the scan.
        if (s[i] == '/') {
            tag.selfClosing = true;
            break;
        }
        size_t a = i;
        while (i < s.size() && !IsSpace(s[i]) && s[i] != '=' && s[i] != '/')
            ++i;
        std::string_view name = s.substr(a, i - a);
        skipSpace();
        if (i >= s.size() || s[i] != '=') {
            // An empty name advances one character, so the loop always moves on.
            if (name.empty())
                ++i;
            continue;  // an attribute without a value
        }
        ++i;
        skipSpace();
        std::string_view value;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            size_t close = s.find(s[i], i + 1);
            // A value whose closing quote is missing runs to the end of the tag.
            if (close == std::string_view::npos)
                close = s.size();
            value = s.substr(i + 1, close - i - 1);
            i = std::min(close + 1, s.size());
        } else {
            size_t v = i;
            // An unquoted value ends at a space, or at a '/' that is the tag's last character:
            // "x=1/" gives "1" and leaves the '/' to mark self-closing.
            while (i < s.size() && !IsSpace(s[i]) && !(s[i] == '/' && i + 1 == s.size()))
                ++i;
            value = s.substr(v, i - v);
        }
        if (tag.attrs.size() < kMaxAttrs)
            tag.attrs.push_back({name, value});
    }
    return tag;
}

const std::string_view* Find(const std::vector<SvgGeometryReader::Attr>& attrs, std::string_view name)
{
    // For a repeated attribute, the first occurrence wins.
    for (const auto& a : attrs)
        if (a.name == name)
            return &a.value;
    return nullptr;
}

float Length(const std::vector<SvgGeometryReader::Attr>& attrs, std::string_view name)
{
    const std::string_view* v = Find(attrs, name);
    // A missing attribute counts as 0.
    return v ? ParseSvgLength(*v) : 0.f;
}

// An ellipse from four cubic quarters, starting at its rightmost point.
void AddEllipse(SvgShapeBuilder& b, float cx, float cy, float rx, float ry)
{
    // The negated test also rejects NaN radii; nothing is added.
    if (!(rx > 0 && ry > 0))
        return;
    float kx = rx * kQuarter, ky = ry * kQuarter;
    // The four quarters visit the right, bottom (larger y), left and top points in turn.
    b.MoveTo(cx + rx, cy);
    b.CubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    b.CubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    b.CubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    b.CubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    b.Close();
}

void AddRect(SvgShapeBuilder& b, const std::vector<SvgGeometryReader::Attr>& attrs)
{
    float x = Length(attrs, "x"), y = Length(attrs, "y");
    float w = Length(attrs, "width"), h = Length(attrs, "height");
    if (!(w > 0 && h > 0))
        return;
    // A corner radius given alone serves both axes; each is at most half the side.
    const std::string_view* rxa = Find(attrs, "rx");
    const std::string_view* rya = Find(attrs, "ry");
    // -1 stands for an absent radius. If both are absent, they clamp to 0 and the corners are
    // square. For example, with w = 8, h = 20 and only rx = 5, ry becomes 5 and rx is then clamped
    // to 4.
    float rx = rxa ? ParseSvgLength(*rxa) : -1, ry = rya ? ParseSvgLength(*rya) : -1;
    if (rx < 0)
        rx = ry;
    if (ry < 0)
        ry = rx;
    rx = std::clamp(rx, 0.f, w / 2);
    ry = std::clamp(ry, 0.f, h / 2);
    if (rx <= 0 || ry <= 0) {
        b.MoveTo(x, y);
        b.LineTo(x + w, y);
        b.LineTo(x + w, y + h);
        b.LineTo(x, y + h);
        b.Close();
        return;
    }
    // kx and ky are the distances from the corner to each control point, a quarter-circle cubic
    // measured from the corner instead of from the arc's ends.
    float kx = rx * (1 - kQuarter), ky = ry * (1 - kQuarter);
    float r = x + w, btm = y + h;
    // The contour starts on the top edge, just after the top-left corner's arc.
    b.MoveTo(x + rx, y);
    b.LineTo(r - rx, y);
    b.CubicTo(r - kx, y, r, y + ky, r, y + ry);
    b.LineTo(r, btm - ry);
    b.CubicTo(r, btm - ky, r - kx, btm, r - rx, btm);
    b.LineTo(x + rx, btm);
    b.CubicTo(x + kx, btm, x, btm - ky, x, btm - ry);
    b.LineTo(x, y + ry);
    b.CubicTo(x, y + ky, x + kx, y, x + rx, y);
    b.Close();
}

void AddPolygon(SvgShapeBuilder& b, std::string_view points)
{
    std::vector<float> v = ParseSvgNumbers(points);
    // A trailing odd number is ignored. With fewer than two numbers only Close is called, and no
    // point is added.
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        if (i == 0)
            b.MoveTo(v[0], v[1]);
        else
            b.LineTo(v[i], v[i + 1]);
    }
    b.Close();
}

}  // namespace

void SvgGeometryReader::Parse(std::string_view text)
{
    size_t i = 0;
    while ((i = text.find('<', i)) != std::string_view::npos) {
        if (text.substr(i, 4) == "<!--") {
            size_t end = text.find("-->", i + 4);
            // An unterminated comment ends the scan.
            i = end == std::string_view::npos ? text.size() : end + 3;
            continue;
        }
        size_t end = TagEnd(text, i);
        if (end == std::string_view::npos)
            break;  // an unterminated tag at the end is dropped
        std::string_view inside = text.substr(i + 1, end - i - 1);
        i = end + 1;
        size_t first = 0;
        while (first < inside.size() && IsSpace(inside[first]))
            ++first;
        // Tags starting with '!' or '?' (DOCTYPE, CDATA, XML declarations) are skipped, even after
        // leading spaces.
        if (first < inside.size() && (inside[first] == '!' || inside[first] == '?'))
            continue;  // declarations and processing instructions
        Tag tag = SplitTag(inside);
        if (tag.closing) {
            CloseElement(tag.name);
            continue;
        }
        OpenElement(tag.name, tag.attrs);
        // A self-closing tag is opened and closed at once, so "<g/>" leaves the depth unchanged.
        if (tag.selfClosing)
            CloseElement(tag.name);
    }
}

void SvgGeometryReader::OpenElement(std::string_view name, const std::vector<Attr>& attrs)
{
    // Nested defs count up, and nothing opens until every one is closed.
    if (name == "defs") {
        ++defs;
        return;
    }
    if (defs > 0)
        return;
    if (name == "g") {
        // Groups only adjust the counters; a group adds no geometry.
        if (depth < kMaxDepth)
            ++depth;
        else
            ++refused;
        return;
    }
    BuildElement(name, attrs);
}

void SvgGeometryReader::CloseElement(std::string_view name)
{
    if (name == "defs") {
        // A stray closing defs cannot drive the count below zero.
        defs = std::max(defs - 1, 0);
        return;
    }
    if (defs > 0 || name != "g")
        return;
    // Refused levels are popped before real ones. After 129 opened groups, depth is 127 and
    // refused is 2, so the first two closings only decrement refused.
    if (refused > 0)
        --refused;
    else if (depth > 0)
        --depth;
}

// Each element builds a shape of its own; one that yields no contour adds nothing. "line" and
// "polyline" enclose no area and are passed over, like any element not named here.
void SvgGeometryReader::BuildElement(std::string_view name, const std::vector<Attr>& attrs)
{
    // A fresh builder for each element, so a refused element loses only its own geometry.
    SvgShapeBuilder b;
    if (name == "path") {
        if (const std::string_view* d = Find(attrs, "d"))
            ParseSvgPathData(*d, b);
    } else if (name == "rect") {
        AddRect(b, attrs);
    } else if (name == "circle") {
        float r = Length(attrs, "r");
        AddEllipse(b, Length(attrs, "cx"), Length(attrs, "cy"), r, r);
    } else if (name == "ellipse") {
        AddEllipse(b, Length(attrs, "cx"), Length(attrs, "cy"), Length(attrs, "rx"), Length(attrs, "ry"));
    } else if (name == "polygon") {
        if (const std::string_view* p = Find(attrs, "points"))
            AddPolygon(b, *p);
    } else {
        // Other element names, including "svg", "line" and "polyline", leave without building a
        // shape.
        return;
    }
    SvgGeometry g = b.Take();
    if (!g.contours.empty())
        shapes.push_back(std::move(g));
}

Mat4 SvgNormalisation(const std::vector<SvgGeometry>& shapes)
{
    // The bounds cover every point, control points included, so this is the control box, not the
    // exact outline.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const SvgGeometry& g : shapes)
        for (const SvgContour& c : g.contours)
            for (const SvgPoint& p : c) {
                x0 = std::min(x0, p.x);
                y0 = std::min(y0, p.y);
                x1 = std::max(x1, p.x);
                y1 = std::max(y1, p.y);
            }
    // With no points the bounds stay infinite, the test fails and the identity is returned.
    if (!(x0 <= x1 && y0 <= y1))
        return Mat4::Identity();
    // In double: the extent of two far-apart finite points may lie beyond float range.
    const double side = std::max(double(x1) - x0, double(y1) - y0);
    // A side of zero, or one so small that its reciprocal overflows float, leaves k at 1.
    const float k = side > 0 && std::isfinite(float(1 / side)) ? float(1 / side) : 1;
    // For example, x from 0 to 4 and y from 0 to 2 gives side 4 and k = 0.25. The translation is
    // (-2, -1), so the point (4, 2) maps to (0.5, 0.25).
    return Mat4::Scale(k) * Mat4::Translate(float(-(double(x0) + x1) / 2), float(-(double(y0) + y1) / 2));
}
