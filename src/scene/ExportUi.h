// The windows that the raster export talks to: the JPEG parameters dialog, the progress
// dialog of a banded export and the wait cursor. The application installs its own; tests
// install scripted ones. The default shows nothing and answers OK.
#pragma once

#include <string>

class Wnd;

class ExportUi {
public:
    virtual ~ExportUi() = default;

    // Asks for the JPEG quality and baseline flag modally over owner; on OK the answers are
    // stored in the settings ("Jpeg": "def_qual", "def_basel"). 1 for OK, 0 for Cancel.
    virtual int AskJpegParams(Wnd* owner);

    // The wait cursor over owner while the export runs.
    virtual void BeginWait(Wnd* owner);
    virtual void EndWait();

    // The progress dialog "Please Wait..." over owner saying text, its bar at 0 of 0..100;
    // 1 when shown.
    virtual int OpenProgress(Wnd* owner, const std::string& text);
    // Moves the bar to percent, redraws the dialog at once and dispatches its pending
    // messages; 0 when the user asked to stop the export.
    virtual int SetProgress(int percent);
    virtual void CloseProgress();
};

// Installs ui (not owned; it must outlive its use); nullptr restores the default.
void SetExportUi(ExportUi* ui);
ExportUi& GetExportUi();
