// A small drawing context over 32-bit premultiplied pixels (0xAARRGGBB, blue in the lowest
// byte), the way the controls and dialogs draw: filled rectangles, one-pixel solid and dotted
// pens, lines and polylines, a diagonal hatch, focus rectangles, bevels and anti-aliased text
// in an interface font. It draws into a window's paint surface, a PixelBuffer of its own or
// any other rows of pixels handed over as pointer, size and stride (an image of the raster
// engine), so both share one set of pixels. Everything clips to the clip rectangle.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Rect.h"
#include "platform/ui/SysColor.h"

struct PixelBuffer;
class UiFont;
struct UiGlyph;

enum PenStyle { PEN_SOLID, PEN_DOTTED, PEN_NULL };

// Text layout flags for DrawText.
enum : unsigned {
    DT_LEFT = 0x00,
    DT_CENTER = 0x01,
    DT_RIGHT = 0x02,
    DT_VCENTER = 0x04,   // single line, centred vertically in the rectangle
    DT_BOTTOM = 0x08,    // single line, on the rectangle's bottom edge
    DT_CALCRECT = 0x400, // measure only: the rectangle's right and bottom are set to the text's
};

class Dc {
public:
    // Over rows of pixels owned by someone else; stride counts pixels.
    Dc(uint32_t* pixels, int width, int height, int stride);
    explicit Dc(PixelBuffer& buffer);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    uint32_t* Row(int y) { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    const uint32_t* Row(int y) const { return pixels_ + static_cast<std::ptrdiff_t>(y) * stride_; }
    uint32_t Pixel(int x, int y) const { return Bounds().PtInRect({x, y}) ? Row(y)[x] : 0; }
    void SetPixel(int x, int y, uint32_t c);

    // Drawing is limited to this rectangle (and the bounds); the origin moves what is drawn.
    void SetClip(const Rect& r);
    const Rect& Clip() const { return clip_; }
    void SetOrigin(Point p) { origin_ = p; }
    Point Origin() const { return origin_; }

    void FillRect(const Rect& r, uint32_t color);
    void FillRect(const Rect& r, SysColor c) { FillRect(r, GetSysColor(c)); }
    // Lines from bottom-left to top-right every 8 pixels in fg, on bg.
    void HatchRect(const Rect& r, uint32_t fg, uint32_t bg);
    // A one-pixel frame: top and left in tl, bottom and right in br.
    void Frame3d(const Rect& r, uint32_t tl, uint32_t br);
    void FrameRect(const Rect& r, uint32_t color) { Frame3d(r, color, color); }
    // A dotted one-pixel frame, every other pixel set.
    void DrawFocusRect(const Rect& r, uint32_t color = 0xff000000);

    // The pen draws lines: solid or every other pixel; the end point is not drawn.
    void SetPen(PenStyle style, uint32_t color);
    void MoveTo(int x, int y) { pos_ = {x, y}; }
    void LineTo(int x, int y);
    void Polyline(const std::vector<Point>& points);

    // Text. Without a font nothing is drawn. Transparent text leaves the background alone;
    // opaque text first fills its cell with the background colour.
    void SetFont(std::shared_ptr<const UiFont> font) { font_ = std::move(font); }
    const std::shared_ptr<const UiFont>& Font() const { return font_; }
    void SetTextColor(uint32_t c) { textColor_ = c; }
    uint32_t TextColor() const { return textColor_; }
    void SetBkTransparent(bool on) { transparent_ = on; }
    void SetBkColor(uint32_t c) { bkColor_ = c; }
    // Draws one line of text in r by the DT_* flags; with DT_CALCRECT it only measures, setting
    // r's right and bottom. Answers the text's height.
    int DrawText(const std::string& text, Rect& r, unsigned flags);
    int DrawText(const std::string& text, const Rect& r, unsigned flags)
    {
        Rect c = r;
        return DrawText(text, c, flags & ~DT_CALCRECT);
    }
    // Draws text with its cell's top-left corner at (x, y); answers the pen's end x.
    int TextOut(int x, int y, const std::string& text);
    Size TextExtent(const std::string& text) const;

    // Copies (no blending) src's rectangle to (x, y).
    void Blit(int x, int y, const Dc& src, const Rect& srcRect);

private:
    void Plot(int x, int y);  // with the pen, device coordinates
    void Blend(int x, int y, uint32_t color, unsigned coverage);
    void DrawGlyphs(int x, int baseline, const std::string& text);
    void DrawGlyph(const UiGlyph& g, int x, int baseline);

    uint32_t* pixels_;
    int width_, height_, stride_;
    Rect clip_;
    Point origin_;
    PenStyle pen_ = PEN_SOLID;
    uint32_t penColor_ = 0xff000000;
    unsigned dotPhase_ = 0;
    Point pos_;
    std::shared_ptr<const UiFont> font_;
    uint32_t textColor_ = 0xff000000, bkColor_ = 0xffffffff;
    bool transparent_ = true;
};
