/*
 * One row of a custom menu: a text row with an optional shortcut after '#', a slider, a separator,
 * or a scrolling font list beside its own scroll bar. An Init call sets the kind and vertical
 * extent before Create, which sizes the window by kind. The font list lays out only its visible
 * rows from the scroll position and applies a clicked font to the scene's selected text. Slider
 * drags are posted to the menu as WMU_MENUSLIDER with the row's id.
 */
#include "controls/MenuButton.h"

#include "controls/CtrlIds.h"
#include "controls/FontCutNotice.h"
#include "controls/SMenu.h"
#include "controls/UiEnv.h"
#include "controls/UiText.h"
#include "imaging/FtLib.h"
#include "imaging/Veri.h"
#include "platform/Str.h"
#include "platform/window/PaintDc.h"
#include "scene/PqScene.h"
#include "scene/SceneEdit.h"
#include "scene/StBase.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kDown = std::numbers::pi_v<float> / 2;

// The font of the selected text, empty when no text is selected.
std::string CurrentFont()
{
    intptr_t v = 0;
    // The scene parameter answers a pointer to a string, passed as an integer; zero or a failed
    // lookup means no text is selected.
    if (!StBase::gscene || !StBase::gscene->GetParam("text.font", &v) || !v) return {};
    return *reinterpret_cast<const std::string*>(v);
}

} // namespace

MenuButton::MenuButton(int i) : id(i) {}

MenuButton::~MenuButton() { Destroy(); }

void MenuButton::Reset(int k, int t, int b)
{
    // Clears the press and hover state left from an earlier use of the row.
    hover = pressed = captured = 0;
    forced = -1;
    kind = k;
    top = t;
    bottom = b;
}

void MenuButton::InitText(const char* t, int f, int y, int height)
{
    Reset(kText, y, y + height);
    text = t ? t : "";
    flags = f;
}

void MenuButton::InitSlider(int y, int height)
{
    // The slider keeps 3 pixels clear above and 2 below, and starts at 100, the middle of its
    // 0..200 range.
    Reset(kSlider, y + 3, y + height - 2);
    spos = 100;
}

void MenuButton::InitSeparator(int y) { Reset(kSeparator, y + 5, y + 6); }

void MenuButton::InitFontList(int y, int height) { Reset(kFontList, y + 5, y + 5 + height); }

Rect MenuButton::Extent(int w) const
{
    switch (kind) {
    case kSlider:
        // Spans from 30 to 230 plus a knob width, so a knob at position 200 still fits.
        return Rect(30, top, 230 + SMenu::RowHeight() / 2, bottom);
    case kFontList:
        // Leaves room on the right for the scroll bar that Create places at width-30..width-10.
        return Rect(25, top, w - 30, bottom);
    default:
        return Rect(0, top, w, bottom);
    }
}

int MenuButton::Create(Wnd* menu, const SImage* b, int width, int wid)
{
    SetBackground(b);
    // Disabled before the window exists: a redraw now would paint before the menu has
    // painted the background the row copies.
    if (kind == kText && flags == kDisabled) enabled = 0;
    if (!BaseButton::Create(menu, Extent(width), wid)) return 0;
    if (kind == kFontList) {
        scroll = std::make_unique<VScrollCtrl>();
        // The scroll bar is made in the menu, beside the row rather than inside it.
        if (!VERI(scroll->Create(menu, Rect(width - 30, top, width - 10, bottom)))) return 0;
        scroll->SetOwner(this);
        const int n = FtLib::GetFontCount();
        // One step per font; with no fonts, a single step covers the whole range.
        scroll->stepval = n > 0 ? 1.0f / float(n) : 1.0f;
        LoadIcon("tick_2.png");
        ShowCurrentFont();
    }
    return 1;
}

void MenuButton::SetText(const char* t)
{
    text = t ? t : "";
    RedrawNow();
}

void MenuButton::SetSPos(int pos)
{
    if (pos == spos) return;
    spos = pos;
    RedrawNow();
}

void MenuButton::SplitShortcut(const std::string& t, std::string& label, std::string& shortcut)
{
    const size_t hash = t.find('#');
    label = t.substr(0, hash);
    shortcut = hash == std::string::npos ? std::string() : t.substr(hash + 1);
}

LResult MenuButton::WndProc(unsigned msg, WParam w, LParam l)
{
    if (msg == WMU_SCROLL && kind == kFontList) {
        RedrawNow();
        return 0;
    }
    // The wheel scrolls the font list under the cursor, three rows a notch; over any other
    // row it scrolls the menu, wherever over it the cursor is.
    if (msg == MSG_MOUSEWHEEL && kind == kFontList) {
        // A delta of one WHEEL_STEP gives -3 rows.
        ScrollRows(-WheelDelta(w) * 3 / WHEEL_STEP);
        return 0;
    }
    if (msg == MSG_MOUSEWHEEL) {
        if (Wnd* p = GetParent()) p->PostMsg(msg, w, l);
        return 0;
    }
    return BaseButton::WndProc(msg, w, l);
}

int MenuButton::OnMouseMove(unsigned, int x, int y)
{
    mousey_ = y;
    if (kind == kSlider && captured) {
        // Positions outside the row are pinned to the slider's 0..200 range; the menu gets each
        // position with the row's id.
        const int pos = std::clamp(x, 0, 200);
        if (Wnd* p = GetParent(); VERI_T("prnt!=NULL", p != nullptr)) p->PostMsg(WMU_MENUSLIDER, WParam(id), pos);
        spos = pos;
    }
    return 1;
}

int MenuButton::OnMouseLeave()
{
    mousey_ = -1;
    return 1;
}

int MenuButton::OnLButtonDown(unsigned, int, int y)
{
    if (kind != kFontList) return 1;
    // The font under the cursor now, whatever was painted last.
    const int i = FontAt(y);
    if (i < 0 || !StBase::gscene) return 1;
    hoverfont = FtLib::GetFontName(i);
    // A copy is passed, because the scene is given the string's address.
    std::string name = hoverfont;
    {
        // The fonts tried while the list is open are one step.
        SceneEdit edit(*StBase::gscene, SceneEdit::kRun, this);
        StBase::gscene->SetParam("text.font", reinterpret_cast<intptr_t>(&name));
    }
    // Beside the list, which stays open for the next font to be tried.
    const Rect r = GetWindowRect();
    ShowFontCutNotice(notice, this, Point(r.right + 2, r.top));
    return 1;
}

void MenuButton::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFFFFFFF);
    VERI(DrawBackground(si));
    switch (kind) {
    case kText:
        DrawText(si);
        break;
    case kSeparator:
        si.RampHLine(0, si.w, 0x0086B4CA, 0xFF86B4CA, -0.2f);
        break;
    case kSlider:
        DrawSlider(si);
        break;
    case kFontList:
        DrawFontList(si);
        break;
    default:
        break;
    }
    Present(dc, si);
}

void MenuButton::DrawText(SImage& si)
{
    const int w = si.w, h = si.h;
    // Only normal rows get the highlight box.
    if (drawnhot && flags == kNormal) {
        si.GradientRect(25, 0, w - 35, h, 0xFFFFFFFF, 0xFF86B4CA, -kDown, -0.5f);
        si.GradientRect(27, 2, w - 39, h - 2, 0xFFFFFFFF, 0x00FFFFFF, kDown, 1.0f);
        si.ShadeFrame(Rect(25, 0, w - 10, h), 15, 2, 50);
    }
    std::string label, shortcut;
    // "Open#Ctrl+O" gives the label "Open" and the shortcut "Ctrl+O", which is drawn
    // right-aligned.
    SplitShortcut(text, label, shortcut);
    const Rect r(30, 0, w - 15, h);
    if (!label.empty()) {
        uint32_t color = 0x000000;
        if (flags == kCaption) color = 0xC80000;
        else if (flags == kNormal) color = drawnhot ? 0x5093B3 : 0x000000;
        else if (flags == kSliderLabel) color = 0x284959;
        else color = drawnhot ? 0x5093B3 : 0x284959;
        UiText ut(0, label.c_str(), 0);
        ut.SetColor(1.0f, color);
        ut.SetShadow(0.4f);
        ut.Render(si, r, PQT_LEFT);
    }
    if (!shortcut.empty()) {
        UiText ut(0, shortcut.c_str(), -4);
        ut.SetColor(1.0f, 0x5093B3);
        ut.spacing = 0.01f;
        ut.Render(si, r, PQT_RIGHT);
    }
    DrawIcon(si, Point(7, (SMenu::RowHeight() - 16) / 2));
    // A disabled row fades into the menu behind it.
    if (flags == kDisabled && bsi && bsi->IsValid()) {
        const Rect p = GetPlacement();
        bsi->CopyA(si, Point(-p.left, -p.top));
    }
}

void MenuButton::DrawSlider(SImage& si)
{
    const int w = si.w, h = si.h, knob = SMenu::RowHeight() / 2, p = spos;
    // The knob's left edge is spos, so values from 0 to 200 move it across the groove.
    si.GradientRect(p, 0, knob, h, 0xFFFFFFFF, 0xFF86B4CA, -kDown, -0.5f);
    si.GradientRect(0, 3, w, 5, 0x00FFFFFF, hover ? 0xFF86B4CA : 0x8086B4CA, -kDown, 1.0f);
    si.ShadeFrame(Rect(0, 3, w, 8), 15, 2, 20);
    si.GradientRect(p + 2, 2, knob - 4, h - 2, 0xFFFFFFFF, 0x00FFFFFF, kDown, 1.0f);
    si.ShadeFrame(Rect(p, 0, p + knob, h), 15, 2, hover ? 100 : 30);
}

void MenuButton::VisibleFonts(int n, int rowh, int h, float t, int& first, int& count)
{
    // Only the rows the list shows are laid out: a paint costs a screenful of layouts, not
    // one per installed font.
    const long long travel = std::max<long long>(0, static_cast<long long>(n) * rowh - h);
    // Example: 100 fonts with rows 20 high in a 200-pixel list at t 0.5 give travel 1800, shift
    // 900, first 45, last (900+200+19)/20 = 55, and count 10.
    const long long shift = static_cast<long long>(std::floor(double(travel) * std::clamp(t, 0.0f, 1.0f)));
    // An empty list, zero row height or zero height shows nothing.
    if (n <= 0 || rowh <= 0 || h <= 0) {
        first = count = 0;
        return;
    }
    first = int(std::min<long long>(shift / rowh, n));
    const int last = int(std::min<long long>((shift + h + rowh - 1) / rowh, n));
    count = std::max(0, last - first);
}

float MenuButton::FontTravel() const
{
    const long long n = FtLib::GetFontCount();
    // How far the rows can scroll: the height of all rows less the visible height, or zero when
    // they all fit.
    return float(std::max<long long>(0, n * SMenu::RowHeight() - GetClientRect().Height()));
}

void MenuButton::ScrollToShift(long long shift)
{
    const float travel = FontTravel();
    if (!scroll || travel <= 0) return;
    // Clamped to the travel so the scroll position stays within 0..1.
    shift = std::clamp<long long>(shift, 0, static_cast<long long>(travel));
    // Half a pixel more, so that the rows drawn (which floor the shift) are the rows meant.
    scroll->SetPos((float(shift) + 0.5f) / travel);
}

void MenuButton::ScrollRows(int rows)
{
    const float travel = FontTravel();
    if (!scroll || travel <= 0 || rows == 0) return;
    // The pixel shift now drawn, floored as in VisibleFonts.
    const long long now = static_cast<long long>(std::floor(double(travel) * scroll->pos));
    ScrollToShift(now + static_cast<long long>(rows) * SMenu::RowHeight());
    RedrawNow();
}

void MenuButton::ShowCurrentFont()
{
    const std::string current = CurrentFont();
    const float travel = FontTravel();
    if (!scroll || travel <= 0 || current.empty()) return;
    const int n = FtLib::GetFontCount(), rowh = SMenu::RowHeight();
    for (int i = 0; i < n; ++i) {
        if (!EqualsNoCase(FtLib::GetFontName(i), current)) continue;
        // The ticked row in the middle of the list, or as near as the ends allow.
        ScrollToShift(static_cast<long long>(i) * rowh - (GetClientRect().Height() - rowh) / 2);
        return;
    }
}

int MenuButton::FontTop(int i) const
{
    const int n = FtLib::GetFontCount(), rowh = SMenu::RowHeight();
    const Rect c = GetClientRect();
    const long long travel = std::max<long long>(0, static_cast<long long>(n) * rowh - c.Height());
    const float t = scroll ? scroll->pos : 0.0f;
    // The row's top in client pixels; it is negative or past the height for rows scrolled out of
    // view.
    return int(static_cast<long long>(i) * rowh - static_cast<long long>(std::floor(double(travel) * t)));
}

int MenuButton::FontAt(int y) const
{
    const int n = FtLib::GetFontCount(), rowh = SMenu::RowHeight();
    const Rect c = GetClientRect();
    if (y < 0 || y >= c.Height() || rowh <= 0) return -1;
    int first, count;
    // Searches only the rows VisibleFonts reports as visible.
    VisibleFonts(n, rowh, c.Height(), scroll ? scroll->pos : 0.0f, first, count);
    for (int i = first; i < first + count; ++i) {
        const int t = FontTop(i);
        if (y >= t && y < t + rowh) return i;
    }
    return -1;
}

void MenuButton::DrawFontList(SImage& si)
{
    si.GradientRect(0, 0, si.w, si.h, 0xFFD1E2EB, 0xFFF7FAFB, kDown, 0.1f);
    const int n = FtLib::GetFontCount(), rowh = SMenu::RowHeight();
    const std::string current = CurrentFont();
    // The row under the cursor is found again on each paint; hoverfont follows it and is empty
    // when the cursor is off the list.
    const int under = hover && mousey_ >= 0 ? FontAt(mousey_) : -1;
    hoverfont = under >= 0 ? FtLib::GetFontName(under) : std::string();
    int first, count;
    VisibleFonts(n, rowh, si.h, scroll ? scroll->pos : 0.0f, first, count);
    for (int i = first; i < first + count; ++i) {
        const std::string name = FtLib::GetFontName(i);
        const int t = FontTop(i);
        int left = 10;
        uint32_t color = 0x000000;
        if (i == under) color = 0x5093B3;
        // The current font's row is drawn green and ticked, with its name moved right past the
        // icon.
        if (!current.empty() && EqualsNoCase(name, current)) {
            color = 0x006400;
            DrawIcon(si, Point(10, t + (rowh - 16) / 2));
            left += 25;
        }
        UiText ut(0, name.c_str(), 0);
        // Each name is shown in its own face.
        ut.SetFont(name.c_str());
        ut.SetColor(1.0f, color);
        ut.Render(si, Rect(left, t, si.w - 10, t + rowh), PQT_LEFT);
    }
    // The frame goes on last, so that names scrolled half out do not cover it.
    si.ShadeFrame(Rect(0, 0, si.w, si.h), 15, 2, 50);
}
