// Small helpers of the effects' drawing side: colours as the mask drawer and the SVG writer
// want them, and the form ranges that damaged settings are held to.
#pragma once

#include "imaging/Vec3.h"
#include "platform/Rect.h"

#include <cstdint>

// v held to lo..hi; NaN reads as lo. Settings come from files, and a value the form could never
// have produced must not turn into a huge mask or an undefined curve.
inline float FiClamp(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }
inline int32_t FiClampInt(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// The alpha byte int(v·255), truncated, of an opacity product (clamped to 0..255).
inline uint32_t FiAlpha(float v) { return static_cast<uint32_t>(FiClamp(v, 0.0f, 1.0f) * 255.0f); }

// The style colour as 0xAARRGGBB with the given alpha.
inline uint32_t FiArgb(const Vec3& hsl, uint32_t alpha) { return alpha << 24 | RgbFromHsl(hsl); }

// The style colour as a 0..1 red, green, blue triple for the SVG writer.
inline Vec3 FiRgb(const Vec3& hsl)
{
    Vec3 rgb;
    hsl.HslToRgb(rgb);
    return rgb;
}

// The emboss's blur radius: the device softening, one more above 100 % depth (255), plus what
// the contour curve needs (a contour outside 0..7 counts as the first); capped at 100.
float FiEmbossRadius(float dblur, float depth, int32_t contour);
// The emboss's height profile: profile[i] = int(curve(i/255)·o·depth), truncated and not
// clamped, so heights may pass 255 or dip below 0 (the shading folds the differences back);
// the depth is held to the form's 0..382.5 (150 %).
void FiEmbossProfile(int32_t contour, float depth, float o, int profile[256]);

class PqAlpha;
class PqOutline;
class SImage;

// Drawing of the effects that read the object's mask ai (which covers rclip): the part inside
// rcont, blurred with radius, drawn into gimg through the tone table with its top-left pixel
// at at. Nothing when rcont is empty.
void FiDrawBlurred(SImage& gimg, Point at, const PqAlpha& ai, const Rect& rclip, const Rect& rcont, float radius,
                   const uint8_t table[256], uint32_t argb, int mode);
// Export of the inner effects into si, the picture laid on ol's bounds: ol rendered, blurred
// with radius and laid over si through the table, moved by offset. Returns the rectangle of
// si that the mask covered (empty when nothing was drawn).
Rect FiExportInner(SImage& si, PqOutline& ol, float radius, const uint8_t table[256], uint32_t argb, Point offset);
