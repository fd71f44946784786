// Hebrew and Arabic typed on the canvas: the letters are shown from the right in the order
// typed, Arabic letters joined, and the caret stands where the next letter will appear.
#include "MainViewFixture.h"

#include "../app/DialogShot.h"
#include "scene/PqText.h"

#include <string>
#include <vector>

namespace {

std::string Noto(const char* file) { return std::string("/usr/share/fonts/truetype/noto/") + file; }

class ScriptsTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        for (const char* f : {"NotoSansHebrew-Regular.ttf", "NotoSansArabic-Regular.ttf"})
            ASSERT_TRUE(FtLib::LoadFont(0, -1, nullptr, Noto(f).c_str())) << f << " (fonts-noto-core)";
    }
    PqText* AddText(const char* font, Point centre)
    {
        PqText* t = doc->objs.push_back(std::make_unique<PqText>());
        t->font = font;
        EXPECT_EQ(FtLib::IsFontLoaded(font), 1) << font;
        t->matrix = Mat4::Translate(float(centre.x - Origin().x), float(centre.y - Origin().y)) * Mat4::Scale(80);
        return t;
    }
    void TypeInto(PqText* t, const std::u32string& s)
    {
        doc->SelectOnly(t);
        Redraw();
        view->SetFocus();
        for (char32_t c : s) {
            ws->InputChar(c, 0);
            Pump();
        }
        Redraw();
    }
    // The widths of the runs of inked columns across the text's rectangle on the screen, left
    // to right (ink: darker than the white page).
    std::vector<int> InkRuns(const PqText* t) const
    {
        Rect r = t->GetRect(0);
        r.OffsetRect(Origin());
        std::vector<int> runs;
        int run = 0;
        for (int x = r.left; x < r.right; x++) {
            bool ink = false;
            for (int y = r.top; y < r.bottom && !ink; y++) ink = (Shown(Point(x, y)) & 0xFF) < 128;
            if (ink) run++;
            if (!ink && run) runs.push_back(run), run = 0;
        }
        if (run) runs.push_back(run);
        return runs;
    }
};

TEST_F(ScriptsTest, TypedHebrewReadsFromTheRightAndArabicLettersJoin)
{
    PqText* he = AddText("Noto Sans Hebrew Regular", Point(300, 130));
    PqText* ar = AddText("Noto Sans Arabic Regular", Point(300, 290));
    he->grad.color = ar->grad.color = Vec3(0, 0, 0);
    // Vav, a narrow stroke, then final mem, a wide box: from the right, the stroke comes first.
    TypeInto(he, U"\u05d5\u05dd");
    ASSERT_EQ(he->Chars(), U"\u05d5\u05dd");
    // The caret after the last letter typed stands at the text's left end.
    const Rect hr = he->GetRect(0);
    EXPECT_LT(he->caret0.x, float(hr.left + hr.Width() / 4));
    // Beh, seen and meem join into one stroke along the baseline.
    TypeInto(ar, U"\u0628\u0633\u0645");
    ASSERT_EQ(ar->Chars(), U"\u0628\u0633\u0645");

    // Without the selection's frame and caret, only the letters are ink.
    doc->SelectAll(0);
    Redraw();
    const std::vector<int> letters = InkRuns(he);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_LT(letters[1], letters[0] / 2);
    EXPECT_EQ(InkRuns(ar).size(), 1u);

    TypeInto(ar, U" \u0633\u0644\u0627\u0645");
    SaveWindowShot(*hb, owner->Handle(), "canvas_hebrew_arabic");
}

} // namespace
