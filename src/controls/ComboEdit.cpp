/*
 * Field of a combo list: Draw shows the string at cur from the list's strings, a press builds a
 * fresh menu of all of them, and WndProc turns the menu's choice into cur and a WMU_SELCHANGE to
 * the list.
 */
#include "controls/ComboEdit.h"

#include "controls/UiText.h"
#include "imaging/Veri.h"
#include "platform/window/PaintDc.h"

ComboEdit::~ComboEdit()
{
    menu.reset();
    Destroy();
}

void ComboEdit::SetCurSel(int n)
{
    cur = n;
    RedrawNow();
}

int ComboEdit::OnLButtonDown(unsigned, int, int)
{
    // Replacing the unique pointer drops the menu of any earlier press.
    menu = std::make_unique<SMenu>();
    if (sa) {
        for (size_t i = 0; i < sa->size(); ++i)
            VERI(menu->AddText(int(i), (*sa)[i].c_str(), int(i) == cur ? "160.png" : nullptr));
    }
    VERI_T("menu->Create(this,this,0)", menu->Create(this, this, 0));
    return 1;
}

LResult ComboEdit::WndProc(unsigned msg, WParam w, LParam l)
{
    // Ids outside the list are ignored; every message, handled or not, still goes on to the base
    // handler.
    if (msg == WMU_MENUCMD && sa) {
        const int id = int(w);
        if (id >= 0 && id < int(sa->size())) {
            cur = id;
            RedrawNow();
            Notify(WMU_SELCHANGE);
        }
    }
    return BaseButton::WndProc(msg, w, l);
}

void ComboEdit::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    // The face is lighter while the pointer is over the field.
    NewImage(si, client, drawnhot ? 0xFFF6F6FB : 0xFFECECF1);
    // An empty list (a damaged library can have one) shows an empty field.
    if (VERI(sa != nullptr) && cur >= 0 && cur < int(sa->size())) {
        UiText ut(0, (*sa)[size_t(cur)].c_str(), 1);
        ut.SetColor(1.0f, drawnhot ? 0x5093B3 : 0x646464);
        ut.Render(si, client, PQT_CENTER);
    }
    si.ShadeFrame2(client, 1 | 2, 3, drawnpressed ? 1 : 0, 50);
    Present(dc, si);
}
