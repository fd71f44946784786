/*
 * Walks a group's objects depth-first, descending into nested groups, and gathers each text's cut
 * notice: the first notice is kept whole, later ones are only counted, and a sentence giving that
 * count is appended.
 */
#include "scene/CutTexts.h"

#include "scene/PqGroup.h"
#include "scene/PqText.h"

namespace {

void Collect(const PqGroup& g, bool selectedOnly, std::string& first, int& more)
{
    for (const PqObj* o : g.objs) {
        if (const auto* group = dynamic_cast<const PqGroup*>(o)) {
            Collect(*group, selectedOnly, first, more);
            continue;
        }
        const auto* text = dynamic_cast<const PqText*>(o);
        // A group's own selection is never checked, so with selectedOnly a selected text inside an
        // unselected group still counts.
        if (!text || (selectedOnly && !text->selected)) continue;
        std::string notice = PqText::CutNotice(text->font, text->Chars());
        if (notice.empty()) continue;
        if (first.empty()) first = std::move(notice);
        else more++;
    }
}

std::string Notice(const PqGroup& g, bool selectedOnly)
{
    std::string first;
    int more = 0;
    Collect(g, selectedOnly, first, more);
    if (more == 1) first += ".\nOne more text is drawn only in part too";
    else if (more > 1) first += ".\n" + std::to_string(more) + " more texts are drawn only in part too";
    return first;
}

}  // namespace

std::string CutTextsNotice(const PqGroup& g) { return Notice(g, false); }

std::string CutSelectedTextsNotice(const PqGroup& g) { return Notice(g, true); }
