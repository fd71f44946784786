/*
 * Checks Mat4 by tracing points through composed matrices and reading the results back.
 * Composition, the divide by the fourth component, inversion of ordinary and singular matrices,
 * the six-number JSON form, the 64-byte archive form and the colour matrices are each tested with
 * hand-worked values. The helpers in the anonymous namespace build placements, compare points
 * within 1e-4 and parse JSON text.
 */
#include "imaging/Mat4.h"

#include "platform/Archive.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cmath>

namespace {

Mat4 Placement(float sx, float sy, float angle, float kx, float tx, float ty)
{
    Mat4 rot = Mat4::Identity();
    rot.m[0][0] = rot.m[1][1] = std::cos(angle);
    rot.m[0][1] = std::sin(angle);
    rot.m[1][0] = -std::sin(angle);
    // By the rule tested below, the right-hand factor applies first, so a point is scaled, then
    // skewed, then rotated, then translated.
    return Mat4::Translate(tx, ty) * rot * Mat4::Skew(kx, 0) * Mat4::Scale(sx, sy);
}

void ExpectPoint(const Vec3& got, float x, float y, const char* what)
{
    EXPECT_NEAR(got.x, x, 1e-4f) << what;
    EXPECT_NEAR(got.y, y, 1e-4f) << what;
}

Json::Value Parse(const char* text)
{
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string err;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    EXPECT_TRUE(r->parse(text, text + std::strlen(text), &v, &err)) << err;
    return v;
}

} // namespace

TEST(Mat4, RightHandMatrixAppliesFirst)
{
    const struct {
        Mat4 m;
        float x, y;
        const char* what;
    } cases[] = {
        {Mat4::Translate(10, 20) * Mat4::Scale(2, 2), 12, 22, "scale, then translate"},
        {Mat4::Scale(2, 2) * Mat4::Translate(10, 20), 22, 42, "translate, then scale"},
        {Mat4::Skew(1, 0), 2, 1, "x skew adds y"},
        {Mat4::Skew(0, 1), 1, 2, "y skew adds x"},
        {Mat4::Scale(3), 3, 3, "uniform scale"},
    };
    // Each case maps (1, 1). For example, scaling by 2 and then adding (10, 20) gives (12, 22),
    // while the reverse order gives (22, 42).
    for (const auto& c : cases) ExpectPoint(c.m.Apply({1, 1, 0}), c.x, c.y, c.what);
}

TEST(Mat4, ApplyDividesByTheFourthComponent)
{
    Mat4 m = Mat4::Identity();
    m.At(0, 3) = 1;  // w = x + 1
    // The w of (3, 8) is 3 + 1 = 4, so x = 3 / 4 = 0.75 and y = 8 / 4 = 2.
    ExpectPoint(m.Apply({3, 8, 0}), 0.75f, 2, "perspective");
    // Rotations about x and y keep the plane's other axis.
    const float q = 3.14159265f / 2;
    Vec3 p = Mat4::RotateX(q).Apply({0, 1, 0});
    EXPECT_NEAR(p.z, -1, 1e-6f);
    p = Mat4::RotateY(q).Apply({1, 0, 0});
    EXPECT_NEAR(p.z, 1, 1e-6f);
}

TEST(Mat4, InverseTimesPlacementIsIdentity)
{
    const Mat4 cases[] = {
        Placement(2, 3, 0.5f, 0, 100, -40),
        Placement(-1, 0.25f, 2.8f, 0.3f, -7, 12),
        Placement(0.1f, 10, -1.2f, -2, 0, 0),
        Mat4::Translate(3, 4),
    };
    for (const Mat4& m : cases) {
        // Both orders of the product are checked, since a left inverse alone would not prove a
        // right one.
        for (const Mat4& p : {m.Invert() * m, m * m.Invert()}) {
            for (int i = 0; i < 4; i++)
                for (int j = 0; j < 4; j++) EXPECT_NEAR(p.m[i][j], i == j ? 1 : 0, 1e-4f);
        }
    }
}

TEST(Mat4, SingularMatrixStillInverts)
{
    const Mat4 inv = Mat4::Scale(0, 1).Invert();
    for (const auto& row : inv.m)
        for (float e : row) EXPECT_FALSE(std::isnan(e));
    // A zero scale does not make inversion fail. It gives huge but finite entries, with no NaN.
    EXPECT_GT(std::fabs(inv.m[0][0]), 1e10f);
}

TEST(Mat4, LoadJsonTable)
{
    const struct {
        const char* json;
        int result;
        float a, b, c, d, tx, ty;
    } cases[] = {
        {R"({"a":1,"b":0,"c":0,"d":1,"tx":5})", 1, 1, 0, 0, 1, 5, 0},
        {R"({"a":2,"b":0.5,"c":-1,"d":3,"tx":-4,"ty":7.25})", 1, 2, 0.5f, -1, 3, -4, 7.25f},
        {R"({"tx":5,"ty":6})", 1, 0, 0, 0, 0, 5, 6},  // missing keys read as 0
        {R"({"a":"2","d":1,"b":null})", 0, 0, 0, 0, 1, 0, 0},
        {R"({"a":true,"d":1})", 0, 0, 0, 0, 1, 0, 0},
        {R"([1,2,3])", 0, 1, 0, 0, 1, 0, 0},  // not an object: identity
        {R"(7)", 0, 1, 0, 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        // The matrix starts at Scale(9), so every expected entry, including each identity default,
        // shows that LoadJson overwrote it.
        Mat4 m = Mat4::Scale(9);
        EXPECT_EQ(m.LoadJson(Parse(c.json)), c.result) << c.json;
        Mat4 want = Mat4::Identity();
        want.m[0][0] = c.a;
        want.m[0][1] = c.b;
        want.m[1][0] = c.c;
        want.m[1][1] = c.d;
        want.m[3][0] = c.tx;
        want.m[3][1] = c.ty;
        EXPECT_FALSE(m != want) << c.json;
    }
    // (x, y) goes to (a·x + c·y + tx, b·x + d·y + ty), as in SVG.
    Mat4 m;
    m.LoadJson(Parse(R"({"a":1,"b":2,"c":3,"d":4,"tx":5,"ty":6})"));
    // Worked: x = 1·1 + 3·1 + 5 = 9 and y = 2·1 + 4·1 + 6 = 12.
    ExpectPoint(m.Apply({1, 1, 0}), 9, 12, "svg order");
}

TEST(Mat4, ArchiveRoundTripAndInequality)
{
    const Mat4 m = Placement(2, 3, 0.5f, 0.1f, 100, -40);
    MemFile f;
    Archive out(f, Archive::Store);
    out << m;
    // Sixteen 4-byte floats make 64 bytes.
    EXPECT_EQ(f.GetLength(), 64u);
    f.SeekToBegin();
    Archive in(f, Archive::Load);
    // Starting from Zero shows the values really came from the archive.
    Mat4 back = Mat4::Zero();
    in >> back;
    EXPECT_FALSE(back != m);
    // A one-ulp change must register, so != compares exactly, with no tolerance.
    back.m[2][3] = std::nextafter(back.m[2][3], 1.0f);
    EXPECT_TRUE(back != m);
}

TEST(Mat4, ColourMatricesKeepGreyAndStartAtIdentity)
{
    EXPECT_FALSE(SaturateMatrix(0) != Mat4::Identity());
    const Mat4 h0 = HueRotateMatrix(0);
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) EXPECT_NEAR(h0.m[i][j], i == j ? 1 : 0, 1e-6f);
    // Rows sum to 1, so grey stays grey whatever the angle or saturation.
    for (const Mat4& m : {SaturateMatrix(-1), SaturateMatrix(0.6f), HueRotateMatrix(2.1f),
                          HueRotateMatrix(-0.7f)}) {
        // Only the three colour rows are summed; the fourth row is not checked.
        for (int i = 0; i < 3; i++) EXPECT_NEAR(m.m[i][0] + m.m[i][1] + m.m[i][2], 1, 1e-3f);
    }
    // Full desaturation maps every colour to its luminance.
    const Mat4 s = SaturateMatrix(-1);
    // These entries are the red weight in the red row and the green weight in the blue row, so
    // each output channel is the same weighted sum.
    EXPECT_NEAR(s.m[0][0], 0.212671f, 1e-6f);
    EXPECT_NEAR(s.m[2][1], 0.71516f, 1e-6f);
}
