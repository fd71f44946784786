// Three floats: a style colour (hue 0..239, saturation 0..240, lightness 0..240), a red, green,
// blue triple, or a point in pixels. Style colours are stored as hue, saturation, lightness;
// packed colours are 0x00RRGGBB (RGB_MAKE) or 0xAARRGGBB (ARGB_MAKE), red in bits 16..23.
//
// Grey has hue 160 and saturation 0; white is (0, 0, 240). A full turn of hue is 240 units.
#pragma once

#include "platform/Rect.h"

#include <cstdint>

class Archive;

constexpr uint32_t RGB_MAKE(uint32_t r, uint32_t g, uint32_t b) { return r * 65536u + g * 256u + b; }
constexpr uint32_t ARGB_MAKE(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a * 16777216u + RGB_MAKE(r, g, b);
}

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    void Set(float v) { x = y = z = v; }
    float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
    float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

    // (x, y) rounded half away from zero.
    Point ToPoint() const;
    // Packs a 0..1 red, green, blue triple into 0x00RRGGBB (clamped, rounded half away from zero).
    uint32_t ToRgb() const;
    // This hue, saturation, lightness colour as a 0..1 red, green, blue triple.
    void HslToRgb(Vec3& rgb) const;
    // This 0..255 red, green, blue triple as hue, saturation, lightness; clamps this triple
    // to 0..255 in place first.
    void RgbToHsl(Vec3& hsl);
    // Whether other is near this colour within tol on the 0..240 scale. Not symmetric: the
    // near-white, near-black and grey cases look at this colour only; hue does not wrap.
    int IsNearHsl(const Vec3& other, float tol) const;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
// Exact equality of the three floats.
inline bool operator==(const Vec3& a, const Vec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// The style colour of a packed 0x00RRGGBB colour, and back.
Vec3 HslFromRgb(uint32_t rgb);
uint32_t RgbFromHsl(const Vec3& hsl);

// The channel function of the hue, saturation, lightness conversion (hue in degrees).
float HlsValue(float m1, float m2, float hue);

// Whether segment p1-p2 crosses segment q1-q2 (x and y only): 1 when they cross, 0 when not,
// -1 when they are parallel.
int SegmentsCross(const Vec3& p1, const Vec3& p2, const Vec3& q1, const Vec3& q2);

// Archive form: three raw floats x, y, z.
Archive& operator<<(Archive& ar, const Vec3& v);
Archive& operator>>(Archive& ar, Vec3& v);
