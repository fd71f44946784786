// The File and Edit commands of the main window, the question before a document is dropped
// and the keyboard shortcuts, with scripted message boxes and file dialogs.
#include "AppFixture.h"

#include "app/commands/AppMsg.h"
#include "app/dialogs/ImgOptDlg.h"
#include "app/canvas/MainView.h"
#include "imaging/Mat4.h"
#include "platform/FileSystem.h"
#include "controls/GradName.h"
#include "platform/ui/Button.h"
#include "platform/ui/FileDialog.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/SceneEdit.h"
#include "scene/ShapeLib.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cstring>
#include <fstream>

class MainWndMenuTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SetFileDialogPresenter([this](const FileDialogRequest& q, FileDialogResult& out) {
            requests.push_back(q);
            if (filePath.empty()) return false;
            out.path = filePath;
            out.fileName = filePath.substr(filePath.rfind('/') + 1);
            out.fileTitle = out.fileName.substr(0, out.fileName.find('.'));
            out.filterIndex = filterIndex;
            return true;
        });
        ASSERT_EQ(Start(), 1);
    }
    void TearDown() override
    {
        SetFileDialogPresenter(nullptr);
        AppTest::TearDown();
    }
    PqScene& Doc() { return *StBase::gscene; }
    // The library's square, 100 pixels across, x pixels right of the origin.
    PqObj* AddShape(float x = 0)
    {
        PqObj* o = Doc().CreateObj(PQO_SHAPE);
        StBase::slib.GetShape(0, 2)->CopyTo(o);
        o->matrix = Mat4::Translate(x, 0) * Mat4::Scale(100);
        return o;
    }
    void Run(int command)
    {
        Main().MenuFile(command);
        ws->PumpUntilIdle();
    }
    // The answer to the question about unsaved work, and the file the dialogs choose (none:
    // the dialog is cancelled).
    std::vector<FileDialogRequest> requests;
    std::string filePath;
    int filterIndex = 1;
};

TEST_F(MainWndMenuTest, AnUnmodifiedDocumentIsDroppedWithoutAQuestion)
{
    EXPECT_EQ(Main().CloseQuery(), IdNo);
    Run(FILE_OPEN);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Open Quillane Project File");
    EXPECT_EQ(requests[0].filter, "Quillane Project File (*.ql4)|*.ql4; *.ql8; *.json||");
}

// Cancel in the question stops the command before anything else happens.
TEST_F(MainWndMenuTest, CancelStopsNewOpenExitAndTheTemplateLibrary)
{
    AddShape();
    Main().ScaleClick(200);
    answer = IdCancel;
    for (int command : {FILE_NEW, FILE_OPEN, FILE_EXIT, FILE_TEMPLATES}) {
        messages.clear();
        Run(command);
        ASSERT_EQ(messages.size(), 1u) << command;
        EXPECT_EQ(messages[0], "Quillane Project file was not saved. Would you like to save changes?");
        EXPECT_TRUE(Main().IsWindow()) << command;
        EXPECT_EQ(Doc().GetCount(), 1) << command;
        EXPECT_EQ(Main().Scale(), 200) << command;  // not reset either
    }
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(ws->QuitPosted());
}

TEST_F(MainWndMenuTest, AFailedSaveKeepsTheWindowAndTheWorkUnsaved)
{
    Main().SetProject(home.file("no-such-folder/logo.ql4"), "logo");
    AddShape();
    answer = IdYes;
    Run(FILE_EXIT);
    EXPECT_TRUE(Main().IsWindow());
    EXPECT_EQ(Doc().IsModified(), 1);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].rfind("File could not be saved: ", 0), 0u) << messages[1];

    // Without a project file Yes asks for one; cancelling that dialog cancels the exit too.
    Main().SetProject("", "");
    Run(FILE_EXIT);
    EXPECT_TRUE(Main().IsWindow());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save Project As");
    EXPECT_TRUE(requests[0].save);

    // Choosing a file there saves and the exit goes on.
    filePath = home.file("chosen.ql4");
    Run(FILE_EXIT);
    EXPECT_FALSE(Main().IsWindow());
    PqScene back;
    ASSERT_TRUE(back.Read(filePath));
    EXPECT_EQ(back.GetCount(), 1);
}

TEST_F(MainWndMenuTest, SaveAndOpenRoundTripThroughTheMenu)
{
    AddShape();
    AddShape(150);
    filePath = home.file("round.ql4");
    Run(FILE_SAVEPROJAS);
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_EQ(Main().ProjectPath(), filePath);
    EXPECT_EQ(Title(), "Quillane: round");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter, "Quillane Project (*.ql4)|*.ql4||");
    EXPECT_EQ(requests[0].defaultExt, "ql4");

    // Changed and saved again: Save Project writes to the same file without asking.
    AddShape(300);
    Run(FILE_SAVE);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_EQ(Doc().IsModified(), 0);

    Doc().Clear();
    Main().SetProject("", "");
    Main().ScaleClick(400);
    Run(FILE_OPEN);
    EXPECT_EQ(Doc().GetCount(), 3);
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_EQ(Main().Scale(), 100);
    EXPECT_EQ(Main().ProjectPath(), filePath);
    EXPECT_EQ(Title(), "Quillane: round");
}

// Projects and pictures are kept in different places: each dialog tells its kind, so that it
// opens where the last one of that kind was chosen, and offers the open project's folder.
TEST_F(MainWndMenuTest, FileDialogsNameTheirKindAndTheProjectsFolder)
{
    Main().SetProject(home.file("logos/acme.ql4"), "acme");
    Run(FILE_OPEN);
    Run(FILE_SAVEPROJAS);
    Run(FILE_SAVEAS);
    Main().MenuEdit(EDIT_IMPORT);
    ws->PumpUntilIdle();
    ASSERT_EQ(requests.size(), 4u);
    const FileKind kinds[] = {FileKind::Project, FileKind::Project, FileKind::Image, FileKind::Image};
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].kind, kinds[i]) << requests[i].title;
        EXPECT_EQ(requests[i].projectDir, home.file("logos")) << requests[i].title;
    }
    Main().SetProject("", "");
    Run(FILE_OPEN);
    EXPECT_EQ(requests.back().projectDir, "");
}

// The user answered No to saving and then picked a file that does not read: the work, the
// steps to undo it, its view and the file it belongs to all stay as they were.
TEST_F(MainWndMenuTest, AProjectThatCannotBeReadKeepsTheWorkItsHistoryAndItsFile)
{
    const std::string old = home.file("old.ql4");
    Main().SetProject(old, "old");
    AddShape();
    Doc().SaveUndo();
    AddShape(150);
    Main().ScaleClick(200);
    filePath = home.file("broken.ql4");
    std::ofstream(filePath) << "not a project";
    answer = IdNo;
    Run(FILE_OPEN);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "File could not be opened: " + filePath + "\nThe file is not a Quillane project");
    EXPECT_EQ(Main().ProjectPath(), old);
    EXPECT_EQ(Doc().GetCount(), 2);
    EXPECT_EQ(Doc().IsModified(), 1);
    EXPECT_EQ(Main().Scale(), 200);
    ASSERT_EQ(Doc().CanUndo(), 1);
    Doc().Undo();
    EXPECT_EQ(Doc().GetCount(), 1);
}

// Choosing objects changes nothing a file keeps: leaving then asks nothing. Undo still takes
// the selection as part of a step.
TEST_F(MainWndMenuTest, SelectingObjectsLeavesTheWorkSaved)
{
    AddShape();
    AddShape(150);
    Doc().MarkSaved();
    Doc().SaveUndo();
    Doc().SelectAll(1);
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_EQ(Doc().SaveUndo(), 1) << "undo compares the selection";
    Run(FILE_EXIT);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_FALSE(Main().IsWindow());
}

TEST_F(MainWndMenuTest, AnImportFailureKeepsTheDocument)
{
    AddShape();
    Doc().MarkSaved();
    filePath = home.file("notapicture.png");
    std::ofstream(filePath) << "no pixels here";
    Main().MenuEdit(EDIT_IMPORT);
    ws->PumpUntilIdle();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].filter, "All Formats|*.*|PNG (*.png)|*.png|JPEG (*.jpg)|*.jpg||");
    ASSERT_EQ(messages.size(), 1u);
    // One message: what failed, and the reader's reason under it.
    EXPECT_EQ(messages[0], "File couldn't be loaded: " + filePath + "\nThe picture is damaged or of a kind that cannot be read");
    EXPECT_EQ(Doc().GetCount(), 1);
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_EQ(Doc().CanUndo(), 0) << "no empty step for Undo to spend";
}

TEST_F(MainWndMenuTest, SaveAsWritesTheTypeOfTheExtensionOrOfTheChosenFilter)
{
    AddShape();
    const struct {
        std::string typed;
        int filter;
        std::string written;
        const char* magic;
    } cases[] = {
        {"a.png", 1, "a.png", "\x89PNG"},
        {"b.svg", 1, "b.svg", "<?xml"},
        {"c", 3, "c.webp", "RIFF"},
        {"d", 4, "d.svg", "<?xml"},
    };
    for (const auto& c : cases) {
        filePath = home.file(c.typed);
        filterIndex = c.filter;
        Run(FILE_SAVEAS);
        std::ifstream in(home.file(c.written), std::ios::binary);
        std::string head(5, '\0');
        in.read(&head[0], 5);
        EXPECT_EQ(head.substr(0, std::strlen(c.magic)), c.magic) << c.written << " " << testing::PrintToString(messages);
    }
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].filter,
              "PNG Image (*.png)|*.png|JPEG Image (*.jpg)|*.jpg|WebP Lossless Image (*.webp)|*.webp|"
              "SVG Vector Image (*.svg)|*.svg||");
    // The export is no change of the project.
    EXPECT_EQ(Doc().IsModified(), 1);
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndMenuTest, EditRowsAreEnabledWhenTheyCanRun)
{
    const auto rows = [] {
        std::string s;
        for (int id : {EDIT_UNDO, EDIT_REDO, EDIT_COPY, EDIT_NEWTEXT}) s += MainWnd::EditRowEnabled(id) ? '1' : '0';
        return s;
    };
    EXPECT_EQ(rows(), "0001");
    Main().MenuEdit(EDIT_NEWSHAPE);
    EXPECT_EQ(rows(), "1011");
    Main().MenuEdit(EDIT_UNDO);
    EXPECT_EQ(rows(), "0101");  // back to the empty document: nothing to copy
    Main().MenuEdit(EDIT_REDO);
    EXPECT_EQ(rows(), "1011");
    EXPECT_EQ(Doc().GetCount(), 1);
    ws->PumpUntilIdle();
    EXPECT_TRUE(reports.empty());
}

class MainWndKeysTest : public MainWndMenuTest {
protected:
    // Three shapes, the middle one selected.
    void SetUp() override
    {
        MainWndMenuTest::SetUp();
        a = AddShape(0);
        b = AddShape(150);
        c = AddShape(300);
        Doc().SelectOnly(b);
    }
    // Presses the key with the modifiers through the window system; whether the main window
    // took it is seen in the document.
    void Press(unsigned mods, unsigned vkey)
    {
        Main().view.SetFocus();
        hb->SetModifiers(mods);
        hb->KeyDown(vkey);
        hb->KeyUp(vkey);
        hb->SetModifiers(0);
        ws->PumpUntilIdle();
    }
    int IndexOf(PqObj* o) const
    {
        const auto& v = StBase::gscene->objs;
        return static_cast<int>(std::find(v.begin(), v.end(), o) - v.begin());
    }
    PqObj *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(MainWndKeysTest, CtrlKeysEditTheSelection)
{
    Press(MF_CONTROL, 'C');
    EXPECT_EQ(IndexOf(b), 2);
    Press(MF_CONTROL | MF_ALT, 'C');  // Alt does not change a Ctrl key
    EXPECT_EQ(IndexOf(b), 2);
    Press(MF_CONTROL, 'F');
    EXPECT_EQ(IndexOf(b), 1);
    Press(MF_CONTROL, 'D');
    EXPECT_EQ(Doc().GetCount(), 4);
    Press(MF_CONTROL, 'Z');
    EXPECT_EQ(Doc().GetCount(), 3);
    Press(MF_CONTROL, 'Y');
    EXPECT_EQ(Doc().GetCount(), 4);
    Doc().SelectAll(1);
    Press(MF_CONTROL, 'G');
    ASSERT_EQ(Doc().GetCount(), 1);
    Press(MF_CONTROL, 'U');
    EXPECT_EQ(Doc().GetCount(), 4);
    Press(MF_CONTROL, VKEY_DELETE);
    EXPECT_EQ(Doc().GetCount(), 0);
    EXPECT_FALSE(Doc().IsSel());
    EXPECT_TRUE(reports.empty());
}

// A shortcut pressed in the middle of a drag acts on the document as the drag left it: the
// drag ends there, as a release would, with a step of its own, and the command runs after it.
// Undo takes the move back; a duplicate copies the moved shape from where it went; a delete
// takes it away. Either way the moves and the release that follow end nothing.
TEST_F(MainWndKeysTest, AShortcutInTheMiddleOfADragEndsTheDragFirst)
{
    const auto x = [](const PqObj* o) { return o->matrix.m[3][0]; };
    const struct {
        const char* name;
        unsigned vkey;
        int count;     // objects afterwards
        float movedBy; // how far b is from where it was
        int steps;     // undo steps taken
    } cases[] = {
        {"undo", 'Z', 3, 0, 0},
        {"duplicate", 'D', 4, 30, 2},
        {"delete", VKEY_DELETE, 2, 0, 2},
    };
    MainView& view = Main().view;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Far enough apart in time that no two presses make a double click.
        hb->Advance(WindowSystem::kDoubleClickMs + 1);
        while (Doc().CanUndo()) Doc().Undo();
        ASSERT_EQ(Doc().GetCount(), 3);
        PqObj* moved = Doc().objs[1];
        Doc().SelectOnly(moved);
        view.UpdateView(0);
        ws->PumpUntilIdle();
        // A point of the selected shape on the canvas.
        Point on(-1, -1);
        const Rect client = view.GetClientRect();
        for (int y = 0; y < client.bottom && on.x < 0; y += 4)
            for (int xx = 0; xx < client.right && on.x < 0; xx += 4)
                if (Doc().IsSelAt(Point(xx, y))) on = Point(xx, y);
        ASSERT_GE(on.x, 0);
        const float x0 = x(moved);
        const int undo0 = Doc().pundo;
        hb->Press(MOUSE_LEFT, view.ClientToScreen(on));
        ws->PumpUntilIdle();
        for (int dx : {10, 20, 30}) {
            hb->MoveMouse(view.ClientToScreen(on + Point(dx, 0)));
            ws->PumpUntilIdle();
        }
        ASSERT_EQ(view.Mode(), MainView::MODE_MOVING);
        Press(MF_CONTROL, c.vkey);
        EXPECT_EQ(view.Mode(), MainView::MODE_IDLE);
        EXPECT_EQ(Doc().transforming, 0);
        hb->MoveMouse(view.ClientToScreen(on + Point(60, 0)));
        ws->PumpUntilIdle();
        hb->Release(MOUSE_LEFT, view.ClientToScreen(on + Point(60, 0)));
        ws->PumpUntilIdle();
        EXPECT_EQ(Doc().GetCount(), c.count);
        EXPECT_EQ(Doc().pundo - undo0, c.steps);
        if (c.count >= 3) {
            EXPECT_FLOAT_EQ(x(Doc().objs[1]) - x0, c.movedBy);
        }
        if (c.count == 4) {
            // The copy comes right after its shape, 10 pixels on from where the drag left it.
            EXPECT_FLOAT_EQ(x(Doc().objs[2]) - x0, c.movedBy + 10);
        }
    }
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndKeysTest, AltKeysAreTakenBeforeCtrlKeys)
{
    const struct {
        unsigned mods, vkey;
        bool consumed;
    } cases[] = {
        {MF_ALT, 'R', true}, {MF_ALT, 'T', true}, {MF_ALT, 'U', true}, {MF_CONTROL | MF_ALT, 'U', true},
        {MF_CONTROL, 'Q', false}, {0, 'C', false}, {MF_ALT, 'C', false}, {MF_CONTROL, 'S', true},
    };
    for (const auto& k : cases) {
        const bool ctrl = k.mods & MF_CONTROL, alt = k.mods & MF_ALT;
        EXPECT_EQ(Main().Shortcut(k.vkey, ctrl, alt), k.consumed) << k.mods << " " << k.vkey;
    }
    // None of the Alt keys touched the document (Ctrl+Alt+U is no ungroup).
    EXPECT_EQ(IndexOf(b), 1);
    EXPECT_EQ(Doc().CanUndo(), 0);
}

TEST_F(MainWndKeysTest, F1OpensTheHelpFromTheCanvasAndThePanels)
{
    Press(0, VKEY_F1);
    EXPECT_EQ(opened, std::vector<std::string>{LogoApp::WebPageAddress("help")});
    // A panel hands its keys to the main window as well.
    Main().tstyles.SetFocus();
    hb->KeyDown(VKEY_F1);
    hb->KeyUp(VKEY_F1);
    ws->PumpUntilIdle();
    EXPECT_EQ(opened.size(), 2u);
    // With Ctrl or Alt held it is no help request.
    opened.clear();
    EXPECT_FALSE(Main().Shortcut(VKEY_F1, true, false));
    EXPECT_FALSE(Main().Shortcut(VKEY_F1, false, true));
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndKeysTest, CtrlAltPAsksForTheProjectFile)
{
    filePath = home.file("keys.ql4");
    Press(MF_CONTROL | MF_ALT, 'P');
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save Project As");
    EXPECT_EQ(Main().ProjectPath(), filePath);
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_TRUE(FileExists(filePath));
}

// The image options dialog that New and Save for Print open, answered by its OK or Cancel.
class MainWndDialogTest : public MainWndMenuTest {
protected:
    void Answer(int id)
    {
        hb->Script([this, id] {
            dialogs.push_back(Wnd::GetActive() ? Wnd::GetActive()->GetText() : "");
            if (auto* d = dynamic_cast<Dialog*>(Wnd::GetActive())) {
                if (id == ID_OK) d->Item<Button>(ID_OK)->Click();
                else d->EndDialog(ID_CANCEL);
            }
        });
    }
    std::vector<std::string> dialogs;
};

TEST_F(MainWndDialogTest, NewAsksThenClearsTheDocumentAndForgetsTheProjectFile)
{
    Main().SetProject(home.file("old.ql4"), "old");
    AddShape();
    // No to the question, then Cancel in the image options: the document stays.
    answer = IdNo;
    Answer(ID_CANCEL);
    Run(FILE_NEW);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Image Options"}));
    EXPECT_EQ(Doc().GetCount(), 1);
    EXPECT_EQ(Main().ProjectPath(), home.file("old.ql4"));

    Answer(ID_OK);
    Main().ScaleClick(400);
    Run(FILE_NEW);
    EXPECT_EQ(Doc().GetCount(), 0);
    EXPECT_EQ(Doc().IsModified(), 0);
    EXPECT_EQ(Main().Scale(), 100);
    EXPECT_EQ(Title(), "Quillane: New Project");
    // Saving the new document asks for a file instead of writing over the old project.
    AddShape();
    Run(FILE_SAVE);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save Project As");
    EXPECT_FALSE(FileExists(home.file("old.ql4")));
}

TEST_F(MainWndDialogTest, SaveForPrintSetsThePrintResolutionAndWritesARasterImage)
{
    AddShape();
    {
        SceneEdit header(Doc(), SceneEdit::kNoStep);
        Doc().SetCanvas(Doc().Width(), Doc().Height(), 72);
    }
    Answer(ID_OK);
    filePath = home.file("print");
    filterIndex = 1;
    Run(FILE_SAVEPRINT);
    EXPECT_EQ(dialogs, (std::vector<std::string>{"Save for High-Resolution Printing"}));
    EXPECT_EQ(Doc().Dpi(), 300);
    ASSERT_EQ(requests.size(), 1u);
    // Only the raster types: a vector file has no resolution to print at.
    EXPECT_EQ(requests[0].filter.find("svg"), std::string::npos);
    EXPECT_TRUE(FileExists(home.file("print.png")));

    // Cancel in the dialog writes nothing.
    Answer(ID_CANCEL);
    filePath = home.file("print2.png");
    Run(FILE_SAVEPRINT);
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_FALSE(FileExists(filePath));
}

// The width, height and pixels per metre a PNG file's header and pHYs chunk give.
struct PngSize {
    uint32_t w = 0, h = 0, ppm = 0;
};
PngSize ReadPngSize(const std::string& path)
{
    const std::string b = ReadTestFile(path);
    auto be32 = [&b](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4 && at + i < b.size(); ++i) v = v << 8 | static_cast<uint8_t>(b[at + i]);
        return v;
    };
    PngSize s{be32(16), be32(20), 0};
    const size_t phys = b.find("pHYs");
    if (phys != std::string::npos) s.ppm = be32(phys + 4);
    return s;
}

TEST_F(MainWndDialogTest, SaveForPrintOfAFixedCanvasKeepsThePrintedSizeAndAddsPixels)
{
    AddShape(400);
    Doc().fixed = 1;
    {
        SceneEdit header(Doc(), SceneEdit::kNoStep);
        Doc().SetCanvas(800, 600, 72);
    }
    hb->Script([this] {
        auto* d = dynamic_cast<ImgOptDlg*>(Wnd::GetActive());
        ASSERT_NE(d, nullptr);
        // 800 pixels at the canvas's 72 dpi print 28.22 cm wide, whatever the print resolution.
        EXPECT_EQ(d->GetItemText(ImgOptDlg::IDC_DPI), "300 dpi");
        EXPECT_EQ(d->GetItemText(ImgOptDlg::IDC_WIDTH), "28.22");
        EXPECT_EQ(d->GetItemText(ImgOptDlg::IDC_HEIGHT), "21.17");
        d->Item<Button>(ID_OK)->Click();
    });
    filePath = home.file("fixed.png");
    Run(FILE_SAVEPRINT);
    const PngSize png = ReadPngSize(filePath);
    EXPECT_EQ(png.w, 3333u);
    EXPECT_EQ(png.h, 2500u);
    EXPECT_EQ(png.ppm, 11811u);  // 300 dpi
    // The canvas keeps its pixels and resolution: the next print comes out the same.
    EXPECT_EQ(Doc().Width(), 800);
    EXPECT_EQ(Doc().Height(), 600);
    EXPECT_EQ(Doc().Dpi(), 72);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(reports.empty());
}

TEST_F(MainWndMenuTest, HelpRowsOpenTheirPages)
{
    const struct {
        int command;
        const char* key;
    } rows[] = {{HELP_HELP, "help"}, {HELP_HOME, "home"}, {HELP_UPDATES, "last"}};
    for (const auto& r : rows) {
        opened.clear();
        Main().MenuHelp(r.command);
        ASSERT_EQ(opened.size(), 1u) << r.key;
        EXPECT_EQ(opened[0], LogoApp::WebPageAddress(r.key));
    }
    opened.clear();
    Main().MenuHelp(3);  // no such row
    EXPECT_TRUE(opened.empty());
}

// The desktop may ask the window to close while one of its dialogs runs: it waits for it.
TEST_F(MainWndDialogTest, TheWindowStaysWhileItsDialogRuns)
{
    hb->Script([this] {
        hb->RequestClose(Main().Handle());
        ws->PumpUntilIdle();
        EXPECT_TRUE(Main().IsWindow());
        if (auto* d = dynamic_cast<Dialog*>(Wnd::GetActive())) d->EndDialog(ID_CANCEL);
    });
    Main().MenuEdit(EDIT_IMGOPT);
    EXPECT_TRUE(Main().IsWindow());
    hb->RequestClose(Main().Handle());
    ws->PumpUntilIdle();
    EXPECT_FALSE(Main().IsWindow());
}

// Ctrl+Alt+S is Alt+S: the name prompt, then the style is stored; no style dialog opens.
TEST_F(MainWndKeysTest, CtrlAltSSavesTheSelectionsStyleUnderTheNameTyped)
{
    const int before = StBase::stlib.GetCount();
    std::string caption;
    hb->Script([&] {
        auto* d = dynamic_cast<Dialog*>(Wnd::GetActive());
        ASSERT_NE(d, nullptr);
        caption = d->GetText();
        d->SetItemText(IDC_GRADNAME_EDIT, "Red Glow");
        d->Item<Button>(ID_OK)->Click();
    });
    Press(MF_CONTROL | MF_ALT, 'S');
    EXPECT_EQ(caption, "Save As Style Template");
    ASSERT_EQ(StBase::stlib.GetCount(), before + 1);
    EXPECT_EQ(StBase::stlib.objs.back()->objname, "Red Glow");
    EXPECT_EQ(IndexOf(b), 1);
}

TEST_F(MainWndKeysTest, AStyleTemplateTakesTheOneSelectedShapeUnderItsName)
{
    const int before = StBase::stlib.GetCount();
    MainWnd::StoreStyleTemplate("");
    EXPECT_EQ(StBase::stlib.GetCount(), before);
    MainWnd::StoreStyleTemplate("Mine");
    ASSERT_EQ(StBase::stlib.GetCount(), before + 1);
    EXPECT_EQ(StBase::stlib.objs.back()->objname, "Mine");
    // Two selected: no style is one of both.
    Doc().SelectAll(1);
    MainWnd::StoreStyleTemplate("Both");
    EXPECT_EQ(StBase::stlib.GetCount(), before + 1);
    // The library was written where the user's files go.
    PqStyleLib back;
    ASSERT_TRUE(back.LoadLib());
    EXPECT_EQ(back.GetCount(), before + 1);
}
