// A minimal leaf object for the scene tests, and a fixture that lets the factory make leaves
// for the text, shape and picture codes and records every fatal-error report.
#pragma once

#include "imaging/Veri.h"
#include "platform/Archive.h"
#include "scene/IRound.h"
#include "scene/ObjFactory.h"
#include "scene/PqGroup.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <cstring>
#include <string>
#include <vector>

// Answers like a leaf of the scene: "styles.general.opacity" and, for texts, "text.text",
// only while selected. Its record is the base record plus its text.
class Leaf : public PqObj {
public:
    explicit Leaf(int t = PQO_SHAPE, std::string name = "")
    {
        type = t;
        objname = std::move(name);
    }

    std::string text;  // the characters of a text; what LoadJson read from "d"

    void CopyTo(PqObj* dst) const override
    {
        PqObj::CopyTo(dst);
        static_cast<Leaf*>(dst)->text = text;
    }
    int IsEqual(const PqObj* o, EqualBy by = kEqualState) const override
    {
        return PqObj::IsEqual(o, by) && static_cast<const Leaf*>(o)->text == text;
    }
    bool GetParam(const char* path, intptr_t* value) override
    {
        if (!selected) return false;
        if (type == PQO_TEXT && std::strcmp(path, "text.text") == 0) {
            *value = reinterpret_cast<intptr_t>(&text);
            return true;
        }
        if (std::strcmp(path, "styles.general.opacity") == 0) {
            *value = IROUND(opacity * 100.0f);
            return true;
        }
        return false;
    }
    void SetParam(const char* path, intptr_t value) override
    {
        if (selected && std::strcmp(path, "styles.general.opacity") == 0) {
            opacity = static_cast<float>(value) / 100.0f;
            cached = 0;
        }
    }
    int Load(Archive& ar) override
    {
        if (!PqObj::Load(ar)) return 0;
        ar >> text;
        return 1;
    }
    int Store(Archive& ar) override
    {
        PqObj::Store(ar);
        ar << text;
        return 1;
    }
    int LoadJson(const Json::Value& v) override
    {
        if (!v["d"].isString()) return 0;
        text = v["d"].asString();
        return 1;
    }
};

// Expects a group's matrix to put the unit square's corners (-0.5, -0.5) and (0.5, 0.5) at
// (x0, y0) and (x1, y1).
inline void ExpectUnitSquareAt(const Mat4& m, float x0, float y0, float x1, float y1)
{
    const Vec3 lo = m.Apply(Vec3(-0.5f, -0.5f)), hi = m.Apply(Vec3(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(lo.x, x0);
    EXPECT_FLOAT_EQ(lo.y, y0);
    EXPECT_FLOAT_EQ(hi.x, x1);
    EXPECT_FLOAT_EQ(hi.y, y1);
}

class SceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        old_[0] = SetObjMaker(PQO_TEXT, []() -> std::unique_ptr<PqObj> { return std::make_unique<Leaf>(PQO_TEXT); });
        old_[1] = SetObjMaker(PQO_SHAPE, []() -> std::unique_ptr<PqObj> { return std::make_unique<Leaf>(PQO_SHAPE); });
        old_[2] = SetObjMaker(PQO_BITMAP, []() -> std::unique_ptr<PqObj> { return std::make_unique<Leaf>(PQO_BITMAP); });
        SetVeriPresenter([this](const std::string& r) {
            reports.push_back(r);
            return 1;  // Retry: go on after the failed call
        });
    }
    void TearDown() override
    {
        for (int t = 0; t < 3; t++) SetObjMaker(t, old_[t]);
        SetVeriPresenter(nullptr);
        VeriTrace::depth = 0;
        VeriTrace::busy = 0;
    }

    // A group of leaves named a, b, c, ... selected where sel holds '1'.
    static void Fill(PqGroup& g, const std::string& sel)
    {
        for (size_t i = 0; i < sel.size(); i++) {
            Leaf* l = g.objs.push_back(std::make_unique<Leaf>(PQO_SHAPE, std::string(1, static_cast<char>('a' + i))));
            l->selected = sel[i] == '1';
        }
    }
    // The children's names in stacking order, selected ones in capitals; groups in brackets.
    static std::string Order(const PqGroup& g)
    {
        std::string s;
        for (const PqObj* o : g.objs) {
            if (o->type == PQO_GROUP) {
                s += o->selected ? "G[" : "g[";
                s += Order(*static_cast<const PqGroup*>(o));
                s += "]";
                continue;
            }
            for (char c : o->objname) s += o->selected ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return s;
    }

    std::vector<std::string> reports;

private:
    ObjMaker old_[3] = {};
};
