/*
 * Builds, multiplies, applies and inverts 4x4 row-vector matrices, and reads them from JSON and
 * the archive. The factories start from Zero or Identity and set a few elements. Invert decomposes
 * a copy once and solves it for each unit column. The colour matrices fill only the upper-left 3x3
 * over the identity.
 */
#include "imaging/Mat4.h"

#include "platform/Archive.h"

#include <json/json.h>

#include <cmath>
#include <utility>

Mat4 Mat4::Zero()
{
    // The private constructor leaves the elements unset; the public one calls Identity, which
    // calls Zero, so using it here would recurse without end.
    Mat4 r{Uninit{}};
    for (auto& row : r.m)
        for (float& e : row) e = 0;
    return r;
}

Mat4 Mat4::Identity()
{
    Mat4 r = Zero();
    for (int i = 0; i < 4; i++) r.m[i][i] = 1;
    return r;
}

Mat4 Mat4::Translate(float tx, float ty)
{
    Mat4 r = Identity();
    r.m[3][0] = tx;
    r.m[3][1] = ty;
    return r;
}

Mat4 Mat4::Scale(float sx, float sy)
{
    Mat4 r = Identity();
    r.m[0][0] = sx;
    r.m[1][1] = sy;
    return r;
}

Mat4 Mat4::RotateX(float a)
{
    Mat4 r = Identity();
    r.m[1][1] = r.m[2][2] = std::cos(a);
    r.m[1][2] = -std::sin(a);
    r.m[2][1] = std::sin(a);
    return r;
}

Mat4 Mat4::RotateY(float a)
{
    Mat4 r = Identity();
    r.m[0][0] = r.m[2][2] = std::cos(a);
    r.m[0][2] = std::sin(a);
    r.m[2][0] = -std::sin(a);
    return r;
}

Mat4 Mat4::Skew(float kx, float ky)
{
    Mat4 r = Identity();
    // (x, y) goes to (x + kx·y, ky·x + y).
    r.m[1][0] = kx;
    r.m[0][1] = ky;
    return r;
}

Mat4 operator*(const Mat4& a, const Mat4& b)
{
    Mat4 r = Mat4::Zero();
    for (int k = 0; k < 4; k++)
        for (int i = 0; i < 4; i++) {
            float s = 0;
            // r[k][i] = Σ b[k][j]·a[j][i], the product b·a. For Translate(10, 20) * Scale(2, 2),
            // r[0][0] = 2 and r[3][0] = 10, so (1, 1) becomes (12, 22).
            for (int j = 0; j < 4; j++) s += b.m[k][j] * a.m[j][i];
            r.m[k][i] = s;
        }
    return r;
}

bool operator!=(const Mat4& a, const Mat4& b)
{
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            if (a.m[i][j] != b.m[i][j]) return true;
    return false;
}

Vec3 Mat4::Apply(const Vec3& p) const
{
    float out[4];
    for (int j = 0; j < 4; j++) out[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}

namespace {

// Crout LU decomposition in place with implicit partial pivoting (each row scaled by its
// largest element); ties go to the later row, and a zero pivot becomes a tiny one so that the
// decomposition always completes.
void Decompose(float a[4][4], int perm[4])
{
    float scale[4];
    for (int i = 0; i < 4; i++) {
        float big = 0;
        for (int j = 0; j < 4; j++) big = std::fmax(big, std::fabs(a[i][j]));
        scale[i] = big > 0 ? 1 / big : 1;
    }
    for (int j = 0; j < 4; j++) {
        for (int i = 0; i < j; i++) {
            float s = a[i][j];
            for (int k = 0; k < i; k++) s -= a[i][k] * a[k][j];
            a[i][j] = s;
        }
        float big = 0;
        int imax = j;
        for (int i = j; i < 4; i++) {
            float s = a[i][j];
            for (int k = 0; k < j; k++) s -= a[i][k] * a[k][j];
            a[i][j] = s;
            const float dum = scale[i] * std::fabs(s);
            if (dum >= big) {
                big = dum;
                imax = i;
            }
        }
        if (j != imax) {
            for (int k = 0; k < 4; k++) std::swap(a[imax][k], a[j][k]);
            // The displaced row j moves to imax and takes its scale along; row j's own scale is
            // never read again.
            scale[imax] = scale[j];
        }
        perm[j] = imax;
        if (a[j][j] == 0) a[j][j] = 1e-20f;
        if (j != 3) {
            const float d = 1 / a[j][j];
            // Dividing by the pivot leaves L's multipliers below the diagonal; L's unit diagonal
            // is implied and not stored.
            for (int i = j + 1; i < 4; i++) a[i][j] *= d;
        }
    }
}

// Solves LU·x = b in place, skipping the leading zeros of b.
void Substitute(const float a[4][4], const int perm[4], float b[4])
{
    // first marks the first non-zero element of the permuted b; the rows above it add nothing to
    // the forward sums.
    int first = -1;
    for (int i = 0; i < 4; i++) {
        const int ip = perm[i];
        float s = b[ip];
        b[ip] = b[i];
        if (first >= 0)
            for (int j = first; j < i; j++) s -= a[i][j] * b[j];
        else if (s != 0)
            first = i;
        b[i] = s;
    }
    for (int i = 3; i >= 0; i--) {
        float s = b[i];
        for (int j = i + 1; j < 4; j++) s -= a[i][j] * b[j];
        b[i] = s / a[i][i];
    }
}

} // namespace

Mat4 Mat4::Invert() const
{
    Mat4 lu = *this;
    int perm[4];
    Decompose(lu.m, perm);
    Mat4 r = Zero();
    for (int col = 0; col < 4; col++) {
        float b[4] = {0, 0, 0, 0};
        b[col] = 1;
        Substitute(lu.m, perm, b);
        for (int i = 0; i < 4; i++) r.m[i][col] = b[i];
    }
    return r;
}

int Mat4::LoadJson(const Json::Value& v)
{
    *this = Identity();
    if (!v.isObject()) return 0;
    static const struct {
        const char* key;
        int i, j;
    } keys[] = {{"a", 0, 0}, {"b", 0, 1}, {"c", 1, 0}, {"d", 1, 1}, {"tx", 3, 0}, {"ty", 3, 1}};
    int ok = 1;
    for (const auto& k : keys) {
        const Json::Value& e = v[k.key];
        if (e.isNumeric()) {
            m[k.i][k.j] = static_cast<float>(e.asDouble());
        } else {
            m[k.i][k.j] = 0;
            if (!e.isNull()) ok = 0;
        }
    }
    return ok;
}

Mat4 SaturateMatrix(float s)
{
    static const float lum[3] = {0.212671f, 0.71516f, 0.072169f};
    Mat4 r = Mat4::Identity();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) r.m[i][j] = (i == j ? 1 + s : 0) - s * lum[j];
    return r;
}

Mat4 HueRotateMatrix(float theta)
{
    const float c = std::cos(theta), n = std::sin(theta);
    const float k[3][3][3] = {
        // constant, cos, sin coefficients of each entry
        {{0.213f, 0.787f, -0.213f}, {0.715f, -0.715f, -0.715f}, {0.072f, -0.072f, 0.928f}},
        {{0.213f, -0.213f, 0.143f}, {0.715f, 0.285f, 0.140f}, {0.072f, -0.072f, -0.283f}},
        {{0.213f, -0.213f, -0.787f}, {0.715f, -0.715f, 0.715f}, {0.072f, 0.928f, 0.072f}},
    };
    Mat4 r = Mat4::Identity();
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) r.m[i][j] = k[i][j][0] + k[i][j][1] * c + k[i][j][2] * n;
    return r;
}

Archive& operator<<(Archive& ar, const Mat4& m)
{
    for (const auto& row : m.m)
        for (float e : row) ar << e;
    return ar;
}

Archive& operator>>(Archive& ar, Mat4& m)
{
    // Reading into a copy means a throw partway leaves m as it was.
    Mat4 r;
    for (auto& row : r.m)
        for (float& e : row) {
            ar >> e;
            // What is no number would reach every placement and integer conversion after it.
            if (!std::isfinite(e)) throw ArchiveError(ArchiveError::BadData, "matrix entry is no number");
        }
    m = r;
    return ar;
}
