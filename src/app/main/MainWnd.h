// The main window: the top band with the menu bar, the zoom buttons and the product badge,
// the canvas with its rulers and scroll bars, and the size grip. It receives the notices of
// its controls, the canvas, the panels and the dialogs as posted messages and turns them into
// commands on the document.
#pragma once

#include <memory>
#include <string>

#include "app/commands/Commands.h"
#include "app/dialogs/ExportProgressUi.h"
#include "app/main/MainWndNotice.h"
#include "app/canvas/MainView.h"
#include "app/panels/ToolEdit.h"
#include "app/panels/ToolObjects.h"
#include "app/panels/ToolStyles.h"
#include "controls/BarButton.h"
#include "controls/ImgLinkButton.h"
#include "controls/Ruler.h"
#include "controls/SMenu.h"
#include "controls/ScaleButton.h"
#include "controls/SizeGrip.h"
#include "controls/ViewScroll.h"
#include "imaging/SImage.h"
#include "platform/window/Wnd.h"

class PqSceneHolder;
class ResManager;

class MainWnd : public Wnd {
public:
    enum : int {
        IDC_MVIEW = 1009,
        IDC_BARBTN0 = 1203,
        IDC_SCALEBTN0 = 1282,
        IDC_SCALEBTN1 = 1283,
        IDC_SCALEBTN2 = 1284,
        IDC_VIEW_HSCR = 1285,
        IDC_VIEW_VSCR = 1286,
        IDC_SIZE_GRIP = 1288,
        IDC_VIEW_HRUL = 1289,
        IDC_VIEW_VRUL = 1290,
        IDC_TMP_LOGO2 = 1401,
    };
    static constexpr int kBarButtons = 3;
    static constexpr int kMinWidth = 750, kMinHeight = 500;
    // The zoom menu's steps in percent.
    static constexpr int kScaleCount = 10;
    static constexpr int kScales[kScaleCount] = {10, 25, 50, 75, 100, 150, 200, 400, 800, 1500};

    // Where every child goes for a client size at the present interface scale.
    struct Layout {
        int band = 0;
        Rect view, hscr, vscr, hrul, vrul, sgrip;
        Rect bbar[kBarButtons];
        Rect vscale, scale1, scale2, logo;
    };
    static Layout ComputeLayout(int w, int h);
    // Where the edit panel opens in a client area w wide, in client pixels: in the band,
    // centred where the room between the zoom control and the badge allows, else moved
    // towards the badge, and below the band where that room is too small for it.
    static Rect EditPanelRect(int w);
    // How far below the client's top the side panels open in a client w wide: below the band,
    // and below the edit panel where the band has no room for it.
    static int SidePanelTop(int w);

    MainWnd();
    ~MainWnd() override;

    // Creates the window (hidden, 750 by 500) and every child; nonzero on success.
    int Create(Cursor cursor);
    void SetWindowIcon(const ResManager& res);
    // Shown maximised by the window manager (over the whole screen without one) and activated.
    void ShowMaximized();

    // Lays out every child; 1.
    int SizeControls();
    // The rectangle the window is made with: its place when not maximised.
    static Rect InitialRect();
    // Enables or disables the window, its panels and the canvas together.
    void EnableAll(bool on);
    // Paints at once whatever the panels and the window have waiting (a panel moved).
    void RedrawAll();
    // The three floating panels, placed by the client area; once, after the window is shown.
    int CreateTools();
    // The panels keep their place on the client area when the window moves or is resized:
    // the Objects panel by the left edge, the Styles panel by the right edge, the edit panel
    // by its place in the band.
    void FollowClient();
    // Shows again the panels that were closed or iconified from the desktop.
    void ShowPanels();
    // Asks whether to save a modified document: IdYes, IdNo or IdCancel (callers stop on
    // IdCancel). Yes saves and answers IdNo.
    int CloseQuery();

    // The project file last opened or saved and the name the title shows.
    void SetProject(const std::string& path, const std::string& name);
    // The one way a new document takes over (opened, new, a template, recovered work, the
    // command line): fresh replaces StBase::gscene's document, its undo history going with the
    // old one; it belongs to the project file path (empty: none, saving asks for a file), the
    // view is back at 100 % from the top, the work counts as saved unless it is not
    // (recovered work), and one notice redraws the canvas and the panels and sets the title.
    void DocumentReplaced(PqSceneHolder& fresh, const std::string& path, const std::string& name,
                          bool saved = true);
    const std::string& ProjectPath() const { return projpath; }
    // The open work came from the recovered copy `copy` of the work on origin (empty: new
    // work): saving it starts in origin's folder with its name, and the copy goes once the
    // work is saved or, asked, given up.
    void SetRecovered(const std::string& copy, const std::string& origin);
    std::string TitleText() const;

    // Opens the menu of bar button id (a click, or hover 1 when the mouse moves over it while
    // another bar menu is open). 1.
    int MainMenu(int id, int hover);
    int ScaleMenu();
    // Runs one command of a menu (AppMsg.h names them); other numbers do nothing. 1.
    int MenuFile(int command);
    int MenuEdit(int command);
    int MenuHelp(int command);
    // Whether an Edit menu row can run now.
    static bool EditRowEnabled(int command);
    // Runs the command of a bar menu's row id. 1.
    int RunMenuRow(CommandMenu menu, int row);

    // File commands. The project commands answer nonzero when the document was written.
    void FileNew();
    void FileTemplates();
    // The template library run modally after the save prompt (MainWndTemplates.cpp).
    int TemplateLibrary();
    void FileOpen();
    // New and Open once the question about unsaved work is answered: true when a document
    // replaced the open one.
    bool NewAnswered();
    bool OpenAnswered();
    int FileSave();
    int FileSaveProjectAs();
    void FileSaveAs();
    void FileSaveForPrint();
    // The export scale that writes a fixed canvas of width pixels at canvasDpi with the same
    // printed size at printDpi: printDpi ÷ canvasDpi, to the nearest whole pixel.
    static float PrintScale(int width, int printDpi, int canvasDpi);
    void FileExit();
    // Print Setup..., Print... (MainWndPrint.cpp) and Save for Web... (MainWndWeb.cpp).
    void FilePrintSetup();
    void FilePrint();
    void FileSaveWeb();
    // Writes the logo to path as an image (PNG, JPEG or WebP by its extension) or as SVG at
    // the given scale; 1 when the file was written.
    int ExportImage(const std::string& path, float scale);

    // Edit commands.
    void EditNewText();
    void EditNewShape();
    void EditImport();
    void EditUndo();
    void EditRedo();
    void EditCopy();
    void EditPaste();
    void EditImageOptions();

    // Help commands.
    void HelpAbout();
    void HelpInstallFonts();

    // The keyboard shortcuts, offered every key message of the main window and its children
    // (the floating panels pass theirs on). True when the key was a shortcut and is consumed.
    bool PreTranslateMsg(Msg& m) override;
    bool Shortcut(unsigned vkey, bool ctrl, bool alt);

    // Stores the selection's style in the style library under a name the user types.
    void SaveStyleTemplate();
    // The part after the name prompt: adds the style of the one selected shape or text under
    // name and saves the library.
    static void StoreStyleTemplate(const std::string& name);
    // Zoom: one step in (direction 0) or out from the present percentage, a percentage
    // chosen, and back to 100 %.
    int ScaleAdd(int direction);
    int ScaleClick(int n);
    void ResetScale();
    // The percentage one step in or out: the leading digit goes up or down by one (200, 300,
    // ... 1000, 2000 and 90, 80, ... 10, 9 ... 1), within 1 to 10000.
    static int NextScale(int nscale, int direction);
    int Scale() const { return nscale; }
    // Applies the Objects Library's item index of category cat; the third argument (the
    // mouse button) is not used. 1.
    int LibControl(int cat, int index, int button);
    // Opens the style dialog on a page (1 to 11, 0 the page asked for last, -1 the first
    // page listed). 1.
    int EditStyles(int page);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    // The band picture and the client width it was built for (-1 before the first build).
    const SImage& BandImage() const { return bgi; }

    // The floating panels.
    ToolObjects tobjs;
    ToolEdit tedit;
    ToolStyles tstyles;

    // The children, in the order they are created.
    MainView view;
    ViewScroll hscr, vscr;
    Ruler hrul, vrul;
    BarButton bbar[kBarButtons];
    ScaleButton vscale, scale1, scale2;
    SizeGrip sgrip;
    ImgLinkButton logo;
    // The open bar menu and which bar it belongs to (-1 before the first), and the zoom menu.
    std::unique_ptr<SMenu> mmenu, mscale;
    int nmenu = -1;
    // Where the pointer was when a bar menu was last opened by a click or a key: a motion
    // that leaves it there (a popup mapping under a resting pointer) is no hover.
    Point menuPointer{-1, -1};

private:
    int CreateChildren();
    void PaintBand(PaintDc& dc);
    void BuildBand(int w, int band);
    void OnGripDrag(LParam delta);
    void OnClick(int id);
    void OnMenuCommand(int row, const SMenu* menu);
    // Left or Right in an open menu of the bar: the neighbouring menu opens, first row lit.
    void StepMenu(int dir, const SMenu* menu);
    void SetScaleText(int n);

    SImage bgi;
    int bandwidth = -1;
    std::string projpath, projname;
    // Set by SetRecovered while the open work is that of a recovered copy.
    std::string recoveredCopy_, recoveredOrigin_;
    // The work of the recovered copy was saved or given up: the copy goes.
    void SettleRecovered();
    int created = 0;
    Rect panelsClient;  // the client area on the screen where the panels were placed from
    // The raster export's dialogs: JPEG parameters, progress, wait cursor.
    ExportProgressUi exportui;
    // Tells this window of every edit of the document while it exists.
    MainWndNotice notice;
    int nscale = 100;
    // The grip's corner offset from the cursor, taken on the press, so the corner does not
    // jump to the cursor.
    Point gripoffset;
    bool gripdrag = false;
};
