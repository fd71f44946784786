// The "Jpeg Parameters" dialog that the raster export shows before every JPEG file: the
// quality (10 to 100) on a trackbar and the baseline flag. OK stores both in the settings
// ("Jpeg": "def_qual", "def_basel"), from which the export reads them; Cancel stores nothing
// and cancels the export.
#pragma once

#include "platform/ui/Dialog.h"

class Trackbar;

class JpegParams : public Dialog {
public:
    enum : int { IDC_QUALITY_TEXT = 1356, IDC_QUALITY = 1355, IDC_BASELINE = 1342 };
    static constexpr int kDefQuality = 95, kDefBaseline = 1;

    JpegParams();

    // Runs the dialog modally over owner (may be null): 1 for OK (the answers are stored),
    // 0 for Cancel.
    static int Ask(Wnd* owner);

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    static DlgTemplate Layout();
    void UpdateLabel();

    Trackbar* track_ = nullptr;
};
