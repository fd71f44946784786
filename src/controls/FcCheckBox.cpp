/*
 * A form row of one check box: Create takes the next control id from cid and makes the box the
 * row's only part; a click posts the box's state as the value.
 */
#include "controls/FcCheckBox.h"

#include "controls/VeForm.h"
#include "imaging/Veri.h"

int FcCheckBox::Create(VeForm* f, std::shared_ptr<const UiFont> font, Rect r1, int szx, int& cid)
{
    form = f;
    rect[0] = r1;
    id = cid++;
    if (!VERI_T("btn.Create(label,WS_CHILD|WS_VISIBLE|WS_TABSTOP|BS_AUTOCHECKBOX,GetRect(0,szx),form,cid)",
                btn.Create(form, GetRect(0, szx), id, text, STYLE_TABSTOP)))
        return 0;
    if (font) btn.SetFont(font);
    part[0] = &btn;
    return 1;
}

int FcCheckBox::OnNotify(int cmd, unsigned code)
{
    return Report([&] {
        // Notifications for other ids, or whose low 16 bits are not a click, return false to
        // Report.
        if (cmd != id || (code & 0xffff) != BUTTON_CLICKED) return false;
        PostValue(GetValue());
        return true;
    });
}

void FcCheckBox::SetValue(intptr_t v)
{
    // busy is held while the check is set from code.
    Busy hold(busy);
    btn.SetCheck(v != 0);
}
