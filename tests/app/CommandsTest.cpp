// The command table against the surfaces that show it: every key and every bar-menu row id
// leads back to its own row, a row's text names the key that reaches it, and the menus show a
// row enabled exactly when the table says it can run.
#include "AppFixture.h"

#include "app/commands/AppMsg.h"
#include "app/commands/Commands.h"
#include "app/canvas/MainView.h"
#include "app/main/MainWnd.h"
#include "app/panels/ToolEdit.h"
#include "controls/StyleLibCtrl.h"
#include "controls/MenuButton.h"
#include "imaging/Mat4.h"
#include "scene/PqScene.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

TEST(CommandsTableTest, KeysAndMenuRowsLeadBackToTheirRow)
{
    std::set<Command> seen;
    for (const CommandRow& r : Commands::table()) {
        const std::string text = r.text;
        EXPECT_TRUE(seen.insert(r.command).second) << text << " has two rows";
        EXPECT_EQ(&Commands::Row(r.command), &r) << text;
        if (r.menu != CommandMenu::None) {
            EXPECT_EQ(Commands::FromMenu(r.menu, r.menuRow), &r) << text;
        }
        if (r.key.vkey != 0) {
            EXPECT_EQ(Commands::FromKey(r.key.vkey, r.key.ctrl, r.key.alt), &r) << text;
        }
        // The shortcut a menu shows after '#' is the key that runs the row.
        const size_t hash = text.find('#');
        if (hash != std::string::npos) {
            EXPECT_EQ(text.substr(hash + 1), Commands::KeyName(r.key)) << text;
        }
    }
    // Alt wins over Ctrl, and a plain key wants no modifier.
    EXPECT_EQ(Commands::FromKey('S', true, true)->command, Command::SaveStyle);
    EXPECT_EQ(Commands::FromKey('S', true, false)->command, Command::EditStyles);
    EXPECT_EQ(Commands::FromKey('C', true, true)->command, Command::SceneBringCloser);
    EXPECT_EQ(Commands::FromKey('C', false, false), nullptr);
    EXPECT_EQ(Commands::FromKey('P', true, false), nullptr);
    EXPECT_EQ(Commands::FromMenu(CommandMenu::File, 0), nullptr);
}

class CommandsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_EQ(Start(), 1);
    }
    PqScene& Doc() { return *StBase::gscene; }
    PqObj* AddShape(float x)
    {
        PqObj* o = Doc().CreateObj(PQO_SHAPE);
        StBase::slib.GetShape(0, 2)->CopyTo(o);
        o->matrix = Mat4::Translate(x, 0) * Mat4::Scale(100);
        return o;
    }
    // Every text row of an open menu against the table: find gives the command a row id runs
    // (null: one of the menu's own rows, which local names), labels the texts a menu gives a
    // command in its own words. A command row shows the command's text (or its label) with
    // the key that runs it, the command's icon, and is disabled exactly when it cannot run.
    template <typename Find>
    void ExpectRowsAgree(const SMenu& m, Find find, const std::set<std::string>& local,
                         const std::set<std::string>& labels, const std::string& state)
    {
        int rows = 0;
        for (const auto& item : m.items) {
            // A slider's label names the slider below it, which runs no command.
            if (item->kind != MenuButton::kText || item->flags == MenuButton::kSliderLabel) continue;
            if (local.count(item->text) || item->id >= MainView::CM_HIT0) continue;
            const std::string where = item->text + ", " + state;
            const CommandRow* r = find(item->id);
            ASSERT_NE(r, nullptr) << where << " is no command";
            if (item->text != r->text) {
                EXPECT_TRUE(labels.count(item->text)) << where << ": not " << r->text;
            }
            const size_t hash = item->text.find('#');
            if (hash != std::string::npos) {
                std::string key = item->text.substr(hash + 1);
                std::replace(key.begin(), key.end(), ' ', '+');
                EXPECT_EQ(key, Commands::KeyName(r->key)) << where;
            }
            EXPECT_EQ(item->icon.IsValid(), r->icon != nullptr) << where;
            EXPECT_EQ(item->flags == MenuButton::kDisabled, !Commands::Enabled(r->command)) << where;
            ++rows;
        }
        EXPECT_GT(rows, 0) << state;
    }
    static const CommandRow* ByCommand(Command c) { return &Commands::Row(c); }
    void ExpectSurfacesAgree(const std::string& state)
    {
        const CommandMenu menus[] = {CommandMenu::File, CommandMenu::Edit, CommandMenu::Help};
        for (int n = 0; n < 3; ++n) {
            Main().MainMenu(MainWnd::IDC_BARBTN0 + n, 0);
            ASSERT_NE(Main().mmenu, nullptr);
            ExpectRowsAgree(
                *Main().mmenu, [&](int id) { return Commands::FromMenu(menus[n], id); }, {}, {}, state);
            Main().mmenu->Close();
            ws->PumpUntilIdle();
        }

        // The edit panel's compose menu lists the edits of the selection by place, from 1.
        SMenu compose;
        Main().tedit.InitMenuCompose(&compose);
        const Command composeRows[] = {Command::SceneBringCloser, Command::SceneSendFarther, Command::SceneBringToFront,
                                       Command::SceneSendToBack,  Command::SceneGroup,       Command::SceneUngroup,
                                       Command::SceneRemove,      Command::SceneDuplicate};
        ExpectRowsAgree(
            compose,
            [&](int id) { return id >= 1 && id <= 8 ? ByCommand(composeRows[id - 1]) : nullptr; },
            {"Close"}, {"Disjoin Shape"}, state);
        // Its styles menu: the first page is the style dialog that Ctrl+S opens; the effect
        // pages are the menu's own.
        SMenu styles;
        Main().tedit.InitMenuStyles(&styles);
        ExpectRowsAgree(
            styles, [](int id) { return id == 1 ? ByCommand(Command::EditStyles) : nullptr; },
            {"Fill Shape...", "Drop Shadow...", "Outer Glow...", "Inner Shadow...", "Inner Glow...", "Stroke...",
             "Gloss...", "Reflection...", "Close"},
            {"General...#Ctrl S"}, state);
        // Its colours menu: past the sliders, the fill page for the rest.
        SMenu colors;
        Main().tedit.InitMenuColors(&colors);
        ExpectRowsAgree(
            colors, [](int id) { return id == 4 ? ByCommand(Command::EditFillStyles) : nullptr; }, {"Close"}, {},
            state);
        // Its text menu: a new line, or the text page when a text is selected; the fonts.
        SMenu text;
        Main().tedit.InitMenuText(&text);
        const Command textFirst = Doc().CountSelected(PQO_TEXT) > 0 ? Command::EditTextStyles : Command::SceneNewLine;
        ExpectRowsAgree(
            text,
            [&](int id) {
                return id == 1 ? ByCommand(textFirst) : id == 3 ? ByCommand(Command::HelpFonts) : nullptr;
            },
            {"Close"}, {"Styles...", "Add Fonts..."}, state);
        EXPECT_EQ(text.GetItem(1)->text, textFirst == Command::SceneNewLine ? "New Line" : "Styles...") << state;
        // The Styles gallery's menu for a style picked with nothing selected.
        SMenu gallery;
        Main().tstyles.stylelib.AddMenuRows(gallery);
        ExpectRowsAgree(
            gallery,
            [](int id) {
                return id == StyleLibCtrl::ROW_NEWSHAPE ? ByCommand(Command::StyleToNewShape)
                       : id == StyleLibCtrl::ROW_NEWTEXT ? ByCommand(Command::StyleToNewText)
                                                          : nullptr;
            },
            {"No Shapes Selected", "Cancel"}, {}, state);

        // The canvas menu: its rows that the main window runs have the Edit menu's ids.
        const std::map<int, Command> canvasRows = {
            {1, Command::EditNewText},        {2, Command::EditNewShape},      {3, Command::EditImport},
            {4, Command::SceneSelectAll},     {7, Command::EditImageOptions},  {10, Command::SceneDuplicate},
            {11, Command::SceneRemove},       {12, Command::SceneGroup},       {13, Command::SceneUngroup},
            {14, Command::SceneBringToFront}, {15, Command::SceneSendToBack},  {16, Command::SceneCenter},
            {20, Command::EditSelectionStyles}, {21, Command::EditTextStyles}, {22, Command::SaveStyle},
        };
        for (const auto& [id, c] : canvasRows) {
            const CommandRow& r = Commands::Row(c);
            if (r.menu == CommandMenu::Edit) {
                EXPECT_EQ(r.menuRow, id) << r.text;
            }
        }
        Main().view.ShowContextMenu(Point(5, 5));
        ASSERT_NE(Main().view.Menu(), nullptr);
        ExpectRowsAgree(
            *Main().view.Menu(),
            [&](int id) {
                const auto it = canvasRows.find(id);
                return it == canvasRows.end() ? nullptr : ByCommand(it->second);
            },
            {}, {"Background..."}, state);
        Main().view.Menu()->Close();
        ws->PumpUntilIdle();
    }
};

TEST_F(CommandsTest, MenusShowARowEnabledWhenTheTableSaysItCanRun)
{
    ExpectSurfacesAgree("empty");
    PqObj* a = AddShape(0);
    AddShape(150);
    Doc().SaveUndo();
    Doc().SelectOnly(a);
    ExpectSurfacesAgree("the bottom one of two selected");
    Doc().SelectAll(1);
    ExpectSurfacesAgree("both selected");
    Main().MenuEdit(EDIT_NEWSHAPE);
    Main().MenuEdit(EDIT_UNDO);
    ExpectSurfacesAgree("after an undo");
    PqObj* t = Doc().CreateObj(PQO_TEXT);
    Doc().SaveUndo();
    Doc().SelectOnly(t);
    ExpectSurfacesAgree("a text selected");
    EXPECT_TRUE(reports.empty());
}
