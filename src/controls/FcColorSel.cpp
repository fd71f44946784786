/*
 * Builds one row from a label and a colour swatch, and turns the swatch's WMU_VALUECHANGED notice
 * into a posted value. Create must run first, since it sets the form and id that OnNotify and
 * PostValue use. SetValue and GetValue both choose between colour and gradient by the swatch's
 * gradmode, so a value set and a value read are of the same kind.
 */
#include "controls/FcColorSel.h"

#include "controls/VeForm.h"
#include "imaging/Veri.h"

FcColorSel::FcColorSel(std::string label, int gradmode) : text(std::move(label)) { cbtn.gradmode = gradmode; }

int FcColorSel::Create(VeForm* f, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid)
{
    form = f;
    if (!VERI_T("AddLabel(label,font,r1,cid)", AddLabel(text, font, r1, cid))) return 0;
    rect[0] = r1;
    // AddLabel has already taken one id from cid, so the swatch gets the next one and cid moves
    // past it.
    id = cid++;
    if (!VERI_T("cbtn.Create(form,GetRect(0,szx),cid)", cbtn.Create(form, GetRect(0, szx), id))) return 0;
    part[0] = &cbtn;
    return 1;
}

int FcColorSel::OnNotify(int cmd, unsigned code)
{
    return Report([&] {
        if (cmd != id || code != WMU_VALUECHANGED) return false;
        PostValue(GetValue());
        return true;
    });
}

void FcColorSel::SetValue(intptr_t v)
{
    // A null value leaves the swatch as it is.
    if (!v) return;
    Busy hold(busy);
    if (cbtn.gradmode) cbtn.gradient = *reinterpret_cast<const GradData*>(v);
    else cbtn.clr = *reinterpret_cast<const Vec3*>(v);
    cbtn.RedrawNow();
}

intptr_t FcColorSel::GetValue()
{
    // Hands out the address of the swatch's own member, not a copy, so it stays valid for as long
    // as the row lives.
    return cbtn.gradmode ? reinterpret_cast<intptr_t>(&cbtn.gradient) : reinterpret_cast<intptr_t>(&cbtn.clr);
}

void FcColorSel::Enable(int on)
{
    cbtn.Enable(on);
    label.Enable(on != 0);
}
