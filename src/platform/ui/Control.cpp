/*
 * Implements the control base. It creates the child window with the style bits applied and sends
 * notifications to the parent as MSG_COMMAND. Its font lookup falls back through the enclosing
 * dialogs, and its paint path prepares a drawing context with that font before handing it to the
 * subclass's Paint. It also holds the bevel and arrow helpers that the controls share.
 */
#include "platform/ui/Control.h"

#include "platform/ui/Dialog.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/window/PaintDc.h"

bool Control::Create(Wnd* parent, const Rect& rect, int id, const std::string& text, unsigned style)
{
    // style_ is stored before Wnd::Create so that ClassStyle and any message handled during
    // creation already see the bits. OnCreated runs only after a disabled style has been applied.
    // The answer checks again that the window still exists after OnCreated.
    style_ = style;
    WndCreate c;
    c.kind = WndKind::Child;
    c.parent = parent ? parent->Handle() : 0;
    c.rect = rect;
    c.id = id;
    c.text = text;
    c.visible = !(style & STYLE_HIDDEN);
    c.cls.style = ClassStyle();
    if (!Wnd::Create(c)) return false;
    if (style & STYLE_DISABLED) Enable(false);
    OnCreated();
    return IsWindow();
}

void Control::SetFont(std::shared_ptr<const UiFont> font)
{
    font_ = std::move(font);
    Invalidate();
}

std::shared_ptr<const UiFont> Control::Font() const
{
    if (font_) return font_;
    // Every ancestor is tried in turn, so a control inside a child dialog takes the nearest
    // dialog's font, not the top-level one.
    for (Wnd* p = GetParent(); p; p = p->GetParent())
        if (auto* d = dynamic_cast<Dialog*>(p)) return d->Font();
    return UiFont::Get(FontSpec{});
}

bool Control::IsTabStop() const { return HasStyle(STYLE_TABSTOP); }

void Control::Notify(unsigned code)
{
    // lParam carries this control's handle so the parent can tell which control sent it. Without a
    // parent nothing is sent.
    if (Wnd* p = GetParent()) p->SendMsg(MSG_COMMAND, MakeCommand(GetControlId(), code), static_cast<LParam>(Handle()));
}

Rect Control::DrawFieldFrame(Dc& dc, const Rect& r)
{
    Rect in = r;
    // A client edge takes two pixels on each side (the two nested frames of DrawSunken) and a
    // border takes one. For example, a 20×10 field with a client edge leaves a 16×6 inside.
    if (HasStyle(STYLE_CLIENTEDGE)) {
        DrawSunken(dc, in);
        in.DeflateRect(2, 2);
    } else if (HasStyle(STYLE_BORDER)) {
        dc.FrameRect(in, GetSysColor(COLOR_BTNSHADOW));
        in.DeflateRect(1, 1);
    }
    return in;
}

LResult Control::WndProc(unsigned msg, WParam w, LParam l)
{
    switch (msg) {
    case MSG_PAINT: {
        PaintDc pdc(this);
        // An empty surface means there is nothing to draw into, so Paint is skipped entirely.
        if (pdc.Surface().Empty()) return 0;
        Dc dc(pdc.Surface());
        dc.SetFont(Font());
        Paint(dc);
        return 0;
    }
    case MSG_ERASEBKGND:
        return 1;  // Paint covers the whole client area
    case MSG_ENABLE:
        if (!w) {
            // A capture held by this control or one of its parts ends with it.
            for (Wnd* c = GetCapture(); c; c = c->GetParent())
                if (c == this) {
                    ReleaseCapture();
                    break;
                }
        }
        Invalidate();
        return 0;
    case MSG_SETFOCUS:
    case MSG_KILLFOCUS:
    case MSG_SETTEXT:
        Invalidate();
        break;
    case MSG_KEYDOWN:
        // The hook gets the key code and lParam as the modifiers; when it answers true, the
        // default handling never sees the key.
        if (keyHook && keyHook(static_cast<unsigned>(w), static_cast<unsigned>(l))) return 0;
        break;
    default:
        break;
    }
    return DefWndProc(msg, w, l);
}

void DrawRaised(Dc& dc, const Rect& r, bool pressed)
{
    if (pressed) {
        dc.Frame3d(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
        return;
    }
    dc.Frame3d(r, GetSysColor(COLOR_BTNHILIGHT), GetSysColor(COLOR_BTNSHADOW));
}

void DrawSunken(Dc& dc, const Rect& r)
{
    dc.Frame3d(r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHILIGHT));
    Rect in = r;
    in.DeflateRect(1, 1);
    dc.Frame3d(in, GetSysColor(COLOR_BTNDKSHADOW), GetSysColor(COLOR_BTNFACE));
}

void DrawArrow(Dc& dc, const Rect& r, int direction, uint32_t color)
{
    // A filled triangle about a third of the smaller side, centred.
    const int n = std::max(2, std::min(r.Width(), r.Height()) / 3);
    const Point c = r.CenterPoint();
    for (int i = 0; i < n; ++i) {
        const int half = n - 1 - i;  // tip at i = n - 1
        switch (direction) {
        // For direction 1 the widest row is at the top and rows step downward, so the tip points
        // down. Case 0 mirrors it upward, and 3 and the default do the same sideways.
        case 1: dc.FillRect({c.x - half, c.y - n / 2 + i, c.x + half + 1, c.y - n / 2 + i + 1}, color); break;
        case 0: dc.FillRect({c.x - half, c.y + n / 2 - i, c.x + half + 1, c.y + n / 2 - i + 1}, color); break;
        case 3: dc.FillRect({c.x - n / 2 + i, c.y - half, c.x - n / 2 + i + 1, c.y + half + 1}, color); break;
        default: dc.FillRect({c.x + n / 2 - i, c.y - half, c.x + n / 2 - i + 1, c.y + half + 1}, color); break;  // left
        }
    }
}
