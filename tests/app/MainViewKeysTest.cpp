// Typing on the canvas: characters reach the text holding the caret in its code page, editing
// keys act at the caret, and the arrows move the caret between the selected texts.
#include "MainViewFixture.h"

#include "controls/FoText.h"
#include "platform/MessageBox.h"
#include "platform/Str.h"
#include "platform/window/VirtualKey.h"
#include "scene/PqText.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    // Editing is drawn: the caret shows from the next tick on.
    EXPECT_EQ(view->Phase(), MainView::kEditPhase);
    EXPECT_EQ(doc->Phase(), MainView::kEditPhase);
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

// A chord with Ctrl or Alt is a command or nothing: the character its key makes is not typed.
// AltGr is neither (it reaches the program as the character alone) and types as a key does.
TEST_F(KeysTest, ChordsWithCtrlOrAltTypeNothing)
{
    PqText* t = AddText("Line", Point(300, 200));
    doc->SelectOnly(t);
    Redraw();
    view->SetFocus();
    Key(VKEY_END);
    doc->MarkSaved();
    const int undo0 = doc->pundo;
    const struct {
        unsigned mods;
        unsigned vkey;
        char32_t ch;
    } chords[] = {
        {MF_CONTROL, '1', U'1'},         {MF_CONTROL, VKEY_PERIOD, U'.'},
        {MF_CONTROL, VKEY_COMMA, U','},  {MF_CONTROL, VKEY_MINUS, U'-'},
        {MF_CONTROL, VKEY_PLUS, U'='},   {MF_ALT, 'A', U'a'},
        {MF_ALT | MF_SHIFT, '9', U'('},  {MF_CONTROL | MF_ALT, 'E', U'e'},
        {MF_CONTROL | MF_SHIFT, VKEY_PLUS, U'+'},
    };
    for (const auto& c : chords) {
        hb->SetModifiers(c.mods);
        Key(c.vkey, c.ch);
        ws->InputChar(c.ch, c.mods);  // a character an input method sends with the chord held
        Pump();
        EXPECT_EQ(t->text, "Line") << "mods " << c.mods << " key " << c.vkey;
    }
    hb->SetModifiers(0);
    EXPECT_EQ(doc->pundo, undo0);
    EXPECT_EQ(doc->IsModified(), 0);
    Type(U'\u20ac');  // AltGr+E on many layouts: the character without Ctrl or Alt
    EXPECT_EQ(t->text, "Line\x80");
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

// A letter the text's page lacks moves the text to a page that holds it with the others. One
// that cannot go in is refused beside the typing with what is true of it: the font has no such
// character, or no one character set holds it with the others. The refusal takes no key:
// whatever is typed while it shows reaches the text.
TEST_F(KeysTest, RefusedLettersAreNamedWithTheirReasonWhileTypingGoesOn)
{
    std::vector<std::string> messages;
    SetMessagePresenter([&](const std::string& text, int) {
        messages.push_back(text);
        return IdOk;
    });
    PqText* t = AddText("", Point(300, 200));
    doc->SelectOnly(t);
    Redraw();
    view->SetFocus();
    struct Step {
        char32_t ch;
        const char* reason;  // the refusal's reason, null when the letter goes in
    };
    const char* sets = "none holds it together with the text's other characters";
    const char* lacks = "has no such character";
    const Step steps[] = {
        {U'A', nullptr},       {U'\u00e9', nullptr}, {U'\u20ac', nullptr},  // "Aé€" in 1252
        {U'\u017b', nullptr},                                              // Ż moves it to 1250
        {U'\u0416', sets},                                                 // Ж: no page with Ż
        {U'\u4e2d', lacks},   {U'\U0001F600', lacks},                      // 中 😀: not in the font
        {U'B', nullptr},
    };
    std::string shown;
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<unsigned>(s.ch));
        Type(s.ch);
        if (s.reason) {
            shown = FoText::RefusedCharNotice(s.ch, kLabel, t->Chars());
            EXPECT_NE(shown.find(s.reason), std::string::npos) << shown;
            EXPECT_NE(shown.find(FormatC("(U+%04X)", static_cast<unsigned>(s.ch))), std::string::npos) << shown;
        }
        EXPECT_EQ(view->Refusal().Text(), shown);
        EXPECT_EQ(Wnd::GetFocus(), view.get()) << "the refusal took the keyboard";
    }
    EXPECT_NE(shown.find("\"" + std::string(kLabel) + "\""), std::string::npos) << "the font is named";
    EXPECT_EQ(t->Chars(), U"A\u00e9\u20ac\u017bB");
    EXPECT_EQ(t->CodePage(), 1250);
    EXPECT_TRUE(messages.empty()) << messages[0];
    // The notice goes by itself.
    hb->Advance(NoticePopup::kShowMs + 1);
    EXPECT_EQ(view->Refusal().Text(), "");
    SetMessagePresenter(nullptr);
}

TEST_F(KeysTest, OneUndoTakesBackARunOfTypingAlone)
{
    PqShape* s = AddShape(Rect(60, 60, 140, 140));
    PqText* t = AddText("Logo", Point(400, 300));
    Redraw();
    view->SetFocus();
    const Point moved = Point(100, 100) + Point(40, 20);
    Down(Point(100, 100));
    MoveTo(Point(120, 110));
    MoveTo(moved);
    Up(moved);
    const Vec3 at = s->matrix.Apply(Vec3(0, 0));
    hb->Advance(WindowSystem::kDoubleClickMs + 1);
    Down(Point(400, 300));
    Up(Point(400, 300));
    ASSERT_EQ(doc->GetEditText(), t);
    Type(U'Q');
    Type(U'R');
    Key(VKEY_BACK, 8);
    Type(U'S');
    EXPECT_EQ(t->text, "LogoQS");
    // A pause begins a new run.
    hb->Advance(MainView::kTypingPauseMs + 1);
    Type(U'!');
    doc->Undo();
    t = static_cast<PqText*>(doc->objs[1]);
    EXPECT_EQ(t->text, "LogoQS");
    doc->Undo();
    t = static_cast<PqText*>(doc->objs[1]);
    s = static_cast<PqShape*>(doc->objs[0]);
    EXPECT_EQ(t->text, "Logo");
    EXPECT_EQ(s->matrix.Apply(Vec3(0, 0)).x, at.x) << "the move stays";
    EXPECT_EQ(s->matrix.Apply(Vec3(0, 0)).y, at.y);
    while (doc->CanUndo()) doc->Undo();
    s = static_cast<PqShape*>(doc->objs[0]);
    EXPECT_NE(s->matrix.Apply(Vec3(0, 0)).x, at.x) << "the steps before undo the move";
}

// A key that changes nothing (Backspace in an empty text) leaves no step for Undo to spend,
// and does not start the run: the first real key takes the step.
TEST_F(KeysTest, AKeyThatChangesNothingTakesNoStep)
{
    PqText* t = AddText("", Point(300, 200));
    doc->SelectOnly(t);
    Redraw();
    view->SetFocus();
    ASSERT_EQ(doc->GetEditText(), t);
    Key(VKEY_BACK, 8);
    EXPECT_EQ(doc->CanUndo(), 0);
    Type(U'A');
    Key(VKEY_BACK, 8);
    Type(U'B');
    EXPECT_EQ(t->text, "B");
    EXPECT_EQ(doc->undoes.size(), 1u);
    doc->Undo();
    EXPECT_EQ(static_cast<PqText*>(doc->objs[0])->text, "");
}

TEST_F(KeysTest, TheCaretShowsOnDarkAndLightBackgrounds)
{
    for (const Vec3 bg : {Vec3(0, 0, 0), Vec3(0, 0, 240)}) {
        doc->Clear();
        AddShape(Rect(100, 100, 500, 400), bg);
        PqText* t = AddText("Ab", Point(300, 250));
        doc->SelectOnly(t);
        Redraw();
        view->SetFocus();
        Type(U'c');
        hb->Advance(MainView::kFramePeriodMs);
        Pump();
        ASSERT_GT(doc->Phase(), 5) << "the caret's phase";
        // The caret's middle, a little beyond the last glyph.
        const Point c(int(std::lround((t->caret0.x + t->caret1.x) / 2)) + doc->zpos.x,
                      int(std::lround((t->caret0.y + t->caret1.y) / 2)) + doc->zpos.y);
        int lightest = 0, darkest = 255;
        for (int dx = -2; dx <= 2; ++dx) {
            const int g = int(Shown(Point(c.x + dx, c.y)) & 0xFF);
            lightest = std::max(lightest, g);
            darkest = std::min(darkest, g);
        }
        EXPECT_GT(lightest, 200) << bg.z;
        EXPECT_LT(darkest, 60) << bg.z;
    }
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
