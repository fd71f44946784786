/*
 * Lays out, creates and paints the main window and answers its own messages. ComputeLayout derives
 * every child rectangle from the client size and the interface scale, and SizeControls applies it
 * on each move or resize. The top band comes from a cached picture, and the size grip drags the
 * bottom-right corner. Closing and the File menu's Exit both pass through CloseQuery, which may
 * save the project first.
 */
#include "app/MainWnd.h"

#include "app/AppMsg.h"
#include "app/LogoApp.h"
#include "imaging/ResManager.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <algorithm>

MainWnd::Layout MainWnd::ComputeLayout(int W, int H)
{
    // Example, if UiT returns its argument: band 40, b 100, m (40-30)/2 = 5, c 20; bar button n
    // sits at x 2+103n, y 5, 100 by 30, and the zoom box runs from x 330 to 400.
    Layout L;
    const int band = UiT(40);
    const int b = UiT(100), m = (band - UiT(30)) / 2, c = band / 2;
    L.band = band;
    // Below the band the rulers take the top and left 20-pixel strips, the scroll bars the bottom
    // and right ones, and the grip their corner.
    L.view = Rect(Point(20, band + 20), Size(W - 40, H - 40 - band));
    L.hscr = Rect(Point(0, H - 20), Size(W - 20, 20));
    L.vscr = Rect(Point(W - 20, band), Size(20, H - 20 - band));
    L.hrul = Rect(Point(20, band), Size(W - 40, 20));
    L.vrul = Rect(Point(0, band), Size(20, H - 20 - band));
    L.sgrip = Rect(Point(W - 20, H - 20), Size(20, 20));
    for (int n = 0; n < kBarButtons; ++n) L.bbar[n] = Rect(Point(2 + n * (b + 3), m), Size(b, band - 2 * m));
    const int zx = static_cast<int>(3.3f * static_cast<float>(b));
    L.vscale = Rect(Point(zx, m), Size(static_cast<int>(4.0f * static_cast<float>(b)) - zx, band - 2 * m));
    L.scale1 = Rect(Point(4 * b, m), Size(c - m, c - m));
    L.scale2 = Rect(Point(4 * b, c), Size(c - m, band - m - c));
    L.logo = Rect(Point(W - 130, (band - 34) / 2), Size(110, 34));
    return L;
}

MainWnd::MainWnd() = default;

MainWnd::~MainWnd() { Destroy(); }

int MainWnd::Create(Cursor cursor)
{
    WndClass cls;
    cls.cursor = cursor;
    if (!VERI(CreateTopLevel(LogoApp::kAppName, Rect(0, 0, kMinWidth, kMinHeight), cls, false))) return 0;
    VERI(view.Create(this, Rect(0, 0, 0, 0), IDC_MVIEW));
    // Set only now, so size messages sent while the frame is being made skip SizeControls and
    // never move a canvas that does not exist yet.
    created = 1;
    return 1;
}

void MainWnd::SetWindowIcon(const ResManager& res)
{
    SImage icon;
    PixelBuffer pb;
    // Without the image, or when it cannot be converted, the window keeps its default icon.
    if (res.GetImage("quillane.png", icon) && icon.ToPixelBuffer(pb)) SetIcon(pb);
}

void MainWnd::ShowMaximized()
{
    const ScreenInfo screen = WindowSystem::Get()->Screen();
    // A screen of unknown size leaves the window where and as large as it was.
    if (screen.widthPx > 0 && screen.heightPx > 0) Move(Rect(0, 0, screen.widthPx, screen.heightPx));
    Show(SHOW_NORMAL);
}

int MainWnd::SizeControls()
{
    if (!created) return 1;
    const Rect client = GetClientRect();
    const Layout L = ComputeLayout(client.Width(), client.Height());
    view.Move(L.view);
    return 1;
}

void MainWnd::EnableAll(bool on)
{
    Enable(on);
    view.Enable(on);
}

void MainWnd::RedrawAll() { Redraw(); }

void MainWnd::SetProject(const std::string& path, const std::string& name)
{
    projpath = path;
    projname = name;
}

std::string MainWnd::TitleText() const
{
    return std::string(LogoApp::kAppName) + ": " + (projpath.empty() ? std::string("New Project") : projname);
}

int MainWnd::CloseQuery()
{
    if (!StBase::gscene || !StBase::gscene->IsModified()) return IdNo;
    const int answer = ShowMessage(std::string(LogoApp::kAppName) +
                                       " Project file was not saved. Would you like to save changes?",
                                   MsgYesNoCancel);
    // No and Cancel go back as they are: No closes without saving, Cancel keeps the window.
    if (answer != IdYes) return answer;
    // A save that did not happen keeps the window: the work is still not on disk.
    return SaveProject() ? IdNo : IdCancel;
}

int MainWnd::SaveProject()
{
    // A project never saved has no path, so this fails and CloseQuery keeps the window.
    if (projpath.empty()) return 0;
    if (!StBase::gscene->Write(projpath)) return 0;
    StBase::gscene->MarkSaved();
    return 1;
}

int MainWnd::MenuFile(int command)
{
    switch (command) {
    case FILE_SAVE:
        SaveProject();
        break;
    // Row 13 is the File menu's Exit row; the window goes unless the user cancels or the save
    // fails.
    case 13:
        if (CloseQuery() != IdCancel) Destroy();
        break;
    default:
        break;
    }
    return 1;
}

void MainWnd::BuildBand(int w, int band)
{
    // A base fill, two gradients laid over it, and three vertical ramp lines about 150 pixels from
    // the right edge.
    VERI_T("bgi.Create(dx,bh,RGB_MAKE(239,241,241))", bgi.Create(w, band, 0x00EFF1F1u));
    const float pi = 3.14159265358979f;
    bgi.GradientRect(0, 0, w, band, 0xFF86B4CAu, 0xFFFFFFFFu, pi / 2, -0.1f);
    bgi.GradientRect(0, 0, w, band, 0xFF86B4CAu, 0x00FFFFFFu, -pi / 2, -0.0f);
    bgi.RampVLine(w - 149, band, 0x00FFFFFFu, 0xFFFFFFFFu, 1.0f);
    bgi.RampVLine(w - 151, band, 0x00FFFFFFu, 0xFFFFFFFFu, 1.0f);
    bgi.RampVLine(w - 150, band, 0x005F9AB7u, 0xC85F9AB7u, 2.0f);
    bandwidth = w;
}

// The band picture is rebuilt only when the width changes: a taller window or a new
// interface scale alone keeps it.
void MainWnd::PaintBand(PaintDc& dc)
{
    const Rect client = dc.Client();
    if (client.Width() < 1 || client.Height() < 1) return;
    if (client.Width() != bandwidth) BuildBand(client.Width(), UiT(40));
    VERI_T("bgi.ToDevice((HDC)wParam,0,0)", bgi.ToDevice(dc, 0, 0));
    // Below the band the children cover everything but the seams between them.
    dc.FillRect(Rect(0, bgi.h, client.right, client.bottom), 0xFFEFF1F1u);
}

void MainWnd::OnGripDrag(LParam delta)
{
    const Point cursor = WindowSystem::Get()->CursorPos();
    const Rect wr = GetWindowRect();
    // The first drag message, with delta 0, records how far the bottom-right corner is from the
    // cursor; later moves keep that distance, so the corner does not jump to the cursor.
    if (delta == 0 && !gripdrag) {
        gripdrag = true;
        gripoffset = wr.BottomRight() - cursor;
    }
    // Example: corner (800,600), cursor (790,590), offset (10,10); the cursor moves to (850,640),
    // so the corner goes to (860,650) while the top-left stays.
    const Point corner = cursor + gripoffset;
    const Rect want(wr.left, wr.top, corner.x, corner.y);
    if (want.IsRectEmpty()) return;
    Move(want, true);
    UpdateNow();
}

LResult MainWnd::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_MOVE:
    case MSG_SIZE:
        VERI_T("SizeControls()", SizeControls());
        return 0;
    case MSG_CLOSE:
        // Returning 1 swallows the close; otherwise the message goes on to the default handling.
        if (CloseQuery() == IdCancel) return 1;
        break;
    case MSG_ERASEBKGND:
        PaintBand(*reinterpret_cast<PaintDc*>(w));
        return 1;
    case MSG_POSCHANGING: {
        // The minimum size holds however the size is asked for: the frame, the grip or a call.
        PosChange* pc = reinterpret_cast<PosChange*>(l);
        pc->cx = std::max(pc->cx, kMinWidth);
        pc->cy = std::max(pc->cy, kMinHeight);
        return 0;
    }
    case WMU_DRAG:
        if (static_cast<int>(w) == IDC_SIZE_GRIP) OnGripDrag(l);
        return 0;
    case WMU_RELEASE:
        if (static_cast<int>(w) == IDC_SIZE_GRIP) gripdrag = false;
        return 0;
    case WMU_SCENECHANGED:
        // A nonzero w means a new document: the canvas drops its cached renderings and the title
        // shows the new project.
        view.UpdateView(w != 0);
        if (w != 0) SetText(TitleText());
        return 0;
    case WMU_MENUFILE:
        VERI_T("MenuFile(wParam)", MenuFile(static_cast<int>(w)));
        return 0;
    default:
        break;
    }
    return Wnd::WndProc(msg, w, l);
}
