// The stored settings and keys of the shape effects other than the fill.
#include "platform/Archive.h"
#include "platform/MemFile.h"
#include "scene/effects/FiEmboss.h"
#include "scene/effects/FiInGlow.h"
#include "scene/effects/FiInShad.h"
#include "scene/effects/FiOutGlow.h"
#include "scene/effects/FiOutShad.h"
#include "scene/effects/FiStroke.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

template <class R>
void RoundTrip(const R& a, R& b)
{
    MemFile f;
    {
        Archive ar(f, Archive::Store);
        a.Store(ar);
    }
    f.SeekToBegin();
    Archive ar(f, Archive::Load);
    ASSERT_EQ(b.Load(ar), 1);
    EXPECT_EQ(f.Remaining(), 0u);  // every stored byte is read back
}

template <class R>
int LoadVersion(int32_t version)
{
    MemFile f;
    {
        Archive ar(f, Archive::Store);
        ar << version;
    }
    f.SeekToBegin();
    Archive ar(f, Archive::Load);
    R r;
    return r.Load(ar);
}

// Sets key to set, then expects the key to read back and the field to hold stored.
template <class R, class T>
void ExpectKey(R& r, const char* key, intptr_t set, const T& field, T stored, intptr_t read)
{
    r.SetParam(key, set);
    if constexpr (std::is_floating_point_v<T>)
        EXPECT_NEAR(field, stored, 1e-4) << key;
    else
        EXPECT_EQ(field, stored) << key;
    intptr_t v = -999;
    r.GetParam(key, &v);
    EXPECT_EQ(v, read) << key;
}

TEST(FiShapeRecords, StrokeKeysRecordAndComparison)
{
    FiStroke s;
    EXPECT_EQ(s.style, FiStroke::kOutside);
    EXPECT_EQ(s.size, 5.0f);
    ExpectKey(s, "Size", 12, s.size, 12.0f, 12);
    ExpectKey(s, "gangle", 90, s.gangle, 1.5707964f, 90);
    ExpectKey(s, "gscale", 80, s.gscale, 0.8f, 80);
    ExpectKey(s, "opacity", 35, s.opacity, 0.35f, 35);
    ExpectKey(s, "STYLE", 2, s.style, 2, 2);
    ExpectKey(s, "fill", 1, s.fill, 1, 1);
    intptr_t v = 0;
    EXPECT_EQ(s.GetParam("size", &v), 0);  // answers the enable flag
    s.SetParam("enable", 1);
    EXPECT_EQ(s.GetParam("size", &v), 1);
    s.gd.AddStop(0.5f, 0.5f, {1, 2, 3});
    FiStroke b;
    RoundTrip(s, b);
    EXPECT_TRUE(s.IsEqual(b));
    EXPECT_TRUE(b.gd == s.gd);
    b.gangle = 0;
    EXPECT_FALSE(s.IsEqual(b));
    b.enable = s.enable = 0;
    EXPECT_TRUE(s.IsEqual(b));  // both off: alike whatever they keep
    EXPECT_EQ(LoadVersion<FiStroke>(2), 0);
}

TEST(FiShapeRecords, ShadowKeysRecordAndComparison)
{
    FiOutShad d;
    ExpectKey(d, "size", 8, d.size, 2.0f, 8);
    ExpectKey(d, "ANGLE", 30, d.angle, 0.5235988f, 30);
    ExpectKey(d, "distance", 150, d.distance, 150.0f, 150);
    ExpectKey(d, "spread", 50, d.spread, 50.0f, 50);
    EXPECT_EQ(d.ddist, 150.0f);  // device values take the raw ones after a set
    EXPECT_NEAR(d.dangle, 0.5235988f, 1e-6);
    d.enable = 1;
    FiOutShad d2;
    RoundTrip(d, d2);
    EXPECT_TRUE(d.IsEqual(d2));
    d2.color.z += 0.5f;
    EXPECT_TRUE(d.IsEqual(d2));  // colours within a unit are near
    d2.opacity = d.opacity = 0;
    d2.size = 9;
    EXPECT_TRUE(d.IsEqual(d2));  // invisible shadows are alike
    EXPECT_EQ(LoadVersion<FiOutShad>(2), 0);

    FiInShad i;
    EXPECT_EQ(i.choke, 50.0f);
    ExpectKey(i, "choke", 100, i.choke, 100.0f, 100);
    ExpectKey(i, "size", 6, i.size, 1.5f, 6);
    EXPECT_EQ(i.dsize, 1.5f);
    i.enable = 1;
    FiInShad i2;
    RoundTrip(i, i2);
    EXPECT_TRUE(i.IsEqual(i2));
    i2.choke = 99;
    EXPECT_FALSE(i.IsEqual(i2));
    EXPECT_EQ(LoadVersion<FiInShad>(2), 0);
}

TEST(FiShapeRecords, GlowKeysRecordAndComparison)
{
    FiOutGlow o;
    ExpectKey(o, "size", 20, o.size, 5.0f, 20);
    ExpectKey(o, "spread", 100, o.spread, 100.0f, 100);
    o.enable = 1;
    FiOutGlow o2;
    RoundTrip(o, o2);
    EXPECT_TRUE(o.IsEqual(o2));
    o2.spread = 1;
    EXPECT_FALSE(o.IsEqual(o2));
    EXPECT_EQ(LoadVersion<FiOutGlow>(2), 0);

    FiInGlow g;
    EXPECT_TRUE(g.color == Vec3(0, 120, 240));
    ExpectKey(g, "style", 1, g.style, 1, 1);
    ExpectKey(g, "size", 3, g.size, 0.75f, 3);
    EXPECT_EQ(g.dsize, 0.75f);
    g.enable = 1;
    FiInGlow g2;
    RoundTrip(g, g2);
    EXPECT_TRUE(g.IsEqual(g2));
    g2.style = 0;
    EXPECT_FALSE(g.IsEqual(g2));
    EXPECT_EQ(LoadVersion<FiInGlow>(2), 0);
}

TEST(FiShapeRecords, EmbossKeysRecordAndComparison)
{
    FiEmboss e;
    ExpectKey(e, "depth", 150, e.depth, 382.5f, 150);
    ExpectKey(e, "soften", 4, e.soften, 4.0f, 4);
    ExpectKey(e, "angle", 270, e.angle, 270 * 3.1415927f / 180, 270);
    ExpectKey(e, "contour", 7, e.contour, 7, 7);
    EXPECT_EQ(e.dblur, 4.0f);
    // Soften is stored ahead of the angle.
    MemFile f;
    {
        Archive ar(f, Archive::Store);
        e.Store(ar);
    }
    f.Seek(4 + 4 + 4 + 4);
    Archive in(f, Archive::Load);
    EXPECT_EQ(in.ReadFloat(), 4.0f);
    e.enable = 1;
    FiEmboss e2;
    RoundTrip(e, e2);
    EXPECT_TRUE(e.IsEqual(e2));
    e2.depth = 1;
    EXPECT_FALSE(e.IsEqual(e2));
    EXPECT_EQ(LoadVersion<FiEmboss>(2), 0);
}

} // namespace
