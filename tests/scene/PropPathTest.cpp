// Property paths through one document: a selected group holding a shape and a text, a
// selected picture and an unselected shape.
#include "ShapeFixture.h"

#include "scene/PqBitmap.h"

namespace {

class PropPathTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        group = doc.objs.push_back(std::make_unique<PqGroup>());
        inner = group->objs.push_back(ShapeAt(Rect(0, 0, 10, 10)));
        text = group->objs.push_back(ShapeAt(Rect(0, 0, 10, 10)));
        text->type = PQO_TEXT;  // a text's shape part answers the "styles" paths
        picture = doc.objs.push_back(std::make_unique<PqBitmap>());
        loose = doc.objs.push_back(ShapeAt(Rect(0, 0, 10, 10)));
        doc.SetSelected(0);
        group->SetSelected(1);
        picture->selected = 1;
        for (PqObj* o : {static_cast<PqObj*>(inner), static_cast<PqObj*>(text), static_cast<PqObj*>(loose)})
            o->cached = 1;
    }

    PqGroup doc;
    PqGroup* group = nullptr;
    PqShape* inner = nullptr;
    PqShape* text = nullptr;
    PqBitmap* picture = nullptr;
    PqShape* loose = nullptr;
};

TEST_F(PropPathTest, SettersReachTheSelectedObjects)
{
    struct Case {
        const char* path;
        intptr_t value;
        float PqShape::*field;
        float expected;  // on the selected shapes; the unselected one keeps its default
        float untouched;
    } cases[] = {
        {"styles.general.opacity", 40, &PqShape::opacity, 0.4f, 1.0f},
        {"Styles.General.Opacity", 30, &PqShape::opacity, 0.3f, 1.0f},
        {"styles.general.embolden", -50, &PqShape::embolden, -0.5f, 0.0f},
        {"STYLES.general.BLUR", 4, &PqShape::blur, 4.0f, 0.0f},
        {"styles.general.blur", 100000, &PqShape::blur, PqShape::kMaxBlur, 0.0f},
    };
    for (const Case& c : cases) {
        doc.SetParam(c.path, c.value);
        EXPECT_FLOAT_EQ(inner->*c.field, c.expected) << c.path;
        EXPECT_FLOAT_EQ(text->*c.field, c.expected) << c.path;
        EXPECT_FLOAT_EQ(loose->*c.field, c.untouched) << c.path;
        EXPECT_EQ(inner->cached, 0) << c.path;
        EXPECT_EQ(loose->cached, 1) << c.path;
    }
    // The picture's test is exact: the capital S does not reach it.
    EXPECT_FLOAT_EQ(picture->opacity, 0.4f);

    doc.SetParam("styles.gradient.angle", 45);
    doc.SetParam("styles.OUTSHAD.Size", 8);
    EXPECT_NEAR(inner->grad.angle, 0.7853982f, 1e-6);
    EXPECT_FLOAT_EQ(text->outshad.size, 2.0f);
    EXPECT_FLOAT_EQ(loose->outshad.size, 2.0f);  // the default, by chance the same
    doc.SetParam("styles.outshad.size", 20);
    EXPECT_FLOAT_EQ(loose->outshad.size, 2.0f);
    EXPECT_FLOAT_EQ(inner->outshad.size, 5.0f);
    // A path that is not a style path changes nothing and keeps the cache.
    loose->selected = 1;
    loose->cached = 1;
    doc.SetParam("text.font", 0);
    EXPECT_EQ(loose->cached, 1);
}

TEST_F(PropPathTest, NamesAndReflectionsAreAnsweredByTheParent)
{
    const std::string name = "badge";
    doc.SetParam("styles.general.objname", reinterpret_cast<intptr_t>(&name));
    EXPECT_EQ(group->objname, "badge");
    EXPECT_EQ(picture->objname, "badge");
    EXPECT_TRUE(loose->objname.empty());
    // A selected group answers for itself: its children keep their names.
    EXPECT_TRUE(inner->objname.empty());
    intptr_t v = 0;
    ASSERT_TRUE(doc.GetParam("styles.general.objname", &v));
    EXPECT_EQ(reinterpret_cast<std::string*>(v), &group->objname);

    doc.SetParam("styles.reflect.opacity", 60);
    EXPECT_FLOAT_EQ(group->reflect.opacity, 0.6f);
    EXPECT_FLOAT_EQ(picture->reflect.opacity, 0.6f);
    EXPECT_FLOAT_EQ(inner->reflect.opacity, 0.25f);
    EXPECT_FLOAT_EQ(loose->reflect.opacity, 0.25f);

    doc.SetParam("styles.general.blend", PQB_INTERSECT);
    EXPECT_EQ(group->blend, PQB_INTERSECT);
    EXPECT_EQ(inner->blend, PQB_OVERLAY);
}

TEST_F(PropPathTest, GettersReportTheFirstEnabledRecord)
{
    intptr_t v = -1;
    // Emboss off everywhere: false, but the depth is still written.
    inner->emboss.depth = 2.55f * 40;
    text->emboss.depth = 2.55f * 70;
    EXPECT_FALSE(doc.GetParam("styles.emboss.depth", &v));
    EXPECT_EQ(v, 70);  // the last selected shape that matched
    text->emboss.enable = 1;
    EXPECT_TRUE(doc.GetParam("styles.emboss.enable", &v));
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(doc.GetParam("styles.emboss.depth", &v));
    EXPECT_EQ(v, 70);
    // The unselected shape never answers.
    loose->stroke.enable = 1;
    EXPECT_FALSE(doc.GetParam("styles.stroke.enable", &v));
    // The fill has no enable flag: it always answers.
    EXPECT_TRUE(doc.GetParam("styles.gradient.opacity", &v));
    EXPECT_EQ(v, 100);
    // Any key under "general" answers; only the known ones write.
    v = -7;
    EXPECT_TRUE(doc.GetParam("styles.general.nothing", &v));
    EXPECT_EQ(v, -7);
    EXPECT_FALSE(doc.GetParam("styles.nothing.size", &v));
    EXPECT_FALSE(doc.GetParam("styles", &v));
    // The picture answers its opacity only through the exact path.
    inner->selected = text->selected = 0;
    picture->opacity = 0.2f;
    EXPECT_FALSE(doc.GetParam("Styles.general.opacity", &v));
    EXPECT_TRUE(doc.GetParam("styles.general.opacity", &v));
    EXPECT_EQ(v, 20);
}

} // namespace
