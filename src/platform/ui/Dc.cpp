/*
 * Implements the drawing context. Each primitive shifts by the origin into device space, clips
 * against the clip rectangle and writes straight into the caller's rows at the given stride. Text
 * blends each glyph's coverage over the pixels in the text colour. Pen state (style, colour, dot
 * phase and current position) lasts across LineTo calls, so a dotted polyline keeps one rhythm.
 */
#include "platform/ui/Dc.h"

#include <algorithm>
#include <cstdlib>

#include "platform/ui/UiFont.h"
#include "platform/ui/Utf8.h"
#include "platform/window/PixelBuffer.h"

Dc::Dc(uint32_t* pixels, int width, int height, int stride)
    : pixels_(pixels), width_(pixels ? std::max(width, 0) : 0), height_(pixels ? std::max(height, 0) : 0),
      stride_(stride), clip_(0, 0, width_, height_)
{
}

// PixelBuffer rows are packed one after another, so the stride equals the width.
Dc::Dc(PixelBuffer& b) : Dc(b.pixels.empty() ? nullptr : b.pixels.data(), b.width, b.height, b.width) {}

void Dc::SetClip(const Rect& r)
{
    // The clip always stays within the bounds, and a rectangle entirely outside them empties it.
    // SetClip takes device coordinates, not origin-shifted ones.
    if (!clip_.IntersectRect(r, Bounds())) clip_.SetRectEmpty();
}

void Dc::SetPixel(int x, int y, uint32_t c)
{
    x += origin_.x;
    y += origin_.y;
    if (clip_.PtInRect({x, y})) Row(y)[x] = c;
}

void Dc::FillRect(const Rect& r0, uint32_t color)
{
    Rect r = r0;
    r.OffsetRect(origin_);
    // The rectangle is moved into device space before clipping; an empty intersection draws
    // nothing.
    if (!r.IntersectRect(r, clip_)) return;
    for (int y = r.top; y < r.bottom; ++y) std::fill(Row(y) + r.left, Row(y) + r.right, color);
}

void Dc::HatchRect(const Rect& r0, uint32_t fg, uint32_t bg)
{
    Rect r = r0;
    r.OffsetRect(origin_);
    if (!r.IntersectRect(r, clip_)) return;
    // Pixels on the lines x + y = const (mod 8), anchored to the rectangle's corner so the
    // pattern does not crawl when the rectangle moves by the origin.
    const int ax = r0.left + origin_.x, ay = r0.top + origin_.y;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = Row(y);
        // With the corner at (0,0), pixels (7,0), (6,1) and (0,7) take fg; all others in that 8×8
        // cell take bg.
        for (int x = r.left; x < r.right; ++x) row[x] = (((x - ax) + (y - ay)) & 7) == 7 ? fg : bg;
    }
}

void Dc::Frame3d(const Rect& r, uint32_t tl, uint32_t br)
{
    if (r.IsRectEmpty()) return;
    // The top and left edges stop one pixel short, so the bottom and right edges own the top-right
    // and bottom-left corner pixels.
    FillRect({r.left, r.top, r.right - 1, r.top + 1}, tl);
    FillRect({r.left, r.top, r.left + 1, r.bottom - 1}, tl);
    FillRect({r.left, r.bottom - 1, r.right, r.bottom}, br);
    FillRect({r.right - 1, r.top, r.right, r.bottom}, br);
}

void Dc::DrawFocusRect(const Rect& r, uint32_t color)
{
    // Every other pixel of the perimeter, counted from the top-left corner, so that corners
    // and neighbouring rectangles line up.
    auto dot = [&](int x, int y) {
        // SetPixel adds the origin, so the dots are placed in logical coordinates.
        if (((x - r.left) + (y - r.top)) % 2 == 0) SetPixel(x, y, color);
    };
    for (int x = r.left; x < r.right; ++x) {
        dot(x, r.top);
        dot(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        dot(r.left, y);
        dot(r.right - 1, y);
    }
}

void Dc::SetPen(PenStyle style, uint32_t color)
{
    pen_ = style;
    penColor_ = color;
    // Resetting the phase makes every newly set pen start with a drawn dot.
    dotPhase_ = 0;
}

void Dc::Plot(int x, int y)
{
    // PEN_NULL draws nothing but still advances the phase.
    const bool on = pen_ == PEN_SOLID || (pen_ == PEN_DOTTED && (dotPhase_ & 1) == 0);
    ++dotPhase_;
    if (on && clip_.PtInRect({x, y})) Row(y)[x] = penColor_;
}

void Dc::LineTo(int x1, int y1)
{
    // This is Bresenham's line in device coordinates, stopping before the end point. For example,
    // (0,0) to (3,1) plots (0,0), (1,0) and (2,1). pos_ keeps logical coordinates so the next
    // LineTo starts where this one ended.
    int x = pos_.x + origin_.x, y = pos_.y + origin_.y;
    const int ex = x1 + origin_.x, ey = y1 + origin_.y;
    const int dx = std::abs(ex - x), dy = -std::abs(ey - y);
    const int sx = x < ex ? 1 : -1, sy = y < ey ? 1 : -1;
    int err = dx + dy;
    while (x != ex || y != ey) {
        Plot(x, y);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    pos_ = {x1, y1};
}

void Dc::Polyline(const std::vector<Point>& pts)
{
    if (pts.empty()) return;
    MoveTo(pts[0].x, pts[0].y);
    // Each segment leaves out its end point, which is the next segment's start, so shared points
    // are drawn once and the final point is not drawn.
    for (size_t i = 1; i < pts.size(); ++i) LineTo(pts[i].x, pts[i].y);
}

void Dc::Blend(int x, int y, uint32_t c, unsigned cov)
{
    if (!clip_.PtInRect({x, y}) || cov == 0) return;
    uint32_t& d = Row(y)[x];
    // Premultiplied "over" of the colour scaled by the coverage.
    const unsigned sa = ((c >> 24) * cov + 127) / 255;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned s = (shift == 24 ? (c >> 24) : ((c >> shift) & 0xff)) * cov / 255;
        const unsigned dv = (d >> shift) & 0xff;
        out |= std::min(255u, s + dv * (255 - sa) / 255) << shift;
    }
    d = out;
}

void Dc::DrawGlyphs(int x, int baseline, const std::string& text)
{
    const UiFont& f = *font_;
    const int x0 = x;
    // Text that needs a laid-out line draws the font's placed glyphs and advances by the line's
    // measured width. Other text draws one glyph per code point, advancing by each glyph's
    // advance.
    if (UiFont::NeedsLine(text)) {
        const UiLine line = f.Line(text);
        for (const UiLine::Placed& p : line.glyphs) DrawGlyph(*p.glyph, x0 + p.x, baseline - p.y);
        x += line.width;
    } else {
        for (size_t i = 0; i < text.size();) {
            const UiGlyph& g = f.Glyph(NextCodePoint(text, i));
            DrawGlyph(g, x, baseline);
            x += g.advance;
        }
    }
    if (f.Underline()) {
        // The underline sits half the descent (at least 1) below the baseline and is height/14
        // thick (at least 1); a 14-pixel font gets a 1-pixel line one pixel down or more.
        const int uy = baseline + std::max(1, f.Descent() / 2);
        FillRect({x0, uy, x, uy + std::max(1, f.Height() / 14)}, textColor_);
    }
}

void Dc::DrawGlyph(const UiGlyph& g, int x, int baseline)
{
    // The glyph's bitmap is offset by its left bearing and its top above the baseline; coverage is
    // stored row by row, width entries per row.
    const int gx = x + g.left + origin_.x, gy = baseline - g.top + origin_.y;
    for (int row = 0; row < g.height; ++row)
        for (int col = 0; col < g.width; ++col)
            Blend(gx + col, gy + row, textColor_, g.coverage[static_cast<size_t>(row) * g.width + col]);
}

Size Dc::TextExtent(const std::string& text) const
{
    if (!font_) return {};
    return {font_->TextWidth(text), font_->Height()};
}

int Dc::TextOut(int x, int y, const std::string& text)
{
    if (!font_) return x;
    const Size s = TextExtent(text);
    // Opaque text fills exactly the cell that TextExtent measures: the text's width by the font's
    // height.
    if (!transparent_) FillRect({x, y, x + s.cx, y + s.cy}, bkColor_);
    DrawGlyphs(x, y + font_->Ascent(), text);
    return x + s.cx;
}

int Dc::DrawText(const std::string& text, Rect& r, unsigned flags)
{
    if (!font_) return 0;
    const Size s = TextExtent(text);
    if (flags & DT_CALCRECT) {
        r.right = r.left + s.cx;
        r.bottom = r.top + s.cy;
        return s.cy;
    }
    int x = r.left;
    // For example, centring 40 pixels of text in a 100-pixel-wide rectangle starts it at r.left +
    // 30. Text wider than the rectangle starts left of it and is cut by the clip.
    if (flags & DT_CENTER) x = r.left + (r.Width() - s.cx) / 2;
    else if (flags & DT_RIGHT) x = r.right - s.cx;
    int y = r.top;
    if (flags & DT_VCENTER) y = r.top + (r.Height() - s.cy) / 2;
    else if (flags & DT_BOTTOM) y = r.bottom - s.cy;
    // Text stays inside its rectangle.
    const Rect saved = clip_;
    // r is logical, so it is moved into device space before becoming the clip. It is then narrowed
    // by the old clip, and the old clip is restored afterwards so later drawing is not limited to
    // r.
    Rect inside = r;
    inside.OffsetRect(origin_);
    SetClip(inside);
    clip_.IntersectRect(clip_, saved);
    TextOut(x, y, text);
    clip_ = saved;
    return s.cy;
}

void Dc::Blit(int x, int y, const Dc& src, const Rect& srcRect)
{
    Rect s;
    // Only the part of srcRect inside src is read, but positions are still measured from srcRect's
    // corner, so trimming the source does not shift what lands on the destination.
    if (!s.IntersectRect(srcRect, src.Bounds())) return;
    for (int row = s.top; row < s.bottom; ++row) {
        const uint32_t* from = src.Row(row);
        const int dy = y + (row - srcRect.top) + origin_.y;
        if (dy < clip_.top || dy >= clip_.bottom) continue;
        for (int col = s.left; col < s.right; ++col) {
            const int dx = x + (col - srcRect.left) + origin_.x;
            if (dx >= clip_.left && dx < clip_.right) Row(dy)[dx] = from[col];
        }
    }
}
