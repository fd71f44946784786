#include "controls/FcSlider.h"

#include <algorithm>
#include <climits>
#include <cctype>

#include "controls/VeForm.h"
#include "imaging/Veri.h"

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

int FcSlider::ParseNumber(const std::string& s)
{
    const std::string t = s.substr(0, kMaxDigits);
    size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t')) ++i;
    bool neg = false;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) neg = t[i++] == '-';
    long long v = 0;
    for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i) v = std::min(v * 10 + (t[i] - '0'), 1LL << 40);
    v = neg ? -v : v;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

bool FcSlider::OnSliderMoved()
{
    const int v = slider.GetValue();
    edit.SetText(std::to_string(v));
    PostValue(v);
    return true;
}

bool FcSlider::OnFieldChanged()
{
    const int v = ParseNumber(edit.GetText());
    if (v < v1 || v > v2) return false;
    slider.SetValue(v);
    PostValue(v);
    return true;
}

int FcSlider::OnNotify(int cmd, unsigned code)
{
    return Report([&] {
        if (cmd == sid && (code & 0xffff) == 0) return OnSliderMoved();
        if (cmd == eid && code == EDIT_CHANGE) return OnFieldChanged();
        return false;
    });
}

void FcSlider::SetValue(intptr_t value)
{
    Busy hold(busy);
    const int v = static_cast<int>(std::clamp<intptr_t>(value, v1, v2));
    slider.SetValue(v);
    spin.SetPos(v);
    edit.SetText(std::to_string(v));
}

intptr_t FcSlider::GetValue()
{
    const int v = ParseNumber(edit.GetText());
    return v >= v1 && v <= v2 ? v : slider.GetValue();
}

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
