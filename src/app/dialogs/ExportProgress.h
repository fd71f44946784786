// The "Please Wait..." window of a long raster export, open or save: a label and a progress
// bar that the work moves as it goes. The close box and Escape ask the work to stop; an
// export or save then removes its unfinished file, an open keeps the document as it was.
#pragma once

#include "platform/ui/Dialog.h"

class ExportProgress : public Dialog {
public:
    enum : int { IDD_EXPORT_PROGRESS = 142, IDC_PROGRESS = 1354 };

    explicit ExportProgress(const std::string& text);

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
    static DlgTemplate Layout(const std::string& text);
    bool stopped_ = false;
};
