/*
 * Builds a label and a one-line text field and posts the field's whole text on each change notice.
 * SetValue and GetValue both go through current, so the address handed out never changes and the
 * text behind it is whichever was set or read last.
 */
#include "controls/FcEditLine.h"

#include "controls/VeForm.h"
#include "imaging/Veri.h"

int FcEditLine::Create(VeForm* f, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid)
{
    form = f;
    if (!VERI_T("AddLabel(label,font,r1,cid)", AddLabel(text, font, r1, cid))) return 0;
    rect[0] = r1;
    id = cid++;
    if (!VERI_T("edit.Create(WS_CHILD|WS_VISIBLE|WS_TABSTOP|WS_BORDER|ES_AUTOHSCROLL,GetRect(0,szx),form,cid)",
                edit.Create(form, GetRect(0, szx), id, {}, STYLE_TABSTOP | STYLE_BORDER | EDIT_AUTOHSCROLL)))
        return 0;
    if (font) edit.SetFont(font);
    part[0] = &edit;
    return 1;
}

int FcEditLine::OnNotify(int cmd, unsigned code)
{
    return Report([&] {
        if (cmd != id || code != EDIT_CHANGE) return false;
        PostValue(GetValue());
        return true;
    });
}

void FcEditLine::SetValue(intptr_t v)
{
    const std::string* s = reinterpret_cast<const std::string*>(v);
    // A null address leaves the field unchanged.
    if (!s) return;
    // Busy while the text is set, so the change notice SetText causes is not posted back.
    Busy hold(busy);
    current = *s;
    edit.SetText(current);
}

intptr_t FcEditLine::GetValue()
{
    current = edit.GetText();
    return reinterpret_cast<intptr_t>(&current);
}

void FcEditLine::Enable(int on)
{
    edit.Enable(on != 0);
    label.Enable(on != 0);
}
