#include "SceneFixture.h"

namespace {

class PqGroupParamTest : public SceneTest {
protected:
    // The document: a selected group holding a selected leaf, then leaves b (selected),
    // c (unselected) and d (selected).
    void SetUp() override
    {
        SceneTest::SetUp();
        group = doc.objs.push_back(std::make_unique<PqGroup>());
        Fill(*group, "1");
        group->objname = "g";
        Fill(doc, "1101");
        doc.objs.erase(1);  // drop the extra 'a'
        doc.objs[1]->objname = "b";
        doc.objs[2]->objname = "c";
        doc.objs[3]->objname = "d";
        group->SetSelected(1);
        for (PqObj* o : doc.objs) o->cached = 1;
        group->objs[0]->cached = 1;
    }

    PqGroup doc;
    PqGroup* group = nullptr;
};

TEST_F(PqGroupParamTest, ReflectionGoesToTheSelectedChildrenThemselves)
{
    doc.SetParam("styles.reflect.opacity", 50);
    EXPECT_FLOAT_EQ(group->reflect.opacity, 0.5f);               // the group's own reflection
    EXPECT_FLOAT_EQ(group->objs[0]->reflect.opacity, 0.25f);     // not its child's
    EXPECT_FLOAT_EQ(doc.objs[1]->reflect.opacity, 0.5f);
    EXPECT_FLOAT_EQ(doc.objs[2]->reflect.opacity, 0.25f);        // unselected
    EXPECT_EQ(doc.objs[1]->cached, 0);
    EXPECT_EQ(doc.objs[2]->cached, 1);

    intptr_t v = -1;
    // No selected child has the reflection on: false, the last one's value written.
    doc.objs[3]->reflect.size = 0.9f;
    EXPECT_FALSE(doc.GetParam("styles.reflect.size", &v));
    EXPECT_EQ(v, 90);
    // The first selected child with the effect on answers.
    doc.objs[1]->reflect.enable = 1;
    doc.objs[1]->reflect.size = 0.3f;
    EXPECT_TRUE(doc.GetParam("styles.reflect.size", &v));
    EXPECT_EQ(v, 30);
    // Group comparisons are exact: "Reflect" is not the reflection word.
    v = -1;
    EXPECT_FALSE(doc.GetParam("styles.Reflect.size", &v));
    EXPECT_EQ(v, -1);
}

TEST_F(PqGroupParamTest, GlossGoesToTheSelectedChildren)
{
    doc.SetParam("styles.glitter.enable", 1);
    doc.SetParam("styles.glitter.opacity", 25);
    EXPECT_EQ(group->glitter.enable, 1);
    EXPECT_FLOAT_EQ(group->glitter.tint.z, 60.0f);
    EXPECT_EQ(doc.objs[2]->glitter.enable, 0);
    EXPECT_FLOAT_EQ(doc.objs[3]->glitter.tint.z, 60.0f);
    intptr_t v = 0;
    EXPECT_TRUE(doc.GetParam("styles.glitter.opacity", &v));
    EXPECT_EQ(v, 25);
}

TEST_F(PqGroupParamTest, BlendOfTheSelectedChildren)
{
    intptr_t v = -1;
    doc.objs[1]->blend = PQB_CLIP;
    group->blend = PQB_ADD;
    EXPECT_TRUE(doc.GetParam("styles.general.blend", &v));
    EXPECT_EQ(v, PQB_ADD);  // the first selected child
    doc.SetParam("styles.general.blend", PQB_KNOCKOUT);
    EXPECT_EQ(group->blend, PQB_KNOCKOUT);
    EXPECT_EQ(group->objs[0]->blend, PQB_OVERLAY);
    EXPECT_EQ(doc.objs[1]->blend, PQB_KNOCKOUT);
    EXPECT_EQ(doc.objs[2]->blend, PQB_OVERLAY);
    EXPECT_EQ(doc.objs[3]->cached, 0);
    doc.SelectOnly(nullptr);
    v = -1;
    EXPECT_FALSE(doc.GetParam("styles.general.blend", &v));
    EXPECT_EQ(v, -1);
}

TEST_F(PqGroupParamTest, NameOfTheSelectedChildren)
{
    const std::string name = "Badge";
    doc.SetParam("styles.general.objname", reinterpret_cast<intptr_t>(&name));
    EXPECT_EQ(group->objname, "Badge");
    EXPECT_EQ(doc.objs[1]->objname, "Badge");
    EXPECT_EQ(doc.objs[2]->objname, "c");
    EXPECT_EQ(doc.objs[3]->objname, "Badge");
    EXPECT_EQ(doc.objs[3]->cached, 1);  // a name change does not invalidate
    doc.objs[1]->objname = "other";
    intptr_t v = 0;
    EXPECT_TRUE(doc.GetParam("styles.general.objname", &v));
    EXPECT_EQ(reinterpret_cast<const std::string*>(v), &group->objname);
}

TEST_F(PqGroupParamTest, OtherPathsAskEveryChild)
{
    doc.objs[1]->opacity = 0.4f;
    intptr_t v = 0;
    // The group's leaf answers first: groups pass the path on to their children.
    EXPECT_TRUE(doc.GetParam("styles.general.opacity", &v));
    EXPECT_EQ(v, 100);
    doc.SetParam("styles.general.opacity", 70);
    EXPECT_FLOAT_EQ(group->objs[0]->opacity, 0.7f);
    EXPECT_FLOAT_EQ(doc.objs[1]->opacity, 0.7f);
    EXPECT_FLOAT_EQ(doc.objs[2]->opacity, 1.0f);  // unselected leaves do not answer
    EXPECT_FLOAT_EQ(group->opacity, 1.0f);        // a group has no opacity of its own
    doc.SelectOnly(doc.objs[2]);
    doc.objs[2]->opacity = 0.2f;
    EXPECT_TRUE(doc.GetParam("styles.general.opacity", &v));
    EXPECT_EQ(v, 20);
    EXPECT_FALSE(doc.GetParam("styles.general.unknown", &v));
}

} // namespace
