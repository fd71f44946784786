#include "app/main/MainWnd.h"

#include "app/commands/AppMsg.h"
#include "app/main/LogoApp.h"
#include "controls/UiEnv.h"
#include "imaging/ResManager.h"
#include "imaging/Veri.h"
#include "platform/MessageBox.h"
#include "platform/window/PaintDc.h"
#include "platform/window/WindowSystem.h"
#include "scene/ExportUi.h"
#include "scene/PqScene.h"
#include "scene/PqStyleLib.h"
#include "scene/StBase.h"

#include <algorithm>

MainWnd::Layout MainWnd::ComputeLayout(int W, int H)
{
    Layout L;
    const int band = UiEnv::T(40);
    const int b = UiEnv::T(100), m = (band - UiEnv::T(30)) / 2, c = band / 2;
    L.band = band;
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

MainWnd::~MainWnd()
{
    if (&GetExportUi() == &exportui) SetExportUi(nullptr);
    notice.Detach();
    Destroy();
}

int MainWnd::Create(Cursor cursor)
{
    WndClass cls;
    cls.cursor = cursor;
    if (!VERI_T("CreateEx(0,wndcls,STRL_VN,WS_CLIPCHILDREN|WS_POPUP|WS_CAPTION|WS_SYSMENU|WS_THICKFRAME|WS_MINIMIZEBOX|WS_MAXIMIZEBOX,0,0,750,500,NULL,NULL)",
                CreateTopLevel(LogoApp::kAppName, InitialRect(), cls, false)))
        return 0;
    if (!CreateChildren()) return 0;
    SetExportUi(&exportui);
    notice.Attach(Handle());
    created = 1;
    return SizeControls();
}

// Every child starts empty; Create then lays them out. The scroll bars report to
// the canvas, which reads their positions.
int MainWnd::CreateChildren()
{
    const Rect none(0, 0, 0, 0);
    VERI_T("view.Create(this,CRect(0,0,0,0),IDC_MVIEW)", view.Create(this, none, IDC_MVIEW));
    VERI_T("hscr.Create(this,CRect(0,0,0,0),IDC_VIEW_HSCR,0)", hscr.Create(this, none, IDC_VIEW_HSCR, 0));
    hscr.SetOwner(&view);
    VERI_T("vscr.Create(this,CRect(0,0,0,0),IDC_VIEW_VSCR,1)", vscr.Create(this, none, IDC_VIEW_VSCR, 1));
    vscr.SetOwner(&view);
    VERI_T("hrul.Create(this,CRect(0,0,0,0),IDC_VIEW_HRUL,0)", hrul.Create(this, none, IDC_VIEW_HRUL, 0));
    hrul.SetOwner(&view);
    VERI_T("vrul.Create(this,CRect(0,0,0,0),IDC_VIEW_VRUL,1)", vrul.Create(this, none, IDC_VIEW_VRUL, 1));
    vrul.SetOwner(&view);
    view.SetScrollBars(&hscr, &vscr);
    view.SetRulers(&hrul, &vrul);
    static const char* const inames[kBarButtons] = {"folder.png", "image_edit.png", "lightbulb.png"};
    static const char* const captions[kBarButtons] = {"File", "Edit", "Help"};
    for (int n = 0; n < kBarButtons; ++n) {
        VERI_T("bbar[n].LoadIcon(inames[n])", bbar[n].LoadIcon(inames[n]));
        VERI_T("bbar[n].Create(this,CRect(0,0,0,0),IDC_BARBTN0+n)", bbar[n].Create(this, none, IDC_BARBTN0 + n));
        bbar[n].SetText(captions[n]);
    }
    VERI_T("vscale.Create(this,CRect(0,0,0,0),IDC_SCALEBTN0)", vscale.Create(this, none, IDC_SCALEBTN0));
    vscale.SetText("100%");
    VERI_T("vscale.LoadIcon(\"magnifier_2.png\")", vscale.LoadIcon("magnifier_2.png"));
    VERI_T("scale1.Create(this,CRect(0,0,0,0),IDC_SCALEBTN1,1)", scale1.Create(this, none, IDC_SCALEBTN1, 1));
    VERI_T("scale2.Create(this,CRect(0,0,0,0),IDC_SCALEBTN2,2)", scale2.Create(this, none, IDC_SCALEBTN2, 2));
    sgrip.RegisterWndClass(0, CURSOR_SIZENWSE);
    VERI_T("sgrip.Create(this,CRect(0,0,0,0),IDC_SIZE_GRIP)", sgrip.Create(this, none, IDC_SIZE_GRIP));
    VERI_T("logo.Create(this,CRect(0,0,0,0),IDC_TMP_LOGO2)", logo.Create(this, none, IDC_TMP_LOGO2));
    return 1;
}

void MainWnd::SetWindowIcon(const ResManager& res)
{
    SImage icon;
    PixelBuffer pb;
    if (res.GetImage("quillane.png", icon) && icon.ToPixelBuffer(pb)) SetIcon(pb);
}

void MainWnd::ShowMaximized() { Show(SHOW_MAXIMIZED); }

// The window's normal size, centred on the work area (the whole screen without a desktop that
// tells one): a window manager maximises it from there and gives it back on a restore.
Rect MainWnd::InitialRect()
{
    WindowSystem* ws = WindowSystem::Get();
    const ScreenInfo sc = ws ? ws->Screen() : ScreenInfo();
    const Rect area = sc.WorkArea();
    const int x = area.left + std::max(0, (area.Width() - kMinWidth) / 2);
    const int y = area.top + std::max(0, (area.Height() - kMinHeight) / 2);
    return Rect(x, y, x + kMinWidth, y + kMinHeight);
}

int MainWnd::SizeControls()
{
    if (!created) return 1;
    const Rect client = GetClientRect();
    const Layout L = ComputeLayout(client.Width(), client.Height());
    view.Move(L.view);
    hscr.Move(L.hscr);
    vscr.Move(L.vscr);
    hrul.Move(L.hrul);
    vrul.Move(L.vrul);
    sgrip.Move(L.sgrip);
    for (int n = 0; n < kBarButtons; ++n) bbar[n].Move(L.bbar[n]);
    vscale.Move(L.vscale);
    scale1.Move(L.scale1);
    scale2.Move(L.scale2);
    // The badge is drawn over the band picture under it.
    logo.bgi = &bgi;
    logo.offset = Point(-L.logo.left, -L.logo.top);
    logo.SetImage("qbadge.png");
    logo.Move(L.logo);
    return 1;
}

void MainWnd::SetProject(const std::string& path, const std::string& name)
{
    projpath = path;
    projname = name;
}

std::string MainWnd::TitleText() const
{
    // Work with no file yet may still carry a name: that of the project it was recovered from.
    const bool named = !projpath.empty() || !projname.empty();
    return std::string(LogoApp::kAppName) + ": " + (named ? projname : std::string("New Project"));
}

void MainWnd::SetScaleText(int n)
{
    vscale.SetText(std::to_string(n) + "%");
    vscale.RedrawNow();
}

void MainWnd::BuildBand(int w, int band)
{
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
    if (client.Width() != bandwidth) BuildBand(client.Width(), UiEnv::T(40));
    VERI_T("bgi.ToDevice((HDC)wParam,0,0)", bgi.ToDevice(dc, 0, 0));
    // Below the band the children cover everything but the seams between them.
    dc.FillRect(Rect(0, bgi.h, client.right, client.bottom), 0xFFEFF1F1u);
}

void MainWnd::OnClick(int id)
{
    ShowPanels();  // as for a click on the band itself
    // Only the bar's own buttons open bar menus.
    if (id >= IDC_BARBTN0 && id < IDC_BARBTN0 + kBarButtons) VERI_T("MainMenu(wParam,0)", MainMenu(id, 0));
    else if (id == IDC_SCALEBTN0) VERI_T("ScaleMenu()", ScaleMenu());
    else if (id == IDC_SCALEBTN1 || id == IDC_SCALEBTN2) VERI_T("ScaleAdd(wParam-IDC_SCALEBTN1)", ScaleAdd(id - IDC_SCALEBTN1));
    else if (id == IDC_TMP_LOGO2 && LogoApp::Get()) LogoApp::Get()->OpenWebPage("home");
}

void MainWnd::OnGripDrag(LParam delta)
{
    const Point cursor = WindowSystem::Get()->MessagePos();  // where the step was made
    const Rect wr = GetWindowRect();
    if (delta == 0 && !gripdrag) {
        gripdrag = true;
        gripoffset = wr.BottomRight() - cursor;
    }
    const Point corner = cursor + gripoffset;
    const Rect want(wr.left, wr.top, corner.x, corner.y);
    if (want.IsRectEmpty()) return;
    Move(want, true);
    UpdateNow();
}

LResult MainWnd::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_SIZE:
        // A move alone keeps the client area, and so the layout.
        VERI_T("SizeControls()", SizeControls());
        FollowClient();
        return 0;
    case MSG_MOVE:
        FollowClient();
        return 0;
    case MSG_ACTIVATE:
        // Back from another program (or from the taskbar), or clicked into from a panel: the
        // panels closed from the desktop meanwhile come back with the window. (The window
        // the activation falls back to as a panel closes does not bring it back.)
        if (w == ACTIVATE_CLICK || (w != ACTIVATE_INACTIVE && l == 0)) ShowPanels();
        // Another running copy may have saved styles meanwhile: show them on coming back.
        if (w != ACTIVATE_INACTIVE && StBase::stlib.ReloadIfChanged()) tstyles.Refresh();
        break;
    case MSG_DESTROY:
        notice.Detach();
        break;
    case MSG_CLOSE:
        // Disabled or under a modal dialog, the window is waiting for a dialog or an export
        // that runs from one of its own handlers and must finish first.
        if (!IsEnabled() || WindowSystem::Get()->IsBlockedByModal(Handle()) || CloseQuery() == IdCancel) return 1;
        break;
    case MSG_LBUTTONDOWN:
        // A click into the band of a window that stayed active: a user who closed a panel by
        // mistake need not leave the program to get it back.
        ShowPanels();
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
    case WMU_CLICK:
        OnClick(static_cast<int>(w));
        return 0;
    case WMU_MOUSEMOVE:
        if (static_cast<int>(w) >= IDC_BARBTN0 && static_cast<int>(w) < IDC_BARBTN0 + kBarButtons)
            VERI_T("MainMenu(wParam,1)", MainMenu(static_cast<int>(w), 1));
        return 0;
    case WMU_MENUCMD:
        OnMenuCommand(static_cast<int>(w), reinterpret_cast<const SMenu*>(l));
        return 0;
    case WMU_MENUSTEP:
        StepMenu(static_cast<int>(w), reinterpret_cast<const SMenu*>(l));
        return 0;
    case WMU_MENUEDIT:
        VERI_T("MenuEdit(wParam)", MenuEdit(static_cast<int>(w)));
        return 0;
    case WMU_DRAG:
        if (static_cast<int>(w) == IDC_SIZE_GRIP) OnGripDrag(l);
        return 0;
    case WMU_RELEASE:
        if (static_cast<int>(w) == IDC_SIZE_GRIP) gripdrag = false;
        return 0;
    case WMU_SELECTION:
        VERI_T("tedit.ShowButtons(StBase::gscene->IsSel())", tedit.ShowButtons(StBase::gscene && StBase::gscene->IsSel()));
        return 0;
    case WMU_CANVASDOWN:
        tedit.CloseMenu();
        return 0;
    case WMU_EDITSTYLES:
        EditStyles(static_cast<int>(w));
        return 0;
    case WMU_SAVESTYLE:
        SaveStyleTemplate();
        return 0;
    case WMU_SCENECHANGED:
        VERI_T("tedit.ShowButtons(StBase::gscene->IsSel())", tedit.ShowButtons(StBase::gscene && StBase::gscene->IsSel()));
        view.UpdateView(w != 0);
        if (w != 0) SetText(TitleText());
        return 0;
    case WMU_LIBPICK:
        VERI_T("LibControl(LOWORD(wParam),HIWORD(wParam),(int)lParam)",
               LibControl(static_cast<int>(w & 0xFFFF), static_cast<int>((w >> 16) & 0xFFFF), static_cast<int>(l)));
        return 0;
    case WMU_REFRESHRECENT:
        if (StBase::gscene) StBase::gscene->UpdateRecent();
        tstyles.MarkStale();
        return 0;
    case WMU_MENUFILE:
        VERI_T("MenuFile(wParam)", MenuFile(static_cast<int>(w)));
        return 0;
    default:
        break;
    }
    return Wnd::WndProc(msg, w, l);
}
