#include "UiTestSupport.h"

#include <ctime>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <map>
#include <utime.h>

#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/Settings.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/FileDialogNewFolder.h"
#include "platform/ui/ListBox.h"
#include "platform/window/VirtualKey.h"
#include "support/EnvVar.h"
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
    // The rows of a list whole (name, size and time between tabs), or their names only.
    std::vector<std::string> Rows(int id = FileDialog::ID_LIST)
    {
        auto* list = Active()->Item<ListBox>(id);
        std::vector<std::string> out;
        for (int i = 0; i < list->GetCount(); ++i) out.push_back(list->GetItemText(i));
        return out;
    }
    std::vector<std::string> Listed()
    {
        std::vector<std::string> out = Rows();
        for (std::string& r : out) r = r.substr(0, r.find('\t'));
        return out;
    }
    std::string Sub(const char* name = "sub") const { return (dir / name).string(); }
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

// Kinds of file keep their folders apart, in the settings; a dialog of a kind opens where the
// last file of that kind was chosen, as long as that folder is still there.
TEST_F(FileDialogTest, EachKindOpensWhereItsLastFileWasChosen)
{
    for (const char* key : {"proj_dir", "img_dir", "font_dir"}) Settings::WriteString("FileDlg", key, "");
    const std::string elsewhere = fs::current_path().string();
    ASSERT_NE(elsewhere, Sub());
    FileDialogRequest save;
    save.save = true;
    save.kind = FileKind::Project;
    save.defaultExt = "ql4";
    save.flags = FILE_OVERWRITEPROMPT;
    struct Case {
        FileKind kind;
        std::string typed;   // "" cancels
        std::string starts;  // the folder the dialog opens in
    } cases[] = {
        {FileKind::Project, "", elsewhere},               // nothing kept yet
        {FileKind::Project, "", elsewhere},               // a dialog cancelled keeps nothing
        {FileKind::Project, Sub() + "/first", elsewhere},  // chosen in sub
        {FileKind::Project, "second", Sub()},             // the next one opens there
        {FileKind::Image, "", elsewhere},                 // other kinds keep their own
        {FileKind::None, "", elsewhere},
    };
    for (const Case& c : cases) {
        save.kind = c.kind;
        std::string started;
        FileDialogResult res;
        hb->Script([&] {
            started = Active()->Folder();
            if (!c.typed.empty()) Choose(c.typed);
            if (!Active()) return;
            Active()->Navigate(dir.string());
            Key(VKEY_ESCAPE);
        });
        EXPECT_EQ(RunFileDialog(save, res), !c.typed.empty()) << c.typed;
        EXPECT_EQ(started, c.starts) << c.typed;
    }
    EXPECT_EQ(Settings::GetString("FileDlg", "proj_dir", ""), Sub());
    EXPECT_EQ(Settings::GetString("FileDlg", "img_dir", ""), "");

    // A folder asked for wins; a kept folder that is gone gives way to the project's folder.
    struct Start {
        std::string initialDir, projectDir, starts;
    } starts[] = {{dir.string(), "", dir.string()}, {"", dir.string(), Sub()}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const Start& s : starts) {
            save.kind = FileKind::Project;
            save.initialDir = s.initialDir;
            save.projectDir = s.projectDir;
            FileDialog dlg(save);
            EXPECT_EQ(dlg.Folder(), pass == 0 ? s.starts : dir.string()) << s.initialDir << s.projectDir;
        }
        fs::remove_all(Sub());
    }
}

// The places: the home folder, the desktop's folders that exist (as a fake home's
// user-dirs.dirs names them) and the project's folder; a click on one goes there.
TEST_F(FileDialogTest, PlacesComeFromTheHomeAndItsUserDirs)
{
    const fs::path home = dir / "home", config = dir / "config";
    EnvVar h("HOME", home.string());
    EnvVar x("XDG_CONFIG_HOME", config.string());
    for (const char* d : {"Schreibtisch", "Documents", "Pictures", "My \"Art\""}) fs::create_directories(home / d);
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << "# written by the desktop\n"
                                                "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                "XDG_DOCUMENTS_DIR=\"$HOME/\"\n"  // none, though ~/Documents exists
                                                "XDG_PICTURES_DIR=\"$HOME/My \\\"Art\\\"\"\n";
    FileDialogRequest r = Open();
    r.projectDir = Sub() + "/";
    std::vector<FilePlace> places;
    hb->Script([&] {
        places = Active()->Places();
        EXPECT_EQ(Rows(FileDialog::ID_PLACES),
                  (std::vector<std::string>{"Home", "Desktop", "Pictures", "Project Folder", "File System"}));
        auto* list = Active()->Item<ListBox>(FileDialog::ID_PLACES);
        EXPECT_EQ(list->GetCurSel(), -1);  // the folder shown is none of them
        const int rh = list->ItemHeight();
        ClickOn(list, {10, 2 + 2 * rh + rh / 2});
        EXPECT_EQ(Active()->Folder(), (home / "My \"Art\"").string());
        // Going up to the home folder marks Home.
        ClickOn(Active()->GetItem(FileDialog::ID_UP));
        EXPECT_EQ(list->GetCurSel(), 0);
        Key(VKEY_ESCAPE);
    });
    FileDialogResult res;
    EXPECT_FALSE(RunFileDialog(r, res));
    ASSERT_EQ(places.size(), 5u);
    EXPECT_EQ(places[1].path, (home / "Schreibtisch").string());
    EXPECT_EQ(places[3].path, Sub());
    EXPECT_EQ(places[4].path, "/");

    // Without the file the usual folders count, those that exist.
    fs::remove(config / "user-dirs.dirs");
    const std::vector<FilePlace> usual = FilePlaces("");
    ASSERT_EQ(usual.size(), 4u);
    EXPECT_EQ(usual[1].path, (home / "Documents").string());
    EXPECT_EQ(usual[2].path, (home / "Pictures").string());

    // The folders last used come before the file system, each once, named after themselves.
    ASSERT_NE(RememberFolder(FileKind::Image, Sub()), 0);
    ASSERT_NE(RememberFolder(FileKind::Font, (home / "Pictures").string()), 0);
    const std::vector<FilePlace> recent = FilePlaces("");
    ASSERT_EQ(recent.size(), 5u);
    EXPECT_EQ(recent[3].name, FileName(Sub()));
    EXPECT_EQ(recent[3].path, Sub());
    EXPECT_EQ(recent[4].name, "File System");
}

// Paths typed into the name or the path field: relative to the folder shown, from the home
// folder with "~", or whole; a folder is entered, a file chosen.
TEST_F(FileDialogTest, TypedPathsAreAbsoluteRelativeOrUnderTheHome)
{
    EnvVar h("HOME", dir.string());
    struct Case {
        int field;
        std::string typed;
        std::string folder;  // where the dialog is afterwards
        std::string chosen;  // "" when nothing was chosen
        size_t messages;
    } cases[] = {
        {FileDialog::ID_NAME, "~", dir.string(), "", 0},
        {FileDialog::ID_NAME, "~/sub/", Sub(), "", 0},
        {FileDialog::ID_NAME, "..", dir.string(), "", 0},
        {FileDialog::ID_NAME, "~/b", "", (dir / "b.ql4").string(), 0},
        {FileDialog::ID_NAME, "../A.QL8", "", (dir / "A.QL8").string(), 0},
        {FileDialog::ID_NAME, Sub() + "/inner.ql4", "", Sub() + "/inner.ql4", 0},
        {FileDialog::ID_NAME, "~/nowhere/x", Sub(), "", 1},
        {FileDialog::ID_PATH, " ~ ", dir.string(), "", 0},
        {FileDialog::ID_PATH, "../sub/./", Sub(), "", 0},
        {FileDialog::ID_PATH, "/", "/", "", 0},
        {FileDialog::ID_PATH, "nowhere", Sub(), "", 1},
        {FileDialog::ID_PATH, "inner.ql4", Sub(), "", 1},  // a file is no folder to go to
    };
    FileDialogRequest r = Open();
    r.initialDir = Sub();
    for (const Case& c : cases) {
        messages.clear();
        std::string folder, path;
        hb->Script([&] {
            FileDialog* d = Active();
            d->SetItemText(c.field, c.typed);
            d->GetItem(c.field)->SetFocus();
            Key(VKEY_RETURN);
            if (!Active()) return;
            folder = Active()->Folder();
            path = Active()->GetItemText(FileDialog::ID_PATH);
            Key(VKEY_ESCAPE);
        });
        FileDialogResult res;
        EXPECT_EQ(RunFileDialog(r, res), !c.chosen.empty()) << c.typed;
        EXPECT_EQ(res.path, c.chosen) << c.typed;
        if (c.chosen.empty()) {
            EXPECT_EQ(folder, c.folder) << c.typed;
            EXPECT_EQ(path, c.folder) << c.typed;  // the path field shows where the dialog is
        }
        EXPECT_EQ(messages.size(), c.messages) << c.typed;
    }
}

// New Folder asks for a name, makes the folder and goes into it; a name that cannot be made
// is refused with the reason, and the question stays to mend it.
TEST_F(FileDialogTest, NewFolderIsMadeAndEnteredOrSaysWhyNot)
{
    FileDialogRequest r = Open();
    r.save = true;
    std::vector<std::string> refusals;
    std::string entered;
    hb->Script([&] { ClickOn(Active()->GetItem(FileDialog::ID_NEWFOLDER)); });
    hb->Script([&] {
        auto* ask = dynamic_cast<NewFolderDlg*>(Wnd::GetActive());
        ASSERT_TRUE(ask);
        EXPECT_EQ(ask->GetText(), "New Folder");
        for (const std::string& name : std::vector<std::string>{"sub", "a/b", "..", std::string(300, 'x'), "  Logos 2026 "}) {
            messages.clear();
            ask->SetItemText(NewFolderDlg::ID_FOLDERNAME, name);
            Key(VKEY_RETURN);
            if (!messages.empty()) refusals.push_back(messages[0]);
        }
    });
    hb->Script([&] {
        entered = Active()->Folder();
        EXPECT_EQ(Wnd::GetFocus(), Active()->GetItem(FileDialog::ID_NAME));
        Key(VKEY_ESCAPE);
    });
    FileDialogResult res;
    EXPECT_FALSE(RunFileDialog(r, res));
    ASSERT_EQ(refusals.size(), 4u);
    EXPECT_EQ(refusals[0], "A folder or file named \"sub\" is already there.");
    EXPECT_EQ(refusals[1], "A folder name cannot contain \"/\".");
    EXPECT_EQ(refusals[2], "\"..\" is not a name a folder can have.");
    EXPECT_EQ(refusals[3], "The folder \"" + std::string(300, 'x') + "\" could not be created in " + dir.string() +
                               ": File name too long.");
    EXPECT_EQ(entered, Sub("Logos 2026"));
    EXPECT_TRUE(IsDirectory(Sub("Logos 2026")));
}

// Each row shows the file's size and its time (here in UTC), folders their time only.
TEST_F(FileDialogTest, RowsShowSizesAndTimes)
{
    EnvVar tz("TZ", "UTC");
    tzset();
    const std::time_t when = 1614834360;  // 2021-03-04 05:06:00 UTC
    std::ofstream(dir / "big.ql4").close();
    fs::resize_file(dir / "big.ql4", 2'500'000);
    for (const char* f : {"b.ql4", "A.QL8", "big.ql4", "sub"}) {
        const utimbuf t{when, when};
        ::utime((dir / f).c_str(), &t);
    }
    hb->Script([&] {
        EXPECT_EQ(Rows(), (std::vector<std::string>{"..", "sub/\t\t2021-03-04 05:06", "A.QL8\t1 byte\t2021-03-04 05:06",
                                                    "b.ql4\t1 byte\t2021-03-04 05:06",
                                                    "big.ql4\t2.5 MB\t2021-03-04 05:06"}));
        Pump();
        SaveShot(*ws->Frame(Active()->Handle()), "file_rows");
        Key(VKEY_ESCAPE);
    });
    FileDialogResult res;
    EXPECT_FALSE(RunFileDialog(Open(), res));
    tz.Set(nullptr);
    tzset();

    struct Size {
        uint64_t bytes;
        const char* text;
    } sizes[] = {{0, "0 bytes"},          {1, "1 byte"},          {999, "999 bytes"},
                 {1000, "1.0 kB"},        {1049, "1.0 kB"},       {1050, "1.1 kB"},
                 {999'949, "999.9 kB"},   {999'950, "1.0 MB"},    {1'234'567'890, "1.2 GB"},
                 {UINT64_MAX, "18.4 EB"}};
    for (const Size& s : sizes) EXPECT_EQ(FormatFileSize(s.bytes), s.text) << s.bytes;
    std::vector<FolderEntry> none;
    std::string why;
    EXPECT_FALSE(ReadFolder((dir / "b.ql4").string(), none, why));
    EXPECT_EQ(why, "Not a directory");
}

// The keyboard alone: Tab reaches the list, which shows the focus even with nothing selected;
// Backspace goes up (the folder left stays selected), Enter goes in and chooses a file.
TEST_F(FileDialogTest, TheKeyboardAloneMovesThroughFoldersWithTheFocusShown)
{
    FileDialogRequest r = Open();
    r.initialDir = Sub();
    auto marked = [&] {
        const Rect at = Active()->GetItem(FileDialog::ID_LIST)->GetPlacement();
        const PixelBuffer* f = ws->Frame(Active()->Handle());
        int dark = 0;  // dotted frame pixels along the top row's top edge
        for (int x = at.left + 4; x < at.left + 40; ++x)
            dark += (f->pixels[static_cast<size_t>((at.top + 2) * f->width + x)] & 0xffffff) == 0;
        return dark > 10;
    };
    hb->Script([&] {
        Pump();
        EXPECT_FALSE(marked());
        Key(VKEY_TAB, 0, MF_SHIFT);
        EXPECT_EQ(Wnd::GetFocus(), Active()->GetItem(FileDialog::ID_LIST));
        Pump();
        EXPECT_TRUE(marked());
        SaveShot(*ws->Frame(Active()->Handle()), "file_focus");
        Key(VKEY_BACK);
        EXPECT_EQ(Active()->Folder(), dir.string());
        auto* list = Active()->Item<ListBox>(FileDialog::ID_LIST);
        EXPECT_EQ(list->GetItemText(list->GetCurSel()).substr(0, 4), "sub/");
        Key(VKEY_RETURN);
        EXPECT_EQ(Active()->Folder(), Sub());
        Key(VKEY_DOWN);  // ".."
        Key(VKEY_DOWN);  // inner.ql4
        EXPECT_EQ(Active()->GetItemText(FileDialog::ID_NAME), "inner.ql4");
        Key(VKEY_RETURN);
    });
    FileDialogResult res;
    ASSERT_TRUE(RunFileDialog(r, res));
    EXPECT_EQ(res.path, Sub() + "/inner.ql4");
}

// The desktop may make the dialog larger (never smaller than it opens): the lists take the
// room, the rows below them and the buttons keep their distance to the bottom and right edges,
// and the columns are laid out again over the wider list.
TEST_F(FileDialogTest, ResizingGrowsTheListsAndKeepsTheButtonsAtTheEdges)
{
    hb->Script([&] {
        FileDialog* d = Active();
        const WndHandle h = d->Handle();
        const HeadlessBackend::Window* native = hb->Native(h);
        ASSERT_TRUE(native && native->info.dialog && native->info.resizable);
        const Rect opened = d->GetWindowRect();
        EXPECT_EQ(native->minSize, opened.GetSize());
        auto place = [&](int id) { return d->GetItem(id)->GetPlacement(); };
        const int ids[] = {FileDialog::ID_PATH,     FileDialog::ID_UP,       FileDialog::ID_PLACES,
                           FileDialog::ID_LIST,     FileDialog::ID_NAME,     FileDialog::ID_TYPES,
                           FileDialog::ID_NAMELABEL, FileDialog::ID_HEADNAME, FileDialog::ID_HEADTIME,
                           ID_OK,                   ID_CANCEL};
        std::map<int, Rect> before;
        for (int id : ids) before[id] = place(id);
        const int visible = d->Item<ListBox>(FileDialog::ID_LIST)->VisibleCount();

        const int dx = 240, dy = 150;
        ws->InputNativeMoved(h, {opened.left, opened.top, opened.right + dx, opened.bottom + dy});
        Pump();
        const Rect client = d->GetClientRect();
        ASSERT_EQ(client.GetSize(), Size(opened.Width() + dx, opened.Height() + dy));
        // How each edge moved: left, top, right, bottom.
        struct Follow {
            int id;
            int left, top, right, bottom;
        } follows[] = {
            {FileDialog::ID_PATH, 0, 0, dx, 0},          {FileDialog::ID_UP, dx, 0, dx, 0},
            {FileDialog::ID_PLACES, 0, 0, 0, dy},        {FileDialog::ID_LIST, 0, 0, dx, dy},
            {FileDialog::ID_NAME, 0, dy, dx, dy},        {FileDialog::ID_TYPES, 0, dy, dx, dy},
            {FileDialog::ID_NAMELABEL, 0, dy, 0, dy},    {FileDialog::ID_HEADNAME, 0, 0, dx, 0},
            {FileDialog::ID_HEADTIME, dx, 0, dx, 0},     {ID_OK, dx, dy, dx, dy},
            {ID_CANCEL, dx, dy, dx, dy},
        };
        for (const Follow& f : follows) {
            const Rect was = before[f.id], now = place(f.id);
            EXPECT_EQ(now, Rect(was.left + f.left, was.top + f.top, was.right + f.right, was.bottom + f.bottom))
                << "control " << f.id;
            EXPECT_TRUE(client.PtInRect(now.TopLeft()) && now.right <= client.right && now.bottom <= client.bottom)
                << "control " << f.id;
        }
        EXPECT_GT(d->Item<ListBox>(FileDialog::ID_LIST)->VisibleCount(), visible);
        Pump();
        SaveShot(*ws->Frame(h), "file_resized");

        // Smaller than it opened is refused, and the desktop hears the size kept.
        ws->InputNativeMoved(h, {opened.left, opened.top, opened.left + 100, opened.top + 80});
        Pump();
        EXPECT_EQ(d->GetWindowRect().GetSize(), opened.GetSize());
        EXPECT_EQ(native->info.rect.GetSize(), opened.GetSize());
        for (int id : ids) EXPECT_EQ(place(id), before[id]) << "control " << id;
        Key(VKEY_ESCAPE);
    });
    FileDialogResult res;
    EXPECT_FALSE(RunFileDialog(Open(), res));
}

// A click on a heading sorts by its column, a second one the other way; folders stay first
// (by size they go by name), the item selected stays selected, and the order holds in the
// next folder shown.
TEST_F(FileDialogTest, HeadingsSortTheListWithFoldersFirst)
{
    fs::create_directories(dir / "zed");
    std::ofstream(dir / "big.ql4") << std::string(2500, 'x');
    std::ofstream(dir / "mid.ql4") << std::string(100, 'x');
    const std::pair<const char*, std::time_t> times[] = {{"sub", 3000}, {"zed", 1000},    {"A.QL8", 2000},
                                                         {"b.ql4", 4000}, {"big.ql4", 1000}, {"mid.ql4", 3000}};
    for (const auto& [name, when] : times) {
        const utimbuf t{when, when};
        ::utime((dir / name).c_str(), &t);
    }
    using Names = std::vector<std::string>;
    struct Step {
        int heading;  // 0: none, as the dialog opens
        const char* marked;
        Names order;
    } steps[] = {
        {0, "Name \u25B2", {"..", "sub/", "zed/", "A.QL8", "b.ql4", "big.ql4", "mid.ql4"}},
        {FileDialog::ID_HEADNAME, "Name \u25BC", {"..", "zed/", "sub/", "mid.ql4", "big.ql4", "b.ql4", "A.QL8"}},
        {FileDialog::ID_HEADSIZE, "Size \u25B2", {"..", "sub/", "zed/", "A.QL8", "b.ql4", "mid.ql4", "big.ql4"}},
        {FileDialog::ID_HEADSIZE, "Size \u25BC", {"..", "zed/", "sub/", "big.ql4", "mid.ql4", "b.ql4", "A.QL8"}},
        {FileDialog::ID_HEADTIME, "Modified \u25B2", {"..", "zed/", "sub/", "big.ql4", "A.QL8", "mid.ql4", "b.ql4"}},
        {FileDialog::ID_HEADTIME, "Modified \u25BC", {"..", "sub/", "zed/", "b.ql4", "mid.ql4", "A.QL8", "big.ql4"}},
    };
    hb->Script([&] {
        FileDialog* d = Active();
        auto* list = d->Item<ListBox>(FileDialog::ID_LIST);
        for (const Step& s : steps) {
            if (s.heading) ClickOn(d->GetItem(s.heading));
            EXPECT_EQ(Listed(), s.order) << s.marked;
            int marks = 0;
            for (int id : {FileDialog::ID_HEADNAME, FileDialog::ID_HEADSIZE, FileDialog::ID_HEADTIME})
                marks += d->GetItemText(id) == s.marked;
            EXPECT_EQ(marks, 1) << s.marked;
            if (!s.heading) {
                const Names now = Listed();
                list->SetCurSel(static_cast<int>(std::find(now.begin(), now.end(), "mid.ql4") - now.begin()));
            }
            EXPECT_EQ(list->GetItemText(list->GetCurSel()).substr(0, 7), "mid.ql4") << s.marked;
        }
        Pump();
        SaveShot(*ws->Frame(d->Handle()), "file_sorted");
        std::ofstream(dir / "sub" / "new.ql4") << "x";
        const utimbuf t{4'000'000'000, 4'000'000'000};  // later than inner.ql4, made just now
        ::utime((dir / "sub" / "new.ql4").c_str(), &t);
        ASSERT_TRUE(d->Navigate(Sub()));
        EXPECT_EQ(Listed(), (Names{"..", "new.ql4", "inner.ql4"}));
        Key(VKEY_ESCAPE);
    });
    FileDialogResult res;
    EXPECT_FALSE(RunFileDialog(Open(), res));
}

// Names as users' files have them: UTF-8 beyond Latin-1, spaces, a leading dash, and a name
// in Latin-1 bytes from an older system (not UTF-8, shown as its letters). Each is listed,
// and a click on its row and Enter gives back the very bytes of its path.
TEST_F(FileDialogTest, FilesOfEveryNameAreListedAndChosenByTheirOwnBytes)
{
    const std::string names[] = {"Caf\xc3\xa9 \xc5\x81\xc3\xb3\x64\xc5\xba.ql4", "two  spaces.ql4", "-dash.ql4",
                                 "caf\xe9 latin1.ql4"};
    for (const std::string& name : names) std::ofstream(dir / name) << "x";
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        FileDialogResult res;
        hb->Script([&] {
            ASSERT_TRUE(Active());
            const std::vector<std::string> rows = Listed();
            const auto at = std::find(rows.begin(), rows.end(), name);
            ASSERT_NE(at, rows.end()) << "not listed";
            auto* list = Active()->Item<ListBox>(FileDialog::ID_LIST);
            list->EnsureVisible(int(at - rows.begin()));
            Pump();
            const int h = list->ItemHeight(), row = int(at - rows.begin()) - list->TopIndex();
            hb->Click(At(list, {20, 2 + row * h + h / 2}));
            Pump();
            Key(VKEY_RETURN);
        });
        ASSERT_TRUE(RunFileDialog(Open(), res));
        EXPECT_EQ(res.path, (dir / name).string());
        EXPECT_EQ(res.fileName, name);
    }
    EXPECT_TRUE(messages.empty());
}
