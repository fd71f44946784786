/*
 * Builds the edit panel's six buttons, keeps the one popup menu that is open, and routes what that
 * menu reports to its handlers. A button's WMU_CLICK reaches ToolMenu, which builds that button's
 * menu, takes the selection and the undo history's place, and opens the menu under the button.
 * WMU_MENUCMD and WMU_MENUSLIDER then go by menuindex to the click and slider handlers, and the
 * slider handlers check MenuStillValid before editing. Closing the menu commits any live scale or
 * rotation. The background is drawn into si once per client size and copied on each erase.
 */
#include "app/panels/ToolEdit.h"

#include "app/commands/AppMsg.h"
#include "controls/UiEnv.h"
#include "controls/UiText.h"
#include "imaging/ResManager.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

#include <numbers>

namespace {

// These arrays are indexed by button in the order of the Menu enum, so button n opens menu n;
// Create puts 0..2 in the top row and 3..5 below them.
const char* const kCaptions[ToolEdit::TOOLEDIT_BUTTONS] = {"Scale", "Rotate", "Colors", "Compose", "Styles", "Text"};
const char* const kIcons[ToolEdit::TOOLEDIT_BUTTONS] = {
    "magnifier_zoom_in.png", "arrow_rotate_anticlockwise.png", "color_wheel.png",
    "chart_organisation.png", "block.png", "document_horizontal_text.png"};

} // namespace

ToolEdit::ToolEdit() = default;

ToolEdit::~ToolEdit()
{
    // The menu reports to this window: it closes first.
    menu.reset();
    Destroy();
}

int ToolEdit::Create(Wnd* p, const Rect& r)
{
    if (!VERI_T("BaseToolWnd::Create(p,\"Edit Selected Object(s)\",r,BSZ_NONE,\"application_form_edit.png\")",
                BaseToolWnd::Create(p, "Edit Selected Object(s)", r, BSZ_NONE, "application_form_edit.png")))
        return 0;
    // There are three columns of bw. The top row is bh high, and the bottom row runs from bh down
    // to the client's bottom edge (-1), so it stretches with the panel. Each anchor is added
    // before its button is created, so the button starts at its placed rectangle.
    const int bw = UiEnv::T(110), bh = UiEnv::T(30);
    for (int c = 0; c < 3; ++c) {
        const int x = c * bw, n1 = c, n2 = c + 3;
        const Rect r1 = AddAnchor(Rect(x, 0, x + bw, bh), &btn[n1], 0);
        VERI_T("btn[n1].LoadIcon(iname[n1])", btn[n1].LoadIcon(kIcons[n1]));
        VERI_T("btn[n1].Create(this,r1,IDC_EDITBTN0+n1)", btn[n1].Create(this, r1, IDC_EDITBTN0 + n1));
        btn[n1].SetText(kCaptions[n1]);
        const Rect r2 = AddAnchor(Rect(x, bh, x + bw, -1), &btn[n2], 0);
        VERI_T("btn[n2].LoadIcon(iname[n2])", btn[n2].LoadIcon(kIcons[n2]));
        VERI_T("btn[n2].Create(this,r2,IDC_EDITBTN0+n2)", btn[n2].Create(this, r2, IDC_EDITBTN0 + n2));
        btn[n2].SetText(kCaptions[n2]);
    }
    // The panel starts with its buttons hidden over the hint background.
    ShowButtons(0);
    return 1;
}

int ToolEdit::ShowButtons(int show)
{
    // A menu left over from another selection or history place closes before the buttons change.
    if (menu && menu->open && !MenuStillValid()) CloseMenu();
    for (BarButton& b : btn)
        if (b.IsWindow()) b.Show(show ? SHOW_NOACTIVATE : SHOW_HIDE);
    return 1;
}

void ToolEdit::CloseMenu()
{
    if (menu && menu->open) VERI_T("menu->Close()", menu->Close());
}

std::vector<const PqObj*> ToolEdit::SelectedNow()
{
    // The list keeps scene order, so MenuStillValid compares selections pointer by pointer and in
    // order. With no scene the list is empty.
    std::vector<const PqObj*> sel;
    if (const PqScene* doc = StBase::gscene)
        for (const PqObj* o : doc->objs)
            if (o->selected) sel.push_back(o);
    return sel;
}

bool ToolEdit::MenuStillValid() const
{
    PqScene* doc = StBase::gscene;
    if (!doc || SelectedNow() != menusel) return false;
    // Objects rebuilt by an undo may take the addresses of those they replace.
    if (doc->pundo != menuundo || doc->undoes.size() != menuundos) return false;
    // Only the Colors menu holds pointers into objects (clrs), so only it compares the colour
    // references too.
    if (menuindex != MENU_COLORS) return true;
    std::vector<Vec3*> refs;
    doc->GetColorRefs(refs, 1);
    return refs == clrs;
}

int ToolEdit::ToolMenu(int ni)
{
    if (!VERI_T("ni<TOOLEDIT_BUTTONS", ni >= 0 && ni < TOOLEDIT_BUTTONS)) return 0;
    if (menu) {
        // This is taken before closing, so a second click on the open menu's button only closes
        // it.
        const bool same = menu->open && menuindex == ni;
        CloseMenu();
        menu.reset();
        menuindex = -1;
        // A live scale or rotation becomes an edit now, before the next menu takes its own
        // snapshot.
        if (StBase::gscene) StBase::gscene->CommitSel();
        if (same) return 1;
    }
    menu = std::make_unique<SMenu>();
    menuindex = ni;
    // This is the selection the menu belongs to, compared again on every slider move.
    menusel = SelectedNow();
    SMenu* m = menu.get();
    switch (ni) {
    case MENU_SCALE: VERI_T("InitMenuScale(menu)", InitMenuScale(m)); break;
    case MENU_ROTATE: VERI_T("InitMenuRotate(menu)", InitMenuRotate(m)); break;
    case MENU_COLORS: VERI_T("InitMenuColors(menu)", InitMenuColors(m)); break;
    case MENU_COMPOSE: VERI_T("InitMenuCompose(menu)", InitMenuCompose(m)); break;
    case MENU_STYLES: VERI_T("InitMenuStyles(menu)", InitMenuStyles(m)); break;
    default: VERI_T("InitMenuText(menu)", InitMenuText(m)); break;
    }
    // What the new menu changes is a step of its own, not part of an earlier run.
    if (StBase::gscene) StBase::gscene->EndRun();
    // The place is recorded last, after EndRun, so later checks compare against the history as the
    // menu opened.
    KeepMenuValid();
    VERI_T("menu->Create(this,&btn[ni])", menu->Create(this, &btn[ni]));
    return 1;
}

void ToolEdit::KeepMenuValid()
{
    if (const PqScene* doc = StBase::gscene) {
        menuundo = doc->pundo;
        menuundos = doc->undoes.size();
    }
}

void ToolEdit::SetPivot()
{
    const Rect r = StBase::gscene ? StBase::gscene->GetSelRect() : Rect();
    // This is the integer centre of the selection rectangle that scale and rotate turn about; for
    // example, left 10 and right 21 give x 15.
    pivot = Point((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void ToolEdit::SetLabel(int id, const char* fmt, int v)
{
    char s3[64];
    // snprintf cuts a label past 63 characters; without a menu, nothing is set.
    std::snprintf(s3, sizeof s3, fmt, v);
    if (menu) menu->SetText(id, s3);
}

int ToolEdit::DrawBackground(int w, int h)
{
    VERI_T("si.Create(dx,dy,RGB_MAKE(255,255,255))", si.Create(w, h, 0xFFFFFFFF));
    si.GradientRect(0, 0, w, h, 0x6486B4CA, 0xFFFFFFFF, -std::numbers::pi_v<float> / 2, 1.0f);
    // y0 is the first hint's line below the title bar. The cursor icon sits 8 pixels above it at x
    // 20, and a shaded rule runs a third of a line lower.
    const int y0 = UiEnv::T(10) + UiEnv::T(25), dy = UiEnv::T(18);
    SImage icon;
    if (const ResManager* res = UiEnv::Res();
        res && VERI_T("((LogoApp*)AfxGetApp())->resman.GetImage(\"cursor24.png\",icon)", res->GetImage("cursor24.png", icon)))
        VERI_T("si.Overlay(icon,CPoint(x0,y0-16/2),0)", si.Overlay(icon, Point(20, y0 - 16 / 2), 0));
    si.ShadeHLine(y0 + dy / 3, 20, w - 20, -50);
    struct Hint {
        const char* text;
        uint32_t rgb;
        float shadow;
        Rect r;
    };
    const Hint hints[] = {
        {"No Items Selected", 0xC80000, 0.5f, Rect(40, y0, w, y0)},
        {"Click on the canvas to select element(s)", 0x646464, 0.1f, Rect(20, y0 + dy, w - 20, y0 + dy)},
        {"Hold CTRL-key to select multiple items", 0x646464, 0.1f, Rect(20, y0 + 2 * dy, w - 20, y0 + 2 * dy)},
    };
    for (const Hint& t : hints) {
        UiText ut(0, t.text, 0);
        ut.spacing = 0.03f;
        ut.SetColor(1.0f, t.rgb);
        ut.SetShadow(t.shadow);
        ut.Render(si, t.r, PQT_LEFT);
    }
    return 1;
}

LResult ToolEdit::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_ERASEBKGND: {
        PaintDc* dc = reinterpret_cast<PaintDc*>(w);
        const Rect c = GetClientRect();
        if (!dc || c.IsRectEmpty()) return 0;
        // The image is rebuilt only when the client size differs from it, so repeated erases just
        // copy it. An empty client or a missing device returns 0.
        if (c.Width() != si.w || c.Height() != si.h) VERI_T("DrawBackground(dx,dy)", DrawBackground(c.Width(), c.Height()));
        VERI_T("si.ToDevice((HDC)wParam,0,0)", si.ToDevice(*dc, 0, 0));
        return 1;
    }
    case MSG_PAINT:
        return DefWndProc(msg, w, l);
    case WMU_CLICK: {
        const int id = int(w);
        // ToolMenu itself refuses indices past the six buttons.
        if (id >= IDC_EDITBTN0 && id < IDC_EDITBTN0 + 12)
            VERI_T("ToolMenu(int(wParam)-IDC_EDITBTN0)", ToolMenu(id - IDC_EDITBTN0));
        return 0;
    }
    case WMU_MENUCMD: {
        // Commands from any menu other than the one held now are ignored.
        if (!menu || reinterpret_cast<SMenu*>(l) != menu.get()) return 0;
        const int id = int(w);
        switch (menuindex) {
        case MENU_SCALE: VERI_T("ClickMenuScale((int)wParam)", ClickMenuScale(id)); break;
        case MENU_ROTATE: VERI_T("ClickMenuRotate((int)wParam)", ClickMenuRotate(id)); break;
        case MENU_COLORS: VERI_T("ClickMenuColors((int)wParam)", ClickMenuColors(id)); break;
        case MENU_COMPOSE: VERI_T("ClickMenuCompose((int)wParam)", ClickMenuCompose(id)); break;
        case MENU_STYLES: VERI_T("ClickMenuStyles((int)wParam)", ClickMenuStyles(id)); break;
        case MENU_TEXT: VERI_T("ClickMenuText((int)wParam)", ClickMenuText(id)); break;
        default: break;
        }
        return 0;
    }
    case WMU_MENUSLIDER: {
        const int id = int(w), p = int(l);
        // Only the Scale, Rotate and Colors menus have sliders; the slider's position arrives in
        // lParam.
        switch (menuindex) {
        case MENU_SCALE: VERI_T("Scale((int)wParam,(int)lParam)", Scale(id, p)); break;
        case MENU_ROTATE: VERI_T("Rotate((int)wParam,(int)lParam)", Rotate(id, p)); break;
        case MENU_COLORS: VERI_T("Colors((int)wParam,(int)lParam)", Colors(id, p)); break;
        default: break;
        }
        return 0;
    }
    case WMU_MENUCLOSED:
        // A live scale or rotation becomes an edit when its menu closes.
        if (StBase::gscene) StBase::gscene->CommitSel();
        return 0;
    default:
        return BaseToolWnd::WndProc(msg, w, l);
    }
}
