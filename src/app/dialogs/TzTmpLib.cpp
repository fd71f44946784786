/*
 * Runs the logo template library: category buttons in a left column over a painted background, a
 * scrolling view of templates, three layout buttons and buttons to load or start a project.
 * ComputeLayout derives every child's rectangle from the client size, and the background image
 * bgi, built for the same size, is lent to the view and buttons with offsets equal to minus their
 * positions so each draws its own part of it. The chosen category and layout mode are kept in the
 * "Tmp" settings. Clicks, keys and the wheel all end in OnClick or in view calls; a chosen
 * template, Load or New sets choice and ends the dialog with 0. A keyboard stop cycles through the
 * groups on Tab and is drawn as a focus mark.
 */
#include "app/dialogs/TzTmpLib.h"

#include "app/commands/AppMsg.h"
#include "app/dialogs/ShowOutcome.h"
#include "app/main/LogoApp.h"
#include "controls/UiEnv.h"
#include "controls/UiText.h"
#include "imaging/FontNames.h"
#include "imaging/GradFill.h"
#include "imaging/Veri.h"
#include "platform/Settings.h"
#include "platform/window/PaintDc.h"
#include "platform/window/VirtualKey.h"
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <initializer_list>

namespace {

// One category: the button's title and the code passed to view.Load.
struct Category {
    const char* title;
    const char* code;
};

// The order is the button order and the index stored as the "cat" setting.
const Category kCategoryList[TzTmpLib::kCategories] = {
    {"Business, themed", "bst"},        {"Business, abstract", "bsa"}, {"Entertainment, themed", "ent"},
    {"Entertainment, abstract", "ena"}, {"3D style, glossy", "3d"},   {"Multicolor", "clr"},
    {"Mono, single color", "mon"},      {"Minimalist style", "min"},  {"Cartoon style", "crt"},
    {"Letter based", "let"},            {"Emblem style", "emb"},
};

// The layout modes of the three layout buttons.
constexpr int kModes[3] = {4, 3, 2};

DlgTemplate LibTemplate()
{
    DlgTemplate t;
    t.caption = "Quillane: Logo Templates";
    t.cx = 400;  // the real size is set in pixels from the screen's once the window exists
    t.cy = 300;
    return t;
}

} // namespace

TzTmpLib::Layout TzTmpLib::ComputeLayout(int w, int h)
{
    Layout L;
    L.header = 15 + UiEnv::T(20);
    L.bar = 20 + UiEnv::T(30);
    L.left = UiEnv::T(200);
    // The view runs from the left column to 20 pixels before the right edge and from kMargin to
    // the top of the bottom bar; the scrollbar fills the 20 pixels beside it.
    L.view = Rect(L.left, kMargin, w - 20, h - L.bar);
    L.scr = Rect(w - 20, L.view.top, w, L.view.bottom);
    const int bsz = UiEnv::T(30);
    // Centres the bsz-tall buttons vertically within the bottom bar.
    const int y = h - L.bar + L.bar / 2 - bsz / 2;
    // The layout buttons are placed right to left from w - 20, 5 pixels apart, so scale1 is the
    // rightmost.
    int x = w - 20;
    L.scale1 = Rect(x - bsz, y, x, y + bsz);
    x -= bsz + 5;
    L.scale2 = Rect(x - bsz, y, x, y + bsz);
    x -= bsz + 5;
    L.scale3 = Rect(x - bsz, y, x, y + bsz);
    // The two project buttons share what is left of the bar beside the layout buttons: at a
    // scale where their own width does not fit (1024 by 768 at 144 dpi) they narrow.
    const int room = (L.scale3.left - 10 - (L.left + 10) - 10) / 2;
    // With scale3.left at 700 and left at 200, room is (700 - 10 - 210 - 10) / 2 = 235 and bw is
    // at most 235; a negative room gives width 0.
    const int bw = std::max(0, std::min(UiEnv::T(170), room)), bh = UiEnv::T(30);
    x = L.left + 10;
    L.loadprj = Rect(x, y, x + bw, y + bh);
    x += bw + 10;
    L.newprj = Rect(x, y, x + bw, y + bh);
    const int top = 20 + 2 * UiEnv::T(20);
    L.cat0 = Rect(10, top, L.left, top + 5 + UiEnv::T(20));
    // The logo sits in the bottom 45 pixels of the left column, its right edge on the column's
    // edge and its bottom on the view's.
    L.logo = Rect(L.left - 182, L.view.bottom - 45, L.left, L.view.bottom);
    return L;
}

Size TzTmpLib::WindowSize(int w, int h)
{
    // Each side is the screen's minus a tenth, capped: a 1920 wide screen offers 1920 - 192 = 1728
    // before the cap applies.
    return Size(std::min(w - w / 10, UiEnv::T(1000)), std::min(h - h / 10, UiEnv::T(700)));
}

TzTmpLib::TzTmpLib(Wnd* parent) : Dialog(LibTemplate()), parent_(parent)
{
    // The table is copied into member arrays, which the buttons and view.Load read.
    for (int n = 0; n < kCategories; ++n) {
        titles[n] = kCategoryList[n].title;
        codes[n] = kCategoryList[n].code;
    }
}

bool TzTmpLib::OnInitDialog()
{
    Dialog::OnInitDialog();
    SetText("Quillane: Logo Templates");
    // The desktop draws the frame outside the client area: the window is the client.
    const ScreenInfo sc = WindowSystem::Get()->Screen();
    const Size s = WindowSize(sc.widthPx, sc.heightPx);
    Move(Rect(CentredOrigin(GetOwner(), s), s), false);
    const Rect c = GetClientRect();
    // Built now, so that the children's first paint already copies it.
    BuildBackground(c.Width(), c.Height());
    // The layout uses the same client size bgi was just built for, so the children's offsets line
    // up with it.
    CreateChildren(ComputeLayout(c.Width(), c.Height()));
    return false;
}

void TzTmpLib::CreateChildren(const Layout& L)
{
    VERI_T("scr.Create(this,r2,IDC_TMP_SCROLL,1)", scr.Create(this, L.scr, IDC_TMP_SCROLL, 1));
    // The view gets its scrollbar before it is created, so the scrollbar is made first.
    view.SetScroll(&scr);
    view.SetBgImage(&bgi, Point(-L.view.left, -L.view.top));
    VERI_T("view.Create(this,r1,IDC_TMP_VIEW)", view.Create(this, L.view, IDC_TMP_VIEW));
    cat = Settings::GetInt("Tmp", "cat", 0);
    // A stored category out of range falls back to the first.
    if (cat < 0 || cat >= ncat) cat = 0;
    // The stored layout mode goes to the first Load, and decides which layout button starts
    // pressed: any mode other than 4 or 3 presses the third.
    const int m = Settings::GetInt("Tmp", "cols", 4);
    // A failed load is reported but the window still opens.
    ShowOutcome(view.Load(codes[cat].c_str(), m));
    scale1.down = m == 4;
    scale2.down = m == 3;
    scale3.down = m != 4 && m != 3;
    scale1.LoadIcon("application_view_icons.png");
    scale2.LoadIcon("application_view_tile.png");
    scale3.LoadIcon("application_view_gallery.png");
    VERI_T("scale1.Create(this,CRect(x-bsz,y,x,y+bsz),IDC_TMP_SCALE1,1)", scale1.Create(this, L.scale1, IDC_TMP_SCALE1, 1));
    VERI_T("scale2.Create(this,CRect(x-bsz,y,x,y+bsz),IDC_TMP_SCALE2,1)", scale2.Create(this, L.scale2, IDC_TMP_SCALE2, 1));
    VERI_T("scale3.Create(this,CRect(x-bsz,y,x,y+bsz),IDC_TMP_SCALE3,1)", scale3.Create(this, L.scale3, IDC_TMP_SCALE3, 1));
    loadprj.LoadIcon("page.png");
    newprj.LoadIcon("page_refresh.png");
    VERI_T("loadprj.Create(this,CRect(x,y,x+bw,y+bh),IDC_TMP_LOAD)", loadprj.Create(this, L.loadprj, IDC_TMP_LOAD));
    VERI_T("newprj.Create(this,CRect(x,y,x+bw,y+bh),IDC_TMP_NEW)", newprj.Create(this, L.newprj, IDC_TMP_NEW));
    loadprj.SetText("Load Saved Project...");
    newprj.SetText("New Blank Project...");
    // Each category button's y1 reaches the client bottom, giving it the background's full range
    // below its top.
    const int ch = GetClientRect().Height();
    for (int n = 0; n < ncat; ++n) {
        Rect br = L.cat0;
        // Buttons stack one button height apart: button n starts n times the height of cat0 below
        // it.
        br.OffsetRect(0, n * L.cat0.Height());
        TmcButton& b = bcat[n];
        b.bgi = &bgi;
        b.x0 = b.x1 = -br.left;
        b.y0 = -br.top;
        b.y1 = ch - br.top;
        b.selected = n == cat;
        VERI_T("bcat[n].Create(this,br,IDC_TMP_CAT1+n)", b.Create(this, br, IDC_TMP_CAT1 + n));
        b.SetText(titles[n]);
    }
    logo.bgi = &bgi;
    logo.offset = Point(-L.logo.left, -L.logo.top);
    logo.SetImage("quill14.png");
    VERI_T("logo.Create(this,rb,IDC_TMP_LOGO)", logo.Create(this, L.logo, IDC_TMP_LOGO));
}

void TzTmpLib::BuildBackground(int w, int h)
{
    // A size of zero leaves bgi as it was and is not counted in builds.
    if (w < 1 || h < 1) return;
    ++builds;
    bgi.Create(w, h, 0x00E0E8EEu);
    // These repeat ComputeLayout's left column, bottom bar and header heights, so the painted
    // bands line up with the children; a change to one needs the same change in the other.
    const int left = UiEnv::T(200), b = h - (20 + UiEnv::T(30)), header = 15 + UiEnv::T(20);
    constexpr uint32_t kWhite = 0xFFFFFF, kBlue = 0x86B4CA, kMist = 0xECECF1, kIce = 0xE0E8EE;
    // Later fills paint over earlier ones: the full backdrop, then the left column, its one-pixel
    // right edge, the top strip with its line at y 9, and the bottom bar with its line at b.
    FillLinear(bgi, Rect(0, 0, w, h), Point(0, 0), Point(0, h), {{0, 1, kIce}, {0.25f, 1, kMist}, {1, 1, 0xBDD4E0}});
    FillLinear(bgi, Rect(0, 0, left, h), Point(0, 0), Point(0, h),
               {{0, 0.1f, kBlue}, {0.33f, 0.5f, kBlue}, {0.67f, 0.8f, kBlue}, {1, 0, kBlue}});
    FillLinear(bgi, Rect(left - 1, 0, left, h), Point(0, 0), Point(0, h),
               {{0, 0.1f, 0x435A65}, {0.33f, 0.5f, 0x435A65}, {0.67f, 0.3f, 0x435A65}, {1, 0, 0x435A65}});
    FillLinear(bgi, Rect(left, 0, w, 10), Point(w, 0), Point(left, 0), {{0, 0.5f, kMist}, {0.5f, 0.9f, kWhite}, {1, 0, kIce}});
    FillLinear(bgi, Rect(left, 9, w, 10), Point(w, h), Point(left, 0), {{0, 1, kBlue}, {0.5f, 0.8f, kBlue}, {1, 0, 0}});
    FillLinear(bgi, Rect(left, b, w, h), Point(w, 0), Point(left, 0), {{0, 0.8f, kMist}, {0.5f, 0.9f, kWhite}, {1, 0, kIce}});
    FillLinear(bgi, Rect(left, b, w, b + 1), Point(w, 0), Point(left, 0), {{0, 1, kBlue}, {0.5f, 0.8f, kBlue}, {1, 0, 0}});
    UiText ut(0, "Logo Templates", 5);
    ut.SetFont(FontNames::kCaptionFont);
    ut.SetColor(1.0f, kBlue);
    ut.SetShadow(0.1f);
    const Rect tr(0, header - 10, left - 10, header + 20);
    // The caption is right-aligned in the left column, ending 10 pixels before its edge.
    VERI_EC_T("ut.Render(bgi,tr,PQT_RIGHT)", ut.Render(bgi, tr, PQT_RIGHT));
}

void TzTmpLib::Paint()
{
    PaintDc dc(this);
    if (dc.Surface().Empty()) return;
    const Rect c = dc.Client();
    // A client whose size no longer matches bgi, as after a resize, rebuilds it before painting.
    if (c.Width() != bgi.w || c.Height() != bgi.h) BuildBackground(c.Width(), c.Height());
    if (bgi.IsValid()) VERI_T("bgi.ToDevice(dc->GetSafeHdc(),0,0)", bgi.ToDevice(dc, 0, 0));
}

void TzTmpLib::SetViewSize(int down1, int down2, int down3, int mode)
{
    DlgButton* const b[3] = {&scale1, &scale2, &scale3};
    const int down[3] = {down1, down2, down3};
    for (int i = 0; i < 3; ++i) {
        // Each button gets its down state explicitly and is redrawn at once.
        b[i]->down = down[i];
        b[i]->RedrawNow();
    }
    // The mode is stored before the view is rearranged.
    Settings::WriteInt("Tmp", "cols", mode);
    view.Arrange(mode);
}

void TzTmpLib::SelectCategory(int n)
{
    for (int i = 0; i < ncat; ++i) {
        const int on = i == n ? 1 : 0;
        // Only buttons whose state changes are redrawn.
        if (bcat[i].selected == on) continue;
        bcat[i].selected = on;
        bcat[i].RedrawNow();
    }
    cat = n;
    // Loads with -1 for the mode, where the start-up load passes the stored mode.
    ShowOutcome(view.Load(codes[n].c_str(), -1));
    Settings::WriteInt("Tmp", "cat", n);
    MarkFocus();  // the focus on the categories stands on the chosen one
}

void TzTmpLib::OnClick(int id)
{
    DlgButton* const layout[3] = {&scale1, &scale2, &scale3};
    if (id >= IDC_TMP_SCALE1 && id <= IDC_TMP_SCALE3) {
        // k picks the button and its mode through kModes: scale1 gives 4, scale2 gives 3, scale3
        // gives 2. A click on the button already down does nothing.
        const int k = id - IDC_TMP_SCALE1;
        if (!layout[k]->down) SetViewSize(k == 0, k == 1, k == 2, kModes[k]);
    } else if (id == IDC_TMP_LOAD || id == IDC_TMP_NEW) {
        choice = id == IDC_TMP_LOAD ? kLoad : kNew;
        EndDialog(0);
    } else if (id == IDC_TMP_VIEW) {
        // Only a template the view actually opens into tmpl ends the dialog.
        if (view.OpenSelected(tmpl)) {
            choice = kTemplate;
            EndDialog(0);
        }
    } else if (id == IDC_TMP_LOGO) {
        if (LogoApp* app = LogoApp::Get()) app->OpenWebPage("home");
    } else if (id >= IDC_TMP_CAT1 && id < IDC_TMP_CAT1 + ncat) {
        SelectCategory(id - IDC_TMP_CAT1);
    }
}

bool TzTmpLib::OnWheel(WParam w, LParam l)
{
    const Point p(ParamX(l), ParamY(l));
    // The wheel acts only over the scrollbar or the view, compared in screen coordinates;
    // elsewhere false lets the default handling run.
    if (!scr.GetWindowRect().PtInRect(p) && !view.GetWindowRect().PtInRect(p)) return false;
    // The delta is scaled by 25 per 120: one notch of 120 moves 25, and -240 moves -50.
    scr.SetPos(scr.pos + (WheelDelta(w) * 25) / 120);
    // The frame follows the pointer onto the template that has scrolled under it.
    view.HoverAt(view.ScreenToClient(p));
    view.RedrawNow();
    return true;
}

// The button that shows the focus: the chosen category stands for the list of them.
BaseButton* TzTmpLib::FocusedButton()
{
    switch (stop) {
    case STOP_CATEGORIES: return &bcat[cat];
    case STOP_LAYOUT1: return &scale1;
    case STOP_LAYOUT2: return &scale2;
    case STOP_LAYOUT3: return &scale3;
    case STOP_LOAD: return &loadprj;
    case STOP_NEW: return &newprj;
    // STOP_WALL and any other stop mark the view.
    default: return &view;
    }
}

void TzTmpLib::MarkFocus()
{
    // Until the first Tab sets marked, no button shows the mark.
    BaseButton* focused = marked ? FocusedButton() : nullptr;
    BaseButton* const all[] = {&scale1, &scale2, &scale3, &loadprj, &newprj, &view};
    for (BaseButton* b : all) b->SetFocusMark(b == focused);
    for (int n = 0; n < ncat; ++n) bcat[n].SetFocusMark(&bcat[n] == focused);
}

void TzTmpLib::MoveFocus(bool backwards)
{
    // Adding kStops - 1 modulo kStops steps back by one, so going backwards from the first stop
    // reaches the last.
    stop = Stop((stop + (backwards ? kStops - 1 : 1)) % kStops);
    marked = true;
    MarkFocus();
}

void TzTmpLib::PressFocused()
{
    static const int kIds[] = {0, IDC_TMP_SCALE3, IDC_TMP_SCALE2, IDC_TMP_SCALE1, IDC_TMP_LOAD, IDC_TMP_NEW};
    // Only stops between the categories and the wall are pressed; those two have their own keys in
    // OnKey.
    if (stop > STOP_CATEGORIES && stop < STOP_WALL) OnClick(kIds[stop]);
}

bool TzTmpLib::OnKey(unsigned key)
{
    if (key == VKEY_TAB) return false;  // with its modifiers: PreTranslateMsg
    if (stop == STOP_CATEGORIES && (key == VKEY_UP || key == VKEY_DOWN)) {
        // Clamped, so Up on the first category or Down on the last changes nothing.
        const int n = std::clamp(cat + (key == VKEY_UP ? -1 : 1), 0, ncat - 1);
        if (n != cat) SelectCategory(n);
        return true;
    }
    if (stop != STOP_WALL) {
        // Outside the categories and the wall only Space and Enter are handled, and they press the
        // focused button.
        if (key != VKEY_SPACE && key != VKEY_RETURN) return false;
        PressFocused();
        return true;
    }
    switch (key) {
    case VKEY_LEFT: return view.Step(-1, 0);
    case VKEY_RIGHT: return view.Step(1, 0);
    case VKEY_UP: return view.Step(0, -1);
    case VKEY_DOWN: return view.Step(0, 1);
    case VKEY_RETURN:
    case VKEY_SPACE:
        // Space or Enter on the wall needs a framed template; it is chosen, then opened as a click
        // on the view would.
        if (view.hovered < 0) return false;
        view.ChooseFramed();
        OnClick(IDC_TMP_VIEW);
        return true;
    default:
        return false;
    }
}

bool TzTmpLib::PreTranslateMsg(Msg& m)
{
    // The library is the first window a new user sees, and the main window's F1 is out of
    // reach while it is up.
    if (m.id == MSG_KEYDOWN && m.wParam == VKEY_F1 && !(m.lParam & (MF_CONTROL | MF_ALT | MF_SHIFT))) {
        if (LogoApp* app = LogoApp::Get()) app->WinHelp();
        return true;
    }
    // Keys with Ctrl or Alt skip this handling; Shift only reverses Tab.
    if (m.id == MSG_KEYDOWN && !(m.lParam & (MF_CONTROL | MF_ALT))) {
        if (m.wParam == VKEY_TAB) {
            MoveFocus((m.lParam & MF_SHIFT) != 0);
            return true;
        }
        if (OnKey(unsigned(m.wParam))) return true;
    }
    // Escape is handled next, then the default translation.
    return HandleEscape(m) || Wnd::PreTranslateMsg(m);
}

LResult TzTmpLib::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_PAINT:
        Paint();
        return 0;
    case MSG_MOUSEWHEEL:
        // A wheel event outside the view and scrollbar falls through to the default handling.
        if (OnWheel(w, l)) return 1;
        break;
    case WMU_SCROLL:
        // The scrollbar's notification repaints the view at its new position.
        view.RedrawNow();
        return 1;
    case WMU_CLICK:
        // w carries the id of the clicked child.
        OnClick(static_cast<int>(w));
        return 0;
    case WMU_RBUTTON:
        // Right clicks from the children are consumed and do nothing.
        return 0;
    default:
        break;
    }
    return Dialog::WndProc(msg, w, l);
}
