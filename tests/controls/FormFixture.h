// The fixture of the form tests: the control fixture with an open document holding one
// selected shape (or text), the owner window standing in for the main window, a log of the
// document's change notices, and a form
// whose rows a test builds itself, recording what reaches OnValueChanged.
#pragma once

#include "CtrlFixture.h"

#include "controls/BaseButton.h"
#include "controls/VeForm.h"
#include "scene/PqScene.h"
#include "scene/PqShape.h"
#include "scene/PqText.h"
#include "scene/StBase.h"
#include "support/EnvVar.h"
#include "support/NoticeLog.h"
#include "support/TempDir.h"

#include <functional>

struct Change {
    std::string name;
    intptr_t value;
    int user;
    bool operator==(const Change&) const = default;
};

class RowForm : public VeForm {
public:
    std::function<void(RowForm&)> build;
    std::vector<Change> changes;

protected:
    void BuildCtrls() override
    {
        if (build) build(*this);
    }
    void OnValueChanged(const std::string& name, intptr_t value, int user) override
    {
        changes.push_back({name, value, user});
    }
};

// Whether a row takes input: owner-drawn parts keep their own enabled state.
inline bool RowEnabled(const FcCtrl* r)
{
    if (auto* b = dynamic_cast<const BaseButton*>(r->part[0])) return b->enabled != 0;
    return r->part[0]->IsEnabled();
}

class FormTest : public CtrlTest {
protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        doc = std::make_unique<PqScene>();
        StBase::gscene = doc.get();
        UiEnv::SetMainWnd(owner.get());
    }
    void TearDown() override
    {
        StBase::gscene = nullptr;
        doc.reset();
        CtrlTest::TearDown();
    }
    PqShape* AddShape(int select = 1)
    {
        auto* s = static_cast<PqShape*>(doc->CreateObj(PQO_SHAPE));
        if (select) doc->SelectOnly(s);
        return s;
    }
    PqText* AddText(int select = 1)
    {
        auto* t = static_cast<PqText*>(doc->CreateObj(PQO_TEXT));
        t->text = "Logo";
        if (select) doc->SelectOnly(t);
        return t;
    }
    // Builds a form of the rows build adds on the owner, shown at its full size.
    void Build(RowForm& f, std::function<void(RowForm&)> build)
    {
        f.build = std::move(build);
        ASSERT_EQ(f.Create(owner.get()), 1);
        f.Show(SHOW_NOACTIVATE);
        Pump();
    }
    intptr_t Get(const char* path)
    {
        intptr_t v = 0;
        doc->GetParam(path, &v);
        return v;
    }
    void Key(unsigned vkey, uint32_t ch = 0)
    {
        hb->KeyDown(vkey, ch);
        hb->KeyUp(vkey);
        Pump();
    }
    size_t SceneChanges() const { return notices.count; }

    std::unique_ptr<PqScene> doc;
    // What the document tells the main window.
    NoticeLog notices;
    // The style dialog keeps its place in the settings: a file of the test's own.
    TempDir home{"quillane-form-test"};
    EnvVar settingsEnv{"QUILLANE_SETTINGS_FILE", home.file("settings.ini")};
};
