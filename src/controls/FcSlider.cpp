#include "controls/FcSlider.h"

#include <algorithm>

#include "controls/VeForm.h"
#include "imaging/Veri.h"
#include "platform/Str.h"

int FcSlider::Create(VeForm* f, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid)
{
    form = f;
    const int field = form->MapDialogRect(DlgRect{0, 0, kFieldDu, 0}).Width();
    const int gap = form->MapDialogRect(DlgRect{0, 0, kSliderGapDu, 0}).Width();
    rect[0] = r1;
    rect[0].left = r1.right - field;
    eid = cid++;
    if (!VERI_T("edit.CreateEx(WS_EX_CLIENTEDGE,_T(\"EDIT\"),\"\",WS_CHILD|WS_VISIBLE|WS_TABSTOP|ES_AUTOHSCROLL,GetRect(0,szx),form,cid)",
                edit.Create(form, GetRect(0, szx), eid, {}, STYLE_CLIENTEDGE | STYLE_TABSTOP | EDIT_AUTOHSCROLL)))
        return 0;
    if (font) edit.SetFont(font);
    part[0] = &edit;
    const Rect sr = form->MapDialogRect(DlgRect{0, 0, 10, 12});
    uid = cid++;
    if (!VERI_T("spin.Create(WS_CHILD|WS_VISIBLE|UDS_ARROWKEYS|UDS_SETBUDDYINT|UDS_ALIGNRIGHT|UDS_AUTOBUDDY|UDS_NOTHOUSANDS,r1,form,cid)",
                spin.Create(form, sr, uid, {},
                            UPDOWN_ARROWKEYS | UPDOWN_SETBUDDYINT | UPDOWN_ALIGNRIGHT | UPDOWN_AUTOBUDDY | UPDOWN_NOTHOUSANDS)))
        return 0;
    // The arrows took the field as their buddy when they were made.
    spin.SetRange(v1, v2);
    rect[1] = r1;
    rect[1].right = r1.right - gap;
    sid = cid++;
    if (!VERI_T("slider.Create(label,v1,v2,font,1,0,GetRect(1,szx),form,cid)",
                slider.Create(text, v1, v2, font, 1, 0, GetRect(1, szx), form, sid)))
        return 0;
    part[1] = &slider;
    return 1;
}

bool FcSlider::ReadNumber(const std::string& text, int min, int max, int& v)
{
    int n = 0;
    if (!ParseInt(text, n) || n < min || n > max) return false;
    v = n;
    return true;
}

bool FcSlider::OnSliderMoved()
{
    value = slider.GetValue();
    edit.SetText(std::to_string(value));
    PostValue(value);
    return true;
}

bool FcSlider::OnFieldChanged()
{
    if (!ReadNumber(edit.GetText(), v1, v2, value)) return false;
    slider.SetValue(value);
    PostValue(value);
    return true;
}

// Typing may leave a text that was never taken ("150" after 15 was, "1e3"): once the field is
// left it shows the value in force again, so what it shows is what the objects have.
void FcSlider::OnFieldLeft()
{
    int typed = 0;
    if (!ReadNumber(edit.GetText(), v1, v2, typed) || typed != value) edit.SetText(std::to_string(value));
}

int FcSlider::OnNotify(int cmd, unsigned code)
{
    return Report([&] {
        if (cmd == sid && (code & 0xffff) == 0) return OnSliderMoved();
        if (cmd == eid && code == EDIT_CHANGE) return OnFieldChanged();
        if (cmd == eid && code == EDIT_KILLFOCUS) OnFieldLeft();
        return false;
    });
}

void FcSlider::SetValue(intptr_t v)
{
    Busy hold(busy);
    value = static_cast<int>(std::clamp<intptr_t>(v, v1, v2));
    slider.SetValue(value);
    spin.SetPos(value);
    edit.SetText(std::to_string(value));
}

intptr_t FcSlider::GetValue() { return value; }

void FcSlider::Enable(int on)
{
    slider.Enable(on != 0);
    edit.Enable(on != 0);
    spin.Enable(on != 0);
}

void FcSlider::Layout(int width)
{
    // Attaching the arrows again writes their position into the field: it is brought to
    // what the field shows first, and the row is busy, so the layout posts nothing.
    Busy hold(busy);
    spin.SetPos(static_cast<int>(GetValue()));
    FcCtrl::Layout(width);
    // The arrows sit on the field's right edge and follow it.
    spin.SetBuddy(&edit);
}
