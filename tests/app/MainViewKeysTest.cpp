// Typing on the canvas: characters reach the text holding the caret in its code page, editing
// keys act at the caret, and the arrows move the caret between the selected texts.
#include "MainViewFixture.h"

#include "platform/window/VirtualKey.h"
#include "scene/PqText.h"

#include <string>

namespace {

class KeysTest : public ViewTest {
protected:
    PqText* AddText(const char* chars, Point centre)
    {
        PqText* t = doc->objs.push_back(std::make_unique<PqText>());
        t->font = kLabel;
        t->text = chars;
        t->matrix = Mat4::Translate(float(centre.x - Origin().x), float(centre.y - Origin().y)) * Mat4::Scale(40);
        return t;
    }
    void Type(char32_t ch)
    {
        ws->InputChar(ch, 0);
        Pump();
    }
    void Key(unsigned vkey, char32_t ch = 0)
    {
        hb->KeyDown(vkey, ch);
        hb->KeyUp(vkey);
        Pump();
    }
};

TEST_F(KeysTest, CharactersReachTheTextInItsCodePage)
{
    PqText* t = AddText("Ab", Point(300, 200));
    doc->SelectOnly(t);
    Redraw();
    view->SetFocus();
    ASSERT_EQ(doc->GetEditText(), t);
    ASSERT_EQ(t->CodePage(), 1252);
    // Plain ASCII, a Latin-1 letter and the euro sign, which the page keeps at 0x80.
    Type(U'c');
    Type(U'\u00e9');
    Type(U'\u20ac');
    EXPECT_EQ(t->text, "Abc\xe9\x80");
    // A character the page lacks arrives as the page's replacement.
    Type(U'\u0416');
    EXPECT_EQ(t->text, "Abc\xe9\x80?");
    // Editing is drawn: the caret shows from the next tick on.
    EXPECT_EQ(view->Phase(), MainView::kEditPhase);
    EXPECT_EQ(doc->phase, MainView::kEditPhase);
}

TEST_F(KeysTest, EditingKeysActAtTheCaretAndControlCharactersAreIgnored)
{
    PqText* t = AddText("Abc", Point(300, 200));
    doc->SelectOnly(t);
    Redraw();
    view->SetFocus();
    // Backspace types character 8 as well; only the key deletes.
    Key(VKEY_BACK, 8);
    EXPECT_EQ(t->text, "Ab");
    Key(VKEY_HOME);
    Type(U'x');
    EXPECT_EQ(t->text, "xAb");
    Key(VKEY_END);
    Key(VKEY_LEFT);
    Key(VKEY_DELETE);
    EXPECT_EQ(t->text, "xA");
}

TEST_F(KeysTest, TabAndArrowsMoveTheCaretBetweenSelectedTexts)
{
    PqText* top = AddText("Top", Point(300, 100));
    PqText* low = AddText("Low", Point(300, 350));
    doc->SelectAll(1);
    Redraw();
    view->SetFocus();
    ASSERT_EQ(doc->GetEditText(), top);
    Key(VKEY_DOWN);
    EXPECT_EQ(doc->GetEditText(), low);
    Type(U'!');
    EXPECT_EQ(low->text, "Low!");
    Key(VKEY_UP);
    EXPECT_EQ(doc->GetEditText(), top);
    Key(VKEY_TAB);
    EXPECT_EQ(doc->GetEditText(), low);
}

TEST_F(KeysTest, WithoutACaretKeysChangeNothing)
{
    PqText* t = AddText("Abc", Point(300, 200));
    Redraw();
    view->SetFocus();
    Type(U'x');
    Key(VKEY_BACK, 8);
    EXPECT_EQ(t->text, "Abc");
    EXPECT_TRUE(reports.empty());
}

}  // namespace
