/*
 * Builds a label and a drop-down list, fills the list once from the stored items, and posts a
 * value on each selection change. In index mode the value is the selection's position. In text
 * mode it is the address of chosen, which each GetValue rewrites, so a later read changes the text
 * that an earlier posted address points to.
 */
#include "controls/FcComboBox.h"

#include "controls/VeForm.h"
#include "imaging/Veri.h"

FcComboBox::FcComboBox(std::string label, Items items, int tm)
    : text(std::move(label)), plist(std::move(items)), textmode(tm)
{
}

int FcComboBox::Create(VeForm* f, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid)
{
    form = f;
    if (!VERI_T("AddLabel(label,font,r1,cid)", AddLabel(text, font, r1, cid))) return 0;
    rect[0] = r1;
    // The list rectangle is kListHeight tall, e.g. top 40 gives bottom 340; Layout later cuts the
    // window back to its closed height.
    rect[0].bottom = r1.top + kListHeight;
    id = cid++;
    if (!VERI_T("combo.Create(WS_CHILD|WS_VISIBLE|WS_TABSTOP|CBS_DROPDOWNLIST|WS_VSCROLL,GetRect(0,szx),form,cid)",
                combo.Create(form, GetRect(0, szx), id, {}, STYLE_TABSTOP | STYLE_VSCROLL)))
        return 0;
    if (font) combo.SetFont(font);
    part[0] = &combo;
    // The row is busy while the list fills, so any notices the additions cause are not posted.
    Busy hold(busy);
    for (const std::string& item : plist) {
        // The list ends at the first empty entry.
        if (item.empty()) break;
        VERI_T("combo.AddString(*p)>=0", combo.AddString(item) >= 0);
    }
    return 1;
}

int FcComboBox::OnNotify(int cmd, unsigned code)
{
    return Report([&] {
        if (cmd != id || code != COMBO_SELCHANGE) return false;
        PostValue(GetValue());
        return true;
    });
}

void FcComboBox::SetValue(intptr_t v)
{
    Busy hold(busy);
    if (textmode) {
        const std::string* want = reinterpret_cast<const std::string*>(v);
        // Searching from -1 covers the whole list; a null address or a text not found selects
        // entry 0.
        const int at = want ? combo.FindStringExact(-1, *want) : -1;
        combo.SetCurSel(at >= 0 ? at : 0);
        return;
    }
    // A damaged file can carry any number: an index outside the list shows the first entry.
    if (v < 0 || v >= combo.GetCount()) v = 0;
    // An empty list keeps no selection rather than failing on index 0.
    if (combo.GetCount() > 0) VERI_T("combo.SetCurSel(v)>=0", combo.SetCurSel(static_cast<int>(v)));
}

intptr_t FcComboBox::GetValue()
{
    const int sel = combo.GetCurSel();
    // No selection reads as 0 in index mode, the same as the first entry.
    if (!textmode) return sel < 0 ? 0 : sel;
    chosen = sel >= 0 ? combo.GetItemText(sel) : std::string();
    return reinterpret_cast<intptr_t>(&chosen);
}

void FcComboBox::Enable(int on)
{
    combo.Enable(on != 0);
    label.Enable(on != 0);
}

void FcComboBox::Layout(int width)
{
    // The list's rectangle holds the opened list; the closed control keeps its one line.
    Rect res = Resolve(rect[0], width);
    VERI_T("IsRectEmpty(res)==0", res.IsRectEmpty() == 0);
    res.bottom = res.top + combo.GetPlacement().Height();
    combo.Move(res, true);
}
