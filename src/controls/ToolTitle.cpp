/*
 * Paints a panel's title strip: the control's icon at the left, the parent window's text from x =
 * 36, and a frame that leaves out one side while joined.
 */
#include "controls/ToolTitle.h"

#include "controls/UiEnv.h"
#include "controls/UiText.h"
#include "platform/window/PaintDc.h"

void ToolTitle::Draw(PaintDc& dc, const Rect& client)
{
    SImage si;
    NewImage(si, client, 0xFFECECF1);
    // A 16-pixel icon is centred in a strip UiEnv::T(25) high.
    DrawIcon(si, Point(10, (UiEnv::T(25) - 16) / 2));
    const std::string caption = GetParent() ? GetParent()->GetText() : std::string();
    if (!caption.empty()) {
        UiText ut(0, caption.c_str(), 2);
        ut.SetColor(1.0f, 0x323232);
        ut.Render(si, Rect(36, 0, si.w, si.h), PQT_LEFT);
    }
    si.ShadeFrame2(client, joined ? 1 | 4 | 8 : 15, 2, 3, 100);
    Present(dc, si);
}
