// Random key chords, each in a random state of the program, through the real input path: a
// chord that is no command of the table leaves the document, its undo history and its saved
// mark exactly as they were. The states are a text holding the caret, a selected shape,
// nothing selected, a bar menu or the canvas's menu open, and a dialog open. A failing seed
// prints the chords that led to it; scripts/properties.sh runs many more seeds.
#include "AppFixture.h"

#include "app/commands/AppMsg.h"
#include "app/commands/Commands.h"
#include "app/main/MainWnd.h"
#include "imaging/Mat4.h"
#include "platform/window/VirtualKey.h"
#include "scene/PqScene.h"
#include "scene/PqText.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"
#include "support/Seeds.h"
#include "WorkRecord.h"

#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Rng = std::mt19937;

// A key and the characters it types without and with Shift (0: none, a function key).
struct KeyCap {
    unsigned vkey;
    char32_t plain, shifted;
    const char* name;
};

std::vector<KeyCap> Keyboard()
{
    std::vector<KeyCap> keys;
    static const char* const kLetters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                           "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (unsigned i = 0; i < 26; ++i) keys.push_back({'A' + i, U'a' + i, U'A' + i, kLetters[i]});
    static const char* const kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const char32_t shiftedDigits[] = U")!@#$%^&*(";
    for (unsigned i = 0; i < 10; ++i) keys.push_back({'0' + i, U'0' + i, shiftedDigits[i], kDigits[i]});
    const KeyCap punctuation[] = {
        {VKEY_PLUS, U'=', U'+', "equal"},        {VKEY_COMMA, U',', U'<', "comma"},
        {VKEY_MINUS, U'-', U'_', "minus"},       {VKEY_PERIOD, U'.', U'>', "period"},
        {VKEY_NONE, U';', U':', "semicolon"},    {VKEY_NONE, U'/', U'?', "slash"},
        {VKEY_NONE, U'[', U'{', "bracketleft"},  {VKEY_NONE, U']', U'}', "bracketright"},
        {VKEY_NONE, U'\'', U'"', "apostrophe"},  {VKEY_NONE, U'`', U'~', "grave"},
        {VKEY_NONE, U'\\', U'|', "backslash"},
    };
    keys.insert(keys.end(), std::begin(punctuation), std::end(punctuation));
    static const char* const kF[] = {"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};
    for (unsigned i = 0; i < 12; ++i) keys.push_back({VKEY_F1 + i, 0, 0, kF[i]});
    const KeyCap arrows[] = {
        {VKEY_LEFT, 0, 0, "Left"}, {VKEY_RIGHT, 0, 0, "Right"}, {VKEY_UP, 0, 0, "Up"}, {VKEY_DOWN, 0, 0, "Down"}};
    keys.insert(keys.end(), std::begin(arrows), std::end(arrows));
    return keys;
}

struct Chord {
    unsigned mods = 0;
    KeyCap key{};
    // What the X server's layer makes of it: Ctrl turns a letter into its control code.
    char32_t Typed() const
    {
        if ((mods & MF_CONTROL) && key.vkey >= 'A' && key.vkey <= 'Z') return key.vkey - 'A' + 1;
        return (mods & MF_SHIFT) ? key.shifted : key.plain;
    }
    std::string Name() const
    {
        std::string s;
        if (mods & MF_CONTROL) s += "Ctrl+";
        if (mods & MF_ALT) s += "Alt+";
        if (mods & MF_SHIFT) s += "Shift+";
        return s + key.name;
    }
};

enum State { kCaret, kSelection, kNothing, kBarMenu, kCanvasMenu, kDialog, kStates };
const char* const kStateNames[] = {"a text with the caret", "a selected shape", "nothing selected",
                                   "a bar menu open", "the canvas menu open", "Image Options open"};

class ChordPropertyTest : public AppTest {
protected:
    PqScene& Doc() { return *StBase::gscene; }
    void Pump() { ws->PumpUntilIdle(); }

    // A text line and a shape.
    void Build()
    {
        SceneEdit edit(Doc());
        text = static_cast<PqText*>(Doc().CreateObj(PQO_TEXT));
        ASSERT_NE(text, nullptr);
        text->text = "New Text Line";
        text->matrix = Mat4::Translate(0, -60) * Mat4::Scale(40);
        shape = Doc().CreateObj(PQO_SHAPE);
        ASSERT_NE(shape, nullptr);
        StBase::slib.GetShape(0, 2)->CopyTo(shape);
        shape->matrix = Mat4::Translate(0, 80) * Mat4::Scale(60);
    }
    void Select(PqObj* o)
    {
        {
            SceneEdit edit(Doc(), SceneEdit::kNoStep);
            if (o) Doc().SelectOnly(o);
            else Doc().SelectAll(0);
        }
        Main().view.SetFocus();
        Pump();
    }
    void Press(const Chord& c)
    {
        hb->SetModifiers(c.mods);
        hb->KeyDown(c.key.vkey, c.Typed());
        hb->KeyUp(c.key.vkey);
        hb->SetModifiers(0);
        Pump();
    }
    Chord RandomChord(Rng& rng)
    {
        for (;;) {
            Chord c;
            const unsigned bits = rng() % 8;  // every combination of the three
            c.mods = ((bits & 1) ? unsigned(MF_SHIFT) : 0u) | ((bits & 2) ? unsigned(MF_CONTROL) : 0u) |
                     ((bits & 4) ? unsigned(MF_ALT) : 0u);
            c.key = keys[rng() % keys.size()];
            const bool ctrl = (c.mods & MF_CONTROL) != 0, alt = (c.mods & MF_ALT) != 0;
            // A key that types without Ctrl or Alt is typing, and a command is the table's.
            if (!ctrl && !alt && c.Typed()) continue;
            if (Commands::FromKey(c.key.vkey, ctrl, alt)) continue;
            return c;
        }
    }
    // Puts the program in state s, presses the chord there and leaves the state again.
    void RunIn(State s, const Chord& c)
    {
        switch (s) {
        case kCaret:
            Select(text);
            if (Doc().GetEditText() != text) ADD_FAILURE() << "the text took no caret";
            Press(c);
            break;
        case kSelection: Select(shape); Press(c); break;
        case kNothing: Select(nullptr); Press(c); break;
        case kBarMenu:
            Main().MainMenu(MainWnd::IDC_BARBTN0 + static_cast<int>(c.key.vkey % MainWnd::kBarButtons), 0);
            Pump();
            Press(c);
            if (Main().mmenu && Main().mmenu->open) Main().mmenu->Close();
            Pump();
            break;
        case kCanvasMenu: {
            const Point p = Main().view.ClientToScreen(Point(20, 20));
            hb->Press(MOUSE_RIGHT, p);
            hb->Release(MOUSE_RIGHT, p);
            Pump();
            Press(c);
            if (SMenu* m = Main().view.Menu()) m->Close();
            Pump();
            break;
        }
        case kDialog:
            hb->Script([&] {
                Pump();
                Press(c);
                if (WndHandle d = ws->Active(); d && d != Main().Handle()) hb->RequestClose(d);
            });
            Main().MenuEdit(EDIT_IMGOPT);
            Pump();
            break;
        default: break;
        }
    }

    std::vector<KeyCap> keys = Keyboard();
    PqText* text = nullptr;
    PqObj* shape = nullptr;
};

TEST_F(ChordPropertyTest, AChordThatIsNoCommandChangesNoWork)
{
    answer = IdNo;
    ASSERT_EQ(Start(), 1);
    Build();
    const SeedRange seeds = SeedRange::FromEnv(12);
    for (unsigned seed = seeds.first; seed < seeds.end(); ++seed) {
        Rng rng(seed);
        std::ostringstream steps;
        // Half the seeds start from saved work, half from work still to save.
        if (seed % 2) Doc().MarkSaved();
        for (int step = 0; step < 25; ++step) {
            const State s = static_cast<State>(rng() % kStates);
            const Chord c = RandomChord(rng);
            steps << "  " << c.Name() << " with " << kStateNames[s] << "\n";
            const WorkRecord before(Doc());
            RunIn(s, c);
            const std::string d = before.Differences(Doc());
            if (!d.empty() || HasFailure()) {
                ADD_FAILURE() << "seed " << seed << ":" << d << " after\n" << steps.str();
                return;
            }
        }
    }
    EXPECT_TRUE(reports.empty()) << reports.front();
}

}  // namespace
