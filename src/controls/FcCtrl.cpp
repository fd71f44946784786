/*
 * Gives rows their default behaviour and the helpers the concrete rows share. The base Create
 * fails, OnNotify declines every message, and the value and enable calls do nothing. Part
 * rectangles go through Resolve both at creation (GetRect) and on every Layout, and PostValue
 * reaches the form only once Create has set form.
 */
#include "controls/FcCtrl.h"

#include "controls/CtrlMsg.h"
#include "controls/VeForm.h"
#include "imaging/Veri.h"
#include "platform/ui/UiFont.h"

FcCtrl::~FcCtrl() = default;

int FcCtrl::Create(VeForm*, std::shared_ptr<const UiFont>, Rect, int, int&) { return 0; }

int FcCtrl::OnNotify(int, unsigned) { return 1; }

void FcCtrl::SetValue(intptr_t) {}

intptr_t FcCtrl::GetValue() { return 0; }

void FcCtrl::Enable(int) {}

Rect FcCtrl::Resolve(const Rect& r, int width)
{
    Rect res = r;
    // Example: left -100, right 0 and width 400 give left 300 and right 400.
    if (res.left < 0) res.left += width;
    // The test is <= 0, so a right edge of 0 means the edge of the width itself.
    if (res.right <= 0) res.right += width;
    return res;
}

Rect FcCtrl::GetRect(int n, int szx) const
{
    const Rect res = Resolve(rect[n], szx);
    VERI_T("IsRectEmpty(res)==0", res.IsRectEmpty() == 0);
    return res;
}

void FcCtrl::Layout(int width)
{
    for (int n = 0; n < kParts; ++n) {
        // Parts never created stay null and are skipped.
        if (!part[n]) continue;
        const Rect res = Resolve(rect[n], width);
        VERI_T("IsRectEmpty(res)==0", res.IsRectEmpty() == 0);
        part[n]->Move(res, true);
    }
}

void FcCtrl::PostValue(intptr_t value)
{
    if (!VERI_T("form!=NULL", form != nullptr)) return;
    // The key is never changed after the form set it, so its address outlives the message.
    form->PostMsg(WMU_FORMVALUE, reinterpret_cast<WParam>(key.c_str()), static_cast<LParam>(value));
}

std::string FcCtrl::GetName() const
{
    const size_t dot = key.rfind('.');
    return dot == std::string::npos ? key : key.substr(dot + 1);
}

Size FcCtrl::TextExtent(const std::string& text, const UiFont* font)
{
    // A default font is fetched only when none is given; fallback keeps it alive while f refers to
    // it.
    const std::shared_ptr<const UiFont> fallback = font ? nullptr : UiFont::Get(FontSpec{});
    const UiFont& f = font ? *font : *fallback;
    return {f.TextWidth(text), f.Height()};
}

int FcCtrl::AddLabel(const std::string& text, const std::shared_ptr<const UiFont>& font, Rect& r1, int& cid)
{
    // Five dialog units of padding, turned into pixels by the form's own mapping.
    const int extra = form->MapDialogRect(DlgRect{0, 0, 5, 0}).Width();
    const Rect lr(r1.left, r1.top, r1.left + TextExtent(text, font.get()).cx + extra, r1.bottom);
    const int id = cid++;
    if (!VERI_T("stat.Create(str,SS_CENTER|WS_CHILD|WS_VISIBLE|SS_CENTERIMAGE,r1,form,cid++)",
                label.Create(form, lr, id, text, STATIC_CENTER | STATIC_VCENTER)))
        return 0;
    if (font) label.SetFont(font);
    // r1 now starts at the label's right edge, so the caller's next window sits after the label.
    r1.left = lr.right;
    return 1;
}
