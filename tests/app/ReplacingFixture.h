// The fixture of the tests that replace the document: the question about unsaved work is
// answered No, the offer of recovered work Yes, and the Open dialog picks `project`.
#pragma once

#include "AppFixture.h"

#include "imaging/Mat4.h"
#include "platform/ui/FileDialog.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <string>

class ReplacingTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SetMessagePresenter([this](const std::string& text, int buttons) {
            messages.push_back(text);
            // The offer of recovered work is answered Open, the question about unsaved work No.
            if (text.find("A copy of it was kept in") != std::string::npos) return IdYes;
            if (buttons == MsgYesNoCancel) return IdNo;
            return buttons == MsgYesNo ? IdYes : IdOk;
        });
        SetFileDialogPresenter([this](const FileDialogRequest&, FileDialogResult& out) {
            out.path = project;
            out.fileName = "kept.ql4";
            out.fileTitle = "kept";
            return true;
        });
    }
    void TearDown() override
    {
        SetFileDialogPresenter(nullptr);
        AppTest::TearDown();
    }
    PqScene& Doc() { return *StBase::gscene; }
    // A library shape, 100 pixels across, at (x, y), as one edit.
    void AddShape(float x, float y = 0)
    {
        SceneEdit edit(Doc());
        PqObj* o = Doc().CreateObj(PQO_SHAPE);
        StBase::slib.GetShape(0, 2)->CopyTo(o);
        o->matrix = Mat4::Translate(x, y) * Mat4::Scale(100);
    }

    std::string project;
};
