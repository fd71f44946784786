// The command table against the surfaces that show it: every key and every bar-menu row id
// leads back to its own row, a row's text names the key that reaches it, and the menus show a
// row enabled exactly when the table says it can run.
#include "AppFixture.h"

#include "app/AppMsg.h"
#include "app/Commands.h"
#include "app/MainWnd.h"
#include "app/ToolEdit.h"
#include "controls/MenuButton.h"
#include "imaging/Mat4.h"
#include "scene/PqScene.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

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
    // Every text row of an open menu against the table; find gives a row's command.
    template <typename Find>
    void ExpectRowsAgree(const SMenu& m, Find find, const std::string& state)
    {
        int rows = 0;
        for (const auto& item : m.items) {
            if (item->kind != MenuButton::kText || item->text == "Close") continue;
            const CommandRow* r = find(*item);
            ASSERT_NE(r, nullptr) << item->text << " is no command";
            EXPECT_EQ(item->flags == MenuButton::kDisabled, !Commands::Enabled(r->command)) << item->text << ", " << state;
            ++rows;
        }
        EXPECT_GT(rows, 0) << state;
    }
    void ExpectSurfacesAgree(const std::string& state)
    {
        const CommandMenu menus[] = {CommandMenu::File, CommandMenu::Edit, CommandMenu::Help};
        for (int n = 0; n < 3; ++n) {
            Main().MainMenu(MainWnd::IDC_BARBTN0 + n, 0);
            ASSERT_NE(Main().mmenu, nullptr);
            ExpectRowsAgree(
                *Main().mmenu, [&](const MenuButton& b) { return Commands::FromMenu(menus[n], b.id); }, state);
            Main().mmenu->Close();
            ws->PumpUntilIdle();
        }
        SMenu compose;
        Main().tedit.InitMenuCompose(&compose);
        ExpectRowsAgree(
            compose,
            [](const MenuButton& b) -> const CommandRow* {
                for (const CommandRow& r : Commands::table())
                    if (b.text == r.text || (b.text == "Disjoin Shape" && r.command == Command::SceneUngroup)) return &r;
                return nullptr;
            },
            state);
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
    EXPECT_TRUE(reports.empty());
}
