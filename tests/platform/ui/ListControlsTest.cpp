#include "UiTestSupport.h"

#include "platform/ui/TextWrap.h"
#include "platform/ui/UiFont.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListBox.h"
#include "platform/window/VirtualKey.h"
#include "UiShots.h"

namespace {

DlgTemplate Lists()
{
    DlgTemplate t;
    t.cx = 220;
    t.cy = 140;
    t.items = {
        DlgItem{CtlKind::DropList, 40, "", {7, 7, 90, 80}, STYLE_TABSTOP},
        DlgItem{CtlKind::ComboEdit, 41, "", {7, 27, 90, 80}, STYLE_TABSTOP},
        DlgItem{CtlKind::ListBox, 42, "", {110, 7, 100, 36}, STYLE_TABSTOP | STYLE_BORDER | LIST_SORT | LIST_NOTIFY},
        DlgItem{CtlKind::PushButton, ID_OK, "OK", {160, 120, 50, 14}, STYLE_TABSTOP | BUTTON_DEFAULT},
    };
    return t;
}

}  // namespace

class ListControlsTest : public UiTest {
public:
    void SetUp() override
    {
        UiTest::SetUp();
        d = Open(Lists());
        drop = d->Item<ComboBox>(40);
        combo = d->Item<ComboBox>(41);
        list = d->Item<ListBox>(42);
        for (const char* s : {"Gloss", "Emboss", "Stroke"}) {
            drop->AddString(s);
            combo->AddString(s);
            list->AddString(s);
        }
        d->heard.clear();
    }
    std::unique_ptr<RecDialog> d;
    ComboBox *drop = nullptr, *combo = nullptr;
    ListBox* list = nullptr;
};

TEST_F(ListControlsTest, DropListItemsDataFindAndSelection)
{
    EXPECT_EQ(drop->GetCount(), 3);
    EXPECT_EQ(drop->GetItemText(1), "Emboss");  // not sorted
    int big = 0;
    drop->SetItemData(2, reinterpret_cast<intptr_t>(&big));
    EXPECT_EQ(drop->GetItemData(2), reinterpret_cast<intptr_t>(&big));
    struct Find {
        int start;
        const char* text;
        int found;
    } finds[] = {{-1, "emboss", 1}, {-1, "STROKE", 2}, {-1, "Strok", -1}, {1, "gloss", 0}, {-1, "", -1}};
    for (const Find& f : finds) EXPECT_EQ(drop->FindStringExact(f.start, f.text), f.found) << f.text;

    EXPECT_TRUE(drop->SetCurSel(2));  // the program's change is reported too
    EXPECT_EQ(drop->GetCurSel(), 2);
    EXPECT_EQ(drop->GetText(), "Stroke");
    EXPECT_EQ(d->Count(40, COMBO_SELCHANGE), 1);
    EXPECT_FALSE(drop->SetCurSel(3));
    EXPECT_EQ(drop->GetCurSel(), 2);
    drop->ResetContent();
    EXPECT_EQ(drop->GetCount(), 0);
    EXPECT_EQ(drop->GetCurSel(), -1);
    EXPECT_EQ(drop->FindStringExact(-1, "Gloss"), -1);
}

TEST_F(ListControlsTest, DropListByKeyboardAndMouse)
{
    drop->SetFocus();
    drop->SetCurSel(0);
    d->heard.clear();
    Key(VKEY_DOWN);
    EXPECT_EQ(drop->GetCurSel(), 1);
    Key(VKEY_UP);
    Key(VKEY_UP);  // already at the top
    EXPECT_EQ(drop->GetCurSel(), 0);
    EXPECT_EQ(d->Count(40, COMBO_SELCHANGE), 2);

    ClickOn(drop, {drop->GetClientRect().right - 4, 4});  // the arrow opens the list
    ASSERT_TRUE(drop->IsDropped());
    // Enter while open picks the highlighted item and is not the dialog's default button.
    Key(VKEY_DOWN);
    Key(VKEY_DOWN);
    Key(VKEY_RETURN);
    EXPECT_FALSE(drop->IsDropped());
    EXPECT_EQ(drop->GetCurSel(), 2);
    EXPECT_EQ(d->Count(ID_OK, BUTTON_CLICKED), 0);
    // Escape closes without a change, and only the list.
    Key(VKEY_F1 + 3);
    ASSERT_TRUE(drop->IsDropped());
    Key(VKEY_UP);
    Key(VKEY_ESCAPE);
    EXPECT_FALSE(drop->IsDropped());
    EXPECT_EQ(drop->GetCurSel(), 2);
    EXPECT_TRUE(d->IsWindow());
    // A click on an item of the opened list picks it.
    ClickOn(drop);
    ASSERT_TRUE(drop->IsDropped());
    Pump();
    const Rect below = drop->GetWindowRect();
    const int h = drop->Font()->Height();
    hb->Click({below.left + 10, below.bottom + 1 + h / 2 + 2});  // the first item
    Pump();
    EXPECT_FALSE(drop->IsDropped());
    EXPECT_EQ(drop->GetCurSel(), 0);
    // The focus moving away closes the list.
    ClickOn(drop);
    ASSERT_TRUE(drop->IsDropped());
    d->GetItem(ID_OK)->SetFocus();
    EXPECT_FALSE(drop->IsDropped());
}

// A press beside the opened list, on the dialog's empty face or on one of its buttons, only
// closes the list: the button is not pressed, and the next click on it is a click again.
TEST_F(ListControlsTest, APressBesideTheOpenedListOnlyClosesIt)
{
    Wnd* ok = d->GetItem(ID_OK);
    const Rect face = d->GetWindowRect();
    struct Case {
        const char* where;
        Point at;
    } cases[] = {
        {"the dialog's face", {face.right - 8, face.top + 60}},
        {"the OK button", At(ok)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        ClickOn(drop);
        ASSERT_TRUE(drop->IsDropped());
        hb->Click(c.at);
        Pump();
        EXPECT_FALSE(drop->IsDropped());
        EXPECT_EQ(d->Count(ID_OK, BUTTON_CLICKED), 0);
        EXPECT_EQ(Wnd::GetCapture(), nullptr);
        EXPECT_TRUE(d->IsWindow());
    }
    ClickOn(ok);
    EXPECT_EQ(d->Count(ID_OK, BUTTON_CLICKED), 1);
}

TEST_F(ListControlsTest, TheOpenedListIsAsWideAsItsLongestEntry)
{
    const std::string name = "Raleway Black Regular Condensed Italic";
    drop->AddString(name);
    const Rect closed = drop->GetWindowRect();
    const int need = drop->Font()->TextWidth(name);
    ASSERT_GT(need, closed.Width());
    ClickOn(drop);
    ASSERT_TRUE(drop->IsDropped());
    // Just inside the end of the longest entry, right of the combo: still the list, so the
    // click picks the entry there.
    const int h = drop->Font()->Height() + 2;
    hb->Click({closed.left + need, closed.bottom + 1 + 3 * h + h / 2});
    Pump();
    EXPECT_FALSE(drop->IsDropped());
    EXPECT_EQ(drop->GetCurSel(), 3);
    EXPECT_GE(drop->DroppedWidth(1000), need + 2);
    // A list of short entries is as wide as the combo.
    drop->DeleteString(3);
    EXPECT_LT(drop->DroppedWidth(1000), closed.Width());
}

TEST_F(ListControlsTest, EditableComboReportsEditAndSelectionChanges)
{
    combo->OnTabFocus();
    Type("ab");
    EXPECT_EQ(combo->GetText(), "ab");
    EXPECT_EQ(d->Count(41, COMBO_EDITCHANGE), 2);
    EXPECT_EQ(d->Count(41, COMBO_SELCHANGE), 0);
    Key(VKEY_DOWN);  // arrows in the field step through the list
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_EQ(combo->GetText(), "Gloss");
    EXPECT_EQ(combo->GetEdit()->GetText(), "Gloss");
    EXPECT_EQ(d->Count(41, COMBO_SELCHANGE), 1);
    EXPECT_EQ(d->Count(41, COMBO_EDITCHANGE), 2);  // a selection is no edit
    combo->SetText("typed");
    EXPECT_EQ(combo->GetEdit()->GetText(), "typed");
}

// Typing selects the next item that begins with what was typed: a letter again steps through
// the items that begin with it, a longer prefix narrows, and a pause starts afresh.
TEST_F(ListControlsTest, TypingSelectsTheItemThatBeginsWithIt)
{
    list->ResetContent();
    for (const char* s : {"file_1.ql4", "file_15.ql4", "file_2.ql4", "Fonts/", "logo.ql4"}) list->AddString(s);
    list->SetFocus();
    d->heard.clear();
    Type("file_15");
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), "file_15.ql4");
    hb->Advance(1500);
    Type("f");
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), "file_2.ql4");  // the next one after
    hb->Advance(1500);
    Type("f");
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), "Fonts/");  // case does not matter
    hb->Advance(1500);
    Type("x");  // nothing begins with it: the selection stays
    EXPECT_EQ(list->GetItemText(list->GetCurSel()), "Fonts/");
    EXPECT_GE(d->Count(42, LIST_SELCHANGE), 3);
}

// A field too long for its column ends in an ellipsis instead of being cut off unseen, and a
// character is never cut in two.
TEST_F(ListControlsTest, ALongFieldEndsInAnEllipsis)
{
    const UiFont& font = *list->Font();
    const std::string fits = "logo.ql4";
    EXPECT_EQ(FitText(font, fits, font.TextWidth(fits)), fits);
    for (const std::string& text : {std::string(200, 'W'), std::string("Überschrift_für_das_Jahr_ÄÖÜ_ß_€€€€")}) {
        const int width = font.TextWidth(text) / 3;
        const std::string cut = FitText(font, text, width);
        EXPECT_LE(font.TextWidth(cut), width) << cut;
        ASSERT_GE(cut.size(), 3u);
        EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026") << cut;
        const std::string kept = cut.substr(0, cut.size() - 3);
        EXPECT_EQ(text.compare(0, kept.size(), kept), 0) << cut;
        EXPECT_NE(static_cast<unsigned char>(text[kept.size()]) & 0xC0, 0x80u) << "a character was cut in two";
        // One character more would not fit.
        EXPECT_GT(font.TextWidth(FitText(font, text, width + font.TextWidth("W") * 2)), font.TextWidth(cut));
    }
    EXPECT_EQ(FitText(font, "WWW", 0), "\u2026");
}

TEST_F(ListControlsTest, SortedNotifyingListBox)
{
    EXPECT_EQ(list->GetItemText(0), "Emboss");
    EXPECT_EQ(list->GetItemText(1), "Gloss");
    EXPECT_EQ(list->AddString("apple"), 0);  // case is ignored in the order
    EXPECT_EQ(list->AddString("zoo"), 4);
    list->SetFocus();
    list->SetCurSel(1);
    EXPECT_EQ(d->Count(42, LIST_SELCHANGE), 1);
    Key(VKEY_DOWN);
    EXPECT_EQ(list->GetCurSel(), 2);
    Key(VKEY_END);
    EXPECT_EQ(list->GetCurSel(), 4);
    EXPECT_EQ(d->Count(42, LIST_SELCHANGE), 3);
    // The list is taller than its box: a scroll bar and the last item scrolled into view.
    EXPECT_GT(list->TopIndex(), 0);
    list->SetTopIndex(0);
    const int h = list->ItemHeight();
    ClickOn(list, {10, 1 + h + h / 2});
    EXPECT_EQ(list->GetCurSel(), 1);
    hb->Click(At(list, {10, 1 + h + h / 2}));  // a second click close in time and place
    Pump();
    EXPECT_EQ(d->Count(42, LIST_DBLCLK), 1);
    list->DeleteString(0);
    EXPECT_EQ(list->GetCurSel(), 0);
    EXPECT_EQ(list->GetItemText(0), "Emboss");
    Pump();
    SaveShot(*ws->Frame(d->Handle()), "lists");
}
