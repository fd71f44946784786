#include "UiTestSupport.h"

#include "platform/Clipboard.h"
#include "platform/ui/Edit.h"
#include "platform/ui/UiFont.h"
#include "platform/window/VirtualKey.h"
#include "UiShots.h"

namespace {

DlgTemplate Edits(unsigned style = STYLE_TABSTOP | STYLE_CLIENTEDGE | EDIT_AUTOHSCROLL)
{
    DlgTemplate t;
    t.cx = 160;
    t.cy = 120;
    t.items = {
        DlgItem{CtlKind::Edit, 30, "", {7, 7, 60, 12}, style},
        DlgItem{CtlKind::Edit, 31, "", {7, 24, 140, 60}, STYLE_BORDER | EDIT_MULTILINE | STYLE_VSCROLL | STYLE_TABSTOP},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {100, 100, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
    };
    return t;
}

struct Sel {
    int a, b;
    bool operator==(const Sel&) const = default;
};
Sel SelOf(Edit* e)
{
    Sel s{};
    e->GetSel(s.a, s.b);
    return s;
}

}  // namespace

class EditTest : public UiTest {
public:
    void SetUp() override
    {
        UiTest::SetUp();
        SetClipboardBackend(nullptr);
        d = Open(Edits());
        e = d->Item<Edit>(30);
        e->SetFocus();
    }
    std::unique_ptr<RecDialog> d;
    Edit* e = nullptr;
};

TEST_F(EditTest, TypingAndEditingKeys)
{
    struct Case {
        const char* what;
        std::string start;
        std::function<void(EditTest*)> act;
        std::string text;
        Sel sel;
    } cases[] = {
        {"typing", "", [](EditTest* t) { t->Type("abc"); }, "abc", {3, 3}},
        {"backspace", "abc", [](EditTest* t) { t->e->SetSel(3, 3); t->Key(VKEY_BACK, 8); }, "ab", {2, 2}},
        {"delete at the caret", "abc", [](EditTest* t) { t->e->SetSel(0, 0); t->Key(VKEY_DELETE); }, "bc", {0, 0}},
        {"typing replaces the selection", "hello", [](EditTest* t) { t->e->SetSel(1, 4); t->Type("x"); }, "hxo", {2, 2}},
        {"shift+left selects", "abc",
         [](EditTest* t) { t->e->SetSel(3, 3); t->Key(VKEY_LEFT, 0, MF_SHIFT); t->Key(VKEY_LEFT, 0, MF_SHIFT); }, "abc", {1, 3}},
        {"home and shift+end", "abc", [](EditTest* t) { t->Key(VKEY_HOME); t->Key(VKEY_END, 0, MF_SHIFT); }, "abc", {0, 3}},
        {"ctrl+a selects all", "abc", [](EditTest* t) { t->Key('A', 1, MF_CONTROL); }, "abc", {0, 3}},
        {"left collapses a selection", "abc", [](EditTest* t) { t->e->SetSel(1, 3); t->Key(VKEY_LEFT); }, "abc", {1, 1}},
        {"a UTF-8 letter is one step", "a\xc3\xa9", [](EditTest* t) { t->e->SetSel(3, 3); t->Key(VKEY_BACK, 8); }, "a", {1, 1}},
        // (Enter is not among them: it presses the dialog's default button, which closes it.)
        {"control characters are not typed", "", [](EditTest* t) { t->Key('\t', 1, MF_CONTROL); t->Key('B', 2, MF_CONTROL); }, "", {0, 0}},
    };
    for (const Case& c : cases) {
        e->SetText(c.start);
        c.act(this);
        EXPECT_EQ(e->GetText(), c.text) << c.what;
        EXPECT_EQ(SelOf(e), c.sel) << c.what;
    }
}

TEST_F(EditTest, EveryChangeNotifiesAtOnceAlsoFromTheProgram)
{
    d->heard.clear();
    e->SetText("set");  // the program's change
    EXPECT_EQ(d->Count(30, EDIT_CHANGE), 1);
    Key(VKEY_END);
    Type("ab");
    EXPECT_EQ(d->Count(30, EDIT_CHANGE), 3);
    Key(VKEY_LEFT);  // moving changes nothing
    EXPECT_EQ(d->Count(30, EDIT_CHANGE), 3);
    e->SetReadOnly(true);
    Type("z");
    EXPECT_EQ(e->GetText(), "setab");
    EXPECT_EQ(d->Count(30, EDIT_CHANGE), 3);
}

TEST_F(EditTest, ClipboardCutCopyPaste)
{
    e->SetText("hello world");
    e->SetSel(0, 5);
    Key('C', 3, MF_CONTROL);
    EXPECT_EQ(Clipboard().Text().value_or(""), "hello");
    e->SetSel(6, 11);
    Key('X', 24, MF_CONTROL);
    EXPECT_EQ(e->GetText(), "hello ");
    EXPECT_EQ(Clipboard().Text().value_or(""), "world");
    Key(VKEY_HOME);
    Key('V', 22, MF_CONTROL);
    EXPECT_EQ(e->GetText(), "worldhello ");
    // Pasting stops at the first line break; read-only fields copy but take nothing.
    ClipContent c;
    c.text = "one\r\ntwo";
    Clipboard().Set(c);
    e->SetText("");
    Key(VKEY_INSERT, 0, MF_SHIFT);
    EXPECT_EQ(e->GetText(), "one");
    e->SetReadOnly(true);
    Key('V', 22, MF_CONTROL);
    Key('X', 24, MF_CONTROL);
    EXPECT_EQ(e->GetText(), "one");
}

TEST_F(EditTest, AutoScrollKeepsTheCaretInViewAndNoScrollRefusesOverflow)
{
    const std::string longText(60, 'W');
    Type(longText);
    EXPECT_EQ(e->GetText(), longText);
    Pump();
    // The caret stands inside the field: the field's right part shows text.
    const PixelBuffer& f = *ws->Frame(d->Handle());
    const Rect r = e->GetPlacement();
    bool ink = false;
    for (int y = r.top + 3; y < r.bottom - 3; ++y) ink |= f.At(r.right - 8, y) != GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(ink);

    auto fixed = Open(Edits(STYLE_TABSTOP | STYLE_BORDER));
    Edit* fe = fixed->Item<Edit>(30);
    fe->SetFocus();
    Type(longText);
    EXPECT_LT(fe->GetText().size(), longText.size());
    EXPECT_LE(fe->Font()->TextWidth(fe->GetText()), fe->GetClientRect().Width());
}

TEST_F(EditTest, MouseSelects)
{
    e->SetText("abcdef");
    const Rect c = e->GetClientRect();
    hb->Press(MOUSE_LEFT, e->ClientToScreen({3, c.Height() / 2}));
    hb->MoveMouse(e->ClientToScreen({c.right - 3, c.Height() / 2}));
    hb->Release(MOUSE_LEFT, e->ClientToScreen({c.right - 3, c.Height() / 2}));
    Pump();
    EXPECT_EQ(SelOf(e), (Sel{0, 6}));
}

TEST_F(EditTest, MultiLineWrapsScrollsAndCopies)
{
    Edit* m = d->Item<Edit>(31);
    std::string report = "Error sequence: a -> b\r\n\r\n";
    for (int i = 0; i < 30; ++i) report += "File: file" + std::to_string(i) + ".cpp; line: " + std::to_string(i) + "\r\n";
    report += std::string(200, 'x') + " " + "word word word word word word word word word word word";
    m->SetText(report);
    EXPECT_GT(m->Lines().size(), 33u);
    EXPECT_EQ(m->Lines()[0], "Error sequence: a -> b");
    EXPECT_EQ(m->Lines()[1], "");
    for (const std::string& line : m->Lines()) EXPECT_LE(m->Font()->TextWidth(line), m->GetClientRect().Width());
    m->SetFocus();
    Key(VKEY_PAGEDOWN);
    EXPECT_EQ(m->TopLine(), m->VisibleLines() - 1);
    Key(VKEY_END, 0, MF_CONTROL);
    EXPECT_EQ(m->TopLine(), static_cast<int>(m->Lines().size()) - m->VisibleLines());
    Type("typed");  // read-only
    EXPECT_EQ(m->GetText(), report);
    Key('A', 1, MF_CONTROL);
    Key('C', 3, MF_CONTROL);
    EXPECT_EQ(Clipboard().Text().value_or(""), report);
    m->ScrollToLine(0);
    Pump();
    SaveShot(*ws->Frame(d->Handle()), "edits");
}

// A Hebrew word typed letter by letter reads from the right: the first letter typed is drawn
// at the right end, the caret starts there, and the arrows move the caret the way they point.
TEST_F(EditTest, AHebrewLineReadsFromTheRightAndItsKeysFollowWhatIsSeen)
{
    for (char32_t c : std::u32string(U"שלום")) Key(0, static_cast<uint32_t>(c));
    const std::string word = "\u05e9\u05dc\u05d5\u05dd";
    ASSERT_EQ(e->GetText(), word);
    const auto f = e->Font();
    const UiLine line = f->Line(word);
    EXPECT_TRUE(line.rtl);
    EXPECT_EQ(line.carets[0], line.width);
    EXPECT_EQ(line.carets[word.size()], 0);

    // The first letter drawn alone looks like the right end of the word (to the pixel the
    // word's unrounded advances may move it by).
    auto draw = [&](const std::string& s, int w) {
        PixelBuffer img(w, f->Height());
        Dc dc(img);
        dc.FillRect(dc.Bounds(), 0xffffffff);
        dc.SetFont(f);
        dc.TextOut(0, 0, s);
        return img;
    };
    const int shin = f->TextWidth("\u05e9");
    const PixelBuffer one = draw("\u05e9", shin), all = draw(word, line.width);
    int best = -1;
    for (int shift = -1; shift <= 1; ++shift) {
        int differ = 0;
        for (int y = 0; y < f->Height(); ++y)
            for (int x = 0; x < shin; ++x) {
                const int at = line.width - shin + x + shift;
                differ += at >= line.width || one.At(x, y) != all.At(at, y);
            }
        if (best < 0 || differ < best) best = differ;
    }
    EXPECT_LE(best, f->Height());  // at most a column of anti-aliased overlap

    Key(VKEY_HOME);
    EXPECT_EQ(SelOf(e), (Sel{0, 0}));
    Key(VKEY_LEFT);
    EXPECT_EQ(SelOf(e), (Sel{2, 2}));  // one letter on, to the left
    Key(VKEY_LEFT, 0, MF_SHIFT);
    EXPECT_EQ(SelOf(e), (Sel{2, 4}));
    Key(VKEY_END);
    EXPECT_EQ(SelOf(e), (Sel{8, 8}));
    Key(VKEY_RIGHT);
    EXPECT_EQ(SelOf(e), (Sel{6, 6}));
    // Backspace takes the letter before the caret in typed order: the one at its right.
    Key(VKEY_BACK, 8);
    EXPECT_EQ(e->GetText(), "\u05e9\u05dc\u05dd");
    EXPECT_EQ(SelOf(e), (Sel{4, 4}));
    SaveShot(*ws->Frame(d->Handle()), "edit-hebrew");
}

// Arabic in a field joins its letters: each is drawn in its joined form, not the one it has
// alone, in whichever installed face has them.
TEST_F(EditTest, ArabicLettersInAFieldJoin)
{
    const std::string word = "\u0628\u0633\u0645";  // beh, seen, meem
    e->SetText(word);
    const auto f = e->Font();
    const UiLine line = f->Line(word);
    ASSERT_EQ(line.glyphs.size(), 3u);
    const char32_t typed[] = {0x0628, 0x0633, 0x0645};
    for (int i = 0; i < 3; ++i) {
        // Shown right to left: the first letter typed is the last glyph.
        const UiGlyph& alone = f->Glyph(typed[i]);
        EXPECT_NE(line.glyphs[size_t(2 - i)].glyph->coverage, alone.coverage) << i;
    }
    EXPECT_GT(line.glyphs[2].x, line.glyphs[0].x);
    Pump();
    SaveShot(*ws->Frame(d->Handle()), "edit-arabic");
}
