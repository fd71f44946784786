// The application's side of the raster export: the JPEG parameters dialog, the wait cursor
// and the progress dialog of a banded export. While the progress dialog shows, the window
// that started the export takes no input (the main window with its panels), so nothing can
// start a second export or change the document between two bands; paints, timers and the
// dialog's own close box still work.
#pragma once

#include <memory>

#include "app/dialogs/ExportProgress.h"
#include "app/dialogs/JpegExportUi.h"
#include "platform/window/Cursor.h"

class ExportProgressUi : public JpegExportUi {
public:
    ~ExportProgressUi() override;

    void BeginWait(Wnd* owner) override;
    void EndWait() override;
    int OpenProgress(Wnd* owner, const std::string& text) override;
    int SetProgress(int percent) override;
    void CloseProgress() override;

    // The open progress dialog, nullptr when none.
    ExportProgress* Progress() const { return dlg_.get(); }

private:
    void EnableOwner(bool on);

    std::unique_ptr<ExportProgress> dlg_;
    Wnd* owner_ = nullptr;
    bool disabled_ = false;
    int waits_ = 0;
    Cursor saved_;
};
