#include "ArtCanvas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSub = 4;  // samples per pixel along each axis

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// One FreeType face for the length of a text call.
class Face {
public:
    Face(const std::string& path, float pixelSize)
    {
        if (FT_Init_FreeType(&lib_)) return;
        if (FT_New_Face(lib_, path.c_str(), 0, &face_)) face_ = nullptr;
        else if (FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(std::lround(pixelSize)))) {
            FT_Done_Face(face_);
            face_ = nullptr;
        }
    }
    ~Face()
    {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    FT_Face get() const { return face_; }

private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
};

// Calls draw(bitmap, left, top) for each rendered glyph with the pen position in pixels;
// answers the total advance, negative when the font is unusable.
template <class Draw>
float WalkText(const std::string& fontPath, const std::string& text, float pixelSize, Draw draw)
{
    Face face(fontPath, pixelSize);
    if (!face.get()) return -1;
    float pen = 0;
    FT_UInt prev = 0;
    for (unsigned char ch : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face.get(), ch);
        if (prev && glyph && FT_HAS_KERNING(face.get())) {
            FT_Vector k;
            if (!FT_Get_Kerning(face.get(), prev, glyph, FT_KERNING_DEFAULT, &k)) pen += k.x / 64.0f;
        }
        if (FT_Load_Glyph(face.get(), glyph, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot slot = face.get()->glyph;
        draw(slot->bitmap, pen + slot->bitmap_left, slot->bitmap_top);
        pen += slot->advance.x / 64.0f;
        prev = glyph;
    }
    return pen;
}

} // namespace

ArtColor ArtRgb(uint32_t rgb, float a)
{
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

ArtColor ArtMix(const ArtColor& c1, const ArtColor& c2, float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    return {c1.r + (c2.r - c1.r) * t, c1.g + (c2.g - c1.g) * t, c1.b + (c2.b - c1.b) * t,
            c1.a + (c2.a - c1.a) * t};
}

ArtCanvas::ArtCanvas(int w, int h) : w_(w), h_(h), px_(size_t(w) * h * 4, 0.0f) {}

void ArtCanvas::Over(int x, int y, float r, float g, float b, float a)
{
    float* p = &px_[(size_t(y) * w_ + x) * 4];
    const float keep = 1 - a;
    p[0] = r + p[0] * keep;
    p[1] = g + p[1] * keep;
    p[2] = b + p[2] * keep;
    p[3] = a + p[3] * keep;
}

void ArtCanvas::Paint(const Shape& shape, float x0, float y0, float x1, float y1)
{
    const int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
    const int ix1 = std::min(w_, int(std::ceil(x1))), iy1 = std::min(h_, int(std::ceil(y1)));
    const float step = 1.0f / kSub, weight = 1.0f / (kSub * kSub);
    for (int y = iy0; y < iy1; ++y)
        for (int x = ix0; x < ix1; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSub; ++sy)
                for (int sx = 0; sx < kSub; ++sx) {
                    const auto c = shape(x + (sx + 0.5f) * step, y + (sy + 0.5f) * step);
                    if (!c) continue;
                    r += c->r * c->a;
                    g += c->g * c->a;
                    b += c->b * c->a;
                    a += c->a;
                }
            if (a > 0) Over(x, y, r * weight, g * weight, b * weight, a * weight);
        }
}

void ArtCanvas::PaintCoverage(const uint8_t* cov, int cw, int ch, int pitch, int x, int y,
                              const std::function<ArtColor(float x, float y)>& color)
{
    for (int j = 0; j < ch; ++j)
        for (int i = 0; i < cw; ++i) {
            const int px = x + i, py = y + j;
            const uint8_t v = cov[j * pitch + i];
            if (!v || px < 0 || py < 0 || px >= w_ || py >= h_) continue;
            const ArtColor c = color(px + 0.5f, py + 0.5f);
            const float a = c.a * v / 255.0f;
            Over(px, py, c.r * a, c.g * a, c.b * a, a);
        }
}

std::vector<uint32_t> ArtCanvas::Pixels() const
{
    std::vector<uint32_t> out(size_t(w_) * h_);
    for (size_t i = 0; i < out.size(); ++i) {
        const float* p = &px_[i * 4];
        const float a = p[3];
        const float inv = a > 0 ? 1 / a : 0;
        out[i] = uint32_t(ToByte(a)) << 24 | uint32_t(ToByte(p[0] * inv)) << 16 |
                 uint32_t(ToByte(p[1] * inv)) << 8 | ToByte(p[2] * inv);
    }
    return out;
}

float ArtText(ArtCanvas& canvas, const std::string& fontPath, const std::string& text,
              float pixelSize, float x, float y,
              const std::function<ArtColor(float x, float y)>& color)
{
    return WalkText(fontPath, text, pixelSize, [&](const FT_Bitmap& bm, float left, int top) {
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
        canvas.PaintCoverage(bm.buffer, int(bm.width), int(bm.rows), bm.pitch,
                             int(std::lround(x + left)), int(std::lround(y)) - top, color);
    });
}

float ArtTextWidth(const std::string& fontPath, const std::string& text, float pixelSize)
{
    return WalkText(fontPath, text, pixelSize, [](const FT_Bitmap&, float, int) {});
}
