// Which one-line texts of a window's labels and check boxes are wider than the space they are
// drawn in, measured with the font each is drawn in: what a user sees cut off.
#pragma once

#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/StaticText.h"
#include "platform/ui/UiFont.h"
#include "platform/ui/UiScale.h"
#include "platform/window/WindowSystem.h"

// Adds "what "text" needs n of m; " to cut when text does not fit space.
inline void CheckTextFits(std::string& cut, const char* what, const UiFont& font, const std::string& text, int space)
{
    const int need = font.TextWidth(text);
    if (need > space)
        cut += std::string(what) + " \"" + text + "\" needs " + std::to_string(need) + " of " + std::to_string(space) + "; ";
}

// The cut texts of the window's direct children; empty when every one fits.
inline std::string CutLabels(const Wnd& w)
{
    std::string cut;
    WindowSystem* ws = WindowSystem::Get();
    for (WndHandle h : ws->Children(w.Handle())) {
        Wnd* c = Wnd::FromHandle(h);
        if (!c || !c->IsVisible()) continue;
        if (auto* st = dynamic_cast<StaticText*>(c)) {
            if (!st->HasStyle(STATIC_WORDWRAP) && !st->HasStyle(STATIC_ETCHEDLINE))
                CheckTextFits(cut, "label", *st->Font(), st->GetText(), st->GetClientRect().Width());
        } else if (auto* b = dynamic_cast<Button*>(c); b && b->Kind() == CtlKind::CheckBox) {
            // The box and its gap come before the text.
            CheckTextFits(cut, "check box", *b->Font(), b->GetText(),
                          b->GetClientRect().Width() - UiScaled(13) - UiScaled(5));
        }
    }
    return cut;
}
