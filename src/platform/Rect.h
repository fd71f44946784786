// Integer geometry in the semantics the whole program relies on: a rectangle is half-open
// (right and bottom edges excluded) and empty when its width or height is not positive.
#pragma once

#include <cstdint>

struct Point {
    int x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Point&) const = default;
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    int cx = 0, cy = 0;
    constexpr Size() = default;
    constexpr Size(int w, int h) : cx(w), cy(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}
    constexpr Rect(Point p, Size s) : left(p.x), top(p.y), right(p.x + s.cx), bottom(p.y + s.cy) {}
    constexpr bool operator==(const Rect&) const = default;

    // Extents and centres are worked out in 64 bits: a rectangle from a damaged file can span
    // more than an int holds, and then reports the nearest int (its sign, and so its
    // emptiness, stays right).
    constexpr int Width() const { return Clamp(int64_t(right) - left); }
    constexpr int Height() const { return Clamp(int64_t(bottom) - top); }
    constexpr Size GetSize() const { return {Width(), Height()}; }
    constexpr Point TopLeft() const { return {left, top}; }
    constexpr Point BottomRight() const { return {right, bottom}; }
    constexpr Point CenterPoint() const
    {
        return {int((int64_t(left) + right) / 2), int((int64_t(top) + bottom) / 2)};
    }
    constexpr bool IsRectEmpty() const { return Width() <= 0 || Height() <= 0; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Right and bottom edges are exclusive.
    constexpr bool PtInRect(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    void SetRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void InflateRect(int dx, int dy) { left -= dx; top -= dy; right += dx; bottom += dy; }
    void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    void OffsetRect(int dx, int dy) { left += dx; right += dx; top += dy; bottom += dy; }
    void OffsetRect(Point p) { OffsetRect(p.x, p.y); }
    void NormalizeRect();

    // Sets this to the overlap of a and b; disjoint (or empty) operands give the all-zero
    // rectangle and return 0.
    int IntersectRect(const Rect& a, const Rect& b);
    // Sets this to the smallest rectangle holding both; empty operands are ignored.
    // Returns 0 (and the all-zero rectangle) when the result is empty.
    int UnionRect(const Rect& a, const Rect& b);

private:
    static constexpr int Clamp(int64_t v)
    {
        return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int(v);
    }
};
