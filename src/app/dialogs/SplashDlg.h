// The About box: a modal window that shows the product picture scaled to its client area and
// closes on a click anywhere (or by its close box, Escape or Enter).
#pragma once

#include <memory>

#include "imaging/SImage.h"
#include "platform/ui/Dialog.h"

class SplashDlg : public Dialog {
public:
    // The client size the picture is shown at.
    static constexpr int kWidth = 751, kHeight = 501;

    // Loads the product picture from the application's resources.
    explicit SplashDlg(Wnd* parent);

    // Runs the box over the parent given to the constructor; answers 0 after a click.
    int DoModal() { return Dialog::DoModal(parent_); }

    LResult WndProc(unsigned msg, WParam w, LParam l) override;

    // How many times the picture was scaled to a new client size.
    int Rebuilds() const { return rebuilds_; }

protected:
    bool OnInitDialog() override;

private:
    void Paint();
    // Scales ibg into pbg when the client size differs from the one pbg was made for.
    void UpdateScaled(int w, int h);

    Wnd* parent_;
    SImage ibg;
    std::unique_ptr<SImage> pbg;
    int cachedW = -1, cachedH = -1;
    int rebuilds_ = 0;
};
