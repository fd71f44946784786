// The "Please Wait..." window of a long raster export: a label and a progress bar that the
// export moves after every band. The close box and Escape ask the export to stop; the export
// then removes its unfinished file.
#pragma once

#include "platform/ui/Dialog.h"

class ExportProgress : public Dialog {
public:
    enum : int { IDD_EXPORT_PROGRESS = 142, IDC_PROGRESS = 1354 };

    ExportProgress();

    void SetPos(int percent);
    int Pos() const;
    // Whether the user asked to stop.
    bool Stopped() const { return stopped_; }

protected:
    bool OnInitDialog() override;
    // Enter does nothing: there is no button to press.
    void OnOK() override {}
    void OnCancel() override { stopped_ = true; }

private:
    static DlgTemplate Layout();
    bool stopped_ = false;
};
