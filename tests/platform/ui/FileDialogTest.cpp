#include "UiTestSupport.h"

#include <filesystem>
#include <fstream>

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListBox.h"
#include "platform/window/VirtualKey.h"
#include "UiShots.h"

namespace fs = std::filesystem;

TEST(FileFilterTest, ParsesMatchesAndAppendsTheDefaultExtension)
{
    const auto f = ParseFileFilters("Quillane Project File (*.ql4)|*.ql4; *.ql8; *.json|All Formats|*.*||");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].name, "Quillane Project File (*.ql4)");
    EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.ql4", "*.ql8", "*.json"}));
    EXPECT_EQ(f[1].patterns, std::vector<std::string>{"*.*"});
    struct Match {
        const char* name;
        int filter;
        bool match;
    } matches[] = {{"logo.ql4", 0, true}, {"LOGO.QL8", 0, true}, {"a.json", 0, true}, {"a.ql4.bak", 0, false},
                   {"ql4", 0, false},     {"noext", 1, true},    {"x.png", 1, true}};
    for (const Match& m : matches) EXPECT_EQ(MatchFileFilter(m.name, f[static_cast<size_t>(m.filter)]), m.match) << m.name;
    EXPECT_TRUE(MatchFilePattern("photo1.JPG", "photo?.jpg"));
    EXPECT_FALSE(MatchFilePattern("photo12.jpg", "photo?.jpg"));
    struct Ext {
        const char* name;
        const char* ext;
        const char* out;
    } exts[] = {{"logo", "ql4", "logo.ql4"}, {"logo", ".png", "logo.png"}, {"logo", "*.png", "logo.png"},
                {"logo.svg", "ql4", "logo.svg"}, {"logo", "*.*", "logo"}, {"logo", "", "logo"},
                {"dir.v2/logo", "ql4", "dir.v2/logo.ql4"}};
    for (const Ext& e : exts) EXPECT_EQ(WithDefaultExtension(e.name, e.ext), e.out) << e.name << " " << e.ext;
    EXPECT_TRUE(ParseFileFilters("").empty());
}

class FileDialogTest : public UiTest {
public:
    void SetUp() override
    {
        UiTest::SetUp();
        dir = fs::temp_directory_path() / ("quillane-filedlg-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "sub");
        for (const char* f : {"b.ql4", "A.QL8", "notes.txt", "sub/inner.ql4", ".hidden.ql4"}) std::ofstream(dir / f) << "x";
        SetMessageBoxPresenter([this](const MessageRequest& r) {
            messages.push_back(r.text);
            return answer;
        });
    }
    void TearDown() override
    {
        SetMessageBoxPresenter(nullptr);
        fs::remove_all(dir);
        UiTest::TearDown();
    }
    FileDialog* Active() { return dynamic_cast<FileDialog*>(Wnd::GetActive()); }
    std::vector<std::string> Listed()
    {
        auto* list = Active()->Item<ListBox>(FileDialog::ID_LIST);
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItemText(i));
        return out;
    }
    // Types a name into the name field and presses Enter.
    void Choose(const std::string& name)
    {
        FileDialog* d = Active();
        d->SetItemText(FileDialog::ID_NAME, name);
        d->GetItem(FileDialog::ID_NAME)->SetFocus();
        Key(VKEY_RETURN);
    }
    FileDialogRequest Open()
    {
        FileDialogRequest r;
        r.filter = "Quillane Project File (*.ql4)|*.ql4; *.ql8||";
        r.defaultExt = "ql4";
        r.initialDir = dir.string();
        r.flags = FILE_PATHMUSTEXIST | FILE_FILEMUSTEXIST | FILE_HIDEREADONLY;
        r.title = "Open Quillane Project File";
        return r;
    }
    fs::path dir;
    std::vector<std::string> messages;
    int answer = IdNo;
};

TEST_F(FileDialogTest, OpenListsFoldersAndMatchingFilesAndNavigates)
{
    FileDialogResult res;
    hb->Script([&] {
        ASSERT_TRUE(Active());
        EXPECT_EQ(Active()->GetText(), "Open Quillane Project File");
        EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "sub/", "A.QL8", "b.ql4"}));
        Pump();
        SaveShot(*ws->Frame(Active()->Handle()), "file_open");
        // Into the sub-folder by a double click, back up by the button.
        auto* list = Active()->Item<ListBox>(FileDialog::ID_LIST);
        const int h = list->ItemHeight();
        hb->Click(At(list, {20, 2 + h + h / 2}));
        hb->Click(At(list, {20, 2 + h + h / 2}));
        Pump();
        EXPECT_EQ(Active()->Folder(), (dir / "sub").string());
        EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "inner.ql4"}));
        ClickOn(Active()->GetItem(FileDialog::ID_UP));
        EXPECT_EQ(Active()->Folder(), dir.string());
        // A click on a file puts its name into the field; Enter opens it.
        hb->Click(At(list, {20, 2 + 3 * h + h / 2}));
        Pump();
        EXPECT_EQ(Active()->GetItemText(FileDialog::ID_NAME), "b.ql4");
        Key(VKEY_RETURN);
    });
    ASSERT_TRUE(RunFileDialog(Open(), res));
    EXPECT_EQ(res.path, (dir / "b.ql4").string());
    EXPECT_EQ(res.fileName, "b.ql4");
    EXPECT_EQ(res.fileTitle, "b");
    EXPECT_EQ(res.filterIndex, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(FileDialogTest, OpenChecksTheFileAndAddsTheDefaultExtension)
{
    struct Case {
        const char* typed;
        const char* path;  // "" when the dialog stays
        int messages;
    } cases[] = {
        {"b", "b.ql4", 0},                     // extension added
        {"missing", "", 1},                   // file must exist
        {"nofolder/x.ql4", "", 1},            // path must exist
        {"sub", "", 0},                        // a folder is entered, not chosen
        {"A.QL8", "A.QL8", 0},
    };
    for (const Case& c : cases) {
        messages.clear();
        FileDialogResult res;
        bool stayed = false;
        hb->Script([&] {
            Choose(c.typed);
            stayed = Active() != nullptr;
            if (stayed) Key(VKEY_ESCAPE);
        });
        const bool ok = RunFileDialog(Open(), res);
        EXPECT_EQ(ok, *c.path != 0) << c.typed;
        if (ok) {
            EXPECT_EQ(res.path, (dir / c.path).string()) << c.typed;
        }
        EXPECT_EQ(static_cast<int>(messages.size()), c.messages) << c.typed;
    }
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAndFiltersChange)
{
    FileDialogRequest r;
    r.save = true;
    r.filter = "png files (*.png)|*.png|Quillane Project (*.ql4)|*.ql4||";
    r.filterIndex = 2;
    r.defaultExt = "ql4";
    r.initialDir = dir.string();
    r.flags = FILE_OVERWRITEPROMPT | FILE_HIDEREADONLY | FILE_NOCHANGEDIR;
    struct Case {
        const char* typed;
        int answer;
        bool chosen;
    } cases[] = {{"new", IdNo, true}, {"b", IdNo, false}, {"b", IdYes, true}};
    for (const Case& c : cases) {
        messages.clear();
        answer = c.answer;
        FileDialogResult res;
        hb->Script([&] {
            EXPECT_EQ(Active()->GetItemText(ID_OK), "Save");
            EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "sub/", "b.ql4"}));  // the second filter
            Choose(c.typed);
            if (Active()) Key(VKEY_ESCAPE);
        });
        EXPECT_EQ(RunFileDialog(r, res), c.chosen) << c.typed;
        EXPECT_EQ(messages.size(), std::string(c.typed) == "b" ? 1u : 0u) << c.typed;
        if (c.chosen) {
            EXPECT_EQ(res.fileTitle, c.typed);
            EXPECT_EQ(res.filterIndex, 2);
        }
    }
    // Choosing the first filter lists PNG files only.
    std::ofstream(dir / "pic.PNG") << "x";
    hb->Script([&] {
        Active()->Item<ComboBox>(FileDialog::ID_TYPES)->SetCurSel(0);
        EXPECT_EQ(Listed(), (std::vector<std::string>{"..", "sub/", "pic.PNG"}));
        Key(VKEY_ESCAPE);
    });
    FileDialogResult res;
    EXPECT_FALSE(RunFileDialog(r, res));
}

TEST_F(FileDialogTest, APresenterAnswersInsteadOfTheWindow)
{
    SetFileDialogPresenter([](const FileDialogRequest& q, FileDialogResult& out) {
        out.path = q.initialDir + "/scripted.ql4";
        out.fileTitle = "scripted";
        return true;
    });
    FileDialogResult res;
    EXPECT_TRUE(RunFileDialog(Open(), res));
    EXPECT_EQ(res.fileTitle, "scripted");
    SetFileDialogPresenter(nullptr);
}
