// A 4x4 float matrix stored row by row with the translation in the fourth row. Points are row
// vectors: (x, y, z, 1)·M, divided by the fourth component. The product a*b is the matrix
// product b·a, so in a*b the right-hand matrix applies first:
//     Mat4::Translate(10, 20) * Mat4::Scale(2, 2)   scales, then translates.
// A 2-D placement uses m[0][0], m[0][1], m[1][0], m[1][1] and the translation m[3][0], m[3][1]:
// (x, y) goes to (m00·x + m10·y + m30, m01·x + m11·y + m31).
#pragma once

#include "imaging/Vec3.h"

class Archive;
namespace Json {
class Value;
}

struct Mat4 {
    float m[4][4];

    Mat4() : Mat4(Identity()) {}

    [[nodiscard]] static Mat4 Identity();
    [[nodiscard]] static Mat4 Zero();
    [[nodiscard]] static Mat4 Translate(float tx, float ty);
    [[nodiscard]] static Mat4 Scale(float sx, float sy);
    [[nodiscard]] static Mat4 Scale(float s) { return Scale(s, s); }
    // Rotations about the x and y axes, a in radians.
    [[nodiscard]] static Mat4 RotateX(float a);
    [[nodiscard]] static Mat4 RotateY(float a);
    // Identity with m[1][0] = kx and m[0][1] = ky.
    [[nodiscard]] static Mat4 Skew(float kx, float ky);

    float& At(int i, int j) { return m[i][j]; }
    float At(int i, int j) const { return m[i][j]; }

    // The point (x, y, z, 1)·M divided by its fourth component.
    Vec3 Apply(const Vec3& p) const;
    // The inverse, by LU decomposition with partial pivoting. A singular matrix gives very
    // large elements rather than an error.
    [[nodiscard]] Mat4 Invert() const;
    // The affine form of JSON documents: "a", "b", "c", "d", "tx", "ty" (SVG order) over the
    // identity; a missing key reads as 0. Returns 1; 0 when v is not an object or a key holds
    // something other than a number (that key then reads as 0).
    int LoadJson(const Json::Value& v);

private:
    struct Uninit {};
    explicit Mat4(Uninit) {}
};

Mat4 operator*(const Mat4& a, const Mat4& b);
// Exact comparison of the sixteen elements.
bool operator!=(const Mat4& a, const Mat4& b);

// Colour matrices of the colour shift, rows the output channels red, green, blue and columns
// the inputs (the upper-left 3x3 of the Mat4; the rest is the identity).
// SaturateMatrix(s) = I + s·(I − Y), every row of Y the luminance weights; s in −1..1.
Mat4 SaturateMatrix(float s);
// Hue rotation by theta radians (the coefficients of the common colour-matrix filter).
Mat4 HueRotateMatrix(float theta);

// Archive form: sixteen raw floats, row by row.
Archive& operator<<(Archive& ar, const Mat4& m);
Archive& operator>>(Archive& ar, Mat4& m);
