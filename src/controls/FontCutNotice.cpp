/*
 * Builds the notice for the scene's selected texts and shows it in popup, answering whether
 * anything was shown.
 */
#include "controls/FontCutNotice.h"

#include "platform/ui/NoticePopup.h"
#include "scene/CutTexts.h"
#include "scene/PqScene.h"
#include "scene/StBase.h"

bool ShowFontCutNotice(NoticePopup& popup, Wnd* owner, Point pt)
{
    if (!StBase::gscene) return false;
    const std::string notice = CutSelectedTextsNotice(*StBase::gscene);
    if (notice.empty()) return false;
    popup.ShowAt(owner, pt, notice);
    return true;
}
