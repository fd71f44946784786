// The fixture of the tests that draw whole documents as the canvas does: FreeType with the test
// font loaded, a random source that always answers 0 (so that glitter and the picks of new
// objects repeat), and the open document of the process put back afterwards.
#pragma once

#include "ShapeFixture.h"
#include "TestFonts.h"
#include "platform/Process.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

class CanvasTest : public ShapeTest {
protected:
    void SetUp() override
    {
        ShapeTest::SetUp();
        SetRandSource([] { return 0; });
        ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, PoppinsPath().c_str()));
        before_ = StBase::gscene;
    }
    // Subclasses free their documents first: outlines go before the font library they were
    // made with.
    void TearDown() override
    {
        RestoreScene();
        SetRandSource(nullptr);
        FtLib::FreeFt();
        ShapeTest::TearDown();
    }

    // The document's pixels as the canvas draws them into a w by h image on white, the
    // document's origin a quarter into it.
    static SImage DrawCanvas(PqScene& doc, int w, int h)
    {
        SImage img;
        EXPECT_TRUE(img.Create(w, h, 0xFFFFFFFFu));
        doc.Update();
        EXPECT_EQ(doc.Render(img, Point(w / 4, h / 4), 0), 0);
        return img;
    }

    // Puts back the process's open document, for a subclass that set its own.
    void RestoreScene() { StBase::gscene = before_; }

private:
    PqScene* before_ = nullptr;
};
