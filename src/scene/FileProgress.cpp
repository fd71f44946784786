#include "scene/FileProgress.h"

#include "platform/Process.h"
#include "scene/ExportUi.h"

FileProgress::FileProgress(Wnd* owner, std::string text) : owner_(owner), text_(std::move(text)), start_(TickCount())
{
    if (owner_) GetExportUi().BeginWait(owner_);
}

FileProgress::~FileProgress()
{
    if (shown_) GetExportUi().CloseProgress();
    if (owner_) GetExportUi().EndWait();
}

bool FileProgress::Step(int percent)
{
    if (!owner_ || stopped_) return !stopped_;
    // A quick job is over before anyone would read the dialog; it would only flash.
    if (!shown_ && percent < 100 && TickCount() - start_ >= kShowAfter)
        shown_ = GetExportUi().OpenProgress(owner_, text_) != 0;
    if (shown_ && !GetExportUi().SetProgress(percent)) stopped_ = true;
    return !stopped_;
}
